// The kinematics container: the process-wide current object, one object per
// id in each list, parts found by key, instance name and file, the
// mechanism that owns an object, and clones that share what they list.
#include "kit/model/kit_kinematic.h"

#include <gtest/gtest.h>

#include "kit/base/kit_exception.h"

namespace {

// The current object is static state, and this test runs without the fixture below. It therefore
// releases first, to start from nothing, and again at the end, to leave nothing for later tests.
TEST(KinematicTest, CurrentObjectLivesFromSetToRelease)
{
    EXPECT_EQ(Kit_Kinematic::Release().code(), 0);  // nothing current: still 0
    EXPECT_TRUE(Kit_Kinematic::GetCurrent().IsNull());
    const Kit_SmartPtr<Kit_Kinematic> made = Kit_Kinematic::Create();
    Kit_Kinematic::SetCurrent(made);
    // SetCurrent shares the object it is given and makes no clone, so later changes through either
    // pointer reach the same container.
    EXPECT_EQ(Kit_Kinematic::GetCurrent().get(), made.get());
    EXPECT_TRUE(made->IsKindOf(Kit_Kinematic::kClassId));
    // The check also accepts the base class id, so a true answer does not mean that the object is
    // exactly of that class; GetType gives the exact one.
    EXPECT_TRUE(made->IsKindOf(Kit_Entity::kClassId));
    EXPECT_FALSE(made->IsKindOf(10003));
    EXPECT_EQ(made->GetType(), 10002);
    EXPECT_EQ(Kit_Kinematic::Release().code(), 0);
    EXPECT_TRUE(Kit_Kinematic::GetCurrent().IsNull());
}

// Id and key are set separately because they do different work: AddPart rejects duplicates by id,
// while FindPart searches by key.
Kit_SmartPtr<Kit_ConnectorPart> Part(int id, int key, const char* file)
{
    Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
    part->SetId(id);
    part->Key() = key;
    part->SetFileName(Kit_string(file));
    return part;
}

Kit_SmartPtr<Kit_Connector> Connector(int id)
{
    Kit_SmartPtr<Kit_Connector> connector = Kit_Connector::Create();
    connector->SetId(id);
    return connector;
}

template <class T>
Kit_SmartPtr<T> WithId(int id)
{
    Kit_SmartPtr<T> object = T::Create();
    object->SetId(id);
    return object;
}

// Leaves nothing current whatever the test did.
class Kit_KinematicContainer : public ::testing::Test {
protected:
    // GoogleTest runs this even after a failed ASSERT in the test body. Release also succeeds when
    // nothing is current, so tests that set no current object can share the fixture.
    void TearDown() override { Kit_Kinematic::Release(); }
};

TEST_F(Kit_KinematicContainer, ReachingAnEmptyCurrentObjectThrows)
{
    ASSERT_FALSE(Kit_Kinematic::GetCurrent());
    try {
        // The arrow on the empty pointer throws before AddPart is entered. FAIL catches a silent
        // return, and the try block is used instead of EXPECT_THROW because the message is checked
        // too.
        Kit_Kinematic::GetCurrent()->AddPart(Part(1, 1, "a"));
        FAIL() << "no exception";
    } catch (const Kit_Exception& e) {
        EXPECT_EQ(e.GetMessage().Utf8(), "NULL Pointer");
    }
    // The file operations look first and do nothing.
    Kit_Kinematic::SetFileIndexOfParts(Kit_string("a"), 3);
    EXPECT_EQ(Kit_Kinematic::GetConnectorsOfFile(Kit_string("a")).size(), 0u);
}

TEST_F(Kit_KinematicContainer, FirstRegisteredObjectOfAnIdStays)
{
    const Kit_SmartPtr<Kit_Kinematic> kin = Kit_Kinematic::Create();
    const Kit_SmartPtr<Kit_ConnectorPart> first = Part(1, 10, "Base.CATPart");
    // The twin shares id 1 but has key 11, so the key lookups below reveal which of the two parts
    // was kept.
    const Kit_SmartPtr<Kit_ConnectorPart> twin = Part(1, 11, "Limb.CATPart");
    first->SetInstanceName(Kit_string("Base.1"));
    kin->AddPart(first);
    kin->AddPart(twin);
    kin->AddPart(first);
    ASSERT_EQ(kin->GetNumParts(), 1);
    // Offering the first part again adds no second use, and the rejected twin gets none at all.
    EXPECT_EQ(first->GetUseCount(), 1);
    EXPECT_EQ(twin->GetUseCount(), 0);
    // Found by key even through an object that was never registered.
    EXPECT_EQ(kin->FindPart(Part(99, 10, "")), 0);
    // The twin's id is registered but its key is not, so the answer is -1. A part can therefore be
    // missing here and still be turned away by AddPart.
    EXPECT_EQ(kin->FindPart(twin), -1);
    EXPECT_EQ(kin->FindPartByKey(10).get(), first.get());
    EXPECT_FALSE(kin->FindPartByKey(11));
    EXPECT_EQ(kin->FindPartByInstanceName(Kit_string("Base.1")).get(), first.get());
    // Instance names are compared with case, so a small b finds nothing.
    EXPECT_FALSE(kin->FindPartByInstanceName(Kit_string("base.1")));
    EXPECT_FALSE(kin->GetPart(1));
    EXPECT_FALSE(kin->GetPart(-1));

    const Kit_SmartPtr<Kit_KinConstraint> constraint = WithId<Kit_KinConstraint>(2);
    const Kit_SmartPtr<Kit_KinJoint> joint = WithId<Kit_KinJoint>(3);
    const Kit_SmartPtr<Kit_KinCommand> command = WithId<Kit_KinCommand>(4);
    const Kit_SmartPtr<Kit_KinMechanism> mechanism = WithId<Kit_KinMechanism>(5);
    const Kit_SmartPtr<Kit_KinParameter> parameter = WithId<Kit_KinParameter>(6);
    // The second round repeats every call on lists that are already filled. Counts and uses must
    // come out as after one round, both for the same object and for another one with its id.
    for (int round = 0; round < 2; ++round) {
        kin->AddConstraint(constraint);
        kin->AddConstraint(WithId<Kit_KinConstraint>(2));
        kin->AddJoint(joint);
        kin->AddJoint(WithId<Kit_KinJoint>(3));
        kin->AddCommand(command);
        kin->AddMechanism(mechanism);
        kin->AddParameter(parameter);
        kin->AddParameter(WithId<Kit_KinParameter>(6));
    }
    EXPECT_EQ(kin->GetNumConstraints(), 1);
    EXPECT_EQ(kin->GetNumJoints(), 1);
    EXPECT_EQ(kin->GetNumCommands(), 1);
    EXPECT_EQ(kin->GetNumMechanisms(), 1);
    EXPECT_EQ(kin->GetNumParameters(), 1);
    EXPECT_EQ(constraint->GetUseCount(), 1);
    EXPECT_EQ(joint->GetUseCount(), 1);
    EXPECT_EQ(command->GetUseCount(), 1);
    EXPECT_EQ(mechanism->GetUseCount(), 1);
    EXPECT_EQ(parameter->GetUseCount(), 0) << "parameters are registered without a use";
    // Parameters are found by id, so a fresh object with id 6 gives position 0. Parts differ in
    // this: they are found by key.
    EXPECT_EQ(kin->FindParameter(WithId<Kit_KinParameter>(6)), 0);
    EXPECT_TRUE(kin->ContainsParameter(parameter));
    EXPECT_EQ(kin->FindJoint(WithId<Kit_KinJoint>(8)), -1);
    EXPECT_EQ(kin->GetJoint(0).get(), joint.get());
    EXPECT_FALSE(kin->GetMechanism(1));
}

TEST_F(Kit_KinematicContainer, ConnectorsOfAFileWhateverItsSeparators)
{
    const Kit_SmartPtr<Kit_Kinematic> kin = Kit_Kinematic::Create();
    // GetConnectorsOfFile and SetFileIndexOfParts are static and work on the current object, so
    // without this call the lookups below would come back empty.
    Kit_Kinematic::SetCurrent(kin);
    const Kit_SmartPtr<Kit_ConnectorPart> slashes = Part(1, 1, "C:/work/Limb_1.CATPart");
    const Kit_SmartPtr<Kit_ConnectorPart> backslashes = Part(2, 2, "C:\\work\\Limb_1.CATPart");
    const Kit_SmartPtr<Kit_ConnectorPart> other = Part(3, 3, "C:/work/Base.CATPart");
    // Connector ids are chosen so that the expected result reads 1 to 4: first the two of this
    // part, then the two of the part with backslashes. The part between them holds connector 5,
    // which must not appear.
    slashes->AddConnector(Connector(1));
    slashes->AddConnector(Connector(2));
    other->AddConnector(Connector(5));
    backslashes->AddConnector(Connector(3));
    backslashes->AddConnector(Connector(4));
    kin->AddPart(slashes);
    kin->AddPart(other);
    kin->AddPart(backslashes);

    // Either spelling has to find both parts, since separators do not count in this comparison.
    // The order is that of registration, whichever spelling is asked for.
    for (const char* name : {"C:\\work\\Limb_1.CATPart", "C:/work/Limb_1.CATPart"}) {
        const Kit_tab<Kit_SmartPtr<Kit_Connector>> found =
            Kit_Kinematic::GetConnectorsOfFile(Kit_string(name));
        ASSERT_EQ(found.size(), 4u) << name;
        for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(found[i]->GetId(), int(i) + 1) << name;
    }
    // Only separators are treated alike; a difference in case still makes it another file.
    EXPECT_EQ(Kit_Kinematic::GetConnectorsOfFile(Kit_string("c:/work/limb_1.catpart")).size(), 0u);

    // The file index goes by the exact name.
    Kit_Kinematic::SetFileIndexOfParts(Kit_string("C:\\work\\Limb_1.CATPart"), 7);
    // This part names the same path with forward slashes, yet it keeps -1. A caller who wants both
    // parts indexed has to pass each spelling.
    EXPECT_EQ(slashes->GetFileIndex(), -1);
    EXPECT_EQ(backslashes->GetFileIndex(), 7);
    EXPECT_EQ(other->GetFileIndex(), -1);
}

TEST_F(Kit_KinematicContainer, MechanismOwningAnObjectIsTheFirstRegistered)
{
    const Kit_SmartPtr<Kit_Kinematic> kin = Kit_Kinematic::Create();
    const Kit_SmartPtr<Kit_KinMechanism> empty = WithId<Kit_KinMechanism>(1);
    const Kit_SmartPtr<Kit_KinMechanism> first = WithId<Kit_KinMechanism>(2);
    const Kit_SmartPtr<Kit_KinMechanism> second = WithId<Kit_KinMechanism>(3);
    const Kit_SmartPtr<Kit_KinJoint> joint = WithId<Kit_KinJoint>(4);
    const Kit_SmartPtr<Kit_KinCommand> command = WithId<Kit_KinCommand>(5);
    const Kit_SmartPtr<Kit_KinSpeedAcceleration> sensor = WithId<Kit_KinSpeedAcceleration>(6);
    // The joint is listed in two mechanisms, so the answer depends on registration order. The
    // command and the sensor are in the second one alone, which makes the search pass over
    // mechanisms without a match.
    first->AddJoint(joint);
    second->AddJoint(joint);
    second->AddCommand(command);
    second->AddSensor(sensor);
    kin->AddMechanism(empty);
    kin->AddMechanism(first);
    kin->AddMechanism(second);
    EXPECT_EQ(kin->FindMechanismOfJoint(joint).get(), first.get());
    // Ownership is decided by id: another joint object with id 4 leads to the same mechanism.
    EXPECT_EQ(kin->FindMechanismOfJoint(WithId<Kit_KinJoint>(4)).get(), first.get());
    EXPECT_EQ(kin->FindMechanismOfCommand(command).get(), second.get());
    EXPECT_EQ(kin->FindMechanismOfSensor(sensor).get(), second.get());
    EXPECT_FALSE(kin->FindMechanismOfJoint(WithId<Kit_KinJoint>(9)));
    // The result is a position counted from zero, not an id: the mechanism with id 3 was
    // registered third and so is at 2.
    EXPECT_EQ(kin->FindMechanism(WithId<Kit_KinMechanism>(3)), 2);
}

TEST_F(Kit_KinematicContainer, ACloneSharesTheObjectsButNotItsLists)
{
    const Kit_SmartPtr<Kit_Kinematic> kin = Kit_Kinematic::Create();
    const Kit_SmartPtr<Kit_KinJoint> joint = WithId<Kit_KinJoint>(1);
    kin->AddJoint(joint);
    kin->SetRootProduct(Kit_KinProduct::Create());
    Kit_SmartPtr<Kit_Kinematic> clone;
    // The copy goes from kin into the argument, which starts empty and holds a new container
    // afterwards.
    kin.CloneFrom(clone);
    ASSERT_TRUE(clone);
    EXPECT_NE(clone.get(), kin.get());
    EXPECT_EQ(clone->GetJoint(0).get(), joint.get());
    EXPECT_EQ(clone->GetRootProduct().get(), kin->GetRootProduct().get());
    // The clone lists the joint as well but registers no use, so the use count cannot be read as
    // the number of containers that list an object.
    EXPECT_EQ(joint->GetUseCount(), 1) << "cloning changes no use count";
    // Additions to the clone must stay there: it now has joints 1 and 2, while the source still
    // has one joint and no part.
    clone->AddJoint(WithId<Kit_KinJoint>(2));
    clone->AddPart(Part(1, 1, "a"));
    EXPECT_EQ(clone->GetNumJoints(), 2);
    EXPECT_EQ(kin->GetNumJoints(), 1);
    EXPECT_EQ(kin->GetNumParts(), 0);
}

TEST_F(Kit_KinematicContainer, ReleaseForgetsTheCurrentObjectOnly)
{
    // Not const, unlike most pointers here, because it is cleared before the test ends.
    Kit_SmartPtr<Kit_Kinematic> kin = Kit_Kinematic::Create();
    const Kit_SmartPtr<Kit_KinJoint> joint = WithId<Kit_KinJoint>(1);
    kin->AddJoint(joint);
    Kit_Kinematic::SetCurrent(kin);
    EXPECT_EQ(Kit_Kinematic::GetCurrent()->GetNumJoints(), 1);
    EXPECT_EQ(Kit_Kinematic::Release().code(), 0);
    EXPECT_FALSE(Kit_Kinematic::GetCurrent());
    EXPECT_EQ(kin->GetNumJoints(), 1) << "the object lives on with its holders";
    // Release has already dropped the static holder, so this lets go of the last pointer and
    // destroys the container.
    kin.Clear();
    // The container's reference to the joint is gone, but the use it registered remains. A use
    // count of 1 therefore does not prove that a container still lists the object.
    EXPECT_EQ(joint->GetRefCount(), 1);
    EXPECT_EQ(joint->GetUseCount(), 1) << "the container gives no use back";
}

}  // namespace
