#pragma once
// Drawing-level records: the annotation set data (900, 901), the kind-902
// tables, kind 910 and the views of kind 911.

#include <cstdint>

#include "kit/records/st_surface_records.h"

// An entry of the kind-900 entry set (no header).
struct St_kind900_entry {
    char* text1 = nullptr;
    char* text2 = nullptr;
    int32_t word = 0;
    char* text3 = nullptr;
};

struct St_kind900_entry_set {
    int32_t word = 0;
    St_kind900_entry* entries[3] = {};
};

// Annotation set data: a plain record without the common header.
struct St_kind900 {
    uint8_t flag = 0;
    int32_t value1 = 0;
    char* text1 = nullptr;
    int32_t count = 0;
    St_kind_select** items = nullptr;  // geometric set selects
    St_transformation* transformation = nullptr;
    int32_t value2 = 0;
    char* text2 = nullptr;
    int32_t value3 = 0;
    char* text3 = nullptr;
    St_kind900_entry_set* entry_set = nullptr;
    int32_t value4 = 9;
    int32_t value5 = -1;
    int32_t block_count = 0;
    void** blocks = nullptr;
    uint8_t flag2 = 1;
    double scale = 1.0;
};

// The format record of a text block (plain): its values are the two sizes
// (0, 1), the angle (2), three further lengths (3 to 5) and a spare (6);
// the direction is the block's writing direction.
struct St_kind901 {  // plain
    int32_t value1 = 0;
    int32_t value2 = 12;
    char* text1 = nullptr;
    char* text2 = nullptr;
    double values[7] = {};
    int32_t word = 0;
    char* text3 = nullptr;
    char* text4 = nullptr;
    double direction[3] = {};
    int32_t words[3] = {};
};

// One entry of the kind-902 entry array (held inline in the array): the
// second, fourth, fifth and sixth values are lengths.
struct St_kind902_entry {
    char* text1 = nullptr;
    char* text2 = nullptr;
    double values[6] = {};
    double extra[2] = {};
};

// A point list of a text block: count points of three doubles, and the
// reference point (x, y) of the list.
struct St_kind902_item {  // plain
    int32_t word = 0;
    int32_t count = 0;
    double* points = nullptr;
    char* text = nullptr;
    double reference[2] = {};
};

// A text block: its format record, position and own angle, the table of
// entries and the point lists.
struct St_kind902 {
    St_header header;
    St_kind901* record = nullptr;
    double position[3] = {};
    double angle = 0.0;
    int32_t entry_count = 0;
    int32_t words2[7] = {};
    St_kind902_entry* entries = nullptr;  // entry_count entries
    int32_t item_count = 0;
    St_kind902_item** items = nullptr;
    int32_t words3[3] = {};
};

struct St_kind910 {
    St_header header;
    int32_t word = 0;
    int32_t words1[6] = {};
    double scale = 1.0;
    double value = 0.0;
    int32_t words2[5] = {};
    uint8_t flag = 0;
};

struct St_view_detail {
    St_header header;
    St_coords* first = nullptr;
    St_cartesian_point* point1 = nullptr;
    St_cartesian_point* point2 = nullptr;
    St_coords* second = nullptr;
    St_plane* planes[6] = {};
    int32_t words[8] = {};
    St_coords* third = nullptr;
};

struct St_view_record {
    St_header header;
    int32_t word = 0;
    St_plane* planes[6] = {};
    int32_t words[5] = {};
    St_transformation* transformation1 = nullptr;
    St_transformation* transformation2 = nullptr;
    int32_t count = 0;
    St_kind_select** members = nullptr;
    St_view_detail* detail = nullptr;
};

struct St_kind911 {
    St_header header;
    int32_t count = 0;
    St_view_record** views = nullptr;
    St_coords** coords = nullptr;  // one per view
    int32_t member_count = 0;
    St_kind_select** members = nullptr;
};

St_kind900* st_new_kind900();
St_kind901* st_new_kind901();
St_kind902* st_new_kind902();
St_kind902_entry* st_new_kind902_entry();

St_kind900* st_free_kind900(St_kind900* record);
St_kind900_entry_set* st_free_kind900_entry_set(St_kind900_entry_set* set);
St_kind900_entry* st_free_kind900_entry(St_kind900_entry* entry);
St_kind901* st_free_kind901(St_kind901* record);
void st_clear_kind902_entry(St_kind902_entry* entry);
St_kind902_item* st_free_kind902_item(St_kind902_item* item);
St_kind902* st_free_kind902(St_kind902* record);
St_kind910* st_free_kind910(St_kind910* record);
St_view_detail* st_free_view_detail(St_view_detail* record);
St_view_record* st_free_view_record(St_view_record* record);
St_kind911* st_free_kind911(St_kind911* record);
void* st_free_block(void* block);
