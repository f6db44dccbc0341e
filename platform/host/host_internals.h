// What the host keeps behind its functions (private to platform/host).
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/host/entity_db.h"
#include "platform/host/host_app.h"
#include "platform/host/host_groups.h"
#include "platform/host/host_records.h"
#include "platform/host/host_state.h"

namespace rivu::host {

class SolidStore;

struct Level {
    std::string name;
    bool visible = true;
};

struct Group {
    _op_group rec{};
    std::vector<db_list_ent_type*> members;
};

// A block of memory the host handed out.
struct PoolBlock {
    virtual ~PoolBlock() = default;
};
template <class T>
struct PoolOf : PoolBlock {
    T value{};
};

struct Xform {
    bool set = false;
    int mode = 0;
    double m[16] = {};
};

}  // namespace rivu::host

struct HostInternals {
    HostInternals();
    ~HostInternals();

    rivu::host::EntityDb db;

    // Views: number n is views[n - 1], its orientation rows X, Y, Z.
    std::vector<std::array<double, 9>> views;
    std::deque<view_ent> named_views;

    std::map<int32_t, rivu::host::Level> levels;
    std::vector<rivu::host::Group> groups;
    long next_group_number = 1;
    TpGrpList group_list;

    std::optional<rivu::host::DbImage> undo;
    int undo_depth = 0;

    // Memory handed out by `alloc_surf_data_ptr`, `alloc_spline_data_ptr`
    // and `mTableAlloc` until it is stored or released.
    std::unordered_map<const void*, std::unique_ptr<rivu::host::PoolBlock>> pool;
    int max_n_surf_patches = 20000;

    // The kernel module's bodies, bound when the module is first used
    // after the state is made (platform/host/host_kernel.h).
    rivu::host::SolidStore* solids = nullptr;
    int import_error_index = -1;
    std::vector<int32_t> solid_faults;
    std::string last_error;

    rivu::host::Xform xform;
    bool metric = true;

    CRivuduzodInterface app;
    HostWindow main_window;
    HostHooks hooks;
    HostCounters counters;
    std::vector<void*> op_manager_pages;
};

namespace rivu::host {

// The standard views a fresh document has (numbers 1 to 8).
std::vector<std::array<double, 9>> StandardViews();

// Empties the document: entities, views beyond the standard ones, named
// views, levels, groups, solids and the pending undo.
void ClearDocument(HostState& h);

}  // namespace rivu::host
