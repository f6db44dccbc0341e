// Reading the set: its entries, its views with their placements and its
// construction geometry; the operations the readers and the output use on
// them.
#include <algorithm>
#include <string>
#include <unordered_set>

#include "kit/cgm/g5r_cgm_state.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/fdt/g5r_fdt_spec_access.h"
#include "kit/fdt/g5r_fdt_trace.h"
#include "kit/spec/g5r_drafting_standard.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v4_services.h"

namespace {

bool Contains(const Kit_tab<std::int32_t>& table, std::int32_t value)
{
    return std::find(table.begin(), table.end(), value) != table.end();
}

}  // namespace

// A set passes only if the second value of "SetBloc" is a nested block that starts with the
// integer 1. A missing attribute, another kind or another number all give false.
bool g5r_fdt_set_is_valid(const g5r_SpecObject* set)
{
    const g5r_SpecValue* block = g5r_fdt_value(set, "SetBloc", 1, g5r_kValueNested);
    if (block == nullptr) return false;
    const g5r_SpecValue* first = g5r_fdt_entry(block->nested.get(), 0, g5r_kValueInteger);
    return first != nullptr && first->integer == 1;
}

// Goes from the third value of "SetBloc" to the reference at the start of that nested block, then
// by its uuid to a document, which is made current so that the drafting reader can name its
// standard. Any step that fails returns early and leaves standardName as it was.
void g5r_FdtEngine::read_standard_name()
{
    const g5r_SpecValue* block = g5r_fdt_value(set, "SetBloc", 2, g5r_kValueNested);
    if (block == nullptr) return;
    const g5r_SpecValue* reference = g5r_fdt_entry(block->nested.get(), 0, g5r_kValueReference);
    if (reference == nullptr || !reference->reference) return;
    const int document = g5r_v4_services_entity_of(reference->reference->uuid);
    if (document < 0) return;
    // Taken before the reader is switched, so that the document current on entry is selected again
    // on every way out.
    const g5r_FdtDocumentScope scope;
    if (g5r_spec_select_reader(document, 0) != 0) return;
    standardName = g5r_drw_get_standard_name();
}

// Resolves one linked object to its annotation block and host. The caller read_sets ignores the
// status and goes by blockId alone, so blockId must stay -1 on each path that rejects the object.
Kit_StatusValue g5r_FdtEngine::read_entry(const g5r_SpecObject* object, std::int32_t& blockId,
                                          g5r_SpecObject*& host)
{
    blockId = -1;
    host = nullptr;
    const char* early = nullptr;
    if (g5r_spec_object_get_early_type_name(object, early) != 1 || early == nullptr) return -1;
    const int code = type_code(early);
    if (code == 0) {
        // A reference frame is left out silently; any other type without a code is left out too,
        // but goes to the trace under its display name.
        if (std::string(early) == "CATTPSReferenceFrame") return -1;
        Kit_string name;
        read_alias_attributes(object, name);
        g5r_fdt_trace_not_processed(name, early);
        return -1;
    }
    const g5r_FdtDocumentScope scope;
    // Following without switching back keeps the block's document current. The two lookups by id
    // below name no document, so they depend on this; the scope then restores the earlier one on
    // return.
    g5r_SpecObject* block = g5r_fdt_follow(object, "AnnotBloc", false);
    if (block == nullptr) return -1;
    blockId = block->objectId;
    std::int32_t parentId = -1;
    g5r_SpecObject* parent = nullptr;
    // Climbs from block to parent to grandparent through the last reference id of each. If a step
    // fails, host stays null and the entry is still kept with status 0.
    if (g5r_spec_object_get_last_ref_id(block, parentId) == 0 &&
        g5r_spec_get_object(parent, parentId) == 1 && parent != nullptr) {
        std::int32_t grandId = -1;
        g5r_SpecObject* grand = nullptr;
        if (g5r_spec_object_get_last_ref_id(parent, grandId) == 0 &&
            g5r_spec_get_object(grand, grandId) == 1)
            host = grand;
    }
    return 0;
}

// Rebuilds the set in a fixed order: entries first, then views, which pick up entries by host,
// then the numbers of the construction geometry. The links of "SetBloc" are walked twice, once for
// annotations and once for construction objects.
Kit_StatusValue g5r_FdtEngine::read_sets()
{
    entries.clear();
    const std::vector<g5r_SpecObject*> links = g5r_fdt_links(set, "SetBloc");
    std::vector<g5r_SpecObject*> hosts;
    std::unordered_set<const g5r_SpecObject*> seenHosts;
    for (g5r_SpecObject* link : links) {
        std::int32_t blockId = -1;
        g5r_SpecObject* host = nullptr;
        read_entry(link, blockId, host);
        if (blockId == -1) continue;
        g5r_FdtSetEntry entry;
        entry.specId = link->objectId;
        entry.blockId = blockId;
        entry.host = host;
        entries.push_back(entry);
        // Keeps the hosts in order of first appearance, each once, so the views made up further
        // down come in a stable order. Entries without a host share the null key and so end up
        // together in one such view.
        if (seenHosts.insert(host).second) hosts.push_back(host);
    }
    // Needed before the views are read, because entries_of_host answers from the map built here.
    index_entries();

    // The engine owns the view records, so they are deleted before a new read. Pointers handed out
    // by get_view or find_view_of_block do not outlive this loop.
    for (g5r_FdtViewRecord* view : views) delete view;
    views.clear();
    if (set == nullptr || set->attributes.empty()) return -1;

    std::unordered_set<std::int32_t> viewIds;
    std::unordered_set<const g5r_SpecObject*> hostsWithView;
    int counted = 0;
    for (g5r_SpecObject* object : g5r_fdt_links(set, "SetViewBloc")) {
        const char* early = nullptr;
        if (g5r_spec_object_get_early_type_name(object, early) != 1 ||
            std::string(early) != "CATTPSView")
            continue;
        // A view linked twice gives one record. Its id is noted only at the end of the pass, so a
        // view whose target was not found is not counted as seen.
        if (viewIds.count(object->objectId) != 0) continue;
        auto record = std::make_unique<g5r_FdtViewRecord>();
        record->hidden = g5r_fdt_object_hidden(object) ? 1 : 0;
        read_alias_attributes(object, record->name);
        const g5r_SpecAttribute* ratio = g5r_fdt_nested(object, "DisplayRatioBloc");
        if (const g5r_SpecValue* scale = g5r_fdt_entry(ratio, 0, g5r_kValueReal))
            record->scale = scale->real;
        // Lives for one pass of the loop, so the document is also restored when the pass ends
        // early because there is no target.
        const g5r_FdtDocumentScope scope;
        int status = -1;
        g5r_SpecObject* target = g5r_spec_get_linked_object_at(object, 0, false, status);
        if (target == nullptr) continue;
        // Hosts are matched by pointer: an entry belongs to this view only if read_entry reached
        // the very same object from the annotation's block.
        entries_of_host(target, record->entries);
        hostsWithView.insert(target);
        record->read_placement(target);
        scope.Restore();
        ++counted;
        viewIds.insert(object->objectId);
        views.push_back(record.release());
    }

    // Hosts that no view led to still need a view, or their entries would have no placement. The
    // running count goes on from the real views: after two of them, the first host left over is
    // named "Undefined View.2" and the next "Undefined View.3".
    for (const g5r_SpecObject* host : hosts) {
        if (hostsWithView.count(host) != 0) continue;
        auto record = std::make_unique<g5r_FdtViewRecord>();
        record->name = Kit_string("Undefined View.");
        record->name.append_int(counted);
        entries_of_host(host, record->entries);
        record->read_placement(const_cast<g5r_SpecObject*>(host));
        ++counted;
        views.push_back(record.release());
    }

    // Second pass, now that the views hold their entries: only here can each entry be tied to its
    // view.
    index_entries();

    constructionObjects = Kit_tab<g5r_SpecObject*>();
    constructionNumbers = Kit_tab<std::int32_t>();
    linkedConstructionObjects = Kit_tab<g5r_SpecObject*>();
    linkedConstructionNumbers = Kit_tab<std::int32_t>();
    // Numbers continue after the objects counted at this moment: with 40 objects the first
    // construction object gets 41 and the next 42. Links that are no construction geometry use up
    // no number.
    std::int32_t next = static_cast<std::int32_t>(g5r_cgm_get_object_count()) + 1;
    for (g5r_SpecObject* link : links) {
        if (constructed_geometry_type(link) == 0) continue;
        constructionObjects.push_back(link);
        constructionNumbers.push_back(next++);
    }
    // Fallback for a set whose own links hold no construction geometry: the object links in its
    // link attributes are searched instead. Nothing has been numbered yet in that case, so these
    // start at the same first number, but they go into separate tables.
    if (constructionObjects.size() == 0) {
        for (const auto& attribute : set->linkAttributes) {
            if (!attribute) continue;
            for (const g5r_SpecValue& value : attribute->values) {
                if (value.kind != g5r_kValueObjectLink || value.object == nullptr) continue;
                if (constructed_geometry_type(value.object) == 0) continue;
                linkedConstructionObjects.push_back(value.object);
                linkedConstructionNumbers.push_back(next++);
            }
        }
    }
    return 0;
}

// Rebuilds the lookup tables from entries and views. They store positions, so this has to run
// again whenever either list is changed, or the finders return wrong indexes.
void g5r_FdtEngine::index_entries()
{
    m_entryOfSpecId.clear();
    m_entryOfBlockId.clear();
    m_entriesOfHost.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto index = static_cast<int>(i);
        // An id already present is not replaced, so the first entry with a given id is the one
        // found.
        m_entryOfSpecId.emplace(entries[i].specId, index);
        m_entryOfBlockId.emplace(entries[i].blockId, index);
        m_entriesOfHost[entries[i].host].push_back(index);
    }
    m_viewOfEntry.assign(entries.size(), -1);
    for (std::size_t v = 0; v < views.size(); ++v) {
        if (views[v] == nullptr) continue;
        for (const std::int32_t entry : views[v]->entries) {
            // Indexes outside the entry list are skipped, and an entry listed by several views
            // stays with the first. One that no view lists keeps -1.
            if (entry >= 0 && static_cast<std::size_t>(entry) < m_viewOfEntry.size() &&
                m_viewOfEntry[static_cast<std::size_t>(entry)] < 0)
                m_viewOfEntry[static_cast<std::size_t>(entry)] = static_cast<int>(v);
        }
    }
}

// The data block gives the x axis, the y axis and the origin as three reals each. They are all
// read before the placement is touched, so a short block cannot leave it half filled.
void g5r_FdtViewRecord::read_placement(g5r_SpecObject* from)
{
    object = from;
    const g5r_SpecObject* axis = g5r_fdt_follow(from, "AbsoluteAxis", true);
    const g5r_SpecAttribute* data = nullptr;
    if (axis != nullptr) {
        g5r_SpecAttribute* found = nullptr;
        if (g5r_spec_find_attribute(axis, "DataBloc", found) == 1) data = found;
    }
    if (data == nullptr) return;
    // A block of fewer than nine reals is no axis system: the identity stays.
    double v[9];
    for (int i = 0; i < 9; ++i) {
        const g5r_SpecValue* value = g5r_fdt_entry(data, i, g5r_kValueReal);
        if (value == nullptr) return;
        v[i] = value->real;
    }
    const Kit_vec x(v[0], v[1], v[2]);
    const Kit_vec y(v[3], v[4], v[5]);
    // The z axis is not stored but computed as x cross y, which keeps the system right-handed:
    // (1,0,0) and (0,1,0) give (0,0,1). Nothing is scaled to unit length here.
    const Kit_vec z(v[1] * v[5] - v[2] * v[4], v[2] * v[3] - v[0] * v[5],
                    v[0] * v[4] - v[1] * v[3]);
    placement.SetX(x);
    placement.SetY(y);
    placement.SetZ(z);
    placement.SetOrigin(v[6], v[7], v[8]);
}

int g5r_fdt_get_entity_transform(const g5r_FdtViewRecord& view, Kit_transfo& out)
{
    out = view.placement;
    return 0;
}

// Hands out a copy, so changes to it do not reach the set. An index out of range resets the copy
// to an empty entry with specId -1.
Kit_StatusValue g5r_FdtEngine::get_entry(int index, g5r_FdtSetEntry& out) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) {
        out = g5r_FdtSetEntry();
        return -1;
    }
    out = entries[static_cast<std::size_t>(index)];
    return 0;
}

// On failure index is 0, which is also the index of the first entry, so only the status tells the
// two apart.
Kit_StatusValue g5r_FdtEngine::find_entry(const g5r_SpecObject* object, int& index) const
{
    index = 0;
    if (object == nullptr) return -1;
    const auto found = m_entryOfSpecId.find(object->objectId);
    if (found == m_entryOfSpecId.end()) return -1;
    index = found->second;
    return 0;
}

// The status is -1 only for a set without entries. An unknown id leaves index untouched and still
// gives 0, so the caller's starting value shows whether anything was found.
Kit_StatusValue g5r_FdtEngine::find_entry_by_id(std::int32_t specId, int& index) const
{
    if (entries.empty()) return -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].specId == specId) {
            index = static_cast<int>(i);
            break;
        }
    }
    return 0;
}

// Records the owner that entry_may_join later tests. A second call replaces the earlier owner, and
// the owner index itself is not range-checked.
Kit_StatusValue g5r_FdtEngine::set_entry_owner(int index, int owner)
{
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return -1;
    entries[static_cast<std::size_t>(index)].owner = owner;
    return 0;
}

// Answers through both the status and the flag. Say entry 5 is owned by entry 2: a capture that
// lists 2 gives -1 with mayJoin true, one that does not gives 0 with mayJoin false. An entry
// without owner gives 0 and true.
Kit_StatusValue g5r_FdtEngine::entry_may_join(const g5r_FdtCaptureRecord& capture, int index,
                                              bool& mayJoin) const
{
    mayJoin = true;
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return -1;
    const std::int32_t owner = entries[static_cast<std::size_t>(index)].owner;
    if (owner == -1) return 0;
    if (Contains(capture.annotations, owner)) return -1;
    mayJoin = false;
    return 0;
}

// Replaces the caller's list; a host without entries gives an empty one, still with status 0.
Kit_StatusValue g5r_FdtEngine::entries_of_host(const g5r_SpecObject* host,
                                               Kit_tab<std::int32_t>& out) const
{
    const auto found = m_entriesOfHost.find(host);
    out = found != m_entriesOfHost.end() ? found->second : Kit_tab<std::int32_t>();
    return 0;
}

Kit_StatusValue g5r_FdtEngine::entry_linked_ids(int index, Kit_tab<std::int32_t>& out) const
{
    out = Kit_tab<std::int32_t>();
    // The ids the product's connector step gave the entry; there are none
    // without the connector list.
    if (g5r_fdt_globals().connectorList == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= entries.size())
        return -1;
    const Kit_tab<std::int32_t>& linked = entries[static_cast<std::size_t>(index)].linkedIds;
    if (linked.size() > 0) out = linked;
    return 0;
}

// Gathers entries from the positions of the annotation's block, from its shown dimensions and from
// its targets. An entry reached in more than one way is listed more than once. For kind 1 it
// returns before the list is cleared, so the caller's contents stay.
Kit_StatusValue g5r_FdtEngine::collect_linked_entries(int index, Kit_tab<std::int32_t>& out)
{
    if (kind == 1) return 0;
    const g5r_FdtDocumentScope scope;
    // The entry's spec id is looked up in the current document, so the data document has to be
    // selected first.
    if (dataDocument >= 0) g5r_spec_select_reader(dataDocument, 0);
    out = Kit_tab<std::int32_t>();
    g5r_FdtSetEntry entry;
    if (get_entry(index, entry) != 0) return -1;
    g5r_SpecObject* object = nullptr;
    if (g5r_spec_get_object(object, entry.specId) != 1 || object == nullptr) return -1;
    const g5r_SpecObject* block = g5r_fdt_follow(object, "AnnotBloc", false);
    if (block == nullptr) return -1;
    const auto append = [&](const g5r_SpecObject* target) {
        int found = -1;
        if (target != nullptr && find_entry(target, found) == 0) out.push_back(found);
        return found;
    };
    for (g5r_SpecObject* position : g5r_fdt_links(block, "AssocPos")) {
        if (position->references.empty()) continue;
        int status = -1;
        append(g5r_spec_get_linked_object_at(position, 0, true, status));
    }
    // Following the block may have left its document current. The remaining links belong to the
    // annotation itself, so the data document is selected again before they are read.
    scope.Restore();
    if (dataDocument >= 0) g5r_spec_select_reader(dataDocument, 0);
    const g5r_SpecAttribute* visu = g5r_fdt_nested(object, "DimsVisuBloc");
    const g5r_SpecValue* shown = g5r_fdt_entry(visu, 2, g5r_kValueInteger);
    // The dimension links count only if the third value of the block is a non-zero integer.
    if (shown != nullptr && shown->integer != 0) {
        for (g5r_SpecObject* target : g5r_fdt_links(object, "DimsVisuBloc")) append(target);
    }
    if (g5r_fdt_nested(object, "TargetsBloc") != nullptr) {
        for (g5r_SpecObject* target : g5r_fdt_links(object, "TargetsBloc")) {
            const int found = append(target);
            if (found >= 0) set_entry_owner(found, index);
        }
    }
    return 0;
}

Kit_StatusValue g5r_FdtEngine::get_view(int index, g5r_FdtViewRecord*& out) const
{
    out = nullptr;
    if (index < 0 || static_cast<std::size_t>(index) >= views.size()) return -1;
    out = views[static_cast<std::size_t>(index)];
    return out != nullptr ? 0 : -1;
}

// Goes from the block's id to its entry and from there to the view, using the tables of
// index_entries. The record stays the engine's.
Kit_StatusValue g5r_FdtEngine::find_view_of_block(const g5r_SpecObject* block,
                                                  g5r_FdtViewRecord*& out) const
{
    out = nullptr;
    if (block == nullptr) return -1;
    const auto found = m_entryOfBlockId.find(block->objectId);
    if (found == m_entryOfBlockId.end()) return -1;
    const auto entry = static_cast<std::size_t>(found->second);
    // No view holds it: the caller keeps the identity placement.
    if (entry >= m_viewOfEntry.size() || m_viewOfEntry[entry] < 0) return -1;
    out = views[static_cast<std::size_t>(m_viewOfEntry[entry])];
    return 0;
}

// Compares pointers and searches only the set's own construction objects, not the linked ones
// found by the fallback in read_sets. Without a match, number is left as it was.
Kit_StatusValue g5r_FdtEngine::construction_number_of(const g5r_SpecObject* object,
                                                      int& number) const
{
    for (std::uint32_t i = 0; i < constructionObjects.size(); ++i) {
        if (constructionObjects[i] == object && object != nullptr) {
            number = constructionNumbers[i];
            return 0;
        }
    }
    return -1001;
}

// Picks the reader by file type: the document stream for type 1, the main reader for type 2, none
// for other types. The flag stays 1 unless a set is found that says otherwise, also when the
// result is false.
bool g5r_fdt_has_tps_set(int& activated)
{
    activated = 1;
    const g5r_FdtDocumentScope scope;
    const std::int32_t type = g5r_doc_get_file_type();
    int selected = -1;
    if (type == 1) {
        const std::int32_t stream = g5r_spec_get_document_stream(4);
        selected = stream >= 0 ? g5r_spec_select_reader(stream, 0) : -1;
    } else if (type == 2) {
        selected = g5r_spec_select_main_reader(0);
    }
    if (selected != 0) return false;
    g5r_SpecObject* set = nullptr;
    std::int32_t index = -1;
    if (g5r_spec_find_object_by_type_name(set, "CATTPSSet", index) != 1 || set == nullptr)
        return false;
    // Cleared only if display properties exist and bit 0x04 is off: flags of 0x03 give 0, flags of
    // 0x05 leave 1.
    if (set->graphicProps && (set->graphicProps->visuFlags & 0x04) == 0) activated = 0;
    return true;
}

// Takes no document scope, so the main reader is still selected afterwards. When no set is found,
// shown is 1 and only the status tells.
Kit_StatusValue g5r_fdt_tps_set_state(int& shown)
{
    shown = 1;
    if (g5r_spec_select_main_reader(0) != 0) return -1;
    g5r_SpecObject* set = nullptr;
    std::int32_t index = -1;
    if (g5r_spec_find_object_by_type_name(set, "CATTPSSet", index) != 1 || set == nullptr)
        return -1;
    if (g5r_fdt_object_hidden(set)) shown = 0;
    return 0;
}
