// Streaming of NURBS surfaces: after the surface record, the degrees, the
// rational flag, six counts (U and V points, weight rows and columns, U and
// V knots), the points row by row, the weights, then each distinct knot
// value with its multiplicity, U first.

#include <cmath>
#include <string>

#include "kit/base/kit_stream.h"
#include "kit/curves/kit_curve.h"
#include "kit/surfaces/kit_nurbssurface.h"

// The base class's part of the record comes first, and its failure ends the call before any NURBS
// data is touched.
Kit_ErrorStatus Kit_NurbsSurface::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Surface::Serialize(stream);
    if (status != kitNoError) return status;
    return SerializeRecord(stream);
}

namespace {

// One direction's knots read back: checked values and multiplicities.
bool ReadKnots(Kit_Stream& stream, std::uint32_t count, std::uint64_t expectedSum,
               const char* direction, std::vector<double>& values,
               std::vector<std::uint8_t>& multiplicities)
{
    // Summed in 64 bits, so a large count of multiplicities up to 255 cannot wrap round to the
    // expected value.
    std::uint64_t sum = 0;
    for (std::uint32_t i = 0; i < count && !stream.Failed(); ++i) {
        double value = 0.0;
        std::int32_t multiplicity = 0;
        stream.Serialize8(value);
        stream.Serialize4(multiplicity);
        if (stream.Failed()) return false;
        const std::string field = std::string("NURBS surface ") + direction;
        // The stream holds 32 bits but the surface keeps one byte, so the range is checked before
        // the narrowing below; 256 would otherwise be stored as 0.
        if (multiplicity < 1 || multiplicity > 255) {
            stream.FailCorrupt((field + " knot multiplicity").c_str(), std::to_string(multiplicity),
                               "is not within 1..255");
            return false;
        }
        // Equal neighbours pass; only a decrease is refused. The finite test has to be there for
        // NaN, which compares false with everything and would slip through the order check.
        if (!std::isfinite(value) || (!values.empty() && value < values.back())) {
            stream.FailCorrupt((field + " knot").c_str(), std::to_string(value),
                               "is not finite or decreases");
            return false;
        }
        values.push_back(value);
        multiplicities.push_back(static_cast<std::uint8_t>(multiplicity));
        sum += static_cast<std::uint32_t>(multiplicity);
    }
    if (stream.Failed()) return false;
    // Every knot counted with its multiplicity must match the net: 5 points of degree 3 need a sum
    // of 9, for instance 4 + 1 + 4.
    if (sum != expectedSum) {
        stream.FailCorrupt(
            (std::string("NURBS surface ") + direction + " multiplicity sum").c_str(),
            std::to_string(sum),
            "differs from points + degree + 1 = " + std::to_string(expectedSum));
        return false;
    }
    return true;
}

}  // namespace

// Serves both writing and reading. The header goes through locals that start with the members'
// values: writing sends them out, reading overwrites them. When reading, the members are replaced
// only after the whole record has passed its checks, so a corrupt stream leaves the surface as it
// was.
Kit_ErrorStatus Kit_NurbsSurface::SerializeRecord(Kit_Stream& stream)
{
    std::int32_t uDegree = m_uDegree, vDegree = m_vDegree;
    std::uint8_t rational = m_rational;
    std::uint32_t uCount = m_uCount;
    // A net without U rows is written as 0 x 0, whatever V count is stored.
    std::uint32_t vCount = m_uCount == 0 ? 0 : m_vCount;
    // An absent weight table is recorded as 0 x 0, which is how the reader knows that no weights
    // follow.
    std::uint32_t weightRows = m_weights.empty() ? 0 : uCount;
    std::uint32_t weightColumns = m_weights.empty() ? 0 : vCount;
    std::uint32_t uKnotCount = m_uKnots.size(), vKnotCount = m_vKnots.size();
    stream.Serialize4(uDegree);
    stream.Serialize4(vDegree);
    stream.Serialize1(rational);
    stream.Serialize4(uCount);
    stream.Serialize4(vCount);
    stream.Serialize4(weightRows);
    stream.Serialize4(weightColumns);
    stream.Serialize4(uKnotCount);
    stream.Serialize4(vKnotCount);

    if (stream.IsWriting()) {
        for (Kit_pnt& p : m_points) Kit_SerializePoint(stream, p);
        for (double& w : m_weights) stream.Serialize8(w);
        // The multiplicity is widened to 32 bits through a local, since the knots are stored as
        // pairs of an 8-byte value and a 4-byte count and ReadKnots expects exactly that.
        auto knots = [&](std::vector<double>& values, std::vector<std::uint8_t>& mults) {
            for (std::size_t i = 0; i < values.size(); ++i) {
                std::int32_t m = mults[i];
                stream.Serialize8(values[i]);
                stream.Serialize4(m);
            }
        };
        knots(m_uKnots, m_uMultiplicities);
        knots(m_vKnots, m_vMultiplicities);
        return stream.Status();
    }

    if (stream.Failed()) return stream.Status();
    // Multiplied in 64 bits: 65536 x 65536 would be 0 in 32 bits and pass for a small net.
    const std::uint64_t points = std::uint64_t(uCount) * vCount;
    // The checks form one chain, so only the first mismatch is reported and later ones can build
    // on it; the knot limits, for example, use counts and degrees already found in range.
    if (uDegree < 1 || uDegree > 255 || vDegree < 1 || vDegree > 255) {
        stream.FailCorrupt("NURBS surface degree",
                           std::to_string(uDegree) + " x " + std::to_string(vDegree),
                           "is not within 1..255");
    } else if (uCount == 0 || vCount == 0 || points > kKitMaxStreamCount) {
        stream.FailCorrupt("NURBS surface point counts",
                           std::to_string(uCount) + " x " + std::to_string(vCount),
                           "are 0 or exceed " + std::to_string(kKitMaxStreamCount) + " points");
    } else if (!((weightRows == 0 && weightColumns == 0) ||
                 (weightRows == uCount && weightColumns == vCount))) {
        stream.FailCorrupt("NURBS surface weight table",
                           std::to_string(weightRows) + " x " + std::to_string(weightColumns),
                           "differs from the control net " + std::to_string(uCount) + " x " +
                               std::to_string(vCount));
    } else if (uKnotCount < 2 || uKnotCount > std::uint64_t(uCount) + uDegree + 1) {
        stream.FailCorrupt("NURBS surface U knot count", std::to_string(uKnotCount),
                           "is not within 2..points + degree + 1");
    } else if (vKnotCount < 2 || vKnotCount > std::uint64_t(vCount) + vDegree + 1) {
        stream.FailCorrupt("NURBS surface V knot count", std::to_string(vKnotCount),
                           "is not within 2..points + degree + 1");
    }
    // The counts have to pass here before reserve is called below, so that a corrupt header cannot
    // ask for a huge allocation. A knot takes 12 bytes, 8 for its value and 4 for its
    // multiplicity.
    if (stream.Failed() || !stream.CheckCount(points, 24, "NURBS surface control points") ||
        !stream.CheckCount(weightRows == 0 ? 0 : points, 8, "NURBS surface weights") ||
        !stream.CheckCount(std::uint64_t(uKnotCount) + vKnotCount, 12, "NURBS surface knots")) {
        return stream.Status();
    }
    std::vector<Kit_pnt> net;
    std::vector<double> weights;
    net.reserve(points);
    for (std::uint64_t i = 0; i < points && !stream.Failed(); ++i) {
        Kit_pnt p;
        Kit_SerializePoint(stream, p);
        net.push_back(p);
    }
    // The weights follow the points in the same row order, one for each point, so the point count
    // also bounds this loop.
    for (std::uint64_t i = 0; weightRows != 0 && i < points && !stream.Failed(); ++i) {
        double w = 1.0;
        stream.Serialize8(w);
        weights.push_back(w);
    }
    std::vector<double> uKnots, vKnots;
    std::vector<std::uint8_t> uMults, vMults;
    // The order of the conditions is the order of the stream: the U knots must be consumed before
    // the V knots can be read.
    if (stream.Failed() ||
        !ReadKnots(stream, uKnotCount, std::uint64_t(uCount) + uDegree + 1, "U", uKnots, uMults) ||
        !ReadKnots(stream, vKnotCount, std::uint64_t(vCount) + vDegree + 1, "V", vKnots, vMults)) {
        return stream.Status();
    }

    // The degrees were checked to lie within 1..255, so the narrowing loses nothing. From here on
    // nothing can fail, and the members change together.
    m_uDegree = static_cast<std::uint8_t>(uDegree);
    m_vDegree = static_cast<std::uint8_t>(vDegree);
    m_rational = rational;
    m_uCount = static_cast<int>(uCount);
    m_vCount = static_cast<int>(vCount);
    m_points.swap(net);
    m_weights.swap(weights);
    m_uKnots.swap(uKnots);
    m_vKnots.swap(vKnots);
    m_uMultiplicities.swap(uMults);
    m_vMultiplicities.swap(vMults);
    m_sourceType = kClassId;
    // Closedness and cached data belonged to the previous geometry, so neither may outlive the
    // swap.
    m_uClosed = kFlagUnknown;
    m_vClosed = kFlagUnknown;
    ClearCache();
    return kitNoError;
}
