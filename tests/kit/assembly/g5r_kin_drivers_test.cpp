#include "kit/assembly/g5r_kin_drivers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/assembly/g5r_kin_access.h"
#include "kit/model/kit_kinematic.h"
#include "kit/model/kit_read_options.h"
#include "kit/product/g5r_document_tree.h"
#include "kit/product/g5r_product_tree_queries.h"
#include "kit/product/g5r_v5_component.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/v5/g5r_doc_context.h"
#include "tests/kit/assembly/kin_test_document.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::KinDocument;
using rivu_test::SpecLink;
using rivu_test::SpecReal;
using rivu_test::SpecText;

constexpr std::int32_t kMechanisms = 12;
constexpr std::int32_t kProduct = 2;
constexpr std::int32_t kConstraints = 5;

// Read options of the test's own (the drivers consult and raise one of
// them), and the document's stream sets, which name its product stream.
class KinDriversTest : public testing::Test {
protected:
    void SetUp() override
    {
        Kit_ReadOptions::SetDefaults(&options);
        *Kit_ReadOptions::Current() = &options;
    }
    void TearDown() override
    {
        *Kit_ReadOptions::Current() = nullptr;
        g5r_doc_free_stream_sets();
        g5r_doc_free();
        Kit_Kinematic::Release();
        g5r_kin_release();
    }
    static void StreamSets()
    {
        g5r_doc_free_stream_sets();
        g5r_doc_build_stream_sets(1);
    }

    Kit_ReadOptions options{};
};

// Without a mechanisms container the product's read does nothing and
// keeps the kinematics object as it was (none stays none); without a
// product container it fails.
TEST_F(KinDriversTest, ProductKinematicsNeedAProductAndReadNothingWithoutMechanisms)
{
    {
        KinDocument document({kProduct});
        StreamSets();
        EXPECT_EQ(g5r_kin_read_product_kinematics(3), 0);
        EXPECT_FALSE(Kit_Kinematic::GetCurrent());
        EXPECT_EQ(g5r_kin_state().componentIndex, 3);
        const Kit_SmartPtr<Kit_Kinematic> kept = Kit_Kinematic::Create();
        Kit_Kinematic::SetCurrent(kept);
        EXPECT_EQ(g5r_kin_read_product_kinematics(0), 0);
        EXPECT_EQ(Kit_Kinematic::GetCurrent().get(), kept.get());
        EXPECT_EQ(kept->GetNumMechanisms(), 0);
        // A sub-product without a mechanisms container refuses.
        EXPECT_EQ(g5r_kin_read_mechanisms(1), -1);
    }
    KinDocument document({kMechanisms});
    StreamSets();
    EXPECT_EQ(g5r_kin_read_product_kinematics(0), -1);
    // No kinematics object yet: a sub-product has nothing to complete.
    Kit_Kinematic::Release();
    EXPECT_EQ(g5r_kin_read_mechanisms(1), 0);
    Kit_Kinematic::SetCurrent(Kit_Kinematic::Create());
    EXPECT_EQ(g5r_kin_read_mechanisms(1), -1);
}

// A part document without a Corresp stream gets no definitions, and the
// option the pass raises is left as it was.
TEST_F(KinDriversTest, DefinitionsNeedTheCorrespStream)
{
    options.cgmBuildMode = 5;
    Kit_Kinematic::SetCurrent(Kit_Kinematic::Create());
    EXPECT_EQ(g5r_kin_read_definitions(), -1);
    EXPECT_EQ(options.cgmBuildMode, 5);
}

// A law curve takes the elements its definition lists from the document it
// is named after; one named after another part is left alone, as is an id
// the stream does not hold.
TEST_F(KinDriversTest, LawCurvesReadTheirDefinitionFromTheirOwnDocument)
{
    KinDocument document({kConstraints});
    ASSERT_EQ(g5r_doc_context_create(), 0);
    g5r_doc_set_path("/d/PartA.CATPart");
    const auto point = [&document](double x) -> g5r_SpecObject& {
        g5r_SpecObject& object = document.Add(kConstraints);
        rivu_test::SetName(object, "Point");
        AddAttribute(object, "DataBloc", SpecReal(x), SpecReal(0));
        return object;
    };
    g5r_SpecObject& listing = document.Add(kConstraints);
    g5r_spec_object_append_child(listing, point(1).objectId);
    g5r_spec_object_append_child(listing, 63);  // not in the stream
    g5r_spec_object_append_child(listing, point(2).objectId);
    g5r_SpecObject& defined = document.Add(kConstraints);
    AddAttribute(defined, "Definition", SpecLink(listing));

    Kit_SmartPtr<Kit_KinLaw> law = Kit_KinLaw::Create();
    Kit_SmartPtr<Kit_KinCurve> curves[2];
    for (int c = 0; c < 2; ++c) {
        curves[c] = Kit_KinCurve::Create();
        curves[c]->SetId(defined.objectId);
        law->AddCurve(curves[c]);
    }
    curves[0]->SetName(Kit_string("PartA.CATPart"));
    curves[1]->SetName(Kit_string("PartB.CATPart"));
    Kit_SmartPtr<Kit_KinMechanism> mechanism = Kit_KinMechanism::Create();
    mechanism->AddLaw(law);
    Kit_SmartPtr<Kit_Kinematic> kinematics = Kit_Kinematic::Create();
    kinematics->AddMechanism(mechanism);
    Kit_Kinematic::SetCurrent(kinematics);

    EXPECT_EQ(g5r_kin_read_curve_definitions(), 0);
    ASSERT_EQ(curves[0]->GetNumRecords(), 2);
    EXPECT_EQ(curves[0]->GetRecordKind(0), 30);
    EXPECT_EQ(curves[1]->GetNumRecords(), 0);
}

TEST_F(KinDriversTest, CurveDefinitionNeedsAConstraintsContainer)
{
    KinDocument document({kProduct});
    Kit_SmartPtr<Kit_KinCurve> curve = Kit_KinCurve::Create();
    EXPECT_EQ(g5r_kin_read_curve_definition(curve), -1);
    EXPECT_EQ(curve->GetNumRecords(), 0);
}

// The product tree R: A (A1), B, pre-order R 0, A 1, A1 2, B 3; A and B
// are sub-products reached through the instances A.1 and B.1.
struct SubProducts {
    g5r_ProductTree* tree = new g5r_ProductTree(new V5_Component());
    SubProducts()
    {
        tree->value->keyName = "R";
        const auto add = [](g5r_ProductTree* parent, const char* key) {
            auto* child = new g5r_ProductTree(new V5_Component());
            child->value->keyName = key;
            child->value->instanceName = std::string(key) + ".1";
            parent->push(child);
            return child;
        };
        add(add(tree, "A"), "A1");
        add(tree, "B");
        g5r_set_product_tree(tree);
        g5r_asm_set_current_tree(tree);
    }
    ~SubProducts()
    {
        g5r_set_product_tree(nullptr);
        g5r_asm_set_current_tree(nullptr);
        g5r_asm_free_product_tree(tree);
    }
};

// A sub-product's document completes the mechanism the root product named
// after the sub-product's instance path (default names compared after
// their first dot) instead of reading it again; a sub-product that no
// registered mechanism names reads its own mechanisms under its index.
TEST_F(KinDriversTest, SubProductCompletesTheMechanismNamedAfterItsPath)
{
    const struct {
        const char* what;
        const char* registered;
        int index;
        int mechanisms;
    } cases[] = {{"named after A.1", "A.1\\Mechanism.1", 1, 1},
                 {"named after B.1", "B.1\\Mechanism.1", 1, 2},
                 {"named without a path", "Mechanism.1", 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KinDocument document({kMechanisms, kProduct});
        StreamSets();
        SubProducts product;
        g5r_kin_key_table_create();
        g5r_SpecObject& mechanism = document.Add(kMechanisms, rivu_test::kKinMechanism);
        rivu_test::SetName(mechanism, "KinDefaultName.Mechanism.1");
        AddAttribute(mechanism, "_version", SpecText("V5"));
        // One joint, through the mechanism's joint list.
        g5r_SpecObject& joint = document.Add(kMechanisms, {"CATSiMuStUpDocument.feat", 28});
        AddAttribute(joint, "_type", rivu_test::SpecInt(2));
        g5r_SpecObject& joints = document.Add(kMechanisms, {"CATSiMuStUpDocument.feat", 26});
        AddAttribute(joints, "_joints", SpecLink(joint));
        AddAttribute(mechanism, "_jointList", SpecLink(joints));
        Kit_SmartPtr<Kit_KinMechanism> registered = Kit_KinMechanism::Create();
        registered->SetName(Kit_string(c.registered));
        registered->SetId(g5r_kin_key_index(Kit_string("0_1_99_")));
        Kit_SmartPtr<Kit_Kinematic> kinematics = Kit_Kinematic::Create();
        kinematics->AddMechanism(registered);
        Kit_Kinematic::SetCurrent(kinematics);

        EXPECT_EQ(g5r_kin_read_mechanisms(c.index), 0);
        EXPECT_EQ(g5r_kin_state().componentIndex, c.index);
        ASSERT_EQ(kinematics->GetNumMechanisms(), c.mechanisms);
        // Read anew, the sub-product's mechanism comes with its joint; the
        // one completed takes no joint of its own (completing fills joints
        // it holds).
        EXPECT_EQ(registered->GetNumJoints(), 0);
        if (c.mechanisms == 2) {
            EXPECT_EQ(kinematics->GetMechanism(1)->GetNumJoints(), 1);
        }
        if (c.mechanisms == 2) {
            EXPECT_EQ(kinematics->GetMechanism(1)->GetName().Utf8(),
                      "A.1\\KinDefaultName.Mechanism.1");
        }
        Kit_Kinematic::Release();
    }
}

// Which of the sub-product's mechanism objects complete the mechanism the
// root product registered as "A.1\<short name>": their names are compared
// with the short name, a default name without its marker and both cut after
// their first dot. A completed mechanism's joint "Revolute.1" gets its part
// from the sub-product's joint of that name.
TEST_F(KinDriversTest, SubProductMechanismsCompleteTheRegisteredOneOfTheirName)
{
    const struct {
        const char* registered;
        std::vector<const char*> candidates;  // the document's mechanism names
        bool completed;
    } cases[] = {
        {"A.1\\Mechanism.1", {"KinDefaultName.Mechanism.1"}, true},
        {"A.1\\Mechanism.2", {"KinDefaultName.Mechanism.1"}, false},
        {"A.1\\Arm.1", {"Arm.1"}, true},
        {"A.1\\Arm", {"Leg", "Arm"}, true},
        {"A.1\\Arm", {"Leg"}, false},
        // The short name is cut at the first default name met, and once:
        // later names meet the cut one.
        {"A.1\\P.Q.R", {"KinDefaultName.A.B", "KinDefaultName.Y.Q.R"}, true},
        {"A.1\\Arm.1", {"KinDefaultName.X.Y", "Arm.1"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.registered);
        KinDocument document({kMechanisms, kProduct});
        StreamSets();
        SubProducts product;
        g5r_kin_key_table_create();
        g5r_SpecObject& instance = document.Add(kProduct, rivu_test::kKinProduct);
        AddAttribute(instance, "_InstanceName", SpecText("Base.1"));
        for (const char* name : c.candidates) {
            g5r_SpecObject& mechanism = document.Add(kMechanisms, rivu_test::kKinMechanism);
            rivu_test::SetName(mechanism, name);
            g5r_SpecObject& joint = document.Add(kMechanisms, {"CATSiMuStUpDocument.feat", 28});
            rivu_test::SetName(joint, "Revolute.1");
            AddAttribute(joint, "_part1", rivu_test::SpecInt(0));  // no reference: the link
            KinDocument::Link(joint, document.Stream(kProduct), instance.objectId);
            g5r_SpecObject& joints = document.Add(kMechanisms, {"CATSiMuStUpDocument.feat", 26});
            AddAttribute(joints, "_joints", SpecLink(joint));
            AddAttribute(mechanism, "_jointList", SpecLink(joints));
        }
        Kit_SmartPtr<Kit_KinJoint> revolute = Kit_KinJoint::Create();
        revolute->SetName(Kit_string("Revolute.1"));
        Kit_SmartPtr<Kit_KinMechanism> registered = Kit_KinMechanism::Create();
        registered->SetName(Kit_string(c.registered));
        registered->SetId(g5r_kin_key_index(Kit_string("0_1_99_")));
        registered->AddJoint(revolute);
        Kit_SmartPtr<Kit_Kinematic> kinematics = Kit_Kinematic::Create();
        kinematics->AddMechanism(registered);
        Kit_Kinematic::SetCurrent(kinematics);

        EXPECT_EQ(g5r_kin_read_mechanisms(1), 0);
        // Owned by A.1 whether completed or not: nothing read anew.
        EXPECT_EQ(kinematics->GetNumMechanisms(), 1);
        ASSERT_EQ(revolute->GetPart1() != nullptr, c.completed);
        if (c.completed) {
            EXPECT_EQ(revolute->GetPart1()->GetInstanceName().Utf8(), "Base.1");
        }
        Kit_Kinematic::Release();
    }
}

}  // namespace
