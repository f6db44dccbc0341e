// Connectors into parts without readable geometry take the element number
// their decoded pointing leads with.
#include "kit/assembly/g5r_connector_instances.h"

#include <gtest/gtest.h>

#include "kit/model/kit_connector.h"

namespace {

// The name must open with an optional minus and digits directly followed by a blank, and the
// number must fit in 32 bits. Otherwise the call returns -1 and the connector keeps no ids.
TEST(AttachInstance, LeadingNumberBecomesTheElement)
{
    const Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
    struct Case {
        const char* name;
        Kit_StatusValue status;
        int id;  // the one element id when attached
    };
    // The smallest int is written as -2147483647 - 1 because 2147483648 is not an int literal that
    // could be negated.
    const Case cases[] = {
        {"220 Z10G4525.S.9.(E,40,1)", 0, 220},
        {"-7 Face", 0, -7},
        {"2147483647 x", 0, 2147483647},
        {"-2147483648 x", 0, -2147483647 - 1},
        {"2147483648 x", -1, 0},  // beyond 32 bits
        {"99999999999999999999 x", -1, 0},
        {"220", -1, 0},  // no blank after the number
        {"Z10 220", -1, 0},
        {"- 3", -1, 0},
        {" 3", -1, 0},
        {"", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new connector for each case, since one that already has element ids is refused.
        const Kit_SmartPtr<Kit_Connector> connector = Kit_Connector::Create();
        connector->SetPart(part);
        connector->SetElementName(Kit_string(c.name));
        EXPECT_EQ(g5r_product_attach_instance(connector), c.status);
        const Kit_tab<int> ids = connector->GetElementIds();
        if (c.status == 0) {
            ASSERT_EQ(ids.size(), 1);
            EXPECT_EQ(ids[0], c.id);
        } else {
            EXPECT_EQ(ids.size(), 0);
        }
    }
}

// Three refusals: a connector without a part, one that already has ids, and a null handle. The
// name "5 Face" would be accepted otherwise, so the name cannot be the cause.
TEST(AttachInstance, NeedsAPartAndNoIds)
{
    const Kit_SmartPtr<Kit_Connector> loose = Kit_Connector::Create();
    loose->SetElementName(Kit_string("5 Face"));
    EXPECT_EQ(g5r_product_attach_instance(loose), -1);
    EXPECT_EQ(loose->GetElementIds().size(), 0);

    const Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
    const Kit_SmartPtr<Kit_Connector> resolved = Kit_Connector::Create();
    resolved->SetPart(part);
    resolved->SetElementName(Kit_string("5 Face"));
    Kit_tab<int> ids;
    // 900 differs from the leading 5, so overwriting the existing id would be noticed.
    ids.push_back(900);
    resolved->SetElementIds(ids);
    EXPECT_EQ(g5r_product_attach_instance(resolved), -1);
    EXPECT_EQ(resolved->GetElementIds()[0], 900);
    EXPECT_EQ(g5r_product_attach_instance({}), -1);
}

}  // namespace
