// Entities, visibility, identifiers, levels, undo, selection and lengths.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/host/host_app.h"
#include "platform/host/host_db.h"
#include "platform/host/host_eval.h"
#include "platform/host/host_levels.h"
#include "platform/host/host_notes.h"
#include "platform/host/host_solids.h"
#include "platform/host/host_state.h"
#include "platform/host/host_vectors.h"
#include "platform/host/host_views.h"
#include "plugin/shell/mc_note_strokes.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/mc_tools_state.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The shared last step of the creation functions. The host's success flag decides, not the
// pointer: without it the result is null.
db_list_ent_type* Store(ent& e, bool hidden, char color, int level)
{
    HostState& h = host_state();
    db_list_ent_type* out = nullptr;
    bool ok = false;
    store_ent(&e, &out, hidden ? STATUS_BLANKED : STATUS_VISIBLE, static_cast<uint8_t>(color),
              level, &h.main_attrib, &ok);
    return ok ? out : nullptr;
}

ent Zeroed(int32_t kind)
{
    ent e;
    zero_ent(e);
    e.kind = kind;
    return e;
}

}  // namespace

db_list_ent_type* mc_CreatePoint(const double p[3], char color, int level, bool hidden)
{
    ent e = Zeroed(ENT_POINT);
    std::copy(p, p + 3, e.pt.x);
    return Store(e, hidden, color, level == -1 ? host_state().main_level : level);
}

db_list_ent_type* mc_CreateLine(const double a[3], const double b[3], char color, int level,
                                bool hidden)
{
    const double d = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                               (b[2] - a[2]) * (b[2] - a[2]));
    // Written as a negated comparison so that a distance that is not a number is refused too; one
    // exactly at the tolerance is accepted.
    if (!(d >= host_state().tol)) return nullptr;
    ent e = Zeroed(ENT_LINE);
    std::copy(a, a + 3, e.ln.p1);
    std::copy(b, b + 3, e.ln.p2);
    return Store(e, hidden, color, level == -1 ? host_state().main_level : level);
}

db_list_ent_type* mc_CreateCircle(const double centre[3], const double normal[3], double radius,
                                  char color, int level, bool hidden)
{
    int16_t view = 0;
    bool found = false;
    find_view_k(normal, &view, 1, &found);
    if (!found) return nullptr;
    ent e = Zeroed(ENT_ARC);
    e.arc.view = view;
    // The arc record refers to a view, so the world centre is converted to that view's
    // coordinates.
    world_to_view(centre, view, e.arc.c);
    e.arc.r = radius;
    e.arc.sa = 0.0;
    e.arc.sweep = kTwoPi;
    // The end points are evaluated from the arc itself, so view, centre, radius and angles must be
    // set before this.
    eval_curve(&e, 0.0, 0, e.arc.ep1);
    eval_curve(&e, 1.0, 0, e.arc.ep2);
    return Store(e, hidden, color, level);
}

bool mc_3PtsToCircle(const double p1[3], const double p2[3], const double p3[3], double centre[3],
                     double normal[3], double* radius)
{
    double a[3], b[3];
    for (int i = 0; i < 3; ++i) {
        a[i] = p1[i] - p2[i];
        b[i] = p3[i] - p2[i];
    }
    // With p2 as origin, the centre is alpha * a + beta * b, at equal distance from the three
    // points. For p1 (1,0,0), p2 (0,0,0), p3 (0,1,0): t = 0, u = v = 1, d = 2, so alpha = beta =
    // 0.5 and the centre is (0.5, 0.5, 0), the radius about 0.707.
    const double t = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const double u = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
    const double v = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
    const double d = 2 * (u * v - t * t);
    // Collinear or coincident points have no circle: D vanishes against the
    // size of the points' spread.
    if (!(std::fabs(d) > 1e-12 * u * v) || !std::isfinite(d)) return false;
    const double alpha = (u - t) * v / d;
    const double beta = u * (v - t) / d;
    double ra[3], rb[3], r[3];
    for (int i = 0; i < 3; ++i) {
        ra[i] = alpha * a[i];
        rb[i] = beta * b[i];
        r[i] = ra[i] + rb[i];
    }
    for (int i = 0; i < 3; ++i) centre[i] = p2[i] + r[i];
    *radius = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    v_normal_3d(rb, ra, normal);
    return true;
}

int mc_CreateNote(const char* text, const double pos[3], short view, int color, int level,
                  int visible, double height)
{
    if (text == nullptr) return -1;
    const size_t size = std::strlen(text) + 1;
    void* handle = nullptr;
    // The text is copied, terminator included, into memory from the host's allocator; the note
    // record points at this copy, not at the caller's string.
    char* copy = static_cast<char*>(mTableAlloc(size, &handle));
    if (copy == nullptr) return -1;
    std::memcpy(copy, text, size);
    ent e = Zeroed(ENT_NOTE);
    e.note.text = copy;
    InitNoteFA(&e.note.fa);
    InitNoteWL(&e.note.wl, 1);
    // A height of 0 keeps what InitNoteFA set.
    if (height != 0) e.note.fa.height = height;
    calc_note(&e.note, view, pos);
    // The host shows a note's text only as the curves drawn here.
    const McNoteStrokes strokes = mc_DrawNoteText(e.note);
    const note_strokes view_strokes = strokes.View();
    fit_note_box(&e.note, &view_strokes);
    // visible has the opposite sense of Store's hidden. The box is fitted before this so that the
    // stored record includes it.
    db_list_ent_type* stored = Store(e, visible == 0, static_cast<char>(color), level);
    if (stored == nullptr) {
        // No stored note refers to the copy, so it is released here; after a successful store it
        // must stay, as the note uses it.
        mTableFree(copy);
        return -1;
    }
    // The record is read back so that the strokes go with the note as the database holds it, with
    // its stored colour and level.
    ent note;
    get_ent_from_eptr(stored, &note);
    store_note_strokes(&note.note, &view_strokes, note.color, note.level, visible == 0);
    // Added only once the note is stored, so a refused note does not count.
    mc_tools_state().note_boxed_chars += strokes.boxed;
    return 0;
}

// Changes both status bits together, leaving exactly one of them set. Only the record in memory
// changes: the caller must rewrite it, as mc_UpdateSolidInfos does.
void mc_UpdateEntityVisibility(ent* e, char hidden)
{
    if (hidden) {
        e->status = static_cast<uint16_t>((e->status & ~STATUS_VISIBLE) | STATUS_BLANKED);
    } else {
        e->status = static_cast<uint16_t>((e->status & ~STATUS_BLANKED) | STATUS_VISIBLE);
    }
}

void mc_ChangeEntityScreenVisibility(ent* e, bool show)
{
    if (show) {
        if (e->screen_marker != nullptr) {
            *e->screen_marker = 0;
            e->status |= STATUS_ON_SCREEN;
            rewrite_ent(e, 0);
        }
        draw_ent(e, e->color);
    } else {
        // The marker runs opposite to the status bit: 1 for hidden, 0 for shown.
        if (e->screen_marker != nullptr) *e->screen_marker = 1;
        e->status &= static_cast<uint16_t>(~STATUS_ON_SCREEN);
        rewrite_ent(e, 0);
    }
}

bool mc_GetEntityScreenVisibility(const ent* e)
{
    return (e->status & STATUS_ON_SCREEN) != 0;
}

int mc_GetEntityId(const db_list_ent_type* p)
{
    ent e;
    // A non-zero result means the record could not be read, reported as -1.
    if (get_ent_from_eptr(p, &e) != 0) return -1;
    return e.persistent_id;
}

// Rebuilds the shared index of id and entity pairs, sorted by id for the binary search in
// mc_FindEntityById. The raw cursor takes in entities that are part of others. The sort is stable,
// so among equal ids the first in database order is found.
void mc_RebuildEntityIdIndex()
{
    auto& index = mc_tools_state().entity_index;
    index.clear();
    CEntityCursor cursor(SEL_ALIVE, ALL_ENTITY_KINDS);
    ent e;
    while (cursor.NextRaw(&e)) index.push_back({e.persistent_id, cursor.current()});
    std::stable_sort(index.begin(), index.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

db_list_ent_type* mc_FindEntityById(int id, bool no_retry)
{
    const auto& index = mc_tools_state().entity_index;
    auto it = std::lower_bound(index.begin(), index.end(), id,
                               [](const auto& a, int v) { return a.first < v; });
    // The index may be older than the database, so the id is read again from the entity before the
    // entry is used.
    if (it != index.end() && it->first == id && mc_GetEntityId(it->second) == id) return it->second;
    if (no_retry) return nullptr;
    // One rebuild, then a second search with no_retry set, so the recursion stops there. An id
    // that does not exist therefore costs a full walk of the database.
    mc_RebuildEntityIdIndex();
    return mc_FindEntityById(id, true);
}

void mc_SetLevelVisible(int level, char visible)
{
    set_level_visible(level, visible != 0);
}

int mc_FindNextEmptyLevel(int first)
{
    std::vector<bool> used(512, false);
    CEntityCursor cursor(SEL_ALIVE, ALL_ENTITY_KINDS);
    ent e;
    while (cursor.NextRaw(&e)) {
        if (e.level < 0) continue;
        const size_t level = static_cast<size_t>(e.level);
        // Growing by two keeps a free slot above the level: level 600 makes the table 602 long,
        // with 601 unused.
        if (level >= used.size()) used.resize(level + 2, false);
        used[level] = true;
    }
    if (first < 0) first = 0;
    for (size_t l = static_cast<size_t>(first); l < used.size(); ++l)
        if (!used[l]) return static_cast<int>(l);
    // No unused level in the table from first up: the host's current level is returned, which may
    // hold entities.
    return host_state().main_level;
}

bool mc_IsDataBaseEmpty()
{
    CEntityCursor cursor(SEL_ALIVE, ALL_ENTITY_KINDS);
    return !cursor.NextRaw();
}

void mc_UpdateSolidInfos(db_list_ent_type* solid, unsigned char color, int level, bool hidden,
                         const char* name)
{
    ent e;
    if (get_ent_from_eptr(solid, &e) != 0) return;
    e.color = color;
    e.level = level;
    mc_UpdateEntityVisibility(&e, hidden ? 1 : 0);
    // A null or empty name leaves the solid's name alone, and entities of other kinds are not
    // renamed.
    const bool rename = name != nullptr && name[0] != 0 && e.kind == ENT_SOLID;
    if (rename) {
        // The field is cleared first and the copy stops one byte short, so the name stays
        // terminated when cut and nothing of a longer old name remains.
        std::memset(e.sld.name, 0, sizeof e.sld.name);
        std::strncpy(e.sld.name, name, sizeof e.sld.name - 1);
    }
    rewrite_ent(&e, 0);
    // The refresh gets the entity's pointer, not the changed record, so it comes after the
    // rewrite.
    if (rename) sld_refresh_solid_tree_item(solid);
}

char mc_UndoTransStart()
{
    return UndoTransStart();
}

void mc_UndoTransCommit()
{
    UndoTransCommit();
}

void mc_UndoTransTerminate()
{
    UndoTransTerminate();
}

void mc_GetKnotsDomain(double* start, double* end, const double* knots, int count, int order)
{
    // Too few knots for the order leave start and end untouched, so the caller should set them
    // beforehand. For 0 0 0 1 2 2 2 with order 3, the domain runs from knots[2] = 0 to knots[4] =
    // 2.
    if (knots == nullptr || order < 1 || count < 2 * order) return;
    *start = knots[order - 1];
    *end = knots[count - order];
}

void mc_GetUniformKnots(std::vector<double>& knots, int* count, int order, int n)
{
    // Clamped and uniform: k zeros, 1 .. n - k, then k times n - k + 1, so
    // that every span has the same length.
    if (order < 1 || n < order) {
        if (count) *count = 0;
        return;
    }
    // Order 3 with 5 control points appends 0 0 0 1 2 3 3 3. count receives 8, the knots added
    // here, not the vector's size if it already held some.
    for (int i = 0; i < order; ++i) knots.push_back(0.0);
    for (int i = 1; i <= n - order; ++i) knots.push_back(i);
    for (int i = 0; i < order; ++i) knots.push_back(n - order + 1);
    if (count) *count = order + n;
}

void mc_ClearSelection()
{
    CEntityCursor cursor(SEL_SELECTED, ALL_ENTITY_KINDS);
    ent e;
    while (cursor.Next(&e)) {
        // Next fills a copy of the record, so the cleared bit reaches the database only through
        // the rewrite.
        sel_bit_turn_off(&e, SEL_SELECTED);
        rewrite_ent(&e, 0);
    }
}

// Appends to out without emptying it first.
void mc_GetSelection(std::vector<db_list_ent_type*>& out)
{
    CEntityCursor cursor(SEL_SELECTED, ALL_ENTITY_KINDS);
    while (cursor.Next()) out.push_back(cursor.current());
}

CEntityCursor::CEntityCursor(uint16_t sel_mask, int32_t kind_mask)
    : sel_mask_(sel_mask), kind_mask_(kind_mask)
{
    Reset();
}

// Starts the walk again at the head of the database. pos_ is where the host's next call goes on,
// current_ the entity last delivered, null until then.
void CEntityCursor::Reset()
{
    pos_ = host_state().db_start;
    current_ = nullptr;
}

bool CEntityCursor::Next(ent* e)
{
    // The host call needs a record to fill, so a local one stands in when the caller wants none.
    ent scratch;
    return get_ent(&pos_, e ? e : &scratch, &current_, sel_mask_, kind_mask_);
}

bool CEntityCursor::NextRaw(ent* e)
{
    ent scratch;
    return get_raw_ent(&pos_, e ? e : &scratch, &current_, sel_mask_, kind_mask_);
}

double CLengthMM::GetHostUnits() const
{
    return IsMetric() ? mm_ : mm_ / 25.4;
}

void CLengthMM::SetHostUnits(double value)
{
    mm_ = IsMetric() ? value : value * 25.4;
}
