// A host note's text drawn in the kit's stroke fonts, for the host to show
// as curves (the host has no fonts of its own).
#pragma once

#include <vector>

#include "platform/host/host_notes.h"
#include "platform/host/host_records.h"

struct McNoteStrokes {
    std::vector<int> counts;     // points of each polyline
    std::vector<double> points;  // x, y, z in the note's view coordinates
    int borrowed = 0;            // characters set with the Latin shapes of another font
    int boxed = 0;               // characters without a shape, drawn as boxes

    note_strokes View() const
    {
        return {static_cast<int>(counts.size()), counts.data(), points.data()};
    }
};

// The stroke font of a note's font number: 1 to 16 in the order of the
// kit's font registry (1 "GOTH"); any other number sets in "GOTH".
const char* mc_NoteFontName(int font);

// Every line of the note's text (lines split at '\n', each 1.5 heights
// below the one before) at the note's position, the baseline's start for
// justification 0, its middle for 1 and its end for 2, turned by the
// note's angle.
McNoteStrokes mc_DrawNoteText(const note_type& note);
