#pragma once
// The names of the current document's drafting standard and of the
// standard it derives from, as its "DrwStandard" object gives them.

#include "kit/base/kit_string.h"

// Entry 0 of "StandardName" of the current spec document's "DrwStandard"
// object; empty when there is no such object or the entry is not a string.
Kit_string g5r_drw_get_standard_name();
// The same for "ParentName".
Kit_string g5r_drw_get_standard_parent_name();
