// Shared pieces of the surface writers: the checked layout of a V4
// parametric surface block, the making of host base surfaces and the
// release of plug-in blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/host_records.h"

// Largest polynomial order of a patch the host record holds.
constexpr int kCat4MaxPatchOrder = 255;

// One patch record of a parametric surface block.
struct Cat4PatchRecord {
    std::size_t at = 0;  // index of its first double
    int j = 0;           // order in u
    int i = 0;           // order in v
};

// A parametric surface block whose every record was found within it.
struct Cat4PatchLayout {
    int nu = 0;
    int nv = 0;
    int max_j = 0;
    int max_i = 0;
    // Patch (i, j) at i x nv + j: the v index runs fastest, as in the block.
    std::vector<Cat4PatchRecord> patches;
};

// False, with the reason, when a count or a record does not fit the block.
bool cat4_ParsePatchBlock(const std::vector<double>& block, Cat4PatchLayout& layout,
                          std::string* why);

// Stores a surface record as a hidden base with its use count raised by
// one; null when the host refuses it.
db_list_ent_type* cat4_StoreBase(surf_type& surface, std::uint8_t colour, int level);
// Raises the use count of a stored entity by one; false when it cannot.
bool cat4_RaiseUseCount(db_list_ent_type* entity);

// Releases a block the plug-in allocated (null is ignored).
void cat4_FreePluginBlock(void* block);
