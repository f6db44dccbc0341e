/*
 * Drives g5r_asm_read_constraint over spec objects built with the KinJointTest fixture. Each test
 * makes a constraint object, usually linked to a constraint feature in the product container,
 * hangs attributes on the object and connector families on the feature, and then reads it. The
 * checks look at the status, the constraint handed back and the kinematic that registers it. That
 * kinematic lives for the whole test, so its counts add up over successive readings, and
 * attributes must be in place before the first reading of a feature because later ones return the
 * constraint already registered.
 */
#include "kit/assembly/g5r_asm_constraints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/model/kit_kinematic.h"
#include "tests/kit/assembly/kin_joint_fixture.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::AddAttributeValues;
using rivu_test::KinCatalogueType;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReal;
using rivu_test::SpecReals;
using rivu_test::SpecText;

using ConstraintTest = rivu_test::KinJointTest;

std::string Utf8(const Kit_string& text) { return text.Utf8(); }

// Every kind of constraint reads the members its object carries, takes its
// identity from the product's constraint feature and is registered.
TEST_F(ConstraintTest, EachKindReadsTheMembersItsObjectCarries)
{
    // One row both builds the object and states what must be read: a null magnitude, a false flag
    // or a mode of -1 means the attribute is not added, and the matching member must then stay
    // unset.
    struct Row {
        const char* kind;
        KinCatalogueType type;
        const char* magnitude;  // of the value parameter; null for none
        double value;
        bool orientation;
        bool reference;
        int mode;  // -1: no "mode_integer"
        bool position;
    };
    const Row rows[] = {
        {"offset", rivu_test::kKinConstraint, "LENGTH", 12.5, true, false, 3, true},
        {"angle", rivu_test::kKinConstraint, "ANGLE", 30.0, true, true, -1, false},
        {"coincidence", rivu_test::kKinConstraint, nullptr, 0.0, true, false, 1, false},
        {"contact", rivu_test::kKinConstraint, nullptr, 0.0, false, false, -1, false},
        {"fix together", rivu_test::kKinFixTogether, nullptr, 0.0, false, false, -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        const auto objects = Constraint(row.kind, row.type);
        g5r_SpecObject& object = *objects.constraint;
        // The magnitude given to the parameter here comes back as the name of the value read, so
        // "LENGTH" and 12.5 must both survive the reading.
        if (row.magnitude != nullptr) {
            AddAttribute(object, "values", SpecLink(Parameter("value", row.magnitude, row.value)));
        }
        if (row.orientation) {
            AddAttribute(object, "CstAttr_Orientation", SpecLink(Parameter("sense", "", 1.0)));
        }
        if (row.reference) {
            AddAttribute(object, "CstAttr_Reference", SpecLink(Parameter("ref", "", 2.0)));
        }
        // The attribute's own value is a text and the integer follows among its extra values. The
        // reader takes the mode from there, so the first row yields 3.
        if (row.mode >= 0) {
            g5r_SpecAttribute& mode = AddAttribute(object, "mode_integer", SpecText("Mode"));
            mode.extraValues.push_back(SpecInt(row.mode));
        }
        // Twelve reals: X axis (0,1,0), Y axis (-1,0,0), Z axis (0,0,1), then the origin
        // (10,20,30). This quarter turn about Z would show swapped rows and columns, which an
        // identity matrix would hide.
        if (row.position) {
            AddAttributeValues(object, "position",
                               SpecReals({0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30}));
        }

        // Starting from -1 makes the 0 below proof that the reader set the status.
        int status = -1;
        Kit_SmartPtr<Kit_KinConstraint> constraint;
        g5r_asm_read_constraint(status, &object, *kinematic, constraint);
        ASSERT_EQ(status, 0);
        ASSERT_TRUE(constraint);
        // The id comes from the feature and its product stream, not from the constraint object
        // that was passed in.
        EXPECT_EQ(constraint->GetId(), IdOf(*objects.feature, prod));
        EXPECT_EQ(Utf8(constraint->GetName()), row.kind);
        EXPECT_GE(kinematic->FindConstraint(constraint), 0);

        // Fatal on a mismatch, because the lines below dereference the value.
        ASSERT_EQ(static_cast<bool>(constraint->GetValue()), row.magnitude != nullptr);
        if (row.magnitude != nullptr) {
            EXPECT_EQ(Utf8(constraint->GetValue()->GetValue()->GetName()), row.magnitude);
            EXPECT_EQ(constraint->GetValue()->GetValue()->GetValue(), row.value);
        }
        EXPECT_EQ(static_cast<bool>(constraint->GetOrientation()), row.orientation);
        EXPECT_EQ(static_cast<bool>(constraint->GetReference()), row.reference);
        // An unset mode also reads as 0, so only HasAttribute tells it from a stored 0; the same
        // goes for a position that was never set.
        EXPECT_EQ(constraint->HasAttribute(Kit_string("_modeInteger")), row.mode >= 0);
        EXPECT_EQ(constraint->GetModeInteger(), row.mode >= 0 ? row.mode : 0);
        EXPECT_EQ(constraint->HasAttribute(Kit_string("_position")), row.position);
        if (row.position) {
            const Kit_transfo placement = constraint->GetPosition();
            EXPECT_EQ(placement.GetX().y, 1.0);
            EXPECT_EQ(placement.GetY().x, -1.0);
            EXPECT_EQ(placement.GetOrigin().x, 10.0);
            EXPECT_EQ(placement.GetOrigin().z, 30.0);
        }
        // The features of these rows carry no families, so no connector can be attached.
        EXPECT_EQ(constraint->GetNumConnectors(), 0);
    }
    // Each row has a feature of its own, so the five readings register five constraints in the
    // shared kinematic.
    EXPECT_EQ(kinematic->GetNumConstraints(), 5);
}

// Attributes of another kind than the reader takes leave the members
// unset; the reading still succeeds.
TEST_F(ConstraintTest, IllTypedAttributesLeaveMembersUnset)
{
    // Every attribute is present but malformed: the value is a bare real and the orientation a
    // text where links are expected, the mode has an integer as its own value in spite of the 5
    // behind it, and the position has 11 reals, one short of twelve.
    const auto objects = Constraint("odd");
    g5r_SpecObject& object = *objects.constraint;
    AddAttribute(object, "values", SpecReal(4.0));
    AddAttribute(object, "CstAttr_Orientation", SpecText("same"));
    g5r_SpecAttribute& mode = AddAttribute(object, "mode_integer", SpecInt(2));
    mode.extraValues.push_back(SpecInt(5));
    AddAttributeValues(object, "position", SpecReals({1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 5}));

    // The opposite halves of the same rules: the mode has its text but no integer after it, and
    // the position has all twelve numbers, but as integers instead of reals.
    const auto bare = Constraint("text without its integer");
    AddAttribute(*bare.constraint, "mode_integer", SpecText("Mode"));
    std::vector<g5r_SpecValue> integers;
    for (const int v : {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 5, 5}) integers.push_back(SpecInt(v));
    AddAttributeValues(*bare.constraint, "position", std::move(integers));

    for (g5r_SpecObject* constraintObject : {objects.constraint, bare.constraint}) {
        int status = -1;
        Kit_SmartPtr<Kit_KinConstraint> constraint;
        g5r_asm_read_constraint(status, constraintObject, *kinematic, constraint);
        EXPECT_EQ(status, 0);
        ASSERT_TRUE(constraint);
        EXPECT_FALSE(constraint->GetValue());
        EXPECT_FALSE(constraint->GetOrientation());
        EXPECT_EQ(constraint->GetSetAttributes().size(), 0u);
        // Both positions hold identity axes with 5s in the origin, so a partly applied one would
        // show up as a translation here.
        EXPECT_TRUE(constraint->GetPosition().IsIdentity());
    }

    // Status starts at 0 and the handle starts filled, so the checks prove that a null object both
    // reports -1 and clears the handle.
    int status = 0;
    Kit_SmartPtr<Kit_KinConstraint> none = Kit_KinConstraint::Create();
    g5r_asm_read_constraint(status, nullptr, *kinematic, none);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(none);
}

// One constraint per constraint feature: reading its object again, or
// another object of the same feature, hands out the registered one.
// Objects without a feature are keyed by themselves, never by the default
// id another entity holds.
TEST_F(ConstraintTest, ConstraintsAreSharedPerFeatureAndFeaturelessOnesStayApart)
{
    const auto objects = Constraint("Offset.1");
    // The twin links to the same feature as the first object. Its value parameter acts as a
    // marker: if the twin were read into the shared constraint, GetValue would no longer be empty.
    g5r_SpecObject& twin = Mech(rivu_test::kKinConstraint, "twin");
    rivu_test::KinDocument::Link(twin, prod, objects.feature->objectId);
    AddAttribute(twin, "values", SpecLink(Parameter("never read", "LENGTH", 9.0)));

    int status = -1;
    Kit_SmartPtr<Kit_KinConstraint> first, again, fromTwin;
    g5r_asm_read_constraint(status, objects.constraint, *kinematic, first);
    g5r_asm_read_constraint(status, objects.constraint, *kinematic, again);
    g5r_asm_read_constraint(status, &twin, *kinematic, fromTwin);
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(first.get(), fromTwin.get());
    EXPECT_FALSE(first->GetValue());
    EXPECT_EQ(kinematic->GetNumConstraints(), 1);

    // Two ways to have no feature: no link at all, and a link whose target does not exist. Each
    // object then supplies its own id, from its own stream, and its own name.
    g5r_SpecObject& loose1 = Mech(rivu_test::kKinConstraint, "loose 1");
    g5r_SpecObject& loose2 = Mech(rivu_test::kKinConstraint, "loose 2");
    rivu_test::KinDocument::Link(loose2, prod, 60);  // designates nothing
    Kit_SmartPtr<Kit_KinConstraint> a, b;
    g5r_asm_read_constraint(status, &loose1, *kinematic, a);
    g5r_asm_read_constraint(status, &loose2, *kinematic, b);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), first.get());
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->GetId(), IdOf(loose1, mech));
    EXPECT_EQ(Utf8(b->GetName()), "loose 2");
    // One shared by the feature's two objects plus the two loose ones.
    EXPECT_EQ(kinematic->GetNumConstraints(), 3);
}

// Connector families give connector objects and public names. A public name
// of an instance not read yet holds a placeholder; one of a known instance
// without that publication attaches nothing; a name that designates a
// connector already attached adds nothing more.
TEST_F(ConstraintTest, FamiliesAttachConnectorObjectsAndPublicNames)
{
    g5r_SpecObject& inst1 = Instance("Inst1");
    g5r_SpecObject& shaft = Connector(inst1, "shaft");
    AddAttribute(shaft, "_TechnoLinkAttr", SpecText("Inst1/!Axis"));
    // A connector pointing at nothing of its own: its path names the
    // instance's first publication.
    g5r_SpecObject& published = Connector(inst1, "published");
    rivu_test::SetOwners(published, {1, inst1.objectId});
    g5r_SpecObject& publication = document.Add(kProdType);
    rivu_test::SetName(publication, "Pub1");
    AddAttribute(inst1, "_PubConnectors", SpecLink(publication));

    // The families give 2 + 0 + 1 connectors: shaft and a placeholder for Inst2, nothing for the
    // missing name, then published, which Inst1!Pub1 finds again. The order matters: shaft belongs
    // to Inst1, so that instance is known when the second family names it.
    const auto objects = Constraint("Coincidence.1");
    Family(*objects.feature, {&shaft}, "Inst2!Hole");
    const g5r_SpecObject& missingFamily = Family(*objects.feature, {}, "Inst1!Missing");
    const g5r_SpecObject& again = Family(*objects.feature, {&published}, "Inst1!Pub1");
    AddAttribute(*objects.feature, "_ToConnectorsFamily", SpecInt(3));  // not a link: passed over

    int status = -1;
    Kit_SmartPtr<Kit_KinConstraint> constraint;
    g5r_asm_read_constraint(status, objects.constraint, *kinematic, constraint);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(constraint->GetNumConnectors(), 3);

    const Kit_SmartPtr<Kit_Connector> first = constraint->GetConnector(0);
    EXPECT_EQ(Utf8(first->GetName()), "shaft");
    ASSERT_TRUE(first->GetPart());
    EXPECT_EQ(Utf8(first->GetPart()->GetInstanceName()), "Inst1");

    const Kit_SmartPtr<Kit_Connector> placeholder = constraint->GetConnector(1);
    EXPECT_FALSE(placeholder->GetPart());
    EXPECT_EQ(Utf8(placeholder->GetPublicationPath()), "Inst2!Hole");
    EXPECT_EQ(placeholder->GetId(), 0);  // its family's position

    const Kit_SmartPtr<Kit_Connector> third = constraint->GetConnector(2);
    EXPECT_EQ(Utf8(third->GetName()), "published");
    EXPECT_EQ(Utf8(third->GetPublicationPath()), "Inst1!Pub1");
    // A public name that cannot be attached is reported against its family, while the constraint
    // itself still reads with status 0.
    EXPECT_TRUE(Reported(missingFamily, "Inst1!Missing"));
    // The name found the connector attached just before.
    EXPECT_FALSE(Reported(again, "Inst1!Pub1"));
}

// Without a constraint feature there are no families to read.
TEST_F(ConstraintTest, ConstraintWithoutFeatureGetsNoConnectors)
{
    g5r_SpecObject& inst = Instance("Inst1");
    g5r_SpecObject& connector = Connector(inst, "c");
    g5r_SpecObject& loose = Mech(rivu_test::kKinConstraint, "loose");
    // A link to a connector is no constraint feature.
    rivu_test::KinDocument::Link(loose, prod, connector.objectId);

    int status = -1;
    Kit_SmartPtr<Kit_KinConstraint> constraint;
    g5r_asm_read_constraint(status, &loose, *kinematic, constraint);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(constraint);
    EXPECT_EQ(constraint->GetNumConnectors(), 0);
    // The linked connector was not followed either, otherwise its instance Inst1 would have been
    // registered as a part.
    EXPECT_EQ(kinematic->GetNumParts(), 0);
}

}  // namespace
