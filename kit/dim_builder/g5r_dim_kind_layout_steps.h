#pragma once
// Small steps shared by the radius, diameter, angular and chamfer layouts:
// planar vector helpers, the creation of an empty dimension, the addition
// of a leader with its polyline, and the writing of a work key into the
// dimension's attributes. Internal to those layouts.

#include <cmath>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_leader.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_val.h"
#include "kit/v4data/g5r_v4_element.h"

namespace g5r_dim_kind_steps {

// The unit vector of v; v unchanged when it is 1e-8 long or shorter.
inline Kit_vec Unit(const Kit_pnt& v)
{
    Kit_vec u(v);
    u.Normalize();
    return u;
}

// Z x v and v x Z, Z = (0, 0, 1).
inline Kit_vec ZCross(const Kit_pnt& v) { return Kit_vec(-v.y, v.x, 0.0); }
inline Kit_vec CrossZ(const Kit_pnt& v) { return Kit_vec(v.y, -v.x, 0.0); }

inline Kit_pnt Middle(const Kit_pnt& a, const Kit_pnt& b) { return (a + b) * 0.5; }

// cos(angle) u + sin(angle) n.
inline Kit_vec Turn(const Kit_vec& u, const Kit_vec& n, double angle)
{
    return Kit_vec(u * std::cos(angle) + n * std::sin(angle));
}

// The ratio of the two legs of a foreshortened radius's jog. TODO(dim
// element view): the element view names no field for it; the decoded real
// after the jog angle in the radius option group holds it until the view
// does.
inline double& RadiusJogFactor(g5r_V4Element& element) { return element.k4Real2; }
inline double RadiusJogFactor(const g5r_V4Element& element) { return element.k4Real2; }

// A length taken back out of the view scale it was multiplied by; a scale
// of zero or one that is not a number leaves the length as it is.
double Unscaled(double length);

// A new dimension of the element's kind, without texts, in the slot.
void CreateDimension(Kit_SmartPtr<Kit_Dimension>& slot, int kind);

// Adds the leader with the polyline (none when empty) to the dimension in
// the slot; nothing without a dimension or a leader.
void AddLeader(Kit_SmartPtr<Kit_Dimension>& slot, const Kit_SmartPtr<Kit_Leader>& leader,
               const Kit_tab<Kit_pnt>& polyline);

// The number of geometry entities (leaders) of the dimension in the slot.
int LeaderCount(const Kit_SmartPtr<Kit_Dimension>& slot);

// Writes the key into the dimension's attributes, giving it attributes
// first when it has none; nothing with an empty slot.
void SetKey(Kit_SmartPtr<Kit_Dimension>& slot, const char* key, const Kit_Val& value);

}  // namespace g5r_dim_kind_steps
