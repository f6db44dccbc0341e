// Selection sets and publications of a document: sets found by name in
// their stream, members named by their references or paths (part and
// product mode), publications with their names and pointings, and the
// statuses of a document that holds none.
#include "kit/properties/g5r_selection_sets.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_data_set.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_metadata.h"
#include "kit/model/kit_node_connector.h"
#include "kit/model/kit_reading_context.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_publication.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/spec/g5r_spec_reader.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/kit/properties/store_as_stream.h"
#include "tests/support/reading_document.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/spec_objects_builder.h"
#include "tests/support/spec_stream_writer.h"
#include "tests/support/v4_streams_writer.h"
#include "tests/support/v5_document_writer.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SetName;
using rivu_test::SpecLink;
using rivu_test::SpecText;

// The text decides hasText, so a call without text makes a reference that counts as having none.
// The seed fills documentReference. An objectId of -1, as HolesSet passes it, stands for a link
// without an object id, which is then named by its text.
g5r_SpecValue Reference(std::int32_t objectId, std::uint8_t seed, const std::string& text = "")
{
    g5r_SpecReference reference;
    reference.objectNumber = objectId;
    reference.documentReference = seed;
    reference.hasText = !text.empty();
    reference.text = text;
    return g5r_SpecValue::Reference(reference);
}

// A path: a list value holding the links given.
template <class... Values>
g5r_SpecValue Path(Values&&... links)
{
    // The fold over the comma operator pushes the values from left to right, so the argument order
    // is the order of the path. That order matters: mode 0 takes the first link and mode 1 the
    // last.
    auto nested = g5r_spec_attribute_new();
    (nested->values.push_back(std::forward<Values>(links)), ...);
    // The nested attribute is handed over by move, so the value returned owns it and nothing else
    // here keeps a pointer to it.
    return g5r_SpecValue::Nested(std::move(nested));
}

// Tests fill the store with objects, make it the stream of a given type with StreamOfType, then
// call the readers, which find that stream by its type. No document is being read here, so these
// tests check statuses, names and the last-read records; SelectionElementsTest derives from this
// class to check the connectors.
class SelectionSetsTest : public ::testing::Test {
protected:
    // Both pieces of state are global and outlive a test. GoogleTest runs TearDown before it
    // destroys the fixture, so the current container is unset while the store still exists.
    void TearDown() override
    {
        g5r_properties_state().reset();
        g5r_container_set_current(nullptr);
    }

    // The tests use type 17 for selection sets, type 2 for the product structure with its
    // publications, and 99 for a stream that is neither. The store is read live: objects and
    // attributes added after this call are seen by the next read, and several tests count on that.
    void StreamOfType(std::int32_t type) { properties_test::StoreAsStream(store, type); }

    // Adds an object that the reader takes for a set. The late type name marks it as one,
    // "MMAlias" gives its name, and the members hang on it as links, in the order given. The
    // reference returned points into the store; callers hold such references across later Add
    // calls, so the store has to keep its objects in place.
    g5r_SpecObject& Set(const std::string& alias, std::vector<g5r_SpecObject*> members)
    {
        g5r_SpecObject& set = store.Add();
        SetName(set, "CATEarlySelSetSpec");
        AddAttribute(set, "MMAlias", SpecText(alias));
        auto links = g5r_spec_attribute_new();
        for (g5r_SpecObject* member : members) links->values.push_back(SpecLink(*member));
        // A value that is no link ends every member list. The reader has to skip it, so a set made
        // with no members still has a list to walk and must come out empty.
        links->values.push_back(SpecText("not a link"));
        // Members go into linkAttributes and not into attributes with the alias, because they are
        // looked for among the links of the object.
        set.linkAttributes.push_back(std::move(links));
        return set;
    }

    // "Holes": members by three references (the last decides), by a path of
    // two links, by a link without an object id, and one naming nothing.
    void HolesSet()
    {
        // One object carries both names. Mode 0 names the member that links here "Pad.1" from its
        // alias, and mode 1 names it "Bolt.1" from its instance name.
        g5r_SpecObject& face = store.Add();
        AddAttribute(face, "MMAlias", SpecText("Pad.1"));
        AddAttribute(face, "_InstanceName", SpecText("Bolt.1"));
        g5r_SpecObject& byObject = store.Add();
        // Three references in one attribute give one member, with object id 13. With a document
        // being read, each of the three still makes a connector, which the connector count in
        // SelectionElementsTest includes.
        AddAttribute(byObject, "SetObject", Reference(11, 1), Reference(12, 2), Reference(13, 3));
        // This link leads from the member to the face, and the member takes its name from there.
        // The references themselves carry no text to name it by.
        auto memberLinks = g5r_spec_attribute_new();
        memberLinks->values.push_back(SpecLink(face));
        byObject.linkAttributes.push_back(std::move(memberLinks));
        g5r_SpecObject& byPath = store.Add();
        // Both lists start with a text: one before the path and one inside it. The first link is
        // therefore 21, although it stands second in the path, and the last is 22.
        AddAttribute(byPath, "SetPath", SpecText("skipped"),
                     Path(SpecText("x"), Reference(21, 4), Reference(22, 5)));
        // The id of -1 makes this member one that is found by key. Its text is kept whole as the
        // name, nested brackets included.
        g5r_SpecObject& byKey = store.Add();
        AddAttribute(byKey, "SetPath", Path(Reference(-1, 6, "Face:(Brp:(Pad.1;2))")));
        // An object without attributes names no element. The set below links to four objects, yet
        // it yields three members, with no gap left for this one.
        g5r_SpecObject& nothing = store.Add();
        Set("Holes", {&byObject, &byPath, &byKey, &nothing});
    }

    // Owns the objects that the references in the tests point to, so those references are good for
    // as long as the fixture lives.
    rivu_test::SpecObjectStore store;
};

TEST_F(SelectionSetsTest, SetsInDocumentOrderWithTheirMembers)
{
    // Creation order is stream order: "Holes" is expected at index 0 and "Empty" at index 1.
    HolesSet();
    Set("Empty", {});
    // This object lies in the same stream but has another type name. The count of two sets below
    // shows that it is passed over.
    g5r_SpecObject& other = store.Add();
    SetName(other, "SomethingElse");
    StreamOfType(17);

    // Mode 0 reads as a part and mode 1 as a product. The mode changes which name and which link
    // of a path are taken, while the number of sets and members stays the same.
    struct Case {
        int mode;
        const char* objectName;
        std::int32_t pathId;
    };
    const Case cases[] = {{0, "Pad.1", 21}, {1, "Bolt.1", 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Declared inside the loop, so the second pass starts from an empty pointer and can't pass
        // on the result of the first.
        Kit_SmartPtr<Kit_SelectionDataSet> sets;
        ASSERT_EQ(g5r_selection_sets_read(c.mode, sets), 0);
        ASSERT_TRUE(sets);
        ASSERT_EQ(sets->GetNumElements(), 2);
        EXPECT_EQ(Kit_SelectionSet::CheckedCast(sets->GetElement(0).get())->GetName().Utf8(), "Holes");
        EXPECT_EQ(Kit_SelectionSet::CheckedCast(sets->GetElement(1).get())->GetName().Utf8(), "Empty");
        // The records run parallel to the elements of the data set: index 0 is "Holes" in both.
        // They show how a member was resolved, which can be checked here without a document or
        // connectors.
        const auto& records = g5r_selection_sets_last_read();
        ASSERT_EQ(records.size(), 2u);
        // An ASSERT and not an EXPECT, because the lines below index the members and must not run
        // on a shorter list.
        ASSERT_EQ(records[0].members.size(), 3u);
        // The last of three references decides.
        EXPECT_EQ(records[0].members[0].kind, g5r_ElementPointer::ByIds);
        EXPECT_EQ(records[0].members[0].objectId, 13);
        // The name comes from the face behind the member's link, not from the reference, so it
        // changes with the mode while the object id stays 13.
        EXPECT_EQ(records[0].members[0].name.Utf8(), c.objectName);
        // A path's first link in a part, its last in a product.
        EXPECT_EQ(records[0].members[1].objectId, c.pathId);
        // A link without an object id names its element by its text.
        EXPECT_EQ(records[0].members[2].kind, g5r_ElementPointer::ByKey);
        EXPECT_EQ(records[0].members[2].name.Utf8(), "Face:(Brp:(Pad.1;2))");
        EXPECT_TRUE(records[1].members.empty());
    }
}

// Walks through the statuses in a fixed order: no API, no stream of the right type, a stream
// without sets, then one with a set. Each step builds on the state left by the one before, so the
// steps can't be reordered freely.
TEST_F(SelectionSetsTest, StatusesAndWhatIsStored)
{
    ScratchFolder folder;
    Kit_ErrorStatus status = kitNoError;
    // Without the API: nothing read.
    StreamOfType(17);
    // A set is there to be read before the API is started. The empty records below therefore come
    // from the refusal and not from an empty stream. The id is kept so that the object can be
    // taken out again.
    const std::int32_t early = Set("Early", {}).objectId;
    EXPECT_EQ(g5r_read_selection_sets_in(Kit_SmartPtr<Kit_Component>(), 0), -1006);
    EXPECT_EQ(g5r_read_publications_in(Kit_SmartPtr<Kit_Component>(), 0), -1006);
    EXPECT_TRUE(g5r_selection_sets_last_read().empty());
    // Without this the early set would still be in the store, and the check further down that a
    // stream without sets stores nothing would fail.
    store.Remove(early);
    Kit_API* api = Kit_API::StartAPI(Kit_string(folder.Path().c_str()), status);
    ASSERT_NE(api, nullptr);
    Kit_SmartPtr<Kit_MainDoc> document = Kit_MainDoc::Create();
    Kit_SmartPtr<Kit_Component> part =
        document->CreatePrototypeComponent(Kit_string("p"), Kit_string("p"), 0);
    // No stream of either kind.
    StreamOfType(99);
    // With the API running, a missing stream has its own status for selection sets, -1003. For
    // publications it is -1006, the same value as without the API, so that status alone doesn't
    // tell the two cases apart.
    EXPECT_EQ(g5r_read_selection_sets_in(part, 0), -1003);
    EXPECT_EQ(g5r_read_publications_in(part, 0), -1006);
    // A stream without sets stores no data set.
    StreamOfType(17);
    // Finding no set is a success with status 0, not an error. A caller has to look at the data
    // set to learn whether there was anything to read.
    EXPECT_EQ(g5r_read_selection_sets_in(part, 0), 0);
    // The part may have no global data set at all at this point. The first operand keeps the
    // second from going through a null pointer, and either form of absence passes.
    EXPECT_FALSE(part->GetGlobalDataSet() && part->GetGlobalDataSet()->GetSelectionDataSet());
    // Added after the stream was put in place; the next read sees it without another StreamOfType
    // call.
    Set("One", {});
    // This entry point takes no mode. It stores its result on the part, in the selection data set
    // of the part's global data set.
    EXPECT_EQ(g5r_read_selection_sets_all(part), 0);
    ASSERT_TRUE(part->GetGlobalDataSet());
    ASSERT_TRUE(part->GetGlobalDataSet()->GetSelectionDataSet());
    EXPECT_EQ(part->GetGlobalDataSet()->GetSelectionDataSet()->GetNumElements(), 1);
    Kit_API::EndAPI(api);
}

TEST_F(SelectionSetsTest, PublicationsNamesAndPointings)
{
    g5r_SpecObject& root = store.Add();
    // The publications are listed on object 2, the root. The first object added to a fresh store
    // gets that id, so the root has to be created before the others.
    ASSERT_EQ(root.objectId, 2);
    g5r_SpecObject& pointed = store.Add();
    // A link text of this form isn't resolved further without a document. The publication that
    // points here gets it unchanged, as a ByKey pointing.
    AddAttribute(pointed, "_TechnoLinkAttr", SpecText("Brp:(Pad.1;1)"));
    g5r_SpecObject& named = store.Add();
    AddAttribute(named, "_PubName", SpecText("Top face"));
    AddAttribute(named, "_Pointage", SpecLink(pointed));
    // Differs from the publication above in two ways: its name has to come from the alias, as it
    // has no "_PubName", and its pointing is a text of its own and not a link to another object.
    g5r_SpecObject& parameter = store.Add();
    AddAttribute(parameter, "MMAlias", SpecText("Length alias"));
    AddAttribute(parameter, "_PointageTechno",
                 SpecText("ProdToRep:Shape 1!RepToShape:Shape!Parameters:AppliCont|CATCompoundCont|"
                          "CATPrtCont|!123"));
    // A name with no pointing at all. It still counts as a publication, so the result has three
    // elements and the last one has a pointing of kind None.
    g5r_SpecObject& unresolved = store.Add();
    AddAttribute(unresolved, "_PubName", SpecText("Loose"));
    StreamOfType(2);
    // No "_PubConnectors" yet.
    Kit_SmartPtr<Kit_PublicationDataSet> publications;
    // A root without the list is reported as -1006. This differs from a list that is there but
    // holds no link, which gives 0 at the end of the test.
    EXPECT_EQ(g5r_publications_read(0, publications), -1006);
    // The text in front is passed over, so the first link gets index 0. The order of the links
    // sets the order of the publications and of their records.
    AddAttribute(root, "_PubConnectors", SpecText("skipped"), SpecLink(named), SpecLink(parameter),
                 SpecLink(unresolved));
    ASSERT_EQ(g5r_publications_read(0, publications), 0);
    ASSERT_TRUE(publications);
    ASSERT_EQ(publications->GetNumElements(), 3);
    const auto& records = g5r_publications_last_read();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].name.Utf8(), "Top face");
    EXPECT_EQ(records[0].pointing.kind, g5r_ElementPointer::ByKey);
    EXPECT_EQ(records[0].pointing.name.Utf8(), "Brp:(Pad.1;1)");
    EXPECT_EQ(records[1].name.Utf8(), "Length alias");
    EXPECT_EQ(records[1].pointing.kind, g5r_ElementPointer::Parameter);
    EXPECT_EQ(records[2].pointing.kind, g5r_ElementPointer::None);
    EXPECT_EQ(Kit_Publication::CheckedCast(publications->GetElement(2).get())->GetName().Utf8(),
              "Loose");
    // Values of another kind only: read, nothing stored.
    root.attributes.clear();
    // The old attributes were cleared first, so this is the one list of that name on the root.
    AddAttribute(root, "_PubConnectors", SpecText("a"), SpecText("b"));
    // The pointer still holds the three publications from the read before. It has to be empty
    // afterwards, which shows that the reader clears its output even when it finds nothing to put
    // there.
    EXPECT_EQ(g5r_publications_read(0, publications), 0);
    EXPECT_FALSE(publications);
}

}  // namespace

// A part written whole, with a selection set stream and a product structure
// stream of its own, read as a document is: the corpus holds no selection
// set, and no publication that points by a text.
namespace {

using rivu_test::SpecBytes;
using rivu_test::SpecStreamWriter;
using Bytes = std::vector<std::uint8_t>;

// The late type is what varies between objects. For a set it has to be "CATEarlySelSetSpec", the
// same name that the in-memory tests give with SetName.
SpecStreamWriter::Block Object(std::int32_t id, const std::string& lateType,
                               std::vector<Bytes> attributes = {})
{
    SpecStreamWriter::Block block;
    block.id = id;
    block.earlyType = "Early";
    block.lateType = lateType;
    block.attributes = std::move(attributes);
    return block;
}

// Builds an attribute whose value is a text. The text is encoded with the writer's own Name call,
// so the writer passed in has to be the one that later builds the stream.
Bytes Text(SpecStreamWriter& w, const std::string& name, std::int32_t number,
           const std::string& text)
{
    SpecBytes value = w.NewBytes();
    w.Name(value, text);
    return w.Attribute(name, number, 0, 18, value.Data());
}

// Builds the line that gives an attribute its object: the attribute's name followed by one id. It
// goes into the second list of ObjectLines.
Bytes Line(SpecStreamWriter& w, const std::string& name, std::int32_t id)
{
    SpecBytes line = w.NewBytes();
    w.Name(line, name);
    line.Int(id);
    return line.Take();
}

// Puts a stream together from its objects and their lines. Ids have to run from 1 without going
// past the number of lines, because the lines of an object are looked up at id - 1: object 2 takes
// lines[1]. The object count is set on the writer before the first block is made.
Bytes Stream(SpecStreamWriter& w, const std::vector<SpecStreamWriter::Block>& objects,
             const std::vector<Bytes>& lines)
{
    w.objectCount = static_cast<std::int32_t>(objects.size());
    std::vector<Bytes> blocks, part2, part3;
    // Part 3 gets the same entry for each object, a single zero, so that the three parts have
    // equally many entries.
    SpecBytes none = w.NewBytes();
    none.Int(0);
    for (const auto& object : objects) {
        blocks.push_back(w.ObjectBlock(object));
        part2.push_back(lines[static_cast<std::size_t>(object.id - 1)]);
        part3.push_back(none.Data());
    }
    return w.Build(blocks, part2, part3);
}

// Sets: object 2 "Holes" and another object of the stream. Product
// structure: object 2 publishes object 3, which points to a parameter.
Bytes SelectionSetStream()
{
    SpecStreamWriter w(rivu_test::SpecKind::OSMX, 25, true);
    // The second object carries the type name and alias of a set, while the third has a type name
    // that isn't a set's. One set is expected from the three objects.
    const auto objects = std::vector<SpecStreamWriter::Block>{
        Object(1, "catalogManager"),
        Object(2, "CATEarlySelSetSpec", {Text(w, "MMAlias", 1, "Holes")}),
        Object(3, "Member"),
    };
    // One empty entry per object is still needed, because Stream indexes this list by id.
    const std::vector<Bytes> lines = {w.ObjectLines({}, {}), w.ObjectLines({}, {}),
                                      w.ObjectLines({}, {})};
    return Stream(w, objects, lines);
}

Bytes ProductStream()
{
    SpecStreamWriter w(rivu_test::SpecKind::OSMX, 25, true);
    // The id 3 is written twice: here as the value of the attribute, and again in the line of
    // object 2 below. Both have to name the publication, so change them together.
    SpecBytes link = w.NewBytes();
    link.Int(3);
    const auto objects = std::vector<SpecStreamWriter::Block>{
        Object(1, "catalogManager"),
        Object(2, "Bracket", {w.Attribute("_PubConnectors", 1, 0, 24, link.Data())}),
        Object(3, "Axis", {Text(w, "_PubName", 1, "Axis"),
                           Text(w, "_PointageTechno", 2,
                                "ProdToRep:Shape 1!RepToShape:Shape!Parameters:Length")}),
    };
    // The entry at index 1 belongs to object 2, the root, and links it to object 3. Moving it
    // would attach the publication list to another object.
    const std::vector<Bytes> lines = {
        w.ObjectLines({}, {}),
        w.ObjectLines({}, {Line(w, "_PubConnectors", 3)}),
        w.ObjectLines({}, {}),
    };
    return Stream(w, objects, lines);
}

// Takes the whole way from a file on disk to the records: write the part, open it, build the
// stream sets, then read with the same functions that the in-memory tests call.
TEST(SelectionSetsDocumentTest, AWrittenPartReadsItsSetsAndPublications)
{
    rivu_test::V5DocumentSpec spec = rivu_test::TypicalPart();
    // The size is taken before the push below, so it is the index the new entity will get. With
    // the two statements swapped, the child index would point one past the end.
    spec.entities[1].children.push_back(static_cast<int>(spec.entities.size()));
    spec.entities.push_back(
        {46, {}, "CATSelSetsCont", rivu_test::TestUuid(0x123456, 0x12c, 0x5eb81c33, 0xc25),
         std::nullopt});
    // The bytes are matched to their container by class name, so this key has to equal the class
    // of the entity added above. The product container needs no entity added for it here.
    spec.containerBytesByClass["CATSelSetsCont"] = SelectionSetStream();
    spec.containerBytesByClass["CATProdCont"] = ProductStream();
    ScratchFolder folder;
    const std::string path = folder.Write("sets.CATPart", rivu_test::WriteV5Document(spec));

    // These states are global, and this test has no fixture to clear them. They are reset before
    // opening so that nothing from an earlier document is mixed in.
    g5r_spec_state().reset();
    g5r_v5_state().reset();
    // The opening steps depend on each other: the context comes first, then the file, then the
    // container opened on that file, and last the stream sets, which the readers search.
    g5r_doc_context_create();
    ASSERT_EQ(g5r_doc_file_open(path), 0);
    ASSERT_EQ(g5r_container_open(g5r_doc_file(), g5r_kOpenFile), 0);
    g5r_doc_build_stream_sets(2);

    Kit_SmartPtr<Kit_SelectionDataSet> sets;
    ASSERT_EQ(g5r_selection_sets_read(0, sets), 0);
    ASSERT_TRUE(sets);
    ASSERT_EQ(sets->GetNumElements(), 1);
    const auto& records = g5r_selection_sets_last_read();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name.Utf8(), "Holes");
    // The writers make no link groups: members are read in the test above.
    EXPECT_TRUE(records[0].members.empty());

    Kit_SmartPtr<Kit_PublicationDataSet> publications;
    ASSERT_EQ(g5r_publications_read(0, publications), 0);
    ASSERT_TRUE(publications);
    const auto& published = g5r_publications_last_read();
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].name.Utf8(), "Axis");
    EXPECT_EQ(published[0].pointing.kind, g5r_ElementPointer::Parameter);

    // Done by hand because a plain TEST has no TearDown of its own here; otherwise the next test
    // would start with this document's state.
    g5r_properties_state().reset();
    g5r_spec_state().reset();
    g5r_v5_state().reset();
}

// The product structure of an older catalogue part (as four real parts of
// releases 20 and 21 write it): the root lists two connectors and two
// publications; each publication's "_Pointage" line is in the object-list
// form (127, a leading 1, one skipped number, one value) and its value is
// the position of the published connector in the root's "_Connectors",
// which read as an id names the catalogue manager (1) or the root (2).
Bytes CatalogueProductStream(std::int32_t firstPosition, std::int32_t secondPosition)
{
    SpecStreamWriter w(rivu_test::SpecKind::OSMX, 25, true);
    constexpr std::uint8_t kList = 0x20, kInteger = 28, kPlaceholder = 23, kNoValue = 254;
    SpecBytes emptyList = w.NewBytes();
    emptyList.Int(0);
    // Both lists of the root are declared empty here. Their ids come from the object's line,
    // written by objectList.
    const auto listAttribute = [&](const std::string& name) {
        return w.Attribute(name, 1, kList, kInteger, emptyList.Data());
    };
    // Written empty in Part 1; its value comes with the object's line.
    const auto pointage = [&](std::int32_t number) {
        // Only the number differs between the two publications; the position itself is not in this
        // attribute.
        return w.Attribute("_Pointage", number, 0xd4, kPlaceholder, {kNoValue});
    };
    // Writes a list of ids as 127, two zeros, the count, then the ids. For the connectors {5, 7}
    // that is 127, 0, 0, 2, 5, 7.
    const auto objectList = [&](const std::string& name, std::vector<std::int32_t> ids) {
        SpecBytes line = w.NewBytes();
        w.Name(line, name);
        line.Byte(127).Int(0).Int(0).Int(static_cast<std::int32_t>(ids.size()));
        for (const std::int32_t id : ids) line.Int(id);
        return line.Take();
    };
    // Same shape as objectList, but with 1 and 1 in place of the two zeros, followed by the number
    // to skip, a count of 1 and the value. Position 2 is written as 127, 1, 1, 0x1a7f545e, 1, 2.
    // Reading the value from the wrong slot would give the skipped number or the count.
    const auto position = [&](std::int32_t value) {
        SpecBytes line = w.NewBytes();
        w.Name(line, "_Pointage");
        line.Byte(127).Int(1).Int(1).Int(0x1a7f545e).Int(1).Int(value);
        return line.Take();
    };
    // Ids are fixed by the real layout: connectors 5 and 7 alternate with publications 6 and 8.
    // Stream needs them to run from 1 to 8 in step with the lines below.
    const auto objects = std::vector<SpecStreamWriter::Block>{
        Object(1, "catalogManager"),
        Object(2, "KEY 8x5x20", {listAttribute("_Connectors"), listAttribute("_PubConnectors")}),
        Object(3, "3DIC"),
        Object(4, "Shape 1"),
        Object(5, "CONNECTOR"),
        Object(6, "Axis", {Text(w, "_PubName", 2, "Axis"), pointage(1208224074)}),
        Object(7, "CONNECTOR"),
        Object(8, "Mating Face", {Text(w, "_PubName", 3, "Mating Face"), pointage(1208224075)}),
    };
    // The publications 6 and 8 carry {4, 2} in their first list, the same pair that the in-memory
    // test for positions sets with SetOwners. The connectors carry {3, 2}.
    const std::vector<Bytes> lines = {
        w.ObjectLines({}, {}),
        w.ObjectLines({},
                      {objectList("_Connectors", {5, 7}), objectList("_PubConnectors", {6, 8})}),
        w.ObjectLines({}, {}),
        w.ObjectLines({}, {}),
        w.ObjectLines({3, 2}, {}),
        w.ObjectLines({4, 2}, {position(firstPosition)}),
        w.ObjectLines({3, 2}, {}),
        w.ObjectLines({4, 2}, {position(secondPosition)}),
    };
    return Stream(w, objects, lines);
}

TEST(SelectionSetsDocumentTest, OlderCatalogueConnectorsArePointedByPosition)
{
    struct Case {
        const char* what;
        std::int32_t first, second;  // the positions the two lines give
        std::int32_t firstObject;
        std::int32_t secondObject;  // -1: no pointing
    };
    // Positions count from 1 in the list {5, 7}: 1 gives object 5 and 2 gives object 7. Taken as
    // plain ids, they would give objects 1 and 2 instead.
    const Case cases[] = {
        {"positions 1 and 2", 1, 2, 5, 7},
        {"the same connector twice", 2, 2, 7, 7},
        // Object 3 is there but the list has no third entry: nothing.
        {"a position past the list", 1, 3, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh part for each case, since the product stream written into it depends on the two
        // positions.
        rivu_test::V5DocumentSpec spec = rivu_test::TypicalPart();
        spec.containerBytesByClass["CATProdCont"] = CatalogueProductStream(c.first, c.second);
        ScratchFolder folder;
        const std::string path = folder.Write("key.CATPart", rivu_test::WriteV5Document(spec));
        g5r_spec_state().reset();
        g5r_v5_state().reset();
        g5r_doc_context_create();
        ASSERT_EQ(g5r_doc_file_open(path), 0);
        ASSERT_EQ(g5r_container_open(g5r_doc_file(), g5r_kOpenFile), 0);
        g5r_doc_build_stream_sets(2);

        Kit_SmartPtr<Kit_PublicationDataSet> publications;
        ASSERT_EQ(g5r_publications_read(0, publications), 0);
        ASSERT_TRUE(publications);
        const auto& published = g5r_publications_last_read();
        // Two publications are expected in each case, also where the second position is past the
        // list: a pointing that can't be resolved doesn't drop its publication.
        ASSERT_EQ(published.size(), 2u);
        EXPECT_EQ(published[0].name.Utf8(), "Axis");
        EXPECT_EQ(published[0].pointing.kind, g5r_ElementPointer::ByIds);
        EXPECT_EQ(published[0].pointing.objectId, c.firstObject);
        EXPECT_EQ(published[1].name.Utf8(), "Mating Face");
        if (c.secondObject < 0) {
            EXPECT_EQ(published[1].pointing.kind, g5r_ElementPointer::None);
        } else {
            EXPECT_EQ(published[1].pointing.kind, g5r_ElementPointer::ByIds);
            EXPECT_EQ(published[1].pointing.objectId, c.secondObject);
        }

        g5r_properties_state().reset();
        g5r_spec_state().reset();
        g5r_v5_state().reset();
    }
}

}  // namespace

// The node connectors sets and publications make in the document being
// read: what names each member and pointing, who owns it.
namespace {

using rivu_test::AddAttribute;
using rivu_test::SetName;
using rivu_test::SpecLink;
using rivu_test::SpecText;

// Adds a document being read to the fixture, so that members and pointings turn into node
// connectors. The store, its helpers and TearDown are inherited, while the tests of the base
// fixture don't run again for it.
class SelectionElementsTest : public SelectionSetsTest {
protected:
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can use
    // the document and the part without checking them.
    void SetUp() override { ASSERT_TRUE(reading.Started()); }
    // An empty pointer gives null, which tests use to check that a publication has no element. The
    // result doesn't own the connector, so what holds it has to stay alive while it is used.
    static Kit_NodeConnector* Connector(const Kit_SmartPtr<Kit_Entity>& entity)
    {
        return entity ? Kit_NodeConnector::CheckedCast(entity.get()) : nullptr;
    }
    // Reads one integer from a connector's info. It gives -99 when there is no info or no such
    // key, and a test can compare with -99 to show that a key was not written.
    static int Int(const Kit_NodeConnector& connector, const char* key)
    {
        Kit_Val value;
        Kit_StatusValue status = 0;
        if (!connector.info() || connector.info()->GetValue(Kit_string(key), value) != kitNoError)
            return -99;
        return value.GetInt(status);
    }

    // Has to be declared before the two references below, which are shorthands for its members and
    // own nothing themselves.
    rivu_test::ReadingDocument reading;
    Kit_SmartPtr<Kit_MainDoc>& document = reading.document;
    Kit_SmartPtr<Kit_Component>& part = reading.part;
};

TEST_F(SelectionElementsTest, MembersBecomeConnectorsOfTheDocument)
{
    HolesSet();
    StreamOfType(17);

    struct Case {
        int mode;
        std::int32_t pathId;
        std::int32_t pathOwner;  // the owner of path members
    };
    // The owner of path members follows the mode: the part's id in a part and 0 in a product. The
    // member found by object reference belongs to the part in both modes.
    const Case cases[] = {{0, 21, part->GetId()}, {1, 22, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The document gathers connectors over reads. Without this release the second pass would
        // count those of the first as well. Each pass makes five: three for the references 11, 12
        // and 13, one for the path and one for the key.
        document->ReleaseNodeConnectors();
        ASSERT_EQ(g5r_read_selection_sets_in(part, c.mode), 0);
        const auto sets = part->GetGlobalDataSet()->GetSelectionDataSet();
        ASSERT_TRUE(sets);
        Kit_SelectionSet* set = Kit_SelectionSet::CheckedCast(sets->GetElement(0).get());
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->GetName().Utf8(), "Holes");
        Kit_tab<Kit_SmartPtr<Kit_Entity>> elements;
        set->GetElements(elements);
        // Three elements against five connectors: those made for references 11 and 12 stay with
        // the document but are not in the set.
        ASSERT_EQ(elements.size(), 3u);
        // One connector per reference made; the set keeps the last.
        EXPECT_EQ(document->GetNumNodeConnectors(), 5);
        const Kit_NodeConnector* byIds = Connector(elements[0]);
        ASSERT_NE(byIds, nullptr);
        // The connector type tells how the element is named: 1 by ids, 2 as a parameter and 3 by a
        // key kept in the path. Connectors by ids made for set members carry tag 3, and those made
        // for publications carry tag 5.
        EXPECT_EQ(byIds->GetConnectorType(), 1);
        EXPECT_EQ(byIds->GetTag(), 3);
        EXPECT_EQ(Int(*byIds, "V5_SpecID"), 13);
        // No document answers the reference: no file id, owned by the part.
        EXPECT_EQ(Int(*byIds, "V5_LogicalFileID"), -99);
        EXPECT_EQ(byIds->GetNodeId(), part->GetId());
        const Kit_NodeConnector* path = Connector(elements[1]);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(Int(*path, "V5_SpecID"), c.pathId);
        EXPECT_EQ(path->GetNodeId(), c.pathOwner);
        const Kit_NodeConnector* key = Connector(elements[2]);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->GetConnectorType(), 3);
        EXPECT_EQ(key->GetPath().Utf8(), "Face:(Brp:(Pad.1;2))");
    }
}

TEST_F(SelectionElementsTest, PublicationsPointThroughConnectors)
{
    g5r_SpecObject& root = store.Add();
    ASSERT_EQ(root.objectId, 2);
    g5r_SpecObject& byLetters = store.Add();
    AddAttribute(byLetters, "_TechnoLinkAttr",
                 SpecText("CtorToProd:Product!ProdToRep:Shape 1!RepToShape:Shape!Geometry:"
                          "AAKAAAAAAAFF"));
    g5r_SpecObject& byKey = store.Add();
    AddAttribute(byKey, "_TechnoLinkAttr", SpecText("Brp:(Pad.1;1)"));
    // The id has to be 45 because the pointing text of the third publication names it: in
    // "45_Length!2" the number selects this object and the rest, without its exclamation mark, is
    // the attribute "_Length2".
    g5r_SpecObject& parameter = store.AddWithId(45);
    AddAttribute(parameter, "_Length2", SpecText("12mm"));
    g5r_SpecObject& first = store.Add();
    AddAttribute(first, "_PubName", SpecText("Face"));
    AddAttribute(first, "_Pointage", SpecLink(byLetters));
    g5r_SpecObject& second = store.Add();
    AddAttribute(second, "_PubName", SpecText("Edge"));
    AddAttribute(second, "_Pointage", SpecLink(byKey));
    g5r_SpecObject& third = store.Add();
    AddAttribute(third, "_PubName", SpecText("Length"));
    AddAttribute(third, "_PointageTechno", SpecText("Parameters:CATProdCont|45_Length!2"));
    // The order here gives the indexes used below: 0 for the face, 1 for the edge and 2 for the
    // length.
    AddAttribute(root, "_PubConnectors", SpecLink(first), SpecLink(second), SpecLink(third));
    StreamOfType(2);

    struct Case {
        int mode;
        bool parameter;  // product parameters are named this way in a product
        std::int32_t owner;
    };
    const Case cases[] = {{0, false, part->GetId()}, {1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Kit_SmartPtr<Kit_PublicationDataSet> publications;
        // Unlike the calls in the base fixture's tests, this one passes the part, which becomes
        // the owner of the connectors in mode 0.
        ASSERT_EQ(g5r_publications_read(c.mode, publications, part), 0);
        ASSERT_TRUE(publications);
        ASSERT_EQ(publications->GetNumElements(), 3);
        const auto entity = [&](int i) {
            return Connector(
                Kit_Publication::CheckedCast(publications->GetElement(i).get())->GetEntity());
        };
        // A letter-encoded generic name: its spec id, owned by the part.
        const Kit_NodeConnector* face = entity(0);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->GetConnectorType(), 1);
        EXPECT_EQ(face->GetTag(), 5);
        EXPECT_EQ(Int(*face, "V5_SpecID"), 160);
        EXPECT_EQ(face->GetNodeId(), c.owner);
        // Any other text: a reference key.
        const Kit_NodeConnector* edge = entity(1);
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(edge->GetConnectorType(), 3);
        EXPECT_EQ(edge->GetPath().Utf8(), "Brp:(Pad.1;1)");
        const Kit_NodeConnector* length = entity(2);
        // In mode 0 this pointing gives no element, yet the publication itself is still among the
        // three counted above. The remaining checks apply to mode 1, so the loop moves on when
        // there is no connector.
        ASSERT_EQ(length != nullptr, c.parameter);
        if (length == nullptr) continue;
        EXPECT_EQ(length->GetConnectorType(), 2);
        EXPECT_EQ(length->GetName().Utf8(), "_Length2");
        ASSERT_EQ(length->GetNumAdditionalEntities(), 1);
        EXPECT_EQ(length->GetAdditionalSecondIds()[0], 4022);
        // The parameter's value travels with the connector as an extra entity: the text of
        // "_Length2" on object 45, with its type given as a string.
        Kit_MetaData* value = Kit_MetaData::CheckedCast(length->GetAdditionalObject(0).get());
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetValue().Utf8(), "12mm");
        EXPECT_EQ(value->GetValueType().Utf8(), "STRING");
    }
}

// Regression: an electrical part publishes its terminations, connectors of
// the product root that name no shape (no "_TechnoLinkAttr"); each was left
// unresolved. Such a connector is now the element, named by its own ids. A
// pointing to an object that is not one of the root's connectors, or to a
// connector whose link text is empty, still names nothing.
TEST_F(SelectionElementsTest, PublishedShapelessConnectorIsTheElement)
{
    g5r_SpecObject& root = store.Add();
    ASSERT_EQ(root.objectId, 2);
    // A fixed id, expected back as V5_SpecID 10 and as the object id in the record.
    g5r_SpecObject& termination = store.AddWithId(10);
    AddAttribute(termination, "MMAlias", SpecText("Termination.1"));
    AddAttribute(termination, "_Elec_Name", SpecText("Termination1"));
    g5r_SpecObject& emptyLink = store.Add();
    AddAttribute(emptyLink, "_TechnoLinkAttr", SpecText(""));
    // Like the termination, this object has no "_TechnoLinkAttr", but it is left out of the root's
    // "_Connectors" below. Being in that list is the one condition it misses, so it gets no
    // element.
    g5r_SpecObject& stray = store.Add();
    AddAttribute(stray, "catalogLinks", SpecText("x"));
    // Adds a publication that points to its target by link. It has to be listed in
    // "_PubConnectors" afterwards to be read.
    const auto publish = [&](const char* name, g5r_SpecObject& target) -> g5r_SpecObject& {
        g5r_SpecObject& publication = store.Add();
        AddAttribute(publication, "_PubName", SpecText(name));
        AddAttribute(publication, "_Pointage", SpecLink(target));
        return publication;
    };
    g5r_SpecObject& first = publish("Termination1", termination);
    g5r_SpecObject& second = publish("Empty", emptyLink);
    g5r_SpecObject& third = publish("Stray", stray);
    AddAttribute(root, "_Connectors", SpecLink(termination), SpecLink(emptyLink));
    AddAttribute(root, "_PubConnectors", SpecLink(first), SpecLink(second), SpecLink(third));
    StreamOfType(2);
    // The document the termination is read from.
    const std::int32_t documentId = store.Reader().Document();

    struct Case {
        int mode;
        std::int32_t owner;
    };
    const Case cases[] = {{0, part->GetId()}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Kit_SmartPtr<Kit_PublicationDataSet> publications;
        ASSERT_EQ(g5r_publications_read(c.mode, publications, part), 0);
        ASSERT_TRUE(publications);
        ASSERT_EQ(publications->GetNumElements(), 3);
        const auto entity = [&](int i) {
            return Connector(
                Kit_Publication::CheckedCast(publications->GetElement(i).get())->GetEntity());
        };
        const Kit_NodeConnector* element = entity(0);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->GetConnectorType(), 1);
        EXPECT_EQ(element->GetTag(), 5);
        // The name with the dot is the alias of the termination. Both "_Elec_Name" and the
        // publication's own name are written without the dot, so a mix-up would show here.
        EXPECT_EQ(element->GetName().Utf8(), "Termination.1");
        EXPECT_EQ(Int(*element, "V5_SpecID"), 10);
        EXPECT_EQ(Int(*element, "V5_LogicalFileID"), documentId);
        EXPECT_EQ(element->GetNodeId(), c.owner);
        EXPECT_EQ(entity(1), nullptr);
        EXPECT_EQ(entity(2), nullptr);
        const auto& records = g5r_publications_last_read();
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[0].pointing.kind, g5r_ElementPointer::ByIds);
        EXPECT_EQ(records[0].pointing.objectId, 10);
        EXPECT_EQ(records[1].pointing.kind, g5r_ElementPointer::None);
        EXPECT_EQ(records[2].pointing.kind, g5r_ElementPointer::None);
    }
}

// An older catalogue part's publications give the position of their
// connector in the root's "_Connectors" where a link to the connector
// stands; read as ids, the positions name the catalogue manager and the
// root. Each publication's element is the connector at its position.
TEST_F(SelectionElementsTest, PositionInTheRootsConnectorsNamesTheElement)
{
    // Ids 1 and 2 both have to exist. Only then do the pointings below resolve as ordinary links,
    // to the wrong objects, which is the situation the position rule has to handle.
    g5r_SpecObject& manager = store.AddWithId(1);
    SetName(manager, "catalogManager");
    g5r_SpecObject& root = store.Add();
    ASSERT_EQ(root.objectId, 2);
    g5r_SpecObject& axis = store.AddWithId(5);
    AddAttribute(axis, "MMAlias", SpecText("Axis connector"));
    // Has no alias, unlike the axis, but must still become an element with its own id 7.
    g5r_SpecObject& face = store.AddWithId(7);
    const auto publish = [&](std::int32_t id, const char* name,
                             g5r_SpecObject& target) -> g5r_SpecObject& {
        g5r_SpecObject& publication = store.AddWithId(id);
        AddAttribute(publication, "_PubName", SpecText(name));
        AddAttribute(publication, "_Pointage", SpecLink(target));
        // Gives the publication the same pair that the written catalogue stream carries for its
        // publications, so both tests present the reader with the same structure.
        rivu_test::SetOwners(publication, {4, root.objectId});
        return publication;
    };
    // The target stands for a position by its id: the manager, id 1, means the first connector,
    // object 5, and the root, id 2, means the second, object 7.
    g5r_SpecObject& first = publish(6, "Axis", manager);
    g5r_SpecObject& second = publish(8, "Mating Face", root);
    // The order of this list decides the result. With the two links swapped, "Axis" would point to
    // object 7 and "Mating Face" to object 5.
    AddAttribute(root, "_Connectors", SpecLink(axis), SpecLink(face));
    AddAttribute(root, "_PubConnectors", SpecLink(first), SpecLink(second));
    StreamOfType(2);
    const std::int32_t documentId = store.Reader().Document();

    Kit_SmartPtr<Kit_PublicationDataSet> publications;
    ASSERT_EQ(g5r_publications_read(0, publications, part), 0);
    ASSERT_TRUE(publications);
    ASSERT_EQ(publications->GetNumElements(), 2);
    const struct {
        std::int32_t id;
        const char* name;
    } expected[] = {{5, "Axis connector"}, {7, ""}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Kit_NodeConnector* element =
            Connector(Kit_Publication::CheckedCast(publications->GetElement(i).get())->GetEntity());
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(Int(*element, "V5_SpecID"), expected[i].id);
        EXPECT_EQ(Int(*element, "V5_LogicalFileID"), documentId);
        EXPECT_EQ(element->GetName().Utf8(), expected[i].name);
        EXPECT_EQ(element->GetNodeId(), part->GetId());
    }
}

TEST_F(SelectionElementsTest, WithoutADocumentNoConnector)
{
    // Clears the reading context's pointer alone. The fixture keeps its own, so the document can
    // still be asked for its connectors at the end.
    kit_reading_context_get()->currentDocument.Clear();
    g5r_SpecObject& member = store.Add();
    AddAttribute(member, "SetPath", Path(Reference(21, 4)));
    Set("Holes", {&member});
    StreamOfType(17);
    // This form takes neither part nor mode; the result is expected on the part of the document
    // being read.
    ASSERT_EQ(g5r_read_selection_sets(), 0);
    const auto sets = part->GetGlobalDataSet()->GetSelectionDataSet();
    // The set is stored even though its member can't become a connector: the data set exists and
    // the set in it has no elements.
    ASSERT_TRUE(sets);
    Kit_tab<Kit_SmartPtr<Kit_Entity>> elements;
    Kit_SelectionSet::CheckedCast(sets->GetElement(0).get())->GetElements(elements);
    EXPECT_EQ(elements.size(), 0u);
    EXPECT_EQ(document->GetNumNodeConnectors(), 0);
}

}  // namespace
