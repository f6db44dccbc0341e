/*
 * Each function goes through the shared model state, so no pointer is kept here.
 */
#include "kit/model/kit_entry_list.h"

void kit_set_entry_list(Kit_NameTable* list) { kit_model_state().entryList.reset(list); }

void kit_free_entry_list() { kit_model_state().entryList.reset(); }

Kit_NameTable* kit_entry_list() { return kit_model_state().entryList.get(); }
