// Writes the sample part with the project's own writers: a cylinder (a
// cylindrical side closed by a seam, two planar discs); or, for a name
// ending in ".cgr", a tessellated document of two boxes.
//   rivu_gen_sample_part <file>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/cgr_writer.h"
#include "tests/support/v5_container_writer.h"
#include "tests/support/v5_part_writer.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: rivu_gen_sample_part <file>\n");
        return 2;
    }
    const std::string path = argv[1];
    std::vector<std::uint8_t> bytes;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".cgr") == 0) {
        rivu_test::CgrTestScene scene;
        scene.bodies.push_back(rivu_test::CgrBoxBody(40, {0, 0, 0}, {10, 20, 30}));
        scene.bodies.push_back(rivu_test::CgrBoxBody(80, {50, 0, 0}, {60, 10, 10}));
        bytes = rivu_test::WriteCgrContainer(scene);
    } else {
        bytes = rivu_test::WriteV5Part(rivu_test::SamplePart());
    }
    rivu_test::WriteFile(path, bytes);
    return 0;
}
