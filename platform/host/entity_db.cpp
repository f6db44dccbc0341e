/*
 * Keeps the entities as heap nodes on a linked list whose addresses serve as handles. Store and
 * StoreLoaded copy a record and its arrays into a new node and list it; Store also lets Adopt make
 * the entities it refers to part of it. Deletion only changes a node's state, so it stays listed
 * and known until Clear frees it, and walks have to skip it. Changes move the revision through
 * Touch. Snapshot and Restore copy node contents out and back while the nodes keep their
 * addresses.
 */
#include "platform/host/entity_db.h"

#include <algorithm>

namespace rivu::host {

namespace {

bool IsCurveKind(int32_t kind)
{
    return kind == ENT_LINE || kind == ENT_ARC || kind == ENT_SPLINE || kind == ENT_NURBS;
}

// Which entity kind each reference of a surface must have; 0 when the
// reference may be empty and of any curve kind.
struct RefRule {
    // When false, an empty reference is skipped, but one that is filled must still have the right
    // kind.
    bool required;
    bool surface;  // a surface, else a curve
};

// Must keep the order of ReferenceFields. For a revolution the first rule is the axis line, which
// may be empty, and the second the profile, which may not.
std::vector<RefRule> ReferenceRules(const ent& rec)
{
    if (rec.kind != ENT_SURFACE) return {};
    switch (rec.surf.type) {
    case SURF_REVOLUTION:
        return {{false, false}, {true, false}};
    case SURF_RULED:
        return {{true, false}, {true, false}};
    case SURF_EXTRUSION:
        return {{true, false}};
    case SURF_OFFSET:
    case SURF_TRIMMED:
        return {{true, true}};
    default:
        return {};
    }
}

// Keeps the status bit and the marker byte in step. They run opposite ways: a shown entity has the
// bit set and the marker 0, a blanked one the bit clear and the marker 1.
void SetScreenState(ent* rec, uint8_t* marker)
{
    const bool shown = (rec->status & STATUS_BLANKED) == 0;
    if (shown)
        rec->status |= STATUS_ON_SCREEN;
    else
        rec->status &= static_cast<uint16_t>(~STATUS_ON_SCREEN);
    *marker = shown ? 0 : 1;
}

}  // namespace

namespace {

// Never reset: a revision must not come back after a database is emptied.
uint64_t g_last_revision = 0;

}  // namespace

EntityDb::EntityDb()
{
    head_.state = NodeState::deleted;
    Touch();
}

// The counter is shared by the databases: if one takes 5, the next change in another takes 6.
void EntityDb::Touch() { revision_ = ++g_last_revision; }

EntityDb::~EntityDb() = default;

// Nodes are allocated singly, so their addresses hold when nodes_ grows. The new node is already a
// handle, but counts as deleted until its maker sets a state.
db_list_ent_type* EntityDb::NewNode()
{
    Touch();
    nodes_.push_back(std::make_unique<db_list_ent_type>());
    db_list_ent_type* n = nodes_.back().get();
    handles_.insert(n);
    return n;
}

// Overwrites both links of n, so a node must not be appended while it is still on the list.
void EntityDb::Append(db_list_ent_type* n)
{
    db_list_ent_type* last = &head_;
    if (head_.prev != nullptr) last = head_.prev;
    last->next = n;
    n->prev = last;
    n->next = nullptr;
    head_.prev = n;  // the head's prev keeps the last node
}

db_list_ent_type* EntityDb::NodeFrom(const ent& rec, std::string* why)
{
    ent copy{};
    EntityData data;
    // Captures into locals first, so a refused record leaves no node behind.
    if (!CaptureData(rec, &copy, &data, why)) return nullptr;
    db_list_ent_type* n = NewNode();
    n->data = std::move(data);
    n->rec = copy;
    // CaptureData aimed copy at the local data; after the move the record must be aimed at the
    // node's own arrays.
    RepointData(&n->rec, &n->data);
    n->rec.eptr = n;
    n->rec.screen_marker = &n->screen_byte;
    return n;
}

db_list_ent_type* EntityDb::Store(const ent& rec, uint16_t status, uint8_t color, int32_t level,
                                  const attributes& attrib, std::string* why)
{
    db_list_ent_type* n = NodeFrom(rec, why);
    if (n == nullptr) return nullptr;
    n->rec.status = status;
    n->rec.color = color;
    n->rec.level = level;
    n->rec.attrib = attrib;
    n->rec.persistent_id = next_pid_++;
    n->rec.sel = SEL_ALIVE;
    n->rec.use_count = 0;
    SetScreenState(&n->rec, &n->screen_byte);
    n->state = NodeState::live;
    Append(n);
    // The node is listed before its references are checked. If they are refused it stays on the
    // list as deleted, and its persistent identifier is used up.
    if (!Adopt(n, why)) {
        n->state = NodeState::deleted;
        return nullptr;
    }
    return n;
}

db_list_ent_type* EntityDb::StoreLoaded(const ent& rec, std::string* why)
{
    db_list_ent_type* n = NodeFrom(rec, why);
    if (n == nullptr) return nullptr;
    n->screen_byte = (n->rec.status & STATUS_ON_SCREEN) ? 0 : 1;
    n->state = NodeState::live;
    // Keeps new identifiers above the loaded ones: loading 7 raises the next to at least 8,
    // loading 3 after that changes nothing.
    next_pid_ = std::max(next_pid_, rec.persistent_id + 1);
    Append(n);
    return n;
}

void EntityDb::SetOwner(db_list_ent_type* p, db_list_ent_type* owner)
{
    Touch();
    p->owner = owner;
    p->state = owner ? NodeState::owned : NodeState::live;
    // An earlier owner's list keeps its entry for p; DeleteTree ignores it because it compares
    // q->owner.
    if (owner) children_[owner].push_back(p);
}

bool EntityDb::Adopt(db_list_ent_type* owner, std::string* why)
{
    const std::vector<RefRule> rules = ReferenceRules(owner->rec);
    const std::vector<db_list_ent_type**> refs = ReferenceFields(&owner->rec);
    for (size_t i = 0; i < refs.size() && i < rules.size(); ++i) {
        db_list_ent_type* target = *refs[i];
        if (target == nullptr) {
            if (!rules[i].required) continue;
            if (why) *why = "surface: a referenced entity is missing";
            return false;
        }
        // Looks the pointer up before anything reads through it. An entity may not refer to
        // itself, as it would become its own part and drop out of ordinary walks.
        if (!IsHandle(target) || target == owner) {
            if (why) *why = "surface: a reference is not an entity of the database";
            return false;
        }
        const bool kind_ok = rules[i].surface ? target->rec.kind == ENT_SURFACE
                                              : IsCurveKind(target->rec.kind);
        if (!kind_ok) {
            if (why) *why = "surface: a referenced entity has the wrong kind";
            return false;
        }
        // An entity that has uses of its own stays independent, and one that is already part of
        // another entity stays with that owner. The reference is kept in both cases.
        if (target->state == NodeState::live && target->rec.use_count > 0) continue;
        if (target->state == NodeState::owned && target->owner != owner) continue;
        target->state = NodeState::owned;
        target->owner = owner;
        children_[owner].push_back(target);
    }
    return true;
}

// Compares the address only, so an unknown pointer can be asked about without being read. Deleted
// nodes still count, the list head does not.
bool EntityDb::IsHandle(const db_list_ent_type* p) const
{
    return p != nullptr && handles_.count(p) != 0;
}

db_list_ent_type* EntityDb::Resolve(const db_list_ent_type* p) const
{
    if (!IsHandle(p) || p->state == NodeState::deleted) return nullptr;
    return const_cast<db_list_ent_type*>(p);
}

// Copies the record but not its arrays: the pointers in out lead into the node's data and hold
// only until that data is replaced or freed.
bool EntityDb::Read(const db_list_ent_type* p, ent* out) const
{
    const db_list_ent_type* n = Resolve(p);
    if (n == nullptr) return false;
    *out = n->rec;
    return true;
}

bool EntityDb::Rewrite(const ent& rec, std::string* why)
{
    Touch();
    db_list_ent_type* n = Resolve(rec.eptr);
    if (n == nullptr) {
        if (why) *why = "rewrite: the record's handle is no entity";
        return false;
    }
    ent copy{};
    EntityData data;
    // The record often comes from Read and points into n->data, so its arrays are copied before
    // the node's are moved away.
    if (!CaptureData(rec, &copy, &data, why)) return false;
    const int32_t pid = n->rec.persistent_id;
    const ent before = n->rec;
    // The old arrays are kept aside until Adopt accepts the new references; otherwise record and
    // arrays go back together and are joined again by RepointData.
    EntityData before_data = std::move(n->data);
    n->data = std::move(data);
    n->rec = copy;
    RepointData(&n->rec, &n->data);
    n->rec.persistent_id = pid;
    n->rec.eptr = n;
    n->rec.screen_marker = &n->screen_byte;
    if (!Adopt(n, why)) {
        n->rec = before;
        n->data = std::move(before_data);
        RepointData(&n->rec, &n->data);
        return false;
    }
    return true;
}

void EntityDb::DeleteTree(db_list_ent_type* p)
{
    // Marked before its parts are visited, so a ring of owners ends here instead of recursing for
    // ever, and a part listed twice is visited once.
    p->state = NodeState::deleted;
    auto it = children_.find(p);
    if (it == children_.end()) return;
    const std::vector<db_list_ent_type*> kids = it->second;
    for (db_list_ent_type* q : kids) {
        if (q->owner == p && q->state == NodeState::owned) DeleteTree(q);
    }
}

bool EntityDb::Delete(db_list_ent_type* p)
{
    Touch();
    db_list_ent_type* n = Resolve(p);
    if (n == nullptr) return false;
    if (n->state == NodeState::owned) return true;
    // With a use count of 2, two calls bring it to 0 and the third deletes the entity with its
    // parts.
    if (n->rec.use_count > 0) {
        --n->rec.use_count;
        return true;
    }
    DeleteTree(n);
    return true;
}

db_list_ent_type* EntityDb::Next(const db_list_ent_type* pos, uint16_t sel_mask,
                                 int32_t kind_mask, bool raw) const
{
    if (pos != &head_ && !IsHandle(pos)) return nullptr;
    // A deleted pos still has its links, so a caller may delete the entity it stands on and carry
    // on from it.
    for (db_list_ent_type* n = pos->next; n != nullptr; n = n->next) {
        if (n->state == NodeState::deleted) continue;
        if (n->state == NodeState::owned && !raw) continue;
        // A sel_mask of 0 lets every selection state pass, while a kind_mask of 0 matches nothing.
        if ((n->rec.sel & sel_mask) != sel_mask) continue;
        if ((n->rec.kind & kind_mask) == 0) continue;
        return n;
    }
    return nullptr;
}

// Frees the nodes, so handles held by callers end here. Identifiers start again at 1, but the
// revision goes on rising.
void EntityDb::Clear()
{
    Touch();
    head_.next = nullptr;
    head_.prev = nullptr;
    handles_.clear();
    children_.clear();
    nodes_.clear();
    next_pid_ = 1;
}

// Copies rather than moves, so one image can be restored again. The pointers that come with the
// record are replaced by the node's own arrays, marker byte and address.
void CopyImage(const NodeImage& from, db_list_ent_type* to)
{
    to->data = from.data;
    to->rec = from.rec;
    RepointData(&to->rec, &to->data);
    to->state = from.state;
    to->owner = from.owner;
    to->screen_byte = from.screen_byte;
    to->rec.screen_marker = &to->screen_byte;
    to->rec.eptr = to;
}

DbImage EntityDb::Snapshot() const
{
    DbImage image;
    image.next_pid = next_pid_;
    // Takes deleted nodes too, so that Restore brings back the whole list in its order.
    for (db_list_ent_type* n = head_.next; n != nullptr; n = n->next) {
        NodeImage img;
        img.node = n;
        img.data = n->data;
        img.rec = n->rec;
        RepointData(&img.rec, &img.data);
        img.state = n->state;
        img.owner = n->owner;
        img.screen_byte = n->screen_byte;
        image.nodes.push_back(std::move(img));
    }
    return image;
}

void EntityDb::Restore(const DbImage& image)
{
    Touch();
    std::unordered_set<const db_list_ent_type*> kept;
    for (const NodeImage& img : image.nodes) kept.insert(img.node);
    std::vector<db_list_ent_type*> later;
    // Collected before the list is cut, since Append overwrites the links this walk follows.
    for (db_list_ent_type* n = head_.next; n != nullptr; n = n->next) {
        if (kept.count(n) == 0) later.push_back(n);
    }
    head_.next = nullptr;
    head_.prev = nullptr;
    children_.clear();
    for (const NodeImage& img : image.nodes) {
        // After a Clear the image's nodes are gone; the lookup skips them without reading them.
        if (!IsHandle(img.node)) continue;
        CopyImage(img, img.node);
        Append(img.node);
        if (img.owner) children_[img.owner].push_back(img.node);
    }
    // Entities made since the snapshot are gone; their identifiers are not
    // given out again.
    for (db_list_ent_type* n : later) {
        // Kept on the list as deleted so that old handles resolve to null: with A and B in the
        // image and C stored later, the list becomes A, B and a deleted C.
        n->state = NodeState::deleted;
        Append(n);
    }
}

}  // namespace rivu::host
