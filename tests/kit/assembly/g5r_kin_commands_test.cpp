#include "kit/assembly/g5r_kin_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/kit/assembly/kin_mech_fixture.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::KinDocument;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReal;
using rivu_test::SpecText;

class KinCommands : public rivu_test::KinMechTest {
protected:
    Kit_SmartPtr<Kit_KinCommand> ReadCommand(const g5r_SpecObject& object)
    {
        int status = -5;
        Kit_SmartPtr<Kit_KinCommand> command;
        g5r_kin_read_command(status, &object, *kinematic, command);
        EXPECT_EQ(status, 0);
        return command;
    }

    Kit_SmartPtr<Kit_KinFixPart> ReadFixed(const g5r_SpecObject& object)
    {
        int status = -5;
        Kit_SmartPtr<Kit_KinFixPart> fixed;
        g5r_kin_read_fixed_part(status, &object, *kinematic, fixed);
        EXPECT_EQ(status, 0);
        return fixed;
    }
};

// A command takes its identity from the mechanisms container, its type
// and value as stored, its parameter (registered, owned by the command) and
// the joint it drives.
TEST_F(KinCommands, CommandReadsTypeValueParameterAndJoint)
{
    g5r_SpecObject& joint = Joint("Revolute.1", 2);
    g5r_SpecObject& angle = Parameter("Command.1\\Angle", "ANGLE", 30.5);
    g5r_SpecObject& object = Mech(rivu_test::kKinMechCommand, "Command.1");
    AddAttribute(object, "_type", SpecInt(3));
    AddAttribute(object, "_value", SpecReal(12.25));
    AddAttribute(object, "_parameter", SpecLink(angle));
    AddAttribute(object, "_joint", SpecLink(joint));

    const Kit_SmartPtr<Kit_KinCommand> command = ReadCommand(object);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->GetName().Utf8(), "Command.1");
    EXPECT_EQ(command->GetId(), IdOf(object, mech));
    EXPECT_EQ(command->GetType(), 3);
    EXPECT_DOUBLE_EQ(command->GetValue(), 12.25);
    const Kit_SmartPtr<Kit_KinParameter> parameter = command->GetParameter();
    ASSERT_TRUE(parameter);
    EXPECT_EQ(parameter->GetName().Utf8(), "Command.1\\Angle");
    ASSERT_TRUE(parameter->GetValue());
    EXPECT_DOUBLE_EQ(parameter->GetValue()->GetValue(), 30.5);
    EXPECT_EQ(parameter->GetOwnerKind(), kitKinOwnerCommand);
    EXPECT_EQ(parameter->GetOwner(), command.get());
    EXPECT_GE(kinematic->FindParameter(parameter), 0);
    ASSERT_TRUE(command->GetJoint());
    EXPECT_EQ(command->GetJoint()->GetName().Utf8(), "Revolute.1");
    EXPECT_EQ(command->GetJoint()->GetType(), 2);
    EXPECT_GE(kinematic->FindJoint(command->GetJoint()), 0);
}

// Values of another kind, links to objects that are not in the stream and
// missing attributes leave the members as created.
TEST_F(KinCommands, IllTypedOrDanglingAttributesLeaveTheCommandUnset)
{
    g5r_SpecObject& joint = Joint("Revolute.1");
    g5r_SpecObject& object = Mech(rivu_test::kKinMechCommand, "Command.1");
    AddAttribute(object, "_type", SpecReal(3.0));
    AddAttribute(object, "_value", SpecInt(4));
    AddAttribute(object, "_parameter", g5r_SpecValue::Link(nullptr));
    AddAttribute(object, "_joint", SpecText("Revolute.1"), SpecLink(joint));

    const Kit_SmartPtr<Kit_KinCommand> command = ReadCommand(object);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->GetType(), 0);
    EXPECT_DOUBLE_EQ(command->GetValue(), 0.0);
    EXPECT_FALSE(command->GetParameter());
    EXPECT_FALSE(command->GetJoint());
    EXPECT_EQ(kinematic->GetNumParameters(), 0);
    EXPECT_EQ(kinematic->GetNumJoints(), 0);

    int status = 5;
    Kit_SmartPtr<Kit_KinCommand> none = Kit_KinCommand::Create();
    g5r_kin_read_command(status, nullptr, *kinematic, none);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(none);
}

// A parameter object read by a second command is the registered one: one
// parameter for both, registered once.
TEST_F(KinCommands, CommandsOfOneParameterObjectShareTheRegisteredParameter)
{
    g5r_SpecObject& angle = Parameter("Angle", "ANGLE", 10.0);
    g5r_SpecObject& first = Mech(rivu_test::kKinMechCommand, "Command.1");
    AddAttribute(first, "_parameter", SpecLink(angle));
    g5r_SpecObject& second = Mech(rivu_test::kKinMechCommand, "Command.2");
    AddAttribute(second, "_parameter", SpecLink(angle));

    const Kit_SmartPtr<Kit_KinCommand> a = ReadCommand(first);
    const Kit_SmartPtr<Kit_KinCommand> b = ReadCommand(second);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(a->GetParameter());
    EXPECT_EQ(a->GetParameter().get(), b->GetParameter().get());
    EXPECT_EQ(kinematic->GetNumParameters(), 1);
    EXPECT_NE(a->GetId(), b->GetId());
    // The same command object read again is a new command of the same id.
    const Kit_SmartPtr<Kit_KinCommand> again = ReadCommand(first);
    EXPECT_NE(again.get(), a.get());
    EXPECT_EQ(again->GetId(), a->GetId());
}

// The fixed part: the first linked constraint and the instance that
// "_fixpart" designates; a later reference replaces an earlier one.
TEST_F(KinCommands, FixedPartTakesTheConstraintAndTheDesignatedInstance)
{
    g5r_SpecObject& base = Instance("Base.1");
    g5r_SpecObject& limb = Instance("Limb_1.1");
    g5r_SpecObject& fix = *Constraint("Fix.1").constraint;
    g5r_SpecObject& object = Mech(rivu_test::kKinMechFix, "FixPart");
    KinDocument::Link(object, prod, limb.objectId);  // a product link: not a constraint
    KinDocument::Link(object, mech, fix.objectId);
    AddAttribute(object, "_fixcst", SpecInt(0));
    AddAttribute(object, "_fixpart", KinDocument::Reference(prod, limb.objectId),
                 KinDocument::Reference(prod, base.objectId));

    const Kit_SmartPtr<Kit_KinFixPart> fixed = ReadFixed(object);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->GetName().Utf8(), "FixPart");
    EXPECT_EQ(fixed->GetId(), IdOf(object, mech));
    ASSERT_TRUE(fixed->GetConstraint());
    EXPECT_EQ(fixed->GetConstraint()->GetName().Utf8(), "Fix.1");
    EXPECT_GE(kinematic->FindConstraint(fixed->GetConstraint()), 0);
    ASSERT_TRUE(fixed->GetPart());
    EXPECT_EQ(fixed->GetPart()->GetInstanceName().Utf8(), "Base.1");
    EXPECT_EQ(kinematic->GetNumParts(), 2);
}

// "_fixpart" designating nothing readable falls back to the first linked
// product instance; without "_fixcst" no constraint is read even when one
// is linked.
TEST_F(KinCommands, FixedPartFallsBackToTheFirstLinkedInstance)
{
    g5r_SpecObject& base = Instance("Base.1");
    g5r_SpecObject& limb = Instance("Limb_1.1");
    g5r_SpecObject& fix = *Constraint("Fix.1").constraint;
    g5r_SpecObject& object = Mech(rivu_test::kKinMechFix, "FixPart");
    KinDocument::Link(object, mech, fix.objectId);
    KinDocument::Link(object, prod, 60);  // not in the stream
    KinDocument::Link(object, prod, limb.objectId);
    KinDocument::Link(object, prod, base.objectId);
    AddAttribute(object, "_fixpart", KinDocument::Reference(prod, 61), SpecInt(base.objectId));

    const Kit_SmartPtr<Kit_KinFixPart> fixed = ReadFixed(object);
    ASSERT_TRUE(fixed);
    EXPECT_FALSE(fixed->GetConstraint());
    ASSERT_TRUE(fixed->GetPart());
    EXPECT_EQ(fixed->GetPart()->GetInstanceName().Utf8(), "Limb_1.1");
    EXPECT_TRUE(Reported(object, "designates no object"));
}

// A fixed part that gives neither a part nor a constraint is handed out
// empty, with status 0, and says so.
TEST_F(KinCommands, FixedPartWithNothingIsHandedOutEmpty)
{
    g5r_SpecObject& object = Mech(rivu_test::kKinMechFix, "FixPart");
    AddAttribute(object, "_fixcst", SpecInt(0));
    AddAttribute(object, "_fixpart", KinDocument::Reference(prod, 61));
    EXPECT_FALSE(ReadFixed(object));
    EXPECT_TRUE(Reported(object, "neither a part nor a constraint"));

    int status = 5;
    Kit_SmartPtr<Kit_KinFixPart> none;
    g5r_kin_read_fixed_part(status, nullptr, *kinematic, none);
    EXPECT_EQ(status, -1);
}

}  // namespace
