/*
 * Copies a curve or surface known only through its base class: the class id is checked against a
 * fixed list, then CloneFrom fills a new pointer. A class missing from the list gives an empty
 * result, so a new curve or surface class has to be added here before it can be copied.
 */
#include "kit/surfaces/kit_clone.h"

#include "kit/base/kit_class_id.h"
#include "kit/curves/kit_curve.h"
#include "kit/surfaces/kit_surface.h"

Kit_SmartPtr<Kit_Curve> Kit_CloneCurve(const Kit_SmartPtr<Kit_Curve>& curve)
{
    switch (curve->GetType()) {
        case kitClassPolyline:
        case kitClassNurbsCurve:
        case kitClassEllipse:
        case kitClassParabola:
        case kitClassHyperbola:
        case kitClassLine:
        case kitClassOffsetCurve:
        case kitClassParametricCurve: {
            Kit_SmartPtr<Kit_Curve> copy;
            curve.CloneFrom(copy);
            return copy;
        }
        default:
            return nullptr;
    }
}

Kit_SmartPtr<Kit_Surface> Kit_CloneSurface(const Kit_SmartPtr<Kit_Surface>& surface)
{
    // Tested before GetType is reached through the pointer.
    if (!surface) return nullptr;
    switch (surface->GetType()) {
        case kitClassPlaneSurface:
        case kitClassNurbsSurface:
        case kitClassCylindricalSurface:
        case kitClassConicalSurface:
        case kitClassToroidalSurface:
        case kitClassSphericalSurface:
        case kitClassRevolutionSurface:
        case kitClassStandardRevolutionSurface:
        case kitClassLinearExtrusionSurface:
        case kitClassRuledSurface:
        case kitClassOffsetSurface:
        case kitClassFilletSurface:
        case kitClassTransformedSurface:
            break;
        default:
            // Not a surface this copies, trimmed or not: nothing to hand back.
            return nullptr;
    }
    Kit_SmartPtr<Kit_Surface> copy;
    surface.CloneFrom(copy);
    // The trim box is set on the copy as a separate step, and only for a trimmed source, so an
    // untrimmed one does not gain a box.
    if (copy && surface->IsTrimmed()) {
        double box[4];
        surface->GetTrimUVBox(box);
        copy->SetTrimUVBox(box);
    }
    return copy;
}
