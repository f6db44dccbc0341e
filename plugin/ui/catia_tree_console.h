// The CATIA tree page driven from a console: the host program hands its
// tree control one command line at a time (select, expand, hide, ...) and
// prints what the control answers: the tree as the control holds it, with
// each item's entities and their visibility.
#pragma once

#include <memory>
#include <string>

#include "plugin/shell/catia_tree_page.h"
#include "plugin/ui/catia_tree_ctrl.h"

struct CatiaTreeConsoleState {
    // The control of the page, filled with the tree the page shows.
    std::unique_ptr<CatiaTreeCtrl> control;
    CatiaTreePtr shown;   // the page's tree the control was filled with
    std::string output;   // the answer to the last command

    void reset();
};

CatiaTreeConsoleState& catia_tree_console_state();

// The tree as the control holds it, one line per item.
std::string DescribeCatiaTree(const CatiaTreeCtrl& control);

// Runs one command on the control of the CATIA tree page; false, with the
// reason in the output, for a command not understood or when the page is
// not in the Operations Manager.
bool RunCatiaTreeCommand(const std::string& line);

extern "C" {
// The same for the host; 0 done, 1 not understood.
int cat_CatiaTreeCommand(const char* line);
// The answer to the last command (snprintf-like: the full length).
int cat_CatiaTreeOutput(char* buffer, int size);
}
