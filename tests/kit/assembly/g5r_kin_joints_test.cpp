/*
 * Drives g5r_kin_read_joint, which turns a joint spec object into a Kit_KinJoint registered in a
 * shared Kit_Kinematic. Each test builds spec objects with attributes and links in the fixture's
 * document, reads them, then checks the joint and the counts the kinematics object holds. That
 * object lives through a whole test, so counts add up over reads. A joint must have its attributes
 * and links before its first reading, because reading the same object again returns the registered
 * joint as it stands. Completion mode is the exception: it fills in a joint already held by a
 * mechanism.
 */
#include "kit/assembly/g5r_kin_joints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/model/kit_kinematic.h"
#include "tests/kit/assembly/kin_joint_fixture.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::AddAttributeValues;
using rivu_test::KinDocument;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReal;
using rivu_test::SpecReals;
using rivu_test::SpecText;

// Gives gtest a std::string, so names can be compared with literals and are printed when they
// differ.
std::string Utf8(const Kit_string& text) { return text.Utf8(); }

class JointTest : public rivu_test::KinJointTest {
protected:
    // Makes the joint object in the mechanisms container. The alias becomes the joint's name
    // unless SetName gives the object another one.
    g5r_SpecObject& Joint(const std::string& alias) { return Mech(rivu_test::kKinJoint, alias); }

    // Reads with the defaults of a plain first reading. A null result can come with status 0, as
    // when completion finds no joint of that name, so callers test the pointer themselves before
    // using it.
    Kit_SmartPtr<Kit_KinJoint> Read(const g5r_SpecObject& object, bool referenceFlag = false,
                                    int mode = g5r_kKinJointRead,
                                    Kit_KinMechanism* mechanism = nullptr)
    {
        // Starts at a failure value, so a reader that returned without writing the status would
        // fail the check below.
        int status = -1;
        Kit_SmartPtr<Kit_KinJoint> joint;
        g5r_kin_read_joint(status, &object, *kinematic, joint, referenceFlag, mode, mechanism);
        EXPECT_EQ(status, 0);
        return joint;
    }

    // An assembly constraint object with its feature, as joints link them.
    g5r_SpecObject& ConstraintObject(const std::string& alias)
    {
        return *Constraint(alias).constraint;
    }
};

// Every joint kind keeps its code and reads its values whatever the code;
// codes outside the kinds become 0.
TEST_F(JointTest, JointKindsKeepTheirCodeAndOthersBecomeZero)
{
    // Pairs the code written to "_type" with the code GetType must return.
    struct Row {
        int code;
        int stored;
    };
    std::vector<Row> rows;
    // The kinds are 1, 2 and 10 to 23, with a gap from 3 to 9 between them.
    for (const int kind : {1, 2, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}) {
        rows.push_back({kind, kind});
    }
    // Takes both ends of the gap (3 and 9), the neighbours of the whole range (0 and 24), a
    // negative code and a large one.
    for (const int other : {0, 3, 5, 9, 24, -1, 1000}) rows.push_back({other, 0});

    // Both instances are made once and used by every row, which is why the part count at the end
    // is 2 and not twice the number of joints.
    g5r_SpecObject& inst1 = Instance("Base");
    g5r_SpecObject& inst2 = Instance("Arm");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        // Each row needs an object of its own: reading one object with a changed "_type" would
        // only return the joint registered for the earlier row.
        g5r_SpecObject& object = Joint("Joint " + std::to_string(row.code));
        AddAttribute(object, "_type", SpecInt(row.code));
        // The value follows the code, so a joint whose kind becomes 0 still shows that its own
        // value was read: code 24 gives 12.0 and code -1 gives -0.5. Halves are exact in binary,
        // so exact comparison holds.
        AddAttribute(object, "_parameter1", SpecReal(0.5 * row.code));
        AddAttribute(object, "_part1", ProdRef(inst1));
        AddAttribute(object, "_part2", ProdRef(inst2));
        const Kit_SmartPtr<Kit_KinJoint> joint = Read(object);
        ASSERT_TRUE(joint);
        EXPECT_EQ(joint->GetType(), row.stored);
        EXPECT_EQ(joint->GetParameter1(), 0.5 * row.code);
        ASSERT_TRUE(joint->GetPart1() && joint->GetPart2());
        EXPECT_EQ(Utf8(joint->GetPart1()->GetInstanceName()), "Base");
        EXPECT_EQ(Utf8(joint->GetPart2()->GetInstanceName()), "Arm");
        EXPECT_EQ(Utf8(joint->GetName()), "Joint " + std::to_string(row.code));
        EXPECT_EQ(joint->GetId(), IdOf(object, mech));
    }
    // 16 kinds and 7 other codes make 23 joints: an unknown kind is still registered.
    EXPECT_EQ(kinematic->GetNumJoints(), static_cast<int>(rows.size()));
    EXPECT_EQ(kinematic->GetNumParts(), 2);
}

// Frames, positions, values, limits, ratio and compound type are taken as
// stored; attributes of another kind are passed over.
TEST_F(JointTest, ValuesAreTakenAsStoredAndIllTypedOnesPassedOver)
{
    g5r_SpecObject& object = Joint("Cylindrical.1");
    AddAttribute(object, "_type", SpecInt(2));
    // Twelve reals make a frame: the X, Y and Z axes, then the origin. Here the axes are those of
    // the identity and the origin is (1, 2, 3), so GetOrigin().y is 2.
    AddAttributeValues(object, "_localframe1", SpecReals({1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3}));
    // A quarter turn about Z, with X = (0, 1, 0) and Y = (-1, 0, 0). Reading rows as columns would
    // swap the signs of X.y and Y.x, which the checks below would catch.
    AddAttributeValues(object, "_localframe2", SpecReals({0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0}));
    AddAttribute(object, "_parameter1", SpecReal(45.0));
    AddAttribute(object, "_parameter2", SpecReal(-7.25));
    AddAttributeValues(object, "_absolutepos1", SpecReals({1, 0, 0, 0, 1, 0, 0, 0, 1, 4, 5, 6}));
    AddAttributeValues(object, "_localframe4", SpecReals({1, 0, 0, 0, 0, 1, 0, -1, 0, 7, 8, 9}));
    AddAttribute(object, "_upperlimit1", SpecReal(360.0));
    AddAttribute(object, "_lowerlimit1", SpecReal(-360.0));
    AddAttribute(object, "_upperlimit2", SpecReal(100.0));
    AddAttribute(object, "_lowerlimit2", SpecReal(-0.5));
    AddAttribute(object, "_ratio", SpecReal(2.5));
    AddAttribute(object, "_compoundType", SpecInt(4));
    // Of another kind, or not twelve reals: passed over.
    AddAttributeValues(object, "_absolutepos2", SpecReals({1, 0, 0, 0, 1, 0, 0, 0, 1, 4, 5}));
    // Text where a frame is expected. Like the eleven reals above, it leaves the frame at
    // identity.
    AddAttribute(object, "_localframe3", SpecText("frame"));

    const Kit_SmartPtr<Kit_KinJoint> joint = Read(object);
    ASSERT_TRUE(joint);
    EXPECT_EQ(joint->GetType(), 2);
    EXPECT_EQ(joint->GetLocalFrame1().GetOrigin().y, 2.0);
    EXPECT_EQ(joint->GetLocalFrame2().GetX().y, 1.0);
    EXPECT_EQ(joint->GetLocalFrame2().GetY().x, -1.0);
    EXPECT_EQ(joint->GetParameter1(), 45.0);
    EXPECT_EQ(joint->GetParameter2(), -7.25);
    EXPECT_EQ(joint->GetAbsolutePos1().GetOrigin().z, 6.0);
    EXPECT_EQ(joint->GetLocalFrame4().GetZ().y, -1.0);
    EXPECT_EQ(joint->GetLocalFrame4().GetOrigin().x, 7.0);
    EXPECT_EQ(joint->GetUpperLimit1(), 360.0);
    EXPECT_EQ(joint->GetLowerLimit1(), -360.0);
    EXPECT_EQ(joint->GetUpperLimit2(), 100.0);
    EXPECT_EQ(joint->GetLowerLimit2(), -0.5);
    EXPECT_EQ(joint->GetRatio(), 2.5);
    EXPECT_EQ(joint->GetCompoundType(), 4);
    EXPECT_TRUE(joint->GetAbsolutePos2().IsIdentity());
    EXPECT_TRUE(joint->GetLocalFrame3().IsIdentity());
    // HasAttribute tells a value that was read from a default, which the getters alone cannot do:
    // an identity frame may be either.
    for (const char* given : {"_parameter1", "_parameter2", "_absolutepos1", "_localframe4",
                              "_upperlimit1", "_lowerlimit2", "_ratio", "_compoundType"}) {
        EXPECT_TRUE(joint->HasAttribute(Kit_string(given))) << given;
    }
    // The first two are present but unusable, the last two were never added. All four count as not
    // set.
    for (const char* absent : {"_absolutepos2", "_localframe3", "_part1", "_constraints"}) {
        EXPECT_FALSE(joint->HasAttribute(Kit_string(absent))) << absent;
    }

    // Integers and reals are not converted into each other: 1.0 is no joint kind, 3 is no
    // parameter value, and the text "2" is no ratio. The joint is still made, with none of its
    // attributes marked as set.
    g5r_SpecObject& odd = Joint("odd");
    AddAttribute(odd, "_type", SpecReal(1.0));
    AddAttribute(odd, "_parameter1", SpecInt(3));
    AddAttribute(odd, "_ratio", SpecText("2"));
    const Kit_SmartPtr<Kit_KinJoint> plain = Read(odd);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetType(), 0);
    EXPECT_EQ(plain->GetSetAttributes().size(), 0u);
}

// Parts come from references, a later one replacing an earlier one; an
// attribute without a readable reference falls back on the product-instance
// link of its rank; an absent attribute reads nothing.
TEST_F(JointTest, PartsFromReferencesOrFromTheInstanceLinkOfTheirRank)
{
    g5r_SpecObject& base = Instance("Base");
    g5r_SpecObject& arm = Instance("Arm");
    g5r_SpecObject& wrist = Instance("Wrist");
    g5r_SpecObject& hand = Instance("Hand");
    g5r_SpecObject& connector = Connector(base, "c");

    g5r_SpecObject& object = Joint("Revolute.1");
    // Values are taken in order: Base is set, the integer is skipped, then Arm replaces Base.
    AddAttributeValues(object, "_part1", [&] {
        std::vector<g5r_SpecValue> values;
        values.push_back(ProdRef(base));
        values.push_back(SpecInt(7));
        values.push_back(ProdRef(arm));
        return values;
    }());
    AddAttribute(object, "_part2", KinDocument::Reference(prod, 60));  // no such object
    AddAttribute(object, "_part3", SpecText("none"));
    // Only links that resolve to a product instance count towards the rank. The connector is
    // skipped, Wrist is rank 1, the link into container 99 is skipped and Hand is rank 2. So
    // "_part2", whose reference fails, gets Hand, and "_part3" finds no rank 3.
    KinDocument::Link(object, prod, connector.objectId);
    KinDocument::Link(object, prod, wrist.objectId);
    KinDocument::Link(object, 99, hand.objectId);  // no such container
    KinDocument::Link(object, prod, hand.objectId);

    const Kit_SmartPtr<Kit_KinJoint> joint = Read(object);
    ASSERT_TRUE(joint);
    ASSERT_TRUE(joint->GetPart1() && joint->GetPart2());
    EXPECT_EQ(Utf8(joint->GetPart1()->GetInstanceName()), "Arm");
    EXPECT_EQ(Utf8(joint->GetPart2()->GetInstanceName()), "Hand");
    // Only two product-instance links resolve: the third rank has none.
    EXPECT_FALSE(joint->GetPart3());
    EXPECT_TRUE(Reported(object, "_part2"));
    // Parts are shared through the kinematics object.
    EXPECT_EQ(joint->GetPart2().get(), kinematic->FindPartByInstanceName(Kit_string("Hand")).get());

    // Has an instance link of rank 1 but no "_part1" attribute. The link is a fallback for an
    // attribute that is present, so it gives no part here.
    g5r_SpecObject& bare = Joint("bare");
    KinDocument::Link(bare, prod, base.objectId);
    const Kit_SmartPtr<Kit_KinJoint> unlinked = Read(bare);
    EXPECT_FALSE(unlinked->GetPart1());
}

// Connectors and constraints come from references, else from every link of
// their kind in link order; the fix-together constraint is read only when
// the joint has no constraint.
TEST_F(JointTest, ConnectorsConstraintsAndFixTogether)
{
    g5r_SpecObject& base = Instance("Base");
    g5r_SpecObject& arm = Instance("Arm");
    g5r_SpecObject& c1 = Connector(base, "c1");
    g5r_SpecObject& c2 = Connector(arm, "c2");
    g5r_SpecObject& k1 = ConstraintObject("Coincidence.1");
    g5r_SpecObject& k2 = ConstraintObject("Contact.1");
    const auto block = Constraint("Fix.1", rivu_test::kKinFixTogether);

    // Both attributes hold good references, so the links to c1 and Coincidence.1 added below must
    // be left alone.
    g5r_SpecObject& direct = Joint("direct");
    AddAttribute(direct, "_connectors", ProdRef(c2));
    AddAttribute(direct, "_constraints", MechRef(k2));
    AddAttribute(direct, "_fixTogether", SpecInt(1));
    for (const g5r_SpecObject* linked : {&c1, &k1}) {
        KinDocument::Link(direct, linked == &c1 ? prod : mech, linked->objectId);
    }
    // The fix-together block is within reach, so its absence from this joint can only come from
    // the constraint the joint already has.
    KinDocument::Link(direct, mech, block.constraint->objectId);

    // Neither attribute yields a reference: object 61 does not exist and the constraint value is
    // an integer. The links mix both kinds on purpose; sorted by kind they give c1, c2 and
    // Contact.1, Coincidence.1, each in link order.
    g5r_SpecObject& linked = Joint("linked");
    AddAttribute(linked, "_connectors", KinDocument::Reference(prod, 61));
    AddAttribute(linked, "_constraints", SpecInt(0));
    AddAttribute(linked, "_fixTogether", SpecInt(1));
    KinDocument::Link(linked, prod, c1.objectId);
    KinDocument::Link(linked, mech, k2.objectId);
    KinDocument::Link(linked, mech, block.constraint->objectId);
    KinDocument::Link(linked, prod, c2.objectId);
    KinDocument::Link(linked, mech, k1.objectId);

    const Kit_SmartPtr<Kit_KinJoint> first = Read(direct);
    ASSERT_EQ(first->GetNumConnectors(), 1);
    EXPECT_EQ(Utf8(first->GetConnector(0)->GetName()), "c2");
    ASSERT_EQ(first->GetNumConstraints(), 1);
    EXPECT_EQ(Utf8(first->GetConstraint(0)->GetName()), "Contact.1");
    EXPECT_FALSE(first->GetFixTogether());

    const Kit_SmartPtr<Kit_KinJoint> second = Read(linked);
    ASSERT_EQ(second->GetNumConnectors(), 2);
    EXPECT_EQ(Utf8(second->GetConnector(0)->GetName()), "c1");
    EXPECT_EQ(Utf8(second->GetConnector(1)->GetName()), "c2");
    // The constraint links in order: the fix-together block is a constraint
    // of its own kind, not an assembly constraint.
    ASSERT_EQ(second->GetNumConstraints(), 2);
    EXPECT_EQ(Utf8(second->GetConstraint(0)->GetName()), "Contact.1");
    EXPECT_EQ(Utf8(second->GetConstraint(1)->GetName()), "Coincidence.1");
    // Shared with the first joint.
    EXPECT_EQ(second->GetConstraint(0).get(), first->GetConstraint(0).get());
    EXPECT_EQ(second->GetConnector(1).get(), first->GetConnector(0).get());
    EXPECT_FALSE(second->GetFixTogether());

    // With no constraint attribute and no link to an assembly constraint, the block is read at
    // last.
    g5r_SpecObject& fixed = Joint("fixed");
    AddAttribute(fixed, "_fixTogether", SpecInt(1));
    KinDocument::Link(fixed, mech, block.constraint->objectId);
    const Kit_SmartPtr<Kit_KinJoint> third = Read(fixed);
    ASSERT_TRUE(third->GetFixTogether());
    EXPECT_EQ(Utf8(third->GetFixTogether()->GetName()), "Fix.1");
    EXPECT_EQ(third->GetNumConstraints(), 0);
    // Contact.1, Coincidence.1 and Fix.1: the block counts in the kinematics object although the
    // joint does not list it among its constraints.
    EXPECT_EQ(kinematic->GetNumConstraints(), 3);
}

// With the reference flag a joint gets its values but no parts,
// connectors or constraints.
TEST_F(JointTest, ReferenceFlagReadsValuesOnly)
{
    g5r_SpecObject& base = Instance("Base");
    g5r_SpecObject& c1 = Connector(base, "c1");
    g5r_SpecObject& object = Joint("Prismatic.1");
    AddAttribute(object, "_type", SpecInt(10));
    AddAttributeValues(object, "_localframe1", SpecReals({1, 0, 0, 0, 1, 0, 0, 0, 1, 9, 9, 9}));
    AddAttribute(object, "_parameter2", SpecReal(3.0));
    AddAttribute(object, "_lowerlimit1", SpecReal(-1.0));
    AddAttribute(object, "_part1", ProdRef(base));
    AddAttribute(object, "_connectors", ProdRef(c1));
    AddAttribute(object, "_constraints", MechRef(ConstraintObject("Offset.1")));

    // The references in this object are all good, so whatever stays empty below is due to the flag
    // alone.
    const Kit_SmartPtr<Kit_KinJoint> joint = Read(object, true);
    ASSERT_TRUE(joint);
    EXPECT_EQ(joint->GetType(), 10);
    EXPECT_EQ(joint->GetLocalFrame1().GetOrigin().x, 9.0);
    EXPECT_EQ(joint->GetParameter2(), 3.0);
    EXPECT_EQ(joint->GetLowerLimit1(), -1.0);
    EXPECT_FALSE(joint->GetPart1());
    EXPECT_EQ(joint->GetNumConnectors(), 0);
    EXPECT_EQ(joint->GetNumConstraints(), 0);
    // The referenced objects are not even registered on the side, so the flag stops them from
    // being read, not just from being attached.
    EXPECT_EQ(kinematic->GetNumParts(), 0);
    EXPECT_EQ(kinematic->GetNumConstraints(), 0);
}

// A joint object read again (through another mechanism) is the registered
// joint; a ratio parameter registered by one joint is shared by the next.
TEST_F(JointTest, JointsAndRatioParametersAreShared)
{
    g5r_SpecObject& ratio = Parameter("Ratio", "", 0.5);
    g5r_SpecObject& gear1 = Joint("Gear.1");
    AddAttribute(gear1, "_ratioParm", SpecLink(ratio));
    g5r_SpecObject& gear2 = Joint("Gear.2");
    AddAttribute(gear2, "_ratioParm", SpecLink(ratio));
    AddAttribute(gear2, "_type", SpecInt(1));

    const Kit_SmartPtr<Kit_KinJoint> a = Read(gear1);
    // Three readings take place in this test but only two joints are counted, because this one
    // finds Gear.1 by its object.
    const Kit_SmartPtr<Kit_KinJoint> again = Read(gear1);
    EXPECT_EQ(a.get(), again.get());
    const Kit_SmartPtr<Kit_KinJoint> b = Read(gear2);
    ASSERT_TRUE(a->GetRatioParameter() && b->GetRatioParameter());
    EXPECT_EQ(a->GetRatioParameter().get(), b->GetRatioParameter().get());
    EXPECT_EQ(kinematic->GetNumParameters(), 1);
    EXPECT_EQ(kinematic->GetNumJoints(), 2);
    const Kit_SmartPtr<Kit_KinParameter> parameter = b->GetRatioParameter();
    EXPECT_EQ(parameter->GetValue()->GetValue(), 0.5);
    // The parameter has a single owner, and the joint read last takes it: Gear.2 owns it although
    // Gear.1 registered it and still holds it.
    EXPECT_EQ(parameter->GetOwnerKind(), kitKinOwnerJoint);
    EXPECT_EQ(parameter->GetOwner(), b.get());
}

// A gear joint couples two joints, registered with it. Couplings that come
// back to a joint being read, to the joint itself, or that run deeper than
// the bound are refused and reported.
TEST_F(JointTest, CoupledJointsAreReadAndLoopsRefused)
{
    g5r_SpecObject& revolute = Joint("Revolute.1");
    g5r_SpecObject& prismatic = Joint("Prismatic.1");
    g5r_SpecObject& gear = Joint("Gear.1");
    AddAttribute(gear, "_joint1", SpecLink(revolute));
    AddAttribute(gear, "_joint2", SpecLink(prismatic));
    const Kit_SmartPtr<Kit_KinJoint> coupling = Read(gear);
    ASSERT_TRUE(coupling->GetJoint1() && coupling->GetJoint2());
    EXPECT_EQ(Utf8(coupling->GetJoint1()->GetName()), "Revolute.1");
    EXPECT_EQ(Utf8(coupling->GetJoint2()->GetName()), "Prismatic.1");
    // A single Read of the gear registers three joints: itself and the two it couples.
    EXPECT_EQ(kinematic->GetNumJoints(), 3);
    EXPECT_EQ(Read(revolute).get(), coupling->GetJoint1().get());

    // Reading A follows "_joint1" to B while A is still being read. B's "_joint1" then points back
    // to A and its "_joint2" to B itself, so both are refused and left empty, while B itself is
    // kept.
    g5r_SpecObject& a = Joint("A");
    g5r_SpecObject& b = Joint("B");
    AddAttribute(a, "_joint1", SpecLink(b));
    AddAttribute(b, "_joint1", SpecLink(a));
    AddAttribute(b, "_joint2", SpecLink(b));
    const Kit_SmartPtr<Kit_KinJoint> ja = Read(a);
    ASSERT_TRUE(ja->GetJoint1());
    const Kit_SmartPtr<Kit_KinJoint> jb = ja->GetJoint1();
    EXPECT_EQ(Utf8(jb->GetName()), "B");
    EXPECT_FALSE(jb->GetJoint1());
    EXPECT_FALSE(jb->GetJoint2());
    EXPECT_TRUE(Reported(b, "_joint1 leads back"));
    EXPECT_TRUE(Reported(b, "_joint2 leads back"));
    // Read again from the other end, the registered joints stay as they are.
    EXPECT_EQ(Read(b).get(), jb.get());
    EXPECT_FALSE(jb->GetJoint1());
}

// The chain has no loop, so only the depth bound can end the reading. The joint the test reads
// counts as the first level: with a bound of 4 the chain would have 12 joints, J0 to J3 would be
// registered, and J3 would report its refused "_joint1".
TEST_F(JointTest, CoupledJointChainsAreBounded)
{
    const int length = g5r_kKinCoupledJointDepth + 8;
    std::vector<g5r_SpecObject*> chain;
    // The pointers are kept while more joints are added, so the document must not move its
    // objects.
    for (int i = 0; i < length; ++i) chain.push_back(&Joint("J" + std::to_string(i)));
    for (int i = 0; i + 1 < length; ++i)
        AddAttribute(*chain[i], "_joint1", SpecLink(*chain[i + 1]));

    const Kit_SmartPtr<Kit_KinJoint> head = Read(*chain.front());
    ASSERT_TRUE(head);
    EXPECT_EQ(kinematic->GetNumJoints(), g5r_kKinCoupledJointDepth);
    EXPECT_TRUE(Reported(*chain[g5r_kKinCoupledJointDepth - 1], "deeper than"));
}

// Completing a joint of a parent's mechanism: the joint of the object's name
// gets parts, connectors and constraints; it is not registered again and its
// ratio parameter is not read.
TEST_F(JointTest, CompletingFindsTheMechanismJointByName)
{
    g5r_SpecObject& declared = Joint("Revolute.1");
    AddAttribute(declared, "_type", SpecInt(1));
    AddAttribute(declared, "_part1", ProdRef(Instance("Ghost")));
    // Read with the reference flag, so the joint has its type but not the part "Ghost"; the part
    // found after completion can only come from the completing object.
    const Kit_SmartPtr<Kit_KinJoint> joint = Read(declared, true);
    ASSERT_TRUE(joint);
    Kit_SmartPtr<Kit_KinMechanism> mechanism = Kit_KinMechanism::Create();
    // "Other" goes in first, so a lookup that merely took the mechanism's first joint would fail.
    mechanism->AddJoint(Read(Joint("Other")));
    mechanism->AddJoint(joint);

    g5r_SpecObject& base = Instance("Base");
    g5r_SpecObject& c1 = Connector(base, "c1");
    g5r_SpecObject& completion = Joint("alias is not what counts");
    rivu_test::SetName(completion, "Revolute.1");
    AddAttribute(completion, "_part1", ProdRef(base));
    AddAttribute(completion, "_connectors", ProdRef(c1));
    // Differs from the declared type 1 on purpose: completion leaves the values of the joint
    // alone, so GetType must still return 1.
    AddAttribute(completion, "_type", SpecInt(2));
    AddAttribute(completion, "_ratioParm", SpecLink(Parameter("Ratio", "", 1.0)));

    // Counted after both joints are registered, so an equal count afterwards shows that the
    // completing object added none.
    const int joints = kinematic->GetNumJoints();
    const Kit_SmartPtr<Kit_KinJoint> completed =
        Read(completion, false, g5r_kKinJointComplete, mechanism.get());
    EXPECT_EQ(completed.get(), joint.get());
    ASSERT_TRUE(joint->GetPart1());
    EXPECT_EQ(Utf8(joint->GetPart1()->GetInstanceName()), "Base");
    EXPECT_EQ(joint->GetNumConnectors(), 1);
    EXPECT_EQ(joint->GetType(), 1);
    EXPECT_FALSE(joint->GetRatioParameter());
    EXPECT_EQ(kinematic->GetNumJoints(), joints);

    // No joint of that name, or no mechanism: nothing is completed.
    g5r_SpecObject& stranger = Joint("stranger");
    rivu_test::SetName(stranger, "Slider.9");
    AddAttribute(stranger, "_part1", ProdRef(base));
    // Finding no joint to complete is no failure: Read still expects status 0, the joint comes
    // back null and the name searched for is reported.
    EXPECT_FALSE(Read(stranger, false, g5r_kKinJointComplete, mechanism.get()));
    EXPECT_TRUE(Reported(stranger, "Slider.9"));
    EXPECT_FALSE(Read(completion, false, g5r_kKinJointComplete, nullptr));
    // The temporary mechanism lives until the end of the whole expression, so the raw pointer
    // stays valid during the read.
    EXPECT_FALSE(Read(completion, false, g5r_kKinJointComplete, Kit_KinMechanism::Create().get()));
}

// Calls the reader directly, since the Read helper expects status 0. Status and joint both start
// with the opposite of what is expected, 0 and a real joint, so the reader must write -1 and clear
// the joint itself.
TEST_F(JointTest, RefusesNoObjectAndUnknownModes)
{
    g5r_SpecObject& object = Joint("J");
    struct Case {
        const g5r_SpecObject* object;
        int mode;
    };
    for (const Case c : {Case{nullptr, g5r_kKinJointRead}, Case{&object, 2}, Case{&object, -1}}) {
        int status = 0;
        Kit_SmartPtr<Kit_KinJoint> joint = Kit_KinJoint::Create();
        g5r_kin_read_joint(status, c.object, *kinematic, joint, false, c.mode, nullptr);
        EXPECT_EQ(status, -1);
        EXPECT_FALSE(joint);
    }
    // A refused call registers nothing, even where the object itself was good and only the mode
    // was unknown.
    EXPECT_EQ(kinematic->GetNumJoints(), 0);
}

}  // namespace
