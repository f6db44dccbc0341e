#pragma once
// The annotation planes of a part: the "TCAMTAPlane" objects of the
// document's annotation spec stream (type 86), each linked by
// "TCAMTAPFV5Plane" to the plane of the part it rests on. The visibility
// step treats those planes as annotation supports.

#include <cstdint>
#include <vector>

// Appends to `planes` the object ids, in the current document's spec, of
// the planes that the annotation planes rest on, in the order the planes
// are found (a plane used twice comes twice). Links into another document,
// and planes with no link or several, are skipped. 0 when the annotation
// stream was read; -1001 when the document has no such stream or its spec
// does not read (nothing appended). The current spec reader is the same
// after the call as before.
int g5r_annotation_planes_read(std::vector<std::int32_t>& planes);

// The visibility step's hook for the above.
void g5r_annotation_planes_register_hooks();
