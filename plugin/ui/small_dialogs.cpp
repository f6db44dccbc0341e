/*
 * Runs three small windows. The comment and view name dialogs load their texts as they open and
 * end with OK or Cancel, while the waiting bar talks to the UI service directly: its constructor
 * opens the window, each change sends the view again and the destructor closes it.
 */
#include "plugin/ui/small_dialogs.h"

#include "platform/ui/ui_service.h"
#include "plugin/shell/mc_messages.h"

namespace {

constexpr int kCommentTexts[] = {CDlgShowComment::kOk};
constexpr int kViewNameTexts[] = {rivu::ui::IDOK, rivu::ui::IDCANCEL};

}  // namespace

CDlgShowComment::CDlgShowComment(std::string comment)
    : CTooltipDialog(210, "CDlgShowComment"), comment_(std::move(comment))
{
    AddControl(kComment, rivu::ui::ControlKind::Edit);
    AddControl(kOk, rivu::ui::ControlKind::Button);
}

void CDlgShowComment::OnInitDialog()
{
    cat_SetDialogTexts(*this, 21000, kCommentTexts, "cat_rw5", &tooltips_);
    SetText(kComment, comment_);
}

void CDlgShowComment::OnCommand(int id)
{
    if (id == kOk) EndDialog(rivu::ui::IDOK);
    if (id == rivu::ui::IDCANCEL || id == 103) EndDialog(rivu::ui::IDCANCEL);
}

CDlgProgressBar::CDlgProgressBar(rivu::ui::WindowId /*parent*/)
{
    view_.caption = mc_GetMsg("readv4", 12200);
    view_.upper.visible = false;
    // The bar draws into the view's lower part, the upper one being hidden. This comes before the
    // opening so that the window starts with a filled view.
    bar_.ShowIn(view_.lower);
    window_ = rivu::ui::CurrentService()->ProgressOpen(view_);
}

CDlgProgressBar::~CDlgProgressBar() { rivu::ui::CurrentService()->ProgressClose(window_); }

void CDlgProgressBar::Show()
{
    bar_.ShowIn(view_.lower);
    rivu::ui::CurrentService()->ProgressUpdate(window_, view_);
}

void CDlgProgressBar::SetRange(int range)
{
    bar_.SetRange(range);
    Show();
}

void CDlgProgressBar::SetPos(int pos)
{
    bar_.SetPos(pos);
    Show();
}

CDlgChangeViewName::CDlgChangeViewName() : Dialog(139, "CDlgChangeViewName")
{
    AddControl(kName, rivu::ui::ControlKind::Edit);
    AddControl(rivu::ui::IDOK, rivu::ui::ControlKind::Button);
    AddControl(rivu::ui::IDCANCEL, rivu::ui::ControlKind::Button);
}

void CDlgChangeViewName::OnInitDialog()
{
    cat_SetDialogTexts(*this, 22100, kViewNameTexts, "cat_rw5", nullptr);
    SetText(kName, name_);
}

void CDlgChangeViewName::OnCommand(int id)
{
    if (id == rivu::ui::IDOK) {
        // Taken before the dialog ends, and only on OK; after Cancel, Name() still returns what
        // SetName gave.
        name_ = Text(kName);
        EndDialog(rivu::ui::IDOK);
    } else if (id == rivu::ui::IDCANCEL) {
        EndDialog(rivu::ui::IDCANCEL);
    }
}
