/*
 * Reads the values of one object's record within its own bytes. A cursor takes byte order and
 * stream flags from a context, which Of fills from the reader; the constructor for table objects
 * goes through the one for bare bytes and then notes the reader, the object and the depth. A count
 * of doubles declared by a record is checked against the bytes left before memory is reserved for
 * it.
 */
#include "kit/cgm/g5r_cgm_record_cursor.h"

#include "kit/cgm/g5r_cgm_reader.h"

g5r_CgmLayoutContext g5r_CgmLayoutContext::Of(const g5r_CgmReader& reader)
{
    g5r_CgmLayoutContext context;
    context.versionKind = reader.versionKind;
    context.versionNumber = reader.versionNumber;
    context.season = reader.season;
    context.flags = reader.streamFlags;
    const auto bytes = reader.Bytes();
    // An empty stream gets order 1, as does one whose first byte is not 0; the test for empty
    // comes first so that bytes[0] is not read there.
    context.byteOrder = bytes.empty() || bytes[0] != 0 ? 1 : 0;
    return context;
}

bool g5r_CgmLayoutContext::IsR21OrLater() const { return season >= g5r_kSeason2011Spring; }

bool g5r_CgmLayoutContext::IsCompressed() const { return season >= g5r_kSeason2012Spring; }

g5r_CgmRecordCursor::g5r_CgmRecordCursor(std::span<const std::uint8_t> data,
                                         const g5r_CgmLayoutContext& context)
    : cursor_(context.flags), context_(context)
{
    cursor_.Init(data);
    cursor_.SetByteOrder(context.byteOrder);
}

g5r_CgmRecordCursor::g5r_CgmRecordCursor(const g5r_CgmReader& reader, const g5r_CgmObject& object,
                                         int depth)
    : g5r_CgmRecordCursor(reader.ObjectData(object), g5r_CgmLayoutContext::Of(reader))
{
    // Only pointers are kept, so the reader and the object must outlive the cursor.
    reader_ = &reader;
    object_ = &object;
    depth_ = depth;
}

std::int32_t g5r_CgmRecordCursor::ReadTagged()
{
    std::int32_t consumed = 0;
    std::int32_t nullFlag = 0;
    return cursor_.ReadTaggedInt(consumed, nullFlag);
}

void g5r_CgmRecordCursor::Skip(std::int64_t count)
{
    cursor_.Require(count);
    cursor_.Skip(count);
}

std::vector<double> g5r_CgmRecordCursor::ReadDoubles(std::int64_t count)
{
    // Checked first, so a damaged count ends in a read error and not in a huge allocation: 3
    // doubles need 24 bytes left.
    CheckCount(count, 8, "doubles");
    std::vector<double> values(static_cast<std::size_t>(count));
    for (double& value : values) value = ReadDouble();
    return values;
}

void g5r_CgmRecordCursor::CheckCount(std::int64_t count, std::int64_t itemBytes,
                                     const char* what) const
{
    if (count < 0 || count * itemBytes > cursor_.Remaining()) {
        Pcatiav5r::Binary::g5r_throw_read_error("record declares %lld %s; %lld bytes are left",
                                                static_cast<long long>(count), what,
                                                static_cast<long long>(cursor_.Remaining()));
    }
}
