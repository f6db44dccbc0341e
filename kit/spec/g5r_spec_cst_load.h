// The step of a part's conversion that makes its feature data usable for
// the geometry: select the part's spec reader, load the Corresp stream, link
// the feature lists, read the CST infos and, when asked, the visibility with
// the graphic properties that features give the geometry objects.
#pragma once

#include <string>

// 1 loaded, 0 not (each failure skips the rest).
int g5r_spec_cst_load(unsigned char withVisibility);
// Default colours and graphic properties of features put on their
// geometry objects: 0, -1001 without a main spec reader.
int g5r_cst_read_infos_pass3();
// Whether the document's spec data is loaded.
int g5r_spec_is_loaded();
// The part is read on without its feature tree (its bodies come, its
// features' names, colours and visibility do not): an error of the stream
// "feature tree", with why, to the reading diagnostics.
void g5r_report_tree_not_read(const std::string& why);
