// What CATIA's tessellation of a part leaves out of its volume: the flat
// triangles of a round face run inside it where the face bulges out and
// outside where it caves in. Each triangle is laid onto the exact face it
// was cut from (the face of the imported solids its vertices lie on) and
// the height of that face over the triangle is measured at the midpoints of
// its sides; the sides' mean height times the triangle's area is the volume
// between them (exact for a face that curves quadratically over the
// triangle, as a round face does over a small one).
#pragma once

#include <TopoDS_Shape.hxx>

#include <vector>

#include "tests/support/cgr_corpus.h"

namespace rivu_test {

struct TessellationSag {
    double tessellated = 0;  // volume of the triangles
    double sag = 0;          // volume between the triangles and the exact faces
    int faces = 0;           // tessellated faces with triangles
    // Faces whose vertices lie on no face of the solids, with the farthest
    // of them: a face the solids miss (a face lost, trimmed wrong, a void).
    std::vector<int> off;
    double worstGap = 0;

    double Corrected() const { return tessellated + sag; }
};

// `solids` in the same frame and units as the triangles; `tolerance` is how
// far a vertex may lie from its exact face.
TessellationSag MeasureTessellationSag(const std::vector<TessellatedFace>& faces,
                                       const std::vector<TopoDS_Shape>& solids, double tolerance);

}  // namespace rivu_test
