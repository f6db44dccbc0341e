// Every CGM stream of each corpus folder: its object table reads completely
// (records equal to the declared count), every type code is known (and in
// the type table), and every object whose type has a layout reader reads
// exactly to its record's end (a file where one does not fails, unless it
// is listed with its cause). Skipped when the corpus is absent; prints the
// counts per release.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_curves.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/records/st_constructors.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/cgm_corpus.h"
#include "tests/support/corpus.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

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
        // The type table lists every type the corpus holds.
        EXPECT_NE(g5r_cgm_type_name(object->type), nullptr) << object->type;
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

// Objects the record road turns into records, and those it refuses.
struct RecordCounts {
    int built = 0;
    int refused = 0;
};

void BuildRecords(g5r_CgmReader& reader, RecordCounts& counts)
{
    std::vector<std::int32_t> keys;
    for (const auto& object : reader.objects) keys.push_back(object->key);
    for (const std::int32_t key : keys) {
        const std::int32_t type = reader.GetObjectType(key);
        double range[2] = {};
        std::int32_t trailer[2] = {};
        int result = -1;
        if (type == g5r_CgmType::Line || type == g5r_CgmType::Circle ||
            type == g5r_CgmType::Ellipse || type == g5r_CgmType::Hermite ||
            type == g5r_CgmType::Nurbs) {
            St_curve_entity* curve = st_make<St_curve_entity>();
            result = g5r_cgm_read_space_curve(reader, key, curve, range);
            st_free_curve_entity(curve);
        } else if (g5r_cgm_is_pcurve(type) && type != g5r_CgmType::EquationPCurve) {
            St_curve_entity* curve = st_make<St_curve_entity>();
            result = g5r_cgm_read_curve(reader, key, curve, range, trailer);
            st_free_curve_entity(curve);
        } else if ((type >= g5r_CgmType::Plane && type <= g5r_CgmType::Torus) ||
                   type == g5r_CgmType::NurbsSurface) {
            St_surface_entity* surface = st_make<St_surface_entity>();
            double box[4] = {-1e50, 1e50, -1e50, 1e50};
            std::int32_t read = 0;
            std::int32_t bases[2] = {};
            result = g5r_cgm_read_surface(reader, key, surface, box, read, bases, 0);
            st_free_surface_entity(surface);
        }
        if (result == 0) ++counts.built;
        if (result == 1) ++counts.refused;
    }
}

// Files with objects not read to their record's end, with the cause.
const std::vector<rivu_test::KnownCorpusFailure> kKnownInexact = {};

struct ReleaseCounts {
    int streams = 0;
    int complete = 0;
    long long records = 0;
    int unknownTypes = 0;
    std::map<std::int32_t, LayoutCounts> layouts;
    RecordCounts records2;
};

class CgmCorpusSmokeTest : public testing::TestWithParam<std::string> {};

TEST_P(CgmCorpusSmokeTest, EveryObjectTableReadsItsDeclaredCount)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) {
        GTEST_SKIP() << "no corpus at " << directory;
    }
    std::map<std::string, ReleaseCounts> byVersion;
    for (const fs::path& path : rivu_test::CorpusFiles(directory, {".catpart", ".catproduct"})) {
        SCOPED_TRACE(path.string());
        std::vector<std::unique_ptr<g5r_CgmReader>> readers;
        std::string error;
        ASSERT_TRUE(rivu_test::OpenCgmReaders(path, readers, error)) << error;
        // Objects of each type this file's streams do not read to their end.
        std::map<std::int32_t, int> inexact;
        for (const std::unique_ptr<g5r_CgmReader>& reader : readers) {
            ASSERT_NE(reader, nullptr);
            const std::string text = rivu_test::CgmStreamRelease(*reader);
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
            std::map<std::int32_t, LayoutCounts> layouts;
            ReadLayouts(*reader, layouts);
            for (const auto& [type, layout] : layouts) {
                LayoutCounts& sum = counts.layouts[type];
                sum.exact += layout.exact;
                sum.left += layout.left;
                sum.failed += layout.failed;
                if (layout.left + layout.failed > 0) inexact[type] += layout.left + layout.failed;
            }
            if (!reader->Cursor().IsCompact() || reader->season < g5r_kSeason2012Spring) {
                const std::size_t before = reader->report.problems.size();
                BuildRecords(*reader, counts.records2);
                EXPECT_EQ(reader->report.problems.size(), before)
                    << text << ": " << reader->report.problems.back();
            }
            counts.unknownTypes += static_cast<int>(report.unknownRawTypes.size());
            if (result == 0 && report.recordCount == report.declaredCount) {
                ++counts.complete;
            }
            // A stream code the table does not map is a type the table
            // does not list.
            for (const std::int32_t raw : report.unknownRawTypes) {
                ADD_FAILURE() << text << ": stream type code " << raw
                              << " is not in the type table";
            }
        }
        // Every object reads exactly to its record's end.
        std::string objects;
        for (const auto& [type, n] : inexact)
            objects += (objects.empty() ? "" : ", ") + std::to_string(n) + " of type " +
                       std::to_string(type);
        if (const char* cause = rivu_test::KnownCause(kKnownInexact, directory, path)) {
            EXPECT_FALSE(inexact.empty()) << "listed (" << cause << ") but reads exactly";
            std::printf("known: %s: not read to their end: %s (%s)\n", path.string().c_str(),
                        objects.c_str(), cause);
        } else {
            EXPECT_TRUE(inexact.empty()) << "objects not read to their end: " << objects;
        }
    }
    g5r_v5_state().reset();
    g5r_cgm_state().reset();
    for (const auto& [text, counts] : byVersion) {
        std::printf("%-24s streams %3d complete %3d records %7lld unknown types %d\n", text.c_str(),
                    counts.streams, counts.complete, counts.records, counts.unknownTypes);
        std::printf("    record road: %d built, %d refused\n", counts.records2.built,
                    counts.records2.refused);
        for (const auto& [type, layout] : counts.layouts) {
            std::printf("    type %3d %-14s exact %5d left %4d failed %4d\n", type,
                        g5r_cgm_type_name(type), layout.exact, layout.left, layout.failed);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, CgmCorpusSmokeTest, testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
