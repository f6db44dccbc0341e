/*
 * Shows how far a batch run has come and collects the user's wish to abort it. BeginBatch opens
 * the window, SetFile moves on to a file, the running import's range and position calls drive the
 * lower bar, and EndBatch takes the window down. Changes go into the dialog's texts and bars
 * first; Refresh then sends the service a complete view. Outside a batch these reports have no
 * window and are dropped.
 */
#include "plugin/ui/multi_read_progress.h"

#include "platform/ui/ui_service.h"
#include "plugin/shell/mc_messages.h"

namespace {

constexpr const char* kSection = "cat_rw5";
constexpr int kTextBase = 13000;
constexpr int kTextControls[] = {41, 42, 100};
constexpr int kAbortButton = 100;

}  // namespace

CDlgMultiReadProgress::CDlgMultiReadProgress() : CTooltipDialog(188, "CDlgMultiReadProgress")
{
    using rivu::ui::ControlKind;
    AddControl(41, ControlKind::Group);
    AddControl(42, ControlKind::Group);
    AddControl(200, ControlKind::Static);
    AddControl(1024, ControlKind::Progress);
    AddControl(201, ControlKind::Static);
    AddControl(1025, ControlKind::Progress);
    AddControl(kAbortButton, ControlKind::Button);
}

CDlgMultiReadProgress::~CDlgMultiReadProgress() { Close(); }

void CDlgMultiReadProgress::OnInitDialog()
{
    cat_SetDialogTexts(*this, kTextBase, kTextControls, kSection, &tooltips_);
}

void CDlgMultiReadProgress::OnCommand(int id)
{
    // Only raises the flag and leaves the window open; whoever runs the batch has to poll
    // IsCancelled and stop.
    if (id == kAbortButton) cancelled_ = true;
}

void CDlgMultiReadProgress::Open()
{
    if (window_ != rivu::ui::kNoWindow) return;
    // No modal loop runs here, so the texts are set by hand, and before View copies the caption
    // for the new window.
    OnInitDialog();
    window_ = rivu::ui::CurrentService()->ProgressOpen(View());
}

void CDlgMultiReadProgress::Close()
{
    if (window_ == rivu::ui::kNoWindow) return;
    rivu::ui::CurrentService()->ProgressClose(window_);
    // Clearing the id turns a later Close, such as the destructor's, into a no-op.
    window_ = rivu::ui::kNoWindow;
}

bool CDlgMultiReadProgress::IsCancelled()
{
    // Once the flag is up the service is no longer asked. The flag is not lowered again while this
    // object lives, even after the window is closed.
    if (!cancelled_ && window_ != rivu::ui::kNoWindow &&
        rivu::ui::CurrentService()->ProgressCancelRequested(window_)) {
        Click(kAbortButton);
    }
    return cancelled_;
}

rivu::ui::ProgressView CDlgMultiReadProgress::View() const
{
    rivu::ui::ProgressView view;
    view.caption = Caption();
    view.upper.text = Text(200);
    file_bar_.ShowIn(view.upper);
    view.lower.text = Text(201);
    current_bar_.ShowIn(view.lower);
    return view;
}

void CDlgMultiReadProgress::Refresh()
{
    if (window_ != rivu::ui::kNoWindow) {
        rivu::ui::CurrentService()->ProgressUpdate(window_, View());
    }
}

CDlgMultiReadProgressIntf::CDlgMultiReadProgressIntf() = default;

CDlgMultiReadProgressIntf::~CDlgMultiReadProgressIntf() { EndBatch(); }

void CDlgMultiReadProgressIntf::BeginBatch(int file_count)
{
    if (window_) return;
    file_count_ = file_count;
    window_ = std::make_unique<CDlgMultiReadProgress>();
    window_->FileBar().SetRange(file_count);
    window_->Open();
    // Puts up the count line before the first file is named: a batch of twelve starts with 0 / 12.
    SetFile(0, "");
}

void CDlgMultiReadProgressIntf::SetFile(int index, const std::string& name)
{
    if (!window_) return;
    window_->FileBar().SetPos(index);
    // The bar is emptied for the new file but keeps the previous file's range until the import
    // reports its own.
    window_->CurrentFileBar().SetPos(0);
    window_->SetText(
        200, mc_GetMsg(kSection, 13020) + FormatMessageText(" %d / %d", {index, file_count_}));
    window_->SetText(201, name);
    window_->Refresh();
}

bool CDlgMultiReadProgressIntf::IsCancelled() { return window_ && window_->IsCancelled(); }

// The dialog's destructor closes the window. The cancel flag goes with it, so IsCancelled answers
// false from here on and must be read before.
void CDlgMultiReadProgressIntf::EndBatch() { window_.reset(); }

void CDlgMultiReadProgressIntf::Start(int mode) { mode_ = mode; }

void CDlgMultiReadProgressIntf::CurrentRange(int range)
{
    if (!window_) return;
    window_->CurrentFileBar().SetRange(range);
    window_->Refresh();
}

void CDlgMultiReadProgressIntf::CurrentPos(int pos)
{
    if (!window_) return;
    window_->CurrentFileBar().SetPos(pos);
    window_->Refresh();
}

void CDlgMultiReadProgressIntf::SetUpperRange(int range)
{
    // In mode 0 the upper bar is the overall one, in mode 1 the lower. Reports for the other bar
    // are dropped, or the single current-file bar would jump between two scales.
    if (mode_ == 0) CurrentRange(range);
}

void CDlgMultiReadProgressIntf::SetUpperPos(int pos)
{
    if (mode_ == 0) CurrentPos(pos);
}

void CDlgMultiReadProgressIntf::SetLowerRange(int range)
{
    if (mode_ == 1) CurrentRange(range);
}

void CDlgMultiReadProgressIntf::SetLowerPos(int pos)
{
    if (mode_ == 1) CurrentPos(pos);
}
