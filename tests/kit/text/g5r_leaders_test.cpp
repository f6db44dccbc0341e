// Leaders of annotations: reading leader objects, terminators and their
// sizes by standard, where a leader meets each kind of annotation, and the
// branches that leave a leader.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_datum_target.h"
#include "kit/annotations/kit_roughness.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/annotations/kit_welding.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_val.h"
#include "kit/drawings/g5r_text_block.h"
#include "kit/text/g5r_drawing_text.h"
#include "kit/text/g5r_leaders.h"
#include "kit/text/g5r_text_state.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/kit/text/leader_fixture.h"
#include "tests/support/spec_objects_builder.h"

using namespace rivu_test;

namespace {

constexpr double kTol = 1e-9;

// Compares x and y only; a difference in z goes unnoticed. `what` names the point in the failure
// message.
void ExpectPoint(const Kit_pnt& p, double x, double y, const char* what = "")
{
    EXPECT_NEAR(p.x, x, kTol) << what;
    EXPECT_NEAR(p.y, y, kTol) << what;
}


// With the defaults the box runs from (0, 0) to (10, 4), and the expected attachment points in the
// tests below are worked out from those corners. The curve list is empty for every frame type, so
// a framed symbol is recognised by its type number and box alone.
Kit_SmartPtr<Kit_Symbol> TextSymbol(int frameType = 0, double width = 10.0, double height = 4.0,
                                    const Kit_pnt& origin = Kit_pnt(0.0, 0.0, 0.0))
{
    Kit_SmartPtr<Kit_Symbol> symbol = Kit_Symbol::Create();
    symbol->GetTexts().AddText(BoxText(origin, width, height));
    symbol->SetEntityList(frameType, Kit_tab<Kit_SmartPtr<Kit_Entity>>());
    return symbol;
}

class Leaders : public testing::Test {
protected:
    void SetUp() override { g5r_text_register_hooks(); }
    // View scale, leader services and document context are global, so they are put back after each
    // test. The text services are not among them; a test that sets them must restore them itself.
    void TearDown() override
    {
        g5r_text_state().reset();
        g5r_leader_services() = g5r_LeaderServices{};
        g5r_doc_free();
    }

    g5r_SpecObject& Leader(const std::vector<std::pair<double, double>>& points)
    {
        return AddLeaderObject(m_store, points);
    }
    // The document's drafting standard.
    void Standard(const std::string& name)
    {
        // The store keeps a single "DrwStandard" object. The first call creates it and later calls
        // overwrite its value, which lets a loop switch standards between cases without leaving
        // two standards to choose from.
        if (!m_standard) {
            m_standard = &m_store.Add();
            SetName(*m_standard, "DrwStandard");
            AddAttribute(*m_standard, "ParentName", SpecText(name));
            return;
        }
        g5r_SpecAttribute* attribute = nullptr;
        // The lookup result is used unchecked because the first call has already added
        // "ParentName" with one value.
        g5r_spec_find_attribute(m_standard, "ParentName", attribute);
        attribute->values[0] = SpecText(name);
    }
    // Uses EXPECT because googletest allows fatal assertions only in functions that return void.
    // It therefore suits only leaders that read without error; tests of failing input call the
    // reader directly.
    g5r_LeaderRecord Read(const g5r_SpecObject& leader, int kind)
    {
        g5r_LeaderRecord record(kind);
        EXPECT_EQ(g5r_ann_read_leader(record, &leader, nullptr), 0);
        return record;
    }

    SpecObjectStore m_store;
    g5r_SpecObject* m_standard = nullptr;
};

} // namespace

TEST(LeaderTerminators, SymbolCodeTables)
{
    // `plain` is the result of the general lookup and `leader` that of the leader lookup. They
    // part at symbol 10 (10 against 17), at symbol 18 (10 against 5) and at unknown codes, where
    // the general one falls back to 1 and the leader one to 0.
    struct Row {
        int symbol;
        int plain;
        int leader;
    };
    const Row rows[] = {{0, 0, 0},   {1, 15, 15}, {2, 14, 14},  {10, 10, 17}, {14, 1, 1},
                        {15, 4, 4},  {16, 2, 2},  {17, 3, 3},   {18, 10, 5},  {19, 5, 5},
                        {20, 6, 6},  {21, 11, 11}, {22, 7, 7},  {23, 8, 8},   {24, 12, 12},
                        {25, 13, 13}, {30, 18, 18}, {31, 16, 16}, {32, 20, 20}, {-1, 1, 0},
                        {3, 1, 0},   {33, 1, 0},  {-2147483647 - 1, 1, 0}};
    for (const Row& row : rows) {
        // Starts at a value that is in neither table, so a lookup that reports success without
        // writing its result is caught.
        int terminator = -7;
        EXPECT_TRUE(g5r_terminator_type_from_symbol(row.symbol, terminator).isValid());
        EXPECT_EQ(terminator, row.plain) << row.symbol;
        EXPECT_EQ(g5r_terminator_type_from_leader_symbol(row.symbol), row.leader) << row.symbol;
    }
    // Indexed by terminator type, this is not a full inverse of the tables above. Leader symbols
    // 18 and 19 both become type 5, and type 5 leads back to 19 only. Types 9, 19 and 21 have no
    // symbol and give 0.
    const int symbols[22] = {0, 14, 16, 17, 15, 19, 20, 22, 23, 0, 18,
                             21, 24, 25, 2, 1, 31, 10, 30, 0, 32, 0};
    for (int t = 0; t < 22; ++t)
        EXPECT_EQ(g5r_symbol_from_terminator_type(t), symbols[t]) << t;
    // Indexes on either side of the table must give 0 and not read beyond it.
    EXPECT_EQ(g5r_symbol_from_terminator_type(-1), 0);
    EXPECT_EQ(g5r_symbol_from_terminator_type(99), 0);
}

TEST_F(Leaders, TerminatorSizesByStandard)
{
    struct Case {
        const char* standard;
        int terminator;
        double width;
        double height;
    };
    // For an arrow, width is side times the cosine of half the angle and height is twice the side
    // times its sine. ISO has side 2 and half angle 15 degrees: 1.9319 by 1.0353. ASME has side
    // 3.2146 and half angle 9 degrees. Case in the name doesn't matter, an empty name gives the
    // ISO values, and types without a size give zero for both.
    const Case cases[] = {
        {"asme", 1, 3.2146 * 0.9876883405951378, 2 * 3.2146 * 0.15643446504023087},
        {"ISO", 1, 2 * 0.9659258262890683, 4 * 0.25881904510252074},
        {"", 20, 2 * 0.9659258262890683, 4 * 0.25881904510252074},
        {"JIS", 12, 1.7320508075688772, 2.0},
        {"AnSi", 13, 3.2146 * 0.8660254037844386, 3.2146},
        {"ISO", 5, 2.0, 2.0},
        {"ISO", 0, 2.0, 2.0},
        {"ISO", 14, 2.0, 2.0},
        {"ASME", 19, 0.0, 0.0},
        {"ISO", 9, 0.0, 0.0},
        {"ISO", 21, 0.0, 0.0},
        {"ISO", -3, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        // Both start negative, so the rows that expect 0.0 prove that the function writes its
        // outputs even for types it has no size for.
        double w = -1.0;
        double h = -1.0;
        g5r_ann_leader_symbol_size(Kit_string(c.standard), c.terminator, w, h);
        EXPECT_NEAR(w, c.width, kTol) << c.standard << " " << c.terminator;
        EXPECT_NEAR(h, c.height, kTol) << c.standard << " " << c.terminator;
    }
    // The document's own sizes: an arrow of side 4 and angle 60.
    g5r_doc_context_create();
    // Entry 0 is the arrow's side, entry 1 its full angle in degrees, and entry 9 the width used
    // for terminator 5. Side 4 with 60 degrees gives 4 * cos 30 = 3.4641 wide and 2 * 4 * sin 30 =
    // 4 high. The entries are floats, hence the wider tolerance.
    g5r_DrwStyleValues sizes;
    sizes.values[0] = 4.0f;
    sizes.values[1] = 60.0f;
    sizes.values[9] = 5.0f;
    g5r_doc_set_dim_symbol_sizes(sizes);
    double w = 0.0;
    double h = 0.0;
    g5r_ann_leader_symbol_size(Kit_string("ISO"), 1, w, h);
    EXPECT_NEAR(w, 4.0 * std::cos(M_PI / 6.0), 1e-6);
    EXPECT_NEAR(h, 4.0, 1e-6);
    g5r_ann_leader_symbol_size(Kit_string("ISO"), 5, w, h);
    EXPECT_NEAR(w, 5.0, 1e-6);
    // A terminator without an entry keeps the standard's base values.
    g5r_ann_leader_symbol_size(Kit_string("ISO"), 7, w, h);
    EXPECT_NEAR(w, 2.0, kTol);
}

TEST_F(Leaders, ReadingCoordinateLists)
{
    // The same record serves every read in this test, so each read has to drop the points of the
    // one before. Otherwise the count of 1 at the end would be too high.
    g5r_LeaderRecord record(7);
    g5r_SpecObject& empty = Leader({});
    EXPECT_EQ(g5r_ann_read_leader(record, &empty, nullptr), 0);
    EXPECT_EQ(record.points.size(), 0u);

    g5r_SpecObject& shortY = m_store.Add();
    AddAttribute(shortY, "XList", SpecReal(1.0), SpecReal(2.0), SpecReal(3.0));
    AddAttribute(shortY, "YList", SpecReal(4.0), SpecReal(5.0));
    // The third x has no y, so the read reports -1001, yet the two complete pairs stay in the
    // record. A caller must go by the return code and not by whether points are there.
    EXPECT_EQ(g5r_ann_read_leader(record, &shortY, nullptr), -1001);
    ASSERT_EQ(record.points.size(), 2u);
    ExpectPoint(record.points[1], 2.0, 5.0);

    g5r_SpecObject& integer = m_store.Add();
    // An integer does not count as a coordinate, even though it could be converted.
    AddAttribute(integer, "XList", SpecReal(1.0), SpecInt(2));
    AddAttribute(integer, "YList", SpecReal(4.0), SpecReal(5.0));
    EXPECT_EQ(g5r_ann_read_leader(record, &integer, nullptr), -1001);
    g5r_SpecObject& noY = m_store.Add();
    AddAttribute(noY, "XList", SpecReal(1.0));
    EXPECT_EQ(g5r_ann_read_leader(record, &noY, nullptr), -1001);
    // Longer "YList": the extra values are ignored.
    g5r_SpecObject& longY = m_store.Add();
    AddAttribute(longY, "XList", SpecReal(1.0));
    AddAttribute(longY, "YList", SpecReal(4.0), SpecReal(5.0));
    EXPECT_EQ(g5r_ann_read_leader(record, &longY, nullptr), 0);
    EXPECT_EQ(record.points.size(), 1u);
}

TEST_F(Leaders, ReadingSymbolsReferencesAndOwner)
{
    Standard("ANSI");
    g5r_SpecObject& leader = Leader({{1.0, 2.0}, {3.0, 4.0}});
    AddAttribute(leader, "SymbolType", SpecInt(19));
    AddAttribute(leader, "SymbolTypeTail", SpecInt(2));
    // The real in front is passed over and the integer 4 becomes the anchor.
    AddAttribute(leader, "AnchorPoint", SpecReal(9.0), SpecInt(4));
    g5r_SpecObject& target = m_store.Add();
    SetName(target, "CATTPSDimension");
    g5r_SpecObject& reference = m_store.Add();
    AddAttribute(reference, "PositionnalReference", SpecLink(target));
    // The reference takes two steps: "OrientAssoc" links to an object whose "PositionnalReference"
    // links to the target, and it is the target's name that ends up in `reference_type`.
    AddAttribute(leader, "OrientAssoc", SpecLink(reference));
    g5r_SpecObject& owner = m_store.Add();
    SetName(owner, "DrwText");
    AddAttribute(owner, "LeaderDelta", SpecReal(2.0), SpecInt(1), SpecReal(6.0));
    AddAttribute(owner, "LeaderDeltaPos", SpecInt(3), SpecInt(1), SpecInt(2));
    AddAttribute(owner, "LeaderStd", SpecInt(0));
    AddAttribute(owner, "TextGlobalParameter", SpecInt(5));
    // The reader gets to the owner through this id. Deltas, "LeaderStd" and "TextGlobalParameter"
    // come from the owner, while symbols and anchor come from the leader itself.
    SetOwners(leader, {owner.objectId});
    g5r_drw_set_view_scale(0.5);

    const g5r_LeaderRecord record = Read(leader, 10);
    EXPECT_EQ(record.symbol_type, 19);
    EXPECT_TRUE(record.symbol_tail);
    EXPECT_EQ(record.anchor_point, 4);
    EXPECT_EQ(record.standard.Utf8(), "ANSI");
    EXPECT_EQ(record.reference_type.Utf8(), "CATTPSDimension");
    EXPECT_FALSE(record.leader_std);
    EXPECT_EQ(record.text_parameters, 5);
    EXPECT_EQ(record.kind, 10);
    // The second entry's length is no real: skipped; the others keep their
    // anchors and are halved by the view scale.
    ASSERT_EQ(record.deltas.size(), 2u);
    EXPECT_EQ(record.deltas[0].anchor, 3);
    EXPECT_NEAR(record.deltas[0].length, 1.0, kTol);
    EXPECT_EQ(record.deltas[1].anchor, 2);
    EXPECT_NEAR(record.deltas[1].length, 3.0, kTol);

    // Reading again gives the same.
    g5r_LeaderRecord again = Read(leader, 10);
    // Each read fills a new record, so the unchanged counts show that reading leaves nothing
    // behind in the objects.
    again = Read(leader, 10);
    EXPECT_EQ(again.deltas.size(), 2u);
    EXPECT_EQ(again.points.size(), 2u);
}

TEST_F(Leaders, DeltasByPositionAndPackedFloats)
{
    g5r_SpecObject& leader = Leader({{0.0, 0.0}});
    g5r_SpecObject& owner = m_store.Add();
    // Without "LeaderDeltaPos" the anchor is the entry's place in the list, counted from 1. The
    // integer is skipped but keeps its place, so the real after it gets anchor 2 and not 1.
    AddAttribute(owner, "LeaderDelta", SpecInt(7), SpecReal(4.0));
    SetOwners(leader, {owner.objectId});
    g5r_LeaderRecord record = Read(leader, 7);
    ASSERT_EQ(record.deltas.size(), 1u);
    EXPECT_EQ(record.deltas[0].anchor, 2);
    EXPECT_NEAR(record.deltas[0].length, 4.0, kTol);

    // A "DftGDT" keeps a float in the upper half of each real.
    const float stored = 2.5f;
    // The copies move bit patterns without converting any value. The float 2.5 placed in the upper
    // half reads as 8.0 when the whole is taken as a double, so "DftGDT" must give 2.5 and
    // "DrwGDT" 8.0 from the same attribute.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &stored, sizeof bits);
    const std::uint64_t packed = std::uint64_t{bits} << 32;
    double value = 0.0;
    std::memcpy(&value, &packed, sizeof value);
    for (const char* type : {"DftGDT", "DrwGDT"}) {
        g5r_SpecObject& gdt = m_store.Add();
        SetName(gdt, type);
        AddAttribute(gdt, "AnchorLeaderDelta", SpecReal(value), SpecReal(1.5));
        g5r_SpecObject& child = Leader({{0.0, 0.0}});
        SetOwners(child, {gdt.objectId});
        record = Read(child, 11);
        ASSERT_EQ(record.deltas.size(), 2u);
        const bool dft = std::string(type) == "DftGDT";
        EXPECT_NEAR(record.deltas[0].length, dft ? 2.5 : value, kTol) << type;
        // Only the anchor is checked for the second entry, because 1.5 is an ordinary double and
        // not a packed float.
        EXPECT_EQ(record.deltas[1].anchor, 2);
    }
}

TEST_F(Leaders, BuiltLeaderAtTheViewScale)
{
    g5r_SpecObject& leader = Leader({{5.0, 6.0}});
    g5r_drw_set_view_scale(0.5);
    g5r_LeaderRecord record = Read(leader, 7);
    // Set after reading, so the view scale no longer touches it: the built leader keeps length
    // 2.0, while its 2 by 2 terminator is halved to 1 by 1.
    record.delta_length = 2.0;
    record.symbol_tail = true;
    Kit_SmartPtr<Kit_Leader> built;
    g5r_ann_make_leader(record, built);
    ASSERT_TRUE(built);
    double w = 0.0;
    double h = 0.0;
    Kit_pnt anchor;
    int type = -1;
    built->GetTerminatorInfo(w, h, anchor, type);
    EXPECT_EQ(type, 0);  // symbol -1
    EXPECT_NEAR(w, 1.0, kTol);
    EXPECT_NEAR(h, 1.0, kTol);
    ExpectPoint(anchor, 5.0, 6.0);
    EXPECT_NEAR(built->GetLength(), 2.0, kTol);
    EXPECT_EQ(built->GetFlag(), 1);
    // The 3D view's display ratio counts too.
    g5r_text_services().annotationViewRatio = [](double& ratio) {
        ratio = 4.0;
        return true;
    };
    // Symbol 14 is an arrow, terminator 1. View scale 0.5 times display ratio 4 makes 2, so the
    // base width 2 * 0.9659 = 1.9319 becomes 3.8637.
    record.symbol_type = 14;
    g5r_ann_make_leader(record, built);
    // Put back before the checks, since TearDown leaves the text services alone.
    g5r_text_services() = g5r_TextServices{};
    built->GetTerminatorInfo(w, h, anchor, type);
    EXPECT_EQ(type, 1);
    EXPECT_NEAR(w, 2.0 * 2.0 * 0.9659258262890683, kTol);
}

TEST_F(Leaders, DefaultSymbols)
{
    struct Case {
        int kind;
        const char* standard;
        const char* reference;
        int parameters;
        int symbol;
    };
    // Defaults depend on kind and standard, with ASME and ANSI in any case taken together: kind 7
    // gives 17 there and 14 elsewhere. For a "CATTPSDimension" reference the text parameter
    // decides as well: 1 gives symbol 0, while 0 gives the usual 17 or 14. Kinds 9, 14 and the
    // unknown 99 stay at -1.
    const Case cases[] = {
        {7, "ASME", "", -1, 17},        {7, "ISO", "", -1, 14},
        {8, "ansi", "", -1, 15},        {13, "JIS", "", -1, 14},
        {10, "ASME", "", -1, 10},       {17, "ISO", "", -1, 20},
        {11, "ANSI", "CATTPSDimension", 1, 0},
        {11, "ANSI", "CATTPSDimension", 0, 17},
        {16, "JIS", "CATTPSDimension", 0, 14},
        {10, "ISO", "DrwDimension", -1, 14},
        {10, "ISO", "drwdimension", 3, 14},
        {10, "ISO", "CATTPSBasicDim", 3, 0},
        {12, "ASME", "", -1, 19},       {12, "ISO", "", -1, 20},
        {15, "ISO", "", -1, 17},        {15, "ASME", "", -1, 17},
        {9, "ISO", "", -1, -1},         {14, "ISO", "", -1, -1},
        {99, "ISO", "", -1, -1},
    };
    for (const Case& c : cases) {
        g5r_LeaderRecord record(c.kind);
        record.standard = c.standard;
        record.reference_type = c.reference;
        record.text_parameters = c.parameters;
        record.ApplyDefaultSymbol();
        EXPECT_EQ(record.symbol_type, c.symbol) << c.kind << " " << c.standard << " " << c.reference;
    }
    // A symbol that is already set wins over the default; only the unset value -1 is replaced.
    g5r_LeaderRecord kept(7);
    kept.symbol_type = 2;
    kept.ApplyDefaultSymbol();
    EXPECT_EQ(kept.symbol_type, 2);
}

TEST_F(Leaders, TextLeaderRunsOnUnderAnUnframedText)
{
    Standard("ISO");
    g5r_SpecObject& leader = Leader({{-20.0, -5.0}, {-8.0, -1.0}});
    g5r_SpecObject& owner = m_store.Add();
    AddAttribute(owner, "LeaderDelta", SpecReal(3.0));
    SetOwners(leader, {owner.objectId});
    g5r_LeaderRecord record = Read(leader, 7);
    Kit_SmartPtr<Kit_Leader> built;
    ASSERT_EQ(record.AttachText(TextSymbol(), built), 0);
    ASSERT_TRUE(built);
    // The two stored points are followed by three more. The end (-8, -1) is nearer the corner (0,
    // 0), so the landing starts 3 to its left at (-3, 0), meets the corner and runs under the text
    // to (10, 0).
    ASSERT_EQ(record.points.size(), 5u);
    ExpectPoint(record.points[2], -3.0, 0.0, "landing");
    ExpectPoint(record.points[3], 0.0, 0.0, "corner");
    ExpectPoint(record.points[4], 10.0, 0.0, "far corner");
    EXPECT_EQ(record.symbol_type, 14);
    EXPECT_EQ(built->GetTerminatorType(), 1);
    EXPECT_NEAR(built->GetLength(), 3.0, kTol);
}

TEST_F(Leaders, TextLeaderAnchorsAndStandards)
{
    struct Case {
        const char* standard;
        int anchor;
        std::size_t count;
        double lastX;
    };
    // The end point lies nearer the left corner.
    const Case cases[] = {
        {"ISO", 2, 4, 0.0},   // given anchor 2, then on to the other corner
        {"ISO", 5, 4, 10.0},  // out of range: the nearer corner
        {"ISO", -1, 4, 10.0},
        {"asme", 0, 3, -99.0},  // the middle-left point with the frame margin, nothing after it
    };
    // Without a delta there is no landing, so the ISO cases have two stored points and two
    // corners. Anchor 2 enters at the right corner and ends at x = 0; the nearer corner is the
    // left one and ends at x = 10. ASME adds one point only: (0, 2) moved out by a margin of 2.
    for (const Case& c : cases) {
        Standard(c.standard);
        g5r_SpecObject& leader = m_store.Add();
        AddAttribute(leader, "XList", SpecReal(-20.0), SpecReal(-2.0));
        AddAttribute(leader, "YList", SpecReal(-5.0), SpecReal(1.0));
        AddAttribute(leader, "AnchorPoint", SpecInt(c.anchor));
        g5r_LeaderRecord record(7);
        ASSERT_EQ(g5r_ann_read_leader(record, &leader, nullptr), 0);
        Kit_SmartPtr<Kit_Leader> built;
        ASSERT_EQ(record.AttachText(TextSymbol(), built), 0);
        ASSERT_EQ(record.points.size(), c.count) << c.standard << c.anchor;
        const Kit_pnt last = record.points[record.points.size() - 1];
        // -99 in the table is a marker for the ASME case, which compares the whole point instead
        // of x alone.
        if (c.lastX > -99.0)
            EXPECT_NEAR(last.x, c.lastX, kTol) << c.standard << c.anchor;
        else
            ExpectPoint(last, -2.0, 2.0, "asme middle left");
    }
}

TEST_F(Leaders, TinyDeltaAddsNoLanding)
{
    g5r_SpecObject& leader = Leader({{-20.0, 0.0}});
    g5r_SpecObject& owner = m_store.Add();
    // A landing this short would put two points almost on top of each other. The single stored
    // point and the two corners make 3; with a landing it would be 4.
    AddAttribute(owner, "LeaderDelta", SpecReal(1e-8));
    SetOwners(leader, {owner.objectId});
    g5r_LeaderRecord record = Read(leader, 7);
    Kit_SmartPtr<Kit_Leader> built;
    ASSERT_EQ(record.AttachText(TextSymbol(), built), 0);
    EXPECT_EQ(record.points.size(), 3u);
}

TEST_F(Leaders, AttachmentGeometry)
{
    // Datum target: the box's height from the bottom-edge middle.
    {
        g5r_LeaderRecord record = Read(Leader({{10.0, 0.0}}), 8);
        Kit_SmartPtr<Kit_DatumTarget> target = Kit_DatumTarget::Create();
        target->GetTexts().AddText(BoxText(Kit_pnt(-2.0, 0.0, 0.0), 4.0, 5.0));
        Kit_SmartPtr<Kit_Leader> built;
        ASSERT_EQ(record.AttachDatumTarget(target, built), 0);
        // The box spans x from -2 to 2 with height 5, so its bottom middle is (0, 0). Going 5 from
        // there towards the leader's (10, 0) ends at (5, 0).
        ExpectPoint(record.points[1], 5.0, 0.0, "datum target");
    }
    // Balloon: circle frame of width 8 around a box centred at the origin.
    {
        g5r_LeaderRecord record = Read(Leader({{0.0, 20.0}}), 12);
        Kit_SmartPtr<Kit_Leader> built;
        ASSERT_EQ(record.AttachBalloon(TextSymbol(3, 8.0, 8.0, Kit_pnt(-4.0, -4.0, 0.0)), built),
                  0);
        // The circle has diameter 8, so its rim is 4 from the centre in the direction of (0, 20).
        ExpectPoint(record.points[1], 0.0, 4.0, "balloon rim");
        g5r_LeaderRecord five = Read(Leader({{0.0, 20.0}}), 12);
        // A pointer of its own is needed, as `built` still holds the leader from the balloon
        // before. Frame type 5 is refused and must leave it null.
        Kit_SmartPtr<Kit_Leader> none;
        EXPECT_EQ(five.AttachBalloon(TextSymbol(5), none), -1001);
        EXPECT_FALSE(none);
        // Unframed: where the line to the centre enters the box.
        g5r_LeaderRecord plain = Read(Leader({{0.0, 20.0}}), 12);
        ASSERT_EQ(plain.AttachBalloon(TextSymbol(0, 8.0, 8.0, Kit_pnt(-4.0, -4.0, 0.0)), built),
                  0);
        ExpectPoint(plain.points[1], 0.0, 4.0, "balloon box");
    }
    // Coordinate dimension: where the line to the centre enters the box.
    {
        g5r_LeaderRecord record = Read(Leader({{25.0, 2.0}}), 13);
        Kit_SmartPtr<Kit_Leader> built;
        ASSERT_EQ(record.AttachCoordDimension(TextSymbol(), built), 0);
        // The centre of the default box is (5, 2). The level line from (25, 2) crosses the right
        // edge at (10, 2).
        ExpectPoint(record.points[1], 10.0, 2.0, "coordinate dimension");
    }
    // Datum feature: the nearest of nine points, clipped at the box.
    {
        g5r_LeaderRecord record = Read(Leader({{5.0, -10.0}}), 9);
        Kit_SmartPtr<Kit_Leader> built;
        ASSERT_EQ(record.AttachDatum(TextSymbol(), built), 0);
        // Seen from (5, -10) the closest of the nine points is the bottom middle (5, 0), which
        // already lies on the box. Kind 9 has no default symbol, so the type stays at -1.
        ExpectPoint(record.points[1], 5.0, 0.0, "datum");
        EXPECT_EQ(record.symbol_type, -1);
    }
    // Welding: the point the builder stored, else the origin.
    {
        Kit_SmartPtr<Kit_Welding> welding = Kit_Welding::Create();
        g5r_LeaderRecord record = Read(Leader({{5.0, 5.0}}), 15);
        Kit_SmartPtr<Kit_Leader> built;
        ASSERT_EQ(record.AttachWelding(welding, built), 0);
        ExpectPoint(record.points[1], 0.0, 0.0, "welding without point");
        // The info has to be there before a value can be set in it. The attachment looks up this
        // key and uses the origin when the key or the info is missing.
        welding->GetRecord()->info = Kit_Info::create();
        welding->GetRecord()->info->SetValue("_V5AnnotPnt", Kit_Val(Kit_pnt(7.0, 8.0, 0.0)));
        g5r_LeaderRecord stored = Read(Leader({{5.0, 5.0}}), 15);
        ASSERT_EQ(stored.AttachWelding(welding, built), 0);
        ExpectPoint(stored.points[1], 7.0, 8.0, "welding");
        EXPECT_EQ(stored.symbol_type, 17);
    }
    // No point to start from, or an annotation of another class.
    {
        g5r_LeaderRecord empty = Read(Leader({}), 7);
        Kit_SmartPtr<Kit_Leader> built;
        EXPECT_EQ(empty.AttachText(TextSymbol(), built), -1001);
        EXPECT_EQ(empty.points.size(), 0u);
        EXPECT_FALSE(built);
        Kit_SmartPtr<Kit_Annotation> welding(Kit_Welding::Create());
        // A welding given with the text kind 7 is no error: the call returns 0 and adds no leader.
        // Callers that need one must check the number of leaders.
        EXPECT_EQ(g5r_ann_read_leaders(&Leader({{1.0, 1.0}}), 7, nullptr, welding), 0);
        EXPECT_EQ(welding->GetNumLeaders(), 0);
    }
}

TEST_F(Leaders, RoughnessFirstLeaderGetsTheBaseLine)
{
    for (const char* standard : {"ISO", "ASME"}) {
        Standard(standard);
        Kit_SmartPtr<Kit_Roughness> roughness = Kit_Roughness::Create();
        Kit_OrientedBox frame;
        roughness->GetSymbolBox(frame, 1);
        // Both pointers share one object, so leaders added through the annotation belong to the
        // roughness whose box was measured above.
        Kit_SmartPtr<Kit_Annotation> annotation(roughness);
        for (int i = 0; i < 2; ++i) {
            g5r_SpecObject& leader = Leader({{-30.0, -30.0}});
            // Both leaders go to the same annotation, since the base line depends on how many are
            // there already. Under ISO the first gets the line along the bottom of the symbol box
            // and the second gets no points; under ASME neither does.
            EXPECT_EQ(g5r_ann_read_leaders(&leader, 17, nullptr, annotation), 0);
        }
        ASSERT_EQ(annotation->GetNumLeaders(), 2) << standard;
        Kit_tab<Kit_pnt> first;
        annotation->GetLeader(0)->GetPoints(first);
        Kit_tab<Kit_pnt> second;
        annotation->GetLeader(1)->GetPoints(second);
        EXPECT_EQ(second.size(), 0u);
        if (std::string(standard) == "ISO") {
            ASSERT_EQ(first.size(), 2u);
            ExpectPoint(first[0], frame.GetOrigin().x, frame.GetOrigin().y);
            ExpectPoint(first[1], frame.GetOrigin().x + frame.GetWidth(), frame.GetOrigin().y);
        } else {
            EXPECT_EQ(first.size(), 0u);
        }
    }
    // The standard may anchor American roughness leaders too.
    g5r_leader_services().roughnessLeaderAnchor = [](const Kit_string&, bool& anchored) {
        anchored = true;
        return 0;
    };
    Standard("ASME");
    Kit_SmartPtr<Kit_Annotation> annotation(Kit_Roughness::Create());
    EXPECT_EQ(g5r_ann_read_leaders(&Leader({{-30.0, -30.0}}), 17, nullptr, annotation), 0);
    Kit_tab<Kit_pnt> line;
    annotation->GetLeader(0)->GetPoints(line);
    EXPECT_EQ(line.size(), 2u);
}

TEST_F(Leaders, BranchesDepthFirstAtTheParentsPoints)
{
    Standard("ASME");
    g5r_SpecObject& top = Leader({{-30.0, 0.0}, {-20.0, 0.0}, {-10.0, 0.0}});
    g5r_SpecObject& first = Leader({{-21.0, -9.0}});
    g5r_SpecObject& inner = Leader({{-29.0, 9.0}});
    g5r_SpecObject& second = Leader({{-11.0, 9.0}});
    // The integer between the links is skipped, and the branch behind it is still followed.
    AddAttribute(top, "LeaderList", SpecLink(first), SpecInt(4), SpecLink(second));
    AddAttribute(first, "LeaderList", SpecLink(inner));
    Kit_SmartPtr<Kit_Annotation> annotation(TextSymbol());
    ASSERT_EQ(g5r_ann_read_leaders(&top, 7, nullptr, annotation), 0);
    ASSERT_EQ(annotation->GetNumLeaders(), 4);
    // Each branch is finished before its neighbour starts: the top leader, its first branch, the
    // branch within that one, then the second. A leader's tip is its first stored point.
    const double tips[4][2] = {{-30.0, 0.0}, {-21.0, -9.0}, {-29.0, 9.0}, {-11.0, 9.0}};
    for (int i = 0; i < 4; ++i) {
        const Kit_SmartPtr<Kit_Leader> leader = annotation->GetLeader(i);
        ExpectPoint(leader->GetAnchorPoint(), tips[i][0], tips[i][1], "tip");
    }
    // The parent's attachment point is never offered: the second branch,
    // nearest (-10, 0), attaches there as the last stored point.
    EXPECT_EQ(g5r_ann_read_leaders(&Leader({{1.0, 1.0}}), 9, nullptr, annotation), -1000);
    // An object without coordinates gives -1001 and the refused kind gives -1000. Neither may
    // leave a half-made leader behind, so the count stays at 4.
    EXPECT_EQ(g5r_ann_read_leaders(&m_store.Add(), 7, nullptr, annotation), -1001);
    EXPECT_EQ(annotation->GetNumLeaders(), 4);
}

TEST_F(Leaders, BranchesThatLeadBackAreBounded)
{
    g5r_SpecObject& top = Leader({{-30.0, 0.0}, {-20.0, 0.0}});
    // The leader lists itself twice, so following the links without a limit would never end and
    // would double at each level.
    AddAttribute(top, "LeaderList", SpecLink(top), SpecLink(top));
    Kit_SmartPtr<Kit_Annotation> annotation(TextSymbol());
    ASSERT_EQ(g5r_ann_read_leaders(&top, 7, nullptr, annotation), 0);
    EXPECT_GT(annotation->GetNumLeaders(), 1);
    // Only the upper limit is fixed: the top leader plus at most `kMaxLeaders` branches. The exact
    // number is left open.
    EXPECT_LE(annotation->GetNumLeaders(), 1 + g5r_LeaderRecord::kMaxLeaders);
}

TEST_F(Leaders, PlacementMovesOnlyTheLeadersOwnPoints)
{
    g5r_SpecObject& top = Leader({{-30.0, 0.0}, {-20.0, 0.0}});
    g5r_SpecObject& branch = Leader({{-31.0, 0.0}});
    AddAttribute(top, "LeaderList", SpecLink(branch));
    Kit_transfo placement;
    // A shift by 100 along x takes the top leader's tip from -30 to 70. The branch's tip has to
    // stay at -31; applying the placement to branches too would give 69.
    placement.SetOrigin(100.0, 0.0, 0.0);
    Kit_SmartPtr<Kit_Annotation> annotation(TextSymbol());
    ASSERT_EQ(g5r_ann_read_leaders(&top, 7, &placement, annotation), 0);
    ASSERT_EQ(annotation->GetNumLeaders(), 2);
    ExpectPoint(annotation->GetLeader(0)->GetAnchorPoint(), 70.0, 0.0);
    ExpectPoint(annotation->GetLeader(1)->GetAnchorPoint(), -31.0, 0.0);
}
