// The host's reader of the plug-in's module record: what it reads from a
// library's file, each way a file can fail it, and the real plug-in, whose
// record must say what the loaded module says.
#include "app/module_record.h"

#include <dlfcn.h>
#include <elf.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/elf_module_writer.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_paths.h"

namespace {

using rivu::test::ElfModuleLayout;
using rivu::test::ModuleRecordBytes;
using rivu::test::WriteElfModule;

// Builds small ELF images in memory, writes each to a scratch file and hands its path to
// ReadModuleRecord, which returns a bool and fills a record or a reason. One intact image must
// give back the numbers put in, and copies of it with a single field or byte changed must each
// fail with their own reason. The last test reads the plug-in's file first and then loads it,
// comparing the two answers.
constexpr std::int32_t kVersion[4] = {3, 3, 1, 2};

// The record sits between two other sections, so a reader has to find it by name. The section
// table then runs null, .text, .rivu_module, .data, names: indexes 0 to 4, which the damage cases
// count on.
ElfModuleLayout ModuleWithRecord()
{
    return WriteElfModule({{".text", {0x90, 0xc3}},
                           {".rivu_module", ModuleRecordBytes(1400, kVersion)},
                           {".data", {1, 2, 3}}});
}

// The type of the value sets how many bytes are replaced, so callers spell out the ELF field type.
// Nothing checks the range: at plus that size must lie inside the file.
template <typename T>
void Overwrite(std::vector<std::uint8_t>& file, std::size_t at, const T& value)
{
    std::memcpy(file.data() + at, &value, sizeof value);
}

TEST(ModuleRecord, ReadsTheProtocolAndVersionFromTheSection)
{
    ScratchFolder scratch;
    const std::string path = scratch.Write("module.so", ModuleWithRecord().file);
    ModuleRecord record;
    std::string why;
    ASSERT_TRUE(ReadModuleRecord(path, &record, &why)) << why;
    EXPECT_EQ(record.protocol, 1400);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(record.version[i], kVersion[i]) << i;
}

TEST(ModuleRecord, EachDamageIsRefusedWithItsReason)
{
    // Stays unchanged; every damaged case starts from a copy, so offsets taken from this layout
    // hold in the copies too.
    const ElfModuleLayout good = ModuleWithRecord();
    // The header of the record's section (the second after the null one).
    const std::size_t recordHeader = good.section_table + 2 * sizeof(Elf64_Shdr);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"text", {'n', 'o', 't', ' ', 'E', 'L', 'F'}, "not a 64-bit little-endian"});
    // 40 bytes keep the ELF mark and class but end just before e_shoff, in a header of 64 bytes.
    cases.push_back({"header cut",
                     std::vector<std::uint8_t>(good.file.begin(), good.file.begin() + 40),
                     "not a 64-bit little-endian"});
    {
        Case c{"32-bit class", good.file, "not a 64-bit little-endian"};
        c.file[EI_CLASS] = ELFCLASS32;
        cases.push_back(c);
    }
    {
        Case c{"no sections", good.file, "no readable section table"};
        Overwrite(c.file, offsetof(Elf64_Ehdr, e_shnum), Elf64_Half{0});
        cases.push_back(c);
    }
    {
        Case c{"names index past the table", good.file, "no readable section table"};
        Overwrite(c.file, offsetof(Elf64_Ehdr, e_shstrndx), Elf64_Half{200});
        cases.push_back(c);
    }
    {
        Case c{"table past the end", good.file, "section table lies past the end"};
        // Leaves 8 bytes for a table whose single entry takes 64.
        Overwrite(c.file, offsetof(Elf64_Ehdr, e_shoff), Elf64_Off{good.file.size() - 8});
        cases.push_back(c);
    }
    {
        Case c{"table offset wraps", good.file, "section table lies past the end"};
        // Adding one 64-byte entry to the largest offset wraps round to 63, which a plain check of
        // the sum against the file size would accept.
        Overwrite(c.file, offsetof(Elf64_Ehdr, e_shoff), ~Elf64_Off{0});
        cases.push_back(c);
    }
    {
        Case c{"names past the end", good.file, "section names lie past the end"};
        // Index 4 is the section that holds the names, after the three given to the writer.
        const std::size_t names = good.section_table + 4 * sizeof(Elf64_Shdr);
        Overwrite(c.file, names + offsetof(Elf64_Shdr, sh_offset), Elf64_Off{good.file.size()});
        cases.push_back(c);
    }
    {
        Case c{"name outside the names", good.file, "holds no module record"};
        // A section whose name cannot be looked up counts as not being the record, so the reason
        // is the same as for a file without one.
        Overwrite(c.file, recordHeader + offsetof(Elf64_Shdr, sh_name), Elf64_Word{5000});
        cases.push_back(c);
    }
    {
        Case c{"record cut", good.file, "module record is damaged"};
        // Only the size in the header shrinks; the record's bytes are still in the file.
        Overwrite(c.file, recordHeader + offsetof(Elf64_Shdr, sh_size), Elf64_Xword{20});
        cases.push_back(c);
    }
    {
        Case c{"record past the end", good.file, "module record is damaged"};
        Overwrite(c.file, recordHeader + offsetof(Elf64_Shdr, sh_offset),
                  Elf64_Off{good.file.size() - 4});
        cases.push_back(c);
    }
    {
        Case c{"record without its magic", good.file, "module record is damaged"};
        // Copied out because a byte vector promises no alignment for an Elf64_Shdr.
        Elf64_Shdr header{};
        std::memcpy(&header, good.file.data() + recordHeader, sizeof header);
        c.file[header.sh_offset] = 'X';
        cases.push_back(c);
    }
    cases.push_back(
        {"no record", WriteElfModule({{".text", {0xc3}}}).file, "holds no module record"});

    ScratchFolder scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModuleRecord record;
        std::string why;
        const std::string path = scratch.Write("module.so", c.file);
        EXPECT_FALSE(ReadModuleRecord(path, &record, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // The reason must also name the file.
        EXPECT_NE(why.find(path), std::string::npos) << why;
    }
    ModuleRecord record;
    std::string why;
    EXPECT_FALSE(ReadModuleRecord(scratch.File("none.so"), &record, &why));
    EXPECT_NE(why.find("No such file"), std::string::npos) << why;
    // A pipe is not read: it could be waited on.
    EXPECT_FALSE(ReadModuleRecord("/dev/stdin", &record, &why));
}

// The real plug-in: its file's record says what the loaded module says.
TEST(ModuleRecord, ThePluginsRecordAgreesWithItsEntryPoints)
{
    const std::string path = rivu_binary_dir() + "/app/chooks/zendrix5.so";
    ModuleRecord record;
    std::string why;
    ASSERT_TRUE(ReadModuleRecord(path, &record, &why)) << why;

    // RTLD_NOW binds every function at once, so an unresolved one fails here and not in a later
    // call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    // The compiler cannot check these casts: the signatures must match what the module defines.
    auto* version = reinterpret_cast<int (*)()>(dlsym(module, "m_version"));
    auto* text = reinterpret_cast<int (*)(char*, int)>(dlsym(module, "cat_GetVersionText"));
    ASSERT_NE(version, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(record.protocol, version());
    char buffer[64] = {};
    text(buffer, sizeof buffer);
    EXPECT_EQ(std::to_string(record.version[0]) + "." + std::to_string(record.version[1]) + "." +
                  std::to_string(record.version[2]) + "." + std::to_string(record.version[3]),
              buffer);
    // Comes last, as version and text point into the module.
    dlclose(module);
}

}  // namespace
