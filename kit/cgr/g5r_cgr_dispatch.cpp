/*
 * Rebuilds a scene graph as a tree by reading records depth first from one cursor. The type byte
 * is looked up in a table that gives a payload decoder or marks a group; a group's header is read
 * first, the group is attached, and its declared child slots are filled in order by recursion.
 * Group headers register reference keys: a key seen again goes into a queue, and the next child
 * slot takes a copy of the subtree already read instead of a record from the stream. The reader
 * carries the cursor, key map, queue and depth throughout.
 */
#include "kit/cgr/g5r_cgr_dispatch.h"

#include <string>

#include "kit/cgr/g5r_cgr_group_bodies.h"
#include "kit/cgr/g5r_cgr_nodes.h"
#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_primitives.h"
#include "kit/model/kit_reading_context_diagnostics.h"

using Pcatiav5r::Binary::g5r_throw_read_error;

namespace {

// Groups nest this deep at most; the dispatch recurses once per level.
constexpr int kMaxDepth = 256;

using Payload = int (*)(g5r_CgrReader&, Pcgrr::Cgr_node*);

// One row of the type table. Type 113 also has a null payload but is no group: g5r_cgr_read_node
// handles it before it tests the payload.
struct NodeKind {
    std::int32_t type;
    Payload payload;  // null: a group
    bool geometric;
    std::int32_t category;
};

// The node types of a scene graph, their payload decoders and categories.
constexpr NodeKind kNodeKinds[] = {
    {97, g5r_cgr_read_skipped_97, false, 25},
    {98, nullptr, false, 26},
    {99, g5r_cgr_read_node_99, true, 77},
    {100, g5r_cgr_read_node_100, true, 77},
    {101, g5r_cgr_read_node_101, true, 77},
    {102, nullptr, false, 26},
    {103, g5r_cgr_read_node_103, true, 77},
    {104, g5r_cgr_read_skipped_104, false, 32},
    {112, nullptr, false, 26},
    {113, nullptr, false, 32},
    {115, g5r_cgr_read_point_set, true, 77},
    {116, g5r_cgr_read_skipped_116, false, 44},
    {120, g5r_cgr_read_node_120, true, 77},
    {137, nullptr, false, 26},
    {147, nullptr, false, 26},
    {149, g5r_cgr_read_node_149, true, 77},
    {154, nullptr, false, 26},
    {161, g5r_cgr_read_node_161, true, 77},
    {163, nullptr, false, 26},
};

// Null for a type the table lacks; g5r_cgr_read_node turns that into status 1.
const NodeKind* FindKind(std::int32_t type)
{
    for (const NodeKind& kind : kNodeKinds) {
        if (kind.type == type) return &kind;
    }
    return nullptr;
}

std::size_t CountSubtree(g5r_CgrTree* root)
{
    std::size_t count = 0;
    root->VisitNodes([&count](g5r_CgrTree*, void*) { ++count; }, nullptr);
    return count;
}

}  // namespace

void g5r_cgr_attach_node(g5r_CgrReader& reader, const g5r_CgrNodePtr& node, g5r_CgrTree* parent,
                         std::int32_t records, std::int32_t index, g5r_CgrTree*& out)
{
    if (records == 0 || parent == nullptr) {
        reader.tree->value = node;
        out = reader.tree.get();
        // The root is still listed among the geometric nodes, although it enters neither index.
        if (node->geometry) reader.geometricNodes.push_back(out);
        return;
    }
    reader.CountNode();
    out = new g5r_CgrTree(node);
    parent->set_child(static_cast<std::uint32_t>(index), out);
    // Keyed by where the record starts, which is what g5r_cgr_next_instance looks up. The first
    // node at an offset stays, and copies made for instances are not entered here.
    reader.offsetIndex.try_emplace(static_cast<std::uint32_t>(node->recordOffset), out);
    if (node->geometry) {
        reader.geometricNodes.push_back(out);
        const std::uint32_t key = node->geometry->Key();
        if ((reader.IndexMode() || reader.ColourMode()) && key != 0) {
            reader.geometryIndex.try_emplace(key, out);
        }
    }
}

bool g5r_cgr_is_geometric_type(std::int32_t type)
{
    const NodeKind* kind = FindKind(type);
    return kind && kind->geometric;
}

bool g5r_cgr_is_group_type(std::int32_t type)
{
    const NodeKind* kind = FindKind(type);
    // 113 is left out because it is stepped over by its length and has no children.
    return kind && kind->payload == nullptr && type != 113;
}

int g5r_cgr_read_node(g5r_CgrReader& reader, g5r_CgrTree* parent, std::int32_t index,
                      std::int32_t& records)
{
    auto& in = reader.in;
    // Counts attempts: the end record and an unknown type raise it too, while a slot filled by an
    // instance does not.
    ++records;
    const std::int64_t p = in.Offset();
    if (in.Remaining() <= 0) {
        g5r_throw_read_error("CGR scene graph: a record expected at 0x%llx, past the end of the "
                             "stream",
                             static_cast<unsigned long long>(p));
    }
    // Only peeked: the decoders expect the cursor on the type byte, and on an unknown type it must
    // stay there for the caller to report.
    const std::int32_t type = in.PeekByte();
    if (type == 0) {
        reader.endRecordAt = p;
        // Bytes after the end record are passed over, so nothing later is read as a node.
        in.Seek(in.Length());
        return 2;
    }
    const NodeKind* kind = FindKind(type);
    if (!kind) return 1;

    auto node = std::make_shared<Pcgrr::Cgr_node>();
    node->serial = ++reader.nodeSerial;
    node->type = type;
    node->recordOffset = static_cast<std::int32_t>(p);
    // Done before the node is attached, because g5r_cgr_attach_node tests node->geometry to list
    // and index it.
    if (kind->geometric) node->Geometry();

    if (type == 113) {
        in.Skip(2);
        const std::int32_t l = g5r_cgr_read_int(reader);
        // The record ends at p + 1 - L; a length that does not move forward
        // would read the stream again from its own start.
        if (l >= 0) {
            g5r_throw_read_error("CGR scene graph: record 113 at 0x%llx has length %d, which "
                                 "does not move past it",
                                 static_cast<unsigned long long>(p), l);
        }
        // The length is stored negative: with p = 100 and L = -40 the next record starts at 141.
        in.Seek(p + 1 - static_cast<std::int64_t>(l));
        node->headerEndOffset = static_cast<std::int32_t>(in.Offset());
        node->category = kind->category;
        g5r_CgrTree* attached = nullptr;
        g5r_cgr_attach_node(reader, node, parent, records, index, attached);
        return 0;
    }
    if (kind->payload) {
        // The decoder's result is dropped on purpose: its 1 means the record ended at a marker,
        // whereas 1 from this function means an unknown type.
        kind->payload(reader, node.get());
        node->category = kind->category;
        g5r_CgrTree* attached = nullptr;
        g5r_cgr_attach_node(reader, node, parent, records, index, attached);
        return 0;
    }

    // A group: its header and body, then its children.
    std::int32_t declared = -1;
    g5r_cgr_read_group_header(reader, node.get(), declared);
    node->childCount = declared;
    node->category = kind->category;
    g5r_CgrTree* group = nullptr;
    // Attached before the children are read, since they need this tree node as their parent.
    g5r_cgr_attach_node(reader, node, parent, records, index, group);
    // A count of 0, or the -1 left by a body that declares none, ends the group here without using
    // a nesting level.
    if (declared <= 0) return 0;
    if (++reader.depth > kMaxDepth) {
        g5r_throw_read_error("CGR scene graph: groups nested deeper than %d at 0x%llx", kMaxDepth,
                             static_cast<unsigned long long>(p));
    }
    for (std::int32_t i = 0; i < declared; ++i) {
        // Queued instances go first. Any result but -1003 has used up this slot, even when the
        // instance was not found, and the stream has not moved.
        if (g5r_cgr_try_instance_child(reader, group, i) != -1003) continue;
        if (in.Remaining() <= 0) {
            g5r_throw_read_error("CGR scene graph: the group at 0x%llx declares %d children; the "
                                 "stream ends at child %d",
                                 static_cast<unsigned long long>(p), declared, i);
        }
        const std::int64_t at = in.Offset();
        const int status = g5r_cgr_read_node(reader, group, i, records);
        // The end record ends the whole graph: the slots left stay empty,
        // which the read reports.
        if (status == 2) {
            // Each enclosing group passes the 2 upwards and sets the flag if it has slots left: an
            // end met at i = 2 of 5 declared children leaves slots 3 and 4 unvisited.
            if (i + 1 < declared) reader.endRecordCut = true;
            --reader.depth;
            return 2;
        }
        // The cursor still stands on the unknown byte, so PeekByte gives its type for the report.
        // With no instance queued the loop stops and the group returns 0; its parent then meets
        // the same byte in its own next slot.
        if (status == 1) {
            reader.strayRecord = true;
            kit_reading_diagnostics().Report(
                Kit_Severity::Error, "CGR scene graph", static_cast<std::uint64_t>(at), i,
                "record type " + std::to_string(in.PeekByte()) + " is no node type: the child " +
                    "slot stays empty");
            // Nothing moved: later slots can only be filled by instances.
            if (reader.pendingRead >= reader.pending.size()) break;
        }
    }
    --reader.depth;
    return 0;
}

// Reads the fixed header, then the body chosen by a selector byte. `childCount` is set by the
// body, so the caller's starting value stays when no body is read. The reference keys are
// registered even with a null node.
int g5r_cgr_read_group_header(g5r_CgrReader& reader, Pcgrr::Cgr_node* node,
                              std::int32_t& childCount)
{
    auto& in = reader.in;
    const std::int64_t p = in.Offset();
    if (node) node->recordOffset = static_cast<std::int32_t>(p);
    const std::int32_t type = in.ReadByte();
    const std::uint8_t b = in.ReadByte();
    if (b == 0xFF) {
        in.Skip(4);
        // These three types have a second value of the same form: one byte, or 0xFF and 4 bytes
        // more.
        if (type == 147 || type == 154 || type == 163) {
            if (in.ReadByte() == 0xFF) in.Skip(4);
        }
    } else if (reader.release >= 14) {
        // The int at p + 1 (b and the three bytes after it).
        in.Seek(p + 1);
        const std::int32_t atP1 = in.PeekInt32(reader.LittleEndian());
        in.Seek(p + 2);
        // Four zero bytes from p + 1 are taken as one field, leaving the cursor at p + 5.
        // Otherwise b stands alone and reading goes on at p + 2, as with the bytes 07 00 00 00.
        // Older releases go to p + 5 in both cases.
        if (atP1 == 0) in.Skip(3);
    } else {
        in.Skip(3);
    }
    // Read for each type to move the cursor; kept only for type 98 with the 0xFF form.
    const Kit_RGB colour = g5r_cgr_read_colour(reader);
    if (node && type == 98 && b == 0xFF) node->colour = colour;
    in.Skip(2);
    std::int32_t word = -1;
    std::uint8_t selector = 0;
    if (type == 112) {
        // Type 112 has no attribute word and no selector byte, so the selector stays 0 and the
        // placement body is read with the word -1.
        in.Skip(16);
    } else {
        in.Skip(20);
        word = g5r_cgr_read_int(reader);
        const std::int16_t shortValue = g5r_cgr_read_short(reader);
        if (node) {
            node->attributeWord = word;
            node->attributeShort = shortValue;
        }
        in.Skip(1);
        selector = in.ReadByte();
    }
    std::vector<std::int32_t> keys;
    if (selector == 0) {
        g5r_cgr_read_group_placement_body(reader, node, 0, word, childCount, type, keys);
    } else if (selector == 1) {
        g5r_cgr_read_group_appearance_body(reader, node, 0, word, childCount, type, keys);
    } else if (selector == 255) {
        in.Skip(4);
    }
    // Taken after the body, because this is where the next record begins. The keys are registered
    // at this offset and so name the record that follows the header, not the group itself.
    const auto end = static_cast<std::int32_t>(in.Offset());
    if (node) node->headerEndOffset = end;
    g5r_cgr_register_reference_keys(reader, keys, end);
    return 0;
}

int g5r_cgr_register_reference_keys(g5r_CgrReader& reader, const std::vector<std::int32_t>& keys,
                                    std::int32_t offset)
{
    for (const std::int32_t key : keys) {
        const auto unsignedKey = static_cast<std::uint32_t>(key);
        // The first offset of a key is kept. If key 42 is first met in a header ending at 0x200, a
        // later 42 is queued and stands for the record starting at 0x200.
        if (!reader.referenceMap.try_emplace(unsignedKey, offset).second) {
            reader.pending.push_back(unsignedKey);
        }
    }
    return 0;
}

int g5r_cgr_next_instance(g5r_CgrReader& reader, g5r_CgrTree*& found)
{
    found = nullptr;
    // `pendingRead` is the front of a first-in, first-out queue; keys before it are used up.
    if (reader.pendingRead >= reader.pending.size()) return -1003;
    const std::uint32_t key = reader.pending[reader.pendingRead++];
    // Emptied once the last key is taken, so the vector does not keep used keys. The key was
    // copied out before this.
    if (reader.pendingRead >= reader.pending.size()) {
        reader.pending.clear();
        reader.pendingRead = 0;
    }
    const auto offset = reader.referenceMap.find(key);
    if (offset == reader.referenceMap.end()) return -1001;
    const auto target = static_cast<std::uint32_t>(offset->second);
    const auto indexed = reader.offsetIndex.find(target);
    if (indexed != reader.offsetIndex.end()) {
        found = indexed->second;
        return 0;
    }
    // Searches the tree itself for nodes the index lacks, such as the root. The callback gives 0
    // on the record that starts at the target offset.
    if (reader.tree) {
        found = reader.tree->Visit(
            [target](g5r_CgrNodePtr* value, void*) {
                return *value && static_cast<std::uint32_t>((*value)->recordOffset) == target ? 0 : 1;
            },
            nullptr, true);
    }
    return found ? 0 : -1001;
}

int g5r_cgr_try_instance_child(g5r_CgrReader& reader, g5r_CgrTree* group, std::int32_t index)
{
    g5r_CgrTree* found = nullptr;
    const int status = g5r_cgr_next_instance(reader, found);
    if (status == -1003) return -1003;
    if (status != 0) {
        // The slot stays empty and the stored count drops by one. The caller's loop runs on its
        // own `declared`, so later slots keep their numbers.
        if (group->value && group->value->childCount > 0) --group->value->childCount;
        return 0;
    }
    // The copy's nodes are counted like records read, and before the copy is made: a subtree of 3
    // nodes calls CountNode three times.
    const std::size_t size = CountSubtree(found);
    for (std::size_t i = 0; i < size; ++i) reader.CountNode();
    auto* copy = new g5r_CgrTree(*found);
    copy->VisitAll([](g5r_CgrNodePtr* value, void*) {
        if (*value) ++(*value)->shareCount;
    }, nullptr);
    group->set_child(static_cast<std::uint32_t>(index), copy);
    return 0;
}

// Types 97, 104 and 116: stepped over by their lengths.
namespace {

// Reads up to `markers` record markers, then the record prefix. A marker result of 1 ends the
// record at once, without a prefix; `storeOnEnd` says whether the end offset is stored in that
// case too.
int SkippedTail(g5r_CgrReader& reader, Pcgrr::Cgr_node* node, int markers, bool storeOnEnd)
{
    for (int i = 0; i < markers; ++i) {
        if (g5r_cgr_skip_record_marker(reader) == 1) {
            if (node && storeOnEnd) node->headerEndOffset = static_cast<std::int32_t>(reader.in.Offset());
            return 1;
        }
    }
    std::vector<std::int32_t> keys;
    g5r_cgr_read_record_prefix(reader, keys);
    if (node) node->headerEndOffset = static_cast<std::int32_t>(reader.in.Offset());
    return 0;
}

// The length counts from its own first byte, at p + 2: with p = 100 and a length of 20 the cursor
// goes to 122. It is only peeked, as the seek is absolute.
void SkipByLength(g5r_CgrReader& reader, std::int64_t p)
{
    reader.in.Skip(2);
    const std::int32_t length = reader.in.PeekInt32(reader.LittleEndian());
    if (length < 0) {
        g5r_throw_read_error("CGR record at 0x%llx: negative length %d",
                             static_cast<unsigned long long>(p), length);
    }
    reader.in.Seek(p + 2 + length);
    reader.in.Require(0);
}

}  // namespace

int g5r_cgr_read_skipped_97(g5r_CgrReader& reader, Pcgrr::Cgr_node* node)
{
    const std::int64_t p = reader.in.Offset();
    if (node) node->recordOffset = static_cast<std::int32_t>(p);
    SkipByLength(reader, p);
    // One marker; the end offset is stored only when the prefix is reached.
    return SkippedTail(reader, node, 1, false);
}

int g5r_cgr_read_skipped_104(g5r_CgrReader& reader, Pcgrr::Cgr_node* node)
{
    const std::int64_t p = reader.in.Offset();
    if (node) node->recordOffset = static_cast<std::int32_t>(p);
    reader.in.Skip(1);
    const std::int32_t length = g5r_cgr_read_escaped(reader);
    if (length < 4) {
        g5r_throw_read_error("CGR record 104 at 0x%llx: length %d is below its own 4 bytes",
                             static_cast<unsigned long long>(p), length);
    }
    // The length includes 4 bytes for itself, so 10 steps over 6 more and 4 over none.
    reader.in.Skip(length - 4);
    return SkippedTail(reader, node, 2, false);
}

int g5r_cgr_read_skipped_116(g5r_CgrReader& reader, Pcgrr::Cgr_node* node)
{
    const std::int64_t p = reader.in.Offset();
    if (node) node->recordOffset = static_cast<std::int32_t>(p);
    SkipByLength(reader, p);
    // Unlike 97 and 104, this type stores its end offset also when a marker ends it early.
    return SkippedTail(reader, node, 2, true);
}

int g5r_cgr_read_point_set(g5r_CgrReader& reader, Pcgrr::Cgr_node* node)
{
    auto& in = reader.in;
    const std::int64_t p = in.Offset();
    g5r_CgrGeometry& geometry = node->Geometry();
    node->recordOffset = static_cast<std::int32_t>(p);
    in.Skip(2);
    // Peeked here but used only when the body is not the point form below, where it is the way
    // past the record.
    const std::int32_t length = in.PeekInt32(reader.LittleEndian());
    in.Skip(4 + (reader.release >= 14 ? 31 : 34));
    const std::int32_t id = g5r_cgr_read_int(reader);
    if (reader.MeshQuery()) {
        geometry.mesh = g5r_cgr_new_mesh(kitMeshPositions, id);
    } else if (reader.IndexMode()) {
        // Index mode builds no mesh and keeps three keys instead: the record offset, the id and
        // the offset again.
        geometry.keys.insert(geometry.keys.end(), {node->recordOffset, id, node->recordOffset});
    }
    in.Skip(4);
    const auto c = static_cast<std::int8_t>(in.ReadByte());
    std::int8_t d = 0;
    if (c == 1) {
        in.Skip(6);
        d = static_cast<std::int8_t>(in.ReadByte());
    }
    // Only this pair of codes is decoded as points; any other body is stepped over by the length.
    if (c == 1 && d == 8) {
        // The point count is a signed byte, so a record gives at most 127 points.
        const auto e = static_cast<std::int8_t>(in.ReadByte());
        Kit_mesh_face* face = nullptr;
        Kit_SmartPtr<Kit_Info> info;
        if (geometry.mesh) {
            face = new Kit_mesh_face(geometry.mesh.get());
            info = Kit_Info::create();
            info->SetValue("Type", Kit_Val(6));
        } else {
            // Without a mesh only the element kind is noted, with the same 6 the face would carry
            // as its Type. The points are still read, to bring the cursor to the record's tail.
            geometry.elementKinds.push_back(6);
        }
        Kit_tab<Kit_pnt> points;
        Kit_MeshIndices indices;
        for (int i = 0; i < e; ++i) {
            points.push_back(g5r_cgr_read_point(reader));
            indices.push_back(i);
        }
        if (face) {
            face->AddSubEntity(Kit_SmartPtr<Kit_Object>(info.get()));
            // Index i names point i, so the points keep their stream order. The face joins the
            // mesh once it is filled.
            face->AddPointsWithVertices(indices, points);
            geometry.mesh->AddMeshFace(face);
        }
    } else {
        if (length < 0) {
            g5r_throw_read_error("CGR point set at 0x%llx: negative length %d",
                                 static_cast<unsigned long long>(p), length);
        }
        in.Seek(p + 2 + length);
        in.Require(0);
    }
    return g5r_cgr_finish_record(reader, node);
}

// The common record tail: one marker, then the prefix unless the marker ended the record. The end
// offset is stored on both ways out, unlike the tail of types 97 and 104.
int g5r_cgr_finish_record(g5r_CgrReader& reader, Pcgrr::Cgr_node* node)
{
    if (g5r_cgr_skip_record_marker(reader) == 1) {
        if (node) node->headerEndOffset = static_cast<std::int32_t>(reader.in.Offset());
        return 1;
    }
    std::vector<std::int32_t> keys;
    g5r_cgr_read_record_prefix(reader, keys);
    if (node) node->headerEndOffset = static_cast<std::int32_t>(reader.in.Offset());
    return 0;
}
