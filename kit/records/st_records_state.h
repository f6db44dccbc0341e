#pragma once
// Process-wide state of the record layer: the library nesting count, the
// topology counter and what the library start brings up.

#include <cstdint>

struct St_approx_context;

struct St_RecordsState {
    int32_t st_lib_refs = 0;
    // Source of the ids of topology records; only grows.
    int32_t topology_counter = 0;
    // How often the outermost begin and end started and stopped the services.
    int32_t service_starts = 0;
    int32_t service_stops = 0;
    // The interpolation work matrices, made on first use (owned here).
    St_approx_context* approx_context = nullptr;
    // Nesting of draughting transforms (replicas inside sets inside
    // replicas); bounded so that a cycle of records cannot recurse forever.
    int32_t transform_depth = 0;
    // Nesting of offset curve and surface conversions (St_OffsetNesting),
    // and whether the current outermost one went too deep.
    int32_t offset_depth = 0;
    bool offset_overflow = false;

    void reset();
};

St_RecordsState& st_records_state();

// Brackets work done while no API session runs; a started session keeps its
// own services. Always 1.
int st_lib_begin();
void st_lib_end();

// The next topology id (the counter is raised after reading).
int32_t st_next_topology_id();
