// The V4 entity structure of a V5 document, read from its index streams. It
// takes the container streams embedded in the data stream out of it, gives
// the document's data containers their stream types, sets the document's
// identifier and settles which product container is the document's own.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_uuid.h"
#include "kit/v4data/g5r_v4_directory.h"
#include "kit/v5/g5r_base_reader.h"
#include "kit/v5/g5r_v4_services.h"

class Kit_Component;
class Kit_Diagnostics;
class g5r_Container;
class g5r_ContainerStream;

// A link to a container: its 16 UUID bytes (four big-endian words) and the
// container name made from them.
struct g5r_LinkRecord {
    std::array<std::uint8_t, 16> uuid{};
    std::string name;
};

// Where each V4 entity of a document lives: its component and stream.
using g5r_V4UuidMap = std::map<Kit_UUID, std::pair<Kit_SmartPtr<Kit_Component>, std::int16_t>>;

// "Cont" followed, per UUID word, by "_" and the word in lowercase hex.
void g5r_v4_make_container_name(g5r_LinkRecord& link);

namespace Pcatiav5r::Binary {

class V4Part {
public:
    struct G5r_V4Ent {
        std::vector<std::int32_t> children;
        std::int32_t parentKey = 0;
        std::int32_t dataAddress = 0;  // word address in the data stream
        std::int32_t kind = 0;
        std::int32_t key = 0;
        std::int32_t streamNumber = 0;
        std::string className;
        std::int32_t streamType = -2;
        g5r_LinkRecord link;
    };

    // Reads the three streams. A damaged header stream throws g5r_ReadError;
    // a damaged index record or data element is reported to the diagnostics
    // (by default the reading context's) and passed over.
    V4Part(g5r_Container& container, g5r_ContainerStream& header, g5r_ContainerStream& index,
           g5r_ContainerStream& data);
    V4Part(g5r_Container& container, g5r_ContainerStream& header, g5r_ContainerStream& index,
           g5r_ContainerStream& data, Kit_Diagnostics& diagnostics);

    // Gives "Cont_" streams the types of the entities that name them.
    void LinkContainerStreams();
    void SetDocumentUuid();
    void FixProductContainers();
    // Every entity with a stream enters the map under its link identifier
    // with the component (entries already there stay). 0.
    int RegisterEntityUuids(const Kit_SmartPtr<Kit_Component>& component,
                            g5r_V4UuidMap& map) const;

    const std::map<std::int32_t, G5r_V4Ent>& Entities() const { return entities_; }
    const G5r_V4Ent* TopEntity() const { return top_; }
    g5r_Container& Container() const { return *container_; }
    std::uint32_t IndexLength() const { return indexLength_; }

private:
    void ReadHeader();
    void ReadEntityTable();
    void ReadRecord(std::int32_t key, std::uint32_t offset, std::int16_t length);
    void WalkEntities();
    g5r_ContainerStream* ReadEntityStream(G5r_V4Ent& entity, std::int32_t parentType);
    g5r_ContainerStream* ReadElement(G5r_V4Ent& entity, std::int32_t parentType);
    void FindTopEntity();

    std::map<std::int32_t, G5r_V4Ent> entities_;
    g5r_Container* container_;
    BaseReader header_;
    BaseReader index_;
    BaseReader data_;
    g5r_ContainerStream* dataStream_;
    std::uint32_t indexLength_ = 0;
    const G5r_V4Ent* top_ = nullptr;
    std::uint64_t embeddedBytes_ = 0;
    // Set when a record of the list did not read (and was reported): the
    // streams its entries stood for then lack their types for that reason.
    bool listDamaged_ = false;
    Kit_Diagnostics* diagnostics_;
};

}  // namespace Pcatiav5r::Binary

// The process-wide V4 data of the open document.
struct g5r_V4State {
    std::unique_ptr<Pcatiav5r::Binary::V4Part> part;
    g5r_V4Directory directory;

    void reset()
    {
        part.reset();
        directory.reset();
    }
};

g5r_V4State& g5r_v4_state();

// The V4 part of the open document, built on first use from the index
// streams of the current directory; null when there are none. Throws
// g5r_ReadError when the index streams are damaged.
Pcatiav5r::Binary::V4Part* g5r_v4_part_get();
// The directory the V4 part (else the element directory) was built for, or
// null when there is neither.
const g5r_Container* g5r_v4_part_directory();
// Frees the V4 part and the stream sets of the document; 1.
int g5r_v4_free();

// RegisterEntityUuids of the current V4 part (never built here); -1003
// when the document has none.
int g5r_v4_register_entity_uuids(const Kit_SmartPtr<Kit_Component>& component,
                                 g5r_V4UuidMap& map);

// The stream number of the first entity, in key order, whose link UUID
// equals the 16 bytes; -1 when there is no V4 part or no such entity.
int g5r_v4_entity_of(const std::array<std::uint8_t, 16>& uuid);
// The same for an identifier as the readers hold it.
int g5r_v4_entity_of_uuid(const Kit_UUID& uuid);
