#pragma once
// The process-wide name table, the per-document model tables record and the
// point-sample list of the approximation algorithms.

#include <cstdint>

#include "kit/records/st_base_records.h"

// Turns a text into a stable id: the n-th distinct text (from 0) gets
// -(n + 1). 0, or -1 for a null text (id is then 1).
int st_intern_string(const char* text, int32_t* id);
// Entries the table can hold before it grows (by 10 at a time).
int32_t st_intern_capacity();

struct St_block_list {
    int32_t count = 0;
    void** blocks = nullptr;
};

struct St_model_subtable_values {
    St_header header;
    double values[7] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
};

struct St_model_subtable {
    St_header header;
    St_model_subtable_values* values = nullptr;
    int32_t first = 0;
    int32_t second = 0;
};

struct St_model_tables {
    St_block_list list1;
    void* blocks1[3] = {};
    St_block_list list2;
    St_block_list list3;
    void* blocks2[3] = {};
    St_block_list list4;
    St_model_subtable* table_a = nullptr;
    St_model_subtable* table_b = nullptr;
    double scale1 = 1.0;
    double scale2 = 1.0;
    char texts100[7][100] = {};
    char text5[5] = "2";
    char unit[15] = "MM";
    char texts50[5][50] = {};
    char short_texts[2][16] = {};
    double values[2] = {};
};

St_model_tables* st_new_model_tables();
void st_free_model_tables(St_model_tables** record);
// The current document's tables (kit_current_document), made current when
// there are none and make is set; null otherwise.
St_model_tables* st_current_model_tables(bool make);
// Frees the current document's tables, if any; none is current after.
void st_free_current_model_tables();
St_model_subtable* st_free_model_subtable(St_model_subtable* record);

struct St_point_samples {
    int32_t spare = 0;
    int32_t dimension = 0;
    int32_t count = 0;
    St_coords** points = nullptr;           // count + 2 slots
    St_cartesian_point** values = nullptr;  // count + 2 slots
};

St_point_samples* st_new_point_samples(int32_t dimension, int32_t count, bool fill);
St_point_samples* st_free_point_samples(St_point_samples* list);
