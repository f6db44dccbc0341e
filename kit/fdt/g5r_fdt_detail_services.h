#pragma once
// Drawing details are built in kit/fdt_builders, above the annotation engine
// and the drawing readers that place them: the builders register here. With
// nothing registered a ditto note or a placed detail is not built.

#include "kit/annotations/kit_symbol.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_transfo.h"

struct g5r_SpecObject;

// A placed detail: its content as one symbol, its placement and the
// content's extent (as g5r_drw_build_detail).
using g5r_DrwDetailBuilder = Kit_StatusValue (*)(const g5r_SpecObject* instance, const void* unused,
                                                 Kit_SmartPtr<Kit_Symbol>& out,
                                                 Kit_transfo& placement, Kit_pnt& minimum,
                                                 Kit_pnt& maximum);

// What a ditto note hands over: the detail instance its "NoaBloc" leads to,
// its annotation block (position, anchor, angle, frame, leaders), the scale
// of the view that holds the block and the note's enhanced flag.
struct g5r_DittoNote {
    const g5r_SpecObject* instance = nullptr;
    const g5r_SpecObject* block = nullptr;
    double viewScale = 1.0;
    bool enhanced = false;
};
// The note's symbol (scaled, with its leaders and frame, in its own frame)
// and the placement of that frame in the view. 0, or -1 when the detail
// gives nothing.
using g5r_FdtDittoBuilder = int (*)(const g5r_DittoNote& note, Kit_SmartPtr<Kit_Symbol>& out,
                                    Kit_transfo& placement);

void g5r_drw_register_detail_builder(g5r_DrwDetailBuilder builder);
g5r_DrwDetailBuilder g5r_drw_detail_builder();
void g5r_fdt_register_ditto_builder(g5r_FdtDittoBuilder builder);
g5r_FdtDittoBuilder g5r_fdt_ditto_builder();
