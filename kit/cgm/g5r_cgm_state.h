// The process-wide state of the CGM decoder: the document's reader, the
// current reader, the document's geometry-reader counters and the reading
// options these decoders consult. One struct, one accessor, reset().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class g5r_CgmReader;

struct g5r_CgmState {
    // The reader of the document's CGM stream (owned) and the reader being
    // decoded now (not owned; usually the same).
    std::unique_ptr<g5r_CgmReader> documentReader;
    g5r_CgmReader* current = nullptr;
    // Keys the show stream showed, in order.
    std::vector<std::int32_t> shownKeys;
    // Faces on the record road: named "F_<index in the shell>", identified
    // by their Corresp number, not read at all; a one-face kind-3 shell
    // gives its face's sense (all 0 by default).
    std::uint8_t faceNaming = 0;
    std::uint8_t correspNames = 0;
    std::uint8_t noFaces = 0;
    std::uint8_t singleFaceShellSense = 0;
    // The document's file type code (11 ".NCGM" shows the head's identifiers).
    std::int32_t fileType = -1;
    // Surface wrappers being read inside one another on the record road
    // (bounded there).
    int surfaceWrapperDepth = 0;
    // Wrappers visited for the outermost one being read: a wrapper whose
    // carriers fail is tried carrier by carrier, so shared carriers nested
    // in one another would be read exponentially often (bounded there).
    int surfaceWrapperVisits = 0;
    // The key of the object being translated.
    std::int32_t currentObject = 0;

    void reset();
};

g5r_CgmState& g5r_cgm_state();

// The document's reader: adopts it and makes it current; with a document
// open, the file type becomes the document's.
void g5r_doc_set_cgm_reader(std::unique_ptr<g5r_CgmReader> reader);
g5r_CgmReader* g5r_doc_get_cgm_reader();
void g5r_cgm_set_current_reader(g5r_CgmReader* reader);
g5r_CgmReader* g5r_current_cgm_reader();
// The modeller version of the current reader, -1 without one.
std::int32_t g5r_cgm_get_modeler_version();
std::uint32_t g5r_cgm_get_object_count();
void g5r_cgm_set_object_count(std::uint32_t count);
// The number of axis systems the part's log header counts, kept on the
// current reader (0 without one).
std::int32_t g5r_cgm_get_log_header();
void g5r_cgm_set_log_header(std::int32_t count);
// The bodies of the current reader's body list that are read: the shown
// ones, and the hidden ones too when the hidden-entities read option is 0 or
// more.
std::int32_t g5r_cgm_count_listed_objects();
// Whether the body list holds the key as shown.
bool g5r_cgm_is_listed_visible(std::int32_t key);
std::int32_t g5r_cgm_get_current_object();
// Read options of the decoder (their defaults outside a session): streams of
// an unknown modeller version read with the release-20 layout
// (cgmOptionalRecords); every object counts as referenced, so none is marked
// (allObjectsReferenced).
bool g5r_cgm_read_unknown_versions();
bool g5r_cgm_all_objects_referenced();
void g5r_cgm_set_current_object(std::int32_t key);
