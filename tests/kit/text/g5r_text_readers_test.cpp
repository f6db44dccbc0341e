// The plain-text readers of annotations: "TextString" lists into measured
// annotation texts and into text records, and the bare text.

#include <gtest/gtest.h>

#include <cstring>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/annotations/kit_view.h"
#include "kit/base/kit_exception.h"
#include "kit/fdt/g5r_drw_annotation_dispatch.h"
#include "kit/fdt/g5r_text_style_record.h"
#include "kit/model/kit_entry_list.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_draughting_records.h"
#include "kit/records/st_text_literal.h"
#include "kit/text/g5r_text_placement.h"
#include "kit/text/g5r_text_readers.h"
#include "kit/text/g5r_text_state.h"
#include "kit/v5/g5r_doc_context.h"
#include "tests/support/spec_objects_builder.h"

using namespace rivu_test;

namespace {

constexpr double kTol = 1e-9;

// Font numbers live in the global entry list and run on from text to text. Clearing it before and
// after each test keeps the expected numbers independent of the tests that ran earlier.
class TextReaders : public testing::Test {
protected:
    void SetUp() override { kit_free_entry_list(); }
    void TearDown() override
    {
        kit_free_entry_list();
        g5r_text_state().reset();
    }

    // A parameter object whose value is the string.
    g5r_SpecObject& Literal(const std::string& text)
    {
        g5r_SpecObject& parameter = m_store.Add();
        // Kind 6 goes with a string here. TextStringFailures uses kind 3 with a real, which the
        // readers do not accept as text.
        SetLiteralValue(parameter, 6, SpecText(text));
        return parameter;
    }
    // Sets only the font and the character height; the reader supplies the rest of the style
    // itself.
    g5r_SpecObject& Style(const std::string& font, double height)
    {
        g5r_SpecObject& style = m_store.Add();
        AddAttribute(style, "PoliceName", SpecText(font));
        AddAttribute(style, "CharHeight", SpecReal(height));
        return style;
    }
    // Three strings, the second of which leads to no string.
    g5r_SpecObject& ThreeStrings()
    {
        g5r_SpecObject& text = m_store.Add();
        // The link to this object resolves, but the object has no value. The readers must pass
        // over it and still reach "CDE" behind it.
        g5r_SpecObject& broken = m_store.Add();
        AddAttribute(text, "TextString", SpecLink(Literal("AB")), SpecLink(broken),
                     SpecLink(Literal("CDE")));
        return text;
    }

    SpecObjectStore m_store;
};

// Fetches only the string of a text record; the null pointers decline the other results. The
// buffer starts out zeroed, so a record that yields nothing reads as an empty string.
std::string TextOf(const St_select* record)
{
    char text[64] = {};
    st_get_text_literal(record, text, sizeof text, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return text;
}

}  // namespace

// One entry without a string costs only itself. Success is 0 here and failure -1001, unlike the
// sub-text reader, which answers 1 and 0.
TEST_F(TextReaders, TextStringSkipsEntriesWithoutAString)
{
    g5r_SpecObject& text = ThreeStrings();
    AddAttribute(text, "TextStyle", SpecLink(Style("SICH", 5.0)));
    Kit_AnnotationTextList list;
    // The reader must empty the list first; otherwise three texts would be counted below.
    list.AddText(g5r_ann_make_text("stale"));
    g5r_TextBlockPlacement placement;
    g5r_TextStyleRecord defaults;
    ASSERT_EQ(g5r_ann_read_text_string(&text, list, &placement, &defaults), 0);
    ASSERT_EQ(list.GetNumTexts(), 2);
    EXPECT_EQ(list.GetText(0).GetString().Utf8(), "AB");
    EXPECT_EQ(list.GetText(1).GetString().Utf8(), "CDE");
    for (int i = 0; i < 2; ++i) {
        const Kit_AnnotationText& t = list.GetText(i);
        EXPECT_EQ(t.GetAnchor(), 6);
        EXPECT_EQ(t.GetTextType(), kit_text_type_value);
        Kit_Val font;
        // Stops the test if the value is missing, since the next lines read it. The number is -1
        // for both texts: they share one font, and it is the first one used since the entry list
        // was cleared.
        ASSERT_EQ(t.GetInfo()->GetValue("Kit_FontId", font), kitNoError);
        Kit_StatusValue status;
        EXPECT_EQ(font.GetInt(status), -1);
        EXPECT_EQ(t.GetStyle().GetFont().Name().Utf8(), "SICH");
        EXPECT_NEAR(t.GetStyle().GetCharHeight(), 5.0, kTol);
        // Centred on the origin.
        const Kit_pnt centre = t.GetInnerBox().GetAnchorPoint(4);
        // Code 4 is the middle of the three by three anchor grid. Both texts are centred there, so
        // the reader does not set them one after the other.
        EXPECT_NEAR(centre.x, 0.0, 1e-9);
        EXPECT_NEAR(centre.y, 0.0, 1e-9);
    }
}

// A read fails when no entry at all yields a string, and the list is emptied even then, so nothing
// of an earlier read remains. Null is accepted for both the placement and the default style.
TEST_F(TextReaders, TextStringFailures)
{
    Kit_AnnotationTextList list;
    list.AddText(g5r_ann_make_text("stale"));
    g5r_SpecObject& none = m_store.Add();
    EXPECT_EQ(g5r_ann_read_text_string(&none, list, nullptr, nullptr), -1001);
    EXPECT_EQ(list.GetNumTexts(), 0);
    g5r_SpecObject& broken = m_store.Add();
    g5r_SpecObject& bad = m_store.Add();
    // A link without a string, an integer and a real: each alone would just be skipped, but
    // together they leave no text and the whole read fails.
    AddAttribute(bad, "TextString", SpecLink(broken), SpecInt(4), SpecReal(1.0));
    EXPECT_EQ(g5r_ann_read_text_string(&bad, list, nullptr, nullptr), -1001);
    EXPECT_EQ(list.GetNumTexts(), 0);
    // A literal of another kind than a string is no text.
    g5r_SpecObject& number = m_store.Add();
    SetLiteralValue(number, 3, SpecReal(2.5));
    g5r_SpecObject& numeric = m_store.Add();
    AddAttribute(numeric, "TextString", SpecLink(number));
    EXPECT_EQ(g5r_ann_read_text_string(&numeric, list, nullptr, nullptr), -1001);
    EXPECT_EQ(g5r_ann_read_text_string(nullptr, list, nullptr, nullptr), -1001);
}

// A text's own style is not merged with the caller's default. As soon as the text links to a style
// object, the default is out of use, even for values that object does not name.
TEST_F(TextReaders, OwnStyleReplacesTheWholeDefault)
{
    g5r_SpecObject& text = ThreeStrings();
    g5r_SpecObject& style = m_store.Add();  // names nothing
    AddAttribute(text, "TextStyle", SpecLink(style));
    g5r_TextStyleRecord defaults;
    defaults.fontName = "SICH";
    defaults.charHeight = 9.0;
    Kit_AnnotationTextList list;
    ASSERT_EQ(g5r_ann_read_text_string(&text, list, nullptr, &defaults), 0);
    // Neither "SICH" nor 9.0 shows through. The font and the height 3.5 are the reader's own
    // fallback for values a style leaves out.
    EXPECT_EQ(list.GetText(0).GetStyle().GetFont().Name().Utf8(), "Monospac821 BT");
    EXPECT_NEAR(list.GetText(0).GetStyle().GetCharHeight(), 3.5, kTol);
    // A style that is no object keeps the given one.
    g5r_SpecObject& plain = ThreeStrings();
    // An integer cannot lead to a style object, so here the caller's font and height apply.
    AddAttribute(plain, "TextStyle", SpecInt(1));
    ASSERT_EQ(g5r_ann_read_text_string(&plain, list, nullptr, &defaults), 0);
    EXPECT_EQ(list.GetText(0).GetStyle().GetFont().Name().Utf8(), "SICH");
    EXPECT_NEAR(list.GetText(0).GetStyle().GetCharHeight(), 9.0, kTol);
}

// Fonts are numbered downwards from -1 in the order in which they are first asked for, and asking
// again returns the number already given.
TEST_F(TextReaders, FontIdsRunByFirstUseInADocument)
{
    g5r_TextStyleRecord mono;
    mono.fontName = "Monospac821 BT";
    g5r_TextStyleRecord sich;
    sich.fontName = "SICH";
    EXPECT_EQ(g5r_text_font_id(mono), -1);
    EXPECT_EQ(g5r_text_font_id(sich), -2);
    EXPECT_EQ(g5r_text_font_id(mono), -1);
    // Clearing the entry list starts the numbering again: the font that was -2 before is now first
    // and gets -1.
    kit_free_entry_list();
    EXPECT_EQ(g5r_text_font_id(sich), -1);
}

// The composite pointer is both input and output: a null one is replaced by a new composite, an
// existing one is extended.
TEST_F(TextReaders, SubtextRecordsFillTheComposite)
{
    g5r_SpecObject& text = ThreeStrings();
    g5r_TextStyleRecord style;
    style.fontName = "ROM1";
    style.charHeight = 2.5;
    g5r_TextPlacement placement;
    St_kind866* composite = nullptr;
    ASSERT_EQ(g5r_ann_read_subtext(&text, &composite, placement, &style), 1);
    ASSERT_NE(composite, nullptr);
    // The entry without a string leaves no empty slot; "CDE" moves up to index 1.
    ASSERT_EQ(composite->count, 2);
    EXPECT_EQ(TextOf(composite->items[0]), "AB");
    EXPECT_EQ(TextOf(composite->items[1]), "CDE");
    for (int i = 0; i < 2; ++i) {
        const St_header& header = composite->items[i]->header;
        // A fatal check, because the next lines read through the pointer. Each text record carries
        // its own "FontHeight" taken from the style.
        ASSERT_NE(header.attribute, nullptr);
        EXPECT_STREQ(header.attribute->text, "FontHeight");
        EXPECT_NEAR(header.attribute->values[0], 2.5, kTol);
        EXPECT_EQ(header.line_type, -1);
    }
    // Three more strings after the two: the old records keep their slots.
    g5r_SpecObject& more = m_store.Add();
    // The composite already holds two records. The new ones take slots 2 to 4, which makes five.
    AddAttribute(more, "TextString", SpecLink(Literal("F")), SpecLink(Literal("G")),
                 SpecLink(Literal("H")));
    ASSERT_EQ(g5r_ann_read_subtext(&more, &composite, placement, &style), 1);
    ASSERT_EQ(composite->count, 5);
    const char* expected[] = {"AB", "CDE", "F", "G", "H"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(TextOf(composite->items[i]), expected[i]) << i;
    // No "TextString": the composite stays as it was.
    g5r_SpecObject& empty = m_store.Add();
    EXPECT_EQ(g5r_ann_read_subtext(&empty, &composite, placement, &style), 0);
    EXPECT_EQ(composite->count, 5);
    // The composite belongs to the test once the reader has returned it, so it is released here.
    st_free_kind866(composite);
}

// When no string turns up, a composite that the reader made itself must not reach the caller: the
// pointer is null again, so there is nothing to release.
TEST_F(TextReaders, SubtextWithoutStringsReleasesANewComposite)
{
    g5r_SpecObject& broken = m_store.Add();
    g5r_SpecObject& text = m_store.Add();
    AddAttribute(text, "TextString", SpecLink(broken), SpecInt(2));
    St_kind866* composite = nullptr;
    EXPECT_EQ(g5r_ann_read_subtext(&text, &composite, g5r_TextPlacement{}, nullptr), 0);
    EXPECT_EQ(composite, nullptr);
    g5r_SpecObject& none = m_store.Add();
    // The attribute is there but has no values, which ends the same way as a list in which no
    // entry has a string.
    AddAttribute(none, "TextString");
    EXPECT_EQ(g5r_ann_read_subtext(&none, &composite, g5r_TextPlacement{}, nullptr), 0);
    EXPECT_EQ(composite, nullptr);
}

// The simple text is read only if it has both a style and at least one sub-text.
TEST_F(TextReaders, SimpleTextNeedsStyleAndSubtexts)
{
    // The return type must be spelled out. Without it the lambda would return a copy, and the test
    // would no longer work on the object in the store.
    auto simple = [this](bool style, bool subtexts) -> g5r_SpecObject& {
        g5r_SpecObject& object = m_store.Add();
        AddAttribute(object, "AnnPositionX", SpecReal(10.0));
        AddAttribute(object, "AnnPositionY", SpecReal(5.0));
        if (style) AddAttribute(object, "TextStyle", SpecLink(Style("ROM1", 3.0)));
        // The integer is no sub-text and adds nothing. Without sub-texts the attribute is still
        // set, but empty.
        if (subtexts)
            AddAttribute(object, "SubtextList", SpecLink(ThreeStrings()), SpecInt(3));
        else
            AddAttribute(object, "SubtextList");
        return object;
    };
    St_kind866* composite = nullptr;
    EXPECT_FALSE(g5r_ann_read_subtext_list(&simple(false, true), &composite));
    EXPECT_FALSE(g5r_ann_read_subtext_list(&simple(true, false), &composite));
    EXPECT_EQ(composite, nullptr);
    ASSERT_TRUE(g5r_ann_read_subtext_list(&simple(true, true), &composite));
    ASSERT_NE(composite, nullptr);
    // Both come from the one linked sub-text, whose middle string is missing.
    EXPECT_EQ(composite->count, 2);
    st_free_kind866(composite);
}

TEST_F(TextReaders, BareTextAndValueCounts)
{
    const Kit_AnnotationText text = g5r_ann_make_text(Kit_string(""));
    EXPECT_EQ(text.GetString().len(), 0);
    EXPECT_EQ(text.GetAnchor(), 6);
    // A bare text has no defined type, while texts read from a "TextString" carry the value type.
    EXPECT_EQ(text.GetTextType(), kit_text_type_undefined);
    // GetFlag() is not a const member, hence the cast on the const text.
    EXPECT_EQ(const_cast<Kit_AnnotationText&>(text).GetFlag(), 1);
    EXPECT_EQ(text.GetOuterBox().GetWidth(), 0.0);
    EXPECT_EQ(text.GetInnerBox().GetHeight(), 0.0);

    // Starts at 7 to show that the count is set to 0 even when there is no attribute to count.
    int count = 7;
    EXPECT_EQ(g5r_spec_attribute_value_count(nullptr, count), 0);
    EXPECT_EQ(count, 0);
    g5r_SpecObject& object = m_store.Add();
    g5r_SpecAttribute& empty = AddAttribute(object, "Empty");
    EXPECT_EQ(g5r_spec_attribute_value_count(&empty, count), 0);
    g5r_SpecAttribute& two = AddAttribute(object, "Two", SpecInt(1), SpecReal(2.0));
    // The answer is 1 only for an attribute that has values, whatever their kinds; the count goes
    // into the second argument.
    EXPECT_EQ(g5r_spec_attribute_value_count(&two, count), 1);
    EXPECT_EQ(count, 2);
}

namespace {

// The texts the fake builder was asked for, and its answers: a text whose
// "Refuse" attribute is there is refused, one with "Throw" gives up with an
// exception.
std::vector<const g5r_SpecObject*>& BuilderCalls()
{
    // The list outlives a single test, so ViewTexts::SetUp empties it. The pointers serve only to
    // compare which objects were asked for and in what order.
    static std::vector<const g5r_SpecObject*> calls;
    return calls;
}

int FakeTextBuilder(const g5r_SpecObject* object, Kit_SmartPtr<Kit_2dEntity>& out,
                    const g5r_SpecObject*)
{
    // Noted before any decision, so refused and throwing texts appear in the list as well.
    BuilderCalls().push_back(object);
    g5r_SpecAttribute* refuse = nullptr;
    // The attribute's value does not matter, only its presence; the pointer is filled because the
    // search needs somewhere to put its result.
    if (g5r_spec_find_attribute(object, "Refuse", refuse) == 1) return -1;
    if (g5r_spec_find_attribute(object, "Throw", refuse) == 1)
        throw Kit_Exception(Kit_string("SOURCES\\g5r\\g5r_datav4"), 1656,
                            Kit_string("General Exception"));
    // A new symbol is enough, since the tests only count what arrives in the view.
    out = Kit_SmartPtr<Kit_2dEntity>(Kit_Symbol::Create());
    return 0;
}

// Layer 7 is filtered out.
class HideSeven : public g5r_LayerVisibility {
public:
    bool IsLayerVisible(std::int32_t layer) const override { return layer != 7; }
};

// Adds a builder of its own and a document context to the base fixture. Both are global, so they
// are taken down again before the base fixture clears its state.
class ViewTexts : public TextReaders {
protected:
    void SetUp() override
    {
        TextReaders::SetUp();
        BuilderCalls().clear();
        // The name must be the one Text() writes into the objects, because the builder is chosen
        // by type name.
        g5r_drw_register_annotation_builder("DrwText", FakeTextBuilder);
        // A fatal failure in SetUp keeps the test body from running, so no test works without the
        // context.
        ASSERT_EQ(g5r_doc_context_create(), 0);
    }
    void TearDown() override
    {
        g5r_doc_free();
        // Without this the fake would stay registered for later tests.
        g5r_drw_reset_annotation_builders();
        TextReaders::TearDown();
    }
    g5r_SpecObject& Text()
    {
        g5r_SpecObject& text = m_store.Add();
        text.lateTypeName = g5r_spec_string_new("DrwText", -1);
        return text;
    }
};

}  // namespace

// Visibility is settled before the builder is asked, and a refusal by the builder does not fail
// the whole list.
TEST_F(ViewTexts, ShownTextsTheBuilderTakesGoIntoTheView)
{
    g5r_doc_set_layer_filters(std::make_unique<HideSeven>());
    g5r_SpecObject& dressUp = m_store.Add();
    g5r_SpecObject& plain = Text();
    g5r_SpecObject& blanked = Text();
    blanked.Graphics().blanked = 1;
    g5r_SpecObject& filtered = Text();
    filtered.Graphics().layer = 7;
    g5r_SpecObject& refused = Text();
    AddAttribute(refused, "Refuse", SpecInt(1));
    g5r_SpecObject& onLayerThree = Text();
    onLayerThree.Graphics().layer = 3;
    // This text has graphic properties like the hidden ones, but neither of them hides it: it is
    // not blanked, and layer 3 passes the filter.
    onLayerThree.Graphics().blanked = 0;
    // Six entries: the integer is skipped, the blanked and the filtered text are hidden, and three
    // reach the builder. One of those is refused, so two entities remain.
    AddAttribute(dressUp, "DrwTextList", SpecLink(plain), SpecInt(4), SpecLink(blanked),
                 SpecLink(filtered), SpecLink(refused), SpecLink(onLayerThree));
    const Kit_SmartPtr<Kit_View> view = Kit_View::Create();
    EXPECT_EQ(g5r_drw_read_text_list(&dressUp, view).code(), 0);
    EXPECT_EQ(view->GetNumEntities(), 2);
    // Hidden and filtered texts never reach the builder; the integer is skipped.
    const std::vector<const g5r_SpecObject*> asked = {&plain, &refused, &onLayerThree};
    EXPECT_EQ(BuilderCalls(), asked);
}

// One text whose builder gives up with an exception is left out and
// reported; the texts after it still reach the view.
TEST_F(ViewTexts, ABuilderExceptionLosesOnlyItsText)
{
    // The diagnostics are global and not part of the fixture. They are emptied here so that the
    // count below holds, and again at the end.
    kit_reading_diagnostics().Clear();
    g5r_SpecObject& dressUp = m_store.Add();
    g5r_SpecObject& first = Text();
    g5r_SpecObject& throwing = Text();
    AddAttribute(throwing, "Throw", SpecInt(1));
    g5r_SpecObject& last = Text();
    AddAttribute(dressUp, "DrwTextList", SpecLink(first), SpecLink(throwing), SpecLink(last));
    const Kit_SmartPtr<Kit_View> view = Kit_View::Create();
    // The exception does not leave the reader, and the list as a whole still counts as read.
    EXPECT_EQ(g5r_drw_read_text_list(&dressUp, view).code(), 0);
    EXPECT_EQ(view->GetNumEntities(), 2);
    const std::vector<const g5r_SpecObject*> asked = {&first, &throwing, &last};
    EXPECT_EQ(BuilderCalls(), asked);
    const Kit_Diagnostics& diagnostics = kit_reading_diagnostics();
    // Must be fatal, because the next line takes the first entry. That entry names the lost text
    // by its object number.
    ASSERT_EQ(diagnostics.Count(), 1u);
    EXPECT_EQ(diagnostics.Kept()[0].record, throwing.objectId);
    kit_reading_diagnostics().Clear();
}

// A missing list is an error, -1, while a list without entries is a normal result, 0, that leaves
// the view empty.
TEST_F(ViewTexts, MissingOrEmptyList)
{
    const Kit_SmartPtr<Kit_View> view = Kit_View::Create();
    g5r_SpecObject& bare = m_store.Add();
    EXPECT_EQ(g5r_drw_read_text_list(&bare, view).code(), -1);
    EXPECT_EQ(g5r_drw_read_text_list(nullptr, view).code(), -1);
    g5r_SpecObject& empty = m_store.Add();
    AddAttribute(empty, "DrwTextList");
    EXPECT_EQ(g5r_drw_read_text_list(&empty, view).code(), 0);
    // A layer filter hides layer 0 too: a text without graphic properties counts as on it.
    class HideZero : public g5r_LayerVisibility {
    public:
        bool IsLayerVisible(std::int32_t layer) const override { return layer != 0; }
    };
    g5r_doc_set_layer_filters(std::make_unique<HideZero>());
    g5r_SpecObject& dressUp = m_store.Add();
    AddAttribute(dressUp, "DrwTextList", SpecLink(Text()));
    // Hiding the only text is no failure: the code is 0, as for an empty list.
    EXPECT_EQ(g5r_drw_read_text_list(&dressUp, view).code(), 0);
    // The same view served all the calls of this test, so none of them may have added anything.
    EXPECT_EQ(view->GetNumEntities(), 0);
    EXPECT_TRUE(BuilderCalls().empty());
}
