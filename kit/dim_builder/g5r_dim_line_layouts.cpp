#include "kit/dim_builder/g5r_dim_line_layouts.h"

#include <cmath>

#include "kit/annotations/kit_leader.h"
#include "kit/dim_builder/g5r_dim_v4_lines.h"
#include "kit/drawings/g5r_dimension_records.h"
#include "kit/text/g5r_leaders.h"
#include "kit/text/g5r_text_state.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTolerance = 1e-8;
// A text point this near a line end takes no leader from that end.
constexpr double kLeaderEndTolerance = 1e-5;
// Width and height of every terminator of these leaders.
constexpr double kTerminatorSize = 1.0;

const Kit_pnt kZ(0.0, 0.0, 1.0);

Kit_pnt Unit(Kit_pnt v)
{
    v.Normalize();
    return v;
}

// The funnel of the current record, with the view scale it is drawn at.
struct Funnel {
    double depth = 0.0;   // along the line
    double angle = 0.0;   // degrees
    double height = 0.0;  // sideways
    std::uint32_t mode = 0;
    std::int32_t side = 0;  // 0 first extension line, 1 second, 2 both
    bool onExtensionLines = false;
    double scale = 1.0;
};

Funnel CurrentFunnel()
{
    Funnel f;
    f.scale = g5r_drw_get_view_scale();
    if (const g5r_DimensionRecord* record = g5r_dim_current_record()) {
        f.depth = record->funnel.real1;
        f.angle = record->funnel.real0;
        f.height = record->funnel.real2;
        f.mode = record->funnel.int0;
        f.side = record->funnel.int1;
        f.onExtensionLines = record->extLineFlag != 0;
    }
    return f;
}

int Terminator(std::int32_t symbol)
{
    int terminator = 0;
    g5r_terminator_type_from_symbol(symbol, terminator);
    return terminator;
}

Kit_tab<Kit_pnt> Points(std::initializer_list<Kit_pnt> points)
{
    Kit_tab<Kit_pnt> table;
    for (const Kit_pnt& p : points) table.push_back(p);
    return table;
}

// [measured point, the gap along the line, the line end plus the overrun].
bool ExtensionLine(const Kit_pnt& measured, const Kit_pnt& end, double gap, double overrun,
                   Kit_tab<Kit_pnt>& line)
{
    const Kit_pnt along = end - measured;
    if (along.Norm() <= kTolerance) return false;
    const Kit_pnt e = Unit(along);
    line = Points({measured, measured + e * gap, end + e * overrun});
    return true;
}

}  // namespace

Kit_StatusValue g5r_dim_extension_line_layout(g5r_AnnotTextRecord record, Kit_tab<Kit_pnt>& first,
                                              Kit_tab<Kit_pnt>& second)
{
    first.clear();
    second.clear();
    const Funnel funnel = CurrentFunnel();
    if (record.showExtLine1 != 0 &&
        ExtensionLine(record.point0, record.point3, record.extLineLength3, record.extLineLength5,
                      first)) {
        if (funnel.onExtensionLines && (funnel.side == 0 || funnel.side == 2))
            g5r_dim_add_funnel(first, +1);
    }
    if (record.showExtLine2 != 0 &&
        ExtensionLine(record.point1, record.point4, record.extLineLength4, record.extLineLength6,
                      second)) {
        if (funnel.onExtensionLines && (funnel.side == 1 || funnel.side == 2))
            g5r_dim_add_funnel(second, -1);
    }
    return 0;
}

int g5r_dim_add_funnel(Kit_tab<Kit_pnt>& polyline, int side)
{
    const std::uint32_t n = polyline.size();
    if (n < 2) return -1001;
    const Funnel f = CurrentFunnel();
    const double s = side;
    const double sigma = f.scale;
    const Kit_pnt end = polyline[n - 1];
    const Kit_pnt e = Unit(end - polyline[0]);
    const Kit_pnt h = Unit(e.Cross(kZ));
    // The slant's run along the line; an angle of -90 degrees has none to
    // offer (a division by zero), and the line stays as it is.
    const double k = f.height / std::tan(f.angle * kPi / 180.0 + kPi / 2.0);
    if (!std::isfinite(k)) return -1;
    const Kit_pnt corner = end - e * (sigma * f.depth) - h * (sigma * s * f.height);
    const Kit_pnt leave = corner + e * (sigma * k) + h * (sigma * s * f.height);
    const Kit_pnt tail = end - h * (sigma * s * f.height);
    polyline.resize(n - 1);
    polyline.push_back(leave);
    polyline.push_back(corner);
    polyline.push_back(tail);
    return 0;
}

Kit_StatusValue g5r_dim_dimension_line_layout(g5r_AnnotTextRecord record,
                                              const Kit_pnt& textRefPoint,
                                              const Kit_pnt& textDirection, double width, int code,
                                              Kit_SmartPtr<Kit_Leader>& leader1,
                                              Kit_SmartPtr<Kit_Leader>& leader2)
{
    leader1.Clear();
    leader2.Clear();
    const int t1 = Terminator(record.lineInt0);
    const int t2 = Terminator(record.lineInt2);
    const Kit_pnt& R = textRefPoint;
    const Kit_pnt& F = textDirection;
    const double half = width / 2.0;
    const bool sameEnds = record.point3 == record.point4;

    if (code == 100 || (code == 103 && !sameEnds)) {
        const Kit_pnt m = F.Cross(kZ);
        Kit_pnt o;
        Kit_IntersectLines2D(o, R, m, record.point3, F);
        const Kit_tab<Kit_pnt> P = Points({record.textPoint, o + F * half, o - F * half});
        const Funnel funnel = CurrentFunnel();
        const Kit_pnt delta = F * (funnel.scale * funnel.height);
        // The ends step along the text direction by the funnel height, one
        // way in mode 0 and the other way in any other mode.
        const double sign = funnel.mode == 0 ? 1.0 : -1.0;
        Kit_pnt A = record.point3;
        Kit_pnt B = record.point4;
        if (funnel.side == 0 || funnel.side == 2) A = A + delta * sign;
        if (funnel.side == 1 || funnel.side == 2) B = B - delta * sign;
        leader1 = Kit_Leader::Create(kTerminatorSize, kTerminatorSize, A, t1, P);
        leader2 = Kit_Leader::Create(kTerminatorSize, kTerminatorSize, B, t2, P);
    } else if (code == 103) {
        // Both ends on one point: the line runs across the extension line.
        const Kit_pnt m = Unit(record.point3 - record.point0);
        const Kit_pnt across = m.Cross(kZ);
        Kit_pnt o;
        Kit_IntersectLines2D(o, R, m, record.point3, across);
        leader1 = Kit_Leader::Create(kTerminatorSize, kTerminatorSize, record.point3, t1,
                                     Points({o + across * half, o - across * half}));
        leader2 = Kit_Leader::Create(kTerminatorSize, kTerminatorSize, record.point4, t2,
                                     Points({o - across * half, o + across * half}));
    } else if (code == 104) {
        Kit_pnt K;
        Kit_IntersectLines2D(K, record.point0, record.point3 - record.point0, record.point1,
                             record.point4 - record.point1);
        const double r = (K - record.point3).Norm();
        // The first slot belongs to the second end.
        leader1 = Kit_Leader::CreateWithArrow(kTerminatorSize, kTerminatorSize, record.point4, r,
                                              t2, record.textPoint, K, 0);
        leader2 = Kit_Leader::CreateWithArrow(kTerminatorSize, kTerminatorSize, record.point3, r,
                                              t1, record.textPoint, K, 1);
    } else if (code == 109 || code == 200) {
        const Kit_tab<Kit_pnt> P = Points({record.textPoint});
        if ((record.point3 - record.textPoint).Norm() > kLeaderEndTolerance)
            leader1 = Kit_Leader::Create(kTerminatorSize, kTerminatorSize, record.point3, t1, P);
        if ((record.point4 - record.textPoint).Norm() > kLeaderEndTolerance)
            leader2 = Kit_Leader::Create(kTerminatorSize, kTerminatorSize, record.point4, t2, P);
    } else if (code == 114) {
        return g5r_dim_annot_two_leaders(record, R, Kit_vec(F), width, leader1, leader2);
    }
    return 0;
}
