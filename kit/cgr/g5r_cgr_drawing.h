// The CGR buffer a drawing view keeps in a byte-array attribute of its spec
// object: a short header and a flat list of records (texts, arcs, polylines
// and a few kinds stepped over). Its polylines become neutral polyline
// records for the drawing reader.
//
// Buffer (integers in the buffer's own byte order):
//   12 bytes header | byte-order flag (non-zero: little-endian) |
//   release code (escaped count, release = (v / 100) % 1000) | 2 bytes |
//   4 bytes | escaped count | 30 bytes | record count N (escaped count) |
//   N records, each led by its code byte.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/base/kit_tab.h"
#include "kit/cgr/g5r_cgr_reader.h"

struct St_polyline;

// Reads the buffer at the cursor of the shared stream reader (g5r_reader())
// with a reader of its own, and appends one new polyline record per polyline
// of the buffer to `out` (the caller frees them, kind 101). A CGR reader
// already loaded for the document is set aside for the call and put back;
// the shared reader's byte-order flag stays as it was and its cursor moves to
// where the buffer's reading stopped. A damaged or cut buffer gives the
// polylines of the records read before the damage, and the damage goes to the
// reading diagnostics. 0.
int g5r_cgr_read_embedded(Kit_tab<St_polyline*>& out);

// The buffer fields after the release code, then the record list, into the
// node's polyline table (emptied first). `withStream` is the data of a
// stream rather than a loose buffer: each record then ends with a signature
// record and padding, and the list with an optional 0 byte. 0 when the list
// ended after its N records, 1 when it stopped at a code byte outside the
// known records (reported). A record cut by the end of the data throws
// g5r_ReadError.
int g5r_cgr_read_node_records(g5r_CgrReader& reader, Pcgrr::Cgr_node& node, bool withStream);

// The polylines of the tree's root node (borrowed), empty without a tree.
std::vector<St_polyline*> g5r_cgr_collect_nodes(const g5r_CgrTree* tree);
