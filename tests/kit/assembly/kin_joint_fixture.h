#pragma once
// A product document for the constraint and joint readers' tests: a
// mechanisms container (joints, constraints, parameters) and a product
// container (instances, connectors, constraint features, connector
// families), the key table made, the mechanisms container selected, and a
// kinematics object to read into. Builders make each kind of object with
// the late type and the attributes the readers look for.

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

inline constexpr KinCatalogueType kKinJoint{"CATSiMuStUpDocument.feat", 28};
inline constexpr KinCatalogueType kKinConnection{"ProductModel.feat", 13};
inline constexpr KinCatalogueType kKinFamily{"ProductModel.feat", 15};
inline constexpr KinCatalogueType kKinFixTogether{"AsmCst.feat", 22};

class KinJointTest : public ::testing::Test {
protected:
    static constexpr std::int32_t kMechType = 12;
    static constexpr std::int32_t kProdType = 2;

    void SetUp() override
    {
        g5r_kin_key_table_create();
        mech = document.Stream(kMechType);
        prod = document.Stream(kProdType);
        document.Select(kMechType);
        ASSERT_EQ(g5r_kin_select_mechanisms_reader(), 0);
        kinematic = Kit_Kinematic::Create();
    }

    static void Alias(g5r_SpecObject& object, const std::string& alias)
    {
        AddAttribute(object, "MMAlias", SpecText(alias));
    }

    // An object of the mechanisms container.
    g5r_SpecObject& Mech(KinCatalogueType type, const std::string& alias)
    {
        g5r_SpecObject& object = document.Add(kMechType, type);
        Alias(object, alias);
        return object;
    }

    // A product instance of the product container, listed among the
    // product's components (which gives it a part key of its own).
    g5r_SpecObject& Instance(const std::string& name)
    {
        g5r_SpecObject& instance = document.Add(kProdType, kKinProduct);
        Alias(instance, name);
        AddAttribute(instance, "_InstanceName", SpecText(name));
        SetOwners(instance, {1});
        g5r_ProductSpecState& product = g5r_product_spec_state();
        product.haveComponentIds = true;
        product.componentIds.push_back(instance.objectId);
        return instance;
    }

    // A connector owned by the instance, pointing at a named element.
    g5r_SpecObject& Connector(const g5r_SpecObject& instance, const std::string& alias)
    {
        g5r_SpecObject& connector = document.Add(kProdType, kKinConnector);
        Alias(connector, alias);
        SetOwners(connector, {instance.objectId});
        return connector;
    }

    // A parameter of the mechanisms container holding a dimensioned value.
    g5r_SpecObject& Parameter(const std::string& alias, const std::string& magnitude, double value)
    {
        g5r_SpecObject& parameter = Mech(kKinParameter, alias);
        SetLiteralValue(parameter, 0, SpecMagnitude(magnitude, value));
        return parameter;
    }

    // An assembly constraint of the mechanisms container linked to a
    // constraint feature of the product container.
    struct ConstraintObjects {
        g5r_SpecObject* constraint;
        g5r_SpecObject* feature;
    };
    ConstraintObjects Constraint(const std::string& alias, KinCatalogueType type = kKinConstraint)
    {
        g5r_SpecObject& feature = document.Add(kProdType, kKinConnection);
        Alias(feature, alias);
        g5r_SpecObject& constraint = Mech(type, alias + " object");
        KinDocument::Link(constraint, prod, feature.objectId);
        return {&constraint, &feature};
    }

    // A connector family of a constraint feature with these connector
    // objects and, when not empty, a public name.
    g5r_SpecObject& Family(g5r_SpecObject& feature, const std::vector<g5r_SpecObject*>& connectors,
                           const std::string& publicName = "")
    {
        g5r_SpecObject& family = document.Add(kProdType, kKinFamily);
        std::vector<g5r_SpecValue> links;
        for (g5r_SpecObject* connector : connectors) links.push_back(SpecLink(*connector));
        AddAttributeValues(family, "_ToConnectors", std::move(links));
        if (!publicName.empty()) AddAttribute(family, "_ToPublicNames", SpecText(publicName));
        g5r_SpecAttribute* existing = nullptr;
        if (g5r_spec_find_attribute(&feature, "_ToConnectorsFamily", existing) == 1) {
            existing->values.push_back(SpecLink(family));
        } else {
            AddAttribute(feature, "_ToConnectorsFamily", SpecLink(family));
        }
        return family;
    }

    // Reference values to objects of the product (or mechanisms) container.
    g5r_SpecValue ProdRef(const g5r_SpecObject& target) const
    {
        return KinDocument::Reference(prod, target.objectId);
    }
    g5r_SpecValue MechRef(const g5r_SpecObject& target) const
    {
        return KinDocument::Reference(mech, target.objectId);
    }

    // The entity id the key of (object, document) has.
    static int IdOf(const g5r_SpecObject& object, std::int32_t documentNumber)
    {
        return g5r_kin_key_index(g5r_kin_make_entity_key(object.objectId, documentNumber));
    }

    // Whether a kept report is about the object and says the words.
    static bool Reported(const g5r_SpecObject& object, const std::string& words)
    {
        for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept()) {
            if (d.record == object.objectId && d.message.find(words) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    KinDocument document{{kMechType, kProdType}};
    std::int32_t mech = -1;
    std::int32_t prod = -1;
    Kit_SmartPtr<Kit_Kinematic> kinematic;
};

}  // namespace rivu_test
