// The host program's process-wide state: its variables, its database and
// everything else the host functions keep, in one place.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/host/host_records.h"

struct HostInternals;

// The host's variables, with the values of a freshly started host.
struct HostVariables {
    // Walks of the database start here (the list head, not an entity).
    db_list_ent_type* db_start = nullptr;
    uint8_t main_color = 10;
    int32_t main_level = 1;
    attributes main_attrib{0, 1, 1, 0};
    double tol = 0.0001;  // system tolerance, in host units
    double curve_chord_dev = 0.01;
    uint8_t gr_back_color = 0;
    int n_places_an = 4;
    char geo_filename[260] = {};
    int geo_filename_valid = 0;
    char mc_suffix[16] = ".rvd";
    char current_dir[260] = {};  // folder of the host program, ending in '/'
    view_ent* NamedViews = nullptr;
    // The host's release: byte 2 its major and byte 3 its minor version.
    uint8_t current_version[4] = {0, 0, 14, 0};
};

struct HostState : HostVariables {
    HostState();
    ~HostState();
    HostState(const HostState&) = delete;
    HostState& operator=(const HostState&) = delete;

    HostInternals& in() { return *in_; }

    // Back to the state of a freshly started host with an empty document.
    void reset();

private:
    std::unique_ptr<HostInternals> in_;
};

HostState& host_state();
