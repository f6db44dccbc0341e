// Point lists of CGM objects without an exact geometry. Documents written by
// modeller versions below 10 keep them in the main stream: a record tagged
// 'R', the object key, a count header, a marker and the points as 4-byte
// floats. Later versions keep them with the part's tessellation, which the
// tessellation reader (a layer above) answers through a hook.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "kit/cgm/g5r_cgm_layouts.h"

class g5r_CgmReader;
struct St_coords;

// Searches the main stream for the key's point record; true with the
// points when one with a count is found. Records whose marker is not 1, or
// whose header sets no count, are passed over and the search goes on.
// Versions 10 and above keep their lists in the tessellation stream: false.
bool g5r_cgm_find_point_list(std::span<const std::uint8_t> mainStream, std::int32_t key,
                             std::int32_t version, bool littleEndian,
                             std::vector<g5r_CgmXyz>& points);

// Whether streams of that modeller version keep point lists in the main
// stream (below 10).
bool g5r_cgm_point_lists_in_main_stream(std::int32_t version);

// The tessellation's answer for versions 10 and above, set when a read
// session starts: the points of the polyline the tessellation keeps under
// that key for the object being translated, as new coordinate records the
// caller frees; none when it keeps none. Unset, there is no answer.
struct g5r_CgmPointListServices {
    std::function<std::vector<St_coords*>(std::int32_t key)> tessellationPoints;

    void reset() { tessellationPoints = nullptr; }
};
g5r_CgmPointListServices& g5r_cgm_point_list_services();

// The point list of an object: from modeller version 10 on the
// tessellation's; below, the main stream's record of the key, in shown
// documents only. True with new points (owned by the caller) when one is
// found. points is expected empty: what it holds is dropped, not freed.
bool g5r_cgm_read_object_points(g5r_CgmReader& reader, std::int32_t key,
                                std::vector<St_coords*>& points);
