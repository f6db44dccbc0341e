// The layouts of a dimension presented from its V4 element, one per kind:
// distance (straight, curved, cumulated, half), radius (straight or
// jogged, half), diameter, chamfer and angle (full or half). Each builds the
// extension lines, chooses the text anchor and direction, lays out the
// dimension-line branches and ends in Finish, directly or through one of
// the text endings (a leader of one or two segments, or a straight branch
// off the line).
#include <cmath>
#include <numbers>
#include <utility>

#include "kit/curves/kit_polyline.h"
#include "kit/dim_builder/g5r_dim_linear_layouts.h"
#include "kit/dim_builder/g5r_dim_presentation.h"
#include "kit/drawings/g5r_dim_geometry.h"
#include "kit/drawings/g5r_dim_geometry_functions.h"
#include "kit/text/g5r_text_state.h"

namespace {

// Normal of the drawing plane. kZ.Cross(V) turns V a quarter turn counter-clockwise, (1, 0, 0) to
// (0, 1, 0), while V.Cross(kZ) turns it clockwise; the sides and tangents below depend on which of
// the two is used.
const Kit_vec kZ(0.0, 0.0, 1.0);

Kit_vec Unit(Kit_vec v)
{
    v.Normalize();
    return v;
}

// Lengths stored scaled by the view scale, taken back to drawing units; a
// view scale of nothing leaves them as they are.
double Unscaled(double length)
{
    // At view scale 2 a stored length of 10 gives 5; a negative scale also turns the sign. The
    // bound of 1e-8 keeps the division away from zero.
    const double scale = g5r_drw_get_view_scale();
    return std::fabs(scale) > 1e-8 ? length / scale : length;
}

}  // namespace

// ---- Text endings.

namespace {

// The perpendicular of side mode m to V: 1 Z x V, 0 its opposite, -1 from
// the first measured point to the dimension line; made perpendicular to V
// and unit.
Kit_vec SidePerpendicular(const g5r_DimV4Fields& e, const Kit_vec& V, int m)
{
    Kit_vec N;
    if (m == 1)
        N = kZ.Cross(V);
    else if (m == 0)
        N = -kZ.Cross(V);
    else
        N = Kit_vec(e.attachPoint1, e.lineEnd1);
    // (V x N) x V equals N (V.V) - V (N.V), which takes out the part of N along V: V = (1, 0, 0)
    // and N = (3, 4, 0) give (0, 4, 0), then (0, 1, 0). N must not be parallel to V, or nothing is
    // left to normalise.
    return Unit(V.Cross(N).Cross(V));
}

}  // namespace

// Draws one segment from P, turned by angle from V towards the side perpendicular: angle 0 follows
// V, a quarter turn follows N. The text reads along the segment from its end B.
int g5r_DimPresentationBuilder::AddLeaderText(const Kit_pnt& P, const Kit_vec& V, int m,
                                              double angle, double length)
{
    const Kit_vec N = SidePerpendicular(*element, V, m);
    const Kit_vec t = V * std::cos(angle) + N * std::sin(angle);
    const Kit_pnt B = P + t * length;
    // AddPolyline2 stores its last point first, so the polyline runs P, B and P carries the
    // terminator of side 2, the leader's own. Group -1 attaches no extension line. The new element
    // is the last one, hence size - 1 below.
    AddPolyline2(2, -1, B, P, 1);
    return Finish(B, t, static_cast<int>(elements.size()) - 1, PlacementFlags(7));
}

// The first segment is built as in AddLeaderText; the second leaves its end B in the direction W
// that TextDirection derives from the leader's orientation fields. W is also the reading
// direction, so the text continues the second segment.
int g5r_DimPresentationBuilder::AddTwoSegmentLeaderText(const Kit_pnt& P, const Kit_vec& V, int m,
                                                        double angle, double length1,
                                                        double length2)
{
    const g5r_DimV4Fields& e = *element;
    const Kit_vec N = SidePerpendicular(e, V, m);
    const Kit_vec t = V * std::cos(angle) + N * std::sin(angle);
    const Kit_pnt B = P + t * length1;
    Kit_vec W;
    TextDirection(W, t, V, e.leaderOrientRef, e.leaderOrientMode, e.leaderOrientAngle, -1);
    const Kit_pnt E = B + W * length2;
    AddPolyline3(2, -1, E, B, P, 1);
    return Finish(E, W, static_cast<int>(elements.size()) - 1, PlacementFlags(7));
}

// Draws the straight piece from S, a point on or beyond the dimension line, to the text. With a
// valid index it lengthens that element, which must be a polyline ending at S; otherwise it adds a
// polyline without terminator or extension line. Either way Finish gets the index of the element
// that now ends at the text.
int g5r_DimPresentationBuilder::AddTextBranch(const Kit_pnt& S, const Kit_vec& V, double length,
                                              int index, int flags)
{
    const g5r_DimV4Fields& e = *element;
    Kit_vec r;
    TextDirection(r, V, V, e.offLineOrientRef, e.offLineOrientMode, e.offLineOrientAngle, -1);
    if (DimensionKindCode() == 1) {
        // An angle's branch points away from its centre.
        const Kit_pnt& K = e.arcCentre;
        // A positive product means that r leads towards the centre in this coordinate: K.x = 0,
        // S.x = 5 and r.x = -1 give 5, so r is turned round. Mode 2 tests x, mode 3 tests y.
        if (e.offLineOrientMode == 2 && (K.x - S.x) * r.x > 0.0) r = -r;
        if (e.offLineOrientMode == 3 && (K.y - S.y) * r.y > 0.0) r = -r;
    }
    const Kit_pnt E = S + r * length;
    // Callers pass the side code less one, so a text point between the ends, code 0, arrives as -1
    // and gets a polyline of its own.
    if (index < 0 || static_cast<std::uint32_t>(index) >= elements.size()) {
        AddPolyline2(-1, -1, E, S, 1);
        index = static_cast<int>(elements.size()) - 1;
    } else {
        elements[index].points.push_back(E);
    }
    return Finish(E, r, index, PlacementFlags(flags));
}

namespace {

// The text at the end of the element's leader from P along V: of two
// segments or of one.
int LeaderText(g5r_DimPresentationBuilder& builder, const Kit_pnt& P, const Kit_vec& V, int m)
{
    const g5r_DimV4Fields& e = *builder.element;
    if (e.twoSegmentLeader)
        return builder.AddTwoSegmentLeaderText(P, V, m, e.leaderAngle, e.leaderFirstLength,
                                               e.leaderLength);
    // leaderLength is the whole leader here; with two segments it is the second one and
    // leaderFirstLength the first.
    return builder.AddLeaderText(P, V, m, e.leaderAngle, e.leaderLength);
}

}  // namespace

// ---- Distances.

int g5r_DimPresentationBuilder::BuildLinear()
{
    g5r_DimV4Fields& e = *element;
    // The order of these tests decides mixed cases: a cumulated dimension is laid out as such even
    // with a guide curve, and a guide curve takes precedence over the half layout.
    if (e.cumulated) return BuildCumulated();
    if (e.leaderCurve) return BuildCurveDistance();
    if (e.asme) return BuildHalfLinear();
    // Must run before the line ends are read: a jogged extension line moves lineEnd1 or lineEnd2
    // to its shifted foot, and the dimension line has to end there.
    BuildExtensionLines();
    Kit_vec V;
    DimensionDirection(V);
    const Kit_pnt P = e.textPoint;
    if (e.onLeader) {
        AddDimensionLines(P);
        return LeaderText(*this, P, V, -1);
    }
    if (e.textOffLine) {
        const Kit_pnt T = P + V * e.textShift;
        // k is 1 or 2 when T lies beyond that end, and the branch of that end, element k - 1, then
        // finishes at T. This holds because the two branches are the first elements added.
        const int k = AddDimensionLines(T);
        return AddTextBranch(T, V, e.leaderLength, k - 1, 3);
    }
    Kit_pnt T = P + V * Unscaled(e.leaderLength);
    // The fit comes before the lines, so the branches and Finish work with the same anchor T.
    FitTextLinear(T, V, 5.0, e.normType == 5 ? 0.0 : 2.0, e.minTextClearance);
    const int k = AddDimensionLines(T);
    return Finish(T, V, k == 0 ? 0 : k - 1, PlacementFlags(35));
}

int g5r_DimPresentationBuilder::BuildCurveDistance()
{
    g5r_DimV4Fields& e = *element;
    BuildExtensionLines();
    const Kit_SmartPtr<Kit_Polyline> polyline =
        e.leaderCurve ? e.leaderCurve->GetPolyline(1, 0.01) : Kit_SmartPtr<Kit_Polyline>();
    if (e.onLeader) {
        Kit_vec t;
        const Kit_pnt Q = g5r_dim_parameterize_curve(polyline, 0.5, 0.0, nullptr, nullptr, &t);
        // Index -1 lets the branches follow the whole curve. The leader then starts at Q and
        // measures its angle from the reversed tangent.
        AddCurveDimensionLines(Q, -1);
        return LeaderText(*this, Q, -t, -1);
    }
    if (e.textOffLine) {
        Kit_vec t;
        CurveEndTangent(t, e.textPoint);
        // The text stands off the end of the curve, on the tangent there, so the branches again
        // take the whole curve. The one on the side of Q ends at Q and can be lengthened as
        // element k - 1.
        const Kit_pnt Q = e.textPoint + t * e.textShift;
        const int k = AddCurveDimensionLines(Q, -1);
        return AddTextBranch(Q, t, e.leaderLength, k - 1, 3);
    }
    Kit_vec V;
    int reversed = 0;
    // This direction serves for the reversed flag alone: the curve evaluation below overwrites V
    // with the tangent at Q, which is then turned round when the flag is set.
    DimensionDirection(V, &reversed);
    int segment = -1;
    const Kit_pnt Q =
        g5r_dim_parameterize_curve(polyline, 0.5, e.leaderLength, nullptr, &segment, &V);
    if (reversed) V = -V;
    // Passing the segment of Q makes the two branches stop there, instead of each running over the
    // whole curve.
    const int k = AddCurveDimensionLines(Q, segment);
    return Finish(Q, V, k == 0 ? 1 : k, PlacementFlags(3));
}

int g5r_DimPresentationBuilder::BuildHalfLinear()
{
    g5r_DimV4Fields& e = *element;
    // Has to come before the swap of ends below, which exchanges the finished extension lines as
    // well.
    BuildExtensionLines();
    // Drawn from the second end: ends, measured points, terminators and
    // extension lines change sides; only the first end keeps a terminator,
    // and a text not on a leader starts there.
    g5r_dim_asme_swap_ends(e, extensionLines);
    if (e.onLeader) {
        Kit_vec V;
        DimensionDirection(V);
        if (e.asmeDirection == 1) V = -V;
        AddDimensionLines(e.textPoint);
        return LeaderText(*this, e.textPoint, V, -1);
    }
    // After the swap d runs from the end with the terminator to the other end, so the text moves
    // inwards. halfSense 2 turns d, and the text then lies beyond the terminator's end.
    Kit_vec d = Unit(Kit_vec(e.lineEnd1, e.lineEnd2));
    if (e.halfSense == 2) d = -d;
    if (e.textOffLine) {
        const Kit_pnt T = e.textPoint + d * e.textShift;
        // AddRadialLine adds one polyline whose last point is T, so AddTextBranch can lengthen
        // element 0.
        AddRadialLine(T);
        return AddTextBranch(T, d, e.leaderLength, 0, 3);
    }
    const Kit_pnt T = e.textPoint + d * e.leaderLength;
    AddRadialLine(T);
    // A second piece from lineEnd2 to T joins the other end to the text. It names no extension
    // line (-1), and Finish still works on element 0, the branch of the first end.
    AddPolyline2(1, -1, T, e.lineEnd2, 1);
    return Finish(T, d, 0, PlacementFlags(7));
}

int g5r_DimPresentationBuilder::BuildCumulated()
{
    g5r_DimV4Fields& e = *element;
    BuildExtensionLines();
    e.terminatorCode[0] = e.cumulateTerminatorCode;
    // f: the text stands at the first end's side (1) or the second's (0).
    const int f = e.textSide != 1 ? 1 : 0;
    Kit_pnt R;
    Kit_vec N;
    // Besides R and N this call may lengthen the extension line of its side and may move
    // e.textPoint. It therefore stands after BuildExtensionLines and before AddCumulatedLines,
    // which reads both.
    CumulateOrigin(R, f == 1 ? 0 : 1, N);
    // Q2 is the end at which the text stands, the same end that CumulateOrigin was given, and Q1
    // is the opposite, origin end.
    const Kit_pnt Q1 = f == 1 ? e.lineEnd2 : e.lineEnd1;
    const Kit_pnt Q2 = f == 1 ? e.lineEnd1 : e.lineEnd2;
    AddCumulatedLines(e.textPoint, R, Q1, Q2, f);
    if (e.onLeader) {
        Kit_vec D;
        DimensionDirection(D);
        return LeaderText(*this, R, -D, -1);
    }
    if (e.cumulateMode == 1) {
        e.textAlignment = e.cumulateTextPosition == 2 || e.cumulateTextPosition == 4
                              ? e.cumulateMidAlignment
                              : e.cumulateEndAlignment;
        e.textPositionKind = e.cumulatePositionKind;
    } else if (e.cumulateMode == 2) {
        e.textAlignment =
            e.cumulateExtVariant == 3 ? e.cumulateExtAlignment3 : e.cumulateExtAlignment4;
        e.textPositionKind = 2;
    }
    // The cumulated orientation replaces the general one after the leader case has returned, so a
    // text on a leader keeps its own fields. Index -1 names no element to Finish.
    e.orientRef = 2;
    e.orientMode = e.cumulateOrientMode;
    e.orientAngle = e.cumulateOrientAngle;
    return Finish(R, N, -1, PlacementFlags(23));
}

int g5r_DimPresentationBuilder::AddCumulatedLines(const Kit_pnt& P, const Kit_pnt& R,
                                                  const Kit_pnt& Q1, const Kit_pnt& Q2, int f)
{
    g5r_DimV4Fields& e = *element;
    // Without a terminator code at the origin end, terminator stubs only.
    const int direct = e.cumulateTerminatorCode != 0 ? 1 : 0;
    const int group0 = e.cumulateOriginExtLine ? f : -1;
    const int group1 = 1 - f;
    if (e.cumulateMode != 1) {
        e.terminatorSize[0] = e.cumulateTerminatorSize;
        AddPolyline2(0, group0, P, Q1, direct);
        AddPolyline2(1, group1, P, Q2, direct);
    } else if (e.cumulateTextPosition == 3) {
        // u runs from Q2 to Q1. The origin end gets a piece of 0.00001, which holds its terminator
        // without a visible line; the text's end runs g towards Q1 and from there to R.
        const double g = e.cumulateTextGap + e.jogShift;
        const Kit_vec u = Unit(Kit_vec(Q2, Q1));
        e.terminatorSize[0] = e.cumulateTerminatorSize;
        AddPolyline2(0, group0, Q1 - u * 0.00001, Q1, direct);
        AddPolyline3(1, group1, R, Q2 + u * g, Q2, direct);
    } else if (e.cumulateTextPosition == 2) {
        // Both ends are joined to R, which lies at the middle of the line with its offset. For
        // positions other than 2 and 3 this mode adds no line.
        AddPolyline2(0, group0, R, Q1, direct);
        AddPolyline2(1, group1, R, Q2, direct);
    }
    return 0;
}

// ---- Radius, diameter and chamfer.

int g5r_DimPresentationBuilder::BuildRadius()
{
    g5r_DimV4Fields& e = *element;
    // Runs before the ends are swapped, since it pairs each end with its measured point, blanking
    // and terminator by the original numbering.
    RadiusExtensionLines();
    if (e.asme) return BuildHalfRadius();
    if (e.textSide != 2) std::swap(e.lineEnd1, e.lineEnd2);
    // A diameter laid out as a radius runs from its centre.
    if (e.dimKind == 5) e.lineEnd1 = (e.lineEnd1 + e.lineEnd2) / 2.0;
    // From here A1 is the centre end and A2 the arrow end: for textSide other than 2 the swap
    // above brought the first end into lineEnd2.
    const Kit_pnt A1 = e.lineEnd1;
    const Kit_pnt A2 = e.lineEnd2;
    Kit_vec d = Unit(Kit_vec(A1, A2));
    // d points from the centre outwards for halfSense 2 and from the arrow inwards otherwise. The
    // text is shifted along it.
    if (e.halfSense != 2) d = -d;
    double x = 0.0;
    Kit_pnt X;
    ShiftedTextPoint(X, d, x);
    int outside = SideCodeIs2(x);
    // A text on a branch with halfSense other than 2 uses the cases without the outside bit,
    // whatever side x gives.
    if (e.textOffLine && !e.onLeader && e.halfSense != 2) outside = 0;
    const int modeFlag = e.arrowPlacement != 2 ? 1 : 0;
    const int senseFlag = e.halfSense == 2 ? 1 : 0;
    if (e.onLeader) {
        Kit_pnt T;
        // The leader starts at T, the middle of the extent piece. T also replaces the centre point
        // here.
        AddExtentLeader(T, A2, d, e.auxLength1, e.auxLength2, modeFlag);
        centerPoint = T;
        return LeaderText(*this, T, -d, 1);
    }
    const int jogged = AddRadiusLines(A1, A2, senseFlag, modeFlag, outside, X, x);
    if (e.textOffLine) return AddTextBranch(X, d, e.leaderLength, 0, 3);
    // A jogged line ends where its jog meets the centre: neither cut nor
    // aligned on.
    return Finish(X, d, 0, jogged == 1 ? 0 : PlacementFlags(7));
}

int g5r_DimPresentationBuilder::BuildHalfRadius()
{
    // The extension lines are built anew, because BuildExtensionLines empties the list first. The
    // terminators exchanged by RadiusExtensionLines stay exchanged.
    BuildHalfLinear();
    return 0;
}

int g5r_DimPresentationBuilder::AddRadiusLines(const Kit_pnt& A1, const Kit_pnt& A2, int senseFlag,
                                               int modeFlag, int outsideFlag, const Kit_pnt& X,
                                               double x)
{
    const g5r_DimV4Fields& e = *element;
    // The line to draw has been placed in slot 0, so one group serves for either end; with no
    // slots at all the group is -1.
    const int group = extensionLines.size() > 0 ? 0 : -1;
    if (e.joggedRadius) return AddJoggedRadiusLine(A1, A2, group, 0);
    const Kit_vec d = Unit(Kit_vec(A1, A2));
    centerPoint = A1;
    int n = 0;
    if (x < 0.0) {
        textOnOtherSide = 1;
        n = 1;
    }
    const double e1 = e.outsideArrowLength;
    const double e2 = e.auxLength2;
    const double e3 = e.radiusOutsideLength;
    Kit_tab<Kit_pnt> points;
    points.push_back(A2);
    // Each flag is one bit: text outside 1, arrow inside 2, halfSense 2 4, text on the other side
    // 8. Arrow inside with halfSense 2 and x >= 0 gives 2 + 4 = 6: A2, X, A2 - d e2 and, from the
    // common end, X again. Passing a point twice lets one polyline cover pieces on both sides of
    // it.
    switch ((outsideFlag ? 1 : 0) + 2 * (modeFlag ? 1 : 0) + 4 * (senseFlag ? 1 : 0) + 8 * n) {
        case 0:
            // d runs from the centre to the arrow, so A2 + d lies outside the circle and A2 - d
            // inside.
            points.push_back(A2 + d * e1);
            break;
        case 1:
            points.push_back(A2 + d * e1);
            points.push_back(A1);
            break;
        case 2:
            break;
        case 3:
        case 5:
        case 11:
            points.push_back(A1);
            break;
        case 4:
            points.push_back(A2 - d * e1);
            break;
        case 6:
            points.push_back(X);
            points.push_back(A2 - d * e2);
            break;
        case 7:
        case 9:
            points.push_back(X);
            points.push_back(A1);
            break;
        case 8:
            points.push_back(X);
            points.push_back(A2 - d * e3);
            break;
        case 10:
            points.push_back(A2 - d * e3);
            break;
        case 12:
            points.push_back(X);
            points.push_back(A2 + d * e3);
            break;
        case 13:
            points.push_back(A1);
            points.push_back(A2 + d * e3);
            break;
        case 14:
            points.push_back(A2 + d * e3);
            break;
        case 15:
            points.push_back(A2 + d * e3);
            points.push_back(A1);
            break;
    }
    // X closes each case; AddTextBranch relies on it when it lengthens element 0.
    points.push_back(X);
    AddPolyline(0, group, points, 1);
    return 0;
}

int g5r_DimPresentationBuilder::AddJoggedRadiusLine(const Kit_pnt& A1, const Kit_pnt& A2, int group,
                                                    int side)
{
    const g5r_DimV4Fields& e = *element;
    const Kit_pnt& K = e.arcCentre;
    const double t = e.radiusJogFactor;
    const Kit_vec along = Unit(Kit_vec(A2, A1));
    Kit_vec g;
    Kit_vec q;
    // g is the direction of the piece at the centre: parallel to the line A1 A2 for variant 1,
    // otherwise along the line from K to A2. q is the direction from which the jog angle is
    // measured.
    if (e.radiusJogVariant == 1) {
        g = Unit(Kit_vec(A1, A2));
        q = g;
    } else {
        g = Unit(Kit_vec(K, A2));
        q = -g;
    }
    const Kit_vec j = q * std::cos(e.radiusJogAngle) + kZ.Cross(q) * std::sin(e.radiusJogAngle);
    // S on the line A2 A1 and J on the line through K along g, with J - S
    // along j and |J - K| = t |S - A2|.
    const double across = (g * t - along).Cross(j).z;
    Kit_tab<Kit_pnt> points;
    points.push_back(A2);
    if (std::fabs(across) > 1e-12) {
        // From (K - A2 + sigma (t g - along)) x j = 0. With A2 = (0, 0), A1 = (10, 0), K = (8, 4),
        // variant 1, t = 1 and a jog angle of a quarter turn, j is (0, -1), across is 2 and sigma
        // 8 / 2 = 4. S is then (4, 0) and J (4, 4).
        const double sigma = -Kit_vec(A2, K).Cross(j).z / across;
        points.push_back(A2 + along * sigma);
        points.push_back(K + g * (t * sigma));
    }
    // A jog along the line it should leave has no place: the line runs
    // straight to the centre.
    points.push_back(K);
    AddPolyline(side, group, points, 1);
    // Tells BuildRadius that the line does not end at the text point X.
    return 1;
}

int g5r_DimPresentationBuilder::BuildDiameter()
{
    g5r_DimV4Fields& e = *element;
    if (e.diameterMode == 5 || e.diameterMode == 6) return BuildRadius();
    // Taken before the extension lines, which need M as the centre of their arcs.
    const Kit_pnt M = (e.lineEnd1 + e.lineEnd2) / 2.0;
    DiameterExtensionLines(&M);
    Kit_vec d = Unit(Kit_vec(e.lineEnd2, e.lineEnd1));
    if (e.textSide == 1) d = -d;
    // The centre is written with the text's keys: set before the text ends
    // the layout.
    centerPoint = M;
    if (e.onLeader) {
        AddDimensionLines(M);
        return LeaderText(*this, M, -d, 1);
    }
    if (e.textOffLine) {
        const Kit_pnt T = e.textPoint - d * e.textShift;
        const int k = AddDimensionLines(T);
        return AddTextBranch(T, -d, e.leaderLength, k - 1, 3);
    }
    if (e.halfSense == 2) d = -d;
    const double s = g5r_drw_get_view_scale();
    // At view scale 2 a leaderLength of 10 moves T by 5, while the clearances passed to the fit
    // grow with the scale, 2.0 becoming 4.0.
    Kit_pnt T = M + d * Unscaled(e.leaderLength);
    FitTextLinear(T, d, 5.0 * s, (e.normType == 5 ? 0.0 : 2.0) * s, e.minTextClearance * s);
    const int k = AddDimensionLines(T);
    return Finish(T, d, k == 0 ? 0 : k - 1, PlacementFlags(35));
}

int g5r_DimPresentationBuilder::BuildChamfer()
{
    g5r_DimV4Fields& e = *element;
    if (e.linearVariant == 2) return BuildLinear();
    BuildExtensionLines();
    if (e.onLeader) {
        if (e.textSide == 2) std::swap(extensionLines[0], extensionLines[1]);
        AddLeaderLine(e.lineEnd1, e.lineEnd2);
        return LeaderText(*this, e.textPoint, Unit(Kit_vec(e.lineEnd2, e.lineEnd1)), -1);
    }
    if (e.textSide == 2) {
        std::swap(e.lineEnd1, e.lineEnd2);
        std::swap(extensionLines[0], extensionLines[1]);
    }
    // Runs from the text's end towards the other one, or away from it for halfSense 2. The line is
    // drawn from A1 to T and need not reach lineEnd2.
    Kit_vec d = Unit(Kit_vec(e.lineEnd1, e.lineEnd2));
    if (e.halfSense == 2) d = -d;
    const Kit_pnt A1 = e.lineEnd1;
    if (e.textOffLine) {
        const Kit_pnt T = A1 + d * e.textShift;
        AddLeaderLine(A1, T);
        return AddTextBranch(T, d, e.leaderLength, 0, 7);
    }
    const Kit_pnt T = A1 + d * e.leaderLength;
    AddLeaderLine(A1, T);
    return Finish(T, d, 0, PlacementFlags(7));
}

// ---- Angles.

namespace {

// The sweep of the angle: the polar angle of A2 about K from A1 - K.
double Sweep(const g5r_DimV4Fields& e)
{
    return g5r_dim_direction_polar_angle(e.arcCentre, Kit_vec(e.arcCentre, e.lineEnd1), e.lineEnd2);
}

// The tangent (Z turned) of the circle about K at Q.
Kit_vec Tangent(const Kit_pnt& K, const Kit_pnt& Q) { return Unit(Kit_vec(K, Q)).Cross(kZ); }

}  // namespace

int g5r_DimPresentationBuilder::BuildAngular()
{
    g5r_DimV4Fields& e = *element;
    if (e.asme) return BuildHalfAngular();
    BuildExtensionLines();
    const Kit_pnt& P = e.textPoint;
    // The centre is written with the text's keys: set before the text ends
    // the layout.
    centerPoint = e.arcCentre;
    if (e.onLeader) {
        Kit_pnt Q;
        g5r_dim_point_on_arc(Q, e.arcCentre, e.lineEnd1, P, 0.0);
        // For a sweep above pi the anchor goes to the opposite point of the circle: with K at the
        // origin (0, 5) becomes (0, -5).
        if (Sweep(e) > std::numbers::pi) Q = e.arcCentre * 2.0 - Q;
        AddAngularLines(0, Q, 0);
        return LeaderText(*this, Q, Tangent(e.arcCentre, Q), 1);
    }
    if (e.textOffLine) {
        // Chooses the end nearer to the text: distances of 3 to lineEnd1 and 5 to lineEnd2 give
        // -1, beyond the first end; equal distances give 1. The sign also turns the shift, so Q
        // moves out of the angle.
        const int c = (P - e.lineEnd2).Norm() > (P - e.lineEnd1).Norm() ? -1 : 1;
        Kit_pnt Q;
        g5r_dim_point_on_arc(Q, e.arcCentre, e.lineEnd1, P, c * Unscaled(e.textShift));
        AddAngularLines(c, Q, 1);
        Kit_vec t = Tangent(e.arcCentre, Q);
        // Tangent runs clockwise, which leads away from the angle at the first end; at the second
        // end it has to be turned.
        if (c == 1) t = -t;
        // An arc element has no point list to lengthen, so -1 asks for a separate polyline.
        return AddTextBranch(Q, t, e.leaderLength, -1, 7);
    }
    SeparateCollinear(e.arcCentre, e.lineEnd1, e.lineEnd2);
    // Set again because SeparateCollinear is handed the centre and the ends.
    centerPoint = e.arcCentre;
    Kit_pnt Q;
    g5r_dim_point_on_arc(Q, e.arcCentre, e.lineEnd1, P, Unscaled(e.leaderLength));
    if (Sweep(e) > std::numbers::pi)
        Q = e.arcCentre * 2.0 - Q;
    else
        FitTextAngular(Q, e.arcCentre, e.terminatorSize[0], e.textLength, e.minTextClearance);
    const int s = g5r_dim_angle_side(e.arcCentre, e.lineEnd1, e.lineEnd2, Q);
    const int k = AddAngularLines(s, Q, 1);
    return Finish(Q, Tangent(e.arcCentre, Q), k, PlacementFlags(3));
}

int g5r_DimPresentationBuilder::AddAngularLines(int s, const Kit_pnt& Q, int wantIndex)
{
    const g5r_DimV4Fields& e = *element;
    const Kit_pnt& K = e.arcCentre;
    const int mode = e.arrowPlacement;
    int lastBeyond = -1;
    for (int i = 0; i < 2; ++i) {
        const Kit_pnt& Ai = i == 0 ? e.lineEnd1 : e.lineEnd2;
        const Kit_pnt& Ao = i == 0 ? e.lineEnd2 : e.lineEnd1;
        // s tells where Q lies: -1 beyond the first end, 1 beyond the second, 0 within the angle.
        // At most one pass of the loop is beyond.
        const bool beyond = i == 0 ? s == -1 : s == 1;
        // Placement 1 puts both arrows inside, 4 the first alone and 5 the second alone. From its
        // arrow the first end runs counter-clockwise (sense 1) and the second clockwise (sense 0).
        if (mode == 1 || mode == i + 4) {
            if (!beyond) {
                AddArc(i, i, K, Q, Ai, 1 - i);
            } else {
                // The whole arc, then on past the other end to the anchor.
                AddArc(i, i, K, Ao, Ai, 1 - i);
                AddArc(-1, -1, K, Q, Ao, i);
            }
        } else if (!beyond) {
            // A length of nothing would leave S on the arrow point and the arc without extent, so
            // 0.001 stands in for it.
            const double length =
                std::fabs(e.outsideArrowLength) < 0.00001 ? 0.001 : e.outsideArrowLength;
            Kit_pnt S;
            g5r_dim_point_on_arc(S, K, Ai, Ai, i == 0 ? -length : length);
            if (e.outsideLeaderMode == 2) AddArc(-1, -1, K, Q, S, 1 - i);
            AddArc(i, i, K, S, Ai, i);
        } else {
            // With the arrow outside and Q beyond this end, one arc away from the angle serves as
            // the arrow's tail and as the line to the text.
            AddArc(i, i, K, Q, Ai, i);
        }
        if (beyond && wantIndex) lastBeyond = static_cast<int>(elements.size()) - 1;
    }
    return lastBeyond;
}

int g5r_DimPresentationBuilder::BuildHalfAngular()
{
    g5r_DimV4Fields& e = *element;
    BuildExtensionLines();
    centerPoint = e.arcCentre;
    // The text reads along the arc where the anchor lies, continuing the
    // way the arc runs from the terminator to the anchor.
    const double length = Unscaled(e.textOffLine ? e.textShift : e.leaderLength);
    // 1 means counter-clockwise. Equal halfSense and textSide give -1, and a negative length turns
    // the result again, since Q then falls on the other side of the terminator.
    const double sigma = (e.halfSense == e.textSide ? -1.0 : 1.0) * (length < 0.0 ? -1.0 : 1.0);
    Kit_pnt Q;
    AddHalfAngularLines(Q, length, e.textOffLine ? 1 : 0);
    const Kit_vec V = kZ.Cross(Unit(Kit_vec(e.arcCentre, Q))) * sigma;
    if (e.textOffLine) return AddTextBranch(Q, V, Unscaled(e.leaderLength), -1, 3);
    // Index 0 is right in each case of AddHalfAngularLines: the first arc added there has Q as its
    // far point.
    return Finish(Q, V, 0, PlacementFlags(7));
}

Kit_pnt& g5r_DimPresentationBuilder::AddHalfAngularLines(Kit_pnt& Q, double arcLength,
                                                         int stopEarly)
{
    const g5r_DimV4Fields& e = *element;
    const Kit_pnt& K = e.arcCentre;
    double sigma = 1.0;
    int c = 1;
    if (e.halfSense == e.textSide) {
        sigma = -1.0;
        c = 0;
    }
    // R: the end with the terminator; O the other.
    const bool fromFirst = e.textSide == 2;
    const Kit_pnt R = fromFirst ? e.lineEnd1 : e.lineEnd2;
    const Kit_pnt O = fromFirst ? e.lineEnd2 : e.lineEnd1;
    const int t = fromFirst ? 0 : 1;
    g5r_dim_point_on_arc(Q, K, R, R, sigma * arcLength);
    // Zero when Q lies within the angle and stopEarly is 0; then the last step draws the rest of
    // the arc from O to Q. A text on a branch passes 1 and leaves that part out.
    const int w = g5r_dim_angle_side(K, e.lineEnd1, e.lineEnd2, Q) | stopEarly;
    const bool outside = e.arrowPlacement == 2;
    // Here a positive length puts Q outside the angle, beyond R. One arc joins R to Q and another
    // spans the angle from O; arrowPlacement decides which of them carries the terminator.
    if (e.halfSense != 1) {
        if (outside) {
            AddArc(-1, -1, K, Q, R, c);
            AddArc(t, t, K, O, R, 1 - c);
        } else {
            AddArc(t, t, K, Q, R, c);
            AddArc(-1, -1, K, O, Q, 1 - c);
        }
        return Q;
    }
    if (outside) {
        Kit_pnt S;
        // S lies on the far side of R from Q, so the terminator sits on a short arc outside the
        // angle.
        g5r_dim_point_on_arc(S, K, R, R, -sigma * Unscaled(e.outsideArrowLength));
        AddArc(-1, -1, K, Q, R, c);
        AddArc(t, t, K, S, R, 1 - c);
    } else {
        AddArc(t, t, K, Q, R, c);
    }
    if (w == 0) AddArc(-1, -1, K, Q, O, 1 - c);
    return Q;
}
