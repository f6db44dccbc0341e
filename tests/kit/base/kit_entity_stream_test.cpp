// The entity, attribute-map and value records of the entity stream.

#include <gtest/gtest.h>

#include <string>

#include "kit/base/kit_base_state.h"
#include "kit/base/kit_color_services.h"
#include "kit/base/kit_entity.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_stream.h"
#include "stream_files.h"
#include "test_objects.h"
#include "tests/support/kit_info_samples.h"

namespace {

// Appends the low byte first, so 0x0A0B0C0D becomes 0D 0C 0B 0A. Expected streams built with it
// describe the order written without kReverseBytes.
void Append32(Bytes& b, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

// A key as the attribute map stores it: length, then units shifted by 31 i + 17.
void AppendKey(Bytes& b, const std::u16string& key)
{
    // The length is a two-byte count of UTF-16 units, not of bytes. The high byte is fixed at 0,
    // so this helper suits only keys shorter than 256 units.
    b.push_back(static_cast<std::uint8_t>(key.size()));
    b.push_back(0);
    for (std::size_t i = 0; i < key.size(); ++i) {
        // The shift grows with the position: 'K' (75) at index 0 is stored as 92, and 'i' (105) at
        // index 1 as 105 + 31 + 17 = 153. The cast keeps the low 16 bits.
        auto unit = static_cast<std::uint16_t>(key[i] + 31 * i + 17);
        b.push_back(static_cast<std::uint8_t>(unit));
        b.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
}

// Attribute maps refer to colours by id, and reading them can add to the shared colour table.
// Resetting it around each test keeps the expected ids predictable.
class KitEntityStreamTest : public ::testing::Test {
protected:
    void SetUp() override { Kit_GetColorServicesState().reset(); }
    void TearDown() override { Kit_GetColorServicesState().reset(); }

    // An entity carrying every kind of value.
    static Kit_SmartPtr<CountedEntity> RichEntity()
    {
        Kit_SmartPtr<CountedEntity> entity(new CountedEntity());
        *entity->GetSerialAddress() = 0x1234;
        // The sample attributes include a colour, which takes id 1 when the table was empty
        // beforehand.
        entity->GetRecord()->info = rivu_test::RichInfo();
        return entity;
    }

    // Flags passed here replace the default, so callers that add kReverseBytes must include kWrite
    // as well.
    static Bytes Write(Kit_Entity& entity, int flags = Kit_Stream::kWrite)
    {
        return WriteStream([&](Kit_Stream& s) { EXPECT_EQ(entity.Serialize(s), kitNoError); },
                           flags);
    }

    static Kit_ErrorStatus Read(const Bytes& bytes, Kit_Entity& entity,
                                std::string* error = nullptr, int flags = Kit_Stream::kRead)
    {
        Kit_ErrorStatus status = kitNoError;
        ReadStream(
            bytes,
            [&](Kit_Stream& s) {
                // The status and error text are copied out inside the callback, because the stream
                // is only available there.
                status = entity.Serialize(s);
                if (error != nullptr) *error = s.GetError();
            },
            flags);
        return status;
    }
};

// With no attributes the record is a four-byte marker, a four-byte serial and a presence byte of
// 0; no attribute count follows.
TEST_F(KitEntityStreamTest, EntityWithoutAttributesIsNineBytes)
{
    CountedEntity entity;
    *entity.GetSerialAddress() = 0x0A0B0C0D;
    EXPECT_EQ(Write(entity), (Bytes{0xEE, 0xEE, 0xEE, 0xEE, 0x0D, 0x0C, 0x0B, 0x0A, 0}));
}

TEST_F(KitEntityStreamTest, OneLayerAttributeLayout)
{
    CountedEntity entity;
    *entity.GetSerialAddress() = 7;
    entity.GetRecord()->info = Kit_Info::create();
    entity.info()->SetLayer(3);

    // The presence byte is now 1, so a map follows: the entry count, then for each entry its key,
    // its value kind and its value. Here that is one entry of kind 1, an integer, holding 3.
    Bytes expected = {0xEE, 0xEE, 0xEE, 0xEE, 7, 0, 0, 0, 1};
    Append32(expected, 1);
    AppendKey(expected, u"Kit_Layer");
    Append32(expected, 1);
    Append32(expected, 3);
    EXPECT_EQ(Write(entity), expected);
}

TEST_F(KitEntityStreamTest, ByteExactRoundTripOfEveryValueKind)
{
    Kit_SmartPtr<CountedEntity> source = RichEntity();
    // Runs once in the plain byte order and once reversed, using the same order for writing and
    // reading.
    for (int flags : {0, int(Kit_Stream::kReverseBytes)}) {
        Bytes first = Write(*source, Kit_Stream::kWrite | flags);
        CountedEntity read;
        ASSERT_EQ(Read(first, read, nullptr, flags), kitNoError);
        EXPECT_EQ(read.GetSerial(), 0x1234);
        // Writing the entity just read must give identical bytes, which also covers values not
        // checked one by one below. It relies on the colour table staying in place, so that the
        // colour keeps its id.
        EXPECT_EQ(Write(read, Kit_Stream::kWrite | flags), first);

        Kit_SmartPtr<Kit_Info> info = read.info();
        ASSERT_FALSE(info.IsNull());
        EXPECT_EQ(info->GetCount(), source->info()->GetCount());
        EXPECT_EQ(info->GetLayer(), 3);
        EXPECT_EQ(info->GetName(), Kit_string(u"Pad \u00E9"));
        Kit_Val value;
        Kit_StatusValue status;
        info->GetValue(Kit_string("double"), value);
        EXPECT_EQ(value.GetDouble(status), -2.75);
        info->GetValue(Kit_string("char"), value);
        EXPECT_EQ(value.GetChar(status), 'z');
        info->GetValue(Kit_string("rgb"), value);
        EXPECT_TRUE(value.GetRGB(status).IsEqual(Kit_RGB(1, 2, 3, 4)));
        // Points, directions and identifiers keep only their kind.
        info->GetValue(Kit_string("point"), value);
        EXPECT_EQ(value.GetType(), 6);
        EXPECT_EQ(value.GetPnt(status), Kit_pnt());
        info->GetValue(Kit_string("uuid"), value);
        EXPECT_TRUE(value.GetUuid(status).IsNull());
    }
}

// The marker has four equal bytes and looks the same in either order, so it cannot reveal a
// mismatch. Serial 0x01020304 is written reversed as 01 02 03 04, and a plain read takes the low
// byte first, giving 0x04030201 with no error.
TEST_F(KitEntityStreamTest, ReadingWithoutTheReverseFlagGivesReversedValues)
{
    CountedEntity entity;
    *entity.GetSerialAddress() = 0x01020304;
    Bytes reversed = Write(entity, Kit_Stream::kWrite | Kit_Stream::kReverseBytes);
    CountedEntity read;
    ASSERT_EQ(Read(reversed, read), kitNoError);
    EXPECT_EQ(read.GetSerial(), 0x04030201);
}

// An id has meaning only within its own table, so the stream has to carry the colour itself.
// Reading looks that colour up in the current table, adds it if absent and stores the resulting
// id.
TEST_F(KitEntityStreamTest, ColourIdIsRemappedOnReading)
{
    Kit_SmartPtr<CountedEntity> source = RichEntity();
    ASSERT_EQ(source->info()->GetColorId(), 1);
    Bytes bytes = Write(*source);

    // Another document's table, where the colour is not the first one.
    Kit_GetColorServicesState().reset();
    // These two colours take ids 1 and 2, so the colour read from the stream becomes 3 instead of
    // its former 1.
    kit_color_table_get_id_rgba(1, 1, 1, 1);
    kit_color_table_get_id_rgba(2, 2, 2, 2);
    CountedEntity read;
    ASSERT_EQ(Read(bytes, read), kitNoError);
    EXPECT_EQ(read.info()->GetColorId(), 3);
    EXPECT_TRUE(read.info()->GetColor().IsEqual(Kit_RGB(10, 20, 30, 255)));
}

TEST_F(KitEntityStreamTest, ColourIdMissingFromTheTableReadsBackUnset)
{
    CountedEntity entity;
    entity.GetRecord()->info = Kit_Info::create();
    // The setter accepts an id that no table entry backs. There is then no colour to carry over,
    // and reading gives -1, not 42.
    entity.info()->SetColorId(42);
    Bytes bytes = Write(entity);
    CountedEntity read;
    ASSERT_EQ(Read(bytes, read), kitNoError);
    EXPECT_EQ(read.info()->GetColorId(), -1);
}

// Reading is all or nothing: the entity may change only once the whole record has been read. From
// n = 8 the serial is complete in the data, yet the entity must still keep its own.
TEST_F(KitEntityStreamTest, EveryTruncationIsRejectedAndChangesNothing)
{
    Bytes bytes = Write(*RichEntity());
    // Stops one byte short of the full stream, so each cut is a strict prefix, beginning with the
    // empty one.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        CountedEntity read;
        *read.GetSerialAddress() = 5;
        EXPECT_EQ(Read(cut, read), kitErrorInputFile) << n;
        EXPECT_EQ(read.GetSerial(), 5) << n;
        EXPECT_TRUE(read.info().IsNull()) << n;
    }
}

// One way to damage a valid stream. The patch overwrites bytes without inserting any, so the
// length and the later offsets stay the same.
struct Corruption {
    const char* name;
    std::size_t offset;           // where the patch goes
    Bytes patch;                  // bytes written over the stream there
    const char* expectedMessage;  // part of the error text
};

TEST_F(KitEntityStreamTest, CorruptedStreamsAreRejected)
{
    // Layout of the base stream: record 0..8, count 9..12, key "Kit_Layer"
    // 13..32, kind 33..36, value 37..40.
    CountedEntity entity;
    entity.GetRecord()->info = Kit_Info::create();
    entity.info()->SetLayer(3);
    const Bytes base = Write(entity);
    // Guards the offsets used below: 9 bytes of record, 4 of count, 20 of key, 4 of kind and 4 of
    // value make 41. A change of layout stops the test here.
    ASSERT_EQ(base.size(), 41u);

    // The positions in the messages are those reached after reading the faulty field. The count
    // occupies bytes 9 to 12, so it is reported at 0xd with 41 - 13 = 28 bytes left. A count of 2
    // is small enough to pass that check and fails only when the second entry runs out of data.
    const Corruption cases[] = {
        {"bad marker", 0, {0xEF}, "entity marker EEEEEEEF at 0x4 is not EEEEEEEE"},
        {"presence byte", 8, {2}, "attributes-present byte 2 at 0x9 is not 0 or 1"},
        {"huge count",
         9,
         {0xFF, 0xFF, 0xFF, 0xFF},
         "attribute count 4294967295 at 0xd exceeds the 28 bytes left"},
        {"count past the end", 9, {2, 0, 0, 0}, "cut short"},
        {"key too long", 13, {0x40, 0}, "text length 64 at 0xf exceeds the 26 bytes left"},
        {"kind 9", 33, {9, 0, 0, 0}, "value kind 9 at 0x25 is not 0 to 8"},
        {"negative kind", 33, {0xFF, 0xFF, 0xFF, 0xFF}, "value kind -1 at 0x25 is not 0 to 8"},
        {"string longer than the rest",
         33,
         {4, 0, 0, 0, 0xFF, 0x7F},
         "text length 32767 at 0x27 exceeds the 2 bytes left"},
    };
    for (const Corruption& c : cases) {
        // Each case starts from a fresh copy, so patches do not accumulate.
        Bytes bytes = base;
        for (std::size_t i = 0; i < c.patch.size(); ++i) bytes[c.offset + i] = c.patch[i];
        CountedEntity read;
        std::string error;
        EXPECT_EQ(Read(bytes, read, &error), kitErrorInputFile) << c.name;
        EXPECT_NE(error.find(c.expectedMessage), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(read.info().IsNull()) << c.name;
    }
}

// Values and maps can be serialized without an entity around them, and then have neither marker
// nor presence byte. Text values store their units unshifted, unlike map keys.
TEST_F(KitEntityStreamTest, ValueAndMapRecordsStandAlone)
{
    Bytes bytes = WriteStream([](Kit_Stream& s) {
        Kit_Val text(Kit_string("abc"));
        text.Serialize(s);
        Kit_Info info;
        info.Serialize(s);
    });
    // Kind 4, length 3, three units; then an empty map.
    EXPECT_EQ(bytes, (Bytes{4, 0, 0, 0, 3, 0, 'a', 0, 'b', 0, 'c', 0, 0, 0, 0, 0}));
    ReadStream(bytes, [](Kit_Stream& s) {
        // Starts as an integer to show that reading replaces the kind as well as the content.
        Kit_Val value(5);
        EXPECT_EQ(value.Serialize(s), kitNoError);
        Kit_StatusValue status;
        EXPECT_EQ(value.GetString(status), Kit_string("abc"));
        Kit_Info info;
        info.SetLayer(1);
        EXPECT_EQ(info.Serialize(s), kitNoError);
        EXPECT_EQ(info.GetLayer(), 1);  // entries read are added to the existing ones
    });
    // Kind 1 needs four bytes of value but only one follows. The failed read must leave the old
    // string in place.
    ReadStream(Bytes{1, 0, 0, 0, 9}, [](Kit_Stream& s) {
        Kit_Val value(Kit_string("keep"));
        EXPECT_EQ(value.Serialize(s), kitErrorInputFile);
        Kit_StatusValue status;
        EXPECT_EQ(value.GetString(status), Kit_string("keep"));
    });
}

}  // namespace
