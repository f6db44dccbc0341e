// What `rivuduzod version` costs at start: it reads the plug-in's module
// record from the file, so no code of the plug-in (nor the kit in it) is
// loaded, and the process starts in few page faults. Each page the loader
// maps, relocates or the start-up code touches is a fault, and on a virtual
// machine the faults are most of the start-up time.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "read_file.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_paths.h"

extern char** environ;

namespace {

const std::string kProgram = rivu_binary_dir() + "/app/rivuduzod";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Page faults beyond those of /bin/true, started the same way: 140 in
// all where /bin/true takes 49. When the limit was set `version` took 135
// (273 when it loaded the plug-in) and an empty C++ program 107, the C++
// run-time library's part.
constexpr long kMostPageFaultsBeyondTrue = 140 - 49;

struct VersionRun {
    int status = -1;
    std::string err;
};

// The page faults of a program run with posix_spawn, which makes no copy of
// this process's pages (a forked copy's faults would count with the
// program's); the fewest of a few runs, as a page the system had not read
// yet counts once more on the first. -1 when it fails.
long FewestPageFaults(const std::vector<std::string>& args, char** envp)
{
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    long fewest = LONG_MAX;
    for (int i = 0; i < 3; ++i) {
        pid_t child = 0;
        int status = 0;
        rusage usage{};
        if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp) != 0 ||
            ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            fewest = -1;
            break;
        }
        fewest = std::min(fewest, usage.ru_minflt + usage.ru_majflt);
    }
    posix_spawn_file_actions_destroy(&actions);
    return fewest;
}

std::vector<std::string> Environment(const ScratchFolder& scratch,
                                     const std::vector<std::string>& extra)
{
    std::vector<std::string> env = extra;
    env.push_back("RIVU_DATA_HOME=" + scratch.Path());
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::string(*e).rfind("RIVU_DATA_HOME=", 0) != 0) env.emplace_back(*e);
    }
    return env;
}

// `rivuduzod version` with extra environment entries; standard output is
// dropped, standard error kept.
VersionRun Version(const ScratchFolder& scratch, const std::vector<std::string>& extra)
{
    std::vector<std::string> env = Environment(scratch, extra);
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(kProgram.c_str()), const_cast<char*>("version"), nullptr};
    const std::string err = scratch.File("stderr");

    VersionRun run;
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open("/dev/null", O_WRONLY);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || e < 0) ::_exit(126);
        ::dup2(out, 1);
        ::dup2(e, 2);
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    run.err = ReadFile(err);
    return run;
}

TEST(VersionStartup, LoadsNoCodeOfThePlugin)
{
    ScratchFolder scratch;
    // The loader names each file it loads.
    const VersionRun run = Version(scratch, {"LD_DEBUG=files"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("librivu_platform"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("zendrix5"), std::string::npos) << run.err;
    // Nor the geometry kernel (which the sanitizer build's platform library
    // names, to keep its processes' layout: platform/CMakeLists.txt).
    if (!kSanitized) {
        EXPECT_EQ(run.err.find("libTK"), std::string::npos) << run.err;
    }
}

TEST(VersionStartup, StartsInFewPageFaults)
{
    if (kSanitized) GTEST_SKIP() << "the sanitizers' run-time maps its own memory at start";
    ScratchFolder scratch;
    std::vector<std::string> env = Environment(scratch, {});
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const long version = FewestPageFaults({kProgram, "version"}, envp.data());
    const long nothing = FewestPageFaults({"/bin/true"}, envp.data());
    ASSERT_GT(version, 0);
    ASSERT_GT(nothing, 0);
    EXPECT_LT(version - nothing, kMostPageFaultsBeyondTrue)
        << version << " page faults, " << nothing << " for /bin/true";
}

}  // namespace
