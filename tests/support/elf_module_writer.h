// A 64-bit little-endian ELF file holding only a section table, the section
// names and the sections given: the smallest "library" the host's reader of
// module records (app/module_record.h) takes, for its tests and fuzz seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rivu::test {

struct ElfSection {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

struct ElfModuleLayout {
    std::vector<std::uint8_t> file;
    std::size_t section_table = 0;  // offset of the section headers
    std::size_t names = 0;          // offset of the section names' bytes
};

// The header, each section's bytes, the names, then the section headers
// (the null section first, the names' section last).
ElfModuleLayout WriteElfModule(const std::vector<ElfSection>& sections);

// The bytes of a module record: "RIVUMOD", the protocol, four version numbers.
std::vector<std::uint8_t> ModuleRecordBytes(std::int32_t protocol,
                                            const std::int32_t (&version)[4]);

}  // namespace rivu::test
