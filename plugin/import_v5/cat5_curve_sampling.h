// Sampling of curves and parameter-space polylines so that the spacing of
// the samples follows the curvature within a chordal tolerance, and the
// merge of trim loops that start at the same point.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "kit/base/kit_smartptr.h"
#include "kit/curves/kit_curve.h"

class ISurfEval;
class Kit_Curve;

// An evaluator of a curve at a parameter.
class ICurveEval {
public:
    virtual ~ICurveEval();
    virtual void EvalWithTangent(double t, double point[3], double derivative[3]) = 0;
    virtual void EvalPoint(double t, double point[3]) = 0;
};

class CatiaCurveEval : public ICurveEval {
public:
    explicit CatiaCurveEval(const Kit_SmartPtr<Kit_Curve>& curve) : m_curve(curve) {}
    void EvalWithTangent(double t, double point[3], double derivative[3]) override;
    void EvalPoint(double t, double point[3]) override;

private:
    Kit_SmartPtr<Kit_Curve> m_curve;
};

// The most samples one redistribution makes (a tolerance too small for the
// geometry asks for no more than this).
constexpr int kMaxRedistributedSamples = 30000;

struct Cat5SamplePoint {
    double p[3] = {0, 0, 0};
    double dir[3] = {0, 0, 1};
    double uv[2] = {0, 0};
};

// The redistribution of samples P with unit tangents T at tolerance tau.
std::vector<Cat5SamplePoint> cat_Redistribute(const std::vector<Cat5SamplePoint>& points,
                                              const std::vector<std::array<double, 3>>& tangents,
                                              double tolerance);
// Unit tangents of a polyline from its chords.
std::vector<std::array<double, 3>> cat_TangentsFromPoints(
    const std::vector<Cat5SamplePoint>& points);

void cat_SampleCurve(std::vector<double>& out, const std::vector<double>& in, ICurveEval& curve,
                     double tolerance);
// False (out untouched) when fewer than two distinct points remain or the
// result leaves the surface by more than the tolerance.
bool cat_SampleCurveOnSurface(std::vector<std::pair<double, double>>& out,
                              const std::vector<std::pair<double, double>>& in, ISurfEval& surface,
                              double tolerance);
bool cat_CheckChordalDeviation(const std::vector<Cat5SamplePoint>& points, double tolerance,
                               ISurfEval& surface);

// Trim loops: all points, then per loop (first index, distinct points - 1).
using Cat5TrimPoints = std::vector<std::pair<double, double>>;
using Cat5Boundaries = std::vector<std::pair<int, int>>;
void cat_ResampleCurve(Cat5TrimPoints& points, Cat5Boundaries& boundaries);
