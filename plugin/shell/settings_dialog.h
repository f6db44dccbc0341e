// The settings sheet: its title, its buttons, one button per page (which
// runs the page) and the four settings blocks shown as text. OK writes
// the settings file, any other end puts every block back as it was; then
// the CATIA tree page follows show_opmng_page and hide_quilvane_logo.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class CSettingsDialog : public rivu::ui::Dialog {
public:
    static constexpr int kSettingsText = 1000;
    static constexpr int kFirstPage = 1100;

    CSettingsDialog();

    // A page of the sheet; a page under another gives that page's caption.
    void AddPage(const std::string& caption, const std::string& parent_caption = {});
    // The four blocks as text, below the pages.
    void SetSettingsText(std::string text);
    void SetLogoText(std::string text) { logo_text_ = std::move(text); }
    const std::string& LogoText() const { return logo_text_; }

protected:
    void OnCommand(int id) override;

private:
    int next_page_ = kFirstPage;
    std::string logo_text_;
};

// Runs the sheet; true when it ended with OK.
bool ShowSettingsDialog();
