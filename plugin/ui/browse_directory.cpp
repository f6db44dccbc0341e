/*
 * Lets the user pick a folder from a tree that is read from disk one level at a time. CDirTreeCtrl
 * keeps the tree as numbered nodes in one vector and knows nothing of the dialog; CBrowseDirectory
 * draws it as rows of a check list and turns ticks and double clicks back into item numbers
 * through rows_. After a change to the tree ShowTree must run again, since the rows hold numbers
 * of items that may have been deleted. BuildRoots comes first: until then no item exists. What OK
 * hands back is the text of the path field, which a new selection overwrites.
 */
#include "plugin/ui/browse_directory.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/ui/ui_service.h"
#include "platform/win/known_folders.h"
#include "plugin/ui/dialog_widgets.h"

namespace {

constexpr const char* kSection = "cat_rw5";

// What the image list holds: no platform shell icons here, so each entry
// names the kind of icon it stands for.
enum IconKind : int { kIconBlank, kIconDesktop, kIconDrives, kIconDrive, kIconDriveOpen,
                      kIconFolder, kIconFolderOpen };

// The fixed entries: the blank image, then the desktop's and the drives' icons.
constexpr int kDesktopImage = 1;
// Both numbers are positions in images_, so BuildRoots must list the icons in this same order;
// position 0, the blank one, serves the placeholders.
constexpr int kDrivesImage = 2;

// (message offset, control): OK 1, Cancel 2, "Create Dir" 3; the name
// question's label 200.
constexpr DialogTextEntry kBrowseTexts[] = {{110, 1}, {111, 2}, {1, 3}};
// Offsets count from the base number each OnInitDialog passes, so 12100 + 10 here and 12000 + 110
// above name the same message.
constexpr DialogTextEntry kCreateTexts[] = {{1, 200}, {10, 1}, {11, 2}};

std::string Upper(std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes of UTF-8 letters can be. The text is changed byte by byte, so its length stays the
    // same.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Cuts at each separator and keeps empty parts: "/home/user/" gives "", "home", "user", "". An
// empty path gives one empty part, so the result has a front element whatever the input.
std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (IsSeparator(c)) {
            parts.push_back(std::move(part));
            // A moved-from string has no promised content; clear makes it empty for the next part.
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(std::move(part));
    return parts;
}

// The shown name of a folder: its last part; the root shows as itself.
std::string DisplayName(const std::string& folder)
{
    // "/home/user/" loses its final separator and gives "user". The stripping stops at one
    // character, which keeps "/" from becoming empty.
    std::string name = folder;
    while (name.size() > 1 && IsSeparator(name.back())) name.pop_back();
    const std::size_t cut = name.find_last_of("/\\");
    if (cut == std::string::npos || name.size() == 1) return name;
    return name.substr(cut + 1);
}

// Names of the sub-folders of a folder, in ascending order without regard
// to case; a folder that cannot be read has none.
std::vector<std::string> SubFolders(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    // The error_code forms keep the file system from throwing: a folder that cannot be opened ends
    // the loop at once, and a failing increment ends it with the names read so far.
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code kind_error;
        // is_directory follows symbolic links, so a link to a folder is listed as a folder. An
        // entry whose kind cannot be read is left out.
        if (!it->is_directory(kind_error) || kind_error) continue;
        std::string name = it->path().filename().string();
        if (name == "." || name == "..") continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = Upper(a);
        const std::string ub = Upper(b);
        // Names that differ only in case, such as "Docs" and "docs", are told apart by the plain
        // comparison, so their order is the same on every listing.
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

// The first n characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, std::size_t n)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted. The cut falls on
        // the first byte of character n + 1, so no character is split: with n = 1, "é1" (three
        // bytes) is cut at byte 2 and gives "é".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (count == n) return text.substr(0, i);
        ++count;
    }
    return text;
}

// One folder name: no separator, not "." or "..".
bool IsFolderName(const std::string& name)
{
    // CreateDir appends the name to a path, so a separator or ".." would put the new folder
    // somewhere other than directly under the selected one.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

CDirTreeCtrl::CDirTreeCtrl() : CDirTreeCtrl({"/"}, rivu::win::DesktopFolder()) {}

CDirTreeCtrl::CDirTreeCtrl(std::vector<std::string> drives, std::string desktop)
    : drives_(std::move(drives)), desktop_(std::move(desktop))
{
    // The vector index is the item number, so this dead node keeps number 0 free for kNoItem.
    nodes_.emplace_back();  // item 0 is no item
}

// Deleted items keep their slot with alive cleared, so an old number is recognised here instead of
// naming some other item. Numbers start over only in BuildRoots.
bool CDirTreeCtrl::Exists(Item item) const
{
    return item > 0 && static_cast<std::size_t>(item) < nodes_.size() && nodes_[item].alive;
}

// Checks the range but not whether the item is alive; callers test Exists first or hold a number
// taken from the tree. The reference is lost when Insert grows nodes_, so it must not be kept
// across an insertion.
CDirTreeCtrl::Node& CDirTreeCtrl::At(Item item) { return nodes_.at(static_cast<std::size_t>(item)); }

const CDirTreeCtrl::Node& CDirTreeCtrl::At(Item item) const
{
    return nodes_.at(static_cast<std::size_t>(item));
}

bool CDirTreeCtrl::IsExpanded(Item item) const { return Exists(item) && At(item).expanded; }
bool CDirTreeCtrl::IsPlaceholder(Item item) const { return Exists(item) && At(item).placeholder; }

const std::string& CDirTreeCtrl::Text(Item item) const
{
    static const std::string none;
    return Exists(item) ? At(item).text : none;
}

// Gives kNoItem for a root and for a deleted item alike, which is what ends the upward loops in
// Depth, Empty and PathOf.
CDirTreeCtrl::Item CDirTreeCtrl::Parent(Item item) const
{
    return Exists(item) ? At(item).parent : kNoItem;
}

const std::vector<CDirTreeCtrl::Item>& CDirTreeCtrl::Children(Item item) const
{
    static const std::vector<Item> none;
    return Exists(item) ? At(item).children : none;
}

int CDirTreeCtrl::Image(Item item) const { return Exists(item) ? At(item).image : -1; }
int CDirTreeCtrl::SelectedImage(Item item) const
{
    return Exists(item) ? At(item).selected_image : -1;
}

// Counts the ancestors: a root has depth 0, a drive under "Drives" 1.
int CDirTreeCtrl::Depth(Item item) const
{
    int depth = 0;
    for (Item up = Parent(item); up != kNoItem; up = Parent(up)) ++depth;
    return depth;
}

// The two image arguments change meaning with owns_images: when it is set they are icon kinds,
// appended to images_ as new entries; otherwise they are positions of entries already there. The
// first drive inserted after BuildRoots, with three fixed images present, gets positions 3 and 4.
CDirTreeCtrl::Item CDirTreeCtrl::Insert(Item parent, std::string text, bool owns_images,
                                        int image, int selected_image)
{
    Node node;
    node.parent = parent;
    node.text = std::move(text);
    node.alive = true;
    node.owns_images = owns_images;
    if (owns_images) {
        node.image = static_cast<int>(images_.size());
        images_.push_back(image);
        node.selected_image = static_cast<int>(images_.size());
        images_.push_back(selected_image);
    } else {
        node.image = image;
        node.selected_image = selected_image;
    }
    nodes_.push_back(std::move(node));
    const Item item = static_cast<Item>(nodes_.size() - 1);
    // The parent is looked up after push_back because that call may move the nodes.
    if (parent != kNoItem) At(parent).children.push_back(item);
    return item;
}

void CDirTreeCtrl::AddPlaceholder(Item item)
{
    const Item child = Insert(item, "", false, 0, 0);
    At(child).placeholder = true;
}

void CDirTreeCtrl::BuildRoots()
{
    // Leaves only the unused item 0, so every item number handed out before is void from here on.
    nodes_.assign(1, Node{});
    images_ = {kIconBlank, kIconDesktop, kIconDrives};
    selected_ = kNoItem;
    drives_root_ = Insert(kNoItem, "Drives", false, kDrivesImage, kDrivesImage);
    AddPlaceholder(drives_root_);
    desktop_root_ = Insert(kNoItem, DisplayName(desktop_), false, kDesktopImage, kDesktopImage);
    AddPlaceholder(desktop_root_);
}

// Deletes everything below the item but not the item itself, and leaves its expanded flag to the
// caller. Collapse asks for a placeholder so the item can be opened again; Fill does not, as it
// inserts the real children next.
void CDirTreeCtrl::Empty(Item item, bool placeholder)
{
    if (!Exists(item)) return;
    bool selection_inside = false;
    // Must be found out before the deletion, since Parent gives kNoItem for a deleted item and the
    // climb would stop short.
    for (Item up = Parent(selected_); up != kNoItem; up = Parent(up)) {
        if (up == item) selection_inside = true;
    }
    std::vector<Item> doomed = At(item).children;
    At(item).children.clear();
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        // The list grows while it is walked, so it ends up holding all descendants, level by
        // level; the index stays valid when push_back moves the elements.
        for (Item child : At(doomed[i]).children) doomed.push_back(child);
    }
    // Their images leave the list; the images after them move down, and so
    // do the numbers every remaining item holds.
    std::vector<int> released;
    for (Item gone : doomed) {
        Node& node = At(gone);
        node.alive = false;
        node.children.clear();
        if (node.owns_images) {
            released.push_back(node.image);
            released.push_back(node.selected_image);
        }
        if (selected_ == gone) selected_ = kNoItem;
    }
    std::sort(released.begin(), released.end());
    // Erased from the highest position down, so that no erasure shifts a position still to be
    // erased.
    for (auto it = released.rbegin(); it != released.rend(); ++it) {
        if (*it >= 0 && static_cast<std::size_t>(*it) < images_.size()) {
            images_.erase(images_.begin() + *it);
        }
    }
    // How many released positions lie before the index, which is how far that image moved down.
    // With 5 and 6 released, an item holding 7 and 8 goes to 5 and 6.
    const auto below = [&released](int index) {
        return static_cast<int>(std::lower_bound(released.begin(), released.end(), index) -
                                released.begin());
    };
    if (!released.empty()) {
        for (Node& node : nodes_) {
            // Items without images of their own point at the fixed entries 0 to 2, which lie
            // before every released one and never move.
            if (!node.alive || !node.owns_images) continue;
            node.image -= below(node.image);
            node.selected_image -= below(node.selected_image);
        }
    }
    // The selection inside a collapsed item goes to the item itself.
    if (selection_inside) selected_ = item;
    if (placeholder) AddPlaceholder(item);
}

// Old children are deleted first, so filling an item twice rereads the disk instead of doubling
// its children. These get new item numbers, and whatever was open below the item is closed.
void CDirTreeCtrl::Fill(Item item)
{
    if (!Exists(item) || IsPlaceholder(item)) return;
    Empty(item, false);
    if (item == drives_root_) {
        for (const std::string& drive : drives_) {
            const Item child = Insert(item, DisplayName(drive), true, kIconDrive, kIconDriveOpen);
            At(child).drive = drive;
            AddPlaceholder(child);
        }
        return;
    }
    const std::string folder = PathOf(item);
    if (folder.empty()) return;
    for (std::string& name : SubFolders(folder)) {
        const Item child = Insert(item, std::move(name), true, kIconFolder, kIconFolderOpen);
        // Given without looking inside the folder: a folder with no sub-folders also shows as
        // expandable until it is opened.
        AddPlaceholder(child);
    }
}

void CDirTreeCtrl::Expand(Item item)
{
    if (!Exists(item) || IsPlaceholder(item)) return;
    Fill(item);
    At(item).expanded = true;
}

void CDirTreeCtrl::Collapse(Item item)
{
    if (!Exists(item) || IsPlaceholder(item)) return;
    Empty(item, true);
    At(item).expanded = false;
}

// Climbs from the item, collecting names, until it meets the desktop or a drive, whose stored
// string starts the path; the names are then added in reverse. Folder "user" in "home" on drive
// "/" gives "/home/user/".
std::string CDirTreeCtrl::PathOf(Item item) const
{
    if (!Exists(item) || IsPlaceholder(item) || item == drives_root_) return {};
    std::vector<const std::string*> names;
    std::string path;
    Item up = item;
    for (; up != kNoItem; up = Parent(up)) {
        const Node& node = At(up);
        if (up == desktop_root_) {
            path = desktop_;
            break;
        }
        if (!node.drive.empty()) {
            path = node.drive;
            break;
        }
        names.push_back(&node.text);
    }
    if (up == kNoItem) return {};
    if (path.empty() || !IsSeparator(path.back())) path += '/';
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += **it + '/';
    // An item with children, a placeholder included, keeps the final separator; one opened and
    // found without sub-folders loses it. A bare "/" stays whole.
    if (At(item).children.empty() && path.size() > 1) path.pop_back();
    return path;
}

// Searches under the drives only, not under the desktop item. When a part is missing it returns
// false and leaves open the levels already expanded.
bool CDirTreeCtrl::SelectPath(const std::string& path)
{
    if (!Exists(drives_root_)) return false;
    Expand(drives_root_);
    if (path.empty()) return false;
    const std::vector<std::string> parts = SplitPath(path);
    Item found = kNoItem;
    for (Item drive : Children(drives_root_)) {
        // The part before the first separator is compared with the separator put back: "/home" has
        // an empty first part and so matches drive "/". A relative path matches no drive.
        if (Upper(At(drive).drive) == Upper(parts.front() + '/') ||
            Upper(At(drive).drive) == Upper(parts.front() + '\\')) {
            found = drive;
            break;
        }
    }
    if (found == kNoItem) return false;
    Expand(found);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // Doubled and final separators leave empty parts, which name no folder.
        if (parts[i].empty()) continue;
        // Names on this platform are case-sensitive: the exact name first,
        // then the first that differs only in case.
        Item next = kNoItem;
        for (Item child : Children(found)) {
            if (At(child).text == parts[i]) {
                next = child;
                break;
            }
        }
        for (Item child : Children(found)) {
            if (next != kNoItem) break;
            if (Upper(At(child).text) == Upper(parts[i])) next = child;
        }
        if (next == kNoItem) return false;
        found = next;
        // Children must be read from disk before the next part can be looked up. The loops over
        // Children are finished by now, as expanding may move the nodes they read.
        Expand(found);
    }
    selected_ = found;
    return true;
}

std::vector<CDirTreeCtrl::Item> CDirTreeCtrl::VisibleItems() const
{
    std::vector<Item> shown;
    std::vector<Item> stack;
    // The stack gives back the last item first, so "Drives" is shown above the desktop; children
    // are pushed in reverse for the same reason.
    for (Item root : {desktop_root_, drives_root_}) {
        if (Exists(root)) stack.push_back(root);
    }
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        if (IsPlaceholder(item)) continue;
        shown.push_back(item);
        if (!IsExpanded(item)) continue;
        const std::vector<Item>& children = Children(item);
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return shown;
}

CBrowseDirectory::CBrowseDirectory(std::string title, rivu::ui::WindowId parent)
    : CBrowseDirectory(std::move(title), CDirTreeCtrl(), parent)
{
}

CBrowseDirectory::CBrowseDirectory(std::string title, CDirTreeCtrl tree,
                                   rivu::ui::WindowId parent)
    : CTooltipDialog(132, "CBrowseDirectory"), title_(std::move(title)), tree_(std::move(tree))
{
    SetParent(parent);
    // A check list stands in for the tree: one row per visible item, with the tick as the
    // selection.
    AddControl(kTree, rivu::ui::ControlKind::CheckList);
    AddControl(kPath, rivu::ui::ControlKind::Edit);
    AddControl(rivu::ui::IDOK, rivu::ui::ControlKind::Button);
    AddControl(rivu::ui::IDCANCEL, rivu::ui::ControlKind::Button);
    AddControl(kCreateDir, rivu::ui::ControlKind::Button);
}

int CBrowseDirectory::RowOf(CDirTreeCtrl::Item item) const
{
    const auto found = std::find(rows_.begin(), rows_.end(), item);
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

void CBrowseDirectory::OnInitDialog()
{
    cat_SetDialogTexts(*this, 12000, kBrowseTexts, kSection, &tooltips_);
    if (!title_.empty()) SetCaption(title_);
    // Put in before the search, so a start folder the tree cannot find still stands in the field
    // and is what OK returns. When it is found, SelectionChanged replaces it with the path as
    // spelled on disk.
    SetText(kPath, path_);
    tree_.BuildRoots();
    if (tree_.SelectPath(path_)) SelectionChanged();
    ShowTree();
}

// The tree control as rows: indented, "[+]" on an item that can be opened,
// "[-]" on an open one; the selected row is ticked.
void CBrowseDirectory::ShowTree()
{
    // Row i of the control is rows_[i]; the handlers rely on both being rebuilt together.
    rows_ = tree_.VisibleItems();
    rivu::ui::Control* control = Find(kTree);
    if (control == nullptr) return;
    control->items.clear();
    for (CDirTreeCtrl::Item item : rows_) {
        rivu::ui::ListItem row;
        const char* mark = tree_.IsExpanded(item)               ? "[-] "
                           : !tree_.Children(item).empty()      ? "[+] "
                                                                : "    ";
        row.text = std::string(static_cast<std::size_t>(2 * tree_.Depth(item)), ' ') + mark +
                   tree_.Text(item);
        row.checked = item == tree_.Selected();
        control->items.push_back(std::move(row));
    }
}

void CBrowseDirectory::SelectionChanged() { SetText(kPath, tree_.PathOf(tree_.Selected())); }

void CBrowseDirectory::OnItemChecked(int id, std::size_t index)
{
    if (id != kTree || index >= rows_.size()) return;
    const rivu::ui::Control* control = Find(kTree);
    // Only a tick on another row moves the selection. Rebuilding the rows afterwards removes the
    // tick of the former row, and puts back one taken off the selected row.
    if (control != nullptr && control->items[index].checked && tree_.Selected() != rows_[index]) {
        tree_.Select(rows_[index]);
        SelectionChanged();
    }
    ShowTree();
}

void CBrowseDirectory::OnItemDoubleClick(int id, std::size_t index)
{
    if (id != kTree || index >= rows_.size()) return;
    const CDirTreeCtrl::Item item = rows_[index];
    tree_.IsExpanded(item) ? tree_.Collapse(item) : tree_.Expand(item);
    tree_.Select(item);
    // Comes after the toggle, because the final separator of PathOf depends on the children the
    // item has now.
    SelectionChanged();
    ShowTree();
}

void CBrowseDirectory::CreateDir()
{
    const CDirTreeCtrl::Item item = tree_.Selected();
    const std::string folder = tree_.PathOf(item);
    CCreateFolder ask(folder, Parent());
    if (ask.DoModal() != rivu::ui::IDOK) return;
    // A folder shown without its final separator (one without sub-folders)
    // still gets the new folder inside it, not beside it.
    std::string target = folder;
    if (!target.empty() && !IsSeparator(target.back())) target += '/';
    target += ask.Name();
    // The tests run before mkdir, so with no folder selected, or "Drives", nothing is created
    // relative to the working directory. mkdir also fails for a name that exists.
    const bool made = !folder.empty() && IsFolderName(ask.Name()) &&
                      ::mkdir(target.c_str(), 0777) == 0;
    if (!made) {
        rivu::ui::MessageBoxRequest request;
        request.caption = "Create folder";
        request.text = "impossible to create " + target;
        request.type = rivu::ui::MB_ICONWARNING;
        request.owner = Parent();
        rivu::ui::CurrentService()->MessageBox(request);
        return;
    }
    tree_.Empty(item, false);
    // Reads the folder again, so the new one appears in its sorted place; the selection stays on
    // the parent.
    tree_.Expand(item);
    ShowTree();
}

void CBrowseDirectory::OnCommand(int id)
{
    if (id == kCreateDir) {
        CreateDir();
    } else if (id == rivu::ui::IDOK) {
        // Taken from the field, not from the tree, so a path typed by hand is returned as it
        // stands. Cancel leaves path_ at the start folder, and callers must look at the result of
        // DoModal first.
        path_ = Text(kPath);
        EndDialog(rivu::ui::IDOK);
    } else if (id == rivu::ui::IDCANCEL) {
        EndDialog(rivu::ui::IDCANCEL);
    }
}

CCreateFolder::CCreateFolder(std::string folder, rivu::ui::WindowId parent)
    : Dialog(133, "CCreateFolder"), folder_(std::move(folder))
{
    SetParent(parent);
    AddControl(kLabel, rivu::ui::ControlKind::Static);
    AddControl(kFolder, rivu::ui::ControlKind::Static);
    AddControl(kName, rivu::ui::ControlKind::Edit);
    AddControl(rivu::ui::IDOK, rivu::ui::ControlKind::Button);
    AddControl(rivu::ui::IDCANCEL, rivu::ui::ControlKind::Button);
}

void CCreateFolder::OnInitDialog()
{
    cat_SetDialogTexts(*this, 12100, kCreateTexts, kSection, nullptr);
    SetText(kFolder, folder_);
}

// The name field holds at most kMaxName characters, as an edit with a limit.
void CCreateFolder::OnKillFocus(int id)
{
    if (id == kName) SetText(kName, FirstCharacters(Text(kName), kMaxName));
}

void CCreateFolder::OnCommand(int id)
{
    if (id == rivu::ui::IDOK) {
        // The limit is applied again here, so it holds even if the field did not lose the focus
        // before OK.
        name_ = FirstCharacters(Text(kName), kMaxName);
        EndDialog(rivu::ui::IDOK);
    } else if (id == rivu::ui::IDCANCEL) {
        EndDialog(rivu::ui::IDCANCEL);
    }
}

std::optional<std::string> cat_BrowseForFolder(const std::string& title, const std::string& start,
                                               rivu::ui::WindowId parent)
{
    CBrowseDirectory browser(title, parent);
    browser.SetPath(start);
    // OK with an empty path field counts as no choice, so a returned folder is never empty.
    if (browser.DoModal() != rivu::ui::IDOK || browser.Path().empty()) return std::nullopt;
    return browser.Path();
}
