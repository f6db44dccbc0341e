// The user feature reader on spec objects built in memory: parameters of a
// user-defined feature named by their roles, a core sample's plies and
// total thickness, a bore's parameter lists, and objects of no user
// feature.
#include "kit/v5_reader/g5r_feature_read_user.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/model/kit_feat_element_records.h"
#include "tests/kit/v5_reader/feature_reader_fixture.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecMagnitude;
using rivu_test::SpecReal;
using rivu_test::SpecText;

// Builds the two kinds of object that user features link to, parameters with a value and elements
// with a geometry key, and unwraps the record of a built feature.
class UserFeatureReaderTest : public v5_reader_test::FeatureReaderTest {
protected:
    // A parameter object whose value is the given one, with a "name" when
    // one is given.
    g5r_SpecObject& Parameter(g5r_SpecValue value, const char* name = nullptr)
    {
        g5r_SpecObject& parameter = store.Add();
        // The name is added before the literal values, because the push below goes to the last
        // attribute and that must be the value's.
        if (name != nullptr) AddAttribute(parameter, "name", SpecText(name));
        rivu_test::SetLiteralValues(parameter, 0, {});
        parameter.attributes.back()->values.push_back(std::move(value));
        return parameter;
    }
    g5r_SpecObject& WithGeometry(std::int32_t key)
    {
        g5r_SpecObject& element = store.Add();
        element.geometryId = key;
        return element;
    }
    // Uses EXPECT because the ASSERT macros work only in functions returning void. The tests keep
    // the feature in a local variable for as long as they use the returned reference.
    static Kit_feat_user_feature& Record(const Kit_SmartPtr<Kit_feat>& feature)
    {
        EXPECT_TRUE(feature);
        auto* record = feature->DataAs<Kit_feat_user_feature>();
        EXPECT_NE(record, nullptr);
        return *record;
    }
};

// One expected parameter. Fields that a kind does not use hold -1 for the integer and 0 for the
// real.
struct Expected {
    std::string name;
    std::int32_t kind;
    std::int32_t integer;
    double real;
};

// The text as plain characters; an unset text reads as empty.
std::string Text(const Kit_string& text)
{
    std::string out;
    // Narrowing each unit to char is exact for the ASCII names used here; the null test covers a
    // text that was never set.
    for (const char16_t* c = text.w_str(); c != nullptr && *c != 0; ++c)
        out.push_back(static_cast<char>(*c));
    return out;
}

// Compares by position, so the order of the parameters is checked as well as their content.
void ExpectParameters(const Kit_feat_user_feature& record, const std::vector<Expected>& expected)
{
    // A wrong size ends this helper, which keeps the loop from indexing past the end, but the
    // calling test continues.
    ASSERT_EQ(record.parameters.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const Kit_feat_user_parameter& parameter = record.parameters[i];
        EXPECT_EQ(Text(parameter.name), expected[i].name);
        EXPECT_EQ(parameter.kind, expected[i].kind);
        EXPECT_EQ(parameter.integer, expected[i].integer);
        EXPECT_EQ(parameter.real, expected[i].real);
    }
}

// Roles are paired with values by position, parameters first and outputs after them. An entry that
// cannot be read still takes its place, so the later names do not shift.
TEST_F(UserFeatureReaderTest, UserDefinedFeatureParametersByRole)
{
    g5r_SpecObject& udf = store.Add("CATUdfDesign.feat", 4);
    AddAttribute(udf, "UdfType", SpecText("Boss"));
    AddAttribute(udf, "MMAlias", SpecText("Boss.2"));
    AddAttribute(udf, "UdfParamRoles", SpecText("A1"), SpecText("A2"), SpecText("A3"),
                 SpecText("A4"));
    AddAttribute(udf, "UdfOutputsRole", SpecText("B1"), SpecText("B2"));
    // The four values give kinds 1 (integer 5), 0 (real 12), 2 (text) and 6. The last is a plain
    // integer instead of a link, yet it keeps the role "A4".
    AddAttribute(udf, "UdfParameters", SpecLink(Parameter(SpecInt(5))),
                 SpecLink(Parameter(SpecMagnitude("LENGTH", 12))),
                 SpecLink(Parameter(SpecText("M8"))), SpecInt(7));
    // Outputs: keys 12 and 0 (no geometry), then one past the roles.
    AddAttribute(udf, "UdfOutputsElts", SpecLink(WithGeometry(12)), SpecLink(WithGeometry(0)),
                 SpecLink(WithGeometry(3)));
    const Kit_SmartPtr<Kit_feat> feature = Build(udf);
    Kit_feat_user_feature& record = Record(feature);
    EXPECT_EQ(feature->TypeCode(), kitFeatUserFeature);
    EXPECT_EQ(record.featureName, Kit_string("Boss"));
    EXPECT_EQ(record.second, Kit_string("Boss.2"));
    // Output key 12 gives kind 3 with the key as its integer, key 0 gives kind 6 with -1, and the
    // third output has no role left, so its name is empty.
    ExpectParameters(record, {{"A1", 1, 5, 0},
                              {"A2", 0, -1, 12},
                              {"A3", 2, -1, 0},
                              {"A4", 6, -1, 0},
                              {"B1", 3, 12, 0},
                              {"B2", 6, -1, 0},
                              {"", 3, 3, 0}});
    // ExpectParameters does not look at the text value, so it is checked here.
    EXPECT_EQ(record.parameters[2].value, Kit_string("M8"));
}

// A core sample has no role lists: the parameter names are fixed by the reader, and repeated ones
// get a "#index-" prefix that starts at 0.
TEST_F(UserFeatureReaderTest, CoreSamplePliesAndTotalThickness)
{
    g5r_SpecObject& sample = store.Add("CATCoAnalysisFeat.feat", 2);
    AddAttribute(sample, "Name", SpecText("Core"));
    AddAttribute(sample, "Point", SpecLink(WithGeometry(21)));
    // The attribute is spelled "ConsiderCutPice", while the parameter made from it is named
    // "ConsiderCutPiece"; the two spellings must not be unified here.
    AddAttribute(sample, "ConsiderCutPice", SpecInt(1));
    AddAttribute(sample, "Offset1", SpecReal(0.5));
    AddAttribute(sample, "Offset2", SpecInt(2));  // no real: no parameter
    AddAttribute(sample, "Thickness", SpecReal(1.5), SpecReal(2.5));
    // The first ply has a material, a sequence and a plies group; the
    // second has neither material nor a single owner.
    g5r_SpecObject& group = store.Add();
    g5r_SpecObject& sequence = store.Add();
    // Sequence and plies group are found by going up through owners: the first ply is owned by the
    // sequence, and the sequence by the group.
    rivu_test::SetOwners(sequence, {group.objectId});
    g5r_SpecObject& material = store.Add();
    g5r_SpecObject& first = store.Add();
    AddAttribute(first, "CompMaterialSpec", SpecLink(material));
    rivu_test::SetOwners(first, {sequence.objectId});
    g5r_SpecObject& second = store.Add();
    // With two owners there is no single one to follow, so this ply gets neither a sequence nor a
    // plies group.
    rivu_test::SetOwners(second, {sequence.objectId, group.objectId});
    AddAttribute(sample, "IntersectingList", SpecLink(first), SpecLink(second));
    const Kit_SmartPtr<Kit_feat> feature = Build(sample);
    Kit_feat_user_feature& record = Record(feature);
    EXPECT_EQ(record.featureName, Kit_string("CompCoreSampleFeature"));
    EXPECT_EQ(record.second, Kit_string("Core"));
    // The second ply adds just its entity. The total is 1.5, equal to the first thickness, and not
    // 1.5 + 2.5 = 4; the second ply has no material.
    ExpectParameters(record, {{"Point", 3, 21, 0},
                              {"ConsiderCutPiece", 1, 1, 0},
                              {"Offset1", 0, -1, 0.5},
                              {"#0-Thickness", 0, -1, 1.5},
                              {"#1-Thickness", 0, -1, 2.5},
                              {"#0-Entity", 1, first.objectId, 0},
                              {"#0-Material", 1, material.objectId, 0},
                              {"#0-Sequence", 1, sequence.objectId, 0},
                              {"#0-PliesGroup", 1, group.objectId, 0},
                              {"#1-Entity", 1, second.objectId, 0},
                              {"TotalThickness", 0, -1, 1.5}});
}

// Calls the reader directly, because the return value is under test along with the record.
TEST_F(UserFeatureReaderTest, BoreParameterLists)
{
    const struct {
        const char* name;
        bool para1, para2;
        // The result is 1 when both lists are there. It is 0 without "Para2" although three
        // parameters have already been stored, so 0 does not mean an empty record.
        int result;
        std::size_t count;
    } cases[] = {
        {"both lists", true, true, 1, 4},
        {"without the second list", true, false, 0, 3},
        {"without the first list nothing is read", false, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& bore = store.Add("MWFBoreCreateCatalog.CATfct", 2);
        // Name and number are joined with a dot, which gives the "Bore.3" expected below.
        rivu_test::SetName(bore, "Bore", 3);
        // Magnitude names appear here in lower and mixed case: "angle" must give kind 5 and
        // "Length" kind 4.
        g5r_SpecObject& tilt = Parameter(SpecMagnitude("angle", 5));
        // This parameter has no "name" attribute, so its name has to come from the object itself.
        rivu_test::SetName(tilt, "Tilt");
        g5r_SpecObject& unnamed = Parameter(SpecMagnitude("LENGTH", 1));
        if (c.para1) {
            // Five values give three parameters: the object without any name and the plain integer
            // are dropped. "Count" stays as kind 6, but its 2 is not kept.
            AddAttribute(bore, "Para1", SpecLink(Parameter(SpecMagnitude("Length", 30), "Depth")),
                         SpecLink(tilt), SpecLink(unnamed), SpecInt(4),
                         SpecLink(Parameter(SpecInt(2), "Count")));
        }
        if (c.para2)
            AddAttribute(bore, "Para2", SpecLink(Parameter(SpecMagnitude("MASS", 2), "W")));
        Kit_feat_user_feature record;
        EXPECT_EQ(g5r_feat_read_user_feature(&bore, record), c.result);
        // Both names are filled in whichever lists are present, even when no parameter is read.
        EXPECT_EQ(record.featureName, Kit_string("MWFBoreFeature"));
        EXPECT_EQ(record.second, Kit_string("Bore.3"));
        std::vector<Expected> expected = {
            {"Depth", 4, -1, 30}, {"Tilt", 5, -1, 5}, {"Count", 6, -1, 0}, {"W", 0, -1, 2}};
        // Cutting from the end works because "Para1" entries come before those of "Para2": 3 drops
        // "W", and 0 leaves nothing.
        expected.resize(c.count);
        ExpectParameters(record, expected);
    }
}

// The first two pairs have a known catalogue with a type that is not read, the third a catalogue
// that is no user feature's. Both parts have to match.
TEST_F(UserFeatureReaderTest, NoUserFeatureOfAnotherCatalogue)
{
    for (const auto& [catalogue, type] : std::vector<std::pair<const char*, int>>{
             {"CATUdfDesign.feat", 3}, {"CATCoAnalysisFeat.feat", 4}, {"PartDesign.feat", 2}}) {
        SCOPED_TRACE(catalogue);
        g5r_SpecObject& object = store.Add(catalogue, type);
        // Both attributes are set so that an object accepted by mistake would leave a name in the
        // record.
        AddAttribute(object, "UdfType", SpecText("Boss"));
        AddAttribute(object, "Name", SpecText("Core"));
        Kit_feat_user_feature record;
        EXPECT_EQ(g5r_feat_read_user_feature(&object, record), 0);
        EXPECT_EQ(record.featureName, Kit_string());
        EXPECT_TRUE(record.parameters.empty());
    }
    Kit_feat_user_feature record;
    // A null object is a permitted input and gives 0.
    EXPECT_EQ(g5r_feat_read_user_feature(nullptr, record), 0);
}

}  // namespace
