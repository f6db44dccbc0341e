/*
 * Builds a small surface of the class named by an id, so that a reader has an object of the right
 * type to fill. Kit_Surface::SerializeAny asks for one when it reads, then calls Serialize on it,
 * which replaces the values set here. The numbers therefore only have to get an object built.
 * Surfaces that wrap another surface get a plane placeholder through a recursive call.
 */
#include "kit/surfaces/kit_surface_placeholder.h"

#include "kit/base/kit_tab.h"
#include "kit/curves/kit_polyline.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "kit/surfaces/kit_fillet_surface.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_offset_surface.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "kit/surfaces/kit_standard_revolution_surface.h"
#include "kit/surfaces/kit_swept_surfaces.h"
#include "kit/surfaces/kit_transformed_surface.h"

Kit_SmartPtr<Kit_Surface> Kit_SurfacePlaceholder(int classId)
{
    // Neutral frames: every value is read over them.
    const Kit_pnt o(0, 0, 0);
    const Kit_vec x(1, 0, 0), z(0, 0, 1), zero(0, 0, 0);
    Kit_SmartPtr<Kit_Curve> line(Kit_Polyline::create(o, Kit_pnt(1, 0, 0)));
    switch (classId) {
        case kitClassCylindricalSurface:
            return Kit_CylindricalSurface::Create(o, z, x, 1.0, zero);
        case kitClassConicalSurface:
            return Kit_ConicalSurface::Create(o, z, x, 1.0, 1.0, zero);
        case kitClassSphericalSurface:
            return Kit_SphericalSurface::Create(o, z, x, 1.0, zero);
        case kitClassToroidalSurface:
            return Kit_ToroidalSurface::Create(o, z, x, 1.0, 0.5, zero);
        case kitClassRuledSurface:
            return Kit_RuledSurface::Create(line, line);
        case kitClassRevolutionSurface:
            return Kit_RevolutionSurface::Create(line, o, zero, zero, zero);
        case kitClassStandardRevolutionSurface:
            return Kit_StandardRevolutionSurface::Create(line, o, zero, zero, zero);
        case kitClassLinearExtrusionSurface:
            // Built by the constructor, since Create returns null for a direction shorter than
            // 1e-8 and this one is zero.
            return Kit_SmartPtr<Kit_Surface>(new Kit_LinearExtrusionSurface(line, zero));
        case kitClassPlaneSurface:
            return Kit_PlaneSurface::Create(Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0),
                                            Kit_vec(0, 0, 0));
        // The recursion goes one level deep, because the plane case builds no further placeholder.
        case kitClassOffsetSurface:
            return Kit_OffsetSurface::create(Kit_SurfacePlaceholder(kitClassPlaneSurface), 1.0);
        case kitClassFilletSurface:
            return Kit_FilletSurface::create(line, 1.0, 1.0, {}, {}, {}, {}, -1.0, nullptr);
        // The basis must not be empty: create would return an empty pointer, and the reader would
        // take the class id as unknown.
        case kitClassTransformedSurface:
            return Kit_TransformedSurface::create(Kit_SurfacePlaceholder(kitClassPlaneSurface),
                                                  Kit_transfo());
        case kitClassNurbsSurface: {
            // Degree 1 in both directions over a 2 x 2 net: each knot vector has 2 + 1 + 1 = 4
            // entries, and the net has 2 * 2 = 4 points and weights.
            Kit_tab<double> knots;
            for (int i = 0; i < 4; ++i) knots.push_back(0.0);
            Kit_tab<Kit_pnt> points;
            Kit_tab<double> weights;
            for (int i = 0; i < 4; ++i) {
                points.push_back(Kit_pnt(0.0, 0.0, 0.0));
                weights.push_back(1.0);
            }
            return Kit_NurbsSurface::CreateFromStream(1, 1, knots, knots, points, weights,
                                                      kitClassNurbsSurface);
        }
        default:
            // SerializeAny turns this null into an out-of-range exception.
            return nullptr;
    }
}
