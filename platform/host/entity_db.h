// The in-memory entity database behind the host functions: a list of
// entities in database order with stable persistent identifiers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/host/entity_data.h"
#include "platform/host/host_records.h"

namespace rivu::host {

enum class NodeState : uint8_t {
    live,     // an entity of the database
    owned,    // part of another entity (the base of a trimmed surface, ...)
    deleted,  // kept until the database is emptied, so old handles stay safe
};

}  // namespace rivu::host

struct db_list_ent_type {
    db_list_ent_type* next = nullptr;
    db_list_ent_type* prev = nullptr;
    ent rec{};
    rivu::host::EntityData data;
    rivu::host::NodeState state = rivu::host::NodeState::deleted;
    db_list_ent_type* owner = nullptr;
    uint8_t screen_byte = 0;
};

namespace rivu::host {

// What one entity looks like at a moment: enough to put it back.
struct NodeImage {
    db_list_ent_type* node = nullptr;
    ent rec{};
    EntityData data;
    NodeState state = NodeState::deleted;
    db_list_ent_type* owner = nullptr;
    uint8_t screen_byte = 0;
};

struct DbImage {
    std::vector<NodeImage> nodes;  // database order
    int32_t next_pid = 1;
};

class EntityDb {
public:
    EntityDb();
    ~EntityDb();
    EntityDb(const EntityDb&) = delete;
    EntityDb& operator=(const EntityDb&) = delete;

    // The list head; not an entity. Walks start after it.
    db_list_ent_type* head() { return &head_; }

    // Stores a copy of `rec` (and its arrays) as a new live entity. Handles
    // the record refers to become part of it. Null with a reason on refusal.
    db_list_ent_type* Store(const ent& rec, uint16_t status, uint8_t color, int32_t level,
                            const attributes& attrib, std::string* why);
    // Stores a record as it was saved: header fields as given, nothing
    // adopted (documents being loaded set owners and references after).
    db_list_ent_type* StoreLoaded(const ent& rec, std::string* why);
    void SetOwner(db_list_ent_type* p, db_list_ent_type* owner);

    bool IsHandle(const db_list_ent_type* p) const;
    // A handle that is an entity now (live or part of another entity).
    db_list_ent_type* Resolve(const db_list_ent_type* p) const;

    bool Read(const db_list_ent_type* p, ent* out) const;
    bool Rewrite(const ent& rec, std::string* why);
    // Deletes an entity; an entity in use only loses one use, one that is
    // part of another entity stays. False for a handle that is no entity.
    bool Delete(db_list_ent_type* p);

    // Next entity after `pos` whose selection bits hold all of `sel_mask`
    // and whose kind meets `kind_mask`; `raw` also visits owned entities.
    db_list_ent_type* Next(const db_list_ent_type* pos, uint16_t sel_mask, int32_t kind_mask,
                           bool raw) const;

    void Clear();
    int32_t next_pid() const { return next_pid_; }
    // Moves whenever an entity is stored, rewritten, owned, deleted or put
    // back, and never repeats (not even in another database), so that what
    // is derived from the entities can be rebuilt only when they changed.
    uint64_t revision() const { return revision_; }
    // For the host functions that change records in place.
    void Touch();
    void RaiseNextPid(int32_t pid) { next_pid_ = pid > next_pid_ ? pid : next_pid_; }

    DbImage Snapshot() const;
    void Restore(const DbImage& image);

private:
    db_list_ent_type* NewNode();
    // A new node holding a copy of the record and its arrays (not yet listed).
    db_list_ent_type* NodeFrom(const ent& rec, std::string* why);
    void Append(db_list_ent_type* n);
    bool Adopt(db_list_ent_type* owner, std::string* why);
    void DeleteTree(db_list_ent_type* p);

    db_list_ent_type head_;
    std::vector<std::unique_ptr<db_list_ent_type>> nodes_;
    std::unordered_set<const db_list_ent_type*> handles_;
    std::unordered_map<const db_list_ent_type*, std::vector<db_list_ent_type*>> children_;
    int32_t next_pid_ = 1;
    uint64_t revision_ = 0;
};

void CopyImage(const NodeImage& from, db_list_ent_type* to);

}  // namespace rivu::host
