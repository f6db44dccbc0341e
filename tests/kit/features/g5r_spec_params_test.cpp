/*
 * Checks how parameter objects are turned into name, value and type texts, and how objects are
 * classed as literal parameters, user parameters or feature kinds. Tests build objects in a local
 * store, mostly by giving them a literal value under a type code, and compare the results with
 * tables of cases. The text tests use one helper that runs both text functions on the same object.
 * Failing inputs are covered too, including what is left in the output arguments.
 */
#include "kit/features/g5r_spec_params.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/base/st_memory.h"
#include "kit/features/g5r_feature_kind.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using namespace rivu_test;

struct Texts {
    int status;
    std::string name, value, type;
    int narrowStatus;
    std::string narrowName, narrowValue;
};

std::string Narrow(const Kit_string& text) { return text.c_str() != nullptr ? text.c_str() : ""; }

// The strings start as "x" so that a failure must be seen to overwrite them: the failing cases
// expect an empty name and value and the type NULL. The narrow strings belong to the caller on
// status 0 and must stay null otherwise.
Texts TextsOf(const g5r_SpecObject* object)
{
    Texts t{};
    Kit_string name("x"), value("x"), type("x");
    g5r_spec_parameter_to_text(t.status, object, name, value, type);
    t.name = Narrow(name);
    t.value = Narrow(value);
    t.type = Narrow(type);
    char* narrowName = nullptr;
    char* narrowValue = nullptr;
    t.narrowStatus = g5r_spec_parameter_name_value(object, narrowName, narrowValue);
    if (t.narrowStatus == 0) {
        t.narrowName = narrowName;
        t.narrowValue = narrowValue;
        st_free(narrowName);
        st_free(narrowValue);
    } else {
        EXPECT_EQ(narrowName, nullptr);
        EXPECT_EQ(narrowValue, nullptr);
    }
    return t;
}

// A magnitude keeps its own name as type and gets a unit if that name is known: LENGTH 10.0 gives
// 10.000000mm and ANGLE 90.0 gives 90.000000deg. The match is case-sensitive, so length 2.0 gets
// no unit. An object number has no text form and yields type NULL, though the status is still 0.
TEST(SpecParameterText, ValueKinds)
{
    SpecObjectStore store;
    const struct {
        g5r_SpecValue value;
        const char* text;
        const char* type;
    } cases[] = {
        {SpecMagnitude("LENGTH", 10.0), "10.000000mm", "LENGTH"},
        {SpecMagnitude("ANGLE", 90.0), "90.000000deg", "ANGLE"},
        {SpecMagnitude("Real", 90.0), "90.000000", "Real"},
        {SpecMagnitude("UNKNOWNMAG", 1.5), "1.500000", "UNKNOWNMAG"},
        {SpecMagnitude("length", 2.0), "2.000000", "length"},
        {SpecInt(-42), "-42", "INTEGER"},
        {SpecReal(0.25), "0.250000", "REAL"},
        {SpecChar(200), "200", "CHAR"},
        {SpecBool(1), "1", "BOOLEAN"},
        {SpecText("Steel"), "Steel", "STRING"},
        {SpecObjectNumber(3), "", "NULL"},
    };
    for (const auto& c : cases) {
        g5r_SpecObject& parameter = store.AddWithId(2, "Literals.feat", 12);
        SetName(parameter, "Length.1");
        // The table is const, so its value cannot be moved into the object and is copied instead.
        SetLiteralValue(parameter, 3, SpecCopy(c.value));
        const Texts t = TextsOf(&parameter);
        EXPECT_EQ(t.status, 0) << c.text;
        EXPECT_EQ(t.name, "Length.1");
        EXPECT_EQ(t.value, c.text);
        EXPECT_EQ(t.type, c.type);
        EXPECT_EQ(t.narrowStatus, 0);
        EXPECT_EQ(t.narrowName, "Length.1");
        EXPECT_EQ(t.narrowValue, c.text);
    }
}

TEST(SpecParameterText, NameAttributeAndFailures)
{
    SpecObjectStore store;
    g5r_SpecObject& named = store.Add("Literals.feat", 12);
    SetName(named, "Real.3");
    // The name attribute takes precedence over the object's own name, so Thickness is expected
    // instead of Real.3.
    AddAttribute(named, "name", SpecText("Thickness"));
    SetLiteralValue(named, 3, SpecReal(1.0));
    Texts t = TextsOf(&named);
    EXPECT_EQ(t.name, "Thickness");
    EXPECT_EQ(t.narrowName, "Thickness");

    g5r_SpecObject& empty = store.Add("Literals.feat", 12);
    // A literal without a value is still a parameter: status 0, empty text and type NULL. Status
    // -1 is kept for the objects below.
    SetLiteralValue(empty, 3);
    t = TextsOf(&empty);
    EXPECT_EQ(t.status, 0);
    EXPECT_EQ(t.value, "");
    EXPECT_EQ(t.type, "NULL");

    g5r_SpecObject& notParameter = store.Add("Literals.feat", 12);
    AddAttribute(notParameter, "value", SpecInt(1));  // object kind unset
    g5r_SpecObject& noAttribute = store.Add("Literals.feat", 12);
    // The reverse of notParameter: the kind is set but there is no value attribute. Either half
    // alone is not enough.
    noAttribute.kind = 2;
    // The casts give the braced list one element type; with a bare nullptr the loop could not
    // deduce it.
    for (const g5r_SpecObject* object : {static_cast<const g5r_SpecObject*>(nullptr),
                                         static_cast<const g5r_SpecObject*>(&notParameter),
                                         static_cast<const g5r_SpecObject*>(&noAttribute)}) {
        t = TextsOf(object);
        EXPECT_EQ(t.status, -1);
        EXPECT_EQ(t.name, "");
        EXPECT_EQ(t.value, "");
        EXPECT_EQ(t.type, "NULL");
        EXPECT_EQ(t.narrowStatus, -1);
    }
}

// The flag passed as true narrows the answer: code 1 passes the first check and code 81 the
// alternative one, but just while it is false. Code 42 passes neither. Code 3 fails with kind 0 or
// with the catalogue name in lower case, so kind, catalogue and code must fit together.
TEST(SpecLiteralParameter, TypeCodes)
{
    SpecObjectStore store;
    const struct {
        const char* catalogue;
        std::uint8_t kind;
        int code;
        bool first, firstExcluded, alt, altExcluded;
    } cases[] = {
        {"Literals.feat", 2, 3, true, true, false, false},
        {"Literals.feat", 2, 44, true, true, false, false},
        {"Literals.feat", 2, 1, true, false, false, false},
        {"Literals.feat", 2, 81, false, false, true, false},
        {"Literals.feat", 2, 123, false, false, true, true},
        {"Literals.feat", 2, 42, false, false, false, false},
        {"Literals.feat", 0, 3, false, false, false, false},
        {"literals.feat", 2, 3, false, false, false, false},
    };
    for (const auto& c : cases) {
        g5r_SpecObject& object = store.AddWithId(2, c.catalogue, 12);
        SetLiteralValue(object, static_cast<std::uint8_t>(c.code), SpecInt(0));
        // Set after the literal value, so that the row's kind is the one checked whatever the
        // helper stored.
        object.kind = c.kind;
        EXPECT_EQ(g5r_spec_is_literal_parameter(&object, false), c.first) << c.code;
        EXPECT_EQ(g5r_spec_is_literal_parameter(&object, true), c.firstExcluded) << c.code;
        EXPECT_EQ(g5r_spec_is_literal_parameter_alt(&object, false), c.alt) << c.code;
        EXPECT_EQ(g5r_spec_is_literal_parameter_alt(&object, true), c.altExcluded) << c.code;
    }
    EXPECT_FALSE(g5r_spec_is_literal_parameter(nullptr, false));
    EXPECT_FALSE(g5r_spec_is_literal_parameter_alt(&store.Add(), false));
}

// Codes 4 and 12 count without an owner, while 5, 6 and 1 do not. For code 3 the owner decides: a
// parameter set is enough, a tool must also list the parameter, and a body does not count even if
// it lists it.
TEST(SpecUserParameter, ByTypeCodeAndOwner)
{
    SpecObjectStore store;
    g5r_SpecObject& set = store.Add("Literals.feat", 177);  // ParameterSet
    g5r_SpecObject& tool = store.Add("MechMod.feat", 77);   // GSMTool
    g5r_SpecObject& body = store.Add("MechMod.feat", 106);  // HybridBody
    // An owner of 0 means that no owners are set. Otherwise the owner under test is the last entry
    // of the list, after id 1.
    const auto parameter = [&](int code, std::int32_t owner) -> g5r_SpecObject& {
        g5r_SpecObject& p = store.Add("Literals.feat", 12);
        SetLiteralValue(p, static_cast<std::uint8_t>(code), SpecReal(1.0));
        if (owner > 0) SetOwners(p, {1, owner});
        return p;
    };
    g5r_SpecObject& inSet = parameter(3, set.objectId);
    g5r_SpecObject& listed = parameter(3, tool.objectId);
    // The parameter stands last, behind an integer and a link to another object, so the search
    // must get past entries that do not match.
    AddAttribute(tool, "_FtrList", SpecInt(0), SpecLink(set), SpecLink(listed));
    g5r_SpecObject& unlisted = parameter(3, tool.objectId);
    g5r_SpecObject& inBody = parameter(3, body.objectId);
    AddAttribute(body, "_FtrList", SpecLink(inBody));
    // No object has id 60, so the owner cannot be found and the answer is false.
    g5r_SpecObject& orphan = parameter(3, 60);

    // Has neither a literal value nor an owner and still counts, so its catalogue and type must be
    // enough.
    g5r_SpecObject& material = store.Add("CATCompositesFeaturesStartUps.feat", 43);
    const struct {
        const g5r_SpecObject* object;
        bool expected;
    } cases[] = {
        {&parameter(4, 0), true},  {&parameter(12, 0), true}, {&parameter(5, 0), false},
        {&parameter(6, 0), false}, {&parameter(1, 0), false}, {&inSet, true},
        {&listed, true},           {&unlisted, false},        {&inBody, false},
        {&orphan, false},          {&material, true},         {nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g5r_spec_is_user_parameter(c.object), c.expected)
            << (c.object != nullptr ? c.object->objectId : 0);
    }
}

// Null returns 0 and sets kind to 0, whereas an untyped object returns 0 and leaves kind at 7.
// Callers must go by the return value, because a typed object can return 1 with kind 0, as type 31
// does.
TEST(SpecObjectFeatureKind, NullUntypedAndTyped)
{
    SpecObjectStore store;
    int kind = 7;
    EXPECT_EQ(g5r_spec_object_feature_kind(nullptr, &kind), 0);
    EXPECT_EQ(kind, 0);
    kind = 7;
    EXPECT_EQ(g5r_spec_object_feature_kind(&store.Add(), &kind), 0);
    EXPECT_EQ(kind, 7);
    EXPECT_EQ(g5r_spec_object_feature_kind(&store.Add("PartDesign.feat", 29), &kind), 1);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(g5r_spec_object_feature_kind(&store.Add("PartDesign.feat", 31), &kind), 1);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(g5r_spec_object_feature_kind(&store.Add("CATSmNewCatalogueStartUps.feat", 1), &kind),
              1);
    EXPECT_EQ(kind, 52);
}

}  // namespace
