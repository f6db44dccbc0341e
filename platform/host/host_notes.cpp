/*
 * Fills note and leader records and turns a note's drawn text into stored curves. A note first
 * gets an estimated text box from calc_note; when strokes are at hand, fit_note_box replaces it
 * with their true extents and store_note_strokes stores them as splines. Both check the strokes
 * through StrokePointCount before reading a point. The note's view must be set before its strokes
 * are stored, since it decides how they are turned into world coordinates.
 */
#include "platform/host/host_notes.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/host/host_app.h"
#include "platform/host/host_db.h"
#include "platform/host/host_views.h"

namespace {

// A spline holds at most this many segments.
constexpr int kMaxStrokePoints = std::numeric_limits<int16_t>::max();

// Total points of well-formed strokes, else -1.
long long StrokePointCount(const note_strokes* s)
{
    if (s == nullptr || s->n_lines < 0) return -1;
    if (s->n_lines > 0 && (s->n_pts == nullptr || s->pts == nullptr)) return -1;
    // Wider than int: many lines of up to 32767 points each would overflow 32 bits.
    long long total = 0;
    for (int i = 0; i < s->n_lines; ++i) {
        if (s->n_pts[i] < 0 || s->n_pts[i] > kMaxStrokePoints) return -1;
        total += s->n_pts[i];
    }
    return total;
}

}  // namespace

void InitNoteFA(note_fa* fa)
{
    std::memset(fa, 0, sizeof *fa);
    fa->height = IsMetric() ? 2.5 : 0.1;
    fa->width_ratio = 1.0;
    fa->font = 1;
}

void InitNoteWL(note_wl* wl, int lines)
{
    // A zero count means no leaders, whatever the number of lines.
    std::memset(wl, 0, sizeof *wl);
}

void calc_note(note_type* note, int16_t view, const double pos[3])
{
    note->view = view;
    std::copy(pos, pos + 3, note->pos);
    // Text box: one row per line, characters 0.8 of the height wide.
    int lines = 1, longest = 0, current = 0;
    // Counts bytes, not characters. "AB\nCDE" at height 2.5 and ratio 1 gives 2 lines and a
    // longest of 3: the width is 3 x 2.5 x 0.8 = 6, and the box runs from 3.75 below the position
    // to 2.5 above it.
    for (const char* c = note->text; c != nullptr && *c != 0; ++c) {
        if (*c == '\n') {
            ++lines;
            current = 0;
        } else {
            longest = std::max(longest, ++current);
        }
    }
    const double h = note->fa.height > 0 ? note->fa.height : 1.0;
    const double w = longest * h * 0.8 * (note->fa.width_ratio > 0 ? note->fa.width_ratio : 1.0);
    note->box[0] = pos[0];
    note->box[1] = pos[1] - (lines - 1) * h * 1.5;
    note->box[2] = pos[0] + w;
    note->box[3] = pos[1] + h;
}

void fit_note_box(note_type* note, const note_strokes* strokes)
{
    const long long total = StrokePointCount(strokes);
    // Must come before the box is started from the first point, which does not exist when the
    // total is 0.
    if (note == nullptr || total <= 0) return;
    double box[4] = {strokes->pts[0], strokes->pts[1], strokes->pts[0], strokes->pts[1]};
    for (long long i = 0; i < total; ++i) {
        const double* p = strokes->pts + 3 * i;
        box[0] = std::min(box[0], p[0]);
        box[1] = std::min(box[1], p[1]);
        box[2] = std::max(box[2], p[0]);
        box[3] = std::max(box[3], p[1]);
    }
    std::copy(box, box + 4, note->box);
}

int store_note_strokes(const note_type* note, const note_strokes* strokes, uint8_t color,
                       int32_t level, int blanked)
{
    if (note == nullptr || StrokePointCount(strokes) < 0) return -1;
    int stored = 0;
    const double* p = strokes->pts;
    std::vector<double> world;
    std::vector<double> coef;
    // The step moves p past the stroke just handled, before i goes up, so strokes skipped by
    // continue are passed over too.
    for (int i = 0; i < strokes->n_lines; p += 3 * strokes->n_pts[i], ++i) {
        const int n = strokes->n_pts[i];
        if (n < 2) continue;
        world.resize(3 * static_cast<size_t>(n));
        // An unknown view leaves the points as they are, as in the top view.
        for (int k = 0; k < n; ++k) view_to_world(p + 3 * k, note->view, &world[3 * k]);
        // Each segment: its start point and the step to its end.
        coef.clear();
        for (int k = 0; k + 1 < n; ++k) {
            const double* a = &world[3 * k];
            coef.insert(coef.end(), a, a + 3);
            // From (1, 1, 0) to (5, 3, 0) the segment holds 1, 1, 0, 4, 2, 0: the coefficients of
            // powers 0 and 1.
            for (int d = 0; d < 3; ++d) coef.push_back(a[3 + d] - a[d]);
        }
        ent e{};
        zero_ent(e);
        e.kind = ENT_SPLINE;
        e.sp.t0 = 0.0;
        e.sp.t1 = n - 1;
        // Fits 16 bits, as StrokePointCount refused strokes of more than 32767 points.
        e.sp.n_segs = static_cast<int16_t>(n - 1);
        e.sp.order = 2;
        e.sp.dim = 3;
        e.sp.flag = SPLINE_FLAG_NOTE_TEXT;
        // Borrowed from a local vector that the next stroke refills, so the record is good only
        // for the store_ent call below.
        e.sp.coef = coef.data();
        bool ok = false;
        store_ent(&e, nullptr, blanked ? STATUS_BLANKED : STATUS_VISIBLE, color, level, nullptr, &ok);
        if (ok) ++stored;
    }
    return stored;
}

void make_wl_single(ent* e, int16_t view, const leader_desc* d)
{
    zero_ent(*e);
    e->kind = ENT_LEADER;
    leader_type& wl = e->wl;
    wl.view = view;
    wl.kind = static_cast<int8_t>(d->kind);
    wl.arrow = d->arrow ? 1 : 0;
    wl.arrow_h = d->arrow_h;
    wl.arrow_w = d->arrow_w;
    // The record has room for four points; a larger count is cut and a negative one becomes 0.
    wl.n_pts = static_cast<int16_t>(std::clamp(d->n_pts, 0, 4));
    for (int i = 0; i < wl.n_pts; ++i) std::copy(d->pts[i], d->pts[i] + 3, wl.pts[i]);
    std::copy(d->centre, d->centre + 3, wl.centre);
    wl.radius = d->radius;
    wl.sa = d->sa;
    wl.sweep = d->sweep;
}
