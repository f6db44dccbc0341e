/*
 * Puts the host's entity functions on top of the database held in the shared host state. Stores go
 * through StoreRecord, and once a surface, spline or note is accepted, the pool arrays its
 * caller's record pointed to are released; the alloc functions hand out such arrays. Both kinds of
 * walk share Walk, and undo rests on one snapshot taken at the outermost start. Refused stores and
 * rewrites leave their reason in last_error, which host_last_error returns.
 */
#include "platform/host/host_db.h"

#include <cstring>

#include "platform/host/host_internals.h"
#include "platform/host/host_pool.h"
#include "platform/host/host_state.h"

// Clears the whole record byte by byte, padding included, which the `ent e{}` of the callers does
// not promise.
void zero_ent(ent& e)
{
    std::memset(static_cast<void*>(&e), 0, sizeof e);
}

namespace rivu::host {

namespace {

// Largest block of the host's table allocator.
constexpr size_t kMaxTableAlloc = size_t{1} << 20;

// Releases the host-given arrays of a stored record and clears them.
template <class T>
void ReleaseIfPooled(T*& p)
{
    // An array that did not come from the pool belongs to the caller and is left alone, pointer
    // and all.
    if (PoolOwns(p)) PoolReleaseField(p);
}

// The type decides which pointers are looked at, so it must not change between alloc_surf_data_ptr
// and the release.
void ReleaseSurfData(surf_type* s)
{
    switch (s->type) {
    case SURF_NURBS:
        ReleaseIfPooled(s->nurbs.knots);
        ReleaseIfPooled(s->nurbs.pts);
        break;
    case SURF_PATCHES:
        ReleaseIfPooled(s->patch.coef);
        break;
    case SURF_RULED:
        ReleaseIfPooled(s->ruled.data);
        break;
    default:
        break;
    }
}

db_list_ent_type* StoreRecord(const ent& e, uint16_t status, uint8_t color, int32_t level,
                              const attributes& attrib)
{
    HostInternals& in = host_state().in();
    std::string why;
    db_list_ent_type* n = in.db.Store(e, status, color, level, attrib, &why);
    // Written only on refusal: a successful store leaves the text of an earlier failure in place,
    // so callers must test the handle, not the text.
    if (n == nullptr) in.last_error = why;
    return n;
}

bool Walk(db_list_ent_type** pos, ent* e, db_list_ent_type** found, uint16_t sel_mask,
          int32_t kind_mask, bool raw)
{
    HostInternals& in = host_state().in();
    // A null position starts from the head. At the end of the walk *found becomes null, while *pos
    // and *e keep their last values.
    const db_list_ent_type* from = *pos ? *pos : in.db.head();
    db_list_ent_type* n = in.db.Next(from, sel_mask, kind_mask, raw);
    if (found) *found = n;
    if (n == nullptr) return false;
    *pos = n;
    if (e) *e = n->rec;
    return true;
}

}  // namespace

}  // namespace rivu::host

using namespace rivu::host;

void store_ent(ent* e, db_list_ent_type** out, uint16_t status, uint8_t color, int32_t level,
               const attributes* attrib, bool* ok)
{
    db_list_ent_type* n =
        StoreRecord(*e, status, color, level, attrib ? *attrib : host_state().main_attrib);
    // Released only after a successful store; when refused, the arrays stay with the caller, who
    // can try again or free them.
    if (n != nullptr && e->kind == ENT_NOTE) ReleaseIfPooled(e->note.text);
    if (n != nullptr && e->kind == ENT_SURFACE) ReleaseSurfData(&e->surf);
    if (out) *out = n;
    if (ok) *ok = n != nullptr;
}

void put_surf_in_db(surf_type* s, uint8_t color, int32_t level, int blanked,
                    db_list_ent_type** out)
{
    ent e{};
    zero_ent(e);
    e.kind = ENT_SURFACE;
    e.surf = *s;
    db_list_ent_type* n =
        StoreRecord(e, blanked ? STATUS_BLANKED : STATUS_VISIBLE, color, level, host_state().main_attrib);
    // The local copy shares its arrays with *s. Releasing through s clears the caller's pointers,
    // so a later free_surf_data_ptr finds nothing to release twice.
    if (n != nullptr) ReleaseSurfData(s);
    if (out) *out = n;
}

// Unlike the surface and spline forms, this releases nothing: the arrays of *nb stay with the
// caller.
void put_nurbs_in_db(nb_type* nb, uint8_t color, int32_t level, const attributes* attrib,
                     int blanked, db_list_ent_type** out)
{
    ent e{};
    zero_ent(e);
    e.kind = ENT_NURBS;
    e.nb = *nb;
    db_list_ent_type* n = StoreRecord(e, blanked ? STATUS_BLANKED : STATUS_VISIBLE, color, level,
                                      attrib ? *attrib : host_state().main_attrib);
    if (out) *out = n;
}

void put_spline_in_db(spline* sp, int n_segs, uint8_t color, int32_t level, int flags, int blanked,
                      db_list_ent_type** out)
{
    ent e{};
    zero_ent(e);
    e.kind = ENT_SPLINE;
    e.sp = *sp;
    // The count passed in overrides the one in the record, in the stored copy only; sp->n_segs
    // keeps its value.
    e.sp.n_segs = static_cast<int16_t>(n_segs);
    db_list_ent_type* n =
        StoreRecord(e, blanked ? STATUS_BLANKED : STATUS_VISIBLE, color, level, host_state().main_attrib);
    if (n != nullptr) ReleaseIfPooled(sp->coef);
    if (out) *out = n;
}

// The type and counts must be filled in first, since the sizes are computed from a probe copy of
// the record. Trimmed surfaces are refused; other types without arrays of their own here succeed
// with nothing allocated.
bool alloc_surf_data_ptr(surf_type* s, int flags)
{
    ent probe{};
    zero_ent(probe);
    probe.kind = ENT_SURFACE;
    probe.surf = *s;
    DataSizes z;
    std::string why;
    if (s->type == SURF_TRIMMED || !ComputeSizes(probe, &z, &why)) {
        host_state().in().last_error = why;
        return false;
    }
    switch (s->type) {
    case SURF_NURBS:
        s->nurbs.knots = PoolDoubles(static_cast<size_t>(z.d0));
        s->nurbs.pts = PoolDoubles(static_cast<size_t>(z.d1));
        return true;
    case SURF_PATCHES:
        s->patch.coef = PoolDoubles(static_cast<size_t>(z.d0));
        return true;
    case SURF_RULED:
        s->ruled.data = PoolRuled();
        return true;
    default:
        return true;
    }
}

bool alloc_spline_data_ptr(spline* sp, int flags)
{
    ent probe{};
    zero_ent(probe);
    probe.kind = ENT_SPLINE;
    probe.sp = *sp;
    DataSizes z;
    if (!ComputeSizes(probe, &z, &host_state().in().last_error)) return false;
    sp->coef = PoolDoubles(static_cast<size_t>(z.d0));
    return true;
}

void free_surf_data_ptr(surf_type* s)
{
    ReleaseSurfData(s);
}

void free_spline_data_ptr(spline* sp)
{
    ReleaseIfPooled(sp->coef);
}

void* mTableAlloc(size_t size, void** handle)
{
    // The limit itself is allowed: 1048576 bytes pass, 1048577 are refused, as is a size of zero.
    if (size == 0 || size > kMaxTableAlloc) {
        if (handle) *handle = nullptr;
        return nullptr;
    }
    char* p = PoolChars(size);
    if (handle) *handle = p;
    return p;
}

void mTableFree(void* p)
{
    rivu::host::PoolRelease(p);
}

int CSurfDataMgr::get_max_n_surf_patches()
{
    return host_state().in().max_n_surf_patches;
}

bool CSurfDataMgr::put_max_n_surf_patches(int n)
{
    // The host's surface data manager holds at most 1 GiB of patches.
    constexpr int kHardLimit = (1 << 30) / 384;
    // The division rounds down to 2796202 patches, so 2796203 is refused and the current limit
    // stays as it was.
    if (n < 0 || n > kHardLimit) return false;
    host_state().in().max_n_surf_patches = n;
    return true;
}

int get_ent_from_eptr(const db_list_ent_type* p, ent* e)
{
    return host_state().in().db.Read(p, e) ? 0 : -1;
}

// Does not report whether the read succeeded; use get_ent_from_eptr where the handle may be no
// entity.
void fill_in_ent(ent* e, const db_list_ent_type* p)
{
    host_state().in().db.Read(p, e);
}

int rewrite_ent(ent* e, int flags)
{
    HostInternals& in = host_state().in();
    return in.db.Rewrite(*e, &in.last_error) ? 0 : -1;
}

int delete_ent(db_list_ent_type* p, int erase, int undoable, int children, int* out, int quiet)
{
    if (out) *out = 0;
    return host_state().in().db.Delete(p) ? 0 : -1;
}

bool get_ent(db_list_ent_type** pos, ent* e, db_list_ent_type** found, uint16_t sel_mask,
             int32_t kind_mask)
{
    return Walk(pos, e, found, sel_mask, kind_mask, false);
}

bool get_raw_ent(db_list_ent_type** pos, ent* e, db_list_ent_type** found, uint16_t sel_mask,
                 int32_t kind_mask)
{
    return Walk(pos, e, found, sel_mask, kind_mask, true);
}

void dbinit()
{
    ClearDocument(host_state());
}

// Changes only the record passed in. On a copy filled by get_ent the stored entity keeps its bits,
// unlike with set_clr_sel_bits.
void sel_bit_turn_on(ent* e, uint16_t bits)
{
    e->sel |= bits;
}

void sel_bit_turn_off(ent* e, uint16_t bits)
{
    e->sel &= static_cast<uint16_t>(~bits);
}

uint64_t db_revision() { return host_state().in().db.revision(); }

void set_clr_sel_bits(uint16_t set_bits, uint16_t clear_bits, int reserved1, int reserved2,
                      int32_t kind_mask, uint16_t sel_mask, int reserved3)
{
    EntityDb& db = host_state().in().db;
    // The loop writes straight into the stored records, not through Rewrite, so the database is
    // told of the change here, once, even if no entity matches.
    db.Touch();
    for (db_list_ent_type* n = db.Next(db.head(), sel_mask, kind_mask, true); n != nullptr;
         n = db.Next(n, sel_mask, kind_mask, true)) {
        // Clearing comes last, so a bit in both masks ends up off: sel 1 with set_bits 6 and
        // clear_bits 2 gives 7, then 5.
        n->rec.sel = static_cast<uint16_t>((n->rec.sel | set_bits) & ~clear_bits);
    }
}

char UndoTransStart()
{
    HostInternals& in = host_state().in();
    // Only the outermost start takes a snapshot; nested ones just raise the depth. After two
    // starts, the first commit lowers the depth to 1 and keeps the snapshot, and the second drops
    // it.
    if (in.undo_depth++ == 0) in.undo = in.db.Snapshot();
    return 1;
}

void UndoTransCommit()
{
    HostInternals& in = host_state().in();
    if (in.undo_depth == 0) return;
    if (--in.undo_depth == 0) in.undo.reset();
}

// Ends all nested levels at once and goes back to the outermost start, even if inner levels were
// committed. Commits still to come from outer callers then find depth 0 and do nothing.
void UndoTransTerminate()
{
    HostInternals& in = host_state().in();
    if (in.undo_depth == 0) return;
    in.undo_depth = 0;
    if (in.undo) in.db.Restore(*in.undo);
    in.undo.reset();
}

// Refers to the live text, which a later refusal overwrites; copy it to keep it.
const std::string& host_last_error()
{
    return host_state().in().last_error;
}
