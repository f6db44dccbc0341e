// The choice of the parts of an assembly to read (template 1101).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class CDlgSelectParts : public rivu::ui::Dialog {
public:
    static constexpr int kList = 1048;
    static constexpr int kCheckAll = 101;
    static constexpr int kUncheckAll = 1067;
    static constexpr int kWarning = 10;
    static constexpr int kOk = 100;
    static constexpr int kCancel = 103;

    // mode 4 for V4 models, 5 for V5 documents. readable holds one byte per
    // name (0: the part's file cannot be opened), or nothing.
    CDlgSelectParts(std::vector<std::string>& names,
                    std::optional<std::vector<std::uint8_t>> readable, int mode);

    bool AllReadable() const { return all_readable_; }
    int DefaultButton() const override { return kOk; }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    void CheckAll(bool checked);

    std::vector<std::string>& names_;
    std::optional<std::vector<std::uint8_t>> readable_;
    int mode_;
    bool all_readable_ = true;
};
