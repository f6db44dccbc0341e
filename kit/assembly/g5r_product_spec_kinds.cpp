/*
 * Sorts product-level spec objects into kind codes and finds the product instance an object
 * belongs to. Classifying tries the catalogue table, then the alias, then the shared component id
 * list, and both the owner search and the climb rest on its answer. Their results therefore depend
 * on process-wide state: until the component list is built and the root product id is set, objects
 * known only by membership stay unclassified and the root is not held back. Building the list
 * switches the current spec reader, follows the component links from the second object and
 * switches back.
 */
#include "kit/assembly/g5r_product_spec_kinds.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>

#include "kit/base/st_memory.h"
#include "kit/features/g5r_spec_alias.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/product/g5r_assembly_connector_resolution.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

// Catalogue and type number form the key together, as neither is enough alone: type 28 is a joint
// (2) in CATSiMuStUpDocument.feat but a constraint (5) in MechMod.feat.
struct KindRow {
    int code;
    std::string_view catalogue;
    int type;
};

// First match wins; the ".CATPart" root row is tested in its place below.
constexpr KindRow kKindRows[] = {
    {24, "CATSiKiMechanism.feat", 8},
    {10, "CATSiMuStUpDocument.feat", 21},
    {1, "CATSiMuStUpDocument.feat", 25},
    {11, "CATSiMuStUpDocument.feat", 26},
    {17, "CATSiMuStUpDocument.feat", 27},
    {2, "CATSiMuStUpDocument.feat", 28},
    {6, "CATSiMuStUpDocument.feat", 30},
    {5, "MechMod.feat", 28},
    {21, "MechMod.feat", 54},
    {14, "MechMod.feat", 55},
    {12, "MechMod.feat", 56},
    {15, "MechMod.feat", 57},
    {18, "MechMod.feat", 84},
    {8, "ProductModel.feat", 2},
    {20, "ProductModel.feat", 5},
    {3, "ProductModel.feat", 13},
    {4, "ProductModel.feat", 14},
    {13, "ProductModel.feat", 15},
    {7, "Literals.feat", 3},
    {23, "Literals.feat", 38},
    {25, "Literals.feat", 43},
    {22, "Literals.feat", 44},
    {7, "Literals.feat", 56},
    {7, "Literals.feat", 65},
    {7, "Literals.feat", 60},
    {7, "Literals.feat", 205},
};
constexpr KindRow kAsmBlocRow = {19, "AsmCst.feat", 22};

// Real products nest a few levels and list thousands of components; past
// these a damaged stream stops adding (and says so).
constexpr std::size_t kMaxComponentDepth = 64;
// The limit, 1048576, counts what one link walk lists; the stored list can be one longer, since
// the root's id goes in ahead of it.
constexpr std::size_t kMaxComponentIds = 1u << 20;
// An owner climb passes a handful of objects; the visited set ends loops,
// this bounds a long chain of distinct owners.
constexpr std::size_t kMaxClimbSteps = 4096;

bool IsPartRoot(const std::string& catalogue, int type)
{
    const std::size_t dot = catalogue.rfind('.');
    // The npos test has to come before compare, which throws for a start past the end. As the last
    // dot counts, "a.b.CATPart" matches and "a.CATPart.feat" does not.
    return type == 2 && dot != std::string::npos &&
           catalogue.compare(dot, std::string::npos, ".CATPart") == 0;
}

int KindOfLateType(const g5r_SpecObject* object)
{
    std::string catalogue;
    std::int32_t type = -1;
    // A type that cannot be read counts as no kind here, which leaves the alias and the id list to
    // decide in g5r_classify_product_spec.
    if (g5r_spec_object_get_type(object, catalogue, type) != 0) return g5r_kProductKindNone;
    for (const KindRow& row : kKindRows)
        if (row.type == type && row.catalogue == catalogue) return row.code;
    if (IsPartRoot(catalogue, type)) return g5r_kProductKindProduct;
    if (kAsmBlocRow.type == type && kAsmBlocRow.catalogue == catalogue) return kAsmBlocRow.code;
    return g5r_kProductKindNone;
}

bool AliasIsFixTogether(const g5r_SpecObject* object)
{
    char16_t* alias = nullptr;
    if (g5r_spec_get_alias_wide(object, alias) != 1 || alias == nullptr) return false;
    const std::u16string_view text(alias);
    // The prefix is 11 characters long; substr shortens itself for a shorter alias, so "Fix"
    // compares unequal instead of throwing, while "FixTogether.2" matches.
    const bool fix = text.substr(0, 11) == u"FixTogether";
    // The view points into this buffer, so the comparison has to be finished before the release.
    st_free(alias);
    return fix;
}

void ReportComponents(std::int32_t id, const std::string& why)
{
    kit_reading_diagnostics().Report(Kit_Severity::Warning, "product components", 0, id, why);
}

}  // namespace

void g5r_ProductSpecState::reset() { *this = g5r_ProductSpecState{}; }

g5r_ProductSpecState& g5r_product_spec_state()
{
    static g5r_ProductSpecState state;
    return state;
}

const std::vector<std::int32_t>* g5r_product_component_ids()
{
    const g5r_ProductSpecState& state = g5r_product_spec_state();
    // The pointer leads to the shared list itself, so a later rebuild or release changes what a
    // holder sees.
    return state.haveComponentIds ? &state.componentIds : nullptr;
}

void g5r_product_component_ids_free()
{
    g5r_ProductSpecState& state = g5r_product_spec_state();
    state.haveComponentIds = false;
    // Swapping with an empty temporary gives the memory back, which clear() need not do.
    std::vector<std::int32_t>().swap(state.componentIds);
}

std::int32_t g5r_asm_root_product_id() { return g5r_product_spec_state().rootProductId; }

void g5r_asm_set_root_product_id(std::int32_t id) { g5r_product_spec_state().rootProductId = id; }

int g5r_classify_product_spec(const g5r_SpecObject* object)
{
    if (object == nullptr) return g5r_kProductKindNone;
    if (const int kind = KindOfLateType(object); kind != g5r_kProductKindNone) return kind;
    if (AliasIsFixTogether(object)) return g5r_kProductKindFixTogether;
    const std::vector<std::int32_t>* ids = g5r_product_component_ids();
    // Membership is the last resort: a listed object whose type row says connector stays 4 and
    // does not become 8. The search is linear in the list.
    if (ids != nullptr && std::find(ids->begin(), ids->end(), object->objectId) != ids->end())
        return g5r_kProductKindProduct;
    return g5r_kProductKindNone;
}

std::int32_t g5r_find_owner_product(const g5r_SpecObject* object)
{
    if (object == nullptr || object->ownerIds.empty()) return -1;
    const std::int32_t id = object->ownerIds.back();
    const g5r_SpecObject* owner = g5r_spec_object_at(id);
    if (owner == nullptr) return -1;
    const int kind = g5r_classify_product_spec(owner);
    // The root is refused, not passed over: an object held directly by it gets -1, so a climb ends
    // below the root.
    if (kind == g5r_kProductKindProduct && id != g5r_asm_root_product_id()) return id;
    if (kind == g5r_kProductKindConnector) return id;
    return -1;
}

std::int32_t g5r_find_constraint_owner(const g5r_SpecObject* object)
{
    return g5r_find_owner_product(object);
}

// The result need not be a product: an owner that is neither a connector nor a product other than
// the root ends the climb where it stands, so a caller that needs a product has to check the kind.
const g5r_SpecObject* g5r_climb_to_product(const g5r_SpecObject* object)
{
    // Owner ids come from the file: a chain may come back on itself.
    std::unordered_set<const g5r_SpecObject*> visited;
    while (object != nullptr && visited.size() < kMaxClimbSteps &&
           g5r_classify_product_spec(object) != g5r_kProductKindProduct &&
           !object->ownerIds.empty()) {
        visited.insert(object);
        const g5r_SpecObject* owner = g5r_spec_object_at(g5r_find_owner_product(object));
        // If connectors A and B own each other, a climb from A moves to B, finds A already visited
        // and answers B.
        if (owner == nullptr || visited.count(owner) != 0) break;
        object = owner;
    }
    return object;
}

Kit_StatusValue g5r_product_read_components_block()
{
    G5r_SpecReader* const remembered = g5r_spec_state().current;
    if (g5r_spec_select_main_reader(2) != 0 && g5r_spec_select_main_reader(0) != 0) {
        g5r_spec_state().current = remembered;
        return -1;
    }
    g5r_ProductSpecState& state = g5r_product_spec_state();
    // Cleared only once a main reader is selected, so the early return above keeps the previous
    // list. From here the list counts as present, even if it ends up empty.
    state.componentIds.clear();
    state.haveComponentIds = true;
    // Without a constraints container the main reader stays current.
    g5r_spec_select_stream5_reader();
    Kit_StatusValue status = 0;
    std::int32_t first = -1;
    std::int32_t second = -1;
    g5r_spec_first_object_id(0, first);
    if (first >= 0) g5r_spec_first_object_id(first, second);
    if (first < 0 || second < 0) {
        status = -1;
    } else if (const g5r_SpecObject* root = g5r_spec_object_at(second)) {
        // The root is added by hand because the link walk lists targets, not its starting object:
        // root 5 linking to 7 and 9 gives 5, 7, 9.
        state.componentIds.push_back(second);
        const std::vector<std::int32_t> reached = g5r_collect_component_ids(root);
        state.componentIds.insert(state.componentIds.end(), reached.begin(), reached.end());
    }
    g5r_spec_state().current = remembered;
    return status;
}

std::vector<std::int32_t> g5r_collect_component_ids(const g5r_SpecObject* object)
{
    std::vector<std::int32_t> ids;
    if (object == nullptr) return ids;
    // Depth first without recursion: each frame is an object and the next of
    // its "_Component" values; the objects on the stack are the path, so a
    // link back to one of them is listed and not followed.
    struct Frame {
        const g5r_SpecObject* object;
        const g5r_SpecAttribute* components;
        std::size_t next;
    };
    const auto componentsOf = [](const g5r_SpecObject* o) {
        g5r_SpecAttribute* attribute = nullptr;
        g5r_spec_find_attribute(o, "_Component", attribute);
        return static_cast<const g5r_SpecAttribute*>(attribute);
    };
    std::vector<Frame> path{{object, componentsOf(object), 0}};
    bool cutLoop = false;
    bool cutDepth = false;
    while (!path.empty()) {
        Frame& top = path.back();
        if (top.components == nullptr || top.next >= top.components->values.size()) {
            path.pop_back();
            continue;
        }
        // Advancing the counter before anything is pushed lets this frame resume at its following
        // value. The push below may move the frames, so top must not be used after it.
        const g5r_SpecValue& value = top.components->values[top.next++];
        if (value.kind != g5r_kValueObjectLink || value.object == nullptr) continue;
        if (ids.size() >= kMaxComponentIds) {
            ReportComponents(object->objectId,
                             "component list cut at " + std::to_string(kMaxComponentIds) + " ids");
            break;
        }
        const g5r_SpecObject* target = value.object;
        ids.push_back(target->objectId);
        // Only the current path is checked, not the whole list: if A links to B twice and B links
        // to C, the result is B, C, B, C. The length limit bounds this repeated expansion.
        const bool onPath = std::any_of(path.begin(), path.end(),
                                        [&](const Frame& f) { return f.object == target; });
        if (onPath) {
            cutLoop = true;
        } else if (path.size() >= kMaxComponentDepth) {
            // The start object takes one of the 64 frames, so targets at the 64th level are still
            // listed but their own links are not opened.
            cutDepth = true;
        } else {
            path.push_back({target, componentsOf(target), 0});
        }
    }
    // The flags give one warning of each sort per walk, however many links were cut.
    if (cutLoop)
        ReportComponents(object->objectId, "a \"_Component\" link loops back; not followed");
    if (cutDepth)
        ReportComponents(object->objectId, "components nested deeper than " +
                                               std::to_string(kMaxComponentDepth) +
                                               " levels; not followed");
    return ids;
}
