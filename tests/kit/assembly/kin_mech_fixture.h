#pragma once
// A product document for the command, law and mechanism readers' tests: a
// mechanisms container and a product container (whose first two objects
// are its document object and the root product), the key table made, the
// mechanisms container noted and a kinematics object to read into, with
// builders of the objects those readers meet.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/assembly/g5r_kin_access.h"
#include "kit/assembly/g5r_product_spec_kinds.h"
#include "kit/model/kit_kinematic.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_object.h"
#include "tests/kit/assembly/kin_test_document.h"
#include "tests/support/spec_objects_builder.h"

namespace rivu_test {

inline constexpr KinCatalogueType kKinMechJoint{"CATSiMuStUpDocument.feat", 28};
inline constexpr KinCatalogueType kKinMechCommand{"CATSiMuStUpDocument.feat", 30};
inline constexpr KinCatalogueType kKinMechJointList{"CATSiMuStUpDocument.feat", 26};
inline constexpr KinCatalogueType kKinMechCommandList{"CATSiMuStUpDocument.feat", 27};
inline constexpr KinCatalogueType kKinMechFix{"CATSiMuStUpDocument.feat", 21};
inline constexpr KinCatalogueType kKinMechLaw{"Literals.feat", 38};
inline constexpr KinCatalogueType kKinMechLiteralSet{"Literals.feat", 43};
inline constexpr KinCatalogueType kKinMechBoolean{"Literals.feat", 44};

class KinMechTest : public ::testing::Test {
protected:
    static constexpr std::int32_t kMechType = 12;
    static constexpr std::int32_t kProdType = 2;

    void SetUp() override
    {
        g5r_kin_key_table_create();
        mech = document.Stream(kMechType);
        prod = document.Stream(kProdType);
        document.Store(kProdType).AddWithId(1);
        root = &document.Add(kProdType, kKinProduct);
        Alias(*root, "Assembly_1");
        document.Select(kMechType);
        ASSERT_EQ(g5r_kin_select_mechanisms_reader(), 0);
        kinematic = Kit_Kinematic::Create();
    }

    static void Alias(g5r_SpecObject& object, const std::string& alias)
    {
        AddAttribute(object, "MMAlias", SpecText(alias));
    }

    g5r_SpecObject& Mech(KinCatalogueType type, const std::string& alias)
    {
        g5r_SpecObject& object = document.Add(kMechType, type);
        Alias(object, alias);
        return object;
    }

    // A parameter of the mechanisms container holding a dimensioned value.
    g5r_SpecObject& Parameter(const std::string& alias, double value,
                              const std::string& magnitude = "ANGLE")
    {
        g5r_SpecObject& parameter = Mech(kKinParameter, alias);
        SetLiteralValue(parameter, 0, SpecMagnitude(magnitude, value));
        return parameter;
    }

    // A joint of the mechanisms container.
    g5r_SpecObject& Joint(const std::string& alias, std::int32_t type = 1)
    {
        g5r_SpecObject& joint = Mech(kKinMechJoint, alias);
        AddAttribute(joint, "_type", SpecInt(type));
        return joint;
    }

    // A product instance of the product container, listed among the
    // product's components so that each instance keys a part of its own.
    g5r_SpecObject& Instance(const std::string& name)
    {
        g5r_SpecObject& instance = document.Add(kProdType, kKinProduct);
        Alias(instance, name);
        AddAttribute(instance, "_InstanceName", SpecText(name));
        SetOwners(instance, {root->objectId});
        g5r_ProductSpecState& state = g5r_product_spec_state();
        if (!state.haveComponentIds) state.componentIds = {root->objectId};
        state.haveComponentIds = true;
        state.componentIds.push_back(instance.objectId);
        return instance;
    }

    // A connector owned by the instance, pointing at a named element.
    g5r_SpecObject& Connector(const g5r_SpecObject& instance, const std::string& alias)
    {
        g5r_SpecObject& connector = document.Add(kProdType, kKinConnector);
        Alias(connector, alias);
        SetOwners(connector, {instance.objectId});
        AddAttribute(connector, "_TechnoLinkAttr", SpecText("Face:(Brp:(Pad.1;2))"));
        return connector;
    }

    // An assembly constraint of the mechanisms container (keyed by itself:
    // no product constraint feature).
    g5r_SpecObject& Constraint(const std::string& alias) { return Mech(kKinConstraint, alias); }

    // A list object ("_joints", "_commands") linking the objects, and the
    // holder's attribute linking the list.
    void List(g5r_SpecObject& holder, const char* listAttribute, KinCatalogueType type,
              const char* valuesAttribute, const std::vector<g5r_SpecObject*>& items)
    {
        g5r_SpecObject& list = document.Add(kMechType, type);
        std::vector<g5r_SpecValue> values;
        for (g5r_SpecObject* item : items) values.push_back(SpecLink(*item));
        AddAttributeValues(list, valuesAttribute, std::move(values));
        AddAttribute(holder, listAttribute, SpecLink(list));
    }

    // The key text an entity's id stands for.
    static std::string Key(int id) { return g5r_kin_key_at(id).Utf8(); }
    std::string MechKey(const g5r_SpecObject& object) const
    {
        return "0_" + std::to_string(mech) + "_" + std::to_string(object.objectId) + "_";
    }

    static bool Reported(const std::string& words)
    {
        for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept()) {
            if (d.message.find(words) != std::string::npos) return true;
        }
        return false;
    }

    KinDocument document{{kMechType, kProdType}};
    std::int32_t mech = -1;
    std::int32_t prod = -1;
    g5r_SpecObject* root = nullptr;
    Kit_SmartPtr<Kit_Kinematic> kinematic;
};

}  // namespace rivu_test
