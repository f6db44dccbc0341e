#include "platform/host/host_document.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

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

namespace rivu::host::test {
namespace {

namespace fs = std::filesystem;

int32_t PidOf(const db_list_ent_type* p)
{
    const db_list_ent_type* n = host_state().in().db.Resolve(p);
    return n ? n->rec.persistent_id : 0;
}

// Every entity (owned ones too) by identifier, in its byte form.
std::map<int32_t, std::vector<uint8_t>> Contents()
{
    std::map<int32_t, std::vector<uint8_t>> out;
    for (db_list_ent_type* n : Walk(0, ALL_ENTITY_KINDS, true))
        out[n->rec.persistent_id] = EncodeRecord(n->rec, n->screen_byte, PidOf);
    return out;
}

class HostDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_state().reset();
        dir_ = fs::temp_directory_path() / ("rivu_doc_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        host_state().reset();
        fs::remove_all(dir_);
    }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    db_list_ent_type* Store(ent& e)
    {
        db_list_ent_type* out = nullptr;
        bool ok = false;
        store_ent(&e, &out, STATUS_VISIBLE, 9, 4, nullptr, &ok);
        EXPECT_TRUE(ok) << host_last_error();
        return out;
    }

    void FillEveryKind()
    {
        const double a[3] = {0, 0, 0}, b[3] = {5, 0, 0};
        StorePoint(1, 2, 3);
        db_list_ent_type* line = StoreLine(a, b);

        ent arc{};
        zero_ent(arc);
        arc.kind = ENT_ARC;
        arc.arc.r = 2;
        arc.arc.sweep = 1.5;
        arc.arc.view = 1;
        Store(arc);

        double coef[2 * 2 * 3] = {0, 0, 0, 1, 1, 0, 1, 1, 0, 1, -1, 0};
        ent sp{};
        zero_ent(sp);
        sp.kind = ENT_SPLINE;
        sp.sp.n_segs = 2;
        sp.sp.order = 2;
        sp.sp.dim = 3;
        sp.sp.t1 = 2;
        sp.sp.coef = coef;
        Store(sp);

        double nbdata[4 + 2 * 4] = {0, 0, 1, 1, 1, 0, 0, 0, 2, 2, 2, 2};
        ent nb{};
        zero_ent(nb);
        nb.kind = ENT_NURBS;
        nb.nb.n_knots = 4;
        nb.nb.n_poles = 2;
        nb.nb.degree = 1;
        nb.nb.dim = 4;
        nb.nb.t1 = 1;
        nb.nb.data = nbdata;
        Store(nb);

        char text[] = "Note\nsecond line";
        ent note{};
        zero_ent(note);
        note.kind = ENT_NOTE;
        note.note.text = text;
        note.note.view = 1;
        note.note.fa.height = 2.5;
        note.note.wl.count = 1;
        note.note.wl.leader[0].to[0] = 3;
        Store(note);

        ent wl{};
        zero_ent(wl);
        wl.kind = ENT_LEADER;
        wl.wl.n_pts = 2;
        wl.wl.pts[1][0] = 4;
        Store(wl);

        uint8_t block[32] = {1, 2, 3, 4, 5};
        ent data{};
        zero_ent(data);
        data.kind = ENT_DATA;
        data.data.n_units = 2;
        data.data.app = 200;
        data.data.block = block;
        Store(data);

        // Surfaces: a NURBS patch, polynomial patches, an extrusion, a
        // ruled surface, a revolution, an offset and a trimmed surface.
        const double c[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        db_list_ent_type* plane = StorePlanePatch(c);
        surf_type patches{};
        patches.type = SURF_PATCHES;
        patches.u1 = patches.v1 = 1;
        patches.patch.n_u = patches.patch.n_v = 1;
        patches.patch.u_order = patches.patch.v_order = 2;
        patches.patch.dim = 3;
        ASSERT_TRUE(alloc_surf_data_ptr(&patches, 0));
        patches.patch.coef[3] = 1;  // u term x
        patches.patch.coef[7] = 1;  // v term y
        db_list_ent_type* out = nullptr;
        put_surf_in_db(&patches, 1, 1, 0, &out);
        ASSERT_NE(out, nullptr);

        surf_type extr{};
        extr.type = SURF_EXTRUSION;
        extr.u1 = extr.v1 = 1;
        extr.extr.vec[2] = 3;
        extr.extr.curve = line;
        put_surf_in_db(&extr, 1, 1, 0, &out);
        ASSERT_NE(out, nullptr) << host_last_error();

        const double d[3] = {0, 0, 1}, e[3] = {5, 0, 1};
        surf_type ruled{};
        ruled.type = SURF_RULED;
        ruled.u1 = ruled.v1 = 1;
        ASSERT_TRUE(alloc_surf_data_ptr(&ruled, 0));
        ruled.ruled.data->entry[0] = {0.0, 1.0, StoreLine(a, b)};
        ruled.ruled.data->entry[1] = {0.0, 1.0, StoreLine(d, e)};
        put_surf_in_db(&ruled, 1, 1, 0, &out);
        ASSERT_NE(out, nullptr) << host_last_error();

        surf_type rev{};
        rev.type = SURF_REVOLUTION;
        rev.u1 = 1;
        rev.v1 = 6.28;
        rev.rev.axis[2] = 1;
        rev.rev.profile = StoreLine(b, e);
        rev.rev.axis_line = StoreLine(a, d);
        put_surf_in_db(&rev, 1, 1, 0, &out);
        ASSERT_NE(out, nullptr) << host_last_error();

        surf_type off{};
        off.type = SURF_OFFSET;
        off.u1 = off.v1 = 1;
        off.offset.dist = 2;
        off.offset.basis = StorePlanePatch(c);
        put_surf_in_db(&off, 1, 1, 0, &out);
        ASSERT_NE(out, nullptr) << host_last_error();

        ent pe{};
        get_ent_from_eptr(plane, &pe);
        surf_type t = pe.surf;
        double trim[8] = {0.1, 0.1, 0.9, 0.1, 0.5, 0.9, 0.1, 0.1};
        uint8_t buffer[4 * 16 + 4];
        std::memcpy(buffer, trim, sizeof trim);
        const uint16_t table[2] = {0, 2};
        std::memcpy(buffer + 64, table, 4);
        t.type = SURF_TRIMMED;
        t.trim = {};
        t.trim.base = plane;
        t.trim.n_pts = 4;
        t.trim.n_bnd = 1;
        t.trim.trim = buffer;
        put_surf_in_db(&t, 1, 1, 0, &out);
        ASSERT_NE(out, nullptr) << host_last_error();

        // A mesh from a text STL file and a solid from six stitched faces.
        const std::string stl = Path("m.stl");
        std::ofstream(stl) << "solid m\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                              "vertex 0 1 0\nendloop\nendfacet\nendsolid m\n";
        ASSERT_TRUE(StoreSTLFileAsSTLMesh(stl.c_str(), nullptr, &out)) << host_last_error();

        set_levname(4, "Four");
        set_level_visible(5, false);
        int16_t view = 0;
        bool found = false;
        const double n[3] = {1, 2, 3};
        find_view_k(n, &view, 1, &found);
        view_ent named{};
        std::snprintf(named.name, sizeof named.name, "*Axis");
        named.number = view;
        bool flag = false;
        named_view_manager(&named, 1, "", &flag);
        _op_group g{};
        InitGroup(&g, "G", 1, 0, 0, 0);
        TpGrpMgr::GetMainGrpList()->Add(&g);
        db_list_ent_type* members[2] = {line, plane};
        list_grp_append_ents("G", 2, members, &flag);
    }

    fs::path dir_;
};

TEST_F(HostDocumentTest, EveryKindSavedAndLoadedEqual)
{
    FillEveryKind();
    ASSERT_FALSE(HasFatalFailure());
    const auto before = Contents();
    const int views = host_view_count();
    std::string why;
    ASSERT_TRUE(save_document(Path("a.rvd").c_str(), &why)) << why;
    dbinit();
    EXPECT_TRUE(Contents().empty());
    ASSERT_TRUE(load_document(Path("a.rvd").c_str(), &why)) << why;
    EXPECT_EQ(Contents(), before);
    EXPECT_EQ(host_view_count(), views);
    char name[259];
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
    EXPECT_GT(e.persistent_id, before.rbegin()->first);
    // Loaded surfaces still evaluate through their references.
    for (db_list_ent_type* n : Walk(SEL_ALIVE, ENT_SURFACE)) {
        double out[3];
        EXPECT_EQ(eval_surf(&n->rec.surf, 0, 0.5, 0.5, out, 0, 0), 0) << int(n->rec.surf.type);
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
    ASSERT_TRUE(load_document(Path("b.rvd").c_str(), &why)) << why;
    std::vector<int32_t> ids;
    for (db_list_ent_type* n : Walk(SEL_ALIVE, ALL_ENTITY_KINDS)) ids.push_back(n->rec.persistent_id);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 3}));
    (void)kept;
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
        sqlite3_exec(db, "UPDATE entities SET record = substr(record, 1, 20)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    EXPECT_FALSE(load_document(cut.c_str(), &why));
    EXPECT_NE(why.find("entity 1"), std::string::npos) << why;
    EXPECT_NE(why.find("left"), std::string::npos) << why;

    const std::string truncated = Path("truncated.rvd");
    fs::copy_file(good, truncated);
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
        fs::remove(path);
        fs::copy_file(good, path);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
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
    fs::create_directory(Path("dir.rvd"));
    EXPECT_FALSE(save_document(Path("dir.rvd").c_str(), &why));
    EXPECT_FALSE(save_document(Path("nofolder/x.rvd").c_str(), &why));
    size_t files = 0;
    for (const auto& f : fs::directory_iterator(dir_)) files += f.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);  // no temporary file is left behind
    EXPECT_EQ(fs::file_size(path), size);

    char err = 0;
    MFILE* f = m_fopen_hl(path.c_str(), "w+b", "", "test", &err);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(save_db(f, 0, &err, 0, 1), 0);
    m_fclose(f);
    ASSERT_TRUE(load_document(path.c_str(), &why)) << why;
    EXPECT_EQ(Walk(SEL_ALIVE, ALL_ENTITY_KINDS).size(), 2u);
    EXPECT_EQ(m_fopen_hl(Path("nofolder/x.rvd").c_str(), "w+b", "", "test", &err), nullptr);
    EXPECT_EQ(err, 1);
}

}  // namespace
}  // namespace rivu::host::test
