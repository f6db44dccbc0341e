#pragma once
// Kit_Conic: the abstract base of ellipses (circles), parabolas and
// hyperbolas, holding the placement: centre (vertex of a parabola), unit X
// direction and unit normal; Y = normal x X. The NURBS form of every conic is
// a quintic B-spline interpolating samples of the conic.

#include "kit/base/kit_tab.h"
#include "kit/curves/kit_curve.h"

class Kit_Conic : public Kit_Curve {
public:
    static constexpr int kClassId = 110;

    Kit_Conic(const Kit_pnt& centre, const Kit_vec& normal, const Kit_vec& xDirection);
    Kit_Conic(const Kit_Conic& other);
    ~Kit_Conic() override;

    static Kit_Conic* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_SmartPtr<Kit_Polyline> GetPolyline(std::uint8_t count, double tolerance) override;
    Kit_SmartPtr<Kit_NurbsCurve> ToNurbs() override;

    Kit_pnt GetCenter() const { return m_centre; }
    Kit_vec GetXDirection() const { return m_xDirection; }
    Kit_vec GetZDirection() const { return m_normal; }
    Kit_vec GetYDirection() const;

    // The first value of the class's record: first radius, or focal value.
    virtual double FirstValue() const = 0;

    // A value the geometry decoder keeps on circles; not read, copied or
    // streamed by the curve classes.
    double GetAuxiliaryValue() const { return m_auxiliaryValue; }
    void SetAuxiliaryValue(double value) { m_auxiliaryValue = value; }

    // Sample parameters and quintic knots for n segments over [u0, u1]; n = -1
    // asks for Kit_ArcSegmentCount. Parabolas and hyperbolas double n.
    static Kit_ErrorStatus BuildSampling(Kit_Conic* conic, int& n, double u0, double u1,
                                         double scale, Kit_tab<double>& parameters,
                                         Kit_tab<double>& knots);

protected:
    // Reversal of parabolas and hyperbolas: the normal flips, so the point at
    // -t is the old point at t.
    Kit_ErrorStatus ReverseByParameterSign();

    Kit_pnt m_centre;
    Kit_vec m_xDirection;
    Kit_vec m_normal;
    double m_auxiliaryValue = 0.0;
};

// Segments of a conic of that radius over [t0, t1]: one per quarter turn
// below radius 10, then 2k per quarter turn with k = trunc(log10(radius)).
// Capped so that absurd radii cannot blow up the fit.
void Kit_ArcSegmentCount(double radius, double t0, double t1, int& count);

// Stores the auxiliary value of a circle; returns 0.
int Kit_folded_set_record_double72(Kit_Conic& conic, double value);
