// A V4 dimension element built into a Kit_Dimension by the presentation
// builder, one small element per kind (linear, radius, diameter, angular,
// chamfer): its texts (value, tolerance, dual value, frame), their place,
// its leaders, extension lines and keys; the failures of the entry; the
// presentation option and the shown flag; and the text placement steps
// (anchoring the tree, keeping its place, the fit tests, the alignment on a
// branch, the cut behind the text).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>

#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_leader.h"
#include "kit/annotations/kit_text_type.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/dim_builder/g5r_dim_presentation.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/model/kit_read_options.h"
#include "kit/text/g5r_dim_text_pieces.h"
#include "kit/text/g5r_text_state.h"

namespace {

constexpr double kPi = std::numbers::pi;
const double kR = std::sqrt(0.5);
// Looser than exact comparison because the checked places come out of sums of text widths, square
// roots and cosines.
constexpr double kTol = 1e-9;

std::string Str(const Kit_pnt& p)
{
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return out.str();
}

::testing::AssertionResult Near(const Kit_pnt& got, const Kit_pnt& want, double tol = 1e-9)
{
    if ((got - want).Norm() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Str(got) << ", want " << Str(want);
}

// The keys of the dimension itself are stored on its record. The text list and the single texts
// carry their own info, which the tests reach through GetTexts().
Kit_SmartPtr<Kit_Info> InfoOf(Kit_Dimension* d) { return d->GetRecord()->info; }

bool Has(const Kit_SmartPtr<Kit_Info>& info, const char16_t* key)
{
    Kit_Val v;
    // GetValue returns 0 when the key is found. A dimension without an info counts as having no
    // keys.
    return !info.IsNull() && info->GetValue(Kit_string(key), v) == 0;
}

Kit_Val Get(const Kit_SmartPtr<Kit_Info>& info, const char16_t* key)
{
    // A missing info or key leaves this value as constructed, so the typed readers below can be
    // called without checking first.
    Kit_Val v;
    if (!info.IsNull()) info->GetValue(Kit_string(key), v);
    return v;
}

double Real(const Kit_SmartPtr<Kit_Info>& info, const char16_t* key)
{
    Kit_StatusValue st;
    // The conversion status is dropped here and in the two readers below, so they compare values
    // only. Whether a key exists is asked with Has.
    return Get(info, key).GetDouble(st);
}

Kit_pnt Point(const Kit_SmartPtr<Kit_Info>& info, const char16_t* key)
{
    Kit_StatusValue st;
    return Get(info, key).GetPnt(st);
}

std::string Text(const Kit_SmartPtr<Kit_Info>& info, const char16_t* key)
{
    Kit_StatusValue st;
    return Get(info, key).GetString(st).Utf8();
}

// The strings of the dimension's texts joined by '|'.
std::string Strings(Kit_Dimension* d)
{
    std::string out;
    // Walks the texts in list order, so the expected strings also fix the order of the pieces:
    // value, tolerance, sign, unit symbol.
    for (int i = 0; i < d->GetTexts().GetNumTexts(); ++i) {
        if (i > 0) out += "|";
        out += d->GetTexts().GetText(i).GetString().Utf8();
    }
    return out;
}

Kit_pnt Centre(const Kit_OrientedBox& b)
{
    // The origin of the box is a corner, so the centre is half the width along its X axis plus
    // half the height along its Y axis. Working along the axes keeps this right for a turned box.
    return b.GetOrigin() + b.GetXAxis() * (b.GetWidth() / 2) + b.GetYAxis() * (b.GetHeight() / 2);
}

// Polyline records are read by x and y only, and z is set to 0 for the comparison. The polyline
// must have at least one point, here and in Last.
Kit_pnt First(const St_polyline* p) { return Kit_pnt(p->points[0]->x, p->points[0]->y, 0); }
Kit_pnt Last(const St_polyline* p)
{
    return Kit_pnt(p->points[p->count - 1]->x, p->points[p->count - 1]->y, 0);
}

// Each test fills a small element, runs the entry or single builder steps on it and reads the
// resulting dimension. The drafting settings are shared by the elements of a test, and the read
// options are replaced by a set the test may change.
class Presentation : public testing::Test {
protected:
    void SetUp() override
    {
        g5r_text_state().reset();
        g5r_drw_set_view_angle(0.0);
        // The current options are reached through a pointer that is swapped, not copied. TearDown
        // must put the old pointer back, because options dies with the fixture and the global
        // pointer would otherwise dangle.
        kept = *Kit_ReadOptions::Current();
        *Kit_ReadOptions::Current() = &options;
        options.buildDimensionPresentation = 0;

        // The order of the pushes below matters: values refer to formats by index, so a format
        // inserted before another one shifts what Value(x, 1) and Value(x, 2) mean.
        settings = std::make_shared<g5r_DimDraftingSettings>();
        settings->styles.push_back(g5r_DimTextStyle{});
        settings->formats.push_back(g5r_DimNumberFormat{});  // 0 millimetres
        g5r_DimNumberFormat degrees;
        degrees.unitKind = 2;
        degrees.unitCode = 4;
        degrees.levels[0].symbol = Kit_string(u"\u00B0");
        settings->formats.push_back(degrees);  // 1 degrees
        g5r_DimNumberFormat inches;
        inches.unitCode = 2;
        settings->formats.push_back(inches);  // 2 inches
        // The only tolerance display in the settings. With its symmetric mode, deviations of 0.1
        // and -0.1 are written as one number and a plus-minus sign.
        g5r_DimToleranceDisplay plusMinus;
        plusMinus.name = Kit_string("TOL_NUM2");
        plusMinus.symmetricMode = 1;
        plusMinus.heightRatio = 0.5;
        settings->tolerances.push_back(plusMinus);
    }
    void TearDown() override
    {
        *Kit_ReadOptions::Current() = kept;
        g5r_text_state().reset();
    }

    // Values are given in millimetres or radians whatever the format, and the format converts
    // them: pi / 2 with format 1 reads 90, and 40 with format 2 reads 1.57, which is 40 / 25.4
    // rounded to the precision 0.01.
    g5r_DimValueRecord Value(double value, int format = 0)
    {
        g5r_DimValueRecord v;
        v.value = value;
        v.precision = 0.01;
        v.height = 3.5;
        v.formatIndex = format;
        return v;
    }

    // A horizontal distance of 40 between (0, -10) and (40, -10), its line
    // at y = 0, the text in its middle 1 above the line.
    g5r_DimV4Fields Linear()
    {
        g5r_DimV4Fields f;
        f.settings = settings;
        f.validFlag = 1;
        f.dimKind = 1;
        f.attachPoint1 = Kit_pnt(0, -10, 0);
        f.attachPoint2 = Kit_pnt(40, -10, 0);
        f.lineEnd1 = Kit_pnt(0, 0, 0);
        f.lineEnd2 = Kit_pnt(40, 0, 0);
        f.extLine1Shown = f.extLine2Shown = 1;
        // Blanking is left free at the measured point and the overrun goes past the dimension
        // line, so with these numbers an extension line runs from y = -10 + 1 = -9 to y = 0 + 2 =
        // 2.
        f.blanking1 = f.blanking2 = 1.0;
        f.overrun1 = f.overrun2 = 2.0;
        f.textPoint = Kit_pnt(20, 0, 0);
        f.arrowPlacement = 1;
        f.textAlignment = 2;
        f.textVerticalOffset = 1.0;
        f.terminatorCode[0] = f.terminatorCode[1] = 1;
        f.terminatorSize[0] = f.terminatorSize[1] = 3.0;
        f.terminatorAngle[0] = f.terminatorAngle[1] = kPi / 6;
        f.values.push_back(Value(40.0));
        return f;
    }

    // Runs the public entry on the element and checks its status. The returned pointer does not
    // own the dimension, slot does, so a pointer from an earlier call must not be used after the
    // next Build.
    Kit_Dimension* Build(g5r_DimV4Fields& f, int expected = 0)
    {
        EXPECT_EQ(g5r_dim_build_presentation(f, slot, Kit_string("")), expected);
        return Kit_Dimension::CheckedCast(slot.get());
    }

    // The option set that SetUp makes current; a test changes it directly before calling Build.
    Kit_ReadOptions options{};
    Kit_ReadOptions* kept = nullptr;
    std::shared_ptr<g5r_DimDraftingSettings> settings;
    Kit_SmartPtr<Kit_Entity> slot;
};

}  // namespace

// The plain case that the other linear tests vary. It checks one dimension through all its
// outputs: kind, text, box, leaders, extension lines and keys.
TEST_F(Presentation, LinearDimension)
{
    g5r_DimV4Fields f = Linear();
    Kit_Dimension* d = Build(f);
    ASSERT_NE(d, nullptr);
    // Code 9 is the one the builder derives from element kind 1 when it is not cumulated.
    EXPECT_EQ(d->GetKind(), 9);
    EXPECT_EQ(Strings(d), "40");
    const Kit_AnnotationText& text = d->GetTexts().GetText(0);
    EXPECT_EQ(text.GetTextType(), 2);
    // Centred on the middle of the line, its bottom 1 above it.
    const Kit_OrientedBox& box = text.GetOuterBox();
    EXPECT_NEAR(Centre(box).x, 20.0, kTol);
    EXPECT_NEAR(box.GetOrigin().y, 1.0, kTol);
    EXPECT_TRUE(Near(box.GetXAxis(), Kit_vec(1, 0, 0)));

    // Two branches from the ends towards the text, each with its extension
    // line from the blanking to the overrun.
    ASSERT_EQ(d->GetNumLeaders(), 2);
    EXPECT_TRUE(Near(First(d->GetLeader(0)->GetPolylineRecord()), Kit_pnt(0, 0, 0)));
    EXPECT_TRUE(Near(First(d->GetLeader(1)->GetPolylineRecord()), Kit_pnt(40, 0, 0)));
    // The extension lines are stored as geometry records of the dimension, apart from the leaders.
    ASSERT_EQ(d->GetNumGeometryRecords(), 2);
    EXPECT_TRUE(Near(First(d->GetGeometryRecord(0)), Kit_pnt(0, -9, 0)));
    EXPECT_TRUE(Near(Last(d->GetGeometryRecord(0)), Kit_pnt(0, 2, 0)));
    EXPECT_TRUE(Near(First(d->GetGeometryRecord(1)), Kit_pnt(40, -9, 0)));

    const Kit_SmartPtr<Kit_Info> info = InfoOf(d);
    EXPECT_EQ(Real(info, u"SemanticTextVerticalOffSet"), 1.0);
    // The middle of the line, (20, 0), raised by the text's vertical offset of 1.
    EXPECT_TRUE(Near(Point(info, u"SemanticTextRefPoint"), Kit_pnt(20, 1, 0)));
    EXPECT_TRUE(Near(Point(info, u"SemanticCenterPoint"), Kit_pnt()));
    EXPECT_EQ(Real(info, u"KitBlanking1"), 1.0);
    EXPECT_EQ(Real(info, u"KitOverrun2"), 2.0);
    EXPECT_FALSE(Has(info, u"HasFakeDim"));
    EXPECT_EQ(d->GetFlags(), 0);
    EXPECT_EQ(d->GetCode(), 0);
    // The value keys reach the text list.
    const Kit_SmartPtr<Kit_Info>& list = d->GetTexts().GetInfo();
    EXPECT_EQ(Text(list, u"KitUnit"), "KIT_UNIT_MM");
    EXPECT_EQ(Real(list, u"KitPrecision"), 0.01);
}

TEST_F(Presentation, LinearWithToleranceDualValueAndFrame)
{
    g5r_DimV4Fields f = Linear();
    // The position in this list gives a value its role: the first is the main value and the fourth
    // is the main part of the dual value, here the same 40 shown in inches.
    f.values = {Value(40.0), Value(0.0), Value(0.0), Value(40.0, 2)};
    f.dualShown = 1;
    f.dualValuePosition = 1;
    g5r_DimToleranceEntry upper;
    upper.deviation = 0.1;
    // The lower deviation is the exact negative of the upper one, which lets the symmetric display
    // join them into a single number.
    g5r_DimToleranceEntry lower;
    lower.deviation = -0.1;
    f.tolerances = {upper, lower};
    f.frame.enabled = 1;
    f.frame.frameType = 1;
    f.frame.partSelector = 1;
    f.frame.scope = 3;
    Kit_Dimension* d = Build(f);
    ASSERT_NE(d, nullptr);
    // The tolerance follows the main value as two texts, the number and its sign, and the dual
    // value comes last. The indices used below rely on this order.
    EXPECT_EQ(Strings(d), "40|0.1|±|1.57");
    const Kit_AnnotationTextList& texts = d->GetTexts();
    const int types[] = {2, 6, 6, 2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(texts.GetText(i).GetTextType(), types[i]) << i;
    Kit_AnnotationText dual = texts.GetText(3);
    Kit_AnnotationText main = texts.GetText(0);
    EXPECT_TRUE(dual.GetSubType().IsDual());
    EXPECT_FALSE(main.GetSubType().IsDual());
    Kit_AnnotationText tol = texts.GetText(1);
    EXPECT_TRUE(tol.GetSubType().IsTolBloc());
    // The dual value under the main one.
    EXPECT_LT(dual.GetOuterBox().GetOrigin().y, main.GetOuterBox().GetOrigin().y);
    // The main value is framed: its texts carry the frame's kind, the
    // dimension takes the first one's list, and the outline is drawn.
    EXPECT_EQ(main.GetEntityListKind(), 1);
    EXPECT_EQ(dual.GetEntityListKind(), 0);
    Kit_IndexedTab list;
    d->GetEntityList(list);
    EXPECT_EQ(list.kind, 1);
    EXPECT_EQ(d->GetGeometricSetCount(), 4);
    EXPECT_EQ(d->GetCode(), 1);
    // The main value's keys win in the text list.
    EXPECT_EQ(Text(d->GetTexts().GetInfo(), u"KitUnit"), "KIT_UNIT_MM");

    // Dual mode 2: a bar between the values.
    g5r_DimV4Fields g = Linear();
    g.values = f.values;
    g.dualShown = 1;
    g.dualValuePosition = 2;
    d = Build(g);
    EXPECT_EQ(d->GetGeometricSetCount(), 1);
    EXPECT_EQ(d->GetCode(), 2);
}

TEST_F(Presentation, EntryFailures)
{
    // A dimension already in the slot, kept alive by this second reference, so comparing the
    // pointers afterwards shows that a refused element leaves the slot as it was.
    Kit_SmartPtr<Kit_Dimension> before = Kit_Dimension::Create(3, Kit_AnnotationTextList());
    slot = Kit_SmartPtr<Kit_Entity>(before);
    g5r_DimV4Fields f = Linear();
    f.validFlag = 0;
    EXPECT_EQ(g5r_dim_build_presentation(f, slot, Kit_string("")), -1);
    EXPECT_EQ(slot.get(), before.get());

    slot = Kit_SmartPtr<Kit_Entity>();
    g5r_DimV4Fields g = Linear();
    // Kind 7 has no layout: the entry fails and an empty slot stays empty, with no half-built
    // dimension left in it.
    g.dimKind = 7;
    EXPECT_EQ(g5r_dim_build_presentation(g, slot, Kit_string("")), -1);
    EXPECT_TRUE(slot.IsNull());

    // A linear kind with sub-kind 2 is an angle.
    g5r_DimV4Fields a = Linear();
    // Sub-kind 2 turns kind 2 into kind 3 before the layout is chosen, so the element needs an arc
    // centre, and its code is 1 where an unchanged kind 2 would give 0.
    a.dimKind = 2;
    a.subKind = 2;
    a.arcCentre = Kit_pnt(0, 0, 0);
    a.lineEnd1 = Kit_pnt(20, 0, 0);
    a.lineEnd2 = Kit_pnt(0, 20, 0);
    a.textPoint = Kit_pnt(10, 10, 0);
    Kit_Dimension* d = Build(a);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetKind(), 1);
}

TEST_F(Presentation, ShownFlagPresentationOptionAndFakeValue)
{
    g5r_DimV4Fields f = Linear();
    // With the presentation option off, a dimension that is not shown gets no texts, yet the value
    // keys are still written to the text list, so its unit can be read.
    f.shownCode = 0;
    Kit_Dimension* d = Build(f);
    EXPECT_EQ(d->GetTexts().GetNumTexts(), 0);
    EXPECT_EQ(Text(d->GetTexts().GetInfo(), u"KitUnit"), "KIT_UNIT_MM");

    // With the option on, the text of a hidden dimension is built but marked as blanked, so the
    // caller receives one text with status 1 and not an empty list.
    options.buildDimensionPresentation = 1;
    g5r_DimV4Fields g = Linear();
    g.shownCode = 0;
    d = Build(g);
    ASSERT_EQ(d->GetTexts().GetNumTexts(), 1);
    EXPECT_EQ(d->GetTexts().GetText(0).GetInfo()->GetBlankedStatus(), 1);

    g5r_DimV4Fields h = Linear();
    // For a fake dimension the second value replaces the measured one in the text, 38 for 40. Bit
    // 1 of the flags and a key on the dimension record that the shown number is not the measured
    // one.
    h.fakeDimension = 1;
    h.values.push_back(Value(38.0));
    d = Build(h);
    EXPECT_EQ(Strings(d), "38");
    EXPECT_EQ(d->GetFlags() & 1, 1);
    EXPECT_TRUE(Has(InfoOf(d), u"HasFakeDim"));
}

// A radius has one leader, which starts at the end on the circle, and its text stands beyond that
// end.
TEST_F(Presentation, RadiusDimension)
{
    g5r_DimV4Fields f;
    f.settings = settings;
    f.validFlag = 1;
    f.dimKind = 4;
    f.lineEnd1 = Kit_pnt(0, 0, 0);  // the centre
    f.lineEnd2 = Kit_pnt(10, 0, 0);
    // The text side and the half sense each reverse the direction, so together they leave it
    // pointing from the centre to the end on the circle.
    f.textSide = 2;
    f.halfSense = 2;
    f.leaderLength = 5.0;
    f.arrowPlacement = 1;
    f.textAlignment = 2;
    f.textVerticalOffset = 1.0;
    f.terminatorCode[0] = 1;
    f.terminatorSize[0] = 3.0;
    f.values.push_back(Value(10.0));
    Kit_Dimension* d = Build(f);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetKind(), 5);
    EXPECT_EQ(Strings(d), "10");
    const Kit_OrientedBox& box = d->GetTexts().GetText(0).GetOuterBox();
    // The text is centred leaderLength beyond the second end: 10 + 5 = 15.
    EXPECT_NEAR(Centre(box).x, 15.0, kTol);
    EXPECT_NEAR(box.GetOrigin().y, 1.0, kTol);
    ASSERT_EQ(d->GetNumLeaders(), 1);
    EXPECT_TRUE(Near(First(d->GetLeader(0)->GetPolylineRecord()), Kit_pnt(10, 0, 0)));
    EXPECT_TRUE(Near(Point(InfoOf(d), u"SemanticCenterPoint"), Kit_pnt(0, 0, 0)));
    EXPECT_TRUE(Near(Point(InfoOf(d), u"SemanticTextRefPoint"), Kit_pnt(15, 1, 0)));
}

// The two ends lie opposite each other on the circle, and no centre is given. The key for it is
// expected at their midpoint, (-10 + 10) / 2 = 0.
TEST_F(Presentation, DiameterDimension)
{
    g5r_DimV4Fields f;
    f.settings = settings;
    f.validFlag = 1;
    f.dimKind = 5;
    f.lineEnd1 = Kit_pnt(-10, 0, 0);
    f.lineEnd2 = Kit_pnt(10, 0, 0);
    f.arrowPlacement = 1;
    f.textAlignment = 2;
    f.textVerticalOffset = 1.0;
    f.values.push_back(Value(20.0));
    Kit_Dimension* d = Build(f);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetKind(), 4);
    EXPECT_EQ(Strings(d), "20");
    const Kit_OrientedBox& box = d->GetTexts().GetText(0).GetOuterBox();
    // Read left to right although the line runs from the second end.
    EXPECT_TRUE(Near(box.GetXAxis(), Kit_vec(1, 0, 0)));
    EXPECT_NEAR(Centre(box).x, 0.0, kTol);
    EXPECT_NEAR(box.GetOrigin().y, 1.0, kTol);
    EXPECT_EQ(d->GetNumLeaders(), 2);
    EXPECT_TRUE(Near(Point(InfoOf(d), u"SemanticCenterPoint"), Kit_pnt(0, 0, 0)));
}

// A right angle between the two axes at radius 20, with the text on the bisector.
TEST_F(Presentation, AngularDimension)
{
    g5r_DimV4Fields f;
    f.settings = settings;
    f.validFlag = 1;
    f.dimKind = 3;
    f.arcCentre = Kit_pnt(0, 0, 0);
    f.lineEnd1 = Kit_pnt(20, 0, 0);
    f.lineEnd2 = Kit_pnt(0, 20, 0);
    f.textPoint = Kit_pnt(20 * kR, 20 * kR, 0);
    f.arrowPlacement = 1;
    f.textAlignment = 2;
    f.textVerticalOffset = 1.0;
    // Keeps the fit test from moving the text along the arc, so its place depends only on the text
    // point and the offset.
    f.noAutoMove = 1;
    f.values.push_back(Value(kPi / 2, 1));
    Kit_Dimension* d = Build(f);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetKind(), 1);
    // The degree sign is a text of its own, with type 8. This is why the place is checked below on
    // the box of the whole list and not on the number alone.
    EXPECT_EQ(Strings(d), "90|°");
    EXPECT_EQ(d->GetTexts().GetText(1).GetTextType(), 8);
    // The value block centred 1 outside the arc on its bisector, level.
    const Kit_pnt O(21 * kR, 21 * kR, 0);
    EXPECT_TRUE(Near(Centre(d->GetTexts().GetOuterBox()), O, 1e-9));
    EXPECT_TRUE(Near(d->GetTexts().GetText(0).GetOuterBox().GetXAxis(), Kit_vec(1, 0, 0)));
    // Two arcs from the ends to the anchor.
    ASSERT_EQ(d->GetNumLeaders(), 2);
    EXPECT_NE(d->GetLeader(0)->GetArcRecord(), nullptr);
    EXPECT_NE(d->GetLeader(1)->GetArcRecord(), nullptr);
    EXPECT_TRUE(Near(Point(InfoOf(d), u"SemanticCenterPoint"), Kit_pnt(0, 0, 0)));
    EXPECT_TRUE(Near(Point(InfoOf(d), u"SemanticTextRefPoint"), O));
}

// A chamfer takes a length and an angle and writes them as one row with a sign between them.
TEST_F(Presentation, ChamferDimension)
{
    g5r_DimV4Fields f;
    f.settings = settings;
    f.validFlag = 1;
    f.dimKind = 6;
    f.lineEnd1 = Kit_pnt(0, 0, 0);
    f.lineEnd2 = Kit_pnt(10, 0, 0);
    // Measured from the first end, where the leader also starts. The text is therefore centred at
    // x = 15 and not at 10 + 15, unlike a radius, which counts from its second end.
    f.leaderLength = 15.0;
    f.arrowPlacement = 1;
    f.textAlignment = 2;
    f.textVerticalOffset = 1.0;
    // The second value uses the degree format, so pi / 4 reads 45 and brings its own degree sign
    // as a fourth text.
    f.values = {Value(2.0), Value(kPi / 4, 1)};
    Kit_Dimension* d = Build(f);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetKind(), 8);
    EXPECT_EQ(Strings(d), "2|X|45|°");
    Kit_AnnotationText x = d->GetTexts().GetText(1);
    Kit_AnnotationText second = d->GetTexts().GetText(2);
    EXPECT_TRUE(x.GetSubType().IsChamferSign());
    EXPECT_TRUE(second.GetSubType().IsChamferRight());
    EXPECT_EQ(second.GetTextType(), 2);
    // The whole text centred on the leader's end, 1 above it.
    const Kit_OrientedBox all = d->GetTexts().GetOuterBox();
    EXPECT_NEAR(Centre(all).x, 15.0, kTol);
    EXPECT_NEAR(all.GetOrigin().y, 1.0, kTol);
    ASSERT_EQ(d->GetNumLeaders(), 1);
    EXPECT_TRUE(Near(First(d->GetLeader(0)->GetPolylineRecord()), Kit_pnt(0, 0, 0)));
}

// Checks the anchoring step alone. The formatter must build the tree first, since PlaceTextRoot
// only shifts the boxes that are already in it.
TEST_F(Presentation, TreeAnchoredByCode)
{
    g5r_DimV4Fields f = Linear();
    Kit_SmartPtr<Kit_Entity> out;
    g5r_DimPresentationBuilder b(&f, &out, Kit_string(""));
    b.formatter.BuildTexts(f);
    Kit_GrDimTextTree* value =
        g5r_DimValueFormatter::FindKind(kGrDimPrefixSuffixBlock, b.formatter.root);
    ASSERT_NE(value, nullptr);
    // The size is read once before any placement: anchoring moves the block but must not change
    // its width or height.
    const double w = value->value.width;
    const double h = value->value.height;
    struct Case {
        int code;
        double x;
        double y;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{4, -w / 2, -h / 2}, Case{8, -w, -h},
                          Case{1, -w / 2, 0}, Case{3, 0, -h / 2}}) {
        // The same tree is placed again and again without a rebuild, so each placement must be
        // absolute. If shifts added up, code 8 after code 4 would end too far to the left and too
        // low.
        b.PlaceTextRoot(c.code);
        EXPECT_NEAR(value->value.x, c.x, kTol) << c.code;
        EXPECT_NEAR(value->value.y, c.y, kTol) << c.code;
    }
    // With a dual value below, the reference box spans both.
    f.values = {Value(40.0), Value(0.0), Value(0.0), Value(40.0, 2)};
    f.dualShown = 1;
    f.dualValuePosition = 1;
    // Building again makes new texts, so the value block found in the earlier tree is no longer
    // used and both blocks are looked up afresh.
    b.formatter.BuildTexts(f);
    b.PlaceTextRoot(6);
    // With a dual value the root has one child for each value, the main one first.
    Kit_GrDimTextTree* dual =
        g5r_DimValueFormatter::FindKind(kGrDimPrefixSuffixBlock, b.formatter.root->GetChild(1));
    value = g5r_DimValueFormatter::FindKind(kGrDimPrefixSuffixBlock, b.formatter.root->GetChild(0));
    // Code 6: the top-left of the joined box at the origin.
    EXPECT_NEAR(value->value.y + value->value.height, 0.0, kTol);
    // The two values may differ in width, so the left side of the joined box is that of whichever
    // reaches further left.
    EXPECT_NEAR(std::fmin(value->value.x, dual->value.x), 0.0, kTol);
}

// Anchor code -1 names no anchor, so flag 32 decides. With it the tree keeps the formatter's own
// origin, and the box's corner lands on the given point; without it the box is centred there.
TEST_F(Presentation, FinishKeepsTheTreeWhereTheFormatterPutIt)
{
    for (int flags : {32, 0}) {
        g5r_DimV4Fields f = Linear();
        // No offset, so the text is compared with the given point itself.
        f.textVerticalOffset = 0.0;
        Kit_SmartPtr<Kit_Entity> out;
        g5r_DimPresentationBuilder b(&f, &out, Kit_string(""));
        b.formatter.BuildTexts(f);
        EXPECT_EQ(b.Finish(Kit_pnt(5, 5, 0), Kit_vec(1, 0, 0), -1, flags), 0);
        Kit_Dimension* d = Kit_Dimension::CheckedCast(out.get());
        ASSERT_NE(d, nullptr);
        const Kit_OrientedBox& box = d->GetTexts().GetText(0).GetOuterBox();
        if (flags == 32)
            EXPECT_TRUE(Near(box.GetOrigin(), Kit_pnt(5, 5, 0)));
        else
            EXPECT_TRUE(Near(Centre(box), Kit_pnt(5, 5, 0)));
    }
}

// The fit test takes the centre of the text and returns 1 only when it moved the text. Sending the
// arrows outside is reported through the element's fields, not through the result.
TEST_F(Presentation, LinearFitMovesTheTextOrTheArrows)
{
    g5r_DimV4Fields f = Linear();
    f.textVerticalOffset = 0.0;
    Kit_SmartPtr<Kit_Entity> out;
    g5r_DimPresentationBuilder b(&f, &out, Kit_string(""));
    b.formatter.BuildTexts(f);
    const Kit_GrDimTextTree* leaf = g5r_DimValueFormatter::FindKind(kGrDimValue, b.formatter.root);
    // The width of the number itself, about 6.67 for "40" at height 3.5, is what the expected
    // places below are worked out from.
    const double w = leaf->value.width;
    // The text's left edge 1.0 from the first end, b = 2: moved beyond it,
    // its right edge c = 1.5 before the first end.
    Kit_pnt P(1.0 + w / 2, 0, 0);
    // The centre starts at 1 + 3.33 = 4.33. The gap of 1 is less than 2, so the text goes to the
    // other side of the first end, its centre at -1.5 - 3.33 = -4.83.
    EXPECT_EQ(b.FitTextLinear(P, Kit_vec(1, 0, 0), 5.0, 2.0, 1.5), 1);
    EXPECT_NEAR(P.x + w / 2, -1.5, kTol);
    EXPECT_NEAR(P.y, 0.0, kTol);
    // Far enough from both ends: stays.
    P = Kit_pnt(20, 0, 0);
    // The text covers about 16.67 to 23.33 and leaves 16.67 free at both ends.
    EXPECT_EQ(b.FitTextLinear(P, Kit_vec(1, 0, 0), 5.0, 2.0, 1.5), 0);
    EXPECT_NEAR(P.x, 20.0, kTol);
    EXPECT_EQ(f.arrowPlacement, 1);

    // A short dimension the text spans, never moved: the arrows go outside.
    f.lineEnd2 = Kit_pnt(5, 0, 0);
    // The text covers about -0.83 to 5.83, more than the whole line, but it may not move. The
    // arrows need 3 + 3 = 6 on a line of 5, so they give way instead.
    f.noAutoMove = 1;
    f.arrowPlacementAuto = 2;
    P = Kit_pnt(2.5, 0, 0);
    EXPECT_EQ(b.FitTextLinear(P, Kit_vec(1, 0, 0), 5.0, 2.0, 1.5), 0);
    EXPECT_NEAR(P.x, 2.5, kTol);
    EXPECT_EQ(f.arrowPlacement, 2);
    // The automatic choice is used up once it is made: 2 becomes 1, so a later fit test finds the
    // placement already decided.
    EXPECT_EQ(f.arrowPlacementAuto, 1);

    // No length between the ends: nothing to test.
    f.lineEnd2 = f.lineEnd1;
    // Moving is allowed again, so the 0 below comes from the missing length and not from the ban
    // on moving.
    f.noAutoMove = 0;
    EXPECT_EQ(b.FitTextLinear(P, Kit_vec(1, 0, 0), 5.0, 2.0, 1.5), 0);
}

// On the arc the text moves by angle and not along a straight line. The arc of 0.2 at radius 20 is
// only 4 long, too short for the text and the clearances.
TEST_F(Presentation, AngularFitMovesTheTextBeyondTheFirstEnd)
{
    g5r_DimV4Fields f;
    f.settings = settings;
    f.dimKind = 3;
    f.lineEnd1 = Kit_pnt(20, 0, 0);
    f.lineEnd2 = Kit_pnt(20 * std::cos(0.2), 20 * std::sin(0.2), 0);
    f.values.push_back(Value(0.2, 1));
    Kit_SmartPtr<Kit_Entity> out;
    g5r_DimPresentationBuilder b(&f, &out, Kit_string(""));
    b.formatter.BuildTexts(f);
    Kit_pnt P(20 * std::cos(0.1), 20 * std::sin(0.1), 0);
    EXPECT_EQ(b.FitTextAngular(P, Kit_pnt(), 3.0, 0.0, 1.0), 1);
    // The text slides along its own circle, so the radius stays 20, and a negative y puts it
    // before the first end at angle 0.
    EXPECT_NEAR(P.Norm(), 20.0, 1e-9);
    EXPECT_LT(P.y, 0.0);
    // Never moved: stays, the arrows go outside when they lack room.
    f.noAutoMove = 1;
    f.arrowPlacementAuto = 2;
    // The first call moved the point, so it is set back to the middle of the arc.
    P = Kit_pnt(20 * std::cos(0.1), 20 * std::sin(0.1), 0);
    EXPECT_EQ(b.FitTextAngular(P, Kit_pnt(), 3.0, 0.0, 1.0), 0);
    EXPECT_NEAR(P.y, 20 * std::sin(0.1), 1e-12);
    EXPECT_EQ(f.arrowPlacement, 2);
}

TEST_F(Presentation, AlignmentOnABranch)
{
    g5r_DimV4Fields f = Linear();
    Kit_SmartPtr<Kit_Entity> out;
    g5r_DimPresentationBuilder b(&f, &out, Kit_string(""));
    b.formatter.BuildTexts(f);
    // The texts need a place before they can be aligned, because the offset is worked out from
    // where their box lies now.
    g5r_dim_place_text_tree(Kit_pnt(30, 7, 0), Kit_vec(1, 0, 0), Kit_vec(), b.formatter.root, 1.0);
    // Filled with a value that is no valid answer, so the zero results below show that the offset
    // was written and not just left alone.
    Kit_vec offset(9, 9, 9);
    EXPECT_TRUE(Near(b.AlignTextToBranch(offset, -1), Kit_vec()));
    g5r_DimPresElement one;
    // An element with one point has no direction to align to. It gives a zero offset, just as an
    // index before or past the elements does.
    one.points.push_back(Kit_pnt(1, 1, 0));
    b.elements.push_back(one);
    EXPECT_TRUE(Near(b.AlignTextToBranch(offset, 0), Kit_vec()));
    EXPECT_TRUE(Near(b.AlignTextToBranchOffset(offset, 0, Kit_pnt(), 1.0), Kit_vec()));
    EXPECT_TRUE(Near(b.AlignTextToBranch(offset, 5), Kit_vec()));

    // A branch from (0, 0) to (10, 0): the text's far edge moved onto its
    // end, centred across it; raised by 2 above it.
    g5r_DimPresElement line;
    line.points.push_back(Kit_pnt(0, 0, 0));
    line.points.push_back(Kit_pnt(10, 0, 0));
    b.elements.push_back(line);
    const Kit_GrDimTextTree* block =
        g5r_DimValueFormatter::FindKind(kGrDimPrefixSuffixBlock, b.formatter.root);
    // The alignment returns a displacement and leaves the tree where it is, so this one copy of
    // the box serves for each of the checks below.
    const Kit_OrientedBox B = block->value.box;
    b.AlignTextToBranch(offset, 1);
    // The box's left edge lands on the branch end at x = 10, so the text runs on past it; with
    // textOnOtherSide set the right edge lands there and the text lies over the branch.
    EXPECT_NEAR(B.GetOrigin().x + offset.x, 10.0, kTol);
    EXPECT_NEAR(B.GetOrigin().y + B.GetHeight() / 2 + offset.y, 0.0, kTol);
    b.textOnOtherSide = 1;
    b.AlignTextToBranch(offset, 1);
    EXPECT_NEAR(B.GetOrigin().x + B.GetWidth() + offset.x, 10.0, kTol);
    // This variant moves the text only across the branch: its bottom comes to y = 2 and the offset
    // along the branch is 0.
    b.AlignTextToBranchOffset(offset, 1, Kit_pnt(5, 5, 0), 2.0);
    EXPECT_NEAR(B.GetOrigin().y + offset.y, 2.0, kTol);
    EXPECT_NEAR(offset.x, 0.0, kTol);
}

TEST_F(Presentation, LinesCutBehindTheTextOnlyWhenAsked)
{
    double ends[2] = {0, 0};
    for (int removal : {0, 2}) {
        g5r_DimV4Fields f = Linear();
        // Half of the text height of 3.5, downwards, so the dimension line runs through the middle
        // of the text and has something to be cut by.
        f.textVerticalOffset = -1.75;
        f.lineRemovalMode = removal;
        Kit_Dimension* d = Build(f);
        ASSERT_NE(d, nullptr);
        // Removal modes 0 and 2 are stored at indices 0 and 1.
        ends[removal / 2] = Last(d->GetLeader(0)->GetPolylineRecord()).x;
    }
    const double w = 40.0 / 3.0 * 0.5;  // "40" at 3.5: two characters of 3.5 x 20/21
    // Without removal the first branch reaches under the text's far edge;
    // with it the branch stops 2 before the text.
    EXPECT_NEAR(ends[0], 20.0 + w / 2, 1e-6);
    EXPECT_NEAR(ends[1], 20.0 - w / 2 - 2.0, 1e-6);
}

TEST(PresentationBoxes, UnionWithASecondBox)
{
    Kit_OrientedBox a;
    a.Set(Kit_pnt(0, 0, 0), 4, 2, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    Kit_OrientedBox b;
    b.Set(Kit_pnt(-1, 1, 0), 2, 3, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    // The first box covers x 0 to 4 and y 0 to 2, the second x -1 to 1 and y 1 to 4. Together they
    // cover -1 to 4 and 0 to 4, so the origin moves left and the size becomes 5 by 4. The result
    // is written into the first box.
    EXPECT_EQ(g5r_dim_box_union_with(a, b), 0);
    EXPECT_TRUE(Near(a.GetOrigin(), Kit_pnt(-1, 0, 0)));
    EXPECT_NEAR(a.GetWidth(), 5.0, kTol);
    EXPECT_NEAR(a.GetHeight(), 4.0, kTol);
    // A turned second box counts by its corners, in the first box's frame.
    Kit_OrientedBox c;
    c.Set(Kit_pnt(0, 0, 0), 1, 1, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    Kit_OrientedBox d;
    // A square of side 2 turned by 45 degrees about its corner (2, 0). Its corners reach x = 2 + 2
    // * kR and y = 4 * kR, about 3.41 and 2.83, and its leftmost corner at 0.59 lies within the
    // first box's range.
    d.Set(Kit_pnt(2, 0, 0), 2, 2, Kit_vec(kR, kR, 0), Kit_vec(0, 0, 1));
    g5r_dim_box_union_with(c, d);
    EXPECT_NEAR(c.GetWidth(), 2.0 + 2 * kR, 1e-12);
    EXPECT_NEAR(c.GetHeight(), 4 * kR, 1e-12);
    EXPECT_TRUE(Near(c.GetXAxis(), Kit_vec(1, 0, 0)));
}
