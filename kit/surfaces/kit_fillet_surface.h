#pragma once
// Kit_FilletSurface: a blend of circular cross-sections between two rails
// about a spine. U is the parameter of the spine and rails, V runs across
// the blend from rail 0 towards rail 1. It has no closed form: it evaluates
// through its NURBS form, skinned once from sections and then kept.

#include "kit/base/kit_tab.h"
#include "kit/surfaces/kit_surface.h"

class Kit_Curve;

struct Kit_FilletSurfaceRecord {
    Kit_tab<Kit_SmartPtr<Kit_Surface>> supports;
    Kit_tab<Kit_SmartPtr<Kit_Curve>> rails;
    Kit_tab<double> sampleParameters;
    // Expanded U knots of the fit across the sections.
    Kit_tab<double> knots;
    Kit_SmartPtr<Kit_Curve> spine;
    double radius1 = 0.0;
    double radius2 = 0.0;
    double radius1AsCreated = 0.0;
    double radius2AsCreated = 0.0;
    // 1e50: not given, radius1 stands in.
    double vExtent = 1e50;
};

// One circular section of a fillet at a sample parameter.
struct Kit_FilletSection {
    Kit_SmartPtr<Kit_Curve> circle;
    double startAngle = 0.0;
    double endAngle = 0.0;
    double parameter = 0.0;
    double radius = 0.0;
};

class Kit_ParametricCurve;

class Kit_FilletSurface : public Kit_Surface {
public:
    static constexpr int kClassId = kitClassFilletSurface;
    // Most sections one skinning takes (its U fit is dense in their count).
    static constexpr std::uint32_t kMaxSections = 2048;

    Kit_FilletSurface(const Kit_FilletSurface& other);
    ~Kit_FilletSurface() override;

    // Empty when |radius1| < 1e-10. Tables are copied, the curves and
    // surfaces in them shared; a given NURBS form is cached as it is.
    static Kit_SmartPtr<Kit_FilletSurface> create(
        const Kit_SmartPtr<Kit_Curve>& spine, const double& radius1, const double& radius2,
        const Kit_tab<Kit_SmartPtr<Kit_Curve>>& rails,
        const Kit_tab<Kit_SmartPtr<Kit_Surface>>& supports, const Kit_tab<double>& sampleParameters,
        const Kit_tab<double>& knots, const double& vExtent,
        const Kit_SmartPtr<Kit_NurbsSurface>& nurbs);
    static Kit_FilletSurface* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    // Converts first, then moves the spine, rails and NURBS form and scales
    // the radii and V extent; the supports stay.
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_FilletSurface* Clone() const override;

    // Through the NURBS form; -1000 when there is none.
    Kit_ErrorStatus EvaluatePoint(const double& u, const double& v, Kit_pnt& point) override;
    // The skinned form, made once; empty when the data makes none.
    Kit_SmartPtr<Kit_NurbsSurface> ToNurbs(const double* box) override;
    Kit_ErrorStatus GetDomain(double box[4]) override;

    double GetRadius1() const { return m_fillet.radius1; }
    double GetRadius2() const { return m_fillet.radius2; }
    double GetVExtent() const { return m_fillet.vExtent; }
    Kit_SmartPtr<Kit_Curve> GetSpine() const { return m_fillet.spine; }
    Kit_SmartPtr<Kit_Curve> GetRail(int i) const;
    const Kit_FilletSurfaceRecord& GetRecord() const { return m_fillet; }

    // One section per sample parameter: centre on the spine, from rail 0
    // turning towards rail 1.
    static void BuildSections(Kit_Curve& rail0, Kit_Curve& rail1, Kit_Curve& spine,
                              const Kit_tab<double>& parameters,
                              Kit_tab<Kit_FilletSection>& sections);
    // Sections fitted as quintic arcs over the V range, then fitted across in
    // U over the sample parameters and expanded knots (whose count fixes the
    // U degree). Empty when the data makes no surface.
    // segmentCount fixes the sections' arc segments (-1: from the reference arc).
    static Kit_SmartPtr<Kit_NurbsSurface> Skin(Kit_Curve& rail0, Kit_Curve& rail1, Kit_Curve& spine,
                                               const Kit_tab<double>& parameters,
                                               const Kit_tab<double>& knots, double scaleRadius,
                                               double vmin, double vmax, int segmentCount = -1);
    // The sections' arcs over the V range [vmin, vmax] of the fillet's
    // [0, scaleRadius] (whole arcs unless both are above 1e-8), the widest
    // arc w and the largest radius r (the first on ties).
    static void ArcRanges(const Kit_tab<Kit_FilletSection>& sections, double scaleRadius,
                          double vmin, double vmax, Kit_tab<double>& starts, Kit_tab<double>& ends,
                          std::uint32_t& w, std::uint32_t& r);

    // Rails and spine of polynomial segments: the section count of the
    // reference arc over the trim box (2 past 1000 segments).
    static int ReferenceSegmentCount(const Kit_SmartPtr<Kit_ParametricCurve>& rail0,
                                     const Kit_SmartPtr<Kit_ParametricCurve>& rail1,
                                     const Kit_SmartPtr<Kit_ParametricCurve>& spine,
                                     double scaleRadius, const double trim[4]);
    // The chunk's rails and spine fitted over its samples and knots, then
    // skinned with the given segment count (2 past 4000 rail points).
    static Kit_SmartPtr<Kit_NurbsSurface> SkinChunk(const Kit_SmartPtr<Kit_ParametricCurve>& rail0,
                                                    const Kit_SmartPtr<Kit_ParametricCurve>& rail1,
                                                    const Kit_SmartPtr<Kit_ParametricCurve>& spine,
                                                    double t0, double t1, double scaleRadius,
                                                    double vmin, double vmax, int segmentCount);
    // Skinned by chunks of at most 500 segments joined in U and smoothed at
    // the joins, trimmed and parametrised as the trim box. Empty when no
    // chunk makes a surface.
    static Kit_SmartPtr<Kit_NurbsSurface> ToNurbsBySegments(
        const Kit_SmartPtr<Kit_ParametricCurve>& rail0,
        const Kit_SmartPtr<Kit_ParametricCurve>& rail1,
        const Kit_SmartPtr<Kit_ParametricCurve>& spine, double scaleRadius, const double trim[4]);

private:
    Kit_FilletSurface();

    Kit_FilletSurfaceRecord m_fillet;
};
