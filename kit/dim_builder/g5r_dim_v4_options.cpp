// The layout options step of the V4 line layouts and the direction and
// anchor rules it is made of; the length scaling and the kind fix-up the
// merge runs before any layout.

#include <cmath>

#include "kit/base/kit_entity.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_val.h"
#include "kit/dim_builder/g5r_dim_v4_element_view.h"
#include "kit/dim_builder/g5r_dim_v4_layout.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/text/g5r_text_state.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const Kit_vec kZ(0.0, 0.0, 1.0);

// The sheet's X axis in model coordinates: the model X axis turned by minus
// the view angle.
Kit_vec sheet_x_axis()
{
    const double theta = g5r_drw_view_angle();
    return Kit_vec(std::cos(-theta), std::sin(-theta), 0.0);
}

// The anchor code of a text box mirrored across its vertical axis, and
// whether the text direction turns round with it.
void mirror_anchor(int& anchor, Kit_vec& x)
{
    switch (anchor) {
        case 0:
        case 3:
        case 6:
            anchor += 2;
            x = -x;
            break;
        case 1:
        case 4:
        case 5:
        case 7:
            x = -x;
            break;
        default:  // 2 and anything above 7 keep both
            break;
    }
}

}  // namespace

g5r_V4Element& g5r_dim_scale_lengths(g5r_V4Element& element, double factor)
{
    g5r_DimV4View e(element);
    double* lengths[] = {
        &e.blanking1,    &e.blanking2,          &e.overrun1,           &e.overrun2,
        &e.leaderLength, &e.textShift,          &e.textVerticalOffset, &e.jogShift,
        &e.jogDepth,     &e.outsideArrowLength, &e.leaderFirstLength,  &e.auxLength1,
        &e.auxLength2,   &e.terminatorSize[0],  &e.terminatorSize[1],  &e.terminatorSize[2]};
    for (double* length : lengths) *length *= factor;
    return element;
}

int g5r_dim_kind_fixup(g5r_V4Element& element)
{
    g5r_DimV4View e(element);
    if (e.subKind != 2) return 0;
    e.dimKind = 3;
    return 1;
}

Kit_vec g5r_dim_offset_direction(const g5r_V4Element& element, const Kit_vec& V, int mode)
{
    g5r_DimV4ConstView e(element);
    if (e.cumulated || mode == 1) return kZ.Cross(V);
    if (mode == 0) return V.Cross(kZ);
    if (mode != -1) return Kit_vec();
    if (e.dimKind != 1) return kZ.Cross(V);
    // The part of (line end - measured point) across V: from the measured
    // point towards the dimension line.
    const Kit_vec d = e.lineEnd1 - e.attachPoint1;
    Kit_vec n = V.Cross(d).Cross(V);
    n.Normalize();
    return n;
}

Kit_vec g5r_dim_text_direction(const g5r_V4Element& element, const Kit_vec& V, const Kit_vec& Q,
                               int reference, int mode, double angle, int perpMode)
{
    Kit_vec r;
    if (reference == 0)
        r = sheet_x_axis();
    else if (reference == 1)
        r = Kit_vec(1.0, 0.0, 0.0);
    else if (reference == 2)
        r = Q;
    if ((reference == 0 || reference == 1) && r.Dot(V) < 0.0) r = -r;

    double alpha = 0.0;
    switch (mode) {
        case 1:
            alpha = kPi / 2.0;
            break;
        case 2:
            if (r.Dot(V) < 0.0) r = -r;
            break;
        case 3:
            r = kZ.Cross(r);
            if (r.Dot(V) < 0.0) r = -r;
            break;
        case 4:
            alpha = angle;
            break;
        default:
            break;
    }
    return r * std::cos(alpha) + g5r_dim_offset_direction(element, r, perpMode) * std::sin(alpha);
}

void g5r_dim_orient_offset_up(const g5r_V4Element& element, Kit_vec& N)
{
    g5r_DimV4ConstView e(element);
    if (e.orientRef == 2 && e.orientMode == 1) return;
    const Kit_vec h = sheet_x_axis();
    const Kit_vec u = kZ.Cross(h);
    if (N.Dot(u) <= 0.0) N = -N;
    // Along the sheet's X axis the first turn cannot decide: point left.
    if ((N - h).SquareNorm() < 1e-5) N = -N;
}

int g5r_dim_text_anchor(const Kit_vec& V, int alignment, int positionKind)
{
    if (positionKind == 0) return g5r_dim_anchor_from_direction(V, alignment);
    if (positionKind == 3 && alignment >= 1 && alignment <= 3) return alignment - 1;
    if (positionKind == 2 && alignment == 1) return 3;
    if (positionKind == 2 && alignment == 3) return 5;
    return 4;
}

int g5r_dim_anchor_from_direction(const Kit_vec& V, int alignment)
{
    if (alignment == 2) return 4;
    // A zero direction has no angle.
    if (V.SquareNorm() <= 1e-16) return 4;
    const double phi =
        g5r_dim_polar_angle(Kit_pnt(), Kit_vec(1.0, 0.0, 0.0), Kit_vec(0.0, 1.0, 0.0), V);
    if (!std::isfinite(phi)) return 4;
    if (phi > 0.785398163397448 && phi <= 2.356194490192345) return 1;
    if (phi > 2.356194490192345 && phi <= 3.9269908169872414) return 5;
    if (phi > 3.9269908169872414 && phi <= 5.497787143782138) return 7;
    return 3;
}

double g5r_dim_polar_angle(const Kit_pnt& origin, const Kit_vec& X, const Kit_vec& Y,
                           const Kit_pnt& W)
{
    Kit_transfo placement(X, Y, X.Cross(Y), origin, 1.0);
    // A flat frame gives no coordinates.
    if (placement.invert() != 0) return 0.0;
    const Kit_pnt p = Kit_transfo::applyToPoint(placement, W);
    if (p.x == 0.0) {
        if (p.y > 0.0) return kPi / 2.0;
        if (p.y < 0.0) return 3.0 * kPi / 2.0;
        return 0.0;  // the origin itself
    }
    double phi = std::atan(p.y / p.x);
    if (p.x < 0.0) phi += kPi;
    if (phi < 0.0) phi += 2.0 * kPi;
    return phi;
}

void g5r_dim_set_layout_options(const g5r_V4Element& element, const Kit_pnt& P, const Kit_vec& V,
                                Kit_SmartPtr<Kit_Dimension>& slot)
{
    g5r_DimV4ConstView e(element);
    const double sigma = g5r_drw_get_view_scale();

    Kit_vec n = g5r_dim_offset_direction(element, V, -1);
    g5r_dim_orient_offset_up(element, n);
    const Kit_pnt m = P + n * e.textVerticalOffset;

    const int alignment = e.textAnchorMode == 1 ? 0 : e.textAlignment;
    int anchor = g5r_dim_text_anchor(V, alignment, e.textPositionKind);
    Kit_vec x = g5r_dim_text_direction(element, V, V, e.orientRef, e.orientMode, e.orientAngle, 1);

    // Line and offset forming a left-handed frame: the box is mirrored.
    if (V.Cross(n).z < 0.0) mirror_anchor(anchor, x);

    // A text never runs leftwards on the sheet, and a vertical one reads
    // upwards.
    const double theta = g5r_drw_view_angle();
    const double sx = x.x * std::cos(theta) - x.y * std::sin(theta);
    const double sy = x.x * std::sin(theta) + x.y * std::cos(theta);
    if (sx < -1e-6 || (sx < 1e-6 && sy < 0.0)) x = -x;

    if (!slot) return;
    Kit_SmartPtr<Kit_Info> info = slot->info();
    if (!info) {
        info = Kit_Info::create();
        slot->GetRecord()->info = info;
    }
    info->SetValue("__kitf_center", Kit_Val(m));
    info->SetValue("__kitf_x", Kit_Val(x));
    info->SetValue("__kitf_fpos", Kit_Val(anchor));
    if (e.framed) info->SetValue("__kitf_frame", Kit_Val(e.textVerticalOffset));
    if (e.textPositionKind != 0) info->SetValue("__kitf_active_prolonge", Kit_Val(0));
    if (e.lineRemovalMode == 2) info->SetValue("__kitf_active_removelines", Kit_Val(0));
    if (!e.noAutoMove && !e.onLeader && !e.textOffLine) {
        info->SetValue("__kitf_active_autotextiftoosmall", Kit_Val(e.minTextClearance * sigma));
        info->SetValue("__kitf_active_iftoosmall_sensout", Kit_Val(static_cast<int>(e.textSide)));
    }
    info->SetValue("__kitf_DualValPosition", Kit_Val(static_cast<int>(e.dualValuePosition)));
    if (e.cumulated) {
        info->SetValue("__kitf_active_cumulate_replace_xdir", Kit_Val(V));
        info->SetValue("__kitf_active_cumulate_replace_ydir", Kit_Val(n));
    }
    info->SetValue("__kitf_normtype", Kit_Val(static_cast<int>(e.normType)));
    info->SetValue("SemanticTextVerticalOffSet", Kit_Val(e.textVerticalOffset));
    info->SetValue("SemanticTextRefPoint", Kit_Val(P));
    if (e.fakeDimension) info->SetValue("HasFakeDim", Kit_Val(1));
}
