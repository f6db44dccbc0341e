#include "kit/assembly/g5r_kin_product_tree.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/assembly/g5r_kin_access.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_connector.h"
#include "kit/model/kit_kinematic.h"
#include "kit/model/kit_main_doc.h"
#include "tests/support/reading_document.h"

namespace {

Kit_transfo Translation(double x, double y, double z)
{
    Kit_transfo placement;
    placement.SetOrigin(x, y, z);
    return placement;
}

// A started session with an empty kinematics object current and a fresh
// key table; the product is built with Product, Part and Place.
class KinProductTreeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Started());
        g5r_kin_state().reset();
        g5r_kin_key_table_create();
        kinematics = Kit_Kinematic::Create();
        Kit_Kinematic::SetCurrent(kinematics);
        root = Product("/d/Top.CATProduct", "TopNumber");
        root->GetInfo()->SetValue(Kit_string("V5IsRoot"), Kit_Val(char(1)));
    }
    void TearDown() override
    {
        Kit_Kinematic::Release();
        g5r_kin_state().reset();
    }

    Kit_SmartPtr<Kit_Component> Product(const std::string& path, const std::string& number)
    {
        Kit_SmartPtr<Kit_Component> product = session.document->CreatePrototypeComponent(
            Kit_string(path.c_str()), Kit_string(path.c_str()), 0);
        product->GetInfo()->SetValue(Kit_string("V5PartNumber"),
                                     Kit_Val(Kit_string(number.c_str())));
        return product;
    }
    // An instance of the prototype under the parent.
    Kit_SmartPtr<Kit_Component> Place(const Kit_SmartPtr<Kit_Component>& parent,
                                      const Kit_SmartPtr<Kit_Component>& prototype,
                                      const std::string& instance, const Kit_transfo& placement)
    {
        Kit_SmartPtr<Kit_Component> placed = session.document->CreateInstanceComponent(
            prototype, Kit_string(instance.c_str()), placement);
        parent->AddChild(placed);
        return placed;
    }
    Kit_SmartPtr<Kit_Component> Part(const std::string& path)
    {
        return Product(path, "Number of " + path);
    }

    int Attach()
    {
        int status = 99;
        g5r_asm_read_product_tree(status, root);
        return status;
    }

    rivu_test::ReadingDocument session;
    Kit_SmartPtr<Kit_Kinematic> kinematics;
    Kit_SmartPtr<Kit_Component> root;
};

// A sub-product holding two parts is numbered 1, its parts 2 and 3, and a
// part of the root after it 4; a part a joint referred to keeps its
// object, the others are made; each part is placed absolutely.
TEST_F(KinProductTreeTest, NumbersComponentsInPreOrderAndPlacesTheParts)
{
    const Kit_SmartPtr<Kit_Component> sub = Product("/d/Sub.CATProduct", "SubNumber");
    Kit_transfo turned = Translation(100, 0, 0);  // a quarter turn about z
    turned.SetX(0, 1, 0);
    turned.SetY(-1, 0, 0);
    Place(root, sub, "Sub.1", turned);
    const Kit_SmartPtr<Kit_Component> a = Part("/d/A.CATPart");
    Place(sub, a, "A.1", Translation(10, 0, 0));
    Place(sub, a, "A.2", Translation(0, 0, 5));
    Place(root, Part("/d/B.CATPart"), "B.1", Translation(1, 2, 3));
    Kit_SmartPtr<Kit_ConnectorPart> known = Kit_ConnectorPart::Create();
    known->Key() = 3;
    known->SetId(7);
    kinematics->AddPart(known);

    ASSERT_EQ(Attach(), 0);
    const Kit_SmartPtr<Kit_KinProduct> top = kinematics->GetRootProduct();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->GetName().Utf8(), "TopNumber");
    EXPECT_EQ(top->GetKey(), 0);
    ASSERT_EQ(top->GetNumSubProducts(), 1);
    ASSERT_EQ(top->GetNumParts(), 1);
    const Kit_SmartPtr<Kit_KinProduct> subProduct = top->GetSubProduct(0);
    EXPECT_EQ(subProduct->GetKey(), 1);
    EXPECT_EQ(subProduct->GetInstanceName().Utf8(), "Sub.1");
    ASSERT_EQ(subProduct->GetNumParts(), 2);

    const Kit_SmartPtr<Kit_ConnectorPart> a1 = subProduct->GetPart(0);
    const Kit_SmartPtr<Kit_ConnectorPart> a2 = subProduct->GetPart(1);
    const Kit_SmartPtr<Kit_ConnectorPart> b1 = top->GetPart(0);
    EXPECT_EQ(a1->Key(), 2);
    EXPECT_EQ(a2.get(), known.get());
    EXPECT_EQ(b1->Key(), 4);
    // The known part keeps its id; a made one takes its instance name's key.
    EXPECT_EQ(a2->GetId(), 7);
    EXPECT_EQ(a1->GetId(), g5r_kin_key_index(Kit_string("A.1")));
    EXPECT_EQ(a1->GetInstanceName().Utf8(), "A.1");
    EXPECT_EQ(a1->GetName().Utf8(), "Number of /d/A.CATPart");
    EXPECT_EQ(a1->GetFileName().Utf8(), "/d/A.CATPart");
    // A.1 at (10, 0, 0) in the sub-product, turned a quarter about z and
    // moved by 100 along x: (100, 10, 0); A.2 at (0, 0, 5): (100, 0, 5).
    const Kit_pnt at1 = a1->GetPosition().GetOrigin();
    const Kit_pnt at2 = a2->GetPosition().GetOrigin();
    const Kit_pnt at3 = b1->GetPosition().GetOrigin();
    EXPECT_NEAR(at1.x, 100, 1e-9);
    EXPECT_NEAR(at1.y, 10, 1e-9);
    EXPECT_NEAR(at1.z, 0, 1e-9);
    EXPECT_NEAR(at2.x, 100, 1e-9);
    EXPECT_NEAR(at2.y, 0, 1e-9);
    EXPECT_NEAR(at2.z, 5, 1e-9);
    EXPECT_NEAR(at3.x, 1, 1e-9);
    EXPECT_NEAR(at3.y, 2, 1e-9);
    EXPECT_NEAR(at3.z, 3, 1e-9);
    // The parts the tree made are the product's, not the mechanisms'.
    EXPECT_EQ(kinematics->GetNumParts(), 1);
}

// Attached once per kinematics object; nothing to do without one; a root
// that is not the marked top product is refused.
TEST_F(KinProductTreeTest, AttachesOnceAndOnlyUnderTheMarkedRoot)
{
    Place(root, Part("/d/A.CATPart"), "A.1", Kit_transfo());
    ASSERT_EQ(Attach(), 0);
    const Kit_SmartPtr<Kit_KinProduct> first = kinematics->GetRootProduct();
    ASSERT_TRUE(first);
    EXPECT_EQ(Attach(), 0);
    EXPECT_EQ(kinematics->GetRootProduct().get(), first.get());

    const struct {
        const char* what;
        Kit_Val mark;
        bool set;
    } refused[] = {{"not marked", Kit_Val(), false},
                   {"marked 0", Kit_Val(char(0)), true},
                   {"an integer mark", Kit_Val(1), true}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        g5r_kin_key_table_create();  // a new key table: a tree may be attached again
        kinematics->SetRootProduct(nullptr);
        Kit_SmartPtr<Kit_Component> other = Product("/d/Other.CATProduct", "N");
        if (c.set) other->GetInfo()->SetValue(Kit_string("V5IsRoot"), c.mark);
        root = other;
        EXPECT_EQ(Attach(), -1);
        EXPECT_FALSE(kinematics->GetRootProduct());
    }
    Kit_Kinematic::Release();
    EXPECT_EQ(Attach(), 0);
}

// Connectors into a part read from an IGES file designate the part itself
// (extension ".igs" exactly); those of a ".model" file, whatever its case,
// are prepared too; other files leave them alone.
TEST_F(KinProductTreeTest, MarksConnectorsOfIgesAndModelFiles)
{
    const struct {
        const char* path;
        int kind;
    } cases[] = {{"/d/P.igs", 10},
                 {"/d/P.IGS", 0},
                 {"/d/P.model", 10},
                 {"/d/P.MODEL", 10},
                 {"/d/P.CATPart", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        g5r_kin_key_table_create();
        kinematics = Kit_Kinematic::Create();
        Kit_Kinematic::SetCurrent(kinematics);
        root = Product("/d/Top.CATProduct", "N");
        root->GetInfo()->SetValue(Kit_string("V5IsRoot"), Kit_Val(char(1)));
        Place(root, Part(c.path), "P.1", Kit_transfo());
        // The part the joints know as key 1, keyed on object 57.
        Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
        part->Key() = 1;
        part->SetId(g5r_kin_key_index(Kit_string("0_3_57_")));
        kinematics->AddPart(part);
        Kit_SmartPtr<Kit_Connector> connector = Kit_Connector::Create();
        connector->SetShapeId(57);
        connector->SetPart(part);
        part->AddConnector(connector);
        ASSERT_EQ(Attach(), 0);
        EXPECT_EQ(connector->GetConnectorType(), c.kind);
    }
}

struct PrunedLaw {
    const char* what;
    int ownerKind;
    bool ownerInOther;  // the owner belongs to the other mechanism
    bool kept;
};

// A law stays with a mechanism unless its result belongs to another one.
TEST_F(KinProductTreeTest, PrunesLawsWhoseResultBelongsToAnotherMechanism)
{
    const PrunedLaw cases[] = {
        {"command of the other mechanism", kitKinOwnerCommand, true, false},
        {"command of its own mechanism", kitKinOwnerCommand, false, true},
        {"joint of the other mechanism", kitKinOwnerJoint, true, false},
        {"the other mechanism's time", kitKinOwnerMechanism, true, false},
        {"its own mechanism's time", kitKinOwnerMechanism, false, true},
        {"a law's parameter", kitKinOwnerLaw, true, true},
        {"no owner kind", kitKinOwnerNone, true, true},
    };
    for (const PrunedLaw& c : cases) {
        SCOPED_TRACE(c.what);
        Kit_SmartPtr<Kit_Kinematic> model = Kit_Kinematic::Create();
        Kit_SmartPtr<Kit_KinMechanism> mechanisms[2] = {Kit_KinMechanism::Create(),
                                                        Kit_KinMechanism::Create()};
        Kit_SmartPtr<Kit_KinJoint> joints[2] = {Kit_KinJoint::Create(), Kit_KinJoint::Create()};
        Kit_SmartPtr<Kit_KinCommand> commands[2] = {Kit_KinCommand::Create(),
                                                    Kit_KinCommand::Create()};
        for (int m = 0; m < 2; ++m) {
            mechanisms[m]->SetId(m + 1);
            joints[m]->SetId(m + 11);
            commands[m]->SetId(m + 21);
            commands[m]->SetJoint(joints[m]);
            mechanisms[m]->AddJoint(joints[m]);
            mechanisms[m]->AddCommand(commands[m]);
            model->AddJoint(joints[m]);
            model->AddCommand(commands[m]);
            model->AddMechanism(mechanisms[m]);
        }
        const int owner = c.ownerInOther ? 1 : 0;
        Kit_SmartPtr<Kit_KinParameter> result = Kit_KinParameter::Create();
        result->SetOwnerKind(c.ownerKind);
        Kit_Object* owners[] = {
            nullptr, joints[owner].get(), commands[owner].get(), mechanisms[owner].get(), nullptr,
            nullptr};
        result->SetOwner(c.ownerKind == kitKinOwnerLaw ? mechanisms[1].get() : owners[c.ownerKind]);
        Kit_SmartPtr<Kit_KinLaw> law = Kit_KinLaw::Create();
        law->SetId(31);
        law->AddParameter(Kit_KinParameter::Create());
        law->AddOutputParameter(result);
        Kit_SmartPtr<Kit_KinLaw> empty = Kit_KinLaw::Create();
        empty->SetId(32);
        mechanisms[0]->AddLaw(law);
        mechanisms[0]->AddLaw(empty);
        EXPECT_EQ(g5r_kin_prune_mechanism_laws(*model), 0);
        ASSERT_EQ(mechanisms[0]->GetNumLaws(), c.kept ? 2 : 1);
        // The law without parameters stays, in its place after a removal.
        EXPECT_EQ(mechanisms[0]->GetLaw(c.kept ? 1 : 0).get(), empty.get());
    }
}

}  // namespace
