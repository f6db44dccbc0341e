// The binding of the model-based-definition add-in, against the builds of
// the stand-in put into the test's host folder: the reason codes, what is
// bound, the load and release around an import, availability, clearing the
// add-in's database and the temporary-item switch, each as the stand-in's
// journal shows the calls.
#include "plugin/import_v5/cat5_mbd_addin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/host/host_levels.h"
#include "platform/host/host_state.h"
#include "plugin/import_v5/cat5_import_driver.h"
#include "plugin/shell/read_drivers.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/support/mbd_host_dir.h"

namespace {

using rivu::test::InstallMbdAddin;
using rivu::test::MbdAddin;
using rivu::test::MbdJournalScope;

// The loaded table is reached through free functions and outlives a single test body, so it is
// reset on both sides of each test. The reset runs inside the base fixture's lifetime: after its
// SetUp and before its TearDown.
class MbdAddinBinding : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        ResetMbdAddin();
    }
    void TearDown() override
    {
        ResetMbdAddin();
        ImportTest::TearDown();
    }

    // A failed ASSERT_TRUE leaves just this helper, so the calling test runs on with whatever
    // library was there before.
    void Install(MbdAddin addin) { ASSERT_TRUE(InstallMbdAddin(AppDir(), addin)); }
    static void SetHostVersion(int major, int minor)
    {
        // Bytes 2 and 3 hold the major and minor version, each cut to 8 bits.
        host_state().current_version[2] = static_cast<std::uint8_t>(major);
        host_state().current_version[3] = static_cast<std::uint8_t>(minor);
    }
    static std::string LevelName(int level)
    {
        char name[260] = {};
        get_levname(level, name);
        return name;
    }
    static int Count(const std::vector<std::string>& lines, const std::string& start)
    {
        // Matching at position 0 makes this a prefix test, so journal lines that carry arguments
        // after the function name are counted too.
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.rfind(start, 0) == 0;
        }));
    }
};

TEST_F(MbdAddinBinding, PathIsTheHostsChooksFolder)
{
    EXPECT_EQ(mbd_GetDllPath(), AppDir() + "chooks/mbd/MBDImport.so");
}

TEST_F(MbdAddinBinding, ReasonCodesForEachAddinAndHost)
{
    // The rows also fix the order of the checks. The host is judged first and forcing does not
    // override it, so a forced host 10 is still too old. Major and minor compare as separate
    // numbers: 11.9 is too old while 11.10 is enough, and 9.50 fails on its major despite the
    // larger minor.
    const struct {
        const char* name;
        MbdAddin addin;
        int major, minor;
        bool force;
        int code;
    } cases[] = {
        {"usable", MbdAddin::V2, 14, 0, false, kMbdUsable},
        {"no library", MbdAddin::None, 14, 0, false, kMbdNotLoaded},
        {"version 1", MbdAddin::V1, 14, 0, false, kMbdVersionTooOld},
        {"no version function", MbdAddin::NoVersion, 14, 0, false, kMbdVersionTooOld},
        {"version 3", MbdAddin::V3, 14, 0, false, kMbdVersionTooNew},
        {"host 10", MbdAddin::V2, 10, 30, false, kMbdHostTooOld},
        {"host 11.9", MbdAddin::V2, 11, 9, false, kMbdHostTooOld},
        {"host 11.10", MbdAddin::V2, 11, 10, false, kMbdUsable},
        {"host 9 is older still", MbdAddin::V2, 9, 50, false, kMbdHostTooOld},
        {"a missing add-in function counts later", MbdAddin::NoFrame, 14, 0, false, kMbdUsable},
        {"forced without library", MbdAddin::None, 14, 0, true, kMbdUsable},
        {"forced version 3", MbdAddin::V3, 14, 0, true, kMbdUsable},
        {"forced on host 10", MbdAddin::None, 10, 0, true, kMbdHostTooOld},
    };
    for (const auto& c : cases) {
        // Library, host version and force flag are all set anew for each row, because each of them
        // would otherwise carry over from the row before.
        Install(c.addin);
        SetHostVersion(c.major, c.minor);
        V5().force_mbd_import = c.force ? 1 : 0;
        MbdJournalScope journal(folder.File("journal"));
        EXPECT_EQ(mbd_CheckAddinVersion(), c.code) << c.name;
        // The test's copy of the library is released again.
        EXPECT_EQ(mbd_LoadedTable(), nullptr) << c.name;
        if (c.code == kMbdHostTooOld) {
            EXPECT_TRUE(journal.Lines().empty()) << c.name << ": the library was touched";
        }
    }
}

TEST_F(MbdAddinBinding, TableBindsAllOnlyForVersionTwo)
{
    // Binding stops after the version functions unless the version is 2: versions 1 and 3 keep two
    // addresses, and a library lacking the version function keeps one. A version 2 library that
    // lacks one function still binds the others, 24 - 1 = 23.
    const struct {
        MbdAddin addin;
        bool module;
        int bound;
    } cases[] = {
        {MbdAddin::V2, true, 24},       {MbdAddin::V3, true, 2},       {MbdAddin::V1, true, 2},
        {MbdAddin::NoVersion, true, 1}, {MbdAddin::NoFrame, true, 23}, {MbdAddin::None, false, 0},
    };
    for (const auto& c : cases) {
        Install(c.addin);
        MbdAddinFunctionTable table;
        table.Create(mbd_GetDllPath());
        EXPECT_EQ(table.module != nullptr, c.module) << static_cast<int>(c.addin);
        EXPECT_EQ(table.BoundCount(), c.bound) << static_cast<int>(c.addin);
        // The release returns 1 just when it had a module to let go, so a second call returns 0.
        EXPECT_EQ(table.FreeLibrary(), c.module ? 1 : 0);
        EXPECT_EQ(table.BoundCount(), 0) << "addresses kept after the release";
        EXPECT_EQ(table.FreeLibrary(), 0) << "released twice";
    }
    // A missing function leaves its own pointer null and does not stop the binding of the others,
    // so a caller has to test the pointer it is about to use.
    Install(MbdAddin::NoFrame);
    MbdAddinFunctionTable table;
    table.Create(mbd_GetDllPath());
    EXPECT_EQ(table.AddFrame, nullptr);
    EXPECT_NE(table.AddControlToFrame, nullptr);
    table.FreeLibrary();
}

TEST_F(MbdAddinBinding, InitNamesTheLevelAndLoadsOnlyWhenAsked)
{
    Install(MbdAddin::V2);
    V5().mbd_level = 77;
    // With load_mbd off the call returns before naming the level, so level 77 keeps its empty
    // name.
    V5().load_mbd = 0;
    mbd_Init();
    EXPECT_EQ(mbd_LoadedTable(), nullptr);
    EXPECT_EQ(LevelName(77), "");

    V5().load_mbd = 1;
    mbd_Init();
    ASSERT_NE(mbd_LoadedTable(), nullptr);
    EXPECT_EQ(mbd_LoadedTable()->BoundCount(), 24);
    EXPECT_EQ(LevelName(77), "MBD Geometry");
    const MbdAddinFunctionTable* first = mbd_LoadedTable();
    mbd_Init();
    EXPECT_EQ(mbd_LoadedTable(), first) << "a loaded table is kept";
    // The cast matters where char is signed: there the byte 0x90 is -112 and would not equal the
    // int 144. Once the table is gone the same symbol falls back to 'o'.
    EXPECT_EQ(mbd_GetSymbolChar(16), static_cast<char>(0x90));

    mbd_Unload();
    EXPECT_EQ(mbd_LoadedTable(), nullptr);
    EXPECT_EQ(mbd_GetSymbolChar(16), 'o');
    // Unloading with nothing loaded must be harmless.
    mbd_Unload();
}

TEST_F(MbdAddinBinding, RefusedAddinIsNotLoadedAndItsReasonKept)
{
    const struct {
        MbdAddin addin;
        int reason;
        const char* text;
    } cases[] = {
        {MbdAddin::None, kMbdNotLoaded, "the model-based-definition add-in is not loaded"},
        {MbdAddin::V1, kMbdVersionTooOld,
         "the model-based-definition add-in is older than interface version 2"},
        {MbdAddin::NoVersion, kMbdVersionTooOld,
         "the model-based-definition add-in is older than interface version 2"},
        {MbdAddin::V3, kMbdVersionTooNew,
         "the model-based-definition add-in is newer than interface version 2"},
    };
    // No unload is needed between rows, since a refused add-in leaves no table behind; each call
    // must replace the reason kept from the row before.
    for (const auto& c : cases) {
        Install(c.addin);
        mbd_Init();
        EXPECT_EQ(mbd_LoadedTable(), nullptr) << c.text;
        EXPECT_EQ(mbd_InitReason(), c.reason) << c.text;
        EXPECT_STREQ(mbd_ReasonText(mbd_InitReason()), c.text);
    }
    // The version 3 library of the last row is still installed, yet the host's age is the reason
    // reported, as the host is checked first.
    SetHostVersion(10, 0);
    mbd_Init();
    EXPECT_STREQ(mbd_ReasonText(mbd_InitReason()),
                 "the host is too old for the model-based-definition add-in");
}

TEST_F(MbdAddinBinding, ForcedImportWithoutAddinLoadsAnEmptyTable)
{
    Install(MbdAddin::None);
    V5().force_mbd_import = 1;
    mbd_Init();
    // Forcing yields a table with a null module and no bound function, so a non-null table does
    // not prove that the add-in can be called.
    ASSERT_NE(mbd_LoadedTable(), nullptr);
    EXPECT_EQ(mbd_LoadedTable()->module, nullptr);
    EXPECT_EQ(mbd_LoadedTable()->BoundCount(), 0);
    EXPECT_EQ(mbd_GetSymbolChar(12), 'o');
    {
        // The inner scope runs both the constructor and the destructor against the empty table.
        MbdTempItemsOff off;
    }  // every call skipped
    // The empty table counts as loaded, and a loaded table is kept by the next mbd_Init, so it has
    // to go before version 3 can be bound.
    mbd_Unload();
    EXPECT_EQ(mbd_LoadedTable(), nullptr);

    // A version 3 add-in forced in keeps only its version functions.
    Install(MbdAddin::V3);
    mbd_Init();
    ASSERT_NE(mbd_LoadedTable(), nullptr);
    EXPECT_EQ(mbd_LoadedTable()->BoundCount(), 2);
}

TEST_F(MbdAddinBinding, AvailabilityLeavesTheLoadedStateAsItWas)
{
    // The library without the temporary-item setter is not available, even though its version is
    // accepted and mbd_Init loads it.
    const struct {
        MbdAddin addin;
        bool available;
    } cases[] = {{MbdAddin::V2, true},
                 {MbdAddin::NoTemp, false},
                 {MbdAddin::None, false},
                 {MbdAddin::V3, false}};
    for (const auto& c : cases) {
        Install(c.addin);
        EXPECT_EQ(mbd_IsAvailable(), c.available) << static_cast<int>(c.addin);
        EXPECT_EQ(mbd_LoadedTable(), nullptr) << static_cast<int>(c.addin);
    }
    Install(MbdAddin::V2);
    mbd_Init();
    const MbdAddinFunctionTable* loaded = mbd_LoadedTable();
    EXPECT_TRUE(mbd_IsAvailable());
    // The same pointer shows that the check neither replaced nor released a table already in use.
    EXPECT_EQ(mbd_LoadedTable(), loaded);
    // The version 2 library stays installed, so the refusal below comes from the setting and not
    // from a missing file.
    V5().load_mbd = 0;
    mbd_Unload();
    EXPECT_FALSE(mbd_IsAvailable()) << "with load_mbd off nothing is loaded for the test";
}

TEST_F(MbdAddinBinding, ClearingTheDatabaseUsesACopyOfItsOwn)
{
    MbdJournalScope journal(folder.File("journal"));
    Install(MbdAddin::V2);
    EXPECT_NE(mbd_ClearAddinDatabase(), 0);
    // The result is merely checked to be non-zero, so the journal line is the proof that the call
    // reached the add-in.
    EXPECT_EQ(Count(journal.Lines(), "ClearDatabase"), 1);
    EXPECT_EQ(mbd_LoadedTable(), nullptr);

    // The earlier ClearDatabase line is removed so that the count of 0 speaks for version 3 alone.
    journal.Clear();
    Install(MbdAddin::V3);
    EXPECT_EQ(mbd_ClearAddinDatabase(), kMbdVersionTooNew);
    EXPECT_EQ(Count(journal.Lines(), "ClearDatabase"), 0);
    Install(MbdAddin::None);
    EXPECT_EQ(mbd_ClearAddinDatabase(), kMbdNotLoaded);
}

TEST_F(MbdAddinBinding, ShellClearsTheAddinWithTheHostDatabase)
{
    MbdJournalScope journal(folder.File("journal"));
    Install(MbdAddin::V2);
    ResetDatabase();
    EXPECT_EQ(Count(journal.Lines(), "ClearDatabase"), 1);
    // An empty host database is not asked about, but the add-in's is emptied.
    PromptClearDatabase();
    // The journal was not cleared in between, so 2 means one further call.
    EXPECT_EQ(Count(journal.Lines(), "ClearDatabase"), 2);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MbdAddinBinding, TemporaryItemsAreOffForOneSetAndPutBack)
{
    MbdJournalScope journal(folder.File("journal"));
    Install(MbdAddin::V2);
    mbd_Init();
    // Cleared after the load, because the comparison below is exact and would also see lines
    // written while binding.
    journal.Clear();
    {
        MbdTempItemsOff off;
    }
    // The constructor reads the switch, here 1, and then sets 0; the destructor sets the value it
    // read.
    EXPECT_EQ(journal.Lines(),
              (std::vector<std::string>{"GetCreateTempMbd -> 1", "SetCreateTempMbd on=0",
                                        "SetCreateTempMbd on=1"}));
    // Without this the next mbd_Init would keep the version 2 table, and the setter would still be
    // bound.
    mbd_Unload();

    // Without the switch's setter only its value is asked for.
    Install(MbdAddin::NoTemp);
    mbd_Init();
    journal.Clear();
    {
        MbdTempItemsOff off;
    }
    // With no setter there is neither a switch-off nor a restore.
    EXPECT_EQ(journal.Lines(), (std::vector<std::string>{"GetCreateTempMbd -> 1"}));
}

TEST_F(MbdAddinBinding, AnImportLoadsTheAddinAndItsEndReleasesIt)
{
    Install(MbdAddin::V2);
    // The test makes no mbd_Init or mbd_Unload call of its own: resetting the import state loads
    // the add-in and deleting the temporary logs releases it, so an import has to reach both.
    cat5_ResetImportState();
    EXPECT_NE(mbd_LoadedTable(), nullptr);
    cat5_DeleteTempLogs();
    EXPECT_EQ(mbd_LoadedTable(), nullptr);
}

}  // namespace
