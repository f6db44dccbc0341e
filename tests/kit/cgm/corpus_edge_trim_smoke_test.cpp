// Edges of real bodies whose vertices lie a few thousandths off their
// curves (tolerant edges): the curve trimmed to its vertices, as the import
// and the body build take it, runs from the foot of one vertex to the foot
// of the other. It once gave way to the curve's whole domain: a NURBS edge
// ran on past its vertices and a line edge became unbounded. Skipped when
// the corpus is absent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/curves/kit_curve.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_vertex.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/cgm_corpus.h"
#include "tests/support/corpus.h"

namespace {

namespace fs = std::filesystem;

// Parts of shared/corpus-new with edges whose vertices lie between 0.001
// and 0.1 off their line or NURBS curve.
const char* const kTolerantParts[] = {
    ("OpenKNX__OpenKNX/Hardware__OpenKNX__PiPico_BCU_Connector__PiPico-Case__CATIA__"
     "PiPico_BCU_Connector__U1_RaspberryPiPico-R3_61AE6E0B.CATPart"),
    "tamamokiyohime__Arrow-Writer/GT2-72T.CATPart",
    "temisAP__Wash_and_Cure/PCB/C1206B.CATPart",
    "temisAP__Wash_and_Cure/PCB/C0402.CATPart",
    "LambachAircraft__CATIA_Aurora/Base plate.CATPart",
    "kaansancakdar__Stewart_Platform/CAD/DYNAMIXEL_HN05-N102.CATPart",
};

// How far an end of the trimmed curve may lie from its vertex: the
// vertices of these parts lie up to 0.1 off their curves.
constexpr double kVertexSlack = 0.1;

class CgmTolerantEdgeTrimSmokeTest : public testing::TestWithParam<std::string> {};

TEST_P(CgmTolerantEdgeTrimSmokeTest, TrimmedCurvesRunBetweenTheirVertices)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    int files = 0;
    long edges = 0, off = 0;
    for (const char* name : kTolerantParts) {
        const fs::path path = directory / name;
        if (!fs::exists(path)) continue;
        SCOPED_TRACE(path.string());
        ++files;
        std::vector<std::unique_ptr<g5r_CgmReader>> readers;
        std::string error;
        ASSERT_TRUE(rivu_test::OpenCgmReaders(path, readers, error)) << error;
        for (const std::unique_ptr<g5r_CgmReader>& reader : readers) {
            if (!reader || !rivu_test::CgmHeaderAccepted(*reader)) continue;
            if (reader->ReadInventory() != 0) continue;
            for (std::int32_t key : rivu_test::UnhiddenBodyKeys(*reader)) {
                Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
                g5r_CgmConversionReport report;
                g5r_convert_cgm_body(*reader, key, *body, report);
                for (const auto& entity : body->GetEntities()) {
                    if (!entity || !entity->IsKindOf(Kit_Edge::kClassId)) continue;
                    const auto edge = Kit_SmartPtr<Kit_Edge>::CheckedCast(entity);
                    Kit_SmartPtr<Kit_Vertex> start, end;
                    Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve(true);
                    if (!curve || edge->GetStartVertex(start) != kitNoError ||
                        edge->GetEndVertex(end) != kitNoError || !start || !end ||
                        !start->HasPosition() || !end->HasPosition()) {
                        continue;
                    }
                    ++edges;
                    const double t0 = curve->GetStartParameter(), t1 = curve->GetEndParameter();
                    Kit_pnt p0, p1;
                    const bool ok = std::fabs(t0) < 1e40 && std::fabs(t1) < 1e40 &&
                                    curve->EvaluatePoint(t0, p0) == kitNoError &&
                                    curve->EvaluatePoint(t1, p1) == kitNoError &&
                                    (p0 - start->GetPosition()).Norm() <= kVertexSlack &&
                                    (p1 - end->GetPosition()).Norm() <= kVertexSlack;
                    if (!ok && ++off <= 5) {
                        ADD_FAILURE() << "body " << key << ": edge of class " << curve->GetType()
                                      << " trimmed to [" << t0 << ", " << t1
                                      << "] does not run between its vertices";
                    }
                }
            }
        }
    }
    g5r_v5_state().reset();
    g5r_cgm_state().reset();
    if (files == 0) GTEST_SKIP() << "none of the tolerant parts in " << directory;
    std::printf("%d parts, %ld edges trimmed to their vertices, %ld not between them\n", files,
                edges, off);
    EXPECT_EQ(off, 0);
}

INSTANTIATE_TEST_SUITE_P(, CgmTolerantEdgeTrimSmokeTest,
                         testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
