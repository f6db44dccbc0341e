/*
 * Owns the one host state object and returns it, or only its document, to the starting condition.
 * host_state() builds the object on first use, and its constructor runs reset(), which replaces
 * variables and internals wholesale. ClearDocument empties the document's containers in place and
 * leaves settings such as tolerance, colour and level alone.
 */
#include "platform/host/host_state.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/host/host_internals.h"
#include "platform/host/host_kernel.h"

HostInternals::HostInternals()
{
    views = rivu::host::StandardViews();
}

HostInternals::~HostInternals() = default;

namespace rivu::host {

namespace {

std::string ProgramFolder()
{
    char buf[4096];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "./";
    std::string path(buf, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

}  // namespace

std::vector<std::array<double, 9>> StandardViews()
{
    const double a = 1.0 / std::sqrt(2.0);
    const double b = 1.0 / std::sqrt(6.0);
    const double c = 1.0 / std::sqrt(3.0);
    // Each entry holds the view's X, Y and Z axes in world coordinates, row by row; its position
    // plus one is the view number.
    return {
        {1, 0, 0, 0, 1, 0, 0, 0, 1},     // 1 top
        {1, 0, 0, 0, 0, 1, 0, -1, 0},    // 2 front
        {-1, 0, 0, 0, 0, 1, 0, 1, 0},    // 3 back
        {1, 0, 0, 0, -1, 0, 0, 0, -1},   // 4 bottom
        {0, 1, 0, 0, 0, 1, 1, 0, 0},     // 5 right
        {0, -1, 0, 0, 0, 1, -1, 0, 0},   // 6 left
        {a, a, 0, -b, b, 2 * b, c, -c, c},  // 7 isometric
    };
}

void ClearDocument(HostState& h)
{
    HostInternals& in = h.in();
    in.db.Clear();
    in.views = StandardViews();
    in.named_views.clear();
    // This pointed into the vector just emptied.
    h.NamedViews = nullptr;
    in.levels.clear();
    in.groups.clear();
    in.next_group_number = 1;
    in.undo.reset();
    in.undo_depth = 0;
    if (const RivuHostKernelTable* kernel = LoadedHostKernel()) kernel->clear();
    in.import_error_index = -1;
    in.xform = Xform{};
    h.db_start = in.db.head();
    h.geo_filename[0] = 0;
    h.geo_filename_valid = 0;
}

}  // namespace rivu::host

HostState::HostState()
{
    reset();
}

HostState::~HostState() = default;

void HostState::reset()
{
    // Assigning through the base resets the variables alone; in_ is replaced separately.
    static_cast<HostVariables&>(*this) = HostVariables{};
    in_ = std::make_unique<HostInternals>();
    // The bodies live in the kernel module, when it is loaded.
    if (const RivuHostKernelTable* kernel = rivu::host::LoadedHostKernel()) kernel->clear();
    // The previous list head went away with the old internals.
    db_start = in_->db.head();
    const std::string dir = rivu::host::ProgramFolder();
    std::snprintf(current_dir, sizeof current_dir, "%s", dir.c_str());
}

HostState& host_state()
{
    static HostState state;
    return state;
}
