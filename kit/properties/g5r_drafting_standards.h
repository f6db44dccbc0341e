#pragma once
// The drafting standard of the document being read: container stream 18,
// read once per document into the parameter tree, then handed to the layer
// and settings readers, whose results go to the document context.

#include "kit/properties/g5r_std_stream.h"
#include "kit/properties/g5r_std_tree.h"

// 1 when the standard is (or already was) read; 0 when the document has no
// stream 18 or its bytes cannot be had. Only the first call of a document
// reads; a stream that breaks off keeps the records before the break, and
// the break is reported to the reading diagnostics.
int g5r_read_drafting_standards();
// Forgets the tree; the results handed to the document context stay there.
int g5r_drafting_standards_free();

// The document's parameter tree, null until a standard is read.
const g5r_StdNode* g5r_drafting_standards_root();
// What the last read found (records declared, read, refused, the break).
const g5r_StdReadResult& g5r_drafting_standards_last_read();

// Reads a stream's bytes into a fresh tree (no document state touched).
std::unique_ptr<g5r_StdNode> g5r_std_read_stream(std::span<const std::uint8_t> stream,
                                                 g5r_StdReadResult& result);
