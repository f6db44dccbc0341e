#pragma once
// Kit_Curve: the abstract base of every curve entity. It owns what all curves
// share: the trim state (untrimmed, trimmed by parameters, or trimmed by end
// points whose parameters are found on demand), the stored end points and
// parameters, the dimension (3 in space, 2 in a parameter plane) and two
// caches, the NURBS form and a polyline approximation.

#include <cstddef>
#include <cstdint>

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_entity.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

class Kit_NurbsCurve;
class Kit_Polyline;
class Kit_Stream;
class Kit_transfo;

// Domain states of a curve.
enum Kit_CurveDomainState : std::uint8_t {
    kitCurveUntrimmed = 0,
    kitCurveTrimmedByParameters = 1,
    kitCurveTrimmedByPoints = 2,
};

// Bound that marks an unbounded end of a curve domain.
inline constexpr double kKitUnbounded = 1e50;

// Most entries a count read from a stream may announce, whatever the bytes left.
inline constexpr std::uint32_t kKitMaxStreamCount = 1u << 24;

// Per-coordinate extremes of the points, from +-1e50; without space the z
// of both corners is 0.
void Kit_BoxOfPoints(const Kit_pnt* points, std::size_t count, bool space, Kit_pnt& min,
                     Kit_pnt& max);

// x, y and z as three 8-byte fields.
void Kit_SerializePoint(Kit_Stream& stream, Kit_pnt& point);

struct Kit_CurveRecord {
    Kit_pnt startPoint;
    Kit_pnt endPoint;
    double startParameter = 1.0;
    double endParameter = 0.0;
    std::uint8_t dimension = 3;
    Kit_SmartPtr<Kit_NurbsCurve> nurbs;
    Kit_SmartPtr<Kit_Polyline> polyline;
    std::uint8_t domainState = kitCurveUntrimmed;
};

class Kit_Curve : public Kit_Entity {
public:
    static constexpr int kClassId = 120;

    Kit_Curve();
    Kit_Curve(const Kit_Curve& other);
    ~Kit_Curve() override;

    static Kit_Curve* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    // Maps the stored trim points and drops both caches.
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_Curve* Clone() const override = 0;

    virtual Kit_ErrorStatus SetTrimParameters(double t0, double t1);
    virtual Kit_ErrorStatus ReverseTrim();
    virtual bool IsPeriodic();
    virtual bool IsClosed(double tolerance);
    // Box of the control points of the NURBS form.
    virtual Kit_ErrorStatus GetBoundingBox(Kit_pnt& min, Kit_pnt& max);
    // The same in the frame of a placement.
    virtual Kit_ErrorStatus GetBoundingBox(Kit_pnt& min, Kit_pnt& max,
                                           const Kit_transfo& placement);
    virtual Kit_ErrorStatus GetDomain(double& t0, double& t1) = 0;
    virtual Kit_SmartPtr<Kit_Polyline> GetPolyline(std::uint8_t count, double tolerance) = 0;
    virtual Kit_SmartPtr<Kit_NurbsCurve> ToNurbs() = 0;
    virtual Kit_ErrorStatus InvertPoint(const Kit_pnt& point, double& t) = 0;
    virtual Kit_ErrorStatus EvaluatePoint(double t, Kit_pnt& point) = 0;
    // Forward (or, near the end, backward) difference with step 1e-6.
    virtual Kit_ErrorStatus EvaluateDerivative(double t, Kit_vec& derivative);
    virtual Kit_ErrorStatus EvaluatePointAndDerivative(double t, Kit_pnt& point,
                                                       Kit_vec& derivative);
    virtual Kit_pnt GetStartPoint() = 0;
    virtual Kit_pnt GetEndPoint() = 0;
    virtual Kit_ErrorStatus Reverse() = 0;
    virtual void Normalize();
    virtual Kit_ErrorStatus EvaluateNthDerivative(double t, int order, Kit_vec& vector);

    bool IsTrimmed() const { return m_curve.domainState != kitCurveUntrimmed; }
    std::uint8_t GetDomainState() const { return m_curve.domainState; }
    int GetDimension() const { return m_curve.dimension; }
    void SetDimension(int dimension) { m_curve.dimension = static_cast<std::uint8_t>(dimension); }

    double GetStartParameter();
    double GetEndParameter();
    // Stored points when trimmed, else the points at the domain's ends.
    Kit_pnt StartPoint();
    Kit_pnt EndPoint();
    void SetTrimPoints(const Kit_pnt& start, const Kit_pnt& end);

    // Adaptive polyline within the tolerance; cached.
    Kit_SmartPtr<Kit_Polyline> SamplePolyline(std::uint8_t count, double tolerance);

    // Writes or reads a curve of any class behind a presence byte and its
    // class id. Reading an unknown class id throws "Out Of Range".
    static Kit_ErrorStatus SerializeAny(Kit_Stream& stream, Kit_SmartPtr<Kit_Curve>& curve);

protected:
    void CopyCurveData(const Kit_Curve& source);
    void DropNurbs();
    void DropCaches();
    // Reverses the cached NURBS form and polyline in place.
    void ReverseCaches();
    // The start or end parameter (see GetStartParameter).
    double TrimParameter(bool start);
    // Resolves a trim by points into parameters when both points invert.
    bool ResolveTrimPoints();
    // The domain of lines and hyperbolas: the trim, resolved from the trim
    // points when they invert, else unbounded. Resolving here directly keeps
    // GetStartParameter, which falls back on the domain, from recursing.
    Kit_ErrorStatus UnboundedOrTrimDomain(double& t0, double& t1);
    // Gives a converted form of this curve a clone of its attributes.
    void GiveAttributesTo(Kit_Entity& target) const;

    Kit_CurveRecord m_curve;
};
