// The CATIA tree page of the host's Operations Manager: added and removed
// with the host, filled with the tree of the last import, refreshed from
// the host document and emptied on the host's notifications. The page
// holds the tree as the XML text of the document's "CATIATree" stream;
// the tree control that shows it is built on top of this.
#pragma once

#include <memory>
#include <string>

constexpr const char* kCatiaTreeStream = "CATIATree";

// The tree as the page receives it; null for none.
using CatiaTreePtr = std::shared_ptr<const std::string>;

class CdlgOPM {
public:
    CdlgOPM();
    CdlgOPM(const CdlgOPM&) = delete;
    CdlgOPM& operator=(const CdlgOPM&) = delete;

    // Message 23000 of "cat_rw5".
    const std::string& Title() const { return title_; }
    void SetTree(CatiaTreePtr tree) { shown_ = std::move(tree); }
    const CatiaTreePtr& ShownTree() const { return shown_; }
    void ShowLogo(bool show) { logo_shown_ = show; }
    bool LogoShown() const { return logo_shown_; }

private:
    std::string title_;
    CatiaTreePtr shown_;
    bool logo_shown_ = true;
};

struct CatiaTreePageState {
    std::unique_ptr<CdlgOPM> page;  // while it is in the Operations Manager
    CatiaTreePtr tree;              // the current tree, kept without a page

    void reset();
};

CatiaTreePageState& catia_tree_page_state();

// Adds the page when there is none, shows the current tree on it and its
// logo unless hide_quilvane_logo is on.
void cat_AddCatiaTreePage();
void cat_RemoveCatiaTreePage();
void cat_ShowPageLogo(bool show);
// Makes the tree the current one and shows it on the page.
void cat_FillCatiaTreePage(CatiaTreePtr tree);
// Empties the page; the current tree is kept.
void cat_ClearCatiaTreePage();
// Reads the tree stream of the host document (empty when there is none)
// and shows it.
void cat_RefreshCatiaTreePage();
// The page while it is added, or null.
CdlgOPM* cat_CatiaTreePage();
