/*
 * Checks how a dialog turns user actions into handler calls. Type, Click, CheckItem, PressKey and
 * Close return whether the action was accepted, and accepted ones reach the protected handlers,
 * which Form logs as strings. Once a dialog has ended it refuses further actions and keeps its
 * first result. The last test runs dialogs through DoModal, which hands them to the current
 * service, here a scripted one that must be reset afterwards.
 */
#include "platform/ui/dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/ui/scripted_ui.h"
#include "platform/win/win_keyboard.h"

namespace {

using rivu::ui::ControlKind;

// Logs its handler calls for comparison. Just OnCommand passes on to the base class; there is no
// Cancel button, so a cancel command in the log came from Escape or the close box.
class Form : public rivu::ui::Dialog {
public:
    Form() : Dialog(7, "Form")
    {
        AddControl(10, ControlKind::Edit);
        AddControl(11, ControlKind::Check);
        AddControl(12, ControlKind::Radio);
        // Entry 0 is enabled and entry 1 disabled, both unchecked.
        AddControl(13, ControlKind::CheckList).items = {{"a", false, true}, {"b", false, false}};
        AddControl(14, ControlKind::Static, "label");
        AddControl(rivu::ui::IDOK, ControlKind::Button);
    }

    // Kept in call order, so comparing the whole vector checks order and repeats as well as
    // content.
    std::vector<std::string> events;

protected:
    void OnInitDialog() override { events.push_back("init"); }
    void OnKillFocus(int id) override { events.push_back("focus " + std::to_string(id)); }
    void OnCommand(int id) override
    {
        events.push_back("command " + std::to_string(id));
        // The base class ends the dialog for OK and Cancel; without this call Ended() would stay
        // false. Logging first keeps the command in the list either way.
        Dialog::OnCommand(id);
    }
    void OnItemChecked(int id, std::size_t index) override
    {
        events.push_back("item " + std::to_string(id) + ":" + std::to_string(index));
    }
    void OnNotify(int sender, int code) override
    {
        events.push_back("notify " + std::to_string(sender) + " " + std::to_string(code));
    }
};

// A dialog that keeps Escape to itself, as a sheet of pages does.
class KeepsEscape : public Form {
protected:
    void OnKeyDown(int virtual_key) override
    {
        // Dropping the key here keeps the base class from turning it into the cancel command. The
        // close box does not pass through this handler, so it still cancels.
        if (virtual_key != rivu::win::VK_ESCAPE) Form::OnKeyDown(virtual_key);
    }
};

TEST(Dialog, UserActionsReachTheHandlers)
{
    Form form;
    // Typing is reported as the edit losing focus, which is why the log shows "focus 10" and no
    // command.
    EXPECT_TRUE(form.Type(10, "x"));
    EXPECT_TRUE(form.Click(11));
    EXPECT_TRUE(form.IsChecked(11));
    // A second click toggles the box back and sends the same command again, so "command 11" is
    // expected twice.
    EXPECT_TRUE(form.Click(11));
    EXPECT_FALSE(form.IsChecked(11));
    EXPECT_TRUE(form.Click(12));
    // Checking a list entry calls OnItemChecked with control and index, giving "item 13:0" rather
    // than a command.
    EXPECT_TRUE(form.CheckItem(13, 0, true));
    EXPECT_EQ(form.events, (std::vector<std::string>{"focus 10", "command 11", "command 11",
                                                     "command 12", "item 13:0"}));
}

TEST(Dialog, RefusesWhatAUserCannotDo)
{
    Form form;
    EXPECT_FALSE(form.Type(11, "not an edit"));
    EXPECT_FALSE(form.Type(99, "missing"));
    EXPECT_FALSE(form.Click(14));               // a static text
    EXPECT_FALSE(form.CheckItem(13, 1, true));  // a disabled entry
    EXPECT_FALSE(form.CheckItem(13, 5, true));  // no such entry
    form.Enable(10, false);
    EXPECT_FALSE(form.Type(10, "disabled"));
    // Find returns a pointer to the form's own control, so this hides the real one. The same box
    // can be clicked while visible.
    form.Find(11)->visible = false;
    EXPECT_FALSE(form.Click(11));
    EXPECT_TRUE(form.Click(rivu::ui::IDOK));
    EXPECT_TRUE(form.Ended());
    EXPECT_EQ(form.Result(), rivu::ui::IDOK);
    // Control 12 is visible and enabled, so the refusal can come just from the dialog having
    // ended.
    EXPECT_FALSE(form.Click(12));  // ended
    form.EndDialog(rivu::ui::IDCANCEL);
    EXPECT_EQ(form.Result(), rivu::ui::IDOK);  // the first end counts
}

// Escape and the close box go through the command of IDCANCEL, so a dialog
// that handles Cancel handles them too; other keys do nothing by default.
TEST(Dialog, EscapeAndCloseBoxRunTheCancelCommand)
{
    constexpr int kLetterA = 0x41;
    struct Case {
        const char* name;
        bool keeps_escape;
        std::function<bool(rivu::ui::Dialog&)> act;
        bool ended;
        std::vector<std::string> events;
    };
    const auto escape = [](rivu::ui::Dialog& d) { return d.PressKey(rivu::win::VK_ESCAPE); };
    const auto letter = [](rivu::ui::Dialog& d) { return d.PressKey(kLetterA); };
    const auto close = [](rivu::ui::Dialog& d) { return d.Close(); };
    // The "command 2" strings spell out IDCANCEL as a number. An empty list with ended false means
    // the key was accepted but had no effect.
    const Case cases[] = {
        {"escape", false, escape, true, {"command 2"}},
        {"another key", false, letter, false, {}},
        {"close box", false, close, true, {"command 2"}},
        {"escape kept", true, escape, false, {}},
        {"close box of a dialog keeping escape", true, close, true, {"command 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Form> form =
            c.keeps_escape ? std::make_unique<KeepsEscape>() : std::make_unique<Form>();
        // True even for keys that do nothing: the return value tells that the dialog was still
        // open to take the key, not that it acted on it.
        EXPECT_TRUE(c.act(*form));
        EXPECT_EQ(form->Ended(), c.ended);
        if (c.ended) {
            EXPECT_EQ(form->Result(), rivu::ui::IDCANCEL);
        }
        EXPECT_EQ(form->events, c.events);
    }
    Form ended;
    ended.EndDialog(rivu::ui::IDOK);
    EXPECT_FALSE(ended.PressKey(rivu::win::VK_ESCAPE));
    EXPECT_FALSE(ended.Close());
    EXPECT_EQ(ended.Result(), rivu::ui::IDOK);
}

TEST(Dialog, NotificationsReachTheHandler)
{
    Form form;
    // No control of the form has the id 1100, so notifications are passed on without needing a
    // matching control.
    form.Notify(1100, -205);
    EXPECT_EQ(form.events, (std::vector<std::string>{"notify 1100 -205"}));
}

TEST(Dialog, DoModalInitialisesOnceAndAsksTheService)
{
    auto ui = std::make_shared<rivu::ui::ScriptedService>();
    rivu::ui::SetCurrentService(ui);
    Form form;
    // DoModal does not return until the dialog is over, so the script has to be queued first.
    ui->QueueDialog(rivu::ui::DialogScript{}.Type(10, "typed").Click(rivu::ui::IDOK));
    EXPECT_EQ(form.DoModal(), rivu::ui::IDOK);
    EXPECT_EQ(form.Text(10), "typed");
    // The one script is used up, so the service cancels. The new result also replaces the IDOK of
    // the first run.
    EXPECT_EQ(form.DoModal(), rivu::ui::IDCANCEL);  // unanswered the second time
    EXPECT_EQ(std::count(form.events.begin(), form.events.end(), "init"), 1);

    // A script presses keys and closes the window like a user.
    KeepsEscape kept;
    // The click sits between Escape and Close on purpose: had Escape ended the dialog, the click
    // would be refused and box 11 left unchecked.
    ui->QueueDialog(rivu::ui::DialogScript{}.PressKey(rivu::win::VK_ESCAPE).Click(11).Close());
    EXPECT_EQ(kept.DoModal(), rivu::ui::IDCANCEL);
    EXPECT_TRUE(kept.IsChecked(11)) << "the dialog stayed open after Escape";
    EXPECT_EQ(kept.events, (std::vector<std::string>{"init", "command 11", "command 2"}));
    // Keeps later tests in this process from being answered by this scripted service.
    rivu::ui::ResetCurrentService();
}

}  // namespace
