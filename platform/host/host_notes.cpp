#include "platform/host/host_notes.h"

#include <algorithm>
#include <cstring>

#include "platform/host/host_app.h"
#include "platform/host/host_db.h"

void InitNoteFA(note_fa* fa)
{
    std::memset(fa, 0, sizeof *fa);
    fa->height = IsMetric() ? 2.5 : 0.1;
    fa->width_ratio = 1.0;
    fa->font = 1;
}

void InitNoteWL(note_wl* wl, int lines)
{
    std::memset(wl, 0, sizeof *wl);
}

void calc_note(note_type* note, int16_t view, const double pos[3])
{
    note->view = view;
    std::copy(pos, pos + 3, note->pos);
    // Text box: one row per line, characters 0.8 of the height wide.
    int lines = 1, longest = 0, current = 0;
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
    wl.n_pts = static_cast<int16_t>(std::clamp(d->n_pts, 0, 4));
    for (int i = 0; i < wl.n_pts; ++i) std::copy(d->pts[i], d->pts[i] + 3, wl.pts[i]);
    std::copy(d->centre, d->centre + 3, wl.centre);
    wl.radius = d->radius;
    wl.sa = d->sa;
    wl.sweep = d->sweep;
}
