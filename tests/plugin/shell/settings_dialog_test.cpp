// The settings sheet: its tree of pages, which page is shown and when pages
// are made, how it closes with and without a notify window, the caption
// band; then ShowSettingsDialog with the plug-in's own pages.
#include "plugin/shell/settings_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/sys_colours.h"
#include "platform/win/win_keyboard.h"
#include "plugin/shell/debug_mode.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_file.h"
#include "tests/plugin/shell/shell_test_fixture.h"

namespace {

using rivu::ui::IDCANCEL;
using rivu::ui::IDOK;

// A page that counts what the sheet does with it.
class FakePage : public rivu::ui::Dialog {
public:
    FakePage() : Dialog(7000, "FakePage") { AddControl(IDOK, rivu::ui::ControlKind::Button); }

    // Counts the times the page's window is made, which the sheet puts off until it first shows
    // the page.
    int inits = 0;
    int saves = 0;
    // The sender and code of each notification, in the order they arrived.
    std::vector<std::pair<int, int>> notifications;

    void SaveData() override { ++saves; }

protected:
    void OnInitDialog() override { ++inits; }
    void OnNotify(int sender, int code) override { notifications.emplace_back(sender, code); }
};

// The user's part: `act` on the sheet while it is open (the sheet ends with
// Cancel, as a user who gives up, unless `act` ended it); pages are
// accepted as they stand, as the scripted service does.
class ActingService : public rivu::ui::ScriptedService {
public:
    std::function<void(CSettingsDialog&)> act;

    int RunDialog(rivu::ui::Dialog& dialog) override
    {
        // Pages run through the same service as the sheet, so the cast tells them apart; act
        // applies to the sheet alone. It runs before the base class handles the dialog, while the
        // sheet is still open.
        auto* sheet = dynamic_cast<CSettingsDialog*>(&dialog);
        if (sheet != nullptr && act) act(*sheet);
        return ScriptedService::RunDialog(dialog);
    }
};

// The sheet calls this factory for each page added, so pages of the same class are still separate
// objects.
SettingsPageClass FakeClass()
{
    return [] { return std::make_unique<FakePage>(); };
}

// The index counts pages in the order they were added, not in tree order. The cast is valid just
// for sheets whose pages were made by FakeClass; an index out of range throws.
FakePage& PageOf(const CSettingsDialog& sheet, int index)
{
    return static_cast<FakePage&>(*sheet.Pages().at(static_cast<std::size_t>(index)).page);
}

// Drives a CSettingsDialog directly with fake pages, without the plug-in's own pages or settings
// file.
class SheetModel : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        // This must follow the base SetUp, which installs a service of its own. Afterwards the
        // dialogs are recorded in acting and not in ui.
        acting = std::make_shared<ActingService>();
        rivu::ui::SetCurrentService(acting);
    }

    // A sheet of fake pages captioned as given, each at the top.
    static void AddPages(CSettingsDialog& sheet, const std::vector<std::string>& captions)
    {
        for (const std::string& caption : captions) {
            // An empty std::string picks the overload that takes the parent by caption, and stands
            // for no parent.
            sheet.AddPage(FakeClass(), caption, 7000, std::string());
        }
    }

    std::shared_ptr<ActingService> acting;
};

// A page placed under another: by its page object or by its caption.
struct Placement {
    std::string caption;
    // When this is set the page is placed by its parent's object and parent_caption is ignored.
    std::optional<int> parent_page;  // index of an earlier page
    std::string parent_caption;
};

// Builds each tree by adding pages in the given order, opens the sheet, and compares the tree, the
// captions in the list and their depths.
TEST_F(SheetModel, TreeTakesParentsByPageOrByCaption)
{
    struct Case {
        const char* name;
        std::vector<Placement> pages;
        // The tree in list order: (page, parent page).
        std::vector<std::pair<int, int>> tree;
    };
    // Pages are numbered in the order they were added, and -1 stands for the top level. In the
    // first case C goes under B and E under A, so the depth-first order is A, B, C, E, D, that is
    // pages 0, 1, 2, 4, 3.
    const Case cases[] = {
        {"parents by page, a sibling goes last",
         {{"A", {}, ""}, {"B", 0, ""}, {"C", 1, ""}, {"D", {}, ""}, {"E", 0, ""}},
         {{0, -1}, {1, 0}, {2, 1}, {4, 0}, {3, -1}}},
        {"parent caption ignores case",
         {{"Read", {}, ""}, {"Write", {}, ""}, {"Solids", {}, "rEAD"}},
         {{0, -1}, {2, 0}, {1, -1}}},
        // "b" under A comes before the top-level "B" depth-first, though
        // it was added after it.
        {"first caption depth-first",
         {{"A", {}, ""}, {"B", {}, ""}, {"b", {}, "A"}, {"D", {}, "B"}},
         {{0, -1}, {2, 0}, {3, 2}, {1, -1}}},
        {"unknown parent caption goes to the top, last",
         {{"A", {}, ""}, {"B", 0, ""}, {"C", {}, "none"}},
         {{0, -1}, {1, 0}, {2, -1}}},
        {"same captions under different parents",
         {{"V4", {}, ""}, {"Entities", {}, "V4"}, {"V5", {}, ""}, {"Entities", {}, "V5"}},
         {{0, -1}, {1, 0}, {2, -1}, {3, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSettingsDialog sheet;
        std::vector<rivu::ui::Dialog*> added;
        for (const Placement& page : c.pages) {
            // The two branches call different overloads of AddPage, one with the parent's page
            // object and one with its caption. added keeps the returned pointers, so a placement
            // can name an earlier page by its index.
            added.push_back(
                page.parent_page
                    ? sheet.AddPage(FakeClass(), page.caption, 7000, added.at(*page.parent_page))
                    : sheet.AddPage(FakeClass(), page.caption, 7000, page.parent_caption));
            ASSERT_NE(added.back(), nullptr);
        }
        sheet.DoModal();
        std::vector<std::pair<int, int>> tree;
        std::vector<std::string> listed;
        for (const CSettingsDialog::TreeItem& item : sheet.Tree()) {
            // item.page is an index in adding order, which is why it also finds the caption in
            // c.pages.
            tree.emplace_back(item.page, item.parent_page);
            listed.push_back(c.pages.at(static_cast<std::size_t>(item.page)).caption);
        }
        EXPECT_EQ(tree, c.tree);
        std::vector<std::string> shown;
        std::vector<int> depths, parents_depths;
        for (const rivu::ui::ListItem& item : sheet.Find(CSettingsDialog::kPageTree)->items) {
            shown.push_back(item.text);
            depths.push_back(item.depth);
        }
        EXPECT_EQ(shown, listed) << "the list shows the captions in the tree's order";
        // Each entry lies one deeper than its parent's entry.
        for (std::size_t i = 0; i < c.tree.size(); ++i) {
            // Works out the expected depth from the parent: the parent's entry is looked up in the
            // tree and its depth raised by one. In the first case A has 0, B and E have 1, C has 2
            // and D has 0.
            int depth = 0;
            if (c.tree[i].second >= 0) {
                for (std::size_t j = 0; j < c.tree.size(); ++j) {
                    if (c.tree[j].first == c.tree[i].second) depth = depths.at(j) + 1;
                }
            }
            parents_depths.push_back(depth);
        }
        EXPECT_EQ(depths, parents_depths);
    }

    // A parent page of another sheet is not in this one: the page goes to
    // the top.
    CSettingsDialog other;
    // This pointer is valid but belongs to the other sheet, so it must be looked up among a
    // sheet's own pages and not just tested for null.
    rivu::ui::Dialog* foreign = other.AddPage(FakeClass(), "Foreign", 7000, std::string());
    CSettingsDialog sheet;
    AddPages(sheet, {"A"});
    sheet.AddPage(FakeClass(), "B", 7000, foreign);
    sheet.DoModal();
    ASSERT_EQ(sheet.Tree().size(), 2u);
    EXPECT_EQ(sheet.Tree()[1].parent_page, -1);
}

TEST_F(SheetModel, PagesAreAddedOnlyBeforeTheSheetOpens)
{
    CSettingsDialog sheet;
    // A class that makes no object and an empty class are both refused with null. Neither leaves
    // an entry behind, as the count of one page at the end shows.
    EXPECT_EQ(sheet.AddPage([] { return nullptr; }, "Nothing", 7000, std::string()), nullptr);
    EXPECT_EQ(sheet.AddPage({}, "No class", 7000, std::string()), nullptr);
    rivu::ui::Dialog* first = sheet.AddPage(FakeClass(), "First", 7001, std::string());
    ASSERT_NE(first, nullptr);
    // The page object exists once added; its window only once shown.
    EXPECT_EQ(static_cast<FakePage*>(first)->inits, 0);
    EXPECT_EQ(sheet.Pages()[0].template_id, 7001);
    // Starts as a pointer that isn't null, so that the null checked after DoModal must come from
    // the call made while the sheet was open.
    rivu::ui::Dialog* added_open = first;
    // Both overloads of AddPage must refuse while the sheet is open; the page count and the list
    // are checked afterwards.
    acting->act = [&](CSettingsDialog& open) {
        added_open = open.AddPage(FakeClass(), "Late", 7000, std::string());
        EXPECT_EQ(open.AddPage(FakeClass(), "Late", 7000, first), nullptr);
    };
    sheet.DoModal();
    EXPECT_EQ(added_open, nullptr);
    EXPECT_EQ(sheet.Pages().size(), 1u);
    EXPECT_EQ(sheet.Find(CSettingsDialog::kPageTree)->items.size(), 1u);
}

TEST_F(SheetModel, OpeningShowsTheFirstShownPage)
{
    struct Case {
        int first_page;
        int shown;
    };
    // Page 3 is past the end of three pages and -1 is before the start; both fall back to page 0.
    const Case cases[] = {{0, 0}, {2, 2}, {3, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first_page);
        CSettingsDialog sheet;
        AddPages(sheet, {"A", "B", "C"});
        sheet.SetFirstPage(c.first_page);
        // -2 is neither a page index nor the -1 that stands for no page, so it would show that act
        // was not run.
        int shown_while_open = -2;
        acting->act = [&](CSettingsDialog& open) { shown_while_open = open.CurrentPage(); };
        sheet.DoModal();
        EXPECT_EQ(shown_while_open, c.shown);
        for (int page = 0; page < 3; ++page) {
            // Just the page shown has had its window made; the others exist as objects without
            // one.
            EXPECT_EQ(PageOf(sheet, page).inits, page == c.shown ? 1 : 0) << "page " << page;
        }
    }
    // No pages: the sheet opens all the same.
    acting->act = {};
    // The act of the last case captured a variable of the loop, which is gone by now, so it was
    // cleared above before another sheet runs.
    CSettingsDialog empty;
    EXPECT_EQ(empty.DoModal(), IDCANCEL);
    EXPECT_EQ(empty.CurrentPage(), -1);
}

// Picking a tree item hides the page shown and shows the picked one, its
// window made the first time only; the band follows.
TEST_F(SheetModel, PickingAnItemShowsItsPage)
{
    CSettingsDialog sheet;
    // The pages are all at the top level, so an item's index in the tree list equals its page
    // index here.
    AddPages(sheet, {"First", "Second", "Third"});
    // What was seen after one action: the item picked, the page then current and the text in the
    // caption band.
    struct Step {
        std::size_t item;
        int shown;
        std::string band;
    };
    std::vector<Step> seen;
    acting->act = [&](CSettingsDialog& open) {
        const auto record = [&](std::size_t item) {
            seen.push_back({item, open.CurrentPage(), open.CaptionBand().WindowText()});
        };
        record(0);
        // The return value tells whether the item exists; picking it makes its page the current
        // one at once.
        EXPECT_TRUE(open.DoubleClickItem(CSettingsDialog::kPageTree, 2));
        record(2);
        EXPECT_FALSE(open.Pages()[0].visible);
        EXPECT_TRUE(open.Pages()[2].visible);
        EXPECT_TRUE(open.CheckItem(CSettingsDialog::kPageTree, 1, true));  // a tick picks too
        record(1);
        EXPECT_TRUE(open.DoubleClickItem(CSettingsDialog::kPageTree, 2));
        record(2);
        // Unticking the selection changes nothing; the ticks show it again.
        EXPECT_TRUE(open.CheckItem(CSettingsDialog::kPageTree, 2, false));
        record(2);
        const auto& items = open.Find(CSettingsDialog::kPageTree)->items;
        // The tick follows the page shown: item 2 is ticked again after the attempt to untick it,
        // and the items of the hidden pages are not.
        EXPECT_TRUE(items[2].checked);
        EXPECT_FALSE(items[0].checked || items[1].checked);
        EXPECT_FALSE(open.DoubleClickItem(CSettingsDialog::kPageTree, 3));  // no such item
    };
    sheet.DoModal();
    // One pair of page and band text for each call of record; the last pair repeats the one before
    // because unticking changes nothing.
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "First"}, {2, "Third"}, {1, "Second"}, {2, "Third"}, {2, "Third"}};
    // Ends the test on a different count, since the loop below indexes both lists together.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].shown, expected[i].first) << i;
        EXPECT_EQ(seen[i].band, expected[i].second) << i;
    }
    // Each window was made once; the third page was shown twice, as the
    // same object.
    EXPECT_EQ(PageOf(sheet, 0).inits, 1);
    EXPECT_EQ(PageOf(sheet, 2).inits, 1);
    int page_runs = 0;
    // The records include the sheet's own run, so the page runs are picked out by the text
    // FakePage. Unticking adds no run.
    for (const auto& record : acting->RecordsOf(rivu::ui::RecordKind::Dialog)) {
        page_runs += record.text == "FakePage" ? 1 : 0;
    }
    EXPECT_EQ(page_runs, 4) << "first, third, second, third";
    // One paint at opening, then a cleared band and a caption per page shown.
    EXPECT_EQ(sheet.CaptionBand().PaintCount(), 1 + 2 * 4);
    EXPECT_EQ(sheet.CaptionBand().BackgroundBuilds(), 1);
}

// Picking the page already shown runs it again as it stands.
TEST_F(SheetModel, PickingTheShownPageAgainKeepsIt)
{
    CSettingsDialog sheet;
    AddPages(sheet, {"Only"});
    acting->act = [](CSettingsDialog& open) {
        open.DoubleClickItem(CSettingsDialog::kPageTree, 0);
        open.DoubleClickItem(CSettingsDialog::kPageTree, 0);
    };
    sheet.DoModal();
    EXPECT_EQ(PageOf(sheet, 0).inits, 1);
    // The page runs once at opening and once for each of the two picks; the sheet's own record
    // makes the fourth.
    EXPECT_EQ(acting->RecordsOf(rivu::ui::RecordKind::Dialog).size(), 4u) << "3 runs, 1 sheet";
    // One paint at opening and two for showing the page the first time; the two later picks add
    // none.
    EXPECT_EQ(sheet.CaptionBand().PaintCount(), 3) << "the band was not cleared again";
}

// Without a notify window the sheet ends itself with the result of the button. With one it stays
// open and posts a number, leaving it to the receiver to act.
TEST_F(SheetModel, ClosingWithAndWithoutANotifyWindow)
{
    struct Case {
        const char* name;
        bool notify;
        std::function<void(CSettingsDialog&)> act;
        // Whether act itself ended the sheet; result is compared just in that case.
        bool ended;
        int result;
        std::vector<int> posted;
        int saves_of_shown_page;
    };
    // Returns an action that clicks the given button. Apply is hidden and disabled by default, and
    // a click on such a button is refused, so the button is shown and enabled first.
    const auto click = [](int id) {
        return [id](CSettingsDialog& sheet) {
            // A host whose template shows the button.
            sheet.Find(id)->visible = true;
            sheet.Enable(id, true);
            EXPECT_TRUE(sheet.Click(id));
        };
    };
    // Escape neither ends the sheet nor posts anything, unlike the close box, which acts as
    // Cancel.
    const auto escape = [](CSettingsDialog& s) { s.PressKey(rivu::win::VK_ESCAPE); };
    const auto close = [](CSettingsDialog& s) { s.Close(); };
    const Case cases[] = {
        {"OK", false, click(IDOK), true, IDOK, {}, 1},
        {"Cancel", false, click(IDCANCEL), true, IDCANCEL, {}, 0},
        {"Escape", false, escape, false, 0, {}, 0},
        {"close box", false, close, true, IDCANCEL, {}, 0},
        {"OK posts 1", true, click(IDOK), false, 0, {1}, 1},
        {"Cancel posts 2", true, click(IDCANCEL), false, 0, {2}, 0},
        {"Apply posts 4", true, click(CSettingsDialog::kApply), false, 0, {4}, 1},
        {"close box posts 2", true, close, false, 0, {2}, 0},
        {"Escape posts nothing", true, escape, false, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> posted;
        // Left empty, this tells the sheet that there is no notify window.
        SettingsNotifyWindow notify;
        if (c.notify) {
            notify = [&posted](unsigned message, int argument) {
                EXPECT_EQ(message, 1029u);
                posted.push_back(argument);
            };
        }
        CSettingsDialog sheet(notify);
        AddPages(sheet, {"Shown", "Never shown"});
        bool ended = false;
        int result = 0;
        acting->act = [&](CSettingsDialog& open) {
            c.act(open);
            // Read inside act, while the sheet is as the action left it. After act returns, the
            // service ends a sheet that is still open with Cancel, which would hide the
            // difference.
            ended = open.Ended();
            result = open.Result();
        };
        sheet.DoModal();
        EXPECT_EQ(ended, c.ended);
        if (c.ended) {
            EXPECT_EQ(result, c.result);
        }
        EXPECT_EQ(posted, c.posted);
        // OK and Apply save the page shown, with or without a notify window; Cancel, the close box
        // and Escape don't.
        EXPECT_EQ(PageOf(sheet, 0).saves, c.saves_of_shown_page);
        EXPECT_EQ(PageOf(sheet, 1).saves, 0) << "a page never shown has no window to save";
    }
}

TEST_F(SheetModel, ApplyAndHelpStayHiddenAndDisabled)
{
    // Runs with and without a notify window, because Apply must stay hidden even where there is a
    // receiver for it.
    for (const bool notify : {false, true}) {
        SCOPED_TRACE(notify);
        CSettingsDialog sheet(notify ? SettingsNotifyWindow([](unsigned, int) {})
                                     : SettingsNotifyWindow());
        AddPages(sheet, {"A"});
        acting->act = [](CSettingsDialog& open) {
            for (const int id : {CSettingsDialog::kApply, CSettingsDialog::kHelp}) {
                const rivu::ui::Control* button = open.Find(id);
                // A failed assertion leaves just this lambda; it guards the uses of the pointer
                // below.
                ASSERT_NE(button, nullptr);
                EXPECT_FALSE(button->visible) << id;
                EXPECT_FALSE(button->enabled) << id;
                // Click returns false for a hidden or disabled button, and no page hears of it, as
                // the check after DoModal shows.
                EXPECT_FALSE(open.Click(id)) << id;
            }
        };
        sheet.DoModal();
        EXPECT_TRUE(PageOf(sheet, 0).notifications.empty());
    }
}

// Help, where a host shows it, tells the page shown.
TEST_F(SheetModel, HelpNotifiesThePageShown)
{
    CSettingsDialog sheet;
    AddPages(sheet, {"A", "B"});
    acting->act = [](CSettingsDialog& open) {
        // Moves away from the first page, so that the test can tell the page shown from the first
        // one.
        open.DoubleClickItem(CSettingsDialog::kPageTree, 1);
        // Both switches are needed, since Help starts hidden as well as disabled.
        open.Find(CSettingsDialog::kHelp)->visible = true;
        open.Enable(CSettingsDialog::kHelp, true);
        open.Click(CSettingsDialog::kHelp);
    };
    sheet.DoModal();
    EXPECT_TRUE(PageOf(sheet, 0).notifications.empty());
    // The notification comes with sender 1100 and code -205. The outer parentheses keep the commas
    // of the type and the braces from being read as separate macro arguments.
    EXPECT_EQ(PageOf(sheet, 1).notifications, (std::vector<std::pair<int, int>>{{1100, -205}}));
}

TEST_F(SheetModel, TextsAndBandAreAppliedWhenTheSheetOpens)
{
    CSettingsDialog sheet;
    AddPages(sheet, {"Page"});
    // The setters just store their texts. The checks before DoModal see the template's values, the
    // same checks after it see the new ones.
    sheet.SetTitle("Title");
    sheet.SetLogoText("Logo");
    sheet.SetControlText(IDOK, "Accept");
    sheet.SetControlText(IDCANCEL, "Drop");
    EXPECT_EQ(sheet.Caption(), "Settings") << "kept until the sheet opens";
    EXPECT_EQ(sheet.Text(IDOK), "OK");
    EXPECT_TRUE(sheet.CaptionBand().Background().empty());
    sheet.DoModal();
    EXPECT_EQ(sheet.Caption(), "Title");
    EXPECT_EQ(sheet.Text(IDOK), "Accept");
    EXPECT_EQ(sheet.Text(IDCANCEL), "Drop");
    const CPrefsStatic& band = sheet.CaptionBand();
    EXPECT_EQ(band.LogoText(), "Logo");
    EXPECT_EQ(band.FontName(), "Verdana");
    EXPECT_EQ(band.FontHeight(), 14);
    EXPECT_EQ(band.FontWeight(), 700);
    EXPECT_EQ(band.TextColour(), rivu::win::GetSysColor(rivu::win::COLOR_BTNFACE));
    // The background is as wide as kCaptionBandWidth and fades from the system's button colour,
    // the same colour the text uses.
    EXPECT_EQ(band.Background(),
              CaptionBandGradient(CSettingsDialog::kCaptionBandWidth,
                                  rivu::win::GetSysColor(rivu::win::COLOR_BTNFACE)));
    // The page frame is hidden in the opened sheet.
    EXPECT_FALSE(sheet.Find(CSettingsDialog::kPageFrame)->visible);

    // Without a title the template's caption stays.
    CSettingsDialog untitled;
    untitled.DoModal();
    EXPECT_EQ(untitled.Caption(), "Settings");
}

// The plug-in's sheet: changes as the pages would make them, then an end.
class EditingService : public rivu::ui::ScriptedService {
public:
    std::function<void()> edit;
    // Ends the sheet with OK unless a test replaces it. RunDialog calls it without a check, and
    // calling an empty std::function throws, so it must stay set.
    std::function<void(CSettingsDialog&)> end = [](CSettingsDialog& s) { s.Click(IDOK); };
    // Holds no value until a sheet has run, so a test can tell a missing sheet from one without
    // controls. The sheet is gone once ShowSettingsDialog returns, hence the copies here.
    std::optional<std::vector<rivu::ui::Control>> sheet_controls;
    std::vector<CSettingsDialog::TreeItem> tree;
    std::vector<SettingsPageInfo> pages;  // without their objects
    // Tells whether the sheet was still open after end, before the base class closed it.
    bool open_after_end = false;

    int RunDialog(rivu::ui::Dialog& dialog) override
    {
        auto* sheet = dynamic_cast<CSettingsDialog*>(&dialog);
        // Pages run through this service too and go straight to the base class; the copies below
        // are taken from the sheet alone.
        if (sheet == nullptr) return ScriptedService::RunDialog(dialog);
        // The copies are taken before edit and end run, so they show the sheet as it opened.
        sheet_controls = sheet->Controls();
        tree = sheet->Tree();
        // A test may open several sheets with one service, so the lists are emptied and describe
        // the latest one.
        pages.clear();
        class_names.clear();
        for (const SettingsPageInfo& info : sheet->Pages()) {
            // Copied field by field because the page object stays with the sheet; its class name
            // is kept apart in class_names.
            SettingsPageInfo copy;
            copy.template_id = info.template_id;
            copy.caption = info.caption;
            copy.parent_caption = info.parent_caption;
            pages.push_back(std::move(copy));
            class_names.push_back(info.page->ClassName());
        }
        if (edit) edit();
        end(*sheet);
        // This must be read before the base class runs, which would end an open sheet with Cancel.
        open_after_end = !sheet->Ended();
        return ScriptedService::RunDialog(dialog);
    }

    std::vector<std::string> class_names;
};

// Runs ShowSettingsDialog with the plug-in's own pages and a real settings file in the scratch
// folder.
class SettingsSheet : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        StartWithSettingsFile();
        // Installed after the base SetUp and the start, so that it replaces the service those
        // steps used.
        editing = std::make_shared<EditingService>();
        rivu::ui::SetCurrentService(editing);
    }

    std::shared_ptr<EditingService> editing;
};

TEST_F(SettingsSheet, OkWritesTheFile)
{
    // edit writes to the settings block directly, as a page would on saving. 0.125 is exact in
    // binary, so both the number and its text in the file can be compared exactly.
    editing->edit = [] { GetReadV5Settings()->stitch_tol = 0.125; };
    EXPECT_TRUE(ShowSettingsDialog());
    EXPECT_EQ(GetReadV5Settings()->stitch_tol, 0.125);
    EXPECT_NE(ReadFile(SettingsPath()).find("stitch_tol=0.125"), std::string::npos);
}

// Every end but OK puts every block back, the run-time switches of the V5
// block too, and leaves the file alone; Escape alone does not end it.
TEST_F(SettingsSheet, EveryOtherEndPutsEveryBlockBack)
{
    // These are copies of the blocks, not pointers, so the edits below can't change what the
    // blocks are compared with.
    const MainSettings main = *GetMainSettings();
    const ReadV4Settings readv4 = *GetReadV4Settings();
    const ReadV5Settings readv5 = *GetReadV5Settings();
    const WriteV4Settings writev4 = *GetWriteV4Settings();
    const std::string file = ReadFile(SettingsPath());
    // Changes at least one field in each of the four blocks, so a block left out of the restoring
    // would fail its comparison.
    editing->edit = [] {
        GetMainSettings()->auto_fit = 0;
        GetReadV4Settings()->color_face = 200;
        GetReadV5Settings()->dbg_solids = 1;
        GetReadV5Settings()->solid_mode = SM_SOLID;
        GetWriteV4Settings()->codepage = 1;
    };
    struct Case {
        const char* name;
        std::function<void(CSettingsDialog&)> end;
        bool open_after_end;
    };
    const Case cases[] = {
        {"Cancel", [](CSettingsDialog& s) { s.Click(IDCANCEL); }, false},
        {"close box", [](CSettingsDialog& s) { s.Close(); }, false},
        // The sheet stays open; the user then gives up.
        {"Escape", [](CSettingsDialog& s) { s.PressKey(rivu::win::VK_ESCAPE); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The edits stay the same for each case; just the way the sheet ends differs. Each case
        // also relies on the one before having put the blocks back.
        editing->end = c.end;
        EXPECT_FALSE(ShowSettingsDialog());
        EXPECT_EQ(editing->open_after_end, c.open_after_end);
        EXPECT_EQ(*GetMainSettings(), main);
        EXPECT_EQ(*GetReadV4Settings(), readv4);
        EXPECT_EQ(*GetReadV5Settings(), readv5);
        EXPECT_EQ(*GetWriteV4Settings(), writev4);
        EXPECT_EQ(ReadFile(SettingsPath()), file);
    }
}

TEST_F(SettingsSheet, PagesInTheirOrderUnderTheirParents)
{
    ShowSettingsDialog();
    ASSERT_TRUE(editing->sheet_controls);
    // The first page is recorded while the sheet opens and the sheet itself when it is done, so
    // the sheet is the last record.
    const auto dialogs = editing->RecordsOf(rivu::ui::RecordKind::Dialog);
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back().caption, "CATIA import/export settings");
    EXPECT_EQ(dialogs.back().type, 1100u);
    std::vector<std::string> listed;
    for (const rivu::ui::Control& control : *editing->sheet_controls) {
        if (control.id == IDOK) {
            EXPECT_EQ(control.text, "OK");
        }
        if (control.id == IDCANCEL) {
            EXPECT_EQ(control.text, "Cancel");
        }
        if (control.id == CSettingsDialog::kCaptionBand) {
            EXPECT_EQ(control.text, "General import options") << "the first page is shown";
        }
        if (control.id == CSettingsDialog::kPageTree) {
            for (const auto& item : control.items) listed.push_back(item.text);
        }
    }
    // The list shows captions in tree order. It matches the order of adding here because each
    // child was added right after its parent's earlier children.
    const std::vector<std::string> captions = {
        "General import options", "CATIA V4 import", "Entities", "Solids",
        "CATIA V5 import",        "Entities",        "Solids",   "CATIA V4 export",
    };
    EXPECT_EQ(listed, captions);
    const std::vector<std::string> classes = {
        "CDlgSettingsReadCommon",   "CDlgSettingsReadV4General", "CDlgSettingsReadV4",
        "CDlgSettingsReadV4Solids", "CDlgSettingsReadV5General", "CDlgSettingsReadV5",
        "CDlgSettingsReadV5Solids", "CDlgSettingsWriteV4",
    };
    EXPECT_EQ(editing->class_names, classes);
    const std::vector<int> templates = {1109, 1108, 212, 1111, 1103, 1107, 1104, 1110};
    std::vector<int> templates_added;
    for (const SettingsPageInfo& info : editing->pages) templates_added.push_back(info.template_id);
    EXPECT_EQ(templates_added, templates);
    // Both "Entities" pages find their own parent by its caption.
    const std::vector<int> parents = {-1, -1, 1, 1, -1, 4, 4, -1};
    std::vector<int> parents_found;
    for (const auto& item : editing->tree) parents_found.push_back(item.parent_page);
    EXPECT_EQ(parents_found, parents);
}

TEST_F(SettingsSheet, DebugPageOnlyInDebugMode)
{
    ShowSettingsDialog();
    EXPECT_EQ(editing->class_names.size(), 8u);
    // The page list is put together on each call, so turning debug mode on between two calls adds
    // the ninth page, last and at the top level.
    ASSERT_TRUE(SetDebugMode(9058));
    ShowSettingsDialog();
    ASSERT_EQ(editing->class_names.size(), 9u);
    EXPECT_EQ(editing->class_names.back(), "CDlgSettingsDebugPanel");
    EXPECT_EQ(editing->pages.back().caption, "Debug");
    EXPECT_EQ(editing->pages.back().template_id, 1105);
    EXPECT_EQ(editing->tree.back().parent_page, -1);
}

TEST_F(SettingsSheet, TreePageFollowsTheSettingAfterwards)
{
    // Ends with the default OK, so the setting stays and the tree page is there after the call.
    editing->edit = [] { GetReadV5Settings()->show_opmng_page = 1; };
    ShowSettingsDialog();
    ASSERT_NE(cat_CatiaTreePage(), nullptr);
    EXPECT_TRUE(cat_CatiaTreePage()->LogoShown());

    editing->edit = [] { GetMainSettings()->hide_quilvane_logo = 1; };
    ShowSettingsDialog();
    ASSERT_NE(cat_CatiaTreePage(), nullptr);
    // The page takes up the new logo setting right after the sheet closes, without a restart.
    EXPECT_FALSE(cat_CatiaTreePage()->LogoShown());

    editing->edit = [] { GetReadV5Settings()->show_opmng_page = 0; };
    // Cancel puts the setting back to 1 before the tree page is brought in line with it, so the
    // page stays.
    editing->end = [](CSettingsDialog& s) { s.Click(IDCANCEL); };  // the restored value counts
    ShowSettingsDialog();
    EXPECT_NE(cat_CatiaTreePage(), nullptr);
    // The edit that turns the setting off is still in place; this time OK keeps it, and the page
    // is removed.
    editing->end = [](CSettingsDialog& s) { s.Click(IDOK); };
    ShowSettingsDialog();
    EXPECT_EQ(cat_CatiaTreePage(), nullptr);
}

}  // namespace
