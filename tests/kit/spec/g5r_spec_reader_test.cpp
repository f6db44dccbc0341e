// The reader's own encodings: the string table, UUID and reference records,
// late-type references, the block id scan and the late-type dictionary.
#include "kit/spec/g5r_spec_reader.h"

#include <gtest/gtest.h>

#include "tests/kit/spec/spec_test_helpers.h"
#include "tests/support/spec_stream_writer.h"

namespace {

using spec_test::Bytes;
using spec_test::RawReader;

// New strings are numbered in the order they are read, starting at 52, and later references use
// these numbers. Reading the strings out of order would make every reference point to the wrong
// text.
TEST(SpecReaderStringsTest, TableStartsAtIndex52AndReferencesResolve)
{
    rivu_test::SpecBytes out(true);
    out.NewString("First").NewString("Second");
    out.StringRef(52).StringRef(53);
    // Stored 1 plus 51 is 52, the same string as the short reference before it, but written in
    // five bytes.
    out.Byte(50).U32LE(1);  // long reference to index 52
    out.StringRef(54);      // not read yet
    out.StringRef(51);      // 0..51 never hold a text
    RawReader raw(out.Take(), 4, 25);
    EXPECT_EQ(raw->ReadStringIndex(), 52);
    EXPECT_EQ(raw->ReadStringIndex(), 53);
    int status = 0;
    EXPECT_EQ(raw->ReadStringRef(status)->text, "First");
    EXPECT_EQ(raw->ReadStringRef(status)->text, "Second");
    EXPECT_EQ(raw->ReadStringIndex(), 52);
    EXPECT_EQ(raw->ReadStringIndex(), -1001);
    EXPECT_EQ(raw->ReadStringIndex(), -1001);
    // The count is the next free index and not the number of texts: two strings were read, and 52
    // + 2 = 54. The two failed references added nothing but were still consumed.
    EXPECT_EQ(raw->StringCount(), 54);
    EXPECT_EQ(raw->Cursor().Remaining(), 0);
}

TEST(SpecReaderStringsTest, EmptyStringsAreNotNames)
{
    // An empty short string, an empty long string, a reference to the latter.
    RawReader raw({1, 0, 0, 0, 0, 0, 52}, 4, 25);
    int status = 0;
    EXPECT_EQ(raw->ReadNonEmptyStringRef(status), nullptr);
    EXPECT_EQ(status, -1001);
    // The two empty forms differ: the one-byte form gets no index, while the long form with length
    // 0 takes index 52. The reference 52 at the end therefore resolves, but to an empty text,
    // which is refused as well.
    EXPECT_EQ(raw->StringCount(), 52);                       // nothing entered
    EXPECT_EQ(raw->ReadNonEmptyStringRef(status), nullptr);  // entered, but empty
    EXPECT_EQ(status, -1001);
    EXPECT_EQ(raw->StringCount(), 53);
    EXPECT_EQ(raw->ReadNonEmptyStringRef(status), nullptr);
    EXPECT_EQ(raw->Cursor().Remaining(), 0);
}

TEST(SpecReaderStringsTest, RawStringsStayOutOfTheTableAndAddedOnesTakeTheNextIndex)
{
    rivu_test::SpecBytes out(true);
    // The references are written for strings that the stream itself never enters, so 52 and 53 get
    // a meaning only through the AddString calls below.
    out.NewString("Words").StringRef(52).StringRef(53);
    RawReader raw(out.Take(), 4, 25);
    const g5r_RawSpecString words = raw->ReadRawString();
    EXPECT_EQ(words.reference, 0);
    EXPECT_EQ(words.text, "Words");
    EXPECT_EQ(raw->StringCount(), 52);  // not entered
    EXPECT_EQ(raw->AddString("Added"), 52);
    // The number is returned without a lookup, so this would give 52 even if the table had no such
    // entry.
    EXPECT_EQ(raw->ReadRawString().reference, 52);  // a reference is only named
    EXPECT_EQ(raw->AddString("Next"), 53);
    int status = -7;
    EXPECT_EQ(raw->ReadStringRef(status)->text, "Next");
    EXPECT_EQ(status, 0);
}

TEST(SpecReaderReferencesTest, UuidBlockReadsFromAnyCursor)
{
    const rivu_test::SpecUuid uuid = rivu_test::MakeSpecUuid(4);
    rivu_test::SpecBytes out(false);
    out.UuidRecord({uuid, 7, std::string("Pad"), 17}).Byte(0x55);
    const Bytes bytes = out.Take();
    BaseReader reader;
    reader.Init(bytes);
    reader.SetByteOrder(0);
    g5r_SpecReference reference;
    std::int32_t length = -3;
    EXPECT_EQ(g5r_spec_read_uuid_block(reader, reference, length), 0);
    // The length covers only what follows it: from the total come off the tag (1), the length
    // field (4) and the closing 0x55 (1).
    EXPECT_EQ(length, static_cast<std::int32_t>(bytes.size()) - 6);  // tag, length and 0x55
    EXPECT_EQ(reference.uuid, g5r_uuid_from_bytes(uuid));
    EXPECT_EQ(reference.objectNumber, 7);
    EXPECT_EQ(reference.text, "Pad");
    EXPECT_EQ(reader.PeekByte(), 0x55);
    // No record at the cursor: nothing consumed.
    g5r_SpecReference none;
    // The cursor stands on 0x55, which does not start a record. The length is reset to 0, so the
    // value of the first call does not linger.
    EXPECT_EQ(g5r_spec_read_uuid_block(reader, none, length), -1001);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(reader.PeekByte(), 0x55);
}

// A record holds a UUID and, if present, an object number and a text. What is missing must come
// back as -1 and as an empty text with hasText false. Each form is read in both byte orders.
TEST(SpecReaderReferencesTest, UuidRecordForms)
{
    const rivu_test::SpecUuid uuid = rivu_test::MakeSpecUuid(1);
    struct Case {
        const char* what;
        rivu_test::SpecUuidRecord record;
        int status;
        std::int32_t objectNumber;
        bool hasText;
        std::string text;
    };
    const Case cases[] = {
        {"bare", {uuid, std::nullopt, std::nullopt, 17}, 0, -1, false, ""},
        {"numbered, tail 7, no text", {uuid, 42, std::nullopt, 17}, 0, 42, false, ""},
        {"named", {uuid, std::nullopt, std::string("Part1"), 17}, 0, -1, true, "Part1"},
        {"numbered and named", {uuid, 9, std::string("Body"), 17}, 0, 9, true, "Body"},
        {"wrong sub-tag: skipped whole", {uuid, 9, std::string("Body"), 18}, -1001, -1, false, ""},
    };
    for (const bool little : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            rivu_test::SpecBytes out(little);
            // The extra byte marks the place where the record must end. With the wrong sub-tag no
            // field is taken over, yet the cursor still has to land here so that reading can go
            // on.
            out.UuidRecord(c.record).Byte(0x77);
            RawReader raw(out.Take(), 4, 25, little);
            g5r_SpecReference reference;
            int tag = 0;
            std::int32_t length = 0;
            EXPECT_EQ(raw->ReadReference(tag, length, reference), c.status);
            EXPECT_EQ(tag, 229);
            EXPECT_EQ(reference.objectNumber, c.objectNumber);
            EXPECT_EQ(reference.hasText, c.hasText);
            EXPECT_EQ(reference.text, c.text);
            EXPECT_EQ(raw->Cursor().PeekByte(), 0x77);  // at the record end
            if (c.status == 0) {
                EXPECT_EQ(reference.uuid, g5r_uuid_from_bytes(uuid));
            }
        }
    }
}

TEST(SpecReaderReferencesTest, UuidRecordLongerThanTheStreamIsAnError)
{
    // The length field says 255, but only two bytes follow it. This throws instead of returning a
    // status, since there is no record end to move to.
    RawReader raw({229, 0xFF, 0, 0, 0, 17, 0}, 4, 25);
    g5r_SpecReference reference;
    std::int32_t length = 0;
    EXPECT_THROW(raw->ReadUuidRecord(reference, length), Pcatiav5r::Binary::g5r_ReadError);
}

TEST(SpecReaderReferencesTest, ReferenceRecordByTag)
{
    const rivu_test::SpecUuid uuid = rivu_test::MakeSpecUuid(3);
    struct Case {
        const char* what;
        Bytes bytes;
        int tag;
        int status;
        std::int32_t objectNumber;
        std::int64_t consumed;
    };
    rivu_test::SpecBytes shortForm(true);
    // The short form takes 18 bytes: one for the tag, 16 for the UUID and one for the number 12,
    // which fits in a one-byte integer.
    shortForm.ShortReference(uuid, 12);
    rivu_test::SpecBytes indirect(true);
    indirect.Byte(253).UuidRecord({uuid, 5, std::nullopt, 17}).Int(3);
    // After 253 comes either a plain integer or a whole UUID record. In the first case 135 is read
    // as 6 and consumed, but the object number stays -1. Tag 233 is passed over with three more
    // bytes, so the 9 is left, and 129 gives tag 0 with nothing consumed.
    const Case cases[] = {
        {"short reference", shortForm.Data(), 246, 0, 12, 18},
        {"indirect with a value", {253, 135}, 253, 0, -1, 2},
        {"indirect with a UUID record", indirect.Data(), 253, 0, 5,
         static_cast<std::int64_t>(indirect.Size())},
        {"skipped tag 233", {233, 1, 2, 3, 9}, 233, -1001, -1, 4},
        {"no reference", {129}, 0, -1001, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawReader raw(c.bytes, 4, 25);
        g5r_SpecReference reference;
        int tag = -5;
        std::int32_t length = 0;
        EXPECT_EQ(raw->ReadReference(tag, length, reference), c.status);
        EXPECT_EQ(tag, c.tag);
        EXPECT_EQ(reference.objectNumber, c.objectNumber);
        EXPECT_EQ(raw->Cursor().Offset(), c.consumed);
    }
}

TEST(SpecReaderReferencesTest, LinkTargetRefusals)
{
    struct Case {
        Bytes bytes;
        int status;
        std::int64_t consumed;
    };
    // Most refusals leave the cursor on the byte, so the caller can try to read it as something
    // else. Only 254 is consumed, and it has a status of its own.
    const Case cases[] = {{{126}, -1007, 0},
                          {{127}, -1007, 0},
                          {{254}, -1003, 1},
                          {{100}, -1001, 0},
                          {{251}, -1001, 0}};
    for (const Case& c : cases) {
        RawReader raw(c.bytes, 4, 25);
        g5r_SpecReference reference;
        EXPECT_EQ(raw->ReadLinkTarget(reference), c.status);
        EXPECT_EQ(raw->Cursor().Offset(), c.consumed);
    }
}

TEST(SpecReaderTest, BlockIdSkipsZeroIdsAndStopsAtTheRecordEnd)
{
    // 234 followed by 0 is data; the id comes from the next 234.
    RawReader raw({7, 234, 0, 0, 0, 0, 9, 234, 5, 0, 0, 0}, 4, 25);
    // The scan passes 7, finds 234 and reads the next four bytes as id 0, so it goes on. It passes
    // 9, and the second 234 is followed by 5 in little-endian order.
    EXPECT_EQ(raw->ScanBlockId(true), 5);
    RawReader none({1, 2, 234, 0, 0, 0, 0}, 4, 25);
    EXPECT_THROW(none->ScanBlockId(true), Pcatiav5r::Binary::g5r_ReadError);
    RawReader unchecked({234, 0, 0, 0, 0}, 4, 25);
    // With false the first id is taken as it is, even 0. With true the same bytes would run out
    // and throw, as in the case before.
    EXPECT_EQ(unchecked->ScanBlockId(false), 0);
}

TEST(SpecReaderTest, ListCountsAreBoundedByTheBytesLeftAndTheItemBudget)
{
    RawReader raw(Bytes(10, 0x10), 4, 25);
    // Each item is taken to need at least one byte, so 11 items cannot fit in ten bytes.
    EXPECT_THROW(raw->CheckListCount(11, "list count"), Pcatiav5r::Binary::g5r_ReadError);
    EXPECT_THROW(raw->CheckListCount(-1, "list count"), Pcatiav5r::Binary::g5r_ReadError);
    // Counts whose items consume nothing could be read again and again: the
    // budget of 8 items per byte (and a fixed allowance) ends that.
    int accepted = 0;
    try {
        // The upper limit only ends the loop if the budget never does, in which case the count
        // check below fails.
        for (; accepted < 10000; ++accepted) {
            raw->CheckListCount(10, "list count");
        }
    } catch (const Pcatiav5r::Binary::g5r_ReadError& error) {
        EXPECT_NE(std::string(error.what()).find("item budget"), std::string::npos);
    }
    // The budget is 80 + 4096 = 4176 items, so 417 calls of 10 fit and the next one would need
    // 4180. The two refused counts above are not charged: taking off 11 would leave room for only
    // 416 calls.
    EXPECT_EQ(accepted, (8 * 10 + 4096) / 10);
}

TEST(SpecReaderTest, LateTypeDictionaryRoundTrips)
{
    EXPECT_EQ(g5r_spec_type_of_name("CATTPSTextData"), 129);
    EXPECT_EQ(g5r_spec_type_of_name("Set"), 49);
    // "Set" has a code, but a longer name that merely starts with it has none, so the whole name
    // must match.
    EXPECT_EQ(g5r_spec_type_of_name("SetObjects"), 0);
    EXPECT_EQ(g5r_spec_type_of_name("CATShort"), 0);  // 'C' and shorter than 10
    EXPECT_EQ(g5r_spec_type_of_name("ab"), 0);
    EXPECT_EQ(g5r_spec_type_of_name(nullptr), 0);
    EXPECT_STREQ(g5r_spec_name_of_type(0), "");
    EXPECT_STREQ(g5r_spec_name_of_type(154), "");
    for (int code = 1; code <= 153; ++code) {
        // For every code to come back, no two codes from 1 to 153 may share a name. A repeated
        // entry in the dictionary would fail here.
        EXPECT_EQ(g5r_spec_type_of_name(g5r_spec_name_of_type(code)), code) << code;
    }
}

}  // namespace
