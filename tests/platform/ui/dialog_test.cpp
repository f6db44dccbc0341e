#include "platform/ui/dialog.h"

#include <gtest/gtest.h>

#include "platform/ui/scripted_ui.h"

namespace {

using rivu::ui::ControlKind;

class Form : public rivu::ui::Dialog {
public:
    Form() : Dialog(7, "Form")
    {
        AddControl(10, ControlKind::Edit);
        AddControl(11, ControlKind::Check);
        AddControl(12, ControlKind::Radio);
        AddControl(13, ControlKind::CheckList).items = {{"a", false, true}, {"b", false, false}};
        AddControl(14, ControlKind::Static, "label");
        AddControl(rivu::ui::IDOK, ControlKind::Button);
    }

    std::vector<std::string> events;

protected:
    void OnInitDialog() override { events.push_back("init"); }
    void OnKillFocus(int id) override { events.push_back("focus " + std::to_string(id)); }
    void OnCommand(int id) override
    {
        events.push_back("command " + std::to_string(id));
        Dialog::OnCommand(id);
    }
    void OnItemChecked(int id, std::size_t index) override
    {
        events.push_back("item " + std::to_string(id) + ":" + std::to_string(index));
    }
};

TEST(Dialog, UserActionsReachTheHandlers)
{
    Form form;
    EXPECT_TRUE(form.Type(10, "x"));
    EXPECT_TRUE(form.Click(11));
    EXPECT_TRUE(form.IsChecked(11));
    EXPECT_TRUE(form.Click(11));
    EXPECT_FALSE(form.IsChecked(11));
    EXPECT_TRUE(form.Click(12));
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
    form.Find(11)->visible = false;
    EXPECT_FALSE(form.Click(11));
    EXPECT_TRUE(form.Click(rivu::ui::IDOK));
    EXPECT_TRUE(form.Ended());
    EXPECT_EQ(form.Result(), rivu::ui::IDOK);
    EXPECT_FALSE(form.Click(12));  // ended
    form.EndDialog(rivu::ui::IDCANCEL);
    EXPECT_EQ(form.Result(), rivu::ui::IDOK);  // the first end counts
}

TEST(Dialog, DoModalInitialisesOnceAndAsksTheService)
{
    auto ui = std::make_shared<rivu::ui::ScriptedService>();
    rivu::ui::SetCurrentService(ui);
    Form form;
    ui->QueueDialog(rivu::ui::DialogScript{}.Type(10, "typed").Click(rivu::ui::IDOK));
    EXPECT_EQ(form.DoModal(), rivu::ui::IDOK);
    EXPECT_EQ(form.Text(10), "typed");
    EXPECT_EQ(form.DoModal(), rivu::ui::IDCANCEL);  // unanswered the second time
    EXPECT_EQ(std::count(form.events.begin(), form.events.end(), "init"), 1);
    rivu::ui::ResetCurrentService();
}

}  // namespace
