// The import of real files, when the kit has a V5 reader: the bundled sample
// part end to end, and every part of each corpus folder (skipped without
// it). Each file must import without a failed face, unless it is listed
// with its cause; every face counted as imported is one top-level host
// surface, and the CATIA tree is stored in the document.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "plugin/import_v5/cat5_hole_notes.h"
#include "plugin/import_v5/cat5_import_driver.h"
#include "plugin/shell/cat5_cons_tree.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/support/cgr_corpus.h"
#include "tests/support/corpus.h"
#include "tests/support/v5_part_writer.h"

namespace {

namespace fs = std::filesystem;

class ImportSample : public ImportTest {
protected:
    // The result of importing the file into an empty database; skips the
    // test when the kit has no reader for V5 documents.
    int Import(const fs::path& path)
    {
        dbinit();
        cat5_ResetImportState();
        const int result = cat5_ImportFile(path.string(), 0);
        if (result == -1 && cat5_LastOpenError().find("no reader") != std::string::npos) {
            no_reader_ = true;
        }
        return result;
    }
    bool no_reader_ = false;
};

TEST_F(ImportSample, SamplePartEndToEnd)
{
    const fs::path sample =
        folder.Write("sample.CATPart", rivu_test::WriteV5Part(rivu_test::SamplePart()));
    const int result = Import(sample);
    if (no_reader_) GTEST_SKIP() << "the kit has no V5 reader";
    ASSERT_EQ(result, 1) << cat5_LastOpenError();
    const int faces = cat5_log_state().totals.GetImported(CAT5_FACES);
    EXPECT_GT(faces, 0);
    EXPECT_EQ(static_cast<int>(HostEntities(ENT_SURFACE).size()), faces);
    EXPECT_EQ(cat5_log_state().totals.GetFailed(CAT5_FACES), 0);
    const auto tree = CCat5ConsTree::LoadFromFile();
    EXPECT_EQ(tree->doc_type, CCat5ConsTree::kPart);
    EXPECT_TRUE(tree->root);
    EXPECT_NE(SessionLog().find("File Name: sample"), std::string::npos);
}

// Parts whose import fails faces, with the cause.
const std::vector<rivu_test::KnownCorpusFailure> kKnownFailedFaces = {
    // none: every face of both folders imports
};

class ImportCorpus : public ImportSample, public testing::WithParamInterface<std::string> {};

// Hole features the node walk met and the drill notes made of them.
struct HoleRow {
    int parts = 0, partsWithHoles = 0, holes = 0, notes = 0;
};

TEST_P(ImportCorpus, EveryPartImports)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    int parts = 0, surfaces = 0;
    std::map<std::string, HoleRow> holeRows;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        // The extension in any case, as the read driver takes it.
        std::string extension = entry.path().extension().string();
        for (char& c : extension)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (extension != ".CATPART") continue;
        SCOPED_TRACE(entry.path().string());
        const int result = Import(entry.path());
        if (no_reader_) GTEST_SKIP() << "the kit has no V5 reader";
        ASSERT_EQ(result, 1) << cat5_LastOpenError();
        const int faces = cat5_log_state().totals.GetImported(CAT5_FACES);
        EXPECT_EQ(static_cast<int>(HostEntities(ENT_SURFACE).size()), faces);
        const int failed = cat5_log_state().totals.GetFailed(CAT5_FACES);
        if (const char* cause = rivu_test::KnownCause(kKnownFailedFaces, directory, entry.path()))
            EXPECT_GT(failed, 0) << "listed (" << cause << ") but no face fails now";
        else
            EXPECT_EQ(failed, 0);
        ++parts;
        surfaces += faces;
        // The walk's own holes (not pattern or mirror instances) and the
        // notes made: every record not suppressed by its pattern.
        HoleRow& row = holeRows[rivu_test::CorpusRelease(directory, entry.path())];
        ++row.parts;
        int holes = 0, notes = 0;
        const Cat5HoleCollector& collector = cat5_HoleCollector();
        for (const Cat5HoleRecord& record : collector.Records()) {
            holes += !record.instance;
            notes += !collector.IsSuppressed(record) && !record.text.empty();
        }
        row.partsWithHoles += holes > 0;
        row.holes += holes;
        row.notes += notes;
        if (holes > 0) {
            EXPECT_GT(notes, 0) << holes << " hole features and no drill note";
        }
    }
    std::printf("import corpus: %d parts, %d surfaces\n", parts, surfaces);
    std::printf("release  parts  with holes  hole features  drill notes\n");
    for (const auto& [release, row] : holeRows)
        std::printf("%-7s  %5d  %10d  %13d  %11d\n", release.c_str(), row.parts, row.partsWithHoles,
                    row.holes, row.notes);
}

INSTANTIATE_TEST_SUITE_P(, ImportCorpus, testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
