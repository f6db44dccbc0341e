/*
 * Keeps a tree of document nodes as a flat list of tree items and carries the item selection over
 * to the host's entities. SetTree marks the nodes with what their subtrees hold, Refill turns the
 * marked nodes into items, and walkers step through the items to reach nodes and entity ids. An
 * item is known by its index in items_; its data is an index into table_, or -1 where it gives
 * access to no node. Refill and HideNode renumber the items, so an index must not be kept across
 * them. Menu ids hold for the last BuildPopupMenu.
 */
#include "plugin/ui/catia_tree_ctrl.h"

#include <sys/stat.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>

#include "platform/host/host_app.h"
#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "platform/ui/ui_service.h"
#include "plugin/shell/mc_messages.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_file.h"
#include "plugin/ui/catia_tree_group_dialogs.h"

namespace {

// The selection bit the host shows as selected.
constexpr std::uint16_t kSelectedBit = 4;

// Both bits count: a status of 1 is shown, while 0 and 257 (256 + 1) are not.
bool IsShownEntity(const ent& e) { return (e.status & 1) != 0 && (e.status & 256) == 0; }

// Display flags of the node and its subtree (marks set on every node).
int ComputeFlags(CCat5TreeItem& node)
{
    int flags = node.parameters.empty() ? 0 : CatiaTreeCtrl::kHasParameters;
    for (const std::int32_t id : node.geometry_ids) {
        db_list_ent_type* found = mc_FindEntityById(id, true);
        if (found == nullptr) continue;
        ent e{};
        fill_in_ent(&e, found);
        if (IsShownEntity(e)) {
            // One shown entity is enough for IsShown under either setting, so the remaining ids
            // need no lookup.
            flags |= CatiaTreeCtrl::kHasShownEntity;
            break;
        }
        flags |= CatiaTreeCtrl::kHasHiddenEntity;
    }
    // The tree read from a document is no deeper than kMaxTreeDepth.
    for (const auto& child : node.children) {
        // Child flags are merged upwards: a node without entities of its own still carries
        // kHasShownEntity when a grandchild has a shown one.
        if (child) flags |= ComputeFlags(*child);
    }
    node.mark = flags;
    return flags;
}

// Needs the marks of ComputeFlags. As a mark includes the marks below it, a node that fails here
// has no descendant that would pass, which lets AddNode drop the whole branch.
bool IsShown(const CCat5TreeItem& node)
{
    const MainSettings* main = GetMainSettings();
    return (node.mark & CatiaTreeCtrl::kHasShownEntity) != 0 ||
           (main->catia_tree_show_properties != 0 &&
            (node.mark & CatiaTreeCtrl::kHasParameters) != 0) ||
           (main->catia_tree_show_blanked_geom != 0 &&
            (node.mark & CatiaTreeCtrl::kHasHiddenEntity) != 0);
}

// Such a node is displayed on one line: name "Length" with the one parameter ("Length", "20")
// becomes "Length=20" and gets no property lines.
bool IsSingleValue(const CCat5TreeItem& node)
{
    return node.parameters.size() == 1 && node.parameters[0].first == node.name;
}

// Expects bare line feeds: a carriage return already in the text is kept and a second one is added
// before the line feed.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

// Resets the insertion point to the top level and leaves the items alone; Refill clears those
// itself.
void CTreeCtrlUtils::Reset()
{
    parents_.clear();
    current_parent_ = -1;
}

// Items are appended, never inserted in between. Filled parent first, as AddNode does, the list is
// in display order and a subtree is one unbroken run of indices, which HideNode relies on.
int CTreeCtrlUtils::InsertItem(const std::string& text, int data, int image)
{
    TreeCtrlItem item;
    item.text = text;
    item.data = data;
    item.image = image;
    item.parent = current_parent_;
    const int index = static_cast<int>(items_.size());
    if (current_parent_ >= 0) {
        items_[static_cast<std::size_t>(current_parent_)].children.push_back(index);
    }
    items_.push_back(std::move(item));
    return index;
}

// Makes the new item the parent of what is inserted next, until the matching PopItem restores the
// previous parent from the stack.
int CTreeCtrlUtils::PushItem(const std::string& text, int data, int image)
{
    parents_.push_back(current_parent_);
    current_parent_ = InsertItem(text, data, image);
    return current_parent_;
}

void CTreeCtrlUtils::PopItem()
{
    if (parents_.empty()) return;
    current_parent_ = parents_.back();
    parents_.pop_back();
}

// Steps in display order: the first child if there is one, otherwise whatever follows the subtree.
// Collapsed branches are entered as well; -1 means the end or a bad index.
int CTreeCtrlUtils::GetNextItem(int item) const
{
    if (item < 0 || static_cast<std::size_t>(item) >= items_.size()) return -1;
    const TreeCtrlItem& here = items_[static_cast<std::size_t>(item)];
    if (!here.children.empty()) return here.children.front();
    return GetNextAfterSubtree(item);
}

// Looks for the next sibling and climbs while there is none. With root 0 holding 1 and 4, and 1
// holding 2 and 3, item 3 climbs to 1 and gives 4; item 4 climbs to 0 and, with no later root,
// gives -1.
int CTreeCtrlUtils::GetNextAfterSubtree(int item) const
{
    // Every step goes up one level, so the walk ends within the depth.
    while (item >= 0 && static_cast<std::size_t>(item) < items_.size()) {
        const int parent = items_[static_cast<std::size_t>(item)].parent;
        if (parent == -1) {
            for (std::size_t i = static_cast<std::size_t>(item) + 1; i < items_.size(); ++i) {
                if (items_[i].parent == -1) return static_cast<int>(i);
            }
            return -1;
        }
        const std::vector<int>& siblings = items_[static_cast<std::size_t>(parent)].children;
        const auto at = std::find(siblings.begin(), siblings.end(), item);
        if (at != siblings.end() && at + 1 != siblings.end()) return *(at + 1);
        item = parent;
    }
    return -1;
}

// The depth counts the levels opened: 2 opens the item and its children. A negative depth never
// meets the zero test on its way down, so -1 opens everything the predicate admits.
void CTreeCtrlUtils::ExpandToDepth(int item, int depth, const std::function<bool(int)>& predicate)
{
    if (depth == 0 || item < 0 || static_cast<std::size_t>(item) >= items_.size()) return;
    // A refused item stays closed and ends the descent, so nothing below it is opened either.
    if (items_[static_cast<std::size_t>(item)].children.empty() || !predicate(item)) return;
    items_[static_cast<std::size_t>(item)].expanded = true;
    const std::vector<int> children = items_[static_cast<std::size_t>(item)].children;
    for (const int child : children) ExpandToDepth(child, depth - 1, predicate);
}

// The step functions hold a reference to the control's builder, so the control must outlive the
// walker.
CatiaTreeWalker::CatiaTreeWalker(const CatiaTreeCtrl& control, bool selected_only)
    : control_(control),
      selected_only_(selected_only),
      next_item_([&builder = control.Builder()](int item) { return builder.GetNextItem(item); }),
      next_after_subtree_([&builder = control.Builder()](int item) {
          return builder.GetNextAfterSubtree(item);
      })
{
}

// Property lines have no node behind them and are passed over even when they are selected.
bool CatiaTreeWalker::Passes(int item) const
{
    return control_.GetItem(item) != nullptr && (!selected_only_ || control_.IsSelected(item));
}

// The first call yields item 0 without asking Passes, whichever step is used; callers that must
// leave the first root out make one call and drop its result. Once the end is reached, later calls
// keep returning false.
bool CatiaTreeWalker::Step(const std::function<int(int)>& next, int* item, int* data)
{
    if (first_) {
        first_ = false;
        current_ = control_.Items().empty() ? -1 : 0;
    } else if (current_ != -1) {
        // The same step is used to get past rejected items: Next looks inside them, while
        // NextAfterSubtree leaves out their children too.
        current_ = next(current_);
        while (current_ != -1 && !Passes(current_)) current_ = next(current_);
    }
    // The position in the id list belongs to the current item, so it starts over with each step.
    next_id_ = 0;
    if (current_ == -1) return false;
    if (item != nullptr) *item = current_;
    if (data != nullptr) *data = control_.Items()[static_cast<std::size_t>(current_)].data;
    return true;
}

bool CatiaTreeWalker::Next(int* item, int* data) { return Step(next_item_, item, data); }

bool CatiaTreeWalker::NextAfterSubtree(int* item, int* data)
{
    return Step(next_after_subtree_, item, data);
}

// Continues where the last call stopped, first through the ids of the current item and then
// through the items after it. Ids that find no entity are skipped. The id index is rebuilt once
// per walker, before its first lookup.
bool CatiaTreeWalker::NextEntity(db_list_ent_type** entity)
{
    if (!index_rebuilt_) {
        mc_RebuildEntityIdIndex();
        index_rebuilt_ = true;
    }
    for (;;) {
        // The test on Passes is needed here because Step hands out item 0 unchecked: with
        // selected_only, the entities of an unselected root must not come through.
        if (current_ != -1 && !first_ && Passes(current_)) {
            const std::vector<std::int32_t>& ids = control_.GetItem(current_)->geometry_ids;
            while (next_id_ < ids.size()) {
                db_list_ent_type* found = mc_FindEntityById(ids[next_id_++], true);
                if (found != nullptr) {
                    *entity = found;
                    return true;
                }
            }
        }
        if (!Next()) return false;
    }
}

// The record is filled only when the answer is true. It is a copy, so changes to it must be
// written back.
bool CatiaTreeWalker::NextEntityRecord(ent* record)
{
    db_list_ent_type* found = nullptr;
    if (!NextEntity(&found)) return false;
    fill_in_ent(record, found);
    return true;
}

void CatiaTreeCtrl::SetTree(std::shared_ptr<CCat5ConsTree> tree)
{
    // A tree without a root is treated like no tree, so a non-null tree_ has a root to work on
    // here.
    tree_ = tree && tree->root ? std::move(tree) : nullptr;
    if (tree_) {
        // ComputeFlags looks entities up by id, so the index must be current before it runs.
        mc_RebuildEntityIdIndex();
        tree_->root->SetMark(0);
        ComputeFlags(*tree_->root);
    }
    Refill();
}

// Starts from nothing: selection, expansion and focus of the old items are lost. Uses the marks as
// SetTree left them and does not look at the entities again.
void CatiaTreeCtrl::Refill()
{
    table_.clear();
    items_.clear();
    builder_.Reset();
    focused_ = -1;
    clicked_item_ = -1;
    if (!tree_) return;
    AddNode(tree_->root, true);
    // A hidden root, or one with nothing to show under the current settings, leaves no item 0 to
    // expand.
    if (items_.empty()) return;
    const auto node_item = [this](int item) {
        return items_[static_cast<std::size_t>(item)].data != -1;
    };
    // A part opens with two levels, the root and its children; other documents open fully. Items
    // with data -1, such as "Properties", stay closed.
    builder_.ExpandToDepth(0, tree_->doc_type == CCat5ConsTree::kPart ? 2 : -1, node_item);
}

// Adds the node and then its children, parent first. The early returns come before the push, so
// pushes and pops stay balanced.
void CatiaTreeCtrl::AddNode(const std::shared_ptr<CCat5TreeItem>& node, bool root)
{
    if (!node || node->hidden) return;
    std::string text = node->name;
    const bool single = IsSingleValue(*node);
    if (single) text += "=" + node->parameters[0].second;
    // A node with several parameters, or one under another name, and no children. Its item gets
    // data -1, so GetItem gives no node for it.
    const bool leaf = !single && !node->parameters.empty() && node->children.empty();
    const int image = root     ? kImageRoot
                      : leaf   ? kImageLeafWithParameters
                      : single ? kImageSingleValue
                      : (node->mark & kHasShownEntity) != 0 ? kImageVisibleGeometry
                                                            : kImageNoVisibleGeometry;
    if (!IsShown(*node)) return;
    // The index is taken before the node is appended, so it points at the entry made on the next
    // line.
    const int data = leaf ? -1 : static_cast<int>(table_.size());
    table_.push_back(node);
    builder_.PushItem(text, data, image);
    if (GetMainSettings()->catia_tree_show_properties != 0 && !node->parameters.empty() &&
        !single) {
        // Where there are children too, the parameters go into a "Properties" branch to keep them
        // apart; a leaf takes them directly.
        if (!leaf) builder_.PushItem("Properties", -1, kImageLeafWithParameters);
        for (const auto& [name, value] : node->parameters) {
            builder_.InsertItem(name + " = " + value, -1, kImageSingleValue);
        }
        if (!leaf) builder_.PopItem();
    }
    for (const auto& child : node->children) AddNode(child, false);
    builder_.PopItem();
}

// Gives null for an index out of range and for an item with data -1, so callers test the result
// before using it. The data survives HideNode, which removes items but not table entries.
std::shared_ptr<CCat5TreeItem> CatiaTreeCtrl::GetItem(int item) const
{
    if (item < 0 || static_cast<std::size_t>(item) >= items_.size()) return nullptr;
    const int data = items_[static_cast<std::size_t>(item)].data;
    if (data < 0 || static_cast<std::size_t>(data) >= table_.size()) return nullptr;
    return table_[static_cast<std::size_t>(data)];
}

bool CatiaTreeCtrl::IsSelected(int item) const
{
    return item >= 0 && static_cast<std::size_t>(item) < items_.size() &&
           items_[static_cast<std::size_t>(item)].selected;
}

// Unlike IsSelected this does not check the index; the caller must.
void CatiaTreeCtrl::SetSelected(int item, bool selected)
{
    items_[static_cast<std::size_t>(item)].selected = selected;
}

// The index must be valid. Without recursive only the direct children change; with it the whole
// subtree takes the same state.
bool CatiaTreeCtrl::SelectChildren(int item, bool select, bool recursive)
{
    bool had_focus = false;
    for (const int child : items_[static_cast<std::size_t>(item)].children) {
        if (items_[static_cast<std::size_t>(child)].selected != select) SetSelected(child, select);
        had_focus = had_focus || child == focused_;
        if (recursive) SelectChildren(child, select, true);
    }
    return had_focus;
}

// A plain click leaves this item as the selected one before its subtree is added; with add the
// item is toggled and the others keep their state.
void CatiaTreeCtrl::ClickItem(int item, bool add)
{
    if (item < 0 || static_cast<std::size_t>(item) >= items_.size()) return;
    // Every item but the clicked one, collapsed branches included.
    if (!add) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (static_cast<int>(i) != item) items_[i].selected = false;
        }
    }
    SetSelected(item, add ? !items_[static_cast<std::size_t>(item)].selected : true);
    focused_ = item;
    // Must come before ApplySelection, so that the entities of the items below a selected one are
    // included.
    PropagateSelection();
    ApplySelection();
}

void CatiaTreeCtrl::ClearSelection()
{
    for (TreeCtrlItem& item : items_) item.selected = false;
    ApplySelection();
}

// Collapsing can change the selection: a selected child under an unselected parent is deselected
// when the parent closes, and its entities follow.
void CatiaTreeCtrl::Expand(int item, bool expand)
{
    if (item < 0 || static_cast<std::size_t>(item) >= items_.size()) return;
    if (items_[static_cast<std::size_t>(item)].children.empty()) return;
    items_[static_cast<std::size_t>(item)].expanded = expand;
    PropagateSelection();
    ApplySelection();
}

// Makes the state of the items below agree with what is visible. A selected item selects its whole
// subtree, an open unselected one is entered, and a collapsed unselected one clears its subtree.
// Selecting the first root therefore does not spread to its children.
void CatiaTreeCtrl::PropagateSelection()
{
    // The first root item is not treated.
    CatiaTreeWalker walker(*this, false);
    if (!walker.Next()) return;
    int item = -1;
    bool more = walker.Next(&item);
    while (more) {
        const TreeCtrlItem& shown = items_[static_cast<std::size_t>(item)];
        if (shown.selected) {
            SelectChildren(item, true, true);
            more = walker.NextAfterSubtree(&item);
        } else if (shown.expanded || shown.children.empty()) {
            more = walker.Next(&item);
        } else {
            SelectChildren(item, false, true);
            more = walker.NextAfterSubtree(&item);
        }
    }
}

// Does not rebuild the id index, so the caller does that first. Ids without an entity are left
// out, and the result can be shorter than the node's list.
std::vector<db_list_ent_type*> CatiaTreeCtrl::ItemEntities(int item) const
{
    std::vector<db_list_ent_type*> entities;
    const std::shared_ptr<CCat5TreeItem> node = GetItem(item);
    if (!node) return entities;
    for (const std::int32_t id : node->geometry_ids) {
        if (db_list_ent_type* found = mc_FindEntityById(id, true)) entities.push_back(found);
    }
    return entities;
}

// Replaces the host state instead of adding to it. In selection mode the old selection is cleared
// and the selected items' entities are marked; otherwise the screen visibility follows the items.
void CatiaTreeCtrl::ApplySelection()
{
    if (!tree_) return;
    CatiaTreeWalker selected(*this, true);
    if (mode_ == kSelectionMode) {
        mc_ClearSelection();
        for (ent e{}; selected.NextEntityRecord(&e);) {
            // The bit is set in the local record; rewriting the record is what brings it to the
            // host.
            sel_bit_turn_on(&e, kSelectedBit);
            rewrite_ent(&e, 0);
        }
    } else {
        CEntityCursor all(1, ALL_ENTITY_KINDS);
        // Hiding comes first: in the other order the entities just shown would vanish again.
        for (ent e{}; all.Next(&e);) mc_ChangeEntityScreenVisibility(&e, false);
        for (ent e{}; selected.NextEntityRecord(&e);) mc_ChangeEntityScreenVisibility(&e, true);
    }
    repaint_graphics();
}

void CatiaTreeCtrl::SetSyncMode(int mode)
{
    if (mode == mode_) return;
    // Set before anything is applied, since ApplySelection reads it to choose what to do.
    mode_ = mode;
    if (mode == kSelectionMode) {
        // The other mode hides what is not selected, so its hidden entities are turned on again
        // when it is left.
        CEntityCursor all(1, ALL_ENTITY_KINDS);
        for (ent e{}; all.Next(&e);) mc_ChangeEntityScreenVisibility(&e, true);
        return;
    }
    mc_ClearSelection();
    ApplySelection();
}

// Works in the opposite direction to ApplySelection and does not call it: only item flags and
// focus change. Entities are compared by pointer, so the list must hold the host's own list
// entries.
void CatiaTreeCtrl::SelectFromEntities(const std::vector<db_list_ent_type*>& entities)
{
    mc_RebuildEntityIdIndex();
    // Deselect the visible items: those inside collapsed branches keep theirs.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        bool visible = true;
        for (int up = items_[i].parent; up != -1; up = items_[static_cast<std::size_t>(up)].parent) {
            visible = visible && items_[static_cast<std::size_t>(up)].expanded;
        }
        if (visible) items_[i].selected = false;
    }
    if (!tree_) return;
    CatiaTreeWalker walker(*this, false);
    for (int item = -1; walker.Next(&item);) {
        // One matching entity selects the item. With several matching items the focus ends on the
        // last one.
        for (db_list_ent_type* found : ItemEntities(item)) {
            if (std::find(entities.begin(), entities.end(), found) == entities.end()) continue;
            items_[static_cast<std::size_t>(item)].selected = true;
            focused_ = item;
            break;
        }
    }
}

// Empty for an item without a node. The XML declaration is left out and the node is wrapped in a
// Root element.
std::string CatiaTreeCtrl::NodeXml(int item) const
{
    const std::shared_ptr<CCat5TreeItem> node = GetItem(item);
    if (!node) return {};
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Root");
    root.append_attribute("version") = "1.1";
    node->WriteXml(root);
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default | pugi::format_no_declaration);
    return out.str();
}

std::string CatiaTreeCtrl::NodePositions(int item) const
{
    const std::shared_ptr<CCat5TreeItem> node = GetItem(item);
    if (!node) return {};
    mc_RebuildEntityIdIndex();
    std::ostringstream out;
    // The classic locale keeps the decimal point and adds no digit grouping: at this precision
    // 1234.5 is written as 1234.5000.
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed);
    out.precision(4);
    node->DumpPositions(out);
    return WithCrLf(out.str());
}

bool CatiaTreeCtrl::ExportProperties(int item, const std::string& path, std::string* why) const
{
    const auto refuse = [why](int error) {
        // Some failures set no errno; without the fallback to EIO the reason would be the text for
        // no error.
        if (why != nullptr) *why = std::strerror(error != 0 ? error : EIO);
        return false;
    };
    const std::shared_ptr<CCat5TreeItem> node = GetItem(item);
    if (!node) {
        if (why != nullptr) *why = "no such node";
        return false;
    }
    std::ostringstream text;
    text << "Node Name;Property Value\n";
    node->DumpText(text, "");
    const std::string bytes = WithCrLf(text.str());
    // A write the system refuses shows only when the buffer goes out (a
    // full disk at the close): every step is checked. A file this export
    // made and could not fill goes again.
    struct stat before {};
    // lstat looks at the path itself, so a symbolic link counts as existing even when its target
    // is missing, and it is not removed after a failure.
    const bool existed = lstat(path.c_str(), &before) == 0;
    // Cleared so that a code left by an earlier call is not reported as the reason.
    errno = 0;
    // Binary mode, because the line ends are already CR LF and must not be translated again.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return refuse(errno);
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    // Saved before fclose, which runs even after a failed write and may change errno. The close's
    // own code is used only if the write had succeeded.
    int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (closed && written) return true;
    if (written) error = errno;
    if (!existed) std::remove(path.c_str());
    return refuse(error);
}

// The hidden flag is saved with the tree, and the items are then cut out in place, so the rest
// keep their selection and expansion. A node from GetItem implies a tree, as Refill empties the
// table without one.
void CatiaTreeCtrl::HideNode(int item)
{
    const std::shared_ptr<CCat5TreeItem> node = GetItem(item);
    if (!node) return;
    node->hidden = true;
    tree_->SaveToFile();
    // The item goes with its subtree; the table keeps the node.
    int end = builder_.GetNextAfterSubtree(item);
    // No following item means that the subtree runs to the end of the list.
    if (end == -1) end = static_cast<int>(items_.size());
    const int count = end - item;
    const int parent = items_[static_cast<std::size_t>(item)].parent;
    if (parent != -1) {
        // Unlinked before the erase, since afterwards the same index would name a different item.
        auto& siblings = items_[static_cast<std::size_t>(parent)].children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
    }
    items_.erase(items_.begin() + item, items_.begin() + end);
    // Closes the gap in stored indices. Hiding item 1 with its child 2 gives end 3 and count 2: 3
    // becomes 1, 5 becomes 3, while 0 and the -1 of a root stay.
    const auto moved = [&](int index) { return index >= end ? index - count : index; };
    for (TreeCtrlItem& shown : items_) {
        shown.parent = moved(shown.parent);
        for (int& child : shown.children) child = moved(child);
    }
    // Focus inside the removed run is dropped; elsewhere it moves with its item.
    focused_ = focused_ >= item && focused_ < end ? -1 : moved(focused_);
}

// Hidden nodes have no items to turn on again, so the list is refilled, which also resets
// selection and expansion.
void CatiaTreeCtrl::ShowHiddenNodes()
{
    if (!tree_) return;
    tree_->root->SetHidden(false);
    tree_->SaveToFile();
    Refill();
}

// Takes a reference into the main settings, so the new value is in place before the file is saved
// and before Refill reads it.
void CatiaTreeCtrl::ToggleSetting(std::int32_t& shown)
{
    shown = shown != 0 ? 0 : 1;
    SaveSettingsFile();
    Refill();
}

void CatiaTreeCtrl::ToggleShowProperties()
{
    ToggleSetting(GetMainSettings()->catia_tree_show_properties);
}

void CatiaTreeCtrl::ToggleShowBlankedGeometry()
{
    ToggleSetting(GetMainSettings()->catia_tree_show_blanked_geom);
}

// Collects node ids, not item indices, so a group stays usable after a refill. The group has no
// name yet; the caller sets it.
std::shared_ptr<CCat5TreeGroup> CatiaTreeCtrl::SelectedGroup() const
{
    auto group = std::make_shared<CCat5TreeGroup>();
    CatiaTreeWalker walker(*this, true);
    walker.Next();  // the first root item is no member
    // The walker passes only items with a node, so GetItem cannot give null here.
    for (int item = -1; walker.Next(&item);) group->ids.push_back(GetItem(item)->id);
    return group;
}

// The tree is saved whatever SetGroup answers, and that answer is returned.
bool CatiaTreeCtrl::NewGroup(const std::string& name)
{
    if (!tree_ || name.empty()) return false;
    std::shared_ptr<CCat5TreeGroup> group = SelectedGroup();
    group->name = name;
    const bool made = tree_->SetGroup(group);
    tree_->SaveToFile();
    return made;
}

// SetGroup receives no index: the old name is what ties the new member list to the group.
bool CatiaTreeCtrl::ReplaceGroup(int index)
{
    if (!tree_) return false;
    const std::shared_ptr<CCat5TreeGroup> old = tree_->GetGroup(index);
    if (!old) return false;
    std::shared_ptr<CCat5TreeGroup> group = SelectedGroup();
    group->name = old->name;
    const bool made = tree_->SetGroup(group);
    tree_->SaveToFile();
    return made;
}

// Sets and clears the flag by id, also inside collapsed branches. The selection is not propagated,
// so exactly the listed nodes are selected, without their subtrees.
bool CatiaTreeCtrl::SelectGroup(int index)
{
    if (!tree_) return false;
    const std::shared_ptr<CCat5TreeGroup> group = tree_->GetGroup(index);
    if (!group) return false;
    CatiaTreeWalker walker(*this, false);
    for (int item = -1; walker.Next(&item);) {
        const std::shared_ptr<CCat5TreeItem> node = GetItem(item);
        if (!node) continue;
        items_[static_cast<std::size_t>(item)].selected =
            std::find(group->ids.begin(), group->ids.end(), node->id) != group->ids.end();
    }
    ApplySelection();
    return true;
}

namespace {

constexpr const char* kMenuSection = "cat_rw5";

// Each value serves as the message number of the menu text and as the case in OnMenuCommand. The
// ids in the menu itself are separate, running numbers.
enum MenuMessage {
    kCopyXml = 23120,
    kExportProperties = 23121,
    kCopyPositions = 23122,
    kDisplayMenu = 23130,
    kShowProperties = 23131,
    kShowBlanked = 23132,
    kHideNode = 23133,
    kShowHidden = 23134,
    kGroupsMenu = 23140,
    kNewGroup = 23141,
    kEditGroups = 23142,
    kReplaceGroupMenu = 23143,
    kSelectGroupMenu = 23144,
};

}  // namespace

// Numbers the entries without gaps: commands, then groups to replace, then groups to select. On a
// node with two groups there are 9 commands, so replace_first_ is kFirstMenuCommand + 9,
// select_first_ + 11 and groups_end_ + 13.
std::vector<TreeMenuEntry> CatiaTreeCtrl::BuildPopupMenu(int item)
{
    std::vector<TreeMenuEntry> menu;
    menu_commands_.clear();
    replace_first_ = select_first_ = groups_end_ = 0;
    if (item < 0 || static_cast<std::size_t>(item) >= items_.size()) {
        clicked_item_ = -1;
        return menu;
    }
    clicked_item_ = item;
    int next_id = kFirstMenuCommand;
    const auto command = [&](int message, int depth, bool checked = false) {
        // OnMenuCommand finds the message by the id's distance from kFirstMenuCommand, so every
        // command must be added before the group lists take ids.
        menu_commands_.push_back(message);
        menu.push_back({next_id++, message, mc_GetMsg(kMenuSection, message), depth, checked});
    };
    const auto submenu = [&](int message, int depth) {
        // Submenu titles carry id 0 and use up no number.
        menu.push_back({0, message, mc_GetMsg(kMenuSection, message), depth, false});
    };
    const MainSettings* main = GetMainSettings();
    if (GetItem(item)) {
        command(kCopyXml, 0);
        command(kCopyPositions, 0);
        command(kExportProperties, 0);
        command(kHideNode, 0);
    }
    command(kShowHidden, 0);
    submenu(kDisplayMenu, 0);
    command(kShowProperties, 1, main->catia_tree_show_properties != 0);
    command(kShowBlanked, 1, main->catia_tree_show_blanked_geom != 0);
    submenu(kGroupsMenu, 0);
    command(kNewGroup, 1);
    command(kEditGroups, 1);
    const std::size_t groups = tree_ ? tree_->groups.size() : 0;
    const auto group_list = [&](int message) {
        submenu(message, 1);
        const int first = next_id;
        for (std::size_t g = 0; g < groups; ++g) {
            const std::shared_ptr<CCat5TreeGroup>& group = tree_->groups[g];
            // A null group still takes an id, which keeps the entry number equal to the index in
            // tree_->groups.
            menu.push_back({next_id++, 0, group ? group->name : std::string(), 2, false});
        }
        return first;
    };
    replace_first_ = group_list(kReplaceGroupMenu);
    select_first_ = group_list(kSelectGroupMenu);
    groups_end_ = next_id;
    return menu;
}

// The ranges are tested from the highest start down, so each test needs just one bound. A group id
// is turned back into an index, so the groups must not change between building the menu and the
// command.
bool CatiaTreeCtrl::OnMenuCommand(int id)
{
    if (id < kFirstMenuCommand || id >= groups_end_) return false;
    if (id >= select_first_) return SelectGroup(id - select_first_);
    if (id >= replace_first_) {
        ReplaceGroup(id - replace_first_);
        return true;
    }
    const std::size_t index = static_cast<std::size_t>(id - kFirstMenuCommand);
    if (index >= menu_commands_.size()) return false;
    const int message = menu_commands_[index];
    const std::shared_ptr<rivu::ui::Service> ui = rivu::ui::CurrentService();
    switch (message) {
    case kCopyXml:
        ui->SetClipboardText(NodeXml(clicked_item_));
        break;
    case kCopyPositions:
        ui->SetClipboardText(NodePositions(clicked_item_));
        break;
    case kExportProperties:
        ExportPropertiesAsked(clicked_item_);
        break;
    case kHideNode:
        HideNode(clicked_item_);
        // After the removal this index would name the item that moved up, and a repeated command
        // would hit the wrong node.
        clicked_item_ = -1;
        break;
    case kShowHidden:
        ShowHiddenNodes();
        break;
    case kShowProperties:
        ToggleShowProperties();
        break;
    case kShowBlanked:
        ToggleShowBlankedGeometry();
        break;
    case kNewGroup: {
        CDlgCatiaTreeNewGroup ask("", "");
        // Cancelling or an empty name makes no group, yet the command still counts as handled.
        if (ask.DoModal() == rivu::ui::IDOK && !ask.Name().empty()) NewGroup(ask.Name());
        break;
    }
    case kEditGroups:
        if (tree_) {
            CDlgCatiaTreeGroupEdit edit(tree_);
            edit.DoModal();
        }
        break;
    default:
        return false;
    }
    return true;
}

// Joins the configured read folder and the file part of the current drawing's name: "C:\cat" and
// "part1" give "C:\cat\part1.csv". The separator is added only if the folder does not end in one.
std::string CatiaTreeCtrl::ProposedExportName()
{
    std::string name = GetMainSettings()->read_file_path;
    if (name.empty() || (name.back() != '\\' && name.back() != '/')) name += '\\';
    char folder[260] = {};
    char file[260] = {};
    char extension[260] = {};
    reduce_filename(host_state().geo_filename, folder, file, extension);
    return name + file + ".csv";
}

// Without a path from the dialog nothing is exported.
void CatiaTreeCtrl::ExportPropertiesAsked(int item) const
{
    rivu::ui::FileDialogRequest request;
    request.initial_name = ProposedExportName();
    request.default_extension = "csv";
    request.filters = {{"*.csv", "*.csv"}};
    const std::optional<std::string> path = rivu::ui::CurrentService()->SaveFile(request);
    // A file that cannot be created is not written, silently.
    if (path) ExportProperties(item, *path);
}
