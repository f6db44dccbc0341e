// Every CGM stream of the shared corpus: its object table reads completely
// (records equal to the declared count), every type code is known, and every
// object whose type has a layout reader reads exactly to its record's end.
// Skipped when the corpus is absent; prints the counts per release.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

fs::path CorpusDirectory()
{
    if (const char* override = std::getenv("RIVU_CORPUS_DIR")) {
        return override;
    }
    // Next to the main checkout, or next to the folder of worktrees.
    for (const char* up : {"/../shared/corpus", "/../../shared/corpus"}) {
        const fs::path candidate(rivu_source_dir() + up);
        if (fs::exists(candidate / "MANIFEST.tsv")) {
            return candidate;
        }
    }
    return fs::path(rivu_source_dir() + "/../shared/corpus");
}

// Objects of one type in one release: read exactly to the record end, with
// bytes left, or failing.
struct LayoutCounts {
    int exact = 0;
    int left = 0;
    int failed = 0;
};

void ReadLayouts(const g5r_CgmReader& reader, std::map<std::int32_t, LayoutCounts>& counts)
{
    for (const auto& object : reader.objects) {
        if (object->type < 0) {
            continue;
        }
        g5r_CgmRecordCursor cursor(reader, *object);
        try {
            if (!g5r_cgm_layout_read_any(cursor, object->type, object->ChildCount())) {
                continue;
            }
            cursor.AtEnd() ? ++counts[object->type].exact : ++counts[object->type].left;
        } catch (const Pcatiav5r::Binary::g5r_ReadError&) {
            ++counts[object->type].failed;
        }
    }
}

struct ReleaseCounts {
    int streams = 0;
    int complete = 0;
    long long records = 0;
    int unknownTypes = 0;
    std::map<std::int32_t, LayoutCounts> layouts;
};

TEST(CgmCorpusSmokeTest, EveryObjectTableReadsItsDeclaredCount)
{
    const fs::path directory = CorpusDirectory();
    if (!fs::exists(directory / "MANIFEST.tsv")) {
        GTEST_SKIP() << "no corpus at " << directory;
    }
    std::map<std::string, ReleaseCounts> byVersion;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".CATPart" && extension != ".CATProduct") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        g5r_v5_state().reset();
        g5r_cgm_state().reset();
        std::FILE* file = std::fopen(entry.path().c_str(), "rb");
        ASSERT_NE(file, nullptr);
        const int opened = g5r_container_open(file, g5r_kOpenFile);
        std::fclose(file);
        ASSERT_EQ(opened, 0) << g5r_container_last_error();
        std::vector<g5r_ContainerStream*> streams;
        g5r_container_collect_streams_of_type(g5r_container_get_current(), BLOCK_CGM_CONT, streams);
        for (g5r_ContainerStream* stream : streams) {
            std::unique_ptr<g5r_CgmReader> reader = g5r_cgm_create_reader(stream);
            ASSERT_NE(reader, nullptr);
            const std::span<const std::uint8_t> bytes = reader->Bytes();
            const std::string text(reinterpret_cast<const char*>(bytes.data()) + 9,
                                   std::min<std::size_t>(bytes[5], bytes.size() - 9));
            ReleaseCounts& counts = byVersion[text];
            ++counts.streams;
            const int header = g5r_cgm_check_header(*reader, 0);
            EXPECT_TRUE(header == 0 || header == 2051) << header;
            const int result = reader->ReadInventory();
            const g5r_CgmInventoryReport& report = reader->report;
            EXPECT_EQ(result, 0) << text;
            EXPECT_EQ(report.recordCount, report.declaredCount) << text;
            for (const std::string& problem : report.problems) {
                ADD_FAILURE() << text << ": " << problem;
            }
            counts.records += report.recordCount;
            ReadLayouts(*reader, counts.layouts);
            counts.unknownTypes += static_cast<int>(report.unknownRawTypes.size());
            if (result == 0 && report.recordCount == report.declaredCount) {
                ++counts.complete;
            }
            for (const std::int32_t raw : report.unknownRawTypes) {
                std::printf("  unknown raw type %d in %s\n", raw, text.c_str());
            }
        }
    }
    g5r_v5_state().reset();
    g5r_cgm_state().reset();
    for (const auto& [text, counts] : byVersion) {
        std::printf("%-24s streams %3d complete %3d records %7lld unknown types %d\n", text.c_str(),
                    counts.streams, counts.complete, counts.records, counts.unknownTypes);
        for (const auto& [type, layout] : counts.layouts) {
            std::printf("    type %3d exact %5d left %4d failed %4d\n", type, layout.exact,
                        layout.left, layout.failed);
            EXPECT_EQ(layout.left + layout.failed, 0) << text << " type " << type;
        }
    }
}

}  // namespace
