/*
 * Fills an annotation record from three blocks of one V4 element, found by its key in the loaded
 * directory. Read runs the steps in a fixed order: the standard, the typed arrays, then the
 * leaders, whose terminators may fall back on the default that the second step stored. The steps
 * write straight into the caller's record, so a failure leaves earlier results in place. Damaged
 * data arrives as Kit_ReadError, which Read reports and turns into -1, while an unknown terminator
 * code passes through as Kit_Exception.
 */
#include "kit/v4data/g5r_v4_annotation.h"

#include <string>

#include "kit/base/kit_exception.h"
#include "kit/fdt/g5r_annotation_records.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v4data/g5r_v4_directory.h"
#include "kit/v4data/g5r_v4_layout.h"

namespace {

using namespace g5r_v4_layout;

// Null means that the entry's length is unknown too, so a caller cannot step past an entry with
// such a code.
const TerminatorForm* FormOf(std::int8_t code)
{
    for (const TerminatorForm& form : kTerminatorForms)
        if (form.code == code) return &form;
    return nullptr;
}

// The data of the element's block of that type; false when it has none.
bool OpenBlock(const Kit_ByteCursor& data, std::uint32_t element, std::int32_t type,
               Kit_ByteCursor& block)
{
    std::int32_t words = 0;
    return g5r_v4_seek_block(data, element, type, words, block) == 0;
}

// Negative counts are refused here because the callers cast them to unsigned sizes, where -1 would
// become a huge number; zero passes.
std::int16_t Count(Kit_ByteCursor& block, const char* field)
{
    const std::int16_t count = block.I16(field);
    if (count < 0) block.Fail(field, "is " + std::to_string(count));
    return count;
}

}  // namespace

Kit_StatusValue g5r_V4AnnotationReader::Read(const std::int32_t* key)
{
    // Cleared before any check, so that a read that fails early leaves zeros and not the values of
    // a former annotation.
    annotation_.standard = 0;
    annotation_.defaultTerminator = 0;
    annotation_.ansi = 0;
    annotation_.arrowCount = 0;
    if (key == nullptr) return -1;
    std::uint32_t element = 0;
    Kit_ByteCursor data;
    if (g5r_v4_directory_find(*key, element) != 0 || !g5r_v4_data_cursor(data)) return -1;
    try {
        if (ReadStandard(data, element) != 0 || ReadAttributes(data, element) != 0 ||
            ReadLeaderPoints(data, element) != 0)
            return -1;
    } catch (const Kit_ReadError& error) {
        // Only damage is reported here; a missing block or an unexpected style character gives -1
        // without a message from this reader.
        kit_reading_diagnostics().Report(Kit_Severity::Error, "V4 data stream", element, *key,
                                         std::string(error.what()) +
                                             "; the annotation is read without its V4 element");
        return -1;
    }
    return 0;
}

Kit_StatusValue g5r_V4AnnotationReader::ReadStandard(const Kit_ByteCursor& data,
                                                     std::uint32_t element)
{
    Kit_ByteCursor block;
    if (!OpenBlock(data, element, kStandardBlock, block)) return -1;
    annotation_.standard = block.I16("standard");
    return 0;
}

Kit_StatusValue g5r_V4AnnotationReader::ReadAttributes(const Kit_ByteCursor& data,
                                                       std::uint32_t element)
{
    Kit_ByteCursor block;
    if (!OpenBlock(data, element, kTypedArrayBlock, block)) return -1;
    block.Seek(kTypedCountsAt, "counts");
    const std::int16_t doubles1 = Count(block, "double count");
    const std::int16_t doubles2 = Count(block, "second double count");
    const std::int16_t longs1 = Count(block, "32-bit value count");
    const std::int16_t longs2 = Count(block, "second 32-bit value count");
    const std::int16_t shorts = Count(block, "16-bit value count");
    const std::int16_t characters = Count(block, "character count");
    block.Seek(kTypedArraysAt, "arrays");
    // The two groups of doubles lie together and are skipped as one: counts of 3 and 2 skip 40
    // bytes.
    block.Skip(8 * static_cast<std::uint64_t>(doubles1 + doubles2), "doubles");
    block.Skip(4 * static_cast<std::uint64_t>(longs1 + longs2), "32-bit values");
    // Without a sixth value and a sixteenth character the block names
    // neither terminator nor style.
    if (shorts <= static_cast<std::int16_t>(kDefaultTerminatorIndex))
        block.Fail("16-bit value count", "is " + std::to_string(shorts) + ", below six");
    if (characters <= static_cast<std::int16_t>(kStyleCharacterIndex))
        block.Fail("character count", "is " + std::to_string(characters) + ", below sixteen");
    // Taking the 16-bit values moves the block on to the characters, so these two lines must keep
    // their order.
    Kit_ByteCursor values = block.Take(2 * static_cast<std::uint64_t>(shorts), "16-bit values");
    const Kit_ByteCursor text = block.Take(static_cast<std::uint64_t>(characters), "characters");
    // Five values, 10 bytes, are passed over to reach the sixth.
    values.Skip(2 * kDefaultTerminatorIndex, "16-bit values");
    annotation_.defaultTerminator = values.I16("default terminator");
    // Any other style character fails the step, although the default terminator is already stored
    // by then.
    switch (text.U8At(kStyleCharacterIndex, "style")) {
        case kStylePlain:
            annotation_.ansi = 0;
            return 0;
        case kStyleDashed:
            annotation_.ansi = 1;
            return 0;
        default:
            return -1;
    }
}

Kit_StatusValue g5r_V4AnnotationReader::ReadLeaderPoints(const Kit_ByteCursor& data,
                                                         std::uint32_t element)
{
    Kit_ByteCursor block;
    if (!OpenBlock(data, element, kLeaderBlock, block)) return -1;
    block.Seek(kLeaderCountAt, "leader count");
    const std::int16_t count = Count(block, "leader count");
    block.Seek(kLeaderEntriesAt, "leader entries");
    // Each leader has an entry of at least one part and a terminator entry.
    block.RequireCount(static_cast<std::uint64_t>(count), LeaderEntrySize(0) + 8, "leader count");
    for (std::int16_t i = 0; i < count; ++i) {
        const std::uint64_t at = block.Offset();
        const auto parts = static_cast<std::int8_t>(block.U8At(at + kLeaderPartCountAt, "parts"));
        // Only the first part's point is kept as the leader's tip; further parts just make the
        // entry longer.
        block.Seek(at + kLeaderEntryHeadSize + kLeaderPartXAt, "leader point");
        const double x = block.F64("x");
        const double y = block.F64("y");
        annotation_.arrowPoints.push_back(Kit_pnt(x, y, 0.0));
        // Back to the entry's start, since the entry size counts from there and reading the point
        // has moved the cursor.
        block.Seek(at, "leader entry");
        block.Skip(LeaderEntrySize(parts), "leader entry");
    }
    // The terminators form a second run in the same order as the leaders, so code i belongs to
    // point i.
    block.Skip(kTerminatorGap, "terminator entries");
    for (std::int16_t i = 0; i < count; ++i) {
        const std::uint64_t at = block.Offset();
        // Reading at an absolute offset leaves the cursor on the entry's start, from which the
        // skip at the loop's end counts.
        const auto code = static_cast<std::int8_t>(block.U8At(at + kTerminatorCodeAt, "terminator"));
        const TerminatorForm* form = FormOf(code);
        if (form == nullptr) {
            // The message and place are the fixed texts callers key this
            // failure by; they name no file of this project.
            throw Kit_Exception(Kit_string("SOURCES\\g5r\\g5r_datav4"), 1656,
                                Kit_string("General Exception"));
        }
        // Stays 0 for a form that has no terminator source.
        std::int32_t terminator = 0;
        switch (form->source) {
            case TerminatorSource::Default:
                terminator = annotation_.defaultTerminator;
                break;
            case TerminatorSource::None:
                break;
            case TerminatorSource::Value:
                // The cast restores the sign: the stored bits 0xFFFF give -1, not 65535.
                terminator = static_cast<std::int16_t>(block.U16At(at + form->valueAt, "terminator"));
                break;
        }
        annotation_.arrowCodes.push_back(terminator);
        // Only a following entry needs this one whole.
        if (i + 1 < count) block.Skip(form->length, "terminator entry");
    }
    // Set last, so after an unknown terminator code the count is still 0 although points have been
    // stored.
    annotation_.arrowCount = count;
    return 0;
}

int g5r_v4_read_annotation(std::int32_t key, g5r_V4Annotation& annotation)
{
    // Read only looks the key up, so the directory has to be loaded first.
    g5r_v4_load_directory();
    return g5r_V4AnnotationReader(annotation).Read(&key).code();
}
