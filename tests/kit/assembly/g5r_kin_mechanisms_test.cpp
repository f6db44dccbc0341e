#include "kit/assembly/g5r_kin_mechanisms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/product/g5r_v5_component.h"
#include "tests/kit/assembly/kin_mech_fixture.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::AddAttributeValues;
using rivu_test::KinDocument;
using rivu_test::SetLiteralValue;
using rivu_test::SetName;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecText;

class KinMechanisms : public rivu_test::KinMechTest {
protected:
    // A joint named by its name record (as a later completion finds it),
    // whose first part is the instance.
    g5r_SpecObject& PartJoint(const std::string& name, const g5r_SpecObject& part)
    {
        g5r_SpecObject& joint = document.Add(kMechType, rivu_test::kKinJoint);
        SetName(joint, name);
        AddAttribute(joint, "_type", SpecInt(1));
        AddAttribute(joint, "_part1", KinDocument::Reference(prod, part.objectId));
        return joint;
    }

    g5r_SpecObject& Command(const std::string& alias, const g5r_SpecObject& joint,
                            const g5r_SpecObject* parameter = nullptr)
    {
        g5r_SpecObject& command = Mech(rivu_test::kKinMechCommand, alias);
        AddAttribute(command, "_joint", SpecLink(const_cast<g5r_SpecObject&>(joint)));
        if (parameter != nullptr) {
            AddAttribute(command, "_parameter", SpecLink(const_cast<g5r_SpecObject&>(*parameter)));
        }
        return command;
    }

    // A configured, active law in a literal set of the root product.
    void RootLaw(const std::string& alias)
    {
        g5r_SpecObject& active = Mech(rivu_test::kKinMechBoolean, "Activity");
        SetLiteralValue(active, 0, SpecInt(2));
        g5r_SpecObject& law = Mech(rivu_test::kKinMechLaw, alias);
        AddAttribute(law, "active", SpecLink(active));
        AddAttribute(law, "_AlgorithmConfiguration", SpecInt(0));
        g5r_SpecObject& set = Mech(rivu_test::kKinMechLiteralSet, "Relations");
        AddAttribute(set, "Components", SpecLink(law));
        AddAttribute(*root, "_AttrForLiterals", SpecLink(set));
    }

    Kit_SmartPtr<Kit_KinMechanism> ReadMechanism(const g5r_SpecObject& object)
    {
        int status = -5;
        Kit_SmartPtr<Kit_KinMechanism> mechanism;
        g5r_kin_read_mechanism(status, &object, *kinematic, mechanism, g5r_kKinMechanismCreate);
        EXPECT_EQ(status, 0);
        return mechanism;
    }

    void ReadAll()
    {
        int status = -5;
        g5r_kin_read_all_mechanisms(status, kinematic);
        EXPECT_EQ(status, 0);
    }
};

// The whole mechanism: joints, commands (each once), the fixed
// part, the time parameter and the root product's laws, registered in a
// kinematics object made for it; a second reading adds nothing.
TEST_F(KinMechanisms, AllMechanismsReadIntoANewKinematicsObject)
{
    g5r_SpecObject& base = Instance("Base.1");
    g5r_SpecObject& limb = Instance("Limb_1.1");
    g5r_SpecObject& revolute = PartJoint("Revolute.1", limb);
    g5r_SpecObject& prismatic = PartJoint("Prismatic.2", base);
    g5r_SpecObject& angle = Parameter("Angle", "ANGLE", 45.0);
    g5r_SpecObject& object = Mech(rivu_test::kKinMechanism, "Mechanism.1");
    List(object, "_jointList", rivu_test::kKinMechJointList, "_joints", {&revolute, &prismatic});
    g5r_SpecObject& drive = Command("Command.1", revolute, &angle);
    g5r_SpecObject& slide = Command("Command.2", prismatic);
    // A command listed twice is read twice and held once (same id).
    List(object, "_cmdList", rivu_test::kKinMechCommandList, "_commands", {&drive, &slide, &drive});
    g5r_SpecObject& fix = Mech(rivu_test::kKinMechFix, "Fix");
    AddAttribute(fix, "_fixpart", KinDocument::Reference(prod, base.objectId));
    AddAttribute(object, "_specfix", SpecLink(fix));
    g5r_SpecObject& time = Parameter("Mechanism.1\\KINTime", "TIME", 0.0);
    AddAttribute(object, "_mechParamTime", SpecLink(time));
    AddAttribute(object, "_version", SpecText("<5F3A-22>"));
    RootLaw("Relation.1");

    kinematic = nullptr;
    g5r_kin_state().keys.clear();
    g5r_kin_state().keyPositions.clear();
    g5r_kin_state().keyTableMade = false;
    g5r_kin_state().treeDone = true;
    ReadAll();
    ASSERT_TRUE(kinematic);
    EXPECT_TRUE(g5r_kin_state().keyTableMade);
    EXPECT_FALSE(g5r_kin_state().treeDone);
    ASSERT_EQ(kinematic->GetNumMechanisms(), 1);
    const Kit_SmartPtr<Kit_KinMechanism> mechanism = kinematic->GetMechanism(0);
    EXPECT_EQ(mechanism->GetName().Utf8(), "Mechanism.1");
    EXPECT_EQ(mechanism->GetId(), IdOf(object, mech));
    EXPECT_EQ(mechanism->GetRefUuid().Utf8(), " 5F3A-22 ");
    ASSERT_EQ(mechanism->GetNumJoints(), 2);
    EXPECT_EQ(mechanism->GetJoint(0)->GetName().Utf8(), "Revolute.1");
    ASSERT_TRUE(mechanism->GetJoint(0)->GetPart1());
    EXPECT_EQ(mechanism->GetJoint(0)->GetPart1()->GetInstanceName().Utf8(), "Limb_1.1");
    ASSERT_EQ(mechanism->GetNumCommands(), 2);
    EXPECT_EQ(mechanism->GetCommand(0)->GetName().Utf8(), "Command.1");
    EXPECT_EQ(mechanism->GetCommand(1)->GetName().Utf8(), "Command.2");
    EXPECT_EQ(mechanism->GetCommand(0)->GetUseCount(), 2);  // the mechanism and the container
    // The parameter stays owned by the command held, not by the copy left.
    ASSERT_TRUE(mechanism->GetCommand(0)->GetParameter());
    EXPECT_EQ(mechanism->GetCommand(0)->GetParameter()->GetOwner(), mechanism->GetCommand(0).get());
    EXPECT_EQ(kinematic->GetNumCommands(), 2);
    EXPECT_EQ(kinematic->FindMechanismOfCommand(mechanism->GetCommand(1)).get(), mechanism.get());
    ASSERT_TRUE(mechanism->GetFixPart());
    ASSERT_TRUE(mechanism->GetFixPart()->GetPart());
    EXPECT_EQ(mechanism->GetFixPart()->GetPart()->GetInstanceName().Utf8(), "Base.1");
    const Kit_SmartPtr<Kit_KinParameter> clock = mechanism->GetTimeParameter();
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->GetOwnerKind(), kitKinOwnerMechanism);
    EXPECT_EQ(clock->GetOwner(), mechanism.get());
    EXPECT_GE(kinematic->FindParameter(clock), 0);
    ASSERT_EQ(mechanism->GetNumLaws(), 1);
    EXPECT_EQ(mechanism->GetLaw(0)->GetName().Utf8(), "Relation.1");

    // Another component's reading into the same object: the mechanism is
    // recognised by its id and not read again.
    const int joints = kinematic->GetNumJoints();
    ReadAll();
    EXPECT_EQ(kinematic->GetNumMechanisms(), 1);
    EXPECT_EQ(kinematic->GetMechanism(0).get(), mechanism.get());
    EXPECT_EQ(kinematic->GetNumJoints(), joints);
    EXPECT_EQ(mechanism->GetNumCommands(), 2);
}

// "_version": a reference mechanism keeps the text before the marker and
// its joints get no parts; other texts are kept with angle brackets
// blanked; ill-typed ones are ignored.
TEST_F(KinMechanisms, VersionMarksAReferenceMechanism)
{
    struct Case {
        g5r_SpecValue version;
        const char* uuid;
        bool reference;
    };
    Case cases[] = {{SpecText("<AB-12>@RefMechUUID<CD-34>"), " AB-12 ", true},
                    {SpecText("@RefMechUUID"), "", true},
                    {SpecText("<AB-12>"), " AB-12 ", false},
                    {SpecInt(7), "", false}};
    int n = 0;
    for (Case& c : cases) {
        SCOPED_TRACE(c.uuid);
        g5r_SpecObject& limb = Instance("Limb." + std::to_string(++n));
        g5r_SpecObject& joint = PartJoint("Revolute." + std::to_string(n), limb);
        g5r_SpecObject& object = Mech(rivu_test::kKinMechanism, "Mechanism");
        List(object, "_jointList", rivu_test::kKinMechJointList, "_joints", {&joint});
        AddAttributeValues(object, "_version", {});
        object.attributes.back()->values.push_back(std::move(c.version));

        const Kit_SmartPtr<Kit_KinMechanism> mechanism = ReadMechanism(object);
        ASSERT_TRUE(mechanism);
        EXPECT_EQ(mechanism->GetRefUuid().Utf8(), c.uuid);
        ASSERT_EQ(mechanism->GetNumJoints(), 1);
        EXPECT_EQ(static_cast<bool>(mechanism->GetJoint(0)->GetPart1()), !c.reference);
        EXPECT_EQ(mechanism->GetJoint(0)->GetType(), 1);
    }
}

// A mechanism is named after the instances down to the component being
// read, with backslashes, then its alias; at the root by its alias alone.
TEST_F(KinMechanisms, NameCarriesTheInstancePathOfTheComponent)
{
    // Root R: A (A1), B. Pre-order: R 0, A 1, A1 2, B 3.
    g5r_product_read_state().reset();
    g5r_ProductTree* tree = new g5r_ProductTree(new V5_Component());
    tree->value->keyName = "R";
    const auto add = [](g5r_ProductTree* parent, const char* key, const char* instance) {
        auto* child = new g5r_ProductTree(new V5_Component());
        child->value->keyName = key;
        child->value->instanceName = instance;
        parent->push(child);
        return child;
    };
    add(add(tree, "A", "Arm.1"), "A1", "Hand.2");
    add(tree, "B", "Base.1");
    g5r_set_product_tree(tree);
    g5r_asm_set_current_tree(tree);

    g5r_SpecObject& object = Mech(rivu_test::kKinMechanism, "Mechanism.1");
    struct Case {
        int component;
        const char* name;
    };
    for (const Case c : {Case{2, "Arm.1\\Hand.2\\Mechanism.1"}, Case{3, "Base.1\\Mechanism.1"},
                         Case{0, "Mechanism.1"}}) {
        g5r_kin_state().componentIndex = c.component;
        const Kit_SmartPtr<Kit_KinMechanism> mechanism = ReadMechanism(object);
        ASSERT_TRUE(mechanism);
        EXPECT_EQ(mechanism->GetName().Utf8(), c.name);
        EXPECT_EQ(mechanism->GetId(), IdOf(object, mech));
    }
    g5r_asm_free_product_tree(tree);
    g5r_product_read_state().reset();
}

// Completing a registered mechanism: its joints take what the sub-product
// adds; its commands are not read again. Completing nothing refuses.
TEST_F(KinMechanisms, CompleteModeAddsToTheGivenMechanism)
{
    g5r_SpecObject& limb = Instance("Limb_1.1");
    g5r_SpecObject& joint = PartJoint("Revolute.1", limb);
    g5r_SpecObject& object = Mech(rivu_test::kKinMechanism, "Mechanism.1");
    List(object, "_jointList", rivu_test::kKinMechJointList, "_joints", {&joint});
    AddAttribute(object, "_version", SpecText("<AB>@RefMechUUID<CD>"));
    g5r_SpecObject& command = Command("Command.1", joint);
    List(object, "_cmdList", rivu_test::kKinMechCommandList, "_commands", {&command});

    const Kit_SmartPtr<Kit_KinMechanism> mechanism = ReadMechanism(object);
    ASSERT_TRUE(mechanism);
    ASSERT_EQ(mechanism->GetNumJoints(), 1);
    EXPECT_FALSE(mechanism->GetJoint(0)->GetPart1());
    ASSERT_EQ(mechanism->GetNumCommands(), 1);

    int status = -5;
    Kit_SmartPtr<Kit_KinMechanism> given = mechanism;
    g5r_kin_read_mechanism(status, &object, *kinematic, given, g5r_kKinMechanismComplete);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(given.get(), mechanism.get());
    ASSERT_EQ(mechanism->GetNumJoints(), 1);
    ASSERT_TRUE(mechanism->GetJoint(0)->GetPart1());
    EXPECT_EQ(mechanism->GetJoint(0)->GetPart1()->GetInstanceName().Utf8(), "Limb_1.1");
    EXPECT_EQ(mechanism->GetNumCommands(), 1);
    EXPECT_EQ(mechanism->GetRefUuid().Utf8(), " AB ");

    Kit_SmartPtr<Kit_KinMechanism> none;
    g5r_kin_read_mechanism(status, &object, *kinematic, none, g5r_kKinMechanismComplete);
    EXPECT_EQ(status, -1);
    g5r_kin_read_mechanism(status, nullptr, *kinematic, none, g5r_kKinMechanismCreate);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(none);
    g5r_kin_read_mechanism(status, &object, *kinematic, none, 7);
    EXPECT_EQ(status, -1);
}

// A sensor: its reference product, its point (the first linked connector
// when "_Point" designates nothing), its 22 measures owned by it, and the
// registered mechanism it names, which holds it once however often it is
// read. A sensor naming no mechanism, or an object of another kind, is
// dropped and reported.
TEST_F(KinMechanisms, SensorsJoinTheRegisteredMechanismOnce)
{
    g5r_SpecObject& limb = Instance("Limb_1.1");
    g5r_SpecObject& tip = Connector(limb, "Tip");
    g5r_SpecObject& object = Mech(rivu_test::kKinMechanism, "Mechanism.1");
    g5r_SpecObject& sensor = Mech(rivu_test::kKinSensor, "Speed-Acceleration.1");
    AddAttribute(sensor, "_RefProd", KinDocument::Reference(prod, limb.objectId));
    AddAttribute(sensor, "_Point", KinDocument::Reference(prod, 60));
    KinDocument::Link(sensor, prod, limb.objectId);
    KinDocument::Link(sensor, prod, tip.objectId);
    std::vector<g5r_SpecObject*> measures;
    for (int slot = 0; slot < Kit_KinSpeedAcceleration::kNumMeasures; ++slot) {
        const std::string attribute = Kit_KinSpeedAcceleration::MeasureAttribute(slot).Utf8();
        measures.push_back(&Parameter(attribute.substr(1), "LENGTH", slot * 1.5));
        AddAttribute(sensor, attribute, SpecLink(*measures.back()));
    }
    AddAttribute(sensor, "_Mechanism", SpecLink(object));
    g5r_SpecObject& orphan = Mech(rivu_test::kKinSensor, "Speed-Acceleration.2");
    AddAttribute(orphan, "_Mechanism", SpecText("Mechanism.1"));
    // A sensor naming as its mechanism an object of another kind laid out
    // like one: dropped, the object not read (its joint not registered).
    g5r_SpecObject& astray = Mech(rivu_test::kKinSensor, "Speed-Acceleration.3");
    g5r_SpecObject& lookalike = Mech(rivu_test::kKinMechJointList, "NotAMechanism");
    g5r_SpecObject& joint = Joint("Revolute.1");
    List(lookalike, "_jointList", rivu_test::kKinMechJointList, "_joints", {&joint});
    AddAttribute(astray, "_Mechanism", SpecLink(lookalike));

    ReadAll();
    ReadAll();
    ASSERT_EQ(kinematic->GetNumMechanisms(), 1);
    const Kit_SmartPtr<Kit_KinMechanism> mechanism = kinematic->GetMechanism(0);
    ASSERT_EQ(mechanism->GetNumSensors(), 1);
    const Kit_SmartPtr<Kit_KinSpeedAcceleration> read = mechanism->GetSensor(0);
    EXPECT_EQ(read->GetName().Utf8(), "Speed-Acceleration.1");
    EXPECT_EQ(read->GetId(), IdOf(sensor, mech));
    ASSERT_TRUE(read->GetRefProduct());
    EXPECT_EQ(read->GetRefProduct()->GetInstanceName().Utf8(), "Limb_1.1");
    ASSERT_TRUE(read->GetPoint());
    EXPECT_EQ(read->GetPoint()->GetName().Utf8(), "Tip");
    for (int slot = 0; slot < Kit_KinSpeedAcceleration::kNumMeasures; ++slot) {
        const Kit_SmartPtr<Kit_KinParameter> measure = read->GetMeasure(slot);
        ASSERT_TRUE(measure) << slot;
        EXPECT_EQ("_" + measure->GetName().Utf8(),
                  Kit_KinSpeedAcceleration::MeasureAttribute(slot).Utf8());
        EXPECT_DOUBLE_EQ(measure->GetValue()->GetValue(), slot * 1.5);
        EXPECT_EQ(measure->GetOwnerKind(), kitKinOwnerSensor);
        EXPECT_GE(kinematic->FindParameter(measure), 0);
    }
    EXPECT_EQ(kinematic->GetNumParameters(), Kit_KinSpeedAcceleration::kNumMeasures);
    EXPECT_EQ(kinematic->FindMechanismOfSensor(read).get(), mechanism.get());
    EXPECT_TRUE(Reported(orphan, "sensor names no mechanism"));
    EXPECT_TRUE(Reported(astray, "sensor names no mechanism"));
    EXPECT_EQ(kinematic->GetNumJoints(), 0);

    int status = 5;
    g5r_kin_read_sensors(status, nullptr, *kinematic);
    EXPECT_EQ(status, -1);
}

// A container without mechanisms, or a document without the container,
// leaves the kinematics object made and empty.
TEST_F(KinMechanisms, NoMechanismsLeaveAnEmptyKinematicsObject)
{
    Joint("Revolute.1");
    kinematic = nullptr;
    ReadAll();
    ASSERT_TRUE(kinematic);
    EXPECT_EQ(kinematic->GetNumMechanisms(), 0);
    EXPECT_EQ(kinematic->GetNumJoints(), 0);

    KinDocument bare({5});
    Kit_SmartPtr<Kit_Kinematic> other;
    int status = -5;
    g5r_kin_read_all_mechanisms(status, other);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetNumMechanisms(), 0);
}

}  // namespace
