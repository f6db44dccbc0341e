/*
 * Writes the header, index and data streams of small V4 models in either byte order, and can
 * install them as the current container. Block builders turn plain test structures into payload
 * bytes; these go into the blocks of a V4TestElement, and WriteV4Streams wraps them with sizes,
 * addresses and keys. Records with fields at fixed offsets go through the Record class, while
 * sequential layouts are appended with ByteWriter. Several builders let a test store a count that
 * differs from the number of items written. The byte order passed to a block builder has to match
 * the one given to WriteV4Streams, since payloads are copied in unchanged.
 */
#include "tests/support/v4_streams_writer.h"

#include <algorithm>
#include <bit>
#include <span>

#include "kit/base/kit_byte_cursor.h"
#include "kit/v4data/g5r_v4_layout.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_stream_types.h"
#include "tests/support/v5_byte_writer.h"

namespace rivu_test {

using namespace g5r_v4_layout;

// Wraps each entity as an element without its own key or extra blocks, so the keys come from the
// index positions.
V4TestStreams WriteV4Streams(const std::vector<V4TestEntity>& entities, bool littleEndian)
{
    std::vector<V4TestElement> elements;
    for (const V4TestEntity& entity : entities) {
        elements.push_back({entity, std::nullopt, {}});
    }
    return WriteV4Streams(elements, littleEndian);
}

// Works in three passes: keys from the index record sizes, then the data stream, then the index.
// Keys come first because a child may stand later in the list than its parent, and the data
// addresses must be known before the index can store them.
V4TestStreams WriteV4Streams(const std::vector<V4TestElement>& elements, bool littleEndian)
{
    V4TestStreams streams;
    // Keys are word addresses of the index records.
    std::size_t offset = 0;
    for (const V4TestElement& element : elements) {
        const V4TestEntity& entity = element.entity;
        streams.records.push_back(offset);
        // Word addresses count from 1, so the first record, at offset 0, gets key 1.
        streams.keys.push_back(static_cast<std::int32_t>(offset / kWordSize + 1));
        offset += RecordSize(entity.children.size());
    }

    ByteWriter data(littleEndian);
    std::vector<std::int32_t> addresses;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const V4TestEntity& entity = elements[i].entity;
        // The blocks go into a writer of their own because the element head, written before them,
        // needs their total size and number.
        ByteWriter blocks(littleEndian);
        std::uint16_t blockCount = 0;
        auto block = [&](std::int32_t type, const std::vector<std::uint8_t>& bytes) {
            ByteWriter body(littleEndian);
            // The payload is padded to whole words and the stored size adds one word for the
            // block's head, so an empty payload has size 1. The padding can't be told from the
            // payload by the size alone.
            body.Bytes(bytes).Align(kWordSize);
            blocks.Filler(2).U16(static_cast<std::uint16_t>(type));
            blocks.U32(static_cast<std::uint32_t>(body.Size() / kWordSize + 1)).Bytes(body.Data());
            ++blockCount;
        };
        if (entity.uuid) {
            // The block order is fixed: uuid, class name, embedded stream, then the element's own
            // blocks as listed.
            block(kUuidBlock, {entity.uuid->begin(), entity.uuid->end()});
        }
        if (!entity.className.empty()) {
            std::vector<std::uint8_t> name = ToBytes(entity.className);
            // The name is stored with a closing zero byte, which counts towards the block size.
            name.push_back(0);
            block(kClassNameBlock, name);
        }
        if (entity.embedded) {
            block(kStreamBytesBlock, *entity.embedded);
        }
        for (const auto& [type, bytes] : elements[i].blocks) {
            block(type, bytes);
        }
        // Taken before the head is written, so it is the word address, from 1, of the element's
        // start; the index record stores it later.
        addresses.push_back(static_cast<std::int32_t>(data.Size() / kWordSize + 1));
        // The element size is in words and covers the head as well as all blocks.
        data.Filler(4).U32(
            static_cast<std::uint32_t>((kElementFirstBlockAt + blocks.Size()) / kWordSize));
        // An explicit key replaces only the one stored in the data stream. The returned keys and
        // the child references in the index keep the key derived from the record's position, so
        // the two can differ on purpose.
        data.Filler(2)
            .U16(blockCount)
            .U32(static_cast<std::uint32_t>(elements[i].key.value_or(streams.keys[i])));
        data.Bytes(blocks.Data());
    }

    ByteWriter index(littleEndian);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const V4TestEntity& entity = elements[i].entity;
        // The fixed fields take 40 bytes, followed by 4 per child and padding to a whole word. The
        // keys were computed from RecordSize in the first pass, so a changed layout here must
        // still come to that size or later keys miss their records.
        const std::size_t size = RecordSize(entity.children.size());
        index.U16(static_cast<std::uint16_t>(size / kWordSize)).Filler(2);
        index.U16(static_cast<std::uint16_t>(entity.kind)).Filler(14);
        index.U32(static_cast<std::uint32_t>(addresses[i])).Filler(8);
        index.U16(static_cast<std::uint16_t>(entity.children.size())).Filler(6);
        // Children are positions in the element list, turned into keys here; at() throws for a
        // position outside it. The mark in the top byte leaves 24 bits for the key.
        for (int child : entity.children) {
            // The top byte is not part of the key.
            index.U32(0xAB000000u | static_cast<std::uint32_t>(streams.keys.at(child)));
        }
        index.Align(kWordSize);
    }

    ByteWriter header(true);
    // The mark byte tells the reader the byte order, so it is written as a single byte that needs
    // none itself. Any order other than little-endian is shown by a different character.
    header.U8(littleEndian ? kHeaderLittleEndianMark : 'X').Filler(11);
    ByteWriter counts(littleEndian);
    // These are the index's first word address and the one just past its end: an index of 5 words
    // gives 1 and 6. Unlike the mark before them, they follow the chosen byte order.
    counts.U32(1).U32(static_cast<std::uint32_t>(index.Size() / kWordSize + 1));
    header.Bytes(counts.Data());

    streams.header = header.Take();
    streams.index = index.Take();
    streams.data = data.Take();
    return streams;
}

// Replaces process-wide state: readers that ask for the current container after this call get
// these streams. The bytes are copied in, so the argument need not outlive the call.
void MakeV4StreamsCurrent(const V4TestStreams& streams)
{
    auto directory = g5r_container_new(0);
    // Streams are found from the root node down.
    g5r_ContainerStream& root = directory->AddStream("Root", {});
    root.id = 0;
    root.streamType = BLOCK_NODE;
    // These numbers must match the ids given to the parts below. The root is complete before the
    // next stream is added, so its reference is not used across a later AddStream.
    root.subStreams = {1, 2, 3};
    const std::pair<std::int32_t, const std::vector<std::uint8_t>*> parts[] = {
        {BLOCK_GES_TOLER, &streams.header},
        {BLOCK_INDEXE, &streams.index},
        {BLOCK_DATA, &streams.data}};
    // Ids follow the order of the parts: 1 for the header, 2 for the index, 3 for the data.
    std::int32_t id = 1;
    for (const auto& [type, bytes] : parts) {
        g5r_ContainerStream& stream = directory->AddStream("V4", std::vector<std::uint8_t>(*bytes));
        stream.id = id++;
        stream.streamType = type;
    }
    g5r_container_set_current(std::move(directory));
}

std::vector<std::uint8_t> V4StandardBlock(std::int16_t standard, bool littleEndian)
{
    // The value is followed by filler up to 8 bytes.
    return ByteWriter(littleEndian).U16(static_cast<std::uint16_t>(standard)).Filler(6).Take();
}

// Uses the same layout as V4ArraysBlock: one real, no words but a gap of one word, then the shorts
// and the characters. The real is -1.5 and the gap holds all ones, so a reader that starts an
// array at the wrong place gets values that stand out.
std::vector<std::uint8_t> V4AttributesBlock(std::int16_t defaultTerminator, std::uint8_t style,
                                            bool littleEndian, std::int16_t shorts,
                                            std::int16_t characters)
{
    ByteWriter w(littleEndian);
    w.U16(1).U16(0).U16(0).U16(1).U16(static_cast<std::uint16_t>(shorts));
    w.U16(static_cast<std::uint16_t>(characters)).Filler(4);
    w.Uint(std::bit_cast<std::uint64_t>(-1.5), 8).U32(0xFFFFFFFF);
    for (std::int16_t i = 0; i < shorts; ++i) {
        // Only short 5 carries the terminator; with fewer than 6 shorts it is left out of the
        // block. The 99 elsewhere shows up a reader that is off by one.
        w.U16(static_cast<std::uint16_t>(i == 5 ? defaultTerminator : 99));
    }
    for (std::int16_t i = 0; i < characters; ++i) {
        // The style sits in character 15, so the block needs at least 16 characters to hold it.
        w.U8(i == 15 ? style : 'c');
    }
    return w.Take();
}

// The 56-byte head is followed by the leaders, 8 bytes of filler and the terminators. A given
// count replaces only the stored number; all leaders are still written, so a test can make the two
// disagree.
std::vector<std::uint8_t> V4LeaderBlock(const std::vector<V4TestLeader>& leaders,
                                        const std::vector<V4TestTerminator>& terminators,
                                        bool littleEndian, std::optional<std::int16_t> count)
{
    ByteWriter w(littleEndian);
    w.Filler(48).U16(
        static_cast<std::uint16_t>(count.value_or(static_cast<std::int16_t>(leaders.size()))));
    w.Filler(6);
    for (const V4TestLeader& leader : leaders) {
        w.Filler(8).U8(static_cast<std::uint8_t>(leader.parts)).Filler(7);
        // The stored number may be 0, but one part is still written. Each leader takes 16 bytes
        // plus 24 per part, so three parts give 88.
        const int parts = leader.parts > 1 ? leader.parts : 1;
        for (int p = 0; p < parts; ++p) {
            // Only the first part holds the point the readers take.
            const double x = p == 0 ? leader.x : 1e9;
            const double y = p == 0 ? leader.y : 1e9;
            w.Filler(8).Uint(std::bit_cast<std::uint64_t>(x), 8);
            w.Uint(std::bit_cast<std::uint64_t>(y), 8);
        }
    }
    w.Filler(8);
    for (const V4TestTerminator& terminator : terminators) {
        ByteWriter entry(littleEndian);
        entry.Filler(3).U8(static_cast<std::uint8_t>(terminator.code));
        // The length includes the 4 bytes already written; lengths up to 4 give an entry of 4
        // bytes.
        entry.Filler(terminator.length > 4 ? terminator.length - 4 : 0);
        std::vector<std::uint8_t> bytes = entry.Take();
        // Offset 0 means no value. Other offsets count from the start of the entry and must leave
        // room for two bytes, as the indexing is unchecked: an entry of length 12 takes offsets up
        // to 10.
        if (terminator.valueAt != 0) {
            // Goes through a writer so that the two bytes come out in the block's byte order.
            const std::vector<std::uint8_t> value =
                ByteWriter(littleEndian).U16(static_cast<std::uint16_t>(terminator.value)).Take();
            bytes[terminator.valueAt] = value[0];
            bytes[terminator.valueAt + 1] = value[1];
        }
        w.Bytes(bytes);
    }
    return w.Take();
}

namespace {

// A record of fixed size: filler, with values put at their offsets.
class Record {
public:
    // Bytes that are never put keep 0xA5, so an unset 16-bit field reads as 0xA5A5 in both byte
    // orders and not as a plausible zero.
    Record(std::size_t size, bool little) : bytes_(size, 0xA5), little_(little) {}
    // Stores the value in `width` bytes at `at`, in the record's byte order. The caller must keep
    // the field inside the record. Callers cast signed values to the unsigned type of the same
    // width first, so that a negative value does not spread into higher bytes.
    Record& Put(std::size_t at, std::uint64_t value, std::size_t width)
    {
        Kit_ByteCursor::Store(value, std::span(bytes_).subspan(at), width,
                              little_ ? Kit_ByteOrder::Little : Kit_ByteOrder::Big);
        return *this;
    }
    Record& F64(std::size_t at, double value)
    {
        // The bit pattern is stored as an integer, so the byte order applies to the whole number.
        return Put(at, std::bit_cast<std::uint64_t>(value), 8);
    }
    Record& F32(std::size_t at, float value)
    {
        return Put(at, std::bit_cast<std::uint32_t>(value), 4);
    }
    // Blank-padded (or cut) to `size`.
    Record& Text(std::size_t at, const std::string& text, std::size_t size)
    {
        // Writes exactly `size` bytes and no closing zero. The caller has to make sure the field
        // fits, since the index is not checked.
        for (std::size_t i = 0; i < size; ++i)
            bytes_[at + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
        return *this;
    }
    // Moves the bytes out, so this has to be the last call on a record.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
    bool little_;
};

}  // namespace

std::vector<std::uint8_t> V4FontRecord(const V4TestFont& font, bool littleEndian)
{
    Record r(kFontRecordSize, littleEndian);
    r.Text(0, font.name, kStyleNameSize).Text(kFontCodeAt, font.code, kFontCodeSize);
    r.F64(kFontValueAAt, font.valueA).F64(kFontWidthFactorAt, font.widthFactor);
    r.Put(kFontFlag1At, font.flag1, 1).Put(kFontFlag2At, font.flag2, 1);
    r.Put(kFontSpacingAt, font.spacing, 1).F64(kFontSizeAt, font.size);
    // Only the fields that belong to the chosen spacing are put. Those of the other choice stay
    // filler unless their bytes are shared, so a reader that takes the wrong branch does not find
    // the test's values.
    if (font.spacing == kFontFixedPitch) {
        r.F64(kFontPitchAt, font.pitch);
    } else {
        r.Put(kFontWidthKindAt, font.widthKind, 1);
        r.F64(kFontWidthValueAt, font.widthValue).F64(kFontCharWidthAt, font.charWidth);
    }
    return r.Take();
}

std::vector<std::uint8_t> V4ValueFormatRecord(const V4TestValueFormat& format, bool littleEndian)
{
    Record r(kValueFormatRecordSize, littleEndian);
    r.Text(0, format.name, kStyleNameSize).F64(kValueFactorAt, format.factor);
    r.Put(kValueCodeAAt, static_cast<std::uint8_t>(format.codeA), 1);
    r.Put(kValueCodeBAt, static_cast<std::uint8_t>(format.codeB), 1);
    r.Put(kValueSectionCountAt, static_cast<std::uint8_t>(format.sectionCount), 1);
    r.Put(kValueExtraFlagAt, format.extraFlag, 1);
    r.Put(kValueExtraNumberAt, static_cast<std::uint16_t>(format.extraNumber), 2);
    // Three sections are written whatever the stored section count says, so the record size never
    // changes.
    for (std::size_t i = 0; i < 3; ++i) {
        const V4TestValueSection& section = format.sections[i];
        const std::size_t at = kValueSectionsAt + i * kValueSectionSize;
        r.F64(at + kSectionNumber1At, section.numbers[0]);
        r.F64(at + kSectionNumber2At, section.numbers[1]);
        r.F64(at + kSectionNumber3At, section.numbers[2]);
        r.F64(at + kSectionNumber4At, section.numbers[3]);
        r.Put(at + kSectionIntegerAt, static_cast<std::uint32_t>(section.integer), 4);
        r.Put(at + kSectionByteAt, static_cast<std::uint8_t>(section.byte), 1);
        // An explicit length is stored as given and has no effect on the text field, which is
        // padded or cut to its fixed size. Without one, the full text length is stored even when
        // the text itself is cut.
        const auto length =
            section.textLength.value_or(static_cast<std::int16_t>(section.text.size()));
        r.Put(at + kSectionTextLengthAt, static_cast<std::uint16_t>(length), 2);
        r.Text(at + kSectionTextAt, section.text, kSectionTextSize);
    }
    r.F64(kValueTailNumberAt, format.tailNumber);
    r.F32(kValueTailFloat1At, format.tailFloats[0]).F32(kValueTailFloat2At, format.tailFloats[1]);
    for (std::size_t i = 0; i < 5; ++i)
        r.Put(kValueTailBytesAt + i, static_cast<std::uint8_t>(format.tailBytes[i]), 1);
    r.Put(kValueTailIntegerAt, static_cast<std::uint32_t>(format.tailInteger), 4);
    r.F64(kValueLastNumberAt, format.lastNumber);
    return r.Take();
}

std::vector<std::uint8_t> V4CodedStyleRecord(const V4TestCodedStyle& style, bool littleEndian)
{
    Record r(kCodedStyleRecordSize, littleEndian);
    r.Text(0, style.name, kStyleNameSize).Put(kCodedKindAt, static_cast<std::uint8_t>(style.e), 1);
    // Kinds 1 to 3 hold a pair of values with a sub-kind and an extra number; every other kind
    // holds a single value with its unit at another offset.
    if (style.e >= 1 && style.e <= 3) {
        r.Put(kCodedUnitAt, style.unit, 1).Put(kCodedSubKindAt, style.f, 1);
        r.F64(kCodedPairAt, style.pair[0]).F64(kCodedPairAt + 8, style.pair[1]);
        r.F64(kCodedExtraAt, style.extra);
    } else {
        r.F64(kCodedKind7ValueAt, style.kind7);
        r.Put(kCodedSingleUnitAt, style.unit, 1).F64(kCodedSingleAt, style.single);
    }
    return r.Take();
}

std::vector<std::uint8_t> V4ToleranceFormatRecord(const V4TestToleranceFormat& format,
                                                  bool littleEndian)
{
    // Decides the record size: b = 3 with c = 0 is short, b = 3 with c = 1 or 2 is full, and any
    // other b is full. Readers have to make the same choice to find the record that follows.
    const bool shortRecord = format.b == 3 && format.c != 1 && format.c != 2;
    Record r(shortRecord ? kToleranceShortRecordSize : kToleranceRecordSize, littleEndian);
    r.Text(0, format.name, kStyleNameSize);
    r.Put(kToleranceBAt, static_cast<std::uint8_t>(format.b), 1);
    r.Put(kToleranceCAt, static_cast<std::uint8_t>(format.c), 1);
    const auto i32 = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
    // These formats have a layout of their own with two values and three integers, and return
    // early so that the fields of the general layout are not put over them. They are never short,
    // because that needs b = 3.
    if (format.b == 0 || (format.b == 2 && format.c == 0)) {
        r.F64(kTolerance0Value1At, format.values[0]).F64(kTolerance0Value2At, format.values[1]);
        r.F64(kTolerance0MainAt, format.mainValue).Put(kTolerance0OptionAt, format.optionByte, 1);
        r.Put(kTolerance0Integer2At, i32(format.integers[1]), 4);
        r.Put(kTolerance0Integer1At, i32(format.integers[0]), 4);
        r.Put(kTolerance0Integer3At, i32(format.integers[2]), 4);
        return r.Take();
    }
    // The values are stored backwards: values[3] comes first and values[0] lies 24 bytes after it.
    for (std::size_t i = 0; i < 4; ++i) r.F64(kToleranceValue4At + 8 * i, format.values[3 - i]);
    r.F64(kToleranceMainAt, format.mainValue).Put(kToleranceOptionAt, format.optionByte, 1);
    // This layout keeps integers 4 and 5, and integer 1 in full records only; integers[1] and
    // integers[2] are not written.
    r.Put(kToleranceInteger4At, i32(format.integers[3]), 4);
    r.Put(kToleranceInteger5At, i32(format.integers[4]), 4);
    r.F64(kToleranceExtraAt, format.extraValue);
    r.Put(kToleranceSign1At, format.signBytes[0], 1).Put(kToleranceSign2At, format.signBytes[1], 1);
    r.Put(kToleranceSignModeAt, format.signMode, 1).Put(kToleranceSignModeBAt, format.signModeB, 1);
    // The short record leaves these two fields out, so they may be put only when the full size was
    // allocated.
    if (!shortRecord) {
        r.Put(kToleranceInteger1At, i32(format.integers[0]), 4);
        r.Put(kToleranceC2ByteAt, format.c2Byte, 1);
    }
    return r.Take();
}

// The tables follow the counts in a fixed order, with no padding between records: fonts, value
// formats, coded styles, tolerance formats. Tolerance formats come in two sizes, so a reader must
// step through them one at a time.
std::vector<std::uint8_t> V4StyleBlock(const V4TestStyleTables& tables, bool littleEndian)
{
    // Given counts replace all four stored numbers but not the records, which lets a test announce
    // more or fewer than are present.
    const std::array<std::int32_t, 4> counts = tables.counts.value_or(
        std::array<std::int32_t, 4>{static_cast<std::int32_t>(tables.fonts.size()),
                                    static_cast<std::int32_t>(tables.valueFormats.size()),
                                    static_cast<std::int32_t>(tables.codedStyles.size()),
                                    static_cast<std::int32_t>(tables.toleranceFormats.size())});
    Record head(kStyleRecordsAt, littleEndian);
    head.Put(kFontCountAt, static_cast<std::uint32_t>(counts[0]), 4);
    head.Put(kValueFormatCountAt, static_cast<std::uint32_t>(counts[1]), 4);
    head.Put(kCodedStyleCountAt, static_cast<std::uint32_t>(counts[2]), 4);
    head.Put(kToleranceFormatCountAt, static_cast<std::uint32_t>(counts[3]), 4);
    ByteWriter w(littleEndian);
    w.Bytes(head.Take());
    for (const V4TestFont& font : tables.fonts) w.Bytes(V4FontRecord(font, littleEndian));
    for (const V4TestValueFormat& format : tables.valueFormats)
        w.Bytes(V4ValueFormatRecord(format, littleEndian));
    for (const V4TestCodedStyle& style : tables.codedStyles)
        w.Bytes(V4CodedStyleRecord(style, littleEndian));
    for (const V4TestToleranceFormat& format : tables.toleranceFormats)
        w.Bytes(V4ToleranceFormatRecord(format, littleEndian));
    return w.Take();
}

// The element gets no key of its own, so WriteV4Streams stores the one derived from its index
// position.
V4TestElement V4StyleElement(const V4TestStyleTables& tables, bool littleEndian)
{
    V4TestElement element;
    element.entity.kind = static_cast<std::int16_t>(kStyleCandidateKind);
    element.blocks = {{static_cast<std::int16_t>(kStyleBlock), V4StyleBlock(tables, littleEndian)}};
    return element;
}

std::vector<std::uint8_t> V4OptionsBlock(const V4TestOptions& o, bool littleEndian)
{
    // A flag value of exactly 1 makes the record 24 bytes longer; the added bytes stay filler. The
    // flag itself is stored whatever its value.
    Record r(o.trailingReals == 1 ? kOptionsSize + 24 : kOptionsSize, littleEndian);
    r.Put(kOptVariantAt, static_cast<std::uint16_t>(o.variant), 2);
    // Bytes the readers do not interpret stay filler.
    const std::pair<std::size_t, std::uint8_t> bytes[] = {
        {kOptKindAt, o.kind},      {kOptKindQualifierAt, o.qualifier},
        {kOptKind4At, o.kind4},    {kOpt7At, o.option7},
        {kOpt8At, o.option8},      {kOpt12At, o.option12},
        {kOpt13At, o.option13},    {kOptDualValueAt, o.dual},
        {kOptFakeValueAt, o.fake}, {kOpt18At, o.option18},
        {kOpt19At, o.option19},    {kOptTrailingRealsAt, o.trailingReals},
        {kOpt22At, o.option22},    {kOpt23At, o.option23}};
    for (const auto& [at, value] : bytes) r.Put(at, value, 1);
    return r.Take();
}

// The 16-byte head holds four array sizes and two gaps, and the gaps count elements, not bytes.
// With 2 reals, a real gap of 1 and 3 words, the words start at 16 + 16 + 8 = 40 and end at 52.
// Gaps must not be negative, as they are cast to an unsigned size.
std::vector<std::uint8_t> V4ArraysBlock(const V4TestArrays& a, bool littleEndian)
{
    ByteWriter w(littleEndian);
    w.U16(static_cast<std::uint16_t>(a.reals.size())).U16(static_cast<std::uint16_t>(a.realGap));
    w.U16(static_cast<std::uint16_t>(a.words.size())).U16(static_cast<std::uint16_t>(a.wordGap));
    w.U16(static_cast<std::uint16_t>(a.shorts.size()))
        .U16(static_cast<std::uint16_t>(a.bytes.size()));
    w.Filler(4);
    for (const double value : a.reals) w.Uint(std::bit_cast<std::uint64_t>(value), 8);
    w.Filler(8 * static_cast<std::size_t>(a.realGap));
    for (const float value : a.words) w.U32(std::bit_cast<std::uint32_t>(value));
    w.Filler(4 * static_cast<std::size_t>(a.wordGap));
    for (const std::int16_t value : a.shorts) w.U16(static_cast<std::uint16_t>(value));
    for (const std::int8_t value : a.bytes) w.U8(static_cast<std::uint8_t>(value));
    return w.Take();
}

// Each element holds its own index, so a test can tell from a value which slot the reader took.
// Bytes wrap above 127: element 200 holds -56.
V4TestArrays V4IndexCodedArrays(std::size_t reals, std::size_t words, std::size_t shorts,
                                std::size_t bytes)
{
    V4TestArrays a;
    for (std::size_t i = 0; i < reals; ++i) a.reals.push_back(static_cast<double>(i));
    for (std::size_t i = 0; i < words; ++i) a.words.push_back(static_cast<float>(i));
    for (std::size_t i = 0; i < shorts; ++i) a.shorts.push_back(static_cast<std::int16_t>(i));
    for (std::size_t i = 0; i < bytes; ++i)
        a.bytes.push_back(static_cast<std::int8_t>(static_cast<std::uint8_t>(i)));
    return a;
}

namespace {

// A symbol record: head, then the payload of its kind and form.
std::vector<std::uint8_t> SymbolRecord(const V4TestSymbol& symbol, bool littleEndian)
{
    // The head is 4 bytes and the payload depends on kind and form together. Kind 7 with form 5
    // gives 24 bytes in all, and kind 1 with form 3 gives 16. A combination without a case here
    // gets the head alone.
    ByteWriter w(littleEndian);
    w.Filler(1).U8(symbol.end).U8(symbol.kind).U8(symbol.form);
    const auto f32 = [&](float value) { w.U32(std::bit_cast<std::uint32_t>(value)); };
    if (symbol.kind == 0 && symbol.form == 0) w.Filler(4);
    if (symbol.kind == 7 && symbol.form == 5) w.Filler(20);
    if (symbol.kind == 7 && symbol.form == 12) w.Filler(24);
    if (symbol.kind == 7 && symbol.form == 13) w.Filler(28);
    if (symbol.kind == 1) {
        switch (symbol.form) {
            case 0:
                w.Filler(8);
                break;
            case 1:
                f32(symbol.size);
                w.Filler(8);
                break;
            case 3:
                f32(symbol.size);
                f32(symbol.width);
                w.Filler(4);
                break;
            case 4:
                w.Filler(12);
                break;
            default:
                if (symbol.form >= 8 && symbol.form <= 15) {
                    // The low three bits of the form say which optional 4-byte fields come before
                    // the fixed 12 bytes. Form 11 has bits 3, so size and width are present: 4 + 8
                    // + 12 = 24 bytes. Form 8 has none and takes 16.
                    const int bits = symbol.form - 8;
                    if (bits & 1) f32(symbol.size);
                    if (bits & 2) f32(symbol.width);
                    if (bits & 4) w.Filler(4);
                    w.U16(static_cast<std::uint16_t>(symbol.type)).Filler(10);
                }
                break;
        }
    }
    return w.Take();
}

}  // namespace

// Appends the parts in reading order, where flags in the 8-byte head decide which optional parts
// follow. Leaving out or adding a part shifts everything after it, so flags and conditions have to
// agree with the reader's.
std::vector<std::uint8_t> V4GeometryBlock(const V4TestGeometry& g, bool littleEndian)
{
    ByteWriter w(littleEndian);
    const auto f64 = [&](double value) { w.Uint(std::bit_cast<std::uint64_t>(value), 8); };
    w.Filler(1).U8(g.anchorEnd).U8(g.c2).Filler(1).U8(g.c4).U8(g.c5).Filler(2);
    for (const double value : g.line) f64(value);
    // The reference point is present only for these two values of c2; for others the next part
    // follows the line directly.
    if (g.c2 == 2 || g.c2 == 4) {
        f64(g.ref[0]);
        f64(g.ref[1]);
    }
    if (g.c4 == 2) w.Filler(2).U8(g.thirdOffset).Filler(21);
    f64(g.extensionReal);
    w.U16(static_cast<std::uint16_t>(g.extensionCount)).U16(static_cast<std::uint16_t>(g.q));
    w.Filler(4);
    std::vector<V4TestExtension> extensions = g.extensions;
    // Default extensions fill up to the stored count, so a test may give a count alone: a count of
    // 2 with one extension adds one. A negative count adds none but is stored as it is. Extensions
    // beyond the count are still written.
    while (extensions.size() < static_cast<std::size_t>(std::max<int>(g.extensionCount, 0)))
        extensions.emplace_back();
    for (const V4TestExtension& e : extensions) {
        w.U32(std::bit_cast<std::uint32_t>(e.blanking))
            .U32(std::bit_cast<std::uint32_t>(e.overrun));
        // The stored number is one more than the sub-entries, so an extension without any holds 1.
        // The fixed part of an extension is 40 bytes, plus 16 for an extra point.
        w.U8(static_cast<std::uint8_t>(e.subEntries.size() + 1)).Filler(5).U8(e.end).Filler(1);
        w.U8(e.extraPoint).U8(e.visibility).Filler(6);
        f64(e.x);
        f64(e.y);
        if (e.extraPoint == 2) w.Filler(16);
        // A sub-entry takes 48 bytes when its first byte is 2 and 32 otherwise, so that byte is
        // needed to find the next one.
        for (const std::uint8_t first : e.subEntries) w.U8(first).Filler(first == 2 ? 47 : 31);
    }
    // Each of the q items is 20 bytes of filler; a negative q is stored but adds nothing.
    w.Filler(20 * static_cast<std::size_t>(std::max<int>(g.q, 0)));
    // An explicit symbol count is stored without changing how many symbols are written.
    w.U16(static_cast<std::uint16_t>(
        g.symbolCount.value_or(static_cast<std::int16_t>(g.symbols.size()))));
    w.U8(g.symbolMode).Filler(5);
    for (const V4TestSymbol& symbol : g.symbols) w.Bytes(SymbolRecord(symbol, littleEndian));
    return w.Take();
}

std::vector<std::uint8_t> V4ValuesBlock(bool littleEndian, const std::vector<V4TestValue>& values,
                                        const std::vector<V4TestValueField>& fields)
{
    ByteWriter w(littleEndian);
    const auto f32 = [&](float value) { w.U32(std::bit_cast<std::uint32_t>(value)); };
    const auto f64 = [&](double value) { w.Uint(std::bit_cast<std::uint64_t>(value), 8); };
    w.Filler(2).U16(static_cast<std::uint16_t>(values.size()));
    w.U16(static_cast<std::uint16_t>(fields.size())).Filler(2);
    for (const V4TestValue& v : values) {
        f64(v.value);
        f64(v.value2);
        f32(v.height);
        w.U16(static_cast<std::uint16_t>(v.format)).U16(static_cast<std::uint16_t>(v.font));
        w.U8(v.plain).U8(v.code1).U8(v.code2).U8(v.option).Filler(4);
        // Option 1 adds two floats, making the value 40 bytes long instead of 32.
        if (v.option == 1) {
            f32(v.opt1);
            f32(v.opt2);
        }
    }
    for (const V4TestValueField& f : fields) {
        w.U16(static_cast<std::uint16_t>(f.value)).Filler(2).U8(f.code).Filler(3);
        const std::uint8_t c = f.code;
        // The code decides what follows the 8-byte head: these codes have a number, the rest of 1
        // to 14 (3, 4, 9, 10, 13 and 14) have 8 characters, and codes outside that range have
        // nothing.
        if (c == 1 || c == 2 || c == 5 || c == 6 || c == 7 || c == 8 || c == 11 || c == 12) {
            f64(f.number);
        } else if (c >= 1 && c <= 14) {
            // Text is cut to 8 bytes or padded with zeros, not with blanks as in Record::Text.
            for (std::size_t i = 0; i < 8; ++i)
                w.U8(i < f.text.size() ? static_cast<std::uint8_t>(f.text[i]) : 0);
        }
    }
    return w.Take();
}

std::vector<std::uint8_t> V4TextLinesBlock(std::int16_t lines, bool littleEndian)
{
    // Makes that many default lines and passes the count on unchanged, so a negative count is
    // stored as given with no lines behind it. The vector argument selects the overload below.
    std::vector<std::uint8_t> block = V4TextLinesBlock(
        std::vector<V4TestTextLine>(static_cast<std::size_t>(std::max<int>(lines, 0))),
        littleEndian, lines);
    return block;
}

std::vector<std::uint8_t> V4TextLinesBlock(const std::vector<V4TestTextLine>& lines,
                                           bool littleEndian, std::optional<std::int16_t> count)
{
    ByteWriter w(littleEndian);
    const auto f32 = [&](float value) { w.U32(std::bit_cast<std::uint32_t>(value)); };
    w.Filler(2).U16(
        static_cast<std::uint16_t>(count.value_or(static_cast<std::int16_t>(lines.size()))));
    w.Filler(12);
    for (const V4TestTextLine& line : lines) {
        f32(line.height);
        f32(line.ratio);
        w.Filler(2).U16(static_cast<std::uint16_t>(line.font)).U8(line.justification).Filler(2);
        // The stored length is that of the text before padding, so a reader has to round it up to
        // find what follows.
        w.U8(line.mode).Filler(10).U16(static_cast<std::uint16_t>(line.text.size()));
        w.Text(line.text);
        // Head and line records are multiples of 4 bytes, so the padding depends on the text
        // alone: 3 characters after the 28 fixed bytes bring the record to 32.
        w.Align(4);
        // Modes from 3 up carry two more floats after the padded text.
        if (line.mode >= 3) {
            f32(line.f1);
            f32(line.f2);
        }
    }
    return w.Take();
}

std::vector<std::uint8_t> V4CurveBlock(const V4TestCurve& curve, bool littleEndian)
{
    ByteWriter w(littleEndian);
    w.U16(static_cast<std::uint16_t>(curve.first)).U16(static_cast<std::uint16_t>(curve.last));
    w.Filler(4);
    w.Uint(std::bit_cast<std::uint64_t>(curve.t0), 8)
        .Uint(std::bit_cast<std::uint64_t>(curve.t1), 8);
    return w.Take();
}

// Writes an 8-byte head with the segment count, then one record per segment: a head, the
// coefficient rows and filler.
std::vector<std::uint8_t> V4CurveSegmentsBlock(const V4TestCurve& curve, bool littleEndian)
{
    ByteWriter w(littleEndian);
    w.U16(static_cast<std::uint16_t>(curve.segments.size())).Filler(6);
    for (const V4TestSegment& s : curve.segments) {
        const std::size_t n = s.x.size();
        const bool third = !s.z.empty();
        // The length is in 8-byte units and counts the head, the rows and the filler of one unit
        // per row. With n = 4 this is 1 + 8 + 2 = 11 for two rows and 1 + 12 + 3 = 16 for three.
        // Since n comes from x, the other rows must be as long as x for the length to hold.
        w.U16(static_cast<std::uint16_t>(third ? 3 * n + 4 : 2 * n + 3));
        w.U16(static_cast<std::uint16_t>(n)).Filler(4);
        for (const std::vector<double>* row : {&s.x, &s.y, &s.z})
            for (const double value : *row) w.Uint(std::bit_cast<std::uint64_t>(value), 8);
        w.Filler(third ? 24 : 16);
    }
    return w.Take();
}

// Entries have no stored length; their size follows from their own fields, so each condition below
// has to match the reader's.
std::vector<std::uint8_t> V4SymbolBlock(std::uint8_t arrayFlag, std::int16_t mask,
                                        const std::vector<V4TestSymbolEntry>& entries,
                                        bool littleEndian)
{
    ByteWriter w(littleEndian);
    w.Filler(1).U8(arrayFlag).U16(static_cast<std::uint16_t>(entries.size())).Filler(2);
    w.U16(static_cast<std::uint16_t>(mask));
    for (const V4TestSymbolEntry& entry : entries) {
        // Head: e0, filler, the code, filler, the count g.
        std::size_t size =
            entry.g == 1 ? (entry.option == 1 ? 12 : 8) : 6 + 2 * std::size_t{entry.g};
        // An even count would end 2 bytes short of a multiple of 4: g = 2 gives 10, padded to 12,
        // while g = 3 gives 12 already.
        if (entry.g % 2 == 0) size += 2;
        if (entry.e0 > 0) size += 8;
        if (entry.code == 49 || entry.code == 50 || entry.code == 52) size += 8;
        // The mark takes the last 4 bytes of the entry, so this step has to stay after the other
        // additions. For g = 2, e0 = 1 and code 136 the size is 12 + 8 + 4 = 24, with the mark at
        // 20.
        if (entry.code == 128 || (entry.code >= 136 && entry.code <= 140 && entry.code != 139))
            size += 4;
        Record r(size, littleEndian);
        r.Put(0, static_cast<std::uint16_t>(entry.e0), 2).Put(kSymbolEntryCodeAt, entry.code, 1);
        r.Put(kSymbolEntryCountByteAt, entry.g, 1);
        // The option exists only when g is 1; for other counts these bytes stay filler.
        if (entry.g == 1) r.Put(6, static_cast<std::uint16_t>(entry.option), 2);
        if (entry.code == 128 || (entry.code >= 136 && entry.code <= 140 && entry.code != 139))
            r.Put(size - 4, static_cast<std::uint16_t>(entry.markValue), 2);
        w.Bytes(r.Take());
    }
    return w.Take();
}

// Builds the full set of dimension blocks, then drops or replaces some as the test asks. The given
// key goes into the data stream in place of the index-derived one.
V4TestElement V4DimensionElement(std::int32_t key, const V4TestDimension& d, bool littleEndian)
{
    V4TestElement element;
    element.entity.kind = 0;
    element.key = key;
    const std::pair<std::int16_t, std::vector<std::uint8_t>> blocks[] = {
        {kStandardBlock, V4OptionsBlock(d.options, littleEndian)},
        {kTypedArrayBlock, d.rawArrays.value_or(V4ArraysBlock(d.arrays, littleEndian))},
        {kLeaderBlock, V4GeometryBlock(d.geometry, littleEndian)},
        {kValueBlock, V4ValuesBlock(littleEndian, d.values, d.valueFields)},
        {kTextBlock, d.lines ? V4TextLinesBlock(*d.lines, littleEndian)
                             : V4TextLinesBlock(d.textLines, littleEndian)},
        {kSymbolBlock, V4SymbolBlock(d.symbolArrayFlag, d.mask, d.symbols, littleEndian)},
        {kCurveBlock, d.curve ? V4CurveBlock(*d.curve, littleEndian) : std::vector<std::uint8_t>{}},
        {kCurvePointsBlock,
         d.curve ? V4CurveSegmentsBlock(*d.curve, littleEndian) : std::vector<std::uint8_t>{}}};
    // Each block is taken by copy because its bytes may be replaced below, while the array is
    // const.
    for (auto block : blocks) {
        // Without a curve both curve blocks are left out, and raw bytes given for them have no
        // effect.
        if ((block.first == kCurveBlock || block.first == kCurvePointsBlock) && !d.curve) continue;
        // A block listed as missing is dropped before the raw bytes are looked at, so missing wins
        // over a replacement.
        if (std::find(d.missing.begin(), d.missing.end(), block.first) != d.missing.end()) continue;
        // Raw bytes replace a block of the same type but never add a new type. If a type is given
        // twice, the last one counts.
        for (const auto& raw : d.rawBlocks)
            if (raw.first == block.first) block.second = raw.second;
        element.blocks.push_back(block);
    }
    return element;
}

std::array<std::uint8_t, 16> TestUuid(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                      std::uint32_t d)
{
    std::array<std::uint8_t, 16> uuid{};
    const std::uint32_t words[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Each word is stored with its highest byte first, whatever byte order the streams
            // use: 0x01020304 becomes 01 02 03 04.
            uuid[4 * i + j] = static_cast<std::uint8_t>(words[i] >> (8 * (3 - j)));
        }
    }
    return uuid;
}

}  // namespace rivu_test
