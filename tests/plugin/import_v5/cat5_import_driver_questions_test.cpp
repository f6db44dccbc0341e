// What the import of one document decides before its walk: the parts the
// user keeps, the unit scale, the level a single part goes to, the progress
// bars, and the release classes of the check before an import.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "kit/model/kit_api.h"
#include "platform/host/host_app.h"
#include "platform/host/host_levels.h"
#include "platform/host/host_state.h"
#include "plugin/import_v5/cat5_component_walk.h"
#include "plugin/import_v5/cat5_import_driver.h"
#include "plugin/ui/progress_intf.h"
#include "tests/plugin/import_v5/fake_v5_reader.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/support/v5_document_writer.h"

namespace {

// What the questions of the last import were asked and answer.
struct Answers {
    int part_questions = 0;
    std::vector<std::string> seen_names;
    std::vector<std::uint8_t> seen_readable;
    std::vector<std::string> keep;  // the list handed back
    bool abort = false;

    int scaling_questions = 0;
    bool scale = true;

    int level_questions = 0;
    int seen_level = -1;
    std::string seen_name;
    int level = -1;  // -1: keep the level found
    std::string name;
};

Answers& answers()
{
    static Answers a;
    return a;
}

void AskParts(std::vector<std::string>& names, bool& abort,
              const std::vector<std::uint8_t>& readable)
{
    ++answers().part_questions;
    answers().seen_names = names;
    answers().seen_readable = readable;
    names = answers().keep;
    abort = answers().abort;
}

void AskScaling(bool& scale)
{
    ++answers().scaling_questions;
    scale = answers().scale;
}

void AskLevel(int& level, std::string& name)
{
    ++answers().level_questions;
    answers().seen_level = level;
    answers().seen_name = name;
    if (answers().level >= 0) level = answers().level;
    if (!answers().name.empty()) name = answers().name;
}

// The progress calls the driver makes, as text; the bar positions and the
// lower bar belong to the walk and are not kept.
class RecordingProgress : public CProgressIntf {
public:
    void Start(int single_bar) override { calls.push_back("Start " + std::to_string(single_bar)); }
    void Stop() override { calls.push_back("Stop"); }
    void SetUpperText(const std::string& text) override { calls.push_back("UpperText " + text); }
    void SetUpperRange(int range) override
    {
        calls.push_back("UpperRange " + std::to_string(range));
    }
    void SetUpperPos(int) override {}
    void SetLowerText(const std::string&) override {}
    void SetLowerRange(int) override {}
    void SetLowerPos(int) override {}
    std::vector<std::string> calls;
};

Cat5ComponentTreeStats Stats(const std::vector<Cat5PartStats>& parts)
{
    Cat5ComponentTreeStats stats;
    for (const Cat5PartStats& part : parts) stats.parts[part.name] = part;
    return stats;
}

class ImportDriverQuestions : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        log_ = InstallFakeV5Reader();
        for (const char* name : {"part.CATPart", "asm.CATProduct"}) WriteDocument(name, 19);
        answers() = Answers();
        cat5_ResetImportState();
        SetMetric(true);
    }
    void TearDown() override
    {
        SetMetric(true);
        cat5_SetProgressIntf(nullptr);
        RemoveFakeV5Reader();
        ImportTest::TearDown();
    }
    void WriteDocument(const std::string& name, int release)
    {
        rivu_test::V5DocumentSpec spec = rivu_test::TypicalPart();
        spec.summary.release = release;
        const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Document(spec);
        std::ofstream(folder.File(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    std::shared_ptr<FakeReaderLog> log_;
};

TEST_F(ImportDriverQuestions, PartsTheUserKeeps)
{
    const std::string here = folder.File("part.CATPart");
    const std::string gone = folder.File("gone.CATPart");
    // Named out of order: the question lists them in ascending order.
    const Cat5ComponentTreeStats two = Stats({{"Wheel", gone, 4}, {"Axle", here, 2}});
    const Cat5ComponentTreeStats one = Stats({{"Bolt", here, 3}});
    struct Case {
        const char* what;
        const Cat5ComponentTreeStats* stats;
        bool ask;  // a parts question is set
        std::vector<std::string> keep;
        bool abort;
        int questions;
        bool selection;
        int count;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"one distinct part is not asked about", &one, true, {}, false, 0, false, 3, {"Bolt"}},
        {"no question set: every part", &two, false, {}, false, 0, false, 6, {"Axle", "Wheel"}},
        // The same list back is no selection.
        {"both kept", &two, true, {"Axle", "Wheel"}, false, 1, false, 6, {"Axle", "Wheel"}},
        {"one kept", &two, true, {"Wheel"}, false, 1, true, 4, {"Wheel"}},
        // A part whose file does not open cannot be chosen: left out of the
        // answer, it stays, and its read says why it did not come.
        {"the unreadable part left out", &two, true, {"Axle"}, false, 1, false, 6,
         {"Axle", "Wheel"}},
        {"nothing kept", &two, true, {}, false, 1, true, 4, {"Wheel"}},
        // A longer list is a selection; a name not found counts nothing.
        {"an unknown name added",
         &two,
         true,
         {"Axle", "Wheel", "Nut"},
         false,
         1,
         true,
         6,
         {"Axle", "Wheel", "Nut"}},
        {"cancelled", &two, true, {"Axle"}, true, 1, true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answers() = Answers();
        answers().keep = c.keep;
        answers().abort = c.abort;
        cat5_import_state().callbacks.ask_parts = c.ask ? AskParts : nullptr;
        std::vector<std::string> names = {"left over"};
        int count = -1;
        bool abort = !c.abort;
        EXPECT_EQ(cat5_SelectParts(*c.stats, names, &count, &abort), c.selection);
        EXPECT_EQ(abort, c.abort);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(answers().part_questions, c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(answers().seen_names, (std::vector<std::string>{"Axle", "Wheel"}));
            // One byte per name: whether its file opens.
            EXPECT_EQ(answers().seen_readable, (std::vector<std::uint8_t>{1, 0}));
        }
    }
}

TEST_F(ImportDriverQuestions, InchHostsScaleUnlessTheUserDeclines)
{
    struct Case {
        const char* what;
        bool metric;
        bool ask;
        bool answer;
        int questions;
        double scale;
    };
    const Case cases[] = {
        {"a metric host is not asked", true, true, false, 0, 1.0},
        {"inches, the user declines", false, true, false, 1, 1.0},
        {"inches, the user agrees", false, true, true, 1, 1.0 / 25.4},
        {"inches, no question set", false, false, false, 0, 1.0 / 25.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cat5_ResetImportState();
        answers() = Answers();
        answers().scale = c.answer;
        SetMetric(c.metric);
        cat5_import_state().callbacks.ask_scaling = c.ask ? AskScaling : nullptr;
        ASSERT_EQ(cat5_ImportFile(folder.File("part.CATPart"), 0), 1) << cat5_LastOpenError();
        EXPECT_EQ(answers().scaling_questions, c.questions);
        EXPECT_DOUBLE_EQ(cat5_import_state().unit_scale, c.scale);
        EXPECT_EQ(cat5_import_state().scaling_applied, c.scale != 1.0);
        EXPECT_FALSE(Kit_API::IsStarted());
    }
}

// A single part in its own level: into an empty database it goes to the
// main level without a question; merged into a filled one, the question
// sees the first empty level from the last import level on and the root's
// name, and its answer is where the entities go.
TEST_F(ImportDriverQuestions, ASinglePartsLevelWhenMergedIsAskedFor)
{
    V5().merge_parts_in_user_defined_level = 1;
    cat5_import_state().callbacks.ask_level = AskLevel;
    const int main_level = host_state().main_level;
    cat5_import_state().import_level = 30;
    ASSERT_EQ(cat5_ImportFile(folder.File("part.CATPart"), 0), 1) << cat5_LastOpenError();
    EXPECT_EQ(answers().level_questions, 0);
    EXPECT_EQ(cat5_import_state().import_level, main_level);
    const auto first = HostEntities(ENT_SURFACE);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].level, main_level);

    answers().level = 40;
    answers().name = "Merged";
    ASSERT_EQ(cat5_ImportFile(folder.File("part.CATPart"), 1), 1) << cat5_LastOpenError();
    EXPECT_EQ(answers().level_questions, 1);
    EXPECT_EQ(answers().seen_level, main_level + 1) << "the main level is taken";
    EXPECT_EQ(answers().seen_name, "Part1");
    const auto both = HostEntities(ENT_SURFACE);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1].level, 40);
    char name[260];
    get_levname(40, name, 259);
    EXPECT_STREQ(name, "Merged");

    // An assembly is never in a level of its own: no question.
    ASSERT_EQ(cat5_ImportFile(folder.File("asm.CATProduct"), 1), 1) << cat5_LastOpenError();
    EXPECT_EQ(answers().level_questions, 1);
}

TEST_F(ImportDriverQuestions, TwoBarsForMoreThanOnePartInstance)
{
    struct Case {
        const char* file;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"part.CATPart", {"Start 1", "Stop"}},
        // One distinct part used twice: no parts question, two instances.
        {"asm.CATProduct", {"Start 0", "UpperText asm.CATProduct", "UpperRange 2", "Stop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        cat5_ResetImportState();
        answers() = Answers();
        cat5_import_state().callbacks.ask_parts = AskParts;
        RecordingProgress progress;
        cat5_SetProgressIntf(&progress);
        ASSERT_EQ(cat5_ImportFile(folder.File(c.file), 0), 1) << cat5_LastOpenError();
        cat5_SetProgressIntf(nullptr);
        EXPECT_EQ(answers().part_questions, 0);
        EXPECT_EQ(progress.calls, c.calls);
    }
}

TEST_F(ImportDriverQuestions, ReleasesSevenToTwentyAreReadWithoutAsking)
{
    struct Case {
        int release;
        int result;
    };
    const Case cases[] = {{6, 1}, {7, 2}, {20, 2}, {21, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release);
        const std::string name = "r" + std::to_string(c.release) + ".CATPart";
        WriteDocument(name, c.release);
        std::string text = "left over";
        int number = -1;
        EXPECT_EQ(cat5_CheckV5Release(folder.File(name), &text, &number), c.result);
        EXPECT_EQ(text, "R" + std::to_string(c.release));
        EXPECT_EQ(number, c.release);
    }
    std::ofstream(folder.File("empty.CATPart")) << "";
    std::string text = "left over";
    int number = -1;
    EXPECT_EQ(cat5_CheckV5Release(folder.File("empty.CATPart"), &text, &number), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(number, -1) << "no release, no number";
    EXPECT_EQ(cat5_CheckV5Release(folder.File("missing.CATPart"), &text, nullptr), 0);
}

}  // namespace
