// A material library becomes a container per document, a prototype and a
// container per family and a prototype per material; each material is
// filed by its own "type", and a library that was never loaded is a failed
// read that leaves only an unattached container.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/base/kit_preview.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_material.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "tests/kit/v5_reader/v5_session_fixture.h"
#include "tests/support/corpus.h"
#include "tests/support/v5_part_writer.h"

namespace {

using v5_reader_test::IntAttribute;

const char kPath[] = "/libraries/Shop.CATMaterial";

g5r_MaterialParam Param(const char* name, std::vector<Kit_Val> values)
{
    g5r_MaterialParam param;
    param.name = name;
    param.values = std::move(values);
    return param;
}

// A library material: its family label as "type" (none for null) after a
// parameter of its own, and its picture when given.
Kit_SmartPtr<Kit_material> Material(const char* name, const char* type,
                                    const std::string& picture = "", int kind = 2)
{
    Kit_SmartPtr<Kit_material> material = Kit_material::Create();
    material->name = name;
    material->positioned = std::make_unique<g5r_PositionedMaterialData>();
    material->positioned->params.push_back(Param("inheritance", {Kit_Val(1)}));
    if (type != nullptr)
        material->positioned->params.push_back(Param("Type", {Kit_Val(Kit_string(type))}));
    if (!picture.empty() || kind == 0) {
        material->image = std::make_unique<Kit_ImageRecord>();
        for (char c : picture) material->image->bytes.push_back(c);
        material->image->kind = kind;
    }
    return material;
}

class MaterialLibraryReadingTest : public v5_reader_test::V5SessionTest {
protected:
    void SetUp() override
    {
        V5SessionTest::SetUp();
        document = Kit_MainDoc::Create();
        library = Kit_MaterialLibrary::Create();
    }
    void TearDown() override
    {
        g5r_properties_state().reset();
        V5SessionTest::TearDown();
    }

    // Loads the library and reads it; the root component, null when none.
    Kit_SmartPtr<Kit_Component> Read(int expected = 0)
    {
        g5r_material_library_set(library);
        Kit_SmartPtr<Kit_Component> root;
        EXPECT_EQ(g5r_catia_v5_reader()->ReadMaterialLibrary(Kit_string(kPath), document, root,
                                                             Kit_string("R21"), preview),
                  expected);
        return root;
    }

    // Child names of a component, in order.
    static std::vector<std::string> Names(const Kit_Component& component)
    {
        std::vector<std::string> names;
        for (int i = 0; i < component.GetNumChildren(); ++i)
            names.push_back(component.GetChild(i)->GetName().Utf8());
        return names;
    }

    // The materials' prototypes of family i of the root.
    static Kit_SmartPtr<Kit_Component> FamilyContainer(const Kit_Component& root, int i)
    {
        Kit_SmartPtr<Kit_Component> family = root.GetChild(i);
        if (!family || family->GetNumChildren() != 1) return {};
        return family->GetChild(0);
    }

    Kit_SmartPtr<Kit_MaterialLibrary> library;
    Kit_SmartPtr<Kit_Preview> preview = Kit_Preview::create("doc", 3);
};

TEST_F(MaterialLibraryReadingTest, FamiliesAndMaterialsBecomeComponents)
{
    library->params.push_back(Param("CurrentTabPage", {Kit_Val(1)}));
    const Kit_SmartPtr<Kit_material> steel = Material("Steel", "Metal", "BM\x01\x02", 2);
    library->families.push_back({{0, steel},
                                 {2, Material("Lead", "Metal", "", 0)},  // empty picture
                                 {1, Material("Iron", "Metal")}});
    // Materials come in key order, whatever order they were stored in.
    library->families.push_back({{5, Material("Pine", "Wood")}, {3, Material("Oak", "Wood")}});

    Kit_SmartPtr<Kit_Component> root = Read();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetKind(), kitComponentContainer);
    EXPECT_EQ(root->GetName().Utf8(), "Shop");
    ASSERT_EQ(Names(*root), (std::vector<std::string>{"Metal", "Wood"}));

    for (int i = 0; i < 2; ++i) {
        Kit_SmartPtr<Kit_Component> family = root->GetChild(i);
        EXPECT_EQ(family->GetKind(), kitComponentPrototype);
        EXPECT_EQ(IntAttribute(*family, "CurrentTabPage"), 1);
        EXPECT_EQ(family->GetFileRelease(), Kit_string("R21"));
        EXPECT_EQ(family->GetPreview().get(), preview.get());
        ASSERT_TRUE(FamilyContainer(*root, i));
        EXPECT_EQ(FamilyContainer(*root, i)->GetKind(), kitComponentContainer);
        EXPECT_EQ(FamilyContainer(*root, i)->GetName(), family->GetName());
    }
    const Kit_SmartPtr<Kit_Component> metals = FamilyContainer(*root, 0);
    EXPECT_EQ(Names(*metals), (std::vector<std::string>{"Steel", "Iron", "Lead"}));
    EXPECT_EQ(Names(*FamilyContainer(*root, 1)), (std::vector<std::string>{"Oak", "Pine"}));

    // The material is the prototype's info object; its picture a copy.
    Kit_SmartPtr<Kit_Component> steelPrototype = metals->GetChild(0);
    EXPECT_EQ(steelPrototype->GetKind(), kitComponentPrototype);
    EXPECT_EQ(steelPrototype->GetInfo()->GetAttachedObject().get(), steel.get());
    Kit_SmartPtr<Kit_Preview> picture = steelPrototype->GetPreview();
    ASSERT_TRUE(picture);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(picture->GetBytes()), 4), "BM\x01\x02");
    EXPECT_EQ(picture->GetKind(), 2);
    EXPECT_NE(static_cast<const void*>(picture->GetBytes()), steel->image->bytes.data());
    // No picture, or an empty one: no preview.
    EXPECT_FALSE(metals->GetChild(1)->GetPreview());
    EXPECT_FALSE(metals->GetChild(2)->GetPreview());

    // Every component names the document, is the V5 reader's and unplaced.
    for (int id = 1; id < document->GetNumComponents(); ++id) {
        const Kit_SmartPtr<Kit_Component> read = document->GetComponent(id);
        EXPECT_EQ(read->GetFullPathName(), Kit_string(kPath));
        EXPECT_EQ(read->GetReaderSlot(), g5r_kV5ReaderSlot);
        EXPECT_TRUE(read->GetTransfo().IsIdentity());
    }
}

TEST_F(MaterialLibraryReadingTest, CurrentFamilyIsTheFirstTabPageOtherThanMinusOne)
{
    struct Case {
        const char* name;
        std::vector<g5r_MaterialParam> params;
        int current;
    };
    const std::vector<Case> cases = {
        {"None", {Param("Comment", {Kit_Val(Kit_string("x"))})}, -1},
        {"AnyCase", {Param("CURRENTTABPAGE", {Kit_Val(3)})}, 3},
        {"EmptyOneSkipped",
         {Param("CurrentTabPage", {}), Param("CurrentTabPage", {Kit_Val(2)})},
         2},
        {"MinusOneGoesOn",
         {Param("CurrentTabPage", {Kit_Val(-1)}), Param("currenttabpage", {Kit_Val(4)})},
         4},
        {"FirstValueKept",
         {Param("CurrentTabPage", {Kit_Val(5)}), Param("CurrentTabPage", {Kit_Val(6)})},
         5},
        {"NotAnInteger", {Param("CurrentTabPage", {Kit_Val(Kit_string("2"))})}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        library = Kit_MaterialLibrary::Create();
        library->params = c.params;
        library->families.push_back({{0, Material("Steel", "Metal")}});
        library->families.push_back({{0, Material("Oak", "Wood")}});
        Kit_SmartPtr<Kit_Component> root = Read();
        ASSERT_TRUE(root);
        ASSERT_EQ(root->GetNumChildren(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(IntAttribute(*root->GetChild(i), "CurrentTabPage"), c.current);
    }
}

// The families and materials under a root, as "Family[Material,...]".
std::string Describe(const Kit_Component& root)
{
    std::string text;
    for (int i = 0; i < root.GetNumChildren(); ++i) {
        Kit_SmartPtr<Kit_Component> family = root.GetChild(i);
        text += family->GetName().Utf8() + "[";
        Kit_SmartPtr<Kit_Component> materials = family->GetChild(0);
        for (int j = 0; materials && j < materials->GetNumChildren(); ++j)
            text += (j > 0 ? "," : "") + materials->GetChild(j)->GetName().Utf8();
        text += "]";
    }
    return text;
}

// Each material is filed by its own type: one without a type is left out,
// even after a material of its family that had one.
TEST_F(MaterialLibraryReadingTest, MaterialsWithoutTypeAreLeftOut)
{
    Kit_SmartPtr<Kit_material> bare = Kit_material::Create();
    bare->name = "Bare";  // no properties at all
    struct Case {
        const char* name;
        Kit_MaterialLibrary::Family family;
        const char* tree;
        int materials;  // prototypes made for materials
    };
    const std::vector<Case> cases = {
        {"NoTypeAnywhere",
         {{0, Material("Slag", nullptr)}, {1, bare}, {2, Material("Blank", "")}},
         "",
         0},
        {"LaterWithoutType",
         {{0, Material("Steel", "Metal")},
          {1, Material("Slag", nullptr)},
          {2, Material("Iron", "Metal")}},
         "Metal[Steel,Iron]",
         2},
        {"FirstWithoutType",
         {{0, Material("Slag", nullptr)}, {1, bare}, {2, Material("Iron", "Metal")}},
         "Metal[Iron]",
         1},
        {"NullSlot", {{0, nullptr}, {1, Material("Oak", "Wood")}}, "Wood[Oak]", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document = Kit_MainDoc::Create();
        library = Kit_MaterialLibrary::Create();
        library->families.push_back(c.family);
        Kit_SmartPtr<Kit_Component> root = Read();
        ASSERT_TRUE(root);
        EXPECT_EQ(Describe(*root), c.tree);
        // The null entry, the root, a family's two components, its materials.
        const int families = std::string(c.tree).empty() ? 0 : 1;
        EXPECT_EQ(document->GetNumComponents(), 2 + 2 * families + c.materials);
    }
}

TEST_F(MaterialLibraryReadingTest, NoLibraryLeavesAnUnattachedContainer)
{
    library = Kit_SmartPtr<Kit_MaterialLibrary>();
    Kit_SmartPtr<Kit_Component> root = Read(kitErrorNullPointer);
    EXPECT_FALSE(root);
    ASSERT_EQ(document->GetNumComponents(), 2);
    const Kit_SmartPtr<Kit_Component> container = document->GetComponent(1);
    EXPECT_EQ(container->GetKind(), kitComponentContainer);
    EXPECT_EQ(container->GetName().Utf8(), "Shop");
    EXPECT_EQ(container->GetNumChildren(), 0);
    EXPECT_FALSE(document->GetRootComponent());
}

// Opening a .CATMaterial document reads the loaded library into the tree;
// without one the open fails instead of giving an empty document.
TEST_F(MaterialLibraryReadingTest, OpeningALibraryDocument)
{
    rivu_test::V5PartSpec spec = rivu_test::CubePart();
    spec.typeName = "CATMaterial";
    const std::string path = folder.Write("Shop.CATMaterial", rivu_test::WriteV5Part(spec));

    library->families.push_back({{0, Material("Steel", "Metal")}});
    g5r_material_library_set(library);
    ASSERT_EQ(api->OpenDocument(Kit_string(path.c_str()), document), kitNoError);
    ASSERT_TRUE(document);
    Kit_SmartPtr<Kit_Component> root = document->GetRootComponent();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetKind(), kitComponentContainer);
    EXPECT_EQ(Describe(*root), "Metal[Steel]");
    EXPECT_EQ(IntAttribute(*root, "V5IsRoot"), 0);
    EXPECT_EQ(root->GetChild(0)->GetFileRelease(), Kit_string(""));
    api->EndDocument(document);
    // The end of the read releases the library.
    EXPECT_FALSE(g5r_material_library_get());

    Kit_SmartPtr<Kit_MainDoc> again;
    EXPECT_EQ(api->OpenDocument(Kit_string(path.c_str()), again), kitErrorNullPointer);
    EXPECT_FALSE(again);
    api->EndDocument(again);
}

// A real library document: its library is read from the document itself
// before the tree is made of it (nothing was loaded beforehand).
TEST_F(MaterialLibraryReadingTest, ARealLibraryIsReadFromItsOwnDocument)
{
    std::filesystem::path found;
    for (const std::string& directory : rivu_test::CorpusDirectories())
        for (const auto& file : rivu_test::CorpusFiles(directory, {".catmaterial"})) found = file;
    if (found.empty()) GTEST_SKIP() << "no material library in the corpus";
    ASSERT_FALSE(g5r_material_library_get());
    ASSERT_EQ(api->OpenDocument(Kit_string(found.string().c_str()), document), kitNoError);
    ASSERT_TRUE(document);
    const Kit_SmartPtr<Kit_Component> root = document->GetRootComponent();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetKind(), kitComponentContainer);
    ASSERT_GE(root->GetNumChildren(), 1);
    const Kit_SmartPtr<Kit_Component> family = root->GetChild(0);
    ASSERT_TRUE(family && family->GetNumChildren() == 1);
    EXPECT_GE(family->GetChild(0)->GetNumChildren(), 1);
    api->EndDocument(document);
}

}  // namespace
