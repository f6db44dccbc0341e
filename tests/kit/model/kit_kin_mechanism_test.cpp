// Mechanisms, commands, laws and the kinematics product tree: defaults, the
// reference text, one joint, command, law or sensor per id, the uses given
// back when a mechanism or command goes, law inputs of both kinds, and a
// product tree that cannot hold itself.
#include "kit/model/kit_kin_mechanism.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Containers in these tests recognise objects by id, so two calls with the same number give two
// separate objects that count as one entry. WithId<Kit_KinJoint>(1) called twice is how a test
// offers a duplicate that is not the same pointer.
template <class T>
Kit_SmartPtr<T> WithId(int id)
{
    Kit_SmartPtr<T> object = T::Create();
    object->SetId(id);
    return object;
}

// The name is a label for telling apart laws that share an id, so a test can see which of two
// objects was kept.
Kit_SmartPtr<Kit_KinLaw> LawNamed(int id, const char* name)
{
    Kit_SmartPtr<Kit_KinLaw> law = WithId<Kit_KinLaw>(id);
    law->SetName(Kit_string(name));
    return law;
}

TEST(Kit_KinMechanism, NewMechanism)
{
    const Kit_SmartPtr<Kit_KinMechanism> mechanism = Kit_KinMechanism::Create();
    // The use count is separate from the reference count: the local smart pointer already holds
    // the mechanism, yet no use is registered.
    EXPECT_EQ(mechanism->GetUseCount(), 0);
    EXPECT_EQ(mechanism->GetId(), 0);
    EXPECT_EQ(mechanism->GetNumJoints(), 0);
    EXPECT_EQ(mechanism->GetNumCommands(), 0);
    EXPECT_EQ(mechanism->GetNumLaws(), 0);
    EXPECT_EQ(mechanism->GetNumSensors(), 0);
    // Index 0 equals the count of an empty list, so the getter has to answer with an empty pointer
    // instead of reading past the end.
    EXPECT_FALSE(mechanism->GetJoint(0));
    EXPECT_FALSE(mechanism->GetSensor(0));
    EXPECT_FALSE(mechanism->GetFixPart());
    EXPECT_FALSE(mechanism->GetTimeParameter());
    EXPECT_TRUE(mechanism->IsKindOf(10005));
}

TEST(Kit_KinMechanism, ReferenceTextLosesItsAngleBrackets)
{
    struct Case {
        const char* given;
        const char* stored;
    };
    // Each angle bracket is replaced by one space, so the length stays the same and nothing is
    // trimmed or merged. In the third row the two brackets after b give two spaces and the final
    // bracket gives a trailing one.
    const Case cases[] = {
        {"<3f2a-01>", " 3f2a-01 "},
        {"3f2a-01", "3f2a-01"},
        {"a<b>>c<", "a b  c "},
        {"", ""},
    };
    for (const Case& c : cases) {
        const Kit_SmartPtr<Kit_KinMechanism> mechanism = Kit_KinMechanism::Create();
        // The argument is kept in a named variable so that the last check can read it again after
        // the call.
        const Kit_string given(c.given);
        mechanism->SetRefUuid(given);
        EXPECT_EQ(mechanism->GetRefUuid().Utf8(), c.stored) << c.given;
        EXPECT_EQ(given.Utf8(), c.given) << "the text given stays as it was";
    }
}

TEST(Kit_KinMechanism, OneJointAndCommandPerIdEachWithOneUse)
{
    const Kit_SmartPtr<Kit_KinMechanism> mechanism = Kit_KinMechanism::Create();
    const Kit_SmartPtr<Kit_KinJoint> joint = WithId<Kit_KinJoint>(1);
    // The same object is offered twice, then another object with the same id. Both repeats are
    // dropped, and a dropped call must not add a use, or the count would no longer match the
    // single entry.
    mechanism->AddJoint(joint);
    mechanism->AddJoint(joint);
    mechanism->AddJoint(WithId<Kit_KinJoint>(1));
    EXPECT_EQ(mechanism->GetNumJoints(), 1);
    EXPECT_EQ(joint->GetUseCount(), 1);

    // Ids 2, 2 and 3 leave two entries. The first object of id 2 keeps its place, so index 0
    // returns it and not the later one.
    const Kit_SmartPtr<Kit_KinCommand> command = WithId<Kit_KinCommand>(2);
    mechanism->AddCommand(command);
    mechanism->AddCommand(WithId<Kit_KinCommand>(2));
    mechanism->AddCommand(WithId<Kit_KinCommand>(3));
    EXPECT_EQ(mechanism->GetNumCommands(), 2);
    EXPECT_EQ(command->GetUseCount(), 1);
    EXPECT_EQ(mechanism->GetCommand(0).get(), command.get());
    EXPECT_FALSE(mechanism->GetCommand(-1));
    // A null joint is refused with an exception, whereas an index out of range just gives an empty
    // pointer.
    EXPECT_THROW(mechanism->AddJoint(Kit_SmartPtr<Kit_KinJoint>()), Kit_Exception);

    const Kit_SmartPtr<Kit_KinSpeedAcceleration> sensor = WithId<Kit_KinSpeedAcceleration>(9);
    mechanism->AddSensor(sensor);
    mechanism->AddSensor(WithId<Kit_KinSpeedAcceleration>(9));
    EXPECT_EQ(mechanism->GetNumSensors(), 1);
    EXPECT_TRUE(mechanism->HasSensor(sensor));
}

TEST(Kit_KinMechanism, LawsStayOnePerIdAndGoByIdKeepingTheOrder)
{
    const Kit_SmartPtr<Kit_KinMechanism> mechanism = Kit_KinMechanism::Create();
    mechanism->AddLaw(LawNamed(1, "first"));
    mechanism->AddLaw(LawNamed(2, "second"));
    // Id 1 is already taken, so this law is dropped and the next one lands at index 2: four calls,
    // three laws.
    mechanism->AddLaw(LawNamed(1, "twin"));
    mechanism->AddLaw(LawNamed(3, "third"));
    // ASSERT ends the test on a wrong count, which keeps the GetLaw calls below from going through
    // an empty pointer.
    ASSERT_EQ(mechanism->GetNumLaws(), 3);
    EXPECT_EQ(mechanism->GetLaw(0)->GetName().Utf8(), "first");

    // Removal matches by id, so a fresh object is enough to take out the stored law. The third law
    // then moves from index 2 to index 1 and leaves no gap.
    mechanism->RemoveLaw(LawNamed(2, "another object, same id"));
    ASSERT_EQ(mechanism->GetNumLaws(), 2);
    EXPECT_EQ(mechanism->GetLaw(0)->GetName().Utf8(), "first");
    EXPECT_EQ(mechanism->GetLaw(1)->GetName().Utf8(), "third");
    mechanism->RemoveLaw(LawNamed(7, "absent"));
    EXPECT_EQ(mechanism->GetNumLaws(), 2);
}

TEST(Kit_KinMechanism, DestructionGivesBackJointAndCommandUses)
{
    // These pointers live outside the inner block, so the counts can still be read once the
    // mechanism is gone.
    const Kit_SmartPtr<Kit_KinJoint> joint = WithId<Kit_KinJoint>(1);
    const Kit_SmartPtr<Kit_KinCommand> lone = WithId<Kit_KinCommand>(2);
    const Kit_SmartPtr<Kit_KinCommand> shared = WithId<Kit_KinCommand>(3);
    // With one use already present, the count is 2 while the mechanism lives and 1 afterwards.
    // This shows that destruction takes back its own use and does not reset the count to zero.
    shared->AddUse();  // as the container does
    const Kit_SmartPtr<Kit_KinParameter> time = Kit_KinParameter::Create();
    {
        const Kit_SmartPtr<Kit_KinMechanism> mechanism = Kit_KinMechanism::Create();
        mechanism->AddJoint(joint);
        mechanism->AddCommand(lone);
        mechanism->AddCommand(shared);
        mechanism->SetTimeParameter(time);
        mechanism->SetFixPart(Kit_KinFixPart::Create());
    }
    // The closing brace dropped the last pointer to the mechanism, so its destructor has run by
    // now.
    EXPECT_EQ(joint->GetUseCount(), 0);
    EXPECT_EQ(lone->GetUseCount(), 0);
    EXPECT_EQ(shared->GetUseCount(), 1);
    EXPECT_EQ(time->GetUseCount(), 1) << "parameter uses are never lowered";
    // A reference count of 1 means that the mechanism also let go of its smart pointers and the
    // local one is the sole holder.
    EXPECT_EQ(joint->GetRefCount(), 1);
    EXPECT_EQ(shared->GetRefCount(), 1);
}

TEST(Kit_KinCommand, DrivesOneJointAndGivesItsUseBack)
{
    const Kit_SmartPtr<Kit_KinJoint> joint = WithId<Kit_KinJoint>(1);
    const Kit_SmartPtr<Kit_KinParameter> parameter = Kit_KinParameter::Create();
    {
        const Kit_SmartPtr<Kit_KinCommand> command = Kit_KinCommand::Create();
        command->SetType(1);
        command->SetValue(45.0);
        command->SetJoint(joint);
        command->SetParameter(parameter);
        parameter->SetOwnerKind(kitKinOwnerCommand);
        // The owner is a plain pointer that keeps nothing alive. The command has to clear it on
        // destruction, or the parameter would be left pointing at freed memory.
        parameter->SetOwner(command.get());
        EXPECT_EQ(joint->GetUseCount(), 1);
        // SetParameter registers no use, while SetTimeParameter on a mechanism does.
        EXPECT_EQ(parameter->GetUseCount(), 0);
        EXPECT_EQ(command->GetJoint().get(), joint.get());
        EXPECT_DOUBLE_EQ(command->GetValue(), 45.0);
        // The refusal must come before the old joint is let go, so that the command still has its
        // joint and the matching use afterwards.
        EXPECT_THROW(command->SetJoint(Kit_SmartPtr<Kit_KinJoint>()), Kit_Exception);
        EXPECT_EQ(command->GetJoint().get(), joint.get());
    }
    EXPECT_EQ(joint->GetUseCount(), 0);
    EXPECT_EQ(parameter->GetOwner(), nullptr);
}

TEST(Kit_KinLaw, InputsOfBothKindsKeepTheirOrderAndRepeats)
{
    const Kit_SmartPtr<Kit_KinLaw> law = Kit_KinLaw::Create();
    const Kit_SmartPtr<Kit_KinParameter> time = WithId<Kit_KinParameter>(1);
    const Kit_SmartPtr<Kit_KinCurve> curve = Kit_KinCurve::Create();
    // Parameters and curves go into one input list in call order: time, curve, time. The null is
    // skipped, so the count is 3 and the curve sits at index 1.
    law->AddParameter(time);
    law->AddCurve(curve);
    law->AddParameter(time);
    law->AddParameter(Kit_SmartPtr<Kit_KinParameter>());
    ASSERT_EQ(law->GetNumInputParameters(), 3);
    EXPECT_EQ(law->GetInputParameter(1).get(), curve.get());
    EXPECT_FALSE(law->GetInputParameter(3)) << "index equal to the count";
    EXPECT_FALSE(law->GetInputParameter(-1));
    // The lists by kind leave out the other kind and so have their own numbering: the parameter at
    // index 1 here is input 2, and the curve at index 0 is input 1.
    ASSERT_EQ(law->GetParameters().size(), 2u);
    EXPECT_EQ(law->GetParameters()[1].get(), time.get());
    EXPECT_EQ(law->GetNumCurves(), 1);
    EXPECT_EQ(law->GetCurve(0).get(), curve.get());
    EXPECT_FALSE(law->GetCurve(1));

    const Kit_SmartPtr<Kit_KinParameter> out = WithId<Kit_KinParameter>(2);
    law->AddOutputParameter(out);
    law->AddOutputParameter(out);
    EXPECT_EQ(law->GetOutputParameters().size(), 2u);
    // The active state is an integer, so 2 comes back as 2 and is not folded to true or 1.
    law->SetActive(2);
    law->SetAlgorithmConfiguration(1);
    EXPECT_EQ(law->GetActive(), 2);
    EXPECT_EQ(law->GetAlgorithmConfiguration(), 1);
}

TEST(Kit_KinProduct, TreeOfPartsAndSubProductsThatCannotHoldItself)
{
    const Kit_SmartPtr<Kit_KinProduct> root = Kit_KinProduct::Create();
    EXPECT_EQ(root->GetId(), -1);
    EXPECT_EQ(root->GetKey(), -1);
    // GetIdRef and InstanceName return writable references. Writing 4 through the first also
    // changes what GetKey reports, so id and key cannot be set apart this way.
    root->GetIdRef() = 4;
    root->InstanceName() = Kit_string("Assembly_1");
    EXPECT_EQ(root->GetKey(), 4);
    EXPECT_EQ(root->GetInstanceName().Utf8(), "Assembly_1");

    const Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
    root->AddPart(part);
    root->AddPart(part);
    // The null part is ignored, which leaves two entries, both the same object. Listing a part
    // here registers no use.
    root->AddPart(Kit_SmartPtr<Kit_ConnectorPart>());
    EXPECT_EQ(root->GetNumParts(), 2) << "no duplicate check";
    EXPECT_EQ(part->GetUseCount(), 0);

    const Kit_SmartPtr<Kit_KinProduct> limb = Kit_KinProduct::Create();
    const Kit_SmartPtr<Kit_KinProduct> leaf = Kit_KinProduct::Create();
    EXPECT_TRUE(root->AddSubProduct(limb));
    EXPECT_TRUE(limb->AddSubProduct(leaf));
    // The leaf now hangs under both the root and the limb. That is allowed because no path leads
    // from the leaf back up to the root.
    EXPECT_TRUE(root->AddSubProduct(leaf)) << "shared, not looping";
    EXPECT_FALSE(root->AddSubProduct(root));
    // The root already reaches the leaf, directly and through the limb. Putting the root under the
    // leaf would close a loop, and a walk down the tree would not end.
    EXPECT_FALSE(leaf->AddSubProduct(root));
    EXPECT_FALSE(leaf->AddSubProduct(Kit_SmartPtr<Kit_KinProduct>()));
    EXPECT_EQ(leaf->GetNumSubProducts(), 0);
    EXPECT_EQ(root->GetNumSubProducts(), 2);
    EXPECT_EQ(root->GetSubProduct(0).get(), limb.get());
    EXPECT_FALSE(root->GetSubProduct(2));
}

}  // namespace
