// Seeds: a tessellated object with a point set, a triangle set and a child
// of another type, with plain and with compact integers, whole and with the
// triangle set cut short.
#include "fuzz/fuzz_seeds.h"
#include "tests/support/cgm_mesh_writer.h"

int main(int argc, char** argv)
{
    using namespace rivu_test;
    std::vector<std::vector<std::uint8_t>> seeds;
    const std::vector<CgmMeshPoint> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 2}};
    for (const bool compact : {false, true}) {
        for (const bool cut : {false, true}) {
            std::vector<std::uint8_t> triangles =
                CgmMeshTriangleSetData({1, 2, 3, 4}, {{1, 2, 3}, {1, 3, 4}}, compact);
            if (cut) triangles.resize(triangles.size() - 3);
            CgmMeshWriter writer(1, compact);
            writer.Vertices(points).PointSet({4, 2}).Child(403, {0, 1}).Child(404, triangles);
            std::vector<std::uint8_t> seed = {0};
            const std::vector<std::uint8_t> stream = writer.Read().bytes;
            seed.insert(seed.end(), stream.begin(), stream.end());
            seeds.push_back(std::move(seed));
        }
    }
    return WriteSeeds(argc, argv, seeds);
}
