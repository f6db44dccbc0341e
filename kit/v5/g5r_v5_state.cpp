#include "kit/v5/g5r_v5_state.h"

#include "kit/v5/g5r_v4_services.h"

void g5r_V5State::reset()
{
    g5r_v4_services_free();
    reader.Reset();
    current = nullptr;
    directories.clear();
    lastError.clear();
    if (docFile) {
        std::fclose(docFile);
        docFile = nullptr;
    }
    docContext.reset();
    streamSets.reset();
    streamSetsDirectory = nullptr;
}

g5r_V5State& g5r_v5_state()
{
    static g5r_V5State state;
    return state;
}
