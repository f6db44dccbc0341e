// The drawing text builder: rich-text objects into placed symbols with
// their frame, colour, reference attribute and leaders.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/drawings/g5r_text_block.h"
#include "kit/model/kit_entry_list.h"
#include "kit/model/kit_reading_session.h"
#include "kit/text/g5r_drawing_text.h"
#include "kit/text/g5r_text_state.h"
#include "tests/support/spec_objects_builder.h"

using namespace rivu_test;

namespace {

constexpr double kTol = 1e-9;
constexpr double kDeg = M_PI / 180.0;

// The text is pasted in unescaped, so a caller may close the run and open another:
// "ABC}{\\f1\\fs3500\\par DEFGH" gives two runs inside the one outer group. The braces appended at
// the end close the last run and that group.
std::string Rtf(const std::string& text)
{
    return "{{\\fonttbl{\\f1 ROM1;}}{\\colortbl;\\red0\\green0\\blue255;}{\\f1\\fs3500\\cf1 " +
           text + "}}";
}

// Gives -99 when the info is null or the key is missing, a value none of the tests expect, so an
// absent entry can't pass for a stored 0 or 1. The status of GetInt is not looked at.
int IntOf(const Kit_SmartPtr<Kit_Info>& info, const char* key)
{
    Kit_Val v;
    if (!info || info->GetValue(key, v) != kitNoError)
        return -99;
    Kit_StatusValue status;
    return v.GetInt(status);
}

class DrawingText : public testing::Test {
protected:
    void SetUp() override { g5r_text_register_hooks(); }
    // The drawing state, text state and services are reached through global accessors and outlive
    // the fixture. A view angle or display ratio left set here would turn or scale the texts of
    // the next test.
    void TearDown() override
    {
        g5r_drawing_state().reset();
        g5r_text_state().reset();
        g5r_text_services() = g5r_TextServices{};
        kit_free_entry_list();
    }

    // A text at (x, y) with the spec anchor code + 1 in "AnchorPosition".
    g5r_SpecObject& Text(const std::string& text, double x, double y, int anchorPosition)
    {
        // Tests keep the returned reference while they add more objects, so the store must not
        // move the ones it already holds.
        g5r_SpecObject& object = m_store.Add();
        AddAttribute(object, "RTFString", SpecText(Rtf(text)));
        AddAttribute(object, "AnnPositionX", SpecReal(x));
        AddAttribute(object, "AnnPositionY", SpecReal(y));
        AddAttribute(object, "AnchorPosition", SpecInt(anchorPosition));
        return object;
    }

    // A failed build comes back as a null pointer, so callers assert on the result before reading
    // from it. With `second` given, the string is taken from that object instead of the first.
    Kit_SmartPtr<Kit_Symbol> Build(const g5r_SpecObject& object,
                                   const g5r_SpecObject* second = nullptr)
    {
        Kit_SmartPtr<Kit_2dEntity> out;
        if (!g5r_drw_build_text(&object, &out, second).isValid())
            return {};
        return Kit_SmartPtr<Kit_Symbol>::CheckedCast(out);
    }

    SpecObjectStore m_store;
};

} // namespace

TEST_F(DrawingText, AnchorOfTheWholeBlockLandsOnThePosition)
{
    // Spec code 4 (centre) and spec code 2 (bottom left).
    for (const int anchorPosition : {5, 3}) {
        // The inserted braces split the string into two runs, the second starting with a paragraph
        // break. The block therefore holds at least two texts, and its anchor differs from that of
        // its first line.
        const g5r_SpecObject& object = Text("ABC}{\\f1\\fs3500\\par DEFGH", 20.0, 10.0, anchorPosition);
        const Kit_SmartPtr<Kit_Symbol> symbol = Build(object);
        ASSERT_TRUE(symbol) << anchorPosition;
        // The attribute is one above the spec code, and the kit numbers anchors differently: 5 is
        // spec code 4 and kit anchor 4, while 3 is spec code 2 and kit anchor 6.
        const int kit = anchorPosition == 5 ? 4 : 6;
        EXPECT_EQ(symbol->GetAnchor(), kit);
        EXPECT_EQ(symbol->GetKind(), 0);
        // Measured on the outer box of all texts together. Placing just the first line on (20, 10)
        // would fail here.
        const Kit_pnt at = symbol->GetTexts().GetOuterBox().GetAnchorPoint(kit);
        EXPECT_NEAR(at.x, 20.0, 1e-9);
        EXPECT_NEAR(at.y, 10.0, 1e-9);
        EXPECT_NEAR(symbol->GetPosition().x, 20.0, kTol);
        EXPECT_GE(symbol->GetTexts().GetNumTexts(), 2);
        // Unframed: frame type 0 and no curves.
        EXPECT_EQ(symbol->GetEntityList().kind, 0);
        EXPECT_EQ(symbol->GetEntityList().entities.size(), 0u);
        // The reference flag is written twice, on the symbol's record and on its text list, and
        // both must agree. It is 0 because the object has no "OrientationReference".
        EXPECT_EQ(IntOf(symbol->GetRecord()->info, "_kit_refpos"), 0);
        EXPECT_EQ(IntOf(symbol->GetTexts().GetInfo(), "_kit_refpos"), 0);
    }
}

TEST_F(DrawingText, StringSources)
{
    g5r_SpecObject& own = Text("AB", 0.0, 0.0, 3);
    g5r_SpecObject& second = m_store.Add();
    AddAttribute(second, "RTFString", SpecText(Rtf("WXYZ")));
    const Kit_SmartPtr<Kit_Symbol> replaced = Build(own, &second);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->GetTexts().GetString().Utf8(), "WXYZ");
    // A second object without a string: nothing, whatever the text holds.
    g5r_SpecObject& bare = m_store.Add();
    // The failing calls below share this pointer, and it must still be null after the last of
    // them.
    Kit_SmartPtr<Kit_2dEntity> out;
    EXPECT_FALSE(g5r_drw_build_text(&own, &out, &bare).isValid());
    EXPECT_FALSE(out);
    // No string, an empty list, a string of another kind.
    g5r_SpecObject& none = m_store.Add();
    EXPECT_FALSE(g5r_drw_build_text(&none, &out, nullptr).isValid());
    g5r_SpecObject& empty = m_store.Add();
    // The attribute exists but has no values, which is a different case from the object above that
    // lacks the attribute altogether.
    AddAttribute(empty, "RTFString");
    EXPECT_FALSE(g5r_drw_build_text(&empty, &out, nullptr).isValid());
    g5r_SpecObject& number = m_store.Add();
    AddAttribute(number, "RTFString", SpecInt(3));
    EXPECT_FALSE(g5r_drw_build_text(&number, &out, nullptr).isValid());
    // A string the layout makes nothing of.
    g5r_SpecObject& blank = m_store.Add();
    AddAttribute(blank, "RTFString", SpecText("{}"));
    EXPECT_FALSE(g5r_drw_build_text(&blank, &out, nullptr).isValid());
    EXPECT_FALSE(out);
}

TEST_F(DrawingText, TextsTurnWithTheDrawingViewUnlessReferenced)
{
    // The angle is set together with the `present` flag that marks a drawing as active. A view
    // turned by +30 degrees must give a text axis at -30 degrees, so the two cancel out.
    g5r_drawing_state().present = true;
    g5r_drawing_state().viewAngle = 30.0 * kDeg;
    const Kit_SmartPtr<Kit_Symbol> turned = Build(Text("ABC", 0.0, 0.0, 3));
    ASSERT_TRUE(turned);
    const Kit_vec x = turned->GetTexts().GetText(0).GetOuterBox().GetXAxis();
    EXPECT_NEAR(std::atan2(x.y, x.x), -30.0 * kDeg, 1e-9);

    // The view is still turned by 30 degrees here. An "OrientationReference" of 1 alone keeps the
    // text at angle 0, and it also raises the reference flag to 1 in both places.
    g5r_SpecObject& fixed = Text("ABC", 0.0, 0.0, 3);
    AddAttribute(fixed, "OrientationReference", SpecInt(1));
    const Kit_SmartPtr<Kit_Symbol> kept = Build(fixed);
    ASSERT_TRUE(kept);
    const Kit_vec y = kept->GetTexts().GetText(0).GetOuterBox().GetXAxis();
    EXPECT_NEAR(std::atan2(y.y, y.x), 0.0, 1e-9);
    EXPECT_EQ(IntOf(kept->GetRecord()->info, "_kit_refpos"), 1);
    EXPECT_EQ(IntOf(kept->GetTexts().GetInfo(), "_kit_refpos"), 1);
}

TEST_F(DrawingText, AngleFrameAndColour)
{
    g5r_SpecObject& frame = m_store.Add();
    AddAttribute(frame, "DescriptNo", SpecInt(1));
    g5r_SpecObject& object = Text("ABC", 5.0, 5.0, 3);
    // The angle is given in degrees: 90 takes the x axis to (0, 1) and the y axis to (-1, 0),
    // which the two axis checks below read back.
    AddAttribute(object, "AnnAngle", SpecReal(90.0));
    AddAttribute(object, "AutoFlip", SpecInt(0));
    // The frame is reached by a link, and its "DescriptNo" of 1 comes out as frame kind 1, this
    // time with curves in the entity list.
    AddAttribute(object, "GlobalTextFrame", SpecLink(frame));
    object.Graphics().red = 255;
    object.Graphics().green = 0;
    object.Graphics().blue = 0;
    object.Graphics().alpha = 255;
    object.Graphics().layer = 7;
    const Kit_SmartPtr<Kit_Symbol> symbol = Build(object);
    ASSERT_TRUE(symbol);
    EXPECT_NEAR(symbol->GetXAxis().y, 1.0, kTol);
    EXPECT_NEAR(symbol->GetYAxis().x, -1.0, kTol);
    EXPECT_EQ(symbol->GetEntityList().kind, 1);
    EXPECT_GT(symbol->GetEntityList().entities.size(), 0u);
    // Only agreement is checked: the text list and the symbol must carry the same colour id,
    // whatever number the colour table gives to this red.
    const int textColour = IntOf(symbol->GetTexts().GetInfo(), "Kit_ColorId");
    EXPECT_EQ(symbol->GetRecord()->info->GetColorId(), textColour);
}

TEST_F(DrawingText, DisplayRatioOfA3dText)
{
    // The callback returns true to say that it supplied a ratio. It must be taken away before the
    // second text is built, or both would be doubled.
    g5r_text_services().annotationViewRatio = [](double& ratio) {
        ratio = 2.0;
        return true;
    };
    const Kit_SmartPtr<Kit_Symbol> big = Build(Text("ABC", 0.0, 0.0, 3));
    g5r_text_services() = g5r_TextServices{};
    const Kit_SmartPtr<Kit_Symbol> plain = Build(Text("ABC", 0.0, 0.0, 3));
    ASSERT_TRUE(big && plain);
    const Kit_OrientedBox a = big->GetTexts().GetOuterBox();
    const Kit_OrientedBox b = plain->GetTexts().GetOuterBox();
    EXPECT_NEAR(a.GetWidth(), 2.0 * b.GetWidth(), 1e-9);
    // Anchor 3 is the bottom left, the corner that sits on the text's position, so scaling widens
    // the box but leaves its origin where it was.
    EXPECT_NEAR(a.GetOrigin().x, b.GetOrigin().x, 1e-9);
    EXPECT_NEAR(a.GetOrigin().y, b.GetOrigin().y, 1e-9);
}

TEST_F(DrawingText, LeadersOfTheListThatAreObjects)
{
    g5r_SpecObject& object = Text("ABC", 0.0, 0.0, 3);
    g5r_SpecObject& first = m_store.Add();
    AddAttribute(first, "XList", SpecReal(-20.0));
    AddAttribute(first, "YList", SpecReal(-5.0));
    g5r_SpecObject& third = m_store.Add();
    AddAttribute(third, "XList", SpecReal(40.0));
    AddAttribute(third, "YList", SpecReal(-5.0));
    // The integer between the two links is no object and is passed over without ending the list,
    // so the leader after it is still read and the count is 2.
    AddAttribute(object, "LeaderList", SpecLink(first), SpecInt(2), SpecLink(third));
    const Kit_SmartPtr<Kit_Symbol> symbol = Build(object);
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->GetNumLeaders(), 2);
}

TEST_F(DrawingText, SessionResetClearsTextAndDrawingState)
{
    // All three values are moved off their defaults first, so only the reset can bring back 1.0,
    // false and 0.0. It reaches them through the hooks that SetUp registered.
    g5r_drw_set_view_scale(0.25);
    g5r_drawing_state().present = true;
    g5r_drawing_state().viewAngle = 1.0;
    kit_session_reset();
    EXPECT_DOUBLE_EQ(g5r_drw_get_view_scale(), 1.0);
    EXPECT_FALSE(g5r_drw_present());
    EXPECT_DOUBLE_EQ(g5r_drw_view_angle(), 0.0);
    // Registering again adds no second hook.
    g5r_text_register_hooks();
    // The unary plus turns the lambda without captures into a plain function pointer. True means
    // that the hook list still accepts an entry after the repeated registration.
    EXPECT_TRUE(kit_session_add_reset_hook(+[] {}));
}
