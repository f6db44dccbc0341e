// The kinematics of real products read through the session as the probe
// reads them: the mechanism of a manipulator whose parts are partly
// missing, with its joints' connectors resolved where the part is there,
// and every product of the shared corpus read without a crash, one line
// each. Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/curves/kit_curve.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_connector.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_kinematic.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/surfaces/kit_surface.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "tests/support/corpus.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// What one product's read left in the kinematics object, and whether the
// root product got its kinematics node.
struct KinematicsSeen {
    int mechanisms = 0;
    int joints = 0;
    int commands = 0;
    int laws = 0;
    int constraints = 0;
    int kinematicsNodes = 0;
};

// A session that reads the kinematics; each document is read whole (every
// component) before its kinematics are looked at, as the parts' reads
// resolve the connectors.
class KinematicsSession {
public:
    KinematicsSession()
    {
        g5r_catia_v5_reader_create();
        Kit_ErrorStatus started = kitNoError;
        api_ = Kit_API::StartAPI(Kit_string((work_.Path() + "/").c_str()), started);
        if (api_ != nullptr && *Kit_ReadOptions::Current() != nullptr)
            (*Kit_ReadOptions::Current())->skipKinematics = 0;
    }
    ~KinematicsSession()
    {
        if (api_ != nullptr) Kit_API::EndAPI(api_);
        kit_delete_registered_readers();
    }
    bool Started() const { return api_ != nullptr; }

    // Reads the document, then hands the kinematics object to inspect
    // before the document ends.
    template <class Inspect>
    Kit_ErrorStatus Read(const fs::path& path, KinematicsSeen& seen, Inspect inspect)
    {
        kit_reading_diagnostics().Clear();
        Kit_SmartPtr<Kit_MainDoc> document;
        const Kit_ErrorStatus status =
            api_->OpenDocument(Kit_string(path.string().c_str()), document);
        if (document) Walk(document->GetRootComponent(), seen, 0);
        if (const Kit_SmartPtr<Kit_Kinematic> kinematics = Kit_Kinematic::GetCurrent()) {
            seen.mechanisms = kinematics->GetNumMechanisms();
            seen.joints = kinematics->GetNumJoints();
            seen.commands = kinematics->GetNumCommands();
            seen.constraints = kinematics->GetNumConstraints();
            for (int m = 0; m < kinematics->GetNumMechanisms(); ++m)
                if (kinematics->GetMechanism(m))
                    seen.laws += kinematics->GetMechanism(m)->GetNumLaws();
            inspect(*kinematics);
        }
        api_->EndDocument(document);
        return status;
    }

private:
    void Walk(const Kit_SmartPtr<Kit_Component>& component, KinematicsSeen& seen, int depth)
    {
        if (!component || depth > 32) return;
        if (component->GetKind() == kitComponentPrototype) {
            Kit_SmartPtr<Kit_Node> root;
            api_->ReadComponent(component, root);
            for (int i = 0; root && i < root->GetNumChildren(); ++i) {
                const Kit_SmartPtr<Kit_Node> node =
                    Kit_SmartPtr<Kit_Node>::CheckedCast(root->GetChild(i));
                if (node && node->GetNodeType() == kitNodeKinematics) {
                    ++seen.kinematicsNodes;
                    EXPECT_EQ(node->GetName().Utf8(), "Kinematics");
                }
            }
            Kit_SmartPtr<Kit_Component> ended = component;
            api_->EndComponent(ended);
        }
        for (int i = 0; i < component->GetNumChildren(); ++i)
            Walk(component->GetChild(i), seen, depth + 1);
    }

    ScratchFolder work_;
    Kit_API* api_ = nullptr;
};

// What a connector's converted entity holds: the class ids of its faces'
// surfaces (201 plane, 202 cylinder) and of its edges' curves (100 line).
struct Held {
    std::vector<int> surfaces;
    std::vector<int> curves;
};

Held WhatItHolds(const Kit_SmartPtr<Kit_Entity>& entity)
{
    Held held;
    const Kit_SmartPtr<Kit_Body> body = Kit_SmartPtr<Kit_Body>::CheckedCast(entity);
    if (!body) return held;
    for (const Kit_SmartPtr<Kit_TopologicalEntity>& cell : body->GetEntities()) {
        if (const Kit_SmartPtr<Kit_Face> face = Kit_SmartPtr<Kit_Face>::CheckedCast(cell)) {
            if (const Kit_SmartPtr<Kit_Surface> surface = face->GetSurface())
                held.surfaces.push_back(surface->GetType());
        } else if (const Kit_SmartPtr<Kit_Edge> edge = Kit_SmartPtr<Kit_Edge>::CheckedCast(cell)) {
            if (const Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve())
                held.curves.push_back(curve->GetType());
        }
    }
    return held;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A parallel manipulator of eight parts, two of them present: its one
// mechanism, nine revolute joints and three commands, and the kinematics
// node of the root product. Each joint's connectors name a part; those of
// a part whose document is missing point to nothing. Every connector of
// the two parts that are there reaches its geometry: a revolute joint is an
// axis coincidence and a plane offset, so an axis connector names the two
// half-cylinders of a shaft or a rounded lug end and converts to the line
// of their axis, and an offset connector names one planar face (the three
// offsets on the base each their own lug top, though the tops share one
// plane).
TEST(KinematicsCorpusSmokeTest, ManipulatorMechanismWithMissingParts)
{
    fs::path product;
    for (const std::string& directory : rivu_test::CorpusDirectories()) {
        const fs::path candidate = fs::path(directory) /
                                   "NithaElizabeth__3DOFParallelManipulatorModelling" /
                                   "Assembly_1.CATProduct";
        if (fs::exists(candidate)) product = candidate;
    }
    if (product.empty()) GTEST_SKIP() << "the manipulator product is not in the corpus";
    KinematicsSession session;
    ASSERT_TRUE(session.Started());
    KinematicsSeen seen;
    int axes = 0, planes = 0, presentUnresolved = 0, missing = 0;
    std::vector<int> baseOffsetFaces;
    const Kit_ErrorStatus status =
        session.Read(product, seen, [&](const Kit_Kinematic& kinematics) {
            for (int j = 0; j < kinematics.GetNumJoints(); ++j) {
                const Kit_SmartPtr<Kit_KinJoint> joint = kinematics.GetJoint(j);
                ASSERT_TRUE(joint);
                SCOPED_TRACE(joint->GetName().Utf8());
                EXPECT_EQ(joint->GetType(), 2);
                EXPECT_TRUE(joint->GetPart1() && joint->GetPart2());
                EXPECT_GT(joint->GetNumConnectors(), 0);
                for (int c = 0; c < joint->GetNumConnectors(); ++c) {
                    const Kit_SmartPtr<Kit_Connector> connector = joint->GetConnector(c);
                    ASSERT_TRUE(connector && connector->GetPart());
                    const std::string file = connector->GetPart()->GetFileName().Utf8();
                    SCOPED_TRACE(file + " " + connector->GetName().Utf8());
                    const Kit_tab<int> ids = connector->GetElementIds();
                    if (!fs::exists(file)) {
                        EXPECT_EQ(ids.size(), 0u);
                        ++missing;
                        continue;
                    }
                    EXPECT_TRUE(EndsWith(file, "/Base.CATPart") ||
                                EndsWith(file, "/Limb_1.CATPart"));
                    if (ids.size() == 0) {
                        ++presentUnresolved;
                        continue;
                    }
                    const Kit_tab<Kit_SmartPtr<Kit_Entity>> entities =
                        connector->GetGeometryEntities();
                    ASSERT_GT(entities.size(), 0u);
                    const Held held = WhatItHolds(entities[0]);
                    if (connector->GetConnectorType() == 7) {
                        ++axes;
                        EXPECT_EQ(ids.size(), 2u);
                        EXPECT_TRUE(held.surfaces.empty());
                        EXPECT_EQ(held.curves, std::vector<int>{100});
                    } else {
                        ++planes;
                        EXPECT_EQ(connector->GetConnectorType(), 4);
                        ASSERT_EQ(ids.size(), 1u);
                        EXPECT_EQ(held.surfaces, std::vector<int>{201});
                        if (EndsWith(file, "/Base.CATPart")) baseOffsetFaces.push_back(ids[0]);
                    }
                }
            }
        });
    EXPECT_EQ(status, kitNoError);
    EXPECT_EQ(seen.mechanisms, 1);
    EXPECT_EQ(seen.joints, 9);
    EXPECT_EQ(seen.commands, 3);
    EXPECT_EQ(seen.kinematicsNodes, 1);
    EXPECT_EQ(axes, 5);
    EXPECT_EQ(planes, 5);
    EXPECT_EQ(presentUnresolved, 0);
    EXPECT_EQ(missing, 26);
    std::sort(baseOffsetFaces.begin(), baseOffsetFaces.end());
    EXPECT_EQ(std::adjacent_find(baseOffsetFaces.begin(), baseOffsetFaces.end()),
              baseOffsetFaces.end());
    std::printf(
        "manipulator: %d joints, connectors on present parts: %d axes, %d planar faces, %d not "
        "resolved; on missing parts %d\n",
        seen.joints, axes, planes, presentUnresolved, missing);
}

class KinematicsCorpusProducts : public testing::TestWithParam<std::string> {};

// Every product reads its kinematics without a crash; one line per file.
TEST_P(KinematicsCorpusProducts, EveryProductReadsItsKinematics)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".catproduct") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    KinematicsSession session;
    ASSERT_TRUE(session.Started());
    int withMechanisms = 0;
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.string());
        KinematicsSeen seen;
        session.Read(path, seen, [](const Kit_Kinematic&) {});
        if (seen.mechanisms > 0) ++withMechanisms;
        // A kinematics node only with a kinematics object, on the root alone.
        EXPECT_LE(seen.kinematicsNodes, 1);
        std::printf("%s: %d mechanisms, %d joints, %d commands, %d laws, %d constraints\n",
                    fs::relative(path, directory).string().c_str(), seen.mechanisms, seen.joints,
                    seen.commands, seen.laws, seen.constraints);
    }
    std::printf("%zu products, %d with mechanisms\n", files.size(), withMechanisms);
}

INSTANTIATE_TEST_SUITE_P(, KinematicsCorpusProducts,
                         testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
