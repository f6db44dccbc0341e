// The plug-in's module record, read from the library's file without loading
// the library (as a host reads a library's version resource): enough for
// `version`, which then maps none of the plug-in's code.
#pragma once

#include <cstdint>
#include <string>

struct ModuleRecord {
    std::int32_t protocol = 0;
    std::int32_t version[4] = {};
};

// Reads the record from the ELF file's section ".rivu_module"; false, with
// the reason, when the file cannot be read, is no 64-bit ELF file of this
// machine or holds no such record. Every offset and size read from the file
// is checked against the file before use.
bool ReadModuleRecord(const std::string& path, ModuleRecord* record, std::string* why);
