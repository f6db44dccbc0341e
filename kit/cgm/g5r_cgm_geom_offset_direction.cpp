// The side of an offset curve whose record leaves its direction to be
// computed (110 in a frame with a zero direction): the normal of the plane
// through the frame's z axis and the curve. That normal has no sign of its
// own, so a face whose surface was swept over such a curve checks that its
// first edge's end lies on the surface, and tries the other side when not.
#include <cmath>

#include "kit/base/kit_transfo.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_geom_nurbs.h"
#include "kit/cgm/g5r_cgm_geom_walk.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_points.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_face.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_standard_revolution_surface.h"
#include "kit/surfaces/kit_surface_utils.h"

namespace {

constexpr double kTiny = 1e-8;
// An edge end this close to the surface's image of its fin meets it.
constexpr double kMeets = 0.1;

Kit_vec Normalized(Kit_vec v)
{
    if (v.Norm() > kTiny) v.Normalize();
    return v;
}

// From the curve's start (or end, when the start is on the axis) and a
// point of the axis.
Kit_vec PointAndAxis(Kit_Curve& curve, const Kit_transfo& frame)
{
    const Kit_pnt o = frame.GetOrigin();
    const Kit_vec axis = frame.GetZ() * 100.0;
    Kit_vec d = (curve.GetStartPoint() - o).Cross(axis);
    if (d.Norm() < kTiny) d = (curve.GetEndPoint() - o).Cross(axis);
    return Normalized(d);
}

}  // namespace

Kit_vec g5r_cgm_offset_direction(const Kit_SmartPtr<Kit_Curve>& curve, const Kit_transfo& frame)
{
    if (!curve) return Kit_vec(0, 0, 0);
    if (curve->IsKindOf(Kit_Ellipse::kClassId)) {
        // A conic sweeps a surface about the axis; the plane of the axis and
        // the conic is normal to that surface's normal.
        Kit_SmartPtr<Kit_Curve> profile(curve->ToNurbs());
        Kit_SmartPtr<Kit_Surface> swept;
        if (profile) {
            swept = Kit_StandardRevolutionSurface::Create(profile, frame.GetOrigin(), frame.GetZ(),
                                                          frame.GetX(), frame.GetY());
        }
        Kit_SmartPtr<Kit_NurbsSurface> form = swept ? swept->ToNurbs(nullptr) : nullptr;
        if (form) {
            Kit_vec normal(0, 0, 0);
            Kit_SurfaceMidNormal(normal, Kit_SmartPtr<Kit_Surface>(form));
            const Kit_vec d = Normalized(frame.GetZ().Cross(normal));
            if (d.Norm() >= kTiny) return d;
        }
    }
    return PointAndAxis(*curve, frame);
}

void g5r_CgmGeomDecoder::CheckOffsetSide(std::int32_t surfaceKey,
                                         const Kit_SmartPtr<Kit_Face>& face,
                                         Kit_SmartPtr<Kit_Surface>& surface)
{
    const std::vector<Kit_SmartPtr<Kit_Coedge>> coedges = g5r_cgm_face_coedges(face);
    if (coedges.empty() || !coedges[0]->GetPCurve()) return;
    const auto key = edgeKeys_.find(coedges[0]->GetEdgeId());
    std::int32_t a = 0, b = 0;
    if (key == edgeKeys_.end() || !g5r_cgm_edge_vertices(reader, key->second, a, b)) return;
    // The edge's ends: its vertices' points.
    Kit_pnt ends[2];
    for (int i = 0; i < 2; ++i) {
        const g5r_CgmObject* vertex = reader.FindObject(i == 0 ? a : b);
        St_coords at;
        if (vertex == nullptr || vertex->children.empty() ||
            g5r_cgm_read_point_geometry(reader, vertex->children[0], &at) != 0) {
            return;
        }
        ends[i] = Kit_pnt(at.x, at.y, at.z);
    }
    const Kit_SmartPtr<Kit_Curve> pcurve = coedges[0]->GetPCurve();
    // How far the fin's image starts from the nearer end; -1 without one.
    const auto miss = [&](const Kit_SmartPtr<Kit_Surface>& on) {
        Kit_SmartPtr<Kit_Curve> image = MapPCurve(on, pcurve);
        if (!image) return -1.0;
        const Kit_pnt p = image->GetStartPoint();
        return std::min((p - ends[0]).Norm(), (p - ends[1]).Norm());
    };
    const double first = miss(surface);
    if (first >= 0 && first <= kMeets) return;
    faceContext.flipOffsets = true;
    g5r_CgmParameterMap map;
    Kit_SmartPtr<Kit_Surface> other = DecodeSurface(surfaceKey, &map);
    faceContext.flipOffsets = false;
    if (!other) return;
    const double second = miss(other);
    if (second < 0 || (second > kMeets && first >= 0 && second > first)) return;
    surface = other;
    face->SetSurface(surface);
}
