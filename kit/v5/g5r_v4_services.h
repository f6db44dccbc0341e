// What the container reader asks of the reader of a document's V4 index
// streams: typing the data containers once a directory is current, and
// freeing what that built. Implemented in kit/v4data.
#pragma once

namespace Pcatiav5r::Binary {
class V4Part;
}

class g5r_Container;

// The V4 part of the open document, built on first use from the index
// streams of the current directory; null when there are none. Throws
// g5r_ReadError when the index streams are damaged.
Pcatiav5r::Binary::V4Part* g5r_v4_part_get();
// The directory the V4 part was built for, or null when there is none.
const g5r_Container* g5r_v4_part_directory();
// Frees the V4 part and the stream sets of the document; 1.
int g5r_v4_free();
