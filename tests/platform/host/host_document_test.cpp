/*
 * Saves documents, loads them back and compares the database, and checks which files a load
 * refuses and which a save must leave alone. Contents and Owners take snapshots keyed by
 * persistent identifier, because node pointers do not carry over a load; a round trip is judged by
 * comparing the snapshots from before and after. A document is an SQLite file, so damaged ones are
 * made by copying a good one and altering it through SQLite or cutting it short. Failures come
 * back as a false result with a reason in why, whose wording is checked in many places.
 */
#include "platform/host/host_document.h"
#include "platform/host/document_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/host/host_eval.h"
#include "platform/host/host_groups.h"
#include "platform/host/host_internals.h"
#include "platform/host/host_levels.h"
#include "platform/host/host_solids.h"
#include "platform/host/host_stl.h"
#include "platform/host/host_views.h"
#include "platform/host/record_codec.h"
#include "tests/platform/host/host_test_util.h"
#include "tests/support/host/host_seed_documents.h"
#include "tests/support/scratch_folder.h"

namespace rivu::host::test {
namespace {

namespace fs = std::filesystem;

// Gives 0 for a pointer that no longer resolves to a node. EncodeRecord receives this function so
// that references are written as identifiers, which can be compared after a load where addresses
// cannot.
int32_t PidOf(const db_list_ent_type* p)
{
    const db_list_ent_type* n = host_state().in().db.Resolve(p);
    return n ? n->rec.persistent_id : 0;
}

// Every entity (owned ones too) by identifier, in its byte form.
std::map<int32_t, std::vector<uint8_t>> Contents()
{
    std::map<int32_t, std::vector<uint8_t>> out;
    // A selection mask of 0 asks for no bit, and true adds the owned entities. The map sorts by
    // identifier, so two snapshots compare equal whatever order the walk gave.
    for (db_list_ent_type* n : Walk(0, ALL_ENTITY_KINDS, true))
        out[n->rec.persistent_id] = EncodeRecord(n->rec, n->screen_byte, PidOf);
    return out;
}

// The owner of every entity that is part of another, by identifier.
std::map<int32_t, int32_t> Owners()
{
    std::map<int32_t, int32_t> out;
    for (db_list_ent_type* n : Walk(0, ALL_ENTITY_KINDS, true)) {
        // Entities that stand alone get no entry, so an empty map means that nothing is owned.
        if (n->state == NodeState::owned) out[n->rec.persistent_id] = PidOf(n->owner);
    }
    return out;
}

class HostDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { host_state().reset(); }
    void TearDown() override { host_state().reset(); }
    std::string Path(const char* name) const { return dir_.File(name); }

    // GoogleTest builds a new fixture object for each test, so each one has a folder of its own
    // and file names may repeat between tests.
    ScratchFolder dir_;
};

TEST_F(HostDocumentTest, EveryKindSavedAndLoadedEqual)
{
    std::string why;
    ASSERT_TRUE(FillEveryEntityKind(dir_.Path(), &why)) << why;
    const auto before = Contents();
    const int views = host_view_count();
    ASSERT_TRUE(save_document(Path("a.rvd").c_str(), &why)) << why;
    // Emptying the database first proves that what is compared below came from the file and not
    // from memory.
    dbinit();
    EXPECT_TRUE(Contents().empty());
    ASSERT_TRUE(load_document(Path("a.rvd").c_str(), &why)) << why;
    EXPECT_EQ(Contents(), before);
    EXPECT_EQ(host_view_count(), views);
    char name[259];
    // Level names, level visibility, named views and groups are not entities, so the comparison of
    // Contents would not notice their loss.
    get_levname(4, name);
    EXPECT_STREQ(name, "Four");
    EXPECT_FALSE(get_level_visible(5));
    ASSERT_NE(host_state().NamedViews, nullptr);
    EXPECT_STREQ(host_state().NamedViews->name, "*Axis");
    EXPECT_EQ(TpGrpMgr::GetMainGrpList()->Members("G").size(), 2u);

    // Identifiers given after loading continue after the saved ones.
    db_list_ent_type* p = StorePoint(0, 0, 0);
    ent e{};
    get_ent_from_eptr(p, &e);
    // The map is ordered, so its last key is the highest identifier that was saved.
    EXPECT_GT(e.persistent_id, before.rbegin()->first);
    // Loaded surfaces still evaluate through their references.
    for (db_list_ent_type* n : Walk(SEL_ALIVE, ENT_SURFACE)) {
        // Derivative order 0 yields the point alone, so three doubles are enough.
        double out[3];
        EXPECT_EQ(eval_surf(&n->rec.surf, 0, 0.5, 0.5, out, 0, 0), 0) << int(n->rec.surf.type);
    }
}

// Documents of no entity, of one, and of many with entities that are parts
// of others load with the same records and the same owners.
TEST_F(HostDocumentTest, EntitiesLoadWithTheirRecordsAndOwners)
{
    struct Fill {
        const char* what;
        bool (*fill)(const std::string& folder, std::string* why);
        bool owned;  // whether some entity is part of another
    };
    const Fill cases[] = {
        {"none", [](const std::string&, std::string*) { return true; }, false},
        {"one point", [](const std::string&, std::string*) { return StorePoint(1, 2, 3) != nullptr; },
         false},
        {"every kind, many times",
         [](const std::string& folder, std::string* why) {
             // Repeating the seed gives several copies of each owned entity, so a part attached to
             // the wrong copy's owner would show up in Owners.
             for (int i = 0; i < 3; ++i) {
                 if (!FillEveryEntityKind(folder, why)) return false;
             }
             return true;
         },
         true},
    };
    for (const Fill& c : cases) {
        // The cases run inside one test, so the fixture's reset does not separate them. They also
        // share one file name, which works because a save may replace a host document.
        host_state().reset();
        std::string why;
        ASSERT_TRUE(c.fill(dir_.Path(), &why)) << c.what << ": " << why;
        const auto records = Contents();
        const auto owners = Owners();
        // Checks the case itself: if the seed held no owned entities, the comparison of owners
        // below would prove nothing.
        EXPECT_EQ(owners.empty(), !c.owned) << c.what;
        const std::string path = Path("entities.rvd");
        ASSERT_TRUE(save_document(path.c_str(), &why)) << c.what << ": " << why;
        dbinit();
        ASSERT_TRUE(load_document(path.c_str(), &why)) << c.what << ": " << why;
        EXPECT_EQ(Contents(), records) << c.what;
        EXPECT_EQ(Owners(), owners) << c.what;
    }
}

TEST_F(HostDocumentTest, IdentifiersStableAcrossSaveAndLoad)
{
    StorePoint(0, 0, 0);
    db_list_ent_type* gone = StorePoint(1, 0, 0);
    db_list_ent_type* kept = StorePoint(2, 0, 0);
    delete_ent(gone, 1, 1, 0, nullptr, 0);
    std::string why;
    ASSERT_TRUE(save_document(Path("b.rvd").c_str(), &why)) << why;
    // Loads over the live database without dbinit. Finding just two identifiers afterwards shows
    // that a load replaces the contents and does not add to them.
    ASSERT_TRUE(load_document(Path("b.rvd").c_str(), &why)) << why;
    std::vector<int32_t> ids;
    for (db_list_ent_type* n : Walk(SEL_ALIVE, ALL_ENTITY_KINDS))
        ids.push_back(n->rec.persistent_id);
    // The deleted middle point leaves a gap, and the survivors must keep 1 and 3 rather than be
    // renumbered 1 and 2.
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 3}));
    (void)kept;
}

// A save replaces a host document or an empty file, and creates a missing
// one; any other file under the document's name is the user's and is kept.
TEST_F(HostDocumentTest, SavesReplaceOnlyHostDocuments)
{
    StorePoint(1, 2, 3);
    std::string why;
    const std::string earlier = Path("earlier.rvd");
    ASSERT_TRUE(save_document(earlier.c_str(), &why)) << why;
    const std::string text = Path("text.rvd");
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // save looks at the file.
    std::ofstream(text) << "the user's notes\n";
    const std::string other = Path("other.rvd");
    {
        // A valid SQLite database without the host's tables: being SQLite is not enough for a file
        // to be replaced.
        sqlite3* db = nullptr;
        sqlite3_open(other.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const std::string empty = Path("empty.rvd");
    std::ofstream{empty};
    struct Case {
        std::string path;
        bool replaced;
    };
    const Case cases[] = {
        {earlier, true}, {empty, true}, {Path("new.rvd"), true}, {text, false}, {other, false}};
    // A file that does not exist reads as an empty string, so the call below also works for
    // new.rvd.
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Makes the new state differ from the one in earlier.rvd. That file was first saved with one
    // point, and the load at the end must find two.
    StorePoint(4, 5, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string before = bytes(c.path);
        why.clear();
        EXPECT_EQ(save_document(c.path.c_str(), &why), c.replaced) << why;
        if (c.replaced) continue;
        // Searching backwards from position 0 can match at the start alone, so this tests a
        // prefix. The detail inside the brackets is left open.
        EXPECT_EQ(why.rfind("not a host document, or a damaged one (", 0), 0u) << why;
        EXPECT_NE(why.find("; it is left as it is"), std::string::npos) << why;
        EXPECT_EQ(bytes(c.path), before);
    }
    ASSERT_TRUE(load_document(earlier.c_str(), &why)) << why;
    EXPECT_EQ(Walk(SEL_ALIVE, ALL_ENTITY_KINDS).size(), 2u);
}

TEST_F(HostDocumentTest, DamagedDocumentsAreRefused)
{
    StorePoint(1, 2, 3);
    std::string why;
    const std::string good = Path("good.rvd");
    ASSERT_TRUE(save_document(good.c_str(), &why)) << why;

    const std::string text = Path("text.rvd");
    std::ofstream(text) << "this is not a document\n";
    EXPECT_FALSE(load_document(text.c_str(), &why));
    EXPECT_NE(why.find("not a host document"), std::string::npos) << why;

    const std::string other = Path("other.rvd");
    {
        sqlite3* db = nullptr;
        sqlite3_open(other.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    EXPECT_FALSE(load_document(other.c_str(), &why));
    EXPECT_NE(why.find("not a host document"), std::string::npos) << why;

    const std::string cut = Path("cut.rvd");
    fs::copy_file(good, cut);
    {
        sqlite3* db = nullptr;
        sqlite3_open(cut.c_str(), &db);
        // Cuts each record to 20 bytes while the file stays a readable database, so the refusal
        // has to come from decoding the record, and the reason names the entity.
        sqlite3_exec(db, "UPDATE entities SET record = substr(record, 1, 20)", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    }
    EXPECT_FALSE(load_document(cut.c_str(), &why));
    EXPECT_NE(why.find("entity 1"), std::string::npos) << why;
    EXPECT_NE(why.find("left"), std::string::npos) << why;

    const std::string truncated = Path("truncated.rvd");
    fs::copy_file(good, truncated);
    // Here the SQLite file itself is cut in half. Any reason will do, as long as one is given.
    fs::resize_file(truncated, fs::file_size(truncated) / 2);
    EXPECT_FALSE(load_document(truncated.c_str(), &why));
    EXPECT_FALSE(why.empty());

    EXPECT_FALSE(load_document(Path("missing.rvd").c_str(), &why));
    EXPECT_NE(why.find("cannot open"), std::string::npos) << why;

    // A refused document leaves the database as it was.
    EXPECT_EQ(Walk(SEL_ALIVE, ALL_ENTITY_KINDS).size(), 1u);
}

TEST_F(HostDocumentTest, TablesNotAsSavedAreRefused)
{
    // A view, a virtual table or a computed column under a table's name
    // would run its own query when read, without end for a recursive one.
    StorePoint(1, 2, 3);
    std::string why;
    const std::string good = Path("good.rvd");
    ASSERT_TRUE(save_document(good.c_str(), &why)) << why;
    // Each statement leaves a readable SQLite file with one table changed: two are views that
    // recurse without end, one is a virtual table, one has a computed column of 900 million bytes,
    // and one is gone. A load that tried to read all rows of either view would never return.
    const char* const cases[] = {
        "DROP TABLE meta; CREATE VIEW meta AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
        "SELECT x + 1 FROM c) SELECT 'k' || x AS key, 'v' AS value FROM c",
        "DROP TABLE levels; CREATE VIEW levels AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
        "SELECT x + 1 FROM c) SELECT x AS level, 'n' AS name, 1 AS visible FROM c",
        "DROP TABLE groups; CREATE VIRTUAL TABLE groups USING fts4(name, kind, number, flags, "
        "members)",
        "DROP TABLE views; CREATE TABLE views(number INTEGER PRIMARY KEY, "
        "m BLOB GENERATED ALWAYS AS (zeroblob(900000000)))",
        "DROP TABLE solids",
    };
    for (const char* sql : cases) {
        const std::string path = Path("changed.rvd");
        // copy_file fails when its target exists, so the copy of the previous case goes first.
        fs::remove(path);
        fs::copy_file(good, path);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        // Copied before sqlite3_free releases the text, since the assertion below still needs it.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        // Without this check, a statement that SQLite rejects, for example where FTS4 is not built
        // in, would leave a good copy and a misleading failure further down.
        ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << message;
        EXPECT_FALSE(load_document(path.c_str(), &why)) << sql;
        EXPECT_NE(why.find("not a host document"), std::string::npos) << sql << ": " << why;
    }
    EXPECT_EQ(Walk(SEL_ALIVE, ALL_ENTITY_KINDS).size(), 1u);
}

TEST_F(HostDocumentTest, FailedSaveKeepsTheOldDocument)
{
    StorePoint(1, 2, 3);
    std::string why;
    const std::string path = Path("keep.rvd");
    ASSERT_TRUE(save_document(path.c_str(), &why)) << why;
    const auto size = fs::file_size(path);
    StorePoint(4, 5, 6);
    // Two ways to make a save fail: a directory standing under the document's name, and a folder
    // that does not exist.
    fs::create_directory(Path("dir.rvd"));
    EXPECT_FALSE(save_document(Path("dir.rvd").c_str(), &why));
    EXPECT_FALSE(save_document(Path("nofolder/x.rvd").c_str(), &why));
    size_t files = 0;
    // Counts regular files alone, so the directory made above is left out and keep.rvd should be
    // the one found.
    for (const auto& f : fs::directory_iterator(dir_.path())) files += f.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);  // no temporary file is left behind
    EXPECT_EQ(fs::file_size(path), size);

    char err = 0;
    // The same save through the host's own file calls: open for writing, save_db, close. The load
    // comes after m_fclose and must find both points, so the old document really was replaced.
    MFILE* f = m_fopen_hl(path.c_str(), "w+b", "", "test", &err);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(save_db(f, 0, &err, 0, 1), 0);
    m_fclose(f);
    ASSERT_TRUE(load_document(path.c_str(), &why)) << why;
    EXPECT_EQ(Walk(SEL_ALIVE, ALL_ENTITY_KINDS).size(), 2u);
    EXPECT_EQ(m_fopen_hl(Path("nofolder/x.rvd").c_str(), "w+b", "", "test", &err), nullptr);
    EXPECT_EQ(err, 1);
}

// What a save does to the file the document's name leads to: the link, the
// mode and the other names stay as they were.
TEST_F(HostDocumentTest, SaveKeepsWhatTheUserMadeOfTheFile)
{
    StorePoint(1, 2, 3);
    std::string why;
    const std::string doc = Path("doc.rvd");
    ASSERT_TRUE(save_document(doc.c_str(), &why)) << why;
    // A mode unlike the usual default, so a save that put a new file in place without carrying the
    // mode over would be noticed.
    ASSERT_EQ(chmod(doc.c_str(), 0640), 0);
    // The target is relative and so resolves from the link's own folder. Saving through the link
    // must update doc.rvd and leave the link a link.
    fs::create_symlink("doc.rvd", Path("link.rvd"));
    StorePoint(4, 5, 6);
    ASSERT_TRUE(save_document(Path("link.rvd").c_str(), &why)) << why;
    EXPECT_TRUE(fs::is_symlink(Path("link.rvd")));
    EXPECT_EQ(fs::status(doc).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    dbinit();
    ASSERT_TRUE(load_document(doc.c_str(), &why)) << why;
    EXPECT_EQ(Walk(SEL_ALIVE, ALL_ENTITY_KINDS).size(), 2u);

    // Other hard links: refused, both names left as they were.
    fs::create_hard_link(doc, Path("other-name.rvd"));
    const std::string before = dir_.Read("doc.rvd");
    // Changes the database, so a save that went through after all would alter the bytes compared
    // below.
    StorePoint(7, 8, 9);
    EXPECT_FALSE(save_document(doc.c_str(), &why));
    // The message counts the other names, while hard_link_count includes the document's own, hence
    // 1 here and 2 below.
    EXPECT_NE(why.find("1 other hard link"), std::string::npos) << why;
    EXPECT_EQ(fs::hard_link_count(doc), 2u);
    EXPECT_EQ(dir_.Read("other-name.rvd"), before);
    EXPECT_EQ(dir_.Read("doc.rvd"), before);
}

// A name as long as the system allows saves: the temporary name does not
// grow with it.
TEST_F(HostDocumentTest, DocumentsOfTheLongestNameSave)
{
    StorePoint(1, 2, 3);
    std::string why;
    // NAME_MAX bounds a single path component, and the letters plus the four characters of the
    // extension fill it exactly: 251 + 4 where the limit is 255. A temporary name made by
    // appending to this one would be refused by the system.
    const std::string doc = dir_.File(std::string(NAME_MAX - 4, 'd') + ".rvd");
    ASSERT_TRUE(save_document(doc.c_str(), &why)) << why;
    dbinit();
    ASSERT_TRUE(load_document(doc.c_str(), &why)) << why;
    EXPECT_EQ(Walk(SEL_ALIVE, ALL_ENTITY_KINDS).size(), 1u);
    EXPECT_EQ(dir_.Listing().size(), 1u);
}

// A save that runs out of room (here a file-size limit) removes its
// temporary file and leaves the document; the next save removes what a
// killed one left.
TEST_F(HostDocumentTest, SavesLeaveNoTemporaryFileBehind)
{
    StorePoint(1, 2, 3);
    std::string why;
    const std::string doc = Path("doc.rvd");
    ASSERT_TRUE(save_document(doc.c_str(), &why)) << why;
    const std::string before = dir_.Read("doc.rvd");
    // Enough points to push the new document past the old size plus 4096 bytes, so the save runs
    // into the limit set below.
    for (int i = 0; i < 2000; ++i) StorePoint(i, i, i);
    {
        struct rlimit old {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // By default SIGXFSZ ends the process. When it is ignored, the write fails with EFBIG
        // instead, and the save can report it.
        void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        // Lowers the soft limit and keeps the hard one, so the old value can be set again without
        // privileges.
        struct rlimit small = old;
        small.rlim_cur = before.size() + 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool saved = save_document(doc.c_str(), &why);
        // The limit holds for the whole process, so it and the handler are put back before any
        // expectation runs and before the test writes further files.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, handler);
        EXPECT_FALSE(saved);
        // Said as the system says it, with the file's name.
        EXPECT_EQ(why, "cannot write " + doc + ": " + std::strerror(EFBIG) + " (errno " +
                           std::to_string(EFBIG) + ")");
    }
    EXPECT_EQ(dir_.Listing(), std::set<std::string>{"doc.rvd"});
    EXPECT_EQ(dir_.Read("doc.rvd"), before);

    // What a killed save left: a temporary file of this document's pattern.
    std::string leftover;
    ReplacedFile file;
    ASSERT_TRUE(CheckReplaceable(doc, &file, &why));
    // Goes through the saver's own steps, so the leftover carries a name that the next save
    // recognises as belonging to this document. Closing the descriptor leaves the file there, and
    // it is then filled with the first 100 bytes of a document, as if the writing had stopped
    // midway.
    const int fd = MakeSaveTemp(doc, file, &leftover, &why);
    ASSERT_GE(fd, 0) << why;
    close(fd);
    dir_.Write(fs::path(leftover).filename().string(), before.substr(0, 100));
    ASSERT_TRUE(save_document(doc.c_str(), &why)) << why;
    EXPECT_EQ(dir_.Listing(), std::set<std::string>{"doc.rvd"});
}

}  // namespace
}  // namespace rivu::host::test
