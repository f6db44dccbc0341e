// The engine over sets made in memory: finding the set, its entries and
// views, one annotation into a Kit_Fdt, and the annotation set built from
// them with numbered groups, views and captures.
#include <gtest/gtest.h>

#include <cmath>

#include "fdt_fixture.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_doc_element.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

using namespace fdt_test;

// A null info or a missing key gives -999, a number no test here expects, so an absent value can't
// pass for a real one. The status of the conversion is not looked at.
int IntOf(const Kit_SmartPtr<Kit_Info>& info, const char* key)
{
    Kit_Val value;
    Kit_StatusValue status = 0;
    if (!info || info->GetValue(Kit_string(key), value) != 0) return -999;
    return value.GetInt(status);
}

std::string StringOf(const Kit_SmartPtr<Kit_Info>& info, const char* key)
{
    Kit_Val value;
    Kit_StatusValue status = 0;
    if (!info || info->GetValue(Kit_string(key), value) != 0) return "<none>";
    return value.GetString(status).Utf8();
}

// Only a flat 0 followed by a nested 1 passes. Each rejected case breaks one part of that pair:
// the nested value, the leading 0, or the nesting itself. A null object is rejected as well.
TEST(FdtSetTest_, SetTest)
{
    rivu_test::SpecObjectStore store;
    // Each call puts its values on a fresh object, so the "SetBloc" of one case never adds to that
    // of another.
    const auto valid = [&](std::vector<g5r_SpecValue> values) {
        g5r_SpecObject& object = store.Add();
        AddAttributeValues(object, "SetBloc", std::move(values));
        return g5r_fdt_set_is_valid(&object);
    };
    std::vector<g5r_SpecValue> v;
    v.push_back(SpecInt(0));
    v.push_back(NestedOf(SpecInt(1)));
    EXPECT_TRUE(valid(std::move(v)));
    // The vector was moved from, which leaves its content unspecified; clear() brings it back to a
    // known empty state before it is filled again.
    v.clear();
    v.push_back(SpecInt(0));
    v.push_back(NestedOf(SpecInt(2)));
    EXPECT_FALSE(valid(std::move(v)));
    v.clear();
    v.push_back(NestedOf(SpecInt(1)));
    EXPECT_FALSE(valid(std::move(v)));
    v.clear();
    v.push_back(SpecInt(0));
    v.push_back(SpecInt(1));
    EXPECT_FALSE(valid(std::move(v)));
    EXPECT_FALSE(g5r_fdt_set_is_valid(nullptr));
}

TEST_F(FdtSetTest, TheFirstSetThatPassesIsRead)
{
    g5r_SpecObject& text = AddAnnotation("CATTPSText", host);
    // The fixture's set fails the test; a later one passes.
    AddAttribute(*set, "SetBloc", SpecInt(0), NestedOf(SpecInt(0)));
    g5r_SpecObject& second = store.Add();
    SetEarly(second, "CATTPSSet");
    // The same attribute carries both the link to the text and the pair 0, nested 1 that the
    // validity test wants. One link gives the one entry counted below.
    Link(second, "SetBloc", {&text}, SpecInt(0), NestedOf(SpecInt(1)));
    ASSERT_EQ(engine.read_current_document(), 0);
    EXPECT_EQ(engine.set, &second);
    EXPECT_EQ(engine.entries.size(), 1u);
    EXPECT_TRUE(engine.has_content());
    // The second set was given nothing but its type and "SetBloc", and the name then reads
    // "Unknown".
    EXPECT_EQ(engine.standardName, Kit_string("Unknown"));
}

TEST_F(FdtSetTest, ASetWithoutLinksFailsAndCapturesAloneSucceed)
{
    LinkSet({});
    // Without linked annotations and without captures the read fails, where the same set with
    // captures succeeds further down.
    EXPECT_EQ(engine.read_current_document(), -1);

    g5r_SpecObject& capture = store.Add();
    SetEarly(capture, "CATTPSCapture");
    g5r_SpecObject& stranger = store.Add();
    SetEarly(stranger, "CATTPSView");
    g5r_SpecObject& capture2 = store.Add();
    SetEarly(capture2, "CATTPSCapture");
    // The view in the middle has the wrong type for this list. It is dropped and the two captures
    // close up to indexes 0 and 1 in link order.
    Link(*set, "SetCaptureBloc", {&capture, &stranger, &capture2}, SpecInt(0));
    // A new engine reads the changed store, so nothing left by the failed read can affect the
    // result. It runs with kind 2, and captures alone are enough for it.
    g5r_FdtEngine other;
    other.kind = 2;
    ASSERT_EQ(other.read_current_document(), 0);
    ASSERT_EQ(other.captures.size(), 2u);
    EXPECT_EQ(other.captures[0], &capture);
    EXPECT_EQ(other.captures[1], &capture2);
    // One document is held for each capture kept, so the stranger adds nothing to this list
    // either.
    EXPECT_EQ(other.captureDocuments.size(), 2u);
    EXPECT_TRUE(other.has_content());
}

TEST_F(FdtSetTest, EntriesSkipReferenceFramesAndNameUnknownKinds)
{
    // The catcher has to exist before the read, because the message about the unknown kind is
    // written while the entries are collected.
    TraceCatcher trace;
    g5r_SpecObject& text = AddAnnotation("CATTPSText", host);
    g5r_SpecObject& frame = AddAnnotation("CATTPSReferenceFrame", host);
    g5r_SpecObject& odd = AddAnnotation("CATTPSStrange", host, 0.0, "Odd");
    // This one has a known type but nothing else, unlike the objects from AddAnnotation. It
    // doesn't become an entry, so four links leave only the text.
    g5r_SpecObject& noBlock = store.Add();
    SetEarly(noBlock, "CATTPSDatum");
    LinkSet({&text, &frame, &odd, &noBlock});
    ASSERT_EQ(engine.read_current_document(), 0);
    ASSERT_EQ(engine.entries.size(), 1u);
    EXPECT_EQ(engine.entries[0].specId, text.objectId);
    EXPECT_EQ(engine.entries[0].blockId, blocks[0]->objectId);
    EXPECT_EQ(engine.entries[0].host, host);
    // An owner of -1 means that no other entry owns this one; otherwise the field holds the index
    // of the owning entry.
    EXPECT_EQ(engine.entries[0].owner, -1);
    const std::string lines = trace.Text();
    EXPECT_NE(lines.find("Error during FDT Reading: Entity Odd.3 of type CATTPSStrange not "
                         "processed"),
              std::string::npos)
        << lines;
    EXPECT_EQ(lines.find("CATTPSReferenceFrame"), std::string::npos);
}

TEST_F(FdtSetTest, ViewsTakeTheirEntriesAndPlacement)
{
    g5r_SpecObject& otherHost = store.Add();
    g5r_SpecObject& thirdHost = store.Add();
    g5r_SpecObject& a = AddAnnotation("CATTPSText", host);
    g5r_SpecObject& b = AddAnnotation("CATTPSText", &otherHost);
    g5r_SpecObject& c = AddAnnotation("CATTPSText", &thirdHost);
    g5r_SpecObject& d = AddAnnotation("CATTPSText", nullptr);
    g5r_SpecObject& e = AddAnnotation("CATTPSText", nullptr);
    LinkSet({&a, &b, &c, &d, &e});
    g5r_SpecObject& view = AddView(*host, true);
    AddAttribute(view, "DisplayRatioBloc", NestedOf(SpecReal(2.5)));
    g5r_SpecObject& view2 = AddView(otherHost);
    // The first view is linked twice but read once. Two views read, one made for thirdHost and one
    // shared by the two annotations without host give the 4 expected below.
    Link(*set, "SetViewBloc", {&view, &view, &view2}, SpecInt(0));
    ASSERT_EQ(engine.read_current_document(), 0);

    ASSERT_EQ(engine.view_count(), 4);
    const g5r_FdtViewRecord& top = *engine.views[0];
    EXPECT_EQ(top.name.Utf8(), "Top View.1");
    EXPECT_EQ(top.hidden, 1);
    EXPECT_EQ(top.scale, 2.5);
    ASSERT_EQ(top.entries.size(), 1u);
    // Views refer to annotations by entry index, not by object id: a is entry 0 here, and b is
    // entry 1 in the next view.
    EXPECT_EQ(top.entries[0], 0);
    EXPECT_EQ(top.object, host);
    EXPECT_EQ(top.placement.GetOrigin().z, 30.0);
    EXPECT_EQ(top.placement.GetX().y, 1.0);
    EXPECT_EQ(top.placement.GetZ().z, 1.0);
    EXPECT_EQ(engine.views[1]->entries[0], 1);
    // otherHost is a bare object with no placement of its own, and its view stays at the identity.
    EXPECT_TRUE(engine.views[1]->placement.IsIdentity());
    // Hosts without a view get one each, numbered on from the views read;
    // annotations without host share one.
    EXPECT_EQ(engine.views[2]->name.Utf8(), "Undefined View.2");
    EXPECT_EQ(engine.views[2]->object, &thirdHost);
    EXPECT_EQ(engine.views[3]->name.Utf8(), "Undefined View.3");
    ASSERT_EQ(engine.views[3]->entries.size(), 2u);
    // Entries 3 and 4 are d and e, the two without host, so the second one in the shared view is
    // 4.
    EXPECT_EQ(engine.views[3]->entries[1], 4);

    g5r_FdtViewRecord* found = nullptr;
    // The lookup takes the block of an annotation. blocks[1] belongs to b, the second annotation
    // added, whose view is at index 1.
    EXPECT_EQ(engine.find_view_of_block(blocks[1], found), 0);
    EXPECT_EQ(found, engine.views[1]);
    // A host is not a block, so the lookup fails. It also clears the pointer, which still held the
    // view found just before.
    EXPECT_EQ(engine.find_view_of_block(host, found), -1);
    EXPECT_EQ(found, nullptr);
}

TEST_F(FdtSetTest, ConstructionGeometryIsNumberedAfterTheGeometryObjects)
{
    g5r_SpecObject& text = AddAnnotation("CATTPSText", host);
    g5r_SpecObject& point = store.Add();
    rivu_test::SetName(point, "TPSCGPoint");
    g5r_SpecObject& plane = store.Add();
    rivu_test::SetName(plane, "TPSCGPlane");
    LinkSet({&text, &point});
    // The plane hangs on another link of the set. As the point is already found among the entries,
    // the plane gets no number and its lookup below ends in -1001.
    Link(*set, "Other", {&plane}, SpecInt(0));
    ASSERT_EQ(engine.read_current_document(), 0);
    ASSERT_EQ(engine.constructionObjects.size(), 1u);
    EXPECT_EQ(engine.constructionObjects[0], &point);
    // Construction numbers start at 1, so they are one higher than the index in the table.
    EXPECT_EQ(engine.constructionNumbers[0], 1);
    // Found among the set's entries: the other links are not searched.
    EXPECT_EQ(engine.linkedConstructionObjects.size(), 0u);
    int number = 0;
    EXPECT_EQ(engine.construction_number_of(&point, number), 0);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(engine.construction_number_of(&plane, number), -1001);
}

TEST_F(FdtSetTest, WithoutConstructionEntriesTheSetsOtherLinksAreSearched)
{
    g5r_SpecObject& text = AddAnnotation("CATTPSText", host);
    g5r_SpecObject& point = store.Add();
    rivu_test::SetName(point, "TPSCGPoint");
    g5r_SpecObject& circle = store.Add();
    rivu_test::SetName(circle, "TPSCGCircle");
    LinkSet({&text});
    // The text between the two construction objects is passed over and uses up no number: the
    // circle gets 1 and the point gets 2.
    Link(*set, "Geometry", {&circle, &text, &point}, SpecInt(0));
    ASSERT_EQ(engine.read_current_document(), 0);
    EXPECT_EQ(engine.constructionObjects.size(), 0u);
    ASSERT_EQ(engine.linkedConstructionObjects.size(), 2u);
    EXPECT_EQ(engine.linkedConstructionObjects[0], &circle);
    EXPECT_EQ(engine.linkedConstructionNumbers[1], 2);
}

TEST_F(FdtSetTest, EntryLookups)
{
    // Before any set is read there are no entries, and the lookup itself fails with -1. The lambda
    // only keeps its index variable out of the rest of the test.
    EXPECT_EQ(
        [&] {
            int index = -1;
            return engine.find_entry_by_id(5, index);
        }(),
        -1);
    g5r_SpecObject& a = AddAnnotation("CATTPSText", host);
    g5r_SpecObject& b = AddAnnotation("CATTPSText", host);
    LinkSet({&a, &b});
    ASSERT_EQ(engine.read_current_document(), 0);
    int index = -1;
    // Once entries exist, an unknown id is not an error: the call returns 0 and leaves -1 in
    // index. A caller has to check the index as well as the status.
    EXPECT_EQ(engine.find_entry_by_id(999, index), 0);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(engine.find_entry_by_id(b.objectId, index), 0);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(engine.find_entry(&a, index), 0);
    EXPECT_EQ(index, 0);
    // A null object is an error, in contrast to an id that is merely unknown.
    EXPECT_EQ(engine.find_entry(nullptr, index), -1);
    g5r_FdtSetEntry entry;
    // With two entries the valid indexes are 0 and 1, so 2 is just past the end. The entry then
    // holds -1 in its id and owner, which can't be taken for a real one.
    EXPECT_EQ(engine.get_entry(2, entry), -1);
    EXPECT_EQ(entry.specId, -1);
    EXPECT_EQ(entry.owner, -1);
    EXPECT_EQ(engine.set_entry_owner(5, 0), -1);
}

TEST_F(FdtSetTest, ATextBecomesAPlacedWrapper)
{
    TraceCatcher trace;
    g5r_SpecObject& text = AddAnnotation("CATTPSText", host, 2.0);
    text.Graphics().visuFlags = 0x02 | 0x04;
    LinkSet({&text});
    g5r_SpecObject& view = AddView(*host);
    Link(*set, "SetViewBloc", {&view}, SpecInt(0));
    ASSERT_EQ(engine.read_current_document(), 0);
    // The block is blanked after the set was read, and the wrapper still reports it. The status is
    // therefore taken from the block when the entity is read, not stored with the entry.
    blocks[0]->Graphics().blanked = 1;

    Kit_SmartPtr<Kit_Fdt> fdt;
    ASSERT_EQ(engine.read_entity(0, fdt), 0);
    ASSERT_TRUE(fdt);
    EXPECT_EQ(FakeBuilders::LastBlock(), blocks[0]);
    EXPECT_TRUE(fdt->GetAnnotation());
    const Kit_SmartPtr<Kit_Info> info = fdt->info();
    EXPECT_EQ(info->GetName().Utf8(), "Text.1");
    // Two different ids are kept: "InternalID" is the object id from the document, while GetId()
    // below is the entry's index in the set.
    EXPECT_EQ(IntOf(info, "InternalID"), text.objectId);
    EXPECT_EQ(info->GetBlankedStatus(), 1);
    EXPECT_EQ(info->GetId(), 0);
    EXPECT_EQ(StringOf(info, "CatiaV5EntityType"), "CATTPSText");
    Kit_Val parallel;
    ASSERT_EQ(info->GetValue(Kit_string("KitDisplayParallelToScreen"), parallel), 0);
    // The flag is stored as a character. The type is checked because readers of the value depend
    // on it.
    EXPECT_EQ(parallel.GetType(), Kit_Val::kChar);
    // The view's origin (10, 20, 30) moved by 2 along its normal (0, 0, 1).
    const Kit_pnt& at = fdt->GetPlacement().GetOrigin();
    // The normal has no x part, so the offset leaves x at 10; only z changes, 30 + 2 * 1 = 32.
    EXPECT_EQ(at.x, 10.0);
    EXPECT_EQ(at.z, 32.0);
    EXPECT_EQ(engine.annotationOffset, 2.0);
    // Texts write no warning for their missing geometry.
    EXPECT_EQ(trace.Text(), "");
    // The current view is global state used during a read. It has to be null again afterwards, or
    // later code would see the view of an annotation already finished.
    EXPECT_EQ(g5r_fdt_current_annotation_view(), nullptr);
    // Index 1 is past the only entry. The failed call also empties fdt, so the wrapper from the
    // successful read can't be mistaken for its result.
    EXPECT_EQ(engine.read_entity(1, fdt), -1);
    EXPECT_FALSE(fdt);
}

TEST_F(FdtSetTest, KindsWithoutAReaderOrBuilderAreNamedNotProcessed)
{
    TraceCatcher trace;
    g5r_SpecObject& capture = AddAnnotation("CATTPSCapture", host, 0.0, "Cap");
    g5r_SpecObject& dimension = AddAnnotation("CATTPSDimension", host, 0.0, "Dim");
    g5r_SpecObject& datum = AddAnnotation("CATTPSDatum", host, 0.0, "Dat");
    LinkSet({&capture, &dimension, &datum});
    ASSERT_EQ(engine.read_current_document(), 0);
    // All three are accepted as entries. Having an entry doesn't mean that the kind can be built;
    // that shows only in read_entity.
    ASSERT_EQ(engine.entries.size(), 3u);
    Kit_SmartPtr<Kit_Fdt> fdt;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(engine.read_entity(i, fdt), -1);
    const std::string lines = trace.Text();
    EXPECT_NE(lines.find("Entity Cap.1 of type CATTPSCapture not processed"), std::string::npos);
    EXPECT_NE(lines.find("Entity Dim.2 of type CATTPSDimension not processed"), std::string::npos);
    // A datum without a "TTRSBloc" is warned about, then fails for want of
    // its builder.
    EXPECT_NE(lines.find("Warning FDT Entity Dat.3 of type Datum hasn't any associated "
                         "geometry..."),
              std::string::npos);
    EXPECT_NE(lines.find("Entity Dat.3 of type CATTPSDatum not processed"), std::string::npos);
}

TEST_F(FdtSetTest, SingleBlockKindsShareTheirBuilders)
{
    g5r_drw_register_annotation_builder("DrwDatumFeature", FakeBuilders::Symbol);
    // A builder that is registered but fails ends like a missing one: read_entity returns -1 and
    // the kind is reported as not processed.
    g5r_drw_register_annotation_builder("DrwDatumTarget", FakeBuilders::Fails);
    g5r_SpecObject& datum = AddAnnotation("CATTPSDatum", host);
    g5r_SpecObject& simple = AddAnnotation("CATTPSNonSemanticDatum", host);
    g5r_SpecObject& target = AddAnnotation("CATTPSTarget", host);
    // Only the first datum gets linked geometry, so it must be absent from the warnings checked
    // below.
    Link(datum, "TTRSBloc", {host}, SpecInt(0));
    LinkSet({&datum, &simple, &target});
    ASSERT_EQ(engine.read_current_document(), 0);
    // Created after the set was read, so it holds only what read_entity writes.
    TraceCatcher trace;
    Kit_SmartPtr<Kit_Fdt> fdt;
    EXPECT_EQ(engine.read_entity(0, fdt), 0);
    EXPECT_TRUE(fdt->GetAnnotation());
    EXPECT_EQ(engine.read_entity(1, fdt), 0);
    EXPECT_EQ(StringOf(fdt->info(), "CatiaV5EntityType"), "CATTPSNonSemanticDatum");
    EXPECT_EQ(engine.read_entity(2, fdt), -1);
    const std::string lines = trace.Text();
    EXPECT_EQ(lines.find("Datum.1"), std::string::npos) << lines;
    EXPECT_NE(lines.find("of type CATTPSTarget not processed"), std::string::npos);

    // A product engine collects no geometry and warns of none.
    g5r_FdtEngine product;
    product.kind = 1;
    Kit_tab<int> ids;
    // The same annotation gives -1006 in a product engine and -1 in the other, which does look for
    // geometry but finds no "TTRSBloc". The two codes let a caller tell "not collected" from
    // "nothing linked".
    EXPECT_EQ(product.collect_geometry_ids(&simple, ids), -1006);
    EXPECT_EQ(engine.collect_geometry_ids(&simple, ids), -1);
}

TEST_F(FdtSetTest, GeometryIdsFollowTheFirstTtrsDownToItsElements)
{
    // The reference return type must be spelled out. A deduced one would return a copy, and the
    // links below would point to temporaries instead of the objects in the store.
    const auto make = [&](const char* early) -> g5r_SpecObject& {
        g5r_SpecObject& object = store.Add();
        SetEarly(object, early);
        return object;
    };
    g5r_SpecObject& point = store.Add();
    rivu_test::SetName(point, "TPSCGPoint");
    g5r_SpecObject& circle = store.Add();
    rivu_test::SetName(circle, "TPSCGCircle");
    g5r_SpecObject& rgePoint = make("CATMmrRGE");
    Link(rgePoint, "Element", {&point}, SpecInt(0));
    g5r_SpecObject& rgeCircle = make("CATMmrRGE");
    Link(rgeCircle, "Element", {&circle}, SpecInt(0));
    // Its element is the host, which has no construction number. It adds no id to the walk and
    // doesn't stop it.
    g5r_SpecObject& rgeStranger = make("CATMmrRGE");
    Link(rgeStranger, "Element", {host}, SpecInt(0));
    g5r_SpecObject& inner = make("CATMmrTTRS");
    Link(inner, "Components", {&rgeCircle, &rgeStranger}, SpecInt(0));
    // Walking the components in order gives the point first and then, one level down, the circle:
    // ids 1 and 2.
    g5r_SpecObject& top = make("CATMmrTTRS");
    Link(top, "Components", {&rgePoint, &inner}, SpecInt(0));
    g5r_SpecObject& represented = make("CATMmrTTRS");
    Link(represented, "Components", {&rgeCircle}, SpecInt(0));
    // This second way down holds only the circle, so the result shows which way was taken: 1 and 2
    // through the components, 2 alone through the represented one.
    Link(top, "RepresentedTTRS", {&represented}, SpecInt(0));
    // A chain that comes back on itself ends at the depth limit.
    g5r_SpecObject& loop = make("CATMmrTTRS");
    Link(loop, "Components", {&loop, &rgePoint}, SpecInt(0));

    g5r_SpecObject& text = AddAnnotation("CATTPSText", host);
    // Only the first linked TTRS counts. Had loop been walked too, its repeated point would have
    // added many more ids to the two expected.
    Link(text, "TTRSBloc", {&top, &loop}, SpecInt(0));
    g5r_SpecObject& datum = AddAnnotation("CATTPSDatum", host);
    Link(datum, "TTRSBloc", {&top}, SpecInt(0));
    g5r_SpecObject& looping = AddAnnotation("CATTPSText", host);
    Link(looping, "TTRSBloc", {&loop}, SpecInt(0));
    // The order of the links sets the numbers: the point comes before the circle, so they get 1
    // and 2.
    LinkSet({&text, &datum, &looping, &point, &circle});
    ASSERT_EQ(engine.read_current_document(), 0);

    Kit_tab<int> ids;
    EXPECT_EQ(engine.collect_geometry_ids(&text, ids), 0);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 2);
    // A datum's top TTRS is walked through what it represents.
    EXPECT_EQ(engine.collect_geometry_ids(&datum, ids), 0);
    // The table held two ids from the previous call and now holds one, so each call refills it
    // rather than adding to it.
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(engine.collect_geometry_ids(&looping, ids), 0);
    // Every level of the loop adds the id of its one point, so 32 ids mean that 32 levels were
    // walked. Duplicates are kept.
    EXPECT_EQ(ids.size(), 32u);
    // Two links back to itself at every level: the walk stops at its budget.
    g5r_SpecObject& fan = make("CATMmrTTRS");
    // The depth limit alone is not enough here. Each level doubles the visits, and 32 levels would
    // need 2^32 - 1, about four billion, so the total is limited too.
    Link(fan, "Components", {&fan, &fan, &rgePoint}, SpecInt(0));
    g5r_SpecObject& fanning = AddAnnotation("CATTPSText", host);
    Link(fanning, "TTRSBloc", {&fan}, SpecInt(0));
    EXPECT_EQ(engine.collect_geometry_ids(&fanning, ids), 0);
    EXPECT_LT(ids.size(), 10000u);
    // An element without a construction number and, on the next line, an RGE without any element
    // both end in -1001.
    EXPECT_EQ(engine.rge_ids(&rgeStranger, ids), -1001);
    EXPECT_EQ(engine.rge_ids(&make("CATMmrRGE"), ids), -1001);

    Kit_SmartPtr<Kit_Fdt> fdt;
    ASSERT_EQ(engine.read_entity(0, fdt), 0);
    ASSERT_EQ(fdt->GetNumGeometryIds(), 2);
    EXPECT_EQ(fdt->GetGeometryId(1), 2);
}

TEST_F(FdtSetTest, AFlagNoteKeepsItsLinksAndHiddenText)
{
    g5r_docref_set(40, "http://one", Kit_UUID());
    g5r_docref_set(41, "CATUnloadable", Kit_UUID());
    g5r_docref_set(42, "file://three", Kit_UUID());
    g5r_docref_set(43, "CATLinkNotChecked", Kit_UUID());
    g5r_SpecObject& note = AddAnnotation("CATTPSFlagNote", host);
    // Only object numbers can be links, so the plain 5 is skipped. Of the four references, 41 and
    // 43 hold marker texts instead of addresses and are left out as well. The numbering closes the
    // gaps: 40 becomes URL1 and 42 becomes URL2.
    AddAttribute(
        note, "FlagNoteBloc",
        NestedOf(rivu_test::SpecObjectNumber(40), SpecInt(5), rivu_test::SpecObjectNumber(41),
                 rivu_test::SpecObjectNumber(42), rivu_test::SpecObjectNumber(43)));
    AddAttribute(note, "TextBloc", NestedOf(SpecText("behind")));
    LinkSet({&note});
    ASSERT_EQ(engine.read_current_document(), 0);
    Kit_SmartPtr<Kit_Fdt> fdt;
    ASSERT_EQ(engine.read_entity(0, fdt), 0);
    // The checked cast gives null for another kind of entity, so the assertion has to come before
    // the symbol is used.
    Kit_Symbol* symbol = Kit_Symbol::CheckedCast(fdt->GetAnnotation().get());
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->GetKind(), 6);
    const Kit_SmartPtr<Kit_Info> info = symbol->info();
    EXPECT_EQ(StringOf(info, "Kit_FlagNoteURL1"), "http://one");
    EXPECT_EQ(StringOf(info, "Kit_FlagNoteURL2"), "file://three");
    EXPECT_EQ(StringOf(info, "Kit_FlagNoteURL3"), "<none>");
    EXPECT_EQ(StringOf(info, "Kit_FlagNoteHiddenText"), "behind");
    // The note's data is on the symbol's info, not on that of the wrapper around it.
    EXPECT_EQ(StringOf(fdt->info(), "Kit_FlagNoteHiddenText"), "<none>");
}

TEST_F(FdtSetTest, TheSetNumbersItsGroupsAndViewsAndCapturesReferToThem)
{
    g5r_drw_register_annotation_builder("DrwDatumTarget", FakeBuilders::Symbol);
    g5r_SpecObject& a = AddAnnotation("CATTPSText", host);
    g5r_SpecObject& b = AddAnnotation("CATTPSText", host);
    // Nothing can build this kind, so it takes an entry but ends up without a group. It is in the
    // middle to show that numbering goes on after it.
    g5r_SpecObject& broken = AddAnnotation("CATTPSDimension", host);
    g5r_SpecObject& target = AddAnnotation("CATTPSTarget", host);
    // The first text names the target: it becomes its owner.
    AddAttribute(a, "TargetsBloc", NestedOf(SpecInt(0)));
    Link(a, "TargetsBloc", {&target});
    LinkSet({&a, &b, &broken, &target});
    g5r_SpecObject& view = AddView(*host);
    Link(*set, "SetViewBloc", {&view}, SpecInt(0));
    g5r_SpecObject& capture = store.Add();
    SetEarly(capture, "CATTPSCapture");
    rivu_test::SetName(capture, "c0074552099b11d6be990003479ec69d", 1);
    capture.Graphics().blanked = 1;
    Link(capture, "Shown", {&b, &target, &broken}, SpecInt(0));
    std::vector<g5r_SpecValue> cam;
    // Each real equals its position, so the camera checks below show which slot a field is read
    // from: origin y from 1, up z from 8, target x from 9, angle from 12 and zoom from 13.
    for (int i = 0; i < 14; ++i) cam.push_back(SpecReal(i));
    AddAttribute(capture, "CacheCam", NestedOf(SpecInt(1)), Nested(std::move(cam)));
    g5r_SpecObject& withOwner = store.Add();
    SetEarly(withOwner, "CATTPSCapture");
    Link(withOwner, "Shown", {&a, &target}, SpecInt(0));
    Link(*set, "SetCaptureBloc", {&capture, &withOwner}, SpecInt(0));
    ASSERT_EQ(engine.read_current_document(), 0);

    Kit_SmartPtr<Kit_FdtAnnotationSet> result;
    // One annotation that can't be built doesn't fail the whole set: the result is still 0.
    EXPECT_EQ(engine.build_all(result), 0);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetName(), Kit_string("Unknown"));
    EXPECT_EQ(result->GetNumGroups(), 3);
    ASSERT_EQ(engine.groups.size(), 4u);
    // groups is indexed by entry and holds group numbers counted from 1, with 0 for no group. Four
    // entries with the third one failing give 1, 2, 0, 3, so the numbers have no gaps.
    EXPECT_EQ(engine.groups[0], 1);
    EXPECT_EQ(engine.groups[1], 2);
    EXPECT_EQ(engine.groups[2], 0);
    EXPECT_EQ(engine.groups[3], 3);
    Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
    ASSERT_EQ(result->GetGroupEntities(3, entities), 0);
    // The entity in group 3 carries id 3 because that is its entry index; with another failure
    // before it the two numbers would differ.
    EXPECT_EQ(entities[0]->info()->GetId(), 3);
    Kit_tab<int> ids;
    ASSERT_EQ(result->GetGroupIds(1, ids), 0);
    ASSERT_EQ(ids.size(), 1u);
    // The first text's group lists the target it owns. The 3 is both the entry index and the group
    // number of the target here.
    EXPECT_EQ(ids[0], 3);
    EXPECT_EQ(engine.entries[3].owner, 0);

    ASSERT_EQ(result->GetNumViews(), 1);
    const Kit_SmartPtr<Kit_FdtView> built = result->GetView(0);
    EXPECT_EQ(built->info()->GetName().Utf8(), "Top View.1");

    ASSERT_EQ(result->GetNumCaptures(), 2);
    const Kit_SmartPtr<Kit_FdtCapture> first = result->GetCapture(0);
    // The long name set on the object above is not shown as it stands; it comes out as "Capture"
    // with its number 1.
    EXPECT_EQ(first->info()->GetName().Utf8(), "Capture.1");
    EXPECT_EQ(first->info()->GetBlankedStatus(), 1);
    // The owned target stays out while its owner is not shown; the failed
    // annotation has no group.
    ASSERT_EQ(first->GetViewRefs().size(), 1u);
    // References are group numbers, not entry indexes: b is entry 1 but is referred to as 2.
    EXPECT_EQ(first->GetViewRefs()[0], 2);
    EXPECT_FALSE(first->GetPlane());
    const Kit_SmartPtr<Kit_Camera> camera = first->GetCamera();
    EXPECT_EQ(camera->GetOrigin().y, 1.0);
    EXPECT_EQ(camera->GetTarget().x, 9.0);
    EXPECT_EQ(camera->GetUp().z, 8.0);
    EXPECT_EQ(camera->GetViewAngle(), 12.0);
    EXPECT_EQ(camera->GetZoom(), 13.0);
    const Kit_SmartPtr<Kit_FdtCapture> second = result->GetCapture(1);
    EXPECT_EQ(second->info()->GetBlankedStatus(), 0);
    // With its owner a shown as well, the target is now included, giving groups 1 and 3.
    ASSERT_EQ(second->GetViewRefs().size(), 2u);
    EXPECT_EQ(second->GetViewRefs()[1], 3);
}

// What a capture reads, with each of its optional attributes missing or
// malformed in turn.
TEST_F(FdtSetTest, CaptureAttributesEachOptional)
{
    g5r_SpecObject& text = AddAnnotation("CATTPSText", host);
    LinkSet({&text});
    g5r_SpecObject& view = AddView(*host);
    Link(*set, "SetViewBloc", {&view}, SpecInt(0));
    ASSERT_EQ(engine.read_current_document(), 0);
    // The TPS view that a capture names leads to the 2D view of a record.
    g5r_SpecObject& named = store.Add();
    named.references.push_back(Reference(*host));

    // The -1 in cache and hasView means that the attribute is not written at all, which keeps
    // "missing" apart from "present with value 0".
    struct Case {
        const char* what;
        int cache;         // "CacheCam" first value, -1 none
        int cameraValues;  // reals in its second block
        int hasView;       // "CaptureViewBloc" third value, -1 none
        bool linksView;
        int expectedSecond;
        double expectedZoom;
        int expectedView;
    };
    // The cached camera is used only when the first value is 1 and exactly 14 reals follow. With
    // 13 reals secondId is still 1 but zoom stays 0; with value 0 the 14 reals are ignored. A view
    // likewise needs both its flag and its link.
    const Case cases[] = {
        {"nothing", -1, 0, -1, false, -1, 0.0, -1},
        {"cached camera", 1, 14, -1, false, 1, 13.0, -1},
        {"cache of another size", 1, 13, -1, false, 1, 0.0, -1},
        {"cache value 0", 0, 14, -1, false, 0, 0.0, -1},
        {"a view", -1, 0, 1, true, -1, 0.0, 0},
        {"a view flag without its link", -1, 0, 1, false, -1, 0.0, -1},
        {"a view link without the flag", -1, 0, 0, true, -1, 0.0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reads a new capture, so no attribute carries over from the case before.
        g5r_SpecObject& capture = store.Add();
        SetEarly(capture, "CATTPSCapture");
        if (c.cache >= 0) {
            std::vector<g5r_SpecValue> reals;
            for (int i = 0; i < c.cameraValues; ++i) reals.push_back(SpecReal(i));
            AddAttribute(capture, "CacheCam", NestedOf(SpecInt(c.cache)), Nested(std::move(reals)));
        }
        if (c.hasView >= 0)
            AddAttribute(capture, "CaptureViewBloc",
                         NestedOf(SpecInt(0), SpecInt(0), SpecInt(c.hasView)));
        if (c.linksView) Link(capture, "ViewLink", {&named}, SpecInt(0));
        g5r_FdtCaptureRecord record;
        ASSERT_EQ(engine.read_capture(&capture, record), 0);
        EXPECT_EQ(record.camera.secondId, c.expectedSecond);
        EXPECT_EQ(record.camera.zoom, c.expectedZoom);
        EXPECT_EQ(record.viewIndex, c.expectedView);
        EXPECT_EQ(record.shown, 1);
        EXPECT_EQ(record.annotations.size(), 0u);
    }
    g5r_FdtCaptureRecord untouched;
    untouched.specId = 77;
    // A null capture is refused before the record is touched, so the 77 stays.
    EXPECT_EQ(engine.read_capture(nullptr, untouched), -1);
    EXPECT_EQ(untouched.specId, 77);
    // Each successful read also kept a record in the engine, seven for the seven cases; the null
    // call added none.
    EXPECT_EQ(engine.captureRecords.size(), std::size(cases));
    g5r_FdtCaptureRecord record;
    // This call goes by the set's own list of captures. The set links none, and reading captures
    // directly doesn't add to that list, so even index 0 is out of range.
    EXPECT_EQ(engine.read_capture_at(0, record), -1);
}

TEST(FdtEngineCreate, WithoutAnElementThereIsNoEngine)
{
    g5r_FdtEngine::FdtNodeConnectorsInfos* slot = nullptr;
    EXPECT_EQ(g5r_fdt_engine_create(Kit_SmartPtr<Kit_DocElement>(), 0, &slot), nullptr);
    g5r_FdtEngine engine;
    EXPECT_FALSE(engine.has_content());
    Kit_SmartPtr<Kit_FdtAnnotationSet> empty;
    // A null annotation set gives -1003 in each of the three build steps, instead of a new set
    // being made there.
    EXPECT_EQ(engine.build_groups(empty), -1003);
    EXPECT_EQ(engine.build_views(empty), -1003);
    EXPECT_EQ(engine.build_captures(empty), -1003);
}

TEST(FdtGlobals, KeysAndDocumentNames)
{
    g5r_fdt_globals().fileIndex = 3;
    Kit_string key;
    g5r_fdt_make_key(key, 12, 7);
    // The file index from the globals comes first, then the two arguments, each followed by an
    // underscore: 3, 12 and 7 give "3_12_7_".
    EXPECT_EQ(key.Utf8(), "3_12_7_");
    // Without a list of names there is nowhere to add one, so the result is -1. Once the list
    // exists, an unknown name is added and a known one gives its old index.
    EXPECT_EQ(g5r_fdt_document_name_index(Kit_string("a")), -1);
    g5r_fdt_globals().documentNames = new std::vector<Kit_string>();
    EXPECT_EQ(g5r_fdt_document_name_index(Kit_string("a")), 0);
    EXPECT_EQ(g5r_fdt_document_name_index(Kit_string("b")), 1);
    EXPECT_EQ(g5r_fdt_document_name_index(Kit_string("a")), 0);
    // Freeing deletes the list and sets its pointer to null but keeps the file index. reset()
    // clears both, and as the last step it leaves no values from here in the globals.
    g5r_fdt_free_globals();
    EXPECT_EQ(g5r_fdt_globals().documentNames, nullptr);
    EXPECT_EQ(g5r_fdt_globals().fileIndex, 3);
    g5r_fdt_globals().documentNames = new std::vector<Kit_string>();
    g5r_fdt_globals().reset();
    EXPECT_EQ(g5r_fdt_globals().fileIndex, -1);
    EXPECT_EQ(g5r_fdt_globals().documentNames, nullptr);
}

}  // namespace

namespace {

// Which builder row ran last.
const char*& LastRow()
{
    // Builders are registered as plain functions and can't capture a variable, so they report
    // through this static, which the test reads and clears by reference.
    static const char* row = nullptr;
    return row;
}

// Each Row makes a separate function of the same signature, so the engine can be given six
// builders that differ only in what they record. Row must be from 0 to 5, the indexes of kRows.
template <int Row>
int RowBuilder(const g5r_SpecObject*, Kit_SmartPtr<Kit_2dEntity>& out, const g5r_SpecObject*)
{
    static constexpr const char* kRows[] = {"DrwGDT",   "DrwDatumFeature",   "DrwDatumTarget",
                                            "DrwRough", "DrwCoordDimension", "DrwWelding"};
    LastRow() = kRows[Row];
    out = Kit_Symbol::Create();
    return 0;
}

}  // namespace

TEST_F(FdtSetTest, EachSingleBlockKindRunsItsOwnBuilderAndWarnsInItsOwnWords)
{
    g5r_drw_register_annotation_builder("DrwGDT", RowBuilder<0>);
    g5r_drw_register_annotation_builder("DrwDatumFeature", RowBuilder<1>);
    g5r_drw_register_annotation_builder("DrwDatumTarget", RowBuilder<2>);
    g5r_drw_register_annotation_builder("DrwRough", RowBuilder<3>);
    g5r_drw_register_annotation_builder("DrwCoordDimension", RowBuilder<4>);
    g5r_drw_register_annotation_builder("DrwWelding", RowBuilder<5>);
    // Ten kinds share six builders, so the builder alone doesn't identify a kind; the type name
    // and the warning's wording are checked as well.
    const struct {
        const char* type;
        const char* row;
        const char* warning;
    } kinds[] = {
        {"CATTPSToleranceWithDRF", "DrwGDT", "ToleranceWithDRF"},
        {"CATTPSToleranceWithoutDRF", "DrwGDT", "ToleranceWithoutDRF"},
        {"CATTPSNonSemanticGDT", "DrwGDT", "NonSemanticGDT"},
        {"CATTPSNonSemanticDatum", "DrwDatumFeature", "Datum"},
        {"CATTPSDatum", "DrwDatumFeature", "Datum"},
        {"CATTPSNonSemanticTarget", "DrwDatumTarget", "Datum Target"},
        {"CATTPSTarget", "DrwDatumTarget", "Datum Target"},
        {"CATTPSRoughness", "DrwRough", "Roughness"},
        {"CATTPSCoordDim", "DrwCoordDimension", "CoordDimension"},
        {"CATTPSWeld", "DrwWelding", "Weld Symbol"},
    };
    std::vector<g5r_SpecObject*> objects;
    for (const auto& kind : kinds) objects.push_back(&AddAnnotation(kind.type, host, 0.0, "A"));
    LinkSet(objects);
    ASSERT_EQ(engine.read_current_document(), 0);
    for (int i = 0; i < static_cast<int>(std::size(kinds)); ++i) {
        SCOPED_TRACE(kinds[i].type);
        TraceCatcher trace;
        // Cleared for each kind: two neighbours can share a builder, and a name left by the
        // previous one would hide that none ran.
        LastRow() = nullptr;
        Kit_SmartPtr<Kit_Fdt> fdt;
        ASSERT_EQ(engine.read_entity(i, fdt), 0);
        ASSERT_TRUE(fdt);
        EXPECT_TRUE(fdt->GetAnnotation());
        ASSERT_NE(LastRow(), nullptr);
        EXPECT_STREQ(LastRow(), kinds[i].row);
        EXPECT_EQ(StringOf(fdt->info(), "CatiaV5EntityType"), kinds[i].type);
        // No "TTRSBloc": the warning names the kind; the trace printer ends
        // the entry.
        const std::string expected = "Warning FDT Entity A." + std::to_string(i + 1) +
                                     " of type " + kinds[i].warning +
                                     " hasn't any associated geometry...\n";
        EXPECT_EQ(trace.Text(), expected);
    }
}
