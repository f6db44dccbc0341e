// What the container reader asks of the reader of a document's V4 index
// streams: typing the data containers once a directory is current, and
// freeing what that built. kit/v4data sits above this folder, so it
// registers its functions here when it is loaded; without them a document
// simply has no V4 part.
#pragma once

namespace Pcatiav5r::Binary {
class V4Part;
}

class g5r_Container;
class Kit_UUID;

struct g5r_V4Services {
    // The V4 part of the open document, built on first use from the index
    // streams of the current directory; null when there are none. Throws
    // g5r_ReadError when the index streams are damaged.
    Pcatiav5r::Binary::V4Part* (*partGet)() = nullptr;
    // The directory the V4 part was built for, or null when there is none.
    const g5r_Container* (*partDirectory)() = nullptr;
    // Frees the V4 part and the stream sets of the document.
    int (*freeAll)() = nullptr;
    // The stream number of the container a link's UUID names; -1 when none.
    int (*entityOf)(const Kit_UUID& uuid) = nullptr;
};

void g5r_register_v4_services(const g5r_V4Services& services);

// The registered services, or their empty forms when none are.
Pcatiav5r::Binary::V4Part* g5r_v4_services_part_get();
const g5r_Container* g5r_v4_services_part_directory();
void g5r_v4_services_free();
// -1 when no service is registered.
int g5r_v4_services_entity_of(const Kit_UUID& uuid);
