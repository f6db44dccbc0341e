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

// A note's text drawn as strokes by whoever knows its fonts (the host has
// none of its own): `n_lines` polylines of `n_pts[i]` points each, every
// point x, y, z in the note's view coordinates, one polyline after another.
struct note_strokes {
    int n_lines;
    const int* n_pts;
    const double* pts;
};

// The note's box becomes the extents of the strokes; a note without any
// keeps the box `calc_note` gave it.
void fit_note_box(note_type* note, const note_strokes* strokes);
// Shows the note's text: each polyline of two points or more is stored as a
// straight-segment spline in world coordinates (flagged as note text), with
// the colour and level given. Returns the number of curves stored, -1 when the strokes are not
// a description (negative counts, missing arrays, too many points).
int store_note_strokes(const note_type* note, const note_strokes* strokes, uint8_t color,
                       int32_t level, int blanked);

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
