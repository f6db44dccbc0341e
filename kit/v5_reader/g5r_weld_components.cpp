// Welds and representations of product components as components of the
// document: a "Weld Link" holding an instance per weld tree (a weld
// prototype over an instance of the part the weld is made of), and one
// instance per file of a component's default representations.
#include <string>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/v5/g5r_file_kind.h"
#include "kit/v5/g5r_tessellation_file.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "kit/v5_reader/g5r_component_attributes.h"
#include "kit/v5_reader/g5r_product_tree.h"

namespace {

// Weld nodes below nodes are followed this deep at most (a child id that
// names an ancestor would otherwise loop).
constexpr int kMaxWeldDepth = 64;
// Bounds the total work where depth alone does not: with two children per node, 64 levels would
// allow about 2^64 nodes.
constexpr std::int32_t kMaxWeldNodes = 4096;
constexpr std::int32_t kKindPart = 2;

void Set(const Kit_Component& component, const char* key, const Kit_Val& value)
{
    // A component without an info record is skipped silently, so callers need not check for one.
    if (component.GetInfo()) component.GetInfo()->SetValue(Kit_string(key), value);
}

void Display(const Kit_Component& component, int hidden, const Kit_RGB& colour)
{
    if (const Kit_SmartPtr<Kit_Info> info = component.GetInfo()) {
        info->SetBlankedStatus(hidden);
        info->SetColorId(kit_color_table_get_id(colour));
    }
}

Kit_string Number(int value) { return Kit_string(std::to_string(value).c_str()); }

// The prototype of a file, or the equal one built before it.
Kit_SmartPtr<Kit_Component> Shared(Kit_SmartPtr<Kit_Component> prototype,
                                   const g5r_PrototypeCache& cache, bool& shared)
{
    // Tells the caller whether the prototype came from the cache; one that did must not be added
    // again.
    shared = false;
    if (!prototype) return prototype;
    Kit_SmartPtr<Kit_Component> known;
    shared = g5r_find_shared_prototype(*prototype, known, cache, 0);
    return shared && known ? known : prototype;
}

// What a representation file's prototype and instance both carry.
struct RepresentationFile {
    // 1 hides the component, 0 shows it.
    int hidden;
    Kit_UUID uuid;
    Kit_string name;
    char isDefault;
    Kit_string absoluteName;

    // Called on the prototype and again on its instance. The second call matters when the
    // prototype was swapped for a shared one, which still carries the values of its first use.
    void Put(const Kit_Component& component) const
    {
        if (const Kit_SmartPtr<Kit_Info> info = component.GetInfo()) {
            info->SetBlankedStatus(hidden);
            info->SetUuid(uuid);
        }
        Set(component, "V5NameManageRep", Kit_Val(name));
        Set(component, "V5DefaultRep", Kit_Val(isDefault));
        Set(component, "V5AbsoluteName", Kit_Val(absoluteName));
    }
};

}  // namespace

void CatiaV5Reader::SetAsmIdCounter(const Kit_string& text, Kit_Component& component)
{
    Set(component, "AsmIdCounter", Kit_Val(text));
}

int CatiaV5Reader::AddWeldComponents(Kit_MainDoc& document, Kit_SmartPtr<Kit_Component>& out,
                                     const Kit_string& name, std::int32_t state,
                                     g5r_PrototypeCache& cache)
{
    const std::int32_t trees = g5r_asm_get_weld_tree_count(name);
    // Without weld trees out is left as the caller passed it.
    if (trees == 0) return 0;
    // Refilled per call and then drawn on by all the trees together, so a large first tree can
    // leave nothing for later ones.
    m_data->weldBudget = kMaxWeldNodes;
    const Kit_string link("Weld Link");
    Kit_SmartPtr<Kit_Component> container =
        document.CreatePrototypeComponent(link, link, g5r_kV5ReaderSlot);
    if (container) out = document.CreateInstanceComponent(container, link, Kit_transfo());
    Kit_string text("");
    // A tree is entered at node id 0. One that yields no weld is skipped, and the others still go
    // in.
    for (std::int32_t k = 0; k < trees; ++k) {
        Kit_SmartPtr<Kit_Component> weld;
        BuildWeldNode(document, weld, text, k, 0, name, state, cache);
        if (weld && container) container->AddChild(weld);
    }
    // The instance was made before it was known whether any weld would come; it is dropped here so
    // that no empty "Weld Link" reaches the caller.
    if (!container || container->GetNumChildren() == 0) out = Kit_SmartPtr<Kit_Component>();
    return 0;
}

// Works from the bottom up: it reads the node, makes the part instance, recurses into the
// children, and only then wraps what it got in a weld prototype. A node with neither part nor
// children is thus known to be empty, and out stays unset for the caller to skip.
void CatiaV5Reader::BuildWeldNode(Kit_MainDoc& document, Kit_SmartPtr<Kit_Component>& out,
                                  Kit_string& text, std::int32_t tree, std::int32_t id,
                                  const Kit_string& name, std::int32_t state,
                                  g5r_PrototypeCache& cache, int depth)
{
    if (depth >= kMaxWeldDepth || m_data->weldBudget <= 0) return;
    // Charged before the node is read, so nodes that end up empty count too and a loop among them
    // still runs out.
    --m_data->weldBudget;
    std::int32_t count = 0;
    Kit_SmartPtr<Kit_Info> record;
    Kit_string material;
    g5r_asm_read_weld_node(name, id, tree, count, record, material);
    // Stands when the node has no record; the weld is then also unnamed and visible.
    Kit_RGB colour(-1, -1, -1, -1);
    Kit_string weldName("");
    int hidden = 0;
    if (record) {
        colour = record->GetColor();
        weldName = record->GetName();
        text = weldName;
        // Hidden if either the component's state or the node's own blanking says so: state 0 with
        // blanking 1 gives 1. Children receive state, not this result, so a node's own blanking is
        // not copied to those below.
        hidden = state != 0 || record->GetBlankedStatus() != 0 ? 1 : 0;
    }
    // The instance of the part the weld is made of.
    Kit_SmartPtr<Kit_Component> part;
    // A material that is not a part file gives no instance, but the welds below the node are still
    // built.
    if (!material.IsNull() && g5r_file_type_from_name(material.c_str()) == kKindPart) {
        Kit_SmartPtr<Kit_Component> prototype =
            document.CreatePrototypeComponent(material, material.FileName(), g5r_kV5ReaderSlot);
        // Written to the new prototype before Shared may replace it, so a prototype from the cache
        // keeps the counter it already has.
        if (prototype) SetAsmIdCounter(Number(id), *prototype);
        bool shared = false;
        prototype = Shared(prototype, cache, shared);
        if (prototype) {
            if (!shared) cache.Add(prototype);
            part = document.CreateInstanceComponent(prototype, weldName, Kit_transfo());
            if (part) Display(*part, hidden, colour);
        }
    }
    // The welds below this one; each hands back its own weld instance.
    std::vector<Kit_SmartPtr<Kit_Component>> below;
    for (std::int32_t j = 0; j < count; ++j) {
        const std::int32_t child = g5r_asm_get_weld_child_id(name, tree, id, j);
        // -1 means there is no such child; the remaining indices are still tried.
        if (child == -1) continue;
        Kit_SmartPtr<Kit_Component> built;
        // A copy, because the call overwrites its text argument with the child's own name.
        Kit_string childText = text;
        BuildWeldNode(document, built, childText, tree, child, name, state, cache, depth + 1);
        if (built) below.push_back(built);
    }
    if (!part && below.empty()) return;
    // The weld prototype, named by the weld, holds the part and the welds
    // below; its counter is the number of those welds.
    const Kit_string path =
        weldName.IsNull() || weldName.c_str()[0] == '\0' ? Kit_string("Weld") : weldName;
    Kit_SmartPtr<Kit_Component> weld =
        document.CreatePrototypeComponent(path, path.FileName(), g5r_kV5ReaderSlot);
    if (!weld) return;
    if (part) weld->AddChild(part);
    for (const Kit_SmartPtr<Kit_Component>& child : below) weld->AddChild(child);
    // The part is not counted: a weld with a part and two welds below has three children and the
    // counter "2".
    SetAsmIdCounter(Number(static_cast<int>(below.size())), *weld);
    // Takes the weld's real name, which may be empty even where the prototype fell back to "Weld".
    out = document.CreateInstanceComponent(weld, weldName, Kit_transfo());
    if (out) Display(*out, hidden, colour);
}

int CatiaV5Reader::ReadRepresentations(Kit_MainDoc& document, Kit_Component& prototype,
                                       const Kit_string& name, std::int32_t state,
                                       g5r_PrototypeCache& cache)
{
    // -1 counts as no state; left as it is, it would hide every representation through the state
    // != 0 test below.
    if (state == -1) state = 0;
    // Counter and text run on across all representations of the component and are not reset
    // between them.
    int counter = 0;
    std::string idText;
    const std::int32_t count = g5r_asm_get_representation_count(name);
    for (std::int32_t r = 0; r < count; ++r) {
        std::vector<std::vector<Kit_string>> files;
        Kit_string repName("");
        char isDefault = 0;
        char activated = 0;
        std::vector<Kit_UUID> uuids;
        g5r_asm_get_representation(name, r, files, repName, isDefault, activated, uuids);
        // Skipped before any file is looked at, so it uses up no number of the counter.
        if (isDefault == 0) continue;
        // Hidden by the component's state or the representation's own
        // activation, never by what an earlier representation computed.
        const int hidden = state != 0 || activated != 1 ? 1 : 0;
        // With no file to stand for it, the representation is recorded on the component's own
        // prototype; a later one without files overwrites these values.
        if (files.empty()) {
            if (const Kit_SmartPtr<Kit_Info> info = prototype.GetInfo())
                info->SetBlankedStatus(hidden);
            Set(prototype, "V5NameManageRep", Kit_Val(repName));
            Set(prototype, "V5DefaultRep", Kit_Val(isDefault));
            Set(prototype, "V5ActivatedRep", Kit_Val(activated));
            continue;
        }
        for (std::size_t j = 0; j < files.size(); ++j) {
            // An entry holds the path first and the absolute name second, and either may be
            // missing. The identifiers are matched by the file's index, with a default one where
            // their list is shorter.
            const Kit_string path = !files[j].empty() ? files[j][0] : Kit_string("");
            const Kit_string absolute = files[j].size() > 1 ? files[j][1] : Kit_string("");
            const Kit_UUID uuid = j < uuids.size() ? uuids[j] : Kit_UUID();
            if (path.IsNull() || path.c_str()[0] == '\0') continue;
            // Named after its file, extension included.
            const Kit_string fileName = path.FileName() + path.FileExtension();
            // The text grows instead of being replaced: the first three files get "0", "01" and
            // "012". Files without a path were skipped above and take no number.
            idText += std::to_string(counter++);
            const std::int32_t kind = g5r_file_type_from_name(path.c_str());
            Kit_SmartPtr<Kit_Component> file;
            // This reader reads tessellated files itself: handing them to
            // the session would start a second document read inside this one.
            if (kind == 1 || kind == 2 || (kind >= 5 && kind <= 9) || kind == 11 ||
                g5r_is_tessellated_kind(kind)) {
                file = document.CreatePrototypeComponent(path, fileName, g5r_kV5ReaderSlot);
                if (file) {
                    Set(*file, "V5IsRoot", Kit_Val(0));
                    m_data->LoadComponentDocument(file);
                }
            } else {
                Kit_SmartPtr<Kit_MainDoc> other;
                if (Kit_API* api = Kit_API::GetInstance()) api->DispatchToReader(path, other, file);
                // When the session delivers no component, a bare prototype still gives the file
                // its place in the tree.
                if (!file)
                    file = document.CreatePrototypeComponent(path, fileName, g5r_kV5ReaderSlot);
            }
            const RepresentationFile values{hidden, uuid, repName, isDefault, absolute};
            if (file) {
                // Done after loading and before Shared, while file is still this file's own
                // prototype.
                SetAsmIdCounter(Kit_string(idText.c_str()), *file);
                values.Put(*file);
            }
            bool shared = false;
            file = Shared(file, cache, shared);
            if (!file) continue;
            // Made from the shared prototype if there is one, so equal files have one prototype
            // and an instance apiece.
            Kit_SmartPtr<Kit_Component> instance =
                document.CreateInstanceComponent(file, fileName, Kit_transfo());
            if (!instance) continue;
            values.Put(*instance);
            Set(*instance, "V5IsRoot", Kit_Val(0));
            m_data->RegisterComponentUuid(instance);
            prototype.AddChild(instance);
            // A prototype without an identifier is not offered for sharing, and one that came from
            // the cache is already there.
            if (!shared && !uuid.IsNull()) cache.Add(file);
        }
    }
    return 0;
}
