/*
 * Keeps the current CATIA tree and the Operations Manager page that shows it in one process-wide
 * state. A tree from a caller or from the document's stream goes through cat_FillCatiaTreePage,
 * which stores it and hands it to the page if there is one. Because the tree outlives the page, a
 * page added later starts with the last tree.
 */
#include "plugin/shell/catia_tree_page.h"

#include <cstdint>
#include <vector>

#include "platform/host/host_app.h"
#include "plugin/shell/mc_messages.h"
#include "plugin/shell/named_streams.h"
#include "plugin/shell/settings.h"

CdlgOPM::CdlgOPM() : title_(mc_GetMsg("cat_rw5", 23000)) {}

void CatiaTreePageState::reset()
{
    // Deregistered before it is destroyed, because the Operations Manager was given a plain
    // pointer to the page.
    if (page) RemoveOpManagerPage(page.get());
    page.reset();
    tree.reset();
}

CatiaTreePageState& catia_tree_page_state()
{
    static CatiaTreePageState state;
    return state;
}

void cat_AddCatiaTreePage()
{
    CatiaTreePageState& state = catia_tree_page_state();
    if (state.page) return;
    state.page = std::make_unique<CdlgOPM>();
    AddOpManagerPage(state.page.get());
    cat_FillCatiaTreePage(state.tree);
    cat_ShowPageLogo(GetMainSettings()->hide_quilvane_logo == 0);
}

void cat_RemoveCatiaTreePage()
{
    CatiaTreePageState& state = catia_tree_page_state();
    if (!state.page) return;
    RemoveOpManagerPage(state.page.get());
    state.page.reset();
}

void cat_ShowPageLogo(bool show)
{
    if (CdlgOPM* page = cat_CatiaTreePage()) page->ShowLogo(show);
}

void cat_FillCatiaTreePage(CatiaTreePtr tree)
{
    CatiaTreePageState& state = catia_tree_page_state();
    state.tree = std::move(tree);
    if (state.page) state.page->SetTree(state.tree);
}

void cat_ClearCatiaTreePage()
{
    if (CdlgOPM* page = cat_CatiaTreePage()) page->SetTree(nullptr);
}

void cat_RefreshCatiaTreePage()
{
    std::vector<std::uint8_t> bytes;
    if (std::unique_ptr<CMCDBFile> stream(mc_OpenDBFile(kCatiaTreeStream, 0)); stream) {
        stream->Read(bytes);
    }
    // Without a stream, bytes stays empty and the tree becomes an empty string here, not null.
    cat_FillCatiaTreePage(std::make_shared<const std::string>(bytes.begin(), bytes.end()));
}

CdlgOPM* cat_CatiaTreePage() { return catia_tree_page_state().page.get(); }
