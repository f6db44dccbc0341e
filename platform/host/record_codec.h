// The byte form of one entity record inside a host document: header,
// geometry fields and arrays, little-endian, references as persistent
// identifiers. One field table drives both directions.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host/entity_data.h"
#include "platform/host/host_records.h"

namespace rivu::host {

class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Encodes a stored record; `pid_of` gives the persistent identifier of a
// referenced handle (0 for none).
std::vector<uint8_t> EncodeRecord(const ent& rec, uint8_t screen_byte,
                                  int32_t (*pid_of)(const db_list_ent_type*));

// The same bytes added at the end of `out`, so that a save encodes many
// records into one buffer.
void EncodeRecord(const ent& rec, uint8_t screen_byte, int32_t (*pid_of)(const db_list_ent_type*),
                  std::vector<uint8_t>* out);

// A record read back: its arrays in `data` (call RepointData after moving
// it), its references as identifiers.
struct DecodedRecord {
    ent rec{};
    EntityData data;
    uint8_t screen_byte = 0;
    std::vector<int32_t> ref_pids;  // in the order of ReferenceFields
};

// Decodes one record; throws DocumentError naming the field, the offset and
// the limit when the bytes do not hold a sane record.
DecodedRecord DecodeRecord(const uint8_t* bytes, size_t size);

}  // namespace rivu::host
