// The pages of the settings sheet: each control bound to one field of the
// live settings blocks, written at every click or accepted entry, with the
// rules that enable one control from another. A page is a dialog the sheet
// runs when the user picks it; the sheet makes its pages by class name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/dialog.h"
#include "plugin/ui/dialog_widgets.h"

class CSettingsPage : public CTooltipDialog {
public:
    CSettingsPage(int template_id, std::string class_name);

    // Bindings, made by the page's builder.
    void Check(int id, std::function<std::int32_t*()> field, bool inverse = false,
               std::function<void()> after = {});
    void ByteCheck(int id, std::function<std::uint8_t*()> field, std::string text);
    // A radio button that stores value (or runs store) and is shown checked
    // while shown() holds.
    void Radio(int id, std::function<void()> store, std::function<bool()> shown);
    void IntField(int id, std::function<std::int32_t*()> field, std::int32_t minimum,
                  std::int32_t maximum);
    // host_decimals: shown with the host's decimals, else "%.6g". A length
    // in millimetres is shown in host units.
    void DoubleField(int id, std::function<double*()> field, double minimum, double maximum,
                     bool host_decimals, bool length_mm = false,
                     std::function<void(double)> also = {});
    void PathField(int id, std::function<std::string*()> field);
    void Swatch(int id, std::function<std::uint8_t*()> field);
    // A button that browses for a folder starting from the path field.
    void FolderButton(int id, int path_control);
    void Label(int id);
    void SetTooltip(int id, std::string text);
    // Controls whose text comes from the message file.
    void Texts(const char* section, int base, std::vector<int> controls);
    // The enable rules, run after every change.
    void Rules(std::function<void(CSettingsPage&)> rules) { rules_ = std::move(rules); }
    void OnOpen(std::function<void()> open) { open_ = std::move(open); }

    // Shows every control from its field again.
    void Refresh();
    // Sets the page up as it opens, without running it (to show it).
    void Prepare();

protected:
    void OnInitDialog() override;
    void OnKillFocus(int id) override;
    void OnCommand(int id) override;

private:
    struct Binding {
        int id = 0;
        std::function<void()> show;
        std::function<void()> click;
        std::function<void()> typed;
    };
    Binding* FindBinding(int id);

    std::vector<Binding> bindings_;
    std::function<void(CSettingsPage&)> rules_;
    std::function<void()> open_;
    const char* section_ = nullptr;
    int base_ = 0;
    std::vector<int> text_controls_;
};

// A new page of the named class; null for a name that is no page class.
std::unique_ptr<CSettingsPage> MakeSettingsPage(std::string_view page_class);

// Every page with its controls and their values, as text.
std::string DescribeSettingsPages(bool with_debug_page);
