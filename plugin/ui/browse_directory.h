// The folder browser of the batch conversion and the settings pages: a tree
// of the drives and of the desktop folder, filled from the file system when
// an item is expanded and emptied when it is collapsed, the chosen folder's
// path in an edit field, and a button that creates a folder under the
// selected one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "plugin/ui/dialog_widgets.h"

// The tree of folders. Items are numbered from 1; 0 is no item. An item not
// filled yet holds one placeholder child, so that it shows as expandable.
class CDirTreeCtrl {
public:
    using Item = int;
    static constexpr Item kNoItem = 0;

    // The system's drives (on this platform the root folder) and the user's
    // desktop folder.
    CDirTreeCtrl();
    // Tests give their own drives and desktop folder.
    CDirTreeCtrl(std::vector<std::string> drives, std::string desktop);

    // Deletes every item, then inserts "Drives" and the desktop folder, each
    // with a placeholder child.
    void BuildRoots();
    // Expands the drives and then, part by part, the folders of the path;
    // the last item becomes the selection when every part was found. True
    // then.
    bool SelectPath(const std::string& path);

    void Expand(Item item);    // fills the item first
    void Collapse(Item item);  // empties it, with a new placeholder
    void Fill(Item item);
    // Deletes the item's children and their icons; with placeholder, a new
    // placeholder child.
    void Empty(Item item, bool placeholder);
    // The folder an item stands for; empty for "Drives" and placeholders.
    std::string PathOf(Item item) const;

    Item DrivesRoot() const { return drives_root_; }
    Item DesktopRoot() const { return desktop_root_; }
    Item Selected() const { return selected_; }
    void Select(Item item) { selected_ = Exists(item) ? item : kNoItem; }
    bool Exists(Item item) const;
    bool IsExpanded(Item item) const;
    bool IsPlaceholder(Item item) const;
    const std::string& Text(Item item) const;
    Item Parent(Item item) const;
    const std::vector<Item>& Children(Item item) const;
    // The items a user sees, in display order, placeholders left out.
    std::vector<Item> VisibleItems() const;
    int Depth(Item item) const;

    // The image list: each drive and folder item owns two entries (its icon
    // and its open icon), released when the item is deleted.
    std::size_t ImageCount() const { return images_.size(); }
    int Image(Item item) const;
    int SelectedImage(Item item) const;

private:
    struct Node {
        Item parent = kNoItem;
        std::string text;
        std::string drive;  // drive items: the drive string
        bool placeholder = false;
        bool expanded = false;
        bool owns_images = false;
        int image = 0;
        int selected_image = 0;
        std::vector<Item> children;
        bool alive = false;
    };

    Item Insert(Item parent, std::string text, bool owns_images, int image, int selected_image);
    void AddPlaceholder(Item item);
    Node& At(Item item);
    const Node& At(Item item) const;

    std::vector<std::string> drives_;
    std::string desktop_;
    std::vector<Node> nodes_;  // index = item; 0 unused
    std::vector<int> images_;  // icon kinds, see browse_directory.cpp
    Item drives_root_ = kNoItem;
    Item desktop_root_ = kNoItem;
    Item selected_ = kNoItem;
};

// The folder browser (template 132). The caller puts the start folder in
// with SetPath before DoModal and reads the chosen one with Path after OK.
class CBrowseDirectory : public CTooltipDialog {
public:
    static constexpr int kTree = 1001;
    static constexpr int kPath = 1002;
    static constexpr int kCreateDir = 3;

    explicit CBrowseDirectory(std::string title,
                              rivu::ui::WindowId parent = rivu::ui::kNoWindow);
    CBrowseDirectory(std::string title, CDirTreeCtrl tree,
                     rivu::ui::WindowId parent = rivu::ui::kNoWindow);

    void SetPath(std::string path) { path_ = std::move(path); }
    const std::string& Path() const { return path_; }
    CDirTreeCtrl& Tree() { return tree_; }
    // The row of the tree control that shows the item; -1 when not shown.
    int RowOf(CDirTreeCtrl::Item item) const;

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnItemChecked(int id, std::size_t index) override;
    void OnItemDoubleClick(int id, std::size_t index) override;

private:
    void ShowTree();
    void SelectionChanged();
    void CreateDir();

    std::string title_;
    std::string path_;
    CDirTreeCtrl tree_;
    std::vector<CDirTreeCtrl::Item> rows_;
};

// The name of a new folder (template 133), under the folder shown.
class CCreateFolder : public rivu::ui::Dialog {
public:
    static constexpr int kName = 1003;
    static constexpr int kFolder = 201;
    static constexpr int kLabel = 200;
    static constexpr std::size_t kMaxName = 200;  // characters

    explicit CCreateFolder(std::string folder, rivu::ui::WindowId parent = rivu::ui::kNoWindow);
    const std::string& Name() const { return name_; }

protected:
    void OnInitDialog() override;
    void OnKillFocus(int id) override;
    void OnCommand(int id) override;

private:
    std::string folder_;
    std::string name_;
};

// Runs the folder browser from start; the chosen folder, or nothing when the
// user cancels.
std::optional<std::string> cat_BrowseForFolder(const std::string& title, const std::string& start,
                                               rivu::ui::WindowId parent = rivu::ui::kNoWindow);
