// The exact-solid import: the walk of a V4 solid's boundary representation
// into the host's solid-import tables, body by body.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/host/host_solids.h"
#include "platform/host/host_state.h"
#include "plugin/catia_v4/cat4_block.h"
#include "plugin/catia_v4/cat4_brep_plugin.h"
#include "plugin/catia_v4/cat4_read.h"
#include "plugin/catia_v4/cat4_solid.h"
#include "plugin/catia_v4/cat4_solid_builder.h"
#include "plugin/catia_v4/cat4_solid_walk.h"
#include "plugin/catia_v4/cat4_surface_plugin.h"
#include "plugin/catia_v4/cat4_surfaces.h"

namespace {

// Loops visited round one vertex before the walk gives up (a body that is
// not closed may never lead back).
constexpr int kMaxVertexWalk = 4096;

// The static is built on the first call and lives as long as the program, so one observer serves
// every builder. It is empty until cat4_SetSolidBodyObserver fills it, which is why ImportSolid
// tests it before calling.
Cat4SolidBodyObserver& Observer()
{
    static Cat4SolidBodyObserver observer;
    return observer;
}

// The memset clears the whole struct byte by byte, so a record that no conversion fills reaches
// the host as all zeros and not as stack garbage.
sld_geom_struct ZeroRecord()
{
    sld_geom_struct g;
    std::memset(&g, 0, sizeof g);
    return g;
}

}  // namespace

// --- the plug-in's walk -------------------------------------------------------

bool cat4_BrepFunctionsReady() { return cat4_fn().complete() && cat4_fn_brep().complete(); }

// Copies an id array the plug-in allocated and gives the array back. A count above kCat4MaxBrepIds
// is refused whole, not cut short, so callers get either the full list or an empty one.
std::vector<int> cat4_TakeIds(int status, int count, int* ids)
{
    std::vector<int> out;
    if (status >= 0 && ids != nullptr && count > 0 && count <= kCat4MaxBrepIds)
        out.assign(ids, ids + count);
    // Freed on each path, also when the status reports failure or the count is refused; callers
    // must not touch `ids` after this.
    if (ids != nullptr) cat4_fn().odxfree(ids);
    return out;
}

// Count and pointer start at zero and null, so a call that fails without writing them gives an
// empty list.
std::vector<int> cat4_FaceLoops(int face)
{
    int count = 0;
    int* ids = nullptr;
    const int status = cat4_fn_brep().rd_brp_fsrf_loop(face, &count, &ids);
    return cat4_TakeIds(status, count, ids);
}

std::vector<int> cat4_LoopCoedges(int loop)
{
    int count = 0;
    int* ids = nullptr;
    const int status = cat4_fn_brep().rd_brp_loop_coedge(loop, &count, &ids);
    return cat4_TakeIds(status, count, ids);
}

int cat4_FaceDirection(int face)
{
    int dir = 0;
    cat4_fn_brep().rd_brp_fsrf_dir(face, &dir);
    return dir;
}

// 1 means the coedge runs along its edge curve. The result stays 0 when the plug-in writes
// nothing, so callers that compare with 1 or -1 match neither.
int cat4_CoedgeDirection(int coedge)
{
    int dir = 0;
    cat4_fn_brep().rd_brp_coedge_dir(coedge, &dir);
    return dir;
}

int cat4_CoedgePartner(int coedge)
{
    int other = 0;
    cat4_fn_brep().rd_brp_coedge_pair(coedge, &other);
    return other;
}

// Takes two steps: the coedge gives a curve number of the boundary representation, and that number
// gives the model entity which rdentype and cat4_ReadBlock can work on.
int cat4_CoedgeCurveEntity(int coedge)
{
    int curve = 0, entity = 0;
    cat4_fn_brep().rd_brp_coedge_crv(coedge, &curve);
    cat4_fn_brep().rd_brp_curve_adrs(curve, &entity);
    return entity;
}

// Counts the faces of the body last chosen with rd_brp_current_body. The clamp keeps a negative
// count from becoming a huge size in BuildBody's assign.
int cat4_BodyFaceCount()
{
    int count = 0;
    cat4_fn_brep().rd_brp_fsrf_num(&count);
    return std::clamp(count, 0, kCat4MaxBrepIds);
}

int cat4_BodyCount()
{
    int count = 0;
    cat4_fn_brep().rd_brp_bodies_num(&count);
    return std::clamp(count, 0, kCat4MaxBrepIds);
}

// --- vertex keys ----------------------------------------------------------------

bool cat4_VertexKeyLess(const Cat4VertexKey& a, const Cat4VertexKey& b)
{
    // `vertex` stays out of the comparison so that VertexAt can look up a key whose vertex is
    // still 0 and find the stored one that carries an index.
    if (a.loop != b.loop) return a.loop < b.loop;
    if (a.coedge != b.coedge) return a.coedge < b.coedge;
    return !a.end && b.end;
}

void cat4_CanonicalVertexKey(Cat4VertexKey* key)
{
    // Each step crosses one corner of a loop at the vertex, then changes to the neighbouring loop
    // through the partner coedge. Since every corner offers both its names, any key of a vertex on
    // a closed body ends as the same smallest one.
    const Cat4BrepFunctions& fn = cat4_fn_brep();
    const Cat4VertexKey start = *key;
    Cat4VertexKey best = *key;
    int loop = key->loop, c = key->coedge;
    bool e = key->end;
    for (int step = 0; step < kMaxVertexWalk; ++step) {
        const std::vector<int> coedges = cat4_LoopCoedges(loop);
        const auto at = std::find(coedges.begin(), coedges.end(), c);
        if (at == coedges.end()) break;
        const size_t n = coedges.size(), i = static_cast<size_t>(at - coedges.begin());
        const int r = cat4_CoedgeDirection(c);
        int next = 0;
        bool next_end = false;
        // `e` names an end of the curve, not of the coedge, so the direction decides which
        // neighbour shares it. In a loop {7, 8, 9} with all directions 1, the end of 9 gives i =
        // 2, n = 3 and next = coedges[0] = 7, with next_end false: the start of 7.
        if ((r == 1 && e) || (r == -1 && !e)) {
            // The vertex lies where the coedge hands over to its successor.
            next = coedges[(i + 1) % n];
            next_end = cat4_CoedgeDirection(next) != 1;
        } else {
            // Adding n before the subtraction keeps the unsigned index from wrapping: for i = 0
            // and n = 3 it gives 2, the last coedge.
            next = coedges[(i + n - 1) % n];
            next_end = cat4_CoedgeDirection(next) == 1;
        }
        // Each corner of a loop at the vertex names it twice (the coedge
        // coming in, the one going out); the smallest name of all wins.
        for (const Cat4VertexKey& name :
             {Cat4VertexKey{loop, c, e, 0}, Cat4VertexKey{loop, next, next_end, 0}})
            if (cat4_VertexKeyLess(name, best)) best = name;
        // Partners share one edge curve, so the end flag carries over unchanged although the two
        // coedges belong to different corners.
        c = cat4_CoedgePartner(next);
        e = next_end;
        loop = 0;
        fn.rd_brp_coedge_loop(c, &loop);
        // Round the vertex back to where the walk began (a loop that passes
        // the vertex twice is met twice on the way).
        if (loop == start.loop && c == start.coedge && e == start.end) break;
    }
    // `best` began as the key itself, so a walk that breaks off at its first step leaves the key
    // as it was. `vertex` is not touched.
    key->loop = best.loop;
    key->coedge = best.coedge;
    key->end = best.end;
}

// Replaces any earlier observer; an empty function switches the observing off.
void cat4_SetSolidBodyObserver(Cat4SolidBodyObserver observer) { Observer() = std::move(observer); }

// --- the builder ------------------------------------------------------------------

CCat4SolidBuilder::CCat4SolidBuilder(double unit) : unit_(unit)
{
    t_.kinds.reserve(20);
    t_.parents.reserve(20);
    t_.children.reserve(20);
    t_.senses.reserve(20);
    t_.geom.reserve(20);
}

// `kinds` and `geom` grow together, so one index serves both. References into `geom` taken before
// this call may dangle after it, because push_back can move the records.
int CCat4SolidBuilder::AddEntry(std::int32_t kind)
{
    t_.kinds.push_back(kind);
    t_.geom.push_back(ZeroRecord());
    return static_cast<int>(t_.kinds.size()) - 1;
}

// One row across three parallel arrays. For an edge in a loop the sense is 0 along the curve and 1
// against it; the relations without a direction (shell to face, face to loop, edge to vertex) are
// given 2.
void CCat4SolidBuilder::Relate(int parent, int child, int sense)
{
    t_.parents.push_back(parent);
    t_.children.push_back(child);
    t_.senses.push_back(sense);
}

void CCat4SolidBuilder::ClearTables()
{
    t_.kinds.clear();
    t_.parents.clear();
    t_.children.clear();
    t_.senses.clear();
    t_.geom.clear();
}

int CCat4SolidBuilder::ImportSolid(int entity, std::uint8_t colour, double unit, int repair)
{
    unit_ = unit;
    entity_ = entity;
    repair_ = repair;
    // Must come before the first plug-in call, as the functions below are called without checks of
    // their own.
    if (!cat4_BrepFunctionsReady()) return -1;
    const Cat4BrepFunctions& fn = cat4_fn_brep();
    // A solid the plug-in cannot open is a failure, not a solid without
    // bodies: its faces are then tried.
    status_ = fn.rd_brp_init(entity, 1);
    if (status_ < 0) return -1;
    sld_import_error_messages(0);
    body_count_ = 0;
    if (fn.rd_brp_bodies_num(&body_count_) < 0) {
        // Once rd_brp_init has succeeded, each way out has to pass through rd_brp_end.
        fn.rd_brp_end();
        return -1;
    }
    body_count_ = std::clamp(body_count_, 0, kCat4MaxBrepIds);
    HostState& host = host_state();
    const std::uint8_t saved_colour = host.main_color;
    host.main_color = colour;
    int result = 0;
    for (body_ = 1; body_ <= body_count_; ++body_) {
        // Selects the body that the face count and the walk in BuildBody then refer to, so it has
        // to come first.
        status_ = fn.rd_brp_current_body(body_);
        BuildBody();
        // Sized after BuildBody, when the number of entries is final; the host gets one flag for
        // each entry.
        const std::vector<std::uint8_t> colour_flags(t_.kinds.size(), 0);
        if (Observer()) Observer()(t_);
        std::int32_t unused = 0, error = 0, n_faults = 0;
        std::int32_t* faults = nullptr;
        const std::uint8_t made = sld_import_solid(
            static_cast<int>(t_.kinds.size()), t_.kinds.data(), colour_flags.data(), nullptr,
            static_cast<int>(t_.parents.size()), t_.parents.data(), t_.children.data(),
            t_.senses.data(), t_.geom.data(), repair_ != 0 ? 1 : 0, 1, &unused, &error, &n_faults,
            &faults);
        // Overwritten by each body: with three bodies of which only the second is refused, the
        // result is 0.
        result = made != 0 ? 0 : -1;
    }
    status_ = fn.rd_brp_end();
    host.main_color = saved_colour;
    ClearTables();
    return result;
}

void CCat4SolidBuilder::BuildBody()
{
    // The maps hold table indexes and coedge numbers of one body. Since the indexes start again
    // from 0, an entry kept from the body before would point at a wrong record.
    vertices_.clear();
    edges_.clear();
    unplaced_.clear();
    ClearTables();
    // The shell has to be the first entry: AddFace relates its faces to parent 0.
    AddEntry(SLD_SHELL);
    face_count_ = cat4_BodyFaceCount();
    face_boxes_.assign(static_cast<size_t>(face_count_), Cat4FaceBox());
    // Has to run before the AddFace calls, which pass each face's box on to the surface
    // conversion.
    FaceBoxes();
    // All faces are entered before any loop, so that face number and table index agree. With 6
    // faces the shell is 0, the faces are 1 to 6 and the first loop is 7.
    for (face_ = 1; face_ <= face_count_; ++face_) AddFace(face_);
    for (face_ = 1; face_ <= face_count_; ++face_) {
        // The faces took the topology indexes 1 to the face count.
        face_index_ = face_;
        const std::vector<int> loops = cat4_FaceLoops(face_);
        face_dir_ = cat4_FaceDirection(face_);
        for (int loop : loops) AddLoop(loop);
    }
}

// The (u, v) box of every face on a parametric surface, from the parameter
// curves of its coedges.
void CCat4SolidBuilder::FaceBoxes()
{
    const Cat4BrepFunctions& fn = cat4_fn_brep();
    const Cat4SurfaceFunctions& sf = cat4_fn_surfaces();
    // Without this plug-in function the faces keep the default boxes given by BuildBody.
    if (sf.utedg2pt == nullptr) return;
    for (int face = 1; face <= face_count_; ++face) {
        int surface = 0, type = 0, subtype = 0;
        fn.rd_brp_fsrf_surf(face, &surface);
        if (cat4_fn().rdentype(surface, &type, &subtype) < 0 || type != 5) continue;
        Cat4FaceBox& box = face_boxes_[static_cast<size_t>(face - 1)];
        for (int loop : cat4_FaceLoops(face)) {
            for (int coedge : cat4_LoopCoedges(loop)) {
                int own = 0;
                fn.rd_brp_coedge_adrs(coedge, &own);
                std::vector<double> block;
                if (cat4_ReadBlock(own, block, Cat4BlockSize::kAtLeast500) < 0) continue;
                // The plug-in reads what the block's counts say: they must fit.
                std::vector<Cat4UV> check;
                if (!cat4_SampleEdgeParamCurve(block, check)) continue;
                int count = 0;
                double* points = nullptr;
                const int status = sf.utedg2pt(block.data(), &count, &points);
                if (status >= 0 && points != nullptr && count > 0 && count <= kCat4MaxBrepIds) {
                    for (int k = 0; k < count; ++k) {
                        // The points lie flat as u, v pairs: point 2 is read from points[4] and
                        // points[5].
                        const double u = points[2 * k], v = points[2 * k + 1];
                        if (u < box.umin) box.umin = u;
                        if (u > box.umax) box.umax = u;
                        if (v < box.vmin) box.vmin = v;
                        if (v > box.vmax) box.vmax = v;
                    }
                }
                // The plug-in allocated the points, so its own free function releases them, also
                // when the status or count was refused.
                if (points != nullptr) cat4_fn().odxfree(points);
            }
        }
    }
}

void CCat4SolidBuilder::AddFace(int face)
{
    int surface = 0;
    cat4_fn_brep().rd_brp_fsrf_surf(face, &surface);
    // The index is read before AddEntry, which then hands out just this number; no entry may be
    // added between the two.
    face_index_ = static_cast<int>(t_.kinds.size());
    Relate(0, face_index_, 2);
    AddEntry(SLD_FACE);
    const Cat4FaceBox box = face >= 1 && face <= face_count_
                                ? face_boxes_[static_cast<size_t>(face - 1)]
                                : Cat4FaceBox();
    ConvertSurface(surface, face_index_, cat4_FaceDirection(face), box);
}

void CCat4SolidBuilder::AddLoop(int loop)
{
    loop_ = loop;
    loop_index_ = static_cast<int>(t_.kinds.size());
    Relate(face_index_, loop_index_, 2);
    AddEntry(SLD_LOOP);
    std::vector<int> coedges = cat4_LoopCoedges(loop);
    // On a face of direction -1 the order turns round, {a, b, c} to {c, b, a}, and the senses are
    // flipped below. Both have to change together for the edges to stay head to tail.
    if (face_dir_ != 1) std::reverse(coedges.begin(), coedges.end());
    for (int c : coedges) {
        const int partner = cat4_CoedgePartner(c);
        int sense = cat4_CoedgeDirection(c) != 1 ? 1 : 0;
        if (face_dir_ == -1) sense = 1 - sense;
        // `edges_` is keyed by the coedge that made the edge. Finding the partner there means the
        // edge exists, and this loop only relates to it instead of making a second one.
        const auto found = edges_.find(partner);
        if (found == edges_.end()) {
            AddEdge(c, sense);
        } else if (!found->second.split) {
            Relate(loop_index_, found->second.edge, sense);
        } else {
            const std::vector<int>& subs = found->second.sub_edges;
            // The sub-edges are stored in curve order, so a loop running against the curve must
            // take them backwards: {10, 12, 14} is related as 14, 12, 10.
            if (sense == 0) {
                for (int sub : subs) Relate(loop_index_, sub, sense);
            } else {
                for (auto it = subs.rbegin(); it != subs.rend(); ++it)
                    Relate(loop_index_, *it, sense);
            }
        }
    }
}

int CCat4SolidBuilder::NewVertex(const double point[3])
{
    const int v = AddEntry(SLD_VERTEX);
    // The reference is taken only after AddEntry, which may have moved the records.
    sld_geom_struct& g = t_.geom[static_cast<size_t>(v)];
    g.type = SLD_GEOM_TYPE_POINT;
    std::copy(point, point + 3, g.point.x);
    return v;
}

// The vertex at one end of the current coedge's edge curve, through the
// vertex map.
int CCat4SolidBuilder::VertexAt(int coedge, bool end, const double point[3], bool is_line)
{
    Cat4VertexKey key{loop_, coedge, end, 0};
    // Without this step the same vertex reached from another loop or edge would be looked up under
    // another name and made twice.
    cat4_CanonicalVertexKey(&key);
    const auto found = vertices_.find(key);
    if (found == vertices_.end()) {
        const int v = NewVertex(point);
        // The point is not reliable yet. The mark lets a later edge with known ends set the
        // position, whatever its curve type.
        if (!ends_known_) unplaced_[v] = true;
        key.vertex = v;
        vertices_.emplace(key, v);
        return v;
    }
    const int v = found->second;
    const bool unplaced = unplaced_.count(v) != 0;
    // A vertex already placed is moved only by a line. With unknown ends nothing is written, so a
    // good position is not overwritten.
    if (ends_known_ && (is_line || unplaced)) {
        // The last line to reach a vertex fixes its position.
        sld_geom_struct& g = t_.geom[static_cast<size_t>(v)];
        std::copy(point, point + 3, g.point.x);
        unplaced_.erase(v);
    }
    return v;
}

void CCat4SolidBuilder::AddEdge(int coedge, int sense)
{
    coedge_ = coedge;
    sense_ = sense;
    const int edge = static_cast<int>(t_.kinds.size());
    Relate(loop_index_, edge, sense);
    AddEntry(SLD_EDGE);
    edge_ = Cat4EdgeRecord();
    edge_.edge = edge;
    // Both ends are cleared so that an edge whose conversion fails does not inherit points from
    // the edge before.
    start_ = Cat4CurveEnd();
    end_ = Cat4CurveEnd();
    ends_known_ = false;

    const int curve = cat4_CoedgeCurveEntity(coedge);
    type_ = 0;
    subtype_ = 0;
    cat4_fn().rdentype(curve, &type_, &subtype_);
    block_.clear();
    cat4_ReadBlock(curve, block_, Cat4BlockSize::kAtLeast500);
    CurveData data;
    // Only a type 3 curve of more than one segment is split here; the rest, also a curve whose
    // data cannot be read, go through the single-edge path.
    if (type_ == 3 && ReadCurveData(&data) && data.last > 1) {
        MakeSegmentedEdge(data);
    } else {
        ends_known_ = ConvertCurrentCurve(curve, edge);
        // Start before end, so the edge's two vertex relations follow the curve. On a closed curve
        // both passes find one vertex and the edge is related to it twice.
        for (bool end : {false, true}) {
            const int v = VertexAt(coedge, end, end ? end_.point : start_.point, type_ == 2);
            Relate(edge, v, 2);
            (end ? edge_.end : edge_.start) = v;
        }
    }
    // Stored last, when the vertices or sub-edges are filled in, because the map takes a copy. The
    // partner coedge finds the edge under this key.
    edges_[coedge] = edge_;
}
