/*
 * Opens a CGM stream, decodes its primitive values and gives access to the object table by key.
 * g5r_cgm_create_reader reads the version text in the header, builds the reader class for that
 * version and binds it to the bytes; g5r_cgm_check_header then turns the version number into a
 * status code. The accessors go through FindObject, which needs the table sorted by key.
 * LoadObject, ReadText and ReadObjectKey share one cursor, so each read starts where the previous
 * seek or read left it.
 */
#include "kit/cgm/g5r_cgm_reader.h"

#include <algorithm>

#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_trace.h"
#include "kit/v5/g5r_container.h"

using Pcatiav5r::Binary::BaseReader;
using Pcatiav5r::Binary::g5r_ReadError;

namespace {

constexpr std::int32_t kMaxVersionText = 1000;

// Byte-order byte, record-area length and the text length: 9 bytes.
constexpr std::uint32_t kHeaderBytes = 9;

}  // namespace

g5r_CgmReader::~g5r_CgmReader() = default;

// Keeps a view, not a copy: the bytes must outlive the reader. The first byte sets the byte order,
// 0 for order 0 and anything else for order 1; an empty stream gets 1.
void g5r_CgmReader::SetBytes(std::span<const std::uint8_t> bytes)
{
    bytes_ = bytes;
    cursor_->Init(bytes);
    cursor_->SetByteOrder(bytes.empty() ? 1 : (bytes[0] == 0 ? 0 : 1));
}

// Replaces the cursor with one built from the current streamFlags, over the same bytes and in the
// same byte order. References obtained earlier from Cursor() dangle afterwards.
CgmBaseReader& g5r_CgmReader::CreateStreamReader()
{
    const std::int32_t order = cursor_->ByteOrder();
    cursor_ = std::make_unique<CgmBaseReader>(streamFlags);
    cursor_->Init(bytes_);
    cursor_->SetByteOrder(order);
    return *cursor_;
}

std::string g5r_CgmReader::ReadText()
{
    // Read as signed, so a length of 0x80000000 or more turns negative and is refused along with
    // one that exceeds the remaining bytes.
    const auto length = static_cast<std::int32_t>(cursor_->ReadUInt32());
    if (length < 0 || length > cursor_->Remaining()) {
        Pcatiav5r::Binary::g5r_throw_read_error(
            "CGM text of %d bytes at offset %lld runs past the stream", length,
            static_cast<long long>(cursor_->Offset() - 4));
    }
    const auto text = cursor_->ReadBytes(static_cast<std::uint32_t>(length));
    return std::string(text.begin(), text.end());
}

std::int32_t g5r_CgmReader::ReadObjectKey(std::int32_t, std::int32_t& consumed,
                                          std::int32_t& nullFlag)
{
    return cursor_->ReadTaggedInt(consumed, nullFlag);
}

// Decodes a key stored as a distance from base, or as itself. An odd tag byte leads to a tagged
// integer, an even one selects the width of a plain delta. consumed is added to in the delta
// cases, so the caller must initialise it.
std::int32_t g5r_cgm_read_relative_key(BaseReader& cursor, std::int32_t base,
                                       std::int32_t& consumed, std::int32_t& nullFlag)
{
    nullFlag = 0;
    const std::uint8_t tag = cursor.PeekByte();
    // Keys are 32-bit; the arithmetic is done wide and wraps like the stream's.
    auto wrap = [](std::int64_t value) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    };
    if (tag & 1) {
        std::int32_t r = cursor.ReadTaggedInt(consumed, nullFlag);
        // A null value is decoded as if 23 had been read: 23 >> 2 is 5 and bit 1 is set, so the
        // result is base + 6, or base + 38 when the tag is above 128. nullFlag stays 1 for the
        // caller.
        if (nullFlag == 1) {
            r = 23;
        }
        // An even value is the key itself, independent of base.
        if (r % 2 == 0) {
            return r;
        }
        // In an odd value bit 1 gives the direction and the bits above it the distance. With base
        // 100 and a tag of at most 128, 7 gives 100 + 1 + 1 = 102 and 9 gives 100 - 2 = 98.
        const std::int64_t d = static_cast<std::uint32_t>(r) >> 2;
        const std::int64_t far = tag > 128 ? 32 : 0;
        if (r & 2) {
            return wrap(std::int64_t{base} + d + 1 + far);
        }
        return wrap(std::int64_t{base} - d - far);
    }
    std::int64_t delta = 0;
    // Here the tag is even, so case 1 means 4 or 6, case 2 means 8 or 10, case 3 means 12 or 14
    // and case 4 means 16 or 18.
    switch (tag / 4) {
        case 1:
            cursor.ReadByte();
            delta = cursor.ReadByte();
            consumed += 2;
            break;
        case 2:
            cursor.ReadByte();
            delta = cursor.ReadUInt16();
            consumed += 3;
            break;
        case 3: {
            cursor.ReadByte();
            const bool little = cursor.IsLittleEndian();
            delta = cursor.ReadPacked(little ? 0 : 2, 1, little ? 2 : 0);
            consumed += 4;
            break;
        }
        case 4:
            cursor.ReadByte();
            delta = static_cast<std::int32_t>(cursor.ReadUInt32());
            consumed += 5;
            break;
        default:
            // Other even tags stand for base itself; the tag was only peeked, so the cursor and
            // consumed do not move.
            return base;
    }
    // Forward distances start at 1 because a backward distance of 0 already means base. With base
    // 100 and a delta of 4, tag 6 gives 105 and tag 4 gives 96.
    if (tag & 2) {
        return wrap(std::int64_t{base} + delta + 1);
    }
    return wrap(std::int64_t{base} - delta);
}

std::int32_t g5r_CgmReader3DS2010Spring::ReadObjectKey(std::int32_t base, std::int32_t& consumed,
                                                       std::int32_t& nullFlag)
{
    return g5r_cgm_read_relative_key(Cursor(), base, consumed, nullFlag);
}

// A binary search, so objects must stay in ascending key order. Among entries with the same key
// the first filled one wins. The pointer belongs to the table and must not be freed.
g5r_CgmObject* g5r_CgmReader::FindObject(std::int32_t key) const
{
    auto it = std::lower_bound(objects.begin(), objects.end(), key,
                               [](const std::unique_ptr<g5r_CgmObject>& object, std::int32_t k) {
                                   return object->key < k;
                               });
    // Entries never filled hold key 0 and type -1: they are no object.
    while (it != objects.end() && (*it)->key == key) {
        if ((*it)->type != -1) {
            return it->get();
        }
        ++it;
    }
    return nullptr;
}

std::int32_t g5r_CgmReader::GetObjectType(std::int32_t key) const
{
    const g5r_CgmObject* object = FindObject(key);
    return object ? object->type : -1;
}

std::int32_t g5r_CgmReader::GetChildCount(std::int32_t key) const
{
    const g5r_CgmObject* object = FindObject(key);
    return object ? static_cast<std::int32_t>(object->children.size()) : 0;
}

std::int32_t g5r_CgmReader::GetChild(std::int32_t key, std::int32_t index) const
{
    const g5r_CgmObject* object = FindObject(key);
    if (!object || index < 0 || static_cast<std::size_t>(index) >= object->children.size()) {
        return -1;
    }
    return object->children[static_cast<std::size_t>(index)];
}

int g5r_CgmReader::SetObjectHidden(std::int32_t key, std::uint8_t state)
{
    g5r_CgmObject* object = FindObject(key);
    if (!object) {
        return 1;
    }
    object->visibility = state;
    return 0;
}

std::int32_t g5r_CgmReader::GetObjectHidden(std::int32_t key) const
{
    const g5r_CgmObject* object = FindObject(key);
    return object ? object->visibility : -1;
}

// Where an object's data begins, past a fixed head and a header of variable length. With
// recordStart 1000 and headerLength 40, version 5 gives 1065, version 12 gives 1053 and version 20
// gives 1040.
std::int64_t g5r_CgmReader::DataOffset(const g5r_CgmObject& object) const
{
    std::int64_t fixedHead = 0;
    switch (versionNumber) {
        case 4:
        case 5:
            fixedHead = 25;
            break;
        case 20:
        case 208:
        case 209:
        case 210:
            break;
        default:
            // These versions add neither the fixed head nor headerLength.
            if (versionNumber >= 0 && versionNumber <= 3) {
                return object.recordStart;
            }
            if ((versionNumber >= 6 && versionNumber <= 19) || versionNumber == 207) {
                // An unlisted version is treated like 20 when unknown versions are to be read;
                // otherwise its data is taken to start at recordStart.
                fixedHead = 13;
            } else if (!g5r_cgm_read_unknown_versions()) {
                return object.recordStart;
            }
    }
    return std::int64_t{object.recordStart} + fixedHead + object.headerLength;
}

// Moves the shared cursor to the object's data on each call, so a caller in the middle of another
// record must save its offset first.
g5r_CgmObject* g5r_CgmReader::LoadObject(std::int32_t key)
{
    g5r_CgmObject* object = FindObject(key);
    if (!object) {
        return nullptr;
    }
    // loadCounter makes the per-type totals count distinct objects, not calls; a type outside the
    // loadCounters range is left uncounted.
    if (object->loadCounter == 0) {
        object->loadCounter = 1;
        if (object->type >= 0 && object->type < static_cast<std::int32_t>(loadCounters.size())) {
            ++loadCounters[static_cast<std::size_t>(object->type)];
        }
    }
    cursor_->Seek(DataOffset(*object));
    return object;
}

// Gives the record's data without touching the cursor. The end is clamped to the stream, and a
// start that is negative or past that end gives an empty span.
std::span<const std::uint8_t> g5r_CgmReader::ObjectData(const g5r_CgmObject& object) const
{
    const std::int64_t begin = DataOffset(object);
    const std::int64_t end = std::min<std::int64_t>(object.recordEnd, bytes_.size());
    if (begin < 0 || begin > end) {
        return {};
    }
    return bytes_.subspan(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

void g5r_CgmReader::Problem(std::string text)
{
    // A damaged stream could repeat the same fault for every record.
    constexpr std::size_t kMaxProblems = 100;
    if (report.problems.size() < kMaxProblems) {
        // Copied here because the text is moved into g5r_cgm_report below. The cap applies to this
        // list only; later problems still reach the diagnostics.
        report.problems.push_back(text);
    }
    g5r_cgm_report(-1, std::move(text));
}

void g5r_cgm_report(std::int32_t key, std::string text)
{
    kit_reading_diagnostics().Report(Kit_Severity::Warning, "CGM stream", 0, key, std::move(text));
}

std::unique_ptr<g5r_CgmReader> g5r_cgm_create_reader(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kHeaderBytes) {
        return nullptr;
    }
    BaseReader head;
    head.Init(bytes);
    const std::uint8_t order = head.ReadByte();
    head.SetByteOrder(order == 0 ? 0 : 1);
    head.Skip(4);
    const auto length = static_cast<std::int32_t>(head.ReadUInt32());
    // Nothing here catches a read error, so the length is checked before the text is read; a bad
    // one gives a null reader.
    if (length < 0 || length > kMaxVersionText || length > head.Remaining()) {
        return nullptr;
    }
    const auto textBytes = head.ReadBytes(static_cast<std::uint32_t>(length));
    const g5r_CgmVersion version = g5r_cgm_decode_modeler_version(
        std::string_view(reinterpret_cast<const char*>(textBytes.data()), textBytes.size()));

    std::unique_ptr<g5r_CgmReader> reader;
    switch (version.kind) {
        case g5r_kCgmKindWeb:
            reader = std::make_unique<g5r_CgmReader3DS>();
            break;
        case g5r_kCgmKind2010Spring:
            reader = std::make_unique<g5r_CgmReader3DS2010Spring>();
            break;
        case g5r_kCgmKind2010Fall:
            reader = std::make_unique<g5r_CgmReader3DS2010Fall>();
            break;
        default:
            reader = std::make_unique<g5r_CgmReader>();
    }
    reader->versionKind = version.kind;
    reader->versionNumber = version.number;
    reader->season = version.season;
    // The cursor is rebuilt so that it carries the streamFlags of the class just constructed;
    // SetBytes then gives it the data and the byte order.
    reader->CreateStreamReader();
    reader->SetBytes(bytes);
    return reader;
}

std::unique_ptr<g5r_CgmReader> g5r_cgm_create_reader(g5r_ContainerStream* stream)
{
    if (!stream) {
        return nullptr;
    }
    const std::vector<std::uint8_t>* payload = stream->load();
    if (!payload || payload->empty()) {
        return nullptr;
    }
    return g5r_cgm_create_reader(std::span<const std::uint8_t>(*payload));
}

// Reads the header again through the reader's own cursor, which it moves. A bad length or a read
// error gives 2004, and a version number not singled out below gives 0.
int g5r_cgm_check_header(g5r_CgmReader& reader, int strict)
{
    CgmBaseReader& cursor = reader.Cursor();
    std::string text;
    try {
        cursor.Seek(1);
        cursor.Skip(4);
        const auto length = static_cast<std::int32_t>(cursor.ReadUInt32());
        if (length < 0 || length > kMaxVersionText) {
            return 2004;
        }
        const auto bytes = cursor.ReadBytes(static_cast<std::uint32_t>(length));
        text.assign(bytes.begin(), bytes.end());
    } catch (const g5r_ReadError&) {
        return 2004;
    }
    std::int32_t kind = 0;
    const std::int32_t number = g5r_cgm_parse_modeler_version(text, kind);
    if (number == 4 || number == 5) {
        // The release-4 records are counted before the inventory reads them.
        g5r_cgm_prescan_objects(reader);
        return 2051;
    }
    if ((number >= 6 && number <= 20) || number == 207 || number == 208) {
        // Versions 4 and 5 have returned by now, so strict turns away only 6 to 9 with -27;
        // without it 6 gives 2051 and the others 0.
        if (strict == 1 && number < 10) {
            kit_trace_print(text.substr(0, 8).c_str());
            return -27;
        }
        return number == 6 ? 2051 : 0;
    }
    return 0;
}
