// The choice of the axis systems to create after an import, with their
// size, level and colour (template 138), and the question that shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/ui/dialog_widgets.h"

class CDlgAxisSelect : public CTooltipDialog {
public:
    static constexpr int kList = 1007;
    static constexpr int kSelectAll = 20;
    static constexpr int kDeselectAll = 21;
    static constexpr int kSize = 1009;
    static constexpr int kLevel = 1010;
    static constexpr int kColour = 604;

    // One name and create field per stored axis system.
    CDlgAxisSelect(std::vector<std::string> names, std::vector<int>& create, std::int32_t level,
                   std::uint8_t colour, double size);

    std::int32_t Level() const { return level_; }
    std::uint8_t Colour() const { return colour_; }
    double Size() const { return size_; }

protected:
    void OnInitDialog() override;
    void OnKillFocus(int id) override;
    void OnCommand(int id) override;
    void OnItemDoubleClick(int id, std::size_t index) override;

private:
    void SetAll(bool checked);

    std::vector<std::string> names_;
    std::vector<int>& create_;
    std::int32_t level_;
    std::uint8_t colour_;
    double size_;
};

// Asks which stored axis systems to create (nothing when none is stored),
// writes the dialog's level, colour and size back and creates them.
void mc_AxisDialog(int& level, unsigned char& colour, double& size, rivu::ui::WindowId parent);
