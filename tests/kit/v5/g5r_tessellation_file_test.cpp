// The release of stand-alone tessellated documents: read from the stamp of a
// container's tessellation or from the head of a raw file, for the document
// opening and for the host's release check.
#include "kit/v5/g5r_tessellation_file.h"

#include <gtest/gtest.h>

#include "kit/base/kit_status.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_release_probe.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/cgr_writer.h"
#include "tests/support/v5_temp_file.h"

namespace {

using namespace rivu_test;

// The document context is created after the state reset, an order the case loop below repeats for
// every file.
class TessellationFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_v5_state().reset();
        g5r_doc_context_create();
    }
    void TearDown() override { g5r_v5_state().reset(); }

    // One box body; only the byte order varies between callers, so any difference in results comes
    // from that.
    static CgrTestScene Box(bool little = true)
    {
        CgrTestScene scene;
        scene.littleEndian = little;
        scene.bodies.push_back(CgrBoxBody(40, {0, 0, 0}, {1, 2, 3}));
        return scene;
    }
};

TEST_F(TessellationFileTest, TheDocumentOpeningReadsTheReleaseOfBothForms)
{
    // The raw writer's number is the release times 100 plus a remainder: 1860 reads as 18 and 905
    // as 9. In byteOrder, 1 is little-endian and 0 big-endian.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int status;
        std::int32_t release;
        std::int32_t byteOrder;
    } cases[] = {
        {"container", WriteCgrContainer(Box()), 0, 19, 1},
        {"big-endian container", WriteCgrContainer(Box(false)), 0, 19, 0},
        {"raw R18", WriteRawCgrFile(Box(), 1860), 0, 18, 1},
        {"big-endian raw R19", WriteRawCgrFile(Box(false), 1910), 0, 19, 0},
        {"raw R9", WriteRawCgrFile(Box(), 905), kitErrorVersionNotSupported, 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first two cases both expect release 19, so a value left over from one could pass for
        // the other's without a fresh state.
        g5r_v5_state().reset();
        g5r_doc_context_create();
        ScopedTempFile file(c.bytes, ".cgr");
        EXPECT_EQ(g5r_read_file_release(file.Path()), c.status);
        // Checked for the refused file too: R9 fails with kitErrorVersionNotSupported, yet its
        // release and byte order are still recorded.
        EXPECT_EQ(g5r_doc_get_release(), c.release);
        EXPECT_EQ(g5r_doc_get_version_info()->release, c.release);
        EXPECT_EQ(g5r_doc_get_byte_order(), c.byteOrder);
        // A file that is read keeps a directory for the reader.
        EXPECT_EQ(g5r_container_get_current() != nullptr, c.status == 0);
    }
}

TEST_F(TessellationFileTest, TheHostsCheckTakesTheStampOfAContainerWithoutSummary)
{
    for (const char* extension : {".cgr", ".NavRep", ".3DRep"}) {
        SCOPED_TRACE(extension);
        ScopedTempFile file(WriteCgrContainer(Box()), extension);
        // Starts at 0 in each round, so the 19 must come from this call.
        std::int32_t release = 0;
        EXPECT_EQ(g5r_file_get_release(file.Path(), release), kitNoError);
        EXPECT_EQ(release, 19);
    }
    // A raw file has no container, so the release comes from its head: 1305 gives 13.
    ScopedTempFile raw(WriteRawCgrFile(Box(), 1305), ".cgr");
    std::int32_t release = 0;
    EXPECT_EQ(g5r_file_get_release(raw.Path(), release), kitNoError);
    EXPECT_EQ(release, 13);
}

TEST_F(TessellationFileTest, AMissingFileIsRefused)
{
    // A path that doesn't exist and a null path give the same status, each through a different
    // entry point.
    EXPECT_EQ(g5r_read_file_release("/nowhere/at/all.cgr"), -2);
    EXPECT_EQ(g5r_open_tessellation_file(nullptr), -2);
}

}  // namespace
