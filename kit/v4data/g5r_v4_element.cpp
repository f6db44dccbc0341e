/*
 * Fills a g5r_V4Element from the element with a given key in the current document. Read resets the
 * object, finds the element through the directory, scans the options and codes of five blocks,
 * checks the variant, decodes the layout arrays and then reads the remaining blocks in full. The
 * order matters, because the scan settles the flags and the shape code that layout decoding uses.
 * A missing block gives -1, while damaged data throws Kit_ReadError, which Read turns into a
 * report and -1. A failed consistency check clears the presentable flag without failing the read.
 */
#include "kit/v4data/g5r_v4_element.h"

#include <bit>
#include <string>

#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/text/g5r_text_state.h"
#include "kit/v4data/g5r_v4_directory.h"
#include "kit/v4data/g5r_v4_element_blocks.h"
#include "kit/v4data/g5r_v4_layout.h"
#include "kit/v4data/g5r_v4_layout_decoders.h"

namespace {

using namespace g5r_v4_layout;

bool InRange(std::int32_t value, std::int32_t low, std::int32_t high)
{
    return value >= low && value <= high;
}

// The byte is signed: 0xFF gives -1 and not 255, so it fails range checks that start at 0 or 1.
std::int32_t I8At(const Kit_ByteCursor& block, std::uint64_t at, const char* field)
{
    return static_cast<std::int8_t>(block.U8At(at, field));
}
std::int32_t I16At(const Kit_ByteCursor& block, std::uint64_t at, const char* field)
{
    return static_cast<std::int16_t>(block.U16At(at, field));
}
// A count of the file: never negative.
std::uint64_t CountAt(const Kit_ByteCursor& block, std::uint64_t at, const char* field)
{
    // Being 16 bits wide, a count is at most 32767, which keeps the position sums built from
    // several counts far from overflow.
    const std::int32_t count = I16At(block, at, field);
    if (count < 0) block.Fail(field, "is " + std::to_string(count));
    return static_cast<std::uint64_t>(count);
}

// An option byte: 1 no, 2 yes, anything else leaves the flag as it is.
void Option(const Kit_ByteCursor& block, std::size_t at, const char* field, bool& flag)
{
    const std::uint8_t code = block.U8At(at, field);
    if (code == kOptNo) flag = false;
    if (code == kOptYes) flag = true;
}

// The data of the element's block of that type; false when it has none.
bool OpenBlock(const Kit_ByteCursor& data, std::uint32_t element, std::int32_t type,
               Kit_ByteCursor& block)
{
    std::int32_t words = 0;
    // The word count is dropped because the cursor is already bounded to the block's data. False
    // means the block is missing; a damaged one throws.
    return g5r_v4_seek_block(data, element, type, words, block) == 0;
}

}  // namespace

// An exact, case-sensitive search. The pointer leads into a constant table with static lifetime,
// so callers may keep it.
const g5r_V4ElementField* g5r_v4_element_field(std::string_view name)
{
    for (const g5r_V4ElementField& field : g5r_kV4ElementFields)
        if (field.name == name) return &field;
    return nullptr;
}

// Works through the field table, so a field added to G5R_V4_ELEMENT_FIELDS is reset with no change
// here. Members declared outside that list need their own line below.
void g5r_V4Element::Reset()
{
    for (const g5r_V4ElementField& field : g5r_kV4ElementFields) {
        // The lambda is compiled once for each member pointer type and picks its branch at compile
        // time. Thus kind goes back to -1 and mainDirKind to 2, a flag becomes true for a non-zero
        // reset number, and a point ignores the number.
        std::visit(
            [&](auto member) {
                using Type = std::remove_reference_t<decltype(this->*member)>;
                if constexpr (std::is_same_v<Type, Kit_pnt>)
                    this->*member = Kit_pnt();
                else if constexpr (std::is_same_v<Type, bool>)
                    this->*member = field.reset != 0.0;
                else
                    this->*member = static_cast<Type>(field.reset);
            },
            field.member);
    }
    styleTables.reset();
    curve = nullptr;
}

Kit_StatusValue g5r_V4Element::Read(std::int32_t key, bool noScale)
{
    Reset();
    // Null tables do not fail the read. Holding them here keeps them alive if the directory is
    // reset for another document.
    styleTables = g5r_v4_style_tables();
    Kit_ByteCursor data;
    std::uint32_t element = 0;
    // The cursor is asked for first because it confirms that the directory belongs to the current
    // document, which the key search does not.
    if (!g5r_v4_data_cursor(data) || g5r_v4_directory_find(key, element) != 0) return -1;
    try {
        // The three steps depend on this order: ScanOptions sets the shape code, ReadOptions
        // rejects variants that have no layout decoder, and DecodeDataBlock relies on both. A
        // failure leaves the fields filled so far, so callers have to go by the return value.
        if (ScanOptions(data, element) != 0 || ReadOptions(data, element) != 0 ||
            DecodeDataBlock(data, element) != 0)
            return -1;
        // The scan took just counts and codes from the leader, text and symbol blocks; here they
        // are opened again and read in full, after the layout is decoded.
        for (const std::int32_t type : {kLeaderBlock, kValueBlock, kTextBlock, kSymbolBlock})
            if (ReadBlock(data, element, type) != 0) return -1;
    } catch (const Kit_ReadError& error) {
        kit_reading_diagnostics().Report(
            Kit_Severity::Error, data.What(), element, key,
            std::string(error.what()) + "; the V4 drawing element is not read");
        return -1;
    }
    // Outside the try block because ReadCurve handles its own read errors: a bad curve must not
    // turn a good read into -1.
    if (subKind == 3) ReadCurve(data, element, key);
    // At a view scale of 0.5 an offset of 10 becomes 5. The other offsets, such as secondOffset
    // and thirdOffset, are not scaled here.
    if (!noScale) {
        const double scale = g5r_drw_get_view_scale();
        blanking1 *= scale;
        blanking2 *= scale;
        overrun1 *= scale;
        overrun2 *= scale;
        offset *= scale;
    }
    return 0;
}

// Collects from five blocks what decides the layout, then derives the shape code. It relies on the
// fields having been reset, since several flags are only ever raised and the mask counts are added
// to.
Kit_StatusValue g5r_V4Element::ScanOptions(const Kit_ByteCursor& data, std::uint32_t element)
{
    Kit_ByteCursor block;
    if (!OpenBlock(data, element, kStandardBlock, block)) return -1;
    variant = I16At(block, kOptVariantAt, "variant");
    kind = I8At(block, kOptKindAt, "kind");
    kindQualifier = I8At(block, kOptKindQualifierAt, "kind qualifier");
    // For other kinds subKind keeps its reset value of 0, so the tests on it below and in Read do
    // not apply.
    if (kind == 2) subKind = kindQualifier;
    Option(block, kOpt7At, "option 7", option7);
    Option(block, kOpt12At, "option 12", option12);
    Option(block, kOpt13At, "option 13", option13);
    Option(block, kOptDualValueAt, "dual value", dualValue);
    Option(block, kOptFakeValueAt, "fake value", fakeValue);
    // Unlike the options above, these three can be raised but not cleared: a code for no leaves
    // them as they are.
    if (block.U8At(kOpt19At, "option 19") == kOptYes) option19 = true;
    if (block.U8At(kOpt22At, "option 22") == kOptYes) option22 = true;
    if (block.U8At(kOpt23At, "option 23") == kOptYes) option23 = true;

    // Block 161: the second last byte of its byte array.
    if (!OpenBlock(data, element, kTypedArrayBlock, block)) return -1;
    {
        const std::uint64_t reals = CountAt(block, kArrayRealCountAt, "real count");
        const std::uint64_t realGap = CountAt(block, kArrayRealGapAt, "real gap");
        const std::uint64_t words = CountAt(block, kArrayWordCountAt, "word count");
        const std::uint64_t wordGap = CountAt(block, kArrayWordGapAt, "word gap");
        const std::uint64_t shorts = CountAt(block, kArrayShortCountAt, "16-bit value count");
        const std::uint64_t bytes = CountAt(block, kArrayByteCountAt, "byte count");
        // With fewer than two bytes there is no second last one, and the position below would fall
        // into the array in front.
        if (bytes >= 2) {
            // The byte array lies behind the reals, words and 16-bit values and the two gaps. With
            // 2 reals, a real gap of 1, 10 words, no word gap, 3 shorts and 6 bytes, the position
            // is 24 + 40 + 6 + 4 = 74 bytes past the start of the arrays.
            const std::uint64_t at = kTypedArraysAt + 8 * (reals + realGap) +
                                     4 * (words + wordGap) + 2 * shorts + bytes - 2;
            if (block.U8At(at, "array flag") == 1) arrayFlag = true;
        }
    }

    if (!OpenBlock(data, element, kLeaderBlock, block)) return -1;
    {
        const std::uint8_t c2 = block.U8At(kGeomCode2At, "geometry code 2");
        const std::uint8_t c4 = block.U8At(kGeomCode4At, "geometry code 4");
        const std::uint8_t c5 = block.U8At(kGeomCode5At, "geometry code 5");
        // This changes subKind away from kindQualifier; CheckConsistency allows different codes
        // for 2 and 4.
        if (subKind == 2 && c2 == 1) subKind = 4;
        if (c5 == 2) hasSecondOffset = true;
        // The extension count has no fixed place. It moves with the length of the point section,
        // chosen by code 2, and with the sub-record that is there when code 4 is 2, so both have
        // to be added before it is read.
        std::uint64_t at =
            kGeomPointsAt + (c2 == 2 || c2 == 4 ? kGeomLongPoints : kGeomShortPoints);
        if (c4 == 2) {
            if (block.U8At(at + kGeomSubRecordCodeAt, "third offset") == 2) hasThirdOffset = true;
            at += kGeomSubRecordSize;
        }
        at += 8;
        extensionCount = I16At(block, at, "extension count");
    }

    if (!OpenBlock(data, element, kTextBlock, block)) return -1;
    {
        const std::uint64_t lines = CountAt(block, kTextLineCountAt, "text line count");
        // A line record holds at least its 28-byte head, from position 16.
        block.Seek(16, "text lines");
        // Checked before the resize, so a damaged count cannot cause a large allocation. A block
        // of 200 bytes has 184 left from position 16, room for 6 lines; a count of 7 would need
        // 196.
        block.RequireCount(lines, 28, "text line count");
        // Sets the size alone. On a reused object, lines that were already there keep their old
        // content until the text block is read.
        textLines.resize(static_cast<std::size_t>(lines));
    }

    if (!OpenBlock(data, element, kSymbolBlock, block)) return -1;
    {
        // This overrides the flag taken from block 161, so the symbol block has to be scanned
        // after it.
        if (block.U8At(kSymbolArrayFlagAt, "array flag") == 1) arrayFlag = false;
        const std::int32_t entries = I16At(block, kSymbolEntryCountAt, "symbol entry count");
        std::int32_t mask = I16At(block, kSymbolLineMaskAt, "line mask");
        // Each pass takes the lowest bit and halves the mask. maskHighCount takes a set bit while
        // the value still to be halved is above 31: mask 37 gives maskBitCount 3 and maskHighCount
        // 1.
        while (mask != 0) {
            const std::int32_t bit = mask % 2;
            if (mask > 31) maskHighCount += bit;
            maskBitCount += bit;
            mask /= 2;
        }
        std::uint64_t at = kSymbolEntriesAt;
        block.Seek(at, "symbol entries");
        // A negative entry count is not an error here; it is treated like 0, and the loop below
        // makes no pass.
        if (entries > 0)
            block.RequireCount(static_cast<std::uint64_t>(entries), kSymbolEntryMinSize,
                               "symbol entry count");
        for (std::int32_t i = 0; i < entries; ++i) {
            const g5r_V4SymbolEntry entry = g5r_v4_symbol_entry(block, at);
            const std::uint8_t code = entry.code;
            // Codes come in pairs 128 apart that give the same frame kind: 9 and 137 both set
            // frameKind 2, but 137 also sets hasHighMark. If several entries carry frame codes,
            // the last one wins.
            if (code >= 128) hasHighMark = true;
            if (code == 9 || code == 137) frameKind = 2;
            if (code == 10 || code == 138) frameKind = 3;
            if (code == 12 || code == 140) frameKind = 1;
            // Entries differ in length, so the next position has to come from the decoded entry.
            at = entry.next;
        }
    }

    // Option 13 decides first, then the array flag, then option 12. The array flag with a second
    // offset gives 2, or 6 if option 12 is set as well; with none of the three flags the code
    // stays 0.
    shapeCode = 0;
    if (option13)
        shapeCode = hasThirdOffset ? 3 : 4;
    else if (arrayFlag)
        shapeCode = hasSecondOffset ? (option12 ? 6 : 2) : (option12 ? 5 : 1);
    else if (option12)
        shapeCode = hasSecondOffset ? 6 : 5;
    const auto likeKind4 = [&] {
        if (option13)
            shapeCode = hasThirdOffset ? 3 : 4;
        else
            shapeCode = hasSecondOffset ? 6 : 5;
    };
    // These kinds replace the code chosen above and end with 3 to 6. Kind 4 does so in any case,
    // kinds 5 and 6 with exactly one extension, and kind 5 takes no notice of option 13.
    if (kind == 4) likeKind4();
    if (kind == 5 && extensionCount == 1) shapeCode = hasSecondOffset ? 6 : 5;
    if (kind == 6 && extensionCount == 1) likeKind4();
    if (!InRange(shapeCode, 0, 6)) presentable = false;
    return 0;
}

Kit_StatusValue g5r_V4Element::ReadOptions(const Kit_ByteCursor& data, std::uint32_t element)
{
    Kit_ByteCursor block;
    if (!OpenBlock(data, element, kStandardBlock, block)) return -1;
    variant = I16At(block, kOptVariantAt, "variant");
    // The scan accepts any variant, so this is where an element without a layout decoder is turned
    // away.
    if (variant != 1 && variant != 4 && variant != 5) {
        presentable = false;
        return -1;
    }
    kind = I8At(block, kOptKindAt, "kind");
    // subKind is deliberately not set again here: the scan may have turned 2 into 4, and copying
    // the qualifier would undo that.
    kindQualifier = I8At(block, kOptKindQualifierAt, "kind qualifier");
    if (kind == 4 && block.U8At(kOptKind4At, "kind 4 option") == kOptYes) kind4Option = true;
    option8 = I8At(block, kOpt8At, "option 8");
    Option(block, kOpt12At, "option 12", option12);
    Option(block, kOpt13At, "option 13", option13);
    Option(block, kOptDualValueAt, "dual value", dualValue);
    Option(block, kOptFakeValueAt, "fake value", fakeValue);
    option18 = I8At(block, kOpt18At, "option 18");
    if (block.U8At(kOpt22At, "option 22") == kOptYes) option22 = true;
    if (block.U8At(kOpt23At, "option 23") == kOptYes) option23 = true;
    if (block.U8At(kOptTrailingRealsAt, "trailing reals") == 1) {
        // Three reals behind the options; nothing reads them.
        block.Seek(kOptionsSize, "trailing reals");
        block.Skip(8 * kOptTrailingRealCount, "trailing reals");
    }
    return 0;
}

// Reads the six counts from their fixed places, then the arrays one after another. It moves a copy
// of the cursor, so the caller's position is unchanged.
g5r_V4LayoutArrays g5r_V4Element::ReadLayoutArrays(const Kit_ByteCursor& source)
{
    Kit_ByteCursor block = source;
    const std::uint64_t reals = CountAt(block, kArrayRealCountAt, "real count");
    const std::uint64_t realGap = CountAt(block, kArrayRealGapAt, "real gap");
    const std::uint64_t words = CountAt(block, kArrayWordCountAt, "word count");
    const std::uint64_t wordGap = CountAt(block, kArrayWordGapAt, "word gap");
    const std::uint64_t shorts = CountAt(block, kArrayShortCountAt, "16-bit value count");
    const std::uint64_t bytes = CountAt(block, kArrayByteCountAt, "byte count");
    block.Seek(kTypedArraysAt, "layout arrays");
    // Every count is checked against the bytes left before its array is sized.
    g5r_V4LayoutArrays arrays;
    block.RequireCount(reals, 8, "real count");
    arrays.reals.resize(static_cast<std::size_t>(reals));
    for (double& value : arrays.reals) value = block.F64("real");
    // The gaps hold no values that are kept, but they take up room; without the skip all later
    // arrays would be read from the wrong place.
    block.Skip(8 * realGap, "real gap");
    block.RequireCount(words, 4, "word count");
    arrays.words.resize(static_cast<std::size_t>(words));
    // The 32 bits are reinterpreted, not converted: 0x3F800000 gives 1.0, where a numeric
    // conversion would give 1065353216.
    for (float& value : arrays.words) value = std::bit_cast<float>(block.U32("word"));
    block.Skip(4 * wordGap, "word gap");
    block.RequireCount(shorts, 2, "16-bit value count");
    arrays.shorts.resize(static_cast<std::size_t>(shorts));
    for (std::int16_t& value : arrays.shorts) value = block.I16("16-bit value");
    block.RequireCount(bytes, 1, "byte count");
    arrays.bytes.resize(static_cast<std::size_t>(bytes));
    for (std::int8_t& value : arrays.bytes) value = static_cast<std::int8_t>(block.U8("byte"));
    return arrays;
}

Kit_StatusValue g5r_V4Element::DecodeDataBlock(const Kit_ByteCursor& data, std::uint32_t element)
{
    Kit_ByteCursor block;
    if (!OpenBlock(data, element, kTypedArrayBlock, block)) return -1;
    const g5r_V4LayoutArrays arrays = ReadLayoutArrays(block);

    // The dimension line's offset is one of the words that end the word
    // array ahead of the words the options add.
    std::uint64_t trailing = option22 || option23 ? 11 : 8;
    if (fakeValue) trailing += 8;
    if (option12) trailing += 4;
    std::uint64_t taken = 5;
    if (shapeCode == 3 || shapeCode == 4) {
        trailing += 3;
        taken = 4;
    }
    const std::uint64_t words = arrays.words.size();
    // Keeps the unsigned subtraction below from wrapping when the word array is too short for the
    // options.
    if (words + 1 < trailing + taken)
        block.Fail("word count", "of " + std::to_string(words) + " leaves no room for the " +
                                     std::to_string(trailing + taken) +
                                     " words its options end it with");
    // With 20 words, no options and shape code 1, trailing is 8 and taken is 5, so the candidates
    // are words 8 to 12 and the offset is word 8. The last candidate has index words - trailing,
    // which stays inside the array.
    const std::uint64_t first = words + 1 - trailing - taken;
    const auto candidate = [&](std::uint64_t i) {
        return static_cast<double>(arrays.words[static_cast<std::size_t>(first + i)]);
    };
    // Shape code 0 falls to the default and takes the fifth candidate. That is in range because
    // only codes 3 and 4, which use the first and third, have four candidates.
    switch (shapeCode) {
        case 2:
        case 6:
            offset = candidate(1);
            break;
        case 4:
            offset = candidate(2);
            break;
        case 1:
        case 3:
        case 5:
            offset = candidate(0);
            break;
        default:
            offset = candidate(4);
            break;
    }

    switch (variant) {
        case 1:
            if (DecodeLayoutFamilyA(arrays) != 0) return -1;
            break;
        case 4:
            if (DecodeLayoutFamilyA(arrays) != 0) return -1;
            // Set after decoding, so this value stands whatever the decoder stored. Otherwise
            // variants 1 and 4 are decoded alike.
            variantReal = 2.0;
            break;
        case 5:
            if (DecodeLayoutFamilyB(arrays) != 0) return -1;
            break;
        default:
            presentable = false;
            return -1;
    }
    // The result is always 0 and can be ignored; the outcome is in the presentable flag. The call
    // has to follow the decoder, which sets that flag, because the check can only clear it.
    CheckConsistency();
    return 0;
}

// Runs before blocks 163 to 166 are read in full, so it judges what the scan and the layout
// decoder have filled. One failed condition is enough to clear the flag, and the checks go on
// without an early exit.
Kit_StatusValue g5r_V4Element::CheckConsistency()
{
    const auto require = [&](bool condition) {
        if (!condition) presentable = false;
    };
    const auto oneOrTwo = [](std::int32_t value) { return value == 1 || value == 2; };
    if (variant == 1) require(InRange(placementCode, 1, 3));
    require(oneOrTwo(offsetMode));
    // Shape code 0 allows an offset code of 3, the others do not: shape code 5 with offset code 3
    // is not presentable.
    if (shapeCode == 0) {
        require(InRange(offsetCode, 1, 3));
    } else {
        require(oneOrTwo(offsetCode));
        if (offsetMode == 2) require(offsetCode2 == 0);
    }
    if (offsetMode == 1) require(InRange(offsetCode2, 1, 3));
    if (hasSecondOffset) require(InRange(secondDirMode, 0, 2) && InRange(secondDirKind, 0, 4));
    if (hasThirdOffset) require(InRange(thirdDirMode, 0, 2) && InRange(thirdDirKind, 0, 4));
    require(InRange(mainDirMode, 0, 2) && InRange(mainDirKind, 0, 4));
    // Kind 5 needs all four layout codes to be 1 or 2. Kind 4 needs that of codes 3 and 4 and
    // leaves 1 and 2 unchecked, while the other kinds need 3 and 4 to be 0.
    if (kind != 4) {
        require(oneOrTwo(layoutCode1) && oneOrTwo(layoutCode2));
        if (kind != 5) require(layoutCode3 == 0 && layoutCode4 == 0);
    }
    if (kind == 4 || kind == 5) require(oneOrTwo(layoutCode3) && oneOrTwo(layoutCode4));
    require(oneOrTwo(layoutCode7) && oneOrTwo(layoutCode5));
    require(InRange(symbolType1, 0, 14) && InRange(symbolType3, 0, 14));
    if (dualValue)
        require(InRange(dualPlacement, 1, 3) && InRange(dualCode1, 1, 3) &&
                InRange(dualCode2, 1, 3));
    // The mode decides which group of fields counts, o19a or o19b. The other group is not looked
    // at, so leftover values there do no harm to the flag.
    if (option19) {
        require(InRange(o19Code1, 1, 3) && oneOrTwo(o19Mode));
        if (o19Mode == 1) {
            require(InRange(o19aKind, 2, 4));
            if (o19aKind == 3) require(oneOrTwo(o19aCode1));
            if (o19aKind == 2 || o19aKind == 4)
                require(oneOrTwo(o19aCode2) && InRange(o19aCode3, 1, 3));
            require(o19aCode4 == 2 || o19aCode4 == 3);
        } else if (o19Mode == 2) {
            require(o19bKind == 1 || o19bKind == 2 || o19bKind == 4);
            require(o19bKind2 == 3 || o19bKind2 == 4);
            if (o19bKind2 == 3) require(oneOrTwo(o19bCode1));
            if (o19bKind2 == 4) require(oneOrTwo(o19bCode2) && InRange(o19bCode3, 1, 3));
        }
    }
    if (kind4Option) require(oneOrTwo(k4Code1) && oneOrTwo(k4Code2));
    if (option12) require(InRange(o12Code1, 1, 3) && oneOrTwo(o12Code2));
    if (kind == 2) {
        if (subKind == 2) require(subKindCode == 1 || subKindCode == 3);
        if (subKind == 3) require(InRange(subKindCode, 1, 3));
        if (subKind == 1 || subKind == 4) require(oneOrTwo(subKindCode));
    }
    // These codes matter only if the scan met a symbol code of 128 or more.
    if (hasHighMark) require(InRange(markCode1, 1, 3) && InRange(markCode2, 1, 4));
    return 0;
}

Kit_StatusValue g5r_V4Element::DecodeLayoutFamilyA(const g5r_V4LayoutArrays& arrays)
{
    return g5r_v4_decode_family_a(*this, arrays);
}

Kit_StatusValue g5r_V4Element::DecodeLayoutFamilyB(const g5r_V4LayoutArrays& arrays)
{
    return g5r_v4_decode_family_b(*this, arrays);
}

// Hands the opened block to the reader for its type. The readers' results are not tested, so
// damage is known by a Kit_ReadError, which passes through to Read.
Kit_StatusValue g5r_V4Element::ReadBlock(const Kit_ByteCursor& data, std::uint32_t element,
                                         std::int32_t type)
{
    Kit_ByteCursor block;
    if (!OpenBlock(data, element, type, block)) return -1;
    if (type == kLeaderBlock) g5r_v4_read_geometry_block(*this, block);
    if (type == kValueBlock) g5r_v4_read_values_block(*this, block);
    if (type == kTextBlock) g5r_v4_read_text_lines_block(*this, block);
    if (type == kSymbolBlock) g5r_v4_read_marks_block(*this, block);
    return 0;
}

void g5r_V4Element::ReadCurve(const Kit_ByteCursor& data, std::uint32_t element, std::int32_t key)
{
    // The curve is an extra: a damaged one leaves it null and the read good.
    try {
        g5r_v4_read_curve(data, element, curve);
    } catch (const Kit_ReadError& error) {
        // The reader is given the member itself, so it is cleared here in case the error came
        // after something was stored in it.
        curve = nullptr;
        kit_reading_diagnostics().Report(
            Kit_Severity::Warning, data.What(), element, key,
            std::string(error.what()) + "; the curvilinear dimension has no curve");
    }
}
