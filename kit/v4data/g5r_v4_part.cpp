/*
 * Turns a header, an index and a data stream into a tree of entities, and gives containers
 * embedded in the data stream streams of their own in the container. The constructor runs the
 * steps in a fixed order: the header bounds the index, the index fills entities_, the walk reads
 * each reachable container entity's element, and then the top entity is chosen. Damage in the
 * header throws, while damage in a single record or element is reported, sets listDamaged_ and is
 * passed over. g5r_v4_part_get builds the part, matches its entities to the container's named
 * streams and caches it in g5r_v4_state. The lookups at the end work on that cached part and do
 * not build one.
 */
#include "kit/v4data/g5r_v4_part.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "kit/model/kit_component.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v4data/g5r_v4_annotation.h"
#include "kit/v4data/g5r_v4_layout.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_stream_types.h"

namespace Pcatiav5r::Binary {

namespace {

using namespace g5r_v4_layout;

// A layout offset or size in the signed arithmetic of stream positions.
constexpr std::int64_t Signed(std::size_t value) { return static_cast<std::int64_t>(value); }

// Reads in whatever byte order the reader holds at that moment, so the order must be set first.
// The reader is left just behind the value.
std::int16_t ReadInt16At(BaseReader& reader, std::int64_t offset)
{
    reader.Seek(offset);
    return static_cast<std::int16_t>(reader.ReadUInt16());
}

std::int32_t ReadInt32At(BaseReader& reader, std::int64_t offset)
{
    reader.Seek(offset);
    return static_cast<std::int32_t>(reader.ReadUInt32());
}

// The stream type of an embedded geometry or Corresp container depends on
// the container that holds it.
std::int32_t VariantForParent(std::int32_t type, std::int32_t parentType)
{
    if (type != BLOCK_CGM_CONT && type != BLOCK_CORRESP_CONT) {
        return type;
    }
    // The parent decides only for these two types. A BLOCK_CGM_CONT under BLOCK_DRW_CONT becomes
    // BLOCK_DRW_CGM_GEOM_CONT, under BLOCK_CST_CONT it stays as it is, and under a parent not
    // listed, such as the BLOCK_DATA passed for the root, it becomes BLOCK_CGM_OTHER_CONT.
    const bool geometry = type == BLOCK_CGM_CONT;
    switch (parentType) {
        case BLOCK_CST_CONT:
        case BLOCK_COMPOUND_CONT:
            return type;
        case BLOCK_DRW_CONT:
            return geometry ? BLOCK_DRW_CGM_GEOM_CONT : BLOCK_DRW_CORRESP_CONT;
        case BLOCK_SPEC_2D_COMPONENT:
            return geometry ? BLOCK_CGM_2D_COMPONENT : BLOCK_CORRESP_2D_COMPONENT;
        default:
            return geometry ? BLOCK_CGM_OTHER_CONT : BLOCK_CORRESP_OTHER_CONT;
    }
}

}  // namespace

V4Part::V4Part(g5r_Container& container, g5r_ContainerStream& header, g5r_ContainerStream& index,
               g5r_ContainerStream& data)
    : V4Part(container, header, index, data, kit_reading_diagnostics())
{
}

// Both streams and container are held by pointer, so they must outlive the part. The three readers
// start in byte order 0; ReadHeader and ReadEntityTable then switch them by marks found in the
// streams.
V4Part::V4Part(g5r_Container& container, g5r_ContainerStream& header, g5r_ContainerStream& index,
               g5r_ContainerStream& data, Kit_Diagnostics& diagnostics)
    : container_(&container), dataStream_(&data), diagnostics_(&diagnostics)
{
    header_.InitFromStream(header);
    index_.InitFromStream(index);
    data_.InitFromStream(data);
    header_.SetByteOrder(0);
    index_.SetByteOrder(0);
    data_.SetByteOrder(0);
    ReadHeader();
    ReadEntityTable();
    WalkEntities();
    FindTopEntity();
}

void V4Part::ReadHeader()
{
    header_.Seek(kHeaderOrderMarkAt);
    // The order found from the mark holds for the count alone; the reader gets its former order
    // back before any error is thrown.
    const std::int32_t saved = header_.ByteOrder();
    header_.SetByteOrder(header_.PeekByte() == kHeaderLittleEndianMark ? 1 : 0);
    const std::int32_t count = ReadInt32At(header_, kHeaderIndexCountAt);
    header_.SetByteOrder(saved);
    if (count < 0) {
        g5r_throw_read_error("V4 header stream: negative index count %d at 0x%zx", count,
                             kHeaderIndexCountAt);
    }
    // The count is one more than the number of index words in use: 10 stands for 9 words, and both
    // 1 and 0 give an empty index. Zero is handled apart because the unsigned subtraction would
    // wrap. The 64-bit product cannot overflow for a 32-bit count.
    const std::uint64_t length =
        count == 0 ? 0 : (static_cast<std::uint64_t>(count) - 1) * kWordSize;
    if (length > index_.Length()) {
        g5r_throw_read_error(
            "V4 header stream: index count %d at 0x%zx claims %llu bytes, the "
            "index stream holds %u",
            count, kHeaderIndexCountAt, static_cast<unsigned long long>(length), index_.Length());
    }
    indexLength_ = static_cast<std::uint32_t>(length);
}

void V4Part::ReadEntityTable()
{
    // The first byte of the index settles the order for both index and data, whatever the header
    // used. An empty index keeps order 0.
    const bool little = index_.Length() > 0 && index_.Window()[0] != 0;
    index_.SetByteOrder(little ? 1 : 0);
    data_.SetByteOrder(little ? 1 : 0);
    // Keys count words from 1, so a record's key is its word offset plus one: a first record of 6
    // words has key 1 and the next has key 7. Child references use the same numbering, which is
    // why key and offset must advance together, also past a damaged record.
    std::int32_t key = 1;
    std::uint32_t offset = 0;
    // Records follow each other by their length field: a record whose other
    // fields are damaged is reported and passed over by its length; one
    // whose length cannot lead to the next record ends the table.
    while (offset < indexLength_) {
        const std::int16_t length = ReadInt16At(index_, offset + kRecordLengthAt);
        const std::int64_t span = static_cast<std::int64_t>(length) * Signed(kWordSize);
        // The lower bound keeps the span positive, so the loop moves forward on every pass. The
        // subtraction cannot wrap because the loop condition keeps offset below indexLength_.
        if (span < static_cast<std::int64_t>(RecordSize(0)) || span > indexLength_ - offset) {
            listDamaged_ = true;
            diagnostics_->Report(Kit_Severity::Error, "V4 index stream", offset, key,
                                 g5r_format("record length of %d words cannot lead to the next "
                                            "record inside the %u-byte index; the rest of the "
                                            "index is not read",
                                            length, indexLength_));
            return;
        }
        try {
            ReadRecord(key, offset, length);
        } catch (const Kit_ReadError& error) {
            listDamaged_ = true;
            diagnostics_->Report(Kit_Severity::Error, "V4 index stream", offset, key,
                                 std::string(error.what()) + "; record passed over");
        }
        key += length;
        offset += static_cast<std::uint32_t>(span);
    }
}

void V4Part::ReadRecord(std::int32_t key, std::uint32_t offset, std::int16_t length)
{
    const std::int16_t kind = ReadInt16At(index_, offset + kRecordKindAt);
    const std::int32_t address = ReadInt32At(index_, offset + kRecordAddressAt);
    const std::int16_t childCount = ReadInt16At(index_, offset + kRecordChildCountAt);
    if (childCount < 0) {
        g5r_throw_read_error("V4 index stream: record %d at 0x%x has %d child references", key,
                             offset, childCount);
    }
    const std::size_t size = RecordSize(static_cast<std::size_t>(childCount));
    // The length must match the child count exactly. A longer record is refused too, although its
    // length could still lead to the next one.
    if (static_cast<std::int64_t>(length) * static_cast<std::int64_t>(kWordSize) !=
        static_cast<std::int64_t>(size)) {
        g5r_throw_read_error(
            "V4 index stream: record %d at 0x%x is %d words long but holds "
            "%zu bytes",
            key, offset, length, size);
    }
    // References are gathered in a local list first, so a read error halfway leaves no half-filled
    // entity behind.
    std::vector<std::int32_t> children;
    index_.Seek(offset + kRecordChildrenAt);
    index_.RequireCount(static_cast<std::uint64_t>(childCount), kChildReferenceSize,
                        "child reference count");
    children.reserve(static_cast<std::size_t>(childCount));
    for (std::int16_t i = 0; i < childCount; ++i) {
        // Only the bits in kChildKeyMask form the key; the others are dropped.
        children.push_back(static_cast<std::int32_t>(index_.ReadUInt32() & kChildKeyMask));
    }
    // The entry may already exist, because a parent read earlier creates its children's entries to
    // set parentKey. The fields are therefore filled in place, and parentKey is left alone.
    G5r_V4Ent& entity = entities_[key];
    entity.key = key;
    entity.kind = kind;
    entity.dataAddress = address;
    for (std::int32_t childKey : children) {
        entity.children.push_back(childKey);
        // This can insert into entities_ while the reference to the current entity is in use, so
        // entities_ must be a container whose references survive insertion. If two records name
        // the same child, the later one becomes its parent.
        entities_[childKey].parentKey = key;
    }
}

void V4Part::WalkEntities()
{
    // Entry 1 is created here if the index gave none, so entities_ is not empty when FindTopEntity
    // runs. A root of another kind ends the walk before any element is read.
    G5r_V4Ent& root = entities_[1];
    root.key = 1;
    if (root.kind != kContainerEntityKind) {
        return;
    }
    g5r_ContainerStream* rootStream = ReadEntityStream(root, BLOCK_DATA);
    if (rootStream) {
        root.streamNumber = rootStream->id;
        dataStream_->AddSubStream(rootStream->id);
    }
    // Depth first without recursion; an entity is read at most once, so
    // child lists that lead back to it cannot loop.
    struct Frame {
        G5r_V4Ent* entity;
        g5r_ContainerStream* parentStream;
        std::size_t next;
    };
    // Frames hold pointers to entities and streams while ReadElement adds further streams, so
    // neither may move in memory during the walk. Without a root stream, the data stream takes the
    // role of parent.
    std::vector<Frame> frames{{&root, rootStream ? rootStream : dataStream_, 0}};
    std::unordered_set<std::int32_t> read{root.key};
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.next >= frame.entity->children.size()) {
            frames.pop_back();
            continue;
        }
        G5r_V4Ent& child = entities_[frame.entity->children[frame.next++]];
        // An entity of another kind is skipped together with everything below it. The insert both
        // tests and marks, so a child named twice is read under the first parent that reaches it.
        if (child.kind != kContainerEntityKind || !read.insert(child.key).second) {
            continue;
        }
        g5r_ContainerStream* parentStream = frame.parentStream;
        // The parent's type comes from the entity itself, so it counts even when that entity got
        // no stream.
        g5r_ContainerStream* stream = ReadEntityStream(child, frame.entity->streamType);
        if (stream) {
            child.streamNumber = stream->id;
            parentStream->AddSubStream(stream->id);
        }
        // A child without a stream hands down its parent's stream, so its own children are
        // attached to the nearest ancestor that has one, or to the data stream.
        frames.push_back({&child, stream ? stream : parentStream, 0});
    }
}

// Only Kit_ReadError is caught. What ReadElement had already stored, such as the identifier or
// class name, stays in the entity, and its children are still visited.
g5r_ContainerStream* V4Part::ReadEntityStream(G5r_V4Ent& entity, std::int32_t parentType)
{
    // A damaged element costs its entity its stream; the walk goes on with
    // the next entity.
    try {
        return ReadElement(entity, parentType);
    } catch (const Kit_ReadError& error) {
        const std::int64_t element = (static_cast<std::int64_t>(entity.dataAddress) - 1) *
                                     static_cast<std::int64_t>(kWordSize);
        listDamaged_ = true;
        // The report position is unsigned, so an element before the start of the stream, as from
        // address 0, is reported at 0.
        diagnostics_->Report(Kit_Severity::Error, "V4 data stream",
                             element < 0 ? 0 : static_cast<std::uint64_t>(element), entity.key,
                             std::string(error.what()) + "; entity read without its stream");
        return nullptr;
    }
}

g5r_ContainerStream* V4Part::ReadElement(G5r_V4Ent& entity, std::int32_t parentType)
{
    // Addresses count words from 1: address 1 is byte 0 and address 3 lies two words in. The
    // arithmetic is 64-bit so that an extreme address cannot overflow before the range check.
    const std::int64_t element =
        (static_cast<std::int64_t>(entity.dataAddress) - 1) * static_cast<std::int64_t>(kWordSize);
    if (element < 0 || element + static_cast<std::int64_t>(kElementFirstBlockAt) > data_.Length()) {
        g5r_throw_read_error(
            "V4 index stream: entity %d names word address %d, outside the "
            "%u-byte data stream",
            entity.key, entity.dataAddress, data_.Length());
    }
    const std::int16_t blockCount = ReadInt16At(data_, element + Signed(kElementBlockCountAt));
    if (blockCount < 0) {
        g5r_throw_read_error("V4 data stream: element of entity %d at 0x%llx has %d blocks",
                             entity.key, static_cast<long long>(element), blockCount);
    }
    std::vector<std::uint8_t> streamBytes;
    bool haveBytes = false;
    std::int64_t block = element + Signed(kElementFirstBlockAt);
    for (std::int16_t i = 0; i < blockCount; ++i) {
        const std::int16_t type = ReadInt16At(data_, block + Signed(kBlockTypeAt));
        const std::int32_t words = ReadInt32At(data_, block + Signed(kBlockLengthAt));
        // A length of at least one word guarantees that each block leads forward to the next.
        if (words < 1) {
            g5r_throw_read_error("V4 data stream: block %d of entity %d at 0x%llx is %d words long",
                                 i, entity.key, static_cast<long long>(block), words);
        }
        const std::int64_t dataLength =
            static_cast<std::int64_t>(words) * Signed(kWordSize) - Signed(kBlockHeaderSize);
        const std::span<const std::uint8_t> bytes =
            data_.Slice(block + static_cast<std::int64_t>(kBlockHeaderSize), dataLength).Window();
        if (type == kUuidBlock) {
            // Clearing first leaves zeros behind an identifier block shorter than the field; bytes
            // beyond the field are ignored. The name must be made here, since LinkContainerStreams
            // finds the entity by it.
            entity.link.uuid.fill(0);
            std::memcpy(entity.link.uuid.data(), bytes.data(),
                        std::min<std::size_t>(bytes.size(), entity.link.uuid.size()));
            g5r_v4_make_container_name(entity.link);
        } else if (type == kClassNameBlock) {
            // The name ends at the first zero byte, or at the end of the block if there is none.
            const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
            entity.className.assign(bytes.begin(), end);
        } else if (type == kStreamBytesBlock) {
            // Embedded containers are parts of the data stream: together they
            // cannot be larger than it.
            embeddedBytes_ += bytes.size();
            if (embeddedBytes_ > dataStream_->payload.size()) {
                g5r_throw_read_error(
                    "V4 data stream: embedded containers of entity %d at "
                    "0x%llx add up to more bytes than the data stream holds",
                    entity.key, static_cast<long long>(block));
            }
            // If an element has several such blocks, the last one replaces the earlier ones.
            // haveBytes is kept apart from the content so that a block with no bytes still counts
            // as present.
            streamBytes.assign(bytes.begin(), bytes.end());
            haveBytes = true;
        }
        block += static_cast<std::int64_t>(words) * Signed(kWordSize);
    }
    // The type is set before the early returns below, because an entity without bytes still passes
    // it to its children and, through LinkContainerStreams, to a stream stored under its name.
    entity.streamType =
        VariantForParent(g5r_container_class_stream_type(entity.className), parentType);
    if (entity.className.empty() || !haveBytes) {
        return nullptr;
    }
    // Streams are remembered in the container by entity key, so building another part on the same
    // container reuses them instead of adding duplicates.
    if (const auto added = container_->indexStreamIds.find(entity.key);
        added != container_->indexStreamIds.end()) {
        return container_->FindById(added->second);
    }
    // At most one stream of plain BLOCK_CGM_CONT is added here. A further entity of that type
    // keeps its type but gets no stream; the variants chosen by parent are not limited this way.
    if (entity.streamType == BLOCK_CGM_CONT &&
        g5r_container_find_stream(container_, BLOCK_CGM_CONT)) {
        return nullptr;
    }
    g5r_ContainerStream& stream = container_->AddStream(entity.className, std::move(streamBytes));
    stream.InitForType(entity.streamType, dataStream_->id, *container_);
    container_->indexStreamIds[entity.key] = stream.id;
    return &stream;
}

void V4Part::FindTopEntity()
{
    // The first entry without a parent in the order of entities_ wins, which need not be key 1 if
    // some record names 1 as its child. top_ points into entities_, so that entry must stay in
    // place.
    for (const auto& [key, entity] : entities_) {
        if (entity.parentKey == 0) {
            top_ = &entity;
            return;
        }
    }
    // Every entity has a parent: the child lists form a cycle.
    // The module name and line are fixed texts that callers and logs key
    // this failure by; they name no file of this project.
    throw Kit_Exception(Kit_string("SOURCES\\g5r\\g5r_datav4"), 18165, Kit_string("NULL Pointer"));
}

// Joins streams already in the container to entities by name. The entity takes the stream's id,
// replacing one given during the walk, and the stream takes the entity's type.
void V4Part::LinkContainerStreams()
{
    std::unordered_map<std::string, G5r_V4Ent*> byLinkName;
    for (auto& [key, entity] : entities_) {
        byLinkName.emplace(entity.link.name, &entity);  // keeps the first in key order
    }
    const int count = container_->Count();
    for (int i = 0; i < count; ++i) {
        g5r_ContainerStream* stream = container_->At(i);
        if (!stream || stream->name.compare(0, 5, "Cont_") != 0) {
            continue;
        }
        const auto found = byLinkName.find(stream->name);
        if (found == byLinkName.end()) {
            // Each container that holds bytes has its entry in the list; one
            // without (a damaged identifier there) has no type to be read by.
            // R34 leaves an empty container out of the list (a product's
            // material container with no material in it): nothing is lost.
            if (!listDamaged_ && stream->streamType == BLOCK_NULL && stream->length > 0) {
                // Reported only while the list is undamaged, since after damage the missing entry
                // may belong to a record or element that was already reported.
                diagnostics_->Report(Kit_Severity::Error, "V5 container", 0, stream->id,
                                     "stream " + stream->name +
                                         " has no entry in the document's list of containers: "
                                         "its type is unknown and what it holds is not read");
            }
            continue;
        }
        G5r_V4Ent& entity = *found->second;
        entity.streamNumber = stream->id;
        // A type of -1 marks an entity with no type to pass on; the stream then keeps its own.
        if (entity.streamType != -1) {
            stream->streamType = entity.streamType;
        }
    }
}

// Needs the ids and types set by LinkContainerStreams. Without a product stream the document's
// identifier is left alone; with one that no entity claims, a default Kit_UUID is set.
void V4Part::SetDocumentUuid()
{
    const g5r_ContainerStream* product = g5r_container_find_stream(container_, BLOCK_PROD_CONT);
    if (!product) {
        return;
    }
    Kit_UUID uuid;
    for (const auto& [key, entity] : entities_) {
        if (entity.streamNumber == product->id) {
            uuid = g5r_uuid_from_bytes(entity.link.uuid);
            break;
        }
    }
    g5r_doc_set_uuid(uuid);
}

// With two or more product streams, only the top entity's own keeps the type, so a later search by
// BLOCK_PROD_CONT has one answer. Nothing changes when the top entity is not a product container
// or its stream is not found.
void V4Part::FixProductContainers()
{
    std::vector<g5r_ContainerStream*> products;
    g5r_container_collect_streams_of_type(container_, BLOCK_PROD_CONT, products);
    if (products.size() < 2 || !top_ || top_->className != "CATProdCont" ||
        top_->streamNumber == 0) {
        return;
    }
    g5r_ContainerStream* own = container_->FindById(top_->streamNumber);
    if (!own) {
        return;
    }
    // All are cleared first and the own stream is set afterwards, because it is normally among
    // those cleared.
    for (g5r_ContainerStream* product : products) {
        product->streamType = BLOCK_UNKNOWN;
    }
    own->streamType = BLOCK_PROD_CONT;
}

}  // namespace Pcatiav5r::Binary

void g5r_v4_make_container_name(g5r_LinkRecord& link)
{
    link.name = "Cont";
    const Kit_ByteCursor words(link.uuid, Kit_ByteOrder::Big, "container identifier");
    for (std::uint64_t i = 0; i < 4; ++i) {
        char word[16];
        // The words are written in hexadecimal without leading zeros, and stream names must be
        // spelled the same way to match. The words 0000001f, 00000000, 0a0b0c0d and 00000001 give
        // Cont_1f_0_a0b0c0d_1. An underscore, eight digits and the closing zero need 10 of the 16
        // characters.
        std::snprintf(word, sizeof word, "_%x", words.U32At(4 * i, "word"));
        link.name += word;
    }
}

g5r_V4State& g5r_v4_state()
{
    static g5r_V4State state;
    return state;
}

// Returns the cached part without looking at the current container again. When the container or
// one of the three streams is missing, nothing is cached, so a later call tries anew.
Pcatiav5r::Binary::V4Part* g5r_v4_part_get()
{
    auto& state = g5r_v4_state();
    if (state.part) {
        return state.part.get();
    }
    g5r_Container* directory = g5r_container_get_current();
    if (!directory) {
        return nullptr;
    }
    g5r_ContainerStream* header = g5r_container_find_stream(directory, BLOCK_GES_TOLER);
    g5r_ContainerStream* index = g5r_container_find_stream(directory, BLOCK_INDEXE);
    g5r_ContainerStream* data = g5r_container_find_stream(directory, BLOCK_DATA);
    if (!header || !index || !data) {
        return nullptr;
    }
    auto part = std::make_unique<Pcatiav5r::Binary::V4Part>(*directory, *header, *index, *data);
    // The order matters: linking supplies the ids and types the other two steps use, and the
    // identifier is taken before FixProductContainers changes which stream is found as the
    // product.
    part->LinkContainerStreams();
    part->SetDocumentUuid();
    part->FixProductContainers();
    // Stored only once every step has succeeded; an exception before this leaves the cache empty.
    state.part = std::move(part);
    return state.part.get();
}

// Unlike g5r_v4_part_get, this builds nothing. Without a part it falls back to the directory in
// the state, and gives null unless that is marked as loaded.
const g5r_Container* g5r_v4_part_directory()
{
    const auto& state = g5r_v4_state();
    if (state.part) return &state.part->Container();
    return state.directory.loaded ? state.directory.container : nullptr;
}

int g5r_v4_free()
{
    g5r_v4_state().reset();
    g5r_doc_free_stream_sets();
    return 1;
}

namespace {
// The container reader lies below this folder and reaches it through these.
const bool kRegistered = [] {
    // Runs during static initialization, as the initializer of kRegistered; the constant's value
    // carries no information.
    g5r_register_v4_services({g5r_v4_part_get, g5r_v4_part_directory, g5r_v4_free,
                              g5r_v4_entity_of_uuid, g5r_v4_read_annotation});
    return true;
}();
}  // namespace

int Pcatiav5r::Binary::V4Part::RegisterEntityUuids(const Kit_SmartPtr<Kit_Component>& component,
                                                   g5r_V4UuidMap& map) const
{
    for (const auto& [key, entity] : entities_) {
        // Entities without a stream are left out, so the map holds only identifiers that lead to
        // one.
        if (entity.streamNumber <= 0) continue;
        map.emplace(g5r_uuid_from_bytes(entity.link.uuid),
                    std::make_pair(component, static_cast<std::int16_t>(entity.streamNumber)));
    }
    return 0;
}

int g5r_v4_register_entity_uuids(const Kit_SmartPtr<Kit_Component>& component, g5r_V4UuidMap& map)
{
    const auto& part = g5r_v4_state().part;
    return part ? part->RegisterEntityUuids(component, map) : kitErrorNullPointer;
}

// Compares all 16 bytes, entity by entity, and returns the stream number of the first match. The
// result is -1 both when no part is cached and when no entity has the identifier.
int g5r_v4_entity_of(const std::array<std::uint8_t, 16>& uuid)
{
    const auto& part = g5r_v4_state().part;
    if (!part) {
        return -1;
    }
    for (const auto& [key, entity] : part->Entities()) {
        if (entity.link.uuid == uuid) {
            return entity.streamNumber;
        }
    }
    return -1;
}

int g5r_v4_entity_of_uuid(const Kit_UUID& uuid)
{
    // The identifier's four words as the files store them, high byte first.
    std::array<std::uint8_t, 16> bytes{};
    for (int i = 0; i < 4; ++i) {
        const auto word = static_cast<std::uint32_t>(uuid[i]);
        for (int b = 0; b < 4; ++b) {
            bytes[static_cast<std::size_t>(4 * i + b)] =
                static_cast<std::uint8_t>(word >> (24 - 8 * b));
        }
    }
    return g5r_v4_entity_of(bytes);
}
