#pragma once
// The value block of a dimension: the value text with its tolerances,
// prefix and suffix symbols and added texts, measured and laid out, tagged
// with how CATIA displays the value; and the dual block below it. Both read
// the current dimension record.

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_text_style.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_string.h"

struct g5r_NumericalDisplay;
struct g5r_SpecObject;
struct g5r_TolDisplay;

// The main block and, when the dimension shows one, the dual block, centred
// on the position and turned by the angle, added to the list. The style's
// font name becomes the last block's. 0, or -1 (list and style untouched)
// when the object lacks its instance data or "AnnPositionX"/"AnnPositionY".
int g5r_dim_build_value_texts(const g5r_SpecObject* object, const Kit_string& valueText,
                              const Kit_pnt& position, Kit_TextStyle& style,
                              double angle, Kit_AnnotationTextList& list);

// One block (which: 0 main, 1 dual) in its own frame, the value text
// centred on the origin. Always 0.
int g5r_dim_build_value_block(int which, const Kit_string& valueText, int toleranceFormat,
                              Kit_TextStyle& style,
                              Kit_AnnotationTextList& list);

// (0, -y, 0), y the height of the second list's top-left corner.
Kit_pnt g5r_dim_dual_block_offset(const Kit_AnnotationTextList& first,
                                  const Kit_AnnotationTextList& second);

// The prefix and suffix symbols (or the added texts) of the value, placed
// on the texts already in the list and appended. 0; -1 for an empty list.
int g5r_dim_place_symbol_texts(int which, const Kit_vec& xDirection,
                               const Kit_TextStyle& style,
                               Kit_AnnotationTextList& list);
int g5r_dim_place_added_texts(int which, const Kit_vec& xDirection,
                              const Kit_TextStyle& style,
                              Kit_AnnotationTextList& list);

// Tags every text of a block with the unit, precision and separator, the
// value texts with the value type, zeros and measured value, the tolerance
// texts with the tolerance format and display, zeros and limits. Always 0.
int g5r_dim_set_value_text_info(Kit_AnnotationTextList& list, int which,
                                const g5r_NumericalDisplay& numerical,
                                const g5r_TolDisplay& tolerance);
