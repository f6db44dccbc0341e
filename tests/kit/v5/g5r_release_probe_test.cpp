#include "kit/v5/g5r_release_probe.h"

#include <gtest/gtest.h>

#include "kit/base/kit_status.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/records/st_records_state.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/v5_byte_writer.h"
#include "tests/support/v5_document_writer.h"
#include "tests/support/v5_temp_file.h"

namespace {

using namespace rivu_test;

class ReleaseProbeTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_v5_state().reset(); }
    void TearDown() override { g5r_v5_state().reset(); }

    // A summary region as files hold it: its record starts 9 bytes before
    // the name, with a 0 or 1 there.
    static std::vector<std::uint8_t> Region(std::string_view body, std::uint8_t marker = 1)
    {
        ByteWriter out(true);
        out.Filler(40, 'z').U8(marker).Filler(6, 0).U16(21).Text("CATSummaryInformation");
        out.Text(body).Filler(40, 'z');
        return out.Take();
    }
};

TEST_F(ReleaseProbeTest, SummaryInformationGivesTheRelease)
{
    struct Case {
        const char* body;
        std::int32_t release;
    };
    const Case cases[] = {
        {"..<Version>5/<Version><Release>19/<Release><ServicePack>2", 19},
        {"..<version><release>7/<release>", 7},
        {"..<Version><Release>1234/<Release>..\x0b"
         "CATIAV5R123",
         123},
        {"..<Version><Release>1234/<Release>..\x0a"
         "CATIAV5R24",
         24},
        {"..\x09"
         "CATIAV5R8",
         8},
        {"..\x0c"
         "CATIAV5R88..",
         8},  // no digit count: the "V5R" mark inside it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g5r_read_summary_information(Region(c.body)), c.release) << c.body;
    }
}

// The byte 9 before the summary name tells a summary record from chance
// text: only 0 and 1 make one, any other value leaves the older marks.
TEST_F(ReleaseProbeTest, TheByteBeforeTheSummaryNameMustBeZeroOrOne)
{
    struct Case {
        std::uint8_t marker;
        std::int32_t release;
    };
    const Case cases[] = {{0, 19}, {1, 19}, {2, 0}, {0xff, 0}, {9, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(
            g5r_read_summary_information(Region("..<Version><Release>19/<Release>..", c.marker)),
            c.release)
            << int(c.marker);
    }
    // Without a summary record the marks decide, here "V5R" then two digits.
    EXPECT_EQ(g5r_read_summary_information(Region("..<Version><Release>19/<Release>..V5R21", 2)),
              21);
}

TEST_F(ReleaseProbeTest, OlderMarksAreTheLastResort)
{
    struct Case {
        const char* text;
        std::int32_t release;
    };
    const Case cases[] = {
        {"no summary but V5R18 here..", 18},
        {"no summary but V5R7 here..", 7},
        {"no summary but V5R21 here..", 21},
        {"an old CXR5 file....", 5},
        {"an old CGA-V2R4 file...", 4},
        {"nothing at all", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g5r_read_summary_information(ToBytes(c.text)), c.release) << c.text;
    }
}

TEST_F(ReleaseProbeTest, TheLastSaveRecordWinsOverTheFirstStreamedOne)
{
    SummarySpec spec;
    spec.release = 26;
    spec.firstStreamedRelease = 18;
    std::vector<std::uint8_t> bytes = ToBytes("........");
    const std::vector<std::uint8_t> summary = WriteSummaryInformation(spec);
    bytes.insert(bytes.end(), summary.begin(), summary.end());
    EXPECT_EQ(g5r_read_summary_information(bytes), 26);
}

TEST_F(ReleaseProbeTest, ReleaseCheckOfDocuments)
{
    struct Case {
        const char* what;
        int release;
        bool withSummary;
        const char* extension;
        int status;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"a release-20 part", 20, true, ".CATPart", kitNoError, 20},
        {"a release-6 product", 6, true, ".CATProduct", kitErrorVersionNotSupported, 6},
        {"a newer release", 31, true, ".catpart", kitNoError, 31},
        {"a material file", 22, true, ".CATMaterial", kitNoError, 22},
        {"no summary in the file", 21, false, ".CATPart", kitErrorVersionNotSupported, 0},
        {"an unknown extension", 21, true, ".txt", kitErrorVersionNotSupported, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        V5DocumentSpec spec = TypicalPart();
        spec.summary.release = c.release;
        spec.withSummary = c.withSummary;
        ScopedTempFile file(WriteV5Document(spec), c.extension);
        std::int32_t release = -5;
        EXPECT_EQ(g5r_file_get_release(file.Path(), release), c.status);
        EXPECT_EQ(release, c.expected);
        EXPECT_EQ(g5r_v5_state().docFile, nullptr);
        EXPECT_EQ(g5r_container_get_current(), nullptr);
    }
}

// The release check may run while a document is being read: the document's
// file, directory and context are left as they were.
TEST_F(ReleaseProbeTest, TheCheckLeavesTheDocumentBeingReadAlone)
{
    ScopedTempFile document(WriteV5Document(TypicalPart()), ".CATPart");
    ASSERT_EQ(g5r_doc_file_open(document.Path()), 0);
    std::FILE* own = g5r_doc_file();
    g5r_doc_context_create();
    ASSERT_EQ(g5r_container_open(own, g5r_kOpenFile), 0);
    g5r_Container* directory = g5r_container_get_current();
    const g5r_DocContext* context = g5r_v5_state().docContext.get();

    V5DocumentSpec spec = TypicalPart();
    spec.summary.release = 24;
    spec.withSummary = false;  // the container probe has to open it
    ScopedTempFile other(WriteV5Document(spec), ".CATPart");
    std::int32_t release = 0;
    g5r_file_get_release(other.Path(), release);
    EXPECT_EQ(g5r_doc_file(), own);
    EXPECT_EQ(g5r_container_get_current(), directory);
    EXPECT_EQ(g5r_v5_state().docContext.get(), context);
    EXPECT_EQ(std::fseek(own, 0, SEEK_SET), 0);  // still open
    EXPECT_EQ(g5r_container_stream_count(), directory->Count());
}

TEST_F(ReleaseProbeTest, MissingAndEmptyFilesHaveNoRelease)
{
    std::int32_t release = 9;
    EXPECT_EQ(g5r_file_get_release("/nonexistent/file.CATPart", release),
              kitErrorVersionNotSupported);
    EXPECT_EQ(release, 0);
    ScopedTempFile empty({}, ".CATPart");
    EXPECT_EQ(g5r_file_get_release(empty.Path(), release), kitErrorVersionNotSupported);
    EXPECT_EQ(release, 0);
}

// Run with no session started, the probe has the record library's
// services for its length and ends them after; inside a library already
// begun it leaves them as they are.
TEST_F(ReleaseProbeTest, TheProbeStartsTheRecordLibraryForItsLength)
{
    ScopedTempFile file(WriteV5Document(TypicalPart()), ".CATPart");
    St_RecordsState& library = st_records_state();
    ASSERT_EQ(library.st_lib_refs, 0);
    for (const bool begun : {false, true}) {
        SCOPED_TRACE(begun ? "inside a begun library" : "alone");
        if (begun) st_lib_begin();
        const std::int32_t starts = library.service_starts;
        const std::int32_t stops = library.service_stops;
        std::int32_t release = 0;
        EXPECT_EQ(g5r_file_get_release(file.Path(), release), kitNoError);
        EXPECT_EQ(release, 21);
        EXPECT_EQ(library.service_starts - starts, begun ? 0 : 1);
        EXPECT_EQ(library.service_stops - stops, begun ? 0 : 1);
        EXPECT_EQ(library.st_lib_refs, begun ? 1 : 0);
        // The kernel's context lives as long as the library that made it.
        EXPECT_EQ(kit_iw_get_context() != nullptr, begun);
        // A missing file ends the library all the same.
        EXPECT_EQ(g5r_file_get_release("/nonexistent/file.CATPart", release),
                  kitErrorVersionNotSupported);
        EXPECT_EQ(library.st_lib_refs, begun ? 1 : 0);
        if (begun) st_lib_end();
    }
    EXPECT_EQ(library.st_lib_refs, 0);
}

TEST_F(ReleaseProbeTest, DocumentVersionProbeReadsTheContainersSummaryStream)
{
    // The summary text is big-endian here and its record is not preceded by
    // the marker byte the whole-file probe looks for.
    V5DocumentSpec spec = TypicalPart();
    spec.summary.littleEndian = false;
    spec.summary.release = 23;
    ScopedTempFile file(WriteV5Document(spec), ".CATPart");
    std::FILE*& handle = g5r_v5_state().docFile;
    handle = std::fopen(file.Path().c_str(), "rb");
    EXPECT_EQ(g5r_probe_document_version(handle, 1), 23);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(g5r_v5_state().docContext, nullptr);
    EXPECT_EQ(g5r_container_get_current(), nullptr);
    EXPECT_EQ(g5r_probe_drawing_version(handle, 1), 0);
}

TEST_F(ReleaseProbeTest, TessellationFileForms)
{
    // A plain file: the combined number at offset 101 in the order byte 0 gives.
    ByteWriter little(true);
    little.U8(1).Filler(100, 0).U32(2104);
    EXPECT_EQ(g5r_read_v5_release(little.Data()), 21);
    ByteWriter big(false);
    big.U8(7).Filler(100, 0).U32(1402);
    EXPECT_EQ(g5r_read_v5_release(big.Data()), 14);
    EXPECT_EQ(g5r_read_v5_release(ToBytes("too short")), 0);

    // The "DASSAULT-SYSTEMES" form: four strings, two bytes, a sized field,
    // then the number.
    ByteWriter dassault(true);
    dassault.U8('V').Filler(3, 0);
    dassault.U32(17).Text("DASSAULT-SYSTEMES").U32(5).Text("CATIA").U32(2).Text("ab").U32(0);
    dassault.Filler(2, 0).U8(3).Filler(3 + 7, 0).U32(1903);
    EXPECT_EQ(g5r_read_v5_release(dassault.Data()), 19);
    const std::vector<std::uint8_t>& whole = dassault.Data();
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + 60);
    EXPECT_EQ(g5r_read_v5_release(cut), 0);
}

TEST_F(ReleaseProbeTest, AContainerTessellationFileReportsItsOwnRelease)
{
    // The searched byte sequence must never come back as the release.
    V5DocumentSpec spec = TypicalPart();
    spec.summary.release = 25;
    std::vector<std::uint8_t> bytes = WriteV5Document(spec);
    EXPECT_EQ(g5r_read_v5_release(bytes), 25);

    spec.withSummary = false;
    const std::vector<std::uint8_t> bare = WriteV5Document(spec);
    EXPECT_EQ(g5r_read_v5_release(bare), 0);

    ScopedTempFile file(bytes, ".cgr");
    std::int32_t release = 0;
    EXPECT_EQ(g5r_file_get_release(file.Path(), release), kitNoError);
    EXPECT_EQ(release, 25);
}

}  // namespace
