// Materials own everything their records reach: each release empties one
// record whatever it holds (null pattern slots included), a released record
// can be released again or refilled, and the material frees the rest.
#include "kit/model/kit_material.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Builds materials with every owned record filled and drives the four static release functions
// through one table, so the same checks run for each kind of record. Param and SomeParams feed
// Pattern and FullMaterial, while ReleaseCases pairs each release with a test for emptiness and a
// way to strip the tables first. A release empties a record but leaves it allocated, and the
// checks rely on this when they go on dereferencing it. ReleaseOwned is the call that drops the
// records themselves.
g5r_MaterialParam Param(const char* name, std::vector<Kit_Val> values)
{
    g5r_MaterialParam param;
    param.name = name;
    param.values = std::move(values);
    return param;
}

std::vector<g5r_MaterialParam> SomeParams()
{
    return {Param("Shininess", {Kit_Val(0.5)}),
            Param("Color", {Kit_Val(Kit_RGB(10, 20, 30, 0)), Kit_Val(Kit_string("rgb"))}),
            Param("Density", {Kit_Val(7.8), Kit_Val(Kit_string("DENSITY"))})};
}

// Each call makes a new pattern with an image record and a parameter list of its own; the caller
// owns it until it is moved into a pattern set.
std::unique_ptr<g5r_MaterialPattern> Pattern(const char* name)
{
    auto pattern = std::make_unique<g5r_MaterialPattern>();
    pattern->name = name;
    pattern->file_name = "motif.bmp";
    pattern->image = std::make_unique<Kit_ImageRecord>();
    pattern->image->bytes.push_back('B');
    pattern->params = SomeParams();
    return pattern;
}

// A material with every owned record present and filled.
Kit_SmartPtr<Kit_material> FullMaterial()
{
    Kit_SmartPtr<Kit_material> material = Kit_material::Create();
    material->name = "Steel";
    material->texture_file = "steel.jpg";
    material->image = std::make_unique<Kit_ImageRecord>();
    for (char c : {'B', 'M'}) material->image->bytes.push_back(c);
    // The loop runs over the addresses of the three members, so assigning through set fills the
    // material itself and not a copy of a pointer.
    for (auto* set : {&material->rendering, &material->analysis, &material->composites}) {
        *set = std::make_unique<g5r_MaterialParamSet>();
        (*set)->name = "Set";
        (*set)->params = SomeParams();
    }
    material->patterns = std::make_unique<g5r_MaterialPatternSet>();
    material->patterns->name = "Drafting";
    material->patterns->patterns.push_back(Pattern("Hatching"));
    // The empty slot sits between two real patterns, so a release that walks the list has to get
    // past it to reach "Dotting".
    material->patterns->patterns.push_back(nullptr);
    material->patterns->patterns.push_back(Pattern("Dotting"));
    material->patterns->params = SomeParams();
    material->positioned = std::make_unique<g5r_PositionedMaterialData>();
    material->positioned->name = "Applied";
    material->positioned->params = SomeParams();
    return material;
}

// One kind of owned record: how it is released and whether it is empty.
struct ReleaseCase {
    const char* name;
    std::function<void(Kit_material&)> release;
    // Dereferences the record, so it may be called only while the material still holds it, not
    // after ReleaseOwned.
    std::function<bool(const Kit_material&)> emptied;
    std::function<void(Kit_material&)> emptyTables;  // keeps only the name
};

// A released set has a null name as well as no parameters; clearing the list alone does not pass.
bool EmptySet(const g5r_MaterialParamSet& set) { return set.name.IsNull() && set.params.empty(); }

std::vector<ReleaseCase> ReleaseCases()
{
    return {
        {"ParameterTable",
         [](Kit_material& m) { Kit_material::free_param_table(m.rendering.get()); },
         [](const Kit_material& m) { return EmptySet(*m.rendering); },
         [](Kit_material& m) { m.rendering->params.clear(); }},
        {"ValueTable", [](Kit_material& m) { Kit_material::free_value_table(m.analysis.get()); },
         [](const Kit_material& m) { return EmptySet(*m.analysis); },
         [](Kit_material& m) { m.analysis->params.clear(); }},
        {"OwnedObjectRecord",
         [](Kit_material& m) { Kit_material::free_owned_table(m.positioned.get()); },
         [](const Kit_material& m) {
             // FullMaterial sets no placement, so for that member the check only shows that it is
             // null after the release.
             return m.positioned->name.IsNull() && m.positioned->params.empty() &&
                    m.positioned->placement.IsNull();
         },
         [](Kit_material& m) { m.positioned->params.clear(); }},
        {"CompositesData",
         [](Kit_material& m) { Kit_material::free_composites_data(m.patterns.get()); },
         [](const Kit_material& m) {
             // The pattern list must have no slots left at all: a list that still held null
             // entries would not count as empty.
             return m.patterns->name.IsNull() && m.patterns->patterns.empty() &&
                    m.patterns->params.empty();
         },
         [](Kit_material& m) {
             // Both tables go here, the patterns and the set's own parameters, which leaves the
             // name as the one thing for the release to clear.
             m.patterns->patterns.clear();
             m.patterns->params.clear();
         }},
    };
}

TEST(KitMaterialTest, EachReleaseEmptiesItsRecordWhateverItHolds)
{
    for (const ReleaseCase& c : ReleaseCases()) {
        SCOPED_TRACE(c.name);
        // Full tables (with a null pattern slot among the patterns).
        Kit_SmartPtr<Kit_material> full = FullMaterial();
        // Works on a raw pointer taken from the material's owner, so the record can be emptied but
        // the material keeps pointing at it.
        c.release(*full);
        EXPECT_TRUE(c.emptied(*full));
        // A second release of the emptied record frees nothing twice.
        c.release(*full);
        EXPECT_TRUE(c.emptied(*full));
        // Only a name: the name is all that goes.
        Kit_SmartPtr<Kit_material> named = FullMaterial();
        // Has to run before the release: the point is a record whose tables are already empty
        // while its name is still set.
        c.emptyTables(*named);
        c.release(*named);
        EXPECT_TRUE(c.emptied(*named));
        // The other records and the material's own data are untouched.
        EXPECT_EQ(full->name, Kit_string("Steel"));
        EXPECT_EQ(full->image->bytes.size(), 2u);
        // None of the four cases releases composites, so its three parameters from SomeParams must
        // be there in every round.
        EXPECT_EQ(full->composites->params.size(), 3u);
    }
    // A missing record is ignored.
    Kit_material::free_param_table(nullptr);
    Kit_material::free_value_table(nullptr);
    Kit_material::free_owned_table(nullptr);
    Kit_material::free_composites_data(nullptr);
}

TEST(KitMaterialTest, ReleasedRecordsCanBeFilledAgain)
{
    Kit_SmartPtr<Kit_material> material = FullMaterial();
    Kit_material::free_composites_data(material->patterns.get());
    material->patterns->patterns.push_back(Pattern("Coloring"));
    material->patterns->name = "Drafting";
    // One and not four: the three slots from FullMaterial, the null one included, went with the
    // release.
    EXPECT_EQ(material->patterns->patterns.size(), 1u);
    Kit_material::free_param_table(material->rendering.get());
    material->rendering->params.push_back(Param("Luminosity", {Kit_Val(1.0)}));
    // Index 0 shows that the three earlier parameters are gone; had they stayed, "Luminosity"
    // would be found at index 3.
    EXPECT_EQ(g5r_material_param_find(material->rendering->params, Kit_string("Luminosity")), 0);
}

TEST(KitMaterialTest, ReleaseOwnedKeepsTheMaterialForItsOtherHolders)
{
    Kit_SmartPtr<Kit_material> material = FullMaterial();
    // A second reference through the base class, so the material is held from two sides while its
    // records are released.
    Kit_SmartPtr<Kit_Object> holder(material);  // as a mesh or a node keeps it
    material->ReleaseOwned();
    // All six record pointers must be null, whereas the name and the texture file below are plain
    // members and keep their values.
    EXPECT_FALSE(material->image || material->patterns || material->rendering ||
                 material->analysis || material->composites || material->positioned);
    EXPECT_EQ(material->name, Kit_string("Steel"));
    EXPECT_EQ(material->texture_file, Kit_string("steel.jpg"));
    // Casting the base pointer back gives the same address, so the other holder still sees a live
    // material of the right class.
    EXPECT_EQ(Kit_material::CheckedCast(holder.get()), material.get());
    // By now every record pointer is null, and a second call has to cope with that.
    material->ReleaseOwned();
}

TEST(KitMaterialTest, ParametersAreFoundByExactNameFirstMatchFirst)
{
    // "type" stands at index 0 and again at index 2, with "Type" between them. A search for "type"
    // must stop at 0, and "Type" must give 1, which a search that ignored case would not do.
    const std::vector<g5r_MaterialParam> params = {Param("type", {Kit_Val(Kit_string("Metal"))}),
                                                   Param("Type", {}),
                                                   Param("type", {Kit_Val(Kit_string("Wood"))})};
    struct Case {
        const char* name;
        int index;
    };
    for (const Case& c : {Case{"type", 0}, Case{"Type", 1}, Case{"TYPE", -1}, Case{"", -1}}) {
        EXPECT_EQ(g5r_material_param_find(params, Kit_string(c.name)), c.index) << c.name;
    }
    // An empty list gives the same -1 as a name that is not there.
    EXPECT_EQ(g5r_material_param_find({}, Kit_string("type")), -1);
}

}  // namespace
