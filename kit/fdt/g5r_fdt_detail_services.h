#pragma once
// Drawing details are built in kit/fdt_builders, above the annotation engine
// and the drawing readers that place them: the builders register here. With
// nothing registered a ditto note or a placed detail is not built.

#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/annotations/kit_symbol.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_transfo.h"

struct g5r_SpecObject;
struct St_kind_select;

// Details nest rarely more than a few deep; a deeper chain is taken as
// damaged. A definition used many times over in nested ones would multiply
// the walk: one walk reads a bounded number of definitions.
inline constexpr std::size_t g5r_kMaxDetailDepth = 32;
inline constexpr int g5r_kMaxDetailWalks = 4096;

// One budget for all the detail walks in progress, nested in one another
// through detail views and placed instances: each definition walked takes
// a unit; the budget is whole again once the outermost walk has ended.
class g5r_DetailWalkScope {
public:
    g5r_DetailWalkScope();
    ~g5r_DetailWalkScope();
    g5r_DetailWalkScope(const g5r_DetailWalkScope&) = delete;
    g5r_DetailWalkScope& operator=(const g5r_DetailWalkScope&) = delete;
    // False once g5r_kMaxDetailWalks definitions were walked.
    bool Take();
};

// "2DPosition" (X axis, Y axis, origin, each x and y): the placement with
// unit axes and scale 1, and the scale the length of X gives. False, and
// nothing changed, unless it holds six reals.
bool g5r_drw_read_2d_position(const g5r_SpecObject* object, Kit_transfo& placement,
                              double& scale);

// A detail that brings less than it holds: "Warning detail <name>: <what>"
// in the trace log, and the same in the reading diagnostics.
void g5r_drw_detail_warning(const g5r_SpecObject* detail, const std::string& what);

// A geometric-set record holding a wireframe record (taken over): a point's
// bare coordinates copied into the layout with a header that sets keep
// points in, a curve (120, 130) as it is; any other kind is released and
// the record holds nothing. Null when no record can be made.
St_kind_select* g5r_drw_wire_select(std::int32_t kind, void* wire);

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
