// The tree control of the CATIA tree page: the nodes of a CCat5ConsTree as
// a multi-selection tree tied to the host. In selection mode the selected
// nodes' host entities are selected; in show-only mode only they stay
// visible. Its menu copies a node as XML or its point positions, exports
// its properties, hides nodes and keeps selection groups.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugin/shell/cat5_cons_tree.h"

struct db_list_ent_type;
struct ent;

// One item of the control.
struct TreeCtrlItem {
    std::string text;
    int image = 0;
    // The index of the node in the control's table; -1 for property lines,
    // the "Properties" folder and leaf nodes with parameters.
    int data = -1;
    int parent = -1;
    std::vector<int> children;
    bool expanded = false;
    bool selected = false;
};

// Insertion and pre-order navigation over the items of one tree control.
// Items are inserted under the current parent, which PushItem and PopItem
// move down and up.
class CTreeCtrlUtils {
public:
    explicit CTreeCtrlUtils(std::vector<TreeCtrlItem>& items) : items_(items) {}

    // Empties the stack; the next item goes to the root level.
    void Reset();
    int InsertItem(const std::string& text, int data, int image);
    int PushItem(const std::string& text, int data, int image);
    void PopItem();
    // The first child (collapsed or not), else GetNextAfterSubtree; -1 at
    // the end.
    int GetNextItem(int item) const;
    // The next sibling of the item or of its nearest ancestor that has one.
    int GetNextAfterSubtree(int item) const;
    // Expands the items the predicate accepts down to depth levels; a
    // negative depth never counts down to 0.
    void ExpandToDepth(int item, int depth, const std::function<bool(int)>& predicate);

private:
    std::vector<TreeCtrlItem>& items_;
    std::vector<int> parents_;
    int current_parent_ = -1;
};

class CatiaTreeCtrl;

// A walk over the items of the control and over the host entities of
// their nodes. The first item is the first root item whatever the filter;
// later items pass it: they stand for a node and, with selected_only, are
// selected.
class CatiaTreeWalker {
public:
    CatiaTreeWalker(const CatiaTreeCtrl& control, bool selected_only);

    bool Next(int* item = nullptr, int* data = nullptr);
    bool NextAfterSubtree(int* item = nullptr, int* data = nullptr);
    // The next host entity of the current item when it passes the filter,
    // else of the items that follow; ids without an entity are skipped.
    bool NextEntity(db_list_ent_type** entity);
    bool NextEntityRecord(ent* record);
    int Current() const { return current_; }

private:
    bool Step(const std::function<int(int)>& next, int* item, int* data);
    bool Passes(int item) const;

    const CatiaTreeCtrl& control_;
    bool selected_only_;
    std::function<int(int)> next_item_;
    std::function<int(int)> next_after_subtree_;
    int current_ = -1;
    bool first_ = true;
    std::size_t next_id_ = 0;
    bool index_rebuilt_ = false;
};

// One entry of the control's popup menu; submenu headers carry no command
// (id 0) and their entries follow them with depth + 1.
struct TreeMenuEntry {
    int id = 0;
    int message = 0;
    std::string text;
    int depth = 0;
    bool checked = false;
};

class CatiaTreeCtrl {
public:
    CatiaTreeCtrl() = default;
    CatiaTreeCtrl(const CatiaTreeCtrl&) = delete;
    CatiaTreeCtrl& operator=(const CatiaTreeCtrl&) = delete;

    static constexpr int kShowOnlyMode = 0;
    static constexpr int kSelectionMode = 1;

    // Node images.
    static constexpr int kImageRoot = 0;
    static constexpr int kImageSingleValue = 1;
    static constexpr int kImageLeafWithParameters = 2;
    static constexpr int kImageNoVisibleGeometry = 3;
    static constexpr int kImageVisibleGeometry = 4;

    // Display flags of a node.
    static constexpr int kHasParameters = 1;
    static constexpr int kHasShownEntity = 2;
    static constexpr int kHasHiddenEntity = 4;

    // Keeps the tree (none when it has no root), works out the display
    // flags and fills the control.
    void SetTree(std::shared_ptr<CCat5ConsTree> tree);
    const std::shared_ptr<CCat5ConsTree>& Tree() const { return tree_; }
    void Refill();

    const std::vector<TreeCtrlItem>& Items() const { return items_; }
    // The node of an item; null for an item that stands for no node.
    std::shared_ptr<CCat5TreeItem> GetItem(int item) const;

    int Mode() const { return mode_; }
    void SetSyncMode(int mode);

    // The user: a click on an item (adding to the selection or not), the
    // expanding or collapsing of an item; then the selection is propagated
    // to the descendants and applied to the host.
    void ClickItem(int item, bool add);
    void ClearSelection();
    void Expand(int item, bool expand);
    // True when one of the children looked at had the focus.
    bool SelectChildren(int item, bool select, bool recursive);
    void PropagateSelection();
    void ApplySelection();
    // Selects the items of the nodes that own any of the entities.
    void SelectFromEntities(const std::vector<db_list_ent_type*>& entities);
    int Focused() const { return focused_; }

    // The host entities of an item's node, in the order of its ids.
    std::vector<db_list_ent_type*> ItemEntities(int item) const;

    // Menu commands on a node item (nothing for other items).
    std::string NodeXml(int item) const;
    std::string NodePositions(int item) const;
    // False, with the system's reason, when the file cannot be written whole.
    bool ExportProperties(int item, const std::string& path, std::string* why = nullptr) const;
    void HideNode(int item);
    void ShowHiddenNodes();
    void ToggleShowProperties();
    void ToggleShowBlankedGeometry();
    // The popup menu of a right click on an item; empty without an item.
    // Command ids count from kFirstMenuCommand and stay valid until the
    // next menu.
    static constexpr int kFirstMenuCommand = 190;
    std::vector<TreeMenuEntry> BuildPopupMenu(int item);
    int ClickedItem() const { return clicked_item_; }
    // Runs a command of the last menu; false for an id it does not hold.
    bool OnMenuCommand(int id);
    // The file the properties export proposes: the read folder, the host's
    // current file name, ".csv".
    static std::string ProposedExportName();

    // Groups of the selected nodes; false when nothing was made.
    bool NewGroup(const std::string& name);
    bool ReplaceGroup(int index);
    bool SelectGroup(int index);

    // The builder bound to the control's items.
    const CTreeCtrlUtils& Builder() const { return builder_; }
    bool IsSelected(int item) const;

private:
    void AddNode(const std::shared_ptr<CCat5TreeItem>& node, bool root);
    // Turns a display setting, writes the settings file and refills.
    void ToggleSetting(std::int32_t& shown);
    void SetSelected(int item, bool selected);
    std::shared_ptr<CCat5TreeGroup> SelectedGroup() const;
    void ExportPropertiesAsked(int item) const;

    std::shared_ptr<CCat5ConsTree> tree_;
    std::vector<std::shared_ptr<CCat5TreeItem>> table_;
    std::vector<TreeCtrlItem> items_;
    CTreeCtrlUtils builder_{items_};
    int mode_ = kSelectionMode;
    int focused_ = -1;
    int clicked_item_ = -1;
    // Commands of the last menu: the message of each id from the first
    // one, and the first and end ids of the two group lists.
    std::vector<int> menu_commands_;
    int replace_first_ = 0;
    int select_first_ = 0;
    int groups_end_ = 0;
};
