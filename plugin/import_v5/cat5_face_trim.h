// The trim builder of one face: samples the face's loops in the parameter
// space of the host base surface within a chordal tolerance, keeps the
// number of points within the host's limits and packs the trim buffer. It
// is also the translation context of the face's surface.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "kit/base/kit_smartptr.h"
#include "kit/records/st_curve_records.h"
#include "platform/host/host_records.h"
#include "plugin/import_v5/cat5_curve_sampling.h"
#include "plugin/import_v5/cat5_face_reference.h"
#include "plugin/shell/mc_tools.h"

class Kit_Coedge;
class Kit_Curve;
class Kit_Face;
class Kit_Loop;
class Kit_Surface;
struct St_curve_bounded_surface;

constexpr int kTrimPointsEnlarge = 20000;
constexpr int kTrimPointsRefused = 30000;
// Circle steps of one edge beyond which the tolerance is not followed.
constexpr int kMaxCircleSteps = 20000;

// The parameters at which an edge curve is sampled (tolerance in mm).
std::vector<double> cat5_SampleEdgeParams(const Kit_SmartPtr<Kit_Curve>& curve, double tolerance);

// The trim points of one coedge and where they begin and end on the surface.
struct Cat5TrimRun {
    Cat5TrimPoints uv;
    std::array<double, 3> first{}, last{};
};

// Turns the runs of a loop's coedges, in loop order, so that each begins
// where the one before it ends; runs whose ends meet neither way, or
// either way, stay as they are.
void cat5_ChainTrimRuns(std::vector<Cat5TrimRun>& runs);

namespace mc {

class CDomain {
public:
    struct DomainException {};

    void SetDomain(double u0, double u1, double v0, double v1);
    bool GetDomain(double* u0, double* u1, double* v0, double* v1) const;

    // Build and catch the builder's failures; the status tells the outcome.
    void TryBuild(const Kit_SmartPtr<Kit_Face>& face, double tolerance_host);
    // The same for a face record, whose loops are composite curves of
    // parameter-space segments.
    void TryBuildFromRecordFace(const St_curve_bounded_surface* face, double tolerance_host);
    // False when the build failed, is not done or holds too many points.
    bool GetTrimData(std::vector<std::uint8_t>* buffer, int* points, int* boundaries) const;
    // Why GetTrimData gives nothing, for the log.
    const char* FailureText() const;

    void CopyFrom(const CDomain& other);
    void CopyResultFrom(const CDomain& other) { *this = other; }

    int status = 0;
    bool exchange = false;
    bool normalise = false;
    db_list_ent_type* base = nullptr;
    Cat5FaceReference reference;
    bool reference_filled = false;

    const Cat5TrimPoints& TrimPoints() const { return m_points; }
    const Cat5Boundaries& Boundaries() const { return m_boundaries; }
    double ToleranceHost() const { return m_tolerance.GetHostUnits(); }

private:
    struct Sample {
        double t = 0;
        double uv[3] = {0, 0, 0};
        double p[3] = {0, 0, 0};
    };

    [[noreturn]] void Fail(int code);
    // The map from the face's parameters to the host surface's: exchanged
    // when the host runs them the other way, the first scaled to [0, 1]
    // when normalised.
    void PrepareParameterMap();
    std::pair<double, double> ToHostUV(double u, double v) const;
    void ReadBaseRecord();
    // Enlarges the tolerance while a face asks for too many points.
    void LimitPoints(const std::function<void()>& resample);
    void BuildFromRecordFace(const St_curve_bounded_surface* face);
    void SampleRecordLoops(const St_curve_bounded_surface* face);
    void AddRecordLoop(const St_composite_curve* loop);
    void AddRecordCurve(const St_curve_entity* curve);
    void AddUVPolyline(const St_polyline& polyline);
    void Build(const Kit_SmartPtr<Kit_Face>& face);
    void SampleLoops(const Kit_SmartPtr<Kit_Face>& face);
    void AddLoop(const Kit_SmartPtr<Kit_Loop>& loop);
    void AddCoedge(const Kit_SmartPtr<Kit_Coedge>& coedge, const Kit_SmartPtr<Kit_Curve>& pcurve,
                   Cat5TrimRun& run, bool backwards);
    // True when the p-curve, run from p0 to p1, goes the other way round
    // from its edge run from e0 to e1 (both held on the face's surface).
    bool RunsAgainstEdge(Kit_Curve& edge, double e0, double e1, Kit_Curve& pcurve, double p0,
                         double p1) const;
    Sample EvalSample(Kit_Curve& pcurve, double t);
    void RefineSpan(Kit_Curve& pcurve, const Sample& a, const Sample& b, int depth,
                    Cat5TrimPoints& list);
    void Finish();

    double m_domain[4] = {0, 0, 0, 0};
    bool m_domainSet = false;
    bool m_built = false;
    double m_offset = 0;
    double m_end = 0;
    double m_range = 1;
    CLengthMM m_tolerance;
    ent m_baseRecord{};
    Cat5TrimPoints m_points;
    Cat5Boundaries m_boundaries;
    int m_loopCount = 0;
    // Consecutive points closer than this in both (host) parameters are one.
    double m_sameUV = 0.01;
    // The face's surface while its loops are sampled.
    Kit_Surface* m_surface = nullptr;
};

}  // namespace mc
