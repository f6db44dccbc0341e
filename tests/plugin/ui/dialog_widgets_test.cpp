/*
 * Tests the helpers that the dialogs share: texts and tooltips from the message file, number
 * fields, and colour swatches. A small dialog with a button, a label and an edit field serves as
 * the target, and the results are read back from its controls. The number readers report through a
 * result code and change the caller's value only on success, so those tests start from a value
 * that no valid input gives.
 */
#include "plugin/ui/dialog_widgets.h"

#include <gtest/gtest.h>

#include "tests/plugin/shell/plugin_test_fixture.h"

namespace {

using rivu::ui::ControlKind;

class TestDialog : public rivu::ui::Dialog {
public:
    TestDialog() : Dialog(1, "TestDialog")
    {
        AddControl(1, ControlKind::Button);
        AddControl(10, ControlKind::Static);
        AddControl(20, ControlKind::Edit);
    }
};

using DialogWidgets = PluginTest;

TEST_F(DialogWidgets, TextsAndTooltipsFromTheMessageFile)
{
    UseMessages(MessageFileWriter()
                    .Section("s")
                    .Message(22000, "Caption")
                    .Message(22001, "OK")
                    .Message(22010, "Label;What the label means")
                    .Message(22105, "Paired;Tip"));
    TestDialog dialog;
    TooltipMap tooltips;
    const int controls[] = {1, 10, 30};  // 30 is not in the dialog
    // The caption is the message at the base, 22000, and a control's text is the one at base plus
    // control id, so control 10 takes 22010. Text after the semicolon becomes the tooltip. Only
    // control 10 has such a part, so the map gets a single entry, and the absent control 30 is
    // passed over.
    cat_SetDialogTexts(dialog, 22000, controls, "s", &tooltips);
    EXPECT_EQ(dialog.Caption(), "Caption");
    EXPECT_EQ(dialog.Text(1), "OK");
    EXPECT_EQ(dialog.Text(10), "Label");
    EXPECT_EQ(dialog.Find(10)->tooltip, "What the label means");
    EXPECT_EQ(tooltips, (TooltipMap{{10, "What the label means"}}));

    // Pair form: control 20 shows message base + 105.
    const DialogTextEntry pairs[] = {{105, 20}};
    TooltipMap paired;
    cat_SetDialogTexts(dialog, 22000, pairs, "s", &paired);
    EXPECT_EQ(dialog.Text(20), "Paired");
    EXPECT_EQ(paired.at(20), "Tip");

    // Without a map the text is still cut at ";".
    TestDialog plain;
    // The tip is dropped altogether here: it is not set on the control either.
    cat_SetDialogTexts(plain, 22000, controls, "s", nullptr);
    EXPECT_EQ(plain.Text(10), "Label");
    EXPECT_EQ(plain.Find(10)->tooltip, "");
}

TEST_F(DialogWidgets, TooltipRequests)
{
    TestDialog dialog;
    const TooltipMap tooltips = {{10, "label tip"}};
    const std::optional<Tooltip> label = cat_OnTooltipNeedText(dialog, 10, tooltips);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "label tip");
    EXPECT_EQ(label->max_width, 180);
    EXPECT_EQ(label->text_colour, 0x660000u);
    EXPECT_EQ(label->margin, 3);
    // Control 1 has no entry in the map and is no edit field, so there is no tip to show.
    EXPECT_FALSE(cat_OnTooltipNeedText(dialog, 1, tooltips));

    // An edit field too narrow for its text shows the whole text.
    dialog.Find(20)->width = 60;
    dialog.SetText(20, "short");
    // The text fits into the width of 60, and the map has no entry for the field, so nothing is
    // shown.
    EXPECT_FALSE(cat_OnTooltipNeedText(dialog, 20, tooltips));
    dialog.SetText(20, "/a/rather/long/folder/name/that/does/not/fit");
    const std::optional<Tooltip> field = cat_OnTooltipNeedText(dialog, 20, tooltips);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text, "/a/rather/long/folder/name/that/does/not/fit");
    // The whole text of a field gets a wider limit than the 180 of an ordinary tip, so a long path
    // is not broken up as early.
    EXPECT_EQ(field->max_width, 800);
}

TEST_F(DialogWidgets, ReadIntField)
{
    struct Case {
        const char* text;
        int result;
        std::int32_t value;  // after the call, starting from 77
    };
    // A result of 0 means read, -1 no usable number and -2 a number outside 1 to 999. Reading
    // stops at the first character that does not fit, so 12abc gives 12. The value 99999999999
    // does not fit into 32 bits and counts as no number, not as out of range. On failure the 77
    // stays.
    const Case cases[] = {
        {"12", 0, 12}, {"12abc", 0, 12}, {"  -4", -2, 77}, {"abc", -1, 77},         {"", -1, 77},
        {"0", -2, 77}, {"1000", -2, 77}, {"+8", 0, 8},     {"99999999999", -1, 77},
    };
    TestDialog dialog;
    for (const Case& c : cases) {
        dialog.SetText(20, c.text);
        std::int32_t value = 77;
        EXPECT_EQ(ReadIntField(dialog, 20, value, 1, 999, true), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    dialog.SetText(20, "0");
    std::int32_t value = 77;
    // With the last argument false the range is not applied, so the same 0 that gave -2 above is
    // accepted and stored.
    EXPECT_EQ(ReadIntField(dialog, 20, value, 1, 999, false), 0);
    EXPECT_EQ(value, 0);
}

TEST_F(DialogWidgets, ReadDoubleField)
{
    struct Case {
        const char* text;
        int result;
        double value;
    };
    // The texts nan and inf are refused as no number, with -1, before the range matters. A comma
    // is no decimal point and ends the number, so 1,5 gives 1.
    const Case cases[] = {
        {"0.5", 0, 0.5}, {"1e-3mm", 0, 1e-3}, {" 2", 0, 2.0},   {"x", -1, 9.0},
        {"-1", -2, 9.0}, {"nan", -1, 9.0},    {"inf", -1, 9.0}, {"1,5", 0, 1.0},
    };
    TestDialog dialog;
    for (const Case& c : cases) {
        dialog.SetText(20, c.text);
        double value = 9.0;
        EXPECT_EQ(ReadDoubleField(dialog, 20, value, 0.0, 1e30, true), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST_F(DialogWidgets, WriteFields)
{
    TestDialog dialog;
    WriteDoubleField(dialog, 20, 0.5, 4);
    EXPECT_EQ(dialog.Text(20), "0.5000");
    // Without a number of decimals the value is written with six significant digits and no
    // trailing zeros, so 1234567 is rounded and turns to exponent form.
    WriteDoubleField(dialog, 20, 0.5, std::nullopt);
    EXPECT_EQ(dialog.Text(20), "0.5");
    WriteDoubleField(dialog, 20, 1234567.0, std::nullopt);
    EXPECT_EQ(dialog.Text(20), "1.23457e+06");
    WriteIntField(dialog, 20, -42);
    EXPECT_EQ(dialog.Text(20), "-42");
}

TEST_F(DialogWidgets, ColourSwatchTakesOnlyAChosenColour)
{
    TestDialog dialog;
    std::uint8_t colour = 12;
    // An empty answer stands for a cancelled chooser: the result is false and the colour stays as
    // it was.
    ui->QueueColour(std::nullopt);
    EXPECT_FALSE(ClickColorSwatch(dialog, colour));
    EXPECT_EQ(colour, 12);
    ui->QueueColour(200);
    EXPECT_TRUE(ClickColorSwatch(dialog, colour));
    EXPECT_EQ(colour, 200);
    const auto asked = ui->RecordsOf(rivu::ui::RecordKind::ChooseColour);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].type, 12u);  // the chooser starts from the current colour
}

// Index 12 of the palette is pure red; outside 0-255 the swatch is black.
TEST_F(DialogWidgets, ColourSwatchPaintsThePaletteEntry)
{
    TestDialog dialog;
    // The colour value holds red in its lowest byte, so pure red is 0x0000FF here, while the text
    // painted below puts red first and reads #ff0000.
    EXPECT_EQ(HostColorToColorRef(12), 0x0000FFu);
    EXPECT_EQ(HostColorToColorRef(256), 0u);
    PaintColorSwatch(dialog, 20, 12);
    EXPECT_EQ(dialog.Text(20), "#ff0000, colour 12");
    PaintColorSwatch(dialog, 20, -1);
    // The index is printed as given even when it lies outside the palette; only the colour falls
    // back to black.
    EXPECT_EQ(dialog.Text(20), "#000000, colour -1");
}

}  // namespace
