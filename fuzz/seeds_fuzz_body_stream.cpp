// Seeds of the body stream: the sample bodies (one with plane surfaces) in
// both byte orders, alone and, copied, one after the other.
#include <vector>

#include "fuzz/fuzz_kit_stream.h"
#include "fuzz/fuzz_seeds.h"
#include "kit/base/kit_base_state.h"
#include "kit/base/kit_stream.h"
#include "kit/model/kit_body_stream.h"
#include "tests/support/body_samples.h"

// Builds six bodies once and writes each of them under order bytes 0 and 1, then adds one longer
// seed per order byte that holds all six in a row. That makes 2 * (6 + 1) = 14 seeds. The bodies
// are shared by both passes, and the last one is an empty body straight from Create.
int main(int argc, char** argv)
{
    std::vector<std::vector<std::uint8_t>> seeds;
    const std::vector<Kit_SmartPtr<Kit_Body>> bodies = {
        BuildSampleBox(false),
        BuildSampleBox(true),
        BuildSampleBox(false, [] { return SamplePlane(0, 1, 0, 1); }),
        BuildSampleChain(),
        BuildSampleWireframe(),
        Kit_Body::Create()};
    for (const std::uint8_t order : {std::uint8_t{0}, std::uint8_t{1}}) {
        for (const Kit_SmartPtr<Kit_Body>& body : bodies) {
            seeds.push_back(FuzzKitStreamSeed(
                order, [&body](Kit_Stream& s) { Kit_BodyStream::Write(s, *body); }));
        }
        // One stream takes all six bodies, each written from a fresh clone, so a reader has to
        // find where one body ends and the next begins.
        seeds.push_back(FuzzKitStreamSeed(order, [&bodies](Kit_Stream& s) {
            for (const Kit_SmartPtr<Kit_Body>& body : bodies) {
                Kit_SmartPtr<Kit_Body> copy(body->Clone());
                Kit_BodyStream::Write(s, *copy);
            }
        }));
    }
    // The seeds are plain bytes by now, so writing them out needs nothing from the kit's state.
    Kit_GetBaseState().reset();
    return WriteSeeds(argc, argv, seeds);
}
