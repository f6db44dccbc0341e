// The link table of a V5 document: the documents it links to (the parts
// and products an assembly uses, the catalogues a part was built with),
// from its document-property stream, or else from its PLM complementary
// data stream.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "kit/v5/g5r_document_ref.h"

class g5r_ContainerStream;

// What losing the table does to a part, added to the report that says it
// was lost: no feature has a kind then, and the feature tree cannot hide the
// construction geometry.
inline constexpr const char* g5r_kLinksLostConsequence =
    ", the document's links to its feature catalogues among them: no feature has its kind, and "
    "the construction geometry the feature tree hides (sketch axes and the like) comes as "
    "geometry";

// One link's text parsed into the linked document's name and kind
// ("CATPart", "DocId", "CATUnloadable"; "KIT_UNKNOWN" with an empty name
// when the text has no marker).
void g5r_parse_doc_link(const std::string& text, std::string& name, std::string& kind);

// Reads a document-property stream into the table (number -> reference).
// 0; -1001 when the stream ends before its links do (the links read before
// stay). Reads nothing beyond the stream.
int g5r_read_doc_links(g5r_ContainerStream& stream, std::map<std::int32_t, g5r_DocumentRef>& table);

// The table of the current container, from the stream of type 32 or else
// of type 21: 0, -1003 without a current container, -1009 with neither.
int g5r_load_doc_links(std::map<std::int32_t, g5r_DocumentRef>& table);
