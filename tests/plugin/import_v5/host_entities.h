// Reading back what the import stored in the host database.
#pragma once

#include <vector>

#include "platform/host/host_db.h"
#include "platform/host/host_state.h"

// Every top-level entity of the kinds in the mask, in database order.
inline std::vector<ent> HostEntities(int32_t kind_mask = ALL_ENTITY_KINDS)
{
    std::vector<ent> out;
    db_list_ent_type* pos = host_state().db_start;
    db_list_ent_type* found = nullptr;
    ent e;
    while (get_ent(&pos, &e, &found, 1, kind_mask)) out.push_back(e);
    return out;
}

inline ent HostRecord(const db_list_ent_type* handle)
{
    ent e;
    zero_ent(e);
    get_ent_from_eptr(handle, &e);
    return e;
}
