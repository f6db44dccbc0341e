#pragma once
// Builders of the framed drawing annotations that take their texts from the
// text readers: welding symbols, coordinate dimensions and balloons. The
// drawing annotation dispatcher and the 3D annotation engine reach them
// through their registered rows.

#include "kit/annotations/kit_annotation.h"
#include "kit/annotations/kit_welding.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

struct g5r_SpecObject;

// -1 with an empty `out` unless the object is a "DrwWelding"; else the
// symbol's build.
Kit_StatusValue g5r_fdt_build_welding(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Welding>& out);
// 0, or -1 without a placement, "EncodedStrings" (a text first),
// "WeldingSymbols" or "IdentificationLine"; `out` then holds the welding as
// far as it got, which callers do not use.
Kit_StatusValue g5r_fdt_build_welding_symbol(const g5r_SpecObject* object,
                                             Kit_SmartPtr<Kit_Welding>& out);

// The weld symbol code of a symbol table byte (0 for none).
int g5r_welding_symbol_code(int byte);

// A coordinate dimension as a symbol of kind 13: one text line per readable
// sub-text, stacked downwards in a closed frame, with its leaders (through
// the V4 annotation for one made from V4 data). 0, or -1001 (out empty)
// without a usable "TextStyle" or placement.
int g5r_fdt_build_coord_dimension(const g5r_SpecObject* object, Kit_SmartPtr<Kit_2dEntity>& out);
// A balloon: its text in the square around the circle through the corners
// of the text's box, the frame of its frame kind, and its leaders. 0, or
// -1001 (out as it was) without an "RTFString" text or a placement.
int g5r_drw_build_balloon(const g5r_SpecObject* object, Kit_SmartPtr<Kit_2dEntity>& out);
