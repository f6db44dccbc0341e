/*
 * Common ground for the kinematics readers: selecting a container stream, finding objects by kind
 * or link, naming entities and building component paths. Everything shares one g5r_KinReadState.
 * Selecting a stream notes its number there, and that number can serve as the document part of an
 * entity key. An entity's id is the position of its key in the state's table, so
 * g5r_kin_key_table_create must run before entities are named.
 */
#include "kit/assembly/g5r_kin_access.h"

#include <string>
#include <vector>

#include "kit/assembly/g5r_product_spec_kinds.h"
#include "kit/base/st_memory.h"
#include "kit/features/g5r_spec_alias.h"
#include "kit/model/kit_connector.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/product/g5r_product_tree_queries.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_v4_services.h"

namespace {

// Makes the spec reader of the current container's first stream of the
// type current and notes its number. A stream whose spec reader cannot be
// opened is refused too: walking the reader current before would key
// another document's objects under this stream's number.
int SelectStreamReader(std::int32_t type, std::int32_t& stored)
{
    const g5r_ContainerStream* stream =
        g5r_container_find_stream(g5r_container_get_current(), type);
    // A missing stream is refused without a report; only one that is there but does not read is
    // reported.
    if (stream == nullptr) return -1;
    if (g5r_spec_select_reader(stream->id, 0) != 0) {
        g5r_kin_report(-1, "the spec data of container stream " + std::to_string(stream->id) +
                               " (type " + std::to_string(type) + ") does not read");
        return -1;
    }
    // Noted only after the reader is open, so a failed selection leaves the earlier number as it
    // was.
    stored = stream->id;
    return 0;
}

// The key names from the root down to the component of that pre-order
// index; empty for an index outside the tree.
std::vector<std::string> ComponentPath(int index)
{
    std::string current;
    g5r_asm_get_root_name(current);
    if (current.empty() || index < 0) return {};
    std::vector<std::string> names;
    std::vector<int> positions;
    // Each pass moves one component on in pre-order: to the first child, or else to the next child
    // of the nearest ancestor that has one. Take root R with children A and B, and A1 under A:
    // index 3 goes to A, to A1, then climbs past A to R and takes B, giving R, B.
    for (int remaining = index; remaining > 0; --remaining) {
        int j = 0;
        if (g5r_asm_get_component_child_count_by_name(current) == 0) {
            // Climb to the nearest ancestor with a next child; out of
            // ancestors, the index lies beyond the tree.
            for (;;) {
                if (positions.empty()) return {};
                j = positions.back();
                positions.pop_back();
                current = names.back();
                names.pop_back();
                if (j + 1 < g5r_asm_get_component_child_count_by_name(current)) break;
            }
            j += 1;
        }
        // The two stacks move together: names holds the ancestors and positions the child taken at
        // each of them. A push or pop on one alone would break the climb.
        positions.push_back(j);
        names.push_back(current);
        std::string child;
        g5r_asm_get_component_name_by_index(child, current, j);
        if (child.empty()) return {};
        current = child;
    }
    // Adds the component itself, so index 0 gives the root name alone.
    names.push_back(current);
    return names;
}

// A std::u16string must not be built from a null pointer, so a null text becomes an empty one.
std::u16string Wide(const Kit_string& text)
{
    return text.w_str() != nullptr ? std::u16string(text.w_str()) : std::u16string();
}

}  // namespace

void g5r_KinReadState::reset() { *this = g5r_KinReadState{}; }

g5r_KinReadState& g5r_kin_state()
{
    // One state for the whole process, made on first use; what one reader notes the others see.
    static g5r_KinReadState state;
    return state;
}

// Ids start again from 0 after this, so ids handed out before no longer match the table.
void g5r_kin_key_table_create()
{
    g5r_KinReadState& state = g5r_kin_state();
    state.keys.clear();
    state.keyPositions.clear();
    state.keyTableMade = true;
    state.treeDone = false;
}

int g5r_kin_select_mechanisms_reader()
{
    return SelectStreamReader(g5r_kMechanismsStreamType, g5r_kin_state().mechanismsStream);
}

int g5r_asm_select_product_reader()
{
    return SelectStreamReader(g5r_kProductStreamType, g5r_kin_state().productStream);
}

// An empty result can mean that the stream did not open or that it holds no object of the kind.
std::vector<g5r_SpecObject*> g5r_kin_mechanisms_objects_of_kind(int kind)
{
    std::vector<g5r_SpecObject*> out;
    if (g5r_kin_select_mechanisms_reader() != 0) return out;
    std::int32_t from = 0;
    std::int32_t id = -1;
    // Ids only grow: a walk that does not move on stops.
    while (g5r_spec_first_object_id(from, id) == 1 && id > from) {
        from = id;
        g5r_SpecObject* object = nullptr;
        if (g5r_spec_get_object(object, id) == 1 && object != nullptr &&
            g5r_classify_product_spec(object) == kind) {
            out.push_back(object);
        }
    }
    return out;
}

int g5r_asm_read_root_product_id(g5r_SpecObject*& object)
{
    object = nullptr;
    const int selected = g5r_asm_select_product_reader();
    if (selected != 0) return selected;
    std::int32_t first = -1;
    std::int32_t second = -1;
    // The root product is the object with the second lowest positive id: with ids 3, 7 and 9 it is
    // 7. The id is noted only once that object has been found.
    if (g5r_spec_first_object_id(0, first) != 1 || first <= 0) return -1;
    if (g5r_spec_first_object_id(first, second) != 1 || second <= first) return -1;
    g5r_SpecObject* root = nullptr;
    if (g5r_spec_get_object(root, second) != 1 || root == nullptr) return -1;
    g5r_asm_set_root_product_id(second);
    object = root;
    return 0;
}

Kit_string g5r_kin_make_entity_key(std::int32_t objectId, std::int32_t documentNumber)
{
    // Object 305 of document 12 under component 4 gives "4_12_305_". The component index is the
    // current one, so the same object met under another component gets another key and id.
    const std::string key = std::to_string(g5r_kin_state().componentIndex) + "_" +
                            std::to_string(documentNumber) + "_" + std::to_string(objectId) + "_";
    return Kit_string(key.c_str());
}

// The first request for a key appends it; later ones get the same position back.
int g5r_kin_key_index(const Kit_string& key)
{
    g5r_KinReadState& state = g5r_kin_state();
    if (!state.keyTableMade) {
        g5r_kin_report(-1, "an entity key asked for without a key table");
        return -1;
    }
    std::u16string text = Wide(key);
    const auto found = state.keyPositions.find(text);
    if (found != state.keyPositions.end()) return found->second;
    const int position = static_cast<int>(state.keys.size());
    // Checked after the lookup, so a full table still finds the keys it has and refuses only new
    // ones.
    if (position >= state.keyCap) {
        g5r_kin_report(-1, "the entity key table is full (" + std::to_string(position) +
                               " keys); entity " + key.Utf8() + " left without id");
        return -1;
    }
    // Both containers must grow together, since positions index keys. The text is copied here
    // first because the next step moves it away.
    state.keys.push_back(text);
    state.keyPositions.emplace(std::move(text), position);
    return position;
}

Kit_string g5r_kin_key_at(int position)
{
    const g5r_KinReadState& state = g5r_kin_state();
    // Covers the -1 of an entity left without id, which gives an empty key.
    if (position < 0 || static_cast<std::size_t>(position) >= state.keys.size()) {
        return Kit_string();
    }
    return Kit_string(state.keys[static_cast<std::size_t>(position)].c_str());
}

Kit_string g5r_kin_key_object_id(const Kit_SmartPtr<Kit_ConnectorPart>& part)
{
    if (!part) return Kit_string("");
    // The part's id is a position in the key table, so the object id can be read back out of the
    // key.
    const int id = part->GetId();
    const g5r_KinReadState& state = g5r_kin_state();
    if (id < 0 || static_cast<std::size_t>(id) >= state.keys.size()) return Kit_string("");
    const std::u16string& key = state.keys[static_cast<std::size_t>(id)];
    // Component index, document number, object id, each ended by "_".
    const std::size_t first = key.find(u'_');
    if (first == std::u16string::npos) return Kit_string("");
    const std::size_t second = key.find(u'_', first + 1);
    if (second == std::u16string::npos) return Kit_string("");
    const std::size_t third = key.find(u'_', second + 1);
    // In "4_12_305_" the separators stand at 1, 4 and 8, so three characters from position 5 give
    // "305". Without a third separator the rest of the key is taken.
    const std::u16string field = key.substr(
        second + 1, third == std::u16string::npos ? std::u16string::npos : third - second - 1);
    return Kit_string(field.c_str());
}

// The return value only tells whether there was an object. The id can still be -1 when the key
// table is full or not made, so callers have to test it.
int g5r_kin_name_entity(const g5r_SpecObject* object, std::int32_t documentNumber, Kit_string& name,
                        int& id)
{
    name = Kit_string("");
    id = -1;
    if (object == nullptr) return -1;
    id = g5r_kin_key_index(g5r_kin_make_entity_key(object->objectId, documentNumber));
    char16_t* alias = nullptr;
    // The text goes into name before the buffer is freed; without an alias the name stays empty.
    if (g5r_spec_get_alias_wide(object, alias) == 1 && alias != nullptr) name = Kit_string(alias);
    st_free(alias);
    return 0;
}

// Counts matches from 1 but returns the index into the object's references. If references 0 and 2
// are of the kind, n = 2 gives 2, which g5r_spec_link_document can take as it is.
int g5r_spec_find_linked_object_of_kind(int kind, int n, const g5r_SpecObject* object,
                                        g5r_SpecObject*& target)
{
    target = nullptr;
    if (object == nullptr || n < 1) return -1;
    int seen = 0;
    const int count = static_cast<int>(object->references.size());
    for (int i = 0; i < count; ++i) {
        int status = -1;
        g5r_SpecObject* linked = g5r_spec_get_linked_object_at(object, i, true, status);
        // A link to an object that is not in its stream resolves to nothing.
        if (status != 0 || linked == nullptr) continue;
        // The counter moves only when the kind fits, because the comparison comes first.
        if (g5r_classify_product_spec(linked) == kind && ++seen == n) {
            target = linked;
            return i;
        }
    }
    return -1;
}

std::int32_t g5r_spec_link_document(const g5r_SpecObject* object, int index)
{
    // Accepts the -1 of a search that found nothing and passes it on as -1.
    if (object == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= object->references.size()) {
        return -1;
    }
    return g5r_v4_services_entity_of(object->references[static_cast<std::size_t>(index)].uuid);
}

Kit_tab<Kit_string> g5r_asm_component_path(int index)
{
    Kit_tab<Kit_string> path;
    for (const std::string& name : ComponentPath(index)) path.push_back(Kit_string(name.c_str()));
    return path;
}

Kit_string g5r_asm_instance_path(int index)
{
    // Key names are decimal numbers: they come back from Kit_string whole.
    const Kit_tab<Kit_string> path = g5r_asm_component_path(index);
    std::string out;
    // Starts at 1 to leave out the root. Instances Arm.1 and Bolt.2 give "Arm.1/Bolt.2/"; the root
    // itself, or an index outside the tree, gives an empty text.
    for (std::uint32_t i = 1; i < path.size(); ++i) {
        std::string instance;
        g5r_asm_get_component_instance_name(instance, path[i].Utf8());
        out += instance + "/";
    }
    return Kit_string(out.c_str());
}

Kit_StatusValue g5r_kin_check_part_connector(const Kit_SmartPtr<Kit_Connector>& connector,
                                             int shapeId)
{
    if (!connector) return 0;
    const int own = connector->GetShapeId();
    const Kit_string field = g5r_kin_key_object_id(connector->GetPart());
    const Kit_string text(std::to_string(own).c_str());
    // Two ways to match: the object id in the part's key, compared as text, or the shape id passed
    // in. A part key "4_12_305_" fits shape id 305. -1 means no shape id was passed, so it must
    // not match a connector whose own id is -1.
    if ((field.len() > 0 && field.compare(text) == 0) || (shapeId != -1 && shapeId == own)) {
        connector->SetConnectorType(g5r_kConnectorOwnPart);
    }
    return 0;
}

// Everything goes out as a warning and nothing stops here; callers decide how to go on. They pass
// -1 where no object is concerned.
void g5r_kin_report(std::int64_t objectId, const std::string& reason)
{
    kit_reading_diagnostics().Report(Kit_Severity::Warning, "kinematics", 0, objectId, reason);
}
