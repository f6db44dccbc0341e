// The annotated parts of the corpus folders (those their manifest says have
// annotations) imported with the stand-in add-in: every item is finished,
// the add-in refuses no call, and every host entity an item points at is in
// the host document. Prints per part the items, their texts, the leader
// lines drawn and the entities found (skipped without the corpus).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plugin/import_v5/cat5_import_driver.h"
#include "plugin/import_v5/cat5_mbd_addin.h"
#include "plugin/import_v5/cat5_mbd_import.h"
#include "plugin/shell/mc_tools.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/support/corpus.h"
#include "tests/support/mbd_host_dir.h"

namespace {

namespace fs = std::filesystem;

// Reads a corpus folder's manifest for annotated parts, imports each one and checks the calls the
// add-in wrote to its journal. The test takes its folder as parameter, installs the add-in once,
// then for each part clears the journal, resets the import state and imports. Field picks values
// out of the journal lines, which give the counts and the entity ids looked up in the host
// document. The journal is shared by all parts, so it must be cleared before each import.
std::vector<fs::path> AnnotatedParts(const fs::path& folder)
{
    std::vector<fs::path> parts;
    std::ifstream manifest(folder / "MANIFEST.tsv");
    for (std::string line; std::getline(manifest, line);) {
        if (line.find("has annotations") == std::string::npos) continue;
        // The file name is the row's first tab-separated column; a row without a tab is taken
        // whole.
        const fs::path part = folder / line.substr(0, line.find('\t'));
        // Rows whose file is absent are dropped, so a partial corpus shortens the list instead of
        // failing the import.
        if (fs::exists(part)) parts.push_back(part);
    }
    return parts;
}

// The value of a field of a journal line ("entity=12" gives "12").
std::string Field(const std::string& line, const std::string& name)
{
    // The leading space keeps a name from matching the tail of a longer one: "id" does not match
    // in " grid=3".
    const std::size_t at = line.find(" " + name + "=");
    if (at == std::string::npos) return {};
    // The 2 covers the space and the equals sign: for " entity=12" found at 9, start is 9 + 6 + 2
    // = 17, the "1".
    const std::size_t start = at + name.size() + 2;
    if (start < line.size() && line[start] == '"') {
        // A backslash skips the character after it, so an escaped quote does not end the value.
        // The escapes stay in the returned text.
        std::size_t end = start + 1;
        while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
        return line.substr(start + 1, end - start - 1);
    }
    // For the last field find gives npos, and substr cuts the huge count to the end of the line.
    return line.substr(start, line.find(' ', start) - start);
}

class ImportMbdCorpus : public ImportTest, public testing::WithParamInterface<std::string> {};

TEST_P(ImportMbdCorpus, AnnotatedPartsHandEveryItemOver)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    const std::vector<fs::path> parts = AnnotatedParts(directory);
    if (parts.empty()) GTEST_SKIP() << "no annotated part in " << directory;
    ASSERT_TRUE(rivu::test::InstallMbdAddin(AppDir(), rivu::test::MbdAddin::V2));
    rivu::test::MbdJournalScope journal(folder.File("journal"));
    std::printf("%-32s %5s %5s %7s %7s %5s  %s\n", "part", "items", "texts", "leaders", "targets",
                "found", "kinds found; first text");
    for (const fs::path& part : parts) {
        SCOPED_TRACE(part.string());
        journal.Clear();
        dbinit();
        cat5_ResetImportState();
        ASSERT_NE(mbd_LoadedTable(), nullptr);
        // An ASSERT leaves the whole test, so later parts are not run; the EXPECTs below let the
        // loop go on.
        ASSERT_EQ(cat5_ImportFile(part.string(), 0), 1) << cat5_LastOpenError();
        const std::vector<std::string> lines = journal.Lines();
        int items = 0, finished = 0, texts = 0, targets = 0, found = 0;
        std::string kinds, first_text;
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find(" !"), std::string::npos) << "refused: " << line;
            // Adds 1 when the line starts with the call's name, since rfind from position 0 can
            // match only there.
            items += line.rfind("CreateMbd ", 0) == 0;
            finished += line.rfind("FinishMbd ", 0) == 0;
            if (line.rfind("SetMbdData ", 0) == 0 && !Field(line, "lines").empty()) {
                if (texts++ == 0) first_text = Field(line, "lines");
            }
            if (line.rfind("SetTargetPtData ", 0) != 0) continue;
            const int id = std::atoi(Field(line, "entity").c_str());
            // A missing entity field also lands here, as atoi of an empty string is 0.
            if (id == 0) continue;
            ++targets;
            if (db_list_ent_type* entity = mc_FindEntityById(id, false)) {
                ++found;
                const int kind = HostRecord(entity).kind;
                kinds += std::string(kinds.empty() ? "" : ",") + (kind == ENT_SURFACE ? "surface"
                                                                  : kind == ENT_POINT ? "point"
                                                                  : kind == ENT_ARC
                                                                      ? "circle"
                                                                      : std::to_string(kind));
            } else {
                ADD_FAILURE() << "item points at host entity " << id << ", not in the document";
            }
        }
        EXPECT_EQ(finished, items);
        // Leaders are counted in the host document, not in the journal.
        const int leaders = static_cast<int>(HostEntities(ENT_LEADER).size());
        std::printf("%-32s %5d %5d %7d %7d %5d  %s; %s\n", part.filename().string().c_str(), items,
                    texts, leaders, targets, found, kinds.c_str(), first_text.c_str());
        cat5_DeleteTempLogs();
    }
}

INSTANTIATE_TEST_SUITE_P(, ImportMbdCorpus, testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
