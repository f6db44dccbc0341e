#pragma once
// The drawing text builder: a text object whose text is a rich-text string
// becomes a placed Kit_Symbol with its laid-out texts, frame, colour,
// display attributes and leaders.

#include "kit/annotations/kit_symbol.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

struct g5r_SpecObject;
class Kit_2dEntity;

// What the text folder asks of the annotation engine below it, which
// registers its answers: the display ratio of the annotation view whose
// text is being built (false outside a 3D text build).
struct g5r_TextServices {
    bool (*annotationViewRatio)(double& ratio) = nullptr;
};
g5r_TextServices& g5r_text_services();

// Registers with the folders below what they ask of this one (frame
// shapes, the view scale, the clearing of the text and drawing state at
// every session reset, the "DrwText" row of the drawing annotations is the
// engine's). Safe to call again.
void g5r_text_register_hooks();

// Scales a 3D text's symbol by its annotation view's display ratio,
// keeping the lower-left corner of its texts' box; nothing outside a 3D
// text build. Always 0.
Kit_StatusValue g5r_ann_apply_display_ratio(Kit_Symbol& symbol);

// 0 and the new symbol in *out; -1 (out untouched) without a usable
// "RTFString" (the second object's replaces the text's own), when the
// text cannot be placed, or when the layout gives no text.
Kit_StatusValue g5r_drw_build_text(const g5r_SpecObject* object, Kit_SmartPtr<Kit_2dEntity>* out,
                                   const g5r_SpecObject* second);
