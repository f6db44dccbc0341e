// The last-save version of an opened container, from its summary stream.
#include <string>
#include <vector>

#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_release_probe.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"

namespace {

using Pcatiav5r::Binary::BaseReader;

std::int32_t Find(const BaseReader& reader, std::string_view text, std::int64_t from)
{
    std::int32_t offset = -1;
    reader.FindPattern(from, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                       offset);
    return offset;
}

// The byte at an offset, or -1 when the stream is shorter.
int ByteAt(const BaseReader& reader, std::int64_t at)
{
    return at >= 0 && at < reader.Length() ? reader.Window()[static_cast<std::size_t>(at)] : -1;
}

// The digit at an offset; 0 when the byte is not a digit or lies past the end.
int DigitAt(const BaseReader& reader, std::int64_t at)
{
    const int byte = ByteAt(reader, at);
    return byte >= '0' && byte <= '9' ? byte - '0' : 0;
}

// A release has at most this many digits; a longer run is damage.
constexpr int kMaxReleaseDigits = 4;

// The leading digits at an offset as a number; 0 (refused) when there are
// more than kMaxReleaseDigits of them.
int LeadingNumberAt(const BaseReader& reader, std::int64_t at)
{
    int value = 0;
    for (int i = 0;; ++i) {
        const int byte = ByteAt(reader, at + i);
        if (byte < '0' || byte > '9') {
            return value;
        }
        if (i == kMaxReleaseDigits) {
            return 0;
        }
        value = value * 10 + (byte - '0');
    }
}

// count decimal digits as a number; -1 when one of them is not a digit.
int StrictNumberAt(const BaseReader& reader, std::int64_t at, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const int byte = ByteAt(reader, at + i);
        if (byte < '0' || byte > '9') {
            return -1;
        }
        value = value * 10 + (byte - '0');
    }
    return value;
}

// The build date "mm-dd-yyyy" at an offset; empty when its digits are not
// digits or the month or day is out of range.
std::vector<std::int32_t> BuildDateAt(const BaseReader& reader, std::int64_t at)
{
    const int month = StrictNumberAt(reader, at, 2);
    const int day = StrictNumberAt(reader, at + 3, 2);
    const int year = StrictNumberAt(reader, at + 6, 4);
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0) {
        return {};
    }
    return {month, day, year};
}

int ReleaseFromCatiaMark(BaseReader& reader)
{
    const std::int32_t o = Find(reader, "CATIAV5R", 0);
    if (o < 0) {
        g5r_doc_set_version_release(0);
        return 1;
    }
    int count = 0;
    switch (ByteAt(reader, o - 1)) {
        case 9:
            count = 1;
            break;
        case 10:
            count = 2;
            break;
        case 11:
            count = 3;
            break;
        default:
            break;
    }
    const int number = count > 0 ? StrictNumberAt(reader, o + 8, count) : 0;
    g5r_doc_set_version_release(number > 0 ? number : 0);
    return 0;
}

}  // namespace

int g5r_check_last_save_version()
{
    g5r_doc_set_version_release(0);
    g5r_ContainerStream* summary =
        g5r_container_find_stream(g5r_container_get_current(), BLOCK_CAT_SUMMARY_INFORMATION);
    if (!summary) {
        return 1;
    }
    // A reader of its own: nothing is left aimed at the summary stream.
    BaseReader reader;
    reader.InitFromStream(*summary);
    reader.SetByteOrder(ByteAt(reader, 0) > 0 ? 1 : 0);

    const std::int32_t lastSave = Find(reader, "LastSaveVersion", 0);
    const int nameByte = lastSave >= 0 ? ByteAt(reader, lastSave + 19) : -1;
    g5r_doc_set_version_name(nameByte >= 0 ? std::string(1, static_cast<char>(nameByte))
                                           : std::string());

    // The first-streamed record may come before the last-save one: take the
    // version that follows the last-save mark when there is one.
    const std::int32_t o = Find(reader, "<Version><Release>", lastSave >= 0 ? lastSave : 0);
    if (o < 0) {
        return ReleaseFromCatiaMark(reader);
    }
    reader.Seek(o - 4);
    const bool oneDigit = reader.Remaining() >= 4 && reader.PeekInt32(reader.IsLittleEndian()) == 9;
    g5r_doc_set_version_release(oneDigit ? DigitAt(reader, o + 18)
                                         : LeadingNumberAt(reader, o + 18));

    std::int64_t searchFrom = o;
    const std::int32_t o2 = Find(reader, "<Release><ServicePack>", o);
    if (o2 >= 0) {
        g5r_doc_set_version_service_pack(DigitAt(reader, o2 + 22));
        searchFrom = o2 + 23;
    } else {
        g5r_doc_set_version_service_pack(0);
    }
    const std::int32_t o3 = Find(reader, "<BuildDate>", searchFrom);
    if (o3 < 0) {
        g5r_doc_set_version_list({});
        return 1;
    }
    std::vector<std::int32_t> date = BuildDateAt(reader, o3 + 11);
    const bool dated = !date.empty();
    g5r_doc_set_version_list(std::move(date));
    return dated ? 0 : 1;
}
