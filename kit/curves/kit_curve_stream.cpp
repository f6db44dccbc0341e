// Streaming of the curve base record and of curves of any class.

#include "kit/base/kit_exception.h"
#include "kit/base/kit_stream.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_hyperbola.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_parabola.h"
#include "kit/curves/kit_polyline.h"

void Kit_SerializePoint(Kit_Stream& stream, Kit_pnt& point)
{
    stream.Serialize8(point.x);
    stream.Serialize8(point.y);
    stream.Serialize8(point.z);
}

// Writing and reading share the same calls. They work on copies of the members, so a read that
// fails part way leaves m_curve as it was. An untrimmed curve takes 2 bytes here, a trimmed one 64
// more: two parameters and two points of three 8-byte fields.
Kit_ErrorStatus Kit_Curve::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Entity::Serialize(stream);
    if (status != kitNoError) return status;
    std::uint8_t dimension = m_curve.dimension;
    std::uint8_t state = m_curve.domainState;
    double start = m_curve.startParameter;
    double end = m_curve.endParameter;
    Kit_pnt startPoint = m_curve.startPoint;
    Kit_pnt endPoint = m_curve.endPoint;
    stream.Serialize1(dimension);
    stream.Serialize1(state);
    // The state decides whether trim fields follow, so a value that was read is checked before the
    // branch below uses it.
    if (!stream.IsWriting() && !stream.Failed()) {
        if (dimension != 2 && dimension != 3) {
            stream.FailCorrupt("curve dimension", std::to_string(dimension), "is not 2 or 3");
        } else if (state > kitCurveTrimmedByPoints) {
            stream.FailCorrupt("curve domain state", std::to_string(state), "is not 0, 1 or 2");
        }
    }
    if (state != kitCurveUntrimmed) {
        stream.Serialize8(start);
        stream.Serialize8(end);
        Kit_SerializePoint(stream, startPoint);
        Kit_SerializePoint(stream, endPoint);
    }
    if (!stream.IsWriting() && !stream.Failed()) {
        m_curve.dimension = dimension;
        m_curve.domainState = state;
        m_curve.startParameter = start;
        m_curve.endParameter = end;
        m_curve.startPoint = startPoint;
        m_curve.endPoint = endPoint;
        // Both caches describe the curve as it was before the read, so they must go once the
        // record has changed.
        DropCaches();
    }
    return stream.Status();
}

// Reading first builds a valid placeholder of the class named by the id, then lets its virtual
// Serialize replace the contents. Each step must therefore keep the order of writing: presence
// byte, class id, object data.
Kit_ErrorStatus Kit_Curve::SerializeAny(Kit_Stream& stream, Kit_SmartPtr<Kit_Curve>& curve)
{
    std::uint8_t present = curve ? 1 : 0;
    stream.Serialize1(present);
    if (stream.Failed()) return stream.Status();
    // An absent curve is the single byte 0, with no class id behind it.
    if (present == 0) return kitNoError;
    std::int32_t classId = stream.IsWriting() ? curve->GetType() : 0;
    stream.Serialize4(classId);
    if (stream.Failed()) return stream.Status();
    if (stream.IsWriting()) return curve->Serialize(stream);

    const Kit_pnt origin(0.0, 0.0, 0.0);
    const Kit_pnt unitX(1.0, 0.0, 0.0);
    const Kit_vec x(1.0, 0.0, 0.0), y(0.0, 1.0, 0.0), z(0.0, 0.0, 1.0);
    Kit_SmartPtr<Kit_Curve> placeholder;
    // The shapes built here only have to be well formed, since Serialize overwrites them. A class
    // that can be written but has no case here cannot be read back, so a new curve class needs
    // one.
    switch (classId) {
        case kitClassLine:
            placeholder = Kit_Line::create(origin, unitX);
            break;
        case kitClassPolyline:
            placeholder = Kit_Polyline::create(origin, unitX);
            break;
        case kitClassEllipse:
            placeholder = Kit_Ellipse::create(origin, z, x, 1.0, 1.0);
            break;
        case kitClassHyperbola:
            placeholder = Kit_Hyperbola::create(origin, x, y, 1.0, 1.0);
            break;
        case kitClassParabola:
            placeholder = Kit_Parabola::create(origin, x, y, 1.0);
            break;
        case kitClassNurbsCurve: {
            Kit_tab<double> knots;
            // Two points of degree 1 need 2 + 1 + 1 = 4 knots.
            for (double k : {0.0, 0.0, 1.0, 1.0}) knots.push_back(k);
            Kit_tab<Kit_pnt> points;
            points.push_back(origin);
            points.push_back(unitX);
            placeholder = Kit_NurbsCurve::createFromData(1, knots, points, Kit_tab<double>());
            break;
        }
        default:
            Kit_ThrowOutOfRange();
    }
    const Kit_ErrorStatus status = placeholder->Serialize(stream);
    // Assigned only after a complete read, so on an error the caller keeps the curve it had.
    if (status == kitNoError) curve = placeholder;
    return status;
}
