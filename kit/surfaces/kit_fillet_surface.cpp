/*
 * Holds a blend's spine, rails, supports, samples and knots in one record and answers point
 * queries through a NURBS surface skinned from them. EvaluatePoint goes through ToNurbs, which
 * fills the cache on first success and hands back the cached surface afterwards. The rails' type
 * decides whether skinning runs in one pass or by segments. Since the cache has to agree with the
 * record, Transform builds it before moving both together, and reading from a stream clears it.
 * The radii exist twice: a current pair that Transform scales and an as-created pair that it
 * leaves alone, from which skinning takes its second radius.
 */
#include "kit/surfaces/kit_fillet_surface.h"

#include <cmath>
#include <string>

#include "kit/base/kit_stream.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/surfaces/kit_clone.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_parametric_curve.h"

Kit_FilletSurface::Kit_FilletSurface() = default;

// The member copy shares the curves and surfaces, so each non-null one is then replaced by a
// clone. Transform moves spine and rails in place, and with shared pointers moving the copy would
// move the original too.
Kit_FilletSurface::Kit_FilletSurface(const Kit_FilletSurface& other)
    : Kit_Surface(other), m_fillet(other.m_fillet)
{
    if (other.m_fillet.spine) m_fillet.spine = Kit_CloneCurve(other.m_fillet.spine);
    for (Kit_SmartPtr<Kit_Curve>& rail : m_fillet.rails) {
        if (rail) rail = Kit_CloneCurve(rail);
    }
    for (Kit_SmartPtr<Kit_Surface>& support : m_fillet.supports) {
        if (support) support = Kit_CloneSurface(support);
    }
}

Kit_FilletSurface::~Kit_FilletSurface() = default;

Kit_SmartPtr<Kit_FilletSurface> Kit_FilletSurface::create(
    const Kit_SmartPtr<Kit_Curve>& spine, const double& radius1, const double& radius2,
    const Kit_tab<Kit_SmartPtr<Kit_Curve>>& rails,
    const Kit_tab<Kit_SmartPtr<Kit_Surface>>& supports, const Kit_tab<double>& sampleParameters,
    const Kit_tab<double>& knots, const double& vExtent,
    const Kit_SmartPtr<Kit_NurbsSurface>& nurbs)
{
    // Written as a negated comparison so that a NaN radius is refused as well. The sign is free:
    // -2 passes, 1e-11 does not. radius2 is not tested.
    if (!(std::fabs(radius1) >= 1e-10)) return Kit_SmartPtr<Kit_FilletSurface>();
    Kit_SmartPtr<Kit_FilletSurface> fillet(new Kit_FilletSurface());
    Kit_FilletSurfaceRecord& r = fillet->m_fillet;
    r.spine = spine;
    r.radius1 = radius1;
    r.radius2 = radius2;
    // Skinning reads the as-created radius, which has to match the curves as they were before any
    // Transform.
    r.radius1AsCreated = radius1;
    r.radius2AsCreated = radius2;
    r.rails = rails;
    r.supports = supports;
    r.sampleParameters = sampleParameters;
    r.knots = knots;
    r.vExtent = vExtent;
    if (nurbs) fillet->CachedNurbs() = nurbs;
    return fillet;
}

Kit_FilletSurface* Kit_FilletSurface::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_FilletSurface>(object);
}

bool Kit_FilletSurface::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Surface::IsKindOf(classId);
}

// Counts the tables by capacity, so reserved but unused entries are included. The spine adds its
// full size, while rails and supports add just their pointers.
int Kit_FilletSurface::GetSize() const
{
    const Kit_FilletSurfaceRecord& r = m_fillet;
    const std::size_t tables =
        (r.supports.capacity() + r.rails.capacity()) * sizeof(void*) +
        (r.sampleParameters.capacity() + r.knots.capacity()) * sizeof(double);
    return Kit_Surface::GetSize() + (r.spine ? r.spine->GetSize() : 0) +
           static_cast<int>(sizeof(Kit_FilletSurfaceRecord) + tables);
}

Kit_FilletSurface* Kit_FilletSurface::Clone() const { return new Kit_FilletSurface(*this); }

// An index outside the table, negative ones included, gives an empty pointer. A valid index can
// also give one, because rails may hold null entries.
Kit_SmartPtr<Kit_Curve> Kit_FilletSurface::GetRail(int i) const
{
    if (i < 0 || static_cast<std::uint32_t>(i) >= m_fillet.rails.size()) {
        return Kit_SmartPtr<Kit_Curve>();
    }
    return m_fillet.rails[static_cast<std::uint32_t>(i)];
}

Kit_ErrorStatus Kit_FilletSurface::Transform(const Kit_transfo& placement)
{
    // The form is made from the data as it was, then moved with it.
    ToNurbs(nullptr);
    const double scale = placement.GetScale();
    m_fillet.radius1 *= scale;
    m_fillet.radius2 *= scale;
    // 1e50 is a marker that GetDomain tests by equality. Scaled by 2 it would become 2e50 and be
    // taken for a real extent.
    if (m_fillet.vExtent != 1e50) m_fillet.vExtent *= scale;
    if (m_fillet.spine) m_fillet.spine->Transform(placement);
    for (Kit_SmartPtr<Kit_Curve>& rail : m_fillet.rails) {
        if (rail) rail->Transform(placement);
    }
    // ToNurbs may have produced nothing, in which case there is no form to move and the record
    // alone has been changed.
    if (CachedNurbs()) CachedNurbs()->Transform(placement);
    return kitNoError;
}

// One sequence serves both directions: base data, radii, spine, four counts, then supports, rails,
// samples and knots. Changing the order changes the stream format.
Kit_ErrorStatus Kit_FilletSurface::Serialize(Kit_Stream& stream)
{
    Kit_ErrorStatus status = Kit_Surface::Serialize(stream);
    if (status != kitNoError) return status;
    Kit_FilletSurfaceRecord& r = m_fillet;
    stream.Serialize8(r.radius1);
    stream.Serialize8(r.radius2);
    if (stream.Failed()) return stream.Status();
    status = Kit_Curve::SerializeAny(stream, r.spine);
    if (status != kitNoError) return status;
    // When writing, these are the real table sizes; when reading, the loop below overwrites them
    // with the stream's values.
    std::uint32_t counts[4] = {r.supports.size(), r.rails.size(), r.sampleParameters.size(),
                               r.knots.size()};
    for (std::uint32_t& count : counts) stream.Serialize4(count);
    if (stream.Failed()) return stream.Status();
    if (!stream.IsWriting()) {
        // Every entry takes at least a byte (a presence byte) or 8 (a double).
        const char* names[4] = {"fillet supports", "fillet rails", "fillet samples",
                                "fillet knots"};
        const std::uint64_t sizes[4] = {1, 1, 8, 8};
        for (int k = 0; k < 4; ++k) {
            // Counts are checked before any table is resized, so a damaged count cannot cause a
            // huge allocation. A count of 10 knots, for example, is checked as 10 entries of 8
            // bytes.
            if (counts[k] > kKitMaxStreamCount ||
                !stream.CheckCount(counts[k], sizes[k], names[k])) {
                // CheckCount may already have recorded a failure; a second one is added just when
                // it has not, so that the returned status is an error either way.
                if (!stream.Failed()) {
                    stream.FailCorrupt(names[k], std::to_string(counts[k]), "too large");
                }
                return stream.Status();
            }
        }
        // Emptying first keeps old entries from surviving the resize and being handed to the
        // readers below.
        r.supports.clear();
        r.rails.clear();
        r.sampleParameters.clear();
        r.knots.clear();
        r.supports.resize(counts[0]);
        r.rails.resize(counts[1]);
        r.sampleParameters.resize(counts[2]);
        r.knots.resize(counts[3]);
        // The curves read here belong to the radii read here, so these become the new as-created
        // values. Anything cached came from the replaced data.
        r.radius1AsCreated = r.radius1;
        r.radius2AsCreated = r.radius2;
        ClearCache();
    }
    for (Kit_SmartPtr<Kit_Surface>& support : r.supports) {
        status = Kit_Surface::SerializeAny(stream, support);
        if (status != kitNoError) return status;
    }
    for (Kit_SmartPtr<Kit_Curve>& rail : r.rails) {
        status = Kit_Curve::SerializeAny(stream, rail);
        if (status != kitNoError) return status;
    }
    for (double& value : r.sampleParameters) stream.Serialize8(value);
    for (double& value : r.knots) stream.Serialize8(value);
    return stream.Status();
}

// Fills box as umin, umax, vmin, vmax without triggering a skinning. With no cached form, U comes
// from the spine and V starts at 0; an extent of 1e50 with radius1 of 5 gives V = [0, 5].
Kit_ErrorStatus Kit_FilletSurface::GetDomain(double box[4])
{
    if (CachedNurbs()) {
        CachedNurbs()->GetDomain(box);
        return kitNoError;
    }
    if (m_fillet.spine) {
        m_fillet.spine->GetDomain(box[0], box[1]);
    } else {
        box[0] = -kKitUnbounded;
        box[1] = kKitUnbounded;
    }
    box[2] = 0.0;
    box[3] = m_fillet.vExtent == 1e50 ? m_fillet.radius1 : m_fillet.vExtent;
    return kitNoError;
}

Kit_ErrorStatus Kit_FilletSurface::EvaluatePoint(const double& u, const double& v, Kit_pnt& point)
{
    Kit_SmartPtr<Kit_NurbsSurface> nurbs = ToNurbs(nullptr);
    if (!nurbs) return kitTypeNotSupported;
    return nurbs->EvaluatePoint(u, v, point);
}

Kit_SmartPtr<Kit_NurbsSurface> Kit_FilletSurface::ToNurbs(const double*)
{
    // A reference, so assigning to it stores the surface in the object. The box argument is
    // ignored.
    Kit_SmartPtr<Kit_NurbsSurface>& cache = CachedNurbs();
    if (!cache) {
        const Kit_FilletSurfaceRecord& r = m_fillet;
        // Skinning needs both rails and the spine; without them the empty cache is returned.
        if (r.rails.size() < 2 || !r.rails[0] || !r.rails[1] || !r.spine) return cache;
        double box[4];
        GetTrimUVBox(box);
        if (r.rails[0]->GetType() == kitClassParametricCurve) {
            // Long chains of polynomial segments are skinned a chunk at a time.
            cache = ToNurbsBySegments(
                Kit_SmartPtr<Kit_ParametricCurve>(
                    Kit_ParametricCurve::CheckedCast(r.rails[0].get())),
                Kit_SmartPtr<Kit_ParametricCurve>(
                    Kit_ParametricCurve::CheckedCast(r.rails[1].get())),
                Kit_SmartPtr<Kit_ParametricCurve>(Kit_ParametricCurve::CheckedCast(r.spine.get())),
                r.radius2AsCreated, box);
            // SetInfo needs a surface to write to. The cache stays empty after a failure, so the
            // next call tries again.
            if (!cache) return cache;
            cache->SetInfo(*this);
            return cache;
        }
        // Kept in a local until its V range is final, so a half-prepared surface does not reach
        // the cache.
        Kit_SmartPtr<Kit_NurbsSurface> nurbs =
            Skin(*r.rails[0], *r.rails[1], *r.spine, r.sampleParameters, r.knots,
                 r.radius2AsCreated, box[2], box[3]);
        if (!nurbs) return nurbs;
        // U already is the rails' parameter; V becomes the fillet's own.
        double domain[4];
        nurbs->GetDomain(domain);
        // Passing the surface's own U range back leaves U as it is, while V is stretched onto the
        // trim box.
        nurbs->Reparametrize(domain[0], domain[1], box[2], box[3]);
        cache = nurbs;
    }
    // Runs for an already cached form too, so it is given this surface's current info on each
    // successful call.
    cache->SetInfo(*this);
    return cache;
}
