#include "kit/cgm/g5r_cgm_record_face.h"

#include <string>
#include <vector>

#include "kit/base/kit_failure_report.h"
#include "kit/cgm/g5r_cgm_edge_list.h"
#include "kit/cgm/g5r_cgm_face_loop.h"
#include "kit/cgm/g5r_cgm_geom_pcurves.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_coedge.h"
#include "kit/cgm/g5r_cgm_record_curves.h"
#include "kit/cgm/g5r_cgm_record_edges.h"
#include "kit/cgm/g5r_cgm_record_face_parts.h"
#include "kit/cgm/g5r_cgm_record_face_trim.h"
#include "kit/cgm/g5r_cgm_record_params.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/records/st_composite.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_surface_domain.h"
#include "kit/v5/g5r_doc_context.h"

using Pcatiav5r::Binary::g5r_format;

namespace {

bool IsPCurve(std::int32_t type)
{
    return g5r_cgm_is_pcurve(type) && type != g5r_CgmType::EquationPCurve;
}

// One coedge of a loop: its p-curve and the edge after it (-1 when none).
struct Coedge {
    std::int32_t pcurve = -1;
    std::int32_t edge = -1;
    int item = -1;       // index in the face's coedge items
    bool fin = false;    // a fin (155)
    bool known = false;  // a fin whose equation the reader knows
};

// The loop's coedges. A fin whose equation is known reads like any
// p-curve; the others are made from their edges' points, which a document
// that is not shown does not give: they take part only while it is shown.
std::vector<Coedge> LoopCoedges(g5r_CgmReader& reader, std::int32_t loop, bool shown,
                                std::vector<g5r_CgmCoedgeItem>& items, std::int32_t& counter)
{
    std::vector<Coedge> coedges;
    const std::vector<std::int32_t> children = reader.FindObject(loop)->children;
    for (const std::int32_t child : children) {
        const std::int32_t type = reader.GetObjectType(child);
        if (IsPCurve(type)) {
            coedges.push_back({child, -1, -1, false, false});
        } else if (type == g5r_CgmType::EquationPCurve) {
            const g5r_CgmEquationState state = g5r_cgm_equation_state(reader, child);
            const bool known = state == g5r_CgmEquationState::known;
            if (known || shown) coedges.push_back({child, -1, -1, true, known});
        } else if (type == g5r_CgmType::Edge && !coedges.empty() && coedges.back().edge < 0) {
            Coedge& last = coedges.back();
            last.edge = child;
            last.item = static_cast<int>(items.size());
            g5r_cgm_add_coedge_item(reader, loop, static_cast<std::int32_t>(coedges.size() - 1),
                                    child, counter, last.pcurve, items);
            if (static_cast<int>(items.size()) == last.item) last.item = -1;
        }
    }
    return coedges;
}

St_composite_curve_segment** Segments(St_composite_curve_162* boundary, std::int32_t*& count)
{
    if (boundary->form == kStBoundaryOuter && boundary->boundary) {
        count = &boundary->boundary->count;
        return boundary->boundary->segments;
    }
    count = &boundary->count;
    return boundary->segments;
}

// A dropped coedge takes no segment: the boundary's last one goes.
void DropLastSegment(St_composite_curve_162* boundary)
{
    std::int32_t* count = nullptr;
    St_composite_curve_segment** segments = Segments(boundary, count);
    if (!segments || *count < 1) return;
    --*count;
    segments[*count] = st_free_composite_curve_segment(segments[*count]);
}

// The coedge's p-curve bounded to its range; null when it does not read.
St_curve_entity* ReadPCurve(g5r_CgmReader& reader, const Coedge& coedge,
                            const std::vector<g5r_CgmCoedgeItem>& items)
{
    // A fin of another form is not an error: it is made from its points.
    if (coedge.fin && !coedge.known) return nullptr;
    St_curve_entity* curve = st_new_curve_entity();
    double range[2] = {0, 0};
    std::int32_t trailer[2] = {0, 0};
    if (g5r_cgm_read_curve(reader, coedge.pcurve, curve, range, trailer) != 0) {
        st_free_curve_entity(curve);
        return nullptr;
    }
    if (!coedge.fin) {
        // The range its item holds; none without an item.
        bool found = false;
        std::int32_t edge = -1;
        g5r_cgm_build_edge_curve_from_list(coedge.pcurve, curve, coedge.item, found, edge, items);
        if (found) g5r_cgm_set_curve_parameter_scale(curve, 1.0);
    }
    return curve;
}

St_curve_entity* CopyOf(const St_curve_entity* curve)
{
    if (!curve || !curve->item) return nullptr;
    St_curve_entity* copy = st_new_curve_entity();
    st_copy_curve_entity(copy, curve);
    return copy;
}

// A fin left empty by the loop walk, completed once the surface is read.
struct PendingFin {
    std::int32_t boundary = 0;
    std::int32_t segment = 0;
    int item = -1;
    std::int32_t pcurve = -1;
    // A fin whose equation the reader knows, and whether its p-curve runs
    // against the loop: its equation stands where no p-curve is made.
    bool known = false;
    bool reversed = false;
};

// The state of one face read.
class FaceRead {
public:
    FaceRead(g5r_CgmReader& reader, std::int32_t key, St_curve_bounded_surface* face)
        : reader_(reader), key_(key), face_(face), shown_(g5r_doc_get_show_state())
    {
    }

    int Read(const std::vector<std::int32_t>& children);

private:
    void ReadLoop(std::int32_t w, std::int32_t loop);
    void WidenBox(const Coedge& coedge, const St_curve_entity* pcurve);
    bool CompleteFins();
    St_curve_entity* EquationPCurve(const PendingFin& fin);
    void SetFinSegment(const PendingFin& fin, St_curve_entity* pcurve, St_curve_entity* curve3d,
                       std::uint8_t flag);
    void ReadSurfaceAgain(const double before[4]);
    const St_kind_select* OuterFirstPCurve() const;

    g5r_CgmReader& reader_;
    std::int32_t key_;
    St_curve_bounded_surface* face_;
    bool shown_;
    std::int32_t surfaceKey_ = -1;
    std::int32_t surfaceObjectType_ = -1;
    std::int32_t surfaceType_ = -1;  // the type the surface read gives
    std::vector<g5r_CgmCoedgeItem> items_;
    std::int32_t counter_ = 0;
    double box_[4] = {1e50, -1e50, 1e50, -1e50};
    std::int32_t firstEdge_ = -1;
    std::unique_ptr<g5r_CgmObjectList> bentLoops_;
    std::vector<PendingFin> pending_;
};

void FaceRead::WidenBox(const Coedge& coedge, const St_curve_entity* pcurve)
{
    if (coedge.fin && surfaceObjectType_ == g5r_CgmType::Cone) {
        double box[4];
        if (!g5r_cgm_read_param_box(reader_, coedge.pcurve, box)) return;
        box_[0] = std::min(box_[0], box[0]);
        box_[1] = std::max(box_[1], box[1]);
        box_[2] = std::min(box_[2], box[2]);
        box_[3] = std::max(box_[3], box[3]);
    } else if (pcurve) {
        st_curve_bounding_box(pcurve, box_);
    }
}

void FaceRead::ReadLoop(std::int32_t w, std::int32_t loop)
{
    St_composite_curve_162* boundary = face_->boundaries[w];
    g5r_CgmLoopSenses senses;
    g5r_cgm_read_loop_senses(reader_, loop, senses);
    boundary->header.sense = senses.orientation == 1 ? 1 : 0;
    const std::vector<Coedge> coedges = LoopCoedges(reader_, loop, shown_, items_, counter_);
    const auto count = static_cast<std::int32_t>(coedges.size());
    for (const Coedge& coedge : coedges)
        if (firstEdge_ < 0 && coedge.edge >= 0) firstEdge_ = coedge.edge;
    if (count == 0) return;
    if (w == 0) {
        boundary->form = kStBoundaryOuter;
        boundary->boundary = st_new_composite_curve_163();
        if (!st_build_pcurve_boundary(count, boundary->boundary)) return;
    } else if (!st_build_restricted_surface_boundary(count, boundary)) {
        return;
    }
    // Old versions of transformed surfaces leave a coedge that does not read
    // out of the count.
    const bool dropFailed =
        !shown_ || (surfaceObjectType_ == g5r_CgmType::Transformed &&
                    g5r_cgm_old_transformed_surfaces(g5r_CgmLayoutContext::Of(reader_)));
    std::int32_t d = 0;
    for (std::int32_t c = 0; c < count; ++c) {
        const Coedge& coedge = coedges[static_cast<std::size_t>(c)];
        St_curve_entity* pcurve = ReadPCurve(reader_, coedge, items_);
        if (pcurve) g5r_cgm_clean_pcurve(pcurve);
        WidenBox(coedge, pcurve);
        const bool reversed = g5r_cgm_coedge_against_pcurve(senses, c);
        if (pcurve && reversed) st_curve_entity_reverse(pcurve);
        // The ends a loop names on a fin are not its equation's parameter:
        // while the document is shown the fin is made from its edge's points
        // once the surface is read, its equation kept for where none is made.
        const bool deferred = pcurve && coedge.fin && !dropFailed;
        if (deferred) pcurve = st_free_curve_entity(pcurve);
        St_curve_entity* curve3d = nullptr;
        if (coedge.edge >= 0) {
            curve3d = st_new_curve_entity();
            if (g5r_cgm_read_edge(reader_, coedge.edge, curve3d) != 0)
                curve3d = st_free_curve_entity(curve3d);
            g5r_cgm_build_face_loop(reader_, coedge.pcurve, surfaceKey_, coedge.item, items_,
                                    bentLoops_.get());
        }
        if (coedge.item >= 0) {
            g5r_CgmCoedgeItem& item = items_[static_cast<std::size_t>(coedge.item)];
            st_free_curve_entity(item.curve);
            item.curve = CopyOf(curve3d);
        }
        std::int32_t* n = nullptr;
        St_composite_curve_segment** segments = Segments(boundary, n);
        if (pcurve) {
            g5r_cgm_set_boundary_segment(segments[d], pcurve, curve3d, 1);
            ++d;
        } else if (dropFailed) {
            st_free_curve_entity(curve3d);
            DropLastSegment(boundary);
        } else {
            // The boundary keeps its count: the segment stays empty.
            st_free_curve_entity(curve3d);
            if (coedge.fin)
                pending_.push_back({w, d, coedge.item, coedge.pcurve, deferred, reversed});
            ++d;
        }
    }
}

St_curve_entity* FaceRead::EquationPCurve(const PendingFin& fin)
{
    if (!fin.known) return nullptr;
    St_curve_entity* pcurve = ReadPCurve(reader_, {fin.pcurve, -1, fin.item, true, true}, items_);
    if (!pcurve) return nullptr;
    g5r_cgm_clean_pcurve(pcurve);
    if (fin.reversed) st_curve_entity_reverse(pcurve);
    return pcurve;
}

void FaceRead::SetFinSegment(const PendingFin& fin, St_curve_entity* pcurve,
                             St_curve_entity* curve3d, std::uint8_t flag)
{
    std::int32_t* n = nullptr;
    St_composite_curve_segment** segments = Segments(face_->boundaries[fin.boundary], n);
    if (segments && fin.segment < *n) {
        g5r_cgm_set_boundary_segment(segments[fin.segment], pcurve, curve3d, flag);
    } else {
        st_free_curve_entity(pcurve);
        st_free_curve_entity(curve3d);
    }
}

bool FaceRead::CompleteFins()
{
    // Only planes and trimmed surfaces take a p-curve made from points; on
    // other surfaces a fin keeps its equation, or its segment stays empty.
    const std::int32_t kind = face_->basis_surface->kind;
    if (kind != 201 && kind != 221) {
        for (const PendingFin& fin : pending_) {
            if (St_curve_entity* pcurve = EquationPCurve(fin)) {
                const g5r_CgmCoedgeItem* item =
                    fin.item >= 0 ? &items_[static_cast<std::size_t>(fin.item)] : nullptr;
                SetFinSegment(fin, pcurve, item ? CopyOf(item->curve) : nullptr, 1);
            }
        }
        return true;
    }
    for (const PendingFin& fin : pending_) {
        std::string why = "it has no coedge item";
        St_curve_entity* pcurve = nullptr;
        St_curve_entity* curve3d = nullptr;
        if (fin.item >= 0) {
            g5r_CgmCoedgeItem& item = items_[static_cast<std::size_t>(fin.item)];
            g5r_cgm_fill_edge_points(reader_, item, item.curve);
            pcurve = g5r_cgm_pcurve_from_edge_points(item, face_->basis_surface, surfaceType_, why);
            curve3d = CopyOf(item.curve);
        }
        if (!pcurve) {
            if (St_curve_entity* equation = EquationPCurve(fin)) {
                SetFinSegment(fin, equation, curve3d, 1);
                continue;
            }
            reader_.Problem(
                g5r_format("face %d dropped: fin %d has no p-curve, ", key_, fin.pcurve) + why);
            st_free_curve_entity(curve3d);
            return false;
        }
        SetFinSegment(fin, pcurve, curve3d, 0);
    }
    return true;
}

const St_kind_select* FaceRead::OuterFirstPCurve() const
{
    if (face_->count < 1 || !face_->boundaries[0]) return nullptr;
    const St_composite_curve_162* boundary = face_->boundaries[0];
    if (boundary->form != kStBoundaryOuter || !boundary->boundary || boundary->boundary->count < 1)
        return nullptr;
    const St_composite_curve_segment* segment = boundary->boundary->segments[0];
    if (!segment || !segment->parent || segment->parent->kind != 190) return nullptr;
    const auto* curve = static_cast<const St_surface_curve*>(segment->parent->item);
    if (!curve || curve->count < 1 || !curve->geometry[0] || !curve->geometry[0]->item)
        return nullptr;
    const auto* pcurve = static_cast<const St_pcurve*>(curve->geometry[0]->item);
    if (!pcurve->reference || pcurve->reference->count < 1 || !pcurve->reference->items[0])
        return nullptr;
    return pcurve->reference->items[0];
}

// A frame offset read in the face may have taken the wrong side: when the
// outer loop's first p-curve does not start at its edge on the surface, the
// surface is read again (its offsets take the other side) and the one that
// puts it nearer stays.
void FaceRead::ReadSurfaceAgain(const double before[4])
{
    if (reader_.faceCounter == 0 || firstEdge_ < 0) return;
    g5r_CgmCoedgeItem points;
    points.edge = firstEdge_;
    for (const g5r_CgmCoedgeItem& item : items_) {
        if (item.edge == firstEdge_ && item.curve) {
            g5r_cgm_fill_edge_points(reader_, points, item.curve);
            break;
        }
    }
    if (points.points.empty()) g5r_cgm_fill_edge_points(reader_, points, nullptr);
    const St_kind_select* slot = OuterFirstPCurve();
    if (points.points.empty() || !slot) return;
    // A view of the slot's curve: the segment keeps it.
    struct View {
        St_curve_entity* curve = st_new_curve_entity();
        View(const View&) = delete;
        View& operator=(const View&) = delete;
        explicit View(const St_kind_select& slot)
        {
            curve->kind = slot.kind;
            curve->item = slot.item;
        }
        ~View()
        {
            curve->item = nullptr;
            curve->kind = 0;
            st_free_curve_entity(curve);
        }
    } view(*slot);
    const St_curve_entity* pcurve = view.curve;
    double d = 0;
    if (g5r_cgm_pcurve_starts_at(face_->basis_surface, pcurve, box_, surfaceType_, points.points,
                                 d)) {
        return;
    }
    double box[4] = {before[0], before[1], before[2], before[3]};
    St_surface_entity* again = st_new_surface_entity();
    std::int32_t type = -1;
    std::int32_t bases[2] = {0, 0};
    if (g5r_cgm_read_surface(reader_, surfaceKey_, again, box, type, bases, 0) != 0) {
        st_free_surface_entity(again);
        return;
    }
    again->header.color_id = face_->header.color_id;
    double d2 = 0;
    const bool near = g5r_cgm_pcurve_starts_at(again, pcurve, box, type, points.points, d2);
    if (!near && d2 > d) {
        st_free_surface_entity(again);
        return;
    }
    st_free_surface_entity(face_->basis_surface);
    face_->basis_surface = again;
    surfaceType_ = type;
    std::copy(box, box + 4, box_);
}

int FaceRead::Read(const std::vector<std::int32_t>& children)
{
    surfaceKey_ = children.front();
    surfaceObjectType_ = reader_.GetObjectType(surfaceKey_);
    const auto loops = static_cast<std::int32_t>(children.size() - 1);
    face_->count = loops;
    face_->boundaries = loops > 0 ? st_new_ptr_array<St_composite_curve_162>(loops) : nullptr;
    // The edges' polylines while the surface is a bent one, for this read.
    if (surfaceObjectType_ == g5r_CgmType::Bent) bentLoops_ = g5r_cgm_new_object_list();
    for (std::int32_t w = 0; w < loops; ++w) {
        face_->boundaries[w] = st_new_composite_curve_162();
        const std::int32_t loop = children[static_cast<std::size_t>(w) + 1];
        if (reader_.GetObjectType(loop) == g5r_CgmType::Loop) ReadLoop(w, loop);
    }
    const double before[4] = {box_[0], box_[1], box_[2], box_[3]};
    face_->basis_surface = st_new_surface_entity();
    std::int32_t bases[2] = {0, 0};
    if (g5r_cgm_read_surface(reader_, surfaceKey_, face_->basis_surface, box_, surfaceType_, bases,
                             0) != 0)
        return 1;
    face_->basis_surface->header.color_id = face_->header.color_id;
    bentLoops_.reset();
    if (shown_ && !CompleteFins()) return 1;
    reader_.loopCounter = 0;
    ReadSurfaceAgain(before);
    // A face whose loops do not fit its surface is kept as read: reported.
    std::string problem;
    if (g5r_cgm_trim_record_face(face_, box_, surfaceType_, problem) != 0)
        reader_.Problem(g5r_format("face %d: ", key_) + problem);
    return 0;
}

}  // namespace

int g5r_cgm_read_face(g5r_CgmReader& reader, std::int32_t key, std::int32_t index,
                      std::int32_t shell, St_curve_bounded_surface* face)
{
    const Kit_FailureSubject subject(key);
    const g5r_CgmObject* object = reader.LoadObject(key);
    if (!face || !object || object->type != g5r_CgmType::Face || object->children.empty()) return 1;
    const std::vector<std::int32_t> children = object->children;
    reader.faceCounter = 0;
    reader.loopCounter = 0;
    g5r_cgm_set_face_header(reader, key, index, face->header);
    if (shell != 0 && index >= 0) {
        face->header.sense = g5r_cgm_read_face_sense(reader, shell, index,
                                                     g5r_cgm_state().singleFaceShellSense != 0);
    }
    if (g5r_cgm_state().noFaces != 0) return 1;
    FaceRead read(reader, key, face);
    const int result = read.Read(children);
    // The face flag belongs to this face: a later offset outside any face
    // must not take the other side.
    reader.faceCounter = 0;
    return result;
}
