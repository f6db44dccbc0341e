// Real parts imported through the face records (the old face import),
// their surfaces matched face by face against CATIA's own tessellation:
// fins whose ends a vertex gives only through a curve on surfaces, and
// transformed surfaces over a fillet carrier. Skipped when the corpus is
// absent.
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
#include "tests/support/cgr_corpus.h"
#include "tests/support/corpus.h"

namespace {

namespace fs = std::filesystem;

struct RecordRoadCase {
    const char* file;
    const char* what;
    // Tessellated faces that must be matched by a surface of their own.
    std::vector<int> faces;
    // All the part's tessellated faces matched, none extra.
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
         "cylinders placed by a transformed surface over a fillet carrier",
         {193843, 193909, 194102},
         false},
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
        }
    }
    if (read == 0) GTEST_SKIP() << "no corpus part";
}

}  // namespace
