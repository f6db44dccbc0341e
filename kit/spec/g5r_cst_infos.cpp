/*
 * Gives geometry objects in the current table names and reference kinds taken from the spec
 * objects tied to them, and answers small queries on those spec objects. g5r_read_cst_infos walks
 * the objects by id and uses each one's alias, while g5r_cst_name_tree follows the child-id lists
 * and builds paths. Both hand the naming to NameChildren, which stops as soon as the geometry
 * object has a name. Their order therefore matters: once the first pass has named an object, the
 * tree pass leaves its children's names alone.
 */
#include "kit/spec/g5r_cst_infos.h"

#include <set>
#include <utility>
#include <vector>

#include "kit/model/kit_trace.h"
#include "kit/spec/g5r_cgm_table.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_v4_services.h"

namespace {

const char* const kNoCstFile = "Unable to read CST Infos because there is no valid CST File...";

// Widens byte by byte, which is right only for ASCII; the callers here pass digits from
// std::to_string.
std::u16string Ascii(const std::string& text) { return {text.begin(), text.end()}; }

// The first value of the named attribute when it is a string.
bool StringAttribute(const g5r_SpecObject* object, const char* name, std::u16string& out)
{
    g5r_SpecAttribute* attribute = nullptr;
    // Both calls must return 1 before values[0].string is read below; on failure out keeps what it
    // held.
    if (g5r_spec_find_attribute(object, name, attribute) != 1 ||
        g5r_spec_attribute_get_value(attribute, 0, g5r_kValueString) != 1) {
        return false;
    }
    out = attribute->values[0].string->wide;
    return true;
}

// A type name Pad with instance 3 gives Pad.3 and with instance 0 just Pad; a null object or one
// without a type name gives an empty text.
std::u16string TypeAndInstance(const g5r_SpecObject* object)
{
    if (object == nullptr || !object->lateTypeName) {
        return {};
    }
    std::u16string text = object->lateTypeName->wide;
    if (object->instanceNumber > 0) {
        text += u'.';
        text += Ascii(std::to_string(object->instanceNumber));
    }
    return text;
}

std::int32_t ReferenceKind(const g5r_SpecObject* object)
{
    const auto& kind = g5r_spec_link_state().referenceKind;
    return kind ? kind(object) : 0;
}

// The child of a geometry object that takes a name: a lump stands for the
// first child of its first child; -1 when there is none.
std::int32_t NamedChild(const g5r_CgmObjectTable& table, std::int32_t g, std::int32_t index)
{
    std::int32_t k = table.GetChild(g, index);
    if (k != -1 && table.GetObjectType(k) == g5r_kCgmLump) {
        const std::int32_t first = table.GetChild(k, 0);
        k = first != -1 ? table.GetChild(first, 0) : -1;
    }
    return k;
}

// The reference kind of the feature on its geometry object; for an axis
// system the mark says whether it is blanked.
void SetKind(g5r_CgmObjectTable& table, const g5r_SpecObject& object, std::int32_t g)
{
    const std::int32_t kind = ReferenceKind(&object);
    table.SetReferenceKind(g, kind);
    if (kind == 1) {
        const bool blanked = object.graphicProps && object.graphicProps->blanked == 1;
        table.SetMark(g, blanked ? 1 : 0);
    }
}

std::u16string Numbered(const std::u16string& base, std::int32_t count, std::int32_t index)
{
    return count > 1 ? base + u'.' + Ascii(std::to_string(index + 1)) : base;
}

// Sets the feature's reference kind on its geometry object g and names
// g's children while g has no name: base, with the child's position when g
// has more than one child. The naming pass names g too (which ends the
// walk); the tree naming names only the children.
void NameChildren(g5r_CgmObjectTable& table, const g5r_SpecObject& object, std::int32_t g,
                  const std::u16string& base, bool nameObject)
{
    SetKind(table, object, g);
    const std::int32_t count = table.GetChildCount(g);
    for (std::int32_t i = 0; i < count && table.GetName(g).empty(); ++i) {
        const std::int32_t k = NamedChild(table, g, i);
        if (k == -1) {
            continue;
        }
        const std::u16string name = Numbered(base, count, i);
        // g takes the numbered name of the first child that is not -1: with base Pad, three
        // children and the first missing, g becomes Pad.2, and the loop test then ends the walk
        // before the third child.
        if (nameObject) {
            table.SetName(g, name);
        }
        // A name the child already has is kept, but its reference kind is overwritten either way.
        if (table.GetName(k).empty()) {
            table.SetName(k, name);
        }
        table.SetReferenceKind(k, table.GetReferenceKind(g));
    }
}

}  // namespace

std::u16string g5r_spec_get_alias_text(const g5r_SpecObject* object)
{
    std::u16string alias;
    // An alias attribute that holds an empty string still counts as found, so no later fallback is
    // tried.
    if (StringAttribute(object, "MMAlias", alias) ||
        StringAttribute(object, "CkeAliasName", alias)) {
        return alias;
    }
    return TypeAndInstance(object);
}

std::u16string g5r_spec_get_alias_wide(const g5r_SpecObject* object)
{
    std::u16string alias;
    if (StringAttribute(object, "MMAlias", alias)) {
        return alias;
    }
    return TypeAndInstance(object);
}

int g5r_read_cst_infos()
{
    if (g5r_spec_select_main_reader(0) != 0) {
        kit_trace_print(kNoCstFile);
        return 0;
    }
    g5r_CgmObjectTable* table = g5r_cgm_table();
    std::int32_t id = 0;
    // The id found last goes in and the next one comes out, so each continue below still moves on
    // to the next object.
    while (g5r_spec_first_object_id(id, id) == 1) {
        g5r_SpecObject* object = nullptr;
        if (g5r_spec_get_object(object, id) != 1 || table == nullptr) {
            continue;
        }
        const std::int32_t g = object->geometryId;
        if (g != -1 && object->graphicProps) {
            table->ApplyGraphicProps(g, *object->graphicProps);
        }
        if (g <= 0 || table->FindObject(g) < 0) {
            continue;
        }
        NameChildren(*table, *object, g, g5r_spec_get_alias_text(object), true);
    }
    if (table != nullptr) table->ResolveGraphicProps();
    return 1;
}

int g5r_cst_name_tree() { return g5r_cst_name_subtree(-1, -1, {}); }

int g5r_cst_name_subtree(std::int32_t id, int level, const std::u16string& path)
{
    // Only level -1 selects the main reader and replaces id with the second object's; a call at
    // another level works on whatever reader is current.
    if (level == -1) {
        if (g5r_spec_select_main_reader(0) != 0) {
            kit_trace_print(kNoCstFile);
            return 0;
        }
        g5r_spec_first_object_id(0, id);
        g5r_spec_first_object_id(id, id);
    }
    g5r_CgmObjectTable* table = g5r_cgm_table();
    // Explicit stack: the child-id lists come from the file.
    std::vector<std::pair<std::int32_t, std::u16string>> stack{{id, path}};
    // Runs in step with stack: entry i is the level of stack entry i, so both must be pushed and
    // popped together.
    std::vector<int> levels{level};
    std::set<std::int32_t> visited;
    while (!stack.empty()) {
        auto [current, incoming] = std::move(stack.back());
        const int at = levels.back();
        stack.pop_back();
        levels.pop_back();
        g5r_SpecObject* object = nullptr;
        if (g5r_spec_get_object(object, current) != 1 || !visited.insert(current).second) {
            continue;
        }
        const std::u16string name = g5r_spec_get_alias_wide(object);
        std::u16string own = incoming;
        // The start object at level -1 adds nothing to the path, so a root with Body below it and
        // Pad below that gives Body and then Body|Pad. An empty name leaves the parent's path as
        // it is.
        if (at != -1 && !name.empty()) {
            own = incoming.empty() ? name : incoming + u'|' + name;
        }
        // Leaves at most 1254 units. The cut path is handed on to the children, so features below
        // a full path all share it.
        if (own.size() > g5r_kCstPathLength - 1) {
            own.resize(g5r_kCstPathLength - 1);
        }
        const std::int32_t g = object->geometryId;
        if (table != nullptr && g > 0 && table->FindObject(g) >= 0) {
            NameChildren(*table, *object, g, own, false);
        }
        // Children in order: pushed last to first.
        for (std::size_t i = object->childIds.size(); i-- > 0;) {
            stack.emplace_back(object->childIds[i], own);
            levels.push_back(at + 1);
        }
    }
    return 1;
}

int g5r_cst_get_feature_infos(std::int32_t id, int index, std::int32_t& child)
{
    child = -1;
    if (g5r_spec_select_main_reader(0) != 0) {
        kit_trace_print("Unable to read Features Infos because there is no valid CST File...");
        return 0;
    }
    g5r_SpecObject* object = nullptr;
    if (g5r_spec_get_object(object, id) != 1) {
        kit_trace_print("Unable to retrieve the needed block...");
        return 0;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= object->childIds.size()) {
        return 0;
    }
    child = object->childIds[static_cast<std::size_t>(index)];
    return 1;
}

int g5r_cst_get_root_feature_infos(std::int32_t& root)
{
    root = -1;
    g5r_SpecObject* object = nullptr;
    if (g5r_spec_select_main_reader(0) != 0) {
        kit_trace_print("Unable to read Features Infos because there is no valid CST File...");
        return 0;
    }
    // The root is looked up under the fixed id 2, whereas the tree naming takes the second id the
    // reader lists; root stays -1 until the object is found.
    if (g5r_spec_get_object(object, 2) != 1) {
        kit_trace_print("Unable to retrieve root block...");
        return 0;
    }
    root = 2;
    return 1;
}

int g5r_cst_free_infos()
{
    g5r_spec_state().reset();
    g5r_v4_services_free();
    return 1;
}
