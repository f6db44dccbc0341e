/*
 * Loads the tessellation of a part file into the kit's global CGR and V5 state, looks up the
 * release that saved the file, and turns loaded meshes into plain triangles that can be checked
 * for closedness and volume. A caller first runs ReadPartTessellation(), then passes the resulting
 * meshes to TessellatedFaces() and its faces to MeasureSolidity(). Since the loaded data is
 * global, the next read discards the previous one.
 */
#include "tests/support/cgr_corpus.h"

#include <cctype>
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_queries.h"
#include "kit/cgr/g5r_cgr_reader.h"
#include "kit/model/kit_mesh.h"
#include "kit/model/kit_mesh_face.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"

namespace rivu_test {

bool ReadPartTessellation(const std::filesystem::path& file, int& status, std::string& error,
                          std::int32_t savedRelease)
{
    // The old state goes before the file is even opened, so a failed call also leaves the earlier
    // part unloaded.
    g5r_cgr_state().reset();
    g5r_v5_state().reset();
    g5r_doc_context_create();
    std::FILE* handle = std::fopen(file.c_str(), "rb");
    if (handle == nullptr) {
        error = "cannot open " + file.string();
        return false;
    }
    const int opened = g5r_container_open(handle, g5r_kOpenFile);
    // Closed before the result is looked at, so that success and failure both release the handle.
    std::fclose(handle);
    if (opened != 0) {
        error = g5r_container_last_error();
        return false;
    }
    // The release has to be in the document context before the read below starts.
    if (savedRelease != 0) g5r_doc_set_file_release(savedRelease, 1, 3);
    g5r_doc_set_main_stream(g5r_container_find_stream(g5r_container_get_current(), BLOCK_CGR_CONT));
    try {
        // A nonzero status still counts as a completed read and returns true; only an exception
        // gives false, and then status keeps its old value.
        status = g5r_cgr_read(8, 4);
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
    return true;
}

std::string CorpusRelease(const std::filesystem::path& directory,
                          const std::filesystem::path& file)
{
    // Each folder's manifest is parsed once per process, and later calls are answered from this
    // map.
    static std::map<std::string, std::map<std::string, std::string>> cache;
    auto& releases = cache[directory.string()];
    if (releases.empty()) {
        std::ifstream manifest(directory / "MANIFEST.tsv");
        std::string line;
        while (std::getline(manifest, line)) {
            std::istringstream fields(line);
            std::string path, column;
            std::getline(fields, path, '\t');
            for (int i = 1; i < 8 && std::getline(fields, column, '\t'); ++i) {
                // "V5R21SP0HF0 (...)": the digits after "V5R".
                const std::size_t at = column.find("V5R");
                // Only the eighth column counts; the earlier ones are read just to reach it.
                // "V5R21SP0HF0" yields "R21", and a row without digits after "V5R" is not
                // recorded.
                if (i != 7 || at == std::string::npos) continue;
                std::size_t end = at + 3;
                while (end < column.size() && std::isdigit(static_cast<unsigned char>(column[end]))) ++end;
                if (end > at + 3) releases[path] = "R" + column.substr(at + 3, end - at - 3);
            }
        }
        // The dummy entry keeps the map from being empty, so a missing or useless manifest is not
        // opened again on every call.
        releases.emplace("", "");
    }
    const std::string relative = std::filesystem::relative(file, directory).string();
    const auto found = releases.find(relative);
    return found == releases.end() ? "R?" : found->second;
}

std::vector<TessellatedFace> TessellatedFaces(const g5r_CgrDocumentMeshes& meshes)
{
    std::vector<TessellatedFace> faces;
    for (const Kit_SmartPtr<Kit_mesh>& mesh : meshes.meshes) {
        if (!mesh) continue;
        for (unsigned f = 0; f < mesh->GetNumFaces(); ++f) {
            const Kit_mesh_face* face = mesh->GetFace(f);
            if (!face || face->GetNumSubEntities() > 0 ||
                face->GetName().CompareNoCase(Kit_string("KIT_MESH_CURVE")) == 0) {
                continue;
            }
            TessellatedFace out;
            out.key = face->GetInfoId();
            Kit_Val type;
            Kit_StatusValue status;
            // Without an integer "type" in its info, the face keeps the default shape 2.
            if (face->GetInfo() && face->GetInfo()->GetValue("type", type) == 0 &&
                type.GetType() == Kit_Val::kInt) {
                out.type = type.GetInt(status);
            }
            Kit_MeshIndices indices = face->GetTriangles();
            // Strips and fans are unrolled into the same index list, so the loop below needs to
            // handle plain triples only.
            face->ExplodeStrips(&indices);
            face->ExplodeFans(&indices);
            // Comparing t + 2 with the size avoids unsigned wraparound on short lists and ignores
            // an incomplete last triple.
            for (std::uint32_t t = 0; t + 2 < indices.size(); t += 3) {
                std::array<Kit_pnt, 3> corners;
                for (std::uint32_t k = 0; k < 3; ++k)
                    corners[k] = mesh->GetVertexPosition(static_cast<unsigned>(indices[t + k]));
                out.triangles.push_back(corners);
            }
            faces.push_back(std::move(out));
        }
    }
    return faces;
}

Solidity MeasureSolidity(const std::vector<TessellatedFace>& faces)
{
    using Key = std::tuple<double, double, double>;
    std::map<Key, int> welded;
    std::map<std::pair<int, int>, int> edges;
    Solidity result;
    long triangles = 0;
    for (const TessellatedFace& face : faces) {
        for (const std::array<Kit_pnt, 3>& p : face.triangles) {
            int id[3];
            for (std::size_t k = 0; k < 3; ++k) {
                // A new position gets the next free number and a known one keeps its own. There is
                // no tolerance: corners that differ in the last bit stay separate vertices.
                id[k] = welded.try_emplace(Key(p[k].x, p[k].y, p[k].z),
                                           static_cast<int>(welded.size()))
                            .first->second;
            }
            // Triangles that collapse to a line or point after welding would add edges that upset
            // the closedness test, so they are left out.
            if (id[0] == id[1] || id[1] == id[2] || id[0] == id[2]) continue;
            ++triangles;
            // Adds the signed volume of the tetrahedron from the origin to the triangle. Corners
            // (1,0,0), (0,1,0), (0,0,1) give 1/6; inward-facing surfaces give a negative sum, and
            // the sum is a true volume only for a closed surface.
            result.volume += p[0].Dot(p[1].Cross(p[2])) / 6.0;
            for (int k = 0; k < 3; ++k) ++edges[{id[k], id[(k + 1) % 3]}];
        }
    }
    result.closed = triangles > 0;
    // Edges are counted by direction, so a flipped neighbour shows up as a count of 2 and a hole
    // as a missing reverse edge.
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1) {
            result.closed = false;
            break;
        }
    }
    return result;
}

}  // namespace rivu_test
