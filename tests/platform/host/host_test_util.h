// Small builders of host records for the tests.
#pragma once

#include <vector>

#include "platform/host/host_db.h"
#include "platform/host/entity_db.h"
#include "platform/host/host_state.h"
#include "tests/support/host/host_store.h"

namespace rivu::host::test {

using rivu_test::StoreLine;
using rivu_test::StorePoint;

// Every use expects the patch stored.
inline db_list_ent_type* StorePlanePatch(const double c[4][3], int blanked = 0)
{
    db_list_ent_type* out = rivu_test::StorePlanePatch(c, blanked);
    // A null is recorded as a failure with the host's last error but is still returned, since
    // EXPECT_NE does not end the test.
    EXPECT_NE(out, nullptr) << host_last_error();
    return out;
}

inline std::vector<db_list_ent_type*> Walk(uint16_t sel_mask, int32_t kind_mask, bool raw = false)
{
    std::vector<db_list_ent_type*> found;
    // The walk's cursor is passed by address, so each call goes on from where the one before
    // stopped, until a call finds nothing more.
    db_list_ent_type* pos = host_state().db_start;
    db_list_ent_type* hit = nullptr;
    ent e{};
    while (raw ? get_raw_ent(&pos, &e, &hit, sel_mask, kind_mask)
               : get_ent(&pos, &e, &hit, sel_mask, kind_mask))
        found.push_back(hit);
    return found;
}

}  // namespace rivu::host::test
