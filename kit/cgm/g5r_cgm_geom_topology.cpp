// The solid topology walk of the direct road: body, lumps, volumes, shells,
// faces, loops, coedges, edges and vertices. Faces and loops are built from
// the object table's children; the few record fields read here (shell face
// senses, loop flags and coedge senses, edge sense) go through the record
// cursor. A face that fails is reported and left out; the walk goes on.
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <map>

#include "kit/base/kit_info.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_point.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_vertex.h"
#include "kit/model/kit_volume.h"
#include "kit/surfaces/kit_pcurve_ops.h"
#include "kit/surfaces/kit_surface.h"

namespace {

constexpr int kFaceNoSurface = 215;
constexpr int kFaceBadLoop = 201;
constexpr int kFaceNoEdgeCurve = 210;

// Two bytes in the stream's byte order, whatever the integer coding.
std::uint16_t Raw16(g5r_CgmRecordCursor& in)
{
    const std::uint16_t a = in.UByte();
    const std::uint16_t b = in.UByte();
    return static_cast<std::uint16_t>(in.Context().byteOrder == 1 ? a | (b << 8) : (a << 8) | b);
}

// The lead value of a topology record.
void SkipLead(g5r_CgmRecordCursor& in, const g5r_CgmReader& reader)
{
    if (reader.versionNumber > 5) {
        in.Tagged();
    } else {
        in.Skip(4);
    }
}

struct LoopFlags {
    std::uint8_t orientation = 1;
    std::uint8_t outer = 1;
    std::vector<std::uint8_t> coedgeSense, loopSense;
};

LoopFlags ReadLoopFlags(g5r_CgmRecordCursor& in, const g5r_CgmReader& reader, std::uint32_t coedges)
{
    LoopFlags flags;
    SkipLead(in, reader);
    flags.orientation = in.UByte() != 0 ? 1 : 0;
    flags.outer = in.UByte() != 0 ? 1 : 0;
    in.UByte();
    in.CheckCount(coedges, 6, "coedge senses");
    for (std::uint32_t k = 0; k < coedges; ++k) {
        Raw16(in);
        flags.coedgeSense.push_back(Raw16(in) == 1 ? 1 : 0);
        flags.loopSense.push_back(Raw16(in) == 1 ? 1 : 0);
    }
    return flags;
}

// The two vertex keys of an edge: children 1 and 2 up to R20, children 0 and
// 1 from R21 (where the edge has no curve child). False when neither pair
// is a pair of vertices.
bool EdgeVertices(const g5r_CgmReader& reader, std::int32_t edgeKey, std::int32_t& a,
                  std::int32_t& b)
{
    const g5r_CgmObject* edge = reader.FindObject(edgeKey);
    if (edge == nullptr) return false;
    for (std::size_t first : {std::size_t{1}, std::size_t{0}}) {
        if (edge->children.size() >= first + 2 &&
            reader.GetObjectType(edge->children[first]) == 510 &&
            reader.GetObjectType(edge->children[first + 1]) == 510) {
            a = edge->children[first];
            b = edge->children[first + 1];
            return true;
        }
    }
    return false;
}

// The sense of coedge k from the vertices its edge shares with the next
// edge of the loop: 1 when the loop runs from the edge's first vertex to its
// second; 255 when the vertices do not say.
std::uint8_t TopologicalSense(const g5r_CgmReader& reader, std::int32_t edge, std::int32_t next)
{
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    if (!EdgeVertices(reader, edge, a, b)) return 255;
    if (a == b || edge == next) return 1;
    if (!EdgeVertices(reader, next, c, d)) return 255;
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

// The coedges of a face, loop by loop.
std::vector<Kit_SmartPtr<Kit_Coedge>> FaceCoedges(const Kit_SmartPtr<Kit_Face>& face)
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

}  // namespace

void g5r_CgmGeomDecoder::DecodeBody(std::int32_t key)
{
    const g5r_CgmObject* object = Object(key, "body");
    if (object == nullptr) return;
    const std::vector<std::int32_t> children = object->children;
    Kit_SmartPtr<Kit_Shell> wires;
    for (std::int32_t child : children) {
        const std::int32_t type = TypeOf(child);
        if (type == 525) {
            Kit_SmartPtr<Kit_Lump> lump = Kit_Lump::Create(&body);
            DecodeLump(child, lump);
            body.AddLump(lump);
        } else if (type == 520) {
            Kit_SmartPtr<Kit_Shell> shell = Kit_Shell::Create(&body);
            DecodeFaceShell(child, shell);
            shell->SetClosed(0);
            body.AddOpenShell(shell);
        } else if (type == 502 || type == 524) {
            if (!wires) {
                wires = Kit_Shell::Create(&body);
                body.AddShell(wires, 1, 0);
            }
            DecodeWireShell(child, wires);
        } else if (type < 0) {
            Report(child, g5r_CgmFailure::missingObject, "body child not in the object table");
        }
    }
}

void g5r_CgmGeomDecoder::DecodeLump(std::int32_t key, Kit_SmartPtr<Kit_Lump>& lump)
{
    const g5r_CgmObject* object = Object(key, "lump");
    if (object == nullptr) return;
    const std::vector<std::int32_t> children = object->children;
    for (std::int32_t child : children) {
        if (TypeOf(child) != 513) continue;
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
        if (TypeOf(child) != 520) continue;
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
        if (in.Context().IsR21OrLater()) {
            // A little-endian bit string: bits 0-3 the kind, bit 4 + i the
            // face at position i (a leading zero byte in the newest streams).
            if (in.PeekByte() == 0) in.UByte();
            const std::uint32_t bit = 4 + index;
            std::uint8_t first = in.UByte();
            const int kind = first & 0x0f;
            if (kind != 1 && kind != 3) return 255;
            in.Skip(bit / 8 - (bit / 8 > 0 ? 1 : 0));
            const std::uint8_t byte = bit / 8 == 0 ? first : in.UByte();
            return static_cast<std::uint8_t>((byte >> (bit % 8)) & 1);
        }
        SkipLead(in, reader);
        const std::int16_t kind = static_cast<std::int16_t>(Raw16(in));
        if (kind != 1 && kind != 3 && kind != -1) return 255;
        in.Skip(2 * std::int64_t{index});
        const std::uint16_t v = Raw16(in);
        if (kind == 3) return v == 1 ? 1 : 0;
        return v != 1 ? 1 : 0;
    } catch (const std::exception&) {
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
        if (TypeOf(children[i]) != 512) continue;
        Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(&body);
        const std::uint8_t sense = ReadFaceSense(key, i);
        int status = 0;
        try {
            status = DecodeFace(children[i], face);
        } catch (const std::exception& error) {
            Report(children[i], g5r_CgmFailure::unreadable, error.what());
            status = kFaceBadLoop;
        }
        if (status == 0 || status == kFaceNoSurface) {
            shell->AddFace(face, sense == 255 ? 1 : sense, kitShellBoundedFaces);
            if (status != 0) shell->SetStatus(status);
            ++(status == 0 ? report.facesDecoded : report.facesRefused);
        } else {
            face->SetStatus(status);
            ++report.facesRefused;
        }
    }
    BuildEdgeCurves(shell);
}

void g5r_CgmGeomDecoder::DecodeWireShell(std::int32_t key, const Kit_SmartPtr<Kit_Shell>& shell)
{
    const g5r_CgmObject* object = Object(key, "wire");
    if (object == nullptr) return;
    const std::vector<std::int32_t> children = object->children;
    if (object->type == 524) {
        // A free vertex: its point is where its edges would put it; without
        // edges there is nothing to place.
        Report(key, g5r_CgmFailure::unsupportedType, "free vertex without a position");
        return;
    }
    AddWireFace(shell, children);
}

void g5r_CgmGeomDecoder::AddWireFace(const Kit_SmartPtr<Kit_Shell>& shell,
                                     const std::vector<std::int32_t>& edgeKeys)
{
    Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(&body);
    Kit_SmartPtr<Kit_Loop> loop = Kit_Loop::Create(&body);
    for (std::int32_t child : edgeKeys) {
        if (TypeOf(child) != 511) continue;
        Kit_SmartPtr<Kit_Edge> edge = DecodeWireEdge(child);
        if (!edge) continue;
        Kit_SmartPtr<Kit_Coedge> coedge = Kit_Coedge::Create(&body);
        coedge->SetEdge(edge);
        loop->AddCoedge(coedge, 255);
    }
    face->AddLoop(loop, 255);
    shell->AddFace(face, 1, kitShellWireframeFaces);
}

int g5r_CgmGeomDecoder::DecodeFace(std::int32_t key, const Kit_SmartPtr<Kit_Face>& face)
{
    const g5r_CgmObject* object = Object(key, "face");
    if (object == nullptr) return -33;
    GiveInfo(*face, key);
    const std::vector<std::int32_t> children = object->children;
    if (children.empty()) {
        Report(key, g5r_CgmFailure::missingObject, "face without a surface child");
        return -33;
    }
    for (std::size_t i = 1; i < children.size(); ++i) {
        if (TypeOf(children[i]) != 521) continue;
        Kit_SmartPtr<Kit_Loop> loop = Kit_Loop::Create(&body);
        if (!DecodeLoop(children[i], loop, face->GetLoopIds().size() == 0)) return kFaceBadLoop;
        face->AddLoop(loop, loop->IsOuter());
    }
    g5r_CgmParameterMap map;
    Kit_SmartPtr<Kit_Surface> surface = DecodeSurface(children[0], &map);
    if (!surface) return kFaceNoSurface;
    face->SetSurface(surface);
    if (!map.IsIdentity()) MapFacePCurves(face, map, key);
    // The face's domain is the box of its p-curves.
    Kit_UVBox box{1e50, -1e50, 1e50, -1e50};
    for (const Kit_SmartPtr<Kit_Coedge>& coedge : FaceCoedges(face)) {
        Kit_SmartPtr<Kit_Curve> pcurve = coedge->GetPCurve();
        Kit_pnt lo, hi;
        if (!pcurve || pcurve->GetBoundingBox(lo, hi) != kitNoError) continue;
        box.umin = std::min(box.umin, lo.x);
        box.umax = std::max(box.umax, hi.x);
        box.vmin = std::min(box.vmin, lo.y);
        box.vmax = std::max(box.vmax, hi.y);
    }
    if (box.umin <= box.umax && box.vmin <= box.vmax) {
        face->SetDomain(box);
    } else {
        double own[4];
        if (surface->GetDomain(own) == kitNoError) {
            face->SetDomain(Kit_UVBox{own[0], own[1], own[2], own[3]});
        }
    }
    return 0;
}

void g5r_CgmGeomDecoder::MapFacePCurves(const Kit_SmartPtr<Kit_Face>& face,
                                        const g5r_CgmParameterMap& map, std::int32_t key)
{
    for (const Kit_SmartPtr<Kit_Coedge>& coedge : FaceCoedges(face)) {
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

bool g5r_CgmGeomDecoder::DecodeLoop(std::int32_t key, const Kit_SmartPtr<Kit_Loop>& loop,
                                    bool outerLoop)
{
    const g5r_CgmObject* object = Object(key, "loop");
    if (object == nullptr) return false;
    const std::vector<std::int32_t> children = object->children;
    const std::uint32_t coedges = static_cast<std::uint32_t>(children.size() / 2);
    LoopFlags flags;
    const bool fromRecord = !g5r_CgmLayoutContext::Of(reader).IsR21OrLater();
    try {
        g5r_CgmRecordCursor in(reader, *object);
        if (fromRecord) {
            flags = ReadLoopFlags(in, reader, coedges);
        } else {
            // From R21 the loop record is a bit string not read yet: the
            // senses come from the edges' shared vertices, the p-curves'
            // directions from their meeting ends.
            flags.outer = outerLoop ? 1 : 0;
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
    std::vector<Kit_SmartPtr<Kit_Curve>> pcurves;
    for (std::uint32_t k = 0; k < coedges; ++k) {
        const std::int32_t fin = children[2 * k];
        const std::int32_t edgeKey = children[2 * k + 1];
        if (TypeOf(edgeKey) != 511) continue;
        if (k == 0) loop->SetOrientation(flags.orientation);
        Kit_SmartPtr<Kit_Coedge> coedge = Kit_Coedge::Create(&body);
        coedge->SetOrientation(flags.coedgeSense[k]);
        loop->AddCoedge(coedge, flags.loopSense[k]);
        GiveInfo(*coedge, fin);
        double range[2] = {0, 0};
        const bool ranged = EdgeRange(edgeKey, fin, range);
        Kit_SmartPtr<Kit_Curve> pcurve = DecodePCurve(fin, ranged ? range : nullptr);
        if (!ranged) unranged_.insert(coedge->GetId());
        if (!pcurve) {
            Report(fin, g5r_CgmFailure::noPCurve, "fin of loop " + std::to_string(key));
            return false;
        }
        coedge->SetPCurve(pcurve);
        pcurves.push_back(pcurve);
        const auto found = edges_.find(edgeKey);
        if (found == edges_.end()) {
            Kit_SmartPtr<Kit_Edge> edge = Kit_Edge::Create(&body);
            GiveInfo(*edge, edgeKey);
            coedge->SetEdge(edge);
            edges_[edgeKey] = edge->GetId();
            edgeKeys_[edge->GetId()] = edgeKey;
        } else {
            coedge->SetEdgeId(found->second);
        }
    }
    if (!fromRecord) ChainPCurves(pcurves);
    return true;
}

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

    const g5r_CgmObject* object = reader.FindObject(edgeKey);
    PendingEdge entry{edge, curve->GetStartPoint(), curve->GetEndPoint(), 0, 0};
    if (object != nullptr && EdgeVertices(reader, edgeKey, entry.start, entry.end)) {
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
    edge->SetCurve(curve);
    return true;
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
            for (const PendingEdge* candidateEdge : edges) {
                for (const Kit_pnt& candidate : {candidateEdge->from, candidateEdge->to}) {
                    double score = 0;
                    for (const PendingEdge* other : edges) {
                        score += std::min((other->from - candidate).Norm(),
                                          (other->to - candidate).Norm());
                    }
                    if (score < bestScore) {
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
    const int faces = shell->GetNumFaces(kitShellBoundedFaces);
    for (int f = 0; f < faces; ++f) {
        Kit_SmartPtr<Kit_Face> face;
        std::uint8_t orientation = 0;
        if (shell->GetFace(f, face, orientation, kitShellBoundedFaces) != kitNoError || !face) {
            continue;
        }
        bool missing = false;
        for (const Kit_SmartPtr<Kit_Coedge>& coedge : FaceCoedges(face)) {
            Kit_SmartPtr<Kit_Edge> edge;
            if (coedge->GetEdge(edge) != kitNoError || !edge || edge->GetCurve(false)) continue;
            const auto key = edgeKeys_.find(edge->GetId());
            if (key == edgeKeys_.end()) continue;
            // A fin with its range from the edge builds the curve first.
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
        if (missing) face->SetStatus(kFaceNoEdgeCurve);
    }
    PlaceVertices(pending);
    // Fins without a range of their own follow the curve their partner made.
    for (int f = 0; f < faces; ++f) {
        Kit_SmartPtr<Kit_Face> face;
        std::uint8_t orientation = 0;
        if (shell->GetFace(f, face, orientation, kitShellBoundedFaces) != kitNoError || !face) {
            continue;
        }
        for (const Kit_SmartPtr<Kit_Coedge>& coedge : FaceCoedges(face)) {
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
}

std::int32_t g5r_CgmGeomDecoder::WireCurveKey(const g5r_CgmObject& edge) const
{
    auto isCurve = [](std::int32_t type) {
        return (type >= 100 && type <= 130) || (type >= 191 && type <= 193);
    };
    std::int32_t key = -1;
    for (std::int32_t child : edge.children) {
        if (isCurve(TypeOf(child))) {
            key = child;
            break;
        }
        const g5r_CgmObject* end = reader.FindObject(child);
        if (key < 0 && end != nullptr && end->type == 14) {
            for (std::int32_t curve : end->children) {
                if (isCurve(TypeOf(curve))) {
                    key = curve;
                    break;
                }
            }
        }
    }
    // A curve on surfaces that holds a space curve among its children
    // stands for it.
    const g5r_CgmObject* onSurfaces = key >= 0 ? reader.FindObject(key) : nullptr;
    if (onSurfaces != nullptr && onSurfaces->type >= 191) {
        for (std::int32_t child : onSurfaces->children) {
            const std::int32_t type = TypeOf(child);
            if (type >= 100 && type <= 130) return child;
        }
    }
    return key;
}

Kit_SmartPtr<Kit_Edge> g5r_CgmGeomDecoder::DecodeWireEdge(std::int32_t key)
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
    double range[2] = {0, 0};
    const bool ranged = EdgeRange(key, curveKey, range);
    Kit_SmartPtr<Kit_Curve> curve = DecodeSpaceCurve(curveKey, ranged ? range : nullptr);
    if (!curve) return edge;
    edge->SetCurve(curve);
    std::int32_t a = 0, b = 0;
    if (EdgeVertices(reader, key, a, b)) {
        const Kit_pnt start = curve->GetStartPoint();
        const Kit_pnt end = curve->GetEndPoint();
        edge->SetStartVertexId(VertexOf(a, edge, &start)->GetId());
        edge->SetEndVertexId(VertexOf(b, edge, &end)->GetId());
    }
    return edge;
}
