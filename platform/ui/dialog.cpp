/*
 * Keeps a dialog as plain data, a list of controls plus an ended flag and a result, and lets a
 * Service play the user. DoModal and ShowModeless run OnInitDialog once per object and hand the
 * dialog to the current service. The service calls Click, Type, CheckItem and the like, which
 * change the control first and then call the matching handler. Handlers finish the dialog through
 * EndDialog, after which user actions are refused.
 */
#include "platform/ui/dialog.h"

#include "platform/ui/ui_service.h"
#include "platform/win/win_keyboard.h"

namespace rivu::ui {

Dialog::Dialog(int template_id, std::string class_name)
    : template_id_(template_id), class_name_(std::move(class_name))
{
}

Dialog::~Dialog() = default;

Control& Dialog::AddControl(int id, ControlKind kind, std::string text)
{
    Control control;
    control.id = id;
    control.kind = kind;
    control.text = std::move(text);
    controls_.push_back(std::move(control));
    return controls_.back();
}

// With duplicate ids the control added first is found, and the later one cannot be reached by id.
Control* Dialog::Find(int id)
{
    for (Control& control : controls_) {
        if (control.id == id) return &control;
    }
    return nullptr;
}

const Control* Dialog::Find(int id) const
{
    for (const Control& control : controls_) {
        if (control.id == id) return &control;
    }
    return nullptr;
}

// Unlike Type, this runs no handler and also works on disabled or hidden controls; an unknown id
// is ignored.
void Dialog::SetText(int id, std::string text)
{
    if (Control* control = Find(id)) control->text = std::move(text);
}

std::string Dialog::Text(int id) const
{
    const Control* control = Find(id);
    return control != nullptr ? control->text : std::string();
}

void Dialog::SetChecked(int id, bool checked)
{
    if (Control* control = Find(id)) control->checked = checked;
}

bool Dialog::IsChecked(int id) const
{
    const Control* control = Find(id);
    return control != nullptr && control->checked;
}

void Dialog::Enable(int id, bool enabled)
{
    if (Control* control = Find(id)) control->enabled = enabled;
}

// The gate for user actions on a control: it gives null once the dialog has ended, and for a
// control that is missing, disabled or hidden.
Control* Dialog::Usable(int id)
{
    if (ended_) return nullptr;
    Control* control = Find(id);
    if (control == nullptr || !control->enabled || !control->visible) return nullptr;
    return control;
}

bool Dialog::Type(int id, std::string_view text)
{
    Control* control = Usable(id);
    if (control == nullptr || control->kind != ControlKind::Edit) return false;
    control->text = std::string(text);
    // Typing counts as entering the text and leaving the field, so the handler runs once, with the
    // new text in place.
    OnKillFocus(id);
    return true;
}

bool Dialog::Click(int id)
{
    Control* control = Usable(id);
    if (control == nullptr) return false;
    switch (control->kind) {
        case ControlKind::Check:
            // Toggled before OnCommand, so the handler reads the new state.
            control->checked = !control->checked;
            break;
        case ControlKind::Radio:
            control->checked = true;
            break;
        case ControlKind::Button:
            break;
        default:
            return false;
    }
    OnCommand(id);
    return true;
}

bool Dialog::CheckItem(int id, std::size_t index, bool checked)
{
    Control* control = Usable(id);
    if (control == nullptr || control->kind != ControlKind::CheckList) return false;
    if (index >= control->items.size() || !control->items[index].enabled) return false;
    control->items[index].checked = checked;
    OnItemChecked(id, index);
    return true;
}

bool Dialog::DoubleClickItem(int id, std::size_t index)
{
    Control* control = Usable(id);
    if (control == nullptr || control->kind != ControlKind::CheckList) return false;
    if (index >= control->items.size() || !control->items[index].enabled) return false;
    OnItemDoubleClick(id, index);
    return true;
}

bool Dialog::PressKey(int virtual_key)
{
    if (ended_) return false;
    OnKeyDown(virtual_key);
    return true;
}

bool Dialog::Close()
{
    if (ended_) return false;
    OnClose();
    return true;
}

void Dialog::OnKeyDown(int virtual_key)
{
    if (virtual_key == win::VK_ESCAPE) OnCommand(IDCANCEL);
}

void Dialog::OnClose() { OnCommand(IDCANCEL); }

void Dialog::EndDialog(int result)
{
    // The first result stands; a later call, such as a service's fallback, changes nothing.
    if (ended_) return;
    ended_ = true;
    result_ = result;
}

// Other ids leave the dialog open.
void Dialog::OnCommand(int id)
{
    if (id == IDOK) EndDialog(IDOK);
    if (id == IDCANCEL) EndDialog(IDCANCEL);
}

int Dialog::DoModal()
{
    // Reset so that the same object can be run again; its controls keep their state because
    // initialisation is not repeated.
    ended_ = false;
    result_ = 0;
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    // This local share keeps the service alive until RunDialog returns, even if a handler replaces
    // the current one.
    std::shared_ptr<Service> service = CurrentService();
    const int answer = service->RunDialog(*this);
    // Covers a service that returns an answer without ending the dialog itself.
    if (!ended_) EndDialog(answer);
    return result_;
}

void Dialog::ShowModeless()
{
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    CurrentService()->ShowModeless(*this);
}

}  // namespace rivu::ui
