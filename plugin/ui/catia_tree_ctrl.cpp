#include "plugin/ui/catia_tree_ctrl.h"

#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/host/host_app.h"
#include "platform/host/host_db.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_file.h"

namespace {

// The selection bit the host shows as selected.
constexpr std::uint16_t kSelectedBit = 4;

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
            flags |= CatiaTreeCtrl::kHasShownEntity;
            break;
        }
        flags |= CatiaTreeCtrl::kHasHiddenEntity;
    }
    // The tree read from a document is no deeper than kMaxTreeDepth.
    for (const auto& child : node.children) {
        if (child) flags |= ComputeFlags(*child);
    }
    node.mark = flags;
    return flags;
}

bool IsShown(const CCat5TreeItem& node)
{
    const MainSettings* main = GetMainSettings();
    return (node.mark & CatiaTreeCtrl::kHasShownEntity) != 0 ||
           (main->catia_tree_show_properties != 0 &&
            (node.mark & CatiaTreeCtrl::kHasParameters) != 0) ||
           (main->catia_tree_show_blanked_geom != 0 &&
            (node.mark & CatiaTreeCtrl::kHasHiddenEntity) != 0);
}

bool IsSingleValue(const CCat5TreeItem& node)
{
    return node.parameters.size() == 1 && node.parameters[0].first == node.name;
}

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

void CatiaTreeCtrl::SetTree(std::shared_ptr<CCat5ConsTree> tree)
{
    tree_ = tree && tree->root ? std::move(tree) : nullptr;
    if (tree_) {
        mc_RebuildEntityIdIndex();
        tree_->root->SetMark(0);
        ComputeFlags(*tree_->root);
    }
    Refill();
}

void CatiaTreeCtrl::Refill()
{
    table_.clear();
    items_.clear();
    parents_.clear();
    current_parent_ = -1;
    focused_ = -1;
    if (!tree_) return;
    AddNode(tree_->root, true);
    if (items_.empty()) return;
    ExpandToDepth(0, tree_->doc_type == CCat5ConsTree::kPart ? 2 : -1);
}

int CatiaTreeCtrl::Insert(const std::string& text, int data, int image)
{
    TreeCtrlItem item;
    item.text = text;
    item.data = data;
    item.image = image;
    item.parent = current_parent_;
    const int index = static_cast<int>(items_.size());
    if (current_parent_ >= 0) items_[static_cast<std::size_t>(current_parent_)].children.push_back(index);
    items_.push_back(std::move(item));
    return index;
}

void CatiaTreeCtrl::AddNode(const std::shared_ptr<CCat5TreeItem>& node, bool root)
{
    if (!node || node->hidden) return;
    std::string text = node->name;
    const bool single = IsSingleValue(*node);
    if (single) text += "=" + node->parameters[0].second;
    const bool leaf = !single && !node->parameters.empty() && node->children.empty();
    const int image = root     ? kImageRoot
                      : leaf   ? kImageLeafWithParameters
                      : single ? kImageSingleValue
                      : (node->mark & kHasShownEntity) != 0 ? kImageVisibleGeometry
                                                            : kImageNoVisibleGeometry;
    if (!IsShown(*node)) return;
    const int data = leaf ? -1 : static_cast<int>(table_.size());
    table_.push_back(node);
    parents_.push_back(current_parent_);
    current_parent_ = Insert(text, data, image);
    if (GetMainSettings()->catia_tree_show_properties != 0 && !node->parameters.empty() &&
        !single) {
        if (!leaf) {
            parents_.push_back(current_parent_);
            current_parent_ = Insert("Properties", -1, kImageLeafWithParameters);
        }
        for (const auto& [name, value] : node->parameters) {
            Insert(name + " = " + value, -1, kImageSingleValue);
        }
        if (!leaf) {
            current_parent_ = parents_.back();
            parents_.pop_back();
        }
    }
    for (const auto& child : node->children) AddNode(child, false);
    current_parent_ = parents_.back();
    parents_.pop_back();
}

void CatiaTreeCtrl::ExpandToDepth(int item, int depth)
{
    if (depth == 0) return;
    TreeCtrlItem& shown = items_[static_cast<std::size_t>(item)];
    if (shown.children.empty() || shown.data == -1) return;
    shown.expanded = true;
    for (const int child : std::vector<int>(shown.children)) ExpandToDepth(child, depth - 1);
}

std::shared_ptr<CCat5TreeItem> CatiaTreeCtrl::GetItem(int item) const
{
    if (item < 0 || static_cast<std::size_t>(item) >= items_.size()) return nullptr;
    const int data = items_[static_cast<std::size_t>(item)].data;
    if (data < 0 || static_cast<std::size_t>(data) >= table_.size()) return nullptr;
    return table_[static_cast<std::size_t>(data)];
}

// Items are held in pre-order, so a subtree is a run of items.
int CatiaTreeCtrl::NextItem(int item) const
{
    return static_cast<std::size_t>(item + 1) < items_.size() ? item + 1 : -1;
}

int CatiaTreeCtrl::NextAfterSubtree(int item) const
{
    int next = item + 1;
    while (static_cast<std::size_t>(next) < items_.size()) {
        int up = items_[static_cast<std::size_t>(next)].parent;
        while (up != -1 && up != item) up = items_[static_cast<std::size_t>(up)].parent;
        if (up != item) return next;
        ++next;
    }
    return -1;
}

void CatiaTreeCtrl::SetSelected(int item, bool selected)
{
    items_[static_cast<std::size_t>(item)].selected = selected;
}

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
    PropagateSelection();
    ApplySelection();
}

void CatiaTreeCtrl::ClearSelection()
{
    for (TreeCtrlItem& item : items_) item.selected = false;
    ApplySelection();
}

void CatiaTreeCtrl::Expand(int item, bool expand)
{
    if (item < 0 || static_cast<std::size_t>(item) >= items_.size()) return;
    if (items_[static_cast<std::size_t>(item)].children.empty()) return;
    items_[static_cast<std::size_t>(item)].expanded = expand;
    PropagateSelection();
    ApplySelection();
}

void CatiaTreeCtrl::PropagateSelection()
{
    const auto passes = [this](int i) { return GetItem(i) != nullptr; };
    int item = items_.empty() ? -1 : NextItem(0);
    while (item != -1 && !passes(item)) item = NextItem(item);
    while (item != -1) {
        const TreeCtrlItem& shown = items_[static_cast<std::size_t>(item)];
        bool after_subtree = true;
        if (shown.selected) {
            SelectChildren(item, true, true);
        } else if (shown.expanded || shown.children.empty()) {
            after_subtree = false;
        } else {
            SelectChildren(item, false, true);
        }
        item = after_subtree ? NextAfterSubtree(item) : NextItem(item);
        while (item != -1 && !passes(item)) {
            item = after_subtree ? NextAfterSubtree(item) : NextItem(item);
        }
    }
}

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

void CatiaTreeCtrl::ApplySelection()
{
    if (!tree_) return;
    mc_RebuildEntityIdIndex();
    std::vector<db_list_ent_type*> chosen;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i].selected) continue;
        for (db_list_ent_type* found : ItemEntities(static_cast<int>(i))) chosen.push_back(found);
    }
    if (mode_ == kSelectionMode) {
        mc_ClearSelection();
        for (db_list_ent_type* found : chosen) {
            ent e{};
            fill_in_ent(&e, found);
            sel_bit_turn_on(&e, kSelectedBit);
            rewrite_ent(&e, 0);
        }
    } else {
        CEntityCursor all(1, ALL_ENTITY_KINDS);
        for (ent e{}; all.Next(&e);) mc_ChangeEntityScreenVisibility(&e, false);
        for (db_list_ent_type* found : chosen) {
            ent e{};
            fill_in_ent(&e, found);
            mc_ChangeEntityScreenVisibility(&e, true);
        }
    }
    repaint_graphics();
}

void CatiaTreeCtrl::SetSyncMode(int mode)
{
    if (mode == mode_) return;
    mode_ = mode;
    if (mode == kSelectionMode) {
        CEntityCursor all(1, ALL_ENTITY_KINDS);
        for (ent e{}; all.Next(&e);) mc_ChangeEntityScreenVisibility(&e, true);
        return;
    }
    mc_ClearSelection();
    ApplySelection();
}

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
    for (std::size_t i = 0; i < items_.size(); ++i) {
        for (db_list_ent_type* found : ItemEntities(static_cast<int>(i))) {
            if (std::find(entities.begin(), entities.end(), found) == entities.end()) continue;
            items_[i].selected = true;
            focused_ = static_cast<int>(i);
            break;
        }
    }
}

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
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed);
    out.precision(4);
    node->DumpPositions(out);
    return WithCrLf(out.str());
}

bool CatiaTreeCtrl::ExportProperties(int item, const std::string& path) const
{
    const std::shared_ptr<CCat5TreeItem> node = GetItem(item);
    if (!node) return false;
    std::ofstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream text;
    text << "Node Name;Property Value\n";
    node->DumpText(text, "");
    file << WithCrLf(text.str());
    return static_cast<bool>(file);
}

void CatiaTreeCtrl::HideNode(int item)
{
    const std::shared_ptr<CCat5TreeItem> node = GetItem(item);
    if (!node) return;
    node->hidden = true;
    tree_->SaveToFile();
    // The item goes with its subtree; the table keeps the node.
    int end = NextAfterSubtree(item);
    if (end == -1) end = static_cast<int>(items_.size());
    const int count = end - item;
    const int parent = items_[static_cast<std::size_t>(item)].parent;
    if (parent != -1) {
        auto& siblings = items_[static_cast<std::size_t>(parent)].children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
    }
    items_.erase(items_.begin() + item, items_.begin() + end);
    const auto moved = [&](int index) { return index >= end ? index - count : index; };
    for (TreeCtrlItem& shown : items_) {
        shown.parent = moved(shown.parent);
        for (int& child : shown.children) child = moved(child);
    }
    focused_ = focused_ >= item && focused_ < end ? -1 : moved(focused_);
}

void CatiaTreeCtrl::ShowHiddenNodes()
{
    if (!tree_) return;
    tree_->root->SetHidden(false);
    tree_->SaveToFile();
    Refill();
}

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

std::shared_ptr<CCat5TreeGroup> CatiaTreeCtrl::SelectedGroup() const
{
    auto group = std::make_shared<CCat5TreeGroup>();
    for (std::size_t i = 1; i < items_.size(); ++i) {
        const std::shared_ptr<CCat5TreeItem> node = GetItem(static_cast<int>(i));
        if (node && items_[i].selected) group->ids.push_back(node->id);
    }
    return group;
}

bool CatiaTreeCtrl::NewGroup(const std::string& name)
{
    if (!tree_ || name.empty()) return false;
    std::shared_ptr<CCat5TreeGroup> group = SelectedGroup();
    group->name = name;
    const bool made = tree_->SetGroup(group);
    tree_->SaveToFile();
    return made;
}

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

bool CatiaTreeCtrl::SelectGroup(int index)
{
    if (!tree_) return false;
    const std::shared_ptr<CCat5TreeGroup> group = tree_->GetGroup(index);
    if (!group) return false;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const std::shared_ptr<CCat5TreeItem> node = GetItem(static_cast<int>(i));
        if (!node) continue;
        items_[i].selected =
            std::find(group->ids.begin(), group->ids.end(), node->id) != group->ids.end();
    }
    ApplySelection();
    return true;
}
