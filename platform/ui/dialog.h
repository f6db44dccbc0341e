// A dialog as a plain model: controls with their texts and states, user
// actions (type into a field, click, tick a list entry, press a key, close
// the window) dispatched to the dialog's handlers, and the end result. The
// service decides the actions: a script in tests, defaults or a terminal
// prompt in the host program.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui_types.h"

namespace rivu::ui {

enum class ControlKind { Static, Edit, Button, Check, Radio, CheckList, Group, Progress };

struct ListItem {
    std::string text;
    bool checked = false;
    bool enabled = true;
    int depth = 0;  // in a list that shows a tree: 0 for a top-level entry
};

struct Control {
    int id = 0;
    ControlKind kind = ControlKind::Static;
    std::string text;
    std::string tooltip;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    int width = 0;  // client width in pixels, 0 when not known
    std::vector<ListItem> items;
};

class Dialog {
public:
    Dialog(int template_id, std::string class_name);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    int TemplateId() const { return template_id_; }
    const std::string& ClassName() const { return class_name_; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    WindowId Parent() const { return parent_; }
    void SetParent(WindowId parent) { parent_ = parent; }

    Control& AddControl(int id, ControlKind kind, std::string text = {});
    Control* Find(int id);
    const Control* Find(int id) const;
    const std::vector<Control>& Controls() const { return controls_; }
    void SetText(int id, std::string text);
    std::string Text(int id) const;
    void SetChecked(int id, bool checked);
    bool IsChecked(int id) const;
    void Enable(int id, bool enabled);

    // User actions. Each returns false when the control is missing, hidden
    // or disabled, or the dialog has already ended.
    bool Type(int id, std::string_view text);  // edit, then the focus leaves it
    bool Click(int id);
    bool CheckItem(int id, std::size_t index, bool checked);
    bool DoubleClickItem(int id, std::size_t index);  // an entry of a list
    bool PressKey(int virtual_key);                   // while the dialog has the focus
    bool Close();                                     // the window's close box

    // A notification from a control or a window with the sender's number.
    void Notify(int sender, int code) { OnNotify(sender, code); }
    // Moves what the controls show into the dialog's data. The plug-in's
    // dialogs store every change as it is made, so by default nothing.
    virtual void SaveData() {}

    void EndDialog(int result);
    bool Ended() const { return ended_; }
    int Result() const { return result_; }

    // The button a user presses to accept the dialog as it stands.
    virtual int DefaultButton() const { return IDOK; }

    // The tooltip of a control, asked when the pointer rests on it; none
    // unless the dialog keeps tooltips.
    virtual std::optional<std::string> TooltipText(int /*id*/) const { return std::nullopt; }

    // Initialises the dialog, asks the current service for the user's
    // answer and returns the end result.
    int DoModal();
    // Initialises the dialog and hands it to the service as a window that
    // stays open beside the host.
    void ShowModeless();

protected:
    virtual void OnInitDialog() {}
    virtual void OnKillFocus(int /*id*/) {}
    // Buttons, check boxes and radio buttons. By default 1 ends with IDOK
    // and 2 with IDCANCEL.
    virtual void OnCommand(int id);
    virtual void OnItemChecked(int /*id*/, std::size_t /*index*/) {}
    virtual void OnItemDoubleClick(int /*id*/, std::size_t /*index*/) {}
    // By default Escape runs the command of IDCANCEL, as in any dialog.
    virtual void OnKeyDown(int virtual_key);
    // By default the close box runs the command of IDCANCEL.
    virtual void OnClose();
    virtual void OnNotify(int /*sender*/, int /*code*/) {}

private:
    Control* Usable(int id);

    int template_id_;
    std::string class_name_;
    std::string caption_;
    WindowId parent_ = kNoWindow;
    std::vector<Control> controls_;
    bool ended_ = false;
    int result_ = 0;
    bool initialised_ = false;
};

}  // namespace rivu::ui
