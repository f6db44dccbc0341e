#pragma once
// Readers of a drawing dimension built by type: its value as a plain text
// (lengths, angles, chamfers, overriding fake texts) and its layout record
// filled from its spec objects and from the current dimension record.

#include <string>

#include "kit/base/kit_string.h"
#include "kit/fdt/g5r_annotation_records.h"

struct g5r_SpecObject;
struct g5r_V4DimensionData;

// The value text of a dimension of that type code (100-200). `record` is
// the dimension's layout record or null; for a chamfer (114) it gives the
// chamfer kind, otherwise its value wins over the measured value of the
// spec objects when they differ by more than 0.0001. true when a text was
// made or none had to be made (types with no value text), false on missing
// spec data.
bool g5r_dim_value_text(const g5r_SpecObject* spec, Kit_string& text, int type,
                        const g5r_AnnotTextRecord* record);

// The text of a chamfer of that kind (1 length, 2 length x length, 3
// length x angle, 4 angle x length; other kinds no text). 0 when the
// chamfer's values were found, else -1 and no text.
int g5r_dim_chamfer_text(const g5r_SpecObject* spec, int chamferKind, Kit_string& text);

// Clears the record and fills it from the spec objects ("JeleV4Elt",
// "AnnPositionX/Y", "DimensionEarly" with "DimStyle" and
// "CATDrwDimLinesEarly") and the current dimension record. 1 when every
// attribute needed was there; 0 at the first missing one, the fields set
// before it kept.
int g5r_dim_read_v4_data(const g5r_SpecObject* spec, g5r_AnnotTextRecord& record, int type);

// Drops the zeros that end the decimals of a number's text, and the point
// or comma they leave last: "12.500" -> "12.5", "12.000" -> "12". A text
// without a point is left alone.
void g5r_dim_trim_trailing_zeros(std::string& text);

// The text side from the decoded V4 dimension data (its reference point and
// side codes): toggled when the point lies no farther from the second end
// than from the first; for type 105 by both side codes (the second also
// sets `sideFlag`); for the other types when the side code `otherSide`
// (1 the first, 2 the second: the two readers differ here) is not 2.
void g5r_dim_text_side_from_v4(const g5r_V4DimensionData& data, g5r_AnnotTextRecord& record,
                               int type, int otherSide);
