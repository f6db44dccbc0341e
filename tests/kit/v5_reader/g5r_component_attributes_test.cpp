// Instance attributes and prototype sharing on components built in a
// session: what the structure values put on an instance, when two
// instances are the same, and which earlier prototype a new one shares.
#include "kit/v5_reader/g5r_component_attributes.h"

#include <gtest/gtest.h>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_metadata.h"
#include "tests/kit/v5_reader/v5_session_fixture.h"

namespace {

using v5_reader_test::IntAttribute;

class ComponentAttributesTest : public v5_reader_test::V5SessionTest {
protected:
    void SetUp() override
    {
        V5SessionTest::SetUp();
        document = Kit_MainDoc::Create();
    }
    Kit_SmartPtr<Kit_Component> Prototype(const char* path, std::int32_t uuidWord = 0)
    {
        Kit_SmartPtr<Kit_Component> p =
            document->CreatePrototypeComponent(Kit_string(path), Kit_string("P"), 0);
        if (uuidWord != 0) p->GetInfo()->SetUuid(Kit_UUID(uuidWord, 2, 3, 4));
        return p;
    }
    // An instance of part below parent at x, with the values.
    Kit_SmartPtr<Kit_Component> Place(Kit_Component& parent,
                                      const Kit_SmartPtr<Kit_Component>& part, double x,
                                      const g5r_InstanceValues& values = {})
    {
        Kit_transfo placement;
        placement.SetOrigin(x, 0, 0);
        Kit_SmartPtr<Kit_Component> instance =
            document->CreateInstanceComponent(part, Kit_string("I.1"), placement);
        g5r_set_instance_attributes(*instance, values);
        parent.AddChild(instance);
        return instance;
    }
};

TEST_F(ComponentAttributesTest, InstanceValuesAndColour)
{
    const Kit_SmartPtr<Kit_Component> part = Prototype("/p/a.CATPart");
    const struct {
        const char* name;
        Kit_RGB given;
        Kit_RGB stored;
    } cases[] = {
        {"whole", Kit_RGB(10, 20, 30, 40), Kit_RGB(10, 20, 30, 40)},
        {"red unset keeps all unset but alpha", Kit_RGB(-1, 20, 30, 40), Kit_RGB(-1, -1, -1, 40)},
        {"unset", Kit_RGB(-1, -1, -1, -1), Kit_RGB(-1, -1, -1, -1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_InstanceValues values;
        values.colour = c.given;
        values.blankedStatus = 1;
        values.activation = 0;
        values.properties = {{Kit_string("Revision"), Kit_string("B")}};
        values.partNumber = Kit_string("PN-7");
        values.specId = 12;
        const Kit_SmartPtr<Kit_Component> instance =
            document->CreateInstanceComponent(part, Kit_string("I"), Kit_transfo());
        EXPECT_EQ(g5r_set_instance_attributes(*instance, values), 0);
        const Kit_SmartPtr<Kit_Info> info = instance->GetInfo();
        EXPECT_EQ(info->GetColorId(), kit_color_table_get_id(c.stored));
        EXPECT_EQ(info->GetBlankedStatus(), 1);
        EXPECT_EQ(IntAttribute(*instance, "Activation"), 0);
        EXPECT_EQ(IntAttribute(*instance, "V5IdSpec"), 12);
        EXPECT_EQ(IntAttribute(*instance, "V5Index"), -99);  // -1 is not stored
        ASSERT_EQ(instance->GetNumMetaData(), 1);
        EXPECT_EQ(instance->GetMetaData(0)->GetValue(), Kit_string("B"));
    }
}

TEST_F(ComponentAttributesTest, SameInstanceWithinAMillionth)
{
    const Kit_SmartPtr<Kit_Component> part = Prototype("/p/a.CATPart");
    const Kit_SmartPtr<Kit_Component> a = Prototype("/p/x.CATProduct");
    const Kit_SmartPtr<Kit_Component> b = Prototype("/p/y.CATProduct");
    const Kit_SmartPtr<Kit_Component> ia = Place(*a, part, 5);
    const Kit_SmartPtr<Kit_Component> ib = Place(*b, part, 5 + 5e-7);
    EXPECT_TRUE(g5r_same_instance(*ia, *ib));
    EXPECT_TRUE(g5r_same_children(*a, *b));
    const Kit_SmartPtr<Kit_Component> moved = Place(*b, part, 5 + 2e-6);
    EXPECT_FALSE(g5r_same_instance(*ia, *moved));
    g5r_InstanceValues hidden;
    hidden.blankedStatus = 1;
    EXPECT_FALSE(g5r_same_instance(*ia, *Place(*b, part, 5, hidden)));
    EXPECT_FALSE(g5r_same_children(*a, *b));  // b holds more children now
}

TEST_F(ComponentAttributesTest, SharedPrototypeByUuidOrPath)
{
    g5r_PrototypeCache cache;
    const Kit_SmartPtr<Kit_Component> first = Prototype("C:/parts/Bolt.CATPart", 7);
    const Kit_SmartPtr<Kit_Component> noUuid = Prototype("C:/lib/Nut.CATPart");
    cache.Add(first);
    cache.Add(noUuid);
    const struct {
        const char* name;
        const char* path;
        std::int32_t uuid;
        bool found;
        const Kit_Component* shared;
    } cases[] = {
        {"same UUID, other folder, file name in another case", "D:\\copy\\bolt.catpart", 7, true,
         first.get()},
        {"same UUID, other file name", "D:\\copy\\Screw.CATPart", 7, false, nullptr},
        {"other UUID", "C:/parts/Bolt.CATPart", 8, false, nullptr},
        {"no UUID, same path with other separators", "C:\\lib\\Nut.CATPart", 0, true, noUuid.get()},
        {"no UUID, other path", "C:/lib2/Nut.CATPart", 0, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Kit_SmartPtr<Kit_Component> candidate = Prototype(c.path, c.uuid);
        Kit_SmartPtr<Kit_Component> shared;
        EXPECT_EQ(g5r_find_shared_prototype(*candidate, shared, cache, 0), c.found);
        EXPECT_EQ(shared.get(), c.shared);
    }
    // A V5 component and the flag are never shared: true, nothing found.
    const Kit_SmartPtr<Kit_Component> v5 = Prototype("C:/parts/Bolt.CATPart", 7);
    v5->GetInfo()->SetValue(Kit_string("IsV5Component"), Kit_Val(char(1)));
    Kit_SmartPtr<Kit_Component> shared;
    EXPECT_TRUE(g5r_find_shared_prototype(*v5, shared, cache, 0));
    EXPECT_FALSE(shared);
    EXPECT_TRUE(
        g5r_find_shared_prototype(*Prototype("C:/parts/Bolt.CATPart", 7), shared, cache, 1));
    EXPECT_FALSE(shared);
    // Equal documents whose instances differ are not shared.
    const Kit_SmartPtr<Kit_Component> withChild = Prototype("D:/copy/Bolt.CATPart", 7);
    Place(*withChild, noUuid, 0);
    EXPECT_FALSE(g5r_find_shared_prototype(*withChild, shared, cache, 0));
}

}  // namespace
