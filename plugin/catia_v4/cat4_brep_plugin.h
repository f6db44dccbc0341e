// Typed access to the outside V4 plug-in's boundary-representation
// functions (see cat4_plugin.h for how the tables are bound).
#pragma once

#include "platform/v4plugin/v4p_api_brep.h"
#include "plugin/catia_v4/cat4_plugin.h"

struct Cat4BrepFunctions {
    decltype(&::rd_brp_init) rd_brp_init = nullptr;
    decltype(&::rd_brp_end) rd_brp_end = nullptr;
    decltype(&::rd_brp_bodies_num) rd_brp_bodies_num = nullptr;
    decltype(&::rd_brp_current_body) rd_brp_current_body = nullptr;
    decltype(&::rd_brp_fsrf_num) rd_brp_fsrf_num = nullptr;
    decltype(&::rd_brp_fsrf_surf) rd_brp_fsrf_surf = nullptr;
    decltype(&::rd_brp_fsrf_adrs) rd_brp_fsrf_adrs = nullptr;
    decltype(&::rd_brp_fsrf_loop) rd_brp_fsrf_loop = nullptr;
    decltype(&::rd_brp_fsrf_dir) rd_brp_fsrf_dir = nullptr;
    decltype(&::rd_brp_loop_coedge) rd_brp_loop_coedge = nullptr;
    decltype(&::rd_brp_coedge_pair) rd_brp_coedge_pair = nullptr;
    decltype(&::rd_brp_coedge_dir) rd_brp_coedge_dir = nullptr;
    decltype(&::rd_brp_coedge_loop) rd_brp_coedge_loop = nullptr;
    decltype(&::rd_brp_coedge_crv) rd_brp_coedge_crv = nullptr;
    decltype(&::rd_brp_curve_adrs) rd_brp_curve_adrs = nullptr;
    decltype(&::rd_brp_coedge_adrs) rd_brp_coedge_adrs = nullptr;
    decltype(&::rdsolfcl) rdsolfcl = nullptr;
    decltype(&::utcon2bs) utcon2bs = nullptr;

    // True when every member is bound.
    bool complete() const;
};

// The B-rep table of the library loaded now.
const Cat4BrepFunctions& cat4_fn_brep();
