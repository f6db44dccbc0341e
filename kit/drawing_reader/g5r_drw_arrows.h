#pragma once
// Free arrows and leaders of a drawing view ("DrwArrow", "DftArrow",
// "MarkupArrow", "DrwLeader"): as leader records in the view, and as one
// symbol with a leader for the annotation dispatcher. An arrow is a
// polyline whose last point is the tip, optionally turned about the tip.

#include <vector>

#include "kit/annotations/kit_annotation.h"
#include "kit/annotations/kit_view.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

struct g5r_SpecObject;
struct St_kind_select;

// Adds one leader record per arrow of the dress-up's "DrwArrowList" that is
// shown and built. Always 0.
Kit_StatusValue g5r_drw_read_arrows(const g5r_SpecObject* dressUp,
                                    const Kit_SmartPtr<Kit_View>& view);
// A geometric-set record holding the arrow's leader record (kind 816). 1
// when built (out is then the caller's), else 0 and out null. `first`, when
// given, receives the arrow's first point.
int g5r_drw_build_arrow_record(const g5r_SpecObject* arrow, St_kind_select*& out, Kit_pnt* first);
// A symbol carrying the arrow's leader: 0 when built, -1 for an object
// that is neither an arrow nor a leader or that has no points.
Kit_StatusValue g5r_drw_build_arrow(const g5r_SpecObject* arrow, Kit_SmartPtr<Kit_2dEntity>& out,
                                    Kit_pnt* first);
// The points of a plain arrow, tip last: "XList"/"YList" read backwards,
// else ("XBottom", "YBottom") then ("XHead", "YHead"). 0; count 0 when the
// arrow has no complete points.
Kit_StatusValue g5r_drw_read_arrow_points(const g5r_SpecObject* arrow, std::vector<double>& x,
                                          std::vector<double>& y, int& count);
// The two points of a markup arrow (head, then head plus length) and the
// angle by which it turns about its tip. 0.
Kit_StatusValue g5r_drw_read_markup_arrow(const g5r_SpecObject* arrow, std::vector<double>& x,
                                          std::vector<double>& y, int& count, double& angle);
// Registers g5r_drw_build_arrow as the builder of the dispatcher's arrow
// row. Safe to call again.
void g5r_drw_register_arrow_builder();

// Markup arrows keep their head and length in thousandths of a millimetre
// and their angle in degrees scaled once more by 180/pi.
inline constexpr double g5r_kMarkupLengthUnit = 1000.0;
double g5r_drw_markup_angle(double stored);
