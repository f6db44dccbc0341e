#include "plugin/shell/module_record.h"

#include "plugin/shell/entry_points.h"

// Kept by the linker however the module is linked: the host reads it by the
// section's name.
__attribute__((section(".rivu_module"), used, retain))
const PluginModuleRecord kPluginModuleRecord = {"RIVUMOD", kPluginProtocolVersion, {3, 3, 1, 2}};
