// What the container reader asks of the reader of a document's V4 index
// streams: typing the data containers once a directory is current, and
// freeing what that built; and what the annotation builders ask of it: the
// V4 annotation element an annotation was made from. kit/v4data sits above
// this folder and the builders, so it registers its functions here when it
// is loaded; without them a document simply has no V4 part.
#pragma once

#include <cstdint>

namespace Pcatiav5r::Binary {
class V4Part;
}

class g5r_Container;
class Kit_UUID;
// Defined with the annotation records (kit/fdt); only passed on here.
struct g5r_V4Annotation;

struct g5r_V4Services {
    // The V4 part of the open document, built on first use from the index
    // streams of the current directory; null when there are none. Throws
    // g5r_ReadError when the index streams are damaged.
    Pcatiav5r::Binary::V4Part* (*partGet)() = nullptr;
    // The directory the V4 part or the V4 element directory was built for,
    // or null when there is none.
    const g5r_Container* (*partDirectory)() = nullptr;
    // Frees the V4 part and the stream sets of the document.
    int (*freeAll)() = nullptr;
    // The stream number of the container a link's UUID names; -1 when none.
    int (*entityOf)(const Kit_UUID& uuid) = nullptr;
    // Reads the V4 annotation element of that key of the current document
    // into the record: 0, or -1 when it cannot. Throws Kit_Exception
    // "General Exception" for a terminator it does not know.
    int (*readAnnotation)(std::int32_t key, g5r_V4Annotation& annotation) = nullptr;
};

void g5r_register_v4_services(const g5r_V4Services& services);

// The registered services, or their empty forms when none are.
Pcatiav5r::Binary::V4Part* g5r_v4_services_part_get();
const g5r_Container* g5r_v4_services_part_directory();
void g5r_v4_services_free();
// -1 when no service is registered.
int g5r_v4_services_entity_of(const Kit_UUID& uuid);
// -1 when no service is registered.
int g5r_v4_services_read_annotation(std::int32_t key, g5r_V4Annotation& annotation);
