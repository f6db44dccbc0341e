// The batch conversion run end to end with the real V5 import: the scripted
// user picks the folders and the files, the observer hears of every file.
#include "plugin/ui/batch_conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/host_db.h"
#include "platform/host/host_document.h"
#include "plugin/shell/read_drivers.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_file.h"
#include "plugin/ui/browse_directory.h"
#include "plugin/ui/multi_read_select_dialog.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/support/v5_part_writer.h"

namespace {

namespace fs = std::filesystem;
using rivu::ui::DialogScript;
using Select = CDlgMultiReadSelect;

struct Heard {
    std::string file;  // the name alone
    bool read = false;
    bool converted = false;
    std::string reason;
    std::string output;
};

void Listen(const CatBatchFileReport* report, void* user)
{
    static_cast<std::vector<Heard>*>(user)->push_back(
        {fs::path(report->path).filename().string(), report->read != 0, report->converted != 0,
         report->reason, report->output});
}

class BatchConversion : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        LoadSettingsFile({mc_AppDataPath(), {}});
        fs::create_directories(Source());
        fs::create_directories(Target());
        cat_SetBatchObserver(Listen, &heard);
    }
    void TearDown() override
    {
        cat_SetBatchObserver(nullptr, nullptr);
        read_driver_state().reset();
        ImportTest::TearDown();
    }

    std::string Source() const { return folder.Path() + "/src"; }
    std::string Target() const { return folder.Path() + "/out"; }
    void Put(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        folder.Write("src/" + name, bytes);
    }
    void Put(const std::string& name, const std::string& text) const
    {
        folder.Write("src/" + name, text);
    }
    static std::vector<std::uint8_t> Cube(int release = 0)
    {
        rivu_test::V5PartSpec part = rivu_test::CubePart();
        part.release = release;
        return rivu_test::WriteV5Part(part);
    }
    // The user types a folder into the folder browser and accepts it, or
    // cancels it.
    void QueueFolder(std::optional<std::string> typed) const
    {
        DialogScript script{"CBrowseDirectory", {}};
        if (typed) {
            script.Type(CBrowseDirectory::kPath, *typed).Click(rivu::ui::IDOK);
        } else {
            script.Click(rivu::ui::IDCANCEL);
        }
        ui->QueueDialog(std::move(script));
    }
    // The user picks both folders and accepts the files as listed.
    void AcceptAll(const std::string& target)
    {
        QueueFolder(Source());
        ui->QueueDialog(DialogScript{"CDlgMultiReadSelect", {}}.Click(rivu::ui::IDOK));
        QueueFolder(target);
    }
    std::vector<std::string> Outputs() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Target())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<Heard> heard;
};

// Parts of every release the reader reads are converted (the old test took
// R7 to R20 only); every other file of the folder is said with its reason.
TEST_F(BatchConversion, ConvertsEveryReadablePartAndSaysWhyTheOthersAreNot)
{
    Put("a18.CATPart", Cube(18));
    Put("b21.CATPart", Cube(21));
    Put("c30.catpart", Cube(30));
    Put("d5.CATPart", Cube(5));
    Put("damaged.CATPart", "this is not a V5 document at all");
    Put("empty.CATPart", "");
    Put("notes.txt", "text");
    Put("asm.CATProduct", "not shown with the parts");
    fs::create_directory(Source() + "/sub.CATPart");
    GetMainSettings()->beep_after_operation = 1;
    GetReadV5Settings()->solid_degraded_mode = SDM_SKIP_SOLID;
    AcceptAll(Target());

    cat_ReadMultiFiles();

    ASSERT_EQ(heard.size(), 6u);
    const std::vector<std::string> converted = {"a18.CATPart", "b21.CATPart", "c30.catpart"};
    for (std::size_t i = 0; i < converted.size(); ++i) {
        SCOPED_TRACE(converted[i]);
        EXPECT_EQ(heard[i].file, converted[i]);
        EXPECT_TRUE(heard[i].read && heard[i].converted) << heard[i].reason;
        EXPECT_EQ(heard[i].output, Target() + "/" + fs::path(converted[i]).stem().string() + ".rvd");
    }
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"d5.CATPart", "release R5 cannot be read"},
        {"damaged.CATPart", "not a readable CATIA V5 document: not a V5 container"},
        {"empty.CATPart", "not a readable CATIA V5 document"},
    };
    for (std::size_t i = 0; i < refused.size(); ++i) {
        const Heard& file = heard[converted.size() + i];
        EXPECT_EQ(file.file, refused[i].first);
        EXPECT_FALSE(file.read || file.converted);
        EXPECT_EQ(file.reason.rfind(refused[i].second, 0), 0u) << file.reason;
        EXPECT_EQ(file.output, "");
    }
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"a18.rvd", "b21.rvd", "c30.rvd"}));
    // What no batch of parts takes is passed over, each with its reason.
    char passed[256] = {};
    EXPECT_EQ(cat_GetBatchPassedOver(passed, sizeof passed), 2);
    EXPECT_STREQ(passed,
                 "1 file (products: a batch of assemblies takes them): asm.CATProduct; 1 file (not "
                 "CATIA documents): notes.txt");
    std::string why;
    ASSERT_TRUE(load_document((Target() + "/b21.rvd").c_str(), &why)) << why;
    EXPECT_FALSE(mc_IsDataBaseEmpty());

    // The select dialog listed the V5 parts only, the old release unticked.
    const auto dialogs = ui->RecordsOf(rivu::ui::RecordKind::Dialog);
    ASSERT_EQ(dialogs.size(), 3u);  // source browser, file choice, target browser
    EXPECT_EQ(dialogs[0].text, "CBrowseDirectory");
    const rivu::ui::Control list = ControlOf(dialogs[1], Select::kList);
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_FALSE(list.items[3].checked);
    // The batch window named each file it converted with its release.
    std::vector<std::string> shown;
    for (const rivu::ui::Record& update : ui->RecordsOf(rivu::ui::RecordKind::ProgressUpdate)) {
        const std::string& name = update.progress.lower.text;
        if (!name.empty() && (shown.empty() || shown.back() != name)) shown.push_back(name);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"a18.CATPart - [R18]", "b21.CATPart - [R21]",
                                               "c30.catpart - [R30]"}));
    // One beep at the end, and the run's settings are put back.
    EXPECT_EQ(ui->RecordsOf(rivu::ui::RecordKind::Beep).size(), 1u);
    EXPECT_EQ(GetMainSettings()->beep_after_operation, 1);
    EXPECT_EQ(GetReadV5Settings()->solid_degraded_mode, SDM_SKIP_SOLID);
    // The file too, which each import wrote with the run's values.
    const std::string file = ReadFile(SettingsPath());
    EXPECT_NE(file.find("beep_after_operation=true"), std::string::npos) << file;
    EXPECT_NE(file.find("solid_degraded_mode=\"SDM_SKIP_SOLID\""), std::string::npos) << file;
    // The folders are remembered for the next run.
    EXPECT_EQ(GetMainSettings()->read_file_path, Source() + "/");
    EXPECT_EQ(GetMainSettings()->write_file_path, Target() + "/");
}

// The run's own settings (log appended, failed solids as faces, no beep
// per file) are never written: the file holds the user's all along, and
// what the user saved meanwhile stays.
TEST_F(BatchConversion, TheRunsOwnSettingsAreNeverSaved)
{
    Put("a.CATPart", Cube());
    Put("b.CATPart", Cube());
    GetMainSettings()->append_new_log = 0;
    GetMainSettings()->beep_after_operation = 1;
    GetReadV5Settings()->solid_degraded_mode = SDM_SKIP_SOLID;
    ASSERT_TRUE(SaveSettingsFile());
    struct Seen {
        std::string path;
        std::vector<std::string> texts;
    } seen{SettingsPath(), {}};
    cat_SetBatchObserver(
        [](const CatBatchFileReport*, void* user) {
            Seen& files = *static_cast<Seen*>(user);
            files.texts.push_back(ReadFile(files.path));
        },
        &seen);
    AcceptAll(Target());
    cat_ReadMultiFiles();
    ASSERT_EQ(seen.texts.size(), 2u);
    for (const std::string& text : seen.texts) {
        EXPECT_NE(text.find("append_new_log=false"), std::string::npos) << text;
        EXPECT_NE(text.find("beep_after_operation=true"), std::string::npos) << text;
        EXPECT_NE(text.find("solid_degraded_mode=\"SDM_SKIP_SOLID\""), std::string::npos) << text;
    }
    EXPECT_EQ(GetMainSettings()->append_new_log, 0);
    EXPECT_EQ(GetMainSettings()->beep_after_operation, 1);
}

// With assemblies shown, only the products are converted or reported.
TEST_F(BatchConversion, AssembliesModeTakesTheProductsAlone)
{
    Put("part.CATPart", Cube());
    Put("asm.CATProduct", rivu_test::WriteV5Product({"part.CATPart"}, {{0, "Part.1"}}));
    Put("broken.CATProduct", "not a product");
    QueueFolder(Source());
    ui->QueueDialog(DialogScript{"CDlgMultiReadSelect", {}}
                        .Click(Select::kAssemblies)
                        .Click(rivu::ui::IDOK));
    QueueFolder(Target());

    cat_ReadMultiFiles();

    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].file, "asm.CATProduct");
    EXPECT_TRUE(heard[0].converted) << heard[0].reason;
    EXPECT_EQ(heard[1].file, "broken.CATProduct");
    EXPECT_FALSE(heard[1].converted);
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"asm.rvd"}));
}

// A document that does not open leaves no empty host document behind, and
// a host document that cannot be created is said: both are not converted.
TEST_F(BatchConversion, NothingReadOrNothingSavedIsNotConverted)
{
    rivu_test::V5PartSpec broken = rivu_test::CubePart();
    broken.cgm = {1, 2, 3, 4};
    Put("broken.CATPart", rivu_test::WriteV5Part(broken));
    Put("good.CATPart", Cube());
    AcceptAll(Target());
    cat_ReadMultiFiles();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0].read);
    EXPECT_FALSE(heard[0].converted);
    EXPECT_FALSE(heard[0].reason.empty());
    EXPECT_TRUE(heard[1].converted);
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"good.rvd"}));

    heard.clear();
    const std::string missing = folder.Path() + "/no/such/folder";
    AcceptAll(missing);
    cat_ReadMultiFiles();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[1].read);
    EXPECT_FALSE(heard[1].converted);
    EXPECT_EQ(heard[1].reason.rfind("the host document " + missing + "/good.rvd cannot be created: ",
                                    0),
              0u)
        << heard[1].reason;
}

// Cancel in any of the three dialogs ends the run before any import.
TEST_F(BatchConversion, CancelInAnyDialogImportsNothing)
{
    Put("good.CATPart", Cube());
    for (int cancelled = 0; cancelled < 3; ++cancelled) {
        SCOPED_TRACE(cancelled);
        QueueFolder(cancelled == 0 ? std::nullopt : std::optional<std::string>(Source()));
        ui->QueueDialog(DialogScript{"CDlgMultiReadSelect", {}}.Click(
            cancelled == 1 ? rivu::ui::IDCANCEL : rivu::ui::IDOK));
        QueueFolder(cancelled == 2 ? std::nullopt : std::optional<std::string>(Target()));
        cat_ReadMultiFiles();
        EXPECT_TRUE(heard.empty());
        EXPECT_TRUE(Outputs().empty());
        EXPECT_TRUE(ui->RecordsOf(rivu::ui::RecordKind::ProgressOpen).empty());
        ui = std::make_shared<rivu::ui::ScriptedService>();
        rivu::ui::SetCurrentService(ui);
    }
}

// The abort button stops the run after the file being converted, which is
// saved; the files left are said as not converted.
TEST_F(BatchConversion, AbortStopsAfterTheCurrentFile)
{
    for (const char* name : {"a.CATPart", "b.CATPart", "c.CATPart"}) Put(name, Cube());
    AcceptAll(Target());
    ui->RequestProgressCancel();
    cat_ReadMultiFiles();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_TRUE(heard[0].converted);
    for (int i : {1, 2}) {
        EXPECT_FALSE(heard[i].read);
        EXPECT_EQ(heard[i].reason, "the batch conversion was stopped");
    }
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"a.rvd"}));
}

}  // namespace
