// The current Corresp reader of the document: loading it from a container
// stream, and the queries the other readers ask of it.
#include <algorithm>

#include "kit/base/kit_exception.h"
#include "kit/model/kit_trace.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"

namespace {

std::string& LastError()
{
    static std::string text;
    return text;
}

}  // namespace

const std::string& g5r_corresp_last_error() { return LastError(); }

// Returns 0, -1003 without a stream, or -1001 when the stream type, the main spec reader or the
// bytes fail; each failure leaves its reason in the last-error text. After a read error the reader
// keeps what was read so far, without numbers.
int g5r_corresp_read(g5r_CorrespReader& reader, g5r_ContainerStream* stream)
{
    LastError().clear();
    if (stream == nullptr) {
        LastError() = "Corresp stream: no stream";
        return -1003;
    }
    // ReadFromBytes takes the release only while it is negative, so a reader used before must be
    // cleared first.
    reader.Clear();
    const std::int32_t type = stream->streamType;
    if (type == 11 || type == 14) {
        if (g5r_spec_select_main_reader(0) != 0) {
            kit_trace_print("Unable to acess CST Infos...");
            LastError() = "Corresp stream: no main spec reader";
            return -1001;
        }
    } else if (type != 74) {
        kit_trace_print("No valid Corresp file...");
        LastError() = "Corresp stream: stream type " + std::to_string(type) + " holds none";
        return -1001;
    }
    try {
        reader.ReadFromStream(*stream, 1);
    } catch (const Pcatiav5r::Binary::g5r_ReadError& error) {
        LastError() = error.what();
        return -1001;
    }
    // Needs all records in place, as a child id may name a record that comes later in the stream.
    reader.Resolve();
    return 0;
}

g5r_CorrespReader* g5r_corresp_create(g5r_ContainerStream* stream)
{
    auto reader = std::make_unique<g5r_CorrespReader>();
    if (g5r_corresp_read(*reader, stream) != 0) {
        return nullptr;
    }
    return reader.release();
}

int g5r_corresp_load(g5r_ContainerStream* stream)
{
    g5r_SpecLinkState& state = g5r_spec_link_state();
    // The old reader goes first, so a failed load leaves none current; every failure comes back as
    // -1003, the finer reason staying in the last-error text.
    state.corresp.reset();
    state.corresp.reset(g5r_corresp_create(stream));
    return state.corresp ? 0 : -1003;
}

void g5r_corresp_free() { g5r_spec_link_state().corresp.reset(); }

int g5r_corresp_is_loaded() { return g5r_spec_link_state().corresp ? 1 : 0; }

g5r_CorrespReader* g5r_corresp_get_current() { return g5r_spec_link_state().corresp.get(); }

g5r_CorrespReader& g5r_corresp_get_reader()
{
    g5r_CorrespReader* reader = g5r_corresp_get_current();
    if (reader == nullptr) {
        Kit_ThrowNullPointer("SOURCES/g5r/g5r_corresp");
    }
    return *reader;
}
