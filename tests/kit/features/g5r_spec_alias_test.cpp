/*
 * Checks how a feature object gets its alias text, what kind of reference element it stands for,
 * and how an owning iterator handle is cloned. The first two tests build small object graphs in a
 * local store and compare the results with a table of cases. Alias cases go through one helper
 * that calls the three alias functions on the same object, so their differences show side by side.
 * The reference cases chain objects by links, including loops that must end.
 */
#include "kit/features/g5r_spec_alias.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "kit/base/kit_map.h"
#include "kit/base/st_memory.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using namespace rivu_test;

struct Aliases {
    int status = 0;
    std::string text;
    std::string wide;  // narrowed for comparison; "<null>" when not given
    std::string narrow;
};

// Runs the three alias functions on one object. The wide and narrow forms return 1 when they hand
// over a string, which the caller must release with st_free; otherwise the pointer must still be
// null.
Aliases AliasesOf(const g5r_SpecObject* object)
{
    Aliases out;
    Kit_string text;
    g5r_spec_get_alias_text(out.status, object, text);
    // An empty Kit_string may give a null c_str, and building a std::string from null is
    // undefined, hence the check.
    out.text = text.c_str() != nullptr ? text.c_str() : "";
    char16_t* wide = nullptr;
    out.wide = "<null>";
    if (g5r_spec_get_alias_wide(object, wide) == 1) {
        out.wide = Kit_string(wide).c_str();
        st_free(wide);
    } else {
        EXPECT_EQ(wide, nullptr);
    }
    char* narrow = nullptr;
    out.narrow = "<null>";
    if (g5r_spec_get_alias(object, narrow) == 1) {
        out.narrow = narrow;
        st_free(narrow);
    } else {
        EXPECT_EQ(narrow, nullptr);
    }
    return out;
}

// A text in MMAlias wins over the name: aliased gives Hole.7, not Hole.3. Without it the name is
// used, followed by a dot and its number, as in Pad.12.
TEST(SpecAlias, SourcesInOrder)
{
    SpecObjectStore store;
    g5r_SpecObject& aliased = store.Add("PartDesign.feat", 29);
    SetName(aliased, "Hole", 3);
    AddAttribute(aliased, "MMAlias", SpecText("Hole.7"));

    g5r_SpecObject& cke = store.Add("PartDesign.feat", 32);
    SetName(cke, "Pad", 2);
    // This attribute counts for the text form alone; the wide and narrow forms still give Pad.2.
    AddAttribute(cke, "CkeAliasName", SpecText("Length of pad"));

    g5r_SpecObject& integerAlias = store.Add("PartDesign.feat", 32);
    SetName(integerAlias, "Pad", 0);
    // An alias that is not a text is passed over, so the name is used. Its number 0 adds no
    // suffix, and neither does -1 further down.
    AddAttribute(integerAlias, "MMAlias", SpecInt(5));

    g5r_SpecObject& numbered = store.Add();
    SetName(numbered, "Pad", 12);
    g5r_SpecObject& unnumbered = store.Add();
    SetName(unnumbered, "Pad", -1);
    g5r_SpecObject& accented = store.Add();
    // The literal is split because a hex escape takes in as many hex digits as follow, and the a
    // of "age" is one.
    AddAttribute(accented, "MMAlias",
                 SpecText("Per\xc3\xa7"
                          "age"));
    g5r_SpecObject& nameless = store.Add();

    const struct {
        const g5r_SpecObject* object;
        int status;
        const char* text;
        const char* wide;
        const char* narrow;
    } cases[] = {
        {&aliased, 0, "Hole.7", "Hole.7", "Hole.7"},
        {&cke, 0, "Length of pad", "Pad.2", "Pad.2"},
        {&integerAlias, 0, "Pad", "Pad", "Pad"},
        {&numbered, 0, "Pad.12", "Pad.12", "Pad.12"},
        {&unnumbered, 0, "Pad", "Pad", "Pad"},
        {&accented, 0,
         "Per\xc3\xa7"
         "age",
         "Per\xc3\xa7"
         "age",
         "Per\xc3\xa7"
         "age"},
        {&nameless, -1, "", "<null>", "<null>"},
        {nullptr, -1, "", "<null>", "<null>"},
    };
    for (const auto& c : cases) {
        const Aliases a = AliasesOf(c.object);
        EXPECT_EQ(a.status, c.status) << c.text;
        EXPECT_EQ(a.text, c.text);
        EXPECT_EQ(a.wide, c.wide);
        EXPECT_EQ(a.narrow, c.narrow);
    }
}

// The expected kinds are 1 for the axis system, 2 for the plane, 3 for the axis line and -1 for no
// match. Wrapping objects take the kind of what they link to: inverse2 leads to inverse, then to
// axisLine, giving 3.
TEST(SpecReferenceKind, FollowsInversesAndTransformations)
{
    SpecObjectStore store;
    g5r_SpecObject& plane = store.Add("CATHybridShape.feat", 40);
    g5r_SpecObject& axisLine = store.Add("CATHybridShape.feat", 156);
    g5r_SpecObject& axisSystem = store.Add("AxisSystem.feat", 2);
    // Same catalogue as axisSystem but another type number, which is enough to give -1.
    g5r_SpecObject& otherAxis = store.Add("AxisSystem.feat", 3);
    g5r_SpecObject& translate = store.Add("CATHybridShape.feat", 76);
    AddAttribute(translate, "ToTransfor", SpecLink(plane));
    g5r_SpecObject& inverse = store.Add("CATHybridShape.feat", 67);
    AddAttribute(inverse, "InverseElem", SpecLink(axisLine));
    g5r_SpecObject& inverse2 = store.Add("CATHybridShape.feat", 67);
    AddAttribute(inverse2, "InverseElem", SpecLink(inverse));
    g5r_SpecObject& bare = store.Add("CATHybridShape.feat", 76);
    g5r_SpecObject& udf = store.Add("CATUdfDesign.feat", 4);
    AddAttribute(udf, "UdfOutputs", SpecLink(axisSystem));
    g5r_SpecObject& axisToAxis = store.Add("CATHybridShape.feat", 132);
    // Mixes two attributes in one chain: ToTransfor leads to udf, and its UdfOutputs to
    // axisSystem, giving 1.
    AddAttribute(axisToAxis, "ToTransfor", SpecLink(udf));
    g5r_SpecObject& notLink = store.Add("CATHybridShape.feat", 73);
    // Holds the plane's id as a plain object number. Since it is not a link it is not followed,
    // and the result is -1 instead of 2.
    AddAttribute(notLink, "ToTransfor", SpecObjectNumber(plane.objectId));
    g5r_SpecObject& point = store.Add("CATHybridShape.feat", 10);
    g5r_SpecObject& untyped = store.Add();
    // A loop: two transformations that take each other.
    g5r_SpecObject& loopA = store.Add("CATHybridShape.feat", 75);
    g5r_SpecObject& loopB = store.Add("CATHybridShape.feat", 74);
    AddAttribute(loopA, "ToTransfor", SpecLink(loopB));
    AddAttribute(loopB, "ToTransfor", SpecLink(loopA));
    g5r_SpecObject& self = store.Add("CATHybridShape.feat", 67);
    AddAttribute(self, "InverseElem", SpecLink(self));

    const struct {
        const g5r_SpecObject* object;
        int kind;
    } cases[] = {{&plane, 2},     {&axisLine, 3},   {&axisSystem, 1}, {&otherAxis, -1},
                 {&translate, 2}, {&inverse, 3},    {&inverse2, 3},   {&bare, -1},
                 {&udf, 1},       {&axisToAxis, 1}, {&notLink, -1},   {&point, -1},
                 {&untyped, -1},  {nullptr, -1},    {&loopA, -1},     {&self, -1}};
    for (const auto& c : cases) {
        // The return value is 1 even for null, so the result lies in kind alone; 99 shows that -1
        // was really written.
        int kind = 99;
        EXPECT_EQ(g5r_spec_get_reference_kind(c.object, kind), 1);
        EXPECT_EQ(kind, c.kind) << (c.object != nullptr ? c.object->objectId : 0);
    }
}

TEST(OwnedPtrAssignClone, ClonesOrEmpties)
{
    Kit_map<int, int> map;
    map.insert(1, 10);
    map.insert(2, 20);
    auto source = map.begin();
    auto target = map.end();
    g5r_owned_ptr_assign_clone(target, source);
    ASSERT_NE(target.get(), nullptr);
    EXPECT_NE(target.get(), source.get());
    EXPECT_EQ(target->key(), 1);
    // Moving the source on must leave the clone at key 1, which proves that they share no
    // position.
    source->next();
    EXPECT_EQ(target->key(), 1);  // a copy, not the same iterator
    auto* before = target.get();
    // Assigning a handle to itself must keep its iterator; releasing the old one before cloning
    // would read freed memory.
    g5r_owned_ptr_assign_clone(target, target);
    EXPECT_EQ(target.get(), before);
    Kit_iterator_handle<int, int, Kit_less<int>> empty(nullptr);
    // An empty source empties the target, which held an iterator until now.
    g5r_owned_ptr_assign_clone(target, empty);
    EXPECT_EQ(target.get(), nullptr);
}

}  // namespace
