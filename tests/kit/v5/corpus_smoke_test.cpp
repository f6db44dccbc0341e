// Every real document of each corpus folder: its kind, release and
// last-save version as its manifest lists them. Skipped when the corpus is
// absent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/occt/kit_iw_bridge.h"
#include "kit/records/st_records_state.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_document_kind.h"
#include "kit/v5/g5r_file_kind.h"
#include "kit/v5/g5r_release_probe.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/corpus.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// The three manifest columns the test needs. kind is an extension without its dot.
struct ManifestRow {
    std::string path;
    std::string kind;
    std::string lastSave;  // "V5R21SP0HF0 (04-14-2011.20.00)"
};

// Splits the tab-separated manifest by position: path, kind and last save are cells 0, 6 and 7. A
// line with fewer than eight cells is dropped without a report, and a file that cannot be opened
// gives an empty list.
std::vector<ManifestRow> ReadManifest(const fs::path& directory)
{
    std::ifstream in(directory / "MANIFEST.tsv");
    std::vector<ManifestRow> rows;
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, '\t')) {
            fields.push_back(cell);
        }
        if (fields.size() >= 8) {
            rows.push_back({fields[0], fields[6], fields[7]});
        }
    }
    return rows;
}

class CorpusSmokeTest : public testing::TestWithParam<std::string> {};

// Checks each document twice, first through the probes that take a path, then through an opened
// container, whose version info must agree with the same manifest row.
TEST_P(CorpusSmokeTest, EveryDocumentHasTheKindAndReleaseOfItsManifest)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) {
        GTEST_SKIP() << "no corpus at " << directory;
    }
    const std::vector<ManifestRow> rows = ReadManifest(directory);
    // With no rows the loop would check nothing and the test would pass.
    ASSERT_FALSE(rows.empty());
    for (const ManifestRow& row : rows) {
        SCOPED_TRACE(row.path);
        g5r_v5_state().reset();
        const std::string path = (directory / row.path).string();

        // Outside a session the probe brings the record library's services
        // up for its length and ends them again.
        const St_RecordsState& library = st_records_state();
        // library is a reference, so the later reads see the live counters. They run on across
        // documents, which is why only their differences are compared.
        const std::int32_t starts = library.service_starts, stops = library.service_stops;
        std::int32_t release = 0;
        EXPECT_EQ(g5r_file_get_release(path, release), 0);
        EXPECT_EQ(library.service_starts - starts, 1);
        EXPECT_EQ(library.service_stops - stops, 1);
        EXPECT_EQ(kit_iw_get_context(), nullptr);
        const std::string expected = "V5R" + std::to_string(release) + "SP";
        // A test for a prefix. The closing SP keeps release 2 from matching a row of release 21.
        EXPECT_EQ(row.lastSave.rfind(expected, 0), 0u) << "release R" << release;

        const std::int32_t kind = g5r_get_document_kind(path, true);
        EXPECT_EQ(kind, g5r_file_type_from_name("." + row.kind)) << row.kind;

        g5r_doc_context_create();
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(g5r_container_open(file, g5r_kOpenFile), 0) << g5r_container_last_error();
        std::fclose(file);
        EXPECT_EQ(g5r_check_last_save_version(), 0);
        const g5r_VersionInfo* info = g5r_doc_get_version_info();
        // Older releases list no hot fix, and a manifest may leave the
        // build date out.
        const std::string version =
            "V5R" + std::to_string(info->release) + "SP" + std::to_string(info->servicePack);
        // Cuts at the first H, space or bracket: "V5R21SP0HF0 (04-14-2011.20.00)" becomes
        // "V5R21SP0", and a row without a hot fix is cut at the space.
        const std::string listed = row.lastSave.substr(0, row.lastSave.find_first_of("H ("));
        EXPECT_EQ(listed, version);
        // Fatal, because the lines below index all three parts.
        ASSERT_EQ(info->buildDate.size(), 3u);
        char date[16];
        // Month, day and year with the opening bracket, as in "(04-14-2011". The time that follows
        // in the manifest is not compared.
        std::snprintf(date, sizeof date, "(%02d-%02d-%04d", info->buildDate[0], info->buildDate[1],
                      info->buildDate[2]);
        if (row.lastSave.find('(') != std::string::npos) {
            EXPECT_NE(row.lastSave.find(date), std::string::npos);
        }
    }
    g5r_v5_state().reset();
}

INSTANTIATE_TEST_SUITE_P(, CorpusSmokeTest, testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
