/*
 * Drives the console UI service through string streams and checks both the values it returns and
 * the text it prints. Without prompts, questions take defaults and the input stays unread; with
 * prompts, each simple question uses up one scripted line, while a dialog reads commands until it
 * ends. Form supplies a dialog with handlers to watch, and Console ties a service to its streams.
 * One test also installs its service as the process-wide current one, because a command handler of
 * Form looks it up there.
 */
#include "platform/ui/console_ui.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/ui/dialog.h"
#include "platform/win/win_keyboard.h"

namespace {

using namespace rivu::ui;

class Form : public Dialog {
public:
    Form() : Dialog(3, "Form")
    {
        SetCaption("Form caption");
        AddControl(10, ControlKind::Edit, "start");
        AddControl(11, ControlKind::Check, "Option");
        // Both entries start checked and enabled, so clearing one with "12:1=0" is a visible
        // change.
        AddControl(12, ControlKind::CheckList).items = {{"a", true, true}, {"b", true, true}};
        AddControl(20, ControlKind::Button, "Choose");
        AddControl(IDOK, ControlKind::Button, "OK");
    }
    // Starts at 0, which is neither the level the test enters (5) nor the -1 stored for a
    // cancelled choice, so a handler that never ran shows up.
    int chosen = 0;
    int opened = -1;

protected:
    void OnItemDoubleClick(int id, std::size_t index) override
    {
        if (id == 12) opened = static_cast<int>(index);
    }
    void OnCommand(int id) override
    {
        if (id == 20) {
            // This runs while the dialog itself is still being run, so the service is entered a
            // second time. The answer comes from the next input line of whichever service is
            // current, which the test must have set beforehand.
            const std::optional<int> level = CurrentService()->ChooseLevel(1, kNoWindow);
            chosen = level.value_or(-1);
            return;
        }
        // Other commands need the base class: it is what ends the dialog on OK.
        Dialog::OnCommand(id);
    }
};

struct Console {
    explicit Console(const std::string& input, bool interactive, bool terminal = false)
        : in(input), service(ConsoleOptions{interactive, &in, &out, terminal})
    {
    }
    // The service gets bare pointers to the streams. Members are destroyed in reverse order, so
    // declaring the streams first keeps them alive for as long as the service.
    std::istringstream in;
    std::ostringstream out;
    ConsoleService service;
};

TEST(ConsoleService, WithoutPromptsEveryQuestionTakesItsDefault)
{
    // The "y" is bait: the final check on the read position shows that nobody took it.
    Console console("y\n", false);
    EXPECT_EQ(console.service.MessageBox({"Cap", "Clear the database?", MB_YESNO, 0}), IDYES);
    EXPECT_EQ(console.service.MessageBox({"Cap", "Note", MB_OK, 0}), IDOK);
    EXPECT_EQ(console.service.OpenFile({}), std::nullopt);
    EXPECT_EQ(console.service.ChooseColour(3, 0), std::nullopt);
    Form form;
    EXPECT_EQ(console.service.RunDialog(form), IDOK);
    EXPECT_EQ(form.Text(10), "start");
    EXPECT_NE(console.out.str().find("[Cap] Clear the database?"), std::string::npos);
    EXPECT_EQ(console.in.tellg(), 0);  // nothing was read
}

TEST(ConsoleService, PromptsOnTheTerminal)
{
    // One line per question: "n" is No, "c" is Cancel, then a path, an empty line, 300 and 7. The
    // seventh question finds the input used up.
    Console console("n\nc\n/tmp/x.CATPart\n\n300\n7\n", true);
    EXPECT_EQ(console.service.MessageBox({"Cap", "Text", MB_YESNO, 0}), IDNO);
    EXPECT_EQ(console.service.MessageBox({"Cap", "Text", MB_OKCANCEL, 0}), IDCANCEL);
    EXPECT_EQ(console.service.OpenFile({"Open", {}, "/tmp", "", "", 0}), "/tmp/x.CATPart");
    EXPECT_EQ(console.service.BrowseFolder({}), std::nullopt);    // empty line cancels
    EXPECT_EQ(console.service.ChooseColour(3, 0), std::nullopt);  // 300 is no colour
    EXPECT_EQ(console.service.ChooseColour(3, 0), 7);
    // End of input gives the same default as running without prompts, so a script that is too
    // short cannot hang the test.
    EXPECT_EQ(console.service.MessageBox({"Cap", "End of input", MB_YESNO, 0}), IDYES);
}

TEST(ConsoleService, DialogCommands)
{
    // Types into 10, clicks 11, clears entry 1 of list 12, double-clicks that entry, gives a line
    // that is reported, then clicks button 20. The handler of 20 reads the "5" itself, so the
    // dialog loop goes on with the empty line after it.
    std::istringstream in("10=typed\n11\n12:1=0\n12:1\nnonsense\n20\n5\n\n");
    std::ostringstream out;
    auto service = std::make_shared<ConsoleService>(ConsoleOptions{true, &in, &out, false});
    SetCurrentService(service);
    Form form;
    EXPECT_EQ(form.DoModal(), IDOK);
    // Must come before the local streams go away, or the current service would be left with
    // pointers to dead objects.
    ResetCurrentService();
    EXPECT_EQ(form.Text(10), "typed");
    EXPECT_TRUE(form.IsChecked(11));
    EXPECT_FALSE(form.Find(12)->items[1].checked);
    EXPECT_EQ(form.opened, 1);  // "12:1" opens the entry
    EXPECT_EQ(form.chosen, 5);  // the dialog asked the service again, without a deadlock
    EXPECT_NE(out.str().find("== Form caption =="), std::string::npos);
    EXPECT_NE(out.str().find("not understood: nonsense"), std::string::npos);

    Console cancel("cancel\n", true);
    Form second;
    EXPECT_EQ(cancel.service.RunDialog(second), IDCANCEL);

    // Keys and the close box: a key the form ignores leaves it open, a
    // number that is no key is not understood, Escape and close cancel.
    struct Case {
        const char* input;
        // Null means that the run must print no complaint.
        const char* not_understood;
    };
    // The first case sends a valid key, a bad one and then "esc"; 27 in the second is the key code
    // of Escape itself.
    const Case cases[] = {
        {"key 65\nkey x\nesc\n", "key x"},
        {"key 27\n", nullptr},
        {"close\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Console keys(c.input, true);
        Form keyed;
        EXPECT_EQ(keys.service.RunDialog(keyed), IDCANCEL);
        const std::string printed = keys.out.str();
        if (c.not_understood == nullptr) {
            EXPECT_EQ(printed.find("not understood"), std::string::npos);
        } else {
            EXPECT_NE(printed.find(std::string("not understood: ") + c.not_understood),
                      std::string::npos);
        }
    }
}

TEST(ConsoleService, ProgressAsLinesOrBar)
{
    Console lines("", false, false);
    ProgressView view;
    view.caption = "Import";
    view.upper.visible = false;
    const WindowId window = lines.service.ProgressOpen(view);
    view.lower.text = "Step: faces";
    lines.service.ProgressUpdate(window, view);
    view.lower.pos = 50;
    lines.service.ProgressUpdate(window, view);  // same text: no new line
    lines.service.ProgressClose(window);
    // Comparing the whole output also shows that moving the position and closing the window print
    // nothing in line mode.
    EXPECT_EQ(lines.out.str(), "Import\nStep: faces\n");

    // The bar depends on the terminal flag, since prompts are off here too. The view still holds
    // position 50 and the text from above, hence "50% Step: faces".
    Console bar("", false, true);
    const WindowId drawn = bar.service.ProgressOpen(view);
    bar.service.ProgressUpdate(drawn, view);
    bar.service.ProgressClose(drawn);
    EXPECT_NE(bar.out.str().find("\r["), std::string::npos);
    EXPECT_NE(bar.out.str().find("50% Step: faces"), std::string::npos);
    // The bar redraws itself after a carriage return, so closing has to end the line or later
    // output would land on it.
    EXPECT_EQ(bar.out.str().back(), '\n');
}

TEST(ConsoleService, KeysAndClipboard)
{
    Console console("", false);
    // Held keys are state shared by the whole process, which the service reads. Resetting before
    // and after keeps this test independent of its neighbours.
    rivu::win::ResetKeyboard();
    EXPECT_FALSE(console.service.KeyHeld(rivu::win::VK_SHIFT));
    rivu::win::SetKeyHeld(rivu::win::VK_SHIFT, true);
    EXPECT_TRUE(console.service.KeyHeld(rivu::win::VK_SHIFT));
    rivu::win::ResetKeyboard();
    console.service.SetClipboardText("text");
    EXPECT_EQ(console.service.ClipboardText(), "text");
    // No progress window was opened here; an id unknown to the service counts as not cancelled.
    EXPECT_FALSE(console.service.ProgressCancelRequested(1));
}

TEST(ConsoleService, OpenDocumentOnlyPrintsThePath)
{
    Console console("", true);
    EXPECT_TRUE(console.service.OpenDocument("/opt/host/chooks/help.html"));
    EXPECT_EQ(console.out.str(), "[open] /opt/host/chooks/help.html\n");
    EXPECT_EQ(console.in.tellg(), 0);
}

}  // namespace
