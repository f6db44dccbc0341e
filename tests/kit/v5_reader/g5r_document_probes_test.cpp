// The probes that go through the spec layer: the output model's name from
// the root object's alias, and a technological-result feature read from
// its own stream, each leaving the current spec reader as it was.
#include "kit/v5_reader/g5r_document_probes.h"

#include <gtest/gtest.h>

#include "kit/model/kit_feat.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_doc_probes.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecText;

// The store's reader answers for stream id 1.
constexpr std::int32_t kStoreStream = 1;

class DocumentProbesTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_v5_state().reset(); }
    void TearDown() override { g5r_v5_state().reset(); }

    // A directory whose stream of that type is the store's; the stream sets
    // are built from it.
    static void StoreIsStream(std::int32_t type)
    {
        auto directory = g5r_container_new(0);
        g5r_ContainerStream& root = directory->AddStream("root", {});
        root.streamType = BLOCK_NODE;
        root.AddSubStream(kStoreStream);
        g5r_ContainerStream& stream = directory->AddStream("spec", {1});
        stream.id = kStoreStream;
        stream.streamType = type;
        g5r_container_set_current(std::move(directory));
        g5r_doc_context_create();
        g5r_doc_build_stream_sets(1);
    }
};

TEST_F(DocumentProbesTest, ModelNameFromTheRootObject)
{
    const struct {
        const char* what;
        std::int32_t streamType;  // -1: no spec stream
        bool alias;
        Kit_StatusValue status;
        const char* name;
    } cases[] = {
        {"product: object 2", BLOCK_PROD_CONT, true, 0, "Bike"},
        {"part: the object flagged as root", BLOCK_CST_CONT, true, 0, "Bracket"},
        {"root without alias", BLOCK_CST_CONT, false, 0, ""},
        {"no spec stream", -1, true, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        rivu_test::SpecObjectStore store;
        g5r_SpecObject& second = store.Add();
        g5r_SpecObject& flagged = store.Add();
        flagged.flagByte = 4;
        if (c.alias) {
            AddAttribute(second, "MMAlias", SpecText("Bike"));
            AddAttribute(flagged, "MMAlias", SpecText("Bracket"));
        }
        if (c.streamType >= 0) StoreIsStream(c.streamType);
        g5r_spec_state().current = nullptr;

        g5r_ModelHeader header;
        g5r_init_model_header(&header);
        EXPECT_EQ(g5r_model_header_set_name(header), c.status);
        EXPECT_EQ(header.modelName, c.name);
        EXPECT_EQ(g5r_spec_state().current, nullptr);
    }
}

TEST_F(DocumentProbesTest, TechnoResultFromItsOwnStream)
{
    rivu_test::SpecObjectStore store;
    const std::int32_t thread = store.Add("PartDesignTR.feat", 2).objectId;
    const std::int32_t other = store.Add("PartDesignTR.feat", 4).objectId;
    G5r_SpecReader* before = g5r_spec_state().current;
    Kit_SmartPtr<Kit_feat> result;

    // No results stream: nothing, the current reader stays.
    EXPECT_EQ(g5r_feat_read_techno_result(thread, result), -1001);
    EXPECT_FALSE(result);

    StoreIsStream(83);
    g5r_spec_state().current = nullptr;
    EXPECT_EQ(g5r_feat_read_techno_result(thread, result), 0);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->TypeCode(), 5);
    EXPECT_EQ(g5r_spec_state().current, nullptr);

    // An object of the stream that is no result, and an id it lacks, clear
    // the result.
    EXPECT_EQ(g5r_feat_read_techno_result(other, result), -1001);
    EXPECT_FALSE(result);
    EXPECT_EQ(g5r_feat_read_techno_result(200, result), -1001);
    EXPECT_FALSE(result);
    g5r_spec_state().current = before;
}

}  // namespace
