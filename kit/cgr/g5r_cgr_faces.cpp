/*
 * Decodes the faces of tessellated nodes, with their index arrays, normals and colours, moving the
 * shared reader's cursor forward as it goes. g5r_cgr_read_face_list drives the node form: it reads
 * one or more face runs and, after each, the colours for the faces just made, with faceCount and
 * faceIndex linking the two steps. With a null mesh the runs are still decoded and counted, and
 * null entries hold the faces' places in the tables. The single-face block and the sub-entity
 * colours are separate entries that take a face which may be null.
 */
#include "kit/cgr/g5r_cgr_faces.h"

#include <array>
#include <string>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_arrays.h"
#include "kit/cgr/g5r_cgr_primitives.h"
#include "kit/model/kit_mesh_face.h"
#include "kit/model/kit_reading_context_diagnostics.h"

int g5r_cgr_colour_id(const Kit_RGB& colour) { return kit_color_table_get_id(colour); }

namespace {

// The next nine bytes without moving; 0 past the end of the data.
std::array<std::uint8_t, 9> PeekNine(g5r_CgrReader& reader)
{
    // The braces zero the array, so positions outside the window compare as 0 and the peek does
    // not throw close to the end of the data.
    std::array<std::uint8_t, 9> bytes{};
    const std::span<const std::uint8_t> window = reader.in.Window();
    const std::int64_t at = reader.in.Offset();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::int64_t position = at + static_cast<std::int64_t>(i);
        if (position >= 0 && position < static_cast<std::int64_t>(window.size())) {
            bytes[i] = window[static_cast<std::size_t>(position)];
        }
    }
    return bytes;
}

}  // namespace

void g5r_cgr_read_face_run(g5r_CgrReader& reader, Pcgrr::Cgr_node& node, Kit_mesh* mesh,
                           g5r_CgrFaceTable& oldFaces, g5r_CgrFaceTable& newFaces,
                           std::int32_t vertexCount, std::int32_t& faceCount)
{
    auto& in = reader.in;
    const std::array<std::uint8_t, 9> b = PeekNine(reader);
    // After three lead bytes comes the escaped count, then the 1 that opens the first record. A
    // count led by 0xFF fills bytes 3 to 7, which puts that 1 at byte 8; a one-byte count puts it
    // at byte 4. For example, x 2 10 4 1 is the new layout with four records.
    const bool newLayout =
        b[1] == 2 && b[2] == 10 && ((b[3] == 0xFF && b[8] == 1) || (b[3] != 0xFF && b[4] == 1));
    if (newLayout) in.Skip(3);
    const std::int32_t c = g5r_cgr_read_escaped(reader);
    faceCount = c;
    // In the old layout c does not count records: one record follows, and c only decides whether
    // that record brings its own index range.
    const std::int32_t records = newLayout ? c : 1;
    if (records <= 0) return;
    // Each record holds at least its content byte and the five bytes after it.
    in.RequireCount(static_cast<std::uint64_t>(records), 6, "face records");
    // Declared outside the loop on purpose: a record without bit 8 hands the previous record's
    // normal to the decoder, and the first one starts from the zero vector.
    Kit_pnt normal(0, 0, 0);
    for (std::int32_t i = 0; i < records; ++i) {
        std::unique_ptr<Kit_mesh_face> face(mesh ? new Kit_mesh_face(mesh) : nullptr);
        std::int64_t range = vertexCount;
        if (newLayout) {
            // This is the byte the layout test found to be 1 in the first record; each new-layout
            // record starts with one.
            in.Skip(1);
        } else if (c != 1) {
            range = g5r_cgr_read_value(reader, vertexCount);
        }
        const std::int64_t at = in.Offset();
        const std::uint8_t content = in.ReadByte();
        // Bits 1, 2 and 4 say which of the triangle, strip and fan counts are present, in that
        // order, and bit 8 announces a normal after the five check bytes. Content 9 thus reads one
        // count, the five bytes and then a point.
        const std::int32_t t = (content & 1) ? g5r_cgr_read_escaped(reader) : 0;
        const std::int32_t s = (content & 2) ? g5r_cgr_read_escaped(reader) : 0;
        const std::int32_t f = (content & 4) ? g5r_cgr_read_escaped(reader) : 0;
        // Negative counts are held at 0 for the statistics only; the decoder below receives them
        // unchanged.
        reader.triangleCount += std::max(t, 0);
        reader.stripCount += std::max(s, 0);
        reader.fanCount += std::max(f, 0);
        // Five bytes: in the files seen, 255 and the number of indices that
        // follow, which checks the face's index arrays.
        const std::uint8_t escape = in.ReadByte();
        const std::int32_t declared = g5r_cgr_read_int(reader);
        if (content & 8) normal = g5r_cgr_read_point(reader);
        const std::int64_t read = g5r_cgr_decode_index_arrays(reader, face.get(), range, t, s, f,
                                                              face ? &normal : nullptr);
        // The declared number counts only behind a 0xFF byte. A mismatch is reported as a warning
        // and the face is kept.
        if (escape == 0xFF && declared != read) {
            kit_reading_diagnostics().Report(
                Kit_Severity::Warning, "CGR face record", static_cast<std::uint64_t>(at),
                node.recordOffset,
                "the face declares " + std::to_string(declared) + " indices and holds " +
                    std::to_string(read));
        }
        (newLayout ? newFaces : oldFaces).push_back(std::move(face));
    }
}

void g5r_cgr_read_face_colours(g5r_CgrReader& reader, g5r_CgrFaceTable& faces, std::int32_t count,
                               std::int32_t& faceIndex, std::vector<Kit_RGB>& colours)
{
    auto& in = reader.in;
    if (count <= 0) return;
    in.RequireCount(static_cast<std::uint64_t>(count), 8, "face colours");
    const bool little = reader.LittleEndian();
    // A record takes eight bytes in both byte orders. In big-endian data the first record's
    // leading byte is passed here, so the loop skips only three more before its colour word; two
    // records take 1+3+4 and 1+3+4 bytes.
    if (!little) in.Skip(1);
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint8_t tag = 0;
        if (little) {
            in.Skip(3);
            tag = in.ReadByte();
        } else if (i == 0) {
            in.Skip(3);
        } else {
            tag = in.ReadByte();
            in.Skip(3);
        }
        Kit_RGB colour;
        if (g5r_cgr_decode_colour(tag, colour)) {
            // The tag alone gave the colour, but the four bytes of the colour word are still there
            // and must be passed to reach the next record.
            in.Skip(4);
            colour[3] = 0;
        } else {
            const std::uint32_t word = in.ReadUInt32();
            if (word == 0) ++reader.zeroColourWords;
            // The components are packed from the top byte down: 0xFF800010 gives 255, 128, 0 and
            // 16.
            colour = Kit_RGB(static_cast<int>(word >> 24), static_cast<int>((word >> 16) & 0xFF),
                             static_cast<int>((word >> 8) & 0xFF), static_cast<int>(word & 0xFF));
        }
        // A colour without a face, because the table is shorter or holds a null entry, is read and
        // dropped. faceIndex advances all the same, so later colours still meet their own faces.
        if (faceIndex >= 0 && static_cast<std::size_t>(faceIndex) < faces.size() &&
            faces[static_cast<std::size_t>(faceIndex)]) {
            faces[static_cast<std::size_t>(faceIndex)]->SetColor(colour);
        }
        if (reader.ColourMode()) colours.push_back(colour);
        ++faceIndex;
    }
}

void g5r_cgr_read_face_list(g5r_CgrReader& reader, Pcgrr::Cgr_node& node, Kit_mesh* mesh,
                            g5r_CgrFaceTable& oldFaces, g5r_CgrFaceTable& newFaces,
                            std::int32_t vertexCount, std::int32_t& faceCount,
                            std::int32_t& faceIndex, std::vector<Kit_RGB>& firstColours,
                            std::vector<Kit_RGB>& secondColours)
{
    faceCount = 0;
    faceIndex = 0;
    // The split layout has a single run with its colours and no pass count; the offset behind them
    // is kept in the reader.
    if (reader.SplitLayout()) {
        g5r_cgr_read_face_run(reader, node, mesh, oldFaces, newFaces, vertexCount, faceCount);
        g5r_cgr_read_face_colours(reader, newFaces, faceCount, faceIndex, firstColours);
        reader.savedOffsetA = static_cast<std::int32_t>(reader.in.Offset());
        return;
    }
    const std::int32_t g = g5r_cgr_read_escaped(reader);
    // Each pass reads at least one record, so the stream bounds the passes.
    for (std::int32_t pass = 0; g >= 0 && pass <= g; ++pass) {
        faceCount = 0;
        g5r_cgr_read_face_run(reader, node, mesh, oldFaces, newFaces, vertexCount, faceCount);
        if (pass < g) {
            reader.in.Skip(4);
            g5r_cgr_read_face_colours(reader, oldFaces, 1, faceIndex, secondColours);
        } else {
            // The index has been counting through oldFaces; the last pass addresses newFaces,
            // which starts again at 0.
            faceIndex = 0;
            g5r_cgr_read_face_colours(reader, newFaces, faceCount, faceIndex, firstColours);
        }
    }
}

void g5r_cgr_read_indexed_face_block(g5r_CgrReader& reader, Kit_mesh_face* face,
                                     std::int64_t range, std::int32_t kind, Kit_RGB& colour,
                                     int paddingFlag)
{
    auto& in = reader.in;
    g5r_cgr_read_escaped(reader);
    // The counts are held at 0 or above because they size the length tables and enter the sum
    // checked below.
    const std::int32_t t = std::max(g5r_cgr_read_escaped(reader), 0);
    const std::int32_t s = std::max(g5r_cgr_read_escaped(reader), 0);
    const std::int32_t f = std::max(g5r_cgr_read_escaped(reader), 0);
    reader.triangleCount += t;
    reader.stripCount += s;
    reader.fanCount += f;
    in.Skip(kind == 80 ? 2 : 8);
    // With bit fields too: the length tables are made from s and f.
    g5r_cgr_require_values(reader, 3 * static_cast<std::int64_t>(t) + s + f, "face index arrays");
    for (std::int32_t i = 0; i < t; ++i) {
        Kit_MeshIndices triangle;
        for (int k = 0; k < 3; ++k) triangle.push_back(g5r_cgr_read_value(reader, range));
        g5r_cgr_check_indices(reader, face, triangle);
        if (face) face->AddTriangles(triangle);
    }
    // Strips and fans are stored alike, strips first: all lengths of a table, then the indices of
    // its runs. Strip lengths 5 and 4 are followed by nine indices, and only then come the fan
    // lengths.
    for (int table = 0; table < 2; ++table) {
        const std::int32_t runs = table == 0 ? s : f;
        std::vector<std::int32_t> lengths(static_cast<std::size_t>(runs));
        for (std::int32_t& length : lengths) length = g5r_cgr_read_value(reader, range);
        for (const std::int32_t length : lengths) {
            // An empty run has no indices in the data, so nothing is read for it.
            if (length <= 0) continue;
            g5r_cgr_require_values(reader, length, "index run");
            Kit_MeshIndices run;
            for (std::int32_t i = 0; i < length; ++i) run.push_back(g5r_cgr_read_value(reader, range));
            g5r_cgr_check_indices(reader, face, run);
            if (!face) continue;
            if (table == 0) {
                face->AddTriangleStrip(run);
            } else {
                face->AddTriangleFan(run);
            }
        }
    }
    if (face) face->SetNormal(Kit_pnt(0, 0, 0));
    in.Skip(1);
    if (paddingFlag == 1) {
        // The window is indexed directly below, without the reader's own bounds check, so the
        // three bytes must be known to exist first.
        in.Require(3);
        const std::span<const std::uint8_t> window = in.Window();
        const auto at = static_cast<std::size_t>(in.Offset());
        // Three zero bytes mean that no colour follows. The block ends here, and both the caller's
        // colour and the face's colour stay as they were.
        if (window[at] == 0 && window[at + 1] == 0 && window[at + 2] == 0) {
            in.Skip(3);
            return;
        }
        in.Skip(4);
    }
    const std::uint32_t tagWord = in.ReadUInt32();
    Kit_RGB read;
    // The tag is the top byte of the word, so 0x05000000 gives tag 5. As in the colour runs, a
    // known tag makes the following word mere filler.
    if (g5r_cgr_decode_colour(static_cast<std::uint8_t>(tagWord >> 24), read)) {
        in.Skip(4);
    } else {
        const std::uint32_t word = in.ReadUInt32();
        if (word == 0) ++reader.zeroColourWords;
        read = Kit_RGB(static_cast<int>(word >> 24), static_cast<int>((word >> 16) & 0xFF),
                       static_cast<int>((word >> 8) & 0xFF), static_cast<int>(word & 0xFF));
    }
    colour = read;
    if (face) face->SetColor(read);
}

namespace {

// Does nothing for a null face, an empty slot or a sub-entity that is not a Kit_Info, so callers
// need not check. The colour is stored as its id in the kit colour table.
void GiveColour(const Kit_mesh_face* face, int index, const Kit_RGB& colour)
{
    if (!face) return;
    const Kit_SmartPtr<Kit_Object>* entity = face->GetSubEntity(index);
    if (!entity || !*entity) return;
    if (Kit_Info* info = Kit_Info::CheckedCast(entity->get())) {
        info->SetColorId(g5r_cgr_colour_id(colour));
    }
}

}  // namespace

void g5r_cgr_read_subentity_colours(g5r_CgrReader& reader, std::int32_t count, std::int32_t kind,
                                    std::int32_t mode, Kit_mesh_face* face,
                                    std::vector<Kit_RGB>& colours)
{
    // Modes 7 and 8 store a colour per sub-entity; in other modes one colour is read and reused.
    // With count 3, mode 7 reads three colours, while mode 1 reads one and appends it three times.
    const bool each = mode == 7 || mode == 8;
    if (kind == 2 || kind == 3) {
        if (count > 0 && each) reader.in.RequireCount(static_cast<std::uint64_t>(count), 8, "colours");
        Kit_RGB colour;
        for (std::int32_t i = 0; i < count; ++i) {
            if (i == 0 || each) colour = g5r_cgr_read_colour(reader);
            colours.push_back(colour);
            GiveColour(face, i, colour);
        }
    } else if (kind == 5) {
        Kit_RGB colour;
        if (count > 0 && each) reader.in.RequireCount(static_cast<std::uint64_t>(count), 8, "colours");
        for (std::int32_t i = 0; i < count; ++i) {
            if (i == 0 || each) colour = g5r_cgr_read_colour(reader);
        }
        // Kind 5 may read several colours but keeps only the last, for sub-entity 0. With a count
        // of 0 nothing is read and a default colour is appended.
        colours.push_back(colour);
        GiveColour(face, 0, colour);
    } else if (kind == 120) {
        const Kit_RGB colour = g5r_cgr_read_colour(reader);
        colours.push_back(colour);
        GiveColour(face, 0, colour);
    }
}
