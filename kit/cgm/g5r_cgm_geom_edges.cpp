// Edges of the direct road: their 3D curves from the fins of their faces,
// their vertices where those curves meet, fins trimmed to their edge when
// the edge gave them no range, and free edges with their curves.
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <map>

#include "kit/base/kit_info.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_geom_walk.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/curves/kit_curve.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_vertex.h"
#include "kit/surfaces/kit_surface.h"

namespace {

constexpr int kFaceNoEdgeCurve = 210;
// Meeting scores closer than this (relative to the point's size) tie.
constexpr double kTie = 1e-9;

}  // namespace

Kit_SmartPtr<Kit_Vertex> g5r_CgmGeomDecoder::VertexOf(std::int32_t key,
                                                      const Kit_SmartPtr<Kit_Edge>& edge,
                                                      const Kit_pnt* position)
{
    const auto found = vertices_.find(key);
    if (found != vertices_.end()) {
        Kit_SmartPtr<Kit_Vertex> vertex =
            Kit_SmartPtr<Kit_Vertex>::CheckedCast(body.FindEntity(found->second));
        if (vertex && !vertex->HasPosition() && position != nullptr) vertex->SetPosition(*position);
        return vertex;
    }
    Kit_SmartPtr<Kit_Vertex> vertex = Kit_Vertex::Create(&body);
    vertex->AddEdge(edge.get());
    GiveInfo(*vertex, key);
    vertices_[key] = vertex->GetId();
    if (position != nullptr) {
        vertex->SetPosition(*position);
    }
    return vertex;
}

bool g5r_CgmGeomDecoder::BuildEdge(const Kit_SmartPtr<Kit_Edge>& edge,
                                   const Kit_SmartPtr<Kit_Coedge>& coedge, std::int32_t edgeKey,
                                   std::vector<PendingEdge>& pending)
{
    Kit_SmartPtr<Kit_Face> face;
    if (coedge->GetFace(face) != kitNoError || !face) return false;
    Kit_SmartPtr<Kit_Surface> surface = face->GetSurface();
    Kit_SmartPtr<Kit_Curve> pcurve = coedge->GetPCurve();
    if (!surface || !pcurve) return false;
    Kit_SmartPtr<Kit_Curve> curve = MapPCurve(surface, pcurve);
    if (!curve) return false;
    if (coedge->GetOrientation() == 0) curve->Reverse();

    edge->SetCurve(curve);
    AddPendingEdge(edge, edgeKey, pending);
    return true;
}

void g5r_CgmGeomDecoder::AddPendingEdge(const Kit_SmartPtr<Kit_Edge>& edge, std::int32_t edgeKey,
                                        std::vector<PendingEdge>& pending)
{
    const Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve(false);
    const g5r_CgmObject* object = reader.FindObject(edgeKey);
    if (!curve || object == nullptr) return;
    PendingEdge entry{edge, curve->GetStartPoint(), curve->GetEndPoint(), 0, 0};
    if (!g5r_cgm_edge_vertices(reader, edgeKey, entry.start, entry.end)) return;
    // An edge record without data (R21 on) runs from its first vertex.
    std::uint8_t sense = 1;
    try {
        g5r_CgmRecordCursor in(reader, *object);
        if (!in.AtEnd()) sense = g5r_cgm_layout_edge_sense(in);
    } catch (const std::exception& error) {
        Report(edgeKey, g5r_CgmFailure::unreadable, std::string("edge sense: ") + error.what());
    }
    if (sense != 1) std::swap(entry.start, entry.end);
    pending.push_back(entry);
}

void g5r_CgmGeomDecoder::PlaceVertices(const std::vector<PendingEdge>& pending)
{
    // The ends of every curve that meets each vertex. A vertex is where the
    // curves of its edges meet; the stored senses only break ties (a vertex
    // with one edge), so one misread sense cannot misplace a shared vertex.
    std::map<std::int32_t, std::vector<const PendingEdge*>> around;
    for (const PendingEdge& e : pending) {
        around[e.start].push_back(&e);
        if (e.end != e.start) around[e.end].push_back(&e);
    }
    std::map<std::int32_t, Kit_pnt> placed;
    for (const auto& [key, edges] : around) {
        const auto known = vertices_.find(key);
        if (known != vertices_.end()) {
            Kit_SmartPtr<Kit_Vertex> vertex =
                Kit_SmartPtr<Kit_Vertex>::CheckedCast(body.FindEntity(known->second));
            if (vertex && vertex->HasPosition()) {
                placed[key] = vertex->GetPosition();
                continue;
            }
        }
        const PendingEdge& first = *edges.front();
        Kit_pnt best = first.start == key ? first.from : first.to;
        double bestScore = std::numeric_limits<double>::max();
        if (edges.size() > 1) {
            // The ends the stored senses give come first and keep a tie:
            // two edges between the same two vertices (the halves of a
            // circle) meet at both of them equally well.
            for (const bool sensed : {true, false}) {
                for (const PendingEdge* candidateEdge : edges) {
                    const bool atStart = (candidateEdge->start == key) == sensed;
                    const Kit_pnt& candidate = atStart ? candidateEdge->from : candidateEdge->to;
                    double score = 0;
                    for (const PendingEdge* other : edges) {
                        score += std::min((other->from - candidate).Norm(),
                                          (other->to - candidate).Norm());
                    }
                    const double slack = kTie * std::max(1.0, candidate.Norm());
                    if (score < bestScore - slack) {
                        bestScore = score;
                        best = candidate;
                    }
                }
            }
        }
        placed[key] = best;
    }
    // A vertex of one edge only takes the end its partner vertex leaves.
    for (const PendingEdge& e : pending) {
        if (e.start == e.end || around[e.start].size() > 1 || around[e.end].size() == 1) continue;
        const Kit_pnt& other = placed[e.end];
        placed[e.start] = (e.to - other).Norm() <= (e.from - other).Norm() ? e.from : e.to;
    }
    for (const PendingEdge& e : pending) {
        if (e.start == e.end || around[e.end].size() > 1 || around[e.start].size() == 1) continue;
        const Kit_pnt& other = placed[e.start];
        placed[e.end] = (e.from - other).Norm() <= (e.to - other).Norm() ? e.to : e.from;
    }
    for (const PendingEdge& e : pending) {
        const Kit_pnt& a = placed[e.start];
        const Kit_pnt& b = placed[e.end];
        const bool turned =
            (a - e.to).Norm() + (b - e.from).Norm() < (a - e.from).Norm() + (b - e.to).Norm();
        const std::int32_t startKey = turned ? e.end : e.start;
        const std::int32_t endKey = turned ? e.start : e.end;
        e.edge->SetStartVertexId(VertexOf(startKey, e.edge, &placed[startKey])->GetId());
        e.edge->SetEndVertexId(VertexOf(endKey, e.edge, &placed[endKey])->GetId());
    }
}

void g5r_CgmGeomDecoder::BuildEdgeCurves(const Kit_SmartPtr<Kit_Shell>& shell)
{
    std::vector<PendingEdge> pending;
    for (const Kit_SmartPtr<Kit_Face>& face : g5r_cgm_shell_faces(shell)) {
        bool missing = false;
        for (const Kit_SmartPtr<Kit_Coedge>& coedge : g5r_cgm_face_coedges(face)) {
            Kit_SmartPtr<Kit_Edge> edge;
            if (coedge->GetEdge(edge) != kitNoError || !edge || edge->GetCurve(false)) continue;
            const auto key = edgeKeys_.find(edge->GetId());
            if (key == edgeKeys_.end()) continue;
            // A fin with its range from the edge builds the curve first;
            // otherwise the side met first does, whatever its surface. A
            // preference by surface kind (plane sides first, NURBS sides
            // before analytic ones) maps some edges of real parts through
            // the other face and puts their faces off CATIA's own tessellation.
            Kit_SmartPtr<Kit_Coedge> partner;
            if (coedge->GetOtherCoedge(0, partner) != kitNoError) partner = nullptr;
            Kit_SmartPtr<Kit_Coedge> first = coedge, second = partner;
            if (partner && unranged_.count(coedge->GetId()) != 0 &&
                unranged_.count(partner->GetId()) == 0) {
                std::swap(first, second);
            }
            if (BuildEdge(edge, first, key->second, pending) ||
                (second && BuildEdge(edge, second, key->second, pending))) {
                continue;
            }
            Report(key->second, g5r_CgmFailure::noEdgeCurve,
                   "no 3D curve from either side of the edge");
            missing = true;
        }
        // A face without surface keeps saying so: that is why.
        if (missing && face->GetStatus() != g5r_kCgmFaceWithoutSurface) face->SetStatus(kFaceNoEdgeCurve);
        // The face's edges are made: its surface's cached NURBS form goes
        // (it is remade when asked for), so a large body does not hold one
        // per face. Fillets keep theirs, made over the box they were first
        // trimmed to; offset and transformed surfaces keep theirs too.
        const Kit_SmartPtr<Kit_Surface> surface = face->GetSurface();
        const int type = surface ? surface->GetType() : 0;
        if (surface && type != kitClassTransformedSurface && type != kitClassOffsetSurface &&
            type != kitClassFilletSurface) {
            surface->ClearCache();
        }
    }
    PlaceVertices(pending);
    // Fins without a range of their own follow the curve their partner made.
    for (const Kit_SmartPtr<Kit_Face>& face : g5r_cgm_shell_faces(shell)) {
        for (const Kit_SmartPtr<Kit_Coedge>& coedge : g5r_cgm_face_coedges(face)) {
            Kit_SmartPtr<Kit_Edge> edge;
            Kit_SmartPtr<Kit_Coedge> partner;
            if (unranged_.count(coedge->GetId()) == 0 || coedge->GetEdge(edge) != kitNoError ||
                !edge || coedge->GetOtherCoedge(0, partner) != kitNoError || !partner ||
                unranged_.count(partner->GetId()) != 0) {
                continue;
            }
            if (TrimPCurveToEdge(coedge, edge->GetCurve(false))) unranged_.erase(coedge->GetId());
        }
    }
    if (g5r_cgm_topology_senses_are_bits(g5r_CgmLayoutContext::Of(reader)))
        SenseCoedgesByVertices(shell);
}

std::int32_t g5r_CgmGeomDecoder::WireCurveKey(const g5r_CgmObject& edge) const
{
    std::int32_t key = -1;
    for (std::int32_t child : edge.children) {
        // A degenerate fin stands for its edge's point list.
        if (g5r_cgm_is_edge_curve(TypeOf(child)) || TypeOf(child) == g5r_CgmType::EquationPCurve) {
            key = child;
            break;
        }
        const g5r_CgmObject* end = reader.FindObject(child);
        if (key < 0 && end != nullptr && end->type == g5r_CgmType::PointOnCurves) {
            for (std::int32_t curve : end->children) {
                if (g5r_cgm_is_edge_curve(TypeOf(curve))) {
                    key = curve;
                    break;
                }
            }
        }
    }
    // A curve on surfaces that holds a space curve among its children
    // stands for it.
    const g5r_CgmObject* onSurfaces = key >= 0 ? reader.FindObject(key) : nullptr;
    if (onSurfaces != nullptr && g5r_cgm_is_curve_on_surface(onSurfaces->type)) {
        for (std::int32_t child : onSurfaces->children) {
            const std::int32_t type = TypeOf(child);
            if (g5r_cgm_is_space_curve(type)) return child;
        }
    }
    return key;
}

Kit_SmartPtr<Kit_Edge> g5r_CgmGeomDecoder::DecodeWireEdge(std::int32_t key,
                                                          std::vector<PendingEdge>& pending)
{
    const g5r_CgmObject* object = Object(key, "edge");
    if (object == nullptr || object->children.empty()) return {};
    Kit_SmartPtr<Kit_Edge> edge = Kit_Edge::Create(&body);
    GiveInfo(*edge, key);
    // The curve is child 0 up to R20; later edges list their vertices first
    // and reach their curve through their ends' point-on-curves objects.
    const std::int32_t curveKey = WireCurveKey(*object);
    if (curveKey < 0) {
        Report(key, g5r_CgmFailure::noEdgeCurve, "free edge without a curve child");
        return edge;
    }
    // A degenerate fin's course is its edge's point list.
    Kit_SmartPtr<Kit_Curve> curve = WireEdgePolyline(key, curveKey);
    if (!curve) {
        double range[2] = {0, 0};
        const bool ranged = EdgeRange(key, curveKey, range);
        curve = DecodeSpaceCurve(curveKey, ranged ? range : nullptr);
    }
    if (!curve) return edge;
    edge->SetCurve(curve);
    AddPendingEdge(edge, key, pending);
    return edge;
}
