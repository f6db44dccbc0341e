/*
 * Runs text commands on the CATIA tree of the Operations Manager page, so the tree can be worked
 * without its window. A line is split into words, applied to a CatiaTreeCtrl, and answered with
 * text left in the shared console state; cat_CatiaTreeCommand runs it and cat_CatiaTreeOutput then
 * reads the answer, which the next command clears. The control lives in that state between
 * commands, so selection, mode and last menu carry over from one line to the next, until the page
 * shows another tree and Control builds a new one. Item numbers are those DescribeCatiaTree
 * prints.
 */
#include "plugin/ui/catia_tree_console.h"

#include <charconv>
#include <optional>
#include <cstdio>
#include <sstream>
#include <vector>

#include "platform/host/host_db.h"
#include "platform/ui/ui_service.h"
#include "plugin/shell/entry_guard.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/ui/catia_tree_group_dialogs.h"

namespace {

constexpr const char* kHelp =
    "commands: show | select N... | add N | clear | expand N | collapse N |\n"
    "  mode select|show-only | hide N | show-hidden | properties | blanked |\n"
    "  xml N | positions N | export N FILE | groups | group new [NAME] |\n"
    "  group edit | group replace I | group select I | menu N | command ID |\n"
    "  find-selected\n";

// Splits at white space and knows no quotes; names that may hold spaces are taken with AfterWords
// instead.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// What follows the first n words of line, as typed: a file or group name
// may hold spaces.
std::string AfterWords(const std::string& line, std::size_t n)
{
    // The blanks that operator>> splits at in Words, so both functions count words alike.
    constexpr const char* kBlank = " \t\n\v\f\r";
    std::size_t at = line.find_first_not_of(kBlank);
    for (std::size_t i = 0; i < n && at != std::string::npos; ++i) {
        at = line.find_first_of(kBlank, at);
        if (at != std::string::npos) at = line.find_first_not_of(kBlank, at);
    }
    // The line has no more than n words. Past this point a character that is not blank exists, so
    // find_last_not_of finds one. "export 3 my file.xml " with n = 2 starts at position 9 and
    // gives "my file.xml", without the final blank.
    if (at == std::string::npos) return {};
    return line.substr(at, line.find_last_not_of(kBlank) + 1 - at);
}

// The whole text must be a number: "12a", "+5", an empty text and a value too large for int give
// nothing, while "-1" is accepted.
std::optional<int> Number(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The page's control, filled again whenever the page was handed another
// tree (an import, the host's notifications); null without the page.
CatiaTreeCtrl* Control()
{
    const CdlgOPM* page = cat_CatiaTreePage();
    if (page == nullptr) return nullptr;
    CatiaTreeConsoleState& state = catia_tree_console_state();
    // A new control is filled when there is none yet, after reset for example, or when the page's
    // tree is no longer the one last read. Numbers from an earlier listing may then name other
    // items.
    if (!state.control || state.shown != page->ShownTree()) {
        state.shown = page->ShownTree();
        auto tree = std::make_shared<CCat5ConsTree>();
        // With no tree text the control still gets a tree, an empty one, so the commands have a
        // control to work on.
        if (state.shown && !state.shown->empty()) tree->ReadXml(state.shown->c_str());
        state.control = std::make_unique<CatiaTreeCtrl>();
        state.control->SetTree(std::move(tree));
    }
    return state.control.get();
}

// Counts the entities of a node by state, for its line in the listing. Rows that are not nodes,
// and nodes without geometry, give an empty text.
std::string EntitiesText(const CatiaTreeCtrl& control, int item)
{
    const std::shared_ptr<CCat5TreeItem> node = control.GetItem(item);
    if (!node || node->geometry_ids.empty()) return {};
    int shown = 0, hidden = 0, blanked = 0;
    for (db_list_ent_type* found : control.ItemEntities(item)) {
        ent e{};
        fill_in_ent(&e, found);
        // Tested first, so that a blanked entity is counted once, whatever its visibility; the sum
        // below needs each entity in exactly one count.
        if ((e.status & 256) != 0) {
            ++blanked;
        } else if (mc_GetEntityScreenVisibility(&e)) {
            ++shown;
        } else {
            ++hidden;
        }
    }
    // Identifiers for which no entity was found. With 5 identifiers and 3 entities, 2 shown and 1
    // blanked, the text ends in "2 not in the document".
    const int missing = static_cast<int>(node->geometry_ids.size()) - shown - hidden - blanked;
    std::string text = "; " + std::to_string(node->geometry_ids.size()) + " entities: " +
                       std::to_string(shown) + " shown, " + std::to_string(hidden) + " hidden, " +
                       std::to_string(blanked) + " blanked";
    if (missing > 0) text += ", " + std::to_string(missing) + " not in the document";
    return text;
}

}  // namespace

// Also drops the control, so the next command reads the page's tree anew.
void CatiaTreeConsoleState::reset()
{
    control.reset();
    shown.reset();
    output.clear();
}

CatiaTreeConsoleState& catia_tree_console_state()
{
    // One state for the whole process, built on first use; the commands and the exported functions
    // share it.
    static CatiaTreeConsoleState state;
    return state;
}

// Lists every item, those in collapsed branches too, with a note on the latter, so that each
// item's number can be read off. "*" marks a selected item, "+" a closed one with children, "-" an
// open one.
std::string DescribeCatiaTree(const CatiaTreeCtrl& control)
{
    const std::vector<TreeCtrlItem>& items = control.Items();
    if (items.empty()) return "(no CATIA tree)\n";
    std::ostringstream out;
    out << "mode: " << (control.Mode() == CatiaTreeCtrl::kSelectionMode ? "select" : "show-only")
        << "\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TreeCtrlItem& item = items[i];
        int depth = 0;
        bool visible = true;
        // Climbs to the root, whose parent is -1. A single collapsed ancestor, however far up, is
        // enough to hide the item.
        for (int up = item.parent; up != -1; up = items[static_cast<std::size_t>(up)].parent) {
            ++depth;
            visible = visible && items[static_cast<std::size_t>(up)].expanded;
        }
        out << (item.selected ? "* " : "  ") << i << " " << std::string(2 * depth, ' ')
            << (item.children.empty() ? "  " : item.expanded ? "- " : "+ ") << item.text
            << " (image " << item.image << (visible ? "" : ", in a collapsed branch")
            << EntitiesText(control, static_cast<int>(i)) << ")\n";
    }
    const std::shared_ptr<CCat5ConsTree>& tree = control.Tree();
    for (std::size_t g = 0; tree && g < tree->groups.size(); ++g) {
        // An empty slot is skipped but still counted, so the number printed is the index that
        // "group replace" and "group select" take.
        if (tree->groups[g]) {
            out << "group " << g << " " << tree->groups[g]->name << ": "
                << tree->groups[g]->ids.size() << " nodes\n";
        }
    }
    return out.str();
}

// Returns true when the command was carried out. Branches that change or only show the tree run on
// to the listing at the end; export, xml, positions and menu return early with a text of their
// own. A refusal gives the reason and the help text.
bool RunCatiaTreeCommand(const std::string& line)
{
    // Refers to the text in the shared state, which stays valid when Control replaces the control.
    std::string& out = catia_tree_console_state().output;
    out.clear();
    CatiaTreeCtrl* shown = Control();
    if (shown == nullptr) {
        out = "the CATIA tree page is not in the Operations Manager: readv5.show_opmng_page is off\n";
        return false;
    }
    CatiaTreeCtrl& control = *shown;
    const std::vector<std::string> words = Words(line);
    const std::string verb = words.empty() ? "show" : words[0];
    std::vector<int> numbers;
    for (std::size_t i = 1; i < words.size(); ++i) {
        // Holds only the words that are integers, so positions in it count numbers, not words: in
        // "group replace 2" the 2 is numbers[0].
        if (const std::optional<int> n = Number(words[i])) numbers.push_back(*n);
    }
    // Item number at the given position, or nothing when it was not given or that item has no node
    // behind it.
    const auto node_item = [&](std::size_t at) -> std::optional<int> {
        if (at >= numbers.size() || !control.GetItem(numbers[at])) return std::nullopt;
        return numbers[at];
    };
    // Returns false so that a branch can set the text and leave in one statement.
    const auto refused = [&](const std::string& why) {
        out = why + "\n" + kHelp;
        return false;
    };
    if (verb == "show") {
    } else if (verb == "select" || verb == "add") {
        if (verb == "select" && numbers.empty()) control.ClearSelection();
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            if (numbers[i] < 0 || static_cast<std::size_t>(numbers[i]) >= control.Items().size()) {
                return refused("no item " + std::to_string(numbers[i]));
            }
            // "select 4 7" clicks 4 without the add flag and 7 with it, so the second joins the
            // first; "add" sets the flag from the first number on.
            control.ClickItem(numbers[i], verb == "add" || i > 0);
        }
    } else if (verb == "clear") {
        control.ClearSelection();
    } else if (verb == "find-selected") {
        // The page's push button, disabled while the page shows only the
        // selected nodes.
        if (control.Mode() != CatiaTreeCtrl::kSelectionMode) {
            return refused("find-selected is off in show-only mode");
        }
        std::vector<db_list_ent_type*> selected;
        mc_GetSelection(selected);
        control.SelectFromEntities(selected);
    } else if ((verb == "expand" || verb == "collapse") && numbers.size() == 1) {
        control.Expand(numbers[0], verb == "expand");
    } else if (verb == "mode" && words.size() == 2 &&
               (words[1] == "select" || words[1] == "show-only")) {
        control.SetSyncMode(words[1] == "select" ? CatiaTreeCtrl::kSelectionMode
                                                 : CatiaTreeCtrl::kShowOnlyMode);
    } else if (verb == "hide" || verb == "xml" || verb == "positions" || verb == "export") {
        const std::optional<int> item = node_item(0);
        if (!item) return refused(verb + " needs the number of an item that is a node");
        if (verb == "hide") {
            control.HideNode(*item);
        } else if (verb == "export") {
            // Skips the verb and the item number; the rest of the line, inner spaces included, is
            // the file.
            const std::string file = AfterWords(line, 2);
            if (file.empty()) return refused("export needs the item and a file");
            std::string why;
            if (!control.ExportProperties(*item, file, &why)) {
                // The command itself was well formed, so the reason comes without the help text.
                out = file + ": the file cannot be written: " + why + "\n";
                return false;
            }
            out = "exported to " + file + "\n";
            return true;
        } else {
            const std::string text =
                verb == "xml" ? control.NodeXml(*item) : control.NodePositions(*item);
            // The text goes to the clipboard and to the output, and takes the place of the tree
            // listing.
            rivu::ui::CurrentService()->SetClipboardText(text);
            out = text;
            return true;
        }
    } else if (verb == "show-hidden") {
        control.ShowHiddenNodes();
    } else if (verb == "properties") {
        control.ToggleShowProperties();
    } else if (verb == "blanked") {
        control.ToggleShowBlankedGeometry();
    } else if (verb == "groups") {
    } else if (verb == "group" && words.size() >= 3 && words[1] == "new") {
        if (!control.NewGroup(AfterWords(line, 2))) return refused("no node is selected");
    } else if (verb == "group" && words.size() == 2 && words[1] == "new") {
        // The name is asked in the group's dialog.
        CDlgCatiaTreeNewGroup ask("", "");
        // An empty name is treated like Cancel, so no group without a name comes from the dialog.
        if (ask.DoModal() != rivu::ui::IDOK || ask.Name().empty()) {
            return refused("no group made: no name was given");
        }
        if (!control.NewGroup(ask.Name())) return refused("no node is selected");
    } else if (verb == "group" && words.size() == 2 && words[1] == "edit") {
        if (control.Tree()) {
            CDlgCatiaTreeGroupEdit edit(control.Tree());
            // The result is not looked at: after OK and Cancel alike the tree is listed as it now
            // stands.
            edit.DoModal();
        }
    } else if (verb == "group" && words.size() == 3 && numbers.size() == 1 &&
               (words[1] == "replace" || words[1] == "select")) {
        const bool done = words[1] == "replace" ? control.ReplaceGroup(numbers[0])
                                                : control.SelectGroup(numbers[0]);
        if (!done) return refused("no group " + words[2] + ", or no node is selected");
    } else if (verb == "menu" && numbers.size() == 1) {
        // A right click on the item: its popup menu, then a command.
        const std::vector<TreeMenuEntry> menu = control.BuildPopupMenu(numbers[0]);
        if (menu.empty()) return refused("no item " + words[1]);
        std::ostringstream text;
        for (const TreeMenuEntry& entry : menu) {
            text << std::string(2 * static_cast<std::size_t>(entry.depth), ' ');
            // An entry with id 0 only heads a submenu: it is printed without a number and with
            // ">". The other numbers are what "command" takes, so a menu has to be built before
            // it.
            if (entry.id != 0) text << entry.id << " ";
            text << (entry.checked ? "[x] " : "") << entry.text << (entry.id == 0 ? " >" : "")
                 << "\n";
        }
        out = text.str();
        return true;
    } else if (verb == "command" && numbers.size() == 1) {
        if (!control.OnMenuCommand(numbers[0])) {
            return refused("no command " + words[1] + " in the last menu");
        }
    } else {
        return refused("not understood: " + line);
    }
    out = DescribeCatiaTree(control);
    return true;
}

extern "C" {

// Gives 0 when the command was carried out and 1 when it was refused. A null line counts as an
// empty one, which means "show".
int cat_CatiaTreeCommand(const char* line)
{
    return GuardEntry("cat_CatiaTreeCommand", 1, [&] {
        return RunCatiaTreeCommand(line != nullptr ? line : "") ? 0 : 1;
    });
}

// Returns the full length without the final zero, even when the text was cut. A text of 10
// characters in a buffer of 4 leaves 3 and the zero, and returns 10; a call with a null buffer
// thus tells the size needed, less one.
int cat_CatiaTreeOutput(char* buffer, int size)
{
    const std::string& text = catia_tree_console_state().output;
    if (buffer != nullptr && size > 0) {
        std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text.c_str());
    }
    return static_cast<int>(text.size());
}

}  // extern "C"
