#include "kit/cgm/g5r_cgm_state.h"

#include "kit/cgm/g5r_cgm_reader.h"

void g5r_CgmState::reset()
{
    current = nullptr;
    documentReader.reset();
    shownKeys.clear();
    specLoaded = false;
    newestLayoutOption = 0;
    referenceMarkingOff = 1;
    fileType = -1;
    surfaceWrapperDepth = 0;
}

g5r_CgmState& g5r_cgm_state()
{
    static g5r_CgmState state;
    return state;
}

void g5r_doc_set_cgm_reader(std::unique_ptr<g5r_CgmReader> reader)
{
    auto& state = g5r_cgm_state();
    if (state.current == state.documentReader.get()) {
        state.current = nullptr;
    }
    state.documentReader = std::move(reader);
    state.current = state.documentReader.get();
}

g5r_CgmReader* g5r_doc_get_cgm_reader() { return g5r_cgm_state().documentReader.get(); }

void g5r_cgm_set_current_reader(g5r_CgmReader* reader) { g5r_cgm_state().current = reader; }

g5r_CgmReader* g5r_cgm_get_current_reader() { return g5r_cgm_state().current; }

std::int32_t g5r_cgm_get_modeler_version()
{
    const g5r_CgmReader* reader = g5r_cgm_state().current;
    return reader ? reader->versionNumber : -1;
}

std::uint32_t g5r_cgm_get_object_count()
{
    const g5r_CgmReader* reader = g5r_cgm_state().current;
    return reader ? reader->objectCount : 0;
}

void g5r_cgm_set_object_count(std::uint32_t count)
{
    if (g5r_CgmReader* reader = g5r_cgm_state().current) {
        reader->objectCount = count;
    }
}
