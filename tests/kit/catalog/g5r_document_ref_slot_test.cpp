// The catalogue slot a document reference of the link table carries: the
// dictionary tells it once its services are registered.
#include <gtest/gtest.h>

#include "kit/catalog/g5r_catalog_slots.h"
#include "kit/catalog/g5r_catalog_spec_services.h"
#include "kit/v5/g5r_document_ref.h"

namespace {

TEST(DocumentRefSlot, CatalogueNamesTakeTheirSlotOtherNamesNone)
{
    g5r_catalog_register_spec_services();
    struct Case {
        const char* name;
        std::int32_t slot;
    };
    for (const Case& c : {Case{"CATHybridShape.feat", g5r_catalog_slot_CATHybridShape},
                          Case{"E:\\cat\\cathybridshape.feat", g5r_catalog_slot_CATHybridShape},
                          Case{"Part1.CATPart", -1}, Case{"", -1}}) {
        const g5r_DocumentRef reference(c.name, Kit_UUID());
        EXPECT_EQ(reference.catalogIndex, c.slot) << c.name;
        g5r_DocumentRef copy;
        EXPECT_EQ(copy.catalogIndex, -1);
        copy = reference;
        EXPECT_EQ(copy.catalogIndex, c.slot);
    }
}

}  // namespace
