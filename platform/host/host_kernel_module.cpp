// The host's side of the geometry kernel module: finding and loading it on
// first use, and the solid functions, which pass through to it.
#include "platform/host/host_kernel.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "platform/host/host_db.h"
#include "platform/host/host_internals.h"
#include "platform/host/host_state.h"

namespace rivu::host {

namespace {

// Process-wide: a module once loaded stays for the life of the process.
struct KernelModuleState {
    // A path set here is passed to dlopen as it stands; only an empty one is replaced by
    // KernelModulePath().
    std::string path;  // empty: next to this library
    // Set before the attempt, so a failed load is not repeated on every call; only UseKernelModule
    // clears it.
    bool tried = false;
    // Points into the loaded module. Load never closes the module, so the pointer stays good.
    const RivuHostKernelTable* table = nullptr;
    std::string problem;
};

// One state for the whole process, built on the first call. Callers get a reference, so what one
// of them writes the others see.
KernelModuleState& kernel_module()
{
    static KernelModuleState state;
    return state;
}

// Each failure puts its reason into *why, which must not be null, and returns null. On success
// *why is left as it was.
const RivuHostKernelTable* Load(const std::string& path, std::string* why)
{
    // Global: the kernel's run-time type records the module exports must
    // be the ones every other user of the kernel in the process binds to.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (module == nullptr) {
        // dlerror clears its message when read and may return null, so it is called once and the
        // result kept.
        const char* error = dlerror();
        *why = "geometry kernel module not found: " + path + ": " + (error ? error : "unknown error");
        return nullptr;
    }
    using Entry = const RivuHostKernelTable* (*)();
    // dlsym looks for this exact name, so the module must export the function unmangled. A missing
    // symbol and an entry that returns null end in the same message below.
    auto entry = reinterpret_cast<Entry>(dlsym(module, "rivu_host_kernel_table"));
    const RivuHostKernelTable* table = entry != nullptr ? entry() : nullptr;
    if (table == nullptr) {
        *why = "geometry kernel module " + path + " has no entry table";
        return nullptr;
    }
    // Checked before any function pointer of the table is used, since another version may lay the
    // table out differently. Only an equal version passes: a newer one is refused like an older
    // one.
    if (table->version != kRivuHostKernelVersion) {
        *why = "geometry kernel module " + path + " is of version " +
               std::to_string(table->version) + ", the host's " +
               std::to_string(kRivuHostKernelVersion);
        return nullptr;
    }
    return table;
}

}  // namespace

// Asks the dynamic linker which file holds this very function and looks for the module beside it,
// whatever the working directory is. From "/opt/app/libhost.so" the last slash is at 8, so the
// folder is "/opt/app/" with its slash kept. Without a slash, or when dladdr fails, the folder is
// empty and the bare module name is returned.
std::string KernelModulePath()
{
    Dl_info info{};
    std::string folder;
    if (dladdr(reinterpret_cast<void*>(&KernelModulePath), &info) != 0 && info.dli_fname != nullptr) {
        folder = info.dli_fname;
        const size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    }
    return folder + RIVU_HOST_KERNEL_MODULE;
}

// Replaces the whole state, so the table, the problem and the tried mark go together and the next
// HostKernel() call loads anew. An empty path goes back to the module beside this library. A
// module loaded before is not closed.
void UseKernelModule(const std::string& path)
{
    KernelModuleState& m = kernel_module();
    m = KernelModuleState{};
    m.path = path;
}

// Neither loads the module nor attaches it: null until a HostKernel() call has succeeded.
const RivuHostKernelTable* LoadedHostKernel()
{
    return kernel_module().table;
}

// Empty before the first attempt and after a good load. The reference is to the live state, so its
// text changes with UseKernelModule or a later failed load.
const std::string& KernelModuleProblem()
{
    return kernel_module().problem;
}

// The way in for calls that need the kernel: loads at most once per chosen path, then attaches the
// module to the current host state on each call. Callers must handle null.
const RivuHostKernelTable* HostKernel()
{
    KernelModuleState& m = kernel_module();
    if (!m.tried) {
        m.tried = true;
        const std::string path = m.path.empty() ? KernelModulePath() : m.path;
        m.table = Load(path, &m.problem);
        // Said once, where the user sees it: every solid of the run is lost.
        if (m.table == nullptr) std::fprintf(stderr, "%s\n", m.problem.c_str());
    }
    if (m.table == nullptr) {
        // Written on every failed call, not just the first, because last_error belongs to the host
        // state and may have been changed or reset since.
        host_state().in().last_error = m.problem;
        return nullptr;
    }
    // The host's state may be new since the last call (a reset).
    m.table->attach();
    return m.table;
}

// Asks only a module that is already loaded, so a query for colours never causes a load. The
// module's array is copied, so the caller does not depend on how long it lives; a count of zero or
// less gives an empty list.
std::vector<int16_t> SolidFaceColours(int32_t tag)
{
    const RivuHostKernelTable* k = LoadedHostKernel();
    const int16_t* colours = nullptr;
    const int n = k != nullptr ? k->face_colours(tag, &colours) : 0;
    return n > 0 ? std::vector<int16_t>(colours, colours + n) : std::vector<int16_t>();
}

bool DescribeSolid(const db_list_ent_type* solid, SolidSummary* out)
{
    const RivuHostKernelTable* k = HostKernel();
    return k != nullptr && k->describe_solid(solid, out) != 0;
}

std::string SolidListing()
{
    std::string text;
    db_list_ent_type* pos = host_state().db_start;
    db_list_ent_type* found = nullptr;
    ent e;
    int n = 0;
    // The number n goes up for a solid without a body too, so the numbers match the order of the
    // solids in the database.
    while (get_ent(&pos, &e, &found, SEL_ALIVE, ENT_SOLID)) {
        const std::string name = "solid " + std::to_string(++n) + ": ";
        SolidSummary s;
        if (!DescribeSolid(found, &s)) {
            text += name + "its body is missing\n";
            continue;
        }
        char volume[64] = "";
        // For an open body the buffer stays empty and adds nothing to the line. A closed one
        // reads, for example, "solid 1: 6 faces, volume 1000.000, closed, valid".
        if (s.closed) std::snprintf(volume, sizeof volume, ", volume %.3f", s.volume);
        text += name + std::to_string(s.faces) + (s.faces == 1 ? " face" : " faces") + volume +
                (s.closed ? ", closed" : ", open") + (s.valid ? ", valid" : ", invalid");
        if (s.own_colour_faces > 0)
            text += ", " + std::to_string(s.own_colour_faces) + (s.own_colour_faces == 1 ? " face" : " faces") +
                    " of a colour of its own";
        text += "\n";
    }
    return text;
}

}  // namespace rivu::host

using rivu::host::HostKernel;

void sld_import_error_messages(int on)
{
    if (const RivuHostKernelTable* k = HostKernel()) k->import_error_messages(on);
}

int sld_import_error_index()
{
    const RivuHostKernelTable* k = HostKernel();
    return k != nullptr ? k->import_error_index() : -1;
}

uint8_t sld_import_solid(int n_ents, const int32_t* classes, const uint8_t* colour_flags,
                         const uint8_t* colours, int n_rels, const int32_t* parents,
                         const int32_t* children, const int32_t* senses,
                         const sld_geom_struct* geom, int auto_repair, int one, int32_t* unused,
                         int32_t* error_code, int32_t* n_faults, int32_t** faults)
{
    const RivuHostKernelTable* k = HostKernel();
    // Without the kernel the outputs still get definite values: an error code, and a fault list
    // that is empty and null, so the caller has nothing to read or free.
    if (k == nullptr) {
        if (unused) *unused = 0;
        if (error_code) *error_code = rivu::host::kSldErrUnknownKernel;
        if (n_faults) *n_faults = 0;
        if (faults) *faults = nullptr;
        return 0;
    }
    return k->import_solid(n_ents, classes, colour_flags, colours, n_rels, parents, children,
                           senses, geom, auto_repair, one, unused, error_code, n_faults, faults);
}

void stitchSurfaces(const sld_stitch_struct* rec, int* out_int, int** out_arr, int* n_result,
                    db_list_ent_type*** result)
{
    if (const RivuHostKernelTable* k = HostKernel()) {
        k->stitch(rec, out_int, out_arr, n_result, result);
        return;
    }
    // Same result as a stitch that made nothing: zero counts and null arrays.
    if (out_int) *out_int = 0;
    if (out_arr) *out_arr = nullptr;
    if (n_result) *n_result = 0;
    if (result) *result = nullptr;
}

int sld_convert_tags_to_mc_ents(int n_tags, const int32_t* tags, double tol, int a, int b, int c)
{
    // The count is tested first, so a call with nothing to convert does not load the module.
    const RivuHostKernelTable* k = n_tags > 0 ? HostKernel() : nullptr;
    return k != nullptr ? k->convert_tags(n_tags, tags, tol, a, b, c) : 0;
}

// Answered from the entity record alone, so it works without the kernel module. On -1 the tag is
// left untouched.
int sld_get_tag_from_solid(const db_list_ent_type* solid, int32_t* tag)
{
    ent e{};
    if (get_ent_from_eptr(solid, &e) != 0 || e.kind != ENT_SOLID) return -1;
    *tag = e.sld.tag;
    return 0;
}

void sld_refresh_solid_tree_item(const db_list_ent_type* solid)
{
    ++host_state().in().counters.draws;
}
