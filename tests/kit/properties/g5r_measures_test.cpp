// Measures from spec objects: their keys, which values they show, their
// components and dimensions, their selections and connectors, the stream's
// three passes (registration, nodes, reading on demand) and the display of
// a distance.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_fdt.h"
#include "kit/annotations/kit_fdt_annotation_set.h"
#include "kit/annotations/kit_leader.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_connector.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/properties/g5r_measure_display.h"
#include "kit/properties/g5r_measure_selection.h"
#include "kit/properties/g5r_measure_stream.h"
#include "kit/properties/g5r_measure_values.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "tests/kit/model/model_fixture.h"
#include "tests/support/measure_stream_writer.h"
#include "tests/support/spec_objects_builder.h"
#include "tests/support/v5_part_writer.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::AddAttributeValues;
using rivu_test::SetName;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecMagnitude;
using rivu_test::SpecReal;
using rivu_test::SpecText;

// Turns the kit's string into a std::string, so that EXPECT_EQ can compare it with plain literals
// and print both sides readably when a test fails.
std::string U(const Kit_string& text) { return text.Utf8(); }

// The key of a measure travels as the publication path of a connector, which is where
// g5r_measure_parse_key looks for it. The tests therefore wrap the bare text in a connector with
// nothing else set.
Kit_SmartPtr<Kit_Connector> WithKey(const char* key)
{
    Kit_SmartPtr<Kit_Connector> connector = Kit_Connector::Create();
    connector->SetPublicationPath(Kit_string(key));
    return connector;
}

// Wraps plain numbers as spec values, for attributes that hold a flat list of coordinates. Three
// numbers in a row make one point.
std::vector<g5r_SpecValue> Reals(std::initializer_list<double> values)
{
    std::vector<g5r_SpecValue> list;
    for (double v : values) list.push_back(SpecReal(v));
    return list;
}

// Builds a customisation table from ints. The cast keeps the low eight bits, and the tests pass
// just 0 and 1.
Kit_tab<std::uint8_t> Bytes(std::initializer_list<int> values)
{
    Kit_tab<std::uint8_t> bytes;
    for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

// A key is the kind word, the name, the number, the sequence and the four parts of the identifier,
// each closed by a blank. The same literal serves both ways: it is what g5r_measure_make_key must
// write, and then what g5r_measure_parse_key must read.
TEST(MeasureKeyTest, MadeAndReadBack)
{
    struct Case {
        int kind;
        const char* expected;
    };
    const Case cases[] = {
        {2, "CATPart MEASURE 12 3 10 20 30 40 "},
        {1, "CATProduct MEASURE 12 3 10 20 30 40 "},
        // Another kind writes no word: the key starts with the blank.
        {3, " MEASURE 12 3 10 20 30 40 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Kit_string key("");
        EXPECT_EQ(g5r_measure_make_key(Kit_UUID(10, 20, 30, 40), c.kind, Kit_string("MEASURE"), 12,
                                       3, key),
                  0);
        EXPECT_EQ(U(key), c.expected);
        // The presets show what the parser leaves alone. No case has the kind -7, so a kind that
        // is still -7 after the call was not written.
        int kind = -7, number = 0, sequence = 0;
        Kit_string name;
        Kit_UUID identifier;
        EXPECT_EQ(g5r_measure_parse_key(WithKey(c.expected), kind, name, identifier, number,
                                        sequence),
                  0);
        // For kind 3 the key begins with a blank, so there is no word to recognise and the
        // caller's kind stays. The fields after it are still found at their places.
        EXPECT_EQ(kind, c.kind == 3 ? -7 : c.kind);
        EXPECT_EQ(U(name), "MEASURE");
        EXPECT_EQ(number, 12);
        EXPECT_EQ(sequence, 3);
        EXPECT_EQ(identifier, Kit_UUID(10, 20, 30, 40));
    }
}

// The parser fills its outputs token by token and keeps the caller's preset for each field the key
// does not reach. The blank is the end mark of a token: in "CATPart M 7" the 7 has none, so the
// number stays -1, while the kind and the name are already set.
TEST(MeasureKeyTest, CutKeysKeepWhatIsMissing)
{
    struct Case {
        const char* key;
        int kind, number, sequence;
        const char* name;
        Kit_UUID identifier;
    };
    // The first row also shows that the kind word is matched without regard to case, as
    // "catproduct" gives kind 1, and that a dot in the name is kept.
    const Case cases[] = {
        {"catproduct Measure.1 7 2 10 20 30 40 ", 1, 7, 2, "Measure.1", Kit_UUID(10, 20, 30, 40)},
        // The last token has no blank after it: it is not read.
        {"CATPart M 7 2 10 20 30 40", 2, 7, 2, "M", Kit_UUID(10, 20, 30, 0)},
        {"CATPart M 7", 2, -1, -1, "M", Kit_UUID()},
        {"CATPart", -1, -1, -1, "?", Kit_UUID()},
        {"", -1, -1, -1, "?", Kit_UUID()},
        // Tokens without digits read as 0.
        {"CATPart M x -4 ", 2, 0, -4, "M", Kit_UUID()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The presets are -1 and "?", which differ from the 0 that a token without digits gives.
        // The row with "x" can thus tell a number read as 0 from a number not read.
        int kind = -1, number = -1, sequence = -1;
        Kit_string name("?");
        Kit_UUID identifier;
        g5r_measure_parse_key(WithKey(c.key), kind, name, identifier, number, sequence);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(sequence, c.sequence);
        EXPECT_EQ(U(name), c.name);
        EXPECT_EQ(identifier, c.identifier);
    }
    // With a null connector the call returns -1003 before it writes anything, so the presets of
    // the caller survive.
    int kind = 5, number = 5, sequence = 5;
    Kit_string name("kept");
    Kit_UUID identifier;
    EXPECT_EQ(g5r_measure_parse_key(Kit_SmartPtr<Kit_Connector>(), kind, name, identifier, number,
                                    sequence),
              -1003);
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(U(name), "kept");
}

// The filter decides from the kind of the measure, its customisation bytes and the name of the
// value. For a shown value it also writes the display line, except for an empty kind, where the
// line stays untouched either way. An empty byte list means no customisation.
TEST(MeasureValueFilterTest, ShownAndHiddenValues)
{
    Kit_tab<std::uint8_t> allOnes;
    // Each table has 23 bytes, all on, and the variants turn one byte off. A value that is hidden
    // with such a variant and shown with the full table must therefore belong to that byte.
    for (int i = 0; i < 23; ++i) allOnes.push_back(1);
    Kit_tab<std::uint8_t> byte4Off = allOnes;
    byte4Off[4] = 0;
    Kit_tab<std::uint8_t> byte11Off = allOnes;
    byte11Off[11] = 0;
    Kit_tab<std::uint8_t> byte2Off = allOnes;
    byte2Off[2] = 0;
    struct Case {
        const char* kind;
        Kit_tab<std::uint8_t> flags;
        const char* name;
        const char* label;
        bool hidden;
        const char* line;  // "" when left untouched
    };
    // Byte 4 off hides "Pt1y" of a length, and byte 11 off hides "Centery" of an angle but not its
    // "Radius". "DistanceMax" and "PtMax2z" are hidden even with all bytes on, so for these kinds
    // no byte brings them back. The surface row has 16 ones and then a 0, so the byte that hides
    // "area" is byte 16.
    const Case cases[] = {
        {"Length", {}, "Length", "Length.1", false, "Length.1 = 25.400000"},
        {"Length", byte4Off, "Pt1y", "", true, ""},
        {"Length", allOnes, "Pt1y", "", false, "Pt1y = 25.400000"},
        {"Length", allOnes, "DistanceMax", "", true, ""},
        {"Plane", allOnes, "PtMax2z", "", true, ""},
        {"Angle", byte11Off, "Centery", "", true, ""},
        {"Angle", byte11Off, "Radius", "R", false, "R = 25.400000"},
        {"Surface", Bytes({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}), "area", "", true,
         ""},
        // A kind without a row shows everything.
        {"Torus", Bytes({0, 0, 0, 0, 0, 0}), "Length", "", false, "Length = 25.400000"},
        // Inertia measures: the groups hide; the others are left for the caller.
        {"", byte2Off, "Area", "", true, ""},
        {"", allOnes, "Area", "", false, ""},
        {"", allOnes, "DistanceMax", "", false, ""},
        // A group whose byte lies beyond a short list is shown.
        {"Volume", Bytes({0, 0}), "Volume", "", false, "Volume = 25.400000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + "/" + c.name);
        // The line starts empty, so a row that expects "" proves that the call did not write to
        // it.
        Kit_string line("");
        EXPECT_EQ(g5r_measure_value_is_hidden(Kit_string(c.kind), c.flags, Kit_string(c.name),
                                              25.4, Kit_string(c.label), line),
                  c.hidden);
        EXPECT_EQ(U(line), c.line);
    }
    // The unit follows the number without a blank, and the number has six decimals. As the label
    // is empty, the name of the value stands in front of the equals sign, as it does in the table
    // above.
    Kit_string line;
    g5r_measure_format_value(Kit_string("mm"), Kit_string("Length"), 12.5, Kit_string(""), line);
    EXPECT_EQ(U(line), "Length = 12.500000mm");
}

// For tests that put spec objects straight into a store and call the readers on them, with no
// container, stream or document.
class MeasureObjectsTest : public ::testing::Test {
protected:
    // The measure state is shared by the whole program. Without this clean-up, connectors added by
    // one test would still be in the list when the next one searches it.
    void TearDown() override
    {
        g5r_measure_free();
        g5r_measure_state().reset();
    }

    rivu_test::SpecObjectStore store{128};
};

TEST_F(MeasureObjectsTest, ComponentTakesItsLastMagnitude)
{
    g5r_SpecObject& component = store.Add();
    SetName(component, "Area");
    AddAttribute(component, "name", SpecText("Area.1"));
    AddAttribute(component, "Comment", SpecText("top face"));
    AddAttribute(component, "Value", SpecMagnitude("LENGTH", 1.0), SpecMagnitude("AREA", 4.5));
    // The object gets no early type name, so "kept" must still be in this output after the call.
    Kit_string name, early("kept"), comment, label, magnitude;
    double value = -1.0;
    EXPECT_EQ(g5r_measure_read_component(component.objectId, name, early, comment, label,
                                         magnitude, value),
              0);
    EXPECT_EQ(U(name), "Area");
    EXPECT_EQ(U(early), "kept");
    EXPECT_EQ(U(comment), "top face");
    EXPECT_EQ(U(label), "Area.1");
    EXPECT_EQ(U(magnitude), "AREA");
    EXPECT_EQ(value, 4.5);

    // An object that is not there gives empty texts and 0.
    EXPECT_EQ(g5r_measure_read_component(999, name, early, comment, label, magnitude, value), 0);
    // The status was 0 for the missing object too, so a caller cannot tell it from the return
    // value. The outputs of the first read are overwritten, not left over.
    EXPECT_EQ(U(comment), "");
    EXPECT_EQ(value, 0.0);
}

// The points and offsets are flat lists of reals that may have any length. The reader gives 2
// points and 4 offsets whatever it finds, with zeros where values are lacking, while the number of
// entity points follows the data: 6 values give 2 points, 4 values give 1 and 2 values give none.
TEST_F(MeasureObjectsTest, DimensionParametersCutShort)
{
    struct Case {
        const char* what;
        std::vector<double> points, offset, entity, direction;
        std::size_t pointCount, offsetCount, entityCount;
        Kit_pnt third, offset2, offset3;
    };
    // In the first row values 7 to 9 of the points become the separate third point, and the tenth,
    // 99, is dropped. Nine offset values fill three offsets and leave the fourth at zero. With ten
    // values the third offset reads as zero and the tenth value, 7, fills x, y and z of the
    // fourth.
    const Case cases[] = {
        {"whole", {1, 2, 3, 4, 5, 6, 7, 8, 9, 99}, {1, 1, 1, 2, 2, 2, 3, 3, 3},
         {1, 2, 3, 4, 5, 6}, {0, 0, 1}, 2, 4, 2, {7, 8, 9}, {3, 3, 3}, {0, 0, 0}},
        {"ten offsets", {1, 2, 3}, {1, 1, 1, 2, 2, 2, 3, 3, 3, 7}, {1, 2, 3, 4}, {0, 1}, 2, 4,
         1, {0, 0, 0}, {0, 0, 0}, {7, 7, 7}},
        {"short offsets", {}, {1, 1}, {1, 2}, {}, 2, 4, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g5r_SpecObject& dimension = store.Add();
        SetName(dimension, "Length", 2);
        AddAttribute(dimension, "Value", SpecReal(12.5));
        AddAttributeValues(dimension, "Points", {});
        // This appends to the attribute added on the line before, through attributes.back().
        // Nothing else may be added to the object between the two steps.
        for (double v : c.points) dimension.attributes.back()->values.push_back(SpecReal(v));
        AddAttributeValues(dimension, "Offset", {});
        for (double v : c.offset) dimension.attributes.back()->values.push_back(SpecReal(v));
        AddAttributeValues(dimension, "EntityPoints", {});
        for (double v : c.entity) dimension.attributes.back()->values.push_back(SpecReal(v));
        // The last row leaves the attribute out altogether, which covers a direction that is
        // absent as well as one that is too short.
        if (!c.direction.empty()) {
            AddAttributeValues(dimension, "InitialDirection", {});
            for (double v : c.direction)
                dimension.attributes.back()->values.push_back(SpecReal(v));
        }
        Kit_tab<Kit_pnt> points, offsets, entity;
        Kit_pnt third;
        Kit_string name, early;
        // The direction is preset to 5 so that coordinates without a value can be recognised: {0,
        // 1} must give 0, 1 and 5.
        double direction[3] = {5, 5, 5}, value = 1e50, value2 = 0.0;
        EXPECT_EQ(g5r_measure_read_dimension(dimension.objectId, points, third, offsets, name,
                                             early, direction, value, value2, entity),
                  0);
        EXPECT_EQ(U(name), "Length.2");
        EXPECT_EQ(value, 12.5);
        EXPECT_EQ(value2, 0.0);  // no "Value2": the preset stays
        // The count checks are assertions because the lines after them index into the lists, and a
        // wrong size has to stop the test first.
        ASSERT_EQ(points.size(), c.pointCount);
        EXPECT_EQ(third, c.third);
        ASSERT_EQ(offsets.size(), c.offsetCount);
        EXPECT_EQ(offsets[2], c.offset2);
        EXPECT_EQ(offsets[3], c.offset3);
        EXPECT_EQ(entity.size(), c.entityCount);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(direction[k], k < c.direction.size() ? c.direction[k] : 5.0);
    }
}

// Follows a selection in two steps: from the attribute of a measure into parallel lists, and from
// such lists into the element name of a connector.
TEST_F(MeasureObjectsTest, SelectionListsAndTheirConnector)
{
    g5r_SpecObject& pad = store.Add();
    g5r_SpecObject& measure = store.Add();
    // A reference to an object of another document: it carries the document's number and
    // identifier and a name, none of which a plain link to an object gives.
    g5r_SpecReference other;
    other.documentReference = 3;
    other.objectNumber = 57;
    other.uuid = Kit_UUID(1, 2, 3, 4);
    other.linkName = "Pad.1";
    g5r_SpecAttribute& selection = AddAttribute(measure, "Selection1", SpecLink(pad));
    // The reference goes in front of the link, because the link has no document of its own and
    // takes over the one of the value before it. In the other order there would be nothing to
    // repeat.
    selection.values.insert(selection.values.begin(), g5r_SpecValue::Reference(other));

    g5r_MeasureSelection lists;
    EXPECT_EQ(g5r_measure_read_selection(&measure, "Selection1", lists), 0);
    ASSERT_EQ(lists.elementIds.size(), 2u);
    EXPECT_EQ(lists.elementIds[0], 57);
    EXPECT_EQ(lists.elementIds[1], pad.objectId);
    EXPECT_EQ(lists.documentNumbers[0], 3);
    // A value that is no reference repeats the reference before it.
    EXPECT_EQ(lists.documentIds[1], Kit_UUID(1, 2, 3, 4));
    EXPECT_EQ(U(lists.elementNames[1]), "Pad.1");
    // "_SpecObject" takes no document from its references.
    AddAttributeValues(measure, "_SpecObject", {});
    measure.attributes.back()->values.push_back(g5r_SpecValue::Reference(other));
    EXPECT_EQ(g5r_measure_read_selection(&measure, "_SpecObject", lists), 0);
    EXPECT_EQ(lists.documentIds[0], Kit_UUID());
    EXPECT_EQ(U(lists.elementNames[0]), "");
    // For a missing attribute the call returns -1007 and also empties the lists, which still held
    // the entry of the call before. A caller that reuses the lists does not see old elements.
    EXPECT_EQ(g5r_measure_read_selection(&measure, "Selection2", lists), -1007);
    EXPECT_EQ(lists.elementIds.size(), 0u);

    // Element 57 named Pad.1, nothing else known.
    g5r_MeasureSelection one;
    // The four lists run in parallel, with one entry each per selected element, so they must be
    // filled together.
    one.elementIds.push_back(57);
    one.documentNumbers.push_back(0);
    one.documentIds.push_back(Kit_UUID());
    one.elementNames.push_back(Kit_string("Pad.1"));
    Kit_SmartPtr<Kit_Connector> connector = Kit_Connector::Create();
    EXPECT_EQ(g5r_measure_fill_selection_connector(connector, "SpecObject1", one, 1), 0);
    // The element name has three fields separated by the character U+0082: "-1", the element
    // number and its name; then the part; then the product. "NONE" stands where nothing is known.
    // g5r_measure_find_connectors takes the parts and products out of this same form.
    const std::u16string expected = u"-1 57 Pad.1\u0082NONE\u0082NONE";
    EXPECT_EQ(std::u16string(connector->GetElementName().w_str()), expected);
    EXPECT_FALSE(connector->GetPart());
    // Other modes do nothing.
    Kit_SmartPtr<Kit_Connector> untouched = Kit_Connector::Create();
    g5r_measure_fill_selection_connector(untouched, "SpecObject1", one, 2);
    EXPECT_EQ(untouched->GetElementName().len(), 0);
}

TEST(MeasureDocumentsTest, SameDocumentAndKindNames)
{
    // The folders and the case of the file name differ here, and so do the two identifiers, yet
    // the documents count as the same. In the next check one side has no identifier and the answer
    // turns to no, and with neither identifier set the names decide again.
    EXPECT_TRUE(g5r_measure_same_document(Kit_string("E:\\a\\Part1.CATPart"), Kit_UUID(1, 0, 0, 0),
                                          Kit_string("F:/b/PART1.catpart"), Kit_UUID(2, 0, 0, 0)));
    EXPECT_FALSE(g5r_measure_same_document(Kit_string("E:\\a\\Part1.CATPart"), Kit_UUID(),
                                           Kit_string("F:/b/PART1.catpart"), Kit_UUID(2, 0, 0, 0)));
    EXPECT_TRUE(g5r_measure_same_document(Kit_string("/x/P.CATPart"), Kit_UUID(),
                                          Kit_string("/X/p.catpart"), Kit_UUID()));

    // For some kinds the name depends on a second kind, the basis. Kind 120 gives "Line" with
    // basis 100, but no name with basis -1 or with itself as the basis. No name is an empty list,
    // which differs from kind 999, whose name is "unknown".
    struct Case {
        int kind, basis;
        const char* name;  // "" for none
    };
    const Case cases[] = {{30, -1, "Point"},      {111, -1, "Circle"}, {204, -1, "Spherical surface"},
                          {233, -1, "Face"},      {120, 100, "Line"},  {120, -1, ""},
                          {222, 201, "Plane"},    {120, 120, ""},      {999, -1, "unknown"},
                          {900, -1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Kit_tab<Kit_string> names;
        g5r_geometry_kind_name(c.kind, c.basis, names);
        ASSERT_EQ(names.size(), c.name[0] == 0 ? 0u : 1u);
        // An empty list is a valid result for three of the rows, so the name is looked at only
        // when there is one.
        if (names.size() == 1) {
            EXPECT_EQ(U(names[0]), c.name);
        }
    }
}

TEST_F(MeasureObjectsTest, ConnectorsOfOneMeasure)
{
    // No list yet: nothing found, no failure.
    Kit_tab<Kit_SmartPtr<Kit_Connector>> found;
    // The state has no connector list before g5r_measure_tables_init, and the search must accept
    // that. This is a different result from a list without a match, which gives -1003 at the end
    // of the test.
    Kit_tab<Kit_string> parts, products;
    EXPECT_EQ(g5r_measure_find_connectors(Kit_string("MEASURE"), 0, 1, found, parts, products), 0);
    g5r_measure_tables_init();
    const auto add = [](const char* key, const std::u16string& element) {
        Kit_SmartPtr<Kit_Connector> c = WithKey(key);
        c->SetElementName(Kit_string(element.c_str()));
        // The id is the size of the list before the connector is added, plus 1, so ids run from 1
        // in the order of adding. It has to be set before add.
        c->SetId(g5r_measure_state().connectors->size() + 1);
        g5r_measure_state().connectors->add(c);
    };
    add("CATPart MEASURE 0 1 0 0 0 0 ", u"-1 5 A\u0082P1\u0082Prod1");
    add("CATPart MEASURE 1 2 0 0 0 0 ", u"-1 6 B\u0082P9\u0082Prod9");
    add("CATPart MEASURE 0 3 0 0 0 0 ", u"-1 6 B\u0082P9\u0082Prod9");
    add("CATPart MEASURE 0 1 0 0 0 0 ", u"-1 7 C\u0082P2");
    // A connector belongs to the measure when its name, number and sequence all match. The second
    // entry differs in number and sequence and the third in the sequence alone, so the first and
    // the fourth remain. The name is compared without regard to case.
    EXPECT_EQ(g5r_measure_find_connectors(Kit_string("measure"), 0, 1, found, parts, products), 0);
    ASSERT_EQ(found.size(), 2u);
    // Two connectors are found but just one part, because the fourth entry has no third field. A
    // connector without a product adds neither to the parts nor to the products, so these lists
    // need not run in step with the connectors.
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(U(parts[0]), "P1");
    EXPECT_EQ(U(products[0]), "Prod1");
    Kit_tab<Kit_SmartPtr<Kit_Connector>> none;
    EXPECT_EQ(g5r_measure_find_connectors(Kit_string("MEASURE_INERTIA"), 0, 1, none, parts,
                                          products),
              -1003);
    EXPECT_EQ(none.size(), 0u);
}

// A document whose container holds the measure stream, its spec objects in
// the store, and a session for the nodes.
class MeasureStreamTest : public SessionTest {
protected:
    // Builds by hand what opening a file would give: a container directory with one stream entry
    // whose objects come from the store, and a document with one part. The path of the part is the
    // one that Register and Nodes pass on.
    void SetUp() override
    {
        SessionTest::SetUp();
        store = std::make_unique<rivu_test::SpecObjectStore>(128);
        // The tests expect streams of version 20 to be read; with version 11 nothing is
        // registered. StreamsThatHoldNoMeasuresForTheReader changes this value for that reason.
        store->SetVersion(20);
        auto directory = std::make_unique<g5r_Container>();
        auto entry = std::make_unique<g5r_ContainerStream>();
        entry->id = 1;  // the store's reader
        entry->streamType = 84;
        directory->Append(std::move(entry));
        // The directory is moved in, so from here on the tests reach the entry through
        // g5r_container_get_current.
        g5r_container_set_current(std::move(directory));
        document = Kit_MainDoc::Create();
        part = document->CreatePrototypeComponent(Kit_string(kPath), Kit_string("P"), 0);
        part->GetInfo()->SetValue(Kit_string("FileType"), Kit_Val(2));
    }
    // The measure state keeps smart pointers to nodes of the part, so it is emptied before the
    // part and the document are let go. The store goes after the container whose entry reads from
    // it, and the session goes last because the document was made in it.
    void TearDown() override
    {
        g5r_measure_free();
        g5r_measure_state().reset();
        g5r_container_free_all();
        part.Clear();
        document.Clear();
        store.reset();
        SessionTest::TearDown();
    }

    // A node of the part standing for feature id.
    void FeatureNode(const char* name, int id)
    {
        Kit_SmartPtr<Kit_Node> node = part->CreateBodyNode(Kit_string(name), id);
        // The same id appears as the object number in the selections of Between and Inertia. That
        // is how a measure on object 90 finds the node "Pad.1".
        node->GetInfo()->SetValue(Kit_string("Kit_FeatureID"), Kit_Val(id));
    }

    // The references returned here and by store->Add are used again after more objects have been
    // added, so the store must not move its objects when it grows.
    g5r_SpecObject& Component(const char* name, double value)
    {
        g5r_SpecObject& c = store->Add();
        SetName(c, name);
        AddAttribute(c, "Value", SpecMagnitude("LENGTH", value));
        return c;
    }

    // A measure between two elements: a distance of 50 between objects 90
    // and 91 of the part.
    g5r_SpecObject& Between(std::initializer_list<int> customisation)
    {
        g5r_SpecObject& dimension = store->Add();
        SetName(dimension, "Distance between");
        AddAttribute(dimension, "Value", SpecReal(50.0));
        // The nine values are the two ends of the distance, (0, 0, 0) and (50, 0, 0), and the
        // third point (10, 0, 5), whose coordinates the display shows as its last text.
        AddAttributeValues(dimension, "Points", Reals({0, 0, 0, 50, 0, 0, 10, 0, 5}));
        AddAttributeValues(dimension, "Offset", Reals({0, 0, 0, 0, 10, 0, 0, 5, 0}));
        g5r_SpecObject& length = Component("Length", 50.0);
        g5r_SpecObject& pt1 = Component("Pt1x", 1.0);
        g5r_SpecObject& far = Component("DistanceMax", 70.0);
        g5r_SpecObject& measure = store->Add();
        measure.earlyTypeName = g5r_spec_string_new("MEASURE", -1);
        SetName(measure, "MeasureBetween", 1);
        AddAttribute(measure, "Dims", SpecLink(dimension));
        AddAttribute(measure, "Components", SpecLink(length), SpecLink(pt1), SpecLink(far));
        // With an empty list the attribute is still added, but without values, and the measure
        // then counts as not customised.
        std::vector<g5r_SpecValue> flags;
        for (int f : customisation) flags.push_back(SpecInt(f));
        AddAttributeValues(measure, "Customization", std::move(flags));
        // The elements are given as bare object numbers without a name or a document. Registration
        // alone therefore writes "NONE" for the name, and it is filled in once the nodes are
        // known.
        AddAttribute(measure, "SpecObject1", g5r_SpecValue::ObjectNumber(90));
        AddAttribute(measure, "SpecObject2", g5r_SpecValue::ObjectNumber(91));
        return measure;
    }

    // Unlike Between, this measure has no "Dims" and a single selection under "_SpecObject".
    // Registration gives it the key name "MEASURE_INERTIA" and one connector, and reading it on
    // demand gives no display.
    g5r_SpecObject& Inertia()
    {
        g5r_SpecObject& area = Component("Area", 3.0);
        g5r_SpecObject& measure = store->Add();
        SetName(measure, "MeasureInertia");
        AddAttribute(measure, "_InertiaMoment", SpecReal(1.0));
        AddAttribute(measure, "Components", SpecLink(area));
        AddAttribute(measure, "_SpecObject", g5r_SpecValue::ObjectNumber(90));
        return measure;
    }

    int Register()
    {
        // Registration works without a component and without a root node, as it only numbers the
        // measures and makes their connectors. The set and the selection map are empty for the
        // same reason.
        Kit_SmartPtr<Kit_FdtAnnotationSet> none;
        return g5r_measure_read_stream(Kit_SmartPtr<Kit_Component>(), Kit_string(kPath), 2,
                                       Kit_UUID(), g5r_kMeasureRegister, {}, none,
                                       Kit_SmartPtr<Kit_Node>());
    }

    // Registration, then the nodes of the part under a root node.
    Kit_SmartPtr<Kit_Node> Nodes()
    {
        // The order matters: registration makes the connectors, g5r_measure_read_all collects the
        // selections of the part, and the node pass takes that map to attach the measured
        // elements. Feature nodes have to exist before this is called.
        EXPECT_EQ(Register(), 0);
        g5r_MeasureSelectionMap selection;
        Kit_tab<Kit_SmartPtr<Kit_Node>> elements;
        g5r_measure_read_all(part, selection, elements);
        Kit_SmartPtr<Kit_Node> root = part->CreateGroupNode(Kit_string("Root"));
        Kit_SmartPtr<Kit_FdtAnnotationSet> none;
        EXPECT_EQ(g5r_measure_read_stream(part, Kit_string(kPath), 2, Kit_UUID(),
                                          g5r_kMeasureNodes, selection, none, root),
                  0);
        return root;
    }

    static Kit_SmartPtr<Kit_Node> Child(const Kit_SmartPtr<Kit_DocElement>& element, int i)
    {
        // A null element is never dereferenced, so calls can be nested and a test needs a single
        // ASSERT_TRUE on the last result.
        return Kit_SmartPtr<Kit_Node>::CheckedCast(element ? element->GetChild(i)
                                                           : Kit_SmartPtr<Kit_DocElement>());
    }

    // The path is written with backslashes on purpose: the connectors must come out with forward
    // slashes.
    static constexpr const char* kPath = "C:\\work\\Part1.CATPart";
    std::unique_ptr<rivu_test::SpecObjectStore> store;
    Kit_SmartPtr<Kit_MainDoc> document;
    Kit_SmartPtr<Kit_Component> part;
};

// Number and sequence in the keys count the same measures, from 0 and from 1. The inertia measure
// is the second object, so its key has 1 and 2, and the third measure has 2 and 3. The identifier
// is zero because Register passes an empty one.
TEST_F(MeasureStreamTest, RegistrationNumbersMeasuresOnce)
{
    Between({});
    Inertia();
    g5r_SpecObject& dimsOnly = store->Add();
    AddAttribute(dimsOnly, "Dims", SpecInt(0));
    EXPECT_EQ(Register(), 0);
    EXPECT_EQ(g5r_measure_counter_get(), 3);
    // Two connectors for a measure between elements, one for an inertia
    // measure, one per selection of the object that only has "Dims".
    g5r_ConnectorList& list = *g5r_measure_state().connectors;
    // 2 connectors for the measure between, 1 for the inertia measure and 2 for the last object
    // make 5. Both connectors of one measure share its key and differ in their id.
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(U(list.at(0)->GetPublicationPath()), "CATPart MEASURE 0 1 0 0 0 0 ");
    EXPECT_EQ(U(list.at(1)->GetPublicationPath()), "CATPart MEASURE 0 1 0 0 0 0 ");
    EXPECT_EQ(U(list.at(2)->GetPublicationPath()), "CATPart MEASURE_INERTIA 1 2 0 0 0 0 ");
    EXPECT_EQ(U(list.at(3)->GetPublicationPath()), "CATPart MEASURE 2 3 0 0 0 0 ");
    EXPECT_EQ(list.at(0)->GetId(), 1);
    EXPECT_EQ(list.at(4)->GetId(), 5);
    EXPECT_EQ(U(list.at(0)->GetName()), "C:/work/Part1.CATPart");
    EXPECT_EQ(U(list.at(0)->GetElementName()), "-1 90 NONE\u0082NONE\u0082NONE");
    // The document is registered: a second pass adds nothing.
    EXPECT_EQ(Register(), 0);
    // The counter must stand still too. If it moved on, measures read later would get numbers that
    // no connector carries.
    EXPECT_EQ(g5r_measure_counter_get(), 3);
    EXPECT_EQ(list.size(), 5);
}

// The changes add up from step to step. They separate streams that are passed over, with result 0,
// from a stream that should be read but cannot be, with result 1.
TEST_F(MeasureStreamTest, StreamsThatHoldNoMeasuresForTheReader)
{
    Between({});
    store->SetVersion(11);
    EXPECT_EQ(Register(), 0);
    EXPECT_EQ(g5r_measure_counter_get(), 0);
    // The connector list is not even made when there is nothing to register, so readers of the
    // state must expect a null list.
    EXPECT_FALSE(g5r_measure_state().connectors);
    // A stream whose reader cannot be made current.
    g5r_container_get_current()->At(0)->id = 2;
    EXPECT_EQ(Register(), 1);
    // No stream of type 84 at all.
    g5r_container_get_current()->At(0)->streamType = 85;
    // The entry still has the id that failed a moment ago, yet the result is 0. The type of the
    // stream is looked at before its reader is needed.
    EXPECT_EQ(Register(), 0);
}

// Nodes are built as a group "measure" under the root, with one annotation set node per measure
// and one child per shown value.
TEST_F(MeasureStreamTest, NodesShowTheValuesTheMeasureShows)
{
    FeatureNode("Pad.1", 90);
    FeatureNode("Pocket.1", 91);
    Between({});
    Inertia();
    const Kit_SmartPtr<Kit_Node> root = Nodes();
    const Kit_SmartPtr<Kit_Node> group = Child(root, 0);
    ASSERT_TRUE(group);
    EXPECT_EQ(U(group->GetName()), "measure");
    ASSERT_EQ(group->GetNumChildren(), 2);
    const Kit_SmartPtr<Kit_Node> between = Child(group, 0);
    EXPECT_EQ(U(between->GetName()), "MeasureBetween.1");
    EXPECT_EQ(between->GetNodeType(), kitNodeAnnotationSet);
    // The data id is the sequence of the measure, which starts at 1. It is also its key in the map
    // of measures below, and the number with which the node is read on demand.
    EXPECT_EQ(between->GetDataId(), 1);
    EXPECT_TRUE(g5r_measure_is_measure_node(*between));
    // No customisation: every value, each line without unit.
    ASSERT_EQ(between->GetNumChildren(), 3);
    EXPECT_EQ(U(Child(between, 0)->GetName()), "Length = 50.000000");
    // Without customisation the maximum distance is shown as well. It disappears as soon as the
    // measure has customisation bytes, as the next test shows.
    EXPECT_EQ(U(Child(between, 2)->GetName()), "DistanceMax = 70.000000");
    const Kit_SmartPtr<Kit_Node> inertia = Child(group, 1);
    EXPECT_EQ(U(inertia->GetName()), "MeasureInertia");
    ASSERT_EQ(inertia->GetNumChildren(), 1);
    EXPECT_EQ(U(Child(inertia, 0)->GetName()), "Area = 3.000000");
    // Both measured elements are the measure's, in selection order.
    const g5r_MeasureMap& measures = *g5r_measure_state().measures;
    ASSERT_EQ(measures.count(1), 1u);
    // The two elements come from "SpecObject1" and "SpecObject2" in that order, found through the
    // feature nodes 90 and 91.
    ASSERT_EQ(measures.at(1)->elementNodes.size(), 2u);
    EXPECT_EQ(U(measures.at(1)->elementNodes[0]->GetName()), "Pad.1");
    // Elements picked without a name have no kind.
    EXPECT_EQ(measures.at(1)->elementKinds.size(), 0u);
}

TEST_F(MeasureStreamTest, CustomisationHidesGroupsOnTheNodes)
{
    // Byte 2 off hides the length of a distance; maximum distances are
    // never shown.
    Between({1, 1, 0, 1, 1, 1, 1});
    const Kit_SmartPtr<Kit_Node> root = Nodes();
    const Kit_SmartPtr<Kit_Node> between = Child(Child(root, 0), 0);
    ASSERT_TRUE(between);
    // Three components go in and one node comes out: "Length" falls to byte 2 and "DistanceMax" to
    // the rule for maxima, which leaves "Pt1x".
    ASSERT_EQ(between->GetNumChildren(), 1);
    EXPECT_EQ(U(Child(between, 0)->GetName()), "Pt1x = 1.000000");
}

// Goes from the finished nodes to the third pass: g5r_measure_read_product_attrs takes the number
// of a measure and its node and returns an annotation set with the connectors and, for a distance,
// the display.
TEST_F(MeasureStreamTest, ReadOnDemandGivesTheDisplayAndConnectors)
{
    FeatureNode("Pad.1", 90);
    FeatureNode("Pocket.1", 91);
    Between({});
    Inertia();
    const Kit_SmartPtr<Kit_Node> group = Child(Nodes(), 0);
    const Kit_SmartPtr<Kit_Node> between = Child(group, 0);
    ASSERT_TRUE(between);
    Kit_SmartPtr<Kit_FdtAnnotationSet> set;
    EXPECT_EQ(g5r_measure_read_product_attrs(between->GetDataId(), between, set), 0);
    ASSERT_TRUE(set);
    EXPECT_EQ(U(set->GetName()), "Unknown");
    ASSERT_EQ(set->GetNumConnectors(), 2);
    // Connectors and groups of the set are addressed from 1, so connector 1 has id 1 and the
    // single group is number 1.
    EXPECT_EQ(set->GetConnector(1)->GetId(), 1);
    ASSERT_EQ(set->GetNumGroups(), 1);
    Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
    set->GetGroupEntities(1, entities);
    ASSERT_EQ(entities.size(), 1u);
    // The display is nested: the group holds an Fdt, which holds the dimension, which holds the
    // texts and leaders. The casts are checked at both steps because the group only promises
    // entities.
    const Kit_SmartPtr<Kit_Fdt> fdt = Kit_SmartPtr<Kit_Fdt>::CheckedCast(entities[0]);
    ASSERT_TRUE(fdt);
    const Kit_SmartPtr<Kit_Dimension> dimension =
        Kit_SmartPtr<Kit_Dimension>::CheckedCast(fdt->GetAnnotation());
    ASSERT_TRUE(dimension);
    // Value, both selections (element names and part numbers), coordinates.
    const Kit_AnnotationTextList& texts = dimension->GetTexts();
    ASSERT_EQ(texts.GetNumTexts(), 4);
    EXPECT_EQ(U(texts.GetText(0).GetString()), "50.000000mm");
    // The second selection comes before the first. Each text is the name of the element, three
    // dots and the part number, which is "NONE" because the selections name no part.
    EXPECT_EQ(U(texts.GetText(1).GetString()), "Pocket.1...NONE");
    EXPECT_EQ(U(texts.GetText(2).GetString()), "Pad.1...NONE");
    EXPECT_EQ(U(texts.GetText(3).GetString()), "X = 10.000000mm Y = 0.000000mm Z = 5.000000mm");
    // The text leader and the two halves of the dimension line.
    EXPECT_EQ(dimension->GetNumLeaders(), 3);
    Kit_Val parallel;
    ASSERT_TRUE(fdt->info());
    // The result 0 says that the attribute is there; its value is not compared.
    EXPECT_EQ(fdt->info()->GetValue(Kit_string("KitDisplayParallelToScreen"), parallel), 0);

    // The inertia measure: no display, its name from its selection.
    const Kit_SmartPtr<Kit_Node> inertia = Child(group, 1);
    // The same set variable goes in again and must be replaced. If the old set stayed, the group
    // count of 0 below would fail, as the distance had one group.
    EXPECT_EQ(g5r_measure_read_product_attrs(inertia->GetDataId(), inertia, set), 0);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->GetNumGroups(), 0);
    EXPECT_EQ(set->GetNumConnectors(), 1);
    Kit_Val feature;
    Kit_StatusValue status = 0;
    ASSERT_TRUE(set->info());
    EXPECT_EQ(set->info()->GetValue(Kit_string("FeatureName"), feature), 0);
    EXPECT_EQ(U(feature.GetString(status)), "Pad.1...NONE");

    // A node whose measure number is negative.
    inertia->GetInfo()->SetValue(Kit_string("SuccessorPos"), Kit_Val(-1));
    // The number comes from the node's "SuccessorPos" as well, so a valid data id does not help
    // here. On failure the set is cleared, although it still held the one of the call before.
    EXPECT_EQ(g5r_measure_read_product_attrs(inertia->GetDataId(), inertia, set), -1003);
    EXPECT_FALSE(set);
}

TEST(MeasureDisplayTest, FrameTextLinesAndLeaders)
{
    // Three points on one line: the frame of the view, origin at the second.
    Kit_pnt frame[3] = {Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0), Kit_pnt(2, 0, 0)};
    Kit_tab<Kit_pnt> text;
    text.push_back(Kit_pnt(1, 1, 0));
    // One slot per list of points that a display may have, with null for a list this display does
    // not use. The function has to skip the null slots.
    Kit_tab<Kit_pnt>* lists[5] = {&text, nullptr, nullptr, nullptr, nullptr};
    Kit_transfo placement;
    Kit_pnt origin(1, 1, 0);
    // Origin is both input and output: it goes in as a point of the model and comes back in the
    // new frame. From (1, 1, 0) minus the frame's origin (1, 0, 0) remains (0, 1, 0); measured
    // along X (-1, 0, 0) and Y (0, -1, 0) that is (0, -1, 0).
    g5r_measure_display_frame(frame, lists, placement, origin);
    EXPECT_EQ(placement.GetX(), Kit_pnt(-1, 0, 0));
    EXPECT_EQ(placement.GetY(), Kit_pnt(0, -1, 0));
    EXPECT_EQ(placement.GetZ(), Kit_pnt(0, 0, 1));
    EXPECT_EQ(placement.GetOrigin(), Kit_pnt(1, 0, 0));
    EXPECT_EQ(origin, Kit_pnt(0, -1, 0));

    Kit_AnnotationTextList texts;
    Kit_pnt at(0, 0, 0);
    g5r_measure_add_text_line(Kit_string("0123456789"), at, 0, texts);
    g5r_measure_add_text_line(Kit_string(""), at, 5, texts);
    g5r_measure_add_text_line(Kit_string("x"), at, 5, texts);
    ASSERT_EQ(texts.GetNumTexts(), 2);
    // The position moves down by the given distance before a line is placed. The first line has
    // distance 0, the empty text neither adds a line nor moves the position, and "x" moves it by
    // 5, which gives -5 and not -10.
    EXPECT_EQ(at, Kit_pnt(0, -5, 0));
    // The box is estimated from the number of characters: 28.0 for ten of them is 2.8 each, with a
    // height of 3.5.
    EXPECT_DOUBLE_EQ(texts.GetText(0).GetOuterBox().GetWidth(), 28.0);
    EXPECT_DOUBLE_EQ(texts.GetText(0).GetOuterBox().GetHeight(), 3.5);

    Kit_tab<Kit_SmartPtr<Kit_Leader>> leaders;
    Kit_tab<Kit_pnt> tiny, line, extension;
    tiny.push_back(Kit_pnt(0, 0, 0));
    tiny.push_back(Kit_pnt(0.00005, 0, 0));
    line.push_back(Kit_pnt(0, 0, 0));
    line.push_back(Kit_pnt(5, 0, 0));
    extension.push_back(Kit_pnt(5, 0, 0));
    extension.push_back(Kit_pnt(5, 3, 0));
    g5r_measure_add_leader(tiny, extension, true, true, 0, 0.0, Kit_pnt(), leaders);
    g5r_measure_add_leader(line, extension, true, true, 0, 0.0, Kit_pnt(), leaders);
    // The first call has a line of length 0.00005, which is too short to draw, and adds nothing
    // even though its extension line is long enough. The second call adds one leader that carries
    // both points of the extension line.
    ASSERT_EQ(leaders.size(), 1u);
    EXPECT_EQ(leaders[0]->GetSecondPoints().size(), 2u);

    // Nothing to show still gives an annotation, placed by the identity.
    g5r_MeasureDisplayInput input;
    Kit_SmartPtr<Kit_Fdt> fdt;
    // All lists of the input are empty here. The call must succeed without touching a first entry.
    EXPECT_EQ(g5r_measure_build_display(input, fdt), 0);
    ASSERT_TRUE(fdt);
    EXPECT_EQ(fdt->GetPlacement().GetOrigin(), Kit_pnt(0, 0, 0));
}

// The texts a display built from the entries shows, in order.
std::vector<std::string> DisplayTexts(const g5r_MeasureDisplayInput& input, int* leaders = nullptr)
{
    // The result of the call is not looked at. A failed build shows up as an empty list of texts
    // with the leader count unchanged.
    Kit_SmartPtr<Kit_Fdt> fdt;
    g5r_measure_build_display(input, fdt);
    const Kit_SmartPtr<Kit_Dimension> dimension =
        fdt ? Kit_SmartPtr<Kit_Dimension>::CheckedCast(fdt->GetAnnotation())
            : Kit_SmartPtr<Kit_Dimension>();
    std::vector<std::string> texts;
    // Returns before the leader count is written. The tests preset it to -1, so a row that expects
    // no texts and 0 leaders also demands that a dimension was made.
    if (!dimension) return texts;
    for (int k = 0; k < dimension->GetTexts().GetNumTexts(); ++k)
        texts.push_back(U(dimension->GetTexts().GetText(k).GetString()));
    if (leaders != nullptr) *leaders = dimension->GetNumLeaders();
    return texts;
}

// One entry of a display: its type, points, reference point, offsets and value.
void Entry(g5r_MeasureDisplayInput& input, const char* type, Kit_pnt p0, Kit_pnt p1, Kit_pnt r,
           Kit_pnt o1, Kit_pnt o2, double value, double value2 = 0.0)
{
    // The lists of the input run in parallel, one element per entry, so each call has to append to
    // all of them. That is why an empty list of entity points is added too, which some tests fill
    // in afterwards.
    input.types.push_back(Kit_string(type));
    Kit_tab<Kit_pnt> points, offsets;
    points.push_back(p0);
    points.push_back(p1);
    // Four offsets, the same count that g5r_measure_read_dimension gives. The caller sets the
    // second and the third; the first and the fourth stay zero.
    offsets.push_back(Kit_pnt());
    offsets.push_back(o1);
    offsets.push_back(o2);
    offsets.push_back(Kit_pnt());
    input.points.push_back(points);
    input.refPoints.push_back(r);
    input.offsets.push_back(offsets);
    input.values.push_back(value);
    input.values2.push_back(value2);
    input.entityPoints.push_back(Kit_tab<Kit_pnt>());
}

// All rows use the same geometry and values and differ in type and flags. The texts come from the
// stored value and not from the points: the ends are 8 apart, from x = 1 to x = 9, but the length
// shows 7. The type is matched without regard to case.
TEST(MeasureDisplayTest, ItemDisplaysByType)
{
    using Texts = std::vector<std::string>;
    struct Case {
        const char* type;
        Kit_tab<std::uint8_t> flags;
        Texts texts;
        int leaders;
    };
    // A table of zeros is not the same as an empty one. Empty means no customisation and shows the
    // full display, while 23 zeros switch the groups off, as the two rows for a point show.
    Kit_tab<std::uint8_t> none;
    for (int k = 0; k < 23; ++k) none.push_back(0);
    Kit_tab<std::uint8_t> volumeArea = none;
    // Byte 21 alone brings back the area of a volume, which is 9.0 from the second value, while
    // 7.0 is its first value.
    volumeArea[21] = 1;
    const Case cases[] = {
        {"Point", {}, {"X = 1.000000mm", "Y = 2.000000mm", "Z = 3.000000mm"}, 1},
        {"Point", none, {}, 0},
        {"length", {}, {"7.000000mm"}, 1},
        {"Surface", {}, {"Area = 7.000000m2", "X = 1.000000mm", "Y = 2.000000mm",
                         "Z = 3.000000mm"}, 1},
        // The area of a volume comes from its second value.
        {"Volume", volumeArea, {"Area = 9.000000m2"}, 1},
        // A customised cylinder with both groups off shows its type alone.
        {"Cylinder", none, {"Cylinder"}, 0},
        {"Cylinder", {}, {"Cylinder", "Area = 7.000000m2", "Radius = 4.000000mm",
                          "Radius = 4.000000mm", "X = 1.000000mm", "Y = 2.000000mm",
                          "Z = 3.000000mm"}, 1},
        {"Torus", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.flags.size() ? " customised" : ""));
        g5r_MeasureDisplayInput input;
        Entry(input, c.type, Kit_pnt(1, 2, 3), Kit_pnt(9, 2, 3), Kit_pnt(5, 5, 0),
              Kit_pnt(0, 10, 0), Kit_pnt(0, 0, 1), 7.0, 9.0);
        input.customization = c.flags;
        input.resultNames.push_back(Kit_string("Radius"));
        input.resultValues.push_back(4.0);
        int leaders = -1;
        EXPECT_EQ(DisplayTexts(input, &leaders), c.texts);
        EXPECT_EQ(leaders, c.leaders);
    }
}

// The text shows the stored angle, so 200 degrees appears although the two points stand at 90
// degrees around the reference point. An angle above 180 must still give the same three texts and
// three leaders.
TEST(MeasureDisplayTest, AngleBetweenAndItsSides)
{
    struct Case {
        double angle;
        std::vector<std::string> texts;
        int leaders;
    };
    const Case cases[] = {
        {90.0, {"90.000000deg", "B", "A"}, 3},
        {200.0, {"200.000000deg", "B", "A"}, 3},
        // No angle: the entry shows nothing.
        {0.0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        g5r_MeasureDisplayInput input;
        Entry(input, "angle between", Kit_pnt(10, 0, 0), Kit_pnt(0, 10, 0), Kit_pnt(0, 0, 0),
              Kit_pnt(2, 2, 0), Kit_pnt(5, 5, 0), c.angle);
        // The initial direction is z, perpendicular to the plane in which both sides of the angle
        // lie.
        input.initialDirection[2] = 1.0;
        // "A" belongs to the first selection and is shown last, in the same order as in the
        // display of a distance.
        input.selectionText1 = Kit_string("A");
        input.selectionText2 = Kit_string("B");
        int leaders = -1;
        EXPECT_EQ(DisplayTexts(input, &leaders), c.texts);
        EXPECT_EQ(leaders, c.leaders);
    }
}

}  // namespace

namespace {

// A part written by the project's writers with a measure container: what
// the corpus does not hold (its measure containers are all empty).
class MeasureSyntheticPartTest : public MeasureStreamTest {
protected:
    void Open(const rivu_test::MeasureStreamSpec& measures)
    {
        // The store and the hand-made directory of SetUp must go first, so that the measures are
        // read from the written bytes and not from the store.
        store.reset();
        g5r_container_free_all();
        rivu_test::V5PartSpec spec = rivu_test::CubePart();
        spec.measures = rivu_test::WriteMeasureStream(measures);
        // The bytes are a member of the fixture, so the buffer outlives this call and the reads
        // that a test makes after it. ASSERT_EQ below can be used because Open returns void.
        bytes = rivu_test::WriteV5Part(spec);
        ASSERT_EQ(g5r_container_open_memory(bytes, g5r_kOpenFile), 0)
            << g5r_container_last_error();
    }
    void TearDown() override
    {
        // The base class releases the measures, the container and the document first; the objects
        // that the spec reader made from the stream are dropped after that.
        MeasureStreamTest::TearDown();
        g5r_spec_state().reset();
    }

    std::vector<std::uint8_t> bytes;
};

TEST_F(MeasureSyntheticPartTest, MeasuresOfAWrittenPart)
{
    Open({});
    EXPECT_EQ(Register(), 0) << g5r_spec_state().lastError;
    // By default the writer puts in a measure between two elements and an inertia measure: 2
    // numbers, and 2 + 1 = 3 connectors.
    EXPECT_EQ(g5r_measure_counter_get(), 2);
    ASSERT_TRUE(g5r_measure_state().connectors);
    EXPECT_EQ(g5r_measure_state().connectors->size(), 3);
    // Nodes registers again. Without this reset the document would count as registered already,
    // and the counts checked above would carry over into the second half.
    g5r_measure_free();
    g5r_measure_state().reset();

    FeatureNode("Pad.1", 90);
    FeatureNode("Pocket.1", 91);
    const Kit_SmartPtr<Kit_Node> group = Child(Nodes(), 0);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetNumChildren(), 2);
    const Kit_SmartPtr<Kit_Node> between = Child(group, 0);
    EXPECT_EQ(U(between->GetName()), "MeasureBetween.1");
    ASSERT_EQ(between->GetNumChildren(), 3);
    EXPECT_EQ(U(Child(between, 0)->GetName()), "Length = 50.000000");
    const Kit_SmartPtr<Kit_Node> inertia = Child(group, 1);
    EXPECT_EQ(U(inertia->GetName()), "MeasureInertia");
    ASSERT_EQ(inertia->GetNumChildren(), 1);
    EXPECT_EQ(U(Child(inertia, 0)->GetName()), "Area = 0.002500");

    Kit_SmartPtr<Kit_FdtAnnotationSet> set;
    EXPECT_EQ(g5r_measure_read_product_attrs(between->GetDataId(), between, set), 0);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->GetNumConnectors(), 2);
    EXPECT_EQ(set->GetNumGroups(), 1);
}

// A measure stream the spec reader does not read is refused as a whole
// (the component read says so); nothing is registered.
TEST_F(MeasureSyntheticPartTest, StreamsRefusedAsAWhole)
{
    struct Case {
        const char* what;
        int version;
        std::size_t cut;  // bytes kept of the stream; 0: all
    };
    const Case cases[] = {
        {"a version after the newest", 40, 0},
        {"cut in its objects", 25, 200},
        {"cut in its header", 25, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from nothing. Left-over measure state could hide a missing registration,
        // and an old error text would satisfy the last check of a later row.
        store.reset();
        g5r_container_free_all();
        g5r_spec_state().reset();
        g5r_measure_state().reset();
        rivu_test::V5PartSpec spec = rivu_test::CubePart();
        spec.measures = rivu_test::WriteMeasureStream({.version = c.version});
        // The stream must be longer than the cut, or resize would lengthen it with zeros instead
        // of cutting it.
        ASSERT_GT(spec.measures.size(), c.cut);
        if (c.cut > 0) spec.measures.resize(c.cut);
        bytes = rivu_test::WriteV5Part(spec);
        // Opening the part succeeds even with a damaged measure stream. The failure appears when
        // the measures are registered.
        ASSERT_EQ(g5r_container_open_memory(bytes, g5r_kOpenFile), 0);
        EXPECT_EQ(Register(), 1);
        EXPECT_EQ(g5r_measure_counter_get(), 0);
        // A cut stream must leave an error text. The row with the newer version has cut 0 and
        // passes with or without one.
        EXPECT_FALSE(g5r_spec_state().lastError.empty() && c.cut > 0);
    }
}

TEST_F(MeasureSyntheticPartTest, CustomisationOfAWrittenPart)
{
    // Version 18 to 20 reads the display's flags from byte 14 on; the
    // nodes hide the length (byte 2) whatever the version.
    Open({.version = 20, .customisation = {1, 1, 0, 1, 1, 1, 1}, .withInertia = false});
    // The part has no inertia measure, so the measure between is the one child of the group that
    // matters here.
    const Kit_SmartPtr<Kit_Node> between = Child(Child(Nodes(), 0), 0);
    ASSERT_TRUE(between);
    // Of the three values that the default part shows, the length goes because of byte 2 and the
    // maximum because the measure is customised.
    ASSERT_EQ(between->GetNumChildren(), 1);
    EXPECT_EQ(U(Child(between, 0)->GetName()), "Pt1x = 0.000000");
}

// A radius and the angle of an arc, measured after a first entry that
// shows nothing but gives the reference direction (from the centre to its
// first point).
TEST(MeasureDisplayTest, RadiusAndArcAngle)
{
    using Texts = std::vector<std::string>;
    // Builds a table of 23 zeros with the given bytes on. Rows that show the full display use an
    // empty table instead, which is not the same as this function with an empty list.
    const auto flags = [](std::initializer_list<int> on) {
        Kit_tab<std::uint8_t> table;
        for (int k = 0; k < 23; ++k) table.push_back(0);
        for (int k : on) table[static_cast<std::uint32_t>(k)] = 1;
        return table;
    };
    struct Case {
        const char* what;
        const char* type;
        Kit_tab<std::uint8_t> flags;
        Texts texts;
        int leaders;
    };
    const Texts centre = {"X = 0.000000mm", "Y = 0.000000mm", "Z = 0.000000mm"};
    // For a radius, byte 14 with byte 13 shows the radius, byte 14 without it the diameter, and
    // byte 11 adds the centre. For an angle, byte 13 shows the value and byte 8 adds the
    // selections, but byte 8 alone shows nothing.
    const Case cases[] = {
        {"radius, full", "Radius", {},
         {"R = 5.000000mm", "D = 10.000000mm", centre[0], centre[1], centre[2]}, 3},
        {"radius, its radius", "radius", flags({13, 14}), {"R = 5.000000mm"}, 3},
        {"radius, its diameter and centre", "Radius", flags({14, 11}),
         {"D = 10.000000mm", centre[0], centre[1], centre[2]}, 3},
        {"radius, nothing", "Radius", flags({12}), {}, 0},
        {"arc angle, full", "Angle", {}, {"90.000000deg", "B", "A"}, 3},
        {"arc angle, value only", "angle", flags({13}), {"90.000000deg"}, 3},
        {"arc angle, value and selections", "Angle", flags({13, 8}), {"90.000000deg", "B", "A"}, 3},
        {"arc angle, selections without the value", "Angle", flags({8}), {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g5r_MeasureDisplayInput input;
        // A torus adds no text and no leader, so all that is counted below comes from the second
        // entry. Its first point gives the direction (0, 0, 1), perpendicular to the plane z = 0
        // of the arc.
        Entry(input, "Torus", Kit_pnt(0, 0, 10), Kit_pnt(), Kit_pnt(), Kit_pnt(), Kit_pnt(), 0.0);
        // The radius is 5.0 although the points lie 10 from the centre. The texts follow the
        // value, so R is 5 and D is twice that, 10.
        const double value = std::string(c.type) == "Radius" || std::string(c.type) == "radius"
                                 ? 5.0
                                 : 90.0;
        Entry(input, c.type, Kit_pnt(10, 0, 0), Kit_pnt(0, 10, 0), Kit_pnt(0, 0, 0),
              Kit_pnt(3, 3, 0), Kit_pnt(5, 5, 0), value);
        // Index 1 is the measured entry, as the torus has index 0. The arc needs a further point
        // from the entity points, and the fourth offset is set here because Entry leaves it at
        // zero.
        input.entityPoints[1].push_back(Kit_pnt(0, -10, 0));
        input.offsets[1][3] = Kit_pnt(2, 2, 2);
        input.customization = c.flags;
        input.selectionText1 = Kit_string("A");
        input.selectionText2 = Kit_string("B");
        int leaders = -1;
        EXPECT_EQ(DisplayTexts(input, &leaders), c.texts);
        EXPECT_EQ(leaders, c.leaders);
    }
    // The first entry has no reference direction: still a display.
    g5r_MeasureDisplayInput first;
    Entry(first, "Radius", Kit_pnt(10, 0, 0), Kit_pnt(0, 10, 0), Kit_pnt(0, 0, 0), Kit_pnt(3, 3, 0),
          Kit_pnt(5, 5, 0), 5.0);
    // Now the radius is the first entry itself, so its extra point goes to index 0.
    first.entityPoints[0].push_back(Kit_pnt(0, -10, 0));
    int leaders = -1;
    // The five texts are the radius, the diameter and the three coordinates of the centre, the
    // same number as in the full row of the table.
    EXPECT_EQ(DisplayTexts(first, &leaders).size(), 5u);
    EXPECT_EQ(leaders, 3);
}

}  // namespace
