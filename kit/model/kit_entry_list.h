#pragma once
// The interned-name list of the record layer, owned by the run-time services
// so that it goes with the end of every document.

#include "kit/model/kit_model_state.h"

// Installs a list (taking it over), or releases the current one with null.
void kit_set_entry_list(Kit_NameTable* list);
void kit_free_entry_list();
// The current list, or null.
Kit_NameTable* kit_entry_list();
