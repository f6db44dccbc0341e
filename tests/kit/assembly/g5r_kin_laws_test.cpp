#include "kit/assembly/g5r_kin_laws.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/assembly/g5r_kin_parts.h"
#include "tests/kit/assembly/kin_mech_fixture.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::AddAttributeValues;
using rivu_test::KinDocument;
using rivu_test::SetLiteralValue;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReal;
using rivu_test::SpecText;

class KinLaws : public rivu_test::KinMechTest {
protected:
    g5r_SpecObject& Formula(const std::string& body)
    {
        g5r_SpecObject& formula = document.Add(kMechType);
        Alias(formula, "Formula.1");
        AddAttribute(formula, "comment", SpecText("drives the crank"));
        AddAttribute(formula, "body", SpecText(body));
        AddAttribute(formula, "param", SpecText("`Mechanism.1\\KINTime`"));
        return formula;
    }

    // A boolean literal whose value word is the law's "active" value.
    g5r_SpecObject& Active(std::int32_t value)
    {
        g5r_SpecObject& active = Mech(rivu_test::kKinMechBoolean, "Activity");
        SetLiteralValue(active, 0, SpecInt(value));
        return active;
    }

    // A law of the mechanisms container, "active" and configured as asked.
    g5r_SpecObject& Law(const std::string& alias, std::int32_t active, bool configured)
    {
        g5r_SpecObject& law = Mech(rivu_test::kKinMechLaw, alias);
        AddAttribute(law, "active", SpecLink(Active(active)));
        if (configured) AddAttribute(law, "_AlgorithmConfiguration", SpecInt(0));
        return law;
    }

    Kit_SmartPtr<Kit_KinLaw> ReadLaw(const g5r_SpecObject& object)
    {
        int status = -5;
        Kit_SmartPtr<Kit_KinLaw> law;
        g5r_kin_read_law(status, &object, prod, *kinematic, law);
        EXPECT_EQ(status, 0);
        return law;
    }

    static std::vector<std::string> InputNames(const Kit_KinLaw& law)
    {
        std::vector<std::string> names;
        for (const Kit_SmartPtr<Kit_KinParameter>& p : law.GetParameters())
            names.push_back(p->GetName().Utf8());
        return names;
    }
};

// A formula's texts are kept as stored, keyed with the document number the
// caller gives.
TEST_F(KinLaws, FormulaKeepsItsTextsUnderTheGivenDocument)
{
    const std::string body = "`Command.1\\Angle` = 360deg * `Mechanism.1\\KINTime` / 1s";
    g5r_SpecObject& object = Formula(body);
    int status = -5;
    Kit_SmartPtr<Kit_KinFormula> formula;
    g5r_kin_read_formula(status, &object, 7, formula);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(formula);
    EXPECT_EQ(formula->GetName().Utf8(), "Formula.1");
    EXPECT_EQ(formula->GetId(), IdOf(object, 7));
    EXPECT_EQ(formula->GetComment().Utf8(), "drives the crank");
    EXPECT_EQ(formula->GetBody().Utf8(), body);
    EXPECT_EQ(formula->GetParameterName().Utf8(), "`Mechanism.1\\KINTime`");

    g5r_kin_read_formula(status, nullptr, 7, formula);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(formula);
}

// A law: its texts and flags, its formula, its inputs and outputs. An input
// registered before is shared and keeps its owner; a new one is owned by
// the law and registered.
TEST_F(KinLaws, LawReadsFormulaInputsOutputsAndFlags)
{
    g5r_SpecObject& time = Parameter("Mechanism.1\\KINTime", "TIME", 0.5);
    g5r_SpecObject& angle = Parameter("Command.1\\Angle", "ANGLE", 30.0);
    g5r_SpecObject& length = Parameter("Command.2\\Length", "LENGTH", 12.0);
    g5r_SpecObject& object = Law("Relation.1", 2, true);
    AddAttribute(object, "comment", SpecText("first law"));
    AddAttribute(object, "synchrone", SpecInt(1));
    AddAttribute(object, "expression", SpecLink(Formula("`Command.1\\Angle` = 2 * x")));
    AddAttribute(object, "paramin", KinDocument::Reference(mech, time.objectId),
                 SpecText("ignored"), KinDocument::Reference(mech, length.objectId));
    AddAttribute(object, "paramout", KinDocument::Reference(mech, angle.objectId));

    // The time parameter was registered by its mechanism first.
    int status = -5;
    Kit_SmartPtr<Kit_KinParameter> registered;
    g5r_kin_read_parameter(status, &time, registered);
    ASSERT_TRUE(registered);
    registered->SetOwnerKind(kitKinOwnerMechanism);
    kinematic->AddParameter(registered);

    const Kit_SmartPtr<Kit_KinLaw> law = ReadLaw(object);
    ASSERT_TRUE(law);
    EXPECT_EQ(law->GetName().Utf8(), "Relation.1");
    EXPECT_EQ(law->GetId(), IdOf(object, prod));
    EXPECT_EQ(law->GetComment().Utf8(), "first law");
    EXPECT_EQ(law->GetSynchrone(), 1);
    EXPECT_EQ(law->GetActive(), 2);
    EXPECT_EQ(law->GetAlgorithmConfiguration(), 1);
    ASSERT_TRUE(law->GetFormula());
    EXPECT_EQ(law->GetFormula()->GetBody().Utf8(), "`Command.1\\Angle` = 2 * x");

    EXPECT_EQ(InputNames(*law),
              (std::vector<std::string>{"Mechanism.1\\KINTime", "Command.2\\Length"}));
    EXPECT_EQ(law->GetParameters()[0].get(), registered.get());
    EXPECT_EQ(registered->GetOwnerKind(), kitKinOwnerMechanism);
    const Kit_SmartPtr<Kit_KinParameter> length1 = law->GetParameters()[1];
    EXPECT_EQ(length1->GetOwnerKind(), kitKinOwnerLaw);
    EXPECT_EQ(length1->GetOwner(), law.get());
    ASSERT_EQ(law->GetOutputParameters().size(), 1u);
    EXPECT_EQ(law->GetOutputParameters()[0]->GetName().Utf8(), "Command.1\\Angle");
    EXPECT_EQ(law->GetNumCurves(), 0);
    EXPECT_EQ(kinematic->GetNumParameters(), 3);
}

// An input that lives in a document not read here becomes a curve named
// after that document's file (with its extension) and carrying the
// referenced object's id; one whose object is missing from a document that
// is there gives nothing and is reported.
TEST_F(KinLaws, InputOfAnotherDocumentBecomesACurve)
{
    g5r_SpecReference elsewhere;
    elsewhere.uuid = Kit_UUID(77, 1, 2, 3);
    elsewhere.objectNumber = 57;
    elsewhere.documentReference =
        document.Store(kMechType).CatalogueNumber("D:\\work\\cams\\Cam_Profile.CATPart");
    g5r_SpecObject& object = Law("Relation.1", 2, true);
    AddAttribute(object, "paramin", g5r_SpecValue::Reference(elsewhere),
                 KinDocument::Reference(mech, 63));

    const Kit_SmartPtr<Kit_KinLaw> law = ReadLaw(object);
    ASSERT_TRUE(law);
    EXPECT_EQ(law->GetParameters().size(), 0u);
    ASSERT_EQ(law->GetNumCurves(), 1);
    EXPECT_EQ(law->GetCurve(0)->GetName().Utf8(), "Cam_Profile.CATPart");
    EXPECT_EQ(law->GetCurve(0)->GetId(), 57);
    EXPECT_EQ(law->GetNumInputParameters(), 1);
    EXPECT_TRUE(Reported(object, "designates no object"));
}

// "paramout" without any value: the law's outputs are the parameters it
// links to, in link order, read as they stand (not registered).
TEST_F(KinLaws, EmptyOutputListTakesTheLinkedParameters)
{
    g5r_SpecObject& first = Parameter("Out.1", "ANGLE", 1.0);
    g5r_SpecObject& joint = Joint("Revolute.1");
    g5r_SpecObject& second = Parameter("Out.2", "ANGLE", 2.0);
    g5r_SpecObject& object = Law("Relation.1", 2, true);
    KinDocument::Link(object, mech, second.objectId);
    KinDocument::Link(object, mech, joint.objectId);
    KinDocument::Link(object, mech, 60);  // not in the stream
    KinDocument::Link(object, mech, first.objectId);
    AddAttributeValues(object, "paramout", {});

    const Kit_SmartPtr<Kit_KinLaw> law = ReadLaw(object);
    ASSERT_TRUE(law);
    const auto outputs = law->GetOutputParameters();
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0]->GetName().Utf8(), "Out.2");
    EXPECT_EQ(outputs[1]->GetName().Utf8(), "Out.1");
    EXPECT_EQ(outputs[0]->GetOwnerKind(), kitKinOwnerNone);
    EXPECT_EQ(kinematic->GetNumParameters(), 0);

    // Without "paramout" at all the links give no output.
    g5r_SpecObject& bare = Law("Relation.2", 2, true);
    KinDocument::Link(bare, mech, first.objectId);
    EXPECT_EQ(ReadLaw(bare)->GetOutputParameters().size(), 0u);
}

// The mechanism takes the laws of the root product's literal sets that are
// configured and active (2); others are read and left, links that are not
// literal sets or laws are passed over, and a law listed twice comes once.
TEST_F(KinLaws, MechanismTakesConfiguredActiveLawsOfTheLiteralSets)
{
    struct Case {
        const char* alias;
        std::int32_t active;
        bool configured;
        bool taken;
    };
    const Case cases[] = {{"Relation.1", 2, true, true},
                          {"Relation.2", 2, false, false},
                          {"Relation.3", 1, true, false},
                          {"Relation.4", 0, true, false},
                          {"Relation.5", 2, true, true}};
    std::vector<g5r_SpecValue> components;
    g5r_SpecObject* first = nullptr;
    for (const Case& c : cases) {
        g5r_SpecObject& law = Law(c.alias, c.active, c.configured);
        if (first == nullptr) first = &law;
        components.push_back(SpecLink(law));
    }
    components.push_back(SpecLink(*first));
    components.push_back(SpecLink(Parameter("NotALaw", "ANGLE", 1.0)));
    components.push_back(SpecReal(2.0));
    g5r_SpecObject& set = Mech(rivu_test::kKinMechLiteralSet, "Relations");
    AddAttributeValues(set, "Components", std::move(components));
    // A set that is not a literal set is not looked into.
    g5r_SpecObject& other = Mech(rivu_test::kKinMechJointList, "NotASet");
    AddAttribute(other, "Components", SpecLink(Law("Relation.6", 2, true)));
    AddAttribute(*root, "_AttrForLiterals", SpecLink(other), SpecInt(3), SpecLink(set));

    const Kit_SmartPtr<Kit_KinMechanism> mechanism = Kit_KinMechanism::Create();
    int status = -5;
    g5r_kin_read_mechanism_laws(status, root, prod, *kinematic, *mechanism);
    EXPECT_EQ(status, 0);
    std::vector<std::string> taken;
    for (int i = 0; i < mechanism->GetNumLaws(); ++i)
        taken.push_back(mechanism->GetLaw(i)->GetName().Utf8());
    std::vector<std::string> expected;
    for (const Case& c : cases)
        if (c.taken) expected.push_back(c.alias);
    EXPECT_EQ(taken, expected);

    g5r_kin_read_mechanism_laws(status, nullptr, prod, *kinematic, *mechanism);
    EXPECT_EQ(status, -1);
}

}  // namespace
