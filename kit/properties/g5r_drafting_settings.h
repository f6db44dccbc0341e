#pragma once
// The settings of a drafting standard that the dimension, annotation-text
// and drawing code consult: numerical-display sets, tolerance displays,
// dress-up symbols and dimension symbol sizes, each taken from the
// parameter tree and stored in the document context.

#include <optional>
#include <vector>

#include "kit/v5/g5r_doc_context.h"

struct g5r_StdNode;

// Builders over a parameter tree (no document state touched). The
// numerical-display list is empty (nullopt) when the tree has no
// "NumericalDisplay" node; its first set is "NONE". Symbol sizes need
// exactly one "Dimension" node.
std::optional<std::vector<g5r_NumericalDisplaySet>> g5r_numerical_display_build(
    const g5r_StdNode* root);
std::vector<g5r_TolDisplay> g5r_tolerance_display_build(const g5r_StdNode* root);
g5r_DressUpSymbols g5r_dress_up_symbols_build(const g5r_StdNode* root);
std::optional<g5r_DrwStyleValues> g5r_dim_symbol_sizes_build(const g5r_StdNode* root);
// The code of a dress-up symbol name; 0 ("Slash") for a name it does not know.
std::int32_t g5r_dress_up_symbol_code(const Kit_string& name);
// The index of the set named "drafting:<standard>.NumericalDisplay" (the last
// such), 0 ("NONE") when none is.
std::size_t g5r_numerical_display_current_of(const std::vector<g5r_NumericalDisplaySet>& sets,
                                             const Kit_string& standardName);

// The readers of the document being read: 0 without a parameter tree, else
// 1, with the results stored in the document context.
int g5r_read_numerical_display();
int g5r_read_tolerance_display();
int g5r_read_dress_up_symbols();
int g5r_read_dim_symbol_sizes();

// Whether the standard anchors the roughness leader by the standard: 0 and
// the flag, -1003 without a parameter tree (flag false).
int g5r_drafting_get_roughness_leader_anchor(const Kit_string& standardName, bool& result);
