// The end of a document: every per-document global goes, the two
// process-wide paths stay until the reader frees its paths.
#include "kit/v5_reader/g5r_read_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_entry_list.h"
#include "kit/model/kit_kinematic.h"
#include "kit/model/kit_material.h"
#include "kit/model/kit_model_state.h"
#include "kit/model/kit_reading_session.h"
#include "kit/properties/g5r_materials.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/properties/kit_material_library.h"
#include "kit/product/g5r_product_tree_queries.h"
#include "kit/product/g5r_v5_component.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_doc_paths.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/spec_objects_builder.h"
#include "tests/support/v5_container_writer.h"
#include "tests/support/v5_temp_file.h"

namespace {

TEST(ReadSessionTest, DocumentEndFreesTheGlobalsAndKeepsThePaths)
{
    g5r_read_session_reset();
    rivu_test::SpecObjectStore store;
    g5r_container_set_current(g5r_container_new(2));
    g5r_doc_context_create();
    g5r_doc_set_cgm_reader(std::make_unique<g5r_CgmReader>());
    g5r_cgm_state().shownKeys = {4, 5};
    g5r_input_path_create() = "a.CATPart";
    g5r_asm_path_create() = "b.CATProduct";

    g5r_document_free_globals();
    EXPECT_EQ(g5r_doc_get_file_info(), nullptr);
    EXPECT_EQ(g5r_doc_get_cgm_reader(), nullptr);
    EXPECT_EQ(g5r_current_cgm_reader(), nullptr);
    EXPECT_TRUE(g5r_cgm_state().shownKeys.empty());
    EXPECT_EQ(g5r_container_get_current(), nullptr);
    EXPECT_EQ(g5r_spec_state().current, nullptr);
    ASSERT_NE(g5r_input_path_get(), nullptr);
    ASSERT_NE(g5r_asm_path_get(), nullptr);
    EXPECT_EQ(*g5r_input_path_get(), "a.CATPart");

    g5r_reader_free_paths();
    EXPECT_EQ(g5r_input_path_get(), nullptr);
    EXPECT_EQ(g5r_asm_path_get(), nullptr);
}

// The material maps of a read: the first routine takes the part map, the
// second both; each takes the library; what the materials own goes with them.
TEST(ReadSessionTest, MaterialMapsGoWithWhatTheirMaterialsOwn)
{
    struct Case {
        const char* what;
        void (*release)();
        bool firstLeft, secondLeft;
    } cases[] = {
        {"first map", g5r_session_free_material_maps, false, true},
        {"both maps", g5r_session_free_material_map2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g5r_PropertiesState& state = g5r_properties_state();
        state.reset();
        const Kit_SmartPtr<Kit_material> part = Kit_material::Create();
        part->image = std::make_unique<Kit_ImageRecord>();
        state.materialMap = std::make_unique<g5r_MaterialMap>();
        (*state.materialMap)[4] = part;
        state.materialMap2 = std::make_unique<g5r_MaterialMap>();
        (*state.materialMap2)[5] = Kit_material::Create();
        g5r_material_library_set(Kit_MaterialLibrary::Create());
        c.release();
        EXPECT_FALSE(state.materialMap);
        EXPECT_EQ(static_cast<bool>(state.materialMap2), c.secondLeft);
        EXPECT_FALSE(state.materialLibrary);
        EXPECT_FALSE(part->image);
        state.reset();
    }
    // Nothing to release is no fault.
    g5r_session_free_material_maps();
    g5r_session_free_material_map2();
}

// The end of a document leaves nothing of the read behind.
TEST(ReadSessionTest, DocumentEndCleanupLeavesNothing)
{
    g5r_read_session_reset();
    g5r_doc_context_create();
    g5r_doc_set_cgm_reader(std::make_unique<g5r_CgmReader>());
    g5r_input_path_create() = "a.CATPart";
    kit_set_entry_list(new Kit_NameTable);
    Kit_Kinematic::SetCurrent(Kit_Kinematic::Create());
    std::int32_t kind = 1;
    EXPECT_EQ(g5r_reader_end_document_cleanup(kind), 0);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(g5r_doc_get_cgm_reader(), nullptr);
    EXPECT_EQ(g5r_input_path_get(), nullptr);
    EXPECT_EQ(kit_entry_list(), nullptr);
    EXPECT_TRUE(Kit_Kinematic::GetCurrent().IsNull());
    // Twice is harmless.
    EXPECT_EQ(g5r_reader_end_document_cleanup(kind), 0);
    EXPECT_EQ(g5r_end_document(), 0);
}

// One read opens a file several times (kind, document data, conversion),
// freeing the document's globals in between: the container is parsed once
// for the read, and again in the next one.
TEST(ReadSessionTest, OpensOfOneFileShareItsParseUntilTheSessionEnds)
{
    g5r_read_session_reset();
    const std::int64_t settle = g5r_container_set_parse_settle_time(0);
    const rivu_test::V5Image image = rivu_test::WriteV5Container(
        2, {{"", 1, 0, false, {}, {}}, {"Data", 2, 0, false, {'d', 'a', 't', 'a'}, {}}});
    const rivu_test::ScopedTempFile file(image.bytes, ".CATPart");
    const auto parsesOfAnOpen = [&file] {
        const std::uint64_t before = g5r_container_parses();
        EXPECT_EQ(g5r_doc_file_open(file.Path()), 0);
        EXPECT_EQ(g5r_container_open(g5r_doc_file(), g5r_kOpenFile), 0)
            << g5r_container_last_error();
        EXPECT_EQ(g5r_container_stream_count(), 2);
        g5r_reader_free_paths();
        return g5r_container_parses() - before;
    };
    EXPECT_EQ(parsesOfAnOpen(), 1u);
    EXPECT_EQ(parsesOfAnOpen(), 0u);
    EXPECT_EQ(parsesOfAnOpen(), 0u);
    g5r_read_session_reset();
    EXPECT_EQ(parsesOfAnOpen(), 1u);
    g5r_container_set_parse_settle_time(settle);
    g5r_read_session_reset();
}

// The header a document's conversion writes to the trace, by file type;
// a part's lists are filled once per reader.
class PartLogHeaderTest : public ::testing::Test {
protected:
    // Each case reads with a trace of its own.
    void Open()
    {
        g5r_read_session_reset();
        trace = std::tmpfile();
        ASSERT_NE(trace, nullptr);
        kit_model_state().traceFile = trace;
    }
    void Close()
    {
        kit_model_state().traceFile = nullptr;
        if (trace != nullptr) std::fclose(trace);
        trace = nullptr;
        kit_set_current_file_name(Kit_string(""));
        g5r_reader_free_paths();
    }
    void TearDown() override { Close(); }
    std::string Trace()
    {
        std::fflush(trace);
        std::rewind(trace);
        std::string text;
        for (int c = std::fgetc(trace); c != EOF; c = std::fgetc(trace))
            text += static_cast<char>(c);
        return text;
    }
    std::FILE* trace = nullptr;
};

TEST_F(PartLogHeaderTest, EachFileTypeWritesItsHeader)
{
    struct Case {
        const char* what;
        std::int32_t type;
        const char* file;
        int status;
        std::vector<std::string> lines;  // in this order; empty: nothing written
        bool listed;
    } cases[] = {
        {"part", 2, "/d/Bracket.CATPart", 0,
         {"    Name of File : \"/d/Bracket.CATPart\"", "    Release of File = \"R20\"",
          "V5 File Properties", "End of File Properties"},
         true},
        {"part under another name", 2, "/d/Bracket.model", 0, {}, true},
        {"product without its product stream", 1, "/d/Car.CATProduct", 0,
         {"    Name of File : \"/d/Car.CATProduct\"", "    Release of File \"< R7\"",
          "V5 File Properties"},
         false},
        {"tessellation", 4, "/d/Car.cgr", 0, {}, false},
        {"drawing", 3, "/d/Sheet.CATDrawing", 0,
         {"    Name of File : \"/d/Sheet.CATDrawing\"", "    Release of File = \"R20\"",
          "V5 File Properties"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        g5r_doc_context_create();
        g5r_doc_set_file_type(c.type);
        kit_set_current_file_name(Kit_string(c.file));
        auto owned = std::make_unique<g5r_CgmReader>();
        owned->versionNumber = 20;
        auto body = std::make_unique<g5r_CgmObject>();
        body->type = 500;
        body->key = 3;
        owned->objects.push_back(std::move(body));
        g5r_CgmReader& reader = *owned;
        g5r_doc_set_cgm_reader(std::move(owned));
        EXPECT_EQ(g5r_read_part_log_header(), c.status);
        EXPECT_EQ(g5r_read_part_log_header(), c.status);
        EXPECT_EQ(reader.bodies.size(), c.listed ? 1u : 0u);  // once, not twice
        const std::string text = Trace();
        std::size_t at = 0;
        for (const std::string& line : c.lines) {
            at = text.find(line, at);
            EXPECT_NE(at, std::string::npos) << line << "\nin:\n" << text;
        }
        if (c.lines.empty()) {
            EXPECT_EQ(text, "");
        }
        Close();
    }
}

// A product read's tree: Top holding Bolt (material 5, linked name
// "Bolt.1") and Nut (no material).
class ProductSessionTest : public PartLogHeaderTest {
protected:
    // Before the trace is opened: the reset closes the kit's files.
    void Build()
    {
        g5r_read_session_reset();
        auto* tree = new g5r_ProductTree(Component("Top", 0));
        tree->push(new g5r_ProductTree(Component("Bolt", 5)));
        tree->push(new g5r_ProductTree(Component("Nut", 0)));
        tree->value->linkPath = "C:/work/Top.CATProduct";
        tree->value->filePath = "/d/Top.CATProduct";
        g5r_set_product_tree(tree);
        g5r_asm_set_current_tree(tree);
    }
    static V5_Component* Component(const char* key, std::int32_t material)
    {
        auto* component = new V5_Component();
        component->keyName = key;
        component->materialId = material;
        return component;
    }
};

// The end of a product read logs the root's paths once, then everything
// the read left behind goes; a second end finds nothing to do.
TEST_F(ProductSessionTest, FreeingTheSessionLogsTheRootPathsOnce)
{
    Build();
    Open();
    std::string root;
    g5r_asm_reset_name_cache(root);
    g5r_properties_state().materialMap2 = std::make_unique<g5r_MaterialMap>();
    g5r_free_read_session();
    g5r_free_read_session();
    EXPECT_EQ(g5r_asm_get_current_tree(), nullptr);
    EXPECT_EQ(g5r_get_product_tree(), nullptr);
    EXPECT_FALSE(g5r_product_read_state().nameCache);
    EXPECT_FALSE(g5r_properties_state().materialMap2);
    const std::string text = Trace();
    const std::string link = "    Root link path : \"C:\\work\\Top.CATProduct\"";
    const std::string file = "    Root file path : \"\\d\\Top.CATProduct\"";
    ASSERT_NE(text.find(link), std::string::npos) << text;
    EXPECT_EQ(text.find(link, text.find(link) + 1), std::string::npos) << "logged twice:\n" << text;
    EXPECT_NE(text.find(file), std::string::npos) << text;
}

// A component's material by its key name: from the second material map,
// named after the component's linked name when it has no name; the name
// cache, while filled, keeps what was looked up, and nothing otherwise.
TEST_F(ProductSessionTest, MaterialByNameWithAndWithoutCache)
{
    for (const bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "cache" : "no cache");
        Build();
        g5r_PropertiesState& state = g5r_properties_state();
        state.materialMap2 = std::make_unique<g5r_MaterialMap>();
        const Kit_SmartPtr<Kit_material> steel = Kit_material::Create();
        (*state.materialMap2)[5] = steel;
        g5r_ProductTree* bolt = g5r_get_product_tree()->get_child(0);
        bolt->value->Graphics()->externalName = "Bolt.1";
        std::string root;
        if (cached) g5r_asm_reset_name_cache(root);

        EXPECT_FALSE(g5r_asm_get_component_material_by_name("Nut"));
        EXPECT_FALSE(g5r_asm_get_component_material_by_name("Washer"));
        EXPECT_FALSE(g5r_asm_get_component_material_by_name(""));
        const Kit_SmartPtr<Kit_material> found = g5r_asm_get_component_material_by_name("Bolt");
        ASSERT_TRUE(found);
        EXPECT_EQ(found.get(), steel.get());
        EXPECT_EQ(found->name, Kit_string("Bolt.1"));
        // A material of a name of its own keeps it.
        const Kit_SmartPtr<Kit_material> own = Kit_material::Create();
        own->name = Kit_string("Steel");
        (*state.materialMap2)[5] = own;
        EXPECT_EQ(g5r_asm_get_component_material_by_name("Bolt")->name, Kit_string("Steel"));
        const auto& cache = g5r_product_read_state().nameCache;
        if (cached) {
            ASSERT_TRUE(cache);
            EXPECT_EQ(cache->count("Bolt"), 1u);
            EXPECT_EQ(cache->count("Washer"), 0u);
        } else {
            EXPECT_TRUE(!cache || cache->empty());
        }
        g5r_free_read_session();
        state.reset();
    }
}

}  // namespace
