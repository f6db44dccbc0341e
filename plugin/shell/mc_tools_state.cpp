/*
 * Hands out one shared state, built on the first call.
 */
#include "plugin/shell/mc_tools_state.h"

McToolsState& mc_tools_state()
{
    static McToolsState state;
    return state;
}
