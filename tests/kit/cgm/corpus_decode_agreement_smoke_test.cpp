// Both roads over every curve and surface object of each corpus folder: the
// points each places at the same stream parameters, per release and type.
// A file where they part fails, unless it is listed below with its cause.
// Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/cgm_corpus.h"
#include "tests/support/cgm_road_compare.h"
#include "tests/support/corpus.h"

namespace {
namespace fs = std::filesystem;

// Points within this much of the object's size (at least 1) agree.
constexpr double kTolerance = 1e-6;
// Curves on surfaces: the record road's image of a p-curve is a degree-5
// interpolant through samples of its NURBS form (a spline p-curve's form
// converted from its polynomial), its parameter carried linearly onto the
// range: 7.4e-5 of the size on the corpus.
constexpr double kOnSurfacesTolerance = 1e-4;

// Surfaces swept from a profile or ruled between two curves: the record
// road sweeps the curves' NURBS forms over (0, 1), and those forms (arcs
// as rational spans, offsets and curves on surfaces fitted) are not run at
// the stream's parameter, so points slide along the profile by up to a few
// thousandths of its size (0.0035 on real extrusions of arcs). Placed in
// the wrong place altogether (a scale, offset or range misread) they land
// much further apart.
constexpr double kSweptTolerance = 1e-2;

// Files where the roads part, with the cause.
const std::vector<rivu_test::KnownCorpusFailure> kKnownApart = {
    // ../corpus-new
    {"Atharv9601__EV-CAR-FLOOR-AND-SUBFRAME-CONCEPT-/Part1.CATPart",
     "rolling-ball fillets 216 (1044 points) and their carriers 241 (522): the record road "
     "keeps a fillet as a fillet record, which places no point"},
    {"Shammy0786__Catia-learning/draft multi pad.CATPart",
     "rolling-ball fillets 216 (36 points) and their carriers 241 (36): the record road keeps a "
     "fillet as a fillet record, which places no point"},
    {"glorymanu__macroprocessor/CAD/controller UNI.CATPart",
     "curves on surfaces 193 (5 points, 0.059 apart): child 0 lies on an extrusion of an "
     "ellipse p-curve (152) on a plane, which the direct road images as a 33-point polyline; "
     "0.059 is its sag there (0.00095 with 257 points); the record road's points lie on child "
     "1, on a plane"},
};

// A derived curve that offsets its basis: the direct road's is a spline
// fitted to 1e-4 of the basis' size.
constexpr double kOffsetTolerance = 2e-4;

// An offset or placed surface is held to its basis' tolerance, a wrapper
// to its carrier's.
double SurfaceTolerance(const g5r_CgmReader& reader, std::int32_t key)
{
    std::int32_t type = reader.GetObjectType(key);
    for (int depth = 0; depth < 8; ++depth) {
        const g5r_CgmObject* object = reader.FindObject(key);
        if (object == nullptr) break;
        if (type == 215 || type == 246) {
            if (object->children.empty()) break;
            key = object->children[0];
        } else if (g5r_cgm_is_surface_wrapper(type)) {
            const std::vector<std::size_t> carriers = g5r_cgm_wrapped_carriers(reader, *object);
            if (carriers.empty()) break;
            key = object->children[carriers.front()];
        } else {
            break;
        }
        type = reader.GetObjectType(key);
    }
    switch (type) {
        case 210:
        case 211:
        case 240:
        case 243:
            return kSweptTolerance;
        default:
            return kTolerance;
    }
}

struct Tally {
    int objects = 0, unsampled = 0;
    rivu_test::CgmRoadComparison sum;
    double worst = 0;
    std::string worstAt;
};

class CgmCorpusDecodeAgreementSmokeTest : public testing::TestWithParam<std::string> {};

TEST_P(CgmCorpusDecodeAgreementSmokeTest, BothRoadsPlaceTheSamePoints)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) {
        GTEST_SKIP() << "no corpus at " << directory;
    }
    // Per release and type; curves on surfaces apart (type + 1000) when
    // they come down to a surface the decode step does not hold yet.
    std::map<std::pair<std::string, std::int32_t>, Tally> tallies;
    // Per file, the points the roads do not both place alike, where each
    // should.
    std::map<fs::path, std::map<std::int32_t, int>> apart;
    std::string error;
    const bool walked = rivu_test::ForEachCorpusCgmStream(
        directory,
        [&](const fs::path& file, g5r_CgmReader& reader) {
            const std::string release = rivu_test::CgmStreamRelease(reader);
            std::vector<std::pair<std::int32_t, std::int32_t>> objects;
            for (const auto& object : reader.objects)
                objects.emplace_back(object->key, object->type);
            for (const auto& [key, type] : objects) {
                // Space curves and curves on surfaces at points along
                // them, p-curves at their ends, surfaces on a grid.
                const bool onSurfaces = g5r_cgm_is_curve_on_surface(type);
                const bool along = (type >= 100 && type <= 130) || onSurfaces;
                const bool ends = g5r_cgm_decodes_curve(type);
                const bool surface = g5r_cgm_decodes_surface(type) ||
                                     g5r_cgm_decodes_wrapped_surface(type) ||
                                     type == g5r_CgmType::GenericFillet;
                if (!along && !ends && !surface) continue;
                std::int32_t under = -1;
                const bool held =
                    !onSurfaces || rivu_test::CurveOnDecodedSurfaces(reader, key, &under);
                Tally& tally = tallies[{release, held ? type : type + 1000}];
                ++tally.objects;
                rivu_test::CgmRoadComparison c;
                bool sampled = false;
                if (along) {
                    // A curve on a swept surface takes the surface's tolerance.
                    const double tolerance =
                        type == g5r_CgmType::DerivedCurve ? kOffsetTolerance
                        : !onSurfaces                     ? kTolerance
                        : under < 0
                            ? kOnSurfacesTolerance
                            : std::max(kOnSurfacesTolerance, SurfaceTolerance(reader, under));
                    sampled = rivu_test::CompareCurveRoads(reader, key, tolerance, c);
                }
                if (ends)
                    sampled = rivu_test::CompareCurveEnds(reader, key, kTolerance, c) || sampled;
                if (surface) {
                    sampled = rivu_test::CompareSurfaceRoads(reader, key,
                                                             SurfaceTolerance(reader, key), c);
                }
                if (!sampled) {
                    ++tally.unsampled;
                    continue;
                }
                tally.sum.parameters += c.parameters;
                tally.sum.agreed += c.agreed;
                tally.sum.disagreed += c.disagreed;
                tally.sum.directOnly += c.directOnly;
                tally.sum.recordOnly += c.recordOnly;
                tally.sum.neither += c.neither;
                // Curves on surfaces over surfaces the decode step does not
                // hold yet are counted only.
                if (held && c.parameters > c.agreed) apart[file][type] += c.parameters - c.agreed;
                if (c.disagreed > 0 && c.worst > tally.worst) {
                    tally.worst = c.worst;
                    tally.worstAt =
                        file.filename().string() + " key " + std::to_string(key) + " " + c.where;
                }
            }
        },
        error);
    ASSERT_TRUE(walked) << error;
    g5r_v5_state().reset();
    g5r_cgm_state().reset();
    for (const auto& [label, t] : tallies) {
        const auto& [release, type] = label;
        std::printf(
            "%-24s %d objects %5d unsampled %4d | points %6d agreed %6d apart %5d | direct "
            "only %4d record only %4d neither %4d | worst %.3g %s\n",
            release.c_str(), type, t.objects, t.unsampled, t.sum.parameters, t.sum.agreed,
            t.sum.disagreed, t.sum.directOnly, t.sum.recordOnly, t.sum.neither, t.worst,
            t.worstAt.c_str());
    }
    // Every type sampled: both roads build every object and agree.
    for (const auto& [file, byType] : apart) {
        std::string points;
        for (const auto& [type, n] : byType)
            points += (points.empty() ? "" : ", ") + std::to_string(n) + " on type " +
                      std::to_string(type);
        const char* cause = rivu_test::KnownCause(kKnownApart, directory, file);
        if (cause == nullptr)
            ADD_FAILURE() << file << ": points apart: " << points;
        else
            std::printf("known: %s: points apart: %s (%s)\n", file.string().c_str(), points.c_str(),
                        cause);
    }
    for (const std::string& listed : rivu_test::KnownIn(kKnownApart, directory))
        EXPECT_TRUE(apart.count(directory / listed)) << listed << " is listed but the roads agree";
}

INSTANTIATE_TEST_SUITE_P(, CgmCorpusDecodeAgreementSmokeTest,
                         testing::ValuesIn(rivu_test::SlowCorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
