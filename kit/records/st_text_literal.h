#pragma once
// Builders and readers of the draughting trees the annotation and drawing
// readers fill from plain values: text literals and symbols with a leader.

#include <cstddef>
#include <cstdint>

#include "kit/records/st_draughting_records.h"

struct St_text_literal_values {
    const char* text = nullptr;
    double height = 0.0;
    double width = 0.0;
    int32_t font = 0;
    double angle1 = 0.0;
    double angle2 = 0.0;
    int32_t second_style_mode = 0;  // 0 none; 1 along x; other along y
    int32_t vertical = 0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    int32_t colour = 0;
};

// Builds the kind-844 tree of a text literal and stores its select in *result
// (a select already there is released first).
void st_build_text_literal(St_select** result, const char* text, double height, double width,
                           int32_t font, double angle1, double angle2, int32_t secondStyleMode,
                           int32_t vertical, double x, double y, double z, int32_t colour);

// Reads the values back; every out pointer may be null. The text goes into a
// buffer of textSize bytes, cut to fit and terminated. Nothing happens for a
// select of another kind; missing parts of the tree leave their outputs alone.
void st_get_text_literal(const St_select* select, char* text, std::size_t textSize, double* height,
                         double* width, int32_t* font, double* angle1, double* angle2,
                         int32_t* secondStyleDirection, int32_t* vertical, double* x, double* y,
                         double* z, int32_t* colour);

// Fills a new kind-816 record with a symbol (kind 821) and a leader: a
// polyline through (x, y, z) and the pointCount points (xs, ys, z2) when the
// radius is 0, else an arc of that radius from (x, y, z) to (xs[0], ys[0], z).
void st_build_annotation_text(St_kind816* record, double xScale, double yScale, double x, double y,
                              double z, double radius, int32_t pointCount, int32_t symbol,
                              const double* xs, const double* ys, double z2);

// Copy of a kind-816 record; one built by st_build_annotation_text is rebuilt
// from its values with a curve style from the destination's header, any other
// is copied part by part.
void st_copy_kind816(St_kind816* dst, const St_kind816* src);

// The decimal text of a number in a block of at least minSize bytes, larger
// when the number needs it.
char* st_sized_number_text(int32_t value, std::size_t minSize);
