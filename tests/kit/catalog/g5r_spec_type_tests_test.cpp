/*
 * Checks the predicates that tell whether a spec object belongs to a catalogue and type, then the
 * catalogue services that give such objects their names. The predicate tests build objects with a
 * chosen catalogue name and type number in a store and expect a match on the exact pair, with near
 * misses refused. The service tests work through the shared spec state: services are registered
 * first, document references then receive their catalogue slots, and slot plus type number leads
 * to a type name and supertype name.
 */
#include "kit/catalog/g5r_spec_type_tests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/catalog/g5r_catalog_spec_services.h"
#include "kit/spec/g5r_spec_registry.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::SpecObjectStore;
using TypeTest = bool (*)(const g5r_SpecObject*);

struct Member {
    const char* name;
    const char16_t* catalogue;
    int type;  // -1: any type of the catalogue
    TypeTest test;
};

// The .def rows are expanded under two macros, so a row (X, c, 5) becomes {"X", c, 5, &g5r_is_X},
// while a catalogue row gets type -1 and g5r_is_feature_of_X. A row whose function is not declared
// stops the build.
const Member kMembers[] = {
#define G5R_CATALOG_TEST(name, catalogue) {#name, catalogue, -1, &g5r_is_feature_of_##name},
#define G5R_TYPE_TEST(name, catalogue, type) {#name, catalogue, type, &g5r_is_##name},
#include "kit/catalog/g5r_spec_type_tests.def"
#undef G5R_CATALOG_TEST
#undef G5R_TYPE_TEST
};

// Each UTF-16 unit is cut to one char, which keeps the text only while catalogue names are plain
// ASCII. The text must be non-null and end in a zero unit.
std::string Narrow(const char16_t* text)
{
    std::string out;
    for (; *text != u'\0'; ++text) out.push_back(static_cast<char>(*text));
    return out;
}

std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

TEST(SpecTypeTests, EveryMemberHoldsForItsOwnPairOnly)
{
    // Pins the number of .def rows, so adding or removing one means changing this figure too. It
    // also keeps the loop below from passing on an empty table.
    ASSERT_EQ(std::size(kMembers), 263u);
    SpecObjectStore store(16);
    for (const Member& m : kMembers) {
        const std::string catalogue = Narrow(m.catalogue);
        // A whole-catalogue predicate must accept whatever number comes with its catalogue, so an
        // arbitrary one stands in for the -1.
        const int type = m.type == -1 ? 12345 : m.type;
        EXPECT_TRUE(m.test(&store.AddWithId(2, catalogue, type))) << m.name;
        // Names compare case-sensitively. The check needs a capital in every catalogue name, since
        // otherwise the lowered name would equal the original and match.
        EXPECT_FALSE(m.test(&store.AddWithId(3, Lower(catalogue), type))) << m.name;
        // Cuts at the last dot, so "MechMod.feat" becomes "MechMod". The extension is part of the
        // name that must match.
        const std::string bare = catalogue.substr(0, catalogue.rfind('.'));
        EXPECT_FALSE(m.test(&store.AddWithId(4, bare, type))) << m.name;
        // One extra character at the end must already fail, which a prefix comparison would let
        // through.
        EXPECT_FALSE(m.test(&store.AddWithId(5, catalogue + " ", type))) << m.name;
        if (m.type != -1) {
            EXPECT_FALSE(m.test(&store.AddWithId(6, catalogue, type + 1))) << m.name;
            EXPECT_FALSE(m.test(&store.AddWithId(6, catalogue, -1))) << m.name;
        }
        EXPECT_FALSE(m.test(nullptr)) << m.name;
        EXPECT_FALSE(m.test(&store.AddWithId(7))) << m.name;  // no late type
        store.Remove(2);
        store.Remove(3);
    }
}

TEST(SpecTypeTests, SetMembersAndSiblingTypes)
{
    SpecObjectStore store;
    // The same number means different things in different catalogues: 10 is a GSMPoint in
    // CATHybridShape.feat but a Solid in MechMod.feat. Predicates may also overlap, as 22 in
    // MechMod.feat satisfies both FeatureFVertexKind and GeometricalSubElement, while 15 and 16
    // are outside the latter.
    const struct {
        const char* catalogue;
        int type;
        TypeTest test;
        bool expected;
    } cases[] = {
        {"CATHybridShape.feat", 10, &g5r_is_GSMPoint, true},
        {"CATHybridShape.feat", 10, &g5r_is_GSMPointOrZeroDim, true},
        {"CATHybridShape.feat", 3, &g5r_is_GSMPointOrZeroDim, true},
        {"CATHybridShape.feat", 10, &g5r_is_feature_of_CATHybridShape, true},
        {"MechMod.feat", 10, &g5r_is_GSMPoint, false},
        {"MechMod.feat", 10, &g5r_is_GSMPointOrZeroDim, false},
        {"MechMod.feat", 10, &g5r_is_feature_of_CATHybridShape, false},
        {"MechMod.feat", 10, &g5r_is_Solid, true},
        {"MechMod.feat", 63, &g5r_is_GeometricalSubElement, true},
        {"MechMod.feat", 15, &g5r_is_GeometricalSubElement, false},
        {"MechMod.feat", 16, &g5r_is_GeometricalSubElement, false},
        {"MechMod.feat", 16, &g5r_is_FeatureAXIS, true},
        {"MechMod.feat", 22, &g5r_is_FeatureFVertexKind, true},
        {"MechMod.feat", 22, &g5r_is_GeometricalSubElement, true},
        {"MechMod.feat", 22, &g5r_is_FeatureREdgeKind, false},
        {"MechMod.feat", 24, &g5r_is_FeatureREdgeKind, true},
        {"MECHMOD.feat", 24, &g5r_is_FeatureREdgeKind, false},
        {"CATShfFeature.feat", 16, &g5r_is_ShePocket, true},
        {"CATShfFeature.feat", 16, &g5r_is_Pocket, false},
        {"CATSmdCatalogueStartUps.feat", 1913, &g5r_is_CATSmd_NewWallOnEdge, true},
        {"TCACAVAOVAFeatureCatalog.CATfct", 10, &g5r_is_feature_of_TCACAVAOVAFeatureCatalog, true},
        {"TCACAVAOVAFeatureCatalog.CATfct", 10, &g5r_is_TCACAVAOVAFeatureCatalog_9, false},
        {"ProductModel.feat", 23, &g5r_is_BOMManager, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.test(&store.AddWithId(2, c.catalogue, c.type)), c.expected)
            << c.catalogue << " " << c.type;
    }
    for (TypeTest t : {&g5r_is_GSMPointOrZeroDim, &g5r_is_FeatureREdgeKind,
                       &g5r_is_FeatureFVertexKind, &g5r_is_GeometricalSubElement}) {
        EXPECT_FALSE(t(nullptr));
        EXPECT_FALSE(t(&store.AddWithId(3)));
    }
}

TEST(SpecTypeTests, LateTypeOfAnObject)
{
    SpecObjectStore store;
    // Both outputs start with real values, so the checks after the null call prove that it clears
    // them rather than leaving them untouched.
    Kit_string catalogue("x");
    int type = 7;
    EXPECT_EQ(g5r_catalog_object_late_type(nullptr, catalogue, type), -1);
    EXPECT_EQ(catalogue.len(), 0);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(g5r_catalog_object_late_type(&store.Add("PartDesign.feat", 32), catalogue, type), 0);
    EXPECT_TRUE(catalogue == Kit_string("PartDesign.feat"));
    EXPECT_EQ(type, 32);
    // A catalogue number the document references lack: an empty name.
    g5r_SpecObject& orphan = store.Add("PartDesign.feat", 29);
    // The type number is still 29, which is Hole in PartDesign.feat, yet the predicate refuses the
    // object because the catalogue name comes back empty. The call still returns 0, so callers
    // must look at the name as well.
    orphan.lateType->catalogue = 77;
    EXPECT_EQ(g5r_catalog_object_late_type(&orphan, catalogue, type), 0);
    EXPECT_EQ(catalogue.len(), 0);
    EXPECT_FALSE(g5r_is_Hole(&orphan));
}

TEST(CatalogSpecServices, DocumentReferencesGetTheirSlots)
{
    // The spec state is shared by the whole process, so it is reset here and again at the end to
    // keep references from leaking between tests.
    g5r_spec_state().reset();
    g5r_catalog_register_spec_services();
    // The slot is found from a full path, so the directory part does not count. The second
    // reference is not in the table and gets -1.
    g5r_docref_set(1, "C:\\startup\\PartDesign.feat", Kit_UUID());
    g5r_docref_set(2, "TCACAVAVisionFeatureCatalog.CATfct", Kit_UUID());
    EXPECT_EQ(g5r_docref_catalog_slot(1), 238);
    EXPECT_EQ(g5r_docref_catalog_slot(2), -1);
    const char* name = nullptr;
    const char* super = nullptr;
    EXPECT_EQ(g5r_spec_catalog_type_names(238, 29, name, super), 0);
    EXPECT_STREQ(name, "Hole");
    EXPECT_STREQ(super, "MechanicalFormFeature");
    g5r_spec_state().reset();
}

}  // namespace

namespace {

// The spec reader's naming pass with the dictionary's services: rows held
// give the dictionary's names, numbers without a row keep the stream's name,
// refused numbers and catalogues outside the table as the reader leaves them.
TEST(CatalogSpecServices, NamingPassKeepsTheStreamNameWithoutARow)
{
    SpecObjectStore store;
    // Before the document references are made, so that they get their slots.
    g5r_catalog_register_spec_services();
    // The first row's supertype appears nowhere in its stream data, so it can only come from the
    // dictionary. In the last two rows the stream name must not survive: "Stray" and "Vision" both
    // end as null.
    const struct {
        const char* catalogue;
        int type;
        const char* streamName;
        const char* typeName;  // null: expect null
        const char* supertypeName;
    } cases[] = {
        {"PartDesign.feat", 29, "Hole", "Hole", "MechanicalFormFeature"},
        {"Literals.feat", 47, "MM", "MM", nullptr},
        {"DraftCatalog.feat", 5, "Datum", "Datum", nullptr},
        {"WF3D.feat", 9, "Stray", nullptr, nullptr},
        {"TCACAVAVisionFeatureCatalog.CATfct", 3, "Vision", nullptr, nullptr},
    };
    // All objects are added before the single naming pass, so these pointers must stay valid while
    // the store grows. Their order matches the cases, which the loop below relies on.
    std::vector<g5r_SpecObject*> objects;
    for (const auto& c : cases) {
        g5r_SpecObject& object = store.Add(c.catalogue, c.type);
        rivu_test::SetName(object, c.streamName);
        objects.push_back(&object);
    }
    store.Reader().ResolveTypeNames();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto& c = cases[i];
        if (c.typeName == nullptr) {
            EXPECT_EQ(objects[i]->typeName, nullptr) << c.catalogue;
        } else {
            ASSERT_NE(objects[i]->typeName, nullptr) << c.catalogue;
            EXPECT_STREQ(objects[i]->typeName, c.typeName);
        }
        if (c.supertypeName == nullptr) {
            EXPECT_EQ(objects[i]->supertypeName, nullptr) << c.catalogue;
        } else {
            EXPECT_STREQ(objects[i]->supertypeName, c.supertypeName);
        }
    }
}

}  // namespace
