// Materials from spec objects: a material's label and preview, how it is
// applied (positioned data, links), the extension object that ties it to an
// element, and the families of a material library.
#include "kit/properties/g5r_materials.h"

#include <gtest/gtest.h>

#include "kit/features/g5r_feature_tree.h"
#include "kit/properties/g5r_material_library.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/v5/g5r_container.h"
#include "tests/kit/properties/store_as_stream.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::AddAttributeValues;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReal;
using rivu_test::SetName;
using rivu_test::SpecText;

std::string ParamText(const std::vector<g5r_MaterialParam>& params, const char* name)
{
    const int at = g5r_material_param_find(params, Kit_string(name));
    if (at < 0) return "<none>";
    Kit_StatusValue status = 0;
    const Kit_Val& value = params[static_cast<std::size_t>(at)].values.front();
    const Kit_string text = value.GetString(status);
    return status == 0 ? text.Utf8() : std::to_string(value.GetInt(status));
}

class MaterialsTest : public ::testing::Test {
protected:
    // The properties state is shared by the whole process, so a material map left by one test
    // would otherwise be found by the next.
    void TearDown() override { g5r_properties_state().reset(); }

    g5r_SpecObject& Material(const char* label)
    {
        g5r_SpecObject& object = store.Add();
        AddAttribute(object, "Label", SpecText(label));
        return object;
    }

    // A positioned material whose "MaterialLink" leads to the material.
    g5r_SpecObject& LinkingTo(const g5r_SpecObject& material)
    {
        // The material's id is read after this Add, so references handed out by the store have to
        // stay valid while it grows.
        g5r_SpecObject& positioned = store.Add();
        g5r_SpecReference reference;
        reference.objectNumber = material.objectId;
        AddAttributeValues(positioned, "MaterialLink", {});
        // back() is the attribute just added, so nothing may be added to the object between these
        // two statements.
        positioned.attributes.back()->values.push_back(g5r_SpecValue::Reference(reference));
        return positioned;
    }

    rivu_test::SpecObjectStore store;
};

TEST_F(MaterialsTest, LabelPreviewAndComment)
{
    struct Case {
        const char* what;
        int width;  // 0: no "PixmapW"
        // The colour case gives three integers per pixel and the grey case one, yet both must come
        // out as files of the same size, with three bytes per pixel.
        std::vector<std::int32_t> pixels;
        std::size_t fileBytes;  // 0: no BMP built
    };
    // A 2 x 1 picture: 54 header bytes and one row of 6 bytes padded to 8.
    const Case cases[] = {
        {"colour", 2, {255, 0, 0, 0x1ff, 255, 0}, 54 + 8},
        {"grey", 2, {10, 20}, 54 + 8},
        {"no width", 0, {10, 20}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g5r_SpecObject& object = Material("Oak");
        // Without a width the picture cannot be laid out, but the image record is still made: its
        // kind and pixmapX are checked in that case too, and only the bytes are empty.
        if (c.width > 0) AddAttribute(object, "PixmapW", SpecInt(c.width));
        AddAttribute(object, "PixmapH", SpecInt(1));
        std::vector<g5r_SpecValue> pixels;
        for (std::int32_t p : c.pixels) pixels.push_back(SpecInt(p));
        AddAttributeValues(object, "Pixmap", std::move(pixels));
        AddAttribute(object, "PixmapX", SpecReal(1.5));
        AddAttribute(object, "Comment", SpecText("for tables"));
        Kit_SmartPtr<Kit_material> material = Kit_material::Create();
        EXPECT_EQ(g5r_read_material(object.objectId, material), 0);
        EXPECT_EQ(material->name.Utf8(), "Oak");
        ASSERT_TRUE(material->image);
        EXPECT_EQ(material->image->kind, 2);
        EXPECT_EQ(material->image->bytes.size(), c.fileBytes);
        EXPECT_EQ(material->image->pixmapX, 1.5);
        ASSERT_TRUE(material->rendering);
        // The comment is not a field of the material: it is kept as a parameter of its rendering.
        EXPECT_EQ(ParamText(material->rendering->params, "comment"), "for tables");
    }
}

TEST_F(MaterialsTest, PositionedDataAndTheLinkedMaterial)
{
    struct Case {
        const char* what;
        std::vector<g5r_SpecValue> inheritance;  // empty: no attribute
        const char* expected;
    };
    // Three outcomes for "Inheritance": 1 selects a text, 3 is outside the choices and leaves no
    // parameter, and a text value falls back to the propagating default.
    std::vector<Case> cases;
    cases.push_back({"kept", {}, "<none>"});
    cases.back().inheritance.push_back(SpecInt(1));
    cases.back().expected = "No propagation of material towards children";
    cases.push_back({"outside the choices", {}, "<none>"});
    cases.back().inheritance.push_back(SpecInt(3));
    cases.push_back({"not an integer", {}, "Propagates material towards children"});
    cases.back().inheritance.push_back(SpecText("x"));
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        g5r_SpecObject& oak = Material("Oak");
        g5r_SpecObject& positioned = store.Add();
        AddAttributeValues(positioned, "Inheritance", std::move(c.inheritance));
        AddAttribute(positioned, "AsLink", SpecInt(0));
        std::vector<g5r_SpecValue> matrix;
        // Each value equals its index, so a number found in the placement tells which matrix entry
        // it came from.
        for (int i = 0; i < 12; ++i) matrix.push_back(SpecReal(i));
        AddAttributeValues(positioned, "Matrix", std::move(matrix));
        g5r_SpecReference reference;
        reference.objectNumber = oak.objectId;
        AddAttributeValues(positioned, "MaterialLink", {});
        positioned.attributes.back()->values.push_back(g5r_SpecValue::Reference(reference));
        // Marks the attribute itself as a reference as well. LinkingTo leaves the kind as
        // AddAttributeValues made it, and the link has to be followed in both forms.
        positioned.attributes.back()->kind = g5r_kValueReference;
        // A chain that comes back to itself is followed once.
        AddAttribute(positioned, "PositionedMaterialLink", SpecLink(positioned));

        Kit_SmartPtr<Kit_material> material = Kit_material::Create();
        EXPECT_EQ(g5r_read_positioned_material(positioned.objectId, material), 0);
        ASSERT_TRUE(material->positioned);
        EXPECT_EQ(ParamText(material->positioned->params, "inheritance"), c.expected);
        EXPECT_EQ(ParamText(material->positioned->params, "as link to file"), "0");
        // The origin's x is the tenth matrix value, index 9, so the translation comes after the
        // nine values of the axes.
        EXPECT_EQ(material->positioned->placement->GetOrigin().x, 9.0);
        // Not linked to a file: the linked material is read into this one.
        EXPECT_EQ(material->name.Utf8(), "Oak");
    }
}

TEST_F(MaterialsTest, ExtensionsGiveTheElementAndMapsNeverInsertOnSearch)
{
    g5r_SpecObject& oak = Material("Oak");
    g5r_SpecObject& positioned = LinkingTo(oak);
    g5r_SpecObject& extension = store.Add();
    AddAttribute(extension, "ListOfExtensions", SpecLink(positioned));
    // The element is the last entry of the reference list; the id list
    // (where the extension sits in the material stream) names another.
    rivu_test::SetOwners(extension, {3, 28});
    for (const std::int32_t number : {3, 17}) {
        g5r_SpecReference reference;
        reference.objectNumber = number;
        extension.references.push_back(reference);
    }
    Kit_SmartPtr<Kit_material> material = Kit_material::Create();
    // Starts at a value that is neither expected result, so both 17 and -1 must have been written
    // by the reads.
    int element = 0;
    EXPECT_EQ(g5r_read_material_extensions(&extension, element, material), 0);
    EXPECT_EQ(element, 17);
    EXPECT_EQ(material->name.Utf8(), "Oak");

    // Without references the extension names no element.
    g5r_SpecObject& bare = store.Add();
    // The same variables are passed again on purpose: the 17 from the first read must be
    // overwritten, not left standing.
    EXPECT_EQ(g5r_read_material_extensions(&bare, element, material), 0);
    EXPECT_EQ(element, -1);

    EXPECT_FALSE(g5r_material_map_find(17));  // no map
    g5r_properties_state().materialMap = std::make_unique<g5r_MaterialMap>();
    (*g5r_properties_state().materialMap)[17] = material;
    // Compares addresses: the map hands back the very object stored, not a copy.
    EXPECT_EQ(g5r_material_map_find(17).get(), material.get());
    EXPECT_FALSE(g5r_material_map_find(18));
    // The failed search for 18 must not have added an entry, as operator[] on a map would.
    EXPECT_EQ(g5r_material_map_get()->size(), 1u);
    // The local smart pointer still holds the material, so it can be looked at after the map is
    // gone.
    g5r_materials_free();
    EXPECT_EQ(g5r_material_map_get(), nullptr);
    EXPECT_FALSE(material->positioned);  // its owned records went with the map
}

TEST_F(MaterialsTest, LibraryFamiliesKeepOnlyThoseWithMaterials)
{
    g5r_SpecObject& root = store.AddWithId(2);
    AddAttribute(root, "CurrentTabPage", SpecInt(2));
    std::vector<g5r_SpecValue> families;
    // One family with a label, one without materials and one without a label. The middle one is
    // dropped, so the third becomes families[1] in the library.
    const std::vector<std::pair<const char*, int>> plan = {{"Wood", 3}, {"Empty", 0}, {nullptr, 2}};
    for (const auto& [label, count] : plan) {
        g5r_SpecObject& family = store.Add();
        if (label != nullptr) AddAttribute(family, "Label", SpecText(label));
        std::vector<g5r_SpecValue> materials;
        for (int i = 0; i < count; ++i)
            materials.push_back(SpecLink(Material(("M" + std::to_string(i)).c_str())));
        AddAttributeValues(family, "MaterialList", std::move(materials));
        families.push_back(SpecLink(family));
    }
    // Added last because the list is moved into the attribute and must be complete by then.
    AddAttributeValues(root, "FamilyList", std::move(families));

    Kit_MaterialLibrary library;
    EXPECT_EQ(g5r_read_material_families(&root, library), 0);
    ASSERT_EQ(library.params.size(), 1u);
    EXPECT_EQ(ParamText(library.params, "CurrentTabPage"), "2");
    ASSERT_EQ(library.families.size(), 2u);
    ASSERT_EQ(library.families[0].size(), 3u);
    ASSERT_EQ(library.families[1].size(), 2u);
    // Materials keep the order of the list: index 2 is the third one made, "M2".
    const Kit_SmartPtr<Kit_material>& first = library.families[0].at(2);
    EXPECT_EQ(first->name.Utf8(), "M2");
    // The family's label reaches each material as the "type" of its positioned data.
    EXPECT_EQ(ParamText(first->positioned->params, "type"), "Wood");
    // A family without a label marks its materials with an empty parameter.
    const auto& unnamed = library.families[1].at(0)->positioned->params;
    // Checked directly, since ParamText would call front() on a parameter without values.
    ASSERT_EQ(unnamed.size(), 1u);
    EXPECT_TRUE(unnamed[0].values.empty());
}

// A document's materials by the version of the spec stream current before
// the read: none kept before version 12, a map from 12 on.
TEST_F(MaterialsTest, TheDocumentsMaterialsByVersion)
{
    g5r_SpecObject& oak = Material("Oak");
    g5r_SpecObject& positioned = LinkingTo(oak);
    g5r_SpecObject& extension = store.Add();
    SetName(extension, "CATSpecXMan");
    AddAttribute(extension, "ListOfExtensions", SpecLink(positioned));
    g5r_SpecReference element;
    element.objectNumber = 7;
    // The last reference is the element, so 7 becomes the key under which the map holds the
    // material.
    extension.references.push_back(element);
    // g5r_read_part_materials takes no arguments, so the objects have to be in place as a stream
    // before the loop calls it.
    properties_test::StoreAsStream(store, 80);
    struct Case {
        std::int32_t version;
        bool map;
    };
    // 11 and 12 sit on either side of the limit. A version of -1 counts as below it and gives no
    // map.
    for (const Case c : {Case{11, false}, Case{-1, false}, Case{12, true}, Case{30, true}}) {
        SCOPED_TRACE(c.version);
        // Without this the map built for version 12 would still be there for 30, and the check
        // could pass without a new read.
        g5r_properties_state().reset();
        store.SetVersion(c.version);
        EXPECT_EQ(g5r_read_part_materials(), 0);
        // An assertion that stops the test, because the lookup below dereferences what it finds.
        ASSERT_EQ(g5r_material_map_get() != nullptr, c.map);
        if (c.map) {
            EXPECT_EQ(g5r_material_map_find(7)->name.Utf8(), "Oak");
        }
    }
    // TearDown resets only the properties state, so the current container is cleared here, before
    // the store goes away.
    g5r_container_set_current(nullptr);
}

}  // namespace

namespace {

// The material of the node under the feature tree's cursor: found by the
// node's spec object id in the part map, never renamed.
TEST_F(MaterialsTest, MaterialOfTheCurrentNode)
{
    Kit_SmartPtr<Kit_material> steel = Kit_material::Create();
    steel->name = Kit_string("Steel");
    Kit_SmartPtr<Kit_material> unnamed = Kit_material::Create();
    g5r_properties_state().materialMap = std::make_unique<g5r_MaterialMap>();
    (*g5r_properties_state().materialMap)[17] = steel;
    (*g5r_properties_state().materialMap)[18] = unnamed;
    // The test owns the node and deletes it at the end, while the tree object only wraps it for
    // the cursor.
    auto* node = new g5r_TreeNode();
    g5r_FeatureTree element(node);
    g5r_current_feature_node() = nullptr;
    // The map is already filled, so the empty result comes from the missing cursor alone.
    EXPECT_FALSE(g5r_cur_node_get_material());  // no cursor
    g5r_current_feature_node() = &element;
    struct Case {
        int id;
        Kit_material* expected;
    };
    // 18 is in the map but its material has no name, and gives nothing, just like 19, which is not
    // in the map, and -1.
    for (const Case& c :
         {Case{17, steel.get()}, Case{18, nullptr}, Case{19, nullptr}, Case{-1, nullptr}}) {
        SCOPED_TRACE(c.id);
        node->specObject = c.id;
        // Starts with another text so that the name written on success can be told from one left
        // alone.
        Kit_string shown("old");
        EXPECT_EQ(g5r_cur_node_get_material(&shown).get(), c.expected);
        if (c.expected != nullptr) {
            EXPECT_EQ(shown.Utf8(), "Steel");
        }
    }
    // The name was copied out to the caller's string; the material keeps its own.
    EXPECT_EQ(steel->name.Utf8(), "Steel");
    // The cursor points at a local variable and TearDown does not reset it, so it must be cleared
    // before the test returns.
    g5r_current_feature_node() = nullptr;
    delete node;
}

}  // namespace
