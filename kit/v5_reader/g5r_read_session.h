// The state of one document read by the V5 reader, and the clean start and
// end of a read: every subsystem's process-wide state is reset, so that a
// second document reads as the first did and a failed read leaves nothing
// behind for the next one.
#pragma once

#include <string>

struct g5r_ReadSessionState {
    // The path the conversion reads: the document's path, or that path
    // with the extension of the kind its content says.
    std::string inputPath;

    void reset();
};

g5r_ReadSessionState& g5r_read_session_state();

// Resets the state of every subsystem a document read touches (container,
// CGM, spec, Corresp, feature tree, V4 data) and registers again the
// services the layers below ask of the layers above.
void g5r_read_session_reset();

// The per-document data of the document just read: the same reset without
// touching the reader's own tables.
void g5r_reader_free_paths();
