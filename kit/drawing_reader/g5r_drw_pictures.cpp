#include "kit/drawing_reader/g5r_drw_pictures.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/cgr/g5r_cgr_bmp.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/drawings/g5r_drw_spec_values.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/v5/g5r_base_reader.h"

using namespace g5r_drw;

namespace {

using Pcatiav5r::Binary::BaseReader;
using Pcatiav5r::Binary::g5r_ReadError;

struct Signature {
    std::string_view text;
    int format;
    // Bytes of the file that come before the signature.
    std::int64_t lead;
};

// Tried in this order; the first that matches anywhere decides.
constexpr Signature kSignatures[] = {
    {"PNG", g5r_kPicturePng, 1},
    {"JFIF", g5r_kPictureJpeg, 6},
    {"3D PLM CGM Driver", g5r_kPictureCgm, 3},
    {"CATIA V5 CGM Driver", g5r_kPictureCgm, 3},
};

// The raw bitmap header: four compact integers and ten bytes.
constexpr std::int64_t kRawHeaderSkip = 10;

void Warn(const g5r_SpecObject* picture, const std::string& what)
{
    kit_reading_diagnostics().Report(Kit_Severity::Warning, "drawing picture", 0,
                                     picture != nullptr ? picture->objectId : -1, what);
}

// The byte values of a list attribute; false when the object lacks it.
bool Bytes(const g5r_SpecObject* object, const char* name, std::vector<std::uint8_t>& out)
{
    const g5r_SpecAttribute* attribute = Find(object, name);
    if (attribute == nullptr) return false;
    out.clear();
    out.reserve(attribute->values.size());
    for (const g5r_SpecValue& value : attribute->values) {
        if (value.kind == g5r_kValueCharacter || value.kind == g5r_kValueInteger ||
            value.kind == g5r_kValueBoolean)
            out.push_back(static_cast<std::uint8_t>(value.integer & 0xFF));
    }
    return true;
}

void SetBytes(Kit_ImageRecord& record, std::span<const std::uint8_t> bytes)
{
    record.bytes.clear();
    record.bytes.reserve(static_cast<std::uint32_t>(bytes.size()));
    for (const std::uint8_t b : bytes) record.bytes.push_back(static_cast<char>(b));
}

// The image file inside a picture's bytes, found by the last match of the
// first signature that matches. A signature closer to the block's start
// than the bytes that precede it in a file is taken from the block's start
// (the block holds no more of the file). False when no signature matches.
bool FindImage(std::span<const std::uint8_t> block, Kit_ImageRecord& record)
{
    const auto n = static_cast<std::int64_t>(block.size());
    for (const Signature& signature : kSignatures) {
        const auto m = static_cast<std::int64_t>(signature.text.size());
        std::int64_t found = -1;
        for (std::int64_t p = 0; p < n - m; ++p) {
            if (std::equal(
                    signature.text.begin(), signature.text.end(), block.begin() + p,
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }))
                found = p;
        }
        if (found < 0) continue;
        const std::int64_t start = found >= signature.lead ? found - signature.lead : 0;
        record.kind = signature.format;
        SetBytes(record, block.subspan(static_cast<std::size_t>(start)));
        return true;
    }
    return false;
}

// The V5 reader's compact integer: a byte below 255, or 255 and a 32-bit
// integer in the reader's byte order.
std::int32_t CompactInt(BaseReader& reader)
{
    const std::uint8_t first = reader.ReadByte();
    if (first != 255) return first;
    return static_cast<std::int32_t>(reader.ReadUInt32());
}

enum class Raw { Made, Skipped, Negative };

// A raw bitmap (header, then its last N bytes the RGB pixels) as a BMP file.
// Read through the shared reader, whose window, position and byte order are
// put back. A header cut by the end of the block, a byte count N below 0 or
// beyond the block, or pixels too few for the size skip the picture: every
// pixel read lies inside the block and the BMP is never larger than the
// pixels given allow.
Raw RawBitmap(const g5r_SpecObject* picture, std::span<const std::uint8_t> block,
              Kit_ImageRecord& record)
{
    BaseReader& reader = g5r_reader();
    BaseReader::StateInfos state;
    reader.SaveState(state);
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t count = 0;
    bool read = true;
    try {
        reader.Init(block.data(), static_cast<std::uint32_t>(block.size()));
        CompactInt(reader);
        width = CompactInt(reader);
        height = CompactInt(reader);
        count = CompactInt(reader);
        reader.Skip(kRawHeaderSkip);
    } catch (const g5r_ReadError&) {
        read = false;
    }
    reader.RestoreState(state);
    if (!read) {
        Warn(picture, "picture without an image signature and with a cut bitmap header: skipped");
        return Raw::Skipped;
    }
    if (width < 0 || height < 0) return Raw::Negative;
    if (count < 0 || static_cast<std::uint64_t>(count) > block.size()) {
        Warn(picture, "bitmap pixel count beyond its block: picture skipped");
        return Raw::Skipped;
    }
    const std::span<const std::uint8_t> pixels = block.last(static_cast<std::size_t>(count));
    std::vector<std::uint8_t> bmp;
    if (g5r_make_bmp_image(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                           pixels, bmp) != 1) {
        Warn(picture, "bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels with " + std::to_string(count) +
                          " pixel bytes: picture skipped");
        return Raw::Skipped;
    }
    SetBytes(record, bmp);
    record.kind = g5r_kPictureBmp;
    return Raw::Made;
}

void Append(Kit_tab<Kit_ImageRecord>& pictures, const Kit_ImageRecord& record)
{
    pictures.push_back(record);
    g5r_drw_count(g5r_DrwElement::Picture);
}

}  // namespace

Kit_StatusValue g5r_drw_read_pictures(const g5r_SpecObject* view,
                                      Kit_tab<Kit_ImageRecord>& pictures)
{
    struct List {
        const char* name;
        const char* data;
        bool ole;
    };
    for (const List list :
         {List{"PictureList", "Bitmap", false}, List{"OLESiteList", "BitmapData", true}}) {
        const g5r_SpecAttribute* entries = Find(view, list.name);
        if (entries == nullptr) continue;
        for (int i = 0; i < entries->ValueCount(); ++i) {
            const g5r_SpecObject* picture = LinkAt(entries, i);
            if (picture == nullptr) continue;
            Kit_ImageRecord record;
            double value = 0.0;
            if (NumberOf(picture, "XPos", value)) record.position.x = value;
            if (NumberOf(picture, "YPos", value)) record.position.y = value;
            if (NumberOf(picture, "Width", value)) record.pixmapX = value;
            if (NumberOf(picture, "Height", value)) record.pixmapY = value;
            // A stored size of 0 gives no scale: the scale stays 1.
            if (NumberOf(picture, "OriginalWidth", value) && value != 0.0)
                record.scaleX = record.pixmapX / value;
            if (NumberOf(picture, "OriginalHeight", value) && value != 0.0)
                record.scaleY = record.pixmapY / value;
            std::vector<std::uint8_t> block;
            if (!Bytes(picture, list.data, block)) continue;
            if (list.ole) {
                record.kind = g5r_kPictureOle;
                SetBytes(record, block);
                Append(pictures, record);
                continue;
            }
            if (FindImage(block, record)) {
                Append(pictures, record);
                continue;
            }
            switch (RawBitmap(picture, block, record)) {
                case Raw::Made:
                    Append(pictures, record);
                    break;
                case Raw::Skipped:
                    break;
                case Raw::Negative:
                    return -1;
            }
        }
    }
    return 0;
}
