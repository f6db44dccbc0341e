#pragma once
// Character styles read from spec objects: the character attributes of an
// annotation text, and the style of a dimension's value.

#include "kit/base/kit_status.h"

struct g5r_SpecObject;
struct g5r_TextStyleRecord;
class Kit_TextStyle;

// Height, width, slant, font, fixed ratio, bold, italic and colour of the
// object's text, lengths at the drawing view scale. Members it does not
// reach keep the caller's values. Always 0.
Kit_StatusValue g5r_ann_read_text_style(const g5r_SpecObject* object, g5r_TextStyleRecord& record);
// Height, font and style bits of a dimension's value presentation; -1 at the
// first missing link, attribute or value (what was written stays).
Kit_StatusValue g5r_dim_read_value_text_style(const g5r_SpecObject* dimension,
                                              Kit_TextStyle& style);
