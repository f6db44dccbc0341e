// The three ways a V4 solid reaches the host: the exact solid, one trimmed
// surface per face (the faces mode) and one curve per edge (the edges
// mode), chosen by the read settings. The two modes hand each face or edge
// entity to the writers of free-standing V4 entities, so a face or an edge
// looks exactly like a V4 surface or curve of the model.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "platform/host/host_state.h"
#include "plugin/catia_v4/cat4_brep_plugin.h"
#include "plugin/catia_v4/cat4_read.h"
#include "plugin/catia_v4/cat4_solid.h"
#include "plugin/catia_v4/cat4_solid_builder.h"
#include "plugin/catia_v4/cat4_solid_walk.h"
#include "plugin/catia_v4/cat4_surfaces.h"
#include "plugin/catia_v4/cat4_wire.h"

namespace {

// V4 type and subtype of a face, for the colours of a solid's faces.
constexpr int kFaceType = 6;
constexpr int kFaceSubtype = 0;
// Line style of the edges written.
constexpr int kEdgeLineStyle = 1;

// Writes the faces of one solid. An instance serves a single Import: the colours are read into a
// map by face entity first, then bodies and faces are walked and each face goes to cat4_ImportFace
// with the colour current at that point.
class CCat4SolidFacesImporter {
public:
    CCat4SolidFacesImporter(std::uint8_t colour, int level, int show)
        : colour_(colour), level_(level), show_(show)
    {
    }
    void Import(int entity);

private:
    void ReadColours(int entity);

    std::uint8_t colour_;
    int level_;
    int show_;
    // Bodies and faces are numbered from 1 in the walk, so 0 means that none has been reached yet.
    int body_count_ = 0;
    int body_ = 0;
    int face_count_ = 0;
    int face_ = 0;
    std::map<int, std::uint8_t> colours_;  // by face entity
};

void CCat4SolidFacesImporter::ReadColours(int entity)
{
    int count = 0;
    int* faces = nullptr;
    int* colours = nullptr;
    // The call gives two parallel lists: colours[i] belongs to faces[i]. They are read only after
    // the status, the count and both pointers have passed the checks below.
    const int status = cat4_fn_brep().rdsolfcl(entity, &count, &faces, &colours);
    if (status >= 0 && count > 0 && count <= kCat4MaxBrepIds && faces != nullptr &&
        colours != nullptr) {
        for (int i = 0; i < count; ++i) {
            // Only the low byte of the plug-in's value takes part in the lookup, so 0x105 counts
            // as 5. A lookup that gives 0 falls back on the colour the importer holds, which at
            // this time is still the solid's own.
            std::uint8_t c = cat4_EntityColor(entity, colours[i] & 0xFF, kFaceType, kFaceSubtype);
            if (c == 0) c = colour_;
            // A later pair for the same face replaces an earlier one.
            colours_[faces[i]] = c;
        }
    }
    // The release does not hang on the checks above: lists turned down for a negative status or
    // for too many entries are given back too.
    if (count > 0) {
        cat4_fn().odxfree(faces);
        cat4_fn().odxfree(colours);
    }
}

void CCat4SolidFacesImporter::Import(int entity)
{
    const Cat4BrepFunctions& fn = cat4_fn_brep();
    if (fn.rd_brp_init(entity, 1) < 0) cat4_ReportLoss("solid", "its faces cannot be read", entity);
    ReadColours(entity);
    body_count_ = cat4_BodyCount();
    for (body_ = 1; body_ <= body_count_; ++body_) {
        // The calls below take a face number but no body, so the body has to be made current
        // before its faces are counted or fetched.
        fn.rd_brp_current_body(body_);
        face_count_ = cat4_BodyFaceCount();
        for (face_ = 1; face_ <= face_count_; ++face_) {
            int face = 0;
            fn.rd_brp_fsrf_adrs(face_, &face);
            const int dir = cat4_FaceDirection(face_);
            // A face's own colour stays current for the faces after it.
            const auto found = colours_.find(face);
            // Faces met before the first coloured one take the solid's colour. colour_ is not
            // reset between bodies, so the last colour of one body also carries into the next.
            if (found != colours_.end()) colour_ = found->second;
            cat4_ImportFace(face, colour_, level_, show_, dir != 1 ? 1 : 0);
        }
    }
    fn.rd_brp_end();
}

// Writes the edges of one solid as free-standing curves. It walks bodies, faces, loops and
// coedges, and uses the partner of a coedge to see that the shared edge was already met from the
// neighbouring face.
class CCat4SolidEdgesImporter {
public:
    CCat4SolidEdgesImporter(std::uint8_t colour, int level, int show)
        : colour_(colour), level_(level), show_(show)
    {
    }
    void Import(int entity);

private:
    void WriteEdge(int coedge);

    std::uint8_t colour_;
    int level_;
    int show_;
    int body_count_ = 0;
    int body_ = 0;
    int face_count_ = 0;
    int face_ = 0;
    std::set<int> written_;  // one coedge per edge written
};

void CCat4SolidEdgesImporter::WriteEdge(int coedge)
{
    const int curve = cat4_CoedgeCurveEntity(coedge);
    int type = 0, subtype = 0;
    // A curve whose type cannot be read is passed over without a report, like a type the switch
    // does not name.
    if (cat4_fn().rdentype(curve, &type, &subtype) < 0) return;
    switch (type) {
        case 2:
            cat4_ImportLine(curve, colour_, kEdgeLineStyle, level_, show_);
            break;
        case 3:
            cat4_ImportCurve(curve, colour_, kEdgeLineStyle, level_, show_);
            break;
        case 20:
            cat4_ImportCircle(curve, colour_, kEdgeLineStyle, level_, show_);
            break;
        case 21:
        case 22:
        case 23:
            cat4_ImportConic(curve, colour_, level_, show_);
            break;
        default:
            break;
    }
}

void CCat4SolidEdgesImporter::Import(int entity)
{
    const Cat4BrepFunctions& fn = cat4_fn_brep();
    if (fn.rd_brp_init(entity, 1) < 0) cat4_ReportLoss("solid", "its edges cannot be read", entity);
    body_count_ = cat4_BodyCount();
    for (body_ = 1; body_ <= body_count_; ++body_) {
        fn.rd_brp_current_body(body_);
        // The set covers one body at a time; coedges of an earlier body must not suppress edges of
        // this one.
        written_.clear();
        face_count_ = cat4_BodyFaceCount();
        for (face_ = 1; face_ <= face_count_; ++face_) {
            const std::vector<int> loops = cat4_FaceLoops(face_);
            const int dir = cat4_FaceDirection(face_);
            for (int loop : loops) {
                std::vector<int> coedges = cat4_LoopCoedges(loop);
                // The coedges of a face whose direction is not 1 are taken backwards. This changes
                // the order of writing, and the curve entities themselves are passed on as they
                // are.
                if (dir != 1) std::reverse(coedges.begin(), coedges.end());
                // If coedges 7 and 12 share an edge, 7 is written and stored; when 12 comes up,
                // its partner 7 is in the set and 12 is skipped.
                for (int c : coedges) {
                    // Each edge once, by the first of its coedges met.
                    if (written_.count(cat4_CoedgePartner(c)) != 0) continue;
                    WriteEdge(c);
                    written_.insert(c);
                }
            }
        }
    }
    fn.rd_brp_end();
}

}  // namespace

int cat4_ImportExactSolid(int entity, std::uint8_t colour, int level, double unit, double tolerance)
{
    (void)tolerance;
    // The level and colour of the host are global state. They are switched to the solid's for the
    // build and put back on success and failure alike.
    HostState& host = host_state();
    const int saved_level = host.main_level;
    const std::uint8_t saved_colour = host.main_color;
    host.main_level = level;
    host.main_color = colour;
    int result = -1;
    {
        // The inner block ends the builder's life before the level and colour are put back, so its
        // destructor still runs under the solid's values.
        CCat4SolidBuilder builder(unit);
        result = builder.ImportSolid(entity, colour, unit,
                                     cat4_Settings().solid_auto_repair != 0 ? 1 : 0);
    }
    if (result < 0) ++cat4_read_state().counters.failed_solids;
    host.main_level = saved_level;
    host.main_color = saved_colour;
    return result;
}

void cat4_ImportSolidFaces(int entity, std::uint8_t colour, int level, int show)
{
    if (!cat4_BrepFunctionsReady()) {
        cat4_ReportLoss("solid", "the V4 plug-in cannot walk its faces", entity);
        return;
    }
    CCat4SolidFacesImporter importer(colour, level, show);
    importer.Import(entity);
}

void cat4_ImportSolidEdges(int entity, std::uint8_t colour, int level, int show)
{
    if (!cat4_BrepFunctionsReady()) {
        cat4_ReportLoss("solid", "the V4 plug-in cannot walk its edges", entity);
        return;
    }
    CCat4SolidEdgesImporter importer(colour, level, show);
    importer.Import(entity);
}

// Picks the ways to write by the settings and returns whether one was used. The faces and edges
// modes count as used once they have run; their losses are reported further down and do not change
// the result.
bool cat4_ImportSolid(int entity, std::uint8_t colour, int level, int show, double unit,
                      double tolerance, const ReadV4Settings& settings)
{
    if (settings.load_solids == 0) return false;
    bool written = false;
    // Starts at 0 so that the test for a failed exact solid below cannot hold in the other modes.
    // In SM_SOLID a result of -1 leads to the faces instead, and the function still returns true.
    int exact = 0;
    if (settings.solid_mode == SM_SOLID) {
        exact = cat4_ImportExactSolid(entity, colour, level, unit, tolerance);
        written = exact >= 0;
    }
    if (settings.solid_mode == SM_FACES || exact < 0) {
        cat4_ImportSolidFaces(entity, colour, level, show);
        written = true;
    }
    // Edges may come on top of a solid or its faces: solid_load_edges adds them in whatever mode
    // is set.
    if (settings.solid_mode == SM_EDGES || settings.solid_load_edges != 0) {
        cat4_ImportSolidEdges(entity, colour, level, show);
        written = true;
    }
    return written;
}
