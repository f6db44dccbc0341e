// The solid topology walk of the direct road: body, lumps, volumes, shells,
// faces, loops and coedges (edge curves and vertices are built in
// g5r_cgm_geom_edges.cpp). Faces and loops are built from the object
// table's children; the few record fields read here (shell face senses,
// loop flags and coedge senses) come from the layout readers both roads
// share. A face that fails is reported and left out; the walk goes on.
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <map>

#include "kit/base/kit_info.h"
#include "kit/cgm/g5r_cgm_edge_list.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_geom_pcurves.h"
#include "kit/cgm/g5r_cgm_geom_walk.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_point.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_vertex.h"
#include "kit/model/kit_volume.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_surface.h"

namespace {

constexpr int kFaceBadLoop = 201;
// A support surface's cut ends within this of a knot end on the knot, when
// the cut stays wider than kNarrowestBox.
constexpr double kKnotSnap = 1e-4;
constexpr double kNarrowestBox = 1e-6;

struct LoopFlags {
    std::uint8_t orientation = 1;
    std::uint8_t outer = 1;
    std::vector<std::uint8_t> coedgeSense, loopSense;
};

LoopFlags ReadLoopFlags(g5r_CgmRecordCursor& in, std::uint32_t coedges)
{
    LoopFlags flags;
    g5r_CgmLoopSenses senses;
    g5r_cgm_layout_loop(in, coedges, senses);
    flags.orientation = senses.orientation == 1 ? 1 : 0;
    flags.outer = senses.outer == 1 ? 1 : 0;
    for (const g5r_CgmLoopEntry& entry : senses.entries) {
        flags.coedgeSense.push_back(entry.coedge == 1 ? 1 : 0);
        flags.loopSense.push_back(entry.loop == 1 ? 1 : 0);
    }
    return flags;
}

// The sense of coedge k from the vertices its edge shares with the next
// edge of the loop: 1 when the loop runs from the edge's first vertex to its
// second; 255 when the vertices do not say.
std::uint8_t TopologicalSense(const g5r_CgmReader& reader, std::int32_t edge, std::int32_t next)
{
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    if (!g5r_cgm_edge_vertices(reader, edge, a, b)) return 255;
    if (a == b || edge == next) return 1;
    if (!g5r_cgm_edge_vertices(reader, next, c, d)) return 255;
    if (b == c || b == d) return 1;
    if (a == c || a == d) return 0;
    return 255;
}

// Turns the p-curves of a loop so that each ends where the next begins.
void ChainPCurves(std::vector<Kit_SmartPtr<Kit_Curve>>& pcurves)
{
    const std::size_t n = pcurves.size();
    if (n < 2) return;
    for (std::size_t k = 0; k < n; ++k) {
        const Kit_SmartPtr<Kit_Curve>& here = pcurves[k];
        const Kit_SmartPtr<Kit_Curve>& next = pcurves[(k + 1) % n];
        if (!here || !next) continue;
        const Kit_pnt s = here->GetStartPoint(), e = here->GetEndPoint();
        const Kit_pnt ns = next->GetStartPoint(), ne = next->GetEndPoint();
        const double toEnd = std::min((e - ns).Norm(), (e - ne).Norm());
        const double toStart = std::min((s - ns).Norm(), (s - ne).Norm());
        if (toStart < toEnd) here->Reverse();
    }
}

}  // namespace

// The two vertex keys of an edge: children 1 and 2 up to R20, children 0 and
// 1 from R21 (where the edge has no curve child). False when neither pair
// is a pair of vertices.
bool g5r_cgm_edge_vertices(const g5r_CgmReader& reader, std::int32_t edgeKey, std::int32_t& a,
                           std::int32_t& b)
{
    const g5r_CgmObject* edge = reader.FindObject(edgeKey);
    if (edge == nullptr) return false;
    for (std::size_t first : {std::size_t{1}, std::size_t{0}}) {
        if (edge->children.size() >= first + 2 &&
            reader.GetObjectType(edge->children[first]) == g5r_CgmType::Vertex &&
            reader.GetObjectType(edge->children[first + 1]) == g5r_CgmType::Vertex) {
            a = edge->children[first];
            b = edge->children[first + 1];
            return true;
        }
    }
    return false;
}

std::vector<std::int32_t> g5r_cgm_split_partners(g5r_CgmReader& reader, std::int32_t edgeKey)
{
    if (!reader.edgesIndexed) {
        reader.edgesIndexed = true;
        for (const std::unique_ptr<g5r_CgmObject>& object : reader.objects) {
            std::int32_t a = 0, b = 0;
            if (object->type != g5r_CgmType::Edge ||
                !g5r_cgm_edge_vertices(reader, object->key, a, b) || a == b) {
                continue;
            }
            reader.edgesByVertices[{std::min(a, b), std::max(a, b)}].push_back(object->key);
        }
    }
    std::int32_t a = 0, b = 0;
    if (!g5r_cgm_edge_vertices(reader, edgeKey, a, b) || a == b) return {};
    const auto found = reader.edgesByVertices.find({std::min(a, b), std::max(a, b)});
    if (found == reader.edgesByVertices.end()) return {};
    std::vector<std::int32_t> partners;
    for (std::int32_t key : found->second) {
        if (key != edgeKey) partners.push_back(key);
    }
    return partners;
}

namespace {

bool Same(double a, double b, double scale) { return std::abs(a - b) <= 1e-9 * scale; }

// The range end t sits at: 0, 1, or -1 for neither.
int RangeEnd(double t, const double range[2], double scale)
{
    if (Same(t, range[0], scale)) return 0;
    if (Same(t, range[1], scale)) return 1;
    return -1;
}

}  // namespace

bool g5r_cgm_complete_split_half(g5r_CgmHalfEnds& own, const g5r_CgmHalfEnds& other, bool crossed,
                                 const double range[2], bool first)
{
    g5r_CgmHalfEnds theirs;  // the other half's ends in this half's vertex order
    for (int i = 0; i < 2; ++i) {
        theirs.t[i] = other.t[crossed ? 1 - i : i];
        theirs.listed[i] = other.listed[crossed ? 1 - i : i];
    }
    g5r_CgmHalfEnds mine = own, them = theirs;
    bool filledMine[2] = {false, false}, filledThem[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        if (!mine.listed[i] && theirs.listed[i]) {
            mine.t[i] = theirs.t[i];
            mine.listed[i] = filledMine[i] = true;
        }
        if (!them.listed[i] && own.listed[i]) {
            them.t[i] = own.t[i];
            them.listed[i] = filledThem[i] = true;
        }
    }
    own = mine;
    if (!mine.listed[0] || !mine.listed[1] || !them.listed[0] || !them.listed[1]) {
        return mine.listed[0] && mine.listed[1];
    }
    // Halves over the same parameters at the same vertices. Two edges that
    // run the same way between their vertices over them are one piece twice
    // (duplicates), not halves; ends outside the range give no seam.
    const double scale = std::max(1.0, std::abs(range[1] - range[0]));
    const bool sameHalf = Same(mine.t[0], them.t[0], scale) && Same(mine.t[1], them.t[1], scale);
    if (!sameHalf || !crossed || !(range[0] < range[1])) return true;
    for (double t : mine.t) {
        if (t < range[0] - 1e-9 * scale || t > range[1] + 1e-9 * scale) return true;
    }
    // The end to move: one this half filled at a range end; none when only
    // the other half filled one there (it moves); else the tie decides.
    int move = -1;
    bool theyFilled = false;
    for (int i = 0; i < 2; ++i) {
        const bool atEnd = RangeEnd(mine.t[i], range, scale) >= 0;
        if (filledMine[i] && atEnd) move = i;
        theyFilled = theyFilled || (filledThem[i] && RangeEnd(them.t[i], range, scale) >= 0);
    }
    if (move < 0 && !theyFilled && !first) {
        const int a = RangeEnd(mine.t[0], range, scale), b = RangeEnd(mine.t[1], range, scale);
        // A half over the whole range (both ends at range ends) is left alone.
        if ((a >= 0) != (b >= 0)) move = a >= 0 ? 0 : 1;
    }
    if (move >= 0) {
        own.t[move] = RangeEnd(mine.t[move], range, scale) == 0 ? range[1] : range[0];
    }
    return true;
}

std::vector<Kit_SmartPtr<Kit_Face>> g5r_cgm_shell_faces(const Kit_SmartPtr<Kit_Shell>& shell)
{
    std::vector<Kit_SmartPtr<Kit_Face>> out;
    const int faces = shell->GetNumFaces(kitShellBoundedFaces);
    for (int f = 0; f < faces; ++f) {
        Kit_SmartPtr<Kit_Face> face;
        std::uint8_t orientation = 0;
        if (shell->GetFace(f, face, orientation, kitShellBoundedFaces) == kitNoError && face) {
            out.push_back(face);
        }
    }
    return out;
}

// The coedges of a face, loop by loop.
std::vector<Kit_SmartPtr<Kit_Coedge>> g5r_cgm_face_coedges(const Kit_SmartPtr<Kit_Face>& face)
{
    std::vector<Kit_SmartPtr<Kit_Coedge>> out;
    for (int l = 0; l < static_cast<int>(face->GetLoopIds().size()); ++l) {
        Kit_SmartPtr<Kit_Loop> loop;
        if (face->GetLoop(l, loop) != kitNoError || !loop) continue;
        for (int c = 0; c < static_cast<int>(loop->GetCoedgeIds().size()); ++c) {
            Kit_SmartPtr<Kit_Coedge> coedge;
            std::uint8_t orientation = 0;
            if (loop->GetCoedge(c, coedge, orientation) == kitNoError && coedge) {
                out.push_back(coedge);
            }
        }
    }
    return out;
}

void g5r_CgmGeomDecoder::DecodeBody(std::int32_t key)
{
    const g5r_CgmObject* object = Object(key, "body");
    if (object == nullptr) return;
    const std::vector<std::int32_t> children = object->children;
    Kit_SmartPtr<Kit_Shell> wires;
    for (std::int32_t child : children) {
        const std::int32_t type = TypeOf(child);
        if (type == g5r_CgmType::Lump) {
            Kit_SmartPtr<Kit_Lump> lump = Kit_Lump::Create(&body);
            DecodeLump(child, lump);
            body.AddLump(lump);
        } else if (type == g5r_CgmType::Shell) {
            Kit_SmartPtr<Kit_Shell> shell = Kit_Shell::Create(&body);
            DecodeFaceShell(child, shell);
            shell->SetClosed(0);
            body.AddOpenShell(shell);
        } else if (type == g5r_CgmType::Wire || type == g5r_CgmType::VertexInVolume) {
            if (!wires) {
                wires = Kit_Shell::Create(&body);
                body.AddShell(wires, 1, 0);
            }
            DecodeWireShell(child, wires);
        } else if (type < 0) {
            Report(child, g5r_CgmFailure::missingObject, "body child not in the object table");
        }
    }
    // A body whose feature has reference kind 2 or 3 stands for unbounded
    // geometry.
    const g5r_CgmObject* listed = reader.FindObject(key);
    if (listed != nullptr && (listed->specRole == 2 || listed->specRole == 3)) {
        if (!body.info()) body.GetRecord()->info = Kit_Info::create();
        body.info()->SetInfiniteGeometryFlag(1);
    }
}

void g5r_CgmGeomDecoder::DecodeLump(std::int32_t key, Kit_SmartPtr<Kit_Lump>& lump)
{
    const g5r_CgmObject* object = Object(key, "lump");
    if (object == nullptr) return;
    const std::vector<std::int32_t> children = object->children;
    for (std::int32_t child : children) {
        if (TypeOf(child) != g5r_CgmType::Volume) continue;
        Kit_SmartPtr<Kit_Volume> volume = Kit_Volume::Create(&body);
        DecodeVolume(child, volume);
        lump->AddVolume(volume);
    }
}

void g5r_CgmGeomDecoder::DecodeVolume(std::int32_t key, Kit_SmartPtr<Kit_Volume>& volume)
{
    const g5r_CgmObject* object = Object(key, "volume");
    if (object == nullptr) return;
    const std::vector<std::int32_t> children = object->children;
    bool first = true;
    for (std::int32_t child : children) {
        if (TypeOf(child) != g5r_CgmType::Shell) continue;
        Kit_SmartPtr<Kit_Shell> shell = Kit_Shell::Create(&body);
        DecodeFaceShell(child, shell);
        if (first) {
            volume->AddOuterShell(shell);
        } else {
            volume->AddInnerShell(shell);
        }
        first = false;
    }
}

std::uint8_t g5r_CgmGeomDecoder::ReadFaceSense(std::int32_t shellKey, std::uint32_t index)
{
    const g5r_CgmObject* object = reader.FindObject(shellKey);
    if (object == nullptr) return 255;
    try {
        g5r_CgmRecordCursor in(reader, *object);
        g5r_CgmShellFaceSense sense;
        g5r_cgm_layout_shell_face_sense(in, index, sense);
        if (!sense.listed) {
            Report(shellKey, g5r_CgmFailure::unreadable,
                   "sense of face " + std::to_string(index) + " (taken as forward): kind " +
                       std::to_string(sense.kind) + " not known");
            return 255;
        }
        // Kind 3 reads its word the other way round, unless the read options
        // ask for the general test there too.
        const bool general =
            Kit_ReadOptions::Get(&Kit_ReadOptions::tessellationTest, std::uint8_t{0}) == 1;
        if (sense.kind == 3 && !general) return sense.word == 1 ? 1 : 0;
        return sense.word != 1 ? 1 : 0;
    } catch (const std::exception& error) {
        Report(shellKey, g5r_CgmFailure::unreadable,
               "sense of face " + std::to_string(index) + " (taken as forward): " + error.what());
        return 255;
    }
}

void g5r_CgmGeomDecoder::DecodeFaceShell(std::int32_t key, const Kit_SmartPtr<Kit_Shell>& shell)
{
    const g5r_CgmObject* object = Object(key, "shell");
    if (object == nullptr) return;
    GiveInfo(*shell, key);
    const std::vector<std::int32_t> children = object->children;
    for (std::uint32_t i = 0; i < children.size(); ++i) {
        // A shell lists its faces only (every shell of both corpus folders):
        // a child not in the table or of another type is a damaged key, and
        // the face it stood for is lost.
        if (const std::int32_t type = TypeOf(children[i]); type != g5r_CgmType::Face) {
            Report(children[i], g5r_CgmFailure::missingObject,
                   type < 0 ? "shell child not in the object table"
                            : "shell child of type " + std::to_string(type) + " is no face");
            ++report.facesLeftOut;
            continue;
        }
        Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(&body);
        const std::uint8_t sense = ReadFaceSense(key, i);
        int status = 0;
        try {
            status = DecodeFace(children[i], face);
        } catch (const std::exception& error) {
            Report(children[i], g5r_CgmFailure::unreadable, error.what());
            status = kFaceBadLoop;
        }
        if (status == 0 || status == g5r_kCgmFaceWithoutSurface) {
            shell->AddFace(face, sense == 255 ? 1 : sense, kitShellBoundedFaces);
            // A face without surface stays in its shell, but says so, as
            // its shell and body do.
            if (status != 0) {
                face->SetStatus(status);
                shell->SetStatus(status);
            }
            ++(status == 0 ? report.facesDecoded : report.facesRefused);
        } else {
            face->SetStatus(status);
            ++report.facesRefused;
            ++report.facesLeftOut;
        }
    }
    BuildEdgeCurves(shell);
}

void g5r_CgmGeomDecoder::DecodeWireShell(std::int32_t key, const Kit_SmartPtr<Kit_Shell>& shell)
{
    const g5r_CgmObject* object = Object(key, "wire");
    if (object == nullptr) return;
    const std::vector<std::int32_t> children = object->children;
    if (object->type == g5r_CgmType::VertexInVolume) {
        // A free vertex (a point body): the point of its vertex, a wireframe
        // point of the shell.
        Kit_SmartPtr<Kit_Point> point = DecodeRecord524(*object);
        if (!point) {
            Report(key, g5r_CgmFailure::noVertexPoint, "free vertex without a readable point");
            return;
        }
        // The point stands for the vertex: its key and its graphic values.
        GiveInfo(*point, object->children[0]);
        SetGraphicAttributes(object->children[0], *point->GetRecord()->info);
        Kit_tab<Kit_SmartPtr<Kit_Point>> points;
        points.push_back(point);
        shell->AddWireframePoints(points);
        return;
    }
    AddWireFace(shell, children);
}

void g5r_CgmGeomDecoder::AddWireFace(const Kit_SmartPtr<Kit_Shell>& shell,
                                     const std::vector<std::int32_t>& edgeKeys)
{
    Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(&body);
    Kit_SmartPtr<Kit_Loop> loop = Kit_Loop::Create(&body);
    // Free edges meet at their shared vertices as the edges of faces do.
    std::vector<PendingEdge> pending;
    for (std::int32_t child : edgeKeys) {
        if (TypeOf(child) != g5r_CgmType::Edge) continue;
        Kit_SmartPtr<Kit_Edge> edge = DecodeWireEdge(child, pending);
        if (!edge) continue;
        if (edge->info()) SetNamingId(child, *edge->info());
        Kit_SmartPtr<Kit_Coedge> coedge = Kit_Coedge::Create(&body);
        coedge->SetEdge(edge);
        loop->AddCoedge(coedge, 255);
    }
    PlaceVertices(pending);
    face->AddLoop(loop, 255);
    shell->AddFace(face, 1, kitShellWireframeFaces);
}

int g5r_CgmGeomDecoder::DecodeFace(std::int32_t key, const Kit_SmartPtr<Kit_Face>& face)
{
    // However the face ends, the next one starts with a fresh bridge: no
    // surface of this face held, the mapping tolerance back at its default.
    struct BridgeRestart {
        ~BridgeRestart() { kit_iw_restart_context(); }
    } restart;
    const g5r_CgmObject* object = Object(key, "face");
    if (object == nullptr) return -33;
    GiveInfo(*face, key);
    SetGraphicAttributes(key, *face->GetRecord()->info);
    SetNamingId(key, *face->GetRecord()->info);
    const std::vector<std::int32_t> children = object->children;
    if (children.empty()) {
        Report(key, g5r_CgmFailure::missingObject, "face without a surface child");
        return -33;
    }
    for (std::size_t i = 1; i < children.size(); ++i) {
        if (TypeOf(children[i]) != g5r_CgmType::Loop) continue;
        Kit_SmartPtr<Kit_Loop> loop = Kit_Loop::Create(&body);
        if (!DecodeLoop(children[i], loop, face->GetLoopIds().size() == 0, key))
            return kFaceBadLoop;
        face->AddLoop(loop, loop->IsOuter());
    }
    // The surface decoders that bound themselves by the face (fillets, bent
    // surfaces) see the box of its p-curves in the stream's parameters.
    struct FaceScope {
        FaceContext& context;
        std::int32_t& type;
        ~FaceScope()
        {
            context = FaceContext();
            type = -1;
        }
    } scope{faceContext, surfaceType};
    faceContext = FaceContext();
    faceContext.key = key;
    PCurveBox(face, faceContext.box);
    surfaceType = -1;
    g5r_CgmParameterMap map;
    faceSupport = true;
    Kit_SmartPtr<Kit_Surface> surface = DecodeSurface(children[0], &map);
    faceSupport = false;
    if (!surface) return g5r_kCgmFaceWithoutSurface;
    face->SetSurface(surface);
    if (!map.IsIdentity()) MapFacePCurves(face, map, key);
    if (faceContext.offsetComputed) CheckOffsetSide(children[0], face, surface);
    double box[4];
    PCurveBox(face, box);
    double own[4], domain[4];
    const bool hasOwn = surface->GetDomain(own) == kitNoError;
    if (!(box[0] <= box[1] && box[2] <= box[3])) {
        if (!hasOwn) return 0;
        std::copy(own, own + 4, domain);
    } else if (!hasOwn) {
        std::copy(box, box + 4, domain);
    } else {
        g5r_cgm_face_domain(surfaceType, box, own, domain);
    }
    face->SetDomain(Kit_UVBox{domain[0], domain[1], domain[2], domain[3]});
    return 0;
}

void g5r_CgmGeomDecoder::PCurveBox(const Kit_SmartPtr<Kit_Face>& face, double box[4])
{
    box[0] = box[2] = 1e50;
    box[1] = box[3] = -1e50;
    for (const Kit_SmartPtr<Kit_Coedge>& coedge : g5r_cgm_face_coedges(face)) {
        Kit_SmartPtr<Kit_Curve> pcurve = coedge->GetPCurve();
        Kit_pnt lo, hi;
        if (!pcurve || pcurve->GetBoundingBox(lo, hi) != kitNoError) continue;
        if (!std::isfinite(lo.x + lo.y + hi.x + hi.y)) continue;
        box[0] = std::min(box[0], lo.x);
        box[1] = std::max(box[1], hi.x);
        box[2] = std::min(box[2], lo.y);
        box[3] = std::max(box[3], hi.y);
    }
}

void g5r_cgm_face_domain(std::int32_t type, const double box[4], const double own[4], double out[4])
{
    std::copy(box, box + 4, out);
    if (type == g5r_CgmType::GenericFillet || type == g5r_CgmType::Fillet) {
        // A fillet's face runs over the whole fillet when the fillet
        // reaches past its p-curves.
        if (own[0] < box[0] || own[1] > box[1] || own[2] < box[2] || own[3] > box[3]) {
            std::copy(own, own + 4, out);
        }
    } else if (type == g5r_CgmType::NurbsSurface) {
        // A NURBS face keeps a thousandth of its extent around its p-curves
        // while that stays inside the surface; else it is the whole surface.
        const double du = (box[1] - box[0]) / 1000, dv = (box[3] - box[2]) / 1000;
        const double wide[4] = {box[0] - du, box[1] + du, box[2] - dv, box[3] + dv};
        if (wide[0] > own[0] && wide[1] < own[1] && wide[2] > own[2] && wide[3] < own[3]) {
            std::copy(wide, wide + 4, out);
        } else {
            std::copy(own, own + 4, out);
        }
    }
}

void g5r_cgm_extend_support(Kit_NurbsSurface& surface, const std::vector<double> knots[2],
                            const double face[4], double domain[4])
{
    for (int d = 0; d < 2; ++d) {
        domain[2 * d] = knots[d].empty() ? 0 : knots[d].front();
        domain[2 * d + 1] = knots[d].empty() ? 0 : knots[d].back();
    }
    if (knots[0].empty() || knots[1].empty()) return;
    double box[4];
    Kit_WidenTrimBox(face, domain, box);
    if (Kit_ReadOptions::Get(&Kit_ReadOptions::nurbsSurfaceExtraStep, std::uint8_t{1}) == 0) {
        return;
    }
    for (int d = 0; d < 2; ++d) {
        // An end near a knot ends on it, unless both ends come together.
        double lo = box[2 * d], hi = box[2 * d + 1];
        bool snapped = false;
        for (const double k : knots[d]) {
            if (std::fabs(k - lo) <= kKnotSnap) {
                lo = k;
                snapped = true;
            }
            if (std::fabs(k - hi) <= kKnotSnap) {
                hi = k;
                snapped = true;
            }
        }
        if (snapped && std::fabs(hi - lo) > kNarrowestBox) {
            box[2 * d] = lo;
            box[2 * d + 1] = hi;
        }
    }
    surface.ExtendDomain(box);
    std::copy(box, box + 4, domain);
}

void g5r_CgmGeomDecoder::MapFacePCurves(const Kit_SmartPtr<Kit_Face>& face,
                                        const g5r_CgmParameterMap& map, std::int32_t key)
{
    for (const Kit_SmartPtr<Kit_Coedge>& coedge : g5r_cgm_face_coedges(face)) {
        Kit_SmartPtr<Kit_Curve> pcurve = coedge->GetPCurve();
        if (!pcurve) continue;
        if (!map.Apply(pcurve)) {
            Report(key, g5r_CgmFailure::refusedGeometry,
                   "p-curve not brought to its surface's parameters");
            continue;
        }
        coedge->SetPCurve(pcurve);
    }
}

// Quietly: the edge's own decode reports an end that does not read.
g5r_CgmHalfEnds g5r_cgm_edge_ends_on(const g5r_CgmReader& reader, std::int32_t edgeKey,
                                     std::int32_t curve)
{
    g5r_CgmHalfEnds ends;
    const g5r_CgmObject* edge = reader.FindObject(edgeKey);
    if (edge == nullptr) return ends;
    int i = 0;
    for (std::int32_t child : edge->children) {
        const g5r_CgmObject* end = reader.FindObject(child);
        if (end == nullptr || end->type != g5r_CgmType::PointOnCurves) continue;
        try {
            g5r_CgmRecordCursor in(reader, *end);
            g5r_CgmPointOnCurves point;
            g5r_cgm_layout_point_on_curves(in, end->ChildCount(), point);
            ends.listed[i] = g5r_cgm_point_parameter(reader, *end, point, curve, ends.t[i]);
        } catch (const std::exception&) {
            ends.listed[i] = false;
        }
        if (++i == 2) break;
    }
    return ends;
}

namespace {

// The range of a fin over a half of a closed edge split in two, completed
// from the other half (see g5r_cgm_complete_split_half); ranged and range
// as they were for any other edge.
bool SplitHalfRange(g5r_CgmReader& reader, std::int32_t edgeKey, std::int32_t fin, bool ranged,
                    double range[2])
{
    const std::vector<std::int32_t> partners = g5r_cgm_split_partners(reader, edgeKey);
    double curveRange[2] = {0, 0};
    if (partners.empty() || !g5r_cgm_curve_range(reader, fin, 0, curveRange)) return ranged;
    std::int32_t a = 0, b = 0;
    if (!g5r_cgm_edge_vertices(reader, edgeKey, a, b)) return ranged;
    g5r_CgmHalfEnds own = g5r_cgm_edge_ends_on(reader, edgeKey, fin);
    for (std::int32_t partner : partners) {
        const g5r_CgmHalfEnds other = g5r_cgm_edge_ends_on(reader, partner, fin);
        std::int32_t c = 0, d = 0;
        if ((!other.listed[0] && !other.listed[1]) || !g5r_cgm_edge_vertices(reader, partner, c, d))
            continue;
        if (!g5r_cgm_complete_split_half(own, other, c == b, curveRange, edgeKey < partner))
            return ranged;
        range[0] = own.t[0];
        range[1] = own.t[1];
        return true;
    }
    return ranged;
}

}  // namespace

void g5r_CgmGeomDecoder::AddCoedgeItem(std::int32_t edgeKey, std::int32_t fin,
                                       std::vector<g5r_CgmCoedgeItem>& items)
{
    double range[2] = {0, 0};
    bool ranged = EdgeRange(edgeKey, fin, range);
    // A half of a closed edge split in two may list one end only.
    if (!ClosedEdge(edgeKey)) ranged = SplitHalfRange(reader, edgeKey, fin, ranged, range);
    // Ends at one parameter on an edge between two vertices are no range
    // (a seam's fin whose end the point names by the wrong end of its
    // range): the fin is trimmed to its edge's curve instead.
    if (ranged && std::abs(range[1] - range[0]) <= 1e-9 * std::max(1.0, std::abs(range[0])) &&
        !ClosedEdge(edgeKey)) {
        ranged = false;
    }
    g5r_CgmCoedgeItem item;
    item.pcurve = fin;
    item.edge = edgeKey;
    item.start = ranged ? range[0] : g5r_kNoParameter;
    item.end = ranged ? range[1] : g5r_kNoParameter;
    item.startFound = item.endFound = ranged ? 1 : 0;
    items.push_back(std::move(item));
}

bool g5r_CgmGeomDecoder::DecodeLoop(std::int32_t key, const Kit_SmartPtr<Kit_Loop>& loop,
                                    bool outerLoop, std::int32_t faceKey)
{
    const g5r_CgmObject* object = Object(key, "loop");
    if (object == nullptr) return false;
    const std::vector<std::int32_t> children = object->children;
    const std::uint32_t coedges = static_cast<std::uint32_t>(children.size() / 2);
    LoopFlags flags;
    const bool fromRecord = !g5r_cgm_topology_senses_are_bits(g5r_CgmLayoutContext::Of(reader));
    try {
        g5r_CgmRecordCursor in(reader, *object);
        if (fromRecord) {
            flags = ReadLoopFlags(in, coedges);
        } else {
            // From R21 the loop's bits say how a coedge runs along its edge,
            // not how a p-curve shared by faces runs: the senses come from
            // the edges' shared vertices, the p-curves' directions from
            // their meeting ends. Both are settled again once the edges'
            // vertices are placed (SenseCoedgesByVertices).
            flags.outer = outerLoop ? 1 : 0;
            flags.coedgeSense.reserve(coedges);
            flags.loopSense.reserve(coedges);
            for (std::uint32_t k = 0; k < coedges; ++k) {
                const std::uint8_t sense = TopologicalSense(reader, children[2 * k + 1],
                                                            children[(2 * k + 3) % (2 * coedges)]);
                flags.coedgeSense.push_back(sense == 255 ? 1 : sense);
                flags.loopSense.push_back(1);
            }
        }
    } catch (const std::exception& error) {
        Report(key, g5r_CgmFailure::unreadable, std::string("loop: ") + error.what());
        return false;
    }
    loop->SetOuter(flags.outer);
    // Per coedge made: its p-curve, sense along the loop, whether its fin is
    // degenerate and whether that fin's course comes from its neighbours;
    // the loop's edge list holds each one's item.
    std::vector<Kit_SmartPtr<Kit_Curve>> pcurves;
    std::vector<Kit_SmartPtr<Kit_Coedge>> made;
    std::vector<std::int32_t> fins;
    std::vector<std::uint8_t> senses;
    std::vector<bool> degenerate, bridged, ranges;
    std::vector<g5r_CgmCoedgeItem> items;
    // One coedge per two children, which the record's bytes hold.
    pcurves.reserve(coedges);
    made.reserve(coedges);
    fins.reserve(coedges);
    senses.reserve(coedges);
    degenerate.reserve(coedges);
    bridged.reserve(coedges);
    ranges.reserve(coedges);
    items.reserve(coedges);
    for (std::uint32_t k = 0; k < coedges; ++k) {
        const std::int32_t fin = children[2 * k];
        const std::int32_t edgeKey = children[2 * k + 1];
        if (TypeOf(edgeKey) != g5r_CgmType::Edge) continue;
        if (k == 0) loop->SetOrientation(flags.orientation);
        Kit_SmartPtr<Kit_Coedge> coedge = Kit_Coedge::Create(&body);
        coedge->SetOrientation(flags.coedgeSense[k]);
        loop->AddCoedge(coedge, flags.loopSense[k]);
        GiveInfo(*coedge, fin);
        AddCoedgeItem(edgeKey, fin, items);
        g5r_CgmEdgeRange found;
        bool listed = false;
        const bool ranged = g5r_cgm_find_edge_param_range(fin, static_cast<int>(items.size()) - 1,
                                                          items, found, listed);
        const double range[2] = {found.start, found.end};
        // Degenerate fins wait for the box of the others.
        const bool pole = TypeOf(fin) == g5r_CgmType::EquationPCurve;
        Kit_SmartPtr<Kit_Curve> pcurve;
        if (!pole) {
            pcurve = DecodePCurve(fin, ranged ? range : nullptr);
            if (!pcurve) {
                Report(fin, g5r_CgmFailure::noPCurve, "fin of loop " + std::to_string(key));
                return false;
            }
            coedge->SetPCurve(pcurve);
        }
        if (!ranged) unranged_.insert(coedge->GetId());
        pcurves.push_back(pcurve);
        made.push_back(coedge);
        fins.push_back(fin);
        senses.push_back(flags.loopSense[k]);
        degenerate.push_back(pole);
        bridged.push_back(false);
        ranges.push_back(ranged);
        const auto edgeFound = edges_.find(edgeKey);
        if (edgeFound == edges_.end()) {
            Kit_SmartPtr<Kit_Edge> edge = Kit_Edge::Create(&body);
            GiveInfo(*edge, edgeKey);
            SetNamingId(edgeKey, *edge->GetRecord()->info);
            coedge->SetEdge(edge);
            edges_[edgeKey] = edge->GetId();
            edgeKeys_[edge->GetId()] = edgeKey;
        } else {
            coedge->SetEdgeId(edgeFound->second);
        }
    }
    if (!MakeDegenerateFins(faceKey, items, pcurves, made, degenerate, bridged, ranges))
        return false;
    if (!fromRecord) ChainPCurves(pcurves);
    if (!g5r_cgm_bridge_degenerate_fins(pcurves, senses, bridged)) {
        for (std::size_t i = 0; i < bridged.size(); ++i) {
            if (!bridged[i] || pcurves[i]) continue;
            Report(fins[i], g5r_CgmFailure::noPCurve,
                   "degenerate fin without points on its surface, a known equation or two "
                   "ordinary neighbours");
        }
        return false;
    }
    for (std::size_t i = 0; i < bridged.size(); ++i) {
        if (bridged[i]) made[i]->SetPCurve(pcurves[i]);
    }
    if (fromRecord) {
        g5r_cgm_orient_degenerate_fins(pcurves, senses, degenerate);
    } else {
        ChainPCurves(pcurves);
    }
    return true;
}

bool g5r_CgmGeomDecoder::MakeDegenerateFins(std::int32_t faceKey,
                                            std::vector<g5r_CgmCoedgeItem>& items,
                                            std::vector<Kit_SmartPtr<Kit_Curve>>& pcurves,
                                            const std::vector<Kit_SmartPtr<Kit_Coedge>>& made,
                                            const std::vector<bool>& degenerate,
                                            std::vector<bool>& bridged,
                                            const std::vector<bool>& ranges)
{
    if (std::find(degenerate.begin(), degenerate.end(), true) == degenerate.end()) return true;
    // The box of the loop's other fins, where the degenerate ones run.
    double box[4] = {1e50, -1e50, 1e50, -1e50};
    for (std::size_t i = 0; i < pcurves.size(); ++i) {
        Kit_pnt lo, hi;
        if (degenerate[i] || !pcurves[i] || pcurves[i]->GetBoundingBox(lo, hi) != kitNoError ||
            !std::isfinite(lo.x + lo.y + hi.x + hi.y)) {
            continue;
        }
        box[0] = std::min(box[0], lo.x);
        box[1] = std::max(box[1], hi.x);
        box[2] = std::min(box[2], lo.y);
        box[3] = std::max(box[3], hi.y);
    }
    for (std::size_t i = 0; i < pcurves.size(); ++i) {
        if (!degenerate[i]) continue;
        const std::int32_t fin = items[i].pcurve;
        std::string why;
        Kit_SmartPtr<Kit_Curve> pcurve = DegenerateFinCurve(faceKey, items[i], box, why);
        if (pcurve) {
            // Its parameter is not the equation's: the partner's curve
            // makes the edge, and the fin is trimmed to it.
            unranged_.insert(made[i]->GetId());
        } else if (KnownEquation(fin)) {
            const double range[2] = {items[i].start, items[i].end};
            pcurve = DecodePCurve(fin, ranges[i] ? range : nullptr);
            if (!pcurve) {
                Report(fin, g5r_CgmFailure::noPCurve, "fin of loop: " + why);
                return false;
            }
        } else {
            bridged[i] = true;
            continue;
        }
        pcurves[i] = pcurve;
        made[i]->SetPCurve(pcurve);
    }
    return true;
}

bool g5r_CgmGeomDecoder::KnownEquation(std::int32_t fin)
{
    // An unreadable record is reported where it is decoded.
    const g5r_CgmEquationState state = g5r_cgm_equation_state(reader, fin);
    return state == g5r_CgmEquationState::known || state == g5r_CgmEquationState::unreadable;
}
