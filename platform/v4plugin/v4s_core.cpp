// The core functions of the stand-in V4 plug-in.
#include <cstdlib>

#include "platform/v4plugin/v4p_api_core.h"
#include "platform/v4plugin/v4s_model.h"

extern "C" int odxfree(void* block)
{
    if (block == nullptr) return 0;
    std::free(block);
    v4s::State& s = v4s::state();
    if (s.live_blocks > 0) --s.live_blocks;
    return 0;
}
