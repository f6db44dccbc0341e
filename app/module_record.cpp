/*
 * Finds one section by name in an ELF file with plain file reads and decodes the fixed-size record
 * inside it. ReadModuleRecord goes from the ELF header to the section table, then to the section
 * names, then to the matching section; each step takes its offset and size from the one before, so
 * the order is fixed. File checks each range against the file's size, and Fail words every
 * refusal.
 */
#include "app/module_record.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kSection = ".rivu_module";
// Seven letters and the terminating zero fill the array, so comparing sizeof kMagic bytes checks
// the zero too.
constexpr char kMagic[8] = "RIVUMOD";
// The record's bytes: the magic, the protocol, four version numbers.
constexpr std::size_t kRecordSize = 8 + 4 + 4 * 4;
// Larger names than any module has are refused before they are read (the
// section count is 16 bits: at most 4 MB of section headers).
constexpr std::uint64_t kMostNameBytes = 1 << 20;

class File {
public:
    explicit File(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        struct stat st {};
        // A pipe or a device is not read: it could be waited on.
        if (fd_ >= 0 && fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {
            size_ = static_cast<std::uint64_t>(st.st_size);
        }
    }
    ~File()
    {
        if (fd_ >= 0) close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Opened() const { return fd_ >= 0; }
    // The bytes [offset, offset + size) whole, or false.
    bool Read(std::uint64_t offset, std::uint64_t size, void* to) const
    {
        // Written as a subtraction so that a huge size cannot wrap a sum: with size_ 100, offset
        // 90 and size 20, 20 > 10 refuses.
        if (offset > size_ || size > size_ - offset) return false;
        auto* bytes = static_cast<char*>(to);
        // pread may give fewer bytes than asked, so the loop goes on from where it stopped. An
        // error, or 0 when the file has shrunk since fstat, ends it with the buffer perhaps partly
        // filled.
        while (size > 0) {
            const ssize_t got = pread(fd_, bytes, size, static_cast<off_t>(offset));
            if (got <= 0) return false;
            bytes += got;
            offset += static_cast<std::uint64_t>(got);
            size -= static_cast<std::uint64_t>(got);
        }
        return true;
    }

private:
    int fd_;
    // Stays 0 for a file that is not open or not regular, which makes Read refuse any size above
    // 0.
    std::uint64_t size_ = 0;
};

bool Fail(std::string* why, const std::string& path, const char* reason)
{
    *why = "the plug-in " + path + " could not be read: " + reason;
    return false;
}

}  // namespace

bool ReadModuleRecord(const std::string& path, ModuleRecord* record, std::string* why)
{
    File file(path);
    // errno is still the one open left, because the constructor skips fstat when open fails.
    if (!file.Opened()) return Fail(why, path, std::strerror(errno));

    Elf64_Ehdr header{};
    if (!file.Read(0, sizeof header, &header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB) {
        return Fail(why, path, "not a 64-bit little-endian library");
    }
    // The entry size must match because the table is read straight into Elf64_Shdr objects; the
    // last test keeps the index into sections in range.
    if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 ||
        header.e_shstrndx >= header.e_shnum) {
        return Fail(why, path, "no readable section table");
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!file.Read(header.e_shoff, sections.size() * sizeof(Elf64_Shdr), sections.data())) {
        return Fail(why, path, "the section table lies past the end of the file");
    }
    const Elf64_Shdr& names = sections[header.e_shstrndx];
    if (names.sh_size == 0 || names.sh_size > kMostNameBytes) {
        return Fail(why, path, "no readable section names");
    }
    std::vector<char> nameBytes(names.sh_size);
    if (!file.Read(names.sh_offset, names.sh_size, nameBytes.data())) {
        return Fail(why, path, "the section names lie past the end of the file");
    }
    for (const Elf64_Shdr& section : sections) {
        if (section.sh_name >= nameBytes.size()) continue;
        const char* name = nameBytes.data() + section.sh_name;
        const std::size_t room = nameBytes.size() - section.sh_name;
        // The last name may lack its terminating zero, so the search for it stops at the end of
        // the table.
        if (std::string_view(name, strnlen(name, room)) != kSection) continue;
        unsigned char bytes[kRecordSize];
        if (section.sh_type != SHT_PROGBITS || section.sh_size != kRecordSize ||
            !file.Read(section.sh_offset, kRecordSize, bytes) ||
            std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
            return Fail(why, path, "its module record is damaged");
        }
        // Little-endian, as the header said.
        auto field = [&bytes](std::size_t at) {
            std::uint32_t value = 0;
            for (int i = 3; i >= 0; --i)
                value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
            return static_cast<std::int32_t>(value);
        };
        record->protocol = field(8);
        // The four numbers start at 12, 16, 20 and 24, so the last ends at 28, which is
        // kRecordSize.
        for (std::size_t i = 0; i < 4; ++i) record->version[i] = field(12 + 4 * i);
        return true;
    }
    return Fail(why, path, "it holds no module record");
}
