// The document probes on every real document of the shared corpus: the
// release against the last-save version, and what the preview image starts
// with once its head is skipped. Prints the counts; skipped when the corpus
// is absent.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_doc_probes.h"
#include "kit/v5/g5r_release_probe.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/corpus.h"

namespace {

namespace fs = std::filesystem;

// The kind of image the bytes begin with.
std::string ImageKind(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return "jpeg";
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return "bmp";
    if (bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N') return "png";
    return "other";
}

class CorpusProbesSmokeTest : public testing::TestWithParam<std::string> {};

TEST_P(CorpusProbesSmokeTest, ReleaseStampsAndPreviews)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) {
        GTEST_SKIP() << "no corpus at " << directory;
    }
    const auto files = rivu_test::CorpusFiles(directory, {".catpart", ".catproduct"});
    int opened = 0, stamped = 0, agreeing = 0, previews = 0;
    std::map<std::string, int> imageKinds;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        g5r_v5_state().reset();
        g5r_doc_context_create();
        if (g5r_doc_file_open(file.string()) != 0 ||
            g5r_container_open(g5r_doc_file(), g5r_kOpenFile) != 0) {
            continue;
        }
        ++opened;
        g5r_check_last_save_version();
        const std::int32_t saved = g5r_doc_get_version_info()->release;
        std::int32_t release = 0, order = -1, servicePack = -1;
        g5r_probe_document_release(0, release, order, servicePack);
        // Without a stamp the release is the last-save version's.
        stamped += order != 0 || servicePack != 0 ? 1 : 0;
        agreeing += release == saved ? 1 : 0;
        if (g5r_has_preview()) {
            ++previews;
            std::vector<std::uint8_t> image;
            std::int32_t length = 0;
            g5r_read_preview(image, length);
            EXPECT_EQ(length, static_cast<std::int32_t>(image.size()));
            ++imageKinds[ImageKind(image)];
        }
    }
    g5r_v5_state().reset();
    std::printf("documents %zu, opened %d, stamped %d, release as last saved %d, previews %d:",
                files.size(), opened, stamped, agreeing, previews);
    for (const auto& [kind, count] : imageKinds) std::printf(" %s %d", kind.c_str(), count);
    std::printf("\n");
    EXPECT_EQ(opened, static_cast<int>(files.size()));
    EXPECT_EQ(agreeing, opened);
    // Every preview is an image once its head is skipped.
    EXPECT_EQ(imageKinds.count("other"), 0u);
}

INSTANTIATE_TEST_SUITE_P(, CorpusProbesSmokeTest, testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
