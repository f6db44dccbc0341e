/*
 * Holds the process's single Kit_BaseState; a reset restores the serial counter to 1.
 */
#include "kit/base/kit_base_state.h"

namespace {
Kit_BaseState g_baseState;
}

void Kit_BaseState::reset() { *this = Kit_BaseState(); }

Kit_BaseState& Kit_GetBaseState() { return g_baseState; }
