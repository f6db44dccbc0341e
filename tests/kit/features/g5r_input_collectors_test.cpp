// The input collectors that fill the spec objects' lists of children
// before the feature tree is built.
#include "kit/features/g5r_input_collectors.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "kit/features/g5r_feature_tree.h"
#include "kit/spec/g5r_spec_registry.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::AddAttributeValues;
using rivu_test::SetLiteralValue;
using rivu_test::SetOwners;
using rivu_test::SpecChar;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecObjectStore;
using rivu_test::SpecReal;

using Ids = std::vector<std::int32_t>;

// Each test builds spec objects in the store, joins them by attributes and owner lists, runs one
// or more collectors and compares childIds with an expected list. The comparison is ordered, so
// the order in which a collector appends ids is tested along with the choice of ids.
class InputCollectorsTest : public ::testing::Test {
protected:
    // Tests keep the references returned by Add while adding further objects, so the store must
    // not move its objects when it grows within a test.
    SpecObjectStore store{128};

    void SetUp() override { g5r_feature_tree_init(0); }
    // The build state is reached through a free function and is not a member of the fixture, so it
    // is reset here; otherwise values such as severalWalls and viewMode would be left behind by
    // the test that set them.
    void TearDown() override { g5r_feature_tree_build_state().reset(); }

    // Builds one attribute holding one link per target, in argument order. The targets must
    // already exist, and a second call with the same name adds another attribute instead of
    // extending the first.
    static void Links(g5r_SpecObject& object, const char* name,
                      std::initializer_list<g5r_SpecObject*> targets)
    {
        std::vector<g5r_SpecValue> values;
        for (g5r_SpecObject* target : targets) values.push_back(SpecLink(*target));
        AddAttributeValues(object, name, std::move(values));
    }
    g5r_SpecObject& Literal(double value)
    {
        g5r_SpecObject& parameter = store.Add("Literals.feat", 2);
        SetLiteralValue(parameter, 3, SpecReal(value));
        return parameter;
    }
    // An object made by the holder (its first reference) and kept in it.
    g5r_SpecObject& Made(const g5r_SpecObject& holder, const std::string& catalogue, int type)
    {
        // The owner entry is what separates an object the feature made from a foreign one of the
        // same catalogue and type; the pad, line and join checks below depend on that difference.
        g5r_SpecObject& object = store.Add(catalogue, type);
        SetOwners(object, {holder.objectId});
        return object;
    }
    static Ids ListOf(const g5r_SpecObject& object) { return object.childIds; }
};

// The body's "_FtrList" mixes objects to keep with objects to leave out, and the kept ones must
// come out in list order. The later steps check that collecting is remembered per object and not
// deduced from an empty childIds.
TEST_F(InputCollectorsTest, CommonCollectorTakesTheFeatureListOnce)
{
    g5r_SpecObject& body = store.Add("MechMod.feat", 62);
    g5r_SpecObject& pad = store.Add("PartDesign.feat", 32);
    g5r_SpecObject& subElement = store.Add("MechMod.feat", 19);
    g5r_SpecObject& untyped = store.Add();
    g5r_SpecObject& marker = store.Add();
    // Like the untyped object, the marker has no catalogue or type, yet only the untyped one is
    // expected in the list. The early type name alone makes the difference.
    marker.earlyTypeName = g5r_spec_string_new("catMMRrge", 0);
    struct Sketched {
        int flags;  // -1: no "MngFlgs"; -2: a "MngFlgs" of another kind
        bool shown;
    };
    std::vector<g5r_SpecObject*> sketched;
    Ids expected = {pad.objectId, untyped.objectId};
    // The flags are read as bits: 2 is binary 10 and 0x6A is 1101010, both ending in 10, and both
    // are shown although 0x6A has higher bits set. 3 ends in 11 and is hidden. An element without
    // the attribute is shown.
    for (const Sketched s : {Sketched{-1, true}, Sketched{2, true}, Sketched{0x6A, true},
                             Sketched{3, false}, Sketched{-2, false}}) {
        g5r_SpecObject& element = store.Add("WF2D.feat", 5);
        if (s.flags >= 0)
            AddAttribute(element, "MngFlgs", SpecChar(static_cast<std::uint8_t>(s.flags)));
        // This holds the number 2, which is shown when stored as a char. Stored as an integer it
        // hides the element, so the kind of the value counts as well as the number.
        if (s.flags == -2) AddAttribute(element, "MngFlgs", SpecInt(2));
        sketched.push_back(&element);
        if (s.shown) expected.push_back(element.objectId);
    }
    Links(body, "_FtrList", {&pad, &subElement, &untyped, &marker});
    g5r_SpecAttribute* list = nullptr;
    g5r_spec_find_attribute(&body, "_FtrList", list);
    // The sketched elements are appended to the attribute already found, because another Links
    // call would create a second "_FtrList". They therefore follow the pad and the untyped object
    // in the expected order.
    for (g5r_SpecObject* element : sketched) list->values.push_back(SpecLink(*element));

    EXPECT_EQ(g5r_collect_inputs_common(&body), 0);
    EXPECT_EQ(ListOf(body), expected);
    // A list already made is left alone, even once emptied.
    body.childIds.clear();
    EXPECT_EQ(g5r_collect_inputs_common(&body), 0);
    EXPECT_TRUE(body.childIds.empty());
    // Resetting the links also forgets that the list was made, so the next call reads "_FtrList"
    // again and gives the full list once, without doubled ids.
    g5r_spec_object_reset_links(body);
    EXPECT_EQ(g5r_collect_inputs_common(&body), 0);
    EXPECT_EQ(ListOf(body), expected);
    // Null counts as nothing to do here and returns 0, whereas the attribute, CATHybridShape and
    // TCACAVAOVAFeatureCatalog collectors return -1001 for it.
    EXPECT_EQ(g5r_collect_inputs_common(nullptr), 0);
}

// Runs the three passes on one pad in the order common, attribute, catalogue. The list goes from
// {profile, limit} to {sketch}, and then to {solid, init, sketch}.
TEST_F(InputCollectorsTest, PadTakesItsSketchFromTheBody)
{
    g5r_SpecObject& body = store.Add("MechMod.feat", 62);
    g5r_SpecObject& pad = store.Add("PartDesign.feat", 32);
    g5r_SpecObject& sketch = store.Add("PRTSKETCH.feat", 2);
    g5r_SpecObject& profile = Made(pad, "", -1);
    g5r_SpecObject& solid = store.Add("MechMod.feat", 10);
    // Differs from the solid only in its type, 11 instead of 10. Both hang from "ResultOUT", but
    // only type 10 reaches the pad's final list.
    g5r_SpecObject& notSolid = store.Add("MechMod.feat", 11);
    g5r_SpecObject& limit = store.Add();
    g5r_SpecObject& init = Made(pad, "Literals.feat", 2);
    // Same catalogue and type as init but without the pad as owner, so the catalogue pass leaves
    // it out although "StartLimit" leads to it just as "EndLimit" leads to init.
    g5r_SpecObject& foreignInit = store.Add("Literals.feat", 2);
    g5r_SpecObject& startLimit = store.Add();
    SetOwners(pad, {body.objectId});
    SetOwners(sketch, {body.objectId});
    Links(body, "_FtrList", {&sketch, &pad});
    Links(pad, "_FtrList", {&profile, &limit});
    Links(pad, "Profile", {&profile});
    Links(profile, "ProfileList", {&sketch});
    Links(pad, "ResultOUT", {&solid, &notSolid});
    Links(pad, "EndLimit", {&limit});
    Links(limit, "Init", {&init});
    Links(pad, "StartLimit", {&startLimit});
    Links(startLimit, "Init", {&foreignInit});

    g5r_collect_inputs_common(&pad);
    EXPECT_EQ(g5r_collect_inputs_by_attribute(&pad, -1), 0);
    // The attribute pass moved the sketch in, dropped the profile and the
    // limit (a setting).
    EXPECT_EQ(ListOf(pad), (Ids{sketch.objectId}));
    // The test never collects the body itself, yet its list holds the pad. The calls on the pad
    // must therefore have made the body's list from {sketch, pad} before taking the sketch out of
    // it; an object sits under one parent at a time.
    EXPECT_EQ(ListOf(body), (Ids{pad.objectId}));
    EXPECT_EQ(g5r_collect_inputs_by_catalogue(&pad), 0);
    // The pad's own collector starts again: its solid result, the limit
    // value it made, the sketch.
    EXPECT_EQ(ListOf(pad), (Ids{solid.objectId, init.objectId, sketch.objectId}));
}

// Starting from {limit, custom, table, driver, kept, relay}, "EndLimit" drops limit, "F_Anything"
// drops custom, and "BendRadius" drops table together with the driver behind its "Valby".
// "SHM_RelayList" swaps relay for the object it points toward, which leaves {kept, toward}.
TEST_F(InputCollectorsTest, AttributeRules)
{
    g5r_SpecObject& feature = store.Add();
    g5r_SpecObject& limit = store.Add();
    g5r_SpecObject& custom = store.Add();
    g5r_SpecObject& table = store.Add();
    g5r_SpecObject& driver = store.Add();
    g5r_SpecObject& kept = store.Add();
    g5r_SpecObject& relay = store.Add();
    g5r_SpecObject& toward = store.Add();
    Links(feature, "_FtrList", {&limit, &custom, &table, &driver, &kept, &relay});
    Links(feature, "EndLimit", {&limit});
    Links(feature, "F_Anything", {&custom});
    Links(feature, "BendRadius", {&table});
    Links(table, "Valby", {&driver});
    Links(feature, "SHM_RelayList", {&relay});
    Links(relay, "SHM_TowardFeature", {&toward});
    // Without a view mode the component attributes are left alone.
    Links(feature, "ShmComponentFD", {&kept});
    g5r_collect_inputs_common(&feature);
    EXPECT_EQ(g5r_collect_inputs_by_attribute(&feature, -1), 0);
    EXPECT_EQ(ListOf(feature), (Ids{kept.objectId, toward.objectId}));
    EXPECT_EQ(g5r_collect_inputs_by_attribute(nullptr, 0), -1001);
}

// One attribute linking x decides what stays of the list {x, v, g, o}:
// v, g and o hang from x under "Valby", "GenerElts" and "Outputs"; the
// components' results f and p join under their view mode only. Names match
// whole and with their case: near misses and names that only start like a
// rule's leave the list.
TEST_F(InputCollectorsTest, AttributeNamesPickTheirRule)
{
    struct Case {
        // A std::string and not a char pointer, because one row carries a trailing zero byte: six
        // bytes that would read as "Angle" if the length were lost. That name must not match the
        // rule.
        std::string name;
        int viewMode;
        const char* kept;  // letters of the objects left, in list order
    };
    // The kept letters show which rule ran. "vgo" means only x was dropped, "go" that its "Valby"
    // object went too, and "vg" that its "Outputs" object did. "xvo" means its "GenerElts" object
    // went while x stayed. For "ShmComponentFD", mode 1 appends f, while modes 0 and -1 change
    // nothing.
    const Case cases[] = {
        {"Angle", -1, "vgo"},
        {"_Coord", -1, "vgo"},
        {"3DWOS", -1, "vgo"},
        {"i", -1, "vgo"},
        {"Weld", -1, "vgo"},
        {"F_", -1, "vgo"},
        {"F_Whatever", -1, "vgo"},
        {"F", -1, "xvgo"},
        {"f_Whatever", -1, "xvgo"},
        {"angle", -1, "xvgo"},
        {"Angle ", -1, "xvgo"},
        {"Angl", -1, "xvgo"},
        {std::string("Angle\0", 6), -1, "xvgo"},
        {"ResultOUT", -1, "xvgo"},
        {"", -1, "xvgo"},
        {"BendRadius", -1, "go"},
        {"WallOnEdge_Offset", -1, "go"},
        {"Runnout", -1, "go"},
        {"RadiusTableParm", -1, "go"},
        {"OutputGeometries", -1, "vg"},
        {"AbsoluteAxis", -1, "xvo"},
        {"ShmComponentFD", 1, "xvgof"},
        {"ShmComponentFD", 0, "xvgo"},
        {"ShmComponentFD", -1, "xvgo"},
        {"ShmComponentFP", 0, "xvgop"},
        {"ShmComponentFP", 1, "xvgo"},
    };
    g5r_SpecObject& feature = store.Add();
    g5r_SpecObject& x = store.Add();
    g5r_SpecObject& v = store.Add();
    g5r_SpecObject& g = store.Add();
    g5r_SpecObject& o = store.Add();
    g5r_SpecObject& f = store.Add();
    g5r_SpecObject& p = store.Add();
    const std::string letters = "xvgofp";
    // Must stay in the same order as the letters string, since the position of a letter there is
    // the index here. The objects f and p are not in "_FtrList", so they can appear only when a
    // view-mode rule adds them.
    const g5r_SpecObject* byLetter[] = {&x, &v, &g, &o, &f, &p};
    Links(feature, "_FtrList", {&x, &v, &g, &o});
    Links(x, "Valby", {&v});
    Links(x, "GenerElts", {&g});
    Links(x, "Outputs", {&o});
    Links(x, "ResultOUT_ShmFD", {&f});
    Links(x, "ResultOUT_ShmFP", {&p});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.viewMode));
        std::vector<g5r_SpecValue> link;
        link.push_back(SpecLink(x));
        AddAttributeValues(feature, c.name, std::move(link));
        g5r_collect_inputs_common(&feature);
        ASSERT_EQ(g5r_collect_inputs_by_attribute(&feature, c.viewMode), 0);
        Ids expected;
        for (const char* letter = c.kept; *letter != '\0'; ++letter)
            expected.push_back(byLetter[letters.find(*letter)]->objectId);
        EXPECT_EQ(ListOf(feature), expected);
        // Removes the attribute this row added, which is the last one, so that the next row sees a
        // single rule. The reset after it is needed too, or the common collector would treat the
        // altered list as already made.
        feature.attributes.pop_back();
        g5r_spec_object_reset_links(feature);
    }
}

TEST_F(InputCollectorsTest, ToolsOfBooleansAndMixedContainers)
{
    g5r_SpecObject& body = store.Add("MechMod.feat", 62);
    g5r_SpecObject& other = store.Add("MechMod.feat", 62);
    g5r_SpecObject& set = store.Add("MechMod.feat", 106);
    g5r_SpecObject& remove = store.Add("PartDesign.feat", 28);
    SetOwners(remove, {body.objectId});
    g5r_SpecObject& root = store.Add("MechMod.feat", 4);
    SetOwners(other, {root.objectId});
    Links(remove, "ToolList", {&other, &set});
    // Both lists are filled by hand, without the common collector. The other body starts under
    // root, its owner, so the check on root's empty list proves that it was moved and not copied.
    g5r_spec_object_add_link(body, remove.objectId);
    g5r_spec_object_add_link(root, other.objectId);
    EXPECT_EQ(g5r_collect_owned_links(&remove, "ToolList"), 0);
    // The other body moves under the feature; the geometrical set cannot.
    EXPECT_EQ(ListOf(remove), (Ids{other.objectId}));
    EXPECT_EQ(ListOf(root), (Ids{}));
    EXPECT_EQ(g5r_feature_tree_build_state().severalWalls, 1);
    // An attribute the feature does not have is an error for this collector, not an empty result.
    EXPECT_EQ(g5r_collect_owned_links(&remove, "Missing"), -1001);
}

TEST_F(InputCollectorsTest, WireframeFeatures)
{
    g5r_SpecObject& line = store.Add("CATHybridShape.feat", 17);
    g5r_SpecObject& type = store.Add();
    g5r_SpecObject& length = Literal(10);
    g5r_SpecObject& own = Made(type, "CATHybridShape.feat", 10);
    g5r_SpecObject& foreign = store.Add("CATHybridShape.feat", 10);
    g5r_SpecObject& stale = store.Add();
    Links(line, "TypeObject", {&type});
    // The "Type" number on the feature picks the mode, while the inputs of that mode hang from the
    // object behind "TypeObject". Here mode 0 takes "Length1" and then "FirstPoint", from which
    // the foreign point is left out.
    AddAttribute(line, "Type", SpecInt(0));
    Links(type, "Length1", {&length});
    Links(type, "FirstPoint", {&own, &foreign});
    g5r_spec_object_add_link(line, stale.objectId);
    EXPECT_EQ(g5r_collect_inputs_CATHybridShape(&line), 0);
    EXPECT_EQ(ListOf(line), (Ids{length.objectId, own.objectId})) << "emptied, then its mode";

    // A circle's radius replaces the object that drives it; only literal
    // angles are taken.
    g5r_SpecObject& circle = store.Add("CATHybridShape.feat", 24);
    g5r_SpecObject& circleType = store.Add();
    g5r_SpecObject& radius = store.Add("Literals.feat", 2);
    g5r_SpecObject& driver = store.Add();
    Links(radius, "Valby", {&driver});
    SetLiteralValue(radius, 3, SpecReal(5));
    g5r_SpecObject& notLiteral = store.Add();
    g5r_SpecObject& angle = Literal(30);
    Links(circle, "TypeObject", {&circleType});
    AddAttribute(circle, "Type", SpecInt(0));
    Links(circle, "Angle", {&notLiteral, &angle});
    Links(circleType, "Radius", {&radius});
    g5r_spec_object_add_link(circle, driver.objectId);
    g5r_collect_inputs_CATHybridShape(&circle);
    EXPECT_EQ(ListOf(circle), (Ids{angle.objectId, radius.objectId}));

    // Modes that read nothing.
    g5r_SpecObject& plane = store.Add("CATHybridShape.feat", 40);
    g5r_SpecObject& planeType = store.Add();
    Links(plane, "TypeObject", {&planeType});
    // The linked angle is the same literal the circle has just accepted, so the list stays empty
    // because of the mode and not because the object is unsuitable.
    AddAttribute(plane, "Type", SpecInt(4));
    Links(planeType, "Angle", {&angle});
    g5r_collect_inputs_CATHybridShape(&plane);
    EXPECT_TRUE(plane.childIds.empty());

    // A join takes its own elements but no B-rep sub-element.
    g5r_SpecObject& join = store.Add("CATHybridShape.feat", 66);
    g5r_SpecObject& surface = Made(join, "CATHybridShape.feat", 52);
    g5r_SpecObject& other = Made(join, "PartDesign.feat", 32);
    g5r_SpecObject& face = Made(join, "MechMod.feat", 19);
    Links(join, "Elements", {&surface, &other, &face, &foreign});
    g5r_collect_inputs_CATHybridShape(&join);
    EXPECT_EQ(ListOf(join), (Ids{surface.objectId, other.objectId}));
    EXPECT_EQ(g5r_collect_inputs_CATHybridShape(nullptr), -1001);
}

// The four components are read in order: first is taken, the reference into another document is
// skipped, and the missing object of the current document ends the run with -1001. So last is
// never reached, and first stays in the list despite the error.
TEST_F(InputCollectorsTest, RelationSetStopsAtAMissingObjectOfItsDocument)
{
    g5r_SpecObject& set = store.Add("Literals.feat", 43);
    g5r_SpecObject& first = store.Add();
    g5r_SpecObject& last = store.Add();
    g5r_SpecReference missing;
    missing.documentReference = g5r_spec_get_current_document();
    // This number must name no object in the store, or the reference would resolve and the error
    // path would not be tested.
    missing.objectNumber = 1000;
    g5r_SpecReference elsewhere = missing;
    elsewhere.documentReference = missing.documentReference + 1;
    AddAttribute(set, "Components", SpecLink(first), g5r_SpecValue::Reference(elsewhere),
                 g5r_SpecValue::Reference(missing), SpecLink(last));
    EXPECT_EQ(g5r_collect_inputs_Literals(&set), -1001);
    EXPECT_EQ(ListOf(set), (Ids{first.objectId}));
}

// The driver takes the view mode from the last "CurView" met: the view's
// name behind a link, or (R25 to R29 files) the name itself.
TEST_F(InputCollectorsTest, DriverReadsTheViewModeInBothForms)
{
    store.SetVersion(27);
    struct Case {
        const char* what;
        const char* view;
        bool linked;
        int mode;
    };
    const Case cases[] = {
        {"3D view named", "MfDefault3DView", false, 1},
        {"unfolded view named", "MfUnfoldedView", false, 0},
        {"3D view linked", "MfDefault3DView", true, 1},
        {"unfolded view linked", "MfUnfoldedView", true, 0},
        {"another view named", "MfSomeOtherView", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bodies of earlier rows stay in the store, so each row relies on the last "CurView"
        // winning. The final row also shows that an unknown view name gives -1 and does not keep
        // the 0 of the row before.
        g5r_SpecObject& body = store.Add("MechMod.feat", 106);
        if (c.linked) {
            g5r_SpecObject& view = store.Add();
            AddAttribute(view, "Name", rivu_test::SpecText(c.view));
            Links(body, "CurView", {&view});
        } else {
            AddAttribute(body, "CurView", rivu_test::SpecText(c.view));
        }
        ASSERT_EQ(g5r_feature_tree_collect_inputs(), 0);
        EXPECT_EQ(g5r_feature_tree_build_state().viewMode, c.mode);
    }
}

// A topology storage goes to the object its owner list names first, unless
// the feature that owns it lists it: from R25 on the first entry names no
// feature (here a sketch point that would take the result), and the storage
// goes back to its feature, also after the feature's own row emptied its
// list (a flange).
TEST_F(InputCollectorsTest, TopologyStorageStaysWithTheFeatureThatListsIt)
{
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "listed by its feature" : "not listed");
        g5r_SpecObject& point = store.Add("WF2D.feat", 12);
        g5r_SpecObject& flange = store.Add("CATSmNewCatalogueStartUps.feat", 50);
        g5r_SpecObject& storage = store.Add("CATSmNewCatalogueStartUps.feat", 3);
        SetOwners(storage, {point.objectId, flange.objectId});
        if (listed) Links(flange, "_FtrList", {&storage});
        // The flange's child list holds the storage in both rounds, so that list cannot be what
        // decides the outcome. Only the "_FtrList" attribute differs between them.
        g5r_spec_object_add_link(flange, storage.objectId);
        // The flange has to be collected before the storage: this call empties its list, and the
        // storage's own call must then put the storage back when the flange lists it, or under
        // point, the first owner, when it does not.
        EXPECT_EQ(g5r_collect_inputs_CATSmNewCatalogueStartUps(&flange), 0);
        EXPECT_EQ(ListOf(flange), Ids{}) << "a flange's row empties its list";
        EXPECT_EQ(g5r_collect_inputs_CATSmNewCatalogueStartUps(&storage), 0);
        EXPECT_EQ(ListOf(point), listed ? Ids{} : Ids{storage.objectId});
        EXPECT_EQ(ListOf(flange), listed ? Ids{storage.objectId} : Ids{});
    }
}

// No objects are added, so the stream version is the only difference between the two calls: 6 is
// refused with -1001 and 24 is accepted.
TEST_F(InputCollectorsTest, DriverNeedsAVersion7Stream)
{
    store.SetVersion(6);
    EXPECT_EQ(g5r_feature_tree_collect_inputs(), -1001);
    store.SetVersion(24);
    EXPECT_EQ(g5r_feature_tree_collect_inputs(), 0);
}

}  // namespace

namespace {

// The vehicle-architecture collectors: the row of the feature's type, value 0
// of plain attributes and every link of the (all) ones, links only, ids
// already listed kept in place; nothing for a type without a row.
TEST_F(InputCollectorsTest, VehicleArchitectureCataloguesByTypeRow)
{
    struct Case {
        const char* catalogue;
        int type;
        const char* attribute;
        int taken;  // of the attribute's two links
    };
    // The same attribute can give different results by type: "PPOneOutputCurveGeometry" yields one
    // link for type 6 and two for type 7, and "VisuRep" yields none for type 10, which has no such
    // entry. An unknown catalogue also yields none, and the call still returns 0.
    const Case cases[] = {
        {"TCACAVAOVAFeatureCatalog.CATfct", 23, "CrashBarriers", 2},
        {"TCACAVAOVAFeatureCatalog.CATfct", 23, "VisuRep", 1},
        {"TCACAVAOVAFeatureCatalog.CATfct", 10, "VisuRep", 0},
        {"TCACAVAVision2FeatureCatalog.CATfct", 3, "DV3D_CommonCarContourList", 1},
        {"TCACAVASafetyFeatureCatalog.CATfct", 6, "PPOneOutputCurveGeometry", 1},
        {"TCACAVASafetyFeatureCatalog.CATfct", 7, "PPOneOutputCurveGeometry", 2},
        {"TCACAVASafetyFeatureCatalog.CATfct", 6, "PPCurveSectionPlanesGeometry", 2},
        {"TCACAVAToolboxFeatureCatalog.CATfct", 2, "Wipers", 2},
        {"TCACAVABaseFeatureCatalog.CATfct", 9, "HeelRefPoint", 1},
        {"OtherFeatureCatalog.CATfct", 23, "CrashBarriers", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.catalogue) + " " + std::to_string(c.type) + " " + c.attribute);
        g5r_SpecObject& feature = store.Add(c.catalogue, c.type);
        g5r_SpecObject& first = store.Add();
        g5r_SpecObject& second = store.Add();
        g5r_SpecObject& listed = store.Add();
        feature.childIds = {listed.objectId};
        // The integer between the links must be passed over, and the last link repeats an id
        // already in the list. With two taken, the result is {listed, first, second}: listed keeps
        // its place at the front and is not added again.
        AddAttribute(feature, c.attribute, SpecLink(first), SpecInt(4), SpecLink(second),
                     SpecLink(listed));
        EXPECT_EQ(g5r_collect_inputs_by_catalogue(&feature), 0);
        Ids expected = {listed.objectId};
        if (c.taken >= 1) expected.push_back(first.objectId);
        if (c.taken >= 2) expected.push_back(second.objectId);
        EXPECT_EQ(ListOf(feature), expected);
    }
    EXPECT_EQ(g5r_collect_inputs_TCACAVAOVAFeatureCatalog(nullptr), -1001);
}

}  // namespace
