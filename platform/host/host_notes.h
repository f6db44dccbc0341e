// Host notes and witness / leader lines.
#pragma once

#include <cstdint>

#include "platform/host/host_records.h"

// Default font attributes: character height 2.5 (0.1 in inches).
void InitNoteFA(note_fa* fa);
// Empty witness and leader block of a note of `lines` text lines.
void InitNoteWL(note_wl* wl, int lines);
// Lays out a note (its text box) in a view at a position in view coordinates.
void calc_note(note_type* note, int16_t view, const double pos[3]);

// One leader as a plug-in describes it.
struct leader_desc {
    int kind;  // 0 polyline, 1 straight leader, 2 arc leader
    int n_pts;
    double pts[4][3];  // view coordinates
    bool arrow;
    double arrow_h;
    double arrow_w;
    double centre[3];
    double radius;
    double sa;
    double sweep;
};

// Fills `e` as a witness / leader entity of `view` (kind 32).
void make_wl_single(ent* e, int16_t view, const leader_desc* d);
