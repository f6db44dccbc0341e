#pragma once
// The fields of a V4 dimension element under the names the line layouts
// and the presentation give them. The element keeps the names of the blocks
// it is decoded from; this view binds each layout name to the element field
// that holds it (matched by declaration order and meaning), so the layouts
// read and change the element itself through these references.
//
// Checked against the elements of real drawings: the terminator angles are
// angles (pi/6, pi/10), the text anchor row, line removal and orientation
// codes agree with the drafting standard of each decoder family, and the
// text is marked as not to be moved exactly where it was placed by hand.
// The outside piece of the dimension line is the one of the four line
// lengths that exceeds the terminator size (5 for size 2, 10.2 for 3.21).
//
//   g5r_DimV4View f(element);     f.lineEnd1 = ...;   // changes element
//   g5r_DimV4ConstView c(element); c.terminatorCode[1]
//
// A view lives no longer than its element and is not reseated.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "kit/base/kit_exception.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/curves/kit_curve.h"
#include "kit/v4data/g5r_v4_element.h"

// Three fields of one meaning (first end, second end, text leader) indexed
// 0 to 2; another index throws "Out Of Range".
template <class T>
struct g5r_DimV4ViewTriple {
    T* fields[3];
    T& operator[](std::size_t i) const
    {
        if (i >= 3) Kit_ThrowOutOfRange();
        return *fields[i];
    }
};

template <bool Const>
struct g5r_DimV4ViewOf {
    template <class T>
    using R = std::conditional_t<Const, const T&, T&>;
    template <class T>
    using Triple = g5r_DimV4ViewTriple<std::conditional_t<Const, const T, T>>;
    using Element = std::conditional_t<Const, const g5r_V4Element, g5r_V4Element>;

    explicit g5r_DimV4ViewOf(Element& e)
        : validFlag(e.presentable),
          normType(e.variant),
          dimKind(e.kind),
          kindVariant(e.kindQualifier),
          diameterMode(e.shapeCode),
          arcCentre(e.refPoint),
          subKind(e.subKind),
          textSide(e.anchorEnd),
          textPoint(e.anchorPoint),
          textOffLine(e.hasSecondOffset),
          textAnchorMode(e.offsetMode),
          radiusOutsideLength(e.layoutReal1),
          auxLength1(e.layoutReal2),
          textShift(e.secondOffset),
          offLineOrientRef(e.secondDirMode),
          offLineOrientMode(e.secondDirKind),
          offLineOrientAngle(e.secondDirAngle),
          outsideArrowLength(e.layoutReal6),
          outsideLeaderMode(e.layoutCode1),
          sideCode1(e.layoutCode3),
          sideCode2(e.layoutCode4),
          auxLength2(e.layoutReal8),
          extLine1Shown(e.extVisible1),
          extLine2Shown(e.extVisible2),
          attachPoint1(e.extPoint1),
          attachPoint2(e.extPoint2),
          blanking1(e.blanking1),
          blanking2(e.blanking2),
          overrun1(e.overrun1),
          overrun2(e.overrun2),
          extLine1Jogged(e.option22),
          extLine2Jogged(e.option23),
          jogDepth(e.extraReal1),
          jogAngle(e.extraReal2),
          jogShift(e.extraReal3),
          textVerticalOffset(e.textVerticalOffset),
          textPositionKind(e.placementCode),
          lineRemovalMode(e.decoderFamily),
          orientRef(e.mainDirMode),
          orientMode(e.mainDirKind),
          orientAngle(e.mainDirAngle),
          leaderLength(e.offset),
          minTextClearance(e.offset2),
          textAlignment(e.offsetCode),
          halfSense(e.offsetCode2),
          noAutoMove(e.option7),
          linearVariant(e.option18),
          terminatorCode{{&e.symbolType1, &e.symbolType2, &e.symbolType3}},
          terminatorSize{{&e.symbolSize1, &e.symbolSize2, &e.symbolSize3}},
          terminatorAngle{{&e.symbolWidth1, &e.symbolWidth2, &e.symbolWidth3}},
          arrowPlacementAuto(e.layoutCode7),
          arrowPlacement(e.symbolMode),
          textLength(e.layoutReal13),
          framed(e.hasHighMark),
          lineEnd1(e.linePoint1),
          lineEnd2(e.linePoint2),
          onLeader(e.option13),
          twoSegmentLeader(e.hasThirdOffset),
          leaderFirstLength(e.thirdOffset),
          leaderAngle(e.option13Real3),
          leaderOrientRef(e.thirdDirMode),
          leaderOrientMode(e.thirdDirKind),
          leaderOrientAngle(e.thirdDirAngle),
          cumulated(e.option19),
          cumulateTerminatorCode(e.o19Short),
          cumulateMode(e.o19Mode),
          cumulateOrientMode(e.o19DirKind),
          cumulateOrientAngle(e.o19Angle),
          leaderCurve(e.curve),
          subKindFlag(e.subFlag),
          joggedRadius(e.kind4Option),
          radiusJogVariant(e.k4Code1),
          radiusJogAngle(e.k4Real1),
          asme(e.option12),
          asmeDirection(e.option12End),
          fakeDimension(e.fakeValue),
          dualShown(e.dualValue),
          dualValuePosition(e.dualPlacement)
    {
    }

    R<bool> validFlag;                  // decoded with consistent sizes
    R<std::int32_t> normType;           // the element's variant
    R<std::int32_t> dimKind;            // 1, 2 linear, 3 angular, 4 radius, 5 diameter, 6 chamfer
    R<std::int32_t> kindVariant;        // refines the dimension kind code
    R<std::int32_t> diameterMode;       // shape of the dimension
    R<Kit_pnt> arcCentre;               // centre of an angular element's arc
    R<std::int32_t> subKind;            // 2 turns the element into kind 3
    R<std::int32_t> textSide;           // side of the text, 1 or 2
    R<Kit_pnt> textPoint;               // where the text or its leader starts
    R<bool> textOffLine;                // the text is shifted off the line
    R<std::int32_t> textAnchorMode;     // 1: the anchor ignores the alignment
    R<double> radiusOutsideLength;      // outside piece of a radius line (not scaled)
    R<double> auxLength1;               // radial and angular layouts
    R<double> textShift;                // shift of an off-line text
    R<std::int32_t> offLineOrientRef;   // orientation of an off-line text
    R<std::int32_t> offLineOrientMode;  //
    R<double> offLineOrientAngle;       //
    R<double> outsideArrowLength;       // a dimension-line piece outside
    R<std::int32_t> outsideLeaderMode;  // 2: an outside piece runs on to the text
    R<std::int32_t> sideCode1;          // side codes tested for 2
    R<std::int32_t> sideCode2;          //
    R<double> auxLength2;               // radial and angular layouts
    R<bool> extLine1Shown;
    R<bool> extLine2Shown;
    R<Kit_pnt> attachPoint1;  // the measured points
    R<Kit_pnt> attachPoint2;
    R<double> blanking1;  // gap between a measured point and its extension line
    R<double> blanking2;
    R<double> overrun1;  // extension line beyond the dimension line
    R<double> overrun2;
    R<bool> extLine1Jogged;
    R<bool> extLine2Jogged;
    R<double> jogDepth;
    R<double> jogAngle;
    R<double> jogShift;  // stored with the opposite sign
    R<double> textVerticalOffset;
    R<std::int32_t> textPositionKind;  // 0 by the line's direction, 2 middle row, 3 bottom row
    R<std::int32_t> lineRemovalMode;   // 2: lines under the text are removed
    R<std::int32_t> orientRef;         // text orientation reference, mode and angle
    R<std::int32_t> orientMode;
    R<double> orientAngle;
    R<double> leaderLength;  // text leader length, or text distance along the line
    R<double> minTextClearance;
    R<std::int32_t> textAlignment;  // 1 left, 2 centre, 3 right
    R<std::int32_t> halfSense;      // 1 or 2
    R<bool> noAutoMove;
    R<std::int32_t> linearVariant;  // kind 6 with 2 is laid out as linear
    Triple<std::int32_t> terminatorCode;
    Triple<double> terminatorSize;
    Triple<double> terminatorAngle;
    R<std::int32_t> arrowPlacementAuto;  // 2: no room turns inside arrows outside
    R<std::int32_t> arrowPlacement;      // 0, 1 in; 2, 3 out; 4 first in; 5 first out
    R<double> textLength;
    R<bool> framed;
    R<Kit_pnt> lineEnd1;
    R<Kit_pnt> lineEnd2;
    R<bool> onLeader;
    R<bool> twoSegmentLeader;
    R<double> leaderFirstLength;
    R<double> leaderAngle;
    R<std::int32_t> leaderOrientRef;
    R<std::int32_t> leaderOrientMode;
    R<double> leaderOrientAngle;
    R<bool> cumulated;
    R<std::int32_t> cumulateTerminatorCode;
    R<std::int32_t> cumulateMode;  // 1: the text in line with the dimension direction
    R<std::int32_t> cumulateOrientMode;
    R<double> cumulateOrientAngle;
    R<Kit_SmartPtr<Kit_Curve>> leaderCurve;  // empty for a straight line
    R<bool> subKindFlag;
    R<bool> joggedRadius;
    R<std::int32_t> radiusJogVariant;
    R<double> radiusJogAngle;
    R<bool> asme;
    R<std::int32_t> asmeDirection;  // 1 reverses the leader, 2 swaps the ends
    R<bool> fakeDimension;
    R<bool> dualShown;
    R<std::int32_t> dualValuePosition;
};

using g5r_DimV4View = g5r_DimV4ViewOf<false>;
using g5r_DimV4ConstView = g5r_DimV4ViewOf<true>;
