// Queries on the current reader's object table, the part's scan that fills
// its body, wire, shell and free-vertex lists, and the bodies read from them.
#include "kit/cgm/g5r_cgm_queries.h"

#include <gtest/gtest.h>

#include "kit/cgm/g5r_cgm_object_table.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_read_options.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_kind_table.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

// Body 1 (shown) holds shell 2, wire 3, lump 4 (whose volume 5 has shells
// 6 and 7), body 9 and the unnamed axis-system shell 12; body 9 (hidden)
// holds shell 11 and free vertex 13; body 20 (consumed by a feature) holds
// wire 21; the axis-system body 30, not listed as shown, holds shell 31.
class CgmQueriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_cgm_state().reset();
        g5r_v5_state().reset();
        g5r_cgm_spec_table().reset();
        stream = rivu_test::ReadCgmObjects({
            {500, 1, {2, 3, 4, 9, 12}, {}},
            {520, 2, {10}, {}},
            {502, 3, {10}, {}},
            {525, 4, {5}, {}},
            {513, 5, {6, 7}, {}},
            {520, 6, {10}, {}},
            {520, 7, {10}, {}},
            {500, 9, {11, 13}, {}},
            {512, 10, {}, {}},
            {520, 11, {10}, {}},
            {520, 12, {10}, {}},
            {524, 13, {10}, {}},
            {500, 20, {21}, {}},
            {502, 21, {10}, {}},
            {500, 30, {31}, {}},
            {520, 31, {10}, {}},
        });
        Reader().FindObject(1)->visibility = g5r_kCgmShown;
        Reader().FindObject(9)->visibility = g5r_kCgmHidden;
        Reader().FindObject(20)->visibility = g5r_kCgmReferenced;
        Reader().FindObject(12)->specRole = 1;
        Reader().FindObject(30)->specRole = 1;
        Reader().FindObject(31)->specRole = 1;
        Reader().FindObject(31)->name = u"Frame";
        Reader().FindObject(20)->specRole = 2;
        Reader().FindObject(9)->specRole = 3;
        Kit_ReadOptions::SetDefaults(&options);
        *Kit_ReadOptions::Current() = &options;
    }
    void TearDown() override
    {
        Kit_ReadOptions::ResetCurrent();
        g5r_cgm_spec_table().reset();
        g5r_cgm_state().reset();
        g5r_v5_state().reset();
    }

    g5r_CgmReader& Reader() { return *stream.reader; }
    void MakeCurrent() { g5r_cgm_set_current_reader(stream.reader.get()); }
    static void SpecAvailable(bool available)
    {
        if (!g5r_v5_state().docContext) g5r_doc_context_create();
        g5r_doc_set_spec_available(available);
    }
    static std::vector<std::int32_t> Keys(const std::vector<g5r_CgmLink>& links)
    {
        std::vector<std::int32_t> keys;
        for (const g5r_CgmLink& link : links) keys.push_back(link.key);
        return keys;
    }

    rivu_test::CgmTestStream stream;
    Kit_ReadOptions options;
};

TEST_F(CgmQueriesTest, LookupsAnswerNothingForBadKeysAndIndexes)
{
    // No current reader: nothing is found.
    EXPECT_EQ(g5r_cgm_find_object(1), nullptr);
    EXPECT_EQ(g5r_cgm_get_object_key(1), -1);
    EXPECT_EQ(g5r_cgm_object_name(31).len(), 0);
    MakeCurrent();
    ASSERT_NE(g5r_cgm_find_object(9), nullptr);
    EXPECT_EQ(g5r_cgm_find_object(9)->key, 9);
    EXPECT_EQ(g5r_cgm_find_object(8), nullptr);
    EXPECT_EQ(g5r_cgm_find_object(-1), nullptr);
    const auto count = static_cast<std::int32_t>(Reader().objects.size());
    for (std::int32_t index = 0; index < count; ++index)
        EXPECT_EQ(g5r_cgm_get_object_key(index), Reader().objects[static_cast<std::size_t>(index)]->key);
    EXPECT_EQ(g5r_cgm_get_object_key(-1), -1);
    EXPECT_EQ(g5r_cgm_get_object_key(count), -1);
    EXPECT_TRUE(g5r_cgm_object_name(31) == Kit_string("Frame"));
    EXPECT_EQ(g5r_cgm_object_name(30).len(), 0);  // unnamed
    EXPECT_EQ(g5r_cgm_object_name(8).len(), 0);   // absent
}

TEST_F(CgmQueriesTest, ChildObjectsAndPropsByIndex)
{
    const g5r_CgmObject* body = Reader().FindObject(9);
    // A child key not in the table: body 9's second child exists, a
    // dangling one is added for the case.
    Reader().FindObject(30)->children.push_back(77);
    const g5r_CgmObject* dangling = Reader().FindObject(30);
    struct Case {
        const char* what;
        const g5r_CgmObject* object;
        std::int32_t index;
        std::int32_t found;  // key, or -1 for none
    } cases[] = {
        {"first child", body, 0, 11},
        {"last child", body, 1, 13},
        {"index at the count", body, 2, -1},
        {"negative index", body, -1, -1},
        {"no object", nullptr, 0, -1},
        {"child not in the table", dangling, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g5r_CgmObject* out = Reader().FindObject(1);  // cleared by the query
        EXPECT_EQ(Reader().GetChildObject(c.object, c.index, out), c.found != -1 ? 1 : 0);
        if (c.found == -1) {
            EXPECT_EQ(out, nullptr);
        } else {
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(out->key, c.found);
        }
    }
    g5r_CgmObject* styled = Reader().FindObject(3);
    styled->graphics = std::make_unique<g5r_CgmGraphicValues>();
    std::size_t styledIndex = 0;
    while (Reader().objects[styledIndex].get() != styled) ++styledIndex;
    EXPECT_EQ(Reader().GetObjectProps(styledIndex), styled->graphics.get());
    EXPECT_EQ(Reader().GetObjectProps(styledIndex + 1), nullptr);
    EXPECT_EQ(Reader().GetObjectProps(Reader().objects.size()), nullptr);
}

TEST_F(CgmQueriesTest, ScanListsWhatTheShownAndHiddenBodiesHold)
{
    g5r_GraphicProps hidden;
    hidden.blanked = 1;
    struct Case {
        const char* what;
        int translateAgain, hiddenMode;
        std::vector<std::int32_t> wires, shells;
    } cases[] = {
        // Body 20 is consumed: scanned only when objects translate once.
        {"default", 1, -1, {3}, {2, 6, 7, 12, 11, 31}},
        {"translated once", 0, -1, {3, 21}, {2, 6, 7, 12, 11, 31}},
        {"hidden shown", 1, 1, {3}, {2, 6, 7, 12, 11, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        MakeCurrent();
        g5r_cgm_spec_table().ApplyGraphicProps(3, hidden);
        g5r_cgm_scan_part_lists(Reader(), c.translateAgain, c.hiddenMode);
        EXPECT_EQ(Keys(Reader().bodies), (std::vector<std::int32_t>{1, 9, 20, 30}));
        EXPECT_EQ(Reader().bodies[2].state, g5r_kCgmReferenced);
        EXPECT_EQ(Keys(Reader().wires), c.wires);
        EXPECT_EQ(Keys(Reader().shells), c.shells);
        EXPECT_EQ(Keys(Reader().freeVertices), (std::vector<std::int32_t>{13}));
        // A wire takes no feature values (they land on its edges): there is
        // nothing of a feature's on it to show, and showing makes none.
        EXPECT_EQ(g5r_cgm_spec_table().GraphicProps(3), nullptr);
        // What the hidden body holds takes its state; what a body holds
        // names it as its owner.
        EXPECT_EQ(Reader().shells[4].state, g5r_kCgmHidden);
        EXPECT_EQ(Reader().FindObject(11)->visibility, g5r_kCgmHidden);
        EXPECT_EQ(Reader().FindObject(13)->visibility, g5r_kCgmHidden);
        EXPECT_EQ(Reader().FindObject(6)->visibility, g5r_kCgmShown);
        EXPECT_EQ(Reader().bodyOfObject.at(13), 9);
        EXPECT_EQ(Reader().bodyOfObject.at(6), 1);
        EXPECT_EQ(Reader().bodyOfObject.at(31), 30);
        // The two axis-system shells: the named one keeps its name.
        EXPECT_EQ(Reader().axisSystemCounter, 2);
        EXPECT_EQ(Reader().axisSystemNames,
                  (std::vector<std::u16string>{u"Axis_n\u00b0 12", u"Frame"}));
    }
}

TEST_F(CgmQueriesTest, RolesCountOnceTheFeatureTreeDataIsThere)
{
    MakeCurrent();
    g5r_cgm_scan_part_lists(Reader(), 1, -1);
    struct Case {
        std::int32_t key;
        bool axis, role2, listed2, listed3;
    } cases[] = {
        {30, true, false, false, false},  // a listed axis-system body
        {12, true, false, false, false},  // an axis-system shell, no body
        {20, false, true, true, false},
        {9, false, false, false, true},
        {1, false, false, false, false},
        {8, false, false, false, false},  // absent
    };
    for (const bool available : {false, true}) {
        SpecAvailable(available);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "key " << c.key << " spec " << available);
            EXPECT_EQ(g5r_cgm_is_axis_system_object(c.key), available && c.axis);
            EXPECT_EQ(g5r_cgm_object_spec_role_is_2(c.key), available && c.role2);
            EXPECT_EQ(g5r_cgm_listed_object_spec_role_is_2(c.key), available && c.listed2);
            EXPECT_EQ(g5r_cgm_listed_object_spec_role_is_3(c.key), available && c.listed3);
        }
    }
    EXPECT_TRUE(g5r_cgm_listed_body_is_axis_system({30, g5r_kCgmNotListed}));
    EXPECT_FALSE(g5r_cgm_listed_body_is_axis_system({12, g5r_kCgmShown}));  // not a listed body
}

TEST_F(CgmQueriesTest, ListedBodiesSelectedByTheHiddenEntitiesOption)
{
    g5r_CgmLink out;
    EXPECT_EQ(g5r_cgm_select_listed_body(0, out), -1005);  // no reader
    MakeCurrent();
    g5r_cgm_scan_part_lists(Reader(), 1, -1);
    struct Case {
        int hiddenMode;
        std::vector<std::int32_t> read;  // consumed and unlisted bodies never are
    } cases[] = {{-1, {1}}, {0, {1, 9}}, {1, {1, 9}}};
    for (const Case& c : cases) {
        options.hiddenEntitiesMode = static_cast<std::int8_t>(c.hiddenMode);
        for (std::int32_t n = 0; n < 4; ++n) {
            SCOPED_TRACE(testing::Message() << "mode " << c.hiddenMode << " n " << n);
            g5r_cgm_set_current_object(-5);
            const bool exists = static_cast<std::size_t>(n) < c.read.size();
            EXPECT_EQ(g5r_cgm_select_listed_body(n, out), exists ? 0 : -1005);
            if (!exists) continue;
            EXPECT_EQ(out.key, c.read[static_cast<std::size_t>(n)]);
            EXPECT_EQ(g5r_cgm_get_current_object(), out.key);
        }
    }
    EXPECT_EQ(g5r_cgm_select_listed_body(-1, out), -1005);
}

TEST_F(CgmQueriesTest, RecordsOfAConsumedOwnerGoToTheConsumedLayer)
{
    MakeCurrent();
    St_direction* point = st_new_direction();
    point->header.layer = 4;
    EXPECT_EQ(g5r_cgm_mark_owner_records(0, 37, point, 0), -1001);
    EXPECT_EQ(g5r_cgm_mark_owner_records(8, 37, point, 0), -1001);
    struct Case {
        std::int32_t owner, kind;
        int translateAgain;
        std::int32_t layer;
    } cases[] = {
        {1, 37, 0, 4},     // owner shown
        {20, 37, 1, 4},    // translated every time
        {20, 30, 0, 4},    // a kind that keeps its layer
        {20, 37, 0, 999},  // consumed owner
    };
    for (const Case& c : cases) {
        point->header.layer = 4;
        EXPECT_EQ(g5r_cgm_mark_owner_records(c.owner, c.kind, point, c.translateAgain), 0);
        EXPECT_EQ(point->header.layer, c.layer) << c.owner << " " << c.kind;
    }
    st_free_entity(37, point);
}

}  // namespace
