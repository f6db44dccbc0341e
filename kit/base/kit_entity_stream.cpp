// The entity, attribute-map and value records of the entity stream (layouts
// in kit_stream.h).

#include <cstdio>
#include <string>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_entity.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_stream.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_val.h"

namespace {

// Smallest stream form of one attribute entry: an empty key and a kind.
constexpr std::uint64_t kMinEntryBytes = 2 + 4;

// One routine serves both directions: the local gives the stream a 32-bit integer to write from or
// read into, and storing it back delivers the value when reading.
void SerializeColorComponents(Kit_Stream& stream, int (&rgba)[4])
{
    for (int& c : rgba) {
        std::int32_t v = c;
        stream.Serialize4(v);
        c = v;
    }
}

}  // namespace

// The kind goes first because it decides which fields follow. Each case loads a local from the
// getter, streams it and puts it in a payload apart from the member.
Kit_ErrorStatus Kit_Val::Serialize(Kit_Stream& stream)
{
    std::int32_t kind = GetType();
    stream.Serialize4(kind);
    // A failed read leaves no kind worth judging, so the failure is returned before the range test
    // can report a misleading one.
    if (stream.Failed()) return stream.Status();
    if (kind < kNone || kind > kUuid) {
        stream.FailCorrupt("value kind", std::to_string(kind), "is not 0 to 8");
        return stream.Status();
    }
    // When writing the getters give the fields; when reading they give
    // defaults that the stream overwrites. The value read replaces this one
    // only when the whole record was read.
    Kit_StatusValue status;
    // The kind number is also the index given to emplace, so the order of the payload's
    // alternatives must match the kind constants. Reordering either one would store values under
    // the wrong kind.
    decltype(m_payload) read;
    switch (kind) {
        case kInt: {
            std::int32_t x = GetInt(status);
            stream.Serialize4(x);
            read.emplace<kInt>(x);
            break;
        }
        case kChar: {
            char x = GetChar(status);
            stream.SerializeChar(x);
            read.emplace<kChar>(x);
            break;
        }
        case kDouble: {
            double x = GetDouble(status);
            stream.Serialize8(x);
            read.emplace<kDouble>(x);
            break;
        }
        case kString: {
            Kit_string x = GetString(status);
            stream.SerializeText(x, false);
            read.emplace<kString>(x);
            break;
        }
        case kColor: {
            Kit_RGB colour = GetRGB(status);
            int rgba[4] = {colour[0], colour[1], colour[2], colour[3]};
            SerializeColorComponents(stream, rgba);
            read.emplace<kColor>(rgba[0], rgba[1], rgba[2], rgba[3]);
            break;
        }
        case kPoint:
            read.emplace<kPoint>();
            break;
        case kDirection:
            read.emplace<kDirection>();
            break;
        case kUuid:
            read.emplace<kUuid>();
            break;
        default:
            break;
    }
    // Writing leaves the value as it was, and a read that failed part way drops the partial
    // payload.
    if (!stream.IsWriting() && !stream.Failed()) m_payload = std::move(read);
    return stream.Status();
}

// Colour ids hold only within one table, so the colour entry is streamed as four components
// without a kind, and the reader asks its own current table for an id. A colour written as id 5
// may come back as id 2. The source identifier and the attached object are not streamed.
Kit_ErrorStatus Kit_Info::Serialize(Kit_Stream& stream)
{
    const Kit_string colorKey("Kit_ColorId");
    if (stream.IsWriting()) {
        Kit_tab<Kit_string> keys;
        GetKeys(keys);
        std::uint32_t count = keys.size();
        stream.Serialize4(count);
        for (Kit_string& key : keys) {
            stream.SerializeText(key, true);
            if (key == colorKey) {
                // An id that the table does not hold is written as the unset colour.
                int rgba[4] = {-1, -1, -1, -1};
                kit_color_get_rgba(GetColorId(), rgba[0], rgba[1], rgba[2], rgba[3]);
                SerializeColorComponents(stream, rgba);
            } else {
                Kit_Val value;
                GetValue(key, value);
                value.Serialize(stream);
            }
        }
        return stream.Status();
    }

    // Entries are gathered apart and stored only when the whole map was read.
    std::uint32_t count = 0;
    stream.Serialize4(count);
    // The count comes from the stream, so it is checked against the least size of an entry, 2 + 4
    // = 6 bytes, before the loop relies on it.
    if (!stream.CheckCount(count, kMinEntryBytes, "attribute count")) return stream.Status();
    Kit_Info read;
    for (std::uint32_t i = 0; i < count && !stream.Failed(); ++i) {
        Kit_string key;
        stream.SerializeText(key, true);
        if (key == colorKey) {
            int rgba[4] = {-1, -1, -1, -1};
            SerializeColorComponents(stream, rgba);
            // Leaving here keeps a half-read colour out of the colour table. Colours of earlier
            // complete entries stay in the table even if a later entry fails.
            if (stream.Failed()) break;
            // The unset colour gives -1, which is stored under the key like any other id.
            read.SetColorId(kit_color_table_get_id_rgba(rgba[0], rgba[1], rgba[2], rgba[3]));
        } else {
            Kit_Val value;
            if (value.Serialize(stream) != kitNoError) break;
            read.SetValue(key, value);
        }
    }
    if (stream.Failed()) return stream.Status();
    // The entries are merged into this map: a key that was read replaces the value held here, and
    // keys absent from the stream keep theirs.
    Kit_tab<Kit_string> keys;
    read.GetKeys(keys);
    for (const Kit_string& key : keys) {
        Kit_Val value;
        read.GetValue(key, value);
        SetValue(key, value);
    }
    return stream.Status();
}

// The record is a marker, the serial, a byte telling whether attributes follow, then the attribute
// map. The carried value and the extension are not part of it.
Kit_ErrorStatus Kit_Entity::Serialize(Kit_Stream& stream)
{
    std::uint32_t marker = Kit_Stream::kEntityMarker;
    stream.Serialize4(marker);
    if (stream.Failed()) return stream.Status();
    // When writing, the marker still holds the constant and passes; when reading, a mismatch stops
    // before later bytes are taken for entity fields.
    if (marker != Kit_Stream::kEntityMarker) {
        char text[16];
        std::snprintf(text, sizeof(text), "%08X", marker);
        stream.FailCorrupt("entity marker", text, "is not EEEEEEEE");
        return stream.Status();
    }
    // Read into a local and stored only at the end, so a failed read leaves the entity's own
    // serial in place.
    std::int32_t serial = m_record->serial;
    stream.Serialize4(serial);
    std::uint8_t present = m_record->info ? 1 : 0;
    stream.Serialize1(present);
    if (stream.Failed()) return stream.Status();
    if (stream.IsWriting()) {
        if (present != 0) m_record->info->Serialize(stream);
        return stream.Status();
    }
    if (present > 1) {
        stream.FailCorrupt("attributes-present byte", std::to_string(present), "is not 0 or 1");
        return stream.Status();
    }
    if (present == 1) {
        // A fresh map is filled first and attached only on success, so a failure leaves the
        // present attributes alone. With a byte of 0 the entity keeps whatever map it has.
        Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
        if (info->Serialize(stream) != kitNoError) return stream.Status();
        m_record->info = info;
    }
    m_record->serial = serial;
    return stream.Status();
}
