// Character styles read from spec objects, at the drawing view scale.

#include <gtest/gtest.h>

#include <memory>

#include "kit/annotations/kit_text_style.h"
#include "kit/fdt/g5r_text_style_record.h"
#include "kit/text/g5r_char_style.h"
#include "kit/text/g5r_text_state.h"
#include "tests/support/spec_objects_builder.h"

using namespace rivu_test;

namespace {

class CharStyle : public testing::Test {
protected:
    // The tests below set a view scale without putting it back, and ViewScaleState expects to
    // start at 1.0, so the shared state has to be reset after each test.
    void TearDown() override { g5r_text_state().reset(); }
    SpecObjectStore m_store;
};

// Wraps the values in an attribute of their own, which the returned value takes over; this is how
// a list inside a list is written.
g5r_SpecValue Nested(std::vector<g5r_SpecValue> values)
{
    auto a = std::make_unique<g5r_SpecAttribute>();
    a->values = std::move(values);
    return g5r_SpecValue::Nested(std::move(a));
}

// Appends the arguments in order and moves temporaries in. A braced vector initializer would have
// to copy each value instead.
template <class... V>
std::vector<g5r_SpecValue> List(V&&... v)
{
    std::vector<g5r_SpecValue> out;
    (out.push_back(std::forward<V>(v)), ...);
    return out;
}

} // namespace

TEST_F(CharStyle, ViewScaleState)
{
    EXPECT_EQ(g5r_drw_get_view_scale(), 1.0);
    EXPECT_EQ(g5r_drw_set_view_scale(0.25), 1);
    EXPECT_EQ(g5r_drw_get_view_scale(), 0.25);
    EXPECT_EQ(g5r_drw_reset_view_scale(), 1);
    EXPECT_EQ(g5r_drw_get_view_scale(), 1.0);
}

TEST_F(CharStyle, AnnotationTextAttributes)
{
    // Heights and widths are multiplied by this scale, defaults included, so a stored height of
    // 5.0 reads as 2.5.
    g5r_drw_set_view_scale(0.5);
    g5r_SpecObject& bare = m_store.Add();
    g5r_TextStyleRecord r;
    // Set beforehand to a value the reader must leave as it is.
    r.justification = 7;
    EXPECT_EQ(g5r_ann_read_text_style(&bare, r).isValid(), true);
    EXPECT_DOUBLE_EQ(r.charHeight, 1.75);
    EXPECT_DOUBLE_EQ(r.charWidth, 1.5);
    EXPECT_EQ(r.fontName, Kit_string("Monospac821 BT"));
    EXPECT_EQ(r.justification, 7);  // not the reader's
    EXPECT_TRUE(r.colour.IsUnset());

    g5r_SpecObject& full = m_store.Add();
    AddAttribute(full, "CharHeight", SpecReal(5.0));
    AddAttribute(full, "CharWidth", SpecReal(0.0));
    AddAttribute(full, "CharSlant", SpecReal(0.2));
    AddAttribute(full, "PoliceName", SpecText("SSS1"));
    AddAttribute(full, "Bold", SpecInt(1));
    AddAttribute(full, "Italic", SpecInt(256));
    // The colour is one 32-bit number with red in the top byte and 128 in the lowest. The cast is
    // needed because the attribute holds a signed integer, in which this value is negative.
    AddAttribute(full, "Color", SpecInt(static_cast<std::int32_t>(0xFF000080u)));
    g5r_TextStyleRecord f;
    g5r_ann_read_text_style(&full, f);
    EXPECT_DOUBLE_EQ(f.charHeight, 2.5);
    // A width of 0 becomes 0.8 of the height.
    EXPECT_DOUBLE_EQ(f.charWidth, 2.0);
    EXPECT_DOUBLE_EQ(f.slant, 0.2);
    EXPECT_EQ(f.fontName, Kit_string("SSS1"));
    EXPECT_EQ(f.bold, 1);
    EXPECT_EQ(f.italic, 0);  // only the low byte counts
    EXPECT_EQ(f.colour, Kit_RGB(255, 0, 0, 128));

    // The fixed ratio wins over the width; values of another kind count as absent.
    g5r_SpecObject& fixed = m_store.Add();
    // An integer where a real is expected, so the height falls back to 1.75. The ratio then gives
    // 0.6 * 1.75 = 1.05, not the scaled width 4.0 * 0.5 = 2.0.
    AddAttribute(fixed, "CharHeight", SpecInt(9));
    AddAttribute(fixed, "CharWidth", SpecReal(4.0));
    AddAttribute(fixed, "CharFixedRatioMode", SpecInt(1));
    AddAttribute(fixed, "PoliceName", SpecReal(1.0));
    g5r_TextStyleRecord x;
    g5r_ann_read_text_style(&fixed, x);
    EXPECT_DOUBLE_EQ(x.charHeight, 1.75);
    EXPECT_DOUBLE_EQ(x.charWidth, 0.6 * 1.75);
    EXPECT_EQ(x.fixedRatio, 1);
    EXPECT_EQ(x.fontName, Kit_string("Monospac821 BT"));

    g5r_TextStyleRecord none;
    // A null object is accepted here and yields the defaults; the dimension reader tested below
    // rejects one.
    EXPECT_TRUE(g5r_ann_read_text_style(nullptr, none).isValid());
    EXPECT_DOUBLE_EQ(none.charHeight, 1.75);
}

TEST_F(CharStyle, DimensionValueStyle)
{
    // A dimension links to its early object, which links to the value object.
    auto build = [&](int parts, int bold, int italic) -> g5r_SpecObject& {
        g5r_SpecObject& value = m_store.Add();
        SetName(value, "CATDrwDimValueEarly");
        std::vector<g5r_SpecValue> main;
        // The parts are positional: the second carries the height after an integer, and the third
        // the font name. Leaving out later parts gives the incomplete values of the failing cases.
        main.push_back(Nested(List(SpecInt(0))));
        if (parts > 1)
            main.push_back(Nested(List(SpecInt(0), SpecReal(7.0))));
        if (parts > 2)
            main.push_back(Nested(List(SpecText("Arial"))));
        AddAttributeValues(value, "DimValCompMain", std::move(main));
        // A negative argument leaves the attribute out altogether, which is not the same as
        // storing 0.
        if (bold >= 0)
            AddAttribute(value, "Bold", SpecInt(bold));
        if (italic >= 0)
            AddAttribute(value, "Italic", SpecInt(italic));
        g5r_SpecObject& early = m_store.Add();
        auto links = std::make_unique<g5r_SpecAttribute>();
        links->values.push_back(SpecLink(value));
        g5r_spec_object_add_link_attribute(early, std::move(links));
        g5r_SpecObject& dimension = m_store.Add();
        AddAttribute(dimension, "DimensionEarly", SpecLink(early));
        return dimension;
    };
    // The stored height 7.0 becomes 14.0 at this scale.
    g5r_drw_set_view_scale(2.0);
    struct Case {
        int parts, bold, italic;
        int status;
        double height;
        int fontStyle;
    };
    // The font style adds 1 for bold and 2 for italic, so both give 3. Bold 257 still counts as 1,
    // since its low byte is 1. In the failing cases the style stays 0 although both attributes are
    // set, and with a single part the height stays at 3.5, without the scale.
    const Case cases[] = {
        {3, 1, 1, 0, 14.0, 3},
        {3, -1, 1, 0, 14.0, 2},
        {3, 1, 0, 0, 14.0, 1},
        {3, 257, -1, 0, 14.0, 1},
        // Two parts: the height is already written when it fails.
        {2, 1, 1, -1, 14.0, 0},
        {1, 1, 1, -1, 3.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parts << " " << c.bold << " " << c.italic);
        Kit_TextStyle style;
        const Kit_StatusValue status = g5r_dim_read_value_text_style(&build(c.parts, c.bold, c.italic), style);
        EXPECT_EQ(status.isValid(), c.status == 0);
        EXPECT_DOUBLE_EQ(style.GetCharHeight(), c.height);
        EXPECT_EQ(style.FontStyle(), c.fontStyle);
        if (c.status == 0) {
            EXPECT_EQ(style.GetFont().Name(), Kit_string("Arial"));
            EXPECT_DOUBLE_EQ(style.GetCharWidth(), 0.6 * 14.0);
            EXPECT_EQ(style.GetSlant(), 0.0);
        }
    }
    Kit_TextStyle style;
    EXPECT_FALSE(g5r_dim_read_value_text_style(nullptr, style).isValid());
    // An object without a "DimensionEarly" link breaks the chain at its first step, so the read
    // fails just as it does for null.
    g5r_SpecObject& lone = m_store.Add();
    EXPECT_FALSE(g5r_dim_read_value_text_style(&lone, style).isValid());
}
