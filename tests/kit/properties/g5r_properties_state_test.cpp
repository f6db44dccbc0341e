// The process-wide material library: replaced and released through its
// smart pointer, with the materials living on in whoever else holds them.
#include "kit/properties/g5r_properties_state.h"

#include <gtest/gtest.h>

namespace {

class MaterialLibraryStateTest : public ::testing::Test {
protected:
    void TearDown() override { g5r_properties_state().reset(); }
};

Kit_SmartPtr<Kit_MaterialLibrary> LibraryWith(const Kit_SmartPtr<Kit_material>& material)
{
    Kit_SmartPtr<Kit_MaterialLibrary> library = Kit_MaterialLibrary::Create();
    library->families.emplace_back();
    library->families.back()[0] = material;
    return library;
}

TEST_F(MaterialLibraryStateTest, SetReplacesAndReleasesWhileHoldersKeepTheirMaterials)
{
    EXPECT_TRUE(g5r_material_library_get().IsNull());
    Kit_SmartPtr<Kit_material> kept = Kit_material::Create();
    kept->name = "Oak";
    g5r_material_library_set(LibraryWith(kept));
    Kit_SmartPtr<Kit_MaterialLibrary> first = g5r_material_library_get();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetRefCount(), 2);  // the state and this copy

    // A new library replaces the first; the first lives on only here.
    g5r_material_library_set(LibraryWith(Kit_material::Create()));
    EXPECT_NE(g5r_material_library_get().get(), first.get());
    EXPECT_EQ(first->GetRefCount(), 1);
    first.Clear();

    // Releasing the library leaves the material to its other holder.
    g5r_material_library_set(Kit_SmartPtr<Kit_MaterialLibrary>());
    EXPECT_TRUE(g5r_material_library_get().IsNull());
    EXPECT_EQ(kept->name, Kit_string("Oak"));

    g5r_material_library_set(LibraryWith(kept));
    g5r_properties_state().reset();
    EXPECT_TRUE(g5r_material_library_get().IsNull());
    EXPECT_EQ(kept->GetRefCount(), 1);
}

}  // namespace
