#include "kit/v5/g5r_doc_links.h"

#include <array>
#include <exception>
#include <span>
#include <vector>

#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v5/g5r_base_reader.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_plm_complementary_data.h"
#include "kit/v5/g5r_stream_types.h"

using Pcatiav5r::Binary::BaseReader;

namespace {

// The first block's length, 17 in either byte order; its reading picks the
// order.
constexpr std::uint32_t kBigEndianMark = 17;
constexpr std::uint8_t kMarkerLead = 0xE0;
constexpr std::uint8_t kValuesEnd = 0x9F;
constexpr std::uint32_t kUuidTextMin = 18;
constexpr std::uint8_t kUuidLead = 0x11;

// A length of one character: its value, a blank counting as 0.
std::size_t Length1(const std::string& text, std::size_t at)
{
    if (at >= text.size()) return 0;
    const auto c = static_cast<unsigned char>(text[at]);
    return c == ' ' ? 0 : c;
}

std::size_t Length2(const std::string& text, std::size_t at)
{
    return Length1(text, at) + 256 * Length1(text, at + 1);
}

// length bytes from at, cut to what remains; 0 means the rest.
std::string Take(const std::string& text, std::size_t at, std::size_t length)
{
    if (at >= text.size()) return {};
    const std::size_t rest = text.size() - at;
    return text.substr(at, length == 0 || length > rest ? rest : length);
}

// A 0x01 first and a 0x02 second byte are dropped.
std::string Clean(std::string text)
{
    if (text.size() > 1 && text[1] == '\x02') text.erase(1, 1);
    if (!text.empty() && text[0] == '\x01') text.erase(0, 1);
    return text;
}

// Scans to the next 0xE0 followed by 2 or 3 and passes it; false (the
// cursor back where it was) when the stream ends first.
bool FindMarker(BaseReader& in)
{
    const std::int64_t start = in.Offset();
    while (in.Remaining() >= 2) {
        if (in.ReadByte() != kMarkerLead) continue;
        const std::uint8_t next = in.ReadByte();
        if (next == 2 || next == 3) return true;
    }
    in.Seek(start);
    return false;
}

void SkipBlock(BaseReader& in)
{
    const std::uint32_t length = in.ReadUInt32();
    in.Skip(length);
}

void SkipText(BaseReader& in)
{
    const std::uint8_t length = in.ReadByte();
    in.Skip(length);
}

// The first block's length is 17 in one byte order or the other. Anything
// else is no link stream header: zeroed bytes would otherwise read as a
// table of one link and lose every other in silence.
void CheckFirstBlockLength(const BaseReader& in)
{
    const std::int32_t big = in.PeekInt32(false);
    const std::int32_t little = in.PeekInt32(true);
    if (big != static_cast<std::int32_t>(kBigEndianMark) &&
        little != static_cast<std::int32_t>(kBigEndianMark)) {
        Pcatiav5r::Binary::g5r_throw_read_error(
            "first block length at 0x%llx is neither 17 nor 17 byte-swapped (0x%08x): not a "
            "link stream header",
            static_cast<unsigned long long>(in.Offset()), static_cast<unsigned>(big));
    }
}

// After the link numbers every real stream holds one record more, its end
// (0x9F, a tag, a length byte, the text "FINJPL" padded to that length),
// and ends there (measured on 166 parts and products, R14 to R34). A table
// that stops elsewhere was read from bytes that are not the table's.
void CheckEndRecord(const BaseReader& in)
{
    const std::int64_t left = in.Remaining();
    const std::span<const std::uint8_t> rest(in.Begin() + in.Offset(),
                                             static_cast<std::size_t>(left));
    if (left >= 3 && rest[0] == kValuesEnd && left == 3 + std::int64_t{rest[2]}) return;
    Pcatiav5r::Binary::g5r_throw_read_error(
        "the link table ends at 0x%llx, %lld bytes before the stream's end, not at its end "
        "record",
        static_cast<unsigned long long>(in.Offset()), static_cast<long long>(left));
}

}  // namespace

void g5r_parse_doc_link(const std::string& text, std::string& name, std::string& kind)
{
    name.clear();
    kind = "KIT_UNKNOWN";
    if (const std::size_t at = text.find("DocId"); at != std::string::npos) {
        const std::size_t length = Length2(text, at + 5);
        const std::string bytes = Take(text, at + 7, length);
        kind = "DocId";
        if (!bytes.empty() && bytes[0] == '\x01') {
            std::size_t p = 1;
            p += 1 + Length1(bytes, p);  // the first kind text
            const std::size_t kindLength = Length1(bytes, p);
            kind = Clean(Take(bytes, p + 1, kindLength));
            p += 1 + kindLength;
            name = Clean(Take(bytes, p + 2, Length2(bytes, p)));
        } else {
            name = Clean(bytes);
        }
        return;
    }
    if (const std::size_t at = text.find("CATUnloadable"); at != std::string::npos) {
        kind = "CATUnloadable";
        name = Clean(Take(text, at + 15, Length2(text, at + 13)));
        return;
    }
    if (const std::size_t at = text.find("CATIA"); at != std::string::npos) {
        const std::size_t p = at + 9;
        const std::size_t kindLength = Length1(text, p);
        kind = Clean(Take(text, p + 1, kindLength));
        const std::size_t q = p + 1 + kindLength;
        name = Clean(Take(text, q + 2, Length2(text, q)));
    }
}

int g5r_read_doc_links(g5r_ContainerStream& stream, std::map<std::int32_t, g5r_DocumentRef>& table)
{
    BaseReader in;
    if (in.InitFromStream(stream) != 0) return -1001;
    std::vector<g5r_DocumentRef> links;
    try {
        in.Skip(1);
        CheckFirstBlockLength(in);
        in.SetByteOrder(in.PeekInt32(false) == static_cast<std::int32_t>(kBigEndianMark) ? 0 : 1);
        for (int i = 0; i < 4; ++i) SkipBlock(in);
        in.Skip(2);
        SkipText(in);
        in.Skip(2);
        in.Skip(5);
        in.Skip(5);
        const std::uint32_t last = in.ReadUInt32();
        in.Skip(2);
        SkipText(in);
        // Each record takes at least the 2 markers, 5 bytes, K and the end byte.
        in.RequireCount(std::uint64_t{last} + 1, 14, "link records");
        for (std::uint64_t k = 0; k <= last; ++k) {
            FindMarker(in);
            FindMarker(in);
            in.Skip(5);
            const std::uint32_t count = in.ReadUInt32();
            in.RequireCount(count, 3, "link text characters");
            std::string raw;
            raw.reserve(count);
            for (std::uint32_t c = 0; c < count; ++c) {
                in.Skip(2);
                raw.push_back(static_cast<char>(in.ReadByte()));
            }
            in.Skip(1);
            g5r_DocumentRef link;
            if (count >= kUuidTextMin && static_cast<std::uint8_t>(raw[0]) == kUuidLead) {
                // 0x11 counts the 17 bytes after it: one byte (0x03 in
                // every file seen), then the identifier.
                std::array<std::uint8_t, 16> bytes{};
                for (std::size_t b = 0; b < 16; ++b)
                    bytes[b] = static_cast<std::uint8_t>(raw[2 + b]);
                link.uuid = g5r_uuid_from_bytes(std::span<const std::uint8_t>(bytes));
            }
            std::string printable = raw;
            for (char& c : printable)
                if (c == '\0' || c == '\x1a') c = ' ';
            std::string kind;
            g5r_parse_doc_link(printable, link.name, kind);
            link.set(link.name, link.uuid);
            links.push_back(link);
            while (in.PeekByte() != kValuesEnd) {
                const std::uint8_t tag = in.ReadByte();
                if (tag == 0x21) in.Skip(2);
                if (tag == 0x22 || tag == 0x23) in.Skip(4);
            }
        }
        in.Skip(1);
        table[0] = links.empty() ? g5r_DocumentRef{} : links[0];
        for (std::size_t k = 1; k < links.size(); ++k) {
            in.Skip(1);
            const auto number = static_cast<std::int32_t>(in.ReadUInt32());
            table[number] = links[k];
        }
        CheckEndRecord(in);
    } catch (const std::exception& error) {
        // The references are the document's catalogues (its features' types)
        // and linked documents: without them the document does not read as
        // it was saved. What was read of a damaged table is not kept.
        table.clear();
        kit_reading_diagnostics().Report(
            Kit_Severity::Error, "document links", static_cast<std::uint64_t>(in.Offset()), -1,
            std::string(error.what()) +
                "; the document's references to its catalogues and linked documents are lost: "
                "no feature has its kind, and the construction geometry the feature tree hides "
                "(sketch axes and the like) comes as geometry");
        return -1001;
    }
    return 0;
}

int g5r_load_doc_links(std::map<std::int32_t, g5r_DocumentRef>& table)
{
    table.clear();
    const g5r_Container* directory = g5r_container_get_current();
    if (directory == nullptr) return -1003;
    if (g5r_ContainerStream* links =
            g5r_container_find_stream(directory, BLOCK_CAT_DOCUMENT_PROPERTY)) {
        return g5r_read_doc_links(*links, table);
    }
    if (g5r_ContainerStream* plm =
            g5r_container_find_stream(directory, BLOCK_PLM_COMPLEMENTARY_DATA)) {
        try {
            Pcatiav5r::Binary::PLMComplementaryData::Reader reader(*plm);
            reader.read_all(table, kit_reading_diagnostics());
        } catch (const std::exception& error) {
            kit_reading_diagnostics().Report(Kit_Severity::Warning, "PLM complementary data", 0, -1,
                                             error.what());
        }
        return 0;
    }
    return -1009;
}
