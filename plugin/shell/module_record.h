// What a host reads of the plug-in from the library's file without loading
// it, as a host reads a library's version resource: the protocol the module
// follows and its version, in a section of their own (kModuleRecordSection).
#pragma once

#include <cstdint>

inline constexpr char kModuleRecordSection[] = ".rivu_module";

struct PluginModuleRecord {
    char magic[8];  // "RIVUMOD" and its terminator
    std::int32_t protocol;
    std::int32_t version[4];
};

// The plug-in's own record; m_version and the version text read it too, so
// what the host reads from the file and what the loaded module says agree.
extern const PluginModuleRecord kPluginModuleRecord;
