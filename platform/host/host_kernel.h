// The host's geometry kernel module: the solid functions live in a library of
// their own that the host loads on the first call that needs the kernel, so
// that a host which never makes a solid never loads the kernel. Only plain C
// functions and plain data cross between the two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/host_records.h"
#include "platform/host/host_solids.h"

extern "C" {

// What the module hands the host; every body is named by its solid tag.
struct RivuHostKernelTable {
    int version;  // kRivuHostKernelVersion of the module's build
    // Binds the module to the host's current state (its body store).
    void (*attach)(void);
    // Forgets every body (a new document).
    void (*clear)(void);
    uint8_t (*import_solid)(int n_ents, const int32_t* classes, const uint8_t* colour_flags,
                            const uint8_t* colours, int n_rels, const int32_t* parents,
                            const int32_t* children, const int32_t* senses,
                            const sld_geom_struct* geom, int auto_repair, int one,
                            int32_t* unused, int32_t* error_code, int32_t* n_faults,
                            int32_t** faults);
    int (*import_error_index)(void);
    void (*import_error_messages)(int on);
    void (*stitch)(const sld_stitch_struct* rec, int* out_int, int** out_arr, int* n_result,
                   db_list_ent_type*** result);
    int (*convert_tags)(int n_tags, const int32_t* tags, double tol, int a, int b, int c);
    // 1 with out filled, 0 for no solid or no body.
    int (*describe_solid)(const db_list_ent_type* solid, rivu::host::SolidSummary* out);
    // The body in the document's byte form (from malloc, the caller frees
    // it): 1, or 0 when the tag has no body.
    int (*body_bytes)(int32_t tag, char** bytes, size_t* size);
    // The number of faces of a body in byte form, or -1 with the reason
    // (from malloc) when the bytes hold none.
    int (*body_faces)(const char* bytes, size_t size, char** why);
    // Keeps the body of the bytes under the tag: 1, or 0 when they hold none.
    int (*put_body)(int32_t tag, const char* bytes, size_t size);
    // A face's own colour, or -1 where it takes the solid's: the count, the
    // colours valid until the body store next changes.
    int (*face_colours)(int32_t tag, const int16_t** colours);
    void (*set_face_colours)(int32_t tag, const int16_t* colours, int count);
    // A moved copy of the body under a new tag, its face colours kept: 1,
    // or 0 when the tag has no body or the kernel refuses the move.
    int (*transform_body)(int32_t tag, const double m[16], int32_t* new_tag);
};

// The module's one export.
const RivuHostKernelTable* rivu_host_kernel_table(void);
}

// Changes to the table above change this number.
constexpr int kRivuHostKernelVersion = 1;

namespace rivu::host {

// The error a solid import gives when the module cannot be loaded: the
// host's "unknown" import error (its reason in host_last_error).
constexpr int32_t kSldErrUnknownKernel = 19;

// The table, the module loaded on first use; null when it cannot be (the
// reason then in host_last_error and KernelModuleProblem).
const RivuHostKernelTable* HostKernel();
// The table when the module is already loaded, else null (never loads).
const RivuHostKernelTable* LoadedHostKernel();
// Why the module could not be loaded; empty when it was or was not tried.
const std::string& KernelModuleProblem();
// Where the module is looked for: next to this library.
std::string KernelModulePath();
// Loads the module from another path from now on (forgets the one loaded,
// without unloading it); for tests of a missing or broken module.
void UseKernelModule(const std::string& path);

// The face colours of a body (empty: all the solid's, or no body).
std::vector<int16_t> SolidFaceColours(int32_t tag);

}  // namespace rivu::host
