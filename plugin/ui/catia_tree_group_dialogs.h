// The dialogs of the CATIA tree's selection groups: the name of a new (or
// renamed) group, and the list of a tree's groups to rename or delete them.
// Every change is stored in the host document at once.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/dialog.h"
#include "plugin/shell/cat5_cons_tree.h"

// Template 207: label 100, edit 1012, OK 1, Cancel 2.
class CDlgCatiaTreeNewGroup : public rivu::ui::Dialog {
public:
    static constexpr int kLabel = 100;
    static constexpr int kName = 1012;

    // An empty title is message 23200.
    CDlgCatiaTreeNewGroup(std::string name, std::string title);
    const std::string& Name() const { return name_; }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    std::string name_;
    std::string title_;
};

// Template 208: list 1076 (its positions are the groups' indices), rename
// 1077, delete 1078, OK 1. The selected position is the ticked entry.
class CDlgCatiaTreeGroupEdit : public rivu::ui::Dialog {
public:
    static constexpr int kList = 1076;
    static constexpr int kRename = 1077;
    static constexpr int kDelete = 1078;

    explicit CDlgCatiaTreeGroupEdit(std::shared_ptr<CCat5ConsTree> tree);

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    // One position is selected at a time.
    void OnItemChecked(int id, std::size_t index) override;

private:
    void Fill();
    int Selected() const;

    std::shared_ptr<CCat5ConsTree> tree_;
};
