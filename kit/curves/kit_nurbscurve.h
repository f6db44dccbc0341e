#pragma once
// Kit_NurbsCurve: the kit's non-uniform rational B-spline curve and the
// common target of every curve conversion. Distinct knot values with their
// multiplicities, control points, and weights only when some weight differs
// from 1 by more than 1e-10.

#include <cstdint>
#include <vector>

#include "kit/base/kit_tab.h"
#include "kit/curves/kit_curve.h"

struct Kit_HomPoint;

class Kit_NurbsCurve : public Kit_Curve {
public:
    static constexpr int kClassId = 4005;

    // Flags of the record: not yet determined, no, yes.
    static constexpr std::uint8_t kFlagUnknown = 255;
    // The most control points an operation on a curve may make. Real curves
    // hold a few thousand; raising the degree of a long polyline or joining
    // damaged pieces could make far more, and an import that many times
    // slower and larger than its file. Such an operation is refused and
    // reported.
    static constexpr std::int64_t kMaxMadePoints = 1 << 20;
    // True when an operation that makes that many points may go on; else
    // the refusal is reported (what: the operation) and false.
    static bool MayMakePoints(const char* what, std::int64_t points, std::int64_t given);

    Kit_NurbsCurve(const Kit_NurbsCurve& other);
    ~Kit_NurbsCurve() override;

    // Distinct knots and multiplicities in the order given. Null unless the
    // degree is 1 to 255, there are 2 points or more, 2 knots or more, one
    // multiplicity per knot summing to points + degree + 1, and the weight
    // table is empty or holds one weight per point.
    static Kit_SmartPtr<Kit_NurbsCurve> create(int degree, const Kit_tab<double>& knots,
                                               const Kit_tab<std::uint8_t>& multiplicities,
                                               const Kit_tab<Kit_pnt>& points,
                                               const Kit_tab<double>& weights);
    // Expanded knot vector (points + degree + 1 values); runs of exactly equal
    // values are merged.
    static Kit_SmartPtr<Kit_NurbsCurve> createFromData(int degree,
                                                       const Kit_tab<double>& expandedKnots,
                                                       const Kit_tab<Kit_pnt>& points,
                                                       const Kit_tab<double>& weights);
    static Kit_SmartPtr<Kit_NurbsCurve> createCopy(const Kit_NurbsCurve& curve);
    // Degree 1 through the points, knots 0, 1, ..., n - 1 (ends doubled).
    static Kit_SmartPtr<Kit_NurbsCurve> createPolygon(const Kit_tab<Kit_pnt>& points);
    // One curve from pieces joined end to end; null when they do not meet,
    // when a piece is missing or has no NURBS form, or for an empty list.
    static Kit_SmartPtr<Kit_NurbsCurve> createJoined(
        const Kit_tab<Kit_SmartPtr<Kit_Curve>>& curves);
    static Kit_NurbsCurve* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_NurbsCurve* Clone() const override;

    bool IsPeriodic() override;
    bool IsClosed(double tolerance) override;
    Kit_ErrorStatus GetBoundingBox(Kit_pnt& min, Kit_pnt& max) override;
    using Kit_Curve::GetBoundingBox;
    Kit_ErrorStatus GetDomain(double& t0, double& t1) override;
    Kit_SmartPtr<Kit_Polyline> GetPolyline(std::uint8_t count, double tolerance) override;
    // The trimmed piece as an untrimmed curve (cached).
    Kit_SmartPtr<Kit_NurbsCurve> ToNurbs() override;
    // Newton iteration; -1002 without convergence. No distance test. The
    // parameter is written in every case.
    Kit_ErrorStatus InvertPoint(const Kit_pnt& point, double& t) override;
    Kit_ErrorStatus EvaluatePoint(double t, Kit_pnt& point) override;
    Kit_ErrorStatus EvaluateDerivative(double t, Kit_vec& derivative) override;
    Kit_ErrorStatus EvaluatePointAndDerivative(double t, Kit_pnt& point,
                                               Kit_vec& derivative) override;
    Kit_pnt GetStartPoint() override;
    Kit_pnt GetEndPoint() override;
    Kit_ErrorStatus Reverse() override;
    // Clamped curves only; rational curves up to order 2.
    Kit_ErrorStatus EvaluateNthDerivative(double t, int order, Kit_vec& vector) override;

    // Knots mapped linearly onto [a, b]; a trim follows.
    Kit_ErrorStatus Reparametrize(double a, double b);

    // Knot operations (all refusals leave the curve unchanged).
    // -1002 when t is outside the knots or the multiplicity would pass degree + 1.
    Kit_ErrorStatus InsertKnot(double t, int count);
    // Inserts every value, in increasing order and each strictly between the
    // first and last knots, in one pass: the cost grows with the points and
    // values, not with their product. -1002 when a value is out of order or
    // out of range or a multiplicity would pass the degree.
    Kit_ErrorStatus RefineKnots(const std::vector<double>& values);
    // Cuts the curve to range[0]..range[1] (updated with the values used).
    Kit_ErrorStatus Restrict(double range[2]);
    // -1002 unless the new degree is higher; clamped curves only; also when
    // the result would pass kMaxMadePoints (reported).
    Kit_ErrorStatus ElevateDegree(int degree);

    int GetDegree() const { return m_degree; }
    int GetNumKnots() const { return static_cast<int>(m_knots.size()); }
    int GetNumPoints() const { return static_cast<int>(m_points.size()); }
    // The accessors throw "Out Of Range" for an index not below its count.
    double GetKnotValue(int i) const;
    int GetMultiplicity(int i) const;
    // 1.0 for a curve without weights.
    double GetWeight(int i) const;
    // Drops both caches before handing out the point.
    Kit_pnt& ControlPoint(int i);
    const std::vector<Kit_pnt>& GetControlPoints() const { return m_points; }
    bool IsRational();
    bool IsStraight() const;
    bool IsClamped() const;

    void SetControlPoints(const Kit_pnt* points, int count);
    void SetExpandedKnots(const double* values, int count);
    void SetExpandedKnots(const Kit_tab<double>& values);
    // A count of 0 clears the weights; otherwise one weight per point.
    Kit_ErrorStatus SetWeights(const double* weights, int count);
    void SetSourceCurveType(int classId) { m_sourceType = classId; }
    int GetSourceCurveType() const { return m_sourceType; }
    void SetClosedFlag(std::uint8_t flag) { m_closed = flag; }
    void SetPeriodicFlag(std::uint8_t flag) { m_periodic = flag; }

    // The expanded knot vector.
    std::vector<double> ExpandedKnots() const;

private:
    Kit_NurbsCurve();

    bool UsesWeights() const { return m_rational != 0 && !m_weights.empty(); }
    std::vector<Kit_HomPoint> HomogeneousPoints() const;
    void SetFromHomogeneous(const std::vector<double>& expanded,
                            const std::vector<Kit_HomPoint>& points, bool withWeights);
    // The expanded knots, built on first use after the knots last changed;
    // every change of m_knots or m_multiplicities calls KnotsChanged.
    const std::vector<double>& CachedExpandedKnots() const;
    void KnotsChanged();
    Kit_ErrorStatus EvaluateClamped(double t, Kit_pnt& point, Kit_vec* derivative);
    Kit_ErrorStatus EvaluateGeneral(double t, Kit_pnt& point, Kit_vec* derivative);
    Kit_ErrorStatus SerializeRecord(Kit_Stream& stream);

    std::vector<Kit_pnt> m_points;
    std::vector<double> m_weights;
    std::vector<double> m_knots;
    std::vector<std::uint8_t> m_multiplicities;
    std::uint8_t m_degree = 0;
    std::int32_t m_sourceType = kClassId;
    std::uint8_t m_rational = kFlagUnknown;
    std::uint8_t m_periodic = kFlagUnknown;
    std::uint8_t m_closed = kFlagUnknown;
    mutable std::vector<double> m_expanded;
    mutable bool m_expandedValid = false;
};
