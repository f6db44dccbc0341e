/*
 * Data layouts for draughting styles, with the functions that copy and release them. The records
 * nest into trees: a style points to colours, fonts, selects or tiles, which may hold further
 * records. A void pointer is read through the kind beside it, and an array through its count.
 * Defaults make a new record empty, with null pointers and zero counts, so it can be passed at
 * once to a release or as dst to a copy. Copies take dst first; releases return a pointer of the
 * same type, which callers store back in the field they released.
 */
#pragma once
// Presentation styles of the draughting records: colours, curve fonts,
// symbols, fill and text styles (kinds 801-849 that sit inside styled items),
// with their constructors, copies and releases.

#include <cstdint>

#include "kit/records/st_curve_records.h"

// A number or name with its text (801, 861, and the kind-805 element).
struct St_rec_int_text {
    St_header header;
    int32_t number = 0;
    // Owned by the record: a copy duplicates it and st_free_rec_int_text frees it.
    char* text = nullptr;
};

// An element by kind with a text (807, 809, 823).
struct St_named_element {
    St_header header;
    // Kind of the element, not of the record itself; the copy and the release work with 822 here.
    int32_t kind = 0;
    void* element = nullptr;
    char* text = nullptr;
};

// A copy overwrites all three values, so the 1.0 defaults matter only for a record built from
// scratch.
struct St_kind822 {
    St_header header;
    double values[3] = {1.0, 1.0, 1.0};
};

struct St_colour_record {
    St_header header;
    int32_t kind = 0;  // 805, 809, 822, 823; otherwise the name is the colour
    // Copied and released whatever the kind, so a name may stand beside an element.
    char* name = nullptr;
    void* element = nullptr;
};

// The element of kinds 825 and 827.
struct St_colour_holder {
    St_header header;
    St_colour_record* colour = nullptr;
};

// The name is owned for each kind, but the select only while kind is 830; with another value the
// copy skips it and the release leaves it alone.
struct St_curve_font_holder {
    St_header header;
    char* name = nullptr;
    int32_t kind = 0;             // 830: `select` holds a curve style font select
    St_select* select = nullptr;  // 807 or 829
};

// An entry of kind 829, which holds its patterns by pointer and releases them one by one.
struct St_font_pattern {
    St_header header;
    double length = 1.0;
    double gap = 0.0;
};

struct St_symbol_target {
    St_header header;
    St_kind_select* placement = nullptr;  // axis2 placement select
    double x_scale = 1.0;
    double y_scale = 1.0;
};

// The style of a text record: a kind-862 element or nothing.
struct St_font_holder {
    St_header header;
    // Only 862 makes st_free_font_holder release the element, so the code must be set together
    // with the pointer.
    int32_t kind = 0;
    void* element = nullptr;
};

struct St_kind862 {
    St_header header;
    char* text = nullptr;
    int32_t kind = 0;  // 861
    void* element = nullptr;
};

// A null vector is a normal state: st_copy_kind835 makes this holder even when its source has
// none.
struct St_vector_holder {
    St_header header;
    St_vector* vector = nullptr;
};

// Held by kind 838. The two vectors are separate records, each duplicated and released by itself.
struct St_vector_pair {
    St_header header;
    St_vector* first = nullptr;
    St_vector* second = nullptr;
};

// The tile stores just a pointer, so the type may stay incomplete here.
struct St_kind848;

struct St_tile {
    St_header header;
    St_kind848* record = nullptr;  // kind 849
};

struct St_tile_holder {
    St_header header;
    int32_t kind = 0;  // 836: `tile` is held
    St_tile* tile = nullptr;
};

struct St_kind821 {  // a symbol placed at a target
    St_header header;
    St_select* symbol = nullptr;  // defined symbol select
    St_symbol_target* target = nullptr;
};

struct St_kind829 {
    St_header header;
    char* name = nullptr;
    // Length of patterns. It must change together with the array, because the release relies on
    // it; a copy sets it to 0 when the source array is null.
    int32_t count = 0;
    St_font_pattern** patterns = nullptr;
};

struct St_kind832 {
    St_header header;
    char* name = nullptr;
    int32_t count = 0;
    St_select** fills = nullptr;  // fill style selects
};

struct St_kind833 {
    St_header header;
    char* name = nullptr;
    // Select with an item of kind 825, which is an St_colour_holder, so the colour lies behind
    // both the select and the holder.
    St_select* symbol_style = nullptr;
};

struct St_kind834 {  // curve style
    St_header header;
    char* name = nullptr;
    St_curve_font_holder* font = nullptr;
    double width = 1.0;
    St_colour_record* colour = nullptr;
};

struct St_kind835 {  // hatching
    St_header header;
    St_kind834* curve_style = nullptr;
    St_vector_holder* spacing = nullptr;
    St_coords* first = nullptr;
    St_coords* second = nullptr;
    // The default is pi/4, which is 45 degrees when read as radians.
    double angle = 0.7853981633974483;
};

struct St_kind838 {  // tiles
    St_header header;
    St_vector_pair* vectors = nullptr;
    int32_t count = 0;
    St_tile_holder** tiles = nullptr;
    // A plain value that copies carry over unchanged, as they do scale.
    int32_t word = 0;
    double scale = 1.0;
};

struct St_kind839 {
    St_header header;
    char* name = nullptr;
    St_colour_record* colour = nullptr;
};

struct St_kind841 {
    St_header header;
    char* name = nullptr;
    // Select with an item of kind 827. The copy and the release treat it apart from the element
    // and do not look at kind.
    St_select* character_style = nullptr;
    int32_t kind = 0;  // 867 or 868: only the element is held
    void* element = nullptr;
};

// This header declares a release for the record but no copy.
struct St_kind847 {
    St_header header;
    int32_t count = 0;
    St_curve_entity** curves = nullptr;  // entries may be null
};

struct St_kind867 {
    St_header header;
    char* name = nullptr;
    St_select* character_style = nullptr;
    // An St_kind_select, unlike the character style, and so served by the axis2 placement
    // functions.
    St_kind_select* placement = nullptr;
};

struct St_kind868 {  // text style
    St_header header;
    char* name = nullptr;
    uint8_t flag = 0;
    St_select* character_style = nullptr;
    // A second header held by value. Make such records with st_new_kind868, which initialises it;
    // copy and release also treat it apart from the leading one.
    St_header embedded;
    double values[8] = {};
};

St_kind868* st_new_kind868();

// Both selects are overwritten in place: the old item is released first, so dst has to be
// initialised and distinct from src.
void st_copy_presentation_style_select(St_select* dst, const St_select* src);
void st_copy_fill_style_select(St_select* dst, const St_select* src);

St_select* st_free_defined_symbol_select(St_select* record);
St_select* st_free_symbol_style_select(St_select* record);
St_select* st_free_character_style_select(St_select* record);
St_select* st_free_curve_style_font_select(St_select* record);
St_select* st_free_fill_style_select(St_select* record);
St_select* st_free_presentation_style_select(St_select* record);

St_rec_int_text* st_free_rec_int_text(St_rec_int_text* record);
St_named_element* st_free_kind823(St_named_element* record);
St_colour_record* st_free_colour_record(St_colour_record* record);
St_colour_holder* st_free_colour_holder(St_colour_holder* record);
St_curve_font_holder* st_free_curve_font_holder(St_curve_font_holder* record);
St_symbol_target* st_free_symbol_target(St_symbol_target* record);
St_font_holder* st_free_font_holder(St_font_holder* record);
St_kind862* st_free_kind862(St_kind862* record);
St_vector_holder* st_free_vector_holder(St_vector_holder* record);
St_vector_pair* st_free_vector_pair(St_vector_pair* record);
St_tile_holder* st_free_tile_holder(St_tile_holder* record);
St_tile* st_free_tile(St_tile* record);
St_kind821* st_free_kind821(St_kind821* record);
St_kind829* st_free_kind829(St_kind829* record);
St_kind832* st_free_kind832(St_kind832* record);
St_kind833* st_free_kind833(St_kind833* record);
St_kind834* st_free_kind834(St_kind834* record);
St_kind835* st_free_kind835(St_kind835* record);
St_kind838* st_free_kind838(St_kind838* record);
St_kind839* st_free_kind839(St_kind839* record);
St_kind841* st_free_kind841(St_kind841* record);
St_kind847* st_free_kind847(St_kind847* record);
St_kind867* st_free_kind867(St_kind867* record);
St_kind868* st_free_kind868(St_kind868* record);

void st_copy_rec_int_text(St_rec_int_text* dst, const St_rec_int_text* src);
void st_copy_named_element(St_named_element* dst, const St_named_element* src);
void st_copy_kind822(St_kind822* dst, const St_kind822* src);
void st_copy_colour_holder_record(St_colour_holder* dst, const St_colour_holder* src);
void st_copy_kind829(St_kind829* dst, const St_kind829* src);
void st_copy_kind832(St_kind832* dst, const St_kind832* src);
void st_copy_kind833(St_kind833* dst, const St_kind833* src);
void st_copy_kind835(St_kind835* dst, const St_kind835* src);
void st_copy_kind838(St_kind838* dst, const St_kind838* src);
void st_copy_kind839(St_kind839* dst, const St_kind839* src);
void st_copy_kind841(St_kind841* dst, const St_kind841* src);
void st_copy_kind862(St_kind862* dst, const St_kind862* src);
void st_copy_colour_record(St_colour_record* dst, const St_colour_record* src);
void st_copy_kind834(St_kind834* dst, const St_kind834* src);
void st_copy_kind867(St_kind867* dst, const St_kind867* src);
void st_copy_kind868(St_kind868* dst, const St_kind868* src);
