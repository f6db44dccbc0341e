// Streaming of NURBS curves: after the curve record, the degree, the rational,
// periodic and closed flags, the counts of points, weights and knots, the
// points, the weights, then each knot value with its multiplicity.

#include <string>

#include "kit/base/kit_stream.h"
#include "kit/curves/kit_nurbscurve.h"

Kit_ErrorStatus Kit_NurbsCurve::Serialize(Kit_Stream& stream)
{
    // The curve record comes first in the stream; if it fails, SerializeRecord is not entered.
    const Kit_ErrorStatus status = Kit_Curve::Serialize(stream);
    if (status != kitNoError) return status;
    return SerializeRecord(stream);
}

// Runs both ways: the locals start as copies of the members, which is what a writing stream takes,
// and a reading stream overwrites them. A read fills only locals until the last check has passed,
// so a failed one leaves the NURBS members as they were, although the curve record before it may
// already have been read in.
Kit_ErrorStatus Kit_NurbsCurve::SerializeRecord(Kit_Stream& stream)
{
    const bool writing = stream.IsWriting();
    std::int32_t degree = m_degree;
    std::uint8_t rational = m_rational;
    std::uint8_t periodic = m_periodic;
    std::uint8_t closed = m_closed;
    std::uint32_t pointCount = m_points.size();
    // Either 0, for a curve without weights, or the point count. The write loop goes over
    // m_weights itself, so that table must hold exactly one weight per point, or a reader would
    // lose its place.
    std::uint32_t weightCount = m_weights.empty() ? 0 : pointCount;
    std::uint32_t knotCount = m_knots.size();
    stream.Serialize4(degree);
    stream.Serialize1(rational);
    stream.Serialize1(periodic);
    stream.Serialize1(closed);
    stream.Serialize4(pointCount);
    stream.Serialize4(weightCount);
    stream.Serialize4(knotCount);

    if (writing) {
        for (Kit_pnt& p : m_points) Kit_SerializePoint(stream, p);
        for (double& w : m_weights) stream.Serialize8(w);
        for (std::uint32_t i = 0; i < knotCount; ++i) {
            std::int32_t multiplicity = m_multiplicities[i];
            stream.Serialize8(m_knots[i]);
            stream.Serialize4(multiplicity);
        }
        return stream.Status();
    }

    if (stream.Failed()) return stream.Status();
    // The upper limit is what the one-byte m_degree can hold. The degree is judged first because
    // the knot count limit below is computed from it.
    if (degree < 1 || degree > 255) {
        stream.FailCorrupt("NURBS degree", std::to_string(degree), "is not within 1..255");
    } else if (pointCount < 2 || pointCount > kKitMaxStreamCount) {
        stream.FailCorrupt("NURBS point count", std::to_string(pointCount),
                           "is not within 2.." + std::to_string(kKitMaxStreamCount));
    } else if (weightCount != 0 && weightCount != pointCount) {
        stream.FailCorrupt("NURBS weight count", std::to_string(weightCount),
                           "differs from the point count " + std::to_string(pointCount));
    } else if (knotCount < 2 || knotCount > pointCount + degree + 1) {
        stream.FailCorrupt("NURBS knot count", std::to_string(knotCount),
                           "is not within 2..points + degree + 1");
    }
    // The numbers are bytes per entry: three 8-byte coordinates, one 8-byte weight, and an 8-byte
    // knot value with its 4-byte multiplicity.
    if (!stream.CheckCount(pointCount, 24, "NURBS control points") ||
        !stream.CheckCount(weightCount, 8, "NURBS weights") ||
        !stream.CheckCount(knotCount, 12, "NURBS knots")) {
        return stream.Status();
    }
    std::vector<Kit_pnt> points;
    std::vector<double> weights, knots;
    std::vector<std::uint8_t> multiplicities;
    for (std::uint32_t i = 0; i < pointCount && !stream.Failed(); ++i) {
        Kit_pnt p;
        Kit_SerializePoint(stream, p);
        points.push_back(p);
    }
    for (std::uint32_t i = 0; i < weightCount && !stream.Failed(); ++i) {
        double w = 1.0;
        stream.Serialize8(w);
        weights.push_back(w);
    }
    std::uint64_t sum = 0;
    for (std::uint32_t i = 0; i < knotCount && !stream.Failed(); ++i) {
        double value = 0.0;
        std::int32_t multiplicity = 0;
        stream.Serialize8(value);
        stream.Serialize4(multiplicity);
        if (stream.Failed()) break;
        // A multiplicity takes four bytes in the stream but one in memory, so its range must be
        // checked before the cast, which would turn 256 into 0.
        if (multiplicity < 0 || multiplicity > 255) {
            stream.FailCorrupt("NURBS knot multiplicity", std::to_string(multiplicity),
                               "is not within 0..255");
            break;
        }
        knots.push_back(value);
        multiplicities.push_back(static_cast<std::uint8_t>(multiplicity));
        sum += static_cast<std::uint32_t>(multiplicity);
    }
    // The knot vector written out in full needs points + degree + 1 entries: 4 points of degree 3
    // need 8, as two end knots of multiplicity 4 give.
    if (!stream.Failed() && sum != std::uint64_t(pointCount) + degree + 1) {
        stream.FailCorrupt("NURBS knot multiplicity sum", std::to_string(sum),
                           "differs from points + degree + 1 = " +
                               std::to_string(std::uint64_t(pointCount) + degree + 1));
    }
    if (stream.Failed()) return stream.Status();

    m_degree = static_cast<std::uint8_t>(degree);
    m_rational = rational;
    m_periodic = periodic;
    m_closed = closed;
    m_points.swap(points);
    m_weights.swap(weights);
    m_knots.swap(knots);
    m_multiplicities.swap(multiplicities);
    // Both calls must follow the swaps: whatever was derived from the former knots and points no
    // longer fits.
    KnotsChanged();
    DropCaches();
    return kitNoError;
}
