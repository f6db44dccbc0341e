// Extension properties: the attributes of piping and tubing extensions with
// their part types, the electrical attributes with their parameters, the
// maps filled from written documents (a product's piping and tubing
// streams, a part's electrical stream pointing into its product
// container), the electrical metadata of the main document, and the
// internal splice's node and point body.
#include "kit/product/g5r_spec_extensions.h"
#include "kit/properties/g5r_extensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/curves/kit_point.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_metadata.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_shell.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/extension_stream_writer.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/spec_objects_builder.h"
#include "tests/support/v5_part_writer.h"

namespace {

// The document's extension map and its status (-1: none loaded).
int Map(const g5r_ExtensionMap*& map)
{
    // The status becomes the return value and the map goes out through the reference. The pointer
    // is borrowed from the loaded extensions, so it must not be used after they are freed.
    int status = 0;
    map = g5r_spec_extensions_get(status);
    return status;
}

using rivu_test::AddAttribute;
using rivu_test::SetName;
using rivu_test::SpecLink;
using rivu_test::SpecReal;
using rivu_test::SpecText;

// "title=value (type)" of each property, in order.
std::vector<std::string> Lines(const g5r_PropertyList& list)
{
    // Flattening to text lets one comparison cover names, values, types, order and count. Entries
    // are read without a null check, so the list must hold no null property; g5r_properties_push
    // refuses one.
    std::vector<std::string> lines;
    for (const auto& property : list) {
        const Kit_PropertiesRecord* r = property->GetRecord();
        lines.push_back(r->name.Utf8() + "=" + r->value.Utf8() + " (" + r->type.Utf8() + ")");
    }
    return lines;
}

using Expected = std::vector<std::string>;

// Writes the two header bytes that decide how an attribute is read, the flag in byte 0 and the
// data type in byte 1. In these tests 18 goes with text and 7 with reals. The same attribute is
// returned, so the call can wrap AddAttribute and the result can still be extended.
g5r_SpecAttribute& Typed(g5r_SpecAttribute& attribute, std::uint8_t type, std::uint8_t flag = 0)
{
    attribute.header[0] = flag;
    attribute.header[1] = type;
    return attribute;
}

// Several of the readers tested here take an object's id rather than the object, so the records
// must be in the store before the call. The properties state is reset after a test because it
// outlives the fixture.
class ExtensionAttributesTest : public ::testing::Test {
protected:
    void TearDown() override { g5r_properties_state().reset(); }
    rivu_test::SpecObjectStore store;
};

TEST(ExtensionPartTypeTest, FirstRowOfTheDisciplineWhoseTextOccurs)
{
    struct Case {
        int mode;
        const char* type;
        const char* partType;
    };
    // A row matches when its text occurs anywhere in the type, so "PipElbow90" still gives
    // "Elbow". The mode limits the rows that are tried: "BendableTubeExt" is known in mode 5, but
    // "BendableTube" finds nothing in modes 1 and 13.
    const Case cases[] = {
        {1, "CATPipingLineExt", "Piping Line"},
        {1, "PipFlangeWeldNeck", "Flange"},
        {1, "PipElbow90", "Elbow"},
        {1, "PipStraightExt", "Pipe"},
        {1, "BendableTube", ""},  // another discipline's
        {5, "TubingLineExt", "Tubing Line"},
        {5, "BendableTubeExt", "Tube With Bends"},
        {5, "WeldedAssemblyExt", "Tubing Spool"},
        {13, "BendableTube", ""},
        {1, "pipelbow", ""},  // case matters
        {1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The old text makes the cases without a match meaningful, since they have to empty the
        // output and not just leave it.
        Kit_string out("stale");
        g5r_extension_part_type(c.mode, Kit_string(c.type), out);
        EXPECT_EQ(out.Utf8(), c.partType);
    }
}

TEST_F(ExtensionAttributesTest, TextAndRealAttributesOfAnExtension)
{
    g5r_SpecObject& extension = store.Add();
    Typed(AddAttribute(extension, "Nominal_Size", SpecText("2in")), 18);
    // A single value with the unset flag gives nothing.
    Typed(AddAttribute(extension, "Unset_Text", SpecText("x")), 18, 5);
    // The same flag as on the attribute above, but with two values it no longer suppresses the
    // property. Of two texts the first is taken, whereas of two reals the last is.
    Typed(AddAttribute(extension, "Two_Texts", SpecText("a"), SpecText("b")), 18, 5);
    Typed(AddAttribute(extension, "No_Text"), 18);
    // The last real wins.
    Typed(AddAttribute(extension, "Bend_Radius", SpecReal(1.5), SpecReal(2)), 7);
    // Without a real among the values, the typed entries.
    g5r_SpecAttribute& grouped = Typed(AddAttribute(extension, "Wall"), 7);
    // The real is placed among the extra values, which are looked at only when the ordinary values
    // hold none.
    grouped.extraValues.push_back(g5r_SpecValue::Real(0.125));
    // A text under the real type is not converted, so no property comes from it.
    Typed(AddAttribute(extension, "No_Real", SpecText("r")), 7);
    // Other data types are skipped.
    Typed(AddAttribute(extension, "Count", rivu_test::SpecInt(3)), 28);

    g5r_PropertyList list;
    ASSERT_EQ(g5r_extension_read_attributes(extension.objectId, list), 0);
    // Eight attributes give four properties, in the order they were added. Reals are written with
    // six decimals, so 2 becomes "2.000000".
    EXPECT_EQ(Lines(list), (Expected{"Nominal_Size=2in (String)", "Two_Texts=a (String)",
                                     "Bend_Radius=2.000000 (Double)", "Wall=0.125000 (Double)"}));
    // An id that is not in the store is an error here, while g5r_read_elec_attributes accepts one
    // and returns 0.
    EXPECT_EQ(g5r_extension_read_attributes(999, list), -1001);
}

TEST_F(ExtensionAttributesTest, ObjectsThatLinkNowhereAddNoEntry)
{
    g5r_SpecObject& elbow = store.Add();
    SetName(elbow, "PipElbowExt");
    Typed(AddAttribute(elbow, "Nominal_Size", SpecText("2in")), 18);
    g5r_SpecObject& manager = store.Add();
    SetName(manager, "CATSpecXMan");
    // The manager lists the extension, but the extension itself has no link to a product object.
    AddAttribute(manager, "ListOfExtensions", SpecLink(elbow));

    // Starts at 7 so that the -1 below shows the reader wrote "no target" into it.
    std::int32_t id = 7;
    g5r_PropertyList list;
    EXPECT_EQ(g5r_specxman_read_extensions(1, &manager, id, list), 0);
    EXPECT_EQ(id, -1);
    // The attributes are read even though there is no target. It is the collecting step that
    // leaves such an object out of the map.
    EXPECT_EQ(Lines(list), (Expected{"Nominal_Size=2in (String)"}));

    // An entry is put in beforehand to show that collecting starts from an empty map: id 4 must be
    // gone afterwards, although nothing new was found.
    g5r_ExtensionMap map;
    map[4].value = 9;
    EXPECT_EQ(g5r_spec_extensions_collect(1, map), 0);
    EXPECT_TRUE(map.empty());
}

TEST(ExtensionPropertiesTest, AddedAndPushed)
{
    g5r_PropertyList list;
    ASSERT_EQ(g5r_properties_add(list, Kit_string("A"), Kit_string("1"), Kit_string("String"))
                  .code(),
              0);
    // A null property is refused with -1 and the list keeps its single entry.
    EXPECT_EQ(g5r_properties_push(list, Kit_SmartPtr<Kit_Properties>()).code(), -1);
    EXPECT_EQ(Lines(list), (Expected{"A=1 (String)"}));
    g5r_PtrTabRecord record;
    // The record holds general objects and may contain null ones. They are skipped when its
    // properties are listed.
    record.objects = {Kit_SmartPtr<Kit_Object>(list.front()), Kit_SmartPtr<Kit_Object>()};
    EXPECT_EQ(Lines(g5r_extension_properties(record)), (Expected{"A=1 (String)"}));
}

TEST_F(ExtensionAttributesTest, ElectricalAttributesInTheirOrder)
{
    // The extension mostly links to parameter objects, and the value is read from the parameter
    // the link leads to. This one has an unnamed attribute, so its own name has to supply the
    // title.
    g5r_SpecObject& designator = store.Add();
    SetName(designator, "Elec_Ref_Des");
    AddAttribute(designator, "", SpecText("J1"));
    g5r_SpecObject& blank = store.Add();
    // A single space counts as blank. It reads "Unset", as does the empty text given to
    // Elec_External_Reference below.
    AddAttribute(blank, "Elec_Sub_Type", SpecText(" "));
    g5r_SpecObject& length = store.Add();
    AddAttribute(length, "Elec_Length", rivu_test::SpecMagnitude("LENGTH", 0.025));
    // The last length among the parameter's values and attributes.
    AddAttribute(length, "Elec_Length", rivu_test::SpecMagnitude("LENGTH", 0.5));
    g5r_SpecObject& extension = store.Add();
    SetName(extension, "ElecConnectorExt");
    // Listed out of order: the table's order decides.
    AddAttribute(extension, "Elec_Length", SpecLink(length));
    AddAttribute(extension, "Elec_Ref_Des", SpecLink(designator));
    AddAttribute(extension, "Elec_Sub_Type", SpecLink(blank));
    // Held by the extension itself: that attribute's value.
    AddAttribute(extension, "Elec_Id_Number", SpecText("ID-7"));
    AddAttribute(extension, "Elec_External_Reference", SpecText(""));
    // No value of the kind: an empty property all the same.
    AddAttribute(extension, "Elec_Mass", SpecText("heavy"));
    AddAttribute(extension, "Not_Electrical", SpecText("skipped"));

    g5r_PropertyList list;
    // Six of the seven attributes come back, as only Not_Electrical is dropped. Elec_Mass holds a
    // text where a number is wanted, so its place is taken by a property with no name, value or
    // type, which Lines prints as "= ()". Code that goes through the list has to expect such an
    // entry.
    ASSERT_EQ(g5r_read_elec_attributes(extension.objectId, list), 0);
    // The parameter's unnamed attribute takes the parameter's name.
    EXPECT_EQ(Lines(list),
              (Expected{"Elec_Ref_Des=J1 (STRING)", "Elec_Sub_Type=Unset (STRING)",
                        "Elec_Id_Number=ID-7 (STRING)", "= ()", "Elec_Length=0.500000 (REAL)",
                        "Elec_External_Reference=Unset (STRING)"}));
    g5r_PropertyList none;
    // An unknown id is no error for this reader: the status is 0 and only the empty list shows
    // that nothing was found.
    EXPECT_EQ(g5r_read_elec_attributes(999, none), 0);
    EXPECT_TRUE(none.empty());
}

// Documents written by the project's writers: no file of either corpus
// folder holds an extension container.
class ExtensionDocumentsTest : public ::testing::Test {
protected:
    void Open(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& containers,
              std::int32_t fileType)
    {
        // A test may open several documents in turn, so the containers and states of the last one
        // are dropped first, and a new document context is made before anything is opened.
        g5r_container_free_all();
        g5r_spec_state().reset();
        g5r_v5_state().reset();
        g5r_doc_context_create();
        rivu_test::V5PartSpec spec = rivu_test::CubePart();
        spec.containers = containers;
        // The bytes are kept in a member so that they stay alive for the reads after this call,
        // whether or not the container copies them.
        bytes = rivu_test::WriteV5Part(spec);
        ASSERT_EQ(g5r_container_open_memory(bytes, g5r_kOpenFile), 0)
            << g5r_container_last_error();
        // In these tests 1 stands for a product and 2 for a part. The stream sets are built after
        // the type is set, with 1 for a product and 2 for any other type.
        g5r_doc_set_file_type(fileType);
        g5r_doc_build_stream_sets(fileType == 1 ? 1 : 2);
    }
    void TearDown() override
    {
        // The states live outside the fixture, so what Open set up is taken down here, along with
        // the property maps that the tests filled.
        g5r_properties_state().reset();
        g5r_container_free_all();
        g5r_spec_state().reset();
        g5r_v5_state().reset();
    }
    static std::vector<std::uint8_t> Product()
    {
        // Objects are numbered from 1 in list order, so "Elbow.1" is object 2 and "Pipe.1" is
        // object 3. The extension map uses these numbers as keys.
        return rivu_test::WriteExtendedObjectsStream({"Product1", "Elbow.1", "Pipe.1"});
    }
    static std::vector<std::uint8_t> Piping()
    {
        return rivu_test::WriteExtensionStream(
            rivu_test::PipingExtensions(rivu_test::V5PartIdentity()));
    }
    static std::vector<std::uint8_t> Tubing()
    {
        rivu_test::ExtensionStreamSpec spec;
        // The key is the identity of the part the test writes, which ties the extension's target
        // to an object of the same document.
        spec.productKey = rivu_test::V5PartIdentity();
        rivu_test::ExtensionSpec tube;
        tube.type = "BendableTubeExt";
        tube.texts = {{"Outside_Diameter", "12mm"}};
        // Object 3 is also a target in the piping stream, so its part type tells which of the two
        // streams filled the map.
        spec.objects = {{{tube}, 3}};
        return rivu_test::WriteExtensionStream(spec);
    }

    std::vector<std::uint8_t> bytes;
};

TEST_F(ExtensionDocumentsTest, PipingOfAProduct)
{
    Open({{"CATProdCont", Product()}, {"CATPipingExtCont", Piping()}}, 1);
    const g5r_ExtensionMap* map = nullptr;
    // Opening the document does not read its extensions: the map is reported as not loaded until
    // the load call.
    EXPECT_EQ(Map(map), -1);
    ASSERT_EQ(g5r_spec_extensions_load(), 0) << g5r_spec_state().lastError;
    ASSERT_EQ(Map(map), 0);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->size(), 2u);
    // The extension's own attributes come first, then the name, the type and the part type. Type
    // reads "Pipe" for the elbow as well, so only the part type tells the two objects apart.
    EXPECT_EQ(Lines(g5r_extension_properties(map->at(2))),
              (Expected{"Nominal_Size=2in (String)", "Bend_Radius=2.000000 (Double)",
                        "Name=Elbow.1 (String)", "Type=Pipe (String)", "Part Type=Elbow (String)"}));
    EXPECT_EQ(Lines(g5r_extension_properties(map->at(3))),
              (Expected{"Material_Code=A106 (String)", "Name=Pipe.1 (String)", "Type=Pipe (String)",
                        "Part Type=Pipe (String)"}));
    EXPECT_EQ(map->at(2).value, 0);
    g5r_spec_extensions_free();
    // After the free the status is -1 again, which differs from a loaded map that is empty.
    EXPECT_EQ(Map(map), -1);
}

TEST_F(ExtensionDocumentsTest, TubingFirstThenPiping)
{
    struct Case {
        const char* what;
        bool tubing, piping;
        std::int32_t fileType;
        std::vector<std::int32_t> ids;
        // Null where the map is expected to have no object 3 to look up.
        const char* partTypeOf3;
    };
    // With both streams present the piping one is not merged in. It would have added object 2, as
    // the second row shows.
    const Case cases[] = {
        {"both: tubing only", true, true, 1, {3}, "Part Type=Tube With Bends (String)"},
        {"piping alone", false, true, 1, {2, 3}, "Part Type=Pipe (String)"},
        {"neither", false, false, 1, {}, nullptr},
        {"a part: nothing read", true, true, 2, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> containers{
            {"CATProdCont", Product()}};
        if (c.tubing) containers.emplace_back("CATTubingExtCont", Tubing());
        if (c.piping) containers.emplace_back("CATPipingExtCont", Piping());
        Open(containers, c.fileType);
        ASSERT_EQ(g5r_spec_extensions_load(), 0);
        const g5r_ExtensionMap* map = nullptr;
        // Finding no stream, or being a part, still counts as loaded. The status is 0 and the map
        // is just empty.
        ASSERT_EQ(Map(map), 0);
        std::vector<std::int32_t> ids;
        for (const auto& [id, record] : *map) ids.push_back(id);
        EXPECT_EQ(ids, c.ids);
        if (c.partTypeOf3 != nullptr) {
            EXPECT_EQ(Lines(g5r_extension_properties(map->at(3))).back(), c.partTypeOf3);
        }
    }
}

TEST_F(ExtensionDocumentsTest, ReadStatuses)
{
    g5r_ExtensionMap map;
    // No product spec reader.
    Open({{"CATPipingExtCont", Piping()}}, 1);
    // The piping stream is there, but without the product container there is nothing to resolve
    // its targets against.
    EXPECT_EQ(g5r_spec_extensions_read(1, map), -1001);
    Open({{"CATProdCont", Product()}, {"CATPipingExtCont", Piping()}}, 1);
    // The document is complete this time, so the error comes from 7, which is no known mode.
    EXPECT_EQ(g5r_spec_extensions_read(7, map), -1001);
    EXPECT_EQ(g5r_spec_extensions_read_tubing(map), -1001);  // no stream
    EXPECT_EQ(g5r_spec_extensions_read_piping(map), 0);
    EXPECT_EQ(map.size(), 2u);
    // A stream that is no spec stream.
    Open({{"CATProdCont", Product()}, {"CATPipingExtCont", {1, 2, 3, 4}}}, 1);
    // A stream that exists but cannot be read gives 1, so a caller can tell it from an absent one,
    // which gives -1001.
    EXPECT_EQ(g5r_spec_extensions_read_piping(map), 1);
}

TEST_F(ExtensionDocumentsTest, ElectricalPropertiesOfAPart)
{
    Open({{"CATElecBehaviourCont",
           rivu_test::WriteExtensionStream(rivu_test::ElectricalExtensions(rivu_test::V5PartIdentity()))}},
         2);
    g5r_PropertyList list;
    // Asking before anything has been read is allowed and gives an empty list.
    EXPECT_TRUE(g5r_property_map_get(list, 2).empty());
    ASSERT_EQ(g5r_read_specxman_properties(), 0) << g5r_spec_state().lastError;
    ASSERT_NE(g5r_property_map(), nullptr);
    // The object without a product link adds nothing.
    ASSERT_EQ(g5r_property_map()->size(), 1u);
    // The type is the name of the extension object and comes first, ahead of the attributes in
    // their table order.
    EXPECT_EQ(Lines(g5r_property_map_get(list, 2)),
              (Expected{"Type=ElecConnectorExt (STRING)", "Elec_Ref_Des=J1 (STRING)",
                        "Elec_Sub_Type=Unset (STRING)", "Elec_Length=0.025000 (REAL)"}));
    // The list still held the four properties of object 2. The answer for an unknown id is empty
    // all the same, so no earlier result shows through.
    EXPECT_TRUE(g5r_property_map_get(list, 3).empty());
    // The second getter looks in a separate map, which g5r_read_specxman_properties does not fill.
    EXPECT_TRUE(g5r_property_map_get2(list, 2).empty());
    g5r_property_map_free();
    EXPECT_EQ(g5r_property_map(), nullptr);
    // After the free the getter goes back to an empty answer, so callers need not check for the
    // map first.
    EXPECT_TRUE(g5r_property_map_get(list, 2).empty());
}

TEST_F(ExtensionDocumentsTest, ElectricalStreamsWithNothingToRead)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> stream;  // none when empty
        int status;
    };
    rivu_test::ExtensionStreamSpec old = rivu_test::ElectricalExtensions(rivu_test::V5PartIdentity());
    // The highest version that is still turned down. Such a stream is passed over without an
    // error.
    old.version = 9;
    const Case cases[] = {
        {"no stream", {}, 0},
        {"spec version below 10", rivu_test::WriteExtensionStream(old), 0},
        {"not a spec stream", {9, 9, 9, 9}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> containers;
        // An empty vector stands for no container at all, not for a container without content.
        if (!c.stream.empty()) containers.emplace_back("CATElecBehaviourCont", c.stream);
        Open(containers, 2);
        EXPECT_EQ(g5r_read_specxman_properties(), c.status);
        // The map stays null in the three cases, so status 0 does not promise a map and a caller
        // has to test the pointer.
        EXPECT_EQ(g5r_property_map(), nullptr);
    }
}

TEST_F(ExtensionDocumentsTest, MainDocumentPropertiesBecomeElectricalMetadata)
{
    ScratchFolder folder;
    Kit_ErrorStatus status = kitNoError;
    Kit_API* api = Kit_API::StartAPI(Kit_string(folder.Path().c_str()), status);
    ASSERT_NE(api, nullptr);
    {
        // The part's product container: object 2 is the document's root.
        rivu_test::ExtensionStreamSpec electrical =
            rivu_test::ElectricalExtensions(rivu_test::V5PartIdentity());
        // The extension still targets object 2 at this point, as it does in the part test above.
        Open({{"CATProdCont", rivu_test::WriteExtendedObjectsStream({"Part1", "Part1"})},
              {"CATElecBehaviourCont", rivu_test::WriteExtensionStream(electrical)}},
             2);
        Kit_SmartPtr<Kit_MainDoc> document = Kit_MainDoc::Create();
        Kit_SmartPtr<Kit_Component> part =
            document->CreatePrototypeComponent(Kit_string("p"), Kit_string("p"), 0);
        // Without a flagged root, object 1 is the document's.
        EXPECT_EQ(g5r_property_map_collect(Kit_SmartPtr<Kit_DocElement>(part)), 0);
        // The properties were read but belong to object 2, so none reaches the component. The
        // status is 0 even so.
        EXPECT_EQ(part->GetNumMetaData(), 0);
        EXPECT_EQ(g5r_property_map2(), nullptr);

        // Moving the target to object 1 is the only change from the first round, so the metadata
        // below depends on the target alone.
        electrical.objects.front().target = 1;
        Open({{"CATProdCont", rivu_test::WriteExtendedObjectsStream({"Part1", "Part1"})},
              {"CATElecBehaviourCont", rivu_test::WriteExtensionStream(electrical)}},
             2);
        EXPECT_EQ(g5r_property_map_collect(Kit_SmartPtr<Kit_DocElement>(part)), 0);
        // The four are the type, the designator, the sub-type and the length, in that order, which
        // puts the designator at index 1.
        ASSERT_EQ(part->GetNumMetaData(), 4);
        const Kit_SmartPtr<Kit_MetaData> designator = part->GetMetaData(1);
        EXPECT_EQ(designator->GetKind(), kitMetaDataElectricalProperty);
        EXPECT_EQ(designator->GetTitle().Utf8(), "Elec_Ref_Des");
        EXPECT_EQ(designator->GetValue().Utf8(), "J1");
        EXPECT_EQ(designator->GetValueType().Utf8(), "STRING");
        // The second map is used only while collecting. It is null after the call whether or not
        // something was attached.
        EXPECT_EQ(g5r_property_map2(), nullptr);
        // The document's own map is left alone.
        EXPECT_EQ(g5r_property_map(), nullptr);
    }
    // The inner block has ended, so its smart pointers have let go of the document and its
    // components before the API is shut down.
    Kit_API::EndAPI(api);
}

TEST(ElectricalSpliceTest, NodeOfAComponentAndPointBody)
{
    ScratchFolder folder;
    Kit_ErrorStatus status = kitNoError;
    Kit_API* api = Kit_API::StartAPI(Kit_string(folder.Path().c_str()), status);
    ASSERT_NE(api, nullptr);
    {
        Kit_SmartPtr<Kit_MainDoc> document = Kit_MainDoc::Create();
        Kit_SmartPtr<Kit_Component> splice =
            document->CreatePrototypeComponent(Kit_string("s"), Kit_string("s"), 0);
        ASSERT_TRUE(splice);
        // Attaching comes before GetInfo, even with a null object, because the info must exist for
        // the values set below.
        splice->SetInfoAttachment(Kit_SmartPtr<Kit_Object>());
        Kit_SmartPtr<Kit_Info> info = splice->GetInfo();
        ASSERT_TRUE(info);
        // The part number and the instance name become parts of the node's name, and the spec id
        // is added to the component's id to form the node's data id.
        info->SetValue(Kit_string("V5PartNumber"), Kit_Val(Kit_string("P1")));
        info->SetValue(Kit_string("V5InstanceName"), Kit_Val(Kit_string("I1")));
        info->SetValue(Kit_string("V5IdSpec"), Kit_Val(40));
        Kit_SmartPtr<Kit_Node> node;
        Kit_SmartPtr<Kit_Body> body;
        // Not a splice (the flag is the integer's low byte).
        info->SetValue(Kit_string("V5ElecIntSpliceE"), Kit_Val(0x100));
        // With the third argument false the component's own info decides, not the integer. Here
        // the integer is 1 and no node is made; further down it is 0 and a node is made, because
        // the info then says so.
        EXPECT_EQ(g5r_read_elec_int_splice(splice, 1, false, Kit_string(""), node, body), 0);
        EXPECT_FALSE(node);
        info->SetValue(Kit_string("V5ElecIntSpliceE"), Kit_Val(1));
        EXPECT_EQ(g5r_read_elec_int_splice(splice, 0, false, Kit_string(""), node, body), 0);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->GetName().Utf8(), "ElecIntSpliceE/P1/I1");
        // The component's id is added to the 40 stored as V5IdSpec.
        EXPECT_EQ(node->GetDataId(), splice->GetId() + 40);
        Kit_Val value;
        ASSERT_TRUE(node->GetInfo());
        // The node carries its full name a second time, as an info value under the flag's title.
        ASSERT_EQ(node->GetInfo()->GetValue(Kit_string("ElecIntSpliceE"), value), kitNoError);
        Kit_StatusValue got = 0;
        EXPECT_EQ(value.GetString(got).Utf8(), "ElecIntSpliceE/P1/I1");

        // The entity read: a green opaque point at the origin.
        node.Clear();
        // With the third argument true no component is needed and the integer itself is the flag.
        // Again only its low byte counts: 0 gives nothing, while 0x201 has a low byte of 1 and
        // gives a body.
        EXPECT_EQ(g5r_read_elec_int_splice(Kit_SmartPtr<Kit_Component>(), 0, true,
                                           Kit_string("Splice"), node, body),
                  0);
        EXPECT_FALSE(body);
        EXPECT_EQ(g5r_read_elec_int_splice(Kit_SmartPtr<Kit_Component>(), 0x201, true,
                                           Kit_string("Splice"), node, body),
                  0);
        ASSERT_TRUE(body);
        // The node was cleared before the entity reads, so this shows that they make a body only.
        EXPECT_FALSE(node);
        ASSERT_EQ(body->GetNumShells(), 1);
        Kit_SmartPtr<Kit_Shell> shell;
        ASSERT_EQ(body->GetShell(0, shell), kitNoError);
        // The point is stored as wireframe, so it is reached through a face's outer loop although
        // the body has no surface.
        ASSERT_EQ(shell->GetNumWireframeFaces(), 1);
        Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
        ASSERT_EQ(shell->GetFaceOuterLoopCurves(0, entities), kitNoError);
        ASSERT_EQ(entities.size(), 1);
        // The cast gives null for an entity of another kind, so it is checked before the
        // coordinates are read.
        Kit_Point* point = Kit_Point::CheckedCast(entities[0].get());
        ASSERT_NE(point, nullptr);
        Kit_pnt at;
        point->GetCoordinates(at);
        EXPECT_EQ(at.x, 0.0);
        EXPECT_EQ(at.z, 0.0);
        // The name is the text passed in the call, since there is no component to take part and
        // instance names from.
        EXPECT_EQ(point->info()->GetName().Utf8(), "Splice");
        const Kit_RGB colour = point->info()->GetColor();
        EXPECT_EQ(colour.red(), 0);
        EXPECT_EQ(colour.green(), 128);
        EXPECT_EQ(colour.blue(), 0);
        EXPECT_EQ(colour.alpha(), 255);
    }
    // As in the metadata test, the API ends only after the block that holds the document, node and
    // body has closed.
    Kit_API::EndAPI(api);
}

}  // namespace
