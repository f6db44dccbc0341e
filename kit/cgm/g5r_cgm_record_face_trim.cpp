#include "kit/cgm/g5r_cgm_record_face_trim.h"

#include <algorithm>
#include <cmath>

#include "kit/cgm/g5r_cgm_face_trim.h"
#include "kit/cgm/g5r_cgm_record_angles.h"
#include "kit/cgm/g5r_cgm_record_faces.h"
#include "kit/cgm/g5r_cgm_record_loops.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/model/kit_read_options.h"
#include "kit/records/st_composite.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_resample.h"
#include "kit/records/st_surface_domain.h"
#include "kit/spec/g5r_face_trim.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

constexpr double kTiny = 1e-8;
constexpr double kChained = 0.001;
constexpr double kChainedAfter = 0.1;
constexpr double kSnapped = 0.085;

// The inner kinds a boundary segment takes as its p-curve.
bool SegmentKind(std::int32_t kind)
{
    switch (kind) {
        case 100:
        case 101:
        case 111:
        case 112:
        case 114:
        case 122:
        case 124:
        case 126:
        case 130:
            return true;
        default:
            return false;
    }
}

St_composite_curve_segment** Segments(const St_composite_curve_162* boundary, std::int32_t& count)
{
    count = 0;
    if (!boundary) return nullptr;
    if (boundary->form == kStBoundaryOuter) {
        if (!boundary->boundary) return nullptr;
        count = boundary->boundary->count;
        return boundary->boundary->segments;
    }
    count = boundary->count;
    return boundary->segments;
}

St_surface_curve* SurfaceCurve(const St_composite_curve_segment* segment)
{
    if (!segment || !segment->parent || segment->parent->kind != 190) return nullptr;
    return static_cast<St_surface_curve*>(segment->parent->item);
}

// The p-curve slot of a boundary segment, or null.
St_kind_select* PCurveSlot(const St_composite_curve_segment* segment)
{
    const St_surface_curve* curve = SurfaceCurve(segment);
    if (!curve || !curve->geometry || curve->count < 1 || !curve->geometry[0] ||
        !curve->geometry[0]->item)
        return nullptr;
    const auto* pcurve = static_cast<const St_pcurve*>(curve->geometry[0]->item);
    if (!pcurve->reference || pcurve->reference->count < 1 || !pcurve->reference->items)
        return nullptr;
    return pcurve->reference->items[0];
}

St_curve_entity* CopyOf(std::int32_t kind, const void* item)
{
    if (!item) return nullptr;
    St_curve_entity* view = st_make<St_curve_entity>();
    view->kind = kind;
    view->item = const_cast<void*>(item);
    St_curve_entity* copy = st_new_curve_entity();
    st_copy_curve_entity(copy, view);
    view->item = nullptr;
    view->kind = 0;
    st_free_curve_entity(view);
    if (!copy->item) copy = st_free_curve_entity(copy);
    return copy;
}

// Chaining tolerance: a hundredth of the surface's larger extent, at most
// 0.01.
double ChainTolerance(const St_surface_entity* surface)
{
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    if (!surface || !st_surface_get_domain(surface, &u0, &u1, &v0, &v1)) return 0.01;
    const double d = std::max(std::fabs(u1 - u0), std::fabs(v1 - v0)) / 100;
    return std::fabs(d) < kTiny || d > 0.01 ? 0.01 : d;
}

// A ruled record runs over the unit square in u as well, whose ends are its
// rails' own ends: the face's u range goes where it lies along them.
void RuledUnitRange(const St_surface_entity* surface, const double faceBox[4], double target[4])
{
    if (!surface || surface->kind != 213 || !surface->item) return;
    const St_curve_entity* rail = static_cast<const St_ruled_surface*>(surface->item)->curve1;
    if (!rail || rail->kind != 126 || !rail->item) return;
    const auto* nurbs = static_cast<const St_bspline_curve*>(rail->item);
    if (!nurbs->knots || nurbs->knot_count < 2) return;
    const double k0 = nurbs->knots[0], span = nurbs->knots[nurbs->knot_count - 1] - k0;
    if (!(std::fabs(span) > kTiny)) return;
    target[0] = (faceBox[0] - k0) / span;
    target[1] = (faceBox[1] - k0) / span;
}

bool NotNurbs(const St_curve_entity* curve)
{
    return curve->kind != 122 && curve->kind != 124 && curve->kind != 126;
}

// The loops of the face as the face-trim builder works on them.
class RecordTrimSteps : public g5r_FaceTrimSteps {
public:
    RecordTrimSteps(St_curve_bounded_surface* face, const double box[4], std::int32_t type)
        : face_(face),
          type_(type),
          loops_(static_cast<std::size_t>(face->count)),
          origins_(loops_.size()),
          orientation_(loops_.size(), 1)
    {
        std::copy(box, box + 4, faceBox_);
    }
    ~RecordTrimSteps() override
    {
        for (std::size_t b = 0; b < loops_.size(); ++b) FreeLoop(static_cast<int>(b));
    }

    void PrepareSurfaceRange(bool& reversed) override
    {
        // The loops are mapped from the box read; a torus or sphere runs
        // over the angles that box stands for.
        double angles[4] = {faceBox_[0], faceBox_[1], faceBox_[2], faceBox_[3]};
        g5r_cgm_profile_angle_box(face_->basis_surface, angles);
        g5r_cgm_prepare_surface_range(angles, targetBox_, swap_, type_, false);
        RuledUnitRange(face_->basis_surface, faceBox_, targetBox_);
        mirrored_ = g5r_cgm_mirror_torus_profile(face_->basis_surface, targetBox_);
        g5r_cgm_rebase_torus_turn(face_->basis_surface, targetBox_);
        // The face keeps the sense the file gives it, even where u and v are
        // exchanged: the side of a face on a cylinder, cone, sphere, torus or
        // revolution is turned once, where it reaches the host
        // (cat5_SetFaceOrientation); turning it here as well would turn those
        // faces twice.
        reversed = false;
    }
    int BoundaryCount() const override { return face_->count; }
    bool BuildLoop(int b, std::vector<std::int32_t>& kinds) override
    {
        const auto at = static_cast<std::size_t>(b);
        loops_[at] = g5r_cgm_face_boundary_loop(face_, b, origins_[at]);
        if (!loops_[at]) return false;
        // Turned over in u, a line or arc keeps its shape only as a NURBS
        // curve.
        if (mirrored_) g5r_cgm_segments_to_nurbs(loops_[at], NotNurbs);
        for (std::int32_t k = 0; k < loops_[at]->count; ++k) {
            const St_curve_entity* curve = st_composite_segment_curve(loops_[at], k);
            // A segment without a p-curve leaves the boundary as read.
            kinds.push_back(curve ? curve->kind : g5r_kMarkedSegmentKind);
        }
        return true;
    }
    void MoveAttachedValue(int b) override
    {
        orientation_[static_cast<std::size_t>(b)] = face_->boundaries[b]->header.sense;
    }
    // Never asked: the sense is not turned here (see PrepareSurfaceRange).
    void ToggleSense() override {}
    int FitUvBox() override
    {
        return g5r_cgm_fit_face_uv_box(face_->basis_surface, loops_[0], orientation_[0], faceBox_,
                                       targetBox_, swap_ != 0, false);
    }
    void OrientLoop(int b) override
    {
        const auto at = static_cast<std::size_t>(b);
        g5r_cgm_orient_face_loops(face_->basis_surface, loops_[at], orientation_[at], faceBox_,
                                  targetBox_, swap_ != 0, false);
    }
    void BuildPcurve(int b) override
    {
        const auto at = static_cast<std::size_t>(b);
        g5r_cgm_build_pcurve_edge(face_, b, loops_[at], origins_[at]);
        // The loop now runs as it should: nothing left to reverse.
        face_->boundaries[b]->header.sense = 1;
    }
    void FreeLoop(int b) override
    {
        const auto at = static_cast<std::size_t>(b);
        loops_[at] = st_free_composite_curve(loops_[at]);
        origins_[at].clear();
    }

private:
    St_curve_bounded_surface* face_;
    std::int32_t type_;
    double faceBox_[4] = {0, 0, 0, 0};
    double targetBox_[4] = {0, 0, 0, 0};
    std::int32_t swap_ = 0;
    bool mirrored_ = false;
    std::vector<St_composite_curve*> loops_;
    std::vector<std::vector<const void*>> origins_;
    std::vector<std::int32_t> orientation_;
};

// An outer loop of one segment (a whole circle, say) is a face all the
// same: fitted and rebuilt like any other, then the inner loops.
int TrimSingleSegmentFace(RecordTrimSteps& steps)
{
    std::vector<std::int32_t> kinds;
    if (!steps.BuildLoop(0, kinds) || kinds.size() != 1) return 1;
    steps.MoveAttachedValue(0);
    const int fitted = steps.FitUvBox();
    if (fitted != 0) return fitted;
    if (kinds[0] != g5r_kMarkedSegmentKind) steps.BuildPcurve(0);
    steps.FreeLoop(0);
    for (int b = 1; b < steps.BoundaryCount(); ++b) {
        kinds.clear();
        if (!steps.BuildLoop(b, kinds)) continue;
        steps.MoveAttachedValue(b);
        steps.OrientLoop(b);
        if (std::find(kinds.begin(), kinds.end(), g5r_kMarkedSegmentKind) == kinds.end())
            steps.BuildPcurve(b);
        steps.FreeLoop(b);
    }
    return 0;
}

std::int32_t SegmentCount(const St_curve_bounded_surface* face, std::int32_t b)
{
    std::int32_t count = 0;
    Segments(face->boundaries[b], count);
    return count;
}

bool HasSegments(const St_curve_bounded_surface* face)
{
    for (std::int32_t b = 0; b < face->count; ++b)
        if (SegmentCount(face, b) > 0) return true;
    return false;
}

int TrimPlanarFace(St_curve_bounded_surface* face, const double faceBox[4], std::string& problem)
{
    std::vector<St_composite_curve*> loops;
    std::vector<std::vector<const void*>> origins;
    std::vector<std::int32_t> boundaries;
    for (std::int32_t b = 0; b < face->count; ++b) {
        std::vector<const void*> made;
        St_composite_curve* loop = g5r_cgm_face_boundary_loop(face, b, made);
        if (!loop) continue;
        loops.push_back(loop);
        origins.push_back(std::move(made));
        boundaries.push_back(b);
    }
    double box[4] = {faceBox[0], faceBox[1], faceBox[2], faceBox[3]};
    // A plane's p-curves are in the plane's own lengths already; the box
    // its surface read gives (0..1, empty, or huge for an unbounded plane)
    // would squash them.
    g5r_CgmPlanarTrimOptions options;
    options.mapLoops = false;
    // The read options choose the patch: a square one (kind 232) while a
    // reader asks for those, and whether the plane stays where it can.
    options.squareBox = Kit_ReadOptions::Get(&Kit_ReadOptions::cgmBuildMode, std::uint8_t{0}) == 1;
    options.keepPlane = Kit_ReadOptions::Get(&Kit_ReadOptions::cgmBuildCheck, std::uint8_t{1}) != 0;
    // Documents of spec data before version 8 keep no unbounded plane.
    options.specVersion = g5r_spec_get_current_version();
    g5r_CgmPlanarTrimResult result;
    int status = 0;
    if (loops.empty() || boundaries.front() != 0) {
        problem = "planar face without an outer loop: kept as read";
        status = 1;
    } else if (g5r_cgm_build_planar_face_trim(face->basis_surface, loops, box, options, result) <
               0) {
        problem = "planar face trim refused: kept as read";
        status = 1;
    } else if (!result.rebuildable) {
        problem = "planar face with a segment without a p-curve: boundaries kept as read";
        status = 1;
    } else {
        for (std::size_t l = 0; l < loops.size(); ++l)
            g5r_cgm_build_pcurve_edge(face, boundaries[l], loops[l], origins[l]);
    }
    // A plane recognised as unbounded is marked on the face, whatever became
    // of its surface: the import makes such a face a reference plane.
    if (result.largePlane != 0) face->flag = 1;
    for (St_composite_curve* loop : loops) st_free_composite_curve(loop);
    return status;
}

bool OffsetOfNurbs(const St_surface_entity* surface)
{
    if (!surface || surface->kind != 240 || !surface->item) return false;
    const St_surface_entity* basis =
        static_cast<const St_offset_surface*>(surface->item)->basis_surface;
    return basis && basis->kind == 236;
}

}  // namespace

void g5r_cgm_set_boundary_segment(St_composite_curve_segment* segment, St_curve_entity* pcurve,
                                  St_curve_entity* curve3d, std::uint8_t flag)
{
    St_surface_curve* surfaceCurve = SurfaceCurve(segment);
    St_kind_select* slot = PCurveSlot(segment);
    if (slot && pcurve && pcurve->item && SegmentKind(pcurve->kind)) {
        slot->kind = pcurve->kind;
        slot->item = pcurve->item;
        pcurve->item = nullptr;
        pcurve->kind = 0;
        segment->flag = flag;
    }
    if (surfaceCurve && curve3d && curve3d->item) {
        st_free_curve_entity(surfaceCurve->curve_3d);
        surfaceCurve->curve_3d = curve3d;
    } else {
        st_free_curve_entity(curve3d);
    }
    st_free_curve_entity(pcurve);
}

St_composite_curve* g5r_cgm_face_boundary_loop(const St_curve_bounded_surface* face, std::int32_t i,
                                               std::vector<const void*>& origins)
{
    origins.clear();
    if (!face || i < 0 || i >= face->count || !face->boundaries) return nullptr;
    std::int32_t count = 0;
    St_composite_curve_segment** segments = Segments(face->boundaries[i], count);
    if (!segments || count < 1) return nullptr;
    St_composite_curve* loop = st_new_composite_curve();
    loop->count = count;
    loop->segments = st_new_ptr_array<void>(count);
    for (std::int32_t k = 0; k < count; ++k) {
        St_composite_curve_segment* made = st_new_composite_curve_segment();
        made->flag = segments[k] ? segments[k]->flag : 0;
        if (const St_kind_select* slot = PCurveSlot(segments[k]))
            made->parent = SegmentKind(slot->kind) ? CopyOf(slot->kind, slot->item) : nullptr;
        loop->segments[k] = made;
        origins.push_back(made->parent ? made : nullptr);
    }
    return loop;
}

void g5r_cgm_build_pcurve_edge(St_curve_bounded_surface* face, std::int32_t i,
                               St_composite_curve* loop, const std::vector<const void*>& origins)
{
    if (!face || i < 0 || i >= face->count || !face->boundaries || !loop) return;
    // Each segment is turned to run on from the one before; gaps are left
    // as they are (no segment is invented without a 3D curve).
    st_curve_resample(loop, kChained);
    std::int32_t n = st_composite_segment_count(loop);
    const bool trimmedSurface = face->basis_surface && face->basis_surface->kind == 221;
    if (n < 4 || trimmedSurface)
        st_composite_curve_orient_segments(loop, ChainTolerance(face->basis_surface));
    else
        g5r_cgm_snap_loop_gaps(loop, kSnapped);
    st_composite_curve_orient_segments(loop, kChainedAfter);
    n = st_composite_segment_count(loop);
    if (n < 1) return;

    St_composite_curve_162* old = face->boundaries[i];
    std::int32_t oldCount = 0;
    St_composite_curve_segment** oldSegments = Segments(old, oldCount);
    St_composite_curve_162* rebuilt = st_new_composite_curve_162();
    if (old) {
        rebuilt->header.source_id = old->header.source_id;
        rebuilt->header.sense = old->header.sense;
    }
    bool built = false;
    if (old && old->form == kStBoundaryOuter) {
        rebuilt->form = kStBoundaryOuter;
        rebuilt->boundary = st_new_composite_curve_163();
        built = st_build_pcurve_boundary(n, rebuilt->boundary);
    } else {
        built = st_build_restricted_surface_boundary(n, rebuilt);
    }
    if (!built) {
        st_free_composite_curve_162(rebuilt);
        return;
    }
    std::int32_t newCount = 0;
    St_composite_curve_segment** target = Segments(rebuilt, newCount);
    for (std::int32_t j = 0; j < n && j < newCount; ++j) {
        const St_composite_curve_segment* segment = loop->segment(j);
        if (!segment) continue;
        const St_curve_entity* curve = segment->parent;
        St_curve_entity* pcurve = curve ? CopyOf(curve->kind, curve->item) : nullptr;
        St_curve_entity* curve3d = nullptr;
        const auto from = std::find(origins.begin(), origins.end(), segment);
        const auto k = static_cast<std::int32_t>(from - origins.begin());
        if (from != origins.end() && k < oldCount) {
            const St_surface_curve* was = SurfaceCurve(oldSegments[k]);
            if (was && was->curve_3d) curve3d = CopyOf(was->curve_3d->kind, was->curve_3d->item);
        }
        g5r_cgm_set_boundary_segment(target[j], pcurve, curve3d, segment->flag);
    }
    face->boundaries[i] = rebuilt;
    st_free_composite_curve_162(old);
}

int g5r_cgm_trim_record_face(St_curve_bounded_surface* face, const double box[4],
                             std::int32_t surfaceType, std::string& problem)
{
    problem.clear();
    // A face whose loops hold no coedge has nothing to fit.
    if (!face || !face->basis_surface || face->count < 1 || !face->boundaries || !HasSegments(face))
        return 0;
    if (face->basis_surface->kind == 201) return TrimPlanarFace(face, box, problem);
    double faceBox[4] = {box[0], box[1], box[2], box[3]};
    // An offset of a NURBS surface runs over its basis' own knots: its
    // p-curves fit it as those of the NURBS surface itself do.
    const std::int32_t type =
        OffsetOfNurbs(face->basis_surface) ? g5r_cgm_code(g5r_CgmType::NurbsSurface) : surfaceType;
    if (type == g5r_CgmType::NurbsSurface) {
        faceBox[0] = faceBox[2] = 0;
        faceBox[1] = faceBox[3] = 1;
    }
    RecordTrimSteps steps(face, faceBox, type);
    int status = 0;
    if (SegmentCount(face, 0) == 1) {
        bool reversed = false;
        steps.PrepareSurfaceRange(reversed);
        status = TrimSingleSegmentFace(steps);
    } else {
        status = g5r_cgm_build_face_trim(steps);
    }
    if (status != 0) problem = "face trim failed: boundaries kept as read";
    return status;
}
