// The built host program, run as a user runs it: each case starts
// rivuduzod with RIVU_DATA_HOME pointing at a scratch folder and reads what
// it prints and leaves behind.
#include <fcntl.h>
#include <linux/capability.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;
#include "read_file.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgr_writer.h"
#include "tests/support/corpus.h"
#include "tests/support/drawing_document_writer.h"
#include "tests/support/extension_stream_writer.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/measure_stream_writer.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/std_stream_writer.h"
#include "tests/support/test_paths.h"
#include "tests/support/v5_container_writer.h"
#include "tests/support/v5_document_writer.h"
#include "tests/support/v5_part_writer.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgram = rivu_binary_dir() + "/app/rivuduzod";

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

struct Outcome {
    int status = -1;
    int killed_by = 0;  // the signal that ended the run, if one did
    std::string out;
    std::string err;
};

class Rivuduzod : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(DataHome()); }

    fs::path DataHome() const { return scratch_.path() / "home"; }
    fs::path DataDir() const { return DataHome() / "Quilvane"; }
    fs::path SettingsFile() const { return DataDir() / "zendrix5.cfg"; }

    // Runs the program with args; standard input is empty.
    Outcome Start(const std::vector<std::string>& args) const { return Start(args, DataHome()); }
    Outcome Start(const std::vector<std::string>& args, const fs::path& data_home) const
    {
        const fs::path out = scratch_.path() / "stdout";
        const fs::path err = scratch_.path() / "stderr";
        std::vector<std::string> env = {"RIVU_DATA_HOME=" + data_home.string()};
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::string(*e).rfind("RIVU_DATA_HOME=", 0) != 0) env.emplace_back(*e);
        }
        std::vector<char*> argv = {const_cast<char*>(kProgram.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);

        const pid_t child = ::fork();
        if (child == 0) {
            // Root reads and writes whatever the modes say unless it gives
            // that up; a run that must meet them drops it for the program.
            if (without_file_override_ && ::geteuid() == 0 &&
                (::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 ||
                 ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0)) {
                ::_exit(kCannotDropOverride);
            }
            if (!cwd_.empty() && ::chdir(cwd_.c_str()) != 0) ::_exit(127);
            // A limit set as a shell's ulimit sets it: the signal a write
            // past it raises is left to end the process, as a shell leaves it.
            if (file_size_limit_ != 0) {
                struct rlimit limit {};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = file_size_limit_;
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(kCannotLimit);
                std::signal(SIGXFSZ, SIG_DFL);
            }
            const int in = ::open(stdin_from_.empty() ? "/dev/null" : stdin_from_.c_str(), O_RDONLY);
            const int o = ::open(stdout_to_.empty() ? out.c_str() : stdout_to_.c_str(),
                                 O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(in, 0);
            ::dup2(o, 1);
            ::dup2(e, 2);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        Outcome run;
        int status = 0;
        if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
            run.status = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            run.killed_by = WTERMSIG(status);
        }
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }

    // A part of one cube of six faces, written into the data home.
    fs::path WriteCubePart() const
    {
        const fs::path part = DataHome() / "cube.CATPart";
        const std::vector<std::uint8_t> cube = rivu_test::WriteV5Part(rivu_test::CubePart());
        WriteFile(part, std::string(cube.begin(), cube.end()));
        return part;
    }

    // The text of a section of the settings as `settings` prints it.
    static std::string Section(const std::string& settings, const std::string& name)
    {
        const std::size_t begin = settings.find(name + " {\n");
        if (begin == std::string::npos) return {};
        return settings.substr(begin, settings.find("\n}", begin) - begin);
    }

    // Imports the cube part into a new document: the id of the first
    // entity of its body, as the tree lists it; empty when that failed.
    std::string ImportCubeFace(const std::string& doc) const
    {
        const fs::path part = DataHome() / "cube.CATPart";
        const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(rivu_test::CubePart());
        WriteFile(part, std::string(bytes.begin(), bytes.end()));
        if (Start({"import", part.string(), "--doc", doc}).status != 0) return {};
        const Outcome xml = Start({"tree", "--doc", doc, "xml", "1"});
        const std::size_t ids = xml.out.find("<geom_ids>");
        if (ids == std::string::npos) return {};
        return xml.out.substr(ids + 10, xml.out.find(',', ids) - ids - 10);
    }

    // Runs the program with args, the lines typed as its standard input.
    Outcome Type(const std::vector<std::string>& args, const std::string& lines)
    {
        const fs::path typed = scratch_.path() / "stdin";
        WriteFile(typed, lines);
        stdin_from_ = typed.string();
        Outcome run = Start(args);
        stdin_from_.clear();
        return run;
    }

    // Where standard output goes instead of a file read back (/dev/full).
    std::string stdout_to_;
    // What standard input reads instead of /dev/null.
    std::string stdin_from_;
    // The folder the program starts in, when not this one.
    std::string cwd_;

    // The exit status of a run that could not give up root's file access.
    static constexpr int kCannotDropOverride = 126;
    bool without_file_override_ = false;
    // A limit on the size of the files the program writes (0: none), and the
    // exit status of a run that could not set it.
    rlim_t file_size_limit_ = 0;
    static constexpr int kCannotLimit = 125;

private:
    ScratchFolder scratch_;
};

TEST_F(Rivuduzod, VersionNamesProgramPluginAndProtocol)
{
    const Outcome run = Start({"version"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("rivuduzod ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("plug-in version 3.3.1.2, host protocol 1400"), std::string::npos)
        << run.out;
    // No CATIA V4 plug-in is installed, but nothing asks for V4: not said.
    EXPECT_EQ(run.err.find("CATIA V4 plug-in"), std::string::npos) << run.err;
}

TEST_F(Rivuduzod, SettingsShowsTheFourBlocksAndWritesTheFile)
{
    const Outcome run = Start({"settings"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* section : {"main", "readv4", "readv5", "writev4"}) {
        EXPECT_FALSE(Section(run.out, section).empty()) << section;
    }
    EXPECT_NE(Section(run.out, "readv5").find("load_mbd=true"), std::string::npos);
    EXPECT_EQ(ReadFile(SettingsFile()), run.out);
}

TEST_F(Rivuduzod, SetChangesTheSettingsThatTheNextRunShows)
{
    const Outcome set =
        Start({"settings", "--set", "readv5.load_mbd=false", "--set=readv4.color_solid=44", "--set",
               "main.read_file_path=/data/catia parts"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out,
              "readv5.load_mbd = false\nreadv4.color_solid = 44\n"
              "main.read_file_path = /data/catia parts\n");

    const Outcome shown = Start({"settings"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(Section(shown.out, "readv5").find("load_mbd=false"), std::string::npos) << shown.out;
    EXPECT_EQ(Section(shown.out, "readv4").find("load_mbd"), std::string::npos);
    EXPECT_NE(Section(shown.out, "readv4").find("color_solid=44"), std::string::npos);
    EXPECT_NE(Section(shown.out, "main").find("read_file_path=\"/data/catia parts\""),
              std::string::npos);
}

TEST_F(Rivuduzod, RefusedSetLeavesTheFileAsItWas)
{
    ASSERT_EQ(Start({"settings"}).status, 0);
    const std::string before = ReadFile(SettingsFile());
    struct Case {
        const char* assignment;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"readv5.axis_level=high", 1, "readv5.axis_level not set: invalid integer value"},
        {"readv9.axis_level=1", 1, "unknown setting readv9.axis_level"},
        {"readv5.solid_mode=SOLID", 1, "is not one of SM_SOLID, SM_FACES or SM_EDGES"},
        // Numbers that would wrap, or mean nothing the import can use.
        {"readv5.axis_level=99999999999999", 1,
         "readv5.axis_level not set: '99999999999999' is outside the range of axis_level: 0 to "
         "2147483647"},
        {"readv5.axis_level=4294967296", 1, "is outside the range of axis_level"},
        {"readv4.color_solid=300", 1, "is outside the range of color_solid: 0 to 255"},
        {"readv5.stitch_tol=-0.5", 1, "is outside the range of stitch_tol: 0 to 1e+30"},
        {"writev4.nurbs_conv_tol=nan", 1, "is outside the range of nurbs_conv_tol"},
        {"readv5.axis_level", 2, "expected section.key=value"},
    };
    for (const Case& c : cases) {
        const Outcome run = Start({"settings", "--set", c.assignment});
        EXPECT_EQ(run.status, c.status) << c.assignment;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile(SettingsFile()), before) << c.assignment;
    }
    EXPECT_EQ(Start({"settings", "--set"}).status, 2);
    EXPECT_EQ(Start({"settings", "--frobnicate"}).status, 2);
}

// An empty number reads as 0, and a tolerance of 0 has the import trim and
// stitch without end and lose faces: both are refused with the limits, and
// a 0 an earlier version saved is read as the default.
TEST_F(Rivuduzod, SetRefusesEmptyNumbersAndToleranceZero)
{
    ASSERT_EQ(Start({"settings"}).status, 0);
    const std::string before = ReadFile(SettingsFile());
    const std::string tolerance = "0 to 1e+30 (0 itself excluded)";
    struct Case {
        const char* assignment;
        std::string message;
    };
    const Case cases[] = {
        {"readv5.trim_chordal_tol=",
         "readv5.trim_chordal_tol not set: an empty value is not a number; trim_chordal_tol "
         "takes " +
             tolerance},
        {"readv5.stitch_tol=", "an empty value is not a number; stitch_tol takes " + tolerance},
        {"readv5.axis_level=",
         "readv5.axis_level not set: an empty value is not a number; axis_level takes 0 to "
         "2147483647"},
        {"readv4.color_solid= ", "an empty value is not a number; color_solid takes 0 to 255"},
        {"readv5.trim_chordal_tol=0",
         "readv5.trim_chordal_tol not set: '0' is outside the range of trim_chordal_tol: " +
             tolerance},
        {"readv4.trim_chordal_tol=0.0", "is outside the range of trim_chordal_tol: " + tolerance},
        {"readv5.stitch_tol=-0", "is outside the range of stitch_tol: " + tolerance},
        {"writev4.nurbs_conv_tol=0e3", "is outside the range of nurbs_conv_tol: " + tolerance},
    };
    for (const Case& c : cases) {
        const Outcome run = Start({"settings", "--set", c.assignment});
        EXPECT_EQ(run.status, 1) << c.assignment;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile(SettingsFile()), before) << c.assignment;
    }
    // A level of 0 and a small tolerance are values.
    const Outcome set =
        Start({"settings", "--set", "readv5.axis_level=0", "--set", "readv5.stitch_tol=1e-7"});
    EXPECT_EQ(set.status, 0) << set.err;

    WriteFile(SettingsFile(), "readv5 {\n  trim_chordal_tol = 0\n  stitch_tol = 0\n}\n");
    const Outcome shown = Start({"settings"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(Section(shown.out, "readv5").find("trim_chordal_tol=0.001\n"), std::string::npos)
        << shown.out;
    EXPECT_NE(Section(shown.out, "readv5").find("stitch_tol=0.003\n"), std::string::npos)
        << shown.out;
}

// The file's own version is the plug-in's to write: set by hand it would be
// written over unseen, so it is refused like any value that cannot be kept.
TEST_F(Rivuduzod, SetRefusesTheSettingsFilesVersion)
{
    ASSERT_EQ(Start({"settings"}).status, 0);
    const std::string before = ReadFile(SettingsFile());
    const Outcome run = Start({"settings", "--set", "main.config_file_version=99"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("main.config_file_version not set: config_file_version is the version "
                           "of the settings file's form, which the plug-in keeps"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFile(SettingsFile()), before);
}

// A settings file the user cannot read holds settings all the same: it is
// said and kept aside, as a damaged one is, not written over unseen.
TEST_F(Rivuduzod, UnreadableSettingsFileIsKeptAside)
{
    ASSERT_EQ(Start({"settings", "--set", "readv4.color_solid=44"}).status, 0);
    const std::string mine = ReadFile(SettingsFile());
    fs::permissions(SettingsFile(), fs::perms::none);
    without_file_override_ = true;
    const Outcome run = Start({"settings"});
    if (run.status == kCannotDropOverride) GTEST_SKIP() << "root keeps its file access";
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("[Settings] The settings file " + SettingsFile().string() +
                           " could not be read (" + std::strerror(EACCES) + ")"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("It was kept as " + SettingsFile().string() + ".damaged"),
              std::string::npos)
        << run.err;
    EXPECT_NE(Section(run.out, "readv4").find("color_solid=9\n"), std::string::npos) << run.out;
    without_file_override_ = false;
    EXPECT_EQ(ReadFile(SettingsFile().string() + ".damaged"), mine);
}

TEST_F(Rivuduzod, DamagedSettingsFileIsReportedAndKeptAside)
{
    fs::create_directories(DataDir());
    const std::string damaged = "main {\n  auto_fit = maybe\n";
    WriteFile(SettingsFile(), damaged);
    const Outcome run = Start({"settings"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("[Settings] The settings file " + SettingsFile().string() +
                           " could not be read"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("It was kept as " + SettingsFile().string() + ".damaged"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFile(SettingsFile().string() + ".damaged"), damaged);
    // A fresh file in its place, with every key.
    EXPECT_EQ(ReadFile(SettingsFile()), run.out);
    EXPECT_NE(Section(run.out, "writev4").find("nurbs_conv_tol=0.001"), std::string::npos);
    // The next run finds nothing wrong.
    EXPECT_EQ(Start({"settings"}).err.find("[Settings]"), std::string::npos);
}

// A file that stops reading at one value keeps those it gave before it; the
// values after it, even good ones, take their defaults, and the report says so.
TEST_F(Rivuduzod, DamagedSettingsFileKeepsTheValuesBeforeTheDamage)
{
    fs::create_directories(DataDir());
    WriteFile(SettingsFile(),
              "readv5 {\n  stitch_tol = 0.5\n}\nmain {\n  auto_fit = maybe\n}\n"
              "readv4 {\n  color_solid = 44\n}\n");
    const Outcome run = Start({"settings"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(".damaged; the values it gives before the first that does not read "
                           "are used, the default settings for every other."),
              std::string::npos)
        << run.err;
    EXPECT_NE(Section(run.out, "readv5").find("stitch_tol=0.5\n"), std::string::npos) << run.out;
    EXPECT_NE(Section(run.out, "main").find("auto_fit=true\n"), std::string::npos) << run.out;
    EXPECT_NE(Section(run.out, "readv4").find("color_solid=9\n"), std::string::npos) << run.out;
}

TEST_F(Rivuduzod, LogPrintsTheUserLog)
{
    const Outcome none = Start({"log"});
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find((DataDir() / "zendrix5.log").string() + " does not exist yet"),
              std::string::npos)
        << none.err;

    const std::string log = "-{ ReadV5 }---\nFile Name: part\n";
    WriteFile(DataDir() / "zendrix5.log", log);
    const Outcome run = Start({"log"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, log);
}

TEST_F(Rivuduzod, HelpPrintsTheUsageAndOpensTheInstalledHelpFile)
{
    const Outcome run = Start({"help"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("usage: rivuduzod [options] <command>"), std::string::npos);
    const fs::path help = fs::canonical(rivu_binary_dir() + "/app/chooks/zendrix5_help.html");
    EXPECT_NE(run.err.find("[open] " + help.string() + "\n"), std::string::npos) << run.err;
}

// The help file the program opens names every command the usage lists.
TEST_F(Rivuduzod, HelpFileNamesEveryCommand)
{
    const Outcome usage = Start({"--help"});
    ASSERT_EQ(usage.status, 0);
    const std::string help = ReadFile(rivu_binary_dir() + "/app/chooks/zendrix5_help.html");
    std::istringstream lines(usage.out.substr(usage.out.find("commands:\n")));
    int commands = 0;
    for (std::string line; std::getline(lines, line) && line.find("options") != 0;) {
        if (line.size() < 3 || line.rfind("  ", 0) != 0 || line[2] == ' ') continue;
        const std::string command = line.substr(2, line.find(' ', 2) - 2);
        EXPECT_NE(help.find("<code>rivuduzod " + command), std::string::npos) << command;
        ++commands;
    }
    EXPECT_EQ(commands, 11);
    EXPECT_EQ(help.find("not available"), std::string::npos);
}

TEST_F(Rivuduzod, UnknownCommandIsAUsageError)
{
    const Outcome unknown = Start({"frobnicate"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown command 'frobnicate'"), std::string::npos);
}

TEST_F(Rivuduzod, ImportPrintsOneLinePerFileAndFailsWhenOneIsNotImported)
{
    const fs::path text = DataHome() / "text.CATPart";
    WriteFile(text, "this is not a V5 document at all, only some text");
    const fs::path other = DataHome() / "drawing.dwg";
    WriteFile(other, "nothing");
    const fs::path doc = DataHome() / "out.rvd";
    const Outcome run = Start({"import", text.string(), other.string(), "--doc", doc.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, text.string() +
                           ": not imported: not a readable CATIA V5 document: not a V5 "
                           "container: no \"V5_CFV\" in the header\n" +
                           other.string() +
                           ": not imported: not a CATIA V4 file, or CATIA V4 support is not "
                           "installed\n");
    EXPECT_FALSE(fs::exists(doc)) << "nothing was imported, nothing saved";
    // The files and the document are both needed.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"import", "--doc", doc.string()},
          std::vector<std::string>{"import", text.string()}}) {
        const Outcome refused = Start(args);
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("usage: rivuduzod"), std::string::npos);
    }
}

// A drawing is told as what it is and what it holds, whatever its release;
// a V5 document named as a drawing whose sheets do not read says why; a file
// named as a drawing that is no V5 document says why, as a damaged part
// does. Each refusal is in the log as well.
TEST_F(Rivuduzod, ImportTellsADrawingItDoesNotTake)
{
    const fs::path drawing = DataHome() / "drawing.CATDrawing";
    const std::vector<std::uint8_t> sheets = rivu_test::WriteV5Drawing(rivu_test::TypicalDrawing());
    WriteFile(drawing, std::string(sheets.begin(), sheets.end()));
    const fs::path sheet = DataHome() / "sheet.CATDrawing";
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(rivu_test::CubePart());
    WriteFile(sheet, std::string(bytes.begin(), bytes.end()));
    const fs::path text = DataHome() / "text.CATDrawing";
    WriteFile(text, "only some text");
    const fs::path doc = DataHome() / "out.rvd";
    const Outcome run =
        Start({"import", drawing.string(), sheet.string(), text.string(), "--doc", doc.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find(drawing.string() +
                           ": not imported: a drawing of 2 sheets, 4 views (CATIA V5, release R"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(sheet.string() + ": not imported: a CATIA V5 drawing of release R"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(" whose sheets do not read ("), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(": drawings are not imported\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(text.string() +
                           ": not imported: not a readable CATIA V5 document: not a V5 container"),
              std::string::npos)
        << run.out;
    const Outcome log = Start({"log"});
    for (const fs::path& file : {drawing, sheet, text})
        EXPECT_NE(log.out.find(file.string() + ": not imported: "), std::string::npos) << log.out;
    EXPECT_FALSE(fs::exists(doc));
}

// A drawing that does not read fails the probe with its reason; one that
// reads is listed with its sheets and views.
TEST_F(Rivuduzod, ProbeTreeFailsADrawingThatDoesNotRead)
{
    const fs::path drawing = DataHome() / "drawing.CATDrawing";
    const std::vector<std::uint8_t> sheets = rivu_test::WriteV5Drawing(rivu_test::TypicalDrawing());
    WriteFile(drawing, std::string(sheets.begin(), sheets.end()));
    // Its drawing container holds bytes, not a spec stream (as when the
    // table of contents no longer names it).
    rivu_test::DrawingDocumentSpec lost = rivu_test::TypicalDrawing();
    lost.drawingContainerBytes = std::vector<std::uint8_t>(64, 0);
    const fs::path empty = DataHome() / "empty.CATDrawing";
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Drawing(lost);
    WriteFile(empty, std::string(bytes.begin(), bytes.end()));

    Outcome run = Start({"probe", "--tree", drawing.string()});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find(drawing.string() + ": a drawing of 2 sheets, 4 views\n"),
              std::string::npos)
        << run.out;

    run = Start({"probe", "--tree", empty.string(), drawing.string()});
    EXPECT_EQ(run.status, 1) << run.out;
    const std::string head = empty.string() + ": error: drawing \"empty\" does not read: ";
    const std::size_t at = run.out.find(head);
    ASSERT_NE(at, std::string::npos) << run.out;
    const std::string reason =
        run.out.substr(at + head.size(), run.out.find('\n', at) - at - head.size());
    EXPECT_NE(reason.find("spec stream"), std::string::npos) << reason;
    EXPECT_NE(reason.back(), ' ') << "an empty reason: " << reason;
    // The next file is still probed.
    EXPECT_NE(run.out.find(drawing.string() + ": a drawing of 2 sheets"), std::string::npos)
        << run.out;
}

// A view whose objects did not read is warned about under it, and the
// drawing is still listed (exit 0): the last object block of its spec stream
// does not read after its id.
TEST_F(Rivuduzod, ProbeTreeWarnsAboutAViewThatLostItsObjects)
{
    rivu_test::DrawingDocumentSpec spec = rivu_test::GeneratedDrawing();
    std::vector<std::uint8_t> stream = rivu_test::DrawingSpecStream(spec);
    // Section markers of Part 1 blocks: 124, 5, a little-endian length.
    std::vector<std::size_t> blocks;
    for (std::size_t i = 0; i + 6 <= stream.size(); ++i)
        if (stream[i] == 124 && stream[i + 1] == 5) blocks.push_back(i);
    ASSERT_GE(blocks.size(), 3u);
    const std::size_t at = blocks.back();
    const std::size_t length = stream[at + 2] | stream[at + 3] << 8;
    ASSERT_LT(at + length, stream.size());
    // Everything after the block's id (234 and four bytes) made unreadable.
    std::size_t id = at + 6;
    while (id < at + length && stream[id] != 234) ++id;
    ASSERT_LT(id + 5, at + length);
    std::fill(stream.begin() + static_cast<std::ptrdiff_t>(id + 5),
              stream.begin() + static_cast<std::ptrdiff_t>(at + length), 0xFF);
    spec.drawingContainerBytes = stream;
    const fs::path drawing = DataHome() / "lost.CATDrawing";
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Drawing(spec);
    WriteFile(drawing, std::string(bytes.begin(), bytes.end()));
    const Outcome run = Start({"probe", "--tree", drawing.string()});
    EXPECT_EQ(run.status, 0) << run.out;
    const std::size_t view = run.out.find("        view \"\": front");
    ASSERT_NE(view, std::string::npos) << run.out;
    const std::size_t next = run.out.find('\n', view) + 1;
    EXPECT_EQ(run.out.compare(next, 30, "          warning: 1 of the 10"), 0) << run.out;
    EXPECT_NE(run.out.find("objects it links to do not read: its geometry, 2D elements and "
                           "dimensions are lost or incomplete\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(drawing.string() + ": a drawing of 1 sheet, 1 view\n"),
              std::string::npos)
        << run.out;
}

TEST_F(Rivuduzod, ContentsNeedsAnExistingDocument)
{
    const Outcome run = Start({"contents", "--doc", (DataHome() / "none.rvd").string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("give an existing host document"), std::string::npos) << run.err;
}

TEST_F(Rivuduzod, MissingPluginIsReported)
{
    const std::string missing = (DataHome() / "none.so").string();
    const Outcome run = Start({"settings", "--plugin", missing});
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("the plug-in " + missing + " could not be loaded"), std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(SettingsFile()));
}

// Each exit status a run gives is one the usage describes.
TEST_F(Rivuduzod, UsageDescribesEveryExitStatus)
{
    const std::string usage = Start({"--help"}).out;
    const std::size_t at = usage.find("\nexit status: ");
    ASSERT_NE(at, std::string::npos) << usage;
    const std::string section = usage.substr(at);
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"version"}, 0},
        {{"import", (DataHome() / "none.CATPart").string(), "--doc",
          (DataHome() / "d.rvd").string()},
         1},
        {{"frobnicate"}, 2},
        {{"settings", "--plugin", (DataHome() / "none.so").string()}, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Start(c.args).status, c.status) << c.args[0];
        EXPECT_NE(section.find(" " + std::to_string(c.status) + " "), std::string::npos)
            << c.status << section;
    }
}

TEST_F(Rivuduzod, DamagedHostDocumentIsRefusedAndKept)
{
    const fs::path doc = DataHome() / "model.rvd";
    WriteFile(doc, "not a host document");
    const Outcome run = Start({"settings", "--doc", doc.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(doc.string()), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(doc), "not a host document");
}

TEST_F(Rivuduzod, CtrlWithTheUnlockValueOpensTheDebugWindow)
{
    ASSERT_EQ(Start({"settings", "--set", "main.dbgm_magic_number=9058"}).status, 0);
    const Outcome run = Start({"settings", "--dialog", "--ctrl"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("window opened"), std::string::npos) << run.err;
}

// How many times text occurs in where.
std::size_t Count(const std::string& where, const std::string& text)
{
    std::size_t n = 0;
    for (std::size_t at = where.find(text); at != std::string::npos; at = where.find(text, at + 1))
        ++n;
    return n;
}

TEST_F(Rivuduzod, CommonOptionsGoBeforeOrAfterTheCommand)
{
    const std::string missing = (DataHome() / "none.so").string();
    const fs::path text = DataHome() / "text.CATPart";
    WriteFile(text, "this is not a V5 document at all, only some text");
    const std::string doc = (DataHome() / "model.rvd").string();
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;  // found in standard error
    };
    const Case cases[] = {
        {{"--plugin", missing, "settings"}, 3, "could not be loaded"},
        {{"settings", "--plugin", missing}, 3, "could not be loaded"},
        // `version` reads the plug-in's file, without loading it.
        {{"--plugin=" + missing, "version"}, 3, "could not be read"},
        {{"--interactive", "log", "--doc", doc}, 0, "does not exist yet"},
        // The probe reads through the plug-in, without a host document: it
        // takes the common options all the same, uses only --plugin and gives
        // the plug-in only its own arguments.
        {{"probe", "--doc", doc, text.string()}, 1, "error: not a V5 container"},
        {{"--doc", doc, "probe", text.string(), "--interactive"}, 1, "error: not a V5 container"},
        {{"probe", text.string(), "--plugin", missing}, 3, "could not be loaded"},
    };
    for (const Case& c : cases) {
        const Outcome run = Start(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args[1] << ": " << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.args[0] << ": " << run.err;
        EXPECT_EQ(run.err.find("unknown"), std::string::npos) << run.err;
    }
}

TEST_F(Rivuduzod, ArgumentsACommandDoesNotTakeAreRefusedWithTheUsage)
{
    struct Case {
        std::vector<std::string> args;
        const char* err;
    };
    const Case cases[] = {
        {{"version", "extra"}, "rivuduzod version: unexpected argument 'extra'"},
        {{"log", "--set", "main.auto_fit=false"}, "rivuduzod log: unknown option '--set'"},
        {{"help", "settings"}, "rivuduzod help: unexpected argument 'settings'"},
        {{"settings", "part.CATPart"}, "rivuduzod settings: unexpected argument 'part.CATPart'"},
        {{"settings", "--ctrl"}, "rivuduzod settings: --ctrl and --shift need --dialog"},
        {{"settings", "--dialog", "--set", "main.auto_fit=false"},
         "rivuduzod settings: --set and --dialog go in separate runs"},
        {{"version", "--doc"}, "rivuduzod: --doc needs a value"},
        {{"--plugin"}, "rivuduzod: --plugin needs a value"},
        {{"--interactive"}, "rivuduzod: no command given"},
        {{"--doc", "x", "frobnicate"}, "rivuduzod: unknown command 'frobnicate'"},
    };
    for (const Case& c : cases) {
        const Outcome run = Start(c.args);
        EXPECT_EQ(run.status, 2) << c.err;
        EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
        EXPECT_NE(run.err.find("usage: rivuduzod"), std::string::npos) << c.err;
        EXPECT_EQ(run.out, "") << c.err;
    }
    EXPECT_FALSE(fs::exists(SettingsFile()));
}

// Every command takes -h and --help: its own usage on standard output, and
// nothing run (no settings file made).
TEST_F(Rivuduzod, EveryCommandPrintsItsUsageOnHelp)
{
    for (const char* command : {"version", "settings", "log", "probe", "import", "export",
                                "contents", "batch", "tree", "units", "help"}) {
        for (const char* help : {"--help", "-h"}) {
            SCOPED_TRACE(std::string(command) + " " + help);
            const Outcome run = Start({command, "--doc", "x.rvd", help});
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out.rfind("usage: rivuduzod " + std::string(command), 0), 0u) << run.out;
            EXPECT_EQ(run.err, "");
        }
    }
    const Outcome all = Start({"--help"});
    EXPECT_EQ(all.status, 0);
    EXPECT_NE(all.out.find("\n  tree "), std::string::npos) << all.out;
    EXPECT_FALSE(fs::exists(SettingsFile()));
}

// After "--" every argument is a file, whatever it starts with; before it,
// a name with a leading dash is an option.
TEST_F(Rivuduzod, DoubleDashEndsTheOptions)
{
    const fs::path part = DataHome() / "-cube.CATPart";
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(rivu_test::CubePart());
    WriteFile(part, std::string(bytes.begin(), bytes.end()));
    const std::string doc = (DataHome() / "d.rvd").string();
    cwd_ = DataHome().string();

    const Outcome refused = Start({"import", "-cube.CATPart", "--doc", doc});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("unknown option '-cube.CATPart'"), std::string::npos) << refused.err;

    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out;  // found in standard output
    };
    const Case cases[] = {
        {{"import", "--doc", doc, "--", "-cube.CATPart"}, 0, "-cube.CATPart: 6 entities"},
        {{"--", "import", "--doc", doc, "-cube.CATPart"}, 2, ""},
        {{"probe", "--", "-cube.CATPart"}, 0, "-cube.CATPart: CATPart"},
        {{"probe", "--tree", "--", "-cube.CATPart"}, 0, "-cube.CATPart: 1 bodies"},
        // "--help" after "--" is a file name.
        {{"import", "--doc", doc, "--", "--help"}, 1, "--help: not imported"},
        {{"contents", "--doc", doc, "--", "-cube.CATPart"}, 2, ""},
    };
    for (const Case& c : cases) {
        const Outcome run = Start(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args[1] << ": " << run.err;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    }
}

// What does not reach standard output is a failure, said on standard error.
TEST_F(Rivuduzod, AWriteErrorOnStandardOutputFails)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    stdout_to_ = "/dev/full";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"version"}, {"settings"}, {"--help"}, {"import", "--help"}}) {
        const Outcome run = Start(args);
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_NE(
            run.err.find("rivuduzod: cannot write to standard output: No space left on device"),
            std::string::npos)
            << run.err;
    }
}

// Several values are set together or not at all, and every refused one is
// said.
TEST_F(Rivuduzod, OneRefusedSetChangesNoSetting)
{
    ASSERT_EQ(Start({"settings"}).status, 0);
    const std::string before = ReadFile(SettingsFile());
    const Outcome run =
        Start({"settings", "--set", "readv5.load_mbd=false", "--set", "readv4.color_solid=300",
               "--set", "main.auto_fit=maybe", "--set", "readv5.axis_level=7"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("readv4.color_solid not set: '300' is outside the range"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("main.auto_fit not set:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing changed"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(SettingsFile()), before);

    // A malformed one is refused before any is tried.
    const Outcome malformed =
        Start({"settings", "--set", "readv5.load_mbd=false", "--set", "readv5.axis_level"});
    EXPECT_EQ(malformed.status, 2);
    EXPECT_EQ(ReadFile(SettingsFile()), before);
}

// Tree commands typed as words one after another, each taking its own
// arguments, do what the same commands quoted one by one do.
TEST_F(Rivuduzod, TreeCommandsTypedAsWords)
{
    const fs::path part = DataHome() / "cube.CATPart";
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(rivu_test::CubePart());
    WriteFile(part, std::string(bytes.begin(), bytes.end()));
    const fs::path doc = DataHome() / "d.rvd";
    ASSERT_EQ(Start({"import", part.string(), "--doc", doc.string()}).status, 0);

    Outcome run = Start({"tree", "--doc", doc.string(), "select", "1"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\n* 1 "), std::string::npos) << run.out;
    run =
        Start({"tree", "--doc", doc.string(), "mode", "select", "select", "0", "1", "expand", "0"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("mode: select\n* 0 - Root (image 0)\n* 1 "), std::string::npos)
        << run.out;
    run = Start(
        {"tree", "--doc", doc.string(), "mode", "show-only", "select", "0", "hide", "1", "xml"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("xml needs the number of an item that is a node"), std::string::npos)
        << run.err;
    // The commands before the refused one were done and saved.
    run = Start({"tree", "--doc", doc.string()});
    EXPECT_EQ(run.out, "mode: select\n  0   Root (image 0)\n") << run.out;
}

// The tree command drives the CATIA tree page of the host's Operations
// Manager, which reads the document's tree when the host has opened it:
// with the page turned off there is no tree to drive.
TEST_F(Rivuduzod, TreeCommandDrivesTheTreePage)
{
    const fs::path doc = DataHome() / "d.rvd";
    ASSERT_FALSE(ImportCubeFace(doc.string()).empty());
    ASSERT_EQ(Start({"settings", "--set", "readv5.show_opmng_page=false"}).status, 0);
    Outcome run = Start({"tree", "--doc", doc.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("the CATIA tree page is not in the Operations Manager: "
                           "readv5.show_opmng_page is off"),
              std::string::npos)
        << run.err;
    ASSERT_EQ(Start({"settings", "--set", "readv5.show_opmng_page=true"}).status, 0);
    run = Start({"tree", "--doc", doc.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("mode: select\n  0 - ", 0), 0u) << run.out;
}

TEST_F(Rivuduzod, DamagedDocumentIsNamedOnce)
{
    const fs::path doc = DataHome() / "bad.doc";
    WriteFile(doc, "not a host document");
    const Outcome run = Start({"version", "--doc", doc.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Count(run.err, doc.string()), 1u) << run.err;
    EXPECT_NE(run.err.find("not a host document"), std::string::npos) << run.err;
}

TEST_F(Rivuduzod, EachMessageIsOneLine)
{
    // A file that is not V5 is asked of the missing V4 plug-in.
    const fs::path other = DataHome() / "drawing.dwg";
    WriteFile(other, "nothing");
    const Outcome run =
        Start({"import", other.string(), "--doc", (DataHome() / "out.rvd").string()});
    ASSERT_EQ(run.status, 1) << run.err;
    // The missing V4 plug-in: one line saying both what and what follows.
    std::istringstream lines(run.err);
    int v4_lines = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("[CATIA V4 plug-in]") == std::string::npos) continue;
        ++v4_lines;
        EXPECT_NE(line.find("could not be loaded"), std::string::npos) << line;
        EXPECT_NE(line.find("can neither be read nor written"), std::string::npos) << line;
    }
    EXPECT_EQ(v4_lines, 1) << run.err;
}

TEST_F(Rivuduzod, SettingsSheetWithoutPromptsShowsWhatItHolds)
{
    ASSERT_EQ(Start({"settings", "--set", "readv5.axis_level=12"}).status, 0);
    const Outcome run = Start({"settings", "--dialog"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("The settings sheet was answered without prompts", 0), 0u) << run.out;
    EXPECT_NE(Section(run.out, "readv5").find("axis_level=12"), std::string::npos) << run.out;
    // Then each page with its controls and values.
    EXPECT_NE(run.out.find("\nIts pages:\n== "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("(CDlgSettingsReadV5)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  1010 = 12\n"), std::string::npos) << run.out;
    // Accepted as it stood: the file holds the same values.
    EXPECT_NE(Section(ReadFile(SettingsFile()), "readv5").find("axis_level=12"), std::string::npos);

    // The sheet an import opens after its files shows the same, after their lines.
    const fs::path part = WriteCubePart();
    const Outcome import =
        Start({"import", part.string(), "--doc", (DataHome() / "d.rvd").string(), "--dialog"});
    ASSERT_EQ(import.status, 0) << import.err;
    EXPECT_EQ(import.out.rfind(part.string() + ": 6 entities: ", 0), 0u) << import.out;
    EXPECT_NE(import.out.find("\nThe settings sheet was answered without prompts"),
              std::string::npos)
        << import.out;
    EXPECT_NE(import.out.find("  1010 = 12\n"), std::string::npos) << import.out;
}

// The texts of the message file after ";" are the controls' tooltips: the
// listing of the pages shows them under their controls, and so does a page
// answered on the terminal, as a pointer resting on the control would.
TEST_F(Rivuduzod, SettingsPagesShowTheirControlsTooltips)
{
    const std::string check = "Use the folder of the last file read\n";
    const std::string tip =
        "      tooltip: Start the open-file dialog in the folder of the last file read\n";
    const Outcome listed = Start({"settings", "--dialog"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("  558 [x] " + check + tip), std::string::npos) << listed.out;

    const Outcome typed = Type({"settings", "--dialog", "--interactive"}, "\n");
    ASSERT_EQ(typed.status, 0) << typed.err;
    EXPECT_NE(typed.err.find("558 check [x] " + check + tip), std::string::npos) << typed.err;
}

TEST_F(Rivuduzod, FreshAccountGetsTheWholeDataPath)
{
    // No ~/.local yet: every missing level is made.
    const fs::path fresh = DataHome() / "fresh" / ".local" / "share";
    const Outcome run = Start({"settings", "--set", "readv5.load_mbd=false"}, fresh);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(ReadFile(fresh / "Quilvane" / "zendrix5.cfg").find("load_mbd=false"),
              std::string::npos);

    // A file where a folder must be: the error names the path.
    WriteFile(DataHome() / "blocked", "");
    const fs::path blocked = DataHome() / "blocked" / "share";
    const Outcome refused = Start({"settings", "--set", "readv5.load_mbd=false"}, blocked);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("the data folder " + (blocked / "Quilvane").string() +
                               "/ could not be created"),
              std::string::npos)
        << refused.err;
    EXPECT_NE(
        refused.err.find("the settings file " + (blocked / "Quilvane" / "zendrix5.cfg").string() +
                         " could not be written"),
        std::string::npos)
        << refused.err;
}

}  // namespace

TEST_F(Rivuduzod, ProbeReportsEachFileAndGoesOnAfterBadOnes)
{
    const fs::path notContainer = DataHome() / "text.CATPart";
    WriteFile(notContainer, "this is not a V5 document at all, only some text");
    const fs::path missing = DataHome() / "missing.CATPart";
    const Outcome run = Start({"probe", notContainer.string(), missing.string()});
    EXPECT_NE(run.status, 0);
    // One error line each, in the order given.
    const std::size_t first = run.err.find(notContainer.string() + ": error");
    const std::size_t second = run.err.find(missing.string() + ": error");
    EXPECT_NE(first, std::string::npos) << run.err;
    EXPECT_NE(second, std::string::npos) << run.err;
    EXPECT_LT(first, second);
    // The system's own reason for a file that cannot be opened.
    EXPECT_NE(
        run.err.find(missing.string() + ": error: cannot open the file: " + std::strerror(ENOENT)),
        std::string::npos)
        << run.err;
    // A pipe is not waited on, in either form of the probe.
    const fs::path pipe = DataHome() / "pipe.CATPart";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    for (const char* tree : {"--streams", "--tree"}) {
        const Outcome piped = Start({"probe", tree, pipe.string()});
        EXPECT_EQ(piped.status, 1) << tree;
        EXPECT_EQ(piped.err, pipe.string() + ": error: cannot open the file: not a regular file\n")
            << tree;
    }
}

// What the readers pass over in a damaged file is shown, indented, under the
// file's line; the file is still probed.
TEST_F(Rivuduzod, ProbeShowsTheDiagnosticsUnderEachFile)
{
    std::vector<rivu_test::V5TestEntry> entries =
        rivu_test::V5DocumentEntries(rivu_test::TypicalPart());
    for (rivu_test::V5TestEntry& entry : entries) {
        if (entry.name == "Indexe") entry.payload[33] = 0x80;  // a negative child count
    }
    const fs::path damaged = DataHome() / "damaged.CATPart";
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Container(2, entries).bytes;
    WriteFile(damaged, std::string(bytes.begin(), bytes.end()));
    const fs::path empty = DataHome() / "empty.CATPart";
    // A V5 header whose table of contents (27 bytes at 16) lists no entry.
    std::string header("V5_CFV2\0\0\0\0\x10\0\0\0\x1b", 16);
    WriteFile(empty, header + std::string(27, '\0'));

    const Outcome run = Start({"probe", damaged.string(), empty.string()});
    // A table of contents that lists nothing is damage (every real one lists
    // its root): the file is not readable and the run says so.
    EXPECT_EQ(run.status, 1) << run.err;
    const std::size_t line = run.out.find(damaged.string() + ": ");
    const std::size_t report = run.out.find("\n    error: V4 index stream at 0x0, record 1: ");
    EXPECT_NE(line, std::string::npos) << run.out;
    EXPECT_NE(report, std::string::npos) << run.out;
    EXPECT_LT(line, report);
    EXPECT_NE(run.err.find(empty.string() + ": error: V5 container: the table of contents lists "
                                            "no entries (its entry count at 0x"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.find(empty.string()), std::string::npos) << run.out;
}

// The tree of each file, read through the kit's session as the plug-in
// reads it: a part's body with its counts and the summary line, a product's
// linked documents found or missing, and one error line for a file that is
// not read, whose status makes the exit status 1.
TEST_F(Rivuduzod, ProbeTreePrintsEachDocumentTree)
{
    const fs::path part = DataHome() / "Wheel.CATPart";
    const std::vector<std::uint8_t> cylinder = rivu_test::WriteV5Part(rivu_test::SamplePart());
    WriteFile(part, std::string(cylinder.begin(), cylinder.end()));
    const fs::path product = DataHome() / "Cart.CATProduct";
    const std::vector<std::uint8_t> cart = rivu_test::WriteV5Product(
        {"C:\\cad\\Wheel.CATPart", "C:\\cad\\Axle.CATPart", "C:\\cad\\Hub.CATPart"});
    WriteFile(product, std::string(cart.begin(), cart.end()));
    const fs::path text = DataHome() / "text.CATPart";
    WriteFile(text, "not a document");

    Outcome run = Start({"probe", "--tree", part.string(), product.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("  group \"Root\"\n    body \"Body.1\": 3 faces, 3 edges, 2 vertices\n" +
                           part.string() + ": 1 bodies, 3 faces, 3 edges\n"),
              std::string::npos)
        << run.out;
    // The sample part carries no tessellation, and says so.
    EXPECT_NE(run.out.find("release 21\n  no tessellation\n  group \"Root\"\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("instance \"Wheel\": " + part.string() + " (found)"), std::string::npos)
        << run.out;
    EXPECT_NE(
        run.out.find("instance \"Axle\": " + (DataHome() / "Axle.CATPart").string() + " (missing)"),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(product.string() + ": 1 bodies, 3 faces, 3 edges\n"), std::string::npos)
        << run.out;
    // Each missing document says why in its own words, not in the first
    // missing one's.
    for (const char* name : {"Axle", "Hub"}) {
        const std::size_t at = run.out.find("instance \"" + std::string(name) + "\"");
        ASSERT_NE(at, std::string::npos) << run.out;
        const std::size_t why = run.out.find("not read: ", at);
        ASSERT_NE(why, std::string::npos) << run.out;
        const std::string line = run.out.substr(why, run.out.find('\n', why) - why);
        EXPECT_NE(line.find(std::string(name) + ".CATPart"), std::string::npos) << line;
    }

    run = Start({"probe", "--tree", text.string(), part.string()});
    EXPECT_EQ(run.status, 1);
    // A reason is given where one is known, not the status's name.
    EXPECT_NE(run.out.find(text.string() + ": error: not a document of a format the kit reads\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("kitError"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(part.string() + ": 1 bodies"), std::string::npos) << run.out;

    // A part that opens and whose geometry does not read has not been read:
    // its error line says why, not "0 bodies".
    rivu_test::V5PartSpec broken = rivu_test::SamplePart();
    broken.cgm = {1, 2, 3, 4};
    const fs::path unread = DataHome() / "Broken.CATPart";
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(broken);
    WriteFile(unread, std::string(bytes.begin(), bytes.end()));
    run = Start({"probe", "--tree", unread.string()});
    EXPECT_EQ(run.status, 1) << run.out;
    const std::size_t why = run.out.find("  not read: ");
    ASSERT_NE(why, std::string::npos) << run.out;
    const std::string reason = run.out.substr(why + 12, run.out.find('\n', why) - why - 12);
    EXPECT_FALSE(reason.empty());
    EXPECT_NE(
        run.out.find(unread.string() + ": error: part \"Broken\" does not read: " + reason + "\n"),
        std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find(unread.string() + ": 0 bodies"), std::string::npos) << run.out;
}

// A real part's note shows the B-rep ids it points at and that its one
// link to geometry found them, and its view the note it shows (skipped
// without the corpus).
TEST_F(Rivuduzod, ProbeTreeShowsWhereAnAnnotationPoints)
{
    const fs::path part = fs::path(rivu_source_dir()) / ".." / "shared" / "corpus" /
                          "evereux__pycatia" / "tests__CF_catia_measurable_part.CATPart";
    if (!fs::exists(part)) GTEST_SKIP() << "no corpus part " << part;
    const Outcome run = Start({"probe", "--tree", part.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::size_t at = run.out.find("annotation 1 CATTPSText \"Text.1\" text \"some text\"");
    ASSERT_NE(at, std::string::npos) << run.out;
    const std::string line = run.out.substr(at, run.out.find('\n', at) - at);
    EXPECT_NE(line.find(" on "), std::string::npos) << line;
    EXPECT_NE(line.find(", geometry links 1 (1 found)"), std::string::npos) << line;
    // The view lists the annotations it shows by number.
    EXPECT_NE(run.out.find("view \"Front View.1\" showing 1\n", at), std::string::npos) << run.out;
}

// A real part's tree shows its measures before its annotation set, as the
// part is read: geometry, measures, then annotations (skipped without the
// corpus).
TEST_F(Rivuduzod, ProbeTreeShowsAPartsMeasuresBeforeItsAnnotations)
{
    const fs::path part = fs::path(rivu_source_dir()) / ".." / "shared" / "corpus" /
                          "evereux__pycatia" / "tests__CF_catia_measurable_part.CATPart";
    if (!fs::exists(part)) GTEST_SKIP() << "no corpus part " << part;
    const Outcome run = Start({"probe", "--tree", part.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::size_t measures = run.out.find("    group \"measure\"\n");
    const std::size_t annotations = run.out.find("    annotations \"AnnotSet\": ");
    ASSERT_NE(measures, std::string::npos) << run.out;
    ASSERT_NE(annotations, std::string::npos) << run.out;
    EXPECT_LT(measures, annotations) << run.out;
}

// A real product's measures show once, under its top product: a product
// that the top one holds in its own file (here "Entretoises 190mm", six
// times) would show the same measure stream again (skipped without the
// corpus).
TEST_F(Rivuduzod, ProbeTreeShowsAProductsMeasuresUnderItsTopOnly)
{
    const fs::path product = fs::path(rivu_source_dir()) / ".." / "shared" / "corpus" /
                             "ens-krobot__meca_2010_Junior" / "Assemblage.CATProduct";
    if (!fs::exists(product)) GTEST_SKIP() << "no corpus product " << product;
    const Outcome run = Start({"probe", "--tree", product.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // The top product's root holds the group.
    EXPECT_NE(run.out.find("    group \"Root\"\n      group \"measure\"\n"), std::string::npos)
        << run.out;
    int inner = 0;
    for (std::size_t at = run.out.find("      product \"Entretoises 190mm\": ");
         at != std::string::npos;
         at = run.out.find("      product \"Entretoises 190mm\": ", at + 1)) {
        ++inner;
        const std::size_t root = run.out.find("        group \"Root\"\n", at);
        ASSERT_NE(root, std::string::npos) << run.out;
        EXPECT_NE(run.out.compare(root + 21, 26, "          group \"measure\"\n"), 0)
            << run.out.substr(at, 400);
    }
    EXPECT_EQ(inner, 6);
}

// A real part's note in a TrueType face is measured with the system's fonts
// (those scripts/setup.sh installs), not with the stroke font that stands in
// without them: 15 characters at 5 mm would make 71.43 x 7.857 (skipped
// without the corpus).
TEST_F(Rivuduzod, ProbeTreeMeasuresTrueTypeTextsWithTheSystemsFonts)
{
    const fs::path part = fs::path(rivu_source_dir()) / ".." / "shared" / "corpus-new" /
                          "ens-krobot__maca_2010_Senior" / "Cartes" / "PontH.CATPart";
    if (!fs::exists(part)) GTEST_SKIP() << "no corpus part " << part;
    const Outcome run = Start({"probe", "--tree", part.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::size_t at = run.out.find("text \"Carte pont en H\", text box ");
    ASSERT_NE(at, std::string::npos) << run.out;
    const std::string line = run.out.substr(at, run.out.find('\n', at) - at);
    double width = 0;
    double height = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "text \"Carte pont en H\", text box %lf x %lf", &width,
                          &height),
              2)
        << line;
    EXPECT_GT(width, 0.0);
    EXPECT_FALSE(std::fabs(width - 71.43) < 0.01 && std::fabs(height - 7.857) < 0.001)
        << "measured with the stroke font: run scripts/setup.sh for the fonts it installs";
}

// A real manipulator's mechanism is listed after its tree: its joints
// with the parts they join and where their connectors point (a missing
// part's document said as missing), its commands and the constraints
// (skipped without the corpus).
TEST_F(Rivuduzod, ProbeTreeListsAProductsKinematics)
{
    const fs::path product = fs::path(rivu_source_dir()) / ".." / "shared" / "corpus-new" /
                             "NithaElizabeth__3DOFParallelManipulatorModelling" /
                             "Assembly_1.CATProduct";
    if (!fs::exists(product)) GTEST_SKIP() << "no corpus product " << product;
    const Outcome run = Start({"probe", "--tree", product.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::size_t at = run.out.find("kinematics: 1 mechanisms, 9 joints, 3 commands");
    ASSERT_NE(at, std::string::npos) << run.out;
    for (const char* line :
         {"  mechanism \"Parallel\": fixed part \"Part1.1\", 9 joints, 3 commands, 0 laws\n",
          "    joint \"KinDefaultName.Revolute.1\" type 2 between \"Part1.1\" and \"Part1.2\"",
          "    command \"KinDefaultName.Command.1\" type 1 value 165.6 on joint "
          "\"KinDefaultName.Revolute.1\"\n",
          "  constraint \"Offset.3\" mode 1, value \"Offset\" = 0.000000 LENGTH\n"})
        EXPECT_NE(run.out.find(line, at), std::string::npos) << line << run.out;
    // Each connector either points to geometry, said in words, or says why
    // it does not.
    for (std::size_t c = run.out.find("connector \"", at); c != std::string::npos;
         c = run.out.find("connector \"", c + 1)) {
        const std::string line = run.out.substr(c, run.out.find('\n', c) - c);
        EXPECT_TRUE(line.find(": cells ") != std::string::npos ||
                    line.find(": unresolved, ") != std::string::npos)
            << line;
    }
    // The first joint's axis on the base converts to its line, its offset
    // to a face on a plane.
    const std::size_t joint = run.out.find("joint \"KinDefaultName.Revolute.1\"", at);
    ASSERT_NE(joint, std::string::npos);
    const std::size_t axis = run.out.find("kind 7 in \"Part1.1\"", joint);
    ASSERT_NE(axis, std::string::npos);
    EXPECT_EQ(run.out.substr(axis, run.out.find('\n', axis) - axis),
              "kind 7 in \"Part1.1\": cells 3335, 3337 -> line");
    const std::size_t offset = run.out.find("kind 4 in \"Part1.1\"", joint);
    ASSERT_NE(offset, std::string::npos);
    EXPECT_EQ(run.out.substr(offset, run.out.find('\n', offset) - offset),
              "kind 4 in \"Part1.1\": cells 3362 -> face on plane");
}

// The tessellation a part carries is shown beside its bodies (never
// imported), and a tessellated document shows and imports as its meshes,
// with their edges as curves.
TEST_F(Rivuduzod, TessellationsAreProbedAndTessellatedDocumentsImportAsMeshes)
{
    rivu_test::CgrTestScene box;
    box.bodies.push_back(
        rivu_test::CgrBoxBody(rivu_test::CgmCubeKeys::body, {0, 0, 0}, {10, 10, 10}));
    rivu_test::V5PartSpec cube = rivu_test::CubePart();
    cube.cgr = rivu_test::WriteCgrContainer(box);
    const fs::path part = DataHome() / "Cube.CATPart";
    const std::vector<std::uint8_t> partBytes = rivu_test::WriteV5Part(cube);
    WriteFile(part, std::string(partBytes.begin(), partBytes.end()));
    rivu_test::CgrTestScene boxes = box;
    boxes.bodies.push_back(rivu_test::CgrBoxBody(300, {20, 0, 0}, {30, 5, 5}));
    const fs::path cgr = DataHome() / "Boxes.cgr";
    const std::vector<std::uint8_t> cgrBytes = rivu_test::WriteCgrContainer(boxes);
    WriteFile(cgr, std::string(cgrBytes.begin(), cgrBytes.end()));

    Outcome run = Start({"probe", "--tree", part.string(), cgr.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(
        run.out.find("  tessellation: 6 faces, 12 triangles, 12 polylines\n  group \"Root\"\n"),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("tessellated document \"Boxes\": " + cgr.string() +
                           " (found), release 19\n  group \"Root\"\n"
                           "    mesh \"Mesh.1\": 12 triangles, 12 polylines, 0 points\n"
                           "    mesh \"Mesh.2\": 12 triangles, 12 polylines, 0 points\n" +
                           cgr.string() + ": 0 bodies, 0 faces, 0 edges, 2 meshes, 24 triangles\n"),
              std::string::npos)
        << run.out;

    const fs::path doc = DataHome() / "out.rvd";
    run = Start({"import", cgr.string(), part.string(), "--doc", doc.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(cgr.string() +
                           ": 27 entities: 0 surfaces, 24 curves, 0 points, 0 solids, 2 meshes, 1 "
                           "notes\n"),
              std::string::npos)
        << run.out;
    // The part brings its exact faces, not its tessellation.
    EXPECT_NE(run.out.find(part.string() + ": 6 entities: 6 surfaces, 0 curves, 0 points, 0 "
                                           "solids, 0 meshes, 0 notes\n"),
              std::string::npos)
        << run.out;
    run = Start({"contents", "--doc", doc.string()});
    EXPECT_NE(run.out.find("\nmeshes: 2 of 24 triangles\n"), std::string::npos) << run.out;
}

// The layers a part's drafting standard names become the host's level
// names (each layer on the level after its number), shown by contents
// whether or not anything landed on them.
TEST_F(Rivuduzod, ContentsShowsTheLevelsNamedAfterThePartsLayers)
{
    rivu_test::V5PartSpec cube = rivu_test::CubePart();
    cube.standard = rivu_test::WriteStdStream(rivu_test::StdLayersRecords(
        {{0, "General"}, {41, "Hidden stuff"}}, {{"All", "*"}}, 0, "All"));
    const fs::path part = DataHome() / "Layered.CATPart";
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(cube);
    WriteFile(part, std::string(bytes.begin(), bytes.end()));
    const fs::path doc = DataHome() / "l.rvd";
    Outcome run = Start({"import", part.string(), "--doc", doc.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    run = Start({"contents", "--doc", doc.string()});
    EXPECT_NE(run.out.find("named levels:\n"
                           "      1  General                               6\n"
                           "     42  Hidden stuff                          0\n"),
              std::string::npos)
        << run.out;
}

// The measures a part keeps show in its tree: a "measure" group with a
// node per measure and the values it shows.
TEST_F(Rivuduzod, ProbeTreeListsThePartsMeasures)
{
    rivu_test::V5PartSpec cube = rivu_test::CubePart();
    cube.measures = rivu_test::WriteMeasureStream();
    const fs::path part = DataHome() / "Measured.CATPart";
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(cube);
    WriteFile(part, std::string(bytes.begin(), bytes.end()));
    const Outcome run = Start({"probe", "--tree", part.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // Each measure reads as an annotation set of its own; its values follow.
    EXPECT_NE(
        run.out.find("    group \"measure\"\n"
                     "      annotations \"MeasureBetween.1\": set \"Unknown\", 1 annotations"),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("        parameter \"Length = 50.000000\"\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("      annotations \"MeasureInertia\": set \"Unknown\", 0 annotations, "
                           "0 views, 0 captures\n"
                           "        parameter \"Area = 0.002500\"\n"),
              std::string::npos)
        << run.out;
}

// A part whose tessellation does not read comes in, and its line says what
// did not come and what the log holds; the import fails, as the file did
// not arrive whole.
TEST_F(Rivuduzod, ImportLineSaysWhatTheLogHolds)
{
    rivu_test::V5PartSpec cube = rivu_test::CubePart();
    cube.cgr = std::vector<std::uint8_t>(300, 0x41);
    const fs::path part = DataHome() / "Damaged.CATPart";
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(cube);
    WriteFile(part, std::string(bytes.begin(), bytes.end()));
    const fs::path doc = DataHome() / "d.rvd";
    const Outcome run = Start({"import", part.string(), "--doc", doc.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find(part.string() + ": 6 entities: 6 surfaces, 0 curves, 0 points, 0 "
                                           "solids, 0 meshes, 0 notes; 1 read error: CGR "
                                           "container at 0x0: the part's tessellation does not "
                                           "read"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(" (1 error in the log, the first: V5 reader - CGR container at 0x0: "
                           "the part's tessellation does not read"),
              std::string::npos)
        << run.out;
    // What came is kept.
    EXPECT_TRUE(fs::exists(doc));
}

// The job run.sh does: the sample cylinder, asked for as an exact solid, is
// one closed valid solid. Its two discs are each bounded by one full circle
// whose p-curve starts a quarter turn away from the edge's vertex.
TEST_F(Rivuduzod, SamplePartImportsAsOneSolid)
{
    const fs::path part = DataHome() / "sample.CATPart";
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(rivu_test::SamplePart());
    WriteFile(part, std::string(bytes.begin(), bytes.end()));
    const fs::path doc = DataHome() / "d.rvd";
    ASSERT_EQ(Start({"settings", "--set", "readv5.solid_mode=SM_SOLID"}).status, 0);
    Outcome run = Start({"import", part.string(), "--doc", doc.string()});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(
        run.out.find(part.string() + ": 1 entities: 0 surfaces, 0 curves, 0 points, 1 solids"),
        std::string::npos)
        << run.out;
    run = Start({"contents", "--doc", doc.string()});
    // Radius 10, height 20: 2000 pi.
    EXPECT_NE(run.out.find("solid 1: 3 faces, volume 6283.18"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(", closed, valid\n"), std::string::npos) << run.out;
}

// A part whose spec stream does not read comes with every body and without
// its feature tree: a partial import, said on its line, exit 1.
TEST_F(Rivuduzod, ALostFeatureTreeIsAPartialImport)
{
    rivu_test::V5PartSpec cube = rivu_test::CubePart();
    // The magic, then a version byte no release writes.
    cube.spec = {'O', 'S', 'M', 'X', 0, 0, 0, 0};
    const fs::path part = DataHome() / "Treeless.CATPart";
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(cube);
    WriteFile(part, std::string(bytes.begin(), bytes.end()));
    const fs::path doc = DataHome() / "t.rvd";
    const Outcome run = Start({"import", part.string(), "--doc", doc.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find(part.string() + ": 6 entities: 6 surfaces, 0 curves, 0 points, 0 "
                                           "solids, 0 meshes, 0 notes; feature tree not read: "
                                           "the spec stream does not read (-6): spec stream: "
                                           "version -12 at 0x0 is not supported"),
              std::string::npos)
        << run.out;
    // What came is kept.
    EXPECT_TRUE(fs::exists(doc));
}

// A part that came in without some of its faces says how many on its line,
// and why, and fails (it did not arrive whole); one that holds nothing the
// import takes says so, and succeeds.
TEST_F(Rivuduzod, ImportLineSaysWhatDidNotCome)
{
    struct Case {
        const char* name;
        rivu_test::V5PartSpec part;
        const char* line;  // after "<file>: "
        int status;
    };
    Case cases[] = {
        {"Partial", rivu_test::CubePart(),
         "5 entities: 5 surfaces, 0 curves, 0 points, 0 solids, 0 meshes, 0 notes; 1 face not "
         "translated: left out by the reader (",
         1},
        {"Bodiless", rivu_test::CubePart(),
         "nothing imported: the document holds no geometry the import takes\n", 1},
    };
    for (rivu_test::CgmRecord& record : cases[0].part.objects) {
        if (record.key == rivu_test::CgmCubeKeys::fin) record.data = {1, 2, 3};
    }
    std::erase_if(cases[1].part.objects, [](const rivu_test::CgmRecord& record) {
        return record.key == rivu_test::CgmCubeKeys::body;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path part = DataHome() / (std::string(c.name) + ".CATPart");
        const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(c.part);
        WriteFile(part, std::string(bytes.begin(), bytes.end()));
        const Outcome run = Start({"import", part.string(), "--doc",
                                   (DataHome() / (std::string(c.name) + ".rvd")).string()});
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.out.find(part.string() + ": " + c.line), std::string::npos) << run.out;
    }
    // The log the user reads holds why the face did not come.
    const Outcome log = Start({"log"});
    EXPECT_NE(log.out.find("Warning: V5 reader - CGM body 124 at 0x0, record 71: unreadable "
                           "record (type 150): "),
              std::string::npos)
        << log.out;
    // And that the part without a body brought nothing.
    EXPECT_NE(log.out.find((DataHome() / "Bodiless.CATPart").string() +
                           ": nothing imported: the document holds no geometry the import "
                           "takes\n"),
              std::string::npos)
        << log.out;
}

// The first file of an import that brings something replaces what the
// document held, as File Open does: its line says how many entities went,
// and the document keeps only what came. The files after it join it; a file
// that is not read, or brings nothing, leaves the document as it was.
TEST_F(Rivuduzod, ImportIntoADocumentSaysItReplacedItsEntities)
{
    const std::vector<std::uint8_t> cube = rivu_test::WriteV5Part(rivu_test::CubePart());
    const fs::path part = DataHome() / "cube.CATPart";
    WriteFile(part, std::string(cube.begin(), cube.end()));
    rivu_test::V5PartSpec bodiless = rivu_test::CubePart();
    std::erase_if(bodiless.objects, [](const rivu_test::CgmRecord& record) {
        return record.key == rivu_test::CgmCubeKeys::body;
    });
    const std::vector<std::uint8_t> empty = rivu_test::WriteV5Part(bodiless);
    const fs::path nothing = DataHome() / "bodiless.CATPart";
    WriteFile(nothing, std::string(empty.begin(), empty.end()));
    const fs::path doc = DataHome() / "d.rvd";
    const std::string six =
        "6 entities: 6 surfaces, 0 curves, 0 points, 0 solids, 0 meshes, 0 notes";

    Outcome run = Start({"import", part.string(), part.string(), "--doc", doc.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, part.string() + ": " + six + "\n" + part.string() + ": " + six + "\n");
    run = Start({"import", part.string(), "--doc", doc.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, part.string() + ": " + six + "; replaced the document's 12 entities\n");
    EXPECT_NE(Start({"contents", "--doc", doc.string()}).out.find("6 surfaces"), std::string::npos);
    // A file that is not read leaves the document on disk as it was.
    const fs::path broken = DataHome() / "broken.CATPart";
    WriteFile(broken, "not a CATIA document");
    run = Start({"import", broken.string(), "--doc", doc.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out.rfind(broken.string() + ": not imported: ", 0), 0u) << run.out;
    EXPECT_EQ(run.out.find("replaced"), std::string::npos) << run.out;
    EXPECT_NE(Start({"contents", "--doc", doc.string()}).out.find("6 surfaces"), std::string::npos);
    // Nothing came: the document is neither emptied nor saved again.
    const std::string bytes = ReadFile(doc);
    const auto written = fs::last_write_time(doc);
    const std::string nothing_line =
        nothing.string() + ": nothing imported: the document holds no geometry the import takes\n";
    run = Start({"import", nothing.string(), broken.string(), "--doc", doc.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out.rfind(nothing_line, 0), 0u) << run.out;
    EXPECT_EQ(ReadFile(doc), bytes);
    EXPECT_EQ(fs::last_write_time(doc), written);
    // The first file that brings something is the one that replaces.
    run = Start({"import", nothing.string(), part.string(), part.string(), "--doc", doc.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, nothing_line + part.string() + ": " + six +
                           "; replaced the document's 6 entities\n" + part.string() + ": " + six +
                           "\n");
    EXPECT_NE(Start({"contents", "--doc", doc.string()}).out.find("12 surfaces"),
              std::string::npos);
}

// A document its owner made read-only is not replaced by a save, though
// the save's rename would go through: the run is refused, the file stays.
// Root writes any file, so the mode is what counts.
TEST_F(Rivuduzod, ADocumentMadeReadOnlyIsLeftAsItIs)
{
    const fs::path part = WriteCubePart();
    const fs::path doc = DataHome() / "d.rvd";
    ASSERT_EQ(Start({"import", part.string(), "--doc", doc.string()}).status, 0);
    const std::string bytes = ReadFile(doc);
    struct Case {
        fs::perms mode;
        const char* shown;
    };
    const Case cases[] = {
        {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, "0444"},
        {fs::perms::owner_read, "0400"},
        {fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
         "0555"},
    };
    const std::string refusal = "it is read-only (mode ";
    for (const Case& c : cases) {
        fs::permissions(doc, c.mode);
        Outcome run = Start({"import", part.string(), "--doc", doc.string()});
        EXPECT_EQ(run.status, 1) << c.shown;
        EXPECT_EQ(run.out, "") << run.out;
        EXPECT_NE(run.err.find("rivuduzod: the document " + doc.string() +
                               " cannot be saved: " + refusal + c.shown + ")"),
                  std::string::npos)
            << run.err;
        // A command that changes the document says it was not saved.
        run = Start({"tree", "--doc", doc.string(), "hide", "1"});
        EXPECT_EQ(run.status, 1) << c.shown;
        EXPECT_NE(run.out.find(doc.string() + ": document not saved: " + refusal + c.shown),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(ReadFile(doc), bytes) << c.shown;
        EXPECT_EQ(fs::status(doc).permissions(), c.mode) << c.shown;
        // It is still read.
        EXPECT_EQ(Start({"contents", "--doc", doc.string()}).status, 0) << c.shown;
    }
    fs::permissions(doc, fs::perms::owner_read | fs::perms::owner_write);
    const Outcome run = Start({"import", part.string(), "--doc", doc.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("; replaced the document's 6 entities"), std::string::npos) << run.out;
}

// A document saved from a deep folder, named from it or in full, opens
// again: its path is longer than the database library opens by name.
TEST_F(Rivuduzod, ADocumentSavedInADeepFolderOpensAgain)
{
    const fs::path part = WriteCubePart();
    fs::path deep = DataHome();
    for (int i = 0; i < 12; ++i) deep /= std::string(100, static_cast<char>('a' + i));
    fs::create_directories(deep);
    cwd_ = deep.string();
    for (const std::string& doc : {std::string("d.rvd"), (deep / "full.rvd").string()}) {
        Outcome run = Start({"import", part.string(), "--doc", doc});
        ASSERT_EQ(run.status, 0) << run.err;
        run = Start({"contents", "--doc", doc});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("6 entities: 6 surfaces"), std::string::npos) << run.out;
        // Loaded again to take the next import.
        run = Start({"import", part.string(), "--doc", doc});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("; replaced the document's 6 entities"), std::string::npos)
            << run.out;
    }
}

// A data folder the reader cannot write its work files into is named with
// what could not be made there; the file read is not blamed.
TEST_F(Rivuduzod, AnUnwritableDataFolderIsNamed)
{
    const std::vector<std::uint8_t> cube = rivu_test::WriteV5Part(rivu_test::CubePart());
    const fs::path part = DataHome() / "cube.CATPart";
    WriteFile(part, std::string(cube.begin(), cube.end()));
    const fs::path blocked = DataHome() / "blocked";
    const fs::path data = DataHome() / "made" / "Quilvane";
    fs::create_directories(blocked);
    fs::create_directories(data);
    fs::permissions(blocked, fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string denied = std::strerror(EACCES);
    struct Case {
        fs::path home;
        std::string said;
    };
    const Case cases[] = {
        {blocked, "the data folder " + (blocked / "Quilvane").string() + "/ could not be made: " +
                      denied},
        {data.parent_path(), "the data folder " + data.string() +
                                 "/ cannot be written: the reader's work folder " +
                                 (data / "tmp").string() + " could not be made: " + denied},
    };
    without_file_override_ = true;
    for (const Case& c : cases) {
        const Outcome run =
            Start({"import", part.string(), "--doc", (DataHome() / "d.rvd").string()}, c.home);
        if (run.status == kCannotDropOverride) GTEST_SKIP() << "root keeps its file access";
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.out, part.string() + ": not imported: " + c.said + "\n");
    }
}

// A document the system does not let the program write (a file-size limit
// here, as a full disk does) is said on standard output, after the lines
// of what the import brought, and the import fails.
TEST_F(Rivuduzod, ADocumentNotSavedIsSaidOnTheImportsOutput)
{
    const std::vector<std::uint8_t> cube = rivu_test::WriteV5Part(rivu_test::CubePart());
    const fs::path part = DataHome() / "cube.CATPart";
    WriteFile(part, std::string(cube.begin(), cube.end()));
    const fs::path doc = DataHome() / "d.rvd";
    // The settings are written before the limit, so that only the
    // document and the log are held to it.
    ASSERT_EQ(Start({"settings"}).status, 0);
    Outcome run;
    {
        const rivu_test::ScopedFileSizeLimit limit(4096);
        if (!limit.Set()) GTEST_SKIP() << "no file-size limit";
        run = Start({"import", part.string(), "--doc", doc.string()});
    }
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out.rfind(part.string() + ": 6 entities: ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\n" + doc.string() + ": document not saved: "), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("(errno 27)\n"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(doc));
}

// Under a file-size limit set as a shell sets it, a save past the limit
// fails as on a full disk: said, the run's status 1, no temporary file left.
// The signal the write raises does not end the run.
TEST_F(Rivuduzod, AFileSizeLimitFailsTheSaveAndLeavesNoTemporaryFile)
{
    const fs::path part = WriteCubePart();
    const fs::path folder = DataHome() / "docs";
    fs::create_directories(folder);
    const fs::path doc = folder / "d.rvd";
    ASSERT_EQ(Start({"settings"}).status, 0);
    file_size_limit_ = 4096;
    const Outcome run = Start({"import", part.string(), "--doc", doc.string()});
    if (run.status == kCannotLimit) GTEST_SKIP() << "no file-size limit";
    EXPECT_EQ(run.killed_by, 0);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find("\n" + doc.string() + ": document not saved: cannot write " +
                           doc.string() + ": File too large (errno 27)\n"),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(fs::exists(doc));
    EXPECT_TRUE(fs::is_empty(folder));
}

// A real product none of whose linked parts is beside it (skipped without
// the corpus): it brings nothing, its line says which documents were not
// found, and the import fails.
TEST_F(Rivuduzod, ProductWithEveryLinkMissingFails)
{
    const fs::path product = fs::path(rivu_source_dir()) / ".." / "shared" / "corpus" /
                             "Guillaume-Brault__P-dale" / "pot__Potentiometre10K_2.catproduct";
    if (!fs::exists(product)) GTEST_SKIP() << "no corpus product at " << product;
    const Outcome run =
        Start({"import", product.string(), "--doc", (DataHome() / "d.rvd").string()});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    // The line names the documents it looked for.
    EXPECT_NE(run.out.find(": nothing imported; 4 linked documents not found: C.CATPart, "
                           "B.CATPart, D.CATPart, A.CATPart ("),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("linked document not found: "), std::string::npos) << run.out;
}

// A real product whose one linked part is there but cannot be read (skipped
// without the corpus, or when root cannot give up its file access): it
// brings nothing, its line names the part and says why, and the log gives
// the input-file status.
TEST_F(Rivuduzod, ProductWhoseLinkedPartDoesNotOpenFails)
{
    const fs::path source = fs::path(rivu_source_dir()) / ".." / "shared" / "corpus" /
                            "wwu-restek__rt-hackathon";
    if (!fs::exists(source / "Door latch.CATProduct")) GTEST_SKIP() << "no corpus product";
    const fs::path folder = DataHome() / "latch";
    fs::create_directories(folder);
    for (const char* name : {"Door latch.CATProduct", "door latch_2.CATPart"})
        fs::copy_file(source / name, folder / name);
    const fs::path part = folder / "door latch_2.CATPart";
    fs::permissions(part, fs::perms::none);
    without_file_override_ = true;
    const Outcome run = Start({"import", (folder / "Door latch.CATProduct").string(), "--doc",
                               (DataHome() / "d.rvd").string()});
    without_file_override_ = false;
    if (run.status == kCannotDropOverride) GTEST_SKIP() << "root keeps its file access";
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find(": nothing imported; 1 component not read: door latch_2 (V5 document "
                           "at 0x0: " +
                           part.string() + " cannot be opened: " + std::strerror(EACCES) + ")"),
              std::string::npos)
        << run.out;
    const Outcome log = Start({"log"});
    EXPECT_NE(log.out.find("component door latch_2 could not be read (status -5: "
                           "kitErrorInputFile)"),
              std::string::npos)
        << log.out;
}

// A real product of four parts, one of them unreadable, damaged or gone
// (skipped without the corpus): the three others come, and the line and the
// log say which part did not and why; the import fails, as the batch says
// the product converted in part. The parts question the import asks offers
// an unreadable part disabled: its default answer never drops it silently.
TEST_F(Rivuduzod, ProductWithAPartNotReadSaysWhichAndFails)
{
    const fs::path source = rivu_test::CorpusDirectory() / "sirapassorn-junpong__catia";
    if (!fs::exists(source / "slider_crank.CATProduct")) GTEST_SKIP() << "no corpus product";
    enum class Fault { Unreadable, Damaged, Missing };
    struct Case {
        const char* what;
        Fault fault;
        std::string said;  // on the import's line, after the entities
        const char* logged;
    };
    const fs::path box = DataHome() / "crank" / "box.CATPart";
    const Case cases[] = {
        {"unreadable", Fault::Unreadable,
         "; 1 component not read: box (V5 document at 0x0: " + box.string() +
             " cannot be opened: " + std::strerror(EACCES) + ")",
         "component box could not be read (status -5: kitErrorInputFile)"},
        {"damaged", Fault::Damaged,
         "; 1 component not read: box (V5 container at 0x0: the document does not convert: ",
         "component box could not be read"},
        {"missing", Fault::Missing, "; 1 linked document not found: box.CATPart",
         "linked document not found: C:/Users/Admin/Desktop/HW ASM/ASM1/box.CATPart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = box.parent_path();
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const char* name : {"slider_crank.CATProduct", "base.CATPart", "box.CATPart",
                                 "connect1.CATPart", "connect2.CATPart"})
            fs::copy_file(source / name, folder / name);
        fs::permissions(box, fs::perms::owner_read | fs::perms::owner_write);
        if (c.fault == Fault::Unreadable) fs::permissions(box, fs::perms::none);
        if (c.fault == Fault::Damaged) fs::resize_file(box, 3000);
        if (c.fault == Fault::Missing) fs::remove(box);
        const fs::path product = folder / "slider_crank.CATProduct";
        without_file_override_ = c.fault == Fault::Unreadable;
        const Outcome run =
            Start({"import", product.string(), "--doc", (DataHome() / "d.rvd").string()});
        if (run.status == kCannotDropOverride) {
            without_file_override_ = false;
            continue;
        }
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        EXPECT_EQ(run.out.rfind(product.string() + ": 31 entities: ", 0), 0u) << run.out;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
        EXPECT_NE(Start({"log"}).out.find(c.logged), std::string::npos);
        if (c.fault == Fault::Unreadable) {
            const fs::path out = DataHome() / "out";
            const Outcome batch =
                Start({"batch", folder.string(), "--out", out.string(), "--assemblies"});
            EXPECT_EQ(batch.status, 1) << batch.out << batch.err;
            EXPECT_NE(batch.out.find(c.said), std::string::npos) << batch.out;
            EXPECT_NE(batch.out.find("; converted in part\n"), std::string::npos) << batch.out;
            EXPECT_NE(batch.out.find("\n0 converted, 1 converted in part, 0 not converted"),
                      std::string::npos)
                << batch.out;
        }
        without_file_override_ = false;
    }
}

// A real part whose two holes come as drill notes on the features level
// (skipped without the corpus): its report in the log counts them.
TEST_F(Rivuduzod, LogCountsTheHoleFeaturesThatCame)
{
    const fs::path part = rivu_test::CorpusDirectory() / "GeaninaDumitrescu__Reductor-Cilindric" /
                          "CATPart.9.5 Arbore de iesire.CATPart";
    if (!fs::exists(part)) GTEST_SKIP() << "no corpus part at " << part;
    const fs::path doc = DataHome() / "d.rvd";
    ASSERT_EQ(Start({"import", part.string(), "--doc", doc.string()}).status, 0);
    const Outcome contents = Start({"contents", "--doc", doc.string()});
    EXPECT_NE(contents.out.find("\n    248                                        2\n"),
              std::string::npos)
        << contents.out;
    const Outcome log = Start({"log"});
    EXPECT_NE(log.out.find("- Features                  2 imported,    0 failed\n"),
              std::string::npos)
        << log.out;
}

// A file that is not there is not taken for a damaged document: its line
// says it cannot be opened, and why.
TEST_F(Rivuduzod, ImportLineSaysAFileCannotBeOpened)
{
    const fs::path part = DataHome() / "nothere.CATPart";
    const Outcome run = Start({"import", part.string(), "--doc", (DataHome() / "d.rvd").string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(
        run.out.find(part.string() +
                     ": not imported: the file cannot be opened: No such file or directory\n"),
        std::string::npos)
        << run.out;
}

// Every real file of the corpus beside the project (skipped without it) gets a
// kind and the release its manifest records.
TEST_F(Rivuduzod, ProbeGivesTheCorpusReleases)
{
    const fs::path corpus = fs::path(rivu_source_dir()) / ".." / "shared" / "corpus";
    std::ifstream manifest(corpus / "MANIFEST.tsv");
    if (!manifest) GTEST_SKIP() << "no corpus at " << corpus;
    const Outcome run = Start({"probe", corpus.string()});
    EXPECT_EQ(run.status, 0) << run.err;

    std::string line;
    std::getline(manifest, line);  // column names
    int files = 0;
    while (std::getline(manifest, line)) {
        std::vector<std::string> columns;
        std::stringstream fields(line);
        for (std::string column; std::getline(fields, column, '\t');) columns.push_back(column);
        ASSERT_GE(columns.size(), 8u) << line;
        // "V5R21SP0HF0 (04-14-2011.20.00)" -> "release R21"
        const std::string& saved = columns[7];
        const std::string release = "release R" + saved.substr(3, saved.find("SP") - 3);
        const std::string path = (corpus / columns[0]).string();
        const std::size_t at = run.out.find(path + ": ");
        ASSERT_NE(at, std::string::npos) << path;
        const std::string reported = run.out.substr(at, run.out.find('\n', at) - at);
        EXPECT_NE(reported.find(columns[6] + ", " + release + ","), std::string::npos) << reported;
        ++files;
    }
    EXPECT_GT(files, 0);
}

// A file that is not there, cannot be read, or is no file at all: its line
// says what the system says, and nothing is opened that could wait (a pipe).
TEST_F(Rivuduzod, ImportLineSaysWhyAFileCannotBeRead)
{
    const fs::path folder = DataHome() / "folder.CATPart";
    fs::create_directory(folder);
    const fs::path pipe = DataHome() / "pipe.CATPart";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const fs::path locked = DataHome() / "locked.CATPart";
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(rivu_test::CubePart());
    WriteFile(locked, std::string(bytes.begin(), bytes.end()));
    fs::permissions(locked, fs::perms::none);
    struct Case {
        fs::path file;
        std::string reason;
        bool without_override;
    };
    const Case cases[] = {
        {DataHome() / "missing.CATPart", std::strerror(ENOENT), false},
        {DataHome() / (std::string(300, 'n') + ".CATPart"), std::strerror(ENAMETOOLONG), false},
        {folder, std::strerror(EISDIR), false},
        {DataHome(), std::strerror(EISDIR), false},
        {pipe, "not a regular file", false},
        {locked, std::strerror(EACCES), true},
    };
    const fs::path doc = DataHome() / "d.rvd";
    for (const Case& c : cases) {
        without_file_override_ = c.without_override;
        const Outcome run = Start({"import", c.file.string(), "--doc", doc.string()});
        if (run.status == kCannotDropOverride) continue;
        EXPECT_EQ(run.status, 1) << c.file << ": " << run.err;
        EXPECT_EQ(run.out, c.file.string() +
                               ": not imported: the file cannot be opened: " + c.reason + "\n");
        EXPECT_FALSE(fs::exists(doc)) << "nothing imported, nothing saved";
    }
}

// File names are bytes: one that is not UTF-8 (a Latin-1 name from another
// system) imports, and a line break in one is quoted on its line, so that
// each file keeps one line.
TEST_F(Rivuduzod, ImportTakesAnyFileName)
{
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(rivu_test::CubePart());
    struct Case {
        std::string name;
        std::string shown;  // the file as its line shows it, after the folder
    };
    const Case cases[] = {
        {"Pi\350ce.CATPart", "/Pi\350ce.CATPart"},
        {"two\nlines \"q\".CATPart", "/two\\nlines \\\"q\\\".CATPart\""},
    };
    for (const Case& c : cases) {
        const fs::path part = DataHome() / c.name;
        WriteFile(part, std::string(bytes.begin(), bytes.end()));
        const fs::path doc = DataHome() / "d.rvd";
        fs::remove(doc);
        const Outcome run = Start({"import", part.string(), "--doc", doc.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string quote = c.shown.back() == '"' ? "\"" : "";
        EXPECT_EQ(run.out, quote + DataHome().string() + c.shown +
                               ": 6 entities: 6 surfaces, 0 curves, 0 points, 0 solids, 0 meshes, "
                               "0 notes\n");
    }
}

// One run at a time writes a document: a second waits for the lock a
// while, then fails with a line that says so, and the document stays.
TEST_F(Rivuduzod, ADocumentInUseWaitsThenRefuses)
{
    const fs::path part = DataHome() / "Cube.CATPart";
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(rivu_test::CubePart());
    WriteFile(part, std::string(bytes.begin(), bytes.end()));
    const fs::path doc = DataHome() / "d.rvd";
    ASSERT_EQ(Start({"import", part.string(), "--doc", doc.string()}).status, 0);
    const std::string before = ReadFile(doc);

    const int held = ::open(doc.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    Outcome run = Start({"import", part.string(), "--doc", doc.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("rivuduzod: the document " + doc.string() +
                           " cannot be used: it is in use by another run (still locked after 5 "
                           "s)\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFile(doc), before);

    // Let go while the run waits: it goes on.
    std::thread release([held] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ::close(held);
    });
    run = Start({"import", part.string(), "--doc", doc.string()});
    release.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(": 6 entities"), std::string::npos) << run.out;
}

TEST_F(Rivuduzod, ADocumentThatIsAFolderSaysSo)
{
    const fs::path folder = DataHome() / "folder.rvd";
    fs::create_directory(folder);
    const Outcome run = Start({"settings", "--doc", folder.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("rivuduzod: the document " + folder.string() +
                           " cannot be used: " + std::strerror(EISDIR) + "\n"),
              std::string::npos)
        << run.err;
}

// A log that cannot be written is said on the terminal; the import goes on.
TEST_F(Rivuduzod, ALogThatCannotBeWrittenIsAWarning)
{
    fs::create_directories(DataDir() / "zendrix5.log");
    const fs::path part = DataHome() / "Cube.CATPart";
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(rivu_test::CubePart());
    WriteFile(part, std::string(bytes.begin(), bytes.end()));
    const Outcome run = Start({"import", part.string(), "--doc", (DataHome() / "d.rvd").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(part.string() + ": 6 entities"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("[Log] The import's log could not be written (" +
                           (DataDir() / "zendrix5.log").string() + ": " + std::strerror(EISDIR) +
                           "). The import goes on without it.\n"),
              std::string::npos)
        << run.err;
}

// A folder of good and bad files: each file has its line, the line of a
// converted part is the one `import` prints, and the counts end the run.
TEST_F(Rivuduzod, BatchConvertsTheFolderAndGoesOnPastBadFiles)
{
    const fs::path source = DataHome() / "src";
    fs::create_directories(source);
    const std::vector<std::uint8_t> cube = rivu_test::WriteV5Part(rivu_test::CubePart());
    WriteFile(source / "cube.CATPart", std::string(cube.begin(), cube.end()));
    rivu_test::V5PartSpec damaged = rivu_test::CubePart();
    damaged.cgr = std::vector<std::uint8_t>(300, 0x41);
    const std::vector<std::uint8_t> partial = rivu_test::WriteV5Part(damaged);
    WriteFile(source / "damaged.CATPart", std::string(partial.begin(), partial.end()));
    WriteFile(source / "empty.CATPart", "");
    WriteFile(source / "garbage.CATPart", "this is not a V5 document at all");
    WriteFile(source / "notes.txt", "text");
    WriteFile(source / "locked.CATPart", std::string(cube.begin(), cube.end()));
    fs::permissions(source / "locked.CATPart", fs::perms::none);
    const fs::path out = DataHome() / "out";

    // What `import` says of each file, in name order; the text file is no
    // CATIA document and is passed over.
    without_file_override_ = true;
    const fs::path doc = DataHome() / "d.rvd";
    std::string expected;
    for (const char* name : {"cube.CATPart", "damaged.CATPart", "empty.CATPart", "garbage.CATPart",
                             "locked.CATPart"}) {
        const Outcome single = Start({"import", (source / name).string(), "--doc", doc.string()});
        if (single.status == kCannotDropOverride) GTEST_SKIP() << "root keeps its file access";
        expected += single.out;
        fs::remove(doc);
    }
    EXPECT_NE(expected.find("locked.CATPart: not imported: the file cannot be opened: " +
                            std::string(std::strerror(EACCES))),
              std::string::npos)
        << expected;

    // The damaged part came without its tessellation: converted, in part.
    const std::string damaged_line = (source / "damaged.CATPart").string() + ": ";
    const std::size_t damaged_end = expected.find('\n', expected.find(damaged_line));
    ASSERT_NE(expected.find(damaged_line), std::string::npos) << expected;
    EXPECT_NE(expected.find("1 read error: "), std::string::npos) << expected;
    expected.insert(damaged_end, "; converted in part");

    const Outcome run = Start({"batch", source.string(), "--out", out.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, expected + "passed over 1 file (not CATIA documents): notes.txt\n" +
                           "1 converted, 1 converted in part, 3 not converted\n");
    EXPECT_TRUE(fs::exists(out / "cube.rvd"));
    EXPECT_TRUE(fs::exists(out / "damaged.rvd"));
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2);
    const Outcome contents = Start({"contents", "--doc", (out / "cube.rvd").string()});
    EXPECT_NE(contents.out.find("6 surfaces"), std::string::npos) << contents.out;
}

// A batch takes the CATIA documents of the folder; what no batch of its
// kind takes (drawings, other programs' files, the other kind, subfolders
// unless asked) is said in one line and fails nothing. A part that brings
// nothing is not converted, and leaves no document.
TEST_F(Rivuduzod, BatchSaysWhatItPassedOver)
{
    const fs::path source = DataHome() / "src";
    fs::create_directories(source / "sub" / "deeper");
    const std::vector<std::uint8_t> cube = rivu_test::WriteV5Part(rivu_test::CubePart());
    rivu_test::V5PartSpec bodiless = rivu_test::CubePart();
    std::erase_if(bodiless.objects, [](const rivu_test::CgmRecord& record) {
        return record.key == rivu_test::CgmCubeKeys::body;
    });
    const std::vector<std::uint8_t> blank = rivu_test::WriteV5Part(bodiless);
    const std::vector<std::uint8_t> sheets = rivu_test::WriteV5Drawing(rivu_test::TypicalDrawing());
    const std::vector<std::uint8_t> product =
        rivu_test::WriteV5Product({"cube.CATPart"}, {{0, "Cube.1"}});
    rivu_test::CgrTestScene box;
    box.bodies.push_back(rivu_test::CgrBoxBody(300, {0, 0, 0}, {10, 10, 10}));
    const std::vector<std::uint8_t> mesh = rivu_test::WriteCgrContainer(box);
    WriteFile(source / "cube.CATPart", std::string(cube.begin(), cube.end()));
    WriteFile(source / "box.cgr", std::string(mesh.begin(), mesh.end()));
    WriteFile(source / "asm.CATProduct", std::string(product.begin(), product.end()));
    WriteFile(source / "drawing.CATDrawing", std::string(sheets.begin(), sheets.end()));
    WriteFile(source / "README", "read me");
    WriteFile(source / "photo.png", "\x89PNG");
    WriteFile(source / "old.model", "a V4 model");
    WriteFile(source / "sub" / "inner.CATPart", std::string(cube.begin(), cube.end()));
    WriteFile(source / "sub" / "deeper" / "blank.CATPart", std::string(blank.begin(), blank.end()));
    const fs::path out = DataHome() / "out";

    Outcome run = Start({"batch", source.string(), "--out", out.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              (source / "box.cgr").string() +
                  ": 14 entities: 0 surfaces, 12 curves, 0 points, 0 solids, 1 meshes, 1 notes\n" +
                  (source / "cube.CATPart").string() +
                  ": 6 entities: 6 surfaces, 0 curves, 0 points, 0 solids, 0 meshes, 0 notes\n"
                  "passed over 2 files (not CATIA documents): README and 1 more; 1 file "
                  "(products: a batch of assemblies takes them): asm.CATProduct; 1 file "
                  "(drawings are not imported): drawing.CATDrawing; 1 file (CATIA V4 support is "
                  "not installed): old.model; 1 subfolder (not searched without --recursive): "
                  "sub\n"
                  "2 converted, 0 converted in part, 0 not converted\n");

    // Every folder under it, each part saved in the same place under DIR.
    fs::remove_all(out);
    run = Start({"batch", "--recursive", source.string(), "--out", out.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find((source / "sub" / "deeper" / "blank.CATPart").string() +
                           ": nothing imported: the document holds no geometry the import "
                           "takes\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find((source / "sub" / "inner.CATPart").string() + ": 6 entities: "),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("subfolder"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("3 converted, 0 converted in part, 1 not converted\n"),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(fs::exists(out / "cube.rvd"));
    EXPECT_TRUE(fs::exists(out / "sub" / "inner.rvd"));
    EXPECT_FALSE(fs::exists(out / "sub" / "deeper"));
}

// A file at a document's place that the host did not make is refused by a
// batch as by an import, and kept; a host document an earlier run left, or
// an empty file, is replaced.
TEST_F(Rivuduzod, BatchLeavesFilesItDidNotMake)
{
    const fs::path source = DataHome() / "src";
    const fs::path out = DataHome() / "out";
    fs::create_directories(source);
    fs::create_directories(out);
    const std::vector<std::uint8_t> cube = rivu_test::WriteV5Part(rivu_test::CubePart());
    WriteFile(source / "cube.CATPart", std::string(cube.begin(), cube.end()));
    const fs::path target = out / "cube.rvd";
    WriteFile(target, "the user's notes");

    const std::string reason = "not a host document, or a damaged one (";
    Outcome run = Start({"batch", source.string(), "--out", out.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find("; not converted: the host document " + target.string() +
                           " was not saved: " + reason),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("; it is left as it is\n0 converted, 0 converted in part, 1 not "
                           "converted\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(ReadFile(target), "the user's notes");
    // `import` refuses it the same way.
    const Outcome import = Start({"import", (source / "cube.CATPart").string(), "--doc", target});
    EXPECT_EQ(import.status, 1);
    EXPECT_NE(import.err.find(target.string() + ": " + reason), std::string::npos) << import.err;
    EXPECT_EQ(ReadFile(target), "the user's notes");

    WriteFile(target, "");
    ASSERT_EQ(Start({"batch", source.string(), "--out", out.string()}).status, 0);
    run = Start({"batch", source.string(), "--out", out.string()});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(Start({"contents", "--doc", target.string()}).out.find("6 surfaces"),
              std::string::npos);
}

TEST_F(Rivuduzod, BatchOfAssembliesTakesTheProducts)
{
    const fs::path source = DataHome() / "src";
    fs::create_directories(source);
    const std::vector<std::uint8_t> cube = rivu_test::WriteV5Part(rivu_test::CubePart());
    WriteFile(source / "cube.CATPart", std::string(cube.begin(), cube.end()));
    const std::vector<std::uint8_t> product =
        rivu_test::WriteV5Product({"cube.CATPart"}, {{0, "Cube.1"}});
    WriteFile(source / "asm.CATProduct", std::string(product.begin(), product.end()));
    const fs::path out = DataHome() / "out";
    const Outcome run = Start({"batch", "--assemblies", source.string(), "--out", out.string()});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("cube.CATPart: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("passed over 1 file (parts: a batch of parts takes them): cube.CATPart\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find((source / "asm.CATProduct").string() + ": "), std::string::npos);
    EXPECT_NE(run.out.find("1 converted, 0 converted in part, 0 not converted\n"),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(fs::exists(out / "asm.rvd"));
}

// Files whose names differ only in their extension would make one
// document, the second replacing the first: the first in name order is
// converted, each other one is not, and its line says whose document it
// would have replaced. A second run does the same.
TEST_F(Rivuduzod, BatchNeverMakesOneDocumentOfTwoFiles)
{
    const fs::path source = DataHome() / "src";
    fs::create_directories(source);
    const std::vector<std::uint8_t> cube = rivu_test::WriteV5Part(rivu_test::CubePart());
    for (const char* name : {"A.CATPart", "A.catpart", "B.CATPart"})
        WriteFile(source / name, std::string(cube.begin(), cube.end()));
    rivu_test::CgrTestScene box;
    box.bodies.push_back(rivu_test::CgrBoxBody(300, {0, 0, 0}, {10, 10, 10}));
    const std::vector<std::uint8_t> mesh = rivu_test::WriteCgrContainer(box);
    WriteFile(source / "A.cgr", std::string(mesh.begin(), mesh.end()));
    const fs::path out = DataHome() / "out";
    const std::string six =
        ": 6 entities: 6 surfaces, 0 curves, 0 points, 0 solids, 0 meshes, 0 notes\n";
    const std::string taken = ": not imported: its host document would be " +
                              (out / "A.rvd").string() +
                              ", which holds A.CATPart converted before it: rename one of them "
                              "to convert both\n";
    const std::string expected =
        (source / "A.CATPart").string() + six + (source / "A.catpart").string() + taken +
        (source / "A.cgr").string() + taken + (source / "B.CATPart").string() + six +
        "2 converted, 0 converted in part, 2 not converted\n";
    for (int pass = 0; pass < 2; ++pass) {
        const Outcome run = Start({"batch", source.string(), "--out", out.string()});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.out, expected) << "run " << pass;
        EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2);
        const Outcome contents = Start({"contents", "--doc", (out / "A.rvd").string()});
        EXPECT_NE(contents.out.find("6 entities: 6 surfaces"), std::string::npos) << contents.out;
    }
}

TEST_F(Rivuduzod, BatchNeedsAFolderAndATarget)
{
    const fs::path source = DataHome() / "src";
    fs::create_directories(source);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string said;
    };
    const Case cases[] = {
        {{"batch", source.string()}, 2, "give one folder to convert and --out DIR"},
        {{"batch", "--out", (DataHome() / "o").string()}, 2, "give one folder"},
        {{"batch", source.string(), "--out"}, 2, "--out needs a folder"},
        {{"batch", (DataHome() / "none").string(), "--out", (DataHome() / "o").string()},
         1,
         (DataHome() / "none").string() + ": "},
        {{"batch", source.string(), "--out", (DataHome() / "home-file").string()},
         1,
         "home-file: not a folder"},
    };
    WriteFile(DataHome() / "home-file", "x");
    for (const Case& c : cases) {
        const Outcome run = Start(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.back();
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // Arguments refused: the usage shown is the command's own.
        if (c.status == 2) {
            EXPECT_NE(run.err.find("\nusage: rivuduzod batch FOLDER --out DIR"), std::string::npos)
                << run.err;
        }
    }
    // An empty folder converts nothing and fails nothing.
    const Outcome empty = Start({"batch", source.string(), "--out", (DataHome() / "o").string()});
    EXPECT_EQ(empty.status, 0) << empty.err;
    EXPECT_EQ(empty.out, "0 converted, 0 converted in part, 0 not converted\n");
}

// The files of the folder itself whose extension, in lower case, is the one
// given, sorted.
std::vector<std::string> FilesOfFolder(const fs::path& folder, const std::string& extension)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string ext = entry.path().extension().string();
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (entry.is_regular_file() && ext == extension) files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// What each file's line says came (the counts, or that nothing came), by
// the file it begins with; what a run says of what is missing may differ.
std::map<std::string, std::string> CountsByFile(const std::string& out,
                                                const std::vector<std::string>& files)
{
    std::map<std::string, std::string> counts;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        for (const std::string& file : files) {
            if (line.rfind(file + ": ", 0) != 0) continue;
            const std::string said = line.substr(file.size() + 2);
            counts[file] = said.substr(0, std::min(said.find(';'), said.find(" (")));
        }
    }
    return counts;
}

// Every folder of the real files (shared/corpus-new with RIVU_SMOKE_SLOW):
// the batch converts each part (and, with --assemblies, each product) that
// `import` converts, with the same counts. A product's line may say more:
// without the question of its parts, the batch reads all of them and says
// which are not there.
TEST_F(Rivuduzod, BatchConvertsWhatImportConvertsInEveryCorpusFolder)
{
    int folders = 0;
    for (const std::string& corpus : rivu_test::SlowCorpusDirectories()) {
        if (!fs::exists(fs::path(corpus) / "MANIFEST.tsv")) continue;
        for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
            if (!entry.is_directory()) continue;
            for (const bool assemblies : {false, true}) {
                const std::vector<std::string> files =
                    FilesOfFolder(entry.path(), assemblies ? ".catproduct" : ".catpart");
                if (files.empty()) continue;
                SCOPED_TRACE(entry.path().string() + (assemblies ? " (assemblies)" : ""));
                ++folders;
                // One run for the folder: each file's line counts what it added.
                const fs::path doc = DataHome() / "d.rvd";
                std::vector<std::string> args = {"import"};
                args.insert(args.end(), files.begin(), files.end());
                args.insert(args.end(), {"--doc", doc.string()});
                const Outcome imported = Start(args);
                fs::remove(doc);
                int converted = 0;
                for (const auto& [file, said] : CountsByFile(imported.out, files)) {
                    if (said.rfind("not imported:", 0) != 0 && said.rfind("nothing imported", 0) != 0)
                        ++converted;
                }
                const fs::path out = DataHome() / "out";
                args = {"batch", entry.path().string(), "--out", out.string()};
                if (assemblies) args.push_back("--assemblies");
                const Outcome batch = Start(args);
                EXPECT_EQ(CountsByFile(batch.out, files), CountsByFile(imported.out, files));
                // Whole or in part, the batch converts what the import brought.
                int whole = -1;
                int partial = -1;
                const std::size_t closing = batch.out.rfind('\n', batch.out.size() - 2);
                std::sscanf(batch.out.c_str() + (closing == std::string::npos ? 0 : closing + 1),
                            "%d converted, %d converted in part", &whole, &partial);
                EXPECT_EQ(whole + partial, converted) << batch.out;
                fs::remove_all(out);
            }
        }
    }
    if (folders == 0) GTEST_SKIP() << "no corpus";
}

// A millimetre part imported into an inch document, the scaling question
// answered on the terminal: scaled to inches (the default), taken as its
// numbers stand, or the document switched to millimetres.
TEST_F(Rivuduzod, ScalingQuestionOfAnImportIntoAnInchDocument)
{
    const fs::path part = DataHome() / "sample.CATPart";
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(rivu_test::SamplePart());
    WriteFile(part, std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(Start({"settings", "--set", "readv5.solid_mode=SM_SOLID", "--set",
                     "main.auto_scale_to_inches=false"})
                  .status,
              0);
    struct Case {
        const char* typed;
        const char* volume;  // radius 10, height 20: 2000 pi cubic millimetres
        const char* units;
    } const cases[] = {
        {"\n", "volume 0.383", "inches"},  // 2000 pi / 25.4^3
        {"1071\n1\n", "volume 6283.18", "inches"},
        {"1072\n1\n", "volume 6283.18", "millimetres"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string doc = (DataHome() / "inch.rvd").string();
        fs::remove(doc);
        Outcome run = Start({"units", "--doc", doc, "inch"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, doc + ": inches\n");
        run = Type({"import", part.string(), "--doc", doc, "--interactive"}, c.typed);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("The part is in millimetres and the host works in inches."),
                  std::string::npos)
            << run.err;
        run = Start({"contents", "--doc", doc});
        EXPECT_NE(run.out.find(std::string("solid 1: 3 faces, ") + c.volume),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(Start({"units", "--doc", doc}).out, doc + ": " + c.units + "\n");
    }
}

// A document's units are set while it is new or empty: a document that
// holds entities keeps its units (and its entities their size).
TEST_F(Rivuduzod, UnitsAreSetOnAnEmptyDocumentOnly)
{
    const fs::path part = DataHome() / "cube.CATPart";
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(rivu_test::CubePart());
    WriteFile(part, std::string(bytes.begin(), bytes.end()));
    const std::string doc = (DataHome() / "d.rvd").string();
    ASSERT_EQ(Start({"import", part.string(), "--doc", doc}).status, 0);
    Outcome run = Start({"units", "--doc", doc, "inch"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("holds 6 entities in millimetres; its units are set while it is empty"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Start({"units", "--doc", doc}).out, doc + ": millimetres\n");
    // Asking for the units it has changes nothing.
    EXPECT_EQ(Start({"units", "--doc", doc, "mm"}).status, 0);

    struct Refused {
        std::vector<std::string> args;
        const char* err;
    } const refused[] = {
        {{"units", "--doc", doc, "feet"}, "rivuduzod units: the units are mm or inch"},
        {{"units", "--doc", doc, "mm", "inch"}, "rivuduzod units: the units are mm or inch"},
        {{"units", "inch"}, "rivuduzod units: give the host document with --doc"},
        {{"units", "--doc", (DataHome() / "none.rvd").string()},
         "rivuduzod units: give an existing host document with --doc"},
    };
    for (const Refused& r : refused) {
        run = Start(r.args);
        EXPECT_EQ(run.status, 2) << r.err;
        EXPECT_EQ(run.err.rfind(r.err, 0), 0u) << run.err;
    }
    EXPECT_FALSE(fs::exists(DataHome() / "none.rvd"));
}

// The tree control of an imported part, driven by commands: what each item
// holds and shows; a hidden node stays hidden in the saved document.
TEST_F(Rivuduzod, TreeShowsAndDrivesTheCatiaTreeOfADocument)
{
    const fs::path part = DataHome() / "cube.CATPart";
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(rivu_test::CubePart());
    WriteFile(part, std::string(bytes.begin(), bytes.end()));
    const fs::path doc = DataHome() / "d.rvd";
    ASSERT_EQ(Start({"import", part.string(), "--doc", doc.string()}).status, 0);

    Outcome run = Start({"tree", "--doc", doc.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind(
                  "mode: select\n  0 - Root (image 0)\n  1     Body.1 (image 4; 6 entities:", 0),
              0u)
        << run.out;
    EXPECT_NE(run.out.find(" entities: 6 shown, 0 hidden, 0 blanked)"), std::string::npos)
        << run.out;

    run = Start({"tree", "--doc", doc.string(), "mode show-only", "select 0", "hide 1"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("mode: show-only\n* 0"), std::string::npos) << run.out;
    run = Start({"tree", "--doc", doc.string()});
    EXPECT_EQ(run.out, "mode: select\n  0   Root (image 0)\n") << run.out;

    run = Start({"tree", "--doc", doc.string(), "hide 99"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("hide needs the number of an item that is a node"), std::string::npos);
    EXPECT_EQ(Start({"tree"}).status, 2);
}

// An export whose file cannot be written whole says why and fails; the
// report of success is kept for a file that holds the export.
TEST_F(Rivuduzod, TreeExportThatCannotBeWrittenFails)
{
    const fs::path part = WriteCubePart();
    const fs::path doc = DataHome() / "d.rvd";
    ASSERT_EQ(Start({"import", part.string(), "--doc", doc.string()}).status, 0);
    struct Case {
        std::string file;
        int error;
    };
    std::vector<Case> cases = {
        {DataHome().string(), EISDIR},
        {(DataHome() / "no" / "such.csv").string(), ENOENT},
    };
    if (fs::exists("/dev/full")) cases.push_back({"/dev/full", ENOSPC});
    for (const Case& c : cases) {
        const Outcome run = Start({"tree", "--doc", doc.string(), "export", "1", c.file});
        EXPECT_EQ(run.status, 1) << c.file;
        EXPECT_EQ(run.out.find("exported to"), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.file + ": the file cannot be written: " + std::strerror(c.error)),
                  std::string::npos)
            << run.err;
    }
    // A disk that fills (here a file-size limit, which cuts what the run
    // prints too) leaves no file the export made.
    const fs::path cut = DataHome() / "cut.csv";
    {
        const rivu_test::ScopedFileSizeLimit limit(16);
        if (limit.Set()) {
            const Outcome limited = Start({"tree", "--doc", doc.string(), "export", "1", cut.string()});
            EXPECT_EQ(limited.status, 1) << limited.out;
            EXPECT_FALSE(fs::exists(cut));
        }
    }
    const fs::path csv = DataHome() / "body.csv";
    const Outcome run = Start({"tree", "--doc", doc.string(), "export", "1", csv.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("exported to " + csv.string() + "\n"), std::string::npos) << run.out;
    EXPECT_EQ(ReadFile(csv).rfind("Node Name;Property Value\r\nBody.1", 0), 0u) << ReadFile(csv);
}

// A file or group name given to the tree may hold spaces, typed as one word
// or inside a command quoted whole.
TEST_F(Rivuduzod, TreeTakesNamesWithSpaces)
{
    const fs::path part = WriteCubePart();
    const fs::path doc = DataHome() / "d.rvd";
    ASSERT_EQ(Start({"import", part.string(), "--doc", doc.string()}).status, 0);
    const fs::path word = DataHome() / "my body.csv";
    Outcome run = Start({"tree", "--doc", doc.string(), "export", "1", word.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "exported to " + word.string() + "\n");
    EXPECT_EQ(ReadFile(word).rfind("Node Name;Property Value\r\nBody.1", 0), 0u) << ReadFile(word);
    const fs::path quoted = DataHome() / "the  body .csv";
    run = Start({"tree", "--doc", doc.string(), "export 1 " + quoted.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(quoted)) << run.out;

    run = Start({"tree", "--doc", doc.string(), "select", "1", "group", "new", "Outer faces"});
    EXPECT_EQ(run.status, 0) << run.err;
    run = Start({"tree", "--doc", doc.string(), "select 1", "group new Inner  faces"});
    EXPECT_EQ(run.status, 0) << run.err;
    run = Start({"tree", "--doc", doc.string(), "groups"});
    EXPECT_NE(run.out.find("group 0 Outer faces: 1 nodes\ngroup 1 Inner  faces: 1 nodes\n"),
              std::string::npos)
        << run.out;
    // Without a name, and no terminal to type one, no group is made: said.
    run = Start({"tree", "--doc", doc.string(), "select", "1", "group", "new"});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.err.find("no group made: no name was given"), std::string::npos) << run.err;
    EXPECT_EQ(Start({"tree", "--doc", doc.string(), "groups"}).out.find("group 2"),
              std::string::npos);
}

// The tree page's push button finds the host's selection in the tree: the
// nodes that own a selected entity are selected, the others are not; the
// button is off while the page shows only the selected nodes.
TEST_F(Rivuduzod, TreeFindsTheHostsSelection)
{
    const std::string doc = (DataHome() / "d.rvd").string();
    const std::string face = ImportCubeFace(doc);
    ASSERT_NE(face, "");

    struct Case {
        std::vector<std::string> commands;
        int status;
        std::string out;
        const char* err;
    } const cases[] = {
        {{"host-select", face, "find-selected"},
         0,
         "host selection: 1 of 1 entities\nmode: select\n  0 - Root (image 0)\n* 1 ",
         ""},
        // The host's selection emptied after the tree's own: nothing found.
        {{"select", "1", "host-select", "find-selected"},
         0,
         "host selection: 0 of 0 entities\nmode: select\n  0 - Root (image 0)\n  1 ",
         ""},
        {{"host-select", "999999", "find-selected"},
         0,
         "host selection: 0 of 1 entities\nmode: select\n  0 - Root (image 0)\n  1 ",
         ""},
        {{"mode", "show-only", "host-select", face, "find-selected"},
         1,
         "host selection: 1 of 1 entities\n",
         "find-selected is off in show-only mode"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"tree", "--doc", doc};
        args.insert(args.end(), c.commands.begin(), c.commands.end());
        const Outcome run = Start(args);
        SCOPED_TRACE(c.commands.front() + " ... " + c.commands.back());
        EXPECT_EQ(run.status, c.status) << run.err;
        // The lines of the last command, the host's selection before them.
        const std::size_t last = run.out.rfind("host selection: ");
        ASSERT_NE(last, std::string::npos) << run.out;
        EXPECT_EQ(run.out.substr(last, c.out.size()), c.out) << run.out;
        EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    }
}

// The debug window opened after an import, in the same run: its button
// asks for an entity (its id typed, with no graphics to pick in) and tells
// which CATIA object of the import it came from.
TEST_F(Rivuduzod, DebugWindowTellsWhereAnImportedEntityCameFrom)
{
    // A new document numbers the imported entities alike each time.
    const std::string first = (DataHome() / "first.rvd").string();
    const std::string face = ImportCubeFace(first);
    ASSERT_NE(face, "");
    const fs::path part = DataHome() / "cube.CATPart";
    ASSERT_EQ(Start({"settings", "--set", "main.dbgm_magic_number=9058"}).status, 0);

    struct Case {
        std::string typed;  // click the button (0), then the pick
        const char* shown;  // on standard error; null for no box
    } const cases[] = {
        {"0\n" + face + "\n", "[Import entity info] Catia Id: "},
        {"0\n999999\n", nullptr},
        {"0\n\n", nullptr},  // the pick cancelled
    };
    const std::string missing = "(its id): no entity has the id 999999\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string doc = (DataHome() / "d.rvd").string();
        fs::remove(doc);
        const Outcome run = Type({"import", part.string(), "--doc", doc, "--dialog", "--ctrl",
                                  "--interactive"},
                                 c.typed);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("Select an imported entity (its id): "), std::string::npos)
            << run.err;
        const std::size_t box = run.err.find("[Import entity info]");
        EXPECT_EQ(run.err.find(missing) != std::string::npos, c.typed == "0\n999999\n");
        if (c.shown == nullptr) {
            EXPECT_EQ(box, std::string::npos) << run.err;
            continue;
        }
        ASSERT_NE(box, std::string::npos) << run.err;
        EXPECT_EQ(run.err.substr(box, std::strlen(c.shown)), c.shown);
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(run.err[box + std::strlen(c.shown)])))
            << run.err.substr(box);
    }
    const Outcome refused = Start({"import", part.string(), "--doc", first, "--ctrl"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err.rfind("rivuduzod import: --ctrl and --shift need --dialog", 0), 0u)
        << refused.err;
}

// A product's piping data come with the instances they describe, each on
// one line under its instance; an instance without any shows none.
TEST_F(Rivuduzod, ProbeTreeShowsTheInstancesPipingData)
{
    const fs::path part = DataHome() / "Pipe.CATPart";
    const std::vector<std::uint8_t> cube = rivu_test::WriteV5Part(rivu_test::CubePart());
    WriteFile(part, std::string(cube.begin(), cube.end()));
    // The instances are objects 2 and 4 of the product's spec stream.
    rivu_test::ExtensionSpec elbow;
    elbow.type = "PipElbowExt";
    elbow.texts = {{"Nominal_Size", "2in"}};
    elbow.reals = {{"Bend_Radius", {2.5}}};
    rivu_test::ExtensionStreamSpec piping;
    piping.productKey = rivu_test::V5ProductIdentity();
    piping.objects = {{{elbow}, 2}};
    const fs::path product = DataHome() / "Line.CATProduct";
    const std::vector<std::uint8_t> line =
        rivu_test::WriteV5Product({"C:\\cad\\Pipe.CATPart"}, {{0, "Elbow.1"}, {0, "Pipe.1"}},
                                  {{"CATPipingExtCont", rivu_test::WriteExtensionStream(piping)}});
    WriteFile(product, std::string(line.begin(), line.end()));

    const Outcome run = Start({"probe", "--tree", product.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::size_t elbowAt =
        run.out.find("instance \"Pipe\": " + part.string() + " (found) as \"Elbow.1\"");
    const std::size_t pipeAt = run.out.find(" as \"Pipe.1\"");
    ASSERT_NE(elbowAt, std::string::npos) << run.out;
    ASSERT_NE(pipeAt, std::string::npos) << run.out;
    const std::string data =
        "      piping: Nominal_Size = 2in, Bend_Radius = 2.500000, "
        "Name = Elbow.1, Type = Pipe, Part Type = Elbow\n";
    EXPECT_EQ(run.out.find(data), run.out.find('\n', elbowAt) + 1) << run.out;
    EXPECT_EQ(run.out.find("piping:", pipeAt), std::string::npos) << run.out;
    // Shown on its line, not again among the plain properties.
    EXPECT_EQ(run.out.find("Nominal_Size = 2in\n"), std::string::npos) << run.out;
}

// A real harness connector part shows its electrical attributes on one
// line, not among its plain properties, and lists its publications by name
// with the element each points to
// (skipped without the corpus).
TEST_F(Rivuduzod, ProbeTreeShowsAPartsElectricalAttributesAndPublications)
{
    const fs::path part = fs::path(rivu_source_dir()) / ".." / "shared" / "corpus-new" /
                          "pvisha1__LV-Passenger-Cabin-Wiring-Harness" / "ECU Conn A.CATPart";
    if (!fs::exists(part)) GTEST_SKIP() << "no corpus part " << part;
    const Outcome run = Start({"probe", "--tree", part.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("  electrical: Type = ElecSicConE, Elec_Ref_Des = Unset, Elec_Sub_Type "
                           "= Unset, Elec_External_Reference = Unset\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("  Elec_Ref_Des = "), std::string::npos) << run.out;
    // Terminations are the part's own connectors, named by their ids in the
    // product structure stream; the generated point and face by their shapes.
    for (const char* line :
         {"  publication \"Logical Termination.1\" -> \"ElecLogTerm.1\" object 5 of document 12\n",
          "  publication \"Termination14\" -> \"ElecTermination.14\" object 101 of document 12\n",
          "  publication \"BundleCnctPt1\" -> \"ElecBundleCnctPt.1\" object 136 of document 12\n",
          "  publication \"Point.1_generated(BundleCnctPt1)\" -> object 23 of document 16\n",
          "  publication \"Face_generated(BundleCnctPt1)\" -> key \"BAAAAAAAFKDB"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    EXPECT_EQ(run.out.find(" -> unresolved"), std::string::npos) << run.out;
}

// Real catalogue parts of an older writer point their publications at the
// connectors by position in the root's connector list: each publication
// comes out on its connector, none unresolved (skipped without the corpus).
TEST_F(Rivuduzod, ProbeTreeShowsOlderCataloguePartsPublicationsOnTheirConnectors)
{
    const fs::path folder = fs::path(rivu_source_dir()) / ".." / "shared";
    struct Case {
        fs::path part;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {folder / "corpus" / "GeaninaDumitrescu__Reductor-Cilindric" / "Pana paralela 2.CATPart",
         {"  publication \"Axis\" -> \"CONNECTOR.1\" object 5 of document ",
          "  publication \"Mating Face\" -> \"CONNECTOR.2\" object 7 of document "}},
        {folder / "corpus-new" / "SUNDARAKRISHNAN-G__MULTIPLATE-CLUTCH_CATIA" /
             "ISO_1234_2.5x25_STEEL_FOR_BOLTS_AND_SCREWS_SPLIT_PIN.CATPart",
         {"  publication \"Mating Edge\" -> \"CONNECTOR.1\" object 5 of document ",
          "  publication \"Axis\" -> \"CONNECTOR.2\" object 7 of document "}},
    };
    int probed = 0;
    for (const Case& c : cases) {
        if (!fs::exists(c.part)) continue;
        ++probed;
        const Outcome run = Start({"probe", "--tree", c.part.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        for (const std::string& line : c.lines)
            EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
        EXPECT_EQ(run.out.find(" -> unresolved"), std::string::npos) << run.out;
    }
    if (probed == 0) GTEST_SKIP() << "no corpus";
}
