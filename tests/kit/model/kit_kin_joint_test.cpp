// Joints, constraints and fixed parts: the type codes a joint keeps, the
// attribute each setter records, one constraint or connector per id, the
// uses registered and given back, and couplings that would loop.
#include "kit/model/kit_kin_joint.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Constraints, connectors and joints are told apart by id, so tests need objects whose id is set
// before they are added anywhere.
template <class T>
Kit_SmartPtr<T> WithId(int id)
{
    Kit_SmartPtr<T> object = T::Create();
    object->SetId(id);
    return object;
}

// Copies the names into plain strings in their recorded order, so a failed comparison prints
// readable text and the order is checked too.
std::vector<std::string> Attributes(const Kit_tab<Kit_string>& list)
{
    std::vector<std::string> names;
    for (const Kit_string& name : list) names.push_back(name.Utf8());
    return names;
}

TEST(Kit_KinJoint, TypeCodesOutsideTheAcceptedSetBecomeZero)
{
    struct Case {
        int code;
        int stored;
    };
    // The upper row holds codes that are turned into 0, including 3, 9 and 24, which lie next to
    // or between accepted ones. SetType returns the code it stored, not the one it was given.
    const Case cases[] = {{0, 0}, {3, 0}, {9, 0},   {24, 0},  {-1, 0},
                          {1, 1}, {2, 2}, {10, 10}, {17, 17}, {23, 23}};
    for (const Case& c : cases) {
        const Kit_SmartPtr<Kit_KinJoint> joint = Kit_KinJoint::Create();
        EXPECT_EQ(joint->SetType(c.code), c.stored) << c.code;
        EXPECT_EQ(joint->GetType(), c.stored) << c.code;
    }
}

TEST(Kit_KinJoint, EachSetterRecordsItsOwnAttribute)
{
    const Kit_transfo frame;
    const Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
    struct Case {
        const char* expected;  // "" when nothing is recorded
        // Takes the joint as an argument so that every case can run on a new joint.
        std::function<void(Kit_KinJoint&)> set;
    };
    // Name, id, type and the first two local frames leave no mark in the list, while the third and
    // fourth frames do. The recorded names must match exactly, including their mixed case:
    // "_absolutepos1" but "_compoundType".
    const std::vector<Case> cases = {
        {"", [](Kit_KinJoint& j) { j.SetName(Kit_string("Revolute.1")); }},
        {"", [](Kit_KinJoint& j) { j.SetId(4); }},
        {"", [](Kit_KinJoint& j) { j.SetType(2); }},
        {"", [&](Kit_KinJoint& j) { j.SetLocalFrame1(frame); }},
        {"", [&](Kit_KinJoint& j) { j.SetLocalFrame2(frame); }},
        {"_part1", [&](Kit_KinJoint& j) { j.SetPart1(part); }},
        {"_part2", [&](Kit_KinJoint& j) { j.SetPart2(part); }},
        {"_part3", [&](Kit_KinJoint& j) { j.SetPart3(part); }},
        {"_compoundType", [](Kit_KinJoint& j) { j.SetCompoundType(1); }},
        {"_parameter1", [](Kit_KinJoint& j) { j.SetParameter1(1.5); }},
        {"_parameter2", [](Kit_KinJoint& j) { j.SetParameter2(1.5); }},
        {"_fixTogether", [](Kit_KinJoint& j) { j.SetFixTogether(Kit_KinConstraint::Create()); }},
        {"_absolutepos1", [&](Kit_KinJoint& j) { j.SetAbsolutePos1(frame); }},
        {"_absolutepos2", [&](Kit_KinJoint& j) { j.SetAbsolutePos2(frame); }},
        {"_upperlimit1", [](Kit_KinJoint& j) { j.SetUpperLimit1(90.0); }},
        {"_lowerlimit1", [](Kit_KinJoint& j) { j.SetLowerLimit1(-90.0); }},
        {"_upperlimit2", [](Kit_KinJoint& j) { j.SetUpperLimit2(9.0); }},
        {"_lowerlimit2", [](Kit_KinJoint& j) { j.SetLowerLimit2(-9.0); }},
        {"_localframe3", [&](Kit_KinJoint& j) { j.SetLocalFrame3(frame); }},
        {"_localframe4", [&](Kit_KinJoint& j) { j.SetLocalFrame4(frame); }},
        {"_joint1", [](Kit_KinJoint& j) { j.SetJoint1(Kit_KinJoint::Create()); }},
        {"_joint2", [](Kit_KinJoint& j) { j.SetJoint2(Kit_KinJoint::Create()); }},
        {"_ratio", [](Kit_KinJoint& j) { j.SetRatio(0.5); }},
        {"_ratioParm", [](Kit_KinJoint& j) { j.SetRatioParameter(Kit_KinParameter::Create()); }},
        {"_constraints", [](Kit_KinJoint& j) { j.AddConstraint(Kit_KinConstraint::Create()); }},
        {"_connectors", [](Kit_KinJoint& j) { j.AddConnector(Kit_Connector::Create()); }},
    };
    for (const Case& c : cases) {
        // A new joint for each case keeps earlier marks out, so the list must hold exactly the one
        // expected name or be empty.
        const Kit_SmartPtr<Kit_KinJoint> joint = Kit_KinJoint::Create();
        c.set(*joint);
        const std::vector<std::string> expected =
            *c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{};
        EXPECT_EQ(Attributes(joint->GetSetAttributes()), expected) << c.expected;
        // The first local frame is never recorded, even in the case that sets it.
        EXPECT_FALSE(joint->HasAttribute(Kit_string("_localframe1")));
    }
    const Kit_SmartPtr<Kit_KinJoint> joint = Kit_KinJoint::Create();
    joint->SetUpperLimit1(90.0);
    EXPECT_TRUE(joint->HasAttribute(Kit_string("_upperlimit1")));
    EXPECT_FALSE(joint->HasAttribute(Kit_string("_upperlimit2")));
    EXPECT_DOUBLE_EQ(joint->GetUpperLimit1(), 90.0);
}

TEST(Kit_KinJoint, OneConstraintAndConnectorPerIdEachWithOneUse)
{
    const Kit_SmartPtr<Kit_KinJoint> joint = Kit_KinJoint::Create();
    const Kit_SmartPtr<Kit_KinConstraint> constraint = WithId<Kit_KinConstraint>(3);
    // Four calls leave two constraints. The second call repeats the object and the third brings
    // another object with id 3; both are dropped, and the repeat registers no further use. Only id
    // 4 adds a second entry.
    joint->AddConstraint(constraint);
    joint->AddConstraint(constraint);
    joint->AddConstraint(WithId<Kit_KinConstraint>(3));
    joint->AddConstraint(WithId<Kit_KinConstraint>(4));
    EXPECT_EQ(joint->GetNumConstraints(), 2);
    EXPECT_EQ(constraint->GetUseCount(), 1);
    EXPECT_EQ(joint->GetConstraint(0).get(), constraint.get());
    // Valid indices are 0 and 1, and an index outside the range gives a null pointer instead of an
    // error.
    EXPECT_FALSE(joint->GetConstraint(2));
    // The attribute is recorded once, however many constraints are added.
    EXPECT_EQ(Attributes(joint->GetSetAttributes()), std::vector<std::string>{"_constraints"});

    const Kit_SmartPtr<Kit_Connector> connector = Kit_Connector::Create();
    connector->SetId(7);
    joint->AddConnector(connector);
    joint->AddConnector(connector);
    EXPECT_EQ(joint->GetNumConnectors(), 1);
    EXPECT_EQ(connector->GetUseCount(), 1);
    EXPECT_FALSE(joint->GetConnector(-1));

    // Null is refused by an exception for constraints and parts, so callers must check a pointer
    // before they pass it.
    EXPECT_THROW(joint->AddConstraint(Kit_SmartPtr<Kit_KinConstraint>()), Kit_Exception);
    EXPECT_THROW(joint->SetPart1(Kit_SmartPtr<Kit_ConnectorPart>()), Kit_Exception);
}

TEST(Kit_KinJoint, EverySetOfAPartRegistersAUse)
{
    const Kit_SmartPtr<Kit_KinJoint> joint = Kit_KinJoint::Create();
    const Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
    joint->SetPart1(part);
    joint->SetPart1(part);
    // Unlike constraints, a part is not compared with the one already set: setting it twice counts
    // two uses, although the attribute is listed once.
    EXPECT_EQ(part->GetUseCount(), 2);
    EXPECT_EQ(Attributes(joint->GetSetAttributes()), std::vector<std::string>{"_part1"});
    EXPECT_EQ(joint->GetPart1().get(), part.get());
}

TEST(Kit_KinJoint, DestructionGivesBackTheConstraintUses)
{
    const Kit_SmartPtr<Kit_KinConstraint> own = WithId<Kit_KinConstraint>(1);
    const Kit_SmartPtr<Kit_KinConstraint> shared = WithId<Kit_KinConstraint>(2);
    const Kit_SmartPtr<Kit_KinConstraint> fix = WithId<Kit_KinConstraint>(3);
    const Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
    // Holds the shared constraint for longer than the inner joint lives, so one use must remain
    // after that joint is gone.
    const Kit_SmartPtr<Kit_KinJoint> keeper = Kit_KinJoint::Create();
    keeper->AddConstraint(shared);
    {
        const Kit_SmartPtr<Kit_KinJoint> joint = Kit_KinJoint::Create();
        joint->AddConstraint(own);
        joint->AddConstraint(shared);
        // The constraint that fixes the joint together is counted like those in the list, and its
        // use is given back in the same way.
        joint->SetFixTogether(fix);
        joint->SetPart1(part);
        EXPECT_EQ(shared->GetUseCount(), 2);
        EXPECT_EQ(fix->GetUseCount(), 1);
    }
    // The destroyed joint takes back one use from each constraint it held: own goes from 1 to 0,
    // shared from 2 to 1, fix from 1 to 0.
    EXPECT_EQ(own->GetUseCount(), 0);
    EXPECT_EQ(shared->GetUseCount(), 1);
    EXPECT_EQ(fix->GetUseCount(), 0);
    EXPECT_EQ(part->GetUseCount(), 1) << "uses on parts are not given back";
    // Use count and reference count are separate. The uses are back at 0, and the one reference
    // left is the test's own pointer.
    EXPECT_EQ(own->GetRefCount(), 1) << "the joint's references went with it";
}

TEST(Kit_KinJoint, CouplingsThatLoopBackAreRefused)
{
    const Kit_SmartPtr<Kit_KinJoint> a = WithId<Kit_KinJoint>(1);
    const Kit_SmartPtr<Kit_KinJoint> b = WithId<Kit_KinJoint>(2);
    const Kit_SmartPtr<Kit_KinJoint> c = WithId<Kit_KinJoint>(3);
    // A joint coupled to itself is the shortest loop. The refusal leaves nothing behind: no
    // attribute and no use.
    EXPECT_FALSE(a->SetJoint1(a));
    EXPECT_FALSE(a->HasAttribute(Kit_string("_joint1")));
    EXPECT_EQ(a->GetUseCount(), 0);

    EXPECT_TRUE(a->SetJoint1(b));
    EXPECT_TRUE(b->SetJoint2(c));
    // Joint c can now be reached from a directly and through b. The check must look for a way back
    // to the joint being set, not for a joint that is met twice.
    EXPECT_TRUE(a->SetJoint2(c)) << "two paths to one joint are no loop";
    // Both calls would close a loop: a leads to c, and b leads to c. The first must be found
    // through a chain of couplings.
    EXPECT_FALSE(c->SetJoint1(a));
    EXPECT_FALSE(c->SetJoint2(b));
    EXPECT_FALSE(c->GetJoint1());
    // Only accepted couplings count as uses: b is used by a alone, while c is used by b and by a.
    // The refused calls added none.
    EXPECT_EQ(b->GetUseCount(), 1);
    EXPECT_EQ(c->GetUseCount(), 2);
    EXPECT_EQ(a->GetJoint1().get(), b.get());
}

TEST(Kit_KinConstraint, SettersRecordAndConnectorsStayOnePerId)
{
    const Kit_SmartPtr<Kit_KinConstraint> constraint = Kit_KinConstraint::Create();
    EXPECT_EQ(constraint->GetUseCount(), 0);
    EXPECT_EQ(constraint->GetSetAttributes().size(), 0u);
    constraint->SetName(Kit_string("Coincidence.1"));
    constraint->SetId(5);
    constraint->SetModeInteger(2);
    constraint->SetValue(Kit_KinParameter::Create());
    constraint->SetOrientation(Kit_KinParameter::Create());
    constraint->SetReference(Kit_KinParameter::Create());
    constraint->SetPosition(Kit_transfo());
    // Sets the mode a second time: the value changes to 3, but the name keeps its single place at
    // the front of the list.
    constraint->SetModeInteger(3);
    EXPECT_EQ(Attributes(constraint->GetSetAttributes()),
              (std::vector<std::string>{"_modeInteger", "_value", "_orientation", "_reference",
                                        "_position"}));
    EXPECT_EQ(constraint->GetModeInteger(), 3);

    const Kit_SmartPtr<Kit_Connector> first = Kit_Connector::Create();
    first->SetId(1);
    const Kit_SmartPtr<Kit_Connector> twin = Kit_Connector::Create();
    twin->SetId(1);
    const Kit_SmartPtr<Kit_Connector> second = Kit_Connector::Create();
    second->SetId(2);
    constraint->AddConnector(first);
    // A different object with the id of the first one, so it is dropped and gets no use.
    constraint->AddConnector(twin);
    constraint->AddConnector(second);
    ASSERT_EQ(constraint->GetNumConnectors(), 2);
    EXPECT_EQ(twin->GetUseCount(), 0);

    const Kit_SmartPtr<Kit_Connector> resolved = Kit_Connector::Create();
    // With two connectors only index 1 exists. The calls with 2 and -1 are ignored and do not
    // extend the list.
    constraint->SetConnector(1, resolved);
    constraint->SetConnector(2, resolved);
    constraint->SetConnector(-1, resolved);
    EXPECT_EQ(constraint->GetNumConnectors(), 2);
    EXPECT_EQ(constraint->GetConnector(1).get(), resolved.get());
    EXPECT_EQ(resolved->GetUseCount(), 0) << "a replacement changes no use count";
    // The replaced connector keeps the use it got when it was added, so code that swaps connectors
    // must balance the counts itself.
    EXPECT_EQ(second->GetUseCount(), 1);
    EXPECT_FALSE(constraint->GetConnector(2));
}

TEST(Kit_KinConstraint, ReleaseUseHandsThePointerBackWhileStillInUse)
{
    const Kit_SmartPtr<Kit_KinConstraint> constraint = Kit_KinConstraint::Create();
    constraint->AddUse();
    constraint->AddUse();
    // The pointer comes back while uses remain, here 2 - 1 = 1. Once the count reaches 0 the
    // result is null, which tells the caller to drop its own pointer.
    EXPECT_EQ(constraint->ReleaseUse(constraint).get(), constraint.get());
    EXPECT_EQ(constraint->GetUseCount(), 1);
    EXPECT_FALSE(constraint->ReleaseUse(constraint));
    EXPECT_FALSE(constraint->ReleaseUse(constraint));
    // The count is not held at 0: the third release after two adds takes it to -1, so every
    // release needs its own add.
    EXPECT_EQ(constraint->GetUseCount(), -1);
}

TEST(Kit_KinFixPart, DestructionGivesBackItsConstraintUse)
{
    const Kit_SmartPtr<Kit_KinConstraint> constraint = Kit_KinConstraint::Create();
    // This first use stands for another holder. It must survive when the fixed part gives back its
    // own.
    constraint->AddUse();
    const Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
    {
        const Kit_SmartPtr<Kit_KinFixPart> fixed = Kit_KinFixPart::Create();
        fixed->SetConstraint(constraint);
        fixed->SetPart(part);
        EXPECT_EQ(constraint->GetUseCount(), 2);
        EXPECT_EQ(part->GetUseCount(), 1);
        EXPECT_EQ(fixed->GetPart().get(), part.get());
        EXPECT_TRUE(fixed->IsKindOf(10011));
    }
    EXPECT_EQ(constraint->GetUseCount(), 1);
    // As with joints, the use on the part stays after the fixed part is destroyed, while the
    // reference to it is released.
    EXPECT_EQ(part->GetUseCount(), 1);
    EXPECT_EQ(part->GetRefCount(), 1);
}

}  // namespace
