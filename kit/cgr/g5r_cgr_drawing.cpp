#include "kit/cgr/g5r_cgr_drawing.h"

#include <memory>
#include <string>
#include <string_view>

#include "kit/base/kit_color_services.h"
#include "kit/cgr/g5r_cgr_group_bodies.h"
#include "kit/cgr/g5r_cgr_primitives.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_kind_table.h"

using Pcatiav5r::Binary::g5r_ReadError;
using Pcatiav5r::Binary::g5r_throw_read_error;

namespace {

// The 8-byte colour word of a record: 4 bytes not read, then RGBA with red in
// the most significant byte. Its alpha is not used: the colour enters the
// kit's colour table opaque. The colour's id.
int ReadColourWord(g5r_CgrReader& reader)
{
    reader.in.Skip(4);
    const std::uint32_t word = reader.in.ReadUInt32();
    return kit_color_table_get_id_rgba(static_cast<int>(word >> 24),
                                       static_cast<int>((word >> 16) & 0xFF),
                                       static_cast<int>((word >> 8) & 0xFF), 255);
}

// Texts drawn with these fonts lack the 28 bytes other texts carry.
bool IsSymbolFont(std::string_view font)
{
    return font == "SYM1.font" || font == "SYM2.font" || font == "SYM3.font" ||
           font == "SSS1.font";
}

// 105: the font name, the characters (2 bytes each), placement values at
// fixed distances after them, a flag byte E whose value sets how far the
// record goes on, then the colour. Only the colour is kept.
void g5r_cgr_read_text_record(g5r_CgrReader& reader, Pcgrr::Cgr_node&)
{
    auto& in = reader.in;
    in.Skip(1);
    const std::int32_t fontLength = g5r_cgr_read_count(reader, 1, "text font name");
    const std::span<const std::uint8_t> font = in.ReadBytes(static_cast<std::uint32_t>(fontLength));
    const std::int32_t characters = g5r_cgr_read_count(reader, 2, "text characters");
    in.Skip(2 * static_cast<std::int64_t>(characters));
    // Floats at +10, +36, +44 and +48 and two bytes at +72: not kept.
    in.Skip(74);
    const std::uint8_t e = in.ReadByte();
    in.Skip((e == 1 ? 110 : 111) - 1);
    if (!IsSymbolFont(std::string_view(reinterpret_cast<const char*>(font.data()), font.size()))) {
        in.Skip(28);
    }
    ReadColourWord(reader);
}

// 121: five doubles, 2 bytes and two doubles from the code byte + 7, then the
// colour. Only the colour is kept.
void g5r_cgr_read_arc_record(g5r_CgrReader& reader, Pcgrr::Cgr_node&)
{
    reader.in.Skip(7 + 5 * 8 + 2 + 2 * 8);
    ReadColourWord(reader);
}

// 129: from the code byte + 7, the point count n, 1 byte, n points of two
// floats (x, y), then the colour: a polyline record in the plane z = 0.
void g5r_cgr_read_polyline_record(g5r_CgrReader& reader, Pcgrr::Cgr_node& node)
{
    auto& in = reader.in;
    in.Skip(7);
    const std::int32_t count = g5r_cgr_read_count(reader, 8, "drawing polyline points");
    in.Skip(1);
    std::vector<double> xy;
    xy.reserve(2 * static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < 2 * count; ++i) xy.push_back(g5r_cgr_read_float(reader));
    const int colourId = ReadColourWord(reader);
    St_polyline* polyline = st_make<St_polyline>();
    if (!polyline) return;
    polyline->header.color_id = colourId;
    polyline->points = st_new_ptr_array<St_coords>(count);
    polyline->count = polyline->points ? count : 0;
    for (std::int32_t i = 0; i < polyline->count; ++i) {
        polyline->points[i] = st_new_coords_xyz(xy[2 * static_cast<std::size_t>(i)],
                                                xy[2 * static_cast<std::size_t>(i) + 1], 0.0);
    }
    node.polylines.push_back(polyline);
}

// 131: 8 bytes from the code byte, a count a and a pairs of floats, then a
// byte b and, counted from b, 33 bytes when b is 1, else 8. Nothing kept.
void g5r_cgr_skip_record_131(g5r_CgrReader& reader, Pcgrr::Cgr_node&)
{
    auto& in = reader.in;
    in.Skip(8);
    const std::uint8_t pairs = in.ReadByte();
    in.Skip(8 * static_cast<std::int64_t>(pairs));
    const std::uint8_t b = in.ReadByte();
    in.Skip((b == 1 ? 33 : 8) - 1);
}

using RecordReader = void (*)(g5r_CgrReader&, Pcgrr::Cgr_node&);

struct DrawingRecord {
    std::uint8_t code;
    RecordReader read;  // null: a record of `size` bytes from its code byte
    std::int64_t size;
};

constexpr DrawingRecord kDrawingRecords[] = {
    {105, g5r_cgr_read_text_record, 0},
    {121, g5r_cgr_read_arc_record, 0},
    {129, g5r_cgr_read_polyline_record, 0},
    {131, g5r_cgr_skip_record_131, 0},
    {132, nullptr, 32},
    {135, nullptr, 41},
    {136, nullptr, 29},
};

const DrawingRecord* FindRecord(std::uint8_t code)
{
    for (const DrawingRecord& record : kDrawingRecords) {
        if (record.code == code) return &record;
    }
    return nullptr;
}

void FreePolylines(Pcgrr::Cgr_node& node)
{
    for (St_polyline* polyline : node.polylines) st_free_entity(101, polyline);
    node.polylines.clear();
}

// The document's CGR reader, set aside while a drawing buffer is read with a
// reader of its own, and put back however the reading ends.
class SetAside {
public:
    SetAside() : kept_(std::move(g5r_cgr_state().reader)) {}
    ~SetAside()
    {
        g5r_cgr_release(0);
        g5r_cgr_state().reader = std::move(kept_);
    }
    SetAside(const SetAside&) = delete;
    SetAside& operator=(const SetAside&) = delete;

private:
    std::unique_ptr<g5r_CgrReader> kept_;
};

}  // namespace

int g5r_cgr_read_node_records(g5r_CgrReader& reader, Pcgrr::Cgr_node& node, bool withStream)
{
    auto& in = reader.in;
    FreePolylines(node);
    in.Skip(2);
    g5r_cgr_read_int(reader);
    g5r_cgr_read_escaped(reader);
    in.Skip(30);
    const std::int32_t count = g5r_cgr_read_escaped(reader);
    // Each record reads its code byte at least: the data bounds the loop.
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int64_t at = in.Offset();
        if (in.Remaining() <= 0) {
            g5r_throw_read_error("CGR drawing records: %d declared, the data ends after %d at 0x%llx",
                                 count, i, static_cast<unsigned long long>(at));
        }
        const std::uint8_t code = in.PeekByte();
        const DrawingRecord* record = FindRecord(code);
        if (!record) {
            kit_reading_diagnostics().Report(
                Kit_Severity::Warning, "CGR drawing records", static_cast<std::uint64_t>(at), i,
                "code " + std::to_string(code) + " is no drawing record: the list ends after " +
                    std::to_string(i) + " of " + std::to_string(count) + " records");
            return 1;
        }
        try {
            if (record->read) {
                record->read(reader, node);
            } else {
                in.Skip(record->size);
            }
        } catch (const g5r_ReadError& error) {
            throw g5r_ReadError(
                Pcatiav5r::Binary::g5r_format("CGR drawing record %d (%d of %d) at 0x%llx: ", code,
                                              i + 1, count, static_cast<unsigned long long>(at)) +
                error.what());
        }
        g5r_cgr_read_signature_record(reader, withStream);
        if (withStream) g5r_cgr_skip_zero_bytes(reader);
    }
    if (withStream && in.Remaining() > 0 && in.PeekByte() == 0) in.Skip(1);
    return 0;
}

std::vector<St_polyline*> g5r_cgr_collect_nodes(const g5r_CgrTree* tree)
{
    if (!tree || !tree->value) return {};
    return tree->value->polylines;
}

int g5r_cgr_read_embedded(Kit_tab<St_polyline*>& out)
{
    Pcatiav5r::Binary::BaseReader& shared = g5r_reader();
    const SetAside document;
    auto& state = g5r_cgr_state();
    state.reader = std::make_unique<g5r_CgrReader>();
    g5r_CgrReader& reader = *state.reader;
    reader.in = shared;
    const std::int64_t start = shared.Offset();
    try {
        reader.in.Skip(12);
        reader.byteOrder = reader.in.ReadByte() != 0 ? 1 : 0;
        reader.in.SetByteOrder(reader.byteOrder);
        reader.release = g5r_cgr_read_embedded_release(reader);
        reader.tree = std::make_unique<g5r_CgrTree>(std::make_shared<Pcgrr::Cgr_node>());
        g5r_cgr_read_node_records(reader, *reader.tree->value, false);
    } catch (const g5r_ReadError& error) {
        kit_reading_diagnostics().Report(Kit_Severity::Error, "CGR drawing buffer",
                                         static_cast<std::uint64_t>(start), -1,
                                         std::string(error.what()) +
                                             ": the polylines read before are kept");
    }
    for (const St_polyline* polyline : g5r_cgr_collect_nodes(reader.tree.get())) {
        St_polyline* copy = st_make<St_polyline>();
        if (!copy) continue;
        st_copy_polyline(copy, polyline);
        out.push_back(copy);
    }
    shared.Seek(reader.in.Offset());
    return 0;
}
