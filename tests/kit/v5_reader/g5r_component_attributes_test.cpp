// Instance attributes and prototype sharing on components built in a
// session: what the structure values put on an instance, when two
// instances are the same, and which earlier prototype a new one shares.
#include "kit/v5_reader/g5r_component_attributes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_metadata.h"
#include "kit/properties/g5r_extensions.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/kit/v5_reader/v5_session_fixture.h"
#include "tests/support/extension_stream_writer.h"
#include "tests/support/v5_part_writer.h"

namespace {

using v5_reader_test::IntAttribute;

// Fixture that gives each test an empty document and two helpers to fill it. Prototype makes parts
// and products that differ by path and UUID, and Place puts an instance of one below another with
// its values already set, so tests can compare instances, children and whole prototypes.
class ComponentAttributesTest : public v5_reader_test::V5SessionTest {
protected:
    void SetUp() override
    {
        V5SessionTest::SetUp();
        // Both helpers create their components through this document, so it has to exist before
        // either is called.
        document = Kit_MainDoc::Create();
    }
    Kit_SmartPtr<Kit_Component> Prototype(const char* path, std::int32_t uuidWord = 0)
    {
        Kit_SmartPtr<Kit_Component> p =
            document->CreatePrototypeComponent(Kit_string(path), Kit_string("P"), 0);
        // The last three words are fixed, so two prototypes share a UUID exactly when their
        // uuidWord is equal. Zero leaves the UUID unset, which is how the tests make a prototype
        // that can be matched by path alone.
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
        // Each placed instance gets the same name, so a difference that a test finds comes from
        // the part, the place or the values.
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
        // The index is left at its default here, which is what the V5Index check below relies on.
        g5r_InstanceValues values;
        values.colour = c.given;
        values.blankedStatus = 1;
        values.activation = 0;
        values.properties = {{Kit_string("Revision"), Kit_string("B")}};
        values.partNumber = Kit_string("PN-7");
        values.specId = 12;
        // Made directly and not with Place, because the status of g5r_set_instance_attributes is
        // checked here and no parent is needed.
        const Kit_SmartPtr<Kit_Component> instance =
            document->CreateInstanceComponent(part, Kit_string("I"), Kit_transfo());
        EXPECT_EQ(g5r_set_instance_attributes(*instance, values), 0);
        const Kit_SmartPtr<Kit_Info> info = instance->GetInfo();
        // The info holds a colour table id, not the components, so the expected colour is turned
        // into its id as well. In the second case red is -1, so green 20 and blue 30 are dropped
        // and the id is that of (-1, -1, -1, 40).
        EXPECT_EQ(info->GetColorId(), kit_color_table_get_id(c.stored));
        EXPECT_EQ(info->GetBlankedStatus(), 1);
        EXPECT_EQ(IntAttribute(*instance, "Activation"), 0);
        EXPECT_EQ(IntAttribute(*instance, "V5IdSpec"), 12);
        EXPECT_EQ(IntAttribute(*instance, "V5Index"), -99);  // -1 is not stored
        // The one entry is the Revision property; the part number PN-7 adds no metadata of its
        // own.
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
    // The offset of 5e-7 is below the limit of 1e-6, while the 2e-6 used further down is above it.
    const Kit_SmartPtr<Kit_Component> ib = Place(*b, part, 5 + 5e-7);
    EXPECT_TRUE(g5r_same_instance(*ia, *ib));
    // This has to come before the next Place calls: here a and b hold one child each, and later
    // calls add more to b.
    EXPECT_TRUE(g5r_same_children(*a, *b));
    const Kit_SmartPtr<Kit_Component> moved = Place(*b, part, 5 + 2e-6);
    EXPECT_FALSE(g5r_same_instance(*ia, *moved));
    g5r_InstanceValues hidden;
    hidden.blankedStatus = 1;
    // Placed at exactly 5 like ia, so the blanked status is the only thing that differs. It also
    // becomes the third child of b, against one in a.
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
    // With a UUID on the candidate, both the UUID and the file name must match: the folder and
    // letter case do not count, and an equal path does not make up for UUID 8 against 7. Without
    // one, the whole path is compared, with either kind of separator.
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
        // Candidates are not added to the cache by the test, so each case is compared with the
        // same two entries.
        const Kit_SmartPtr<Kit_Component> candidate = Prototype(c.path, c.uuid);
        Kit_SmartPtr<Kit_Component> shared;
        EXPECT_EQ(g5r_find_shared_prototype(*candidate, shared, cache, 0), c.found);
        // Compares addresses: the result must be the cached component itself, not an equal one.
        EXPECT_EQ(shared.get(), c.shared);
    }
    // A V5 component and the flag are never shared: true, nothing found.
    const Kit_SmartPtr<Kit_Component> v5 = Prototype("C:/parts/Bolt.CATPart", 7);
    // Path and UUID equal those of first, so this value alone keeps it from being found. True with
    // an empty pointer means that a caller has to look at shared as well as at the result.
    v5->GetInfo()->SetValue(Kit_string("IsV5Component"), Kit_Val(char(1)));
    Kit_SmartPtr<Kit_Component> shared;
    EXPECT_TRUE(g5r_find_shared_prototype(*v5, shared, cache, 0));
    EXPECT_FALSE(shared);
    // The same path and UUID again, without the V5 value; the last argument, 1 in place of 0,
    // makes the difference.
    EXPECT_TRUE(
        g5r_find_shared_prototype(*Prototype("C:/parts/Bolt.CATPart", 7), shared, cache, 1));
    EXPECT_FALSE(shared);
    // Equal documents whose instances differ are not shared.
    const Kit_SmartPtr<Kit_Component> withChild = Prototype("D:/copy/Bolt.CATPart", 7);
    // UUID 7 and the file name match first, which has no children, so this child is the only
    // difference. The result is then false, unlike the true of the two cases above.
    Place(*withChild, noUuid, 0);
    EXPECT_FALSE(g5r_find_shared_prototype(*withChild, shared, cache, 0));
}

// The electrical properties a document lists for the instance's object
// come with it as electrical metadata; an internal splice of the instance's
// part number marks the prototype it stands for.
TEST_F(ComponentAttributesTest, ElectricalPropertiesAndSplice)
{
    rivu_test::ExtensionSpec splice;
    splice.type = "ElecIntSpliceE";
    splice.textParameters = {{"Elec_External_Reference", "SPL-7"}};
    rivu_test::ExtensionStreamSpec splices;
    splices.productKey = rivu_test::V5PartIdentity();
    // The 2 is the object number that the cases below ask for through their id.
    splices.objects = {{{splice}, 2}};
    const rivu_test::ExtensionStreamSpec connector =
        rivu_test::ElectricalExtensions(rivu_test::V5PartIdentity());
    // The id selects the object whose properties are wanted: 2 has some in both streams, 3 has
    // none, and an empty id asks for none. The splice flag also depends on the part number, which
    // matches SPL-7 in any letter case.
    const struct {
        const char* name;
        const rivu_test::ExtensionStreamSpec* stream;
        std::optional<std::int32_t> id;
        const char* partNumber;
        std::vector<std::string> metadata;  // "title=value"
        bool splice;
    } cases[] = {
        {"a connector", &connector, 2, "PN",
         {"Type=ElecConnectorExt", "Elec_Ref_Des=J1", "Elec_Sub_Type=Unset", "Elec_Length=0.025000"},
         false},
        {"a splice of its part number (any case)", &splices, 2, "spl-7",
         {"Type=ElecIntSpliceE", "Elec_External_Reference=SPL-7"}, true},
        {"a splice of another part number", &splices, 2, "SPL-8",
         {"Type=ElecIntSpliceE", "Elec_External_Reference=SPL-7"}, false},
        {"an object without properties", &connector, 3, "PN", {}, false},
        {"no id given", &connector, std::nullopt, "PN", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rivu_test::V5PartSpec spec = rivu_test::CubePart();
        spec.containers = {{"CATElecBehaviourCont", rivu_test::WriteExtensionStream(*c.stream)}};
        const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(spec);
        // The document is opened by hand from memory, without the reader. Its context, container
        // and stream sets are set up before the properties are read, and
        // g5r_set_instance_attributes later draws on what that read left in the global state.
        g5r_v5_state().reset();
        g5r_doc_context_create();
        ASSERT_EQ(g5r_container_open_memory(bytes, g5r_kOpenFile), 0);
        g5r_doc_set_file_type(2);
        g5r_doc_build_stream_sets(2);
        ASSERT_EQ(g5r_read_specxman_properties(), 0);

        // A new prototype for each case, because the splice mark is put on it: a shared one would
        // carry the mark of the second case into the third, which expects none.
        const Kit_SmartPtr<Kit_Component> part = Prototype("/p/Splice.CATPart");
        const Kit_SmartPtr<Kit_Component> instance =
            document->CreateInstanceComponent(part, Kit_string("S.1"), Kit_transfo());
        g5r_InstanceValues values;
        values.partNumber = Kit_string(c.partNumber);
        values.electricalId = c.id;
        g5r_set_instance_attributes(*instance, values);
        std::vector<std::string> metadata;
        for (int i = 0; i < instance->GetNumMetaData(); ++i) {
            const Kit_SmartPtr<Kit_MetaData> entry = instance->GetMetaData(i);
            EXPECT_EQ(entry->GetKind(), kitMetaDataElectricalProperty);
            metadata.push_back(entry->GetTitle().Utf8() + "=" + entry->GetValue().Utf8());
        }
        // Compares the whole list in order, so a missing, extra or moved entry fails. The type
        // comes first, and a length is given as text with six decimals.
        EXPECT_EQ(metadata, c.metadata);
        EXPECT_EQ(IntAttribute(*part, "V5ElecIntSpliceE"), c.splice ? 1 : -99);
        // The mark belongs to the prototype; the instance stays without it even when the splice
        // matches.
        EXPECT_EQ(IntAttribute(*instance, "V5ElecIntSpliceE"), -99);

        // Emptied in each round, so that the cases which expect no metadata cannot find the
        // properties of an earlier document.
        g5r_properties_state().reset();
        g5r_container_free_all();
        g5r_spec_state().reset();
        g5r_v5_state().reset();
    }
}

}  // namespace
