// Location texts of short B-rep locations.
#include "kit/spec/g5r_brep_location_text.h"

#include <gtest/gtest.h>

#include "kit/spec/g5r_spec_object.h"

namespace {

// Each label is rendered against its link ids and compared with an exact status and text. A mark
// is "(E" followed by ',', ')', '(' or '#', and it takes the next link, written in uppercase hex
// after the E.
TEST(BrepLocationTextTest, LabelsWithTheirLinks)
{
    struct Case {
        std::u16string label;
        std::vector<std::int32_t> links;
        int status;
        std::u16string text;
    };
    // In the first case 0x12 goes to the outer mark and 0x34 to the inner one, giving
    // "(E,12,(E,34))". When the links run out, the error number follows the character after E: 1
    // for ',', 2 for ')', 3 for '(' and 4 for '#'.
    const std::vector<Case> cases = {
        {u"(E,(E))", {0x12, 0x34}, 0, u"(E,12,(E,34))"},
        {u"E,(E)", {0xAB}, 0, u"E,(E,AB)"},        // an 'E' without '(' is plain
        {u"(E#x(E)", {1, 2}, 0, u"(E,1,#x(E,2)"},  // '#' after a mark
        {u"#(E)", {5}, 0, u"#(E,5)"},              // '(' ends the hash section
        {u"#E(E,x", {5}, 0, u"#E(E,5,x"},
        {u"(E:", {}, 0, u"(E:"},  // no mark character after E
        {u"(E,(E)", {0x12}, -1, u"Erreur readShortBRepLocation 2"},
        {u"(E,", {}, -1, u"Erreur readShortBRepLocation 1"},
        {u"(E(", {}, -1, u"Erreur readShortBRepLocation 3"},
        {u"(E#", {}, -1, u"Erreur readShortBRepLocation 4"},
    };
    for (const Case& c : cases) {
        // Narrowing each char16_t to char keeps the label readable because the labels are plain
        // ASCII.
        SCOPED_TRACE(std::string(c.label.begin(), c.label.end()));
        std::u16string text;
        EXPECT_EQ(g5r_short_brep_location_text(c.label, c.links, text), c.status);
        // Compared on failure too, since the output then holds the error message instead of a
        // partial label.
        EXPECT_EQ(text, c.text);
    }
}

TEST(BrepLocationTextTest, FromALocationObject)
{
    g5r_SpecObject first, second, location;
    // The ids match the first case of the table, so both routes must give the same text.
    first.objectId = 0x12;
    second.objectId = 0x34;
    auto label = std::make_unique<g5r_SpecAttribute>();
    label->name = g5r_spec_string_new("_Label", -1);
    for (const char c : std::string("(E,(E))")) {
        // The label is stored as one character value per letter, not as a single string value.
        label->values.push_back(g5r_SpecValue::Character(static_cast<std::uint8_t>(c)));
    }
    std::u16string text;
    g5r_spec_object_add_attribute(location, std::move(label));
    EXPECT_EQ(g5r_short_brep_location_of(&location, text), -1);  // no "_SpecList"
    auto list = std::make_unique<g5r_SpecAttribute>();
    list->name = g5r_spec_string_new("_SpecList", -1);
    list->values.push_back(g5r_SpecValue::Link(&first));
    // List order decides which mark gets which id.
    list->values.push_back(g5r_SpecValue::Link(&second));
    g5r_spec_object_add_attribute(location, std::move(list));
    EXPECT_EQ(g5r_short_brep_location_of(&location, text), 0);
    EXPECT_EQ(text, u"(E,12,(E,34))");
    EXPECT_EQ(g5r_short_brep_location_of(nullptr, text), -1);
}

}  // namespace
