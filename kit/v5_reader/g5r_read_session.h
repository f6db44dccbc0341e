// The state of one document read by the V5 reader, and the clean start and
// end of a read: every subsystem's process-wide state is reset, so that a
// second document reads as the first did and a failed read leaves nothing
// behind for the next one.
#pragma once

// Resets the state of every subsystem a document read touches (container,
// CGM, spec, Corresp, feature tree, V4 data) and registers again the
// services the layers below ask of the layers above.
void g5r_read_session_reset();

// Frees every per-document global of the reader at the end of a document:
// the CGR reader, the document context with its CGM reader, the feature
// tree, the spec and Corresp readers, the V4 part and the container
// directory. The kit is then
// ready for the next document.
void g5r_document_free_globals();

// The per-document data of the document just read: the two process-wide
// paths (input and assembly path), the per-document globals and the files
// the kit opened, without touching the reader's own tables.
void g5r_reader_free_paths();

// What a product read left behind: its product tree (the current one made
// the product tree again, every component released), the folders and names
// of the read and the name cache. Nothing without a current tree.
void g5r_free_read_session();
