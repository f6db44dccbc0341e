// The CGR tessellation of a real part, read as the part reader reads it,
// for the corpus smoke tests and benchmarks.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/base/kit_pnt.h"

struct g5r_CgrDocumentMeshes;

namespace rivu_test {

// Resets the V5 and CGR state, opens the file's container and reads the
// tessellation its CGR container holds (index mode): the read's status (0,
// or -27 for a release not read), or false with the reason when the file
// does not open or the read fails. The data stays loaded until the state is
// reset again. A `savedRelease` other than 0 is the release the document
// context says saved the part.
bool ReadPartTessellation(const std::filesystem::path& file, int& status, std::string& error,
                          std::int32_t savedRelease = 0);

// The release that last saved a corpus file ("R21"), from the folder's
// MANIFEST.tsv; "R?" when the manifest does not list it.
std::string CorpusRelease(const std::filesystem::path& directory,
                          const std::filesystem::path& file);

// One tessellated CATIA face: its key in the geometry stream, its shape
// (1 plane, 0 cylinder, 2 other) and its triangles, strips and fans
// included, in the orientation CATIA gave them.
struct TessellatedFace {
    int key = -1;
    int type = 2;
    std::vector<std::array<Kit_pnt, 3>> triangles;
};

// The tessellated faces of a document's meshes in stream order; faces that
// hold only polylines or point sets are left out.
std::vector<TessellatedFace> TessellatedFaces(const g5r_CgrDocumentMeshes& meshes);

// Closedness and volume of the faces' triangles, vertices welded by their
// exact position: closed when every edge runs once each way.
struct Solidity {
    bool closed = false;
    double volume = 0;
};
Solidity MeasureSolidity(const std::vector<TessellatedFace>& faces);

}  // namespace rivu_test
