#pragma once
// Reading the plain texts of annotations: the "TextString" list of a text
// object into measured annotation texts, the simple texts of drawings into
// neutral text records, and a bare text for builders that fill it later.

#include "kit/annotations/kit_annotation_text.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_string.h"
#include "kit/fdt/g5r_annotation_records.h"

class Kit_View;
struct g5r_SpecAttribute;
struct g5r_SpecObject;
struct g5r_TextBlockPlacement;
struct g5r_TextStyleRecord;
struct St_select;
struct St_kind866;
class Kit_AnnotationTextList;

// 1 and the number of values when the attribute holds at least one; else 0
// with count 0.
int g5r_spec_attribute_value_count(const g5r_SpecAttribute* attribute, int& count);

// One text per resolvable "TextString" entry, measured in the object's own
// "TextStyle" (else the default style) at the placement's angle and centred
// on the origin. The list is emptied first. 0 when it holds a text, else
// -1001.
int g5r_ann_read_text_string(const g5r_SpecObject* object, Kit_AnnotationTextList& list,
                             const g5r_TextBlockPlacement* placement,
                             const g5r_TextStyleRecord* defaultStyle);

// The texts of a "DrwSimpleText" as text records gathered in the composite
// (*composite is made when null). False without a position, a usable
// direction, a "TextStyle" object or a non-empty "SubtextList".
bool g5r_ann_read_subtext_list(const g5r_SpecObject* object, St_kind866** composite);

// The "TextString" entries of one subtext appended to the composite as text
// records. 1 when at least one was made; else 0, and a composite left with
// no text is released (*composite becomes null).
int g5r_ann_read_subtext(const g5r_SpecObject* object, St_kind866** composite,
                         g5r_TextPlacement placement, const g5r_TextStyleRecord* inherited);

// The record header's "FontHeight" attachment: the style's character
// height. Always 0.
Kit_StatusValue g5r_ann_set_record_font_height(const g5r_TextStyleRecord* style,
                                               St_select* record);

// A bare text: default boxes and style, anchor 6, type undefined, flag 1.
Kit_AnnotationText g5r_ann_make_text(const Kit_string& text);

// The font id of a style's font name (ids run -1, -2, ... per document).
int g5r_text_font_id(const g5r_TextStyleRecord& style);

// The texts of a drawing view: every shown element of the dress-up object's
// "DrwTextList" that the drawing annotation builder builds goes into the
// view. -1 without a "DrwTextList", else 0.
Kit_StatusValue g5r_drw_read_text_list(const g5r_SpecObject* dressUp,
                                       const Kit_SmartPtr<Kit_View>& view);
