// The host program with the stand-in model-based-definition add-in in a
// host folder of its own: the annotated parts of the corpus hand their
// annotation sets over item by item and the import's line says so; the
// build's own host, which has no add-in, says what was not imported.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/corpus.h"
#include "tests/support/mbd_host_dir.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_paths.h"
#include "tests/support/ttf_writer.h"

namespace {

namespace fs = std::filesystem;
using rivu::test::MbdAddin;
using rivu::test::MbdHostDir;

using Outcome = rivu::test::ProgramOutcome;

// Runs a host program with the data home and the add-in's journal set.
Outcome Start(const std::string& program, const std::vector<std::string>& args,
              const ScratchFolder& scratch, const std::string& journal)
{
    return rivu::test::RunProgram(
        program, args, {"RIVU_DATA_HOME=" + scratch.File("home"), "RIVU_MBD_JOURNAL=" + journal},
        scratch.File("stdout"), scratch.File("stderr"));
}

// The parts the manifest says have annotations.
std::vector<fs::path> AnnotatedParts(const fs::path& folder)
{
    std::vector<fs::path> parts;
    std::ifstream manifest(folder / "MANIFEST.tsv");
    for (std::string line; std::getline(manifest, line);) {
        if (line.find("has annotations") == std::string::npos) continue;
        const std::string file = line.substr(0, line.find('\t'));
        if (fs::exists(folder / file)) parts.push_back(folder / file);
    }
    return parts;
}

fs::path CorpusNew()
{
    for (const std::string& folder : rivu_test::CorpusDirectories()) {
        if (rivu_test::CorpusLabel(folder) == "corpus_new") return folder;
    }
    return {};
}

// The annotated part of that name in the second corpus folder, if there.
std::optional<fs::path> AnnotatedPart(const std::string& name)
{
    const fs::path corpus = CorpusNew();
    if (corpus.empty()) return std::nullopt;
    for (const fs::path& p : AnnotatedParts(corpus)) {
        if (p.filename() == name) return p;
    }
    return std::nullopt;
}

int Count(const std::vector<std::string>& lines, const std::string& start)
{
    int n = 0;
    for (const std::string& line : lines) n += line.rfind(start, 0) == 0 ? 1 : 0;
    return n;
}

TEST(MbdAddinHost, AnnotatedPartsHandTheirSetsOverItemByItem)
{
    const fs::path corpus = CorpusNew();
    const std::vector<fs::path> parts =
        corpus.empty() ? std::vector<fs::path>{} : AnnotatedParts(corpus);
    if (parts.empty()) GTEST_SKIP() << "no annotated parts in the corpus";
    MbdHostDir host(MbdAddin::V2, true);
    ASSERT_TRUE(host.ok());
    int handed = 0;
    for (const fs::path& part : parts) {
        SCOPED_TRACE(part.string());
        ScratchFolder scratch;
        const std::string journal = scratch.File("journal");
        const Outcome run =
            Start(host.program(), {"import", part.string(), "--doc", scratch.File("out.rvd")},
                  scratch, journal);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out.find("not imported: the model-based-definition add-in"),
                  std::string::npos)
            << run.out;
        const std::vector<std::string> lines = rivu::test::ReadMbdJournal(journal);
        const int items = Count(lines, "CreateMbd ");
        EXPECT_EQ(Count(lines, "FinishMbd "), items) << "every item is finished";
        for (const std::string& line : lines)
            EXPECT_EQ(line.find(" !"), std::string::npos) << "refused by the add-in: " << line;
        if (items == 0) continue;
        ++handed;
        EXPECT_NE(run.out.find("handed to the model-based-definition add-in: " +
                               std::to_string(items) + (items == 1 ? " item" : " items")),
                  std::string::npos)
            << run.out;
    }
    EXPECT_GT(handed, 0) << "no annotated part handed an item over";
}

TEST(MbdAddinHost, WithoutTheAddinTheLineSaysWhatWasNotImported)
{
    const std::optional<fs::path> part = AnnotatedPart("PontH.CATPart");
    if (!part) GTEST_SKIP() << "no corpus part PontH.CATPart";
    ScratchFolder scratch;
    const Outcome run = Start(rivu_binary_dir() + "/app/rivuduzod",
                              {"import", part->string(), "--doc", scratch.File("out.rvd")}, scratch,
                              scratch.File("journal"));
    EXPECT_NE(run.out.find("1 annotation set not imported: the model-based-definition add-in is "
                           "not loaded"),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(rivu::test::ReadMbdJournal(scratch.File("journal")).empty());
}

// The user who turned the annotations off gets no failure for them: the
// part imports whole, and the log says the set was passed over.
TEST(MbdAddinHost, AnnotationsTurnedOffAreNoFailure)
{
    const std::optional<fs::path> part = AnnotatedPart("PontH.CATPart");
    if (!part) GTEST_SKIP() << "no corpus part PontH.CATPart";
    ScratchFolder scratch;
    const std::string program = rivu_binary_dir() + "/app/rivuduzod";
    const std::string journal = scratch.File("journal");
    ASSERT_EQ(Start(program, {"settings", "--set", "readv5.load_mbd=false"}, scratch, journal).status,
              0);
    const Outcome run =
        Start(program, {"import", part->string(), "--doc", scratch.File("out.rvd")}, scratch, journal);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("annotation set"), std::string::npos) << run.out;
    const Outcome log = Start(program, {"log"}, scratch, journal);
    EXPECT_NE(log.out.find(") passed over: model-based-definition import is off (load_mbd)"),
              std::string::npos)
        << log.out;
}

TEST(MbdAddinHost, RefusedAddinLeavesTheSetNotImported)
{
    const std::optional<fs::path> part = AnnotatedPart("PontH.CATPart");
    if (!part) GTEST_SKIP() << "no corpus part PontH.CATPart";
    MbdHostDir host(MbdAddin::V3, true);
    ASSERT_TRUE(host.ok());
    ScratchFolder scratch;
    const std::string journal = scratch.File("journal");
    const Outcome run =
        Start(host.program(), {"import", part->string(), "--doc", scratch.File("out.rvd")}, scratch,
              journal);
    EXPECT_NE(run.out.find("1 annotation set not imported: the model-based-definition add-in is "
                           "newer than interface version 2"),
              std::string::npos)
        << run.out;
    // Only the version was asked for.
    for (const std::string& line : rivu::test::ReadMbdJournal(journal))
        EXPECT_EQ(line.rfind("GetMbdVersion", 0), 0u) << line;
}

// The import's line and log of a part read with that font folder.
Outcome ImportWithFontFolder(const MbdHostDir& host, const fs::path& part,
                             const std::string& fontFolder, std::string& log)
{
    ScratchFolder scratch;
    const std::string journal = scratch.File("journal");
    const Outcome set = Start(host.program(), {"settings", "--set", "readv5.font_folder=" + fontFolder},
                              scratch, journal);
    EXPECT_EQ(set.status, 0) << set.out << set.err;
    const Outcome run =
        Start(host.program(), {"import", part.string(), "--doc", scratch.File("out.rvd")}, scratch,
              journal);
    log = Start(host.program(), {"log"}, scratch, journal).out;
    return run;
}

// The part's text is in a TrueType face: its import fills the font store
// from the font folder of the settings. A font that opens, or no folder at
// all, is no warning; a damaged font file is, on the import's line and in
// the log, and the part still imports.
TEST(MbdAddinHost, TheImportMeasuresTrueTypeTextsWithTheFontFolder)
{
    const std::optional<fs::path> part = AnnotatedPart("PontH.CATPart");
    if (!part) GTEST_SKIP() << "no corpus part PontH.CATPart";
    MbdHostDir host(MbdAddin::V2, true);
    ASSERT_TRUE(host.ok());
    ScratchFolder good;
    const std::vector<unsigned char> sample = rivu::test::write_ttf(rivu::test::sample_ttf_font());
    good.Write("Monos.ttf", std::vector<std::uint8_t>(sample.begin(), sample.end()));
    ScratchFolder damaged;
    damaged.Write("Monos.ttf", std::string(4096, 'x'));
    const std::string warning =
        "the font file " + damaged.File("Monos.ttf") + " is no font the font library reads";
    struct Case {
        std::string folder;
        bool warned;
    };
    const Case cases[] = {{good.Path(), false}, {"", false}, {damaged.Path(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        std::string log;
        const Outcome run = ImportWithFontFolder(host, *part, c.folder, log);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("1 annotation set handed to the model-based-definition add-in"),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(run.out.find(warning) != std::string::npos, c.warned) << run.out;
        EXPECT_EQ(log.find(warning) != std::string::npos, c.warned) << log;
        // Said once, and nothing else of the fonts.
        int said = 0;
        for (std::size_t at = log.find(" - fonts"); at != std::string::npos;
             at = log.find(" - fonts", at + 1))
            ++said;
        EXPECT_EQ(said, c.warned ? 1 : 0) << log;
    }
}

}  // namespace
