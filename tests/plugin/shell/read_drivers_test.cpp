// The read driver's release check, with the V5 import stood in by hooks:
// a release the reader knows is read without a question; one it does not
// know asks the user, and a refusal says why.
#include "plugin/shell/read_drivers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "plugin/shell/read_driver_hooks.h"
#include "tests/plugin/shell/shell_test_fixture.h"

namespace {

// Replaces the V5 import with hooks that claim a release and count the reads, so that the driver's
// decision can be tested without a real V5 part.
class ReadDrivers : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The hooks are process-wide. They are kept here and put back in TearDown, because those
        // of UseRelease point to this test object and must not outlive it.
        saved_ = v5_import_hooks();
        StartWithSettingsFile();
        part_ = DataHome() + "/part.CATPart";
        // The hooks don't look at the content. The temporary stream closes the file at the end of
        // this statement.
        std::ofstream(part_) << "stands for a V5 part";
    }

    void TearDown() override
    {
        RegisterV5ImportHooks(saved_);
        read_driver_state().reset();
        ShellTest::TearDown();
    }

    // The import's hooks: the file is of the release given, and each read
    // is counted.
    void UseRelease(int release)
    {
        V5ImportHooks hooks;
        hooks.check_release = [release](const std::string&, std::string* text, int* number) {
            if (release <= 0) return 0;
            *text = "R" + std::to_string(release);
            if (number != nullptr) *number = release;
            // Gives 2 for releases 7 to 20 and 1 for other positive ones: 20 gives 2, 21 gives 1.
            // The tests expect 21 and 28 to be read without a question, so a 1 alone must not make
            // the driver ask.
            return release >= 7 && release <= 20 ? 2 : 1;
        };
        hooks.import_file = [this](const std::string&, int) {
            ++imports_;
            return 0;
        };
        RegisterV5ImportHooks(hooks);
    }

    // Filters by caption, so that other message boxes of an import don't count as questions.
    std::vector<rivu::ui::Record> ReleaseQuestions() const
    {
        std::vector<rivu::ui::Record> asked;
        for (const rivu::ui::Record& box : ui->RecordsOf(rivu::ui::RecordKind::MessageBox)) {
            if (box.caption == "CATIA V5 release") asked.push_back(box);
        }
        return asked;
    }

    std::string part_;
    int imports_ = 0;

private:
    V5ImportHooks saved_;
};

TEST_F(ReadDrivers, AReleaseTheReaderKnowsIsReadWithoutAQuestion)
{
    for (const int release : {7, 20, 21, 28, kNewestKnownRelease}) {
        SCOPED_TRACE(release);
        UseRelease(release);
        imports_ = 0;
        ui->ClearRecords();
        ASSERT_TRUE(cat_DoImport(part_.c_str(), 0));
        EXPECT_EQ(imports_, 1);
        // GoogleTest evaluates the streamed message just when the check fails, so front() isn't
        // called on an empty list.
        EXPECT_TRUE(ReleaseQuestions().empty()) << ReleaseQuestions().front().text;
        EXPECT_EQ(read_driver_state().result, 1);
    }
}

TEST_F(ReadDrivers, AReleaseTheReaderDoesNotKnowIsAsked)
{
    struct Case {
        int release;
        int answer;
        int imports;
    };
    // Covers both sides of the known range: one above the newest release with either answer, and
    // 6, one below the 7 that is read without asking.
    for (const Case& c :
         {Case{kNewestKnownRelease + 1, rivu::ui::IDYES, 1},
          Case{kNewestKnownRelease + 1, rivu::ui::IDNO, 0}, Case{6, rivu::ui::IDNO, 0}}) {
        SCOPED_TRACE(c.release);
        UseRelease(c.release);
        imports_ = 0;
        ui->ClearRecords();
        // The answer must be queued before the import, which shows its question during the call.
        ui->QueueMessageBoxAnswer(c.answer);
        // A refusal still returns true; it shows in the result and reason of the driver's state.
        ASSERT_TRUE(cat_DoImport(part_.c_str(), 0));
        EXPECT_EQ(imports_, c.imports);
        const std::vector<rivu::ui::Record> asked = ReleaseQuestions();
        // Ends the test unless there is exactly one question, because asked[0] is read below.
        ASSERT_EQ(asked.size(), 1u);
        const std::string release = "R" + std::to_string(c.release);
        // The question names the releases the reader reads without asking.
        const std::string known = "R" + std::to_string(kOldestKnownRelease) + " to R" +
                                  std::to_string(kNewestKnownRelease);
        EXPECT_NE(asked[0].text.find("release " + release + ". The reader knows releases " + known +
                                     " only."),
                  std::string::npos)
            << asked[0].text;
        if (c.imports == 0) {
            EXPECT_EQ(read_driver_state().result, 0);
            EXPECT_EQ(read_driver_state().reason,
                      "release " + release + " is not one the reader knows (not confirmed)");
        }
    }
}

}  // namespace
