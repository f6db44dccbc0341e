#pragma once
// The joint readers' test document, for the command, law and mechanism
// readers: the product container's first two objects are its document
// object and the root product (where the laws' literal sets hang), with
// builders of the objects those readers meet besides joints.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/kit/assembly/kin_joint_fixture.h"

namespace rivu_test {

inline constexpr KinCatalogueType kKinMechCommand{"CATSiMuStUpDocument.feat", 30};
inline constexpr KinCatalogueType kKinMechJointList{"CATSiMuStUpDocument.feat", 26};
inline constexpr KinCatalogueType kKinMechCommandList{"CATSiMuStUpDocument.feat", 27};
inline constexpr KinCatalogueType kKinMechFix{"CATSiMuStUpDocument.feat", 21};
inline constexpr KinCatalogueType kKinMechLaw{"Literals.feat", 38};
inline constexpr KinCatalogueType kKinMechLiteralSet{"Literals.feat", 43};
inline constexpr KinCatalogueType kKinMechBoolean{"Literals.feat", 44};

class KinMechTest : public KinJointTest {
protected:
    void SetUp() override
    {
        KinJointTest::SetUp();
        document.Store(kProdType).AddWithId(1);
        root = &document.Add(kProdType, kKinProduct);
        Alias(*root, "Assembly_1");
    }

    // A joint of the mechanisms container.
    g5r_SpecObject& Joint(const std::string& alias, std::int32_t type = 1)
    {
        g5r_SpecObject& joint = Mech(kKinJoint, alias);
        AddAttribute(joint, "_type", SpecInt(type));
        return joint;
    }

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

    g5r_SpecObject* root = nullptr;
};

}  // namespace rivu_test
