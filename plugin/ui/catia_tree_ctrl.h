// The tree control of the CATIA tree page: the nodes of a CCat5ConsTree as
// a multi-selection tree tied to the host. In selection mode the selected
// nodes' host entities are selected; in show-only mode only they stay
// visible. Its menu copies a node as XML or its point positions, exports
// its properties, hides nodes and keeps selection groups.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugin/shell/cat5_cons_tree.h"

struct db_list_ent_type;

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

class CatiaTreeCtrl {
public:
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
    bool ExportProperties(int item, const std::string& path) const;
    void HideNode(int item);
    void ShowHiddenNodes();
    void ToggleShowProperties();
    void ToggleShowBlankedGeometry();
    // Groups of the selected nodes; false when nothing was made.
    bool NewGroup(const std::string& name);
    bool ReplaceGroup(int index);
    bool SelectGroup(int index);

private:
    int Insert(const std::string& text, int data, int image);
    void AddNode(const std::shared_ptr<CCat5TreeItem>& node, bool root);
    void ExpandToDepth(int item, int depth);
    // Turns a display setting, writes the settings file and refills.
    void ToggleSetting(std::int32_t& shown);
    void SetSelected(int item, bool selected);
    std::shared_ptr<CCat5TreeGroup> SelectedGroup() const;
    // Items in pre-order after `item` (its subtree first unless skipped).
    int NextItem(int item) const;
    int NextAfterSubtree(int item) const;

    std::shared_ptr<CCat5ConsTree> tree_;
    std::vector<std::shared_ptr<CCat5TreeItem>> table_;
    std::vector<TreeCtrlItem> items_;
    std::vector<int> parents_;  // the builder's stack of parent items
    int current_parent_ = -1;
    int mode_ = kSelectionMode;
    int focused_ = -1;
};
