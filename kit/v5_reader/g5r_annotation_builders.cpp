/*
 * Fits the builders of the various annotation kinds to the one signature the dispatcher calls, and
 * registers them under the type names of the specification objects. The dispatcher then picks a
 * builder by name and gets back a 2D entity and a status code. Text building also needs the scale
 * of the current annotation view, which is supplied through a callback. Registration has to come
 * before any annotation is read.
 */
#include "kit/v5_reader/g5r_annotation_builders.h"

#include "kit/annotations/kit_dimension.h"
#include "kit/dim_builder/g5r_dim_entry.h"
#include "kit/drawing_reader/g5r_drw_area_fills.h"
#include "kit/drawing_reader/g5r_drw_arrows.h"
#include "kit/drawing_reader/g5r_drw_axis_lines.h"
#include "kit/drawing_reader/g5r_drw_tables.h"
#include "kit/fdt/g5r_drw_annotation_dispatch.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/fdt_builders/g5r_annotation_symbols.h"
#include "kit/fdt_builders/g5r_fdt_builders.h"
#include "kit/text/g5r_drawing_text.h"
#include "kit/text/g5r_text_state.h"

namespace {

// The builder fills a pointer to its own entity type, which cannot bind to the base-type
// reference, hence the local one. The output is assigned only when something was built, so
// otherwise the caller's value stays, and the status is returned either way.
int BuildDimension(const g5r_SpecObject* object, Kit_SmartPtr<Kit_2dEntity>& out,
                   const g5r_SpecObject*)
{
    Kit_SmartPtr<Kit_Dimension> dimension;
    const int status = g5r_drw_build_dimension(object, dimension).code();
    if (dimension) out = dimension;
    return status;
}

// Unlike the other wrappers here, this one uses the third argument and hands the text source on to
// the builder.
int BuildText(const g5r_SpecObject* object, Kit_SmartPtr<Kit_2dEntity>& out,
              const g5r_SpecObject* textSource)
{
    return g5r_drw_build_text(object, &out, textSource).code();
}

// As with dimensions, an entity that was built is passed out even if the status reports an error,
// so a caller should look at both.
int BuildWelding(const g5r_SpecObject* object, Kit_SmartPtr<Kit_2dEntity>& out,
                 const g5r_SpecObject*)
{
    Kit_SmartPtr<Kit_Welding> welding;
    const int status = g5r_fdt_build_welding(object, welding).code();
    if (welding) out = welding;
    return status;
}

int BuildCoordDimension(const g5r_SpecObject* object, Kit_SmartPtr<Kit_2dEntity>& out,
                        const g5r_SpecObject*)
{
    return g5r_fdt_build_coord_dimension(object, out);
}

int BuildBalloon(const g5r_SpecObject* object, Kit_SmartPtr<Kit_2dEntity>& out,
                 const g5r_SpecObject*)
{
    return g5r_drw_build_balloon(object, out);
}

// A single area fill, its curves in the drawing's own frame.
int BuildAreaFill(const g5r_SpecObject* object, Kit_SmartPtr<Kit_2dEntity>& out,
                  const g5r_SpecObject*)
{
    Kit_SmartPtr<Kit_Symbol> fill;
    const int status = g5r_drw_build_area_fill(object, fill, -1).code();
    if (fill) out = fill;
    return status;
}

int BuildTable(const g5r_SpecObject* object, Kit_SmartPtr<Kit_2dEntity>& out,
               const g5r_SpecObject*)
{
    Kit_SmartPtr<Kit_Table> table;
    const int status = g5r_drw_build_table(object, table).code();
    if (table) out = table;
    return status;
}

// The display ratio of the view whose 3D text is being built.
bool AnnotationViewRatio(double& ratio)
{
    const g5r_FdtViewRecord* view = g5r_fdt_current_annotation_view();
    // Without a current view the ratio is left untouched, so the caller must test the result
    // before using it.
    if (view == nullptr) return false;
    ratio = view->scale;
    return true;
}

}  // namespace

void g5r_register_annotation_builders()
{
    g5r_text_register_hooks();
    // The ratio is looked up at each call, not stored here, so it follows whichever view is
    // current at that time.
    g5r_text_services().annotationViewRatio = AnnotationViewRatio;
    g5r_drw_register_annotation_builder("DrwDimension", BuildDimension);
    g5r_drw_register_annotation_builder("DrwText", BuildText);
    g5r_drw_register_annotation_builder("DrwWelding", BuildWelding);
    g5r_drw_register_annotation_builder("DrwCoordDimension", BuildCoordDimension);
    g5r_drw_register_annotation_builder("DftBalloon", BuildBalloon);
    g5r_drw_register_annotation_builder("DrwTable", BuildTable);
    g5r_drw_register_arrow_builder();
    g5r_drw_register_annotation_builder("DrwAreaFill", BuildAreaFill);
    // Registered without a wrapper because its signature already is the one the dispatcher
    // expects.
    g5r_drw_register_annotation_builder("DrwCenterLine", g5r_drw_build_center_line_annotation);
    g5r_fdt_register_view_scale(g5r_drw_get_view_scale, g5r_drw_set_view_scale);
    g5r_fdt_register_builders();
}
