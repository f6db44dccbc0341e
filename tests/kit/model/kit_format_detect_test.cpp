/*
 * Checks how a path and the bytes behind it are turned into a format code and a family code. Small
 * builders make files that carry just the marks the detector looks for, and the fixture writes
 * them to a scratch directory and runs the detection. One large table covers extension and content
 * together; later tests call the individual probes directly and run over a set of real documents
 * if it is present. Format 59 is the answer when nothing is recognised, and the family is then
 * left as it was.
 */
#include "kit/model/kit_format_detect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/base/kit_string.h"
#include "model_fixture.h"
#include "tests/support/cfb_writer.h"
#include "tests/support/test_paths.h"

namespace {

// Builds 80-byte records in which only the last one is special: four 0xFF bytes followed by 76
// padding bytes. The count must be at least 1, since records - 1 is unsigned.
std::string trailing_record(std::size_t records, char padding = '@')
{
    std::string bytes((records - 1) * 80, 'x');
    bytes += std::string(4, '\xFF');
    bytes += std::string(76, padding);
    return bytes;
}

// Gives a zero-filled file with the signature at one offset. The signature is read as a C string,
// so one with an inner zero is put in only up to that zero.
std::string ug_signature(std::size_t size, std::size_t offset, const char* signature)
{
    std::string bytes(size, '\0');
    bytes.replace(offset, 4, signature);
    return bytes;
}

// How the test breaks the directory chain of a three-sector directory whose
// "UG_PART" stream lies in the last sector.
enum class Chain { OneSector, ThreeSectors, EndsInFree, Cycle };

// Builds a compound file whose root leads to the wanted stream, either directly or through a row
// of fillers that pushes it into the third directory sector. The two damaged chains keep that
// layout and change only one entry of the allocation table.
std::string compound(uint32_t sectorSize, const std::u16string& stream,
                     Chain chain = Chain::OneSector)
{
    CfbWriter w(sectorSize);
    w.AddEntry({u"Root Entry", kCfbRoot, -1, -1, 1});
    if (chain != Chain::OneSector) {
        // Directory entries take 128 bytes, so this fills two sectors' worth. For 512-byte sectors
        // that is 8 fillers; with the root at index 0 the wanted stream gets index 9, in the third
        // sector, which holds 8 to 11.
        const int32_t filler = int32_t(2 * sectorSize / 128);
        // Each filler links to the next index, and the last one therefore links to the wanted
        // stream added after the loop.
        for (int32_t i = 1; i <= filler; ++i) w.AddEntry({u"s", kCfbStream, -1, i + 1});
    }
    w.AddEntry({stream, kCfbStream});
    auto bytes = w.Build();
    // The chain is damaged after the last sector, so the stream itself stays reachable. The
    // expected 59 shows that a chain without a proper end rejects the file even so.
    const uint32_t last = w.DirectorySector(w.DirectorySectorCount() - 1);
    if (chain == Chain::EndsInFree) cfb_put32(bytes, w.FatEntryOffset(last), kCfbFree);
    if (chain == Chain::Cycle) cfb_put32(bytes, w.FatEntryOffset(last), w.DirectorySector(0));
    // Probes look into files of at least 2566 bytes only.
    bytes.resize(std::max<std::size_t>(bytes.size(), 4096), 0);
    return std::string(bytes.begin(), bytes.end());
}

const std::string kV5 = "V5_CFV2\0\0\0\x01 rest of the document";
const std::string kUgc = "#UGC:2 something\nmore";

class FormatDetectTest : public ModelTest {
protected:
    // Writes the bytes under the given name first, since both the extension and the content can
    // decide the result.
    int32_t Detect(const std::string& name, const std::string& bytes, int32_t& family)
    {
        const std::string path = m_dir.Write(name, bytes);
        return kit_format_from_extension(Kit_string(path.c_str()), family);
    }
    ScratchDir m_dir;
};

TEST_F(FormatDetectTest, PathAndContentGiveFormatAndFamily)
{
    // A value no case expects as a real family, so a call that leaves the family alone can be told
    // from one that sets it.
    constexpr int32_t kUntouched = -7;
    // For some extensions the name settles the format even when the file is empty, as with .stp;
    // for others the content decides. The same bracket.prt gives 29, 1 or 59 depending on its
    // bytes. The signature at 2562 ends at byte 2566, the smallest size that is probed, which is
    // why the 2000-byte file is refused even with its signature at offset 2.
    const struct {
        const char* name;
        std::string bytes;
        int32_t format;
        int32_t family;
    } cases[] = {
        {"part.CATPart", kV5, 10, 10},
        {"assembly.CATProduct", kV5, 10, 10},
        {"part.catpart", kV5, 10, 10},
        {"sheet.CATDrawing", kV5, 19, 10},
        {"sheet.CATDrawing", "no marker", 59, kUntouched},
        {"sheet.CATDrawing", trailing_record(3), 36, 36},
        {"mat.CATMaterial", kV5, 12, 12},
        {"shape.cgr", kV5, 27, 27},
        {"shape.cgr", "anything", 27, 27},
        {"shape.3DRep", "", 27, 27},
        {"shape.NavRep", "", 27, 27},
        {"model.ncgm", "", 10, 10},
        {"unknown.bin", kV5, 10, 10},
        {"old.model", kV5, 36, 36},
        {"model.3dxml", kV5, 57, 57},
        {"PART.STP", "", 44, 44},
        {"part.step", "", 44, 44},
        {"bracket.prt.12", kUgc, 29, 28},
        {"bracket.prt", kUgc, 29, 28},
        {"bracket.prt", ug_signature(3000, 2, "ugii"), 1, 1},
        {"bracket.prt", ug_signature(3000, 2562, "UGII"), 1, 1},
        {"bracket.prt", ug_signature(2000, 2, "UGII"), 59, kUntouched},
        {"bracket.prt", ug_signature(3000, 2, "UG\0I"), 59, kUntouched},
        {"bracket.prt", compound(512, u"UG_PART"), 1, 1},
        {"bracket.prt", compound(4096, u"ug_part"), 1, 1},
        {"bracket.prt", compound(512, u"OTHER"), 59, kUntouched},
        {"bracket.prt", compound(512, u"UG_PART", Chain::ThreeSectors), 1, 1},
        {"bracket.prt", compound(512, u"UG_PART", Chain::EndsInFree), 59, kUntouched},
        {"bracket.prt", compound(512, u"UG_PART", Chain::Cycle), 59, kUntouched},
        {"bracket.prt", compound(4096, u"UG_PART", Chain::Cycle), 59, kUntouched},
        {"a.asm", kUgc, 30, 28},
        {"a.asm", "", 9, 7},
        {"a.par", "", 8, 7},
        {"a.psm", kUgc, 30, 28},
        {"a.pwd", "", 8, 7},
        {"a.drw", kUgc, 29, 28},
        {"a.drw", "", 59, kUntouched},
        {"a.sldprt", "", 5, 4},
        {"a.SLDASM", "", 6, 4},
        {"a.xas", "", 30, 28},
        {"a.xpr", "", 29, 28},
        {"a.jt", "", 34, 34},
        {"a.dlv", "", 36, 36},
        {"a.exp", "", 36, 36},
        {"a.session", "", 36, 36},
        {"a.ipt", "", 41, 40},
        {"a.iam", "", 42, 40},
        {"a.x_t", "", 0, 0},
        {"a.xmt_bin", "", 0, 0},
        {"a.p_b", "", 0, 0},
        {"a.sat", "", 43, 43},
        {"a.sab", "", 43, 43},
        {"a.IGES", "", 47, 47},
        {"a.igs", "", 47, 47},
        {"a.vda", "", 46, 46},
        {"a.c3s", "", 53, 53},
        {"a.art", "", 54, 54},
        {"a.sdt", "", 56, 56},
        {"a.cdt", "", 56, 56},
        {"a.kit", "", 58, 58},
        {"a.dcm", "", 55, 55},
        {"a._pd", "", 48, 48},
        {"a._DB", "", 48, 48},
        {"_pd", "", 48, 48},
        {"unknown.xyz", trailing_record(2), 36, 36},
        {"unknown.xyz", trailing_record(2, '#'), 59, kUntouched},
        {"unknown.xyz", std::string(161, 'x') + "</html>\r\n", 36, 36},
        {"unknown.xyz", std::string(161, 'x') + "</body>\r\n", 59, kUntouched},
        {"unknown.xyz", "</html>\r\n", 36, 36},
        {"unknown.xyz", "short", 59, kUntouched},
        {"unknown.xyz", "", 59, kUntouched},
    };
    for (const auto& c : cases) {
        int32_t family = kUntouched;
        EXPECT_EQ(Detect(c.name, c.bytes, family), c.format) << c.name << " " << c.bytes.size();
        EXPECT_EQ(family, c.family) << c.name << " " << c.bytes.size();
        // Many cases share a name, so the file is removed before the next one is written.
        std::filesystem::remove(m_dir.File(c.name));
    }
}

TEST_F(FormatDetectTest, EmptyOrMissingPaths)
{
    int32_t family = 3;
    EXPECT_EQ(kit_format_from_extension(Kit_string(), family), 59);
    EXPECT_EQ(kit_format_from_extension(Kit_string(""), family), 59);
    // An unrecognised path leaves the caller's family value in place.
    EXPECT_EQ(family, 3);
    // The file does not exist, yet the extension alone is enough for .stp. An unknown extension
    // needs content and ends at 59.
    EXPECT_EQ(kit_format_from_extension(Kit_string(m_dir.File("gone.stp").c_str()), family), 44);
    EXPECT_EQ(kit_format_from_extension(Kit_string(m_dir.File("gone.xyz").c_str()), family), 59);
}

TEST_F(FormatDetectTest, TrailingRecordCheck)
{
    const auto check = [&](const std::string& bytes, bool strict) {
        return kit_file_end_record_check(Kit_string(m_dir.Write("f.bin", bytes).c_str()), strict);
    };
    // Without strict checking, a file lacking the end record still passes; with it the same bytes
    // give -1.
    EXPECT_EQ(check(std::string(160, 'x'), false), 0);
    EXPECT_EQ(check(std::string(160, 'x'), true), -1);
    EXPECT_EQ(check(trailing_record(1), true), 0);
    // The record is found, but its padding is not the expected character, which has its own code,
    // -3.
    EXPECT_EQ(check(trailing_record(1, '?'), true), -3);
    // The file has 164 bytes, and the four after the last whole record do not hide that record. A
    // file of 30 bytes has no whole record at all.
    EXPECT_EQ(check(trailing_record(2) + "tail", true), 0);
    EXPECT_EQ(check(std::string(30, 'x'), true), -1);
    EXPECT_EQ(kit_file_end_record_check(Kit_string(m_dir.File("none").c_str()), true), -1);
}

TEST_F(FormatDetectTest, FirstLineProbesReadOnlyTheFirstLine)
{
    const auto is_v5 = [&](const std::string& bytes) {
        return kit_file_is_v5(Kit_string(m_dir.Write("f.bin", bytes).c_str()));
    };
    EXPECT_EQ(is_v5("V5_CFV2"), 1);
    EXPECT_EQ(is_v5("first line\nV5_CFV2"), 0);
    // The marker is on the first line but starts after 120 characters, beyond the part of the line
    // that the probe looks at.
    EXPECT_EQ(is_v5(std::string(120, 'x') + "V5_CFV2"), 0);
    EXPECT_EQ(is_v5(std::string("ab\0V5_CFV", 9)), 0);
    EXPECT_EQ(kit_file_is_ugc(Kit_string(m_dir.Write("g.bin", kUgc).c_str())), 1);
}

TEST_F(FormatDetectTest, CorpusDocumentsAreV5)
{
    const std::filesystem::path corpus = rivu_source_dir() + "/../shared/corpus";
    std::ifstream manifest(corpus / "MANIFEST.tsv");
    // The documents are optional, so their absence skips the test instead of failing it.
    if (!manifest) GTEST_SKIP() << "no corpus";
    std::string line;
    // Drops the first line of the manifest; each later line starts with a relative path that ends
    // at the first tab.
    std::getline(manifest, line);
    int checked = 0;
    while (std::getline(manifest, line)) {
        const std::string path = (corpus / line.substr(0, line.find('\t'))).string();
        int32_t family = -1;
        EXPECT_EQ(kit_format_from_extension(Kit_string(path.c_str()), family), 10) << path;
        EXPECT_EQ(family, 10) << path;
        ++checked;
    }
    // Fails when the manifest is there but lists nothing, since the loop would then have checked
    // no document.
    EXPECT_GT(checked, 0);
}

}  // namespace
