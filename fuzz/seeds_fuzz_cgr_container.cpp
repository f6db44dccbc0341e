// Seeds of the stand-alone tessellated document: scenes of tessellated
// boxes written by the CGR test writer, in both releases and byte orders,
// with cylinder faces and circle edges, and one cut short.
#include "fuzz/fuzz_seeds.h"
#include "tests/support/cgr_writer.h"

namespace {

rivu_test::CgrTestScene Scene(std::int32_t release, bool little, int bodies)
{
    rivu_test::CgrTestScene scene;
    scene.release = release;
    scene.littleEndian = little;
    for (int b = 0; b < bodies; ++b) {
        const float o = 10.0f * static_cast<float>(b);
        rivu_test::CgrTestBody body = rivu_test::CgrBoxBody(40 + 100 * b, {o, 0, 0}, {o + 5, 6, 7});
        body.faces[0].shape = '3';
        body.faces[0].cylinder = {0, 0, 0, 0.6f, 0.0f, 2.0f};
        body.polylines[0].curve = '7';
        body.polylines[0].circle = {1, 2, 3, 4};
        scene.bodies.push_back(body);
    }
    return scene;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const std::int32_t release : {18, 19}) {
        for (const bool little : {true, false}) {
            seeds.push_back(rivu_test::WriteCgrContainer(Scene(release, little, 1)));
        }
    }
    seeds.push_back(rivu_test::WriteCgrContainer(Scene(19, true, 3)));
    std::vector<std::uint8_t> cut = seeds.front();
    cut.resize(cut.size() * 2 / 3);
    seeds.push_back(cut);
    return WriteSeeds(argc, argv, seeds);
}
