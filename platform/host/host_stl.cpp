/*
 * Reads an STL file into memory, parses it as binary or text, and stores the result as one mesh
 * entity. Both parsers fill the same flat float vector, nine coordinates per triangle, and report
 * failure through a message that Fail puts in the host's last error. The points are then
 * transformed in double precision, checked and written back before store_ent receives them.
 */
#include "platform/host/host_stl.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/host/entity_data.h"
#include "platform/host/host_bytes.h"
#include "platform/host/host_db.h"
#include "platform/host/host_internals.h"
#include "platform/host/host_state.h"

namespace {

constexpr size_t kHeader = 84;
constexpr size_t kTriangle = 50;
// Nine coordinates per triangle keep the total within kMaxDoubles.
constexpr uint32_t kMaxTriangles = static_cast<uint32_t>(rivu::host::kMaxDoubles / 9);

bool Fail(const std::string& why)
{
    host_state().in().last_error = why;
    return false;
}

bool ParseBinary(const std::string& bytes, std::vector<float>* v, std::string* why)
{
    try {
        rivu::host::HostBytes in({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, "STL");
        in.Seek(80, "triangle count");
        const uint32_t n = in.U32("triangle count");
        // Dividing the bytes left avoids an overflowing product, and the test comes before memory
        // is reserved. With 120 bytes left, 120 / 50 allows 2 triangles, so a count of 3 is
        // refused.
        if (n > kMaxTriangles || in.Left() / kTriangle < n) {
            *why = "STL: triangle count " + std::to_string(n) + " exceeds the " +
                   std::to_string(in.Left()) + " bytes left";
            return false;
        }
        v->reserve(static_cast<size_t>(n) * 9);
        for (uint32_t t = 0; t < n; ++t) {
            // The extra 12 bytes skip the facet normal; the two attribute bytes at the end are
            // passed by the next seek. Triangle 1 is read from 84 + 50 + 12 = 146.
            in.Seek(kHeader + static_cast<size_t>(t) * kTriangle + 12, "triangle");
            for (int k = 0; k < 9; ++k) v->push_back(in.F32("vertex"));
        }
    } catch (const rivu::host::ByteError& e) {
        *why = e.what();
        return false;
    }
    return true;
}

bool ParseText(const std::string& text, std::vector<float>* v, std::string* why)
{
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        // Only vertex lines matter: normals, names and loop keywords are read past.
        if (word != "vertex") continue;
        float x, y, z;
        if (!(in >> x >> y >> z)) {
            *why = "STL: a vertex without three numbers";
            return false;
        }
        if (v->size() / 9 >= kMaxTriangles) {
            *why = "STL: too many triangles";
            return false;
        }
        v->insert(v->end(), {x, y, z});
    }
    // Three vertices of three numbers make a triangle, so a leftover vertex or an empty text is an
    // error.
    if (v->empty() || v->size() % 9 != 0) {
        *why = "STL: the text does not hold whole triangles";
        return false;
    }
    return true;
}

}  // namespace

bool StoreSTLFileAsSTLMesh(const char* path, const double matrix[16], db_list_ent_type** out)
{
    if (out) *out = nullptr;
    std::ifstream file(path ? path : "", std::ios::binary);
    if (!file) return Fail(std::string("STL: cannot open ") + (path ? path : ""));
    std::ostringstream all;
    all << file.rdbuf();
    const std::string bytes = all.str();
    std::vector<float> v;
    std::string why;
    // Binary headers may also begin with "solid", so text must contain "facet" as well. A file
    // shorter than the binary header goes to the text parser.
    const bool binary = bytes.size() >= kHeader &&
                        (bytes.compare(0, 5, "solid") != 0 ||
                         bytes.find("facet") == std::string::npos);
    if (!(binary ? ParseBinary(bytes, &v, &why) : ParseText(bytes, &v, &why))) return Fail(why);
    for (size_t i = 0; i < v.size(); i += 3) {
        // Both parsers deliver multiples of nine, so i + 2 stays in range.
        double p[3] = {v[i], v[i + 1], v[i + 2]};
        if (matrix != nullptr) {
            double q[3];
            for (int r = 0; r < 3; ++r)
                q[r] = matrix[r * 4] * p[0] + matrix[r * 4 + 1] * p[1] + matrix[r * 4 + 2] * p[2] + matrix[r * 4 + 3];
            std::copy(q, q + 3, p);
        }
        for (int k = 0; k < 3; ++k) {
            if (!std::isfinite(p[k])) return Fail("STL: a vertex is not a number");
            v[i + k] = static_cast<float>(p[k]);
        }
    }
    HostState& h = host_state();
    ent e{};
    zero_ent(e);
    e.kind = ENT_MESH;
    e.mesh.n_triangles = static_cast<int32_t>(v.size() / 9);
    // The record borrows v's buffer, which is freed when this function returns.
    e.mesh.vertices = v.data();
    bool ok = false;
    store_ent(&e, out, STATUS_VISIBLE, h.main_color, h.main_level, &h.main_attrib, &ok);
    return ok;
}
