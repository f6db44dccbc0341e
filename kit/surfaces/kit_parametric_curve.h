#pragma once
// Kit_ParametricCurve: a chain of polynomial segments in the power basis of
// a local parameter. Segment i runs over [start(i), end(i)] of the global
// parameter and is evaluated at s = t - start(i). Its NURBS form is exact
// (one Bezier piece per segment). The free functions lay out the samples
// and knots that interpolate it together with two companion curves.

#include <cstdint>
#include <vector>

#include "kit/base/kit_tab.h"
#include "kit/curves/kit_curve.h"

class Kit_ParametricSegment {
public:
    explicit Kit_ParametricSegment(std::uint32_t order);
    virtual ~Kit_ParametricSegment();

    double startParameter = 1.0;
    double endParameter = 0.0;
    // coefficients[c][k]: coordinate c (x, y, z), power k.
    std::vector<double> coefficients[3];
};

class Kit_ParametricCurve : public Kit_Curve {
public:
    static constexpr int kClassId = kitClassParametricCurve;
    // Beyond these a curve is refused: the NURBS form keeps multiplicities in
    // bytes, and counts come from files.
    static constexpr std::uint32_t kMaxOrder = 64;
    static constexpr std::uint32_t kMaxSegmentCount = 1u << 16;

    Kit_ParametricCurve(const Kit_ParametricCurve& other);
    ~Kit_ParametricCurve() override;

    // Null for a zero order or count, or beyond the limits above.
    static Kit_SmartPtr<Kit_ParametricCurve> create(const std::uint32_t& order,
                                                    const std::uint32_t& segmentCount);
    static Kit_ParametricCurve* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    // Neither transformed nor streamed: -1006.
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_ParametricCurve* Clone() const override;

    Kit_ErrorStatus GetDomain(double& t0, double& t1) override;
    Kit_SmartPtr<Kit_Polyline> GetPolyline(std::uint8_t count, double tolerance) override;
    Kit_SmartPtr<Kit_NurbsCurve> ToNurbs() override;
    Kit_ErrorStatus InvertPoint(const Kit_pnt& point, double& t) override;
    // -1005 outside the breaks (beyond 1e-8 past the end).
    Kit_ErrorStatus EvaluatePoint(double t, Kit_pnt& point) override;
    Kit_pnt GetStartPoint() override { return StartPoint(); }
    Kit_pnt GetEndPoint() override { return EndPoint(); }
    Kit_ErrorStatus Reverse() override { return kitNoError; }

    std::uint32_t GetOrder() const { return m_order; }
    std::uint32_t GetSegmentCount() const { return static_cast<std::uint32_t>(m_segments.size()); }

    // count must be segment count + 1, else -1005 and nothing changes.
    Kit_ErrorStatus SetBreakParameters(const double* values, std::uint32_t count);
    Kit_ErrorStatus GetBreakParameters(Kit_tab<double>& table) const;
    // Throw "Out Of Range" for a bad segment, coordinate or power.
    void SetSegmentValue(std::uint32_t segment, std::uint32_t coordinate, std::uint32_t power,
                         double value);
    double GetSegmentValue(std::uint32_t segment, std::uint32_t coordinate,
                           std::uint32_t power) const;
    // Each end is its parameter when absolute, else its segment's start plus it.
    Kit_ErrorStatus SetTrimBySegment(std::uint32_t segmentA, double parameterA, bool absoluteA,
                                     std::uint32_t segmentB, double parameterB, bool absoluteB);
    Kit_ErrorStatus SetTrimBySegmentOffsets(std::uint32_t segmentA, double offsetA,
                                            std::uint32_t segmentB, double offsetB);
    // The segment's polynomials at the local parameter s.
    Kit_ErrorStatus EvaluateSegment(double s, std::uint32_t index, Kit_pnt& point) const;

    // Indexes into the break parameters of the interval [t0, t1] (exchanged
    // when given in reverse order); first is never below 0.
    static void SegmentRange(const Kit_SmartPtr<Kit_ParametricCurve>& curve, double& t0, double& t1,
                             int& first, int& last);
    // c (q - 2) + 3 parameters over [t0, t1] following the breaks.
    static void BuildSampleParameters(const Kit_SmartPtr<Kit_ParametricCurve>& curve, int q,
                                      double t0, double t1, int first, int last, int c,
                                      Kit_tab<double>& parameters);
    // The same parameters, and each curve's points at them.
    static void SampleCurves(const Kit_SmartPtr<Kit_ParametricCurve>& curve,
                             const Kit_SmartPtr<Kit_Curve>& second,
                             const Kit_SmartPtr<Kit_Curve>& third, int q, double t0, double t1,
                             int first, int last, int c, Kit_tab<double>& parameters,
                             Kit_tab<Kit_pnt>& points, Kit_tab<Kit_pnt>& secondPoints,
                             Kit_tab<Kit_pnt>& thirdPoints);
    // 2 (q + 1) + (c - 1)(q - 2) knots.
    static void BuildKnotVector(const Kit_SmartPtr<Kit_ParametricCurve>& curve, int q, double t0,
                                double t1, int first, int c, Kit_tab<double>& knots);
    // count segments from first (fewer when the curve has fewer: last - first)
    // as a curve of their own trimmed to its ends; empty for no segment.
    static Kit_SmartPtr<Kit_ParametricCurve> ExtractSegments(const Kit_ParametricCurve& curve,
                                                             int& count, int first, int last);
    // Degree (order - 1, order 3 gives 3), samples and knots; -1003 for an
    // empty curve, -1005 for a range outside its breaks.
    static Kit_ErrorStatus PrepareFit(const Kit_SmartPtr<Kit_ParametricCurve>& curve,
                                      const Kit_SmartPtr<Kit_Curve>& second,
                                      const Kit_SmartPtr<Kit_Curve>& third, double t0, double t1,
                                      int first, int last, int c, Kit_tab<double>& parameters,
                                      Kit_tab<double>& knots, int& degree, Kit_tab<Kit_pnt>& points,
                                      Kit_tab<Kit_pnt>& secondPoints,
                                      Kit_tab<Kit_pnt>& thirdPoints);

private:
    Kit_ParametricCurve(std::uint32_t order, std::uint32_t segmentCount);
    // s of the global parameter t within segment i.
    double LocalParameter(double t, std::size_t i) const;

    std::vector<Kit_ParametricSegment> m_segments;
    std::uint32_t m_order;
};
