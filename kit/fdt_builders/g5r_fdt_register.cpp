// The rows of the drawing dispatcher that this folder's builders serve.
#include "kit/fdt/g5r_drw_annotation_dispatch.h"
#include "kit/fdt/g5r_fdt_detail_services.h"
#include "kit/fdt_builders/g5r_fdt_builders.h"

namespace {

// Adapts a typed builder to the dispatcher's signature. The builder is a template argument, so
// each instance is a plain function that needs no stored state. `out` is assigned only when
// something was built, while the status code is passed on either way.
template <class Entity, Kit_StatusValue (*Build)(const g5r_SpecObject*, Kit_SmartPtr<Entity>&)>
int AsEntity(const g5r_SpecObject* object, Kit_SmartPtr<Kit_2dEntity>& out,
             const g5r_SpecObject* /*textSource*/)
{
    Kit_SmartPtr<Entity> built;
    const Kit_StatusValue status = Build(object, built);
    if (built) out = built;
    return status.code();
}

}  // namespace

void g5r_fdt_register_builders()
{
    g5r_drw_register_annotation_builder("DrwDatumFeature",
                                        AsEntity<Kit_Symbol, g5r_fdt_build_datum>);
    g5r_drw_register_annotation_builder("DrwDatumTarget",
                                        AsEntity<Kit_DatumTarget, g5r_fdt_build_datum_target>);
    g5r_drw_register_annotation_builder(
        "DrwGDT", AsEntity<Kit_GeometricalTolerance, g5r_fdt_gdt_class_name>);
    // This builder tests the object's class itself and branches to the "DftRough" or "DrwRough"
    // form, so one entry can serve both.
    g5r_drw_register_annotation_builder("DrwRough",
                                        AsEntity<Kit_Roughness, g5r_fdt_build_roughness>);
    g5r_drw_register_detail_builder(g5r_drw_build_detail);
    g5r_fdt_register_ditto_builder(g5r_fdt_build_ditto);
}
