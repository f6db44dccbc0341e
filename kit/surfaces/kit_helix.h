#pragma once
// Kit_Helix: a helical or spiral curve about an axis. The parameter is the
// angle about the axis; radius and height vary linearly with it, so one class
// holds cylindrical and conical helices and flat spirals. Its NURBS form is
// an interpolating quintic.

#include <cstdint>

#include "kit/base/kit_tab.h"
#include "kit/curves/kit_curve.h"

struct Kit_HelixRecord {
    Kit_pnt origin;
    Kit_pnt axis;
    Kit_pnt reference;
    // 1 turns positively about the axis, anything else negatively.
    std::uint8_t orientation = 1;
    double startRadius = 0.0;
    double endRadius = 0.0;
    double parameterStart = 0.0;
    double parameterEnd = 0.0;
    double angleSpan = 0.0;
    double height = 0.0;
};

// Segments of a helix fit: 4 per turn below radius 10, more for larger ones.
void Kit_HelixSegmentCount(double radius, double t0, double t1, int& count);

class Kit_Helix : public Kit_Curve {
public:
    static constexpr int kClassId = kitClassHelix;

    Kit_Helix(const Kit_Helix& other);
    ~Kit_Helix() override;

    // Null for a zero reference direction, an empty parameter range, or an
    // angle span that is zero or not finite (no point is defined then).
    static Kit_SmartPtr<Kit_Helix> create(const Kit_pnt& origin, const Kit_pnt& axis,
                                          const Kit_pnt& reference, const std::uint8_t& orientation,
                                          const double& r0, const double& r1, const double& ts,
                                          const double& te, const double& angleSpan,
                                          const double& height);
    static Kit_Helix* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    // Origin, axis and reference mapped; the stored trim points stay.
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_Helix* Clone() const override;

    // [ts, te] when flat; else the trim, or unbounded.
    Kit_ErrorStatus GetDomain(double& t0, double& t1) override;
    Kit_SmartPtr<Kit_Polyline> GetPolyline(std::uint8_t count, double tolerance) override;
    // Empty for an unbounded helix (untrimmed and not flat).
    Kit_SmartPtr<Kit_NurbsCurve> ToNurbs() override;
    Kit_ErrorStatus InvertPoint(const Kit_pnt& point, double& t) override;
    Kit_ErrorStatus EvaluatePoint(double t, Kit_pnt& point) override;
    Kit_pnt GetStartPoint() override;
    Kit_pnt GetEndPoint() override;
    Kit_ErrorStatus Reverse() override { return kitNoError; }

    double GetStartRadius() const { return m_helix.startRadius; }
    bool IsFlat() const;
    const Kit_HelixRecord& GetRecord() const { return m_helix; }

    // The count (from the start radius when -1), doubled, and its samples
    // and quintic knots; -1003 for a null helix, -1010 for a count or range
    // that makes no bounded fit.
    static Kit_ErrorStatus FitLayout(const Kit_Helix* helix, int& count, double t0, double t1,
                                     double scale, Kit_tab<double>& parameters,
                                     Kit_tab<double>& knots);

private:
    explicit Kit_Helix(const Kit_HelixRecord& record);

    Kit_HelixRecord m_helix;
};
