// Parts imported through the face records (the old face import). Real
// parts, their surfaces matched face by face against CATIA's own
// tessellation (skipped when the corpus is absent): fins whose ends a
// vertex gives only through a curve on surfaces, and transformed surfaces
// over a fillet carrier, a torus or a cylinder. And a cylinder placed by a
// transformed surface, whose side must face out as the kit road's does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/cgr/g5r_cgr_queries.h"
#include "kit/cgr/g5r_cgr_reader.h"
#include "plugin/import_v5/cat5_import_driver.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/host_surface_measure.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/plugin/import_v5/tessellation_yardstick.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgr_corpus.h"
#include "tests/support/corpus.h"
#include "tests/support/v5_part_writer.h"

namespace {

namespace fs = std::filesystem;

struct RecordRoadCase {
    const char* file;
    const char* what;
    // Tessellated faces that must be matched by a surface of their own.
    std::vector<int> faces;
    // All the part's tessellated faces matched, none extra, and (a closed
    // part) none of its surfaces facing into the solid.
    bool whole;
};

class ImportRecordFaces : public ImportTest {};

TEST_F(ImportRecordFaces, FacesMatchTheirTessellation)
{
    const RecordRoadCase cases[] = {
        {"forgotfish__catiav6-19/Part1.CATPart",
         "spline fins whose vertex lists them through a curve on surfaces (knots from 500000)",
         {2273132, 2273150, 2273204, 2273312, 2273764, 2273768},
         true},
        {"4ndries__Design-project-CATIA-Files/Wheel.CATPart",
         "cylinders, cones and tori placed by transformed surfaces (scaled by 2), some cylinders "
         "over a fillet carrier; the tori's loops run over their trims' angles",
         {193843, 193909, 194102, 194240, 194569, 194942, 195370, 195607},
         true},
    };
    int read = 0;
    for (const RecordRoadCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.what);
        fs::path path;
        for (const std::string& corpus : rivu_test::CorpusDirectories())
            if (fs::exists(fs::path(corpus) / c.file)) path = fs::path(corpus) / c.file;
        if (path.empty()) continue;
        ++read;
        NextImport();
        V5().use_old_face_import = 1;
        ASSERT_EQ(cat5_ImportFile(path.string(), 0), 1) << cat5_LastOpenError();
        const double millimetres = 1.0 / CLengthMM(1.0).GetHostUnits();
        std::vector<rivu_test::SurfaceMeasure> surfaces;
        for (const ent& e : HostEntities(ENT_SURFACE)) {
            rivu_test::SurfaceMeasure measure = rivu_test::MeasureSurface(e, millimetres);
            cat5_import_state().id_map->FindId(e.eptr, &measure.key);
            surfaces.push_back(std::move(measure));
        }
        int status = 0;
        std::string error;
        ASSERT_TRUE(rivu_test::ReadPartTessellation(path, status, error) && status == 0) << error;
        const std::vector<rivu_test::TessellatedFace> faces =
            rivu_test::TessellatedFaces(g5r_cgr_document_meshes());
        const rivu_test::PartComparison compared = rivu_test::CompareWithTessellation(
            surfaces, faces, rivu_test::MeasureSolidity(faces).closed);
        g5r_cgr_state().reset();
        for (const int key : c.faces) {
            EXPECT_EQ(std::count(compared.unmatched.begin(), compared.unmatched.end(), key), 0)
                << "face " << key << " not matched";
        }
        if (c.whole) {
            EXPECT_EQ(compared.matched, compared.faces);
            EXPECT_TRUE(compared.extra.empty());
            EXPECT_TRUE(compared.closed);
            EXPECT_EQ(compared.pointingIn.size(), 0u)
                << compared.pointingIn.size() << " surfaces facing in, the first "
                << (compared.pointingIn.empty() ? "" : compared.pointingIn.front());
        }
    }
    if (read == 0) GTEST_SKIP() << "no corpus part";
}

// The sample cylinder with its side on a transformed surface (246) over
// the cylinder, placed where it stands: the kit gives the face a
// transformed surface and the record road the cylinder's record form
// moved. On both roads the side faces away from the axis.
TEST_F(ImportRecordFaces, ATransformedSurfaceFacesAsItsBasis)
{
    using K = rivu_test::CgmCylinderKeys;
    constexpr std::int32_t placed = 130;
    rivu_test::V5PartSpec part = rivu_test::SamplePart();
    rivu_test::CgmValues placement;
    placement.Doubles({0, 0, 0, 0}).Int32(0).Int32(0).Int32(0).Int32(0);
    placement.Doubles({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    part.objects.push_back({246, placed, {K::surface}, placement.Take()});
    for (rivu_test::CgmRecord& record : part.objects) {
        if (record.key == K::face) record.children.front() = placed;
    }
    const std::string path = folder.Write("placed.CATPart", rivu_test::WriteV5Part(part));
    const double millimetres = 1.0 / CLengthMM(1.0).GetHostUnits();
    for (const int records : {0, 1}) {
        SCOPED_TRACE(records ? "record road" : "kit road");
        NextImport();
        V5().use_old_face_import = records;
        ASSERT_EQ(cat5_ImportFile(path, 0), 1) << cat5_LastOpenError();
        int sides = 0;
        for (const ent& e : HostEntities(ENT_SURFACE)) {
            int key = -1;
            cat5_import_state().id_map->FindId(e.eptr, &key);
            if (key != K::face) continue;
            ++sides;
            const rivu_test::SurfaceMeasure side = rivu_test::MeasureSurface(e, millimetres);
            ASSERT_TRUE(side.usable) << side.why;
            ASSERT_TRUE(side.hasNormal);
            // The radius 10, height 20 side, its normal along the point's
            // way out from the z axis.
            EXPECT_NEAR(side.area, 2 * 3.141592653589793 * 10 * 20, 4);
            const double out = side.normal.x * side.point.x + side.normal.y * side.point.y;
            EXPECT_GT(out, 9) << "normal (" << side.normal.x << ", " << side.normal.y << ", "
                              << side.normal.z << ") at (" << side.point.x << ", " << side.point.y
                              << ", " << side.point.z << ")";
        }
        EXPECT_EQ(sides, 1);
    }
}

}  // namespace
