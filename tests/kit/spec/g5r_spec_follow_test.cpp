/*
 * Follows references held by spec objects to the objects they name, and copies display attributes
 * into header records and info objects. A reference is resolved in two steps: the registered
 * entityOf service turns its container UUID into a document, and the object number then picks the
 * object in that document. The fixture swaps that service for one that knows a single UUID, so a
 * test decides per reference whether the first or the second step fails. The services and the
 * drawing query are shared by all tests in the process, so they are put back after each one.
 */
#include "kit/spec/g5r_spec_follow.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/records/st_header.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_v4_services.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SetName;
using rivu_test::SpecInt;
using rivu_test::SpecObjectStore;

// The one container the tests' links name: the store's own document.
const Kit_UUID kKnown(1, 2, 3, 4);
// Held at file scope because EntityOf is a plain function and has no fixture to read it from. It
// is -1 until SetUp fills it in.
std::int32_t g_known_document = -1;

// A result of -1 stands for a container that is not known, which makes following a reference stop
// there.
int EntityOf(const Kit_UUID& uuid) { return uuid == kKnown ? g_known_document : -1; }

// The base for tests that need objects in a store and a service that resolves kKnown.
class SpecFollowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The whole service table is saved, and only entityOf is replaced in a copy of it, so the
        // other services keep working as they were registered.
        saved_ = g5r_v5_state().v4Services;
        g5r_V4Services services = saved_;
        services.entityOf = EntityOf;
        g5r_register_v4_services(services);
        // The store is a member and is therefore built before SetUp runs, so the current document
        // is already the store's own.
        g_known_document = g5r_spec_get_current_document();
    }
    void TearDown() override
    {
        g5r_register_v4_services(saved_);
        // The display test installs a query that answers true. If it stayed registered, later
        // tests would read colours as if a drawing were open.
        g5r_spec_set_drawing_query(nullptr);
    }

    // The default of -1 for the document means that the reference carries no document number.
    static g5r_SpecReference Reference(const Kit_UUID& uuid, std::int32_t object,
                                       std::int32_t document = -1)
    {
        g5r_SpecReference reference;
        reference.uuid = uuid;
        reference.objectNumber = object;
        reference.documentReference = document;
        return reference;
    }

    // Tests keep the references returned by Add() while they add more objects, so an object must
    // not change its address when the store grows.
    SpecObjectStore store{16};
    g5r_V4Services saved_;
};

// References are followed by their container's identifier and object
// number; an unknown container, a missing object or an index out of range
// gives nothing, and the current document is the one before.
TEST_F(SpecFollowTest, LinksFollowKnownReferencesOnly)
{
    g5r_SpecObject& target = store.Add();
    SetName(target, "Pad");
    g5r_SpecObject& holder = store.Add();
    // The three references fail or succeed in different ways: index 0 has an unknown container,
    // index 1 a known container but no object 999, and index 2 resolves.
    g5r_spec_object_add_reference(holder, Reference(Kit_UUID(9, 9, 9, 9), target.objectId));
    g5r_spec_object_add_reference(holder, Reference(kKnown, 999));
    g5r_spec_object_add_reference(holder, Reference(kKnown, target.objectId));

    const std::int32_t before = g5r_spec_get_current_document();
    int status = 7;
    struct Case {
        int index;
        bool found;
    };
    // Index 3 equals the number of references and so is the first one past the end. The status
    // starts at 7 and must be overwritten in each case.
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, false},
                         Case{-1, false}}) {
        SCOPED_TRACE(c.index);
        g5r_SpecObject* got = g5r_spec_get_linked_object_at(&holder, c.index, true, status);
        EXPECT_EQ(got, c.found ? &target : nullptr);
        EXPECT_EQ(status, c.found ? 0 : -1);
        // Following a link may have to select another document, so the one current before the call
        // must be back afterwards, on failure as well as on success.
        EXPECT_EQ(g5r_spec_get_current_document(), before);
    }
    EXPECT_EQ(g5r_spec_get_linked_object_at(nullptr, 0, true, status), nullptr);
    EXPECT_EQ(status, -1);

    // The first reference whose target has the late type asked for.
    EXPECT_EQ(g5r_spec_resolve_external_link(&holder, "Pad", true, status), &target);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(g5r_spec_resolve_external_link(&holder, "Pocket", true, status), nullptr);
    EXPECT_EQ(status, -1);
}

TEST_F(SpecFollowTest, AttributeReferencesAndReferenceValues)
{
    g5r_SpecObject& target = store.Add();
    g5r_SpecObject& holder = store.Add();
    auto attribute = g5r_spec_attribute_new();
    attribute->name = g5r_spec_string_new("Support", 0);
    attribute->AddReference(Reference(kKnown, target.objectId));
    // The values are read by index: 0 is a reference that resolves, 1 names an unknown container
    // but carries document number 7, and 2 is no reference at all.
    attribute->values.push_back(g5r_SpecValue::Reference(Reference(kKnown, target.objectId)));
    attribute->values.push_back(
        g5r_SpecValue::Reference(Reference(Kit_UUID(5, 5, 5, 5), target.objectId, 7)));
    attribute->values.push_back(SpecInt(3));
    // The plain pointer is taken before the move, because attribute is empty afterwards and the
    // holder owns the object.
    const g5r_SpecAttribute* support = attribute.get();
    g5r_spec_object_add_attribute(holder, std::move(attribute));
    g5r_docref_set(7, "Elsewhere.CATPart", Kit_UUID(5, 5, 5, 5));

    g5r_SpecObject* out = nullptr;
    EXPECT_EQ(g5r_spec_get_linked_object(&holder, "Support", 0, true, out), 0);
    EXPECT_EQ(out, &target);
    // The attribute's reference list has one entry, so index 1 is past its end. The output is set
    // to null on failure, so the target found by the call before cannot be mistaken for a result.
    EXPECT_EQ(g5r_spec_get_linked_object(&holder, "Support", 1, true, out), -1001);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(g5r_spec_get_linked_object(&holder, "Other", 0, true, out), -1001);

    // The old text must be gone after a successful read, since a name left in document tells the
    // caller which document is wanted.
    std::string document = "stale";
    int status = 0;
    EXPECT_EQ(g5r_spec_read_linked_objects(support, 0, true, document, status), &target);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(document, "");
    // A container that cannot be selected names the document wanted.
    EXPECT_EQ(g5r_spec_read_linked_objects(support, 1, true, document, status), nullptr);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(document, "Elsewhere.CATPart");
    // Index 2 is the integer, 3 equals the number of values and -1 is negative. These also give
    // -1, but with an empty name, because no document would help.
    for (int index : {2, 3, -1}) {
        EXPECT_EQ(g5r_spec_read_linked_objects(support, index, true, document, status), nullptr);
        EXPECT_EQ(status, -1);
        EXPECT_EQ(document, "");
    }
}

// Line type codes are mapped, the colour becomes a colour id, the blanked
// and thickness bytes are signed, and what the object does not carry stays.
TEST_F(SpecFollowTest, DisplayAttributesIntoRecordsAndEntities)
{
    // Graphics() is not called on this object, so it has no display attributes: the record
    // function answers 0 and the info function -1, the same as for a null object.
    g5r_SpecObject& plain = store.Add();
    St_header header;
    header.layer = 42;
    EXPECT_EQ(g5r_spec_get_status_display(&plain, header), 0);
    Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
    EXPECT_EQ(g5r_spec_read_status_attr(&plain, info), -1);
    EXPECT_EQ(g5r_spec_read_status_attr(nullptr, info), -1);

    g5r_SpecObject& shown = store.Add();
    g5r_GraphicProps& g = shown.Graphics();
    // Code 4 is expected to come out as 3, the result that g5r_map_status_code also gives for 4.
    g.lineType = 4;
    g.red = 10;
    g.green = 20;
    g.blue = 30;
    g.blanked = 1;
    // 0xFE is 254 as an unsigned byte and 254 - 256 = -2 as a signed one.
    g.thickness = 0xFE;
    ASSERT_EQ(g5r_spec_get_status_display(&shown, header), 1);
    EXPECT_EQ(header.line_type, 3);
    EXPECT_EQ(header.color_id, kit_color_table_get_id_rgba(10, 20, 30, 255));
    EXPECT_EQ(header.blanked, 1);
    EXPECT_EQ(header.thickness, -2);
    // No layer was set in the graphics of this object, so the 42 put into the header at the start
    // survives.
    EXPECT_EQ(header.layer, 42);
    ASSERT_EQ(g5r_spec_read_status_attr(&shown, info), 0);
    EXPECT_EQ(info->GetCurveLineType(), 3);
    EXPECT_EQ(info->GetColorId(), header.color_id);
    EXPECT_EQ(info->GetBlankedStatus(), 1);

    // Without a colour: black into records; white into entities unless a
    // drawing is read, where "StatusAttr" may give its fixed colour.
    g5r_SpecObject& uncoloured = store.Add();
    // Called for its effect alone: it creates the graphic properties and leaves the colour unset.
    uncoloured.Graphics();
    AddAttribute(uncoloured, "StatusAttr", SpecInt(1), SpecInt(7));
    ASSERT_EQ(g5r_spec_read_status_attr(&uncoloured, info), 0);
    EXPECT_EQ(info->GetColorId(), kit_color_table_get_id_rgba(255, 255, 255, 255));
    g5r_spec_get_status_display(&uncoloured, header);
    EXPECT_EQ(header.color_id, kit_color_table_get_id_rgba(0, 0, 0, 255));
    // From here on the code is told that a drawing is being read. The same object then gives green
    // instead of white, so its "StatusAttr" had no say before.
    g5r_spec_set_drawing_query([] { return true; });
    ASSERT_EQ(g5r_spec_read_status_attr(&uncoloured, info), 0);
    EXPECT_EQ(info->GetColorId(), kit_color_table_get_id_rgba(0, 255, 0, 255));
}

TEST_F(SpecFollowTest, RecordHelpers)
{
    g5r_SpecObject& object = store.Add();
    AddAttribute(object, "First", SpecInt(1));
    g5r_SpecAttribute* out = nullptr;
    EXPECT_EQ(object.FindAttribute("First", out), 0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(object.FindAttribute("Missing", out), -1001);
    EXPECT_EQ(out, nullptr);
    // GetAttribute answers 1 or 0, unlike FindAttribute, which answers 0 on success and -1001 on
    // failure. The two results must not be tested in the same way.
    EXPECT_EQ(g5r_SpecObject::GetAttribute(&object, 0, out), 1);
    EXPECT_NE(out, nullptr);
    // The object has one attribute, so index 1 is the first one past the end.
    for (int index : {-1, 1}) EXPECT_EQ(g5r_SpecObject::GetAttribute(&object, index, out), 0);
    EXPECT_EQ(g5r_SpecObject::GetAttribute(nullptr, 0, out), 0);
    EXPECT_EQ(out, nullptr);

    g5r_SpecValue value = SpecInt(5);
    g5r_spec_value_init(value);
    EXPECT_EQ(value.kind, g5r_kValueUnset);
    EXPECT_EQ(value.integer, 0);
    g5r_SpecStringPtr text = g5r_spec_string_new("Pad", 1);
    g5r_SpecStringPtr other = text;
    // Strings are shared: releasing clears only the handle passed in, and the text lives on as
    // long as another handle holds it.
    g5r_spec_string_release(text);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(other->text, "Pad");
    // A new object has number -1, which belongs to no object, until a real number is given to it.
    EXPECT_EQ(g5r_spec_object_new()->objectId, -1);
    EXPECT_EQ(g5r_late_type_ref_new()->type, -1);
    EXPECT_TRUE(g5r_spec_attribute_new()->values.empty());
}

}  // namespace
