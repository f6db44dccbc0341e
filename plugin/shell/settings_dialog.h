// The settings sheet: a tree of pages, the page picked in it, and above the
// page a caption band. Pages are added before the sheet opens; each page
// object is made by its class when added, and its window is made the first
// time it is shown. ShowSettingsDialog builds the sheet with the plug-in's
// pages, runs it, writes the settings file on OK and puts every block back
// on any other end.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/dialog.h"
#include "plugin/shell/prefs_static.h"

// A page's run-time class: makes a new page object, or none.
using SettingsPageClass = std::function<std::unique_ptr<rivu::ui::Dialog>()>;

// Receives what the sheet posts to its notify window.
using SettingsNotifyWindow = std::function<void(unsigned message, int argument)>;

struct SettingsPageInfo {
    int template_id = 0;
    std::unique_ptr<rivu::ui::Dialog> page;
    std::string caption;
    const rivu::ui::Dialog* parent_page = nullptr;
    std::string parent_caption;
    // Shown at least once since the sheet opened, and not destroyed since.
    bool window_created = false;
    bool visible = false;
};

class CSettingsDialog : public rivu::ui::Dialog {
public:
    static constexpr int kTemplate = 1100;
    static constexpr int kPageTree = 1010;
    static constexpr int kPageFrame = 1004;
    static constexpr int kCaptionBand = 1009;
    static constexpr int kApply = 4;
    static constexpr int kHelp = 1011;
    static constexpr int kCaptionBandWidth = 400;  // pixels
    // What the sheet posts to its notify window (WM_USER + 5), with the
    // button as argument: OK 1, Cancel 2, Apply 4.
    static constexpr unsigned kNotifyMessage = 0x0400 + 5;
    // The help notification a page receives from the sheet.
    static constexpr int kHelpNotification = -205;

    explicit CSettingsDialog(SettingsNotifyWindow notify = {});

    // Appends a page under the page `parent_page` (none: at the top) or
    // under the first page captioned `parent_caption`, ignoring case. Only
    // before the sheet opens: afterwards, or when the class makes no page,
    // nothing is added and the result is null.
    rivu::ui::Dialog* AddPage(const SettingsPageClass& page_class, std::string caption,
                              int template_id, const rivu::ui::Dialog* parent_page);
    rivu::ui::Dialog* AddPage(const SettingsPageClass& page_class, std::string caption,
                              int template_id, std::string parent_caption);

    // Kept, and applied when the sheet opens.
    void SetTitle(std::string title) { title_ = std::move(title); }
    void SetLogoText(std::string text) { logo_text_ = std::move(text); }
    void SetControlText(int id, std::string text);
    // The page shown when the sheet opens (the first one when out of range).
    void SetFirstPage(int index) { first_page_ = index; }

    const std::vector<SettingsPageInfo>& Pages() const { return pages_; }
    // The page shown, -1 while none is.
    int CurrentPage() const { return current_; }
    // The pages in the tree's order (depth-first), each with the page of
    // its parent item (-1 at the top); the tree list shows their captions.
    struct TreeItem {
        int page = -1;
        int parent_page = -1;
    };
    std::vector<TreeItem> Tree() const;
    const CPrefsStatic& CaptionBand() const { return band_; }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    // Escape is kept from the sheet: it closes only through its buttons or
    // its close box.
    void OnKeyDown(int virtual_key) override;
    void OnItemDoubleClick(int id, std::size_t index) override;
    void OnItemChecked(int id, std::size_t index) override;

private:
    struct Item {
        int page = -1;
        int parent = -1;  // item, -1 at the top
        std::vector<int> children;
    };

    rivu::ui::Dialog* Append(const SettingsPageClass& page_class, std::string caption,
                             int template_id, const rivu::ui::Dialog* parent_page,
                             std::string parent_caption);
    std::vector<int> DepthFirst() const;
    void FillTree();
    void PickItem(std::size_t list_index);
    void DisplayPage(int index);
    void HidePage(int index);
    void ShowSelection();
    void SavePages();
    void DestroyPages();
    void Post(int argument) const;

    SettingsNotifyWindow notify_;
    CPrefsStatic band_;
    std::vector<SettingsPageInfo> pages_;
    std::vector<Item> items_;
    std::vector<int> roots_;
    // The tree item of each page window.
    std::map<const rivu::ui::Dialog*, int> item_of_page_;
    // Items in the order the list shows them.
    std::vector<int> list_order_;
    std::vector<std::pair<int, std::string>> control_texts_;
    std::string title_;
    std::string logo_text_;
    int first_page_ = 0;
    int current_ = -1;
    bool window_exists_ = false;
};

// Runs the sheet; true when it ended with OK.
bool ShowSettingsDialog();
