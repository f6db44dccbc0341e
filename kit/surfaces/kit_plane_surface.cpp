/*
 * Holds a plane as an origin, a normal and two parameter directions, and evaluates it straight
 * from that frame. Evaluation ignores the trim box kept by the base class, while GetDomain and
 * ToNurbs depend on it. ToNurbs builds its patch once and stores it in the base class's cache. The
 * stored patch describes the frame it was built from, which is why Transform and a successful read
 * drop it.
 */
#include "kit/surfaces/kit_plane_surface.h"

#include <cmath>

#include "kit/base/kit_info.h"
#include "kit/base/kit_stream.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_val.h"
#include "kit/curves/kit_curve.h"
#include "kit/surfaces/kit_nurbssurface.h"

namespace {

// The attribute a non-linearly placed plane carries: its patch is dense.
bool IsNonLinearlyPlaced(const Kit_Entity& entity)
{
    // A missing attribute list, a missing entry, a value that does not read as an integer and a
    // value other than 1 all mean an ordinary plane.
    Kit_SmartPtr<Kit_Info> info = entity.info();
    if (!info) return false;
    Kit_Val value;
    if (info->GetValue(Kit_string("IsNonLinearTransfoSurface"), value) != kitNoError) return false;
    Kit_StatusValue status;
    return value.GetInt(status) == 1 && status.code() == 0;
}

}  // namespace

Kit_PlaneSurface::Kit_PlaneSurface(const Kit_PlaneSurface& other)
    : Kit_Surface(other), m_plane(other.m_plane)
{
}

Kit_PlaneSurface::~Kit_PlaneSurface() = default;

Kit_SmartPtr<Kit_PlaneSurface> Kit_PlaneSurface::Create(const Kit_pnt& origin,
                                                        const Kit_vec& normal,
                                                        const Kit_vec& uDirection,
                                                        const Kit_vec& vDirection)
{
    // The vectors are not normalised first, so the limit depends on their lengths: normal (0, 0,
    // 1) with uDirection (1000, 0, 0.00001) is refused although the angle is off by just 1e-8.
    if (std::fabs(normal.Dot(uDirection)) > 1e-6) return nullptr;
    Kit_SmartPtr<Kit_PlaneSurface> plane(new Kit_PlaneSurface());
    plane->m_plane.origin = origin;
    plane->m_plane.normal = normal;
    plane->m_plane.uDirection = uDirection;
    // The derived direction takes its length from both factors: normal (0, 0, 1) and U = (2, 0, 0)
    // give V = (0, 2, 0). A vDirection passed in is stored without a test against the other two.
    plane->m_plane.vDirection =
        vDirection == Kit_vec(0, 0, 0) ? Kit_vec(normal.Cross(uDirection)) : vDirection;
    return plane;
}

Kit_PlaneSurface* Kit_PlaneSurface::CheckedCast(Kit_Object* object)
{
    return object != nullptr && object->IsKindOf(kClassId) ? static_cast<Kit_PlaneSurface*>(object)
                                                           : nullptr;
}

bool Kit_PlaneSurface::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Surface::IsKindOf(classId);
}

int Kit_PlaneSurface::GetSize() const
{
    // Four vectors of three doubles and the record pointer.
    return Kit_Surface::GetSize() + 4 * 24 + 4;
}

Kit_ErrorStatus Kit_PlaneSurface::Transform(const Kit_transfo& placement)
{
    // The origin is a position and the other three are directions, hence the two different calls.
    // The trim box is in u and v and is not touched here.
    m_plane.origin = Kit_transfo::applyToPoint(placement, m_plane.origin);
    m_plane.normal = Kit_transfo::applyToDir(placement, m_plane.normal);
    m_plane.uDirection = Kit_transfo::applyToDir(placement, m_plane.uDirection);
    m_plane.vDirection = Kit_transfo::applyToDir(placement, m_plane.vDirection);
    ClearCache();
    return kitNoError;
}

Kit_ErrorStatus Kit_PlaneSurface::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Surface::Serialize(stream);
    if (status != kitNoError) return status;
    // The same calls serve reading and writing. They work on a copy, so a read that fails halfway
    // leaves the frame of this plane unchanged, although the base part has already been through
    // the stream.
    Kit_PlaneRecord record = m_plane;
    Kit_SerializePoint(stream, record.origin);
    Kit_SerializePoint(stream, record.normal);
    Kit_SerializePoint(stream, record.uDirection);
    Kit_SerializePoint(stream, record.vDirection);
    if (!stream.IsWriting() && !stream.Failed()) {
        m_plane = record;
        ClearCache();
    }
    return stream.Status();
}

Kit_PlaneSurface* Kit_PlaneSurface::Clone() const { return new Kit_PlaneSurface(*this); }

Kit_ErrorStatus Kit_PlaneSurface::EvaluateNormal(const double&, const double&, Kit_vec& normal)
{
    normal = m_plane.normal;
    return kitNoError;
}

Kit_ErrorStatus Kit_PlaneSurface::EvaluatePoint(const double& u, const double& v, Kit_pnt& point)
{
    point = m_plane.origin + m_plane.uDirection * u + m_plane.vDirection * v;
    return kitNoError;
}

Kit_ErrorStatus Kit_PlaneSurface::GetDomain(double box[4])
{
    if (IsTrimmed()) return GetTrimUVBox(box);
    // The box is filled on this path too, so a caller that accepts an unbounded plane can use it
    // despite the error status.
    box[0] = -kKitUnbounded;
    box[1] = kKitUnbounded;
    box[2] = -kKitUnbounded;
    box[3] = kKitUnbounded;
    return kitErrorCannotCompute;
}

Kit_ErrorStatus Kit_PlaneSurface::EvaluatePartialDerivative(const double& u, const double& v, int i,
                                                            int j, Kit_vec& vector, int)
{
    // The point is linear in u and v, so higher and mixed derivatives vanish; they keep this zero.
    vector = Kit_vec(0, 0, 0);
    if (i == 0 && j == 0) {
        Kit_pnt p;
        EvaluatePoint(u, v, p);
        vector = p;
    } else if (i == 1 && j == 0) {
        vector = m_plane.uDirection;
    } else if (i == 0 && j == 1) {
        vector = m_plane.vDirection;
    }
    return kitNoError;
}

Kit_SmartPtr<Kit_NurbsSurface> Kit_PlaneSurface::ToNurbs(const double* given)
{
    // A reference to the stored pointer, so the assignment further down fills the cache itself.
    Kit_SmartPtr<Kit_NurbsSurface>& cache = CachedNurbs();
    if (!cache) {
        // A plane has no natural end, so a patch needs a box from somewhere. The trim box wins
        // over the given one.
        if (!IsTrimmed() && given == nullptr) return nullptr;
        double box[4];
        if (IsTrimmed()) {
            GetTrimUVBox(box);
        } else {
            for (int k = 0; k < 4; ++k) box[k] = given[k];
        }
        // One infinite or undefined bound would spread into the knots and the net.
        for (double b : box) {
            if (!std::isfinite(b)) return nullptr;
        }
        // Two points each way already describe a plane exactly; the dense net has the same shape
        // with more points to move.
        const int n = IsNonLinearlyPlaced(*this) ? kDenseNet : 2;
        Kit_tab<double> uKnots, vKnots;
        Kit_tab<std::uint8_t> uMults, vMults;
        for (int k = 0; k < n; ++k) {
            uKnots.push_back(box[0] + k * (box[1] - box[0]) / (n - 1));
            vKnots.push_back(box[2] + k * (box[3] - box[2]) / (n - 1));
            // Degree 1 needs n + 2 knots for n points. Doubling the two end knots gives that: 2 +
            // 18 + 2 = 22 for n = 20, and 4 for n = 2.
            const std::uint8_t m = k == 0 || k == n - 1 ? 2 : 1;
            uMults.push_back(m);
            vMults.push_back(m);
        }
        Kit_pnt corner;
        EvaluatePoint(box[0], box[2], corner);
        Kit_tab<Kit_tab<Kit_pnt>> net;
        for (int i = 0; i < n; ++i) {
            Kit_tab<Kit_pnt> row;
            for (int j = 0; j < n; ++j) {
                // Control points sit at the same even spacing as the knots, so the patch has the
                // same u and v as the plane. The outer index i runs along u.
                const double du = (box[1] - box[0]) * i / (n - 1);
                const double dv = (box[3] - box[2]) * j / (n - 1);
                row.push_back(corner + m_plane.uDirection * du + m_plane.vDirection * dv);
            }
            net.push_back(row);
        }
        cache = Kit_NurbsSurface::Create(1, 1, uKnots, vKnots, uMults, vMults, net, {}, kClassId);
        if (!cache) return nullptr;
    }
    // A fresh copy of this plane's attributes on every call.
    if (info()) cache->GetRecord()->info = Kit_SmartPtr<Kit_Info>(info()->Clone());
    return cache;
}

Kit_ErrorStatus Kit_PlaneSurface::RescaleFrame()
{
    // The lengths must be taken and the box scaled before the vectors are normalised, which loses
    // them. With |U| = 2 a u range of 0 to 3 becomes 0 to 6, and 3 * 2 = 6 * 1 reaches the same
    // point.
    const double su = m_plane.uDirection.Norm(), sv = m_plane.vDirection.Norm();
    if (IsTrimmed()) {
        double box[4];
        GetTrimUVBox(box);
        const double scaled[4] = {box[0] * su, box[1] * su, box[2] * sv, box[3] * sv};
        SetTrimUVBox(scaled);
    }
    m_plane.normal.Normalize();
    m_plane.uDirection.Normalize();
    m_plane.vDirection.Normalize();
    return kitNoError;
}
