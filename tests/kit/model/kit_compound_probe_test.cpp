/*
 * Builds small compound documents with CfbWriter, writes them to a scratch directory and checks
 * how the probe reads them. Pkit_IsUgPartFile follows child and sibling links from the root in
 * search of a stream named UG_PART, ignoring letter case, and answers 1 or 0. Pkit_OleOpen makes a
 * document the current one, which Pkit_OleCurrent and Pkit_OleFindEntry then read, so a test that
 * opens a document also closes it. Many cases damage a sound document in one place to show that
 * the reader ends with an answer instead of looping or reading outside the file.
 */
#include "kit/model/kit_compound_probe.h"

#include <gtest/gtest.h>

#include <functional>

#include "kit/base/kit_string.h"
#include "model_fixture.h"
#include "tests/support/cfb_writer.h"

namespace {

// Root -> child entry 1; further entries hang off entry 1's right links.
CfbWriter simple_document(uint32_t sectorSize, const std::u16string& name, uint8_t type)
{
    CfbWriter writer(sectorSize);
    // The fields after the type are the left, right and child links, with -1 for none, so the
    // final 1 makes entry 1 the root's child.
    writer.AddEntry({u"Root Entry", kCfbRoot, -1, -1, 1});
    writer.AddEntry({name, type});
    return writer;
}

class CompoundProbeTest : public ModelTest {
protected:
    int Probe(const std::vector<uint8_t>& bytes)
    {
        // The file name stays the same, so a test can probe many variants one after the other.
        return Pkit_IsUgPartFile(Kit_string(m_dir.Write("doc.prt", bytes).c_str()));
    }
    int Probe(const CfbWriter& writer) { return Probe(writer.Build()); }
    ScratchDir m_dir;
};

TEST_F(CompoundProbeTest, DocumentCases)
{
    const struct {
        const char* name;
        std::function<std::vector<uint8_t>()> build;
        int expected;
    } cases[] = {
        {"stream in the root", [] { return simple_document(512, u"UG_PART", kCfbStream).Build(); },
         1},
        {"name in lower case", [] { return simple_document(512, u"ug_part", kCfbStream).Build(); },
         1},
        {"4096-byte sectors", [] { return simple_document(4096, u"UG_PART", kCfbStream).Build(); },
         1},
        {"storage of that name",
         [] { return simple_document(512, u"UG_PART", kCfbStorage).Build(); }, 0},
        {"other stream", [] { return simple_document(512, u"UG_PARTS", kCfbStream).Build(); }, 0},
        {"inside DRAWINGS",
         [] {
             CfbWriter w = simple_document(512, u"DRAWINGS", kCfbStorage);
             // AddEntry returns the index of the new entry, which is what the link fields store. A
             // matching stream below DRAWINGS does not count.
             w.Entry(1).child = w.AddEntry({u"UG_PART", kCfbStream});
             return w.Build();
         },
         0},
        {"after DRAWINGS with children",
         [] {
             CfbWriter w = simple_document(512, u"drawings", kCfbStorage);
             w.Entry(1).child = w.AddEntry({u"other", kCfbStream});
             // The children of the drawings storage are passed over, and the search then goes on
             // with its right sibling.
             w.Entry(1).right = w.AddEntry({u"UG_PART", kCfbStream});
             return w.Build();
         },
         1},
        {"after childless drawings",
         [] {
             CfbWriter w = simple_document(512, u"drawings", kCfbStorage);
             // The only change from the case before is that the storage has no child. Its right
             // sibling is then not reached, and the expected answer is 0.
             w.Entry(1).right = w.AddEntry({u"UG_PART", kCfbStream});
             return w.Build();
         },
         0},
        {"left sibling",
         [] {
             CfbWriter w = simple_document(512, u"a", kCfbStream);
             // Left links are followed as well as right ones.
             w.Entry(1).left = w.AddEntry({u"UG_PART", kCfbStream});
             return w.Build();
         },
         1},
        {"behind an empty name",
         [] {
             CfbWriter w = simple_document(512, u"", kCfbStream);
             // An entry with an empty name ends the walk there, so the matching stream to its
             // right stays unfound.
             w.Entry(1).right = w.AddEntry({u"UG_PART", kCfbStream});
             return w.Build();
         },
         0},
        {"unnamed root",
         [] {
             CfbWriter w = simple_document(512, u"UG_PART", kCfbStream);
             // A missing name is accepted on an entry of root type; the next case shows that the
             // same entry typed as a storage is not.
             w.Entry(0).name.clear();
             return w.Build();
         },
         1},
        {"unnamed first entry that is no root",
         [] {
             CfbWriter w = simple_document(512, u"UG_PART", kCfbStream);
             w.Entry(0).name.clear();
             w.Entry(0).type = kCfbStorage;
             return w.Build();
         },
         0},
        {"ninth byte not zero",
         [] {
             auto bytes = simple_document(512, u"UG_PART", kCfbStream).Build();
             // This is the first byte after the eight-byte signature, and the probe requires it to
             // be zero.
             bytes[kCfbClsidOffset] = 1;
             return bytes;
         },
         0},
        {"signature broken",
         [] {
             auto bytes = simple_document(512, u"UG_PART", kCfbStream).Build();
             bytes[3] = 0;
             return bytes;
         },
         0},
        {"empty file", [] { return std::vector<uint8_t>(); }, 0},
        {"header only",
         [] {
             auto bytes = simple_document(512, u"UG_PART", kCfbStream).Build();
             // Keeps the header, whose sector numbers now point past the end of the file.
             bytes.resize(512);
             return bytes;
         },
         0},
    };
    for (const auto& c : cases) EXPECT_EQ(Probe(c.build()), c.expected) << c.name;
    // Whatever the answer was, the probe must not leave a document open behind it.
    EXPECT_EQ(Pkit_OleCurrent(), nullptr);
}

TEST_F(CompoundProbeTest, UnnamedRootIsReadAsRootEntry)
{
    CfbWriter w = simple_document(512, u"x", kCfbStream);
    w.Entry(0).name.clear();
    ASSERT_EQ(Pkit_OleOpen(Kit_string(m_dir.Write("doc.cfb", w.Build()).c_str())), 1);
    // The name in the file is empty, so this one is supplied by the reader.
    EXPECT_EQ(Pkit_OleCurrent()->entries.front().name, u"Root Entry");
    Pkit_OleClose();
}

TEST_F(CompoundProbeTest, FourKilobyteSectorsStartAfterAFourKilobyteHeader)
{
    CfbWriter w = simple_document(4096, u"UG_PART", kCfbStream);
    const auto bytes = w.Build();
    EXPECT_EQ(w.SectorOffset(0), 4096u);
    // One block for the header and two sectors, enough for the FAT and the directory.
    EXPECT_EQ(bytes.size(), 3u * 4096);
    ASSERT_EQ(Pkit_OleOpen(Kit_string(m_dir.Write("doc.cfb", bytes).c_str())), 1);
    EXPECT_EQ(Pkit_OleCurrent()->sectorSize, 4096u);
    // A directory entry takes 128 bytes, so a 4096-byte sector gives 4096 / 128 = 32 entries.
    // Unused slots are counted, although only two entries were added.
    EXPECT_EQ(Pkit_OleCurrent()->entries.size(), 32u);
    Pkit_OleClose();
}

// Three directory sectors; the stream sits in the third.
CfbWriter three_sector_directory()
{
    CfbWriter w(512);
    w.AddEntry({u"Root Entry", kCfbRoot, -1, -1, 1});
    // A 512-byte sector holds four entries: the root and e1 to e3, then e4 to e7, then UG_PART as
    // entry 8. Each entry's right link is i + 1, so e7 leads to 8.
    for (int32_t i = 1; i < 8; ++i)
        w.AddEntry({u"e" + std::u16string(1, u'0' + i), kCfbStream, -1, i + 1});
    w.AddEntry({u"UG_PART", kCfbStream});
    return w;
}

TEST_F(CompoundProbeTest, ChainEndingInFreeSectorLosesItsLastSector)
{
    CfbWriter w = three_sector_directory();
    auto bytes = w.Build();
    ASSERT_EQ(w.DirectorySectorCount(), 3u);
    EXPECT_EQ(Probe(bytes), 1);
    // The last directory sector is marked free instead of end of chain. Opening still succeeds,
    // but that sector is dropped: 2 sectors of 4 entries leave 8, and UG_PART was entry 8.
    cfb_put32(bytes, w.FatEntryOffset(w.DirectorySector(2)), kCfbFree);
    ASSERT_EQ(Pkit_OleOpen(Kit_string(m_dir.Write("doc.cfb", bytes).c_str())), 1);
    EXPECT_EQ(Pkit_OleCurrent()->entries.size(), 8u);
    EXPECT_EQ(Pkit_OleFindEntry(Kit_string("UG_PART")), 0);
    Pkit_OleClose();
}

TEST_F(CompoundProbeTest, FatCycleIsRefused)
{
    CfbWriter w = three_sector_directory();
    auto bytes = w.Build();
    // The chain now runs from the third directory sector back to the first. The second change
    // below makes the first sector point to itself, the shortest possible cycle.
    cfb_put32(bytes, w.FatEntryOffset(w.DirectorySector(2)), w.DirectorySector(0));
    EXPECT_EQ(Probe(bytes), 0);
    cfb_put32(bytes, w.FatEntryOffset(w.DirectorySector(0)), w.DirectorySector(0));
    EXPECT_EQ(Probe(bytes), 0);
}

TEST_F(CompoundProbeTest, DirectoryLinksThatLoopOrPointOutsideEnd)
{
    CfbWriter loop = simple_document(512, u"a", kCfbStream);
    // Entry 2 links back to entry 1 on both sides and to the root as its child, so a walk that
    // does not remember where it has been would never end.
    loop.Entry(1).right = loop.AddEntry({u"b", kCfbStorage, 1, 1, 0});
    EXPECT_EQ(Probe(loop), 0);

    CfbWriter outside = simple_document(512, u"a", kCfbStream);
    // The document has no entry with any of these numbers, too large or negative, so each must be
    // treated as no link.
    outside.Entry(1).child = 1000;
    outside.Entry(1).left = 0x7FFFFFFF;
    outside.Entry(1).right = -5;
    EXPECT_EQ(Probe(outside), 0);
}

TEST_F(CompoundProbeTest, LongSiblingChainIsSearchedWithoutRecursion)
{
    // 30000 entries in 4096-byte sectors, linked one after the other.
    CfbWriter fit(4096);
    fit.AddEntry({u"Root Entry", kCfbRoot, -1, -1, 1});
    constexpr int32_t kFitCount = 30000;
    // The chain runs through the left links: entry i points to i + 1, and the last one, 29999,
    // points to 30000, the index UG_PART gets. One call per link could exhaust the stack.
    for (int32_t i = 1; i < kFitCount; ++i) fit.AddEntry({u"s", kCfbStream, i + 1});
    fit.AddEntry({u"UG_PART", kCfbStream});
    EXPECT_EQ(Probe(fit), 1);
}

TEST_F(CompoundProbeTest, HeaderCountsAndSectorNumbersAreChecked)
{
    const CfbWriter w = simple_document(512, u"UG_PART", kCfbStream);
    const auto good = w.Build();
    // Each case overwrites one 32-bit field. Read as signed, 0xFFFFFFF0 is -16, while 0x7FFFFFF0
    // is positive and so passes a mere sign check. Offset 76 is the first DIFAT slot in the
    // header, which names the first FAT sector.
    const struct {
        const char* name;
        std::size_t offset;
        uint32_t value;
    } cases[] = {
        {"DIFAT count beyond the file", kCfbDifatCountOffset, 0xFFFFFFFFu},
        {"negative first directory sector", kCfbFirstDirectoryOffset, 0xFFFFFFF0u},
        {"first directory sector beyond the file", kCfbFirstDirectoryOffset, 50},
        {"first directory sector beyond the DIFAT", kCfbFirstDirectoryOffset, 0x7FFFFFF0},
        {"FAT sector beyond the file", 76, 900},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps the damage from adding up.
        auto bytes = good;
        cfb_put32(bytes, c.offset, c.value);
        EXPECT_EQ(Probe(bytes), 0) << c.name;
    }
}

TEST_F(CompoundProbeTest, DirectoryBeyondTheHeaderDifatIsFoundThroughADifatSector)
{
    CfbWriter w(512);
    w.AddEntry({u"Root Entry", kCfbRoot, -1, -1, 1});
    w.AddEntry({u"UG_PART", kCfbStream});
    // A 512-byte FAT sector maps 512 / 4 = 128 sectors, so sector 128 * 110 belongs to the FAT
    // sector with index 110. The header lists only indexes 0 to 108, and the rest needs a DIFAT
    // sector. The start at 128 * 3 stays within the header's list.
    w.SetDirectoryStart(128 * 110);
    EXPECT_EQ(Probe(w), 1);
    w.SetDirectoryStart(128 * 3);
    EXPECT_EQ(Probe(w), 1);
}

TEST_F(CompoundProbeTest, PartialLastSectorIsZeroFilled)
{
    CfbWriter w = simple_document(512, u"UG_PART", kCfbStream);
    auto bytes = w.Build();
    // Cuts the file 200 bytes into its last sector. The reader fills up the rest with zeros
    // instead of refusing the document.
    bytes.resize(w.SectorOffset(1) + 200);
    EXPECT_EQ(Probe(bytes), 1);
}

TEST_F(CompoundProbeTest, MissingFileAndRepeatedOpens)
{
    EXPECT_EQ(Pkit_IsUgPartFile(Kit_string(m_dir.File("none.prt").c_str())), 0);
    const std::string path =
        m_dir.Write("doc.cfb", simple_document(512, u"UG_PART", kCfbStream).Build());
    EXPECT_EQ(Pkit_OleOpen(Kit_string(path.c_str())), 1);
    EXPECT_EQ(Pkit_OleOpen(Kit_string(path.c_str())), 1);
    // The result is the entry's index. 0 can stand for not found, because index 0 is the root.
    EXPECT_EQ(Pkit_OleFindEntry(Kit_string("ug_part")), 1);
    Pkit_OleClose();
    Pkit_OleClose();
    EXPECT_EQ(Pkit_OleFindEntry(Kit_string("UG_PART")), 0);
}

}  // namespace
