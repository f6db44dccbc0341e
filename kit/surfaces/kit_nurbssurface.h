#pragma once
// Kit_NurbsSurface: the kit's non-uniform rational B-spline surface and the
// common target of every surface conversion. Control point (i, j) lies in
// row i (U) and column j (V). Weights exist only when some weight differs
// from 1 by more than 1e-10.

#include <cstdint>
#include <vector>

#include "kit/base/kit_tab.h"
#include "kit/surfaces/kit_surface.h"

class Kit_NurbsSurface : public Kit_Surface {
public:
    static constexpr int kClassId = kitClassNurbsSurface;

    // Flags of the record: not yet determined, no, yes.
    static constexpr std::uint8_t kFlagUnknown = 255;
    // Evaluation mode of the derivative operations: plain evaluation inside
    // the knot range; other modes extrapolate outside the domain (0 refuses).
    static constexpr int kModePlain = 2;

    Kit_NurbsSurface(const Kit_NurbsSurface& other);
    ~Kit_NurbsSurface() override;

    // Distinct knots and multiplicities, the net as U rows of V points and
    // the weights as U rows (empty for a polynomial surface). Null unless
    // both degrees are not 0, every multiplicity has its knot, the knots are
    // finite and do not decrease, the multiplicities give as many points as
    // the net has rows and every row has, and a weight table has the net's
    // shape.
    static Kit_SmartPtr<Kit_NurbsSurface> Create(
        int uDegree, int vDegree, const Kit_tab<double>& uKnots, const Kit_tab<double>& vKnots,
        const Kit_tab<std::uint8_t>& uMultiplicities, const Kit_tab<std::uint8_t>& vMultiplicities,
        const Kit_tab<Kit_tab<Kit_pnt>>& net, const Kit_tab<Kit_tab<double>>& weights,
        int sourceType);
    // Expanded knot vectors, the points in U-major order and the weights in
    // the same order (empty for a polynomial surface).
    static Kit_SmartPtr<Kit_NurbsSurface> CreateFromStream(
        int uDegree, int vDegree, const Kit_tab<double>& uKnots, const Kit_tab<double>& vKnots,
        const Kit_tab<Kit_pnt>& points, const Kit_tab<double>& weights, int sourceType);
    static Kit_SmartPtr<Kit_NurbsSurface> CreateCopy(const Kit_NurbsSurface& surface);
    static Kit_NurbsSurface* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_NurbsSurface* Clone() const override;

    // Parameters just outside the knots (by less than 1e-5 of the range)
    // snap onto them; a direction whose closed flag is 1 wraps by periods.
    // -1005 outside the knots after that.
    Kit_ErrorStatus EvaluatePoint(const double& u, const double& v, Kit_pnt& point) override;
    // The closed flags: true only when set to 1 (255 means not known).
    bool IsUClosed() override;
    bool IsVClosed() override;
    // The box is not used: a cached copy of this surface.
    Kit_SmartPtr<Kit_NurbsSurface> ToNurbs(const double* box) override;
    Kit_ErrorStatus GetDomain(double box[4]) override;
    // Mode 2: clamped surfaces only (-1006 otherwise). Other modes
    // extrapolate.
    Kit_ErrorStatus EvaluatePartialDerivative(const double& u, const double& v, int i, int j,
                                              Kit_vec& vector, int mode) override;
    Kit_ErrorStatus EvaluateDerivatives(const double& u, const double& v, int maxI, int maxJ,
                                        int maxOrder, Kit_vec* vectors, int mode) override;
    // Inside the domain as mode 2; outside, first-order extrapolation along
    // the tangent plane at the nearest domain point (216 for mode 0 or a
    // parameter that is not finite).
    virtual Kit_ErrorStatus EvaluatePartialDerivativeExtrapolated(const double& u, const double& v,
                                                                  int i, int j, Kit_vec& vector,
                                                                  int mode);
    virtual Kit_ErrorStatus EvaluateDerivativesExtrapolated(const double& u, const double& v,
                                                            int maxI, int maxJ, int maxOrder,
                                                            Kit_vec* vectors, int mode);
    // First partial derivatives; -1005 outside the knots, -1006 unless clamped.
    virtual Kit_ErrorStatus EvaluateDerivativeU(const double& u, const double& v, Kit_vec& vector);
    virtual Kit_ErrorStatus EvaluateDerivativeV(const double& u, const double& v, Kit_vec& vector);
    // Maps the knots linearly onto the box where they differ by more than 1e-10.
    virtual Kit_ErrorStatus Reparametrize(double umin, double umax, double vmin, double vmax);

    // Knot operations (Boehm insertion; the shape does not move).
    // direction 1 is U, anything else V. -1002 outside the knots, for more
    // than degree + 1 insertions or past multiplicity degree + 1.
    Kit_ErrorStatus InsertKnot(const double& value, const unsigned& times,
                               const std::uint8_t& direction);
    // Cuts at value; this surface keeps the lower or upper side, other gets
    // the remaining side.
    Kit_ErrorStatus Split(const double& value, const std::uint8_t& direction,
                          const std::uint8_t& keepLower, Kit_SmartPtr<Kit_NurbsSurface>& other);
    // Cuts down to the box (umin, umax, vmin, vmax), written back as used:
    // a width below 1e-6 opened by 0.1 each way, clamped to the domain.
    Kit_ErrorStatus ExtendDomain(double box[4]);

    // Setters.
    void SetExpandedUKnots(const double* values, int count);
    void SetExpandedUKnots(const Kit_tab<double>& values);
    void SetExpandedVKnots(const double* values, int count);
    void SetExpandedVKnots(const Kit_tab<double>& values);
    // Points in U-major order; other counts drop the weights.
    void SetControlPoints(const Kit_pnt* points, int uCount, int vCount);
    void SetControlPoints(const Kit_tab<Kit_tab<Kit_pnt>>& rows);
    // Weights in U-major order; counts that differ from the net's drop the
    // weights. All within 1e-10 of 1: no weights, rational flag 0.
    void SetWeights(const double* weights, int uCount, int vCount);
    void SetWeights(const Kit_tab<Kit_tab<double>>& rows);
    void SetFlagU(std::uint8_t flag) { m_uClosed = flag; }
    void SetFlagV(std::uint8_t flag) { m_vClosed = flag; }

    // Accessors; an index not below its count throws "Out Of Range".
    int GetUDegree() const { return m_uDegree; }
    int GetVDegree() const { return m_vDegree; }
    int GetNumUKnots() const { return static_cast<int>(m_uKnots.size()); }
    int GetNumVKnots() const { return static_cast<int>(m_vKnots.size()); }
    int GetNumUPoints() const { return m_uCount; }
    int GetNumVPoints() const { return m_vCount; }
    double GetUKnotValue(int i) const;
    double GetVKnotValue(int i) const;
    int GetUMultiplicity(int i) const;
    int GetVMultiplicity(int i) const;
    // Modifiable; drops the cached NURBS form.
    Kit_pnt& GetPoint(int i, int j);
    const Kit_pnt& PointAt(int i, int j) const;
    // 1.0 for a surface without weights.
    double GetWeight(int i, int j) const;
    int GetExtraInt() const { return m_sourceType; }
    std::uint8_t GetFlagU() const { return m_uClosed; }
    std::uint8_t GetFlagV() const { return m_vClosed; }
    bool HasWeights() const { return !m_weights.empty(); }
    bool IsRational();

    std::vector<double> ExpandedUKnots() const;
    std::vector<double> ExpandedVKnots() const;
    bool IsUClamped() const;
    bool IsVClamped() const;

private:
    Kit_NurbsSurface();

    // Everything needed to evaluate, built once per call.
    // The expanded knots of each direction are kept between evaluations
    // (rebuilt when the knots or multiplicities they came from change): a
    // frame refers to them and lives no longer than one evaluation.
    struct Frame {
        const std::vector<double>& U;
        const std::vector<double>& V;
        int p = 0, q = 0, nu = 0, nv = 0;
        bool weighted = false;
        // Counts, knots, points and weights agree: only then is anything read.
        bool valid = false;
        bool clamped = false;
    };
    Frame MakeFrame() const;
    struct ExpandedKnots {
        std::vector<double> knots;
        std::vector<std::uint8_t> multiplicities;
        std::vector<double> expanded;
        bool set = false;
    };
    const std::vector<double>& Expanded(ExpandedKnots& cache, const std::vector<double>& knots,
                                        const std::vector<std::uint8_t>& multiplicities) const;
    Kit_ErrorStatus EvaluateInside(double u, double v, Kit_pnt& point) const;
    Kit_ErrorStatus FirstDerivative(double u, double v, bool inU, Kit_vec& vector);
    Kit_ErrorStatus DerivativeTable(double u, double v, int maxI, int maxJ, int maxOrder,
                                    Kit_vec* vectors, bool single);
    bool InDomain(double u, double v) const;
    Kit_ErrorStatus SerializeRecord(Kit_Stream& stream);
    void CopyFrom(const Kit_NurbsSurface& other);
    // Exchanges the roles of U and V, so that the knot operations are
    // written once, for U.
    void Transpose();
    Kit_ErrorStatus InsertKnotU(double value, unsigned times);
    void SplitU(double value, bool keepLower, Kit_NurbsSurface& other);

    std::vector<Kit_pnt> m_points;  // U-major, m_uCount x m_vCount
    std::vector<double> m_weights;  // same order, empty for none
    std::vector<double> m_uKnots;
    std::vector<double> m_vKnots;
    std::vector<std::uint8_t> m_vMultiplicities;
    mutable ExpandedKnots m_uFrameKnots, m_vFrameKnots;
    std::vector<std::uint8_t> m_uMultiplicities;
    int m_uCount = 0;
    int m_vCount = 0;
    std::uint8_t m_uDegree = 0;
    std::uint8_t m_vDegree = 0;
    std::uint8_t m_rational = kFlagUnknown;
    std::int32_t m_sourceType = kClassId;
    std::uint8_t m_uClosed = kFlagUnknown;
    std::uint8_t m_vClosed = kFlagUnknown;
};

// Derivatives of A / W by the quotient rule, from the homogeneous
// derivatives A(a, b) and W(a, b) at a * (maxJ + 1) + b for a <= maxI,
// b <= maxJ: S(k, l) = (A(k, l) - sum over (a, b) != (0, 0) of
// C(k, a) C(l, b) W(a, b) S(k - a, l - b)) / W(0, 0), any order.
void Kit_RationalSurfaceDerivatives(const Kit_vec* A, const double* W, int maxI, int maxJ,
                                    Kit_vec* S);

// The box a NURBS surface is cut to around a trimmed region: each way by a
// tenth of | |max| - |min| |; a sliver narrower than 0.01 lying strictly
// inside the first and last knots (umin, umax, vmin, vmax) gets 0.01 each
// way from the trim box instead. Not clamped: ExtendDomain clamps it.
void Kit_WidenTrimBox(const double trim[4], const double knots[4], double box[4]);
