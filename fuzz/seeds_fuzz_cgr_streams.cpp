// Seeds of the scene graph and face records put straight into a container:
// the streams of written scenes of tessellated boxes, led by the byte that
// picks release and byte order and the scene graph's 16-bit length.
#include "fuzz/fuzz_seeds.h"
#include "tests/support/cgr_writer.h"

int main(int argc, char** argv)
{
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const std::int32_t release : {18, 19}) {
        for (const bool little : {true, false}) {
            rivu_test::CgrTestScene scene;
            scene.release = release;
            scene.littleEndian = little;
            scene.bodies.push_back(rivu_test::CgrBoxBody(40, {0, 0, 0}, {1, 2, 3}));
            scene.bodies.push_back(rivu_test::CgrBoxBody(90, {5, 0, 0}, {6, 2, 3}));
            scene.bodies[1].faces[2].shape = '3';
            scene.bodies[1].faces[2].cylinder = {5, 0, 0, 0.0f, 0.0f, 1.0f};
            const rivu_test::CgrTestStreams streams = rivu_test::WriteCgrStreams(scene);
            std::vector<std::uint8_t> seed;
            seed.push_back(static_cast<std::uint8_t>((release == 19 ? 1 : 0) | (little ? 0 : 2)));
            seed.push_back(static_cast<std::uint8_t>(streams.sceneGraph.size()));
            seed.push_back(static_cast<std::uint8_t>(streams.sceneGraph.size() >> 8));
            seed.insert(seed.end(), streams.sceneGraph.begin(), streams.sceneGraph.end());
            seed.insert(seed.end(), streams.faceRecords.begin(), streams.faceRecords.end());
            seeds.push_back(seed);
        }
    }
    return WriteSeeds(argc, argv, seeds);
}
