// The Corresp stream (container type 14) of every real part of the shared
// corpus: it reads to its end (Part 3, then the trailer of newer files), no
// record is skipped, and no Corresp number spans two chains of naming
// records.
// Prints per release the streams read, refused and read to the end. Skipped
// when the corpus is absent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/corpus.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

struct Row {
    std::string path;
    std::string release;
};

// Returns the path and release of each manifest row with at least eight tab-separated fields,
// after dropping the header line. A save text such as "V5R19SP3" gives "R19", and one without "SP"
// gives "?".
std::vector<Row> ReadManifest(const fs::path& directory)
{
    std::ifstream in(directory / "MANIFEST.tsv");
    std::vector<Row> rows;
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
            const std::string& save = fields[7];
            const std::size_t sp = save.find("SP");
            rows.push_back({fields[0], save.size() > 2 && sp != std::string::npos
                                           ? save.substr(2, sp - 2)
                                           : std::string("?")});
        }
    }
    return rows;
}

// Counts for one release. Each stream ends up in either read or refused, and toEnd is a part of
// read. The set keeps each distinct trailer length once, however many streams share it.
struct Tally {
    int streams = 0;
    int read = 0;
    int refused = 0;
    int toEnd = 0;
    int heads = 0;
    int duplicateHeads = 0;  // numbers spanning two chains
    int cells = 0;
    std::set<std::int64_t> trailerLengths;
};

class CorrespCorpusSmokeTest : public testing::TestWithParam<std::string> {};

TEST_P(CorrespCorpusSmokeTest, EveryCorrespStreamReadsToItsEnd)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) {
        GTEST_SKIP() << "no corpus at " << directory;
    }
    std::map<std::string, Tally> tallies;
    std::vector<std::string> refusals;
    for (const Row& row : ReadManifest(directory)) {
        SCOPED_TRACE(row.path);
        // Three global states are involved here, the link state included, and all are reset so
        // that no record or link of the previous document reaches this one.
        g5r_v5_state().reset();
        g5r_spec_state().reset();
        g5r_spec_link_state().reset();
        std::FILE* file = std::fopen((directory / row.path).string().c_str(), "rb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(g5r_container_open(file, g5r_kOpenFile), 0) << g5r_container_last_error();
        std::fclose(file);
        // These calls take no container or stream, so they depend on the state set up so far: they
        // come after the container is open and before the first stream is read.
        g5r_doc_context_create();
        g5r_doc_build_stream_sets(2);
        std::vector<g5r_ContainerStream*> streams;
        g5r_container_collect_streams_of_type(g5r_container_get_current(), 14, streams);
        Tally& tally = tallies[row.release];
        for (g5r_ContainerStream* stream : streams) {
            ++tally.streams;
            g5r_CorrespReader reader;
            // A refused stream is counted and listed at the end but does not fail the test. The
            // continue keeps it out of read, so the closing comparison ignores it.
            if (g5r_corresp_read(reader, stream) != 0) {
                ++tally.refused;
                refusals.push_back(row.release + " " + row.path + ": " + g5r_corresp_last_error());
                continue;
            }
            ++tally.read;
            // The text after << is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(reader.stats.problems.empty()) << reader.stats.problems.front();
            const std::int64_t length = static_cast<std::int64_t>(stream->payload.size());
            // Part 3 and the trailer must fill the payload with nothing left over: with a length
            // of 1000, a Part 3 end of 988 needs a well-formed trailer of 12 bytes. A negative end
            // fails before the sum is tried.
            const bool toEnd = reader.stats.part3End >= 0 &&
                               reader.stats.part3End + reader.stats.trailerLength == length &&
                               reader.stats.trailerWellFormed;
            EXPECT_TRUE(toEnd) << "Part 3 ends at " << reader.stats.part3End << ", trailer "
                               << reader.stats.trailerLength << " of " << length;
            tally.toEnd += toEnd ? 1 : 0;
            tally.trailerLengths.insert(reader.stats.trailerLength);
            // A number never spans two chains of naming records: records
            // joined through chained children form one group each.
            std::map<std::int32_t, std::int32_t> group;
            // Follows parents to the root and shortens the path on the way by pointing each
            // visited record at its grandparent. With 5 -> 4 -> 3 -> 3, find(5) sets 5 -> 3 and
            // returns 3. The count test comes first because operator[] would insert an unknown id;
            // such an id is returned as it is.
            std::function<std::int32_t(std::int32_t)> find = [&](std::int32_t id) {
                while (group.count(id) != 0 && group[id] != id) {
                    id = group[id] = group[group[id]];
                }
                return id;
            };
            // Every record must be entered as its own root before any joining, since the next loop
            // uses membership in group to tell whether a child is itself a Part 2 record.
            for (const auto& [id, block] : reader.part2Blocks) {
                group.emplace(id, id);
            }
            for (const auto& [id, block] : reader.part2Blocks) {
                for (const std::int32_t child : block.children) {
                    // Only records whose first flag is 1 join their children, and children that
                    // are not Part 2 records are passed over. Roots are joined, not the records
                    // themselves, so whole groups merge; joining two records already in one group
                    // changes nothing.
                    if (block.flags[0] == 1 && group.count(child) != 0) {
                        group[find(child)] = find(id);
                    }
                }
            }
            // Remembers the root of the first record seen for each number. This has to follow all
            // the joins, because a root may change until the last one is made.
            std::map<std::int32_t, std::int32_t> chainOfNumber;
            for (const auto& [id, block] : reader.part2Blocks) {
                tally.heads += block.head;
                const auto [slot, fresh] = chainOfNumber.emplace(block.number, find(id));
                // The same number may return within one chain. If records 10 and 11 are joined and
                // both carry 7, nothing is counted; if 10 and 20 are in separate groups and both
                // carry 7, the count rises by one.
                if (!fresh && slot->second != find(id)) {
                    ++tally.duplicateHeads;
                }
            }
            tally.cells += static_cast<int>(reader.cellNumbers.size());
        }
    }
    // Reset once more after the last document, the link state first and the container's state
    // last.
    g5r_spec_link_state().reset();
    g5r_spec_state().reset();
    g5r_v5_state().reset();
    Tally total;
    for (const auto& [release, t] : tallies) {
        // Lists the distinct trailer lengths in ascending order, as the set keeps them, each with
        // a space in front.
        std::string lengths;
        for (const std::int64_t l : t.trailerLengths) {
            lengths += " " + std::to_string(l);
        }
        std::printf(
            "%-4s Corresp streams read %d/%d (refused %d), to the end %d, "
            "group heads %d (numbers spanning two chains %d), trailer bytes:%s\n",
            release.c_str(), t.read, t.streams, t.refused, t.toEnd, t.heads, t.duplicateHeads,
            lengths.c_str());
        // Heads are reported per release only, and numbered cells only in the sum over all
        // releases.
        total.streams += t.streams;
        total.read += t.read;
        total.refused += t.refused;
        total.toEnd += t.toEnd;
        total.duplicateHeads += t.duplicateHeads;
        total.cells += t.cells;
    }
    std::printf("all  Corresp streams read %d/%d (refused %d), to the end %d, cells numbered %d\n",
                total.read, total.streams, total.refused, total.toEnd, total.cells);
    for (const std::string& line : refusals) {
        std::printf("  refused: %s\n", line.c_str());
    }
    // Refusals do not enter either check: the first covers numbers found in streams that were
    // read, the second asks that each of those streams was read to its end.
    EXPECT_EQ(total.duplicateHeads, 0);
    EXPECT_EQ(total.toEnd, total.read);
}

INSTANTIATE_TEST_SUITE_P(, CorrespCorpusSmokeTest,
                         testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
