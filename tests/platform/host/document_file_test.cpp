#include "platform/host/document_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <future>
#include <set>
#include <thread>

#include "tests/support/scratch_folder.h"

namespace rivu::host::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Whether another open of path can take its lock now.
bool LockableElsewhere(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool taken = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return taken;
}

TEST(DocumentFile, PathsResolveToTheFileALinkNames)
{
    ScratchFolder dir;
    const std::string doc = dir.Write("doc.rvd", "x");
    fs::create_directory(dir.path() / "sub");
    fs::create_symlink("../doc.rvd", dir.path() / "sub" / "relative.rvd");
    fs::create_symlink(doc, dir.path() / "absolute.rvd");
    fs::create_symlink("sub/relative.rvd", dir.path() / "chain.rvd");
    fs::create_symlink("new.rvd", dir.path() / "dangling.rvd");
    fs::create_symlink("loop2.rvd", dir.path() / "loop1.rvd");
    fs::create_symlink("loop1.rvd", dir.path() / "loop2.rvd");
    struct Case {
        const char* path;
        std::string target;  // empty: refused
    };
    const Case cases[] = {
        {"doc.rvd", doc},
        {"absolute.rvd", doc},
        {"sub/relative.rvd", dir.File("sub/../doc.rvd")},
        {"chain.rvd", dir.File("sub/../doc.rvd")},
        {"dangling.rvd", dir.File("new.rvd")},
        {"missing.rvd", dir.File("missing.rvd")},
        {"loop1.rvd", ""},
    };
    for (const Case& c : cases) {
        std::string target;
        std::string why;
        const bool resolved = ResolveDocumentPath(dir.File(c.path), &target, &why);
        EXPECT_EQ(resolved, !c.target.empty()) << c.path;
        if (resolved) {
            EXPECT_EQ(target, c.target) << c.path;
        } else {
            EXPECT_EQ(why, std::strerror(ELOOP)) << c.path;
        }
    }
}

TEST(DocumentFile, OnlyARegularFileOfOneNameIsReplaced)
{
    ScratchFolder dir;
    const std::string doc = dir.Write("doc.rvd", "x");
    chmod(doc.c_str(), 0640);
    dir.Write("linked.rvd", "y");
    fs::create_hard_link(dir.File("linked.rvd"), dir.File("other-name.rvd"));
    fs::create_directory(dir.File("folder.rvd"));
    ASSERT_EQ(mkfifo(dir.File("pipe.rvd").c_str(), 0644), 0);
    // Made read-only: the folder would let a save replace it, even root's.
    ASSERT_EQ(chmod(dir.Write("readonly.rvd", "z").c_str(), 0444), 0);
    struct Case {
        const char* name;
        const char* refusal;  // null: replaceable
    };
    const Case cases[] = {
        {"doc.rvd", nullptr},
        {"new.rvd", nullptr},
        {"folder.rvd", "Is a directory"},
        {"pipe.rvd", "it is a pipe, not a regular file"},
        {"linked.rvd", "it has 1 other hard link, which a save would detach from it"},
        {"readonly.rvd", "it is read-only (mode 0444)"},
    };
    for (const Case& c : cases) {
        ReplacedFile file;
        std::string why;
        const bool replaceable = CheckReplaceable(dir.File(c.name), &file, &why);
        EXPECT_EQ(replaceable, c.refusal == nullptr) << c.name;
        if (c.refusal != nullptr) {
            EXPECT_EQ(why.rfind(c.refusal, 0), 0u) << why;
        }
    }
    ReplacedFile file;
    std::string why;
    ASSERT_TRUE(CheckReplaceable(doc, &file, &why));
    EXPECT_TRUE(file.exists);
    EXPECT_EQ(file.mode, 0640u);
    ASSERT_TRUE(CheckReplaceable(dir.File("new.rvd"), &file, &why));
    EXPECT_FALSE(file.exists);
}

// The temporary file has a name of its own pattern and of fixed length, the
// mode of the file it replaces, and only that document's leftovers go.
TEST(DocumentFile, SaveTemporariesAndTheirLeftovers)
{
    ScratchFolder dir;
    const std::string longest(NAME_MAX, 'n');
    const std::string doc = dir.Write(longest, "x");
    std::string temp;
    std::string why;
    const ReplacedFile mode0604{true, 0604, geteuid(), getegid()};
    int fd = MakeSaveTemp(doc, mode0604, &temp, &why);
    ASSERT_GE(fd, 0) << why;
    close(fd);
    const std::string name = fs::path(temp).filename().string();
    EXPECT_EQ(name.rfind(".rvdsave-", 0), 0u) << name;
    EXPECT_EQ(fs::path(temp).parent_path(), dir.path());
    struct stat sb {};
    ASSERT_EQ(stat(temp.c_str(), &sb), 0);
    EXPECT_EQ(sb.st_mode & 07777, 0604u);

    // What an interrupted save of the same document left goes; another
    // document's temporary file and the user's own files stay.
    const std::string other = dir.File("other.rvd");
    fd = MakeSaveTemp(other, ReplacedFile(), &temp, &why);
    ASSERT_GE(fd, 0) << why;
    close(fd);
    const std::string others = fs::path(temp).filename().string();
    dir.Write(longest.substr(0, NAME_MAX - 7) + ".backup", "mine");
    dir.Write(name.substr(0, name.size() - 1), "too short for the pattern");
    fd = MakeSaveTemp(doc, mode0604, &temp, &why);
    ASSERT_GE(fd, 0) << why;
    close(fd);
    const std::set<std::string> listing = dir.Listing();
    EXPECT_EQ(listing.count(name), 0u);
    EXPECT_EQ(listing.count(fs::path(temp).filename().string()), 1u);
    EXPECT_EQ(listing.count(others), 1u);
    EXPECT_EQ(listing.count(longest.substr(0, NAME_MAX - 7) + ".backup"), 1u);
    EXPECT_EQ(listing.count(name.substr(0, name.size() - 1)), 1u);
    EXPECT_EQ(listing.size(), 5u);
}

// Earlier versions named their temporary file after the document with
// mkstemp: the next save removes such a file only when it is certainly one
// (the exact name shape, an SQLite database of the user's, not the
// document); files of near names stay.
TEST(DocumentFile, LeftoversOfEarlierSavesGoAndNearNamesStay)
{
    ScratchFolder dir;
    const std::string database = std::string("SQLite format 3") + '\0' + "pages";
    const std::string doc = dir.Write("doc.rvd", database);
    const char* const gone[] = {"doc.rvd.A1b2C3", "doc.rvd.xYz009", "doc.rvd.000000"};
    for (const char* name : gone) dir.Write(name, database);
    const char* const kept_databases[] = {
        "doc.rvd.backup",   // a word: the user's name
        "doc.rvd.A1b2C",    // five characters
        "doc.rvd.A1b2C3D",  // seven
        "doc.rvd.A1b-C3",   // not of mkstemp's alphabet
        "doc.rvdxA1b2C3",   // no dot
        "doc.rv.A1b2C3",    // another document's name
        "Doc.rvd.A1b2C3",
    };
    for (const char* name : kept_databases) dir.Write(name, database);
    // Of the right shape, but no SQLite database: the user's own.
    dir.Write("doc.rvd.K4n2Q1", "my notes");
    dir.Write("doc.rvd.K4n2Q2", "");
    dir.Write("doc.rvd.K4n2Q3", database.substr(0, 15));
    // The document itself under a second name, a link to a database and
    // a folder stay too.
    fs::create_hard_link(doc, dir.File("doc.rvd.H4rdL1"));
    fs::create_symlink("doc.rvd.A1b2C3", dir.File("doc.rvd.L1nk00"));
    fs::create_directory(dir.File("doc.rvd.F0lder"));
    const std::set<std::string> before = dir.Listing();

    std::string temp;
    std::string why;
    const int fd = MakeSaveTemp(doc, ReplacedFile(), &temp, &why);
    ASSERT_GE(fd, 0) << why;
    close(fd);
    std::set<std::string> expected = before;
    for (const char* name : gone) expected.erase(name);
    expected.insert(fs::path(temp).filename().string());
    EXPECT_EQ(dir.Listing(), expected);
    EXPECT_EQ(dir.Read("doc.rvd"), database);
}

TEST(DocumentFile, ALockedDocumentWaitsThenRefuses)
{
    ScratchFolder dir;
    const std::string doc = dir.Write("doc.rvd", "x");
    DocumentLock first;
    std::string why;
    ASSERT_TRUE(first.Take(doc, milliseconds(0), &why)) << why;
    EXPECT_FALSE(LockableElsewhere(doc));

    DocumentLock second;
    EXPECT_FALSE(second.Take(doc, milliseconds(200), &why));
    EXPECT_EQ(why, "it is in use by another run (still locked after 1 s)");
    EXPECT_FALSE(second.Held());

    // Let go while the second waits: it gets the lock.
    std::thread release([&first] {
        std::this_thread::sleep_for(milliseconds(300));
        first.Release();
    });
    EXPECT_TRUE(second.Take(doc, milliseconds(5000), &why)) << why;
    release.join();
    EXPECT_FALSE(LockableElsewhere(doc));
    second.Release();
    EXPECT_TRUE(LockableElsewhere(doc));
    EXPECT_EQ(dir.Read("doc.rvd"), "x");
}

// A save that replaces the document, or makes it, while another run waits:
// the waiting run locks the file the name holds now, not the one that left
// it (nor the lock file of a document not made yet, which goes).
TEST(DocumentFile, TheLockFollowsASavedDocument)
{
    for (const bool existed : {true, false}) {
        ScratchFolder dir;
        const std::string doc = dir.File("doc.rvd");
        if (existed) dir.Write("doc.rvd", "old");
        DocumentLock first;
        std::string why;
        ASSERT_TRUE(first.Take(doc, milliseconds(0), &why)) << why;
        DocumentLock second;
        std::string second_why;
        std::future<bool> taken = std::async(
            std::launch::async, [&] { return second.Take(doc, milliseconds(5000), &second_why); });
        std::this_thread::sleep_for(milliseconds(200));
        const std::string saved = dir.Write("saved", "new");
        ASSERT_EQ(std::rename(saved.c_str(), doc.c_str()), 0);
        first.Release();
        ASSERT_TRUE(taken.get()) << second_why;
        EXPECT_FALSE(LockableElsewhere(doc)) << "the lock is on the file the name holds now";
        second.Release();
        EXPECT_EQ(dir.Listing(), std::set<std::string>{"doc.rvd"}) << existed;
        EXPECT_EQ(dir.Read("doc.rvd"), "new");
    }
}

// A missing document is locked through a hidden file beside it: nothing is
// made under the document's name but by a save, and the lock file goes with
// the lock. A run killed while it holds the lock leaves no empty document.
TEST(DocumentFile, AMissingDocumentIsLockedWithoutMakingIt)
{
    ScratchFolder dir;
    const std::string doc = dir.File("new.rvd");
    std::string why;
    {
        DocumentLock lock;
        ASSERT_TRUE(lock.Take(doc, milliseconds(0), &why)) << why;
        EXPECT_FALSE(fs::exists(doc));
        DocumentLock second;
        EXPECT_FALSE(second.Take(doc, milliseconds(100), &why));
        EXPECT_EQ(why, "it is in use by another run (still locked after 1 s)");
    }
    EXPECT_EQ(dir.Listing(), std::set<std::string>{});

    // Killed while holding it: the name stays free; the next run locks it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        DocumentLock held;
        const char taken = held.Take(doc, milliseconds(0), nullptr) ? 'y' : 'n';
        if (write(ready[1], &taken, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    ASSERT_GT(child, 0);
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    EXPECT_EQ(taken, 'y');
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_FALSE(fs::exists(doc));
    {
        DocumentLock lock;
        EXPECT_TRUE(lock.Take(doc, milliseconds(0), &why)) << why;
    }
    EXPECT_EQ(dir.Listing(), std::set<std::string>{});
}

// What cannot be locked says why in its own words, whatever errno held
// before (a terminal check leaves ENOTTY behind).
TEST(DocumentFile, WhatCannotBeLockedSaysWhy)
{
    ScratchFolder dir;
    fs::create_directory(dir.File("folder.rvd"));
    fs::create_symlink("/dev/null", dir.File("null.rvd"));
    ASSERT_EQ(mkfifo(dir.File("pipe.rvd").c_str(), 0600), 0);
    dir.Write("empty.rvd", "");
    struct Case {
        const char* name;
        std::string why;  // empty: locked
    };
    const Case cases[] = {
        {"folder.rvd", std::strerror(EISDIR)},
        {"null.rvd", "it is a device, not a regular file"},
        {"pipe.rvd", "it is a pipe, not a regular file"},
        {"none/x.rvd", std::strerror(ENOENT)},
        {"empty.rvd", ""},
    };
    for (const Case& c : cases) {
        DocumentLock lock;
        std::string why;
        errno = ENOTTY;
        EXPECT_EQ(lock.Take(dir.File(c.name), milliseconds(0), &why), c.why.empty()) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
    }
    EXPECT_TRUE(fs::exists(dir.File("empty.rvd"))) << "a document that was there stays";
}

}  // namespace
}  // namespace rivu::host::test
