/*
 * Keeps the record layer's process-wide state and starts and stops the services it needs. Begin
 * and end calls nest through one count: the outermost begin starts the services and the matching
 * end stops them, unless an API session is running, in which case only the count moves.
 */
#include "kit/records/st_records_state.h"

#include "kit/base/kit_color_services.h"
#include "kit/base/st_memory.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_progress.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/records/st_interpolation.h"

namespace {
St_RecordsState g_recordsState;
}

void St_RecordsState::reset()
{
    // Must come before the assignment below, which overwrites the owning pointer with null and
    // would leak the context.
    delete approx_context;
    *this = St_RecordsState();
}

St_RecordsState& st_records_state() { return g_recordsState; }

int st_lib_begin()
{
    St_RecordsState& state = g_recordsState;
    if (state.st_lib_refs != 0 || Kit_API::IsStarted()) {
        ++state.st_lib_refs;
        return 1;
    }
    state.st_lib_refs = 1;
    kit_set_progress_state(-1);
    kit_install_default_callbacks();
    kit_iw_init_context();
    kit_color_table_create();
    ++state.service_starts;
    St_MemoryState& memory = st_memory_state();
    if (memory.st_alloc_count == 0) {
        memory.st_alloc_count = 1;
        memory.st_free_count = 0;
    }
    return 1;
}

void st_lib_end()
{
    St_RecordsState& state = g_recordsState;
    // Tested before the count drops, so 1 means that this is the outermost end.
    if (state.st_lib_refs == 1 && !Kit_API::IsStarted()) {
        kit_install_default_callbacks();
        kit_iw_release_globals();
        kit_color_table_destroy();
        ++state.service_stops;
    }
    // An end without its begin must not leave the count negative: the next
    // begin would then skip starting the services.
    if (state.st_lib_refs > 0) --state.st_lib_refs;
}

int32_t st_next_topology_id() { return g_recordsState.topology_counter++; }
