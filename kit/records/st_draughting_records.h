#pragma once
// Styled items, callouts, text literals, drawing replicas and the kinds that
// group them (800-893): layouts, copies and releases.

#include <cstdint>

#include "kit/records/st_draughting_styles.h"
#include "kit/records/st_surface_records.h"

// A style assignment: the presentation style selects of one item.
struct St_style_assignment {
    St_header header;
    int32_t count = 0;
    St_select** styles = nullptr;
};

struct St_kind800 {
    St_header header;
    char* text = nullptr;
    char* second_text = nullptr;
};

// 811, 812, 813, 844, 845: a representation item with its styles.
struct St_styled_item {
    St_header header;
    int32_t style_count = 0;
    St_style_assignment** assignments = nullptr;
    St_kind_select* item = nullptr;  // representation item
};

struct St_kind848 {  // 848, 849: an element by kind, else a style list
    St_header header;
    int32_t kind = 0;
    void* element = nullptr;
    int32_t style_count = 0;
    St_style_assignment** assignments = nullptr;
    St_kind_select* item = nullptr;
};

struct St_kind816 {  // 816, and 817 with its leading word
    St_header header;
    int32_t word = 0;
    St_kind848* record = nullptr;
    int32_t style_count = 0;
    St_style_assignment** assignments = nullptr;
    St_kind_select* item = nullptr;
};

struct St_kind818 {
    St_header header;
    int32_t kind = 0;  // 816 or 817: only the element is held
    void* element = nullptr;
    St_kind848* record = nullptr;
    int32_t style_count = 0;
    St_style_assignment** assignments = nullptr;
    St_kind_select* item = nullptr;
};

struct St_kind846 {
    St_header header;
    St_coords* location = nullptr;
    int32_t style_count = 0;
    St_style_assignment** assignments = nullptr;
    St_kind_select* item = nullptr;
};

struct St_kind851 {
    St_header header;
    int32_t kind = 0;
    void* item = nullptr;
};

// 852, 853, 855, 857: callout element selects; 854, 856 add a location.
struct St_element_list {
    St_header header;
    int32_t count = 0;
    St_select** elements = nullptr;  // 852 and 855 keep null entries
    St_coords* location = nullptr;
};

struct St_kind864 {  // a text with its placement and font
    St_header header;
    char* text = nullptr;
    St_kind_select* position = nullptr;  // axis2 placement select
    char16_t* second_text = nullptr;     // one block, copied and freed alike
    int32_t word = 0;
    St_font_holder* style = nullptr;
    int32_t word2 = 0;
    int32_t value = 0;
};

struct St_kind866 {
    St_header header;
    int32_t count = 0;
    St_select** items = nullptr;  // text or character selects
    int32_t first = 0;
    int32_t second = 0;
    St_curve_entity* curve = nullptr;
};

struct St_drawing_replica {  // 869
    St_header header;
    St_transformation* transformation = nullptr;
    int32_t kind = 0;
    void* item = nullptr;
};

struct St_kind870 {
    St_header header;
    St_kind866* text = nullptr;
    int32_t record_count = 0;
    St_kind816** records = nullptr;
    int32_t member_count = 0;
    St_kind_select** members = nullptr;  // geometric set selects
};

struct St_kind888 {  // 888, 890-893: an element list and a pair of set members
    St_header header;
    St_element_list* list = nullptr;
    St_kind_select** pair = nullptr;  // a block of two
};

St_kind888* st_new_kind888();

void st_copy_kind800(St_kind800* dst, const St_kind800* src);
void st_copy_styled_item(St_styled_item* dst, const St_styled_item* src);
void st_copy_kind846(St_kind846* dst, const St_kind846* src);
void st_copy_kind848(St_kind848* dst, const St_kind848* src);
void st_copy_kind816_style(St_kind816* dst, const St_kind816* src);
void st_copy_kind818(St_kind818* dst, const St_kind818* src);
void st_copy_element_list(St_element_list* dst, const St_element_list* src);
void st_copy_kind864(St_kind864* dst, const St_kind864* src);
void st_copy_kind866(St_kind866* dst, const St_kind866* src);
void st_copy_drawing_replica(St_drawing_replica* dst, const St_drawing_replica* src);
void st_copy_kind870(St_kind870* dst, const St_kind870* src);
void st_copy_kind888(St_kind888* dst, const St_kind888* src);
void st_copy_callout_element(St_select* dst, const St_select* src);

St_style_assignment* st_free_style_assignment(St_style_assignment* record);
St_kind800* st_free_kind800(St_kind800* record);
St_styled_item* st_free_kind811(St_styled_item* record);
St_styled_item* st_free_kind813(St_styled_item* record);
St_kind816* st_free_kind816(St_kind816* record);
St_kind816* st_free_kind817(St_kind816* record);
St_kind818* st_free_kind818(St_kind818* record);
St_kind846* st_free_kind846(St_kind846* record);
St_kind848* st_free_kind848(St_kind848* record);
St_kind848* st_free_kind849(St_kind848* record);
St_kind851* st_free_kind851(St_kind851* record);
St_element_list* st_free_callout_element_list(St_element_list* record);
St_element_list* st_free_callout_element_list_point(St_element_list* record);
St_select* st_free_draughting_callout_element(St_select* record);
St_kind864* st_free_kind864(St_kind864* record);
St_select* st_free_text_or_character(St_select* record);
St_kind866* st_free_kind866(St_kind866* record);
St_drawing_replica* st_free_drawing_replica(St_drawing_replica* record);
St_kind870* st_free_kind870(St_kind870* record);
St_kind888* st_free_kind888(St_kind888* record);
