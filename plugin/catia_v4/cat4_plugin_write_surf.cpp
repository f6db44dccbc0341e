/*
 * Binds the free-form geometry writers; this table has no complete(), so each member needs its own
 * null test before a call.
 */
#include "plugin/catia_v4/cat4_plugin_write_surf.h"

namespace {

void BindWriteSurf(Cat4WriteSurfFunctions& t)
{
    cat4_bind(t.wrcrv3D, "wrcrv3D");
    cat4_bind(t.wrsurf, "wrsurf");
    cat4_bind(t.wrpln, "wrpln");
    cat4_bind(t.wredge, "wredge");
    cat4_bind(t.wrface, "wrface");
    cat4_bind(t.wrplface, "wrplface");
}

}  // namespace

const Cat4WriteSurfFunctions& cat4_fn_write_surf() { return cat4_bound_table(BindWriteSurf); }
