// Seeds of the material target: spec streams whose objects carry the
// attributes the material, library and selection-set readers look for
// (labels, comments, a picture's size, applicative names, set paths), as
// extensions listed by a "CATSpecXMan" object; and the project's other
// spec streams (electrical extensions, an annotation set, measures).
#include "fuzz/fuzz_seeds.h"
#include "tests/support/annotation_stream_writer.h"
#include "tests/support/extension_stream_writer.h"
#include "tests/support/measure_stream_writer.h"
#include "tests/support/spec_stream_writer.h"

namespace {

rivu_test::ExtensionStreamSpec MaterialObjects()
{
    using namespace rivu_test;
    ExtensionSpec material;
    material.type = "CATMatMaterial";
    material.texts = {{"Label", "Oak"}, {"Comment", "wood"}, {"Pixmap", "abc"}};
    material.reals = {{"PixmapW", {2}}, {"PixmapH", {1}}, {"Matrix", {1, 0, 0, 0, 1, 0}}};
    ExtensionSpec positioned;
    positioned.type = "RenderingPositionedMaterial";
    positioned.texts = {{"ApplicativeNameList", "Rendering"}, {"Inheritance", "1"}};
    positioned.reals = {{"CurrentTabPage", {1}}};
    ExtensionSpec set;
    set.type = "CATEarlySelSetSpec";
    set.texts = {{"SetPath", "Part1/Body"}, {"_PubName", "Face"}, {"_InstanceName", "I1"}};
    ExtensionStreamSpec spec;
    spec.productKey = MakeSpecUuid(5);
    spec.objects = {{{material, positioned}, 2}, {{set}, 3}, {{material}, -1}};
    return spec;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace rivu_test;
    return WriteSeeds(argc, argv,
                      {WriteExtensionStream(MaterialObjects()),
                       WriteExtensionStream(ElectricalExtensions(MakeSpecUuid(3))),
                       WriteAnnotationSetStream(), WriteMeasureStream({})});
}
