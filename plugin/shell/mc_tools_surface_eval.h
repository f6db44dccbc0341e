#pragma once
// Evaluation of host surfaces for the trimming numerics: the point with its
// unit normal, and the surface-evaluator interface the samplers call.

#include "platform/host/host_records.h"

// An evaluator of a surface at a parameter pair.
class ISurfEval {
public:
    virtual ~ISurfEval();
    // uv holds (u, v) and one spare value; point receives x, y, z.
    virtual void Eval(const double uv[3], double point[3]) = 0;
};

// The point and unit normal at (u, v), and, when derivatives is not null,
// the partial derivatives in u then v (six doubles). Where Su x Sv vanishes
// the evaluation moves 0.001 towards the middle of the domain in u and v.
// The normal is reversed for a surface flagged reversed. Returns |Su x Sv|
// before normalising, or -1 (outputs untouched) when the host cannot
// evaluate the surface.
double mc_EvalSurfNormal(const surf_type* surface, const double uv[2], double point[3],
                         double normal[3], double* derivatives);

// The surface evaluator over a host surface record, which must outlive it.
class MCSurfEval : public ISurfEval {
public:
    explicit MCSurfEval(const surf_type* surface) : m_surface(surface) {}
    // The point of mc_EvalSurfNormal; the point is left as given when the
    // surface does not evaluate.
    void Eval(const double uv[3], double point[3]) override;

private:
    const surf_type* m_surface;
};
