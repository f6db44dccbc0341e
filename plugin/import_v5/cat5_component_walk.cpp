/*
 * Walks a document's component tree depth first, passing each hook the current state of one
 * recursion: composed placement, count of hidden levels, and which prototypes were met. One set of
 * hooks counts parts by name. The other runs each prototype it does not skip through a fixed
 * cycle: prepare shared import state and level, read, import the nodes, then report and hang an
 * item in the tree. That cycle leans on the global import and log state, which is renewed per
 * prototype, so preparation and the closing step must stay paired. An assembly shows its tree at
 * the end of the walk, a single document as soon as it is imported.
 */
#include "plugin/import_v5/cat5_component_walk.h"

#include <strings.h>

#include "kit/base/kit_info.h"
#include "kit/base/kit_status_names.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_metadata.h"
#include "kit/model/kit_node.h"
#include "kit/v5/g5r_file_kind.h"
#include "kit/v5/g5r_tessellation_file.h"
#include "platform/host/host_levels.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/import_v5/cat5_node_walk.h"
#include "plugin/import_v5/cat5_text.h"
#include "plugin/shell/catia_tree_page.h"
#include "plugin/shell/import_logs.h"
#include "plugin/shell/settings.h"

namespace {

// Cuts after the last separator of either style, so "C:\a/b.CATPart" gives "b.CATPart"; a path
// without one comes back whole.
std::string FileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ShowTree(const std::shared_ptr<CCat5ConsTree>& tree)
{
    // Texts are made valid first, because both the saved file and the XML for the page are written
    // from this same tree.
    if (tree->root) cat5_MakeTreeTextValid(*tree->root);
    tree->SaveToFile();
    cat_FillCatiaTreePage(std::make_shared<const std::string>(tree->WriteXml()));
}

// A part that brought nothing while its tree shows bodies did not come as
// CATIA shows it: named with the bodies and why, never an empty success.
void NoteShownBodiesNotImported(const Kit_SmartPtr<Kit_Component>& component,
                                const Kit_SmartPtr<Kit_Node>& root)
{
    // One imported entity is enough to stay silent; the bodies are searched only when the part's
    // own log shows nothing brought. Needs that log filled by the import and not yet reset for the
    // next part.
    if (cat5_BroughtAny(cat5_log_state().part)) return;
    const std::vector<Cat5ShownBody> bodies = cat5_ShownBodies(root);
    // Bodies the walk left were read just now: what their reading met goes
    // to the log, though none of it was to come.
    cat5_LogReaderReports(false);
    if (bodies.empty()) return;
    cat5_NoteShownBodiesNotImported(cat5_Text(component->GetName()),
                                    static_cast<int>(bodies.size()), cat5_ShownBodiesText(bodies));
}

}  // namespace

std::string cat5_FormatFileTitle(const std::string& path, const char* release)
{
    const std::string name = FileName(path);
    if (release == nullptr) return name;
    return name + " - [R" + release + "]";
}

// Compares everything from the last dot, ignoring case: "x.catpart" matches, "x.CATPart.bak" does
// not, and a dot in a folder name does no harm since the rest of the path follows it.
bool cat5_IsCATPartComponent(const Kit_SmartPtr<Kit_Component>& component)
{
    const std::string path = cat5_Text(component->GetFullPathName());
    const std::size_t dot = path.rfind('.');
    return dot != std::string::npos && strcasecmp(path.c_str() + dot, ".CATPart") == 0;
}

bool cat5_IsTessellatedComponent(const Kit_SmartPtr<Kit_Component>& component)
{
    return g5r_is_tessellated_kind(
        g5r_file_type_from_name(cat5_Text(component->GetFullPathName())));
}

int Cat5ComponentTreeWalker::Walk(const Kit_SmartPtr<Kit_MainDoc>& document)
{
    // Walk state starts afresh so that one walker can be run again; what a derived class gathers
    // is for its own OnBegin to reset.
    hidden_depth = 0;
    placement = Kit_transfo();
    visited.clear();
    visits_left_ = kMaxComponentVisits;
    cut_ = false;
    Kit_SmartPtr<Kit_Component> root = document ? document->GetRootComponent() : nullptr;
    // Leaves before OnBegin, so without a root neither OnBegin nor OnEnd is called.
    if (!root) return -1003;
    root_path = cat5_Text(root->GetFullPathName());
    // A tessellated document is one document, as a part is.
    is_assembly = !cat5_IsCATPartComponent(root) && !cat5_IsTessellatedComponent(root);
    // The root path and the assembly flag are set by now, and the hooks rely on both.
    OnBegin(root);
    Visit(root, 0);
    OnEnd();
    return 0;
}

void Cat5ComponentTreeWalker::Visit(const Kit_SmartPtr<Kit_Component>& component, int depth)
{
    // The root is depth 0, so a component at depth 64 is still walked and one at 65 is left out.
    // Returning here, before the hidden count changes, keeps that count balanced.
    if (depth > kMaxComponentDepth) {
        cat5_LogError("Cat5ComponentTreeWalker - component tree deeper than %d, %s left out",
                      kMaxComponentDepth, cat5_Text(component->GetName()).c_str());
        return;
    }
    // The budget is shared by the whole walk. Visit 200000 brings it to 0 and is still walked; the
    // next makes it -1, logs once and returns. The child loops below then stop, as they run only
    // while it is not negative.
    if (--visits_left_ < 0) {
        if (!cut_) {
            cut_ = true;
            cat5_LogError(
                "Cat5ComponentTreeWalker - more than %ld components visited "
                "(products listed many times over), %s and the rest left out",
                kMaxComponentVisits, cat5_Text(component->GetName()).c_str());
        }
        return;
    }
    const Kit_SmartPtr<Kit_Info> info = component->GetInfo();
    const int hidden = info && info->GetBlankedStatus() == 1 ? 1 : 0;
    // A count rather than a flag: a hidden component inside a hidden one adds 2 and takes both off
    // again on the way out, so everything below a hidden ancestor sees a nonzero value.
    hidden_depth += hidden;
    const std::string name = cat5_Text(component->GetName());
    const int kind = component->GetKind();
    const int children = component->GetNumChildren();
    switch (kind) {
        case kitComponentInstance: {
            const Kit_transfo saved = placement;
            // The parent's placement stands on the left, so nested instances compound: the
            // prototype sees outer times inner. The saved value is put back before the next
            // sibling is visited.
            placement = saved * component->GetTransfo();
            OnInstance(component);
            OnChildrenBegin(name, 0);
            if (Kit_SmartPtr<Kit_Component> prototype = component->GetChild(0)) {
                Visit(prototype, depth + 1);
            }
            OnChildrenEnd(name, 0);
            placement = saved;
            break;
        }
        case kitComponentPrototype: {
            // A repeated prototype is only marked as seen; its hook and its children still run,
            // since each instance has a placement of its own.
            const bool seen = !visited.insert(component->GetId()).second;
            // The hook comes before the children begin, because the importer adds its tree item
            // there and then descends into that item.
            if (OnPrototype(component, seen) && children > 0) {
                OnChildrenBegin(name, 1);
                for (int i = 0; i < children && visits_left_ >= 0; ++i) {
                    if (Kit_SmartPtr<Kit_Component> child = component->GetChild(i)) {
                        Visit(child, depth + 1);
                    }
                }
                OnChildrenEnd(name, 1);
            }
            break;
        }
        case kitComponentContainer:
            OnContainer(component);
            OnChildrenBegin(name, 2);
            if (Kit_SmartPtr<Kit_Component> structure = component->GetChild(0)) {
                Visit(structure, depth + 1);
            }
            OnChildrenEnd(name, 2);
            break;
        case 3:
            // Has no hook of its own, only the bracket round its children.
            if (children > 0) {
                OnChildrenBegin(name, 3);
                for (int i = 0; i < children && visits_left_ >= 0; ++i) {
                    if (Kit_SmartPtr<Kit_Component> child = component->GetChild(i)) {
                        Visit(child, depth + 1);
                    }
                }
                OnChildrenEnd(name, 3);
            }
            break;
        default:
            break;
    }
    hidden_depth -= hidden;
}

// Counts one per visit, so a part used by three instances gets 3. Parts are keyed by name, and the
// first path met under a name is the one kept.
bool Cat5ComponentTreeStats::OnPrototype(const Kit_SmartPtr<Kit_Component>& component, bool)
{
    if (cat5_IsCATPartComponent(component)) {
        const std::string name = cat5_Text(component->GetName());
        Cat5PartStats& part = parts[name];
        if (part.count == 0 && part.path.empty()) {
            part.name = name;
            part.path = cat5_Text(component->GetFullPathName());
        }
        ++part.count;
    }
    return true;
}

std::string Cat5ComponentTreeStats::Title() const { return FileName(root_path); }

void Cat5ComponentTreeImporter::SetSelectedParts(const std::vector<std::string>& names)
{
    // An empty list still switches the selection on, and then no CATPart is imported.
    selection_active = true;
    selected = std::set<std::string>(names.begin(), names.end());
}

void Cat5ComponentTreeImporter::OnBegin(const Kit_SmartPtr<Kit_Component>&)
{
    root_not_read.clear();
    parts_done = 0;
    part_levels.clear();
    next_part_level = cat5_Settings().first_part_level;
    tree = std::make_shared<CCat5ConsTree>(CCat5ConsTree::kProduct);
    tree->root = std::make_shared<CCat5TreeItem>();
    tree->root->name = "Root";
    // The stack of open tree items starts with the root, which the tree shares; new items go under
    // its last entry.
    parents = {tree->root};
    instance_name.clear();
}

void Cat5ComponentTreeImporter::OnEnd()
{
    // A single document's tree was already shown when its item was added, so only an assembly is
    // handled here.
    if (is_assembly) {
        ShowTree(tree);
        stored_tree = tree;
    }
}

void Cat5ComponentTreeImporter::OnInstance(const Kit_SmartPtr<Kit_Component>& component)
{
    // Kept for the prototype visited next, which takes it as its tree name and, in an assembly, as
    // its body name.
    instance_name = cat5_Text(component->GetInstanceName());
}

bool Cat5ComponentTreeImporter::OnPrototype(const Kit_SmartPtr<Kit_Component>& component, bool seen)
{
    const bool part = cat5_IsCATPartComponent(component);
    // Products are not subject to the selection, so the walk still reaches the chosen parts below
    // them. A part left out gets no level, log or tree item.
    if (selection_active && part && selected.count(cat5_Text(component->GetName())) == 0)
        return true;
    // Must precede the read: it gives this prototype its own collector, id map, placement and log,
    // which the import and the closing step then use.
    PreparePart(component, seen);
    Kit_SmartPtr<Kit_Node> root;
    Kit_API* api = Kit_API::GetInstance();
    // A linked document the product reader did not find was counted and
    // named then; whatever lies at its place is not it.
    const Kit_SmartPtr<Kit_Info> info = component->GetInfo();
    Kit_Val found;
    Kit_StatusValue found_status = 0;
    // Only a value that is present, readable and equal to 0 skips the read; a component without it
    // is read as usual. The closing step still runs, so the assembly tree keeps an item for the
    // missing document.
    if (info && info->GetValue(Kit_string("V5LinkFound"), found) == 0 &&
        found.GetInt(found_status) == 0 && found_status == 0) {
        cat5_LogReaderReports();
        AddPartTreeItem(component, seen, nullptr);
        return true;
    }
    const Kit_ErrorStatus status =
        api != nullptr ? api->ReadComponent(component, root) : kitErrorNoReader;
    std::shared_ptr<CCat5ConsTree> part_tree;
    // A good status without a root node counts as not read too.
    if (status == kitNoError && root) {
        if (part) {
            Cat5NodeStats stats;
            // A first pass counts the bodies, so the progress range is set before the import
            // starts.
            stats.Walk(root);
            cat5_ProgressLowerRange(stats.body_count);
        }
        const ReadV5Settings& s = cat5_Settings();
        Cat5NodeImporter importer;
        importer.body_name = is_assembly ? instance_name : std::string();
        importer.build_tree = !is_assembly || s.load_part_tree_in_assembly != 0;
        // With separate levels in an assembly the levels are named after the parts, so layer names
        // are not applied.
        importer.layer_names = !(is_assembly && s.load_parts_in_separate_levels != 0);
        importer.Walk(root);
        part_tree = importer.tree;
    } else {
        // Why the reader gave up comes first; its status only when it said
        // nothing.
        std::string reason = cat5_LogReaderReports(false);
        if (reason.empty()) reason = Kit_ErrorStatusReason(status);
        if (status == kitErrorFileNotExist) {
            reason += ": " + cat5_Text(component->GetFullPathName());
        }
        cat5_NoteComponentNotRead(cat5_Text(component->GetName()), static_cast<int>(status),
                                  reason);
        // The document's own file, whichever component stands for it.
        if (cat5_Text(component->GetFullPathName()) == root_path) root_not_read = reason;
    }
    // What the readers passed over in this part goes into its log, before
    // what it means for the part.
    cat5_LogReaderReports();
    if (status == kitNoError && root) NoteShownBodiesNotImported(component, root);
    AddPartTreeItem(component, seen, part_tree);
    Kit_SmartPtr<Kit_Component> ended = component;
    // Comes after the closing step, which still takes the name, release and metadata from the
    // component.
    if (api != nullptr) api->EndComponent(ended);
    return true;
}

void Cat5ComponentTreeImporter::PreparePart(const Kit_SmartPtr<Kit_Component>& component, bool)
{
    Cat5ImportState& state = cat5_import_state();
    const ReadV5Settings& s = cat5_Settings();
    // Hidden at any level above counts, not just the component's own status.
    state.whole_part_hidden = hidden_depth != 0;
    if (cat5_IsCATPartComponent(component)) {
        const std::string release = cat5_Text(component->GetFileRelease());
        cat5_ProgressLowerText(
            cat5_FormatFileTitle(cat5_Text(component->GetFullPathName()), release.c_str()));
    }
    state.part_in_assembly = is_assembly;
    if (is_assembly && s.load_parts_in_separate_levels != 0) {
        // With duplicates sharing levels, the file path decides. If the first level is 10 and the
        // axis level 11, part A gets 10 and part B 12; a second A finds 10 again and the next free
        // level stays 13.
        int level = next_part_level;
        if (s.load_duplicate_in_same_levels != 0) {
            const std::string path = cat5_Text(component->GetFullPathName());
            const auto it = part_levels.find(path);
            if (it == part_levels.end()) {
                part_levels[path] = next_part_level;
            } else {
                level = it->second;
            }
        }
        state.part_level = level;
        // True just for a newly taken level. A reused one is lower than the next free level, so it
        // is neither renamed nor does it use up a number.
        if (level == next_part_level) {
            set_levname(level,
                        cat5_ShownText(cat5_Text(component->GetName()), "the level name").c_str());
            ++next_part_level;
            // Loops because the reserved levels may follow one another: with 11 and 12 both
            // reserved, 11 moves on to 13.
            while (next_part_level == s.axis_level || next_part_level == s.planes_level ||
                   next_part_level == s.features_level) {
                ++next_part_level;
            }
        }
    } else if (state.new_level_mode) {
        set_levname(state.import_level, state.document_name.c_str());
    }
    // New objects rather than emptied ones, so the ids read later for the tree item are this
    // prototype's alone.
    state.collector = std::make_shared<CEntityInfoCollector>();
    state.id_map = std::make_shared<CCatiaIdMap>();
    state.face_references.clear();
    cat5_SetPartPlacement(placement);
    cat5_ResetPartLog();
}

void Cat5ComponentTreeImporter::AddPartTreeItem(const Kit_SmartPtr<Kit_Component>& component, bool,
                                                const std::shared_ptr<CCat5ConsTree>& part_tree)
{
    Cat5LogState& logs = cat5_log_state();
    // Adds the part's counts to the totals before the next preparation resets them; calling this
    // twice for one preparation would count the part twice.
    logs.totals.AddTable(logs.part);
    cat5_WritePartReport(cat5_Text(component->GetFullPathName()),
                         cat5_Text(component->GetFileRelease()), logs.part);
    cat5_EndPartPlacement();
    const bool part = cat5_IsCATPartComponent(component);
    if (part) cat5_ProgressUpperPos(++parts_done);
    // Has to happen before the tree is shown below, or the saved file and the page would lack the
    // properties. They go in front of the other children.
    if (component->GetNumMetaData() > 0 && part_tree && part_tree->root) {
        auto properties = std::make_shared<CCat5TreeItem>();
        properties->name = "Properties";
        properties->type = "properties";
        for (int i = 0; i < component->GetNumMetaData(); ++i) {
            cat5_AddMetaDataToItem(*properties, component->GetMetaData(i));
        }
        part_tree->root->children.insert(part_tree->root->children.begin(), properties);
    }
    if (!is_assembly && part_tree) {
        ShowTree(part_tree);
        stored_tree = part_tree;
    }
    std::shared_ptr<CCat5TreeItem> item;
    if (is_assembly && cat5_Settings().load_part_tree_in_assembly != 0 && part_tree &&
        part_tree->root) {
        // The part's own root becomes the item in the assembly tree, so its whole subtree hangs
        // there and the renaming below applies to it.
        item = part_tree->root;
    } else {
        item = std::make_shared<CCat5TreeItem>();
        item->type = "Prototype";
        // Without a part tree the item carries the collected ids directly.
        item->geometry_ids = cat5_import_state().collector->Ids();
    }
    item->name =
        instance_name.empty() ? std::string(cat5_Text(component->GetName())) : instance_name;
    // Being last in its parent's list is what lets the children's bracket find this item and
    // descend into it.
    if (!parents.empty()) parents.back()->children.push_back(item);
}

void Cat5ComponentTreeImporter::OnChildrenBegin(const std::string&, int kind)
{
    // Instances and containers add no tree level; their contents go under the item already open.
    if (kind != 1 && kind != 3) return;
    if (!parents.empty() && !parents.back()->children.empty()) {
        parents.push_back(parents.back()->children.back());
    } else if (!parents.empty()) {
        parents.push_back(parents.back());  // keeps the pops balanced
    }
}

void Cat5ComponentTreeImporter::OnChildrenEnd(const std::string&, int kind)
{
    // Must test the same kinds as the push, or the stack would drift and later items would land
    // under the wrong parent.
    if ((kind == 1 || kind == 3) && !parents.empty()) parents.pop_back();
}
