// Small entities stored into the host database, for the host tests and the
// host seed documents. Each returns the stored entity, or nullptr when the
// host refused it (see host_last_error).
#pragma once

#include <cstdint>

#include "platform/host/host_db.h"

namespace rivu_test {

db_list_ent_type* StorePoint(double x, double y, double z, std::int32_t level = 1);
db_list_ent_type* StoreLine(const double a[3], const double b[3], std::int32_t level = 1);
// A bilinear NURBS patch through four corners (p00, p10, p01, p11).
db_list_ent_type* StorePlanePatch(const double c[4][3], int blanked = 0);

}  // namespace rivu_test
