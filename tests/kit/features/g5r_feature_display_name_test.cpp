/*
 * Checks how a spec object becomes the name shown for it, from its catalogue, type, late name,
 * number, attributes and language. Part of the answer lies in global state: tree init and language
 * loads fill the parameter dictionary, and the build state holds the ids of the main body, the
 * external references and the absolute axis system. The fixture starts each test with an English
 * tree, and tests then load languages or set ids before they ask for a name. Fixed names are
 * looked up without any of this state.
 */
#include "kit/features/g5r_feature_display_name.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/features/g5r_feature_tree.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SetName;
using rivu_test::SpecBool;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecObjectStore;
using rivu_test::SpecText;

// Gives each test its own object store and a freshly initialised tree, as the naming code reads
// global tree state.
class FeatureDisplayNameTest : public ::testing::Test {
protected:
    SpecObjectStore store{64};

    void SetUp() override
    {
        // Reset comes before init, because init fills the parameter dictionary that a reset
        // afterwards could drop. Language 0 is English.
        g5r_feature_tree_state().reset();
        g5r_feature_tree_init(0);
    }
    void TearDown() override
    {
        // The build state keeps object ids, and ids of a later test's store may have the same
        // values, so both states are cleared.
        g5r_feature_tree_build_state().reset();
        g5r_feature_tree_state().reset();
    }

    // Makes a node outside any tree. It refers to the object by id and carries its own catalogue
    // and type, which the caller must keep in line with the object.
    static g5r_TreeNode NodeFor(const g5r_SpecObject& object, const char* catalogue, int type)
    {
        g5r_TreeNode node;
        node.SetCatalogName(Kit_string(catalogue));
        node.typeNumber = type;
        node.specObject = object.objectId;
        return node;
    }
};

// Each row makes a new object, gives it a late name and extra attributes, and compares the whole
// name. The rows cover which rule wins when several could apply.
TEST_F(FeatureDisplayNameTest, NamesByRule)
{
    using Extra = std::function<void(g5r_SpecObject&)>;
    // A do-nothing function rather than an empty one, since every row calls its extra and calling
    // an empty std::function throws.
    const Extra none = [](g5r_SpecObject&) {};
    // Returns a function with its own copy of the pairs, as it runs long after this call has
    // ended. The first number of a pair picks the wording and the second is the count: {1, 3}
    // gives "Result (3) of". Pairs are written last first, so {0, 1, 1, 2} gives "Result (2) of",
    // then "Copy of", then "Pad.1".
    const auto copyAlias = [](std::vector<int> pairs) {
        return [pairs](g5r_SpecObject& o) {
            AddAttribute(o, "_MMCopyAlias", SpecText("Pad.1"));
            std::vector<g5r_SpecValue> values;
            for (const int v : pairs) values.push_back(SpecInt(v));
            rivu_test::AddAttributeValues(o, "_MMListOfInt", std::move(values));
        };
    };
    struct Case {
        const char* what;
        int language;
        const char* catalogue;
        int type;
        const char* late;  // null: no late type name
        // Rows without a late name hold -1 here, which is not used, as the number is set together
        // with the name.
        int number;
        Extra extra;
        std::u16string expected;
    };
    // Languages 0, 1 and 2 are English, French and Italian, and 7 reads as English. Features get
    // their number after a dot, as in "Pad.3", while parameters drop it: "RidgeSize" with number 2
    // is plain "Width". A user alias replaces both name and number.
    const Case cases[] = {
        {"pad with number", 0, "PartDesign.feat", 32, "Pad", 3, none, u"Pad.3"},
        {"pad in French", 1, "PartDesign.feat", 32, "Pad", 1, none, u"Extrusion.1"},
        {"user alias", 0, "PartDesign.feat", 32, "Pad", 1,
         [](g5r_SpecObject& o) { AddAttribute(o, "MMAlias", SpecText("Boss")); }, u"Boss"},
        {"copy of", 0, "PartDesign.feat", 32, nullptr, -1, copyAlias({0, 1}), u"Copy of Pad.1"},
        {"result with count", 0, "PartDesign.feat", 32, nullptr, -1, copyAlias({1, 3}),
         u"Result (3) of Pad.1"},
        {"pairs last first", 0, "PartDesign.feat", 32, nullptr, -1, copyAlias({0, 1, 1, 2}),
         u"Result (2) of Copy of Pad.1"},
        {"knowledge alias, no number", 0, "MechMod.feat", 1, "Something", 4,
         [](g5r_SpecObject& o) { AddAttribute(o, "CkeAliasName", SpecText("Mine")); }, u"Mine"},
        {"knowledge alias replaced by the type name", 0, "PartDesign.feat", 33, "Pocket", 4,
         [](g5r_SpecObject& o) { AddAttribute(o, "CkeAliasName", SpecText("Mine")); }, u"Pocket"},
        {"parameter from the dictionary", 0, "Literals.feat", 2, "RidgeSize", 2, none, u"Width"},
        {"parameter in Italian", 2, "Literals.feat", 2, "RidgeSize", 2, none, u"Epaisseur"},
        {"parameter not in the dictionary", 0, "Literals.feat", 2, "length", 2, none, u"length"},
        {"parameter set", 1, "Literals.feat", 2, "ParameterSet", 2, none, u"Param\u00e8tres"},
        {"explicit axis with number reference", 0, "CATHybridShape.feat", 187, "GSMAxisExplicit", 2,
         [](g5r_SpecObject& o) {
             // This alias would name a pad, as the "Boss" row shows, but an explicit axis does not
             // take it.
             AddAttribute(o, "MMAlias", SpecText("ignored"));
             // The reference number 3 selects the Z axis; the object's own number 2 does not show
             // in the name.
             AddAttribute(o, "AxisReferenceNumber", SpecInt(3));
         },
         u"Z Axis"},
        {"flange of the hem kind", 0, "CATShfFeature.feat", 19, "Flange", 2,
         [this](g5r_SpecObject& o) {
             // The deciding value sits on a second object, so the lambda captures the fixture to
             // add one to the store.
             g5r_SpecObject& profile = store.Add("CATShfFeature.feat", 1);
             // Value 2 on the linked profile turns "Flange" into "Hem", and the number still comes
             // from the flange itself, giving "Hem.2".
             AddAttribute(profile, "SketchGeneratorType", SpecInt(2));
             AddAttribute(o, "Sketch_Profile", SpecLink(profile));
         },
         u"Hem.2"},
        {"tear-drop flange", 0, "CATSmNewCatalogueStartUps.feat", 50, "Flange", 1,
         [](g5r_SpecObject& o) { AddAttribute(o, "Flange_Type", SpecInt(4)); }, u"Tear Drop.1"},
        {"stamp without punch", 0, "CATShfFeature.feat", 23, "Stamp", 1, none, u"Stamp.1"},
        {"unknown catalogue takes the late name", 0, "NoSuch.feat", 7, "Widget", 2, none,
         u"Widget.2"},
        {"other language code reads as English", 7, "PartDesign.feat", 32, "Pad", 1, none,
         u"Pad.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Repeated for each row because parameter names come from the dictionary that init loads,
        // not from the language argument below.
        g5r_feature_tree_init(c.language);
        g5r_SpecObject& object = store.Add(c.catalogue, c.type);
        if (c.late != nullptr) SetName(object, c.late, c.number);
        c.extra(object);
        std::u16string name;
        ASSERT_EQ(g5r_feature_display_name(&object, name, nullptr, c.language), 0);
        EXPECT_EQ(name, c.expected);
    }
}

// The parameter dictionary a name is looked up in: the tree's own language
// unless a load chose another since; none once the tree is freed.
TEST_F(FeatureDisplayNameTest, ParameterNamesFollowTheLastInitLoadOrFree)
{
    struct Case {
        const char* what;
        // Rows run one after another without a reset between them, so the steps have to set
        // everything their result depends on.
        std::function<void()> steps;
        std::u16string expected;
    };
    const Case cases[] = {
        {"init in French", [] { g5r_feature_tree_init(1); }, u"Rayon"},
        {"init, then a load in Italian",
         [] {
             // The later load replaces the tree's French texts with Italian ones.
             g5r_feature_tree_init(1);
             g5r_load_language_dictionaries(2);
         },
         u"Raggio"},
        {"load, then init in French",
         [] {
             // Here init comes last, so its French dictionary takes the place of the Italian one.
             g5r_load_language_dictionaries(2);
             g5r_feature_tree_init(1);
         },
         u"Rayon"},
        {"init, then free",
         [] {
             // With the dictionary gone, the late name "Radius" comes back unchanged.
             g5r_feature_tree_init(1);
             g5r_feature_tree_free();
         },
         u"Radius"},
        {"a freed tree's dictionary loaded again",
         [] {
             // A load works without a new init, and it is its own language 2 that counts, not the
             // freed tree's 1.
             g5r_feature_tree_init(1);
             g5r_feature_tree_free();
             g5r_load_language_dictionaries(2);
         },
         u"Raggio"},
    };
    g5r_SpecObject& parameter = store.Add("Literals.feat", 2);
    // The number 1 does not appear in any expected name, since parameters are shown without it.
    SetName(parameter, "Radius", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.steps();
        std::u16string name;
        // The language argument is 0 in every row, yet French and Italian names come back, so the
        // dictionary decides.
        ASSERT_EQ(g5r_feature_display_name(&parameter, name, nullptr, 0), 0);
        EXPECT_EQ(name, c.expected);
    }
}

// Fixed names match whole: a prefix or a longer name is no row and comes
// back as given, in any language.
TEST(FeatureFixedName, WholeNamesOnly)
{
    struct Case {
        const char16_t* english;
        int language;
        std::u16string expected;
    };
    // The lookup also minds case: "hole" stays as it is in Italian, while "Hole" becomes "Foro".
    // An unknown language such as 9 gives the English name.
    const Case cases[] = {
        {u"Hole", 0, u"Hole"},       {u"Hole", 1, u"Trou"},   {u"Hole", 2, u"Foro"},
        {u"Hole", 9, u"Hole"},       {u"Hol", 1, u"Hol"},     {u"Holes", 1, u"Holes"},
        {u"hole", 2, u"hole"},       {u"", 1, u""},           {u"Cut", 1, u"Coupe"},
        {u"Parameters", 2, u"Parametri"},
    };
    for (const Case& c : cases) {
        // The name is narrowed to a std::string for the failure message, which is harmless as all
        // the English names are ASCII.
        EXPECT_EQ(g5r_feature_fixed_name(c.english, c.language), c.expected)
            << std::string(c.english, c.english + std::char_traits<char16_t>::length(c.english))
            << " " << c.language;
    }
}

// Bodies and sets share catalogue, type and late name, so their ids in the build state are what
// sets the special ones apart.
TEST_F(FeatureDisplayNameTest, BodiesAndSetsNamedThroughTheirNode)
{
    g5r_SpecObject& mainBody = store.Add("MechMod.feat", 62);
    SetName(mainBody, "MechanicalTool", 1);
    g5r_SpecObject& otherBody = store.Add("MechMod.feat", 62);
    SetName(otherBody, "MechanicalTool", 2);
    g5r_SpecObject& externals = store.Add("MechMod.feat", 77);
    SetName(externals, "Open_body", 3);
    g5r_SpecObject& set = store.Add("MechMod.feat", 77);
    SetName(set, "Open_body", 4);
    g5r_FeatureTreeBuildState& state = g5r_feature_tree_build_state();
    // These ids make the first body "PartBody" and the first set "External References", both
    // without a number. The other two fall back to the numbered "Body.2" and "Geometrical Set.4".
    state.mainToolId = mainBody.objectId;
    state.externalReferencesBodyId = externals.objectId;

    struct Case {
        g5r_SpecObject* object;
        int type;
        int language;
        std::u16string expected;
    };
    const Case cases[] = {
        {&mainBody, 62, 0, u"PartBody"},     {&mainBody, 62, 1, u"Corps principal"},
        {&otherBody, 62, 0, u"Body.2"},      {&externals, 77, 0, u"External References"},
        {&set, 77, 0, u"Geometrical Set.4"}, {&set, 77, 2, u"Gruppo geometrico.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->objectId);
        g5r_TreeNode node = NodeFor(*c.object, "MechMod.feat", c.type);
        std::u16string name;
        ASSERT_EQ(g5r_feature_display_name(c.object, name, &node, c.language), 0);
        EXPECT_EQ(name, c.expected);
    }
}

// Names the same object twice, before and after its id is stored as the absolute axis system, so
// that id is the sole difference.
TEST_F(FeatureDisplayNameTest, AbsoluteAxisSystemHasNoNumber)
{
    g5r_SpecObject& axis = store.Add("AxisSystem.feat", 2);
    SetName(axis, "AxisSystem", 1);
    std::u16string plain;
    ASSERT_EQ(g5r_feature_display_name(&axis, plain, nullptr, 0), 0);
    g5r_feature_tree_build_state().absoluteAxisSystemId = static_cast<unsigned>(axis.objectId);
    std::u16string absolute;
    ASSERT_EQ(g5r_feature_display_name(&axis, absolute, nullptr, 0), 0);
    // Dropping the last two characters removes ".1", which works because the number has one digit.
    EXPECT_EQ(absolute, u"Absolute " + plain.substr(0, plain.size() - 2));
}

// Every key has a name in each language; a later fill replaces earlier
// texts; the first eight Italian names are the French ones.
TEST_F(FeatureDisplayNameTest, ParameterDictionariesFillEveryKeyInEachLanguage)
{
    // A reference to the live dictionary, so each load below shows through it.
    auto& names = g5r_feature_tree_build_state().parameterNames;
    struct Case {
        int language;
        const char16_t* key;
        const char16_t* expected;
    };
    const Case cases[] = {
        {0, u"Width", u"Width"},        {2, u"Width", u"Larghezza"},
        {2, u"RidgeSize", u"Epaisseur"}, {2, u"WrapSize", u"Taille d'enveloppe"},
        {1, u"Height", u"Hauteur"},     {2, u"Height", u"Altezza"},
        {7, u"AnglePos", u"Position angle"}, {1, u"DraftAngle", u"Angle de d\u00e9pouille"},
    };
    for (const Case& c : cases) {
        g5r_load_language_dictionaries(c.language);
        // The size stays at 105 after every load, though nothing clears the dictionary in between:
        // all languages fill the same keys.
        EXPECT_EQ(names.size(), 105u);
        // Checked before the lookup below, because the index operator would insert an empty text
        // for a missing key.
        ASSERT_EQ(names.count(c.key), 1u);
        EXPECT_EQ(names[c.key], c.expected);
        for (const auto& [key, text] : names) EXPECT_FALSE(text.empty()) << c.language;
        // "length" is the parameter that NamesByRule expects back unchanged, so it must not be a
        // key.
        EXPECT_EQ(names.count(u"length"), 0u);
    }
    g5r_load_language_dictionaries(1);
    // Plain auto makes a copy here, so the Italian load that follows does not alter it.
    const auto french = names;
    g5r_load_language_dictionaries(2);
    for (const char16_t* key : {u"GlobalValue", u"MarginSize", u"RidgeSize", u"WrapSize",
                                u"SecondMarginSize", u"SecondRidgeSize", u"FirstHeight",
                                u"SecondHeight"}) {
        EXPECT_EQ(names[key], french.at(key));
    }
    // A fill over a filled dictionary replaces its texts.
    g5r_param_names_fill_english();
    // The text was "Larghezza" just before, so the fill has to overwrite entries, not just add
    // missing ones.
    EXPECT_EQ(names[u"Width"], u"Width");
    EXPECT_EQ(names.size(), 105u);
}

// Failure gives -1001 and empties the name; an attribute of an unexpected kind is not a failure.
TEST_F(FeatureDisplayNameTest, UnnameableObjectsFail)
{
    std::u16string name = u"x";
    EXPECT_EQ(g5r_feature_display_name(nullptr, name, nullptr, 0), -1001);
    EXPECT_TRUE(name.empty());
    // Without a catalogue and a type there is no rule to name the object by.
    g5r_SpecObject& untyped = store.Add();
    EXPECT_EQ(g5r_feature_display_name(&untyped, name, nullptr, 0), -1001);
    // An attribute of the wrong kind falls through to the next rule.
    g5r_SpecObject& pad = store.Add("PartDesign.feat", 32);
    SetName(pad, "Pad", 5);
    // An integer cannot serve as the alias text, nor a boolean as the list of pairs, so naming
    // goes on to the type name and number.
    AddAttribute(pad, "MMAlias", SpecInt(4));
    AddAttribute(pad, "_MMListOfInt", SpecBool(1));
    ASSERT_EQ(g5r_feature_display_name(&pad, name, nullptr, 0), 0);
    EXPECT_EQ(name, u"Pad.5");
}

}  // namespace
