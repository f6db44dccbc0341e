#include "plugin/shell/module_record.h"

#include "plugin/shell/entry_points.h"

// AddressSanitizer pads a global with a guard zone, which would grow the
// section past the record the host reads.
#if defined(__clang__)
#define RIVU_UNPADDED_GLOBAL __attribute__((no_sanitize("address")))
#else
#define RIVU_UNPADDED_GLOBAL
#endif

// Kept by the linker however the module is linked: the host reads it by the
// section's name.
__attribute__((section(".rivu_module"), used, retain))
RIVU_UNPADDED_GLOBAL const PluginModuleRecord kPluginModuleRecord = {
    "RIVUMOD", kPluginProtocolVersion, {3, 3, 1, 2}};
