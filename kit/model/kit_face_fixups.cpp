// Face fix-ups after decoding or after a scaling placement: the surface
// frame made unit with the face box and pcurves following, the face box
// remapped, U and V exchanged.
//
// The face works on its own copy of the surface whenever the frame changes:
// a surface shared by several faces must keep the parameters that the other
// faces' boxes and pcurves still refer to.

#include <cmath>

#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_loop.h"
#include "kit/surfaces/kit_clone.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_offset_surface.h"
#include "kit/surfaces/kit_pcurve_ops.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "kit/surfaces/kit_revolution_surface.h"
#include "kit/surfaces/kit_standard_revolution_surface.h"
#include "kit/surfaces/kit_swept_surfaces.h"
#include "kit/surfaces/kit_transformed_surface.h"

namespace {

constexpr double kUnitTolerance = 1e-8;

bool IsUnit(double k) { return std::fabs(k - 1.0) < kUnitTolerance; }

bool IsOffsetCurve(const Kit_SmartPtr<Kit_Curve>& curve)
{
    return curve && curve->GetType() == kitClassOffsetCurve;
}

// The parameter scale a line profile or swept line carries in its direction.
double LineScale(const Kit_SmartPtr<Kit_Curve>& curve)
{
    if (!curve || curve->GetType() != kitClassLine) return 1.0;
    return Kit_Line::CheckedCast(curve.get())->GetDirection().Norm();
}

bool FrameIsUnit(Kit_RevolutionBase& surface)
{
    return IsUnit(surface.GetZDirection().Norm()) && IsUnit(surface.GetXDirection().Norm()) &&
           IsUnit(surface.GetYDirection().Norm());
}

// What the frame normalisation of one surface does: the factors on the face
// box and pcurves, and whether the surface changes at all.
struct FrameScale {
    double ku = 1.0;
    double kv = 1.0;
    bool changes = false;
};

FrameScale MeasureFrame(Kit_Surface& surface)
{
    FrameScale scale;
    switch (surface.GetType()) {
        case kitClassPlaneSurface: {
            auto* plane = Kit_PlaneSurface::CheckedCast(&surface);
            scale.ku = plane->GetUDirection().Norm();
            scale.kv = plane->GetVDirection().Norm();
            scale.changes =
                !IsUnit(scale.ku) || !IsUnit(scale.kv) || !IsUnit(plane->GetNormal().Norm());
            break;
        }
        case kitClassCylindricalSurface:
        case kitClassConicalSurface: {
            auto* surf = Kit_RevolutionSurface::CheckedCast(&surface);
            scale.kv = surf->GetZDirection().Norm();
            scale.changes = !IsUnit(scale.kv) || !FrameIsUnit(*surf);
            break;
        }
        case kitClassSphericalSurface:
        case kitClassToroidalSurface:
        case kitClassRevolutionSurface:
        case kitClassStandardRevolutionSurface: {
            // The profile parameter is V, or U on a standard one.
            auto* surf = static_cast<Kit_RevolutionBase*>(&surface);
            const double k = LineScale(surf->GetSweptCurve());
            (surface.GetType() == kitClassStandardRevolutionSurface ? scale.ku : scale.kv) = k;
            scale.changes =
                !IsUnit(k) || IsOffsetCurve(surf->GetSweptCurve()) || !FrameIsUnit(*surf);
            break;
        }
        case kitClassLinearExtrusionSurface: {
            auto* surf = Kit_LinearExtrusionSurface::CheckedCast(&surface);
            scale.kv = surf->GetZDirection().Norm();
            scale.ku = LineScale(surf->GetSweptCurve());
            scale.changes =
                !IsUnit(scale.ku) || !IsUnit(scale.kv) || IsOffsetCurve(surf->GetSweptCurve());
            break;
        }
        default:
            break;
    }
    return scale;
}

// The profile a rebuilt surface of revolution sweeps: an offset curve as its
// NURBS form, anything else as a copy.
Kit_SmartPtr<Kit_Curve> RebuiltProfile(const Kit_SmartPtr<Kit_Curve>& profile)
{
    if (IsOffsetCurve(profile)) {
        Kit_SmartPtr<Kit_Curve> nurbs(profile->ToNurbs());
        if (nurbs) return nurbs;
    }
    return profile ? Kit_CloneCurve(profile) : profile;
}

// The trim box of the surface a rebuilt one replaces, its U scaled by ku.
void CarryTrim(Kit_Surface& from, Kit_Surface& to, double ku)
{
    if (!from.IsTrimmed()) return;
    double box[4];
    from.GetTrimUVBox(box);
    box[0] *= ku;
    box[1] *= ku;
    to.SetTrimUVBox(box);
}

// The surface with a unit frame, in place where the class can do so, else
// rebuilt (the result replaces the surface); empty when it cannot be made.
Kit_SmartPtr<Kit_Surface> NormaliseFrame(const Kit_SmartPtr<Kit_Surface>& surface,
                                         const FrameScale& scale)
{
    Kit_SmartPtr<Kit_Surface> result = surface;
    switch (surface->GetType()) {
        case kitClassPlaneSurface:
            Kit_PlaneSurface::CheckedCast(surface.get())->RescaleFrame();
            break;
        case kitClassCylindricalSurface:
        case kitClassConicalSurface:
            Kit_RevolutionSurface::CheckedCast(surface.get())->RescaleFrame();
            break;
        case kitClassSphericalSurface:
        case kitClassToroidalSurface:
        case kitClassRevolutionSurface: {
            auto* surf = Kit_RevolutionSurface::CheckedCast(surface.get());
            if (IsOffsetCurve(surf->GetSweptCurve())) {
                result = Kit_RevolutionSurface::Create(
                    RebuiltProfile(surf->GetSweptCurve()), surf->GetOrigin(), surf->GetZDirection(),
                    surf->GetXDirection(), surf->GetYDirection());
                if (!result) return result;
                CarryTrim(*surface, *result, 1.0);
            }
            Kit_RevolutionSurface::CheckedCast(result.get())->RescaleFrame();
            break;
        }
        case kitClassStandardRevolutionSurface: {
            // No frame rescaling of its own: rebuilt, which stores a unit
            // frame, on a profile whose line is made unit (U a distance).
            auto* surf = Kit_StandardRevolutionSurface::CheckedCast(surface.get());
            Kit_SmartPtr<Kit_Curve> profile = RebuiltProfile(surf->GetSweptCurve());
            if (profile && profile->GetType() == kitClassLine) profile->Normalize();
            result = Kit_StandardRevolutionSurface::Create(
                profile, surf->GetOrigin(), surf->GetZDirection(), surf->GetXDirection(),
                surf->GetYDirection());
            if (!result) return result;
            CarryTrim(*surface, *result, scale.ku);
            break;
        }
        case kitClassLinearExtrusionSurface: {
            auto* surf = Kit_LinearExtrusionSurface::CheckedCast(surface.get());
            if (IsOffsetCurve(surf->GetSweptCurve())) {
                Kit_SmartPtr<Kit_Curve> curve = Kit_CloneCurve(surf->GetSweptCurve());
                if (surface->IsTrimmed()) {
                    double box[4];
                    surface->GetTrimUVBox(box);
                    curve->SetTrimParameters(box[0], box[1]);
                }
                Kit_SmartPtr<Kit_Curve> nurbs(curve->ToNurbs());
                if (!nurbs) return nullptr;
                result = Kit_LinearExtrusionSurface::Create(nurbs, surf->GetZDirection());
                if (!result) return result;
                CarryTrim(*surface, *result, 1.0);
            }
            Kit_LinearExtrusionSurface::CheckedCast(result.get())->RescaleFrame();
            break;
        }
        default:
            break;
    }
    if (result != surface) result->SetInfo(*surface);
    return result;
}

// A wrapper (offset or transformed surface) rebuilt around a new basis.
Kit_SmartPtr<Kit_Surface> Rewrap(const Kit_SmartPtr<Kit_Surface>& wrapper,
                                 const Kit_SmartPtr<Kit_Surface>& basis)
{
    Kit_SmartPtr<Kit_Surface> result;
    if (auto* offset = Kit_OffsetSurface::CheckedCast(wrapper.get())) {
        result = Kit_OffsetSurface::create(basis, offset->GetDistance());
    } else if (auto* moved = Kit_TransformedSurface::CheckedCast(wrapper.get())) {
        result = Kit_TransformedSurface::create(basis, moved->GetTransfo());
    }
    if (result) result->SetInfo(*wrapper);
    return result;
}

// Every pcurve of the face through f, set back; the first failure is
// returned and the pcurves already mapped stay mapped.
template <class F>
Kit_ErrorStatus ForEachPCurve(const Kit_Face& face, F f)
{
    Kit_ErrorStatus result = kitNoError;
    for (int i = 0; i < face.GetNumChildren(); ++i) {
        Kit_SmartPtr<Kit_Loop> loop;
        if (face.GetLoop(i, loop) != kitNoError || !loop) continue;
        for (int k = 0; k < loop->GetNumChildren(); ++k) {
            Kit_SmartPtr<Kit_Coedge> coedge;
            std::uint8_t orientation = 0;
            if (loop->GetCoedge(k, coedge, orientation) != kitNoError || !coedge) continue;
            Kit_SmartPtr<Kit_Curve> pcurve = coedge->GetPCurve();
            if (!pcurve) continue;
            const Kit_ErrorStatus status = f(pcurve);
            if (status == kitNoError) {
                coedge->SetPCurve(pcurve);
            } else if (result == kitNoError) {
                result = status;
            }
        }
    }
    return result;
}

}  // namespace

Kit_ErrorStatus Kit_Face::ResolveSurface()
{
    if (!m_surface) return kitNoError;
    Kit_SmartPtr<Kit_Surface> outer = m_surface;
    // A transformed surface whose placement does not scale evenly has no
    // frame of its own to normalise: it becomes its moved NURBS form.
    if (auto* moved = Kit_TransformedSurface::CheckedCast(outer.get())) {
        if (!moved->GetTransfo().HasEqualAxisLengths(1e-8)) {
            Kit_SmartPtr<Kit_Surface> nurbs(moved->ToNurbs(nullptr));
            if (nurbs) {
                nurbs->SetInfo(*outer);
                m_surface = nurbs;
            }
            return kitNoError;
        }
    }
    const bool wrapped =
        outer->GetType() == kitClassOffsetSurface || outer->GetType() == kitClassTransformedSurface;
    Kit_Surface* core = wrapped ? outer->GetBasisSurface() : outer.get();
    if (core == nullptr) return kitNoError;
    const FrameScale scale = MeasureFrame(*core);
    if (!scale.changes) return kitNoError;

    // The face's own copy takes the new frame.
    Kit_SmartPtr<Kit_Surface> copy = Kit_CloneSurface(outer);
    if (!copy) return kitNoError;
    Kit_SmartPtr<Kit_Surface> copyCore =
        wrapped ? Kit_SmartPtr<Kit_Surface>(copy->GetBasisSurface()) : copy;
    if (!copyCore) return kitNoError;
    Kit_SmartPtr<Kit_Surface> normalised = NormaliseFrame(copyCore, scale);
    if (!normalised) return kitErrorCannotCompute;
    if (normalised != copyCore) {
        copy = wrapped ? Rewrap(copy, normalised) : normalised;
    } else if (wrapped && copy) {
        // The wrapper's box follows its basis's new parameters.
        CarryTrim(*normalised, *copy, 1.0);
    }
    if (!copy) return kitErrorCannotCompute;
    m_surface = copy;

    m_box.umin *= scale.ku;
    m_box.umax *= scale.ku;
    m_box.vmin *= scale.kv;
    m_box.vmax *= scale.kv;
    if (!IsUnit(scale.ku) || !IsUnit(scale.kv)) {
        ForEachPCurve(*this, [&scale](Kit_SmartPtr<Kit_Curve>& pcurve) {
            return Kit_ScaleCurveUV(pcurve, scale.ku, scale.kv);
        });
    }
    return kitNoError;
}

Kit_ErrorStatus Kit_Face::RemapDomain(const Kit_UVBox& oldBox, Kit_UVBox& newBox)
{
    constexpr double kKeep = -1e50;
    Kit_UVBox box = m_box;
    // The map of the pcurves, direction by direction; a direction that is
    // kept maps [0, 1] onto itself.
    double from[4] = {0, 1, 0, 1}, to[4] = {0, 1, 0, 1};
    bool mapped = false;
    auto mapRange = [&mapped](double& low, double& high, double oldLow, double oldHigh,
                              double& newLow, double& newHigh, double* source, double* target) {
        if (std::fabs(newLow - kKeep) <= 1e-8 * std::fabs(kKeep)) {
            newLow = oldLow;
            newHigh = oldHigh;
            return;
        }
        // A collapsed source range has no linear map.
        if (std::fabs(oldHigh - oldLow) <= 1e-8) return;
        const double k = (newHigh - newLow) / (oldHigh - oldLow);
        low = newLow + (low - oldLow) * k;
        high = newLow + (high - oldLow) * k;
        source[0] = oldLow;
        source[1] = oldHigh;
        target[0] = newLow;
        target[1] = newHigh;
        mapped = true;
    };
    mapRange(box.umin, box.umax, oldBox.umin, oldBox.umax, newBox.umin, newBox.umax, from, to);
    mapRange(box.vmin, box.vmax, oldBox.vmin, oldBox.vmax, newBox.vmin, newBox.vmax, from + 2,
             to + 2);
    if (!mapped) return kitNoError;
    m_box = box;
    bool differ = false;
    for (int i = 0; i < 4; ++i) differ = differ || from[i] != to[i];
    // The pcurves follow the box in every direction it moved in.
    if (differ) {
        ForEachPCurve(*this, [&from, &to](Kit_SmartPtr<Kit_Curve>& pcurve) {
            return Kit_RemapCurveUV(pcurve, from, to);
        });
    }
    return kitNoError;
}

Kit_ErrorStatus Kit_Face::SwapUV()
{
    // Nothing changes unless the surface and every pcurve can be swapped:
    // half a swap leaves pcurves that no longer lie under their edges.
    Kit_SmartPtr<Kit_Surface> swapped = Kit_SwapSurfaceUV(m_surface);
    if (m_surface && swapped == m_surface) return kitTypeNotSupported;
    std::vector<std::pair<Kit_SmartPtr<Kit_Coedge>, Kit_SmartPtr<Kit_Curve>>> pcurves;
    std::vector<Kit_SmartPtr<Kit_Loop>> loops;
    for (int i = 0; i < GetNumChildren(); ++i) {
        Kit_SmartPtr<Kit_Loop> loop;
        if (GetLoop(i, loop) != kitNoError || !loop) continue;
        loops.push_back(loop);
        for (int k = 0; k < loop->GetNumChildren(); ++k) {
            Kit_SmartPtr<Kit_Coedge> coedge;
            std::uint8_t orientation = 0;
            if (loop->GetCoedge(k, coedge, orientation) != kitNoError || !coedge) continue;
            if (!coedge->GetPCurve()) continue;
            Kit_SmartPtr<Kit_Curve> pcurve = Kit_CloneCurve(coedge->GetPCurve());
            const Kit_ErrorStatus status = Kit_SwapCurveUV(pcurve);
            if (status != kitNoError) return status;
            pcurves.emplace_back(coedge, pcurve);
        }
    }
    if (swapped) swapped->SetInfo(*m_surface);
    m_surface = swapped;
    std::swap(m_box.umin, m_box.vmin);
    std::swap(m_box.umax, m_box.vmax);
    for (const Kit_SmartPtr<Kit_Loop>& loop : loops) {
        const std::uint8_t orientation = loop->GetOrientation();
        if (orientation <= 1) loop->SetOrientation(static_cast<std::uint8_t>(1 - orientation));
    }
    for (auto& [coedge, pcurve] : pcurves) coedge->SetPCurve(pcurve);
    return kitNoError;
}
