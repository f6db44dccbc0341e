// Type codes, construction kinds, display names, note settings and the
// offset along the view normal.
#include <gtest/gtest.h>

#include "fdt_fixture.h"

namespace {

using namespace fdt_test;

// Checks the static readers of g5r_FdtEngine, which turn names and attribute blocks into codes,
// display text and settings. Apart from the first test, which passes plain strings, each test
// fills a local object store, hands single objects to a reader, and compares the return code and
// the output argument. No document is read first, so the tests do not depend on each other or on
// any order. Several outputs are preset to odd values, so that a reader that clears its output can
// be told from one that leaves it alone.
TEST(FdtTypeCodes, EarlyTypeNamesGiveTheirCodes)
{
    // Several names may share a code, as the three dimension names do with 6. The rows giving 0
    // show that the whole name is compared exactly: another letter case, a trailing blank or an
    // empty name finds nothing.
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"CATTPSToleranceWithoutDRF", 2},
        {"CATTPSToleranceWithDRF", 1},
        {"CATTPSNonSemanticGDT", 3},
        {"CATTPSNonSemanticDimension", 6},
        {"CATTPSDimension", 6},
        {"CATTPSBasicDim", 6},
        {"CATTPSDatum", 7},
        {"CATTPSNonSemanticDatum", 4},
        {"CATTPSText", 8},
        {"CATTPSFlagNote", 9},
        {"CATTPSTarget", 11},
        {"CATTPSNonSemanticTarget", 5},
        {"CATTPSNoa", 12},
        {"CATTPSRoughness", 13},
        {"CATTPSCoordDim", 14},
        {"CATTPSCapture", 16},
        {"CATTPSWeld", 15},
        {"CATTPSView", 0},
        {"cattpstext", 0},
        {"CATTPSText ", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(g5r_FdtEngine::type_code(c.name), c.code) << c.name;
    // A null name is accepted and gives the same 0 as an unknown one.
    EXPECT_EQ(g5r_FdtEngine::type_code(nullptr), 0);
}

TEST(FdtTypeCodes, ConstructionKindsComeFromLateTypes)
{
    rivu_test::SpecObjectStore store;
    // The order carries the expected result: index i must give kind i + 1, so TPSCGPoint is 1 and
    // TPSCGThread is 7. Moving an entry breaks the check.
    const char* names[] = {"TPSCGPoint",    "TPSCGLine",  "TPSCGPlane", "TPSCGCircle",
                           "TPSCGCylinder", "TPSCGCurve", "TPSCGThread"};
    for (int i = 0; i < 7; ++i) {
        g5r_SpecObject& object = store.Add();
        rivu_test::SetName(object, names[i]);
        EXPECT_EQ(g5r_FdtEngine::constructed_geometry_type(&object), i + 1) << names[i];
    }
    // An object without a name set gives 0, and so does a known name with one more letter, so a
    // prefix match is not enough.
    g5r_SpecObject& other = store.Add();
    EXPECT_EQ(g5r_FdtEngine::constructed_geometry_type(&other), 0);
    rivu_test::SetName(other, "TPSCGPoints");
    EXPECT_EQ(g5r_FdtEngine::constructed_geometry_type(&other), 0);
    EXPECT_EQ(g5r_FdtEngine::constructed_geometry_type(nullptr), 0);
}

TEST(FdtDisplayNames, AliasOrReadableNameOfTheLateType)
{
    rivu_test::SpecObjectStore store;
    // A null alias means that the object gets no MMAlias attribute. Numbers 0 and -1 both leave
    // out the suffix, while 3 gives ".3".
    const struct {
        const char* late;
        int number;
        const char* alias;
        const char* expected;
    } cases[] = {
        {"75a60f80400611d3a92c006094b99c4b", 3, nullptr, "Geometrical Tolerance.3"},
        {"a78a75cb3c8811d494b10004ac96129f", 0, nullptr, "Datum Target"},
        {"75a60f96400611d3a92c006094b99c4b", -1, nullptr, "Datum Target"},
        {"83ac740f150011d4949b0004ac96129fTopViews", 2, nullptr, "Top View.2"},
        {"83ac740f150011d4949b0004ac96129fTopViews", 0, nullptr, "Top View"},
        // The characters after a key stay.
        {"f4a2d3943ddc11d3a929006094b99c4bExtra", 1, nullptr, "TextExtra.1"},
        {"SomethingElse", 4, nullptr, "SomethingElse.4"},
        {"f4a2d3943ddc11d3a929006094b99c4b", 7, "My note", "My note"},
        // A key compares exactly: another letter case is no key.
        {"F4A2D3943DDC11D3A929006094B99C4B", 0, nullptr, "F4A2D3943DDC11D3A929006094B99C4B"},
    };
    for (const auto& c : cases) {
        g5r_SpecObject& object = store.Add();
        rivu_test::SetName(object, c.late, c.number);
        // The alias replaces the whole result, number included: with number 7 the expected text is
        // "My note", not "My note.7".
        if (c.alias != nullptr) AddAttribute(object, "MMAlias", SpecText(c.alias));
        Kit_string name;
        EXPECT_EQ(g5r_FdtEngine::read_alias_attributes(&object, name), 0);
        EXPECT_EQ(name.Utf8(), c.expected) << c.late;
    }
    g5r_SpecObject& untyped = store.Add();
    // The preset "x" shows that a failed read empties the string instead of leaving the old text
    // in it.
    Kit_string name("x");
    EXPECT_EQ(g5r_FdtEngine::read_alias_attributes(&untyped, name), -1);
    EXPECT_EQ(name.len(), 0);
    EXPECT_EQ(g5r_FdtEngine::read_alias_attributes(nullptr, name), -1);
}

TEST(FdtAttributeBlocks, OffsetAlongTheViewNormal)
{
    rivu_test::SpecObjectStore store;
    // A negative release means that the object gets no CATIARelease attribute. Each call adds a
    // new object, so blocks from earlier calls cannot mix in.
    const auto offset = [&](int release, std::vector<g5r_SpecValue> values, double& out) {
        g5r_SpecObject& object = store.Add();
        if (release >= 0) AddAttribute(object, "CATIARelease", NestedOf(SpecInt(release)));
        AddAttribute(object, "AnnotBloc", Nested(std::move(values)));
        return g5r_FdtEngine::read_annotation_offset(&object, out);
    };
    double out = -1;
    std::vector<g5r_SpecValue> values;
    values.push_back(SpecReal(2.0));
    values.push_back(SpecReal(3.0));
    // Release 51800 with the reals 2.0 and 3.0 gives 2.0: the second real is not added.
    EXPECT_EQ(offset(51800, std::move(values), out), 0);
    EXPECT_EQ(out, 2.0);
    // Clearing puts the moved-from vector into a known empty state before it is filled again.
    values.clear();
    values.push_back(SpecReal(2.0));
    values.push_back(SpecInt(7));
    values.push_back(SpecReal(3.0));
    EXPECT_EQ(offset(51801, std::move(values), out), 0);
    // At release 51801 the two reals are added, 2.0 + 3.0 = 5.0, and the integer 7 between them
    // does not count.
    EXPECT_EQ(out, 5.0);
    values.clear();
    values.push_back(SpecInt(1));
    values.push_back(SpecReal(3.0));
    // With no release and an integer in first place the read still succeeds, but the offset is 0.0
    // and not the 3.0 that follows.
    EXPECT_EQ(offset(-1, std::move(values), out), 0);
    EXPECT_EQ(out, 0.0);

    g5r_SpecObject& without = store.Add();
    // The preset 4 shows that the failing read also writes the output, setting it to 0.0.
    out = 4;
    EXPECT_EQ(g5r_FdtEngine::read_annotation_offset(&without, out), -1003);
    EXPECT_EQ(out, 0.0);
    g5r_SpecObject& flat = store.Add();
    // A plain real where a nested block is expected fails with the same code as a missing
    // attribute.
    AddAttribute(flat, "AnnotBloc", SpecReal(1.0));
    EXPECT_EQ(g5r_FdtEngine::read_annotation_offset(&flat, out), -1003);
}

TEST(FdtAttributeBlocks, NoteSettings)
{
    rivu_test::SpecObjectStore store;
    for (const int code : {1, 2, 3}) {
        g5r_SpecObject& object = store.Add();
        rivu_test::SetName(object, "Noa");
        AddAttribute(object, "NoaBloc", NestedOf(SpecInt(code)));
        // The second value, 0x105, is 261 and must read as 5 (261 - 256), so the higher bit is
        // dropped.
        AddAttribute(object, "NoaEnhancedBloc", NestedOf(SpecInt(0), SpecInt(0x105)));
        g5r_NoaSettings settings;
        settings.ditto = 7;
        EXPECT_EQ(g5r_FdtEngine::read_noa_settings(&object, settings), 0);
        // Only code 2 sets ditto to 1. Codes 1 and 3 write 0 over the preset 7, so the field is
        // assigned in each of these cases.
        EXPECT_EQ(settings.ditto, code == 2 ? 1 : 0);
        EXPECT_EQ(settings.enhanced, 5);
        EXPECT_EQ(settings.lateTypeName, Kit_string("Noa"));
    }
    g5r_SpecObject& bare = store.Add();
    // A real 2.0 is not taken as the integer code 2. The call still returns 0 and ditto keeps its
    // 9, so callers must preset the settings they pass in.
    AddAttribute(bare, "NoaBloc", NestedOf(SpecReal(2.0)));
    g5r_NoaSettings settings;
    settings.ditto = 9;
    EXPECT_EQ(g5r_FdtEngine::read_noa_settings(&bare, settings), 0);
    EXPECT_EQ(settings.ditto, 9);
    EXPECT_EQ(settings.enhanced, 0);
}

}  // namespace
