/*
 * Builds a small ELF image front to back in one growing byte vector. Room for the file header is
 * reserved first, the sections' bytes are appended while their headers and names are gathered on
 * the side, and the names and the header table follow. The file header goes in last, over the
 * reserved room, because it needs the table's offset and count.
 */
#include "tests/support/elf_module_writer.h"

#include <elf.h>

#include <cstring>

namespace rivu::test {
namespace {

template <typename T>
void Put(std::vector<std::uint8_t>& out, std::size_t at, const T& value)
{
    // Grows the vector but never shrinks it, so the file header can be put at offset 0 once the
    // rest is in place.
    if (out.size() < at + sizeof value) out.resize(at + sizeof value);
    std::memcpy(out.data() + at, &value, sizeof value);
}

void PutInt32(std::vector<std::uint8_t>& out, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    // Low byte first whatever the machine's own order: 25 becomes 25, 0, 0, 0.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

}  // namespace

ElfModuleLayout WriteElfModule(const std::vector<ElfSection>& sections)
{
    ElfModuleLayout layout;
    std::vector<std::uint8_t>& file = layout.file;
    file.resize(sizeof(Elf64_Ehdr));

    std::vector<Elf64_Shdr> headers(1);  // the null section
    std::string names(1, '\0');
    for (const ElfSection& section : sections) {
        Elf64_Shdr header{};
        // The name starts where the table ends now. The first is at 1, since offset 0 is the null
        // section's empty name; after a two-letter name and its zero, the next is at 4.
        header.sh_name = static_cast<Elf64_Word>(names.size());
        header.sh_type = SHT_PROGBITS;
        header.sh_offset = file.size();
        header.sh_size = section.bytes.size();
        file.insert(file.end(), section.bytes.begin(), section.bytes.end());
        names += section.name + '\0';
        headers.push_back(header);
    }
    Elf64_Shdr nameHeader{};
    nameHeader.sh_name = static_cast<Elf64_Word>(names.size());
    // Added before the size is taken, so the table also holds its own name.
    names += std::string(".shstrtab") + '\0';
    nameHeader.sh_type = SHT_STRTAB;
    layout.names = file.size();
    nameHeader.sh_offset = layout.names;
    nameHeader.sh_size = names.size();
    file.insert(file.end(), names.begin(), names.end());
    headers.push_back(nameHeader);

    // Rounds up to a multiple of 8, the alignment of Elf64_Shdr: 123 becomes 128, and 128 stays.
    layout.section_table = (file.size() + 7) / 8 * 8;
    file.resize(layout.section_table);
    for (std::size_t i = 0; i < headers.size(); ++i) {
        Put(file, layout.section_table + i * sizeof(Elf64_Shdr), headers[i]);
    }

    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_DYN;
    header.e_machine = EM_X86_64;
    header.e_version = EV_CURRENT;
    header.e_ehsize = sizeof(Elf64_Ehdr);
    header.e_shoff = layout.section_table;
    header.e_shentsize = sizeof(Elf64_Shdr);
    header.e_shnum = static_cast<Elf64_Half>(headers.size());
    // The names' header was pushed last, so its index is the count less one.
    header.e_shstrndx = static_cast<Elf64_Half>(headers.size() - 1);
    Put(file, 0, header);
    return layout;
}

std::vector<std::uint8_t> ModuleRecordBytes(std::int32_t protocol, const std::int32_t (&version)[4])
{
    std::vector<std::uint8_t> bytes = {'R', 'I', 'V', 'U', 'M', 'O', 'D', 0};
    PutInt32(bytes, protocol);
    for (std::int32_t number : version) PutInt32(bytes, number);
    return bytes;
}

}  // namespace rivu::test
