// The spec object model: building and the accessors' exact results.
#include "kit/spec/g5r_spec_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/spec/g5r_spec_registry.h"

namespace {

// The number identifies the attribute within its object, and link attributes refer to it to say
// which attribute they belong to.
std::unique_ptr<g5r_SpecAttribute> Named(const char* name, int number)
{
    auto attribute = std::make_unique<g5r_SpecAttribute>();
    attribute->name = g5r_spec_string_new(name, 60);
    attribute->number = number;
    return attribute;
}

TEST(SpecObjectTest, ChildIdsAndReferences)
{
    g5r_SpecObject object;
    // Adding a link keeps the list free of repeats and still answers 1 when the number is already
    // there. Appending a child does not look, which is how the second 4 gets in.
    EXPECT_EQ(g5r_spec_object_add_link(object, 4), 1);
    EXPECT_EQ(g5r_spec_object_add_link(object, 4), 1);  // already there: unchanged
    g5r_spec_object_append_child(object, 5);
    g5r_spec_object_append_child(object, 4);
    EXPECT_EQ(object.childIds, (std::vector<std::int32_t>{4, 5, 4}));
    EXPECT_EQ(object.RemoveLink(9), 1);  // absent: nothing changes
    // Of {4, 5, 4} the first 4 goes and {5, 4} remains. The answer is 1 whether or not something
    // was removed, so it does not tell the two apart.
    EXPECT_EQ(object.RemoveLink(4), 1);  // the first occurrence only
    EXPECT_EQ(object.childIds, (std::vector<std::int32_t>{5, 4}));

    g5r_SpecReference reference;
    reference.text = "kept";
    reference.hasText = true;
    // An object takes a reference only if it has an object number. The refused call stores
    // nothing, which the size of 1 further down confirms.
    EXPECT_EQ(g5r_spec_object_add_reference(object, reference), 0);  // no object number
    reference.objectNumber = 3;
    EXPECT_EQ(g5r_spec_object_add_reference(object, reference), 1);
    reference.Reset();
    ASSERT_EQ(object.references.size(), 1u);
    EXPECT_EQ(object.references[0].text, "kept");  // the copy owns its text

    g5r_SpecAttribute attribute;
    // An attribute is less strict than an object: a document number alone is enough, and only a
    // reference with neither number is dropped.
    attribute.AddReference(g5r_SpecReference{});  // neither number set
    g5r_SpecReference document;
    document.documentReference = 2;
    attribute.AddReference(document);
    EXPECT_EQ(attribute.references.size(), 1u);
}

TEST(SpecObjectTest, AttributeAccessors)
{
    g5r_SpecObject object;
    auto first = Named("Same", 1);
    first->values.push_back(g5r_SpecValue::String(nullptr));  // a string value without data
    first->values.push_back(g5r_SpecValue::ObjectNumber(0));
    // Kept before the move so that the search result can be compared by address, which tells the
    // first "Same" from the second.
    g5r_SpecAttribute* firstPtr = first.get();
    g5r_spec_object_add_attribute(object, std::move(first));
    g5r_spec_object_add_attribute(object, Named("Same", 2));
    g5r_spec_object_add_attribute(object, std::make_unique<g5r_SpecAttribute>());  // no name

    g5r_SpecAttribute* found = nullptr;
    EXPECT_EQ(g5r_spec_find_attribute(&object, "Same", found), 1);
    EXPECT_EQ(found, firstPtr);  // the first of two with the same name
    // This search passes all three attributes, including the one without a name, which must
    // neither match nor be read through a null pointer.
    EXPECT_EQ(g5r_spec_find_attribute(&object, "None", found), 0);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(g5r_spec_find_attribute(nullptr, "Same", found), 0);

    EXPECT_EQ(g5r_spec_attribute_get_entry(firstPtr, 2), nullptr);  // index = count
    EXPECT_EQ(g5r_spec_attribute_get_entry(firstPtr, -1), nullptr);
    // The answer is 1 only if the entry has the kind asked for and holds data. The string entry
    // has the right kind but no string behind it, and asking for an integer in an object number
    // entry fails on the kind. Object number 0 still counts as a value.
    EXPECT_EQ(g5r_spec_attribute_get_value(firstPtr, 0, g5r_kValueString), 0);
    EXPECT_EQ(g5r_spec_attribute_get_value(firstPtr, 1, g5r_kValueObjectNumber), 1);
    EXPECT_EQ(g5r_spec_attribute_get_value(firstPtr, 1, g5r_kValueInteger), 0);
}

// Names match whole, byte for byte: prefixes, longer names, another case
// and a name that only agrees up to a zero byte find nothing.
TEST(SpecObjectTest, FindAttributeMatchesWholeNames)
{
    g5r_SpecObject object;
    // The object owns the attributes after the move, and these pointers stay good because the
    // object outlives every lookup.
    std::vector<const g5r_SpecAttribute*> made;
    // The explicit length 4 keeps the zero byte and the 'c' in the name, as a plain literal would
    // end at "Ab". The last name is empty but present, so a search for "" must find it.
    for (const std::string& name : {std::string("Profile"), std::string("ProfileList"),
                                    std::string("Ab\0c", 4), std::string()}) {
        auto attribute = std::make_unique<g5r_SpecAttribute>();
        attribute->name = g5r_spec_string_new(name, 60);
        made.push_back(attribute.get());
        g5r_spec_object_add_attribute(object, std::move(attribute));
    }
    struct Case {
        const char* name;
        int found;  // index into made, -1 none
    };
    // "Ab" agrees with the stored name up to its zero byte, so a comparison that stopped there
    // would report a match. The lengths have to be compared as well.
    const Case cases[] = {{"Profile", 0},       {"ProfileList", 1}, {"Profil", -1}, {"profile", -1},
                          {"ProfileLists", -1}, {"Ab", -1},         {"", 3}};
    for (const Case& c : cases) {
        g5r_SpecAttribute* found = nullptr;
        EXPECT_EQ(g5r_spec_find_attribute(&object, c.name, found), c.found >= 0 ? 1 : 0) << c.name;
        EXPECT_EQ(found, c.found >= 0 ? made[static_cast<std::size_t>(c.found)] : nullptr)
            << c.name;
    }
}

TEST(SpecObjectTest, NamesTypesAndOwners)
{
    g5r_SpecObject object;
    Kit_string text;
    // Status -1003 means that the object has no such name. The late and the early type name are
    // separate, and setting the first leaves the second missing.
    EXPECT_EQ(object.GetTypeName(text), -1003);
    object.lateTypeName = g5r_spec_string_new("Sketch", 70);
    EXPECT_EQ(object.GetTypeName(text), 0);
    EXPECT_STREQ(text.c_str(), "Sketch");
    EXPECT_EQ(object.GetEarlyTypeName(text), -1003);

    std::int32_t id = 7;
    // The free function answers -1 where the method answers -1003 for the same object without
    // owners. Both set the id to -1, so the 7 put in before each call must disappear.
    EXPECT_EQ(g5r_spec_object_get_last_ref_id(&object, id), -1);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(g5r_spec_object_has_ref_id(&object, id), 0);
    id = 7;
    EXPECT_EQ(object.GetLastRefId(id), -1003);  // the object's own status
    EXPECT_EQ(id, -1);
    object.ownerIds = {3, 8};
    EXPECT_EQ(g5r_spec_object_get_last_ref_id(&object, id), 0);
    // The last entry of the owner list is used, so {3, 8} gives 8.
    EXPECT_EQ(id, 8);
    id = 0;
    EXPECT_EQ(object.GetLastRefId(id), 0);
    EXPECT_EQ(id, 8);
    EXPECT_EQ(g5r_spec_object_get_last_ref_id(nullptr, id), -1);

    std::string name = "x";
    std::int32_t type = 5;
    // The call fails although a late type name is set on this object, and it clears both outputs
    // instead of leaving "x" and 5 behind.
    EXPECT_EQ(g5r_spec_object_get_type(&object, name, type), -1);
    EXPECT_EQ(name, "");
    EXPECT_EQ(type, -1);
}

TEST(SpecObjectTest, LinkAttributesGiveChildrenAndLinkIds)
{
    g5r_SpecObject a;
    g5r_SpecObject b;
    a.lateTypeName = g5r_spec_string_new("Pad", 60);
    b.lateTypeName = g5r_spec_string_new("Sketch", 61);
    g5r_SpecObject owner;
    g5r_spec_object_add_attribute(owner, Named("First", 1));
    g5r_spec_object_add_attribute(owner, Named("Second", 2));
    auto link = g5r_spec_attribute_new_values(0, 2);
    // The link attribute has no name of its own, and this number is the only thing that ties it to
    // "Second".
    link->number = 2;  // belongs to "Second"
    link->values.push_back(g5r_SpecValue::Link(&a));
    // An unset value between the two links checks that the walk goes on past entries that are not
    // links.
    link->values.push_back(g5r_SpecValue());
    link->values.push_back(g5r_SpecValue::Link(&b));
    EXPECT_EQ(g5r_spec_object_add_link_attribute(owner, std::move(link)), 1);
    EXPECT_EQ(g5r_spec_object_add_link_attribute(owner, nullptr), 0);

    g5r_SpecObject* child = nullptr;
    // A child is found by its late type name, not by the name of the attribute that links to it.
    EXPECT_EQ(g5r_spec_find_child_by_name(&owner, "Sketch", child), 1);
    EXPECT_EQ(child, &b);
    std::vector<g5r_SpecObject*> targets;
    EXPECT_EQ(g5r_spec_get_link_ids(&owner, "Second", targets), 0);
    EXPECT_EQ(targets, (std::vector<g5r_SpecObject*>{&a, &b}));
    // An attribute without links is a success with an empty list, and the targets of the call
    // before are cleared. Only an unknown attribute name gives -1.
    EXPECT_EQ(g5r_spec_get_link_ids(&owner, "First", targets), 0);
    EXPECT_TRUE(targets.empty());
    EXPECT_EQ(g5r_spec_get_link_ids(&owner, "Missing", targets), -1);
}

// A parameter is an object of its own. The lookup goes from the feature's attribute through a link
// entry to that object, then takes the value in its last attribute.
TEST(SpecObjectTest, ParameterValuesThroughLinks)
{
    g5r_SpecObject parameter;  // a literal: its last attribute holds the value
    g5r_spec_object_add_attribute(parameter, Named("name", 1));
    auto value = Named("", 2);
    value->values.push_back(g5r_SpecValue::Real(12.5));
    g5r_spec_object_add_attribute(parameter, std::move(value));
    g5r_SpecObject empty;
    g5r_SpecObject feature;
    auto link = Named("Length", 1);
    // Entry 0 leads to a value, entry 1 to an object without attributes, and entry 2 is no link,
    // so each later check stops at a different step.
    link->values.push_back(g5r_SpecValue::Link(&parameter));
    link->values.push_back(g5r_SpecValue::Link(&empty));
    link->values.push_back(g5r_SpecValue::Integer(3));
    g5r_spec_object_add_attribute(feature, std::move(link));

    const g5r_SpecValue* out = nullptr;
    // "Last" concerns the attributes of the linked object: the value comes through entry 0, while
    // the entries after it lead to no value. The assertion ends the test before a null out could
    // be read.
    ASSERT_EQ(g5r_spec_get_last_linked_value(&feature, "Length", out), 1);
    EXPECT_DOUBLE_EQ(out->real, 12.5);
    EXPECT_EQ(g5r_spec_read_list_item_link(&feature, "Length", 1, out), 0);  // no attributes
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(g5r_spec_read_list_item_link(&feature, "Length", 2, out), 0);  // not a link
    EXPECT_EQ(g5r_spec_read_list_item_link(&feature, "Length", 3, out), 0);  // past the end
    EXPECT_EQ(g5r_spec_get_last_linked_value(&feature, "Width", out), 0);
}

TEST(SpecObjectTest, StatusCodeMap)
{
    // Indexed by the code. The map does not simply rise: 6 gives 5, 7 gives 4, and 0 and 8 both
    // fall back to 1.
    const int expected[] = {1, 1, 2, 2, 3, 3, 5, 4, 1};
    for (int code = 0; code <= 8; ++code) {
        EXPECT_EQ(g5r_map_status_code(code), expected[code]) << code;
    }
}

}  // namespace
