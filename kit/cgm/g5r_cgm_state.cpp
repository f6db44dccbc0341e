/*
 * Holds the single state block the CGM code shares and the functions that read or change it. The
 * state owns the document's reader, while current is a borrowed pointer that may name that reader
 * or another one. Most queries go to the current reader and give a fixed answer when there is
 * none. The document context reaches this state through two callbacks registered during static
 * initialisation.
 */
#include "kit/cgm/g5r_cgm_state.h"

#include <algorithm>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/model/kit_read_options.h"
#include "kit/v5/g5r_doc_context.h"

namespace {

// The document context below asks for the modeller version of the current
// reader and frees the document's reader with the context.
const bool kRegistered = [] {
    // The version query answers -1 without a current reader; the document context gets 0 instead.
    g5r_register_doc_cgm_services({[] { return std::max(g5r_cgm_get_modeler_version(), 0); },
                                   [] {
                                       auto& state = g5r_cgm_state();
                                       // The borrowed pointer is dropped before the reader is
                                       // freed, so it cannot be left pointing at a dead object. It
                                       // is cleared even when it names some other reader.
                                       state.current = nullptr;
                                       state.documentReader.reset();
                                   }});
    return true;
}();

}  // namespace

void g5r_CgmState::reset()
{
    current = nullptr;
    documentReader.reset();
    shownKeys.clear();
    faceNaming = 0;
    correspNames = 0;
    noFaces = 0;
    singleFaceShellSense = 0;
    // Unlike the counters and flags around it, this starts from -1, not 0.
    fileType = -1;
    surfaceWrapperDepth = 0;
    surfaceWrapperVisits = 0;
    currentObject = 0;
}

g5r_CgmState& g5r_cgm_state()
{
    // Built on first use, so it is ready even for a call made while other static objects are still
    // being initialised.
    static g5r_CgmState state;
    return state;
}

void g5r_doc_set_cgm_reader(std::unique_ptr<g5r_CgmReader> reader)
{
    auto& state = g5r_cgm_state();
    // The assignment below destroys the old reader, so current must not point to it by then.
    // Whatever current named before, it ends up on the new reader, or null when a null reader is
    // passed.
    if (state.current == state.documentReader.get()) {
        state.current = nullptr;
    }
    state.documentReader = std::move(reader);
    state.current = state.documentReader.get();
    // The inventory of the document's stream asks the document's kind.
    if (g5r_doc_get_file_info() != nullptr) {
        // Without file info the earlier file type stays as it was.
        state.fileType = g5r_doc_get_file_type();
    }
}

g5r_CgmReader* g5r_doc_get_cgm_reader() { return g5r_cgm_state().documentReader.get(); }

// Ownership is not taken: whoever sets a reader here has to set another or null before destroying
// it.
void g5r_cgm_set_current_reader(g5r_CgmReader* reader) { g5r_cgm_state().current = reader; }

g5r_CgmReader* g5r_current_cgm_reader() { return g5r_cgm_state().current; }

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

// Does nothing without a current reader. This count is the upper limit for keys and list lengths
// when the show stream is parsed, so changing it changes which streams are accepted.
void g5r_cgm_set_object_count(std::uint32_t count)
{
    if (g5r_CgmReader* reader = g5r_cgm_state().current) {
        reader->objectCount = count;
    }
}

// The value handed out is the current reader's axisSystemCounter.
std::int32_t g5r_cgm_get_log_header()
{
    const g5r_CgmReader* reader = g5r_cgm_state().current;
    return reader ? reader->axisSystemCounter : 0;
}

void g5r_cgm_set_log_header(std::int32_t count)
{
    if (g5r_CgmReader* reader = g5r_cgm_state().current) {
        reader->axisSystemCounter = count;
    }
}

std::int32_t g5r_cgm_count_listed_objects()
{
    const g5r_CgmReader* reader = g5r_cgm_state().current;
    if (!reader) {
        return 0;
    }
    // A mode of 0 or more adds hidden bodies to the count; bodies in any other state, such as
    // referenced, stay out either way.
    const bool hiddenToo = Kit_ReadOptions::GetHiddenEntitiesMode() >= 0;
    return static_cast<std::int32_t>(
        std::count_if(reader->bodies.begin(), reader->bodies.end(), [hiddenToo](const auto& body) {
            return body.state == g5r_kCgmShown || (hiddenToo && body.state == g5r_kCgmHidden);
        }));
}

// Looks at the state in the reader's bodies table, not at the visibility stored on the object.
// Hidden bodies answer false whatever the read options say.
bool g5r_cgm_is_listed_visible(std::int32_t key)
{
    const g5r_CgmReader* reader = g5r_cgm_state().current;
    return reader &&
           std::any_of(reader->bodies.begin(), reader->bodies.end(), [key](const auto& body) {
               return body.key == key && body.state == g5r_kCgmShown;
           });
}

std::int32_t g5r_cgm_get_current_object() { return g5r_cgm_state().currentObject; }

void g5r_cgm_set_current_object(std::int32_t key) { g5r_cgm_state().currentObject = key; }

bool g5r_cgm_read_unknown_versions()
{
    return Kit_ReadOptions::Get(&Kit_ReadOptions::cgmOptionalRecords, std::uint8_t{0}) == 1;
}

// While this holds, g5r_cgm_mark_object_referenced returns at once and leaves every state as it
// is.
bool g5r_cgm_all_objects_referenced()
{
    return Kit_ReadOptions::Get(&Kit_ReadOptions::allObjectsReferenced, std::uint8_t{1}) == 1;
}
