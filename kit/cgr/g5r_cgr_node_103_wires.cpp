// The wire part of a type-103 node: a mode byte, then groups of point sets
// and of polylines (lines, circles and other curves), each group followed
// by a continuation that says whether another group follows and may give
// the group a colour.
#include <array>
#include <bit>
#include <memory>
#include <span>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_faces.h"
#include "kit/cgr/g5r_cgr_node_103.h"
#include "kit/cgr/g5r_cgr_nodes.h"
#include "kit/cgr/g5r_cgr_primitives.h"
#include "kit/model/kit_mesh_face.h"

namespace {

constexpr std::uint8_t kPointGroup = 0;
constexpr std::uint8_t kPolylineGroup = 'R';
// A point element: kind, id, a byte, colour presence, a byte, three floats.
constexpr std::uint64_t kPointElement = 1 + 4 + 1 + 1 + 1 + 12;
// A polyline element at least: kind, id, attribute length, point count, a byte.
constexpr std::uint64_t kMinPolylineElement = 1 + 4 + 2 + 1 + 1;
// Colour presence values of a point element without a colour record.
constexpr std::uint8_t kNoColourA = 5;
constexpr std::uint8_t kNoColourB = 8;
// A continuation byte up to this value is a flag byte.
constexpr std::uint8_t kLastFlagByte = 80;
// The mode byte with which every polyline carries its own colour.
constexpr std::uint8_t kOwnColourMode = 2;
// Release 12 service pack 40 big-endian streams give a lone polyline its own
// colour, announced by these bytes.
constexpr std::array<std::uint8_t, 3> kOwnColourMark = {0xF8, 0x04, 0x14};
constexpr int kWireElementKind = 3;
const Kit_RGB kDefaultColour(0, 0, 0, 255);

struct Wire {
    g5r_CgrReader& reader;
    g5r_CgrGeometry& geometry;
    Kit_mesh* mesh;  // mesh query only
    std::int32_t key;
    std::uint8_t mode;
    bool bigEndian;  // the stream's order when the wire part began
    Kit_RGB groupColour;
};

// A polyline element, for the group colour.
struct Element {
    std::int32_t id = 0;
    bool ownColour = false;
    Kit_RGB colour;
    Kit_SmartPtr<Kit_Info> info;
};

void SetOwnColour(Wire& wire, Element& element, const Kit_RGB& colour)
{
    element.ownColour = true;
    element.colour = colour;
    if (element.info) {
        element.info->SetColorId(g5r_cgr_colour_id(colour));
        element.info->SetValue("COLOR", Kit_Val(1));
    }
    if (wire.reader.ColourMode() && element.id != 0) {
        wire.reader.colourMap[static_cast<std::uint32_t>(element.id)] = colour;
    }
}

bool OwnColourFollows(const Wire& wire, std::int32_t elements)
{
    if (wire.mode == kOwnColourMode) return true;
    const g5r_CgrReader& reader = wire.reader;
    if (elements != 1 || reader.release != 12 || reader.servicePack != 40 || !wire.bigEndian) return false;
    const std::span<const std::uint8_t> window = reader.in.Window();
    const auto at = static_cast<std::uint64_t>(reader.in.Offset());
    if (at + kOwnColourMark.size() > window.size()) return false;
    for (std::size_t i = 0; i < kOwnColourMark.size(); ++i) {
        if (window[at + i] != kOwnColourMark[i]) return false;
    }
    return true;
}

void ReadPointGroup(Wire& wire, std::int32_t count, std::unique_ptr<Kit_mesh_face>& face)
{
    g5r_CgrReader& reader = wire.reader;
    auto& in = reader.in;
    if (count > 0) in.RequireCount(static_cast<std::uint64_t>(count), kPointElement, "wire points");
    Kit_SmartPtr<Kit_Info> info;
    if (wire.mesh) {
        face = std::make_unique<Kit_mesh_face>(wire.mesh);
        info = Kit_Info::create();
    }
    Kit_tab<Kit_pnt> points;
    Kit_MeshIndices indices;
    Kit_RGB last;      // the last point's colour, unset when it had none
    Kit_RGB lastRead;  // the last colour record read
    for (std::int32_t i = 0; i < count; ++i) {
        in.Skip(1 + 4 + 1);  // kind, point id, a byte
        const std::uint8_t presence = in.ReadByte();
        in.Skip(1);
        points.push_back(g5r_cgr_read_point(reader));
        indices.push_back(i);
        last = Kit_RGB();
        if (presence != kNoColourA && presence != kNoColourB) {
            last = g5r_cgr_read_colour(reader);
            lastRead = last;
        }
    }
    if (face) {
        if (!last.IsUnset()) info->SetColorId(g5r_cgr_colour_id(last));
        face->SetColor(last);
        info->SetValue("Type", Kit_Val(6));
        face->AddPointsWithVertices(indices, points);
        face->AddSubEntity(Kit_SmartPtr<Kit_Object>(info.get()));
    }
    if (reader.ColourMode() && wire.key != 0 && !lastRead.IsUnset()) {
        reader.colourMap[static_cast<std::uint32_t>(wire.key)] = lastRead;
    }
}

// False when the data ended inside the group (the wire part ends there).
bool ReadPolylineGroup(Wire& wire, std::int32_t count, std::unique_ptr<Kit_mesh_face>& face,
                       std::vector<Element>& elements)
{
    g5r_CgrReader& reader = wire.reader;
    auto& in = reader.in;
    g5r_CgrGeometry& geometry = wire.geometry;
    if (count > 0) in.RequireCount(static_cast<std::uint64_t>(count), kMinPolylineElement, "wire polylines");
    if (wire.mesh) face = std::make_unique<Kit_mesh_face>(wire.mesh);
    for (std::int32_t i = 0; i < count; ++i) {
        ++reader.edgeCount;
        in.Skip(1);
        Element element;
        element.id = g5r_cgr_read_int(reader);
        if (face) {
            element.info = g5r_cgr_new_curve_info(element.id, 3);
            element.info->SetColorId(g5r_cgr_colour_id(kDefaultColour));
            element.info->SetValue("COLOR", Kit_Val(0));
        } else if (reader.IndexMode()) {
            geometry.elementKinds.push_back(kWireElementKind);
        }
        if (reader.ColourMode() && element.id != 0) {
            reader.colourMap[static_cast<std::uint32_t>(element.id)] = Kit_RGB();
        }
        const int curveType = g5r_cgr_read_curve_attributes(reader, element.info.get());
        if (reader.IndexMode() && curveType != 2) geometry.pointTypes.push_back(curveType);
        g5r_cgr_read_point_polyline(reader, face.get(), element.info, "wire polyline points");
        // Every mode stops here at the data end, so that all modes read the
        // same bytes.
        if (in.Remaining() <= 0) return false;
        const bool own = OwnColourFollows(wire, count);
        if (element.info) element.info->SetValue("Type", Kit_Val(own ? 5 : 3));
        if (own) SetOwnColour(wire, element, g5r_cgr_read_colour(reader));
        elements.push_back(element);
        g5r_cgr_skip_zero_run(reader);
        if (in.Remaining() <= 0) return false;
    }
    return true;
}

// The group colour after a flag byte: an element with its own colour makes
// that colour the group's; the others take the group's. Colour mode gives
// the same answers as the built mesh: every id without an own colour gets
// the group colour.
void ApplyGroupColour(Wire& wire, std::vector<Element>& elements)
{
    for (Element& element : elements) {
        if (element.ownColour) {
            wire.groupColour = element.colour;
            continue;
        }
        if (!wire.groupColour.IsUnset()) SetOwnColour(wire, element, wire.groupColour);
    }
}

// After a group (and its zero run): true when another group follows.
bool ReadContinuation(Wire& wire, std::vector<Element>& elements)
{
    auto& in = wire.reader.in;
    if (in.Remaining() <= 0) return false;
    const std::span<const std::uint8_t> window = in.Window();
    const auto at = static_cast<std::size_t>(in.Offset());
    const std::uint8_t b0 = window[at];
    const bool b1IsPolyline = at + 1 < window.size() && window[at + 1] == kPolylineGroup;
    if (b1IsPolyline || b0 == 0xFF) return wire.mode != kOwnColourMode || b0 == 0xFF;
    if (b0 > kLastFlagByte) return false;
    in.Skip(1);
    // One colour record per bit of this flag byte (real wire parts hold a
    // single flag byte, for which a running count over the part agrees).
    for (int i = 0; i < std::popcount(b0); ++i) wire.groupColour = g5r_cgr_read_colour(wire.reader);
    ApplyGroupColour(wire, elements);
    if (in.Remaining() <= 0) return false;
    const std::uint8_t next = in.PeekByte();
    if (next == 1) {
        in.Skip(1);
        if (in.ReadByte() == 0xFF) in.Skip(4);
        return false;
    }
    return next != 0;
}

}  // namespace

std::uint8_t g5r_cgr_read_103_wires(g5r_CgrReader& reader, Pcgrr::Cgr_node& node, std::int32_t key)
{
    auto& in = reader.in;
    if (in.Remaining() <= 0) return 0;
    g5r_CgrGeometry& geometry = node.Geometry();
    Kit_mesh* mesh = reader.MeshQuery() ? geometry.mesh.get() : nullptr;
    Wire wire{reader, geometry, mesh, key, in.ReadByte(), !reader.LittleEndian(), Kit_RGB()};
    if (wire.mode == 0) return 0;
    g5r_cgr_skip_zero_run(reader);
    // Each group reads at least its count, so the stream bounds the groups.
    for (;;) {
        if (in.Remaining() <= 0) return wire.mode;
        const std::int32_t count = g5r_cgr_read_escaped(reader);
        const int kind = in.Remaining() > 0 ? in.PeekByte() : -1;
        std::unique_ptr<Kit_mesh_face> face;
        std::vector<Element> elements;
        bool whole = true;
        if (kind == kPointGroup) {
            ReadPointGroup(wire, count, face);
        } else if (kind == kPolylineGroup) {
            whole = ReadPolylineGroup(wire, count, face, elements);
        }
        if (!whole) {
            if (face) wire.mesh->AddMeshFace(face.release());
            return wire.mode;
        }
        g5r_cgr_skip_zero_run(reader);
        const bool more = ReadContinuation(wire, elements);
        if (face) wire.mesh->AddMeshFace(face.release());
        if (!more) break;
    }
    g5r_cgr_skip_zero_run(reader);
    return wire.mode;
}
