// Stand-alone tessellated documents: a .cgr written as a V5 container or as
// a raw CGR file is prepared by the conversion and read in index mode, one
// geometric node per body; a release too old is refused with the status
// report in the trace.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "kit/cgr/g5r_cgr_file.h"
#include "kit/cgr/g5r_cgr_queries.h"
#include "kit/cgr/g5r_cgr_summary.h"
#include "kit/model/kit_model_state.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_reading_session.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/cgr_writer.h"
#include "tests/support/scratch_folder.h"

namespace {

// The two boxes lie apart along x (0 to 10 and 50 to 60), one body each. The counts the tests
// expect come from this scene, so another body or shape here changes them.
rivu_test::CgrTestScene TwoBoxes()
{
    rivu_test::CgrTestScene scene;
    scene.bodies.push_back(rivu_test::CgrBoxBody(40, {0, 0, 0}, {10, 20, 30}));
    scene.bodies.push_back(rivu_test::CgrBoxBody(80, {50, 0, 0}, {60, 10, 10}));
    return scene;
}

// The reader keeps its CGR and V5 state outside the fixture, so it is cleared before each test and
// again after it. The diagnostics list is not part of Reset; a test that looks at it clears it
// itself.
class CgrFileTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Tests that loop over several documents call this at the top of each pass, because SetUp runs
    // once per test and not once per case.
    static void Reset()
    {
        g5r_cgr_state().reset();
        g5r_v5_state().reset();
    }

    // Opens the file as the conversion does and converts it.
    int Convert(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        // The order matters: the file must exist and the document context be created before the
        // open, and the conversion works on the document just opened. The open is checked with
        // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
        const std::string path = folder_.Write(name, bytes);
        kit_set_current_file_name(Kit_string(path.c_str()));
        g5r_doc_context_create();
        EXPECT_EQ(g5r_doc_file_open(path), 0);
        return g5r_convert_cgr_file();
    }

    // The trace of a conversion, in a file of the test's own.
    std::string TracedConvert(const std::string& name, const std::vector<std::uint8_t>& bytes,
                              int& status)
    {
        const std::string trace = folder_.Path() + "/trace.txt";
        // The trace file is set before Convert so that the whole conversion writes to it.
        kit_model_state().traceFile = std::fopen(trace.c_str(), "w");
        status = Convert(name, bytes);
        // Closing flushes what is still buffered; the text read back below could otherwise be cut
        // short. The pointer is then cleared so that nothing later writes to a closed file.
        std::fclose(kit_model_state().traceFile);
        kit_model_state().traceFile = nullptr;
        std::ifstream in(trace);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Holds both the documents and the trace, and lives as long as the test object, beyond a
    // single Convert call.
    ScratchFolder folder_;
};

TEST_F(CgrFileTest, AContainerDocumentReadsOneNodePerBody)
{
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little ? "little-endian" : "big-endian");
        Reset();
        rivu_test::CgrTestScene scene = TwoBoxes();
        scene.littleEndian = little;
        ASSERT_EQ(Convert("boxes.cgr", rivu_test::WriteCgrContainer(scene)), 0);
        EXPECT_EQ(g5r_doc_get_release(), 19);
        // Conversion only prepares the document; nodes exist after this read. It is an ASSERT
        // because the lines below dereference the current document.
        ASSERT_EQ(g5r_cgr_read(-1, g5r_kCgrIndex), 0);
        ASSERT_NE(g5r_cgr_current(), nullptr);
        EXPECT_TRUE(g5r_cgr_current()->standalone);
        const std::vector<const Pcgrr::Cgr_node*> nodes = g5r_cgr_geometric_nodes();
        ASSERT_EQ(nodes.size(), 2u);
        const g5r_CgrTessellation summary = g5r_cgr_summarise(g5r_cgr_document_meshes());
        // Each box has 6 faces of two triangles and 12 edges, so two boxes give 12 faces, 24
        // triangles and 24 polylines.
        EXPECT_EQ(summary.faces, 12);
        EXPECT_EQ(summary.triangles, 24);
        EXPECT_EQ(summary.polylines, 24);
        // Each node is found again by the offset of its record.
        for (const Pcgrr::Cgr_node* node : nodes)
            EXPECT_EQ(g5r_cgr_find_geometric_node(node->recordOffset), node);
        // The lookup wants the exact start of a record: one byte further on finds nothing, not the
        // nearest node.
        EXPECT_EQ(g5r_cgr_find_geometric_node(nodes[0]->recordOffset + 1), nullptr);
    }
}

TEST_F(CgrFileTest, ARawFileIsOneStreamChosenByItsRelease)
{
    const rivu_test::CgrTestScene scene = TwoBoxes();
    struct Case {
        // Release times 100 plus service pack: 1305 is release 13, service pack 5, which the
        // divisions by 100 below take apart.
        std::int32_t number;  // the release number at offset 101
        std::int32_t type;    // of the one stream
        // At 1110 the stream is the entire file; at 1305 and 1910 it leaves out the first 170
        // bytes, so its length is the file size less 170.
        std::size_t skipped;  // head bytes not in the stream
    } cases[] = {{1110, 8, 0}, {1305, 51, 170}, {1910, 51, 170}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        Reset();
        const std::vector<std::uint8_t> bytes = rivu_test::WriteRawCgrFile(scene, c.number);
        ASSERT_EQ(Convert("raw.cgr", bytes), 0);
        EXPECT_EQ(g5r_doc_get_release(), c.number / 100);
        EXPECT_EQ(g5r_doc_get_service_pack(), c.number % 100);
        const g5r_Container* directory = g5r_container_get_current();
        ASSERT_NE(directory, nullptr);
        ASSERT_EQ(directory->Count(), 1);
        g5r_ContainerStream* stream = g5r_container_find_stream(directory, c.type);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(static_cast<std::size_t>(stream->length), bytes.size() - c.skipped);
    }
    // Release 19 reads the scene from offset 170.
    ASSERT_EQ(g5r_cgr_read(-1, g5r_kCgrIndex), 0);
    // There is no Reset after the loop, so this reads the document of the last row. The 1910 row
    // has to stay last for that.
    EXPECT_EQ(g5r_cgr_geometric_nodes().size(), 2u);
}

TEST_F(CgrFileTest, AReleaseBelowTenIsRefusedWithTheStatusReport)
{
    int status = 0;
    // 905 is release 9, service pack 5, just below the limit of ten; the report is expected to
    // name it R9.
    const std::string trace = TracedConvert("old.cgr", rivu_test::WriteRawCgrFile(TwoBoxes(), 905), status);
    EXPECT_EQ(status, -27);
    EXPECT_NE(trace.find("    Name of File : "), std::string::npos) << trace;
    EXPECT_NE(trace.find("    Release of File = \"R9\""), std::string::npos) << trace;
    EXPECT_NE(trace.find("READING STATUS : kitErrorVersionNotSupported"), std::string::npos)
        << trace;
    EXPECT_EQ(g5r_container_get_current(), nullptr) << "no stream made of a file not read";
}

TEST_F(CgrFileTest, FilesThatHoldNoReleaseAreRefusedWithTheirReason)
{
    struct Case {
        const char* name;
        // Sixty bytes end before offset 101, where a raw file has its release number. The second
        // case is shorter still, yet its reason speaks of a container, so the signature decides
        // before the length does.
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"short", std::vector<std::uint8_t>(60, 1), "too short for the release number"},
        {"container", {'V', '5', '_', 'C', 'F', 'V', '2', 0, 0, 0}, "a V5 container that does"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // Without this, front() in the second pass would still be the report of the first.
        kit_reading_diagnostics().Clear();
        // A file whose release cannot be found gives -2, distinct from the -27 of a release that
        // was found and is too old.
        EXPECT_EQ(Convert(std::string(c.name) + ".cgr", c.bytes), -2);
        ASSERT_FALSE(kit_reading_diagnostics().Kept().empty());
        EXPECT_NE(kit_reading_diagnostics().Kept().front().message.find(c.reason),
                  std::string::npos)
            << kit_reading_diagnostics().Kept().front().message;
    }
}

}  // namespace
