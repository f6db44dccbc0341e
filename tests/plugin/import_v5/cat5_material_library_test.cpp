// A material library document brings nothing the host takes: its import
// says what the library holds instead of refusing the file as no V5 one.
#include "plugin/import_v5/cat5_material_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit/model/kit_component.h"
#include "plugin/import_v5/cat5_import_driver.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/support/corpus.h"

namespace {

class MaterialLibraryImport : public ImportTest {};

TEST_F(MaterialLibraryImport, TheLibraryIsToldNotImported)
{
    // Just the last extension decides, and lower case is accepted: a name ending in .CATPart fails
    // although it contains .CATMaterial, and a bare CATMaterial has no extension at all.
    EXPECT_TRUE(cat5_IsMaterialLibrary("/a/Shop.catmaterial"));
    EXPECT_FALSE(cat5_IsMaterialLibrary("/a/Shop.CATMaterial.CATPart"));
    EXPECT_FALSE(cat5_IsMaterialLibrary("CATMaterial"));
    // A null component must give zero counts, not a crash.
    EXPECT_EQ(cat5_MaterialLibrarySummary(Kit_SmartPtr<Kit_Component>()),
              "a material library of 0 families, 0 materials");

    // Each match overwrites the one before, so the last library listed is the one imported.
    std::filesystem::path found;
    for (const std::string& directory : rivu_test::CorpusDirectories())
        for (const auto& file : rivu_test::CorpusFiles(directory, {".catmaterial"})) found = file;
    if (found.empty()) GTEST_SKIP() << "no material library in the corpus";
    cat5_ResetImportState();
    EXPECT_EQ(cat5_ImportFile(found.string(), 0), -3);
    const std::string said = cat5_LastOpenError();
    // Searching backwards from position 0 matches just at the start, so the counts must open the
    // message, here in the singular.
    EXPECT_EQ(said.rfind("a material library of 1 family, 1 material: ", 0), 0u) << said;
    EXPECT_NE(said.find("the import hands materials to no host entity"), std::string::npos);
    EXPECT_TRUE(mc_IsDataBaseEmpty());
}

}  // namespace
