/*
 * Holds the one constant zero cell that ok() hands out.
 */
#include "kit/base/kit_status.h"

namespace {
const Kit_StatusValue g_successCell(0);
}

const Kit_StatusValue& Kit_StatusValue::ok() noexcept { return g_successCell; }
