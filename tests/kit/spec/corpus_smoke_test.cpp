// The main spec stream (container types 2 and 5) of every real document of
// the shared corpus: it opens, its Parts 1-3 read to their ends, and each
// framed record ends at its section end. Prints per release the streams
// read, the records read exactly and every diagnostic kind with its count.
// Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/corpus.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

struct ManifestRow {
    std::string path;
    std::string release;  // "R21"
};

// Reads the tab-separated manifest, dropping its first line as a header. Rows with fewer than
// eight fields are left out, and so is a row whose eighth field is empty at the line's end,
// because getline yields no cell after a final tab. A file that cannot be opened gives an empty
// list.
std::vector<ManifestRow> ReadManifest(const fs::path& directory)
{
    std::ifstream in(directory / "MANIFEST.tsv");
    std::vector<ManifestRow> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, '\t')) {
            fields.push_back(cell);
        }
        if (fields.size() >= 8) {
            const std::string& save = fields[7];  // "V5R21SP0HF0 (...)"
            // The release is the text between the first two characters and "SP": in "V5R21SP0HF0"
            // SP is found at 5, so substr(2, 3) gives "R21". Without an SP the row is kept under
            // "?".
            const std::size_t sp = save.find("SP");
            rows.push_back({fields[0], save.size() > 2 && sp != std::string::npos
                                           ? save.substr(2, sp - 2)
                                           : std::string("?")});
        }
    }
    return rows;
}

// Counts for one release, or for all of them in the final sum. A stream adds to streams first, to
// read only if its body was read without error, and to partsToEnd only after that, so partsToEnd
// <= read <= streams.
struct ReleaseTally {
    int streams = 0;
    int read = 0;
    int partsToEnd = 0;
    g5r_SpecReadStats stats;
    std::map<std::string, int> diagnostics;
};

class SpecCorpusSmokeTest : public testing::TestWithParam<std::string> {};

TEST_P(SpecCorpusSmokeTest, EveryMainSpecStreamReadsToItsEnd)
{
    const fs::path directory = GetParam();
    // A missing manifest skips the test, but one that is there and yields no rows fails it below.
    if (!fs::exists(directory / "MANIFEST.tsv")) {
        GTEST_SKIP() << "no corpus at " << directory;
    }
    const std::vector<ManifestRow> rows = ReadManifest(directory);
    ASSERT_FALSE(rows.empty());
    std::map<std::string, ReleaseTally> tallies;
    for (const ManifestRow& row : rows) {
        SCOPED_TRACE(row.path);
        // Both states are reached through global accessors and outlive a loop pass, so they are
        // reset before the next document is opened.
        g5r_v5_state().reset();
        g5r_spec_state().reset();
        std::FILE* file = std::fopen((directory / row.path).string().c_str(), "rb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(g5r_container_open(file, g5r_kOpenFile), 0) << g5r_container_last_error();
        // The file is closed before any stream is read, so the opened container has to hold all
        // that the readers need.
        std::fclose(file);
        std::vector<g5r_ContainerStream*> streams;
        // Each type is collected into a vector of its own and then appended, which puts the type 2
        // streams ahead of the type 5 ones.
        for (const std::int32_t type : {2, 5}) {
            std::vector<g5r_ContainerStream*> found;
            g5r_container_collect_streams_of_type(g5r_container_get_current(), type, found);
            streams.insert(streams.end(), found.begin(), found.end());
        }
        ReleaseTally& tally = tallies[row.release];
        for (g5r_ContainerStream* stream : streams) {
            ++tally.streams;
            std::unique_ptr<G5r_SpecReader> reader = g5r_spec_create_reader(*stream);
            ASSERT_NE(reader, nullptr) << g5r_spec_state().lastError;
            std::string message;
            // A body that fails to read marks the test as failed but the loop goes on, so the
            // printed counts still cover the other streams. A failed ASSERT, such as the one on
            // the reader, ends the whole test.
            const int error = g5r_spec_read_body(*reader, message);
            EXPECT_EQ(error, 0) << message;
            if (error != 0) {
                continue;
            }
            ++tally.read;
            // Part 3 ends where a 254 precedes the string table; in old
            // releases (no string table) at the 254 that closes it, a few
            // bytes before the stream's end at most.
            BaseReader& cursor = reader->Cursor();
            cursor.Seek(reader->Part3End());
            // Steps over any run of 254 and 129 bytes. If Part 3 ends at 499 on a 254 and the
            // string table starts at 500, one step lands on the table and the stream counts as
            // read to its end.
            while (g5r_spec_peek(cursor) == 254 || g5r_spec_peek(cursor) == 129) {
                cursor.Skip(1);
            }
            // A negative table offset means there is no string table; then fewer than 8 bytes may
            // be left, so 7 pass and 8 do not.
            if (cursor.Offset() == reader->StringTableOffset() ||
                (reader->StringTableOffset() < 0 && cursor.Remaining() < 8)) {
                ++tally.partsToEnd;
            }
            // Checked apart from the return code, since a body read that returned 0 may still have
            // recorded this diagnostic.
            EXPECT_EQ(reader->Diagnostics().Count(g5r_SpecDiagKind::Part3ReadError), 0);
            const g5r_SpecReadStats& stats = reader->Stats();
            tally.stats.blocks += stats.blocks;
            tally.stats.blocksExact += stats.blocksExact;
            tally.stats.records += stats.records;
            tally.stats.recordsExact += stats.recordsExact;
            // Relies on the kinds being numbered from 0 with Count last. Kinds with a zero count
            // are not entered, so the map lists just those that occurred.
            for (int k = 0; k < static_cast<int>(g5r_SpecDiagKind::Count); ++k) {
                const auto kind = static_cast<g5r_SpecDiagKind>(k);
                if (const int count = reader->Diagnostics().Count(kind)) {
                    tally.diagnostics[g5r_spec_diag_name(kind)] += count;
                }
            }
            for (const g5r_SpecDiagnostic& d : reader->Diagnostics().Kept()) {
                // Setting the variable to any value, even an empty one, turns the messages on.
                if (std::getenv("RIVU_SPEC_VERBOSE") != nullptr) {
                    std::printf("  %s: %s\n", row.path.c_str(), d.message.c_str());
                }
            }
        }
        // Spec state is dropped while the v5 state still stands; the latter is reset at the start
        // of the next pass, or after the loop for the last document.
        g5r_spec_state().reset();
    }
    g5r_v5_state().reset();
    ReleaseTally total;
    // The map orders releases as text, so "?" comes before every "R" name and "R9" would come
    // after "R21".
    for (const auto& [release, tally] : tallies) {
        std::printf(
            "%-4s streams read %d/%d, Part 3 to its end %d, blocks exact %d/%d, "
            "Part 2 records exact %d/%d\n",
            release.c_str(), tally.read, tally.streams, tally.partsToEnd, tally.stats.blocksExact,
            tally.stats.blocks, tally.stats.recordsExact, tally.stats.records);
        for (const auto& [kind, count] : tally.diagnostics) {
            std::printf("       %s: %d\n", kind.c_str(), count);
            // The sum over releases is built while each one is printed, so the closing lines need
            // no second pass over the tallies.
            total.diagnostics[kind] += count;
        }
        total.streams += tally.streams;
        total.read += tally.read;
        total.partsToEnd += tally.partsToEnd;
        total.stats.blocks += tally.stats.blocks;
        total.stats.blocksExact += tally.stats.blocksExact;
        total.stats.records += tally.stats.records;
        total.stats.recordsExact += tally.stats.recordsExact;
    }
    std::printf(
        "all  streams read %d/%d, Part 3 to its end %d, blocks exact %d/%d, "
        "Part 2 records exact %d/%d\n",
        total.read, total.streams, total.partsToEnd, total.stats.blocksExact, total.stats.blocks,
        total.stats.recordsExact, total.stats.records);
    for (const auto& [kind, count] : total.diagnostics) {
        std::printf("       %s: %d\n", kind.c_str(), count);
    }
    EXPECT_EQ(total.read, total.streams);
    // Compared with read and not with streams, so a stream that failed to read is reported once,
    // by the check above.
    EXPECT_EQ(total.partsToEnd, total.read);
}

// Each corpus directory becomes a test case of its own, so one without a manifest is skipped
// without affecting the others.
INSTANTIATE_TEST_SUITE_P(, SpecCorpusSmokeTest, testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
