/*
 * Reads the two kinds of body that close a group record, and the signature record that may follow.
 * A body reads its optional data, then a child count, then an ending chosen by the record type,
 * which for many types refills keys from a record prefix. The calls share reader.signature: a type
 * 137 placement body stores twelve bytes of its matrix there, and g5r_cgr_read_signature_record
 * later looks for the same bytes and clears the table on a match. Records must therefore be read
 * in stream order.
 */
#include "kit/cgr/g5r_cgr_group_bodies.h"

#include <cstring>

#include "kit/cgr/g5r_cgr_bmp.h"
#include "kit/cgr/g5r_cgr_primitives.h"
#include "kit/model/kit_material.h"

namespace {

// Sixteen floats by rows: the X, Y and Z axes (each with an unused fourth
// float), then the origin and the scale.
Kit_transfo ReadMatrix(g5r_CgrReader& reader)
{
    double m[16];
    for (double& value : m) value = g5r_cgr_read_float(reader);
    Kit_transfo placement;
    placement.SetX(m[0], m[1], m[2]);
    placement.SetY(m[4], m[5], m[6]);
    placement.SetZ(m[8], m[9], m[10]);
    placement.SetOrigin(m[12], m[13], m[14]);
    placement.SetScale(m[15]);
    return placement;
}

void ReadChildCount(g5r_CgrReader& reader, Pcgrr::Cgr_node* node, std::int32_t& childCount)
{
    // The byte is consumed either way; without 0xFF no count follows and the caller's childCount
    // keeps its value.
    if (reader.in.ReadByte() != 0xFF) return;
    childCount = g5r_cgr_read_int(reader);
    if (node) node->childCount = childCount;
}

// The end of a body: a signature record for type 112, nothing for 102, a
// record marker and a record prefix for the others.
int BodyEnd(g5r_CgrReader& reader, std::int32_t type, std::vector<std::int32_t>& keys)
{
    if (type == 112) {
        g5r_cgr_read_signature_record(reader, true);
        g5r_cgr_skip_zero_bytes(reader);
        return 0;
    }
    if (type == 102) return 0;
    // At the end of the data keys keeps its earlier entries; otherwise it is emptied before the
    // prefix is read.
    if (g5r_cgr_skip_record_marker(reader) == 1) return 1;
    keys.clear();
    g5r_cgr_read_record_prefix(reader, keys);
    return 0;
}

}  // namespace

int g5r_cgr_read_group_placement_body(g5r_CgrReader& reader, Pcgrr::Cgr_node* node, int skip,
                                      std::int32_t, std::int32_t& childCount, std::int32_t type,
                                      std::vector<std::int32_t>& keys)
{
    auto& in = reader.in;
    // Clearing first means that a type 137 body without a matrix leaves no signature from an
    // earlier group behind.
    g5r_cgr_forget_signature(reader, type);
    const std::uint8_t b = in.ReadByte();
    if (b == 1) {
        // Must run before ReadMatrix, since it takes its bytes from the matrix still ahead of the
        // cursor.
        g5r_cgr_remember_signature(reader, type);
        const Kit_transfo placement = ReadMatrix(reader);
        if (node) node->placement = placement;
    } else if (b == 0xFF) {
        childCount = g5r_cgr_read_int(reader);
        if (node) node->childCount = childCount;
    }
    // Data that stops after the matrix or the count is a normal end here and answers 0, not 1.
    if (in.Remaining() <= 0) return 0;
    // A body led by 0xFF has already given its child count, so a second one is not looked for.
    if (b != 0xFF && skip == 0) ReadChildCount(reader, node, childCount);
    if (in.Remaining() <= 0) return 0;
    return BodyEnd(reader, type, keys);
}

int g5r_cgr_read_group_appearance_body(g5r_CgrReader& reader, Pcgrr::Cgr_node* node, int skip,
                                       std::int32_t, std::int32_t& childCount,
                                       std::int32_t type, std::vector<std::int32_t>& keys)
{
    auto& in = reader.in;
    keys.clear();
    Kit_SmartPtr<Kit_material> material;
    if (node) {
        material = Kit_material::Create();
        // Attached before its values are read, so the node already holds the material if a later
        // read throws.
        node->attached = Kit_SmartPtr<Kit_Object>(material.get());
    }
    if (in.ReadByte() == 1) g5r_cgr_read_escaped(reader);
    // A 2 marks a body without appearance numbers; two bytes are passed and reading resumes at the
    // child count.
    if (in.PeekByte() == 2) {
        in.Skip(2);
    } else {
        in.Skip(41);
        double numbers[5];
        for (double& value : numbers) value = g5r_cgr_read_float(reader);
        if (material) {
            material->luminosity = numbers[0];
            material->contrast = numbers[1];
            material->shininess = numbers[2];
            material->transparency = numbers[3];
            material->reflectivity = numbers[4];
        }
        const std::uint8_t t = in.ReadByte();
        // A zero t brings a fixed block with an optional tail, another value the texture data.
        // With skip set neither is read, and the child count follows at once.
        if (skip == 0 && t == 0) {
            in.Skip(85);
            if (in.ReadByte() == 1) in.Skip(64);
        } else if (skip == 0) {
            if (in.ReadByte() == 1) g5r_cgr_read_escaped(reader);
            // A 0 means no picture. The peek leaves it in place, and it becomes the first of the
            // five bytes skipped after this block.
            if (in.PeekByte() != 0) {
                if (reader.release >= 14) g5r_cgr_read_escaped(reader);
                g5r_cgr_read_escaped(reader);
                const std::int32_t w = g5r_cgr_read_escaped(reader);
                const std::int32_t h = g5r_cgr_read_escaped(reader);
                const std::int32_t n = g5r_cgr_read_escaped(reader);
                in.Skip(10);
                // The count is cast to unsigned for ReadBytes, where -1 would turn into
                // 4294967295, so negative values stop here.
                if (n < 0) {
                    Pcatiav5r::Binary::g5r_throw_read_error(
                        "CGR appearance at 0x%llx: negative pixel byte count %d",
                        static_cast<unsigned long long>(in.Offset()), n);
                }
                const std::span<const std::uint8_t> pixels =
                    in.ReadBytes(static_cast<std::uint32_t>(n));
                const std::uint8_t nameLength = in.ReadByte();
                const std::span<const std::uint8_t> name = in.ReadBytes(nameLength);
                if (material) {
                    if (!material->image) material->image = std::make_unique<Kit_ImageRecord>();
                    material->image->width = w;
                    material->image->height = h;
                    std::vector<std::uint8_t> bmp;
                    // Without a positive width and height bmp stays empty; the image record then
                    // has its size and kind but no bytes.
                    if (w > 0 && h > 0) {
                        g5r_make_bmp_image(static_cast<std::uint32_t>(w),
                                           static_cast<std::uint32_t>(h), pixels, bmp);
                    }
                    material->image->bytes.clear();
                    for (const std::uint8_t byte : bmp) {
                        material->image->bytes.push_back(static_cast<char>(byte));
                    }
                    material->image->kind = 2;
                    // Passing through c_str() ends the name at its first zero byte, if it has one.
                    material->texture_file =
                        Kit_string(std::string(name.begin(), name.end()).c_str());
                }
            }
            in.Skip(5);
            const std::uint8_t repeatU = in.ReadByte();
            const std::uint8_t repeatV = in.ReadByte();
            if (material) {
                material->repeat_u = repeatU != 0;
                material->repeat_v = repeatV != 0;
            }
            in.Skip(reader.SplitLayout() ? 79 : 78);
            if (in.ReadByte() == 1) {
                const Kit_transfo placement = ReadMatrix(reader);
                // This matrix goes into the same node field that the placement body fills.
                if (node) node->placement = placement;
            }
        } else {
            static_cast<void>(t);
        }
    }
    ReadChildCount(reader, node, childCount);
    if (type == 112) {
        // Only a type 112 group without children has its signature record here; with children just
        // the zero padding is passed. The count may be the caller's own value if the body gave
        // none.
        if (childCount == 0) {
            g5r_cgr_read_signature_record(reader, true);
            g5r_cgr_skip_zero_bytes(reader);
        }
        g5r_cgr_skip_zero_bytes(reader);
        return 0;
    }
    if (g5r_cgr_skip_record_marker(reader) == 1) return 1;
    keys.clear();
    g5r_cgr_read_record_prefix(reader, keys);
    return 0;
}

void g5r_cgr_remember_signature(g5r_CgrReader& reader, std::int32_t type)
{
    if (type != 137) return;
    const std::int64_t at = reader.in.Offset();
    // Checked before the cursor moves: 48 bytes to pass plus the 12 to keep.
    reader.in.Require(60);
    // At four bytes a float this passes the three axes, so the bytes kept are those of the origin.
    reader.in.Skip(48);
    for (std::int32_t& value : reader.signature) value = reader.in.ReadByte();
    // Back to the start of the matrix, which the caller still has to read.
    reader.in.Seek(at);
}

void g5r_cgr_forget_signature(g5r_CgrReader& reader, std::int32_t type)
{
    if (type != 137) return;
    std::memset(reader.signature, 0, sizeof reader.signature);
}

namespace {

// Differ lets the search go on, while End says that fewer than twelve bytes are left and a
// signature can no longer fit.
enum class Signature { Match, Differ, End };

// Twelve bytes at the cursor against the table: equal, the table is cleared
// and the cursor stays behind them; different, or cut by the end of the
// data, the cursor goes back.
Signature MatchSignature(g5r_CgrReader& reader)
{
    auto& in = reader.in;
    const std::int64_t at = in.Offset();
    if (in.Remaining() < 12) return Signature::End;
    for (const std::int32_t value : reader.signature) {
        if (in.ReadByte() != value) {
            in.Seek(at);
            return Signature::Differ;
        }
    }
    std::memset(reader.signature, 0, sizeof reader.signature);
    return Signature::Match;
}

}  // namespace

// The result is 0 on each path; a match shows only in the cursor position and the cleared table.
int g5r_cgr_read_signature_record(g5r_CgrReader& reader, bool withStream)
{
    auto& in = reader.in;
    if (!withStream) return 0;
    // Each round moves past padding or stops; the stream bounds them.
    while (in.Remaining() > 0) {
        if (in.PeekByte() == 0) {
            in.Skip(1);
            if (MatchSignature(reader) == Signature::End) return 0;
        }
        if (in.Remaining() <= 0) return 0;
        const std::int64_t p = in.Offset();
        if (in.PeekByte() != 1) {
            // The signature may also stand without a leading 1. Matched or not, the search ends
            // here.
            MatchSignature(reader);
            return 0;
        }
        in.Skip(1);
        const Signature found = MatchSignature(reader);
        if (found == Signature::Match) return 0;
        // No signature stood behind the 1, so that byte is given back to whatever reads next.
        in.Seek(p);
        if (found == Signature::End) return 0;
        g5r_cgr_skip_zero_bytes(reader);
        // Without progress the next round would meet the same bytes again, so the loop must stop.
        if (in.Offset() == p) return 0;
    }
    return 0;
}
