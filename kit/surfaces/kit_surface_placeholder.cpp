#include "kit/surfaces/kit_surface_placeholder.h"

#include "kit/base/kit_tab.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_plane_surface.h"

Kit_SmartPtr<Kit_Surface> Kit_SurfacePlaceholder(int classId)
{
    switch (classId) {
        case kitClassPlaneSurface:
            return Kit_PlaneSurface::Create(Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0),
                                            Kit_vec(0, 0, 0));
        case kitClassNurbsSurface: {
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
            return nullptr;
    }
}
