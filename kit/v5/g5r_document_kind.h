// The kind of a V5 document told from its content rather than its name.
#pragma once

#include <cstdint>
#include <string>

// The document kind of Part file kinds (1 product, 2 part, ...): from the
// extension for .cgr, .NCGM and .3DRep, else from the container. With
// fromContent the type name stored in the container decides; without it the
// first document the container lists does. 0 when unknown, -1 when the file
// cannot be opened as a container (or its references cannot be read). When
// the stored type disagrees with the path's extension and correctedPath is
// given, it receives the path with the stored extension; nothing opens that
// path.
std::int32_t g5r_get_document_kind(const std::string& path, bool fromContent,
                                   std::string* correctedPath = nullptr);
// Kinds told from content are kept per path until the file changes on disk
// or this is called (at the start of every document read).
void g5r_document_kind_forget();

// The document type name stored in the current container ("CATPart"), empty
// when there is none or it is not a short alphanumeric name.
std::string g5r_stored_document_type();
