// Where the module's objects are linked into a program rather than loaded
// (the tests, the fuzz targets and the benchmarks): its table is handed to
// the kit directly, so the kit never looks for the module's file.

#include "kit/occt/kit_iw_kernel_table.h"
#include "kit/occt/kit_iw_module.h"

extern "C" {
// Named by the link of such programs so that this object is always in.
int rivu_kit_kernel_linked_anchor = 0;
}

namespace {

const bool linked = [] {
    kit_iw_use_linked_kernel(rivu_kit_kernel_table());
    return true;
}();

}  // namespace
