#include "plugin/shell/settings_file.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <functional>
#include <sstream>

#include "plugin/shell/settings.h"
#include "tests/plugin/shell/plugin_test_fixture.h"

namespace {

class SettingsFile : public PluginTest {
protected:
    SettingsLocation Location() const { return {folder.Path(), {}}; }
    std::string Path() const { return folder.File(kSettingsFileName); }
    bool Load() { return LoadSettingsFile(Location()); }
    void WriteFile(const std::string& content) { folder.Write(kSettingsFileName, content); }

    // Keys per section in the written file: "name {" opens a section,
    // "key=value" is a key.
    std::map<std::string, int> KeysPerSection() const
    {
        std::map<std::string, int> keys;
        std::istringstream lines(folder.Read(kSettingsFileName));
        std::string section;
        std::string line;
        while (std::getline(lines, line)) {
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

TEST_F(SettingsFile, DefaultsAreWrittenWithEveryKey)
{
    EXPECT_FALSE(Load());  // no file yet
    EXPECT_EQ(GetMainSettings()->config_file_version, 2);
    EXPECT_EQ(GetReadV5Settings()->load_mbd, 1);
    ASSERT_TRUE(SaveSettingsFile());
    const std::map<std::string, int> expected = {
        {"main", 20}, {"readv4", 31}, {"readv5", 41}, {"writev4", 3}};
    EXPECT_EQ(KeysPerSection(), expected);
    const std::string text = folder.Read(kSettingsFileName);
    EXPECT_NE(text.find("solid_mode=\"SM_FACES\""), std::string::npos) << text;
    EXPECT_NE(text.find("solid_degraded_mode=\"SDM_STITCH_SOLID_FACES\""), std::string::npos);
    EXPECT_NE(text.find("dbgm_unlock_value=9058"), std::string::npos);
    EXPECT_NE(text.find("trim_chordal_tol=0.001"), std::string::npos);
    EXPECT_TRUE(ui->Records().empty());
}

TEST_F(SettingsFile, ChangedValuesComeBack)
{
    Load();
    MainSettings& main = *GetMainSettings();
    main.write_add_comment = 1;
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
    v5.first_part_level = -3;
    GetWriteV4Settings()->codepage = 5;
    ASSERT_TRUE(SaveSettingsFile());

    const MainSettings saved_main = main;
    const ReadV4Settings saved_v4 = *GetReadV4Settings();
    const ReadV5Settings saved_v5 = v5;
    const WriteV4Settings saved_w4 = *GetWriteV4Settings();
    ResetSettings();
    EXPECT_TRUE(Load());
    EXPECT_EQ(*GetMainSettings(), saved_main);
    EXPECT_EQ(*GetReadV4Settings(), saved_v4);
    EXPECT_EQ(*GetReadV5Settings(), saved_v5);
    EXPECT_EQ(*GetWriteV4Settings(), saved_w4);
}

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
        std::filesystem::remove(Path());
        if (*c.file != '\0') WriteFile(c.file);
        Load();
        EXPECT_EQ(GetReadV5Settings()->load_mbd, c.load_mbd) << c.name;
        EXPECT_EQ(GetMainSettings()->config_file_version, 2) << c.name;
    }
    EXPECT_TRUE(ui->Records().empty());
}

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
        EXPECT_TRUE(Load()) << c.text;
        EXPECT_EQ(GetReadV4Settings()->solid_mode, c.solid_mode) << c.text;
        EXPECT_EQ(GetReadV5Settings()->solid_mode, c.solid_mode) << c.text;
        EXPECT_EQ(GetReadV5Settings()->solid_degraded_mode, c.degraded_mode) << c.text;
    }
}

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

    EXPECT_FALSE(std::filesystem::exists(Path()));
    EXPECT_EQ(folder.Read(std::string(kSettingsFileName) + ".damaged"), damaged);
    ASSERT_TRUE(SaveSettingsFile());
    EXPECT_EQ(folder.Read(std::string(kSettingsFileName) + ".damaged"), damaged);

    // A second damaged file does not replace the first one kept.
    WriteFile("main { unknown_key = 1 }\n");
    EXPECT_FALSE(Load());
    EXPECT_EQ(folder.Read(std::string(kSettingsFileName) + ".damaged"), damaged);
    EXPECT_EQ(folder.Read(std::string(kSettingsFileName) + ".damaged-1"),
              "main { unknown_key = 1 }\n");
}

// The value that fails takes its default, in its own section only; what was
// parsed before it is kept.
TEST_F(SettingsFile, ValueThatFailsTakesItsDefault)
{
    struct Case {
        const char* file;
        std::function<bool()> holds;
    };
    const Case cases[] = {
        {"main { beep_after_operation = false auto_fit = maybe }\n",
         [] {
             return GetMainSettings()->beep_after_operation == 0 &&
                    GetMainSettings()->auto_fit == 1;
         }},
        {"readv5 { axis_level = 7 }\nreadv4 { load_faces = false axis_level = 12x }\n",
         [] {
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
        {"readv4 { axis_size = 3 }\nwritev4 { codepage = 5 nurbs_conv_tol = 1e-3x }\n",
         [] {
             return GetReadV4Settings()->axis_size == 3.0 && GetWriteV4Settings()->codepage == 5 &&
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
             return GetReadV4Settings()->solid_mode == SM_EDGES &&
                    GetReadV5Settings()->solid_mode == SM_FACES &&
                    GetReadV5Settings()->solid_degraded_mode == SDM_SKIP_SOLID &&
                    GetReadV5Settings()->load_mbd == 1;
         }},
        {"readv5 { solid_mode = \"SM_EDGES\" solid_degraded_mode = \"SDM_SKIP_SOLID\n",
         [] {
             return GetReadV5Settings()->solid_mode == SM_EDGES &&
                    GetReadV5Settings()->solid_degraded_mode == SDM_STITCH_SOLID_FACES;
         }},
    };
    for (const Case& c : cases) {
        ResetSettings();
        std::filesystem::remove(Path() + ".damaged");
        WriteFile(c.file);
        EXPECT_FALSE(Load()) << c.file;
        EXPECT_TRUE(c.holds()) << c.file;
        EXPECT_TRUE(std::filesystem::exists(Path() + ".damaged")) << c.file;
    }
}

TEST_F(SettingsFile, LogoMarkerIsLookedForOnce)
{
    ScratchFolder program;
    ScratchFolder other;
    const SettingsLocation location{folder.Path(), {other.Path(), program.Path()}};
    program.Write(kNoLogoMarkerName, "");
    LoadSettingsFile(location);
    EXPECT_EQ(GetMainSettings()->hide_quilvane_logo, 1);
    SaveSettingsFile();

    // Removing the marker does not turn it off again: the value was saved.
    std::filesystem::remove(program.File(kNoLogoMarkerName));
    LoadSettingsFile(location);
    EXPECT_EQ(GetMainSettings()->hide_quilvane_logo, 1);
}

TEST_F(SettingsFile, MarkerAddedLaterIsNotSeenInTheSameProcess)
{
    ScratchFolder program;
    const SettingsLocation location{folder.Path(), {program.Path()}};
    LoadSettingsFile(location);
    program.Write(kNoLogoMarkerName, "");
    LoadSettingsFile(location);
    EXPECT_EQ(GetMainSettings()->hide_quilvane_logo, 0);
}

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
    const std::string before = std::setlocale(LC_ALL, nullptr);
    Load();
    SaveSettingsFile();
    EXPECT_EQ(before, std::setlocale(LC_ALL, nullptr));
}

TEST_F(SettingsFile, SaveNeedsAWritableFolder)
{
    EXPECT_FALSE(SaveSettingsFile());  // nothing loaded, no folder known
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
    const Case cases[] = {
        {"readv4", "color_solid", "300"},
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
    EXPECT_EQ(GetReadV4Settings()->color_solid, 44);
    EXPECT_EQ(GetReadV5Settings()->load_mbd, 0);
    EXPECT_EQ(GetMainSettings()->auto_fit, 0);
    EXPECT_EQ(GetReadV5Settings()->stitch_tol, 1e-7);
    EXPECT_EQ(GetReadV5Settings()->axis_level, 16);
    EXPECT_EQ(GetReadV5Settings()->solid_degraded_mode, SDM_SKIP_SOLID);
    EXPECT_EQ(GetMainSettings()->read_file_path, "/data/parts");

    EXPECT_TRUE(SetSettingText("main", "read_file_path", std::string(300, 'p'), nullptr));
    EXPECT_EQ(GetMainSettings()->read_file_path.size(), kSettingsPathMax);
}

TEST_F(SettingsFile, RefusedTextChangesNothing)
{
    Load();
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
        EXPECT_EQ(why, c.reason);
    }
    EXPECT_EQ(*GetMainSettings(), main);
    EXPECT_EQ(*GetReadV4Settings(), readv4);
    EXPECT_EQ(*GetReadV5Settings(), readv5);
    EXPECT_EQ(*GetWriteV4Settings(), writev4);
    EXPECT_TRUE(ui->Records().empty());
}

TEST_F(SettingsFile, TextIsWhatTheFileHolds)
{
    Load();
    GetReadV5Settings()->trim_chordal_tol = 0.25;
    ASSERT_TRUE(SaveSettingsFile());
    EXPECT_EQ(SettingsText(), folder.Read(kSettingsFileName));
}

}  // namespace
