#include "platform/host/host_bytes.h"
#include "platform/host/host_document.h"
#include "platform/host/document_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <sstream>
#include <utility>

#include "platform/host/document_file.h"
#include "platform/host/host_internals.h"
#include "platform/host/host_kernel.h"
#include "platform/host/host_schema.h"
#include "platform/host/host_state.h"
#include "platform/host/record_codec.h"

using rivu::host::DocumentError;

namespace {

constexpr const char* kFormat = "rivuduzod host document";
constexpr int kVersion = 1;
constexpr size_t kFirstRoom = size_t{512} << 10;  // bytes of the database a save starts with

using rivu::host::kDocumentTables;
using rivu::host::kFaceColourTable;

class Db {
public:
    ~Db()
    {
        if (db_) sqlite3_close(db_);
    }
    sqlite3* get() { return db_; }
    sqlite3** out() { return &db_; }
    void Close()
    {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

class Stmt {
public:
    Stmt(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK)
            throw DocumentError(std::string("document: ") + sqlite3_errmsg(db));
    }
    ~Stmt() { sqlite3_finalize(st_); }
    sqlite3_stmt* get() { return st_; }
    // True while a row is there; throws on a read error.
    bool Row()
    {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw DocumentError(std::string("document: ") + sqlite3_errstr(rc));
    }
    void Run()
    {
        const int rc = sqlite3_step(st_);
        if (rc != SQLITE_DONE) throw DocumentError(std::string("document: ") + sqlite3_errstr(rc));
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    void Int(int i, int64_t v) { sqlite3_bind_int64(st_, i, v); }
    void Text(int i, const std::string& v) { sqlite3_bind_text(st_, i, v.c_str(), -1, SQLITE_TRANSIENT); }
    // Not copied: the bytes must stay until the row is inserted (Run).
    void Blob(int i, const void* p, size_t n)
    {
        sqlite3_bind_blob64(st_, i, n ? p : "", n, SQLITE_STATIC);
    }
    int64_t ColInt(int i) { return sqlite3_column_int64(st_, i); }
    std::string ColText(int i)
    {
        const unsigned char* t = sqlite3_column_text(st_, i);
        return t ? reinterpret_cast<const char*>(t) : "";
    }
    std::vector<uint8_t> ColBlob(int i)
    {
        const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(st_, i));
        const int n = sqlite3_column_bytes(st_, i);
        return p ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>{};
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

// SQLite counts its memory under a lock at every allocation; nothing here
// reads the counts. Set before its first use in the process, else refused
// and harmless.
void ConfigureSqlite()
{
    static const int done = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)done;
}

void Exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string text = err ? err : "unknown error";
        sqlite3_free(err);
        throw DocumentError("document: " + text);
    }
}

// Check sum of a solid's bytes, so that a damaged body is refused before
// the geometry kernel reads it.
int64_t CheckSum(const std::string& bytes)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return static_cast<int64_t>(h >> 1);
}

int32_t PidOf(const db_list_ent_type* p)
{
    const db_list_ent_type* n = host_state().in().db.Resolve(p);
    return n ? n->rec.persistent_id : 0;
}

std::vector<uint8_t> Doubles(const double* v, size_t n)
{
    std::vector<uint8_t> out(n * 8);
    for (size_t i = 0; i < n; ++i) rivu::host::PutF64(&out[i * 8], v[i]);
    return out;
}

void ReadDoubles(const std::vector<uint8_t>& blob, size_t n, double* v, const char* what)
{
    if (blob.size() != n * 8)
        throw DocumentError(std::string("document: ") + what + " holds " + std::to_string(blob.size()) +
                            " bytes, not " + std::to_string(n * 8));
    rivu::host::HostBytes in(blob, std::string("document: ") + what);
    for (size_t i = 0; i < n; ++i) {
        v[i] = in.F64("value");
        if (!std::isfinite(v[i])) throw DocumentError(std::string("document: ") + what + " holds a value that is not a number");
    }
}

// The entities of a save as the rows of a table that SQLite reads in
// order, so that one statement inserts them all: a statement run per row
// costs more in its start and end than the row's own insert. Each record is
// encoded when its row is reached, into one buffer. Owned by the database
// connection, which frees it when closed.
struct EntityRows {
    std::vector<db_list_ent_type*> nodes;
    std::vector<uint8_t> record;  // the bytes of the row reached
};

struct EntityTable {
    sqlite3_vtab base{};
    EntityRows* rows = nullptr;
};

struct EntityCursor {
    sqlite3_vtab_cursor base{};
    EntityRows* rows = nullptr;
    size_t at = 0;
};

EntityCursor* CursorOf(sqlite3_vtab_cursor* c)
{
    return reinterpret_cast<EntityCursor*>(c);
}

int EncodeRow(EntityCursor* c)
{
    EntityRows& rows = *c->rows;
    rows.record.clear();
    if (c->at >= rows.nodes.size()) return SQLITE_OK;
    const db_list_ent_type* n = rows.nodes[c->at];
    try {
        rivu::host::EncodeRecord(n->rec, n->screen_byte, PidOf, &rows.record);
    } catch (const std::bad_alloc&) {
        return SQLITE_NOMEM;
    }
    return SQLITE_OK;
}

int RowsConnect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out, char**)
{
    const int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(pid, owner, record)");
    if (rc != SQLITE_OK) return rc;
    auto* t = new (std::nothrow) EntityTable;
    if (t == nullptr) return SQLITE_NOMEM;
    t->rows = static_cast<EntityRows*>(aux);
    *out = &t->base;
    return SQLITE_OK;
}

int RowsBestIndex(sqlite3_vtab*, sqlite3_index_info* info)
{
    info->estimatedCost = 1;
    return SQLITE_OK;
}

int RowsDisconnect(sqlite3_vtab* t)
{
    delete reinterpret_cast<EntityTable*>(t);
    return SQLITE_OK;
}

int RowsOpen(sqlite3_vtab* t, sqlite3_vtab_cursor** out)
{
    auto* c = new (std::nothrow) EntityCursor;
    if (c == nullptr) return SQLITE_NOMEM;
    c->rows = reinterpret_cast<EntityTable*>(t)->rows;
    *out = &c->base;
    return SQLITE_OK;
}

int RowsClose(sqlite3_vtab_cursor* c)
{
    delete CursorOf(c);
    return SQLITE_OK;
}

int RowsFilter(sqlite3_vtab_cursor* c, int, const char*, int, sqlite3_value**)
{
    CursorOf(c)->at = 0;
    return EncodeRow(CursorOf(c));
}

int RowsNext(sqlite3_vtab_cursor* c)
{
    ++CursorOf(c)->at;
    return EncodeRow(CursorOf(c));
}

int RowsEof(sqlite3_vtab_cursor* c)
{
    return CursorOf(c)->at >= CursorOf(c)->rows->nodes.size() ? 1 : 0;
}

int RowsColumn(sqlite3_vtab_cursor* base, sqlite3_context* ctx, int column)
{
    const EntityCursor* c = CursorOf(base);
    const db_list_ent_type* n = c->rows->nodes[c->at];
    if (column == 0) {
        sqlite3_result_int64(ctx, n->rec.persistent_id);
    } else if (column == 1) {
        sqlite3_result_int64(ctx, n->state == rivu::host::NodeState::owned ? PidOf(n->owner) : 0);
    } else {
        const std::vector<uint8_t>& r = c->rows->record;
        sqlite3_result_blob64(ctx, r.empty() ? "" : static_cast<const void*>(r.data()), r.size(),
                              SQLITE_TRANSIENT);
    }
    return SQLITE_OK;
}

int RowsRowid(sqlite3_vtab_cursor* c, sqlite3_int64* rowid)
{
    *rowid = static_cast<sqlite3_int64>(CursorOf(c)->at);
    return SQLITE_OK;
}

// Read by its name only (no xCreate), never made in the document's schema.
sqlite3_module EntityRowsModule()
{
    sqlite3_module m{};
    m.xConnect = RowsConnect;
    m.xBestIndex = RowsBestIndex;
    m.xDisconnect = RowsDisconnect;
    m.xOpen = RowsOpen;
    m.xClose = RowsClose;
    m.xFilter = RowsFilter;
    m.xNext = RowsNext;
    m.xEof = RowsEof;
    m.xColumn = RowsColumn;
    m.xRowid = RowsRowid;
    return m;
}

void InsertEntities(sqlite3* db, std::vector<db_list_ent_type*> nodes)
{
    if (nodes.empty()) return;
    static const sqlite3_module module = EntityRowsModule();
    auto* rows = new EntityRows{std::move(nodes), {}};
    // Freed by the connection, also when the call fails.
    if (sqlite3_create_module_v2(db, "save_entities", &module, rows,
                                 [](void* p) { delete static_cast<EntityRows*>(p); }) != SQLITE_OK)
        throw DocumentError(std::string("document: ") + sqlite3_errmsg(db));
    Stmt st(db, "INSERT INTO entities(pid, owner, record) SELECT pid, owner, record FROM save_entities");
    st.Run();
}

void WriteAll(sqlite3* db)
{
    HostState& h = host_state();
    HostInternals& in = h.in();
    {
        Stmt st(db, "INSERT INTO meta VALUES(?, ?)");
        const std::pair<const char*, std::string> rows[] = {
            {"format", kFormat},
            {"version", std::to_string(kVersion)},
            {"metric", in.metric ? "1" : "0"},
            {"next_pid", std::to_string(in.db.next_pid())},
        };
        for (const auto& [k, v] : rows) {
            st.Text(1, k);
            st.Text(2, v);
            st.Run();
        }
    }
    std::set<int32_t> solid_tags;
    std::set<int32_t> with_body;
    {
        std::vector<db_list_ent_type*> nodes;
        for (db_list_ent_type* n = in.db.Next(in.db.head(), 0, ALL_ENTITY_KINDS, true); n;
             n = in.db.Next(n, 0, ALL_ENTITY_KINDS, true)) {
            nodes.push_back(n);
            if (n->rec.kind == ENT_SOLID) solid_tags.insert(n->rec.sld.tag);
        }
        InsertEntities(db, std::move(nodes));
    }
    // A statement is made only for a table that gets rows: making one costs
    // more than most documents' rows.
    if (!solid_tags.empty()) {
        Stmt st(db, "INSERT INTO solids VALUES(?, ?, ?)");
        // Solids come only from the kernel: a document with them loads it.
        const RivuHostKernelTable* kernel = solid_tags.empty() ? nullptr : rivu::host::HostKernel();
        if (!solid_tags.empty() && kernel == nullptr)
            throw DocumentError("document: solids not saved: " + rivu::host::KernelModuleProblem());
        for (int32_t tag : solid_tags) {
            char* brep = nullptr;
            size_t size = 0;
            if (kernel->body_bytes(tag, &brep, &size) == 0) continue;
            const std::string s(brep, size);
            std::free(brep);
            st.Int(1, tag);
            st.Blob(2, s.data(), s.size());
            st.Int(3, CheckSum(s));
            st.Run();
            with_body.insert(tag);
        }
    }
    if (!with_body.empty()) {
        Stmt st(db, "INSERT INTO solid_face_colours VALUES(?, ?)");
        for (int32_t tag : with_body) {
            const std::vector<int16_t> colours = rivu::host::SolidFaceColours(tag);
            if (colours.empty()) continue;
            std::vector<uint8_t> bytes(colours.size() * 2);
            for (size_t i = 0; i < colours.size(); ++i)
                rivu::host::PutU16(bytes.data() + 2 * i, static_cast<uint16_t>(colours[i]));
            st.Int(1, tag);
            st.Blob(2, bytes.data(), bytes.size());
            st.Run();
        }
    }
    if (!in.levels.empty()) {
        Stmt st(db, "INSERT INTO levels VALUES(?, ?, ?)");
        for (const auto& [level, info] : in.levels) {
            st.Int(1, level);
            st.Text(2, info.name);
            st.Int(3, info.visible ? 1 : 0);
            st.Run();
        }
    }
    if (!in.views.empty()) {
        Stmt st(db, "INSERT INTO views VALUES(?, ?)");
        for (size_t i = 0; i < in.views.size(); ++i) {
            const std::vector<uint8_t> m = Doubles(in.views[i].data(), 9);
            st.Int(1, static_cast<int64_t>(i + 1));
            st.Blob(2, m.data(), m.size());
            st.Run();
        }
    }
    if (!in.named_views.empty()) {
        Stmt st(db, "INSERT INTO named_views(name, number, kind, geometry) VALUES(?, ?, ?, ?)");
        for (const view_ent& v : in.named_views) {
            double g[12];
            std::memcpy(g, v.origin, sizeof v.origin);
            std::memcpy(g + 3, v.m, sizeof v.m);
            const std::vector<uint8_t> blob = Doubles(g, 12);
            st.Text(1, std::string(v.name, strnlen(v.name, sizeof v.name)));
            st.Int(2, v.number);
            st.Int(3, static_cast<unsigned char>(v.kind));
            st.Blob(4, blob.data(), blob.size());
            st.Run();
        }
    }
    if (!in.groups.empty()) {
        Stmt st(db, "INSERT INTO groups(name, kind, number, flags, members) VALUES(?, ?, ?, ?, ?)");
        for (const auto& g : in.groups) {
            std::vector<uint8_t> members;
            for (db_list_ent_type* p : g.members) {
                const int32_t pid = PidOf(p);
                if (pid == 0) continue;
                for (int b = 0; b < 4; ++b) members.push_back(static_cast<uint8_t>(static_cast<uint32_t>(pid) >> (8 * b)));
            }
            st.Text(1, std::string(g.rec.name, strnlen(g.rec.name, sizeof g.rec.name)));
            st.Int(2, g.rec.kind);
            st.Int(3, g.rec.number);
            st.Int(4, g.rec.flags);
            st.Blob(5, members.data(), members.size());
            st.Run();
        }
    }
}

// Everything a document holds, read and checked before the database is touched.
struct Loaded {
    bool metric = true;
    int32_t next_pid = 1;
    struct Entity {
        rivu::host::DecodedRecord rec;
        int32_t owner = 0;
    };
    std::vector<Entity> entities;
    // Each body in the kernel's byte form, and its number of faces.
    std::map<int32_t, std::string> solids;
    std::map<int32_t, size_t> solid_faces;
    std::map<int32_t, std::vector<int16_t>> face_colours;
    std::map<int32_t, rivu::host::Level> levels;
    std::vector<std::array<double, 9>> views;
    std::vector<view_ent> named_views;
    struct GroupRow {
        _op_group rec{};
        std::vector<int32_t> members;
    };
    std::vector<GroupRow> groups;
};

// Every table is read only as a save writes it: a view, a virtual table or
// a computed column under its name would run a query of the file's own when
// read, without end for a recursive one. Names are unique in a schema, so a
// table whose statement is the one written is that table.
void CheckTables(sqlite3* db)
{
    std::set<std::string> tables;
    Stmt st(db, "SELECT sql FROM sqlite_master WHERE type = 'table'");
    while (st.Row()) tables.insert(st.ColText(0));
    for (const char* sql : kDocumentTables) {
        if (tables.count(sql) == 0) throw DocumentError("tables differ from those written");
    }
}

void ReadMeta(sqlite3* db, Loaded* out)
{
    std::map<std::string, std::string> meta;
    {
        Stmt st(db, "SELECT key, value FROM meta");
        while (st.Row()) meta[st.ColText(0)] = st.ColText(1);
    }
    if (meta["format"] != kFormat) throw DocumentError("not a host document (no format mark)");
    const int version = std::atoi(meta["version"].c_str());
    if (version < 1 || version > kVersion)
        throw DocumentError("host document of version " + meta["version"] + " (this host reads version 1)");
    out->metric = meta["metric"] != "0";
    out->next_pid = std::atoi(meta["next_pid"].c_str());
}

void ReadEntities(sqlite3* db, Loaded* out)
{
    Stmt st(db, "SELECT pid, owner, record FROM entities ORDER BY seq");
    std::set<int32_t> pids;
    while (st.Row()) {
        const int64_t pid = st.ColInt(0);
        const std::vector<uint8_t> blob = st.ColBlob(2);
        Loaded::Entity e;
        try {
            e.rec = rivu::host::DecodeRecord(blob.data(), blob.size());
        } catch (const DocumentError& err) {
            throw DocumentError("document: entity " + std::to_string(pid) + ": " + err.what());
        }
        if (pid != e.rec.rec.persistent_id || pid <= 0 || !pids.insert(static_cast<int32_t>(pid)).second)
            throw DocumentError("document: entity " + std::to_string(pid) + " has a wrong or repeated identifier");
        e.owner = static_cast<int32_t>(st.ColInt(1));
        out->entities.push_back(std::move(e));
    }
    for (auto& e : out->entities) rivu::host::RepointData(&e.rec.rec, &e.rec.data);
    for (const auto& e : out->entities) {
        if (e.owner != 0 && pids.count(e.owner) == 0)
            throw DocumentError("document: entity " + std::to_string(e.rec.rec.persistent_id) + " is part of a missing entity");
        for (int32_t ref : e.rec.ref_pids) {
            if (ref != 0 && pids.count(ref) == 0)
                throw DocumentError("document: entity " + std::to_string(e.rec.rec.persistent_id) +
                                    " refers to missing entity " + std::to_string(ref));
        }
    }
}

void ReadSolids(sqlite3* db, Loaded* out)
{
    Stmt st(db, "SELECT tag, brep, check_sum FROM solids");
    while (st.Row()) {
        const int64_t tag = st.ColInt(0);
        const std::vector<uint8_t> blob = st.ColBlob(1);
        const std::string raw(blob.begin(), blob.end());
        if (CheckSum(raw) != st.ColInt(2))
            throw DocumentError("document: solid " + std::to_string(tag) + " is damaged (check sum)");
        const RivuHostKernelTable* kernel = rivu::host::HostKernel();
        if (kernel == nullptr)
            throw DocumentError("document: solid " + std::to_string(tag) +
                                " cannot be read: " + rivu::host::KernelModuleProblem());
        char* reason = nullptr;
        const int faces = kernel->body_faces(raw.data(), raw.size(), &reason);
        const std::string why = reason != nullptr ? reason : "";
        std::free(reason);
        if (faces < 0)
            throw DocumentError("document: solid " + std::to_string(tag) + " is damaged" +
                                (why.empty() ? "" : " (" + why + ")"));
        out->solids[static_cast<int32_t>(tag)] = raw;
        out->solid_faces[static_cast<int32_t>(tag)] = static_cast<size_t>(faces);
    }
}

// The colours of the solids' faces, one per face (-1: the solid's own, or
// a host colour); a document without the table has none.
void ReadFaceColours(sqlite3* db, Loaded* out)
{
    {
        Stmt has(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND sql = ?");
        has.Text(1, kFaceColourTable);
        if (!has.Row() || has.ColInt(0) != 1) return;
    }
    Stmt st(db, "SELECT tag, colours FROM solid_face_colours");
    while (st.Row()) {
        const int64_t tag = st.ColInt(0);
        const std::string what = "solid " + std::to_string(tag) + " face colours";
        auto solid = out->solid_faces.find(static_cast<int32_t>(tag));
        if (solid == out->solid_faces.end()) throw DocumentError("document: " + what + " for no solid");
        const size_t faces = solid->second;
        const std::vector<uint8_t> blob = st.ColBlob(1);
        rivu::host::HostBytes in(blob, "document: " + what);
        in.RequireCount(faces, 2, "colours");
        if (blob.size() != faces * 2)
            throw DocumentError("document: " + what + " number " + std::to_string(blob.size() / 2) +
                                " for " + std::to_string(faces) + " faces");
        std::vector<int16_t> colours(faces);
        for (int16_t& c : colours) {
            c = static_cast<int16_t>(in.U16("colour"));
            if (c < -1 || c > 255) throw DocumentError("document: " + what + " hold colour " + std::to_string(c));
        }
        out->face_colours[static_cast<int32_t>(tag)] = std::move(colours);
    }
}

void ReadTables(sqlite3* db, Loaded* out)
{
    {
        Stmt st(db, "SELECT level, name, visible FROM levels");
        while (st.Row()) {
            rivu::host::Level l;
            l.name = st.ColText(1).substr(0, 255);
            l.visible = st.ColInt(2) != 0;
            out->levels[static_cast<int32_t>(st.ColInt(0))] = l;
        }
    }
    {
        Stmt st(db, "SELECT number, m FROM views ORDER BY number");
        while (st.Row()) {
            if (st.ColInt(0) != static_cast<int64_t>(out->views.size()) + 1 || out->views.size() >= 32000)
                throw DocumentError("document: views are not numbered 1, 2, 3, ...");
            std::array<double, 9> m;
            ReadDoubles(st.ColBlob(1), 9, m.data(), "a view");
            out->views.push_back(m);
        }
    }
    {
        Stmt st(db, "SELECT name, number, kind, geometry FROM named_views ORDER BY seq");
        while (st.Row()) {
            view_ent v{};
            std::snprintf(v.name, sizeof v.name, "%s", st.ColText(0).c_str());
            v.number = static_cast<int16_t>(st.ColInt(1));
            v.kind = static_cast<char>(st.ColInt(2));
            double g[12];
            ReadDoubles(st.ColBlob(3), 12, g, "a named view");
            std::memcpy(v.origin, g, sizeof v.origin);
            std::memcpy(v.m, g + 3, sizeof v.m);
            out->named_views.push_back(v);
        }
    }
    {
        Stmt st(db, "SELECT name, kind, number, flags, members FROM groups ORDER BY seq");
        while (st.Row()) {
            Loaded::GroupRow g;
            std::snprintf(g.rec.name, sizeof g.rec.name, "%s", st.ColText(0).c_str());
            g.rec.kind = static_cast<long>(st.ColInt(1));
            g.rec.number = static_cast<long>(st.ColInt(2));
            g.rec.flags = static_cast<long>(st.ColInt(3));
            const std::vector<uint8_t> m = st.ColBlob(4);
            if (m.size() % 4 != 0) throw DocumentError("document: members of group " + st.ColText(0) + " are damaged");
            rivu::host::HostBytes in(m, "document: members of group " + st.ColText(0));
            while (!in.AtEnd()) g.members.push_back(static_cast<int32_t>(in.U32("member")));
            out->groups.push_back(std::move(g));
        }
    }
}

void Install(Loaded& l)
{
    HostState& h = host_state();
    HostInternals& in = h.in();
    rivu::host::ClearDocument(h);
    in.metric = l.metric;
    std::map<int32_t, db_list_ent_type*> by_pid;
    for (auto& e : l.entities) {
        std::string why;
        db_list_ent_type* n = in.db.StoreLoaded(e.rec.rec, &why);
        if (n == nullptr) throw DocumentError("document: entity " + std::to_string(e.rec.rec.persistent_id) + ": " + why);
        n->screen_byte = e.rec.screen_byte;
        by_pid[n->rec.persistent_id] = n;
    }
    for (auto& e : l.entities) {
        db_list_ent_type* n = by_pid[e.rec.rec.persistent_id];
        const std::vector<db_list_ent_type**> refs = rivu::host::ReferenceFields(&n->rec);
        for (size_t i = 0; i < refs.size() && i < e.rec.ref_pids.size(); ++i)
            *refs[i] = e.rec.ref_pids[i] ? by_pid[e.rec.ref_pids[i]] : nullptr;
        if (e.owner) in.db.SetOwner(n, by_pid[e.owner]);
    }
    in.db.RaiseNextPid(l.next_pid);
    // Read once already: the kernel is there and takes them.
    const RivuHostKernelTable* kernel = l.solids.empty() ? nullptr : rivu::host::HostKernel();
    for (const auto& [tag, brep] : l.solids) kernel->put_body(tag, brep.data(), brep.size());
    for (const auto& [tag, colours] : l.face_colours)
        kernel->set_face_colours(tag, colours.data(), static_cast<int>(colours.size()));
    in.levels = l.levels;
    if (!l.views.empty()) in.views = l.views;
    for (const view_ent& v : l.named_views) in.named_views.push_back(v);
    for (size_t i = 0; i < in.named_views.size(); ++i)
        in.named_views[i].next = i + 1 < in.named_views.size() ? &in.named_views[i + 1] : nullptr;
    h.NamedViews = in.named_views.empty() ? nullptr : &in.named_views.front();
    for (const auto& g : l.groups) {
        rivu::host::Group group;
        group.rec = g.rec;
        for (int32_t pid : g.members) {
            auto it = by_pid.find(pid);
            if (it != by_pid.end()) group.members.push_back(it->second);
        }
        in.next_group_number = std::max(in.next_group_number, g.rec.number + 1);
        in.groups.push_back(std::move(group));
    }
}

// A write the system refused (a full disk, a file-size limit) is said as the
// system says it.
DocumentError WriteError(const std::string& target, int error)
{
    return DocumentError("cannot write " + target + ": " + std::strerror(error) + " (errno " +
                         std::to_string(error) + ")");
}

// Every byte, then to the disk before the file takes the document's place;
// the errno of the call that failed, or 0. A write that takes nothing is a
// full disk.
int WriteFile(int fd, const unsigned char* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return fdatasync(fd) != 0 ? errno : 0;
}

// The bytes of the file at path, in memory SQLite may take over, if they
// begin as an SQLite database does: a file of another kind is not read
// whole. Throws with the reason.
unsigned char* ReadDatabaseFile(const char* path, sqlite3_uint64* size)
{
    const int fd = open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw DocumentError(std::string("cannot open it: ") + std::strerror(errno));
    struct stat sb {};
    if (fstat(fd, &sb) != 0 || !rivu::host::HasDatabaseHeader(fd)) {
        close(fd);
        throw DocumentError("not a host document, or a damaged one (no database header)");
    }
    *size = static_cast<sqlite3_uint64>(sb.st_size);
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(*size));
    if (bytes == nullptr) {
        close(fd);
        throw DocumentError("cannot open it: out of memory");
    }
    sqlite3_uint64 got = 0;
    int error = 0;
    while (got < *size && error == 0) {
        const ssize_t n = pread(fd, bytes + got, *size - got, static_cast<off_t>(got));
        if (n > 0) {
            got += static_cast<sqlite3_uint64>(n);
        } else if (n == 0) {
            error = EIO;  // cut short while it was read
        } else if (errno != EINTR) {
            error = errno;
        }
    }
    close(fd);
    if (error != 0) {
        sqlite3_free(bytes);
        throw DocumentError(std::string("cannot read it: ") + std::strerror(error));
    }
    return bytes;
}

// Opens the file at path as a host document this host reads, its marks
// read into loaded: anything else (a file of another program, a damaged or
// newer document) throws with the reason. The one rule of what a load takes
// and a save replaces.
void OpenDocumentFile(const char* path, Db& db, Loaded* loaded)
{
    if (access(path, R_OK) != 0)
        throw DocumentError(std::string("cannot open it: ") + std::strerror(errno));
    struct stat sb {};
    const bool stated = stat(path, &sb) == 0;
    if (stated && !S_ISREG(sb.st_mode)) {
        const char* kind = S_ISDIR(sb.st_mode) ? std::strerror(EISDIR) : "not a regular file";
        throw DocumentError(std::string("cannot open it: ") + kind);
    }
    // SQLite takes an empty file for an empty database.
    if (stated && sb.st_size == 0) throw DocumentError("not a host document: the file is empty");
    // SQLite opens no path longer than its own limit (512 bytes, the working
    // folder's counted for a relative one), which a save does not have: the
    // bytes are read here and given to it whole, so that every document
    // saved opens again.
    sqlite3_uint64 size = 0;
    unsigned char* bytes = ReadDatabaseFile(path, &size);
    if (sqlite3_open_v2(":memory:", db.out(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_free(bytes);
        throw DocumentError(std::string("cannot open it: ") + sqlite3_errmsg(db.get()));
    }
    try {
        // Given over whatever comes of the call: freed with the database.
        if (sqlite3_deserialize(db.get(), "main", bytes, static_cast<sqlite3_int64>(size),
                                static_cast<sqlite3_int64>(size),
                                SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) !=
            SQLITE_OK)
            throw DocumentError(sqlite3_errmsg(db.get()));
        Stmt check(db.get(), "SELECT count(*) FROM sqlite_master WHERE name = 'meta'");
        if (!check.Row() || check.ColInt(0) != 1) throw DocumentError("no format mark");
        CheckTables(db.get());
        Stmt quick(db.get(), "PRAGMA quick_check");
        if (!quick.Row() || quick.ColText(0) != "ok") throw DocumentError("damaged");
    } catch (const DocumentError& e) {
        throw DocumentError(std::string("not a host document, or a damaged one (") + e.what() + ")");
    }
    ReadMeta(db.get(), loaded);
}

// A save replaces no file but a host document this host reads: a file of
// another program under the document's name is the user's, not ours. An
// empty file is a new document.
void CheckReplacedIsDocument(const std::string& target, const rivu::host::ReplacedFile& replaced)
{
    struct stat sb {};
    if (!replaced.exists || (stat(target.c_str(), &sb) == 0 && sb.st_size == 0)) return;
    Db db;
    Loaded marks;
    try {
        OpenDocumentFile(target.c_str(), db, &marks);
    } catch (const std::exception& e) {
        throw DocumentError(std::string(e.what()) + "; it is left as it is");
    }
}

}  // namespace

bool save_document(const char* path, std::string* why)
{
    // A symbolic link stays: the file it points to gets the new content.
    std::string target;
    std::string reason;
    rivu::host::ReplacedFile replaced;
    if (!rivu::host::ResolveDocumentPath(path, &target, &reason) ||
        !rivu::host::CheckReplaceable(target, &replaced, &reason)) {
        if (why) *why = reason;
        return false;
    }
    ConfigureSqlite();
    try {
        CheckReplacedIsDocument(target, replaced);
    } catch (const std::exception& e) {
        if (why) *why = e.what();
        return false;
    }
    std::string temp;
    int fd = rivu::host::MakeSaveTemp(target, replaced, &temp, &reason);
    if (fd < 0) {
        if (why) *why = reason;
        return false;
    }
    Db db;
    try {
        // Built in memory from the empty document and written in one go: no
        // tables made, no journal, no locks, no write per page of the file.
        if (sqlite3_open_v2(":memory:", db.out(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            throw DocumentError(std::string("document: ") + sqlite3_errmsg(db.get()));
        // Room for a small document's rows, so that the database does not
        // grow by copies as they are added.
        const size_t room = std::max<size_t>(rivu::host::kEmptyDocumentSize, kFirstRoom);
        auto* empty = static_cast<unsigned char*>(sqlite3_malloc64(room));
        if (empty == nullptr) throw DocumentError("document: out of memory");
        std::memcpy(empty, rivu::host::kEmptyDocument, rivu::host::kEmptyDocumentSize);
        // Given over whatever comes of the call: freed with the database.
        if (sqlite3_deserialize(db.get(), "main", empty, rivu::host::kEmptyDocumentSize, room,
                                SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) !=
            SQLITE_OK)
            throw DocumentError(std::string("document: ") + sqlite3_errmsg(db.get()));
        Exec(db.get(), "BEGIN");
        WriteAll(db.get());
        Exec(db.get(), "COMMIT");
        sqlite3_int64 size = 0;
        // The database's own memory, not a copy.
        const unsigned char* bytes =
            sqlite3_serialize(db.get(), "main", &size, SQLITE_SERIALIZE_NOCOPY);
        if (bytes == nullptr) throw DocumentError("document: cannot take the document's bytes");
        const int error = WriteFile(fd, bytes, static_cast<size_t>(size));
        db.Close();
        const int closed = close(fd);
        fd = -1;
        if (closed != 0 && error == 0) throw WriteError(target, errno);
        if (error != 0) throw WriteError(target, error);
        if (std::rename(temp.c_str(), target.c_str()) != 0)
            throw DocumentError(std::string("cannot replace ") + target + ": " +
                                std::strerror(errno));
    } catch (const std::exception& e) {
        db.Close();
        if (fd >= 0) close(fd);
        std::remove(temp.c_str());
        if (why) *why = e.what();
        return false;
    }
    return true;
}

bool load_document(const char* path, std::string* why)
{
    ConfigureSqlite();
    Db db;
    Loaded loaded;
    try {
        OpenDocumentFile(path, db, &loaded);
        ReadEntities(db.get(), &loaded);
        ReadSolids(db.get(), &loaded);
        ReadFaceColours(db.get(), &loaded);
        ReadTables(db.get(), &loaded);
    } catch (const rivu::host::ByteError& e) {
        if (why) *why = std::string(path) + ": " + e.what();
        return false;
    } catch (const DocumentError& e) {
        if (why) *why = std::string(path) + ": " + e.what();
        return false;
    }
    try {
        Install(loaded);
    } catch (const DocumentError& e) {
        rivu::host::ClearDocument(host_state());
        if (why) *why = std::string(path) + ": " + e.what();
        return false;
    }
    return true;
}

MFILE* m_fopen_hl(const char* path, const char* mode, const char* extra, const char* caller,
                  char* error)
{
    if (error) *error = 0;
    if (path == nullptr || mode == nullptr) {
        if (error) *error = 1;
        return nullptr;
    }
    const std::string p = path;
    const bool writing = std::strchr(mode, 'w') != nullptr || std::strchr(mode, 'a') != nullptr;
    bool ok;
    if (writing) {
        const size_t slash = p.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : p.substr(0, slash == 0 ? 1 : slash);
        ok = access(folder.c_str(), W_OK) == 0;
    } else {
        ok = access(path, R_OK) == 0;
    }
    if (!ok) {
        if (error) *error = 1;
        return nullptr;
    }
    return new MFILE{p, mode};
}

void m_fclose(MFILE* file)
{
    delete file;
}

int save_db(MFILE* file, int a, char* error, int b, int c)
{
    std::string why;
    const bool ok = file != nullptr && save_document(file->path.c_str(), &why);
    if (!ok) host_state().in().last_error = why;
    if (error) *error = ok ? 0 : 1;
    return ok ? 0 : -1;
}
