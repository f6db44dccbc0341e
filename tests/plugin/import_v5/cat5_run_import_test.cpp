// A routing run's node reaches the import as a body node whose body holds
// the run's tube faces and centre lines and whose feature is the run
// feature: the faces become host trimmed surfaces, the centre lines host
// curves, and the run feature makes no drill note.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "kit/assembly/g5r_piping_run.h"
#include "kit/assembly/g5r_routable_model.h"
#include "kit/base/kit_info.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_feat.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_reader.h"
#include "kit/model/kit_reader_dispatch.h"
#include "platform/host/host_eval.h"
#include "plugin/import_v5/cat5_import_driver.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/shell/cat5_cons_tree.h"
#include "plugin/shell/read_drivers.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/host_surface_measure.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/support/v5_document_writer.h"

namespace {

constexpr int kRunId = 7;
constexpr double kNoRadius = -1.0;

// The run an import reads: an L from (100, 0, 0) over (0, 0, 0) to
// (0, 100, 0), its middle node rounded by the given turn radius.
struct RunShape {
    int display = g5r_kPipingCentreLine;
    double diameter = 20;
    double middleRadius = kNoRadius;
};

// An open chain of nodes and segments, one round section for all.
class Chain {
public:
    explicit Chain(const RunShape& shape) : m_section(300)
    {
        m_section.m_outsideSize = shape.diameter;
        const Kit_pnt points[3] = {{100, 0, 0}, {0, 0, 0}, {0, 100, 0}};
        const double radii[3] = {kNoRadius, shape.middleRadius, kNoRadius};
        for (int i = 0; i < 3; ++i) {
            m_nodes.push_back(std::make_unique<g5r_RoutableNode>(std::uint32_t(100 + i)));
            m_nodes.back()->m_turnRadius = radii[i];
            m_positions[std::uint32_t(100 + i)] = points[i];
        }
        for (int i = 0; i < 2; ++i) {
            auto s = std::make_unique<g5r_RoutableSegment>(std::uint32_t(200 + i));
            s->m_firstNode = m_nodes[i].get();
            s->m_secondNode = m_nodes[i + 1].get();
            s->m_section = &m_section;
            m_nodes[i]->m_secondSegment = s.get();
            m_nodes[i + 1]->m_firstSegment = s.get();
            run.m_segments.push_back(s.get());
            m_segments.push_back(std::move(s));
        }
        run.m_displayMode = shape.display;
        run.m_name = Kit_string("Run7");
        run.m_id = kRunId;
        bool closed = false;
        g5r_routable_run_is_closed(m_nodes.front().get(), run.m_startNode, closed);
        run.m_closed = closed ? 1 : 0;
    }

    g5r_PipingPositions Positions() const
    {
        return [this](std::uint32_t key, Kit_pnt& out) {
            const auto it = m_positions.find(key);
            if (it == m_positions.end()) return -1001;
            out = it->second;
            return 0;
        };
    }

    g5r_Piping run;

private:
    g5r_RoutableRoundSection m_section;
    std::vector<std::unique_ptr<g5r_RoutableNode>> m_nodes;
    std::vector<std::unique_ptr<g5r_RoutableSegment>> m_segments;
    std::map<std::uint32_t, Kit_pnt> m_positions;
};

// A reader whose part is one run node, as the V5 reader makes it for a
// component standing for a run: a body node "Run7" carrying "PipingRunId"
// and "Kit_FeatureID", its entity the run body, its object the run feature.
class RunReader : public Kit_Reader {
public:
    RunReader(const RunShape& shape, int slot) : m_shape(shape), m_slot(slot) {}

    Kit_ErrorStatus OpenDocument(const Kit_string& path,
                                 Kit_SmartPtr<Kit_MainDoc>& document) override
    {
        document = Kit_MainDoc::Create();
        Kit_SmartPtr<Kit_Component> root;
        ReadDocument(path, document, root);
        document->SetRootComponent(root);
        return kitNoError;
    }
    Kit_ErrorStatus ReadDocument(const Kit_string& path, Kit_SmartPtr<Kit_MainDoc>& document,
                                 Kit_SmartPtr<Kit_Component>& root) override
    {
        root = document->CreatePrototypeComponent(path, Kit_string("Part1"), m_slot);
        return kitNoError;
    }
    Kit_ErrorStatus ReadComponent(const Kit_SmartPtr<Kit_Component>& component,
                                  Kit_SmartPtr<Kit_Node>& root) override
    {
        root = component->CreateBodyNode(Kit_string("Run7"), kRunId);
        root->SetInfoAttachment(Kit_SmartPtr<Kit_Object>());
        root->GetInfo()->SetValue(Kit_string("PipingRunId"), Kit_Val(kRunId));
        root->GetInfo()->SetValue(Kit_string("Kit_FeatureID"), Kit_Val(kRunId));
        return kitNoError;
    }
    void ReadNodeEntity(Kit_Node&, Kit_SmartPtr<Kit_Object>& entity) override
    {
        Chain chain(m_shape);
        Kit_SmartPtr<Kit_Body> body;
        g5r_piping_build_body(chain.run, body, chain.Positions());
        entity = body;
    }
    void ReadNodeObject(Kit_Node&, Kit_SmartPtr<Kit_Object>& object) override
    {
        Chain chain(m_shape);
        Kit_SmartPtr<Kit_feat> feature;
        g5r_piping_build_feature(chain.run, feature, chain.Positions());
        if (feature) feature->featureId = kRunId;
        object = feature;
    }
    Kit_ErrorStatus EndComponent(const Kit_SmartPtr<Kit_Component>&) override { return kitNoError; }
    int ReservedHook() override { return 0; }
    void EndDocument() override {}

private:
    RunShape m_shape;
    int m_slot;
};

RunShape& current_shape()
{
    static RunShape shape;
    return shape;
}

void RegisterRunReader()
{
    const int slot = kit_reader_slot_from_family(10);
    auto* reader = new RunReader(current_shape(), slot);
    if (!kit_register_reader(slot, reader)) delete reader;
}

class RunImport : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        rivu_test::V5DocumentSpec spec = rivu_test::TypicalPart();
        spec.summary.release = 19;
        const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Document(spec);
        std::ofstream(folder.File("run.CATPart"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        cat5_SetReaderFactory(RegisterRunReader);
        cat5_ResetImportState();
    }
    void TearDown() override
    {
        cat5_SetReaderFactory(nullptr);
        kit_delete_registered_readers();
        current_shape() = RunShape();
        read_driver_state().reset();
        ImportTest::TearDown();
    }

    // End points and length of a host curve.
    struct Piece {
        std::array<double, 3> from;
        std::array<double, 3> to;
        double length = 0;
    };
    static Piece PieceOf(const ent& e)
    {
        Piece p;
        double t1 = 0, t2 = 0;
        curve_t1t2(&e, &t1, &t2);
        EXPECT_EQ(eval_curve(&e, t1, 0, p.from.data()), 0);
        EXPECT_EQ(eval_curve(&e, t2, 0, p.to.data()), 0);
        EXPECT_EQ(length_ent(&e, &p.length), 0);
        return p;
    }
};

constexpr int kCurveKinds = ENT_LINE | ENT_ARC | ENT_SPLINE | ENT_NURBS;

bool Near(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return std::abs(a[0] - b[0]) < 1e-6 && std::abs(a[1] - b[1]) < 1e-6 &&
           std::abs(a[2] - b[2]) < 1e-6;
}

}  // namespace

struct RunCase {
    const char* what;
    RunShape shape;
    // The curves' lengths, shortest first, and the run's two end points.
    std::vector<double> lengths;
    std::array<double, 3> start;
    std::array<double, 3> end;
};

class RunImportCases : public RunImport, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunImportCases, CentreLinesBecomeCurves)
{
    const RunCase& c = GetParam();
    SCOPED_TRACE(c.what);
    current_shape() = c.shape;
    ASSERT_EQ(cat5_ImportFile(folder.File("run.CATPart"), 0), 1) << cat5_LastOpenError();

    // The run node's item lists what was made of the run.
    const auto tree = CCat5ConsTree::LoadFromFile();
    ASSERT_TRUE(tree && tree->root);
    EXPECT_EQ(tree->root->name, "Run7");
    const std::vector<int>& made = tree->root->geometry_ids;
    std::vector<ent> curves;
    for (const ent& e : HostEntities(kCurveKinds)) {
        if (std::find(made.begin(), made.end(), e.persistent_id) != made.end()) curves.push_back(e);
    }
    std::vector<Piece> pieces;
    for (const ent& e : curves) pieces.push_back(PieceOf(e));
    std::vector<double> lengths;
    for (const Piece& p : pieces) lengths.push_back(p.length);
    std::sort(lengths.begin(), lengths.end());
    ASSERT_EQ(lengths.size(), c.lengths.size());
    for (std::size_t i = 0; i < lengths.size(); ++i)
        EXPECT_NEAR(lengths[i], c.lengths[i], 1e-6) << "curve " << i;
    const auto ends = [&](const std::array<double, 3>& at) {
        return std::count_if(pieces.begin(), pieces.end(),
                             [&](const Piece& p) { return Near(p.from, at) || Near(p.to, at); });
    };
    EXPECT_EQ(ends(c.start), 1) << "the first point ends one curve";
    EXPECT_EQ(ends(c.end), 1) << "the last point ends one curve";
    EXPECT_EQ(cat5_GetImportCount(CAT5_CURVES), static_cast<int>(c.lengths.size()));
    EXPECT_EQ(PartLog().find("Error"), std::string::npos) << PartLog();

    // The run feature is no hole: no drill note, nothing counted.
    EXPECT_TRUE(HostEntities(ENT_NOTE).empty());
    EXPECT_EQ(cat5_GetImportCount(CAT5_FEATURES), 0);

    EXPECT_EQ(made.size(), curves.size());
}

// A bend of 50 at the corner touches both legs 50 from it.
INSTANTIATE_TEST_SUITE_P(
    Runs, RunImportCases,
    ::testing::Values(RunCase{"centre lines with a bend: line, quarter arc, line",
                              {g5r_kPipingCentreLine, 20, 50},
                              {50, 50, 25 * std::numbers::pi},
                              {100, 0, 0},
                              {0, 100, 0}},
                      RunCase{"centre lines of a sharp corner: two lines",
                              {g5r_kPipingCentreLine, 20, kNoRadius},
                              {100, 100},
                              {100, 0, 0},
                              {0, 100, 0}}));

// Tube faces: shown as tube, the L's first leg is a straight tube from the
// walk's start (100, 0, 0) to the bend's tangent point (R, 0, 0), the bend a
// quarter torus around (R, R, 0) with axis z, and the last leg (its end node
// has no turn radius) a centre line from (0, R, 0) to (0, 100, 0). Each
// piece is two half faces; a half cylinder has area pi r L, a half torus
// (u over the quarter turn, v over half the tube) (pi / 2) r R pi.
struct TubeCase {
    double diameter;
    double turnRadius;
};

class RunTubeCases : public RunImport, public ::testing::WithParamInterface<TubeCase> {};

TEST_P(RunTubeCases, TubeFacesBecomeTrimmedSurfaces)
{
    const TubeCase& c = GetParam();
    const double r = c.diameter / 2, bend = c.turnRadius, pi = std::numbers::pi;
    current_shape() = RunShape{g5r_kPipingTube, c.diameter, bend};
    ASSERT_EQ(cat5_ImportFile(folder.File("run.CATPart"), 0), 1) << cat5_LastOpenError();
    EXPECT_EQ(PartLog().find("Error"), std::string::npos) << PartLog();

    const auto tree = CCat5ConsTree::LoadFromFile();
    ASSERT_TRUE(tree && tree->root);
    const std::vector<int>& made = tree->root->geometry_ids;
    std::vector<rivu_test::SurfaceMeasure> cylinders, tori;
    for (const ent& e : HostEntities(ENT_SURFACE)) {
        if (e.surf.type != SURF_TRIMMED) continue;
        EXPECT_NE(std::find(made.begin(), made.end(), e.persistent_id), made.end())
            << "a tube face is listed under the run's item";
        const rivu_test::SurfaceMeasure m = rivu_test::MeasureSurface(e, 1);
        ASSERT_TRUE(m.usable && m.hasNormal) << m.why;
        // The straight tube lies round the x axis, the bend in the corner.
        (std::hypot(m.point.y, m.point.z) < r + 1e-6 ? cylinders : tori).push_back(m);
    }
    ASSERT_EQ(cylinders.size(), 2u);
    ASSERT_EQ(tori.size(), 2u);
    const double length = 100 - bend;
    for (const auto& m : cylinders) {
        EXPECT_NEAR(m.area, pi * r * length, 1e-3 * pi * r * length);
        // Outwards: away from the tube's axis, the x axis.
        const Kit_pnt out = Kit_pnt(0, m.point.y, m.point.z);
        EXPECT_NEAR(out.Norm(), r, 1e-3 * r) << "the point lies on the tube";
        EXPECT_GT(m.normal.Dot(out), 0.99 * out.Norm()) << "normal points into the tube";
        EXPECT_NEAR(m.box.lo.x, bend, 1e-3 * bend);
        EXPECT_NEAR(m.box.hi.x, 100, 1e-3 * bend);
    }
    for (const auto& m : tori) {
        EXPECT_NEAR(m.area, pi / 2 * r * bend * pi, 1e-3 * pi * r * bend * pi);
        // Outwards: away from the nearest point of the tube's centre circle
        // (radius R around (R, R, 0) in the plane z = 0).
        Kit_pnt radial = Kit_pnt(m.point.x - bend, m.point.y - bend, 0);
        ASSERT_TRUE(radial.Normalize());
        const Kit_pnt centre = Kit_pnt(bend, bend, 0) + radial * bend;
        const Kit_pnt out = m.point - centre;
        EXPECT_NEAR(out.Norm(), r, 1e-3 * r) << "the point lies on the tube";
        EXPECT_GT(m.normal.Dot(out), 0.99 * out.Norm()) << "normal points into the tube";
    }
    EXPECT_EQ(cat5_GetImportCount(CAT5_FACES), 4);
    // The last leg stays a centre line.
    EXPECT_EQ(cat5_GetImportCount(CAT5_CURVES), 1);
}

INSTANTIATE_TEST_SUITE_P(Runs, RunTubeCases, ::testing::Values(TubeCase{20, 50}, TubeCase{8, 30}));
