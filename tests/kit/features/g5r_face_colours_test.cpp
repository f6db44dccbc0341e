// Face colours from B-rep locations: the location texts of short and long
// locations, what is resolved, and which cells end up coloured.
#include "kit/features/g5r_face_colours.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/product/g5r_brep_location_resolve.h"
#include "kit/spec/g5r_cgm_table.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/kit/features/main_spec_document.h"
#include "tests/kit/spec/fake_cgm_table.h"
#include "tests/support/corresp_stream_writer.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::AddAttributeValues;
using rivu_test::SpecChar;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecObjectStore;

// One call to the test resolver, in call order, so that a test can check how often resolution ran
// as well as its arguments.
struct Resolved {
    std::int32_t featureId;
    std::u16string text;
};

// Builds spec objects in a store and swaps the link state's location resolver for one that records
// each call in resolved and answers from cellsOf. A test thereby picks the cells a location text
// stands for without needing any geometry. The v5 state and the link state are global, so both are
// reset before and after each test.
class FaceColoursTest : public ::testing::Test {
protected:
    SpecObjectStore store{256};
    std::vector<Resolved> resolved;
    // Cells the stand-in resolver gives for each text.
    std::vector<std::pair<std::u16string, std::vector<std::uint32_t>>> cellsOf;

    void SetUp() override
    {
        g5r_v5_state().reset();
        g5r_SpecLinkState& state = g5r_spec_link_state();
        state.reset();
        // The lambda captures the fixture, so the hook must not outlive it; TearDown sets it to
        // null for that reason. The second string and the int are ignored.
        state.resolveBrepLocation = [this](std::int32_t id, const std::u16string& text,
                                           const std::u16string&, int) {
            // Recorded before the lookup, so a call counts even when its text has no entry in
            // cellsOf and the answer is empty.
            resolved.push_back({id, text});
            for (const auto& [t, cells] : cellsOf) {
                if (t == text) return cells;
            }
            return std::vector<std::uint32_t>{};
        };
        // Group writes through this pointer, so a reader has to exist before a test adds face
        // groups.
        state.corresp = std::make_unique<g5r_CorrespReader>();
    }
    void TearDown() override
    {
        g5r_spec_link_state().reset();
        // Cleared by hand because the lambda still points to this fixture, which is about to be
        // destroyed.
        g5r_spec_link_state().resolveBrepLocation = nullptr;
        g5r_v5_state().reset();
    }

    // A face group in the Corresp reader: every face maps to the group.
    static void Group(std::vector<std::uint32_t> faces)
    {
        // All faces of the group share one set: after Group({40, 41}), looking up 40 or 41 finds
        // the same {40, 41}.
        auto group = std::make_shared<const std::set<std::uint32_t>>(faces.begin(), faces.end());
        for (const std::uint32_t face : faces) {
            g5r_spec_link_state().corresp->faceGroups[face] = group;
        }
    }

    // The number is the type under which the stream can be found again: the Corresp test passes 14
    // here and then looks its stream up by 14. The default is type 0 with no bytes.
    void Document(std::int32_t tessellationType = 0, std::vector<std::uint8_t> bytes = {})
    {
        features_test::MainSpecDocument(store, tessellationType, std::move(bytes));
    }

    // A short location whose label is the text with one link per target.
    g5r_SpecObject& ShortLocation(const std::string& label, std::vector<g5r_SpecObject*> links)
    {
        g5r_SpecObject& location = store.Add("BrepAccess.feat", 8);
        std::vector<g5r_SpecValue> characters;
        // The label is stored as one value per character, not as a text. The cast keeps a char
        // above 127 from turning negative where char is signed.
        for (const char c : label) characters.push_back(SpecChar(static_cast<std::uint8_t>(c)));
        AddAttributeValues(location, "_Label", std::move(characters));
        // Order matters here: the E marks of the label take these links from left to right, so
        // "(E,(E))" with a and b puts a in the outer mark and b in the inner one.
        std::vector<g5r_SpecValue> specList;
        for (g5r_SpecObject* link : links) specList.push_back(SpecLink(*link));
        AddAttributeValues(location, "_SpecList", std::move(specList));
        return location;
    }

    // A coloured (or uncoloured) face feature naming a location.
    g5r_SpecObject& FaceFeature(g5r_SpecObject& location, int red)
    {
        // Builds the chain that the colour reader follows: the feature's "Label" leads to this
        // object, whose "_Support" leads to the location.
        g5r_SpecObject& rsur = store.Add("BrepAccess.feat", 5);
        AddAttribute(rsur, "_Support", SpecLink(location));
        g5r_SpecObject& feature = store.Add("MechMod.feat", 19);
        AddAttribute(feature, "Label", SpecLink(rsur));
        // With -1 the graphics are not touched at all, so the feature has no colour. Otherwise
        // green and blue are fixed, and red 10 gives the colour (10, 20, 30).
        if (red != -1) {
            g5r_GraphicProps& props = feature.Graphics();
            props.red = red;
            props.green = 20;
            props.blue = 30;
        }
        return feature;
    }

    // A long location: a head link to a feature, a body and nested parts.
    g5r_SpecObject& LongLocation(g5r_SpecObject& feature, std::vector<g5r_SpecValue> body,
                                 std::vector<g5r_SpecObject*> nested)
    {
        g5r_SpecObject& location = store.Add();
        rivu_test::SetName(location, "BrpLocation");
        location.kind = 3;
        AddAttribute(location, "Feature", SpecLink(feature));
        // The body sits one level down: "data" holds a nested attribute, and the body values are
        // inside that one.
        auto data = std::make_unique<g5r_SpecAttribute>();
        data->values = std::move(body);
        AddAttribute(location, "data", g5r_SpecValue::Nested(std::move(data)));
        // Each part gets its own attribute, all with the same name, so one object may carry "Sub"
        // several times and may even link the same part twice.
        for (g5r_SpecObject* part : nested) AddAttribute(location, "Sub", SpecLink(*part));
        return location;
    }
};

// Reads each label with its links and checks status, text and whether the resolver was asked.
// Label and links have to agree: each E mark uses up one link.
TEST_F(FaceColoursTest, ShortLocationTextsAndResolution)
{
    g5r_SpecObject& a = store.Add();
    g5r_SpecObject& b = store.Add();
    struct Case {
        const char* label;
        std::vector<g5r_SpecObject*> links;
        int status;
        std::u16string text;
        bool resolvedText;
    };
    char expected[64];
    // Object ids appear in location texts as upper-case hex without leading zeros, so id 26 is
    // written 1A.
    std::snprintf(expected, sizeof expected, "(E,%X,(E,%X))", static_cast<unsigned>(a.objectId),
                  static_cast<unsigned>(b.objectId));
    const std::u16string nestedText(expected, expected + std::strlen(expected));
    // In the first row the outer E takes a and the inner E takes b, and the text is resolved. The
    // last row has two E marks but one link, so the second mark finds none and the read fails.
    const std::vector<Case> cases = {
        {"(E,(E))", {&a, &b}, 0, nestedText, true},
        // A '#' section or a 'T' mark is kept as text, not resolved.
        {"(E#X)", {&a}, 0, {}, false},
        {"(E,T)", {&a}, 0, {}, false},
        // More marks than links: the error text, status -1.
        {"(E,(E))", {&a}, -1, u"Erreur readShortBRepLocation 2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        resolved.clear();
        g5r_SpecObject& location = ShortLocation(c.label, c.links);
        // The outputs start with old content, so the checks below also show that the call replaces
        // it: one text remains, not two, and 99 is gone from ids.
        std::vector<std::uint32_t> ids{99};
        std::vector<std::u16string> texts{u"old"};
        int status = 7;
        readShortBRepLocation(status, &location, ids, texts);
        EXPECT_EQ(status, c.status);
        ASSERT_EQ(texts.size(), 1U);
        // Rows without an expected text still require exactly one text, but its content is not
        // compared.
        if (!c.text.empty()) {
            EXPECT_EQ(texts[0], c.text);
        }
        ASSERT_EQ(resolved.size(), c.resolvedText ? 1U : 0U);
        if (c.resolvedText) {
            // The resolver gets the id of the first link, a, although the text also names b.
            EXPECT_EQ(resolved[0].featureId, a.objectId);
            EXPECT_EQ(resolved[0].text, texts[0]);
        }
        // cellsOf has no entries in this test, so even the resolved row yields no cells.
        EXPECT_TRUE(ids.empty());
    }
    // An object of another type, or without "_SpecList", is no short location.
    g5r_SpecObject& other = store.Add("BrepAccess.feat", 5);
    // Each object misses one condition: this one has the list but type 5, the next has type 8 but
    // no list.
    AddAttribute(other, "_SpecList", SpecLink(a));
    g5r_SpecObject& bare = store.Add("BrepAccess.feat", 8);
    for (const g5r_SpecObject* object : {&other, &bare}) {
        std::vector<std::uint32_t> ids;
        std::vector<std::u16string> texts;
        int status = 0;
        readShortBRepLocation(status, object, ids, texts);
        EXPECT_EQ(status, -1);
        EXPECT_TRUE(texts.empty());
    }
}

// Reads a long location nested in another, then two shapes that must end with -1: one with far too
// many paths and one with a cycle.
TEST_F(FaceColoursTest, LongLocationTexts)
{
    g5r_SpecObject& pad = store.Add();
    g5r_SpecObject& pocket = store.Add();
    const std::vector<g5r_SpecValue> noBody;
    std::vector<g5r_SpecValue> named;
    // The inner body is four zeros and then the letters. The expected text holds just "Face", so
    // the zeros add nothing to it.
    for (const int v : {0, 0, 0, 0, int{'F'}, int{'a'}, int{'c'}, int{'e'}})
        named.push_back(SpecInt(v));
    g5r_SpecObject& inner = LongLocation(pocket, std::move(named), {});
    std::vector<g5r_SpecValue> star;
    // 0x2A is the code of the star character. The expected text writes it as "*2A", a star
    // followed by the hex code, rather than as a bare star.
    star.push_back(SpecInt(0x2A));
    g5r_SpecObject& outer = LongLocation(pad, std::move(star), {&inner});
    char buffer[64];
    // The nested location follows the outer body directly, with no comma between "*2A" and "(E".
    std::snprintf(buffer, sizeof buffer, "(E,%X,*2A(E,%X,Face))",
                  static_cast<unsigned>(pad.objectId), static_cast<unsigned>(pocket.objectId));
    cellsOf.push_back({std::u16string(buffer, buffer + std::strlen(buffer)), {40, 41}});

    std::vector<std::uint32_t> ids;
    std::vector<std::u16string> texts;
    int status = 7;
    g5r_brep_location_read_long(status, &outer, ids, texts);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_EQ(texts[0], cellsOf[0].first);
    // Resolved once, under the outermost head's feature.
    ASSERT_EQ(resolved.size(), 1U);
    EXPECT_EQ(resolved[0].featureId, pad.objectId);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{40, 41}));

    // Locations shared many times over (each level naming the next twice,
    // 2^40 paths) end within the visit budget.
    g5r_SpecObject* next = &LongLocation(pad, {}, {});
    // Every level links the one below twice, which doubles the paths each time. No location
    // contains itself here, so a cycle check alone would not stop the walk.
    for (int level = 0; level < 40; ++level) {
        g5r_SpecObject& shared = LongLocation(pad, {}, {next, next});
        next = &shared;
    }
    g5r_brep_location_read_long(status, next, ids, texts);
    EXPECT_EQ(status, -1);

    // A location that contains itself gives no text instead of recursing.
    AddAttribute(inner, "Back", SpecLink(outer));
    // The first read left an entry here; without this the check that the cyclic location is not
    // resolved would fail.
    resolved.clear();
    g5r_brep_location_read_long(status, &outer, ids, texts);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(resolved.empty());
    EXPECT_TRUE(ids.empty());
}

TEST_F(FaceColoursTest, ColouredFeaturesColourTheirCellGroups)
{
    // The colour reader needs a main document and returns -1 without one.
    Document();
    g5r_SpecObject& pad = store.Add();
    // Both features name a location on the same pad, but the second gets -1 and so has no colour.
    FaceFeature(ShortLocation("(E,Face)", {&pad}), 10);
    FaceFeature(ShortLocation("(E,Side)", {&pad}), -1);
    char top[32], side[32];
    std::snprintf(top, sizeof top, "(E,%X,Face)", static_cast<unsigned>(pad.objectId));
    std::snprintf(side, sizeof side, "(E,%X,Side)", static_cast<unsigned>(pad.objectId));
    // The resolver gives one cell for each text, 40 and 50. Cell 41 can therefore get its colour
    // through the group of 40 alone.
    cellsOf.push_back({std::u16string(top, top + std::strlen(top)), {40}});
    cellsOf.push_back({std::u16string(side, side + std::strlen(side)), {50}});
    Group({40, 41});
    Group({50, 51});

    int status = 7;
    g5r_face_colours_read(status);
    EXPECT_EQ(status, 0);
    // Both locations are resolved; only the coloured feature colours cells,
    // every cell of the group, with no alpha.
    EXPECT_EQ(resolved.size(), 2U);
    const auto& colours = g5r_spec_link_state().faceColours;
    // Two entries, 40 and 41, also show that 50 and 51 got none.
    EXPECT_EQ(colours.size(), 2U);
    for (const std::uint32_t cell : {40U, 41U}) {
        ASSERT_EQ(colours.count(cell), 1U);
        EXPECT_EQ(colours.at(cell), Kit_RGB(10, 20, 30, -1));
    }
}

// Runs the whole path, from stream bytes to coloured face, with the registered location hooks in
// place of the test resolver. cellsOf stays empty, so the test resolver could not have coloured
// anything.
TEST_F(FaceColoursTest, LocationsResolvedThroughTheCorrespStreamColourTheirFace)
{
    // Pad A has faces 100 ("Face"), 101 ("Side") and 102, made from face 200
    // of pocket B (102's record stores 200's, as real parts write it); a
    // coloured feature names 102 as "(E,A,(E,B))".
    g5r_SpecObject& pad = store.Add();
    g5r_SpecObject& pocket = store.Add();
    FaceFeature(ShortLocation("(E,(E))", {&pad, &pocket}), 10);
    FaceFeature(ShortLocation("(E,Side)", {&pad}), -1);

    rivu_test::CorrespStreamWriter w(14);
    // The rows refer to each other by number: the pad's row 1 lists 10, 11 and 12, whose own rows
    // name 1 in turn, and the pocket's row 2 lists 20.
    w.part1 = {rivu_test::Part1(1, pad.objectId, {10, 11, 12}, {900}),
               rivu_test::Part1(2, pocket.objectId, {20}, {901})};
    // Row 12 names row 20 as its source. That ties face 102 to both the pad and the pocket, as the
    // text "(E,A,(E,B))" requires.
    w.part2 = {rivu_test::Part2(10, 1, {}, {100}), rivu_test::Part2(11, 1, {}, {101}),
               rivu_test::Part2(12, 1, {20}, {102}), rivu_test::Part2(20, 2, {}, {200})};
    // Indexes 0 and 1 are rows 10 and 11, so faces 100 and 101 get a name while 102 stays without
    // one.
    w.part2[0].text1 = w.Chars("Face");
    w.part2[1].text1 = w.Chars("Side");
    w.part3 = std::vector<rivu_test::CorrespPart3>{rivu_test::Part3(1)};
    // The document has to be set up before the load, which takes the stream from the current
    // container.
    Document(14, w.Build());

    spec_test::FakeCgmTable table;
    for (const std::int32_t face : {100, 101, 102, 200}) table.Add(face, g5r_kCgmFace);
    g5r_cgm_table_set(&table);
    ASSERT_EQ(g5r_corresp_load(g5r_container_find_stream(g5r_container_get_current(), 14)), 0);
    // Registered after SetUp, so that these hooks take over from the test resolver before the
    // colours are read.
    g5r_brep_references_register_hooks();

    int status = 7;
    g5r_face_colours_read(status);
    EXPECT_EQ(status, 0);
    const auto& colours = g5r_spec_link_state().faceColours;
    // One entry: the source face 200 is not coloured although the pocket is part of the text, and
    // 101 belongs to the feature without a colour.
    ASSERT_EQ(colours.size(), 1U);
    ASSERT_EQ(colours.count(102), 1U);
    EXPECT_EQ(colours.at(102), Kit_RGB(10, 20, 30, -1));
    g5r_cgm_table_set(nullptr);
}

TEST_F(FaceColoursTest, TessellatedDocumentsKeepTheirOwnColours)
{
    struct Case {
        const char* name;
        std::int32_t type;
        std::vector<std::uint8_t> bytes;
        int status;
    };
    // The data decides, not the stream type alone: type 8 with three bytes stops the read with -1,
    // while type 8 with no bytes lets the feature colours through.
    const std::vector<Case> cases = {
        {"CGR stream with data", 8, {1, 2, 3}, -1},
        {"header stream with data", 54, {1}, -1},
        {"empty CGR stream", 8, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets up its own document, and clearing the colours keeps an earlier row's entry
        // for cell 60 from being counted.
        g5r_v5_state().reset();
        g5r_spec_link_state().faceColours.clear();
        Document(c.type, c.bytes);
        g5r_SpecObject& pad = store.Add();
        FaceFeature(ShortLocation("(E,F)", {&pad}), 10);
        char text[32];
        std::snprintf(text, sizeof text, "(E,%X,F)", static_cast<unsigned>(pad.objectId));
        // Assigned rather than appended: features of earlier rows are still in the store, and
        // their texts now find no cells.
        cellsOf = {{std::u16string(text, text + std::strlen(text)), {60}}};
        Group({60});
        int status = 7;
        g5r_face_colours_read(status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(g5r_spec_link_state().faceColours.count(60), c.status == 0 ? 1U : 0U);
    }
}

// Document is not called, so the reset v5 state has no main document. The coloured feature is
// there to show that something could have been read.
TEST_F(FaceColoursTest, WithoutMainReaderNothingIsRead)
{
    g5r_SpecObject& pad = store.Add();
    FaceFeature(ShortLocation("(E,F)", {&pad}), 10);
    int status = 7;
    g5r_face_colours_read(status);
    EXPECT_EQ(status, -1);
    // The read gives up before it asks the resolver about any location.
    EXPECT_TRUE(resolved.empty());
}

TEST_F(FaceColoursTest, LabelTargetsThatNameNoLocation)
{
    g5r_SpecObject& pad = store.Add();
    // A target that is not a BrpRsur, or has no "_Support": status 0, nothing.
    g5r_SpecObject& notRsur = store.Add("BrepAccess.feat", 6);
    // The support is a proper short location, so type 6 alone is what keeps it from being
    // followed.
    AddAttribute(notRsur, "_Support", SpecLink(ShortLocation("(E,F)", {&pad})));
    g5r_SpecObject& noSupport = store.Add("BrepAccess.feat", 5);
    // A support that is neither a short nor a long location: -1.
    g5r_SpecObject& odd = store.Add("BrepAccess.feat", 5);
    g5r_SpecObject& plain = store.Add();
    // Neither a type 8 object of the catalogue nor named "BrpLocation", so it matches no location
    // form.
    rivu_test::SetName(plain, "Pad");
    AddAttribute(odd, "_Support", SpecLink(plain));
    struct Case {
        const char* name;
        const g5r_SpecObject* target;
        int status;
    };
    for (const Case& c : {Case{"not a BrpRsur", &notRsur, 0}, Case{"no support", &noSupport, 0},
                          Case{"not a location", &odd, -1}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> ids;
        int status = 7;
        // Called directly on the target, which is why no document is needed. Status starts at 7,
        // so both 0 and -1 must come from the call.
        g5r_face_colour_resolve_label(status, c.target, 0, Kit_RGB(1, 2, 3, -1), ids, 0, {});
        EXPECT_EQ(status, c.status);
        EXPECT_TRUE(resolved.empty());
    }
}

}  // namespace
