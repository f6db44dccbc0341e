/*
 * Runs the settings sheet and carries its result into the process-wide settings blocks. Pages are
 * collected first; opening the sheet turns them into tree items, fills the list and shows the
 * first page as a nested modal dialog. Three index spaces are in play: pages in the order added,
 * tree items, and list rows in depth-first order, which list_order_ maps back to items. Picking a
 * row switches the page, and OK or Apply saves the pages that were shown. Without a notify window
 * OK and Cancel end the sheet; with one they only post to it.
 */
#include "plugin/shell/settings_dialog.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/win/sys_colours.h"
#include "platform/win/win_keyboard.h"
#include "plugin/shell/catia_tree_page.h"
#include "plugin/shell/debug_mode.h"
#include "plugin/shell/mc_messages.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_file.h"
#include "plugin/shell/shell_ui_hooks.h"

namespace {

using rivu::ui::ControlKind;

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    // The four-iterator form of std::equal also compares lengths, so a caption never matches a
    // mere prefix. The casts matter because std::tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

CSettingsDialog::CSettingsDialog(SettingsNotifyWindow notify)
    : Dialog(kTemplate, "CSettingsDialog"), notify_(std::move(notify)), band_(*this, kCaptionBand)
{
    SetCaption("Settings");
    AddControl(kPageTree, ControlKind::CheckList);
    AddControl(kPageFrame, ControlKind::Static).visible = false;
    AddControl(kCaptionBand, ControlKind::Static).width = kCaptionBandWidth;
    AddControl(rivu::ui::IDOK, ControlKind::Button, "OK");
    AddControl(rivu::ui::IDCANCEL, ControlKind::Button, "Cancel");
    // Both buttons start hidden and disabled, though OnCommand handles their ids.
    for (const auto& [id, text] : {std::pair{kApply, "Apply"}, std::pair{kHelp, "Help"}}) {
        rivu::ui::Control& button = AddControl(id, ControlKind::Button, text);
        button.visible = false;
        button.enabled = false;
    }
}

rivu::ui::Dialog* CSettingsDialog::AddPage(const SettingsPageClass& page_class, std::string caption,
                                           int template_id, const rivu::ui::Dialog* parent_page)
{
    return Append(page_class, std::move(caption), template_id, parent_page, {});
}

rivu::ui::Dialog* CSettingsDialog::AddPage(const SettingsPageClass& page_class, std::string caption,
                                           int template_id, std::string parent_caption)
{
    return Append(page_class, std::move(caption), template_id, nullptr, std::move(parent_caption));
}

rivu::ui::Dialog* CSettingsDialog::Append(const SettingsPageClass& page_class, std::string caption,
                                          int template_id, const rivu::ui::Dialog* parent_page,
                                          std::string parent_caption)
{
    // Once OnInitDialog has run, the tree is built and a late page would have no item in it, so it
    // is refused.
    if (window_exists_ || !page_class) return nullptr;
    std::unique_ptr<rivu::ui::Dialog> page = page_class();
    if (page == nullptr) return nullptr;
    SettingsPageInfo info;
    info.template_id = template_id;
    info.page = std::move(page);
    info.caption = std::move(caption);
    info.parent_page = parent_page;
    info.parent_caption = std::move(parent_caption);
    pages_.push_back(std::move(info));
    // The page object is held by unique_ptr, so the returned pointer survives later growth of
    // pages_ and can be passed as parent_page for another page.
    return pages_.back().page.get();
}

void CSettingsDialog::SetControlText(int id, std::string text)
{
    // Texts are applied in the order given, so for a repeated id the last one wins.
    control_texts_.emplace_back(id, std::move(text));
}

// Lists the items parent first, then each child's subtree, in the order they were added. The stack
// pops its last entry, so roots and children are pushed in reverse: with roots 0, 1, 4 and item 1
// holding 2 and 3, the result is 0, 1, 2, 3, 4.
std::vector<int> CSettingsDialog::DepthFirst() const
{
    std::vector<int> order;
    order.reserve(items_.size());
    // Every item has one parent added before it, so the walk ends.
    std::vector<int> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        const int item = stack.back();
        stack.pop_back();
        order.push_back(item);
        const std::vector<int>& children = items_[static_cast<std::size_t>(item)].children;
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return order;
}

// Makes one item per page, in the order added, then the rows of the list. A parent is looked up
// only among the items already made, so it must have been added before its children; a page whose
// parent is not found goes to the top level.
void CSettingsDialog::FillTree()
{
    for (std::size_t index = 0; index < pages_.size(); ++index) {
        const SettingsPageInfo& info = pages_[index];
        int parent = -1;
        if (info.parent_page != nullptr) {
            // The parent pointer serves only as a lookup key here and is not dereferenced.
            const auto found = item_of_page_.find(info.parent_page);
            if (found != item_of_page_.end()) parent = found->second;
        } else if (!info.parent_caption.empty()) {
            // The first match in depth-first order wins, so when captions repeat, the topmost item
            // in the list so far becomes the parent.
            for (const int item : DepthFirst()) {
                const int page = items_[static_cast<std::size_t>(item)].page;
                if (SameIgnoringCase(pages_[static_cast<std::size_t>(page)].caption,
                                     info.parent_caption)) {
                    parent = item;
                    break;
                }
            }
        }
        const int item = static_cast<int>(items_.size());
        items_.push_back({static_cast<int>(index), parent, {}});
        if (parent < 0) {
            roots_.push_back(item);
        } else {
            items_[static_cast<std::size_t>(parent)].children.push_back(item);
        }
        item_of_page_[info.page.get()] = item;
    }
    // Every item with children is expanded: the list shows them all.
    list_order_ = DepthFirst();
    rivu::ui::Control* tree = Find(kPageTree);
    tree->items.clear();
    for (const int item : list_order_) {
        const int page = items_[static_cast<std::size_t>(item)].page;
        // A parent is always added before its children: the chain ends.
        int depth = 0;
        // Depth is the number of steps up to a root: 0 for a top page, 1 for a page directly under
        // it.
        for (int up = items_[static_cast<std::size_t>(item)].parent; up >= 0;
             up = items_[static_cast<std::size_t>(up)].parent) {
            ++depth;
        }
        tree->items.push_back({pages_[static_cast<std::size_t>(page)].caption, false, true, depth});
    }
}

std::vector<CSettingsDialog::TreeItem> CSettingsDialog::Tree() const
{
    // Translates item indices into page indices, which is what callers know. The result is empty
    // until the sheet has opened, since list_order_ is filled only then.
    std::vector<TreeItem> tree;
    for (const int item : list_order_) {
        const Item& entry = items_[static_cast<std::size_t>(item)];
        const int parent =
            entry.parent < 0 ? -1 : items_[static_cast<std::size_t>(entry.parent)].page;
        tree.push_back({entry.page, parent});
    }
    return tree;
}

void CSettingsDialog::OnInitDialog()
{
    window_exists_ = true;
    if (!title_.empty()) SetCaption(title_);
    band_.SetTextColour(rivu::win::GetSysColor(rivu::win::COLOR_BTNFACE));
    band_.SetFontWeight(700);
    band_.SetFontHeight(14);
    band_.SetFontName("Verdana");
    band_.SetLogoText(logo_text_);
    // Replaces the texts the constructor gave the controls, so this has to follow their creation.
    for (const auto& [id, text] : control_texts_) SetText(id, text);
    FillTree();
    band_.Paint();
    if (!pages_.empty()) {
        // An out-of-range first page falls back to page 0; with no pages at all nothing is shown
        // and current_ stays -1.
        const bool exists = first_page_ >= 0 && first_page_ < static_cast<int>(pages_.size());
        DisplayPage(exists ? first_page_ : 0);
    }
    if (!notify_) Enable(kApply, false);
}

void CSettingsDialog::ShowSelection()
{
    rivu::ui::Control* tree = Find(kPageTree);
    // Rewrites the tick of each row, so at most the row of the current page is left ticked. The
    // double bound keeps both indexings valid if the control's rows and list_order_ differ in
    // number.
    for (std::size_t i = 0; i < tree->items.size() && i < list_order_.size(); ++i) {
        tree->items[i].checked = items_[static_cast<std::size_t>(list_order_[i])].page == current_;
    }
}

void CSettingsDialog::DisplayPage(int index)
{
    SettingsPageInfo& info = pages_[static_cast<std::size_t>(index)];
    band_.SetWindowText({});
    info.window_created = true;
    info.visible = true;
    // The state and the ticks must be set before DoModal below, which returns only when the page's
    // own dialog ends.
    current_ = index;
    ShowSelection();
    band_.SetWindowText(info.caption);
    // The page is a dialog of its own: the user acts on it until leaving it.
    info.page->DoModal();
}

void CSettingsDialog::HidePage(int index)
{
    // The index is -1 while no page has been shown yet.
    if (index >= 0) pages_[static_cast<std::size_t>(index)].visible = false;
}

void CSettingsDialog::PickItem(std::size_t list_index)
{
    if (list_index >= list_order_.size()) return;
    const int page = items_[static_cast<std::size_t>(list_order_[list_index])].page;
    if (page == current_) {
        // The same page again: the user goes back to it as it stands.
        pages_[static_cast<std::size_t>(page)].page->DoModal();
        return;
    }
    // The old page is hidden first because DisplayPage overwrites current_.
    HidePage(current_);
    DisplayPage(page);
}

void CSettingsDialog::OnItemDoubleClick(int id, std::size_t index)
{
    if (id == kPageTree) PickItem(index);
}

void CSettingsDialog::OnItemChecked(int id, std::size_t index)
{
    if (id != kPageTree) return;
    // A tree has no check boxes: a tick picks the item, and the ticks show
    // the selection again either way.
    const rivu::ui::Control* tree = Find(kPageTree);
    // Read before ShowSelection, which overwrites the tick. Clearing the tick of the current page
    // therefore just brings it back, while ticking another row switches to that page.
    const bool ticked = index < tree->items.size() && tree->items[index].checked;
    ShowSelection();
    if (ticked) PickItem(index);
}

void CSettingsDialog::SavePages()
{
    for (SettingsPageInfo& info : pages_) {
        // A page that was not shown has taken no input, so its settings are left as they stand in
        // the blocks.
        if (info.window_created) info.page->SaveData();
    }
}

// Clears the marks that a page was shown; the page objects themselves stay in pages_. It must run
// after SavePages, which would otherwise skip every page.
void CSettingsDialog::DestroyPages()
{
    for (SettingsPageInfo& info : pages_) {
        info.window_created = false;
        info.visible = false;
    }
    current_ = -1;
}

// Calling an empty std::function throws, so callers check notify_ first.
void CSettingsDialog::Post(int argument) const { notify_(kNotifyMessage, argument); }

void CSettingsDialog::OnCommand(int id)
{
    switch (id) {
        case rivu::ui::IDOK:
            SavePages();
            // With a notify window the sheet stays open after posting; ending it is left to the
            // receiver.
            if (notify_) {
                Post(1);
                return;
            }
            DestroyPages();
            EndDialog(rivu::ui::IDOK);
            return;
        case rivu::ui::IDCANCEL:
            if (notify_) {
                Post(2);
                return;
            }
            DestroyPages();
            EndDialog(rivu::ui::IDCANCEL);
            return;
        case kApply:
            SavePages();
            if (notify_) Post(4);
            return;
        case kHelp:
            // Help goes to the page being shown, as a notification from the sheet, and does
            // nothing when there is none.
            if (current_ >= 0) {
                pages_[static_cast<std::size_t>(current_)].page->Notify(kTemplate,
                                                                        kHelpNotification);
            }
            return;
        default:
            return;
    }
}

void CSettingsDialog::OnKeyDown(int virtual_key)
{
    if (virtual_key == rivu::win::VK_ESCAPE) return;
    Dialog::OnKeyDown(virtual_key);
}

namespace {

constexpr const char* kSection = "cat_rw5";
constexpr const char* kLogoText = "Orvantis v3 MR3 SP1";

// The plug-in's pages in the sheet's order: caption message, class,
// template and the index of the page it goes under (-1: the top).
struct PageEntry {
    int caption;
    const char* page_class;
    int template_id;
    int parent;
};
// The parent number is an index into this same table and must point to an earlier row. Rows 2 and
// 3 name 1, so they go under the page with caption message 112; message ids 110 and 111 occur
// twice, but only for pages that have no children.
constexpr PageEntry kPages[] = {
    {113, "CDlgSettingsReadCommon", 1109, -1},    {112, "CDlgSettingsReadV4General", 1108, -1},
    {110, "CDlgSettingsReadV4", 212, 1},          {111, "CDlgSettingsReadV4Solids", 1111, 1},
    {108, "CDlgSettingsReadV5General", 1103, -1}, {110, "CDlgSettingsReadV5", 1107, 4},
    {111, "CDlgSettingsReadV5Solids", 1104, 4},   {114, "CDlgSettingsWriteV4", 1110, -1},
};

// The class as the user-interface folder makes it; without that folder
// the class makes nothing and the page is left out.
SettingsPageClass PageClass(const char* name)
{
    // The hook is looked up when the page is made, not when this function runs. The lambda keeps
    // only the name pointer, so the name must outlive it, as the string literals passed here do.
    return [name]() -> std::unique_ptr<rivu::ui::Dialog> {
        const auto make = shell_ui_hooks().make_settings_page;
        return make != nullptr ? make(name) : nullptr;
    };
}

struct SettingsCopy {
    MainSettings main;
    ReadV4Settings readv4;
    ReadV5Settings readv5;
    WriteV4Settings writev4;
};

SettingsCopy CopyBlocks()
{
    // The order must match the members of SettingsCopy, which are initialised by position.
    return {*GetMainSettings(), *GetReadV4Settings(), *GetReadV5Settings(), *GetWriteV4Settings()};
}

// Assigns into the existing blocks, so pointers obtained earlier from the getters stay valid and
// see the restored values.
void RestoreBlocks(const SettingsCopy& copy)
{
    *GetMainSettings() = copy.main;
    *GetReadV4Settings() = copy.readv4;
    *GetReadV5Settings() = copy.readv5;
    *GetWriteV4Settings() = copy.writev4;
}

}  // namespace

bool ShowSettingsDialog()
{
    // Taken before the sheet opens, because an Apply during the run saves the pages without ending
    // it and a later Cancel must still undo that.
    const SettingsCopy copy = CopyBlocks();

    CSettingsDialog sheet;
    sheet.SetControlText(rivu::ui::IDOK, mc_GetMsg(kSection, 104));
    sheet.SetControlText(rivu::ui::IDCANCEL, mc_GetMsg(kSection, 105));
    std::vector<std::string> captions;
    for (const PageEntry& page : kPages) {
        // The caption is stored even if the page then turns out not to be made, so parent indices
        // keep matching the table. Children of such a missing page find no caption to attach to
        // and go to the top level.
        captions.push_back(mc_GetMsg(kSection, page.caption));
        // A page under another names that page's caption.
        const std::string parent =
            page.parent < 0 ? std::string() : captions.at(static_cast<std::size_t>(page.parent));
        sheet.AddPage(PageClass(page.page_class), captions.back(), page.template_id, parent);
    }
    if (IsDebugMode()) {
        sheet.AddPage(PageClass("CDlgSettingsDebugPanel"), "Debug", 1105, std::string());
    }
    sheet.SetTitle(mc_GetMsg(kSection, 100));
    sheet.SetLogoText(kLogoText);

    const bool accepted = sheet.DoModal() == rivu::ui::IDOK;
    if (accepted) {
        SaveSettingsFile();
    } else {
        RestoreBlocks(copy);
    }

    // Done after the save or restore, so the tree page and the logo follow the settings that are
    // now in force, on Cancel too.
    if (GetReadV5Settings()->show_opmng_page != 0) {
        cat_AddCatiaTreePage();
    } else {
        cat_RemoveCatiaTreePage();
    }
    cat_ShowPageLogo(GetMainSettings()->hide_quilvane_logo == 0);
    return accepted;
}
