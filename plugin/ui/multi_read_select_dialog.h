// The batch conversion's choice of files (template 187): the candidates of
// the source folder in a check list, parts or assemblies at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plugin/ui/dialog_widgets.h"
#include "plugin/ui/batch_file_info.h"

class CDlgMultiReadSelect : public CTooltipDialog {
public:
    static constexpr int kList = 1064;
    static constexpr int kGroup = 100;
    static constexpr int kParts = 101;
    static constexpr int kAssemblies = 102;

    static constexpr int kModeParts = 0;
    static constexpr int kModeAssemblies = 1;
    static constexpr int kModeNone = 2;

    // The list is shared with the caller: OK leaves in it the checked
    // candidates of the mode shown, in row order.
    explicit CDlgMultiReadSelect(CatiaFileList& candidates);

    int Mode() const { return mode_; }
    // Shows the candidates of one mode; a mode already shown is left alone.
    void SetMode(int mode);
    // The candidate behind each row of the list.
    const std::vector<std::size_t>& Rows() const { return rows_; }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    CatiaFileList& candidates_;
    int mode_ = kModeNone;
    std::string unsupported_format_;
    std::vector<std::size_t> rows_;
};
