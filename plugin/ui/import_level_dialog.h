// The question on which level a single part goes (template 205).
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/dialog.h"

// Carries a level number and name through a modal question: the constructor takes the starting
// values, the handlers update them while the dialog runs, and the caller reads Level and Name
// after DoModal returns IDOK.
class CDlgSelectImportLevel : public rivu::ui::Dialog {
public:
    static constexpr int kLevelEdit = 1012;
    static constexpr int kNameEdit = 1013;
    static constexpr int kChooseLevel = 1074;
    static constexpr int kCancel = 103;

    CDlgSelectImportLevel(std::int32_t level, std::string name);

    std::int32_t Level() const { return level_; }
    const std::string& Name() const { return name_; }

protected:
    void OnInitDialog() override;
    void OnKillFocus(int id) override;
    void OnCommand(int id) override;

private:
    std::int32_t level_;
    std::string name_;
};
