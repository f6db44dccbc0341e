/*
 * Runs the loading, saving and single-key setting of the settings file against a scratch folder
 * and checks the four settings blocks, the text on disk and the message boxes shown. The blocks
 * behind the Get...Settings() calls are shared by the whole process, so a test that wants to see
 * what the file alone gives saves, calls ResetSettings and loads again before it compares. A load
 * also fixes the folder that SaveSettingsFile() without a folder writes to, which is why tests
 * load first even when no file exists. Tables of cases drive most of the longer tests, and inode
 * numbers, sizes and times tell whether a save really wrote.
 */
#include "plugin/shell/settings_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "plugin/shell/settings.h"
#include "tests/plugin/shell/plugin_test_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {

class SettingsFile : public PluginTest {
protected:
    // The second member lists the folders searched for the logo marker. It is empty here, so no
    // marker can influence the tests that use this location.
    SettingsLocation Location() const { return {folder.Path(), {}}; }
    std::string Path() const { return folder.File(kSettingsFileName); }
    // The result is false when there is no file as well as when the file is damaged. Tests that
    // start from an empty folder therefore call it without checking the result.
    bool Load() { return LoadSettingsFile(Location()); }
    void WriteFile(const std::string& content) { folder.Write(kSettingsFileName, content); }

    // The message boxes shown by a load of the file of data_folder, which
    // fails, from the settings and user interface a new process starts with.
    auto BoxesOfADamagedLoad(const std::string& data_folder)
    {
        ResetSettings();
        // A new service replaces the fixture's, so the records hold only the boxes of this load
        // and a table of cases can expect exactly one box each time.
        ui = std::make_shared<rivu::ui::ScriptedService>();
        rivu::ui::SetCurrentService(ui);
        EXPECT_FALSE(LoadSettingsFile({data_folder, {}}));
        return ui->RecordsOf(rivu::ui::RecordKind::MessageBox);
    }

    // Keys per section in the written file: "name {" opens a section,
    // "key=value" is a key.
    std::map<std::string, int> KeysPerSection() const
    {
        std::map<std::string, int> keys;
        std::istringstream lines(folder.Read(kSettingsFileName));
        std::string section;
        std::string line;
        while (std::getline(lines, line)) {
            // The brace is tested before the equals sign, so the count needs the form a save
            // writes, with one key to a line. A section written on one line, such as "main {
            // auto_fit = false }", would count as a section without keys.
            const std::size_t brace = line.find(" {");
            if (brace != std::string::npos) {
                section = line.substr(0, brace);
            } else if (line.find('=') != std::string::npos) {
                ++keys[section];
            }
        }
        return keys;
    }
};

// A load without a file returns false but still leaves usable blocks: the defaults, with the
// version already raised to 2. The save that follows must write every key, not just changed ones.
TEST_F(SettingsFile, DefaultsAreWrittenWithEveryKey)
{
    EXPECT_FALSE(Load());  // no file yet
    EXPECT_EQ(GetMainSettings()->config_file_version, 2);
    EXPECT_EQ(GetReadV5Settings()->load_mbd, 1);
    ASSERT_TRUE(SaveSettingsFile());
    // The counts equal the lengths of the four tables of defaults further down. A key added to a
    // section needs both its count here and its row there changed.
    const std::map<std::string, int> expected = {
        {"main", 20}, {"readv4", 31}, {"readv5", 42}, {"writev4", 3}};
    EXPECT_EQ(KeysPerSection(), expected);
    const std::string text = folder.Read(kSettingsFileName);
    EXPECT_NE(text.find("solid_mode=\"SM_FACES\""), std::string::npos) << text;
    EXPECT_NE(text.find("solid_degraded_mode=\"SDM_STITCH_SOLID_FACES\""), std::string::npos);
    EXPECT_NE(text.find("dbgm_unlock_value=9058"), std::string::npos);
    EXPECT_NE(text.find("trim_chordal_tol=0.001"), std::string::npos);
    // A missing file is the normal state of a new installation, so it must not bring up a message.
    EXPECT_TRUE(ui->Records().empty());
}

TEST_F(SettingsFile, ChangedValuesComeBack)
{
    Load();
    // This is a reference to the live block, as is v5 below. The expected values therefore have to
    // be copied before ResetSettings, or the comparison would be of a block with itself.
    MainSettings& main = *GetMainSettings();
    main.write_add_comment = 1;
    // Backslashes and quotes have a meaning inside a quoted text of the file, so this value comes
    // back only if the save escapes them and the load undoes it.
    main.write_comment_file_path = "C:\\comments\\a \"quoted\" name.txt";
    main.read_file_path = "/home/user/models";
    main.dbgm_magic_number = 9058;
    GetReadV4Settings()->solid_mode = SM_EDGES;
    GetReadV4Settings()->color_plane = 200;
    GetReadV4Settings()->axis_size = 2.5;
    ReadV5Settings& v5 = *GetReadV5Settings();
    v5.solid_degraded_mode = SDM_SKIP_SOLID;
    v5.load_mbd = 0;
    v5.trim_chordal_tol = 1e-7;
    v5.stitch_tol = 1e30;  // the largest allowed: once written as "1e+30", unreadable
    v5.first_part_level = 3;
    GetWriteV4Settings()->codepage = 1;
    GetWriteV4Settings()->nurbs_conv_tol = 1.5e20;
    ASSERT_TRUE(SaveSettingsFile());

    const MainSettings saved_main = main;
    const ReadV4Settings saved_v4 = *GetReadV4Settings();
    const ReadV5Settings saved_v5 = v5;
    const WriteV4Settings saved_w4 = *GetWriteV4Settings();
    // As written, and with a blank line more: read by libConfuse, not in
    // the written form.
    for (const char* more : {"", "\n"}) {
        // Each pass appends to what the file holds at that moment: nothing in the first pass, one
        // line break in the second.
        WriteFile(folder.Read(kSettingsFileName) + more);
        ResetSettings();
        EXPECT_TRUE(Load());
        EXPECT_EQ(*GetMainSettings(), saved_main);
        EXPECT_EQ(*GetReadV4Settings(), saved_v4);
        EXPECT_EQ(*GetReadV5Settings(), saved_v5);
        EXPECT_EQ(*GetWriteV4Settings(), saved_w4);
    }
}

// A load_mbd of false counts only from version 1 on. In a file of version 0, or without a version,
// it is replaced by 1, and whatever version was read, the block ends at 2.
TEST_F(SettingsFile, Migration)
{
    struct Case {
        const char* name;
        const char* file;  // empty: no file
        int load_mbd;
    };
    const Case cases[] = {
        {"older_file_without_version", "readv5 { load_mbd = false }\n", 1},
        {"version_0", "main { config_file_version = 0 }\nreadv5 { load_mbd = false }\n", 1},
        {"version_1_keeps_choice",
         "main { config_file_version = 1 }\nreadv5 { load_mbd = false }\n", 0},
        {"version_2_keeps_choice",
         "main { config_file_version = 2 }\nreadv5 { load_mbd = false }\n", 0},
        {"new_installation", "", 1},
    };
    for (const Case& c : cases) {
        ResetSettings();
        // The last case needs a folder without a file, so the file of the case before must go.
        // Removing a file that is not there, as in the first round, is no error.
        std::filesystem::remove(Path());
        if (*c.file != '\0') WriteFile(c.file);
        // The result is not checked because it differs between the cases: the new installation has
        // no file and gives false.
        Load();
        EXPECT_EQ(GetReadV5Settings()->load_mbd, c.load_mbd) << c.name;
        EXPECT_EQ(GetMainSettings()->config_file_version, 2) << c.name;
    }
    EXPECT_TRUE(ui->Records().empty());
}

// A colour that does not fit a byte is reduced modulo 256 on reading and does not fall back to its
// default: 300 - 256 = 44, and 256 becomes 0, while 255 stays. Setting the same 300 through
// SetSettingText is refused instead.
TEST_F(SettingsFile, ColourKeepsItsLowByte)
{
    WriteFile("readv4 { color_solid = 300 }\nreadv5 { color_mbd = 255 color_axis = 256 }\n");
    EXPECT_TRUE(Load());
    EXPECT_EQ(GetReadV4Settings()->color_solid, 44);
    EXPECT_EQ(GetReadV5Settings()->color_mbd, 255);
    EXPECT_EQ(GetReadV5Settings()->color_axis, 0);
}

TEST_F(SettingsFile, EnumTexts)
{
    struct Case {
        const char* text;
        int solid_mode;
        int degraded_mode;
    };
    // One text is given to all three mode keys, so a name that is valid for one kind is unknown to
    // the other. "SDM_SKIP_SOLID" gives degraded mode 2 but leaves solid_mode at its default 1,
    // and "SM_EDGES" gives solid_mode 2 but degraded mode 0. Names are compared with their case,
    // so the lower-case ones give the defaults.
    const Case cases[] = {
        {"SM_SOLID", 0, 0},
        {"SM_FACES", 1, 0},
        {"SM_EDGES", 2, 0},
        {"sm_solid", 1, 0},
        {"BOGUS", 1, 0},
        {"", 1, 0},
        {"SDM_IMPORT_SOLID_FACES", 1, 1},
        {"SDM_SKIP_SOLID", 1, 2},
        {"SDM_STITCH_SOLID_FACES", 1, 0},
        {"sdm_skip_solid", 1, 0},
    };
    for (const Case& c : cases) {
        ResetSettings();
        WriteFile(std::string("readv4 { solid_mode = \"") + c.text +
                  "\" }\nreadv5 { solid_mode = \"" + c.text + "\" solid_degraded_mode = \"" +
                  c.text + "\" }\n");
        // An unknown mode name is no damage: the load succeeds and only that key takes its
        // default.
        EXPECT_TRUE(Load()) << c.text;
        EXPECT_EQ(GetReadV4Settings()->solid_mode, c.solid_mode) << c.text;
        EXPECT_EQ(GetReadV5Settings()->solid_mode, c.solid_mode) << c.text;
        EXPECT_EQ(GetReadV5Settings()->solid_degraded_mode, c.degraded_mode) << c.text;
    }
}

// The blocks hold modes as plain numbers, so a value without a name can reach a save. The save
// must still succeed and write something that reads back as the default mode.
TEST_F(SettingsFile, OutOfRangeEnumLeavesTheDefaultText)
{
    Load();
    GetReadV5Settings()->solid_mode = 7;
    GetReadV5Settings()->solid_degraded_mode = -1;
    ASSERT_TRUE(SaveSettingsFile());
    ResetSettings();
    Load();
    EXPECT_EQ(GetReadV5Settings()->solid_mode, SM_FACES);
    EXPECT_EQ(GetReadV5Settings()->solid_degraded_mode, SDM_STITCH_SOLID_FACES);
}

TEST_F(SettingsFile, DamagedFileIsReportedAndKeptAside)
{
    // The first value is good and differs from its default, the second cannot be read as a
    // boolean. This shows both what is kept and where reading stops.
    const std::string damaged = "main { auto_fit = false\n  load_parts = maybe\n}\n";
    WriteFile(damaged);
    EXPECT_FALSE(Load());

    const auto boxes = ui->RecordsOf(rivu::ui::RecordKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type, rivu::ui::MB_ICONWARNING);
    EXPECT_NE(boxes[0].text.find(Path()), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(Path() + ".damaged"), std::string::npos);
    // What came before the error is kept, the rest is default.
    EXPECT_EQ(GetMainSettings()->auto_fit, 0);
    EXPECT_EQ(GetMainSettings()->load_parts, 0);

    // The damaged file is moved, not copied, so its old name is free and the next save starts a
    // new file without touching the user's text.
    EXPECT_FALSE(std::filesystem::exists(Path()));
    EXPECT_EQ(folder.Read(std::string(kSettingsFileName) + ".damaged"), damaged);
    ASSERT_TRUE(SaveSettingsFile());
    EXPECT_EQ(folder.Read(std::string(kSettingsFileName) + ".damaged"), damaged);

    // A second damaged file does not replace the first one kept.
    WriteFile("main { unknown_key = 1 }\n");
    // A key the section does not know damages the file just as an unreadable value does.
    EXPECT_FALSE(Load());
    EXPECT_EQ(folder.Read(std::string(kSettingsFileName) + ".damaged"), damaged);
    // The name with .damaged is taken, so the second file gets a number after it.
    EXPECT_EQ(folder.Read(std::string(kSettingsFileName) + ".damaged-1"),
              "main { unknown_key = 1 }\n");
}

// The value that fails takes its default, in its own section only; what was
// parsed before it is kept.
TEST_F(SettingsFile, ValueThatFailsTakesItsDefault)
{
    struct Case {
        const char* file;
        // The check reads the live blocks, so it has to run after the load of its case.
        std::function<bool()> holds;
    };
    // Where a row has a good value before the bad one, it differs from its default, so a block
    // wrongly reset as a whole would show. Several rows use the same key name in two sections, to
    // prove that the default goes to the section that failed. The long number for color_axis is
    // too large even for a 64-bit integer and so damages the file, unlike a number that can be
    // read but lies outside the key's range.
    const Case cases[] = {
        {"main { beep_after_operation = false auto_fit = maybe }\n",
         [] {
             return GetMainSettings()->beep_after_operation == 0 &&
                    GetMainSettings()->auto_fit == 1;
         }},
        {"readv5 { axis_level = 7 }\nreadv4 { load_faces = false axis_level = 12x }\n",
         [] {
             // Both sections have an axis_level. The 12x in readv4 gives 249 there, while the 7
             // read earlier for readv5 stays.
             return GetReadV4Settings()->load_faces == 0 &&
                    GetReadV4Settings()->axis_level == 249 && GetReadV5Settings()->axis_level == 7;
         }},
        {"readv4 { load_solids = false }\nreadv5 { load_solids = maybe }\n",
         [] {
             return GetReadV4Settings()->load_solids == 0 && GetReadV5Settings()->load_solids == 1;
         }},
        {"readv5 { load_solids = false }\nreadv4 { load_solids = maybe }\n",
         [] {
             return GetReadV5Settings()->load_solids == 0 && GetReadV4Settings()->load_solids == 1;
         }},
        {"readv5 { color_axis = 9999999999999999999999 }\n",
         [] { return GetReadV5Settings()->color_axis == ReadV5Settings().color_axis; }},
        {"readv4 { axis_size = 3 }\nwritev4 { codepage = 1 nurbs_conv_tol = 1e-3x }\n",
         [] {
             return GetReadV4Settings()->axis_size == 3.0 && GetWriteV4Settings()->codepage == 1 &&
                    GetWriteV4Settings()->nurbs_conv_tol == 0.001;
         }},
        {"readv5 { plane_size = 4 axis_size = 2.5.5 }\n",
         [] {
             return GetReadV5Settings()->plane_size == 4.0 && GetReadV5Settings()->axis_size == 1.0;
         }},
        // A mode is text, so a bad one only reads as the default; a text that
        // breaks the file leaves the default too.
        {"readv4 { solid_mode = \"SM_EDGES\" }\n"
         "readv5 { solid_degraded_mode = \"SDM_SKIP_SOLID\" solid_mode = \"SM_NOPE\" "
         "load_mbd = maybe }\n",
         [] {
             // The bad mode name does not stop the reading. What makes this file damaged is the
             // boolean after it, so the values before that one still count.
             return GetReadV4Settings()->solid_mode == SM_EDGES &&
                    GetReadV5Settings()->solid_mode == SM_FACES &&
                    GetReadV5Settings()->solid_degraded_mode == SDM_SKIP_SOLID &&
                    GetReadV5Settings()->load_mbd == 1;
         }},
        {"readv5 { solid_mode = \"SM_EDGES\" solid_degraded_mode = \"SDM_SKIP_SOLID\n",
         [] {
             // The closing quote is missing, so the text runs on to the end of the file and is not
             // taken, although the name in it is complete.
             return GetReadV5Settings()->solid_mode == SM_EDGES &&
                    GetReadV5Settings()->solid_degraded_mode == SDM_STITCH_SOLID_FACES;
         }},
    };
    for (const Case& c : cases) {
        ResetSettings();
        // Without this, the file kept by the case before would satisfy the check below, and the
        // new one would be kept under a numbered name.
        std::filesystem::remove(Path() + ".damaged");
        WriteFile(c.file);
        EXPECT_FALSE(Load()) << c.file;
        EXPECT_TRUE(c.holds()) << c.file;
        EXPECT_TRUE(std::filesystem::exists(Path() + ".damaged")) << c.file;
    }
}

// Another run (a `settings --set`) may save the file while this one runs: a
// save of this run writes what this run changed and keeps the rest of the
// file as it is now, whatever form the other run wrote it in.
TEST_F(SettingsFile, ASaveKeepsWhatAnotherRunSavedMeanwhile)
{
    // The text is taken by value, so the calls can be nested, each working on the result of the
    // one inside. Only the first occurrence is replaced, which is enough because each of the keys
    // changed here belongs to one section only. A text that is not found fails the test instead of
    // leaving the case without effect.
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        // It receives the file as this run saved it and returns what the other run leaves in its
        // place.
        std::function<std::string(const std::string&)> other_run;
    };
    const Case cases[] = {
        {"saved by the program",
         [&](const std::string& text) {
             return replaced(replaced(replaced(text, "beep_after_operation=true",
                                               "beep_after_operation=false"),
                                      "load_mbd=true", "load_mbd=false"),
                             "stitch_tol=0.003", "stitch_tol=0.01");
         }},
        {"written by hand",
         [](const std::string&) {
             return std::string(
                 "main { config_file_version = 2\nbeep_after_operation = false }\n"
                 "readv5 { load_mbd = false\nstitch_tol = 0.01 }\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Path());
        ResetSettings();
        EXPECT_FALSE(Load());
        // Both runs start from this file. The later save needs such a common state to tell what
        // this run changed from what it merely still holds in memory.
        ASSERT_TRUE(SaveSettingsFile());
        // This run changes two values, one of them also changed by the other.
        GetMainSettings()->auto_fit = 0;
        // The other run sets this key to 0.01. This run changed it too, so its own 0.02 must win.
        GetReadV5Settings()->stitch_tol = 0.02;
        WriteFile(c.other_run(folder.Read(kSettingsFileName)));
        ASSERT_TRUE(SaveSettingsFile());

        // The blocks still hold what this run had in memory. Only after a reset does the load show
        // what the file really says.
        ResetSettings();
        EXPECT_TRUE(Load());
        EXPECT_EQ(GetMainSettings()->auto_fit, 0);
        EXPECT_EQ(GetReadV5Settings()->stitch_tol, 0.02);
        // This run never changed these last two values and held the old ones in memory when it
        // saved. They are 0 only if the save took them from the file instead of writing the old
        // ones over them.
        EXPECT_EQ(GetMainSettings()->beep_after_operation, 0);
        EXPECT_EQ(GetReadV5Settings()->load_mbd, 0);
    }
}

TEST_F(SettingsFile, LogoMarkerIsLookedForOnce)
{
    ScratchFolder program;
    ScratchFolder other;
    // The folder without the marker comes first, so the search has to go on to the second one.
    const SettingsLocation location{folder.Path(), {other.Path(), program.Path()}};
    // The file is empty: that it exists is what counts, not what it contains.
    program.Write(kNoLogoMarkerName, "");
    LoadSettingsFile(location);
    EXPECT_EQ(GetMainSettings()->hide_quilvane_logo, 1);
    // This save puts the value found through the marker into the settings file, where the next
    // load reads it.
    SaveSettingsFile();

    // Removing the marker does not turn it off again: the value was saved.
    std::filesystem::remove(program.File(kNoLogoMarkerName));
    LoadSettingsFile(location);
    EXPECT_EQ(GetMainSettings()->hide_quilvane_logo, 1);
}

// The first load finds no marker and that answer stands for the rest of the process. ResetSettings
// must not be called between the two loads: it makes the next load search again, which the marker
// cases further down depend on.
TEST_F(SettingsFile, MarkerAddedLaterIsNotSeenInTheSameProcess)
{
    ScratchFolder program;
    const SettingsLocation location{folder.Path(), {program.Path()}};
    LoadSettingsFile(location);
    program.Write(kNoLogoMarkerName, "");
    LoadSettingsFile(location);
    EXPECT_EQ(GetMainSettings()->hide_quilvane_logo, 0);
}

// The path is 258 letters and four bytes of two accented characters, 262 bytes in all. It comes
// back as the 258 letters, so neither character survives, not even in part. A cut after the first
// byte of one would leave a lone C3, which is not valid UTF-8.
TEST_F(SettingsFile, LongPathsAreCutWithoutSplittingACharacter)
{
    Load();
    std::string path(258, 'a');
    path += "\xC3\xA9\xC3\xA9";  // two two-byte characters straddling the limit
    GetMainSettings()->read_file_path = path;
    ASSERT_TRUE(SaveSettingsFile());
    ResetSettings();
    Load();
    EXPECT_EQ(GetMainSettings()->read_file_path, std::string(258, 'a'));
}

TEST_F(SettingsFile, ProcessLocaleIsLeftAlone)
{
    // With a null pointer, setlocale only asks for the current locale. The answer is copied into a
    // string because a later call may overwrite the storage it points to. C number conversion
    // depends on the locale, so code that reads and writes values like 0.001 must not leave a
    // changed one behind for the rest of the process.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    Load();
    SaveSettingsFile();
    EXPECT_EQ(before, std::setlocale(LC_ALL, nullptr));
}

TEST_F(SettingsFile, SaveNeedsAWritableFolder)
{
    EXPECT_FALSE(SaveSettingsFile());  // nothing loaded, no folder known
    // A save does not create the folders above the file.
    EXPECT_FALSE(SaveSettingsFile(folder.File("missing/deeper")));
}

TEST_F(SettingsFile, OneKeySetFromTextIsConvertedAsReadingDoes)
{
    Load();
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Values are given as bare text, without the quotes that paths and modes have in the written
    // file. The words for booleans and the number forms are those the file accepts, so "no" and
    // "off" give 0 and "0x10" gives 16.
    const Case cases[] = {
        {"readv4", "color_solid", "255"},
        {"readv5", "load_mbd", "no"},
        {"main", "auto_fit", "off"},
        {"readv5", "stitch_tol", "1e-7"},
        {"readv5", "axis_level", "0x10"},
        {"readv5", "solid_degraded_mode", "SDM_SKIP_SOLID"},
        {"main", "read_file_path", "/data/parts"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_TRUE(SetSettingText(c.section, c.key, c.value, &why)) << c.key << ": " << why;
    }
    EXPECT_EQ(GetReadV4Settings()->color_solid, 255);
    EXPECT_EQ(GetReadV5Settings()->load_mbd, 0);
    EXPECT_EQ(GetMainSettings()->auto_fit, 0);
    EXPECT_EQ(GetReadV5Settings()->stitch_tol, 1e-7);
    EXPECT_EQ(GetReadV5Settings()->axis_level, 16);
    EXPECT_EQ(GetReadV5Settings()->solid_degraded_mode, SDM_SKIP_SOLID);
    EXPECT_EQ(GetMainSettings()->read_file_path, "/data/parts");

    // A path that is too long is accepted and cut, as it is for the file. These are single-byte
    // letters, so the cut falls exactly on the limit. The null pointer shows that a caller may do
    // without the reason.
    EXPECT_TRUE(SetSettingText("main", "read_file_path", std::string(300, 'p'), nullptr));
    EXPECT_EQ(GetMainSettings()->read_file_path.size(), kSettingsPathMax);
}

// Setting a key is stricter than reading the file. A mode name in the wrong case or an empty one
// silently reads as the default there, but here it is refused with the list of allowed names. The
// section is checked as well as the key: load_mbd exists, but not in readv4.
TEST_F(SettingsFile, RefusedTextChangesNothing)
{
    Load();
    // These are copies, taken so that the whole blocks can be compared once every refusal has been
    // tried.
    const MainSettings main = *GetMainSettings();
    const ReadV4Settings readv4 = *GetReadV4Settings();
    const ReadV5Settings readv5 = *GetReadV5Settings();
    const WriteV4Settings writev4 = *GetWriteV4Settings();
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* reason;
    };
    const Case cases[] = {
        {"main", "auto_fit", "maybe", "invalid boolean value for option 'auto_fit'"},
        {"readv4", "axis_level", "12abc", "invalid integer value for option 'axis_level'"},
        {"writev4", "nurbs_conv_tol", "fine",
         "invalid floating point value for option 'nurbs_conv_tol'"},
        {"readv5", "solid_mode", "sm_solid",
         "'sm_solid' is not one of SM_SOLID, SM_FACES or SM_EDGES"},
        {"readv5", "solid_degraded_mode", "",
         "'' is not one of SDM_STITCH_SOLID_FACES, SDM_IMPORT_SOLID_FACES or SDM_SKIP_SOLID"},
        {"readv6", "load_mbd", "true", "unknown setting readv6.load_mbd"},
        {"readv4", "load_mbd", "true", "unknown setting readv4.load_mbd"},
        {"readv5", "dbg_solids", "1", "unknown setting readv5.dbg_solids"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(SetSettingText(c.section, c.key, c.value, &why)) << c.key;
        // The complete message is compared, so a change of wording in the code under test has to
        // be made in this table too.
        EXPECT_EQ(why, c.reason);
    }
    EXPECT_EQ(*GetMainSettings(), main);
    EXPECT_EQ(*GetReadV4Settings(), readv4);
    EXPECT_EQ(*GetReadV5Settings(), readv5);
    EXPECT_EQ(*GetWriteV4Settings(), writev4);
    // A refusal is reported only through the text handed back, not by a message box.
    EXPECT_TRUE(ui->Records().empty());
}

// The text must equal the file byte for byte after a save. Several tests below rely on this when
// they use SettingsText as the expected content of a file.
TEST_F(SettingsFile, TextIsWhatTheFileHolds)
{
    Load();
    GetReadV5Settings()->trim_chordal_tol = 0.25;
    ASSERT_TRUE(SaveSettingsFile());
    EXPECT_EQ(SettingsText(), folder.Read(kSettingsFileName));
}

// The default of every key of the four sections, as the settings file holds
// it, from the table of keys the plug-in documents.
struct KeyDefault {
    const char* key;
    // Paths and modes include their quotes here, since the value is compared with all that follows
    // the equals sign in the text.
    const char* value;
};
// The order of the rows is part of the check. The version is 0 because that is the value of a
// block before any load; loading raises it to 2.
const KeyDefault kMainDefaults[] = {
    {"config_file_version", "0"},
    {"read_use_last_path", "true"},
    {"read_file_path", "\"\""},
    {"write_use_last_path", "true"},
    {"write_file_path", "\"\""},
    {"write_add_comment", "false"},
    {"write_comment_file_path", "\"\""},
    {"display_load_status", "false"},
    {"load_parts", "false"},
    {"use_file_level", "true"},
    {"append_new_log", "true"},
    {"create_log_file_for_each_imported_file", "false"},
    {"auto_fit", "true"},
    {"beep_after_operation", "true"},
    {"auto_scale_to_inches", "true"},
    {"catia_tree_show_properties", "true"},
    {"catia_tree_show_blanked_geom", "false"},
    {"hide_quilvane_logo", "false"},
    {"dbgm_magic_number", "0"},
    // The value that unlocks the debug mode, kept as a key of its own.
    {"dbgm_unlock_value", "9058"},
};
const KeyDefault kReadV4Defaults[] = {
    {"load_solids", "true"},
    {"load_faces", "true"},
    {"load_curves", "true"},
    {"load_points", "true"},
    {"load_polyhedrals", "true"},
    {"load_labels", "false"},
    {"load_axis", "false"},
    {"load_planes", "false"},
    {"solid_load_edges", "false"},
    {"solid_mode", "\"SM_FACES\""},
    {"solid_auto_repair", "false"},
    {"disp_levels_with_ents", "false"},
    {"show_comments", "false"},
    {"conv_polyhedral_to_lines", "false"},
    {"load_hidden_ents", "false"},
    {"load_in_main_level", "false"},
    {"load_axis_plane_in_user_level", "true"},
    {"axis_level", "249"},
    {"planes_level", "250"},
    {"axis_size", "1"},
    {"plane_size", "1"},
    {"trim_chordal_tol", "0.001"},
    {"use_user_colors", "false"},
    {"color_solid", "9"},
    {"color_face", "9"},
    {"color_curve", "10"},
    {"color_point", "12"},
    {"color_polyhedral", "10"},
    {"color_label", "11"},
    {"color_axis", "11"},
    {"color_plane", "13"},
};
// Many names also occur in readv4, not always with a matching set beside them, so the two tables
// are kept apart and compared under their section names.
const KeyDefault kReadV5Defaults[] = {
    {"show_opmng_page", "true"},
    {"load_part_tree_in_assembly", "false"},
    {"load_solids", "true"},
    {"load_curves", "true"},
    {"load_points", "true"},
    {"load_features", "true"},
    {"load_axis", "false"},
    {"load_planes", "false"},
    {"load_mbd", "true"},
    {"solid_load_edges", "false"},
    {"solid_load_faces", "false"},
    {"solid_mode", "\"SM_FACES\""},
    {"solid_degraded_mode_ask_user", "true"},
    {"solid_degraded_mode", "\"SDM_STITCH_SOLID_FACES\""},
    {"solid_auto_repair", "false"},
    {"load_in_main_level", "false"},
    {"load_hidden_ents", "false"},
    {"load_parts_in_separate_levels", "true"},
    {"load_duplicate_in_same_levels", "true"},
    {"merge_parts_in_user_defined_level", "false"},
    {"load_color_table2", "true"},
    {"show_color_table", "false"},
    {"color_table_level", "260"},
    {"first_part_level", "2"},
    {"features_level", "248"},
    {"axis_level", "249"},
    {"planes_level", "250"},
    {"mbd_level", "251"},
    {"axis_size", "1"},
    {"plane_size", "1"},
    {"trim_chordal_tol", "0.001"},
    {"stitch_tol", "0.003"},
    {"use_rivuduzod_xform", "true"},
    {"use_user_colors", "false"},
    {"color_solid", "9"},
    {"color_curve", "10"},
    {"color_point", "12"},
    {"color_feature", "10"},
    {"color_axis", "11"},
    {"color_plane", "13"},
    {"color_mbd", "7"},
    {"font_folder", "\"/usr/share/fonts\""},
};
const KeyDefault kWriteV4Defaults[] = {
    {"reparam_surf_to_match_trim", "false"},
    {"codepage", "2"},
    {"nurbs_conv_tol", "0.001"},
};

// "section.key" -> value of a text in the file's syntax, keys in their order.
std::vector<std::pair<std::string, std::string>> KeysOf(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> keys;
    std::istringstream lines(text);
    std::string section;
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t brace = line.find(" {");
        const std::size_t equals = line.find('=');
        // A line counts as a section only if it has no equals sign, so a path that happens to
        // contain a blank and a brace is still taken as the value of its key.
        if (brace != std::string::npos && equals == std::string::npos) {
            section = line.substr(0, brace);
        } else if (equals != std::string::npos) {
            const std::size_t start = line.find_first_not_of(' ');
            // The indent is dropped and the line is split at its first equals sign, so the value
            // may contain more of them. In readv4, the line "  axis_size=1" has its key from
            // position 2 and the sign at 11, which gives "readv4.axis_size" and "1".
            keys.emplace_back(section + "." + line.substr(start, equals - start),
                              line.substr(equals + 1));
        }
    }
    return keys;
}

TEST_F(SettingsFile, EveryKeyHasItsDocumentedDefaultInTableOrder)
{
    std::vector<std::pair<std::string, std::string>> expected;
    // The table is passed by reference to its array type, so the loop knows its length and no end
    // marker or count is needed.
    const auto add = [&expected](const char* section, const auto& table) {
        for (const KeyDefault& entry : table)
            expected.emplace_back(std::string(section) + "." + entry.key, entry.value);
    };
    add("main", kMainDefaults);
    add("readv4", kReadV4Defaults);
    add("readv5", kReadV5Defaults);
    add("writev4", kWriteV4Defaults);
    // This has to come before any load, which would change the version from 0 to 2 and make the
    // first row differ.
    EXPECT_EQ(KeysOf(SettingsText()), expected);

    // The blocks themselves start at the same values: a file holding every
    // default reads back as the untouched blocks.
    const MainSettings main;
    const ReadV4Settings readv4;
    const ReadV5Settings readv5;
    const WriteV4Settings writev4;
    // The text says version 0, so the load also goes through the migration. That sets load_mbd to
    // 1, which is its default anyway, so the comparison below still holds.
    WriteFile(SettingsText());
    EXPECT_TRUE(Load());
    GetMainSettings()->config_file_version = 0;  // set to 2 by every load
    EXPECT_EQ(*GetMainSettings(), main);
    EXPECT_EQ(*GetReadV4Settings(), readv4);
    EXPECT_EQ(*GetReadV5Settings(), readv5);
    EXPECT_EQ(*GetWriteV4Settings(), writev4);
}

// The cases run one after another on the same blocks without a reset, so the accepted values add
// up. Each refused value must also leave alone what an earlier row has set.
TEST_F(SettingsFile, NumberOutsideWhatItsKeyAllowsIsRefused)
{
    Load();
    const ReadV4Settings readv4 = *GetReadV4Settings();
    const ReadV5Settings readv5 = *GetReadV5Settings();
    const WriteV4Settings writev4 = *GetWriteV4Settings();
    const MainSettings main = *GetMainSettings();
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* limits;  // empty: accepted
    };
    // The range has to be checked before the number is narrowed to 32 bits: 4294967296 is 2 to the
    // power of 32 and would become 0, which is an allowed axis_level. Where a limit matters, rows
    // stand on both sides of it, such as 32000 and 32001 for color_table_level. A size may be 0
    // but a tolerance may not, while 1e-300 is still above 0 and passes.
    const Case cases[] = {
        // Wider than the 32-bit field: it would wrap.
        {"readv5", "axis_level", "99999999999999", "0 to 2147483647"},
        {"readv5", "axis_level", "4294967296", "0 to 2147483647"},
        {"main", "dbgm_magic_number", "2147483648", "-2147483648 to 2147483647"},
        {"main", "dbgm_magic_number", "-2147483648", ""},
        // Levels, codes and colours within what they mean.
        {"readv5", "axis_level", "-1", "0 to 2147483647"},
        {"readv4", "planes_level", "2147483647", ""},
        {"readv5", "first_part_level", "0", "1 to 2147483647"},
        {"readv5", "first_part_level", "1", ""},
        {"readv5", "color_table_level", "32001", "1 to 32000"},
        {"readv5", "color_table_level", "32000", ""},
        {"writev4", "codepage", "3", "1 to 2"},
        {"writev4", "codepage", "1", ""},
        {"readv4", "color_solid", "300", "0 to 255"},
        {"readv5", "color_mbd", "-1", "0 to 255"},
        {"readv5", "color_mbd", "0", ""},
        // Sizes and tolerances: not negative, not NaN, not infinite; a
        // tolerance not 0 either.
        {"readv5", "stitch_tol", "-0.001", "0 to 1e+30 (0 itself excluded)"},
        {"readv4", "trim_chordal_tol", "nan", "0 to 1e+30 (0 itself excluded)"},
        {"readv5", "axis_size", "inf", "0 to 1e+30"},
        {"writev4", "nurbs_conv_tol", "1e31", "0 to 1e+30 (0 itself excluded)"},
        {"readv5", "plane_size", "0", ""},
        {"readv5", "trim_chordal_tol", "0", "0 to 1e+30 (0 itself excluded)"},
        {"readv5", "stitch_tol", "1e-300", ""},
    };
    for (const Case& c : cases) {
        std::string why;
        const bool set = SetSettingText(c.section, c.key, c.value, &why);
        if (*c.limits == '\0') {
            EXPECT_TRUE(set) << c.key << "=" << c.value << ": " << why;
            continue;
        }
        EXPECT_FALSE(set) << c.key << "=" << c.value;
        // The message repeats the value as it was typed, not as a converted number, so "nan" and
        // "1e31" appear just as given.
        EXPECT_EQ(why, std::string("'") + c.value + "' is outside the range of " + c.key + ": " +
                           c.limits);
    }
    // Only the accepted values changed.
    ReadV4Settings want_v4 = readv4;
    want_v4.planes_level = 2147483647;
    ReadV5Settings want_v5 = readv5;
    want_v5.first_part_level = 1;
    want_v5.color_table_level = 32000;
    want_v5.color_mbd = 0;
    want_v5.plane_size = 0;
    want_v5.stitch_tol = 1e-300;
    WriteV4Settings want_w4 = writev4;
    want_w4.codepage = 1;
    MainSettings want_main = main;
    // The smallest 32-bit number is itself allowed for this key. The row with 2147483648, one
    // above the largest, was refused before it and left no trace.
    want_main.dbgm_magic_number = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(*GetReadV4Settings(), want_v4);
    EXPECT_EQ(*GetReadV5Settings(), want_v5);
    EXPECT_EQ(*GetWriteV4Settings(), want_w4);
    EXPECT_EQ(*GetMainSettings(), want_main);
}

// A number that can be read but is not allowed costs only its own key, in contrast to 12x, which
// damages the file. Each section also has cases where a neighbour with a good value shows that
// reading went on, except main, which holds just the one key.
TEST_F(SettingsFile, NumberOfTheFileOutsideWhatItsKeyAllowsTakesItsDefault)
{
    WriteFile(
        "main { dbgm_magic_number = 99999999999 }\n"
        "readv4 { axis_level = 4294967296 planes_level = 12 }\n"
        "readv5 { first_part_level = 0 stitch_tol = -1 trim_chordal_tol = nan axis_size = 2 }\n"
        "writev4 { codepage = 7 nurbs_conv_tol = 0.01 }\n");
    // Not a damaged file: the other values stand and nothing is kept aside.
    EXPECT_TRUE(Load());
    EXPECT_EQ(GetMainSettings()->dbgm_magic_number, 0);
    // The file says 4294967296. A result of 0 would mean that the number had wrapped before it was
    // checked.
    EXPECT_EQ(GetReadV4Settings()->axis_level, 249);
    EXPECT_EQ(GetReadV4Settings()->planes_level, 12);
    EXPECT_EQ(GetReadV5Settings()->first_part_level, 2);
    EXPECT_EQ(GetReadV5Settings()->stitch_tol, 0.003);
    EXPECT_EQ(GetReadV5Settings()->trim_chordal_tol, 0.001);
    EXPECT_EQ(GetReadV5Settings()->axis_size, 2.0);
    EXPECT_EQ(GetWriteV4Settings()->codepage, 2);
    EXPECT_EQ(GetWriteV4Settings()->nurbs_conv_tol, 0.01);
    EXPECT_FALSE(std::filesystem::exists(Path() + ".damaged"));
}

// The folder given to the call is used instead of the one that was loaded, and the reason is the
// system's text for a folder that does not exist.
TEST_F(SettingsFile, UnwrittenFileIsNamedWithTheReason)
{
    Load();
    std::string why;
    const std::string missing = folder.File("missing");
    EXPECT_FALSE(SaveSettingsFile(missing, &why));
    EXPECT_EQ(why, "the settings file " + SettingsFilePath(missing) +
                       " could not be written: No such file or directory");
}

// An import saves as it starts and as it ends: with nothing changed and the
// file as the last save left it (size and time), it is not written again;
// a changed block, a file touched or removed since, is.
TEST_F(SettingsFile, UnchangedSettingsAreNotWrittenAgain)
{
    Load();
    ASSERT_TRUE(SaveSettingsFile());
    const std::string first = folder.Read(kSettingsFileName);
    ASSERT_FALSE(first.empty());
    const auto written = std::filesystem::last_write_time(Path());
    // The altered text has the same length as the saved one, and the old time is put back below.
    // Size and time then look untouched, so a skipped save shows itself by leaving the altered
    // text in place.
    std::string other = first;
    // The new first character is chosen so that it differs from the old one whatever that is.
    other[0] = other[0] == '#' ? '!' : '#';
    WriteFile(other);
    std::filesystem::last_write_time(Path(), written);
    ASSERT_TRUE(SaveSettingsFile());
    EXPECT_EQ(folder.Read(kSettingsFileName), other);

    // Now the time differs although the settings do not. Two seconds are enough to show even on a
    // file system that stores times coarsely.
    std::filesystem::last_write_time(Path(), written + std::chrono::seconds(2));
    ASSERT_TRUE(SaveSettingsFile());
    EXPECT_EQ(folder.Read(kSettingsFileName), first);

    // The value is flipped whatever it is, so the block surely differs from the one saved last.
    GetReadV5Settings()->load_mbd = GetReadV5Settings()->load_mbd == 0 ? 1 : 0;
    ASSERT_TRUE(SaveSettingsFile());
    const std::string changed = folder.Read(kSettingsFileName);
    EXPECT_NE(changed, first);

    // No setting has changed since the last save, so only the missing file can cause this write.
    std::filesystem::remove(Path());
    ASSERT_TRUE(SaveSettingsFile());
    EXPECT_EQ(folder.Read(kSettingsFileName), changed);
}

// A file that already holds what a save would write is left alone from the
// start of a run (replacing it makes the file system write it out at once);
// one that says less, or otherwise, is written.
TEST_F(SettingsFile, AFileAsASaveWritesItIsNotReplaced)
{
    Load();
    ASSERT_TRUE(SaveSettingsFile());
    const std::string saved = folder.Read(kSettingsFileName);
    // The second row cuts out the line of the first trim_chordal_tol, the one in readv4, from the
    // key to its line end. The indent before it stays, which does no harm to the syntax. The third
    // row gives only the version, so every other key has to be added by the save.
    const struct {
        const char* what;
        std::string text;
        bool replaced;
    } cases[] = {
        {"as a save writes it", saved, false},
        {"a key missing", saved.substr(0, saved.find("trim_chordal_tol=")) +
                              saved.substr(saved.find('\n', saved.find("trim_chordal_tol=")) + 1),
         true},
        {"an older version", "main {\n config_file_version=0\n}\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Path());
        WriteFile(c.text);
        // A save replaces the file with a new one, which has another inode number, while a file
        // left alone keeps its own. This tells the two apart even when the content is the same.
        // The word struct is needed because a function is called stat too.
        struct stat before {};
        ASSERT_EQ(stat(Path().c_str(), &before), 0);
        Load();
        ASSERT_TRUE(SaveSettingsFile());
        struct stat after {};
        ASSERT_EQ(stat(Path().c_str(), &after), 0);
        EXPECT_EQ(after.st_ino != before.st_ino, c.replaced);
        // Replaced or not, the file must end up holding the current settings.
        EXPECT_EQ(folder.Read(kSettingsFileName), SettingsText());
    }
}

// The text with the value of one key of one section replaced.
std::string WithValue(const std::string& text, const std::string& section, const std::string& key,
                      const std::string& value)
{
    // The section has to be found first because readv4 and readv5 share key names. The key must
    // really belong to that section: the search does not stop at the closing brace and would go on
    // into the next one.
    const std::size_t open = text.find(section + " {\n");
    const std::size_t start = text.find("\n  " + key + "=", open);
    // A section or key that is not found gives the text back unchanged.
    if (open == std::string::npos || start == std::string::npos) return text;
    // The 4 stands for the line break, the two blanks of the indent and the equals sign. For
    // codepage, with 8 letters, the value starts 12 characters after the line break.
    const std::size_t from = start + 4 + key.size();
    return text.substr(0, from) + value + text.substr(text.find('\n', from));
}

// Only a file that is, byte for byte, what a save of the values it gives
// would write is left alone: a value read otherwise than it stands (a
// colour's low byte, a mode or number not allowed, a path cut, the version
// raised, the logo marker) or spelled otherwise has the file rewritten.
TEST_F(SettingsFile, AFileIsLeftAloneExactlyWhenItIsWhatASaveWrites)
{
    Load();
    ASSERT_TRUE(SaveSettingsFile());
    const std::string saved = folder.Read(kSettingsFileName);
    // The path is 20 letters over the limit. It is cut on reading, so the file no longer says what
    // a save would write.
    const std::string long_path = "\"" + std::string(kSettingsPathMax + 20, 'p') + "\"";
    // What decides is the text, not the value alone. "yes" and "+5" mean the same as "true" and
    // "5", and color_axis 267 gives 11, its default, yet all three are rewritten. With the marker
    // present, a saved "true" already agrees with it and the file stays, while "false" is turned
    // to true and written.
    const struct {
        const char* section;
        const char* key;
        std::string value;
        bool marker;
        bool replaced;
    } cases[] = {
        {"main", "auto_fit", "false", false, false},
        {"main", "auto_fit", "yes", false, true},
        {"main", "hide_quilvane_logo", "true", true, false},
        {"main", "hide_quilvane_logo", "false", true, true},
        {"main", "config_file_version", "1", false, true},
        {"main", "config_file_version", "0", false, true},
        {"main", "dbgm_magic_number", "-5", false, false},
        {"main", "dbgm_magic_number", "+5", false, true},
        {"main", "dbgm_magic_number", "99999999999", false, true},
        {"main", "read_file_path", "\"C:\\\\parts\\\\\\\"a\\\" b.CATPart\"", false, false},
        {"main", "read_file_path", long_path, false, true},
        {"readv4", "color_solid", "0", false, false},
        {"readv4", "color_solid", "255", false, false},
        {"readv4", "color_solid", "-1", false, true},
        {"readv5", "color_axis", "267", false, true},
        {"readv5", "solid_mode", "\"SM_EDGES\"", false, false},
        {"readv5", "solid_mode", "SM_EDGES", false, true},
        {"readv5", "solid_mode", "\"SM_NOPE\"", false, true},
        {"readv5", "trim_chordal_tol", "1e-07", false, false},
        {"readv5", "trim_chordal_tol", "0.0010", false, true},
        {"readv5", "stitch_tol", "nan", false, true},
        {"readv5", "first_part_level", "0", false, true},
        {"writev4", "codepage", "1", false, false},
        {"writev4", "codepage", "7", false, true},
    };
    for (const auto& c : cases) {
        const std::string text = WithValue(saved, c.section, c.key, c.value);
        SCOPED_TRACE(std::string(c.section) + "." + c.key + "=" + c.value);
        // A folder of its own: no save of an earlier case stands for this one.
        ScratchFolder data;
        ScratchFolder program;
        if (c.marker) program.Write(kNoLogoMarkerName, "");
        const std::string path = data.Write(kSettingsFileName, text);
        struct stat before {};
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        // The reset makes this load search for the marker again; otherwise the answer of an
        // earlier case would stand.
        ResetSettings();
        EXPECT_TRUE(LoadSettingsFile({data.Path(), {program.Path()}}));
        ASSERT_TRUE(SaveSettingsFile());
        struct stat after {};
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino != before.st_ino, c.replaced);
        // A file left alone must still hold the exact text of the case, and a rewritten one the
        // text of the settings as they were read.
        EXPECT_EQ(data.Read(kSettingsFileName), c.replaced ? SettingsText() : text);
    }
    EXPECT_TRUE(ui->RecordsOf(rivu::ui::RecordKind::MessageBox).empty());
}

// A file in the form a save writes is read without libConfuse; it must
// give the blocks libConfuse gives of the same text in another form (here
// one blank line more at the end).
TEST_F(SettingsFile, TheWrittenFormReadsAsAnyOtherForm)
{
    Load();
    ASSERT_TRUE(SaveSettingsFile());
    const std::string saved = folder.Read(kSettingsFileName);
    const struct {
        const char* section;
        const char* key;
        // One path is written as two adjacent literals because the letters c and e are hexadecimal
        // digits and would otherwise be read as part of the escape before them. The paths also
        // cover what libConfuse treats specially inside quotes, such as an escaped tab and
        // ${HOME}, which it takes from the environment.
        std::string value;
    } cases[] = {
        {"main", "auto_fit", "false"},
        {"main", "config_file_version", "0"},
        {"main", "dbgm_magic_number", "-2147483648"},
        {"main", "dbgm_magic_number", "2147483647"},
        {"main", "dbgm_magic_number", "2147483648"},
        {"main", "dbgm_magic_number", "007"},
        {"main", "read_file_path", "\"C:\\\\parts\\\\\\\"a\\\" b.CATPart\""},
        {"main", "read_file_path", "\"/home/r\xc3\xa9mi/pi\xc3\xa8" "ces\""},
        {"main", "read_file_path", "\"${HOME}/parts\""},
        {"main", "read_file_path", "\"tab\\there\""},
        {"main", "write_file_path", "\"" + std::string(kSettingsPathMax, 'w') + "\""},
        {"main", "write_file_path", "\"" + std::string(kSettingsPathMax + 1, 'w') + "\""},
        {"readv4", "color_solid", "255"},
        {"readv4", "color_solid", "256"},
        {"readv4", "solid_mode", "\"SM_SOLID\""},
        {"readv5", "solid_degraded_mode", "\"SDM_SKIP_SOLID\""},
        {"readv5", "solid_degraded_mode", "\"SDM_NONE\""},
        {"readv5", "trim_chordal_tol", "1e-07"},
        {"readv5", "trim_chordal_tol", "1e30"},
        {"readv5", "trim_chordal_tol", "1e31"},
        {"readv5", "trim_chordal_tol", "1.5e20"},
        {"readv5", "stitch_tol", "0"},
        {"readv5", "stitch_tol", "-0"},
        {"readv5", "stitch_tol", "0.1"},
        {"readv5", "color_table_level", "32000"},
        {"readv5", "color_table_level", "32001"},
        {"writev4", "codepage", "1"},
        {"writev4", "nurbs_conv_tol", "12345.678"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "." + c.key + "=" + c.value);
        const std::string text = WithValue(saved, c.section, c.key, c.value);
        std::string read_as[2];
        // Round 0 reads the text in the written form and round 1 the same text with a line break
        // added. Each round has its own folder and a reset, so nothing is carried over from the
        // other.
        for (int other_form = 0; other_form < 2; ++other_form) {
            ScratchFolder data;
            data.Write(kSettingsFileName, other_form ? text + "\n" : text);
            ResetSettings();
            EXPECT_TRUE(LoadSettingsFile({data.Path(), {}}));
            // The text holds every key of the four sections, so one comparison of two strings
            // covers all the blocks.
            read_as[other_form] = SettingsText();
        }
        // The test demands only that both ways of reading agree. What a value such as -0 or 1e31
        // should give is not stated here.
        EXPECT_EQ(read_as[0], read_as[1]);
    }
    EXPECT_TRUE(ui->RecordsOf(rivu::ui::RecordKind::MessageBox).empty());
}

// A file that opens but does not read as text to its end (a zero byte in
// it, a folder in its place) is damaged: reported and kept aside, never
// taken for the text before the zero byte, never an end of the process.
TEST_F(SettingsFile, AFileThatDoesNotReadWholeIsKeptAside)
{
    // The length of 28 has to be given because a string made from the literal alone would end at
    // the zero byte. It covers 26 characters of a valid section, the zero byte and the x after it.
    // A reader that stopped at the zero byte would find nothing wrong, so only the report shows
    // that the rest was noticed.
    const struct {
        const char* what;
        bool folder;
        std::string text;
    } cases[] = {
        {"a zero byte", false, std::string("main {\n  auto_fit=false\n}\n\0x\n", 28)},
        {"a folder", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder data;
        const std::string path = SettingsFilePath(data.Path());
        if (c.folder)
            std::filesystem::create_directory(path);
        else
            data.Write(kSettingsFileName, c.text);
        const auto boxes = BoxesOfADamagedLoad(data.Path());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(path + ".damaged"), std::string::npos) << boxes[0].text;
        // A folder in place of the file is itself moved aside, so afterwards the kept name is a
        // folder in that case and a file in the other.
        EXPECT_EQ(std::filesystem::is_directory(path + ".damaged"), c.folder);
        if (!c.folder) {
            EXPECT_EQ(data.Read(std::string(kSettingsFileName) + ".damaged"), c.text);
        }
        // This works only if the old entry is really gone from the path, since a file cannot be
        // put in place of a folder.
        ASSERT_TRUE(SaveSettingsFile());
        EXPECT_EQ(data.Read(kSettingsFileName), SettingsText());
    }
}

// A file of more than a megabyte is not held whole but parsed as it is
// read: its values count, and a damaged one is kept aside.
TEST_F(SettingsFile, ALargeFileIsReadAsItIsParsed)
{
    // Each line has 20 characters, so the loop ends after 52429 lines with 1048580 bytes, just
    // above the 1048576 of a megabyte. The section that matters comes after them and is reached
    // only if the reading goes on past that size.
    std::string comments;
    while (comments.size() <= (std::size_t{1} << 20)) comments += "# a line of comment\n";
    const struct {
        const char* what;
        std::string text;
        bool loads;
    } cases[] = {
        {"values after long comments", comments + "main {\n  auto_fit=false\n}\n", true},
        {"damaged at its end", comments + "main {\n  auto_fit=maybe\n}\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder data;
        const std::string path = data.Write(kSettingsFileName, c.text);
        ResetSettings();
        EXPECT_EQ(LoadSettingsFile({data.Path(), {}}), c.loads);
        // The default is 1, so 0 proves that the value at the end of the file was read, and 1 that
        // the unreadable one took its default.
        EXPECT_EQ(GetMainSettings()->auto_fit, c.loads ? 0 : 1);
        EXPECT_EQ(std::filesystem::exists(path + ".damaged"), !c.loads);
        ASSERT_TRUE(SaveSettingsFile());
        EXPECT_EQ(data.Read(kSettingsFileName), SettingsText());
    }
}

// The report of a damaged file names the file, what libConfuse found wrong
// in it, and where it was kept.
TEST_F(SettingsFile, DamagedFileReportSaysWhatWasWrong)
{
    // The last row has two bad values but expects only the first to be named, as reading stops
    // there. In the third row the closing quote is missing, so the error is the early end of the
    // file and not the path.
    const struct {
        const char* file;
        const char* errors;
    } cases[] = {
        {"main {\n  auto_fit=false\n  bogus=1\n}\n", "no such option 'bogus'"},
        {"readv5 {\n  axis_level=7x\n}\n", "invalid integer value for option 'axis_level'"},
        {"main {\n  read_file_path=\"C:\\parts\n}\n", "premature end of file"},
        {"readv4 {\n  load_faces=maybe\n  color_axis=q\n}\n",
         "invalid boolean value for option 'load_faces'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ScratchFolder data;
        const std::string path = data.Write(kSettingsFileName, c.file);
        const auto boxes = BoxesOfADamagedLoad(data.Path());
        ASSERT_EQ(boxes.size(), 1u);
        // The whole message is compared, including both mentions of the path, so nothing else may
        // appear in it.
        EXPECT_EQ(boxes[0].text, "The settings file " + path + " could not be read (" + c.errors +
                                     ").\nIt was kept as " + path +
                                     ".damaged; the values it gives before the first that "
                                     "does not read are used, the default settings for every "
                                     "other.");
    }
}

// A disk that fills while the settings are written (here a file-size limit)
// leaves the file as it was, with the reason, and no temporary file.
TEST_F(SettingsFile, AFailedWriteLeavesTheFileAsItWas)
{
    Load();
    ASSERT_TRUE(SaveSettingsFile());
    const std::string before = folder.Read(kSettingsFileName);
    // The change is needed: with nothing changed the save would leave the file alone and succeed
    // without meeting the limit.
    GetReadV5Settings()->load_mbd = 0;
    std::string why;
    {
        // The written settings are longer than 100 bytes, so the write breaks off part of the way.
        // The inner block ends the limit before the checks that follow.
        const rivu_test::ScopedFileSizeLimit limit(100);
        ASSERT_TRUE(limit.Set());
        EXPECT_FALSE(SaveSettingsFile(&why));
    }
    EXPECT_EQ(why,
              "the settings file " + Path() + " could not be written: " + std::strerror(EFBIG));
    // The old text is still complete, although the write had already begun when it failed.
    EXPECT_EQ(folder.Read(kSettingsFileName), before);
    // The folder holds the settings file and nothing else, so a partly written file was removed as
    // well.
    EXPECT_EQ(folder.Listing(), std::set<std::string>{kSettingsFileName});
}

}  // namespace
