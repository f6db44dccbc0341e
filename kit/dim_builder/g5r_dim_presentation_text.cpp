// Where the value text of a V4 dimension stands and which way it reads:
// the text reference, offset and reading directions, anchor codes, the
// element's small tests and its preparation; then the placing of the text
// tree on the dimension, its alignment on a branch, the fit tests, and the
// last step of every layout.

#include <cmath>
#include <utility>

#include "kit/annotations/kit_dimension.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/dim_builder/g5r_dim_presentation.h"
#include "kit/drawings/g5r_dim_geometry_functions.h"
#include "kit/text/g5r_dim_text_pieces.h"
#include "kit/text/g5r_text_state.h"

namespace {

// Turns a text point P and a direction V into a placed text tree, then hands the result to the
// dimension. TextReference works out three things: the reference point O, the reading direction X
// and an anchor code. PlaceTextRoot shifts the tree inside its own frame so that this anchor lies
// at the frame's origin, and g5r_dim_place_text_tree then puts the tree at O along X. Finish runs
// these steps in that order, measures branch offsets on the placed boxes, adjusts the lines and
// writes the record keys. The fit tests run the same steps as a trial and may move P or change the
// arrow placement. All of them share the element's fields and formatter.root.
constexpr double kPi = 3.14159265358979323846;
// The plane's normal. kZ.Cross(v) turns a planar v a quarter turn counterclockwise, so (1, 0, 0)
// gives (0, 1, 0); the perpendiculars below rest on this.
const Kit_vec kZ(0.0, 0.0, 1.0);

Kit_vec Unit(const Kit_vec& v)
{
    Kit_vec u = v;
    u.Normalize();
    return u;
}

// The sheet's X axis in the view: the X axis turned by minus the view angle.
Kit_vec SheetX()
{
    const double va = g5r_dim_view_angle();
    return Kit_vec(std::cos(-va), std::sin(-va), 0.0);
}

// The four corners of an oriented box.
void Corners(const Kit_OrientedBox& b, Kit_pnt c[4])
{
    // The corners come out row by row and not around the outline. The callers only take the least
    // and greatest projections, so the order doesn't matter to them, but it would to code that
    // draws the box.
    const Kit_pnt o = b.GetOrigin();
    const Kit_vec w = b.GetXAxis() * b.GetWidth();
    const Kit_vec h = b.GetYAxis() * b.GetHeight();
    c[0] = o;
    c[1] = o + w;
    c[2] = o + h;
    c[3] = o + w + h;
}

// A 2D box of the text frame (x, y, width, height) as a piece.
Kit_GrDimText Box2d(double x, double y, double width, double height)
{
    Kit_GrDimText b;
    b.x = x;
    b.y = y;
    b.width = width;
    b.height = height;
    return b;
}

Kit_GrDimText Union2d(const Kit_GrDimText& a, const Kit_GrDimText& b)
{
    Kit_GrDimText out = a;
    g5r_DimValueFormatter::UnionBox(a, b, out);
    return out;
}

// The text-frame box of the first piece of the kind in the tree joined with
// its first chamfer second value; false without such a piece.
bool ValueBlockBox(Kit_GrDimTextTree* tree, Kit_GrDimText& out)
{
    // When no value block is found, out is left untouched. PlaceTextRoot relies on this: it fills
    // M with the root's own box first and keeps it if the call fails.
    const Kit_GrDimTextTree* value = g5r_DimValueFormatter::FindKind(kGrDimPrefixSuffixBlock, tree);
    if (value == nullptr) return false;
    out = Box2d(value->value.x, value->value.y, value->value.width, value->value.height);
    const Kit_GrDimTextTree* chamfer = g5r_DimValueFormatter::FindKind(kGrDimChamferSecond, tree);
    if (chamfer != nullptr) out = Union2d(out, chamfer->value);
    return true;
}

}  // namespace

// ---- Text reference and direction rules.

int g5r_dim_anchor_of_direction(const Kit_pnt& origin, const Kit_vec& V, const Kit_vec& N,
                                int alignment)
{
    // The anchor is picked so that the text lies on the side V points to. The codes form the three
    // by three grid that PlaceTextRoot decodes. V = (-1, 0, 0) has the angle pi and gives 5, the
    // middle of the right edge, so the text extends to the left of the point; V pointing up gives
    // 1, the middle of the lower edge. Angles up to pi/4 or past 7 pi/4 give 3.
    static_cast<void>(origin);
    static_cast<void>(N);
    if (alignment == 2) return 4;
    const double t =
        g5r_dim_frame_polar_angle(Kit_pnt(), Kit_vec(1.0, 0.0, 0.0), Kit_vec(0.0, 1.0, 0.0), V);
    if (t > kPi / 4 && t <= 3 * kPi / 4) return 1;
    if (t > 3 * kPi / 4 && t <= 5 * kPi / 4) return 5;
    if (t > 5 * kPi / 4 && t <= 7 * kPi / 4) return 7;
    return 3;
}

int g5r_DimPresentationBuilder::TextReference(const Kit_pnt& P, const Kit_vec& V, Kit_vec& X,
                                              Kit_pnt& O, int& code)
{
    Kit_vec N;
    OffsetDirection(N, V, -1);
    OrientOffsetUp(N);
    O = P + N * element->textVerticalOffset;
    const int alignment = element->textAnchorMode == 1 ? 0 : element->textAlignment;
    code = TextAnchor(O, V, N, alignment, element->textPositionKind);
    const Kit_vec W = V.Cross(N);
    TextDirection(X, V, V, element->orientRef, element->orientMode, element->orientAngle, 1);
    MirrorAnchor(W, code, X);
    TurnToViewReading(X);
    return 0;
}

// A cumulated element takes the left perpendicular of V whatever the mode is. Modes 0 and 1 give
// the right and left perpendiculars, and a mode outside -1, 0 and 1 leaves N at its default value.
Kit_vec& g5r_DimPresentationBuilder::OffsetDirection(Kit_vec& N, const Kit_vec& V, int mode) const
{
    N = Kit_vec();
    if (element->cumulated != 0) {
        N = kZ.Cross(V);
    } else if (mode == -1) {
        if (element->dimKind == 1) {
            const Kit_vec d = element->lineEnd1 - element->attachPoint1;
            // (V x d) x V is the part of d perpendicular to V, so N points to the side on which
            // lineEnd1 lies as seen from attachPoint1.
            N = Unit(V.Cross(d).Cross(V));
        } else {
            N = kZ.Cross(V);
        }
    } else if (mode == 0) {
        N = V.Cross(kZ);
    } else if (mode == 1) {
        N = kZ.Cross(V);
    }
    return N;
}

// Returns 0 and leaves N alone when the text stands perpendicular to its own reference (orientRef
// 2, orientMode 1); otherwise it returns 1.
int g5r_DimPresentationBuilder::OrientOffsetUp(Kit_vec& N) const
{
    if (element->orientRef == 2 && element->orientMode == 1) return 0;
    const Kit_vec H = SheetX();
    const Kit_vec U = kZ.Cross(H);
    // Turns N to the upper half of the sheet. An N along the sheet's X axis has no upper side, so
    // the two tests together send it to the left: H becomes -H in the first test, while -H becomes
    // H in the first and -H again in the second. The limit 0.001 is on the squared distance, which
    // takes in directions within about 1.8 degrees of H.
    if (N.Dot(U) <= 0.0) N = -N;
    if ((N - H).SquareNorm() < 0.001) N = -N;
    return 1;
}

// Kind 0 follows the direction of V. Kind 3 uses the lower row, 0 to 2, so the text stands on the
// reference point, and kind 2 uses the middle row, 3 or 5. Combinations not listed fall back to 4,
// the centre.
int g5r_DimPresentationBuilder::TextAnchor(const Kit_pnt& origin, const Kit_vec& V,
                                           const Kit_vec& N, int alignment, int positionKind) const
{
    if (positionKind == 0) return g5r_dim_anchor_of_direction(origin, V, N, alignment);
    if (positionKind == 3) {
        if (alignment == 1) return 0;
        if (alignment == 2) return 1;
        if (alignment == 3) return 2;
        return 4;
    }
    if (positionKind == 2) {
        if (alignment == 1) return 3;
        if (alignment == 3) return 5;
    }
    return 4;
}

// Picks a reference direction R from ref, then turns or flips it by mode. Modes outside 1 to 4
// give R itself, because alpha stays 0 and X reduces to R.
Kit_vec& g5r_DimPresentationBuilder::TextDirection(Kit_vec& X, const Kit_vec& V, const Kit_vec& Q,
                                                   int ref, int mode, double angle,
                                                   int perpendicularMode) const
{
    Kit_vec R;
    if (ref == 0) {
        R = SheetX();
    } else if (ref == 1) {
        R = Kit_vec(1.0, 0.0, 0.0);
    } else if (ref == 2) {
        R = Q;
    }
    // The sheet and view axes have no sense of their own relative to the dimension, so they are
    // flipped to run with V. A direction given as Q keeps its sense here.
    if ((ref == 0 || ref == 1) && R.Dot(V) < 0.0) R = -R;
    double alpha = 0.0;
    switch (mode) {
        case 1:
            alpha = kPi / 2;
            break;
        case 2:
            if (R.Dot(V) < 0.0) R = -R;
            break;
        case 3:
            R = kZ.Cross(R);
            if (R.Dot(V) < 0.0) R = -R;
            // Breaks the tie when R is exactly perpendicular to V and the sign test above can't
            // decide: the direction with the positive y is taken.
            if (R.Dot(V) == 0.0 && R.y < 0.0) R = -R;
            break;
        case 4:
            alpha = angle;
            break;
        default:
            break;
    }
    Kit_vec N;
    // With perpendicularMode 1, N is R turned by 90 degrees counterclockwise, so X is R turned by
    // alpha. For R = (1, 0, 0) and alpha = pi/2, X is (0, 1, 0).
    OffsetDirection(N, R, perpendicularMode);
    X = R * std::cos(alpha) + N * std::sin(alpha);
    return X;
}

// Acts only when W points below the plane. Reversing X swaps the left and right edges of the text,
// so left-column codes move to the right column to keep the text on the same side of O: 0, 3 and 6
// become 2, 5 and 8. Centre codes need no change. Code 5 also stays, since the direction rule
// already gives it for a V pointing left.
int g5r_DimPresentationBuilder::MirrorAnchor(const Kit_vec& W, int& code, Kit_vec& X) const
{
    if (!(W.z < 0.0)) return 0;
    switch (code) {
        case 0:
        case 3:
        case 6:
            code += 2;
            X = -X;
            break;
        case 1:
        case 4:
        case 5:
        case 7:
            X = -X;
            break;
        default:
            break;
    }
    return 0;
}

// X is turned into the view by the view angle, the inverse of what SheetX does, and reversed if it
// would read leftwards there. Within 0.001 of the vertical the sign of x is only rounding noise,
// so y decides and the text reads upwards.
int g5r_DimPresentationBuilder::TurnToViewReading(Kit_vec& X) const
{
    const double va = g5r_dim_view_angle();
    const double x = std::cos(va) * X.x - std::sin(va) * X.y;
    const double y = std::sin(va) * X.x + std::cos(va) * X.y;
    if (x < -0.001 || (x < 0.001 && y < 0.0)) X = -X;
    return 0;
}

// Cutting behind the text survives only with lineRemovalMode 2. Unless normType is 5, the plain
// branch alignment is replaced by the raised one, which is set even if the caller asked for no
// alignment at all.
int g5r_DimPresentationBuilder::PlacementFlags(int flags) const
{
    if (element->lineRemovalMode != 2) flags &= ~kDimPlaceCutBehindText;
    if (element->normType != 5) {
        flags &= ~kDimPlaceAlignOnBranch;
        flags |= kDimPlaceAlignOnBranchRaised;
    }
    return flags;
}

// The base direction runs from lineEnd1 to lineEnd2. For text on the line and without a leader, it
// is reversed when exactly one of halfSense and textSide is 2; if both are 2 the two reversals
// cancel out. The pointer reversed may be null.
Kit_vec& g5r_DimPresentationBuilder::DimensionDirection(Kit_vec& D, int* reversed) const
{
    D = Unit(element->lineEnd2 - element->lineEnd1);
    bool flag = false;
    if (element->onLeader == 0) {
        flag = element->textOffLine == 0 && ((element->halfSense == 2) != (element->textSide == 2));
        if (element->textOffLine == 1 && element->textSide == 1) flag = true;
    } else if (element->textOffLine == 0 && element->textSide == 1) {
        flag = true;
    }
    if (flag) D = -D;
    if (reversed != nullptr) *reversed = flag ? 1 : 0;
    return D;
}

// Gives 1 or 2 for the nearer line end, with a tie going to 2. The result is 0 when the question
// doesn't arise, that is for text on a leader or on the line.
int g5r_DimPresentationBuilder::NearerAttachSide(const Kit_pnt& P) const
{
    if (element->onLeader != 0 || element->textOffLine == 0) return 0;
    return (P - element->lineEnd1).SquareNorm() < (P - element->lineEnd2).SquareNorm() ? 1 : 2;
}

// Distances are measured from lineEnd2 along V, and distance reports which length was used. With a
// leader it stays 0 and the point is lineEnd2 itself.
Kit_pnt& g5r_DimPresentationBuilder::ShiftedTextPoint(Kit_pnt& out, const Kit_vec& V,
                                                      double& distance) const
{
    distance = 0.0;
    if (element->textOffLine == 0 && element->onLeader == 0) {
        distance = element->leaderLength;
    } else if (element->textOffLine == 1 && element->onLeader == 0) {
        distance = element->textShift;
    }
    out = element->lineEnd2 + V * distance;
    return out;
}

int g5r_DimPresentationBuilder::SideCodeIs2(double x) const
{
    return (x < 0.0 ? element->sideCode1 : element->sideCode2) == 2 ? 1 : 0;
}

int g5r_DimPresentationBuilder::SeparateCollinear(Kit_pnt& A, const Kit_pnt& B,
                                                  const Kit_pnt& K) const
{
    // The squared cross product is the square of twice the triangle's area, so the limit depends
    // on the size of the triangle as well as on its angles. Below it, A is moved 1e-7 sideways so
    // that the three points no longer lie exactly in line.
    if ((B - A).Cross(K - A).SquareNorm() > 1e-7) return 0;
    A += Unit(kZ.Cross(B - A)) * 1e-7;
    return 1;
}

// Extends the segment from B to E past E by overrun: a length of 10 with an overrun of 2 ends 12
// from B. A segment shorter than the overrun clears flag, and out is then just a default point, so
// the caller must test flag before using it.
Kit_pnt& g5r_DimPresentationBuilder::OverrunEnd(Kit_pnt& out, const Kit_pnt& B, const Kit_pnt& E,
                                                double overrun, std::uint8_t& flag) const
{
    out = Kit_pnt();
    if (flag == 0) return out;
    if ((E - B).SquareNorm() < overrun * overrun) {
        flag = 0;
        return out;
    }
    out = E + Unit(E - B) * overrun;
    return out;
}

// The range test on side comes first because side indexes terminatorCode, which is read at 0 to 2.
// For dimKind 5 the point Q has no influence.
int g5r_DimPresentationBuilder::NoTerminator(const Kit_pnt* P, int side, const Kit_pnt* Q) const
{
    if (P != nullptr || side < 0 || side > 2) return 0;
    return element->terminatorCode[side] == 0 && (element->dimKind == 5 || Q == nullptr) ? 1 : 0;
}

// Multiplies the lengths in place, so a second call would scale them twice. Angles and points are
// not in the list, nor is textLength, which is why ArrowFitTest applies the view scale to it
// itself.
void g5r_DimPresentationBuilder::ScaleElement()
{
    const double s = g5r_drw_get_view_scale();
    g5r_DimV4Fields& e = *element;
    for (double* length :
         {&e.blanking1, &e.blanking2, &e.overrun1, &e.overrun2, &e.leaderLength, &e.textShift,
          &e.textVerticalOffset, &e.jogShift, &e.jogDepth, &e.outsideArrowLength,
          &e.leaderFirstLength, &e.auxLength1, &e.auxLength2, &e.terminatorSize[0],
          &e.terminatorSize[1], &e.terminatorSize[2]})
        *length *= s;
}

// Rewrites dimKind, so what is read from it later depends on whether this has run:
// DimensionKindCode then gives 1 unless subKindFlag is set.
int g5r_DimPresentationBuilder::ApplySubKind()
{
    if (element->subKind != 2) return 0;
    element->dimKind = 3;
    return 1;
}

int g5r_DimPresentationBuilder::DimensionKindCode() const
{
    if (element->subKindFlag != 0) return 2;
    switch (element->dimKind) {
        case 1:
            return element->cumulated != 0 ? 7 : 9;
        case 3:
            return 1;
        case 4:
            return 5;
        case 5:
            return element->kindVariant == 2 ? 3 : 4;
        case 6:
            return 8;
        default:
            return 0;
    }
}

// Room is what is left of the line after both terminators and the text. A line of 20 with two
// arrows of 3 and a text of 16 leaves -2, so mode 1 becomes 2; other modes are kept. The return
// value 1 means only that the test applied, not that mode changed.
int g5r_DimPresentationBuilder::ArrowFitTest(int& mode) const
{
    if (element->arrowPlacementAuto != 2) return 0;
    double l0 = 0.0;
    double l1 = 0.0;
    double width = 0.0;
    TerminatorOf(0, l0, width);
    TerminatorOf(1, l1, width);
    const double room = (element->lineEnd2 - element->lineEnd1).Norm() - (l0 + l1) -
                        element->textLength * g5r_drw_get_view_scale();
    if (room < 0.0 && mode == 1) mode = 2;
    return 1;
}

int g5r_DimPresentationBuilder::PieceBox(Kit_GrDimTextTree* tree, int kind, double& x, double& y,
                                         double& width, double& height) const
{
    const Kit_GrDimTextTree* piece = g5r_DimValueFormatter::FindKind(kind, tree);
    if (piece == nullptr) return 0;
    x = piece->value.x;
    y = piece->value.y;
    width = piece->value.width;
    height = piece->value.height;
    return 1;
}

// ---- Text placement and fit.

int g5r_dim_box_union_with(Kit_OrientedBox& box, const Kit_OrientedBox& second)
{
    // Works in the first box's own axes, so the result keeps its orientation even if the second
    // box is turned. The range starts from the first box, 0 to its width, and can only grow. With
    // a width of 10 and second corners between -2 and 6, the origin moves back by 2 and the width
    // becomes 12.
    const Kit_pnt o = box.GetOrigin();
    const Kit_vec X = box.GetXAxis();
    const Kit_vec Y = box.GetYAxis();
    double xmin = 0.0;
    double xmax = box.GetWidth();
    double ymin = 0.0;
    double ymax = box.GetHeight();
    Kit_pnt c[4];
    Corners(second, c);
    for (const Kit_pnt& p : c) {
        const double x = (p - o).Dot(X);
        const double y = (p - o).Dot(Y);
        xmin = std::fmin(xmin, x);
        xmax = std::fmax(xmax, x);
        ymin = std::fmin(ymin, y);
        ymax = std::fmax(ymax, y);
    }
    box.Origin() = o + X * xmin + Y * ymin;
    box.SetWidth(xmax - xmin);
    box.SetHeight(ymax - ymin);
    return 0;
}

int g5r_DimPresentationBuilder::GrowBoxByKind(Kit_GrDimTextTree* tree, int kind,
                                              Kit_OrientedBox& box) const
{
    const Kit_GrDimTextTree* piece = g5r_DimValueFormatter::FindKind(kind, tree);
    if (piece == nullptr) return 0;
    g5r_dim_box_union_with(box, piece->value.box);
    return 1;
}

// Finds the box R that the anchor refers to, which can be smaller than the whole tree, then shifts
// the whole tree by the same amount. Child 0 holds the main value and child 1 the dual value.
int g5r_DimPresentationBuilder::PlaceTextRoot(int code)
{
    Kit_GrDimTextTree* root = formatter.root;
    if (root == nullptr) return 0;
    Kit_GrDimTextTree* mainBlock = root->GetChild(0);
    Kit_GrDimTextTree* dualBlock = root->GetChild(1);
    Kit_GrDimText M = Box2d(root->value.x, root->value.y, root->value.width, root->value.height);
    if (mainBlock != nullptr) ValueBlockBox(mainBlock, M);
    Kit_GrDimText R = M;
    Kit_GrDimText D;
    if (dualBlock != nullptr && ValueBlockBox(dualBlock, D)) {
        R = Union2d(D, M);
        if (element->dualValuePosition != 3) {
            // With the two values side by side, M is given the dual block's height before joining.
            // The box is rebuilt only if exactly one of the two neighbouring texts exists, a lower
            // text of the main block or an upper text of the dual block; with both or neither,
            // this union stands.
            R = Union2d(D, Box2d(M.x, M.y, M.width, D.height));
            const Kit_GrDimTextTree* lower =
                mainBlock != nullptr
                    ? g5r_DimValueFormatter::FindKind(kGrDimLowerText, mainBlock->GetChild(2))
                    : nullptr;
            const Kit_GrDimTextTree* upper =
                g5r_DimValueFormatter::FindKind(kGrDimUpperText, dualBlock->GetChild(1));
            if (lower != nullptr && upper == nullptr) {
                R = Union2d(Box2d(lower->value.x, lower->value.y, lower->value.width, D.height), D);
            } else if (upper != nullptr && lower == nullptr) {
                R = Union2d(Box2d(M.x, M.y, M.width, upper->value.height), upper->value);
            }
        }
    }
    // The column is code % 3 (left, centre, right) and the row is code / 3 (lower, middle, upper).
    // For R at (2, 1) with size 10 by 4 and code 4, the shift is (-2 - 5, -1 - 2) = (-7, -3),
    // which puts the centre of R at the origin.
    double sx = 0.0;
    double sy = 0.0;
    if (code == 1 || code == 4 || code == 7) sx = -R.width / 2;
    if (code == 2 || code == 5 || code == 8) sx = -R.width;
    if (code == 3 || code == 4 || code == 5) sy = -R.height / 2;
    if (code == 6 || code == 7 || code == 8) sy = -R.height;
    g5r_DimValueFormatter::Translate(Kit_vec(-R.x + sx, -R.y + sy, 0.0), root);
    return 0;
}

namespace {

// The frame of a branch end for the alignment of the text: origin E and x
// axis, from the element's last segment or its arc end.
bool BranchEnd(const g5r_DimPresElement& e, Kit_pnt& E, Kit_vec& x)
{
    // For an arc, x is the tangent at farPoint, counterclockwise unless sense is set. For a
    // polyline, x points from the last point back to the one before it, which needs at least two
    // points.
    if (e.kind == 1) {
        E = e.farPoint;
        Kit_vec t = kZ.Cross(Unit(e.farPoint - e.center));
        if (e.sense != 0) t = -t;
        x = Unit(t);
        return true;
    }
    const std::uint32_t n = e.points.size();
    if (n < 2) return false;
    E = e.points[n - 1];
    x = Unit(e.points[n - 2] - E);
    return true;
}

}  // namespace

// Needs a tree that has already been placed, because it reads the boxes in view coordinates. It
// returns the shift without applying it, and a bad index, a missing value or a missing branch
// gives a default offset. B is a copy, so growing it leaves the tree's own box alone.
Kit_vec& g5r_DimPresentationBuilder::AlignTextToBranch(Kit_vec& offset, int index)
{
    offset = Kit_vec();
    if (index < 0 || static_cast<std::uint32_t>(index) >= elements.size()) return offset;
    const Kit_GrDimTextTree* value =
        g5r_DimValueFormatter::FindKind(kGrDimPrefixSuffixBlock, formatter.root);
    if (value == nullptr) return offset;
    Kit_OrientedBox B = value->value.box;
    GrowBoxByKind(formatter.root != nullptr ? formatter.root->GetChild(0) : nullptr,
                  kGrDimChamferSecond, B);
    Kit_pnt E;
    Kit_vec x;
    if (!BranchEnd(elements[static_cast<std::uint32_t>(index)], E, x)) return offset;
    const Kit_vec y = kZ.Cross(x);
    Kit_pnt c[4];
    Corners(B, c);
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
    for (int k = 0; k < 4; ++k) {
        const double px = (c[k] - E).Dot(x);
        const double py = (c[k] - E).Dot(y);
        xmin = k == 0 ? px : std::fmin(xmin, px);
        xmax = k == 0 ? px : std::fmax(xmax, px);
        ymin = k == 0 ? py : std::fmin(ymin, py);
        ymax = k == 0 ? py : std::fmax(ymax, py);
    }
    // On a polyline x points back along the branch, so -xmax puts the text wholly beyond the end
    // and -xmin puts it alongside the branch. With px from -3 to 7 and py from 1 to 5, the shifts
    // are -7 or 3 along x and -3 along y, which centres the text on the line.
    const double along = textOnOtherSide == 1 ? -xmin : -xmax;
    offset = x * along + y * (-(ymin + ymax) / 2.0);
    return offset;
}

// Shifts the text only across the branch, until its nearest edge is h away from the line. If ymin
// is 1 and h is 2, the text moves by 1. On an arc, the line is the tangent at the point of the
// circle that lies in the direction of O.
Kit_vec& g5r_DimPresentationBuilder::AlignTextToBranchOffset(Kit_vec& offset, int index,
                                                             const Kit_pnt& O, double h)
{
    offset = Kit_vec();
    if (index < 0 || static_cast<std::uint32_t>(index) >= elements.size()) return offset;
    const Kit_GrDimTextTree* value = g5r_DimValueFormatter::FindKind(kGrDimValue, formatter.root);
    if (value == nullptr) return offset;
    Kit_OrientedBox B = value->value.box;
    GrowBoxByKind(formatter.root != nullptr ? formatter.root->GetChild(0) : nullptr,
                  kGrDimChamferSecond, B);
    const g5r_DimPresElement& e = elements[static_cast<std::uint32_t>(index)];
    Kit_pnt E;
    Kit_vec d;
    if (e.kind == 1) {
        const double r = (e.farPoint - e.center).Norm();
        const Kit_vec u = Unit(O - e.center);
        E = e.center + u * r;
        d = kZ.Cross(u);
    } else {
        const std::uint32_t n = e.points.size();
        if (n < 2) return offset;
        E = e.points[n - 1];
        d = E - e.points[n - 2];
    }
    // Orients d so that y, its left perpendicular, points to the side where O lies; otherwise h
    // would be measured on the wrong side of the branch.
    if (d.Cross(O - E).z < 0.0) d = -d;
    const Kit_vec x = Unit(d);
    const Kit_vec y = kZ.Cross(x);
    Kit_pnt c[4];
    Corners(B, c);
    double ymin = 0.0;
    for (int k = 0; k < 4; ++k) {
        const double py = (c[k] - E).Dot(y);
        ymin = k == 0 ? py : std::fmin(ymin, py);
    }
    offset = y * (h - ymin);
    return offset;
}

// Returns 1 when P was moved. The tree still stands at the old point then, so the text has to be
// placed again. Changed arrow fields are not reported: the return value is 0 in that case.
int g5r_DimPresentationBuilder::FitTextLinear(Kit_pnt& P, const Kit_vec& V, double a, double b,
                                              double c)
{
    Kit_vec X;
    Kit_pnt O;
    int code = 4;
    TextReference(P, V, X, O, code);
    PlaceTextRoot(code);
    g5r_dim_place_text_tree(O, X, Kit_vec(), formatter.root, g5r_drw_get_view_scale());
    if (formatter.root == nullptr) return 0;
    const Kit_OrientedBox B = formatter.root->value.box;

    Kit_pnt M = element->lineEnd1;
    Kit_pnt N = element->lineEnd2;
    // M becomes the end that V starts from, so the positions below run from 0 at M to 1 at N in
    // the sense of V.
    if (V.Dot(N - M) < 0.0) std::swap(M, N);
    const double span = (N - M).Norm();
    // A dimension without length has no room to test.
    if (span <= 1e-8) return 0;
    const double k = 1.0 / span;
    const Kit_vec u = (N - M) * k;
    Kit_pnt corners[4];
    Corners(B, corners);
    double xmin = 0.0;
    double xmax = 0.0;
    for (int i = 0; i < 4; ++i) {
        const double x = (corners[i] - M).Dot(u) * k;
        xmin = i == 0 ? x : std::fmin(xmin, x);
        xmax = i == 0 ? x : std::fmax(xmax, x);
    }
    // A text lying wholly outside the two ends is left where it is. Otherwise, if less than b is
    // free at either end, P moves back until the text's far edge is c before M. With a span of
    // 100, a text from 2 to 40, b = 5 and c = 10, the shift is -50 and the text ends up from -48
    // to -10.
    if (xmax >= 0.0 && xmin <= 1.0) {
        if (element->noAutoMove == 0 && (xmin < k * b || xmax > 1.0 - k * b)) {
            P += u * (-(xmax + k * c) * span);
            return 1;
        }
        // Unlike the test for b, this one needs both ends to have less than a free before it
        // switches the arrows.
        if (xmin < k * a && xmax > 1.0 - k * a) {
            element->arrowPlacementAuto = 1;
            element->arrowPlacement = 2;
        }
    }
    return 0;
}

// Does for an arc about Q what the linear test does for a line: lengths are compared along the
// arc, with S as the arc length between the line ends.
int g5r_DimPresentationBuilder::FitTextAngular(Kit_pnt& P, const Kit_pnt& Q, double a, double b,
                                               double c)
{
    const double R = (element->lineEnd1 - Q).Norm();
    // A radius of zero has no arc to fit the text on.
    if (R <= 1e-8) return 0;
    const Kit_vec u = Unit(element->lineEnd1 - Q);
    const double theta = g5r_dim_frame_polar_angle(Q, u, kZ.Cross(u), element->lineEnd2);
    const double S = R * theta;

    const Kit_vec e = Unit(P - Q);
    const Kit_vec f = kZ.Cross(e);
    Kit_vec X;
    Kit_pnt O;
    int code = 4;
    TextReference(P, e, X, O, code);
    PlaceTextRoot(code);
    g5r_dim_place_text_tree(O, X, Kit_vec(), formatter.root, g5r_drw_get_view_scale());
    if (formatter.root == nullptr) return 0;
    Kit_pnt corners[4];
    Corners(formatter.root->value.box, corners);
    double wmin = 9999.9;
    double wmax = -9999.9;
    for (const Kit_pnt& corner : corners) {
        double w = g5r_dim_frame_polar_angle(Q, e, f, corner);
        // Angles are taken relative to the direction of P. Without the wrap, a text lying across
        // that direction would have corners near 0 and near 2 pi and seem to fill the whole
        // circle.
        if (w > kPi) w -= 2 * kPi;
        wmin = std::fmin(wmin, w);
        wmax = std::fmax(wmax, w);
    }
    const double Y = b + 2 * a;
    if (element->arrowPlacementAuto == 2 && Y > S) {
        element->arrowPlacementAuto = 1;
        element->arrowPlacement = 2;
    }
    // With R = 50 and a sweep of 0.8, S is 40. For a = 5 and b = 10, Y is 20, and a text of 0.5
    // radians takes 25, so 45 exceeds 40 and P moves. The new angle puts the text's greatest angle
    // c / R before lineEnd1, and P lands on the circle itself.
    if (element->noAutoMove == 0 && (wmax - wmin) * R + Y > S) {
        const double theta1 = g5r_dim_frame_polar_angle(Q, e, f, element->lineEnd1);
        const double phi = theta1 - c / R - wmax;
        P = Q + (e * std::cos(phi) + f * std::sin(phi)) * R;
        return 1;
    }
    return 0;
}

// The text is placed once without an offset because both alignments measure the placed boxes; it
// is then placed again from the same O with the offset found. Extending and cutting the lines come
// after that, when the text has its final position. Without a dimension the method stops before
// writing the keys.
int g5r_DimPresentationBuilder::Finish(const Kit_pnt& P, const Kit_vec& V, int index, int flags)
{
    Kit_vec X;
    Kit_pnt O;
    int code = 4;
    TextReference(P, V, X, O, code);
    if ((flags & kDimPlaceKeepTreePosition) == 0) PlaceTextRoot(code);
    const double s = g5r_drw_get_view_scale();
    g5r_dim_place_text_tree(O, X, Kit_vec(), formatter.root, s);
    if ((flags & kDimPlaceAlignOnBranch) != 0) {
        Kit_vec offset;
        AlignTextToBranch(offset, index);
        g5r_dim_place_text_tree(O, X, offset, formatter.root, s);
    }
    if ((flags & kDimPlaceAlignOnBranchRaised) != 0) {
        Kit_vec offset;
        AlignTextToBranchOffset(offset, index, O, element->textVerticalOffset);
        g5r_dim_place_text_tree(O, X, offset, formatter.root, s);
    }
    if ((flags & kDimPlaceExtendToText) != 0) ExtendElementToText(index);
    if ((flags & kDimPlaceCutBehindText) != 0) CutLinesBehindText(flags & kDimPlaceKeepGrownCut);

    CreateDimension();
    Kit_Dimension* dimension = Dimension();
    if (dimension == nullptr) return 0;
    Kit_EntityRecord* record = dimension->GetRecord();
    // An existing info object is kept and only gains or replaces the keys below. The lengths are
    // written as the element holds them now, so they include the view scale if ScaleElement has
    // run.
    if (record->info.IsNull()) record->info = Kit_Info::create();
    Kit_Info& info = *record->info;
    info.SetValue(Kit_string(u"SemanticTextVerticalOffSet"), Kit_Val(element->textVerticalOffset));
    info.SetValue(Kit_string(u"SemanticTextRefPoint"), Kit_Val(O));
    info.SetValue(Kit_string(u"SemanticCenterPoint"), Kit_Val(centerPoint));
    info.SetValue(Kit_string("KitBlanking1"), Kit_Val(element->blanking1));
    info.SetValue(Kit_string("KitBlanking2"), Kit_Val(element->blanking2));
    info.SetValue(Kit_string("KitOverrun1"), Kit_Val(element->overrun1));
    info.SetValue(Kit_string("KitOverrun2"), Kit_Val(element->overrun2));
    if (element->fakeDimension != 0) info.SetValue(Kit_string(u"HasFakeDim"), Kit_Val(1));
    return 0;
}
