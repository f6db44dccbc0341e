// The import's FDT items: their types and ranks, the chains a group forms
// (pruned and sorted), chain names and texts, text positions and attachment
// points with the leader lines drawn in the host (hand-worked through a
// turned and moved placement), and the host entities of the referenced
// geometry with the circles of cylindrical faces.
#include "plugin/import_v5/cat5_fdt_item.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "kit/annotations/kit_annotation_text.h"
#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_datum_target.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_fdt.h"
#include "kit/annotations/kit_fdt_annotation_set.h"
#include "kit/annotations/kit_geometrical_tolerance.h"
#include "kit/annotations/kit_leader.h"
#include "kit/annotations/kit_roughness.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/base/kit_info.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/records/st_draughting_records.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5_reader/g5r_annotation_builders.h"
#include "plugin/import_v5/cat5_shell_import.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/support/annotation_stream_writer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The box runs from `bottomLeft` along X with its height along Y, so the top left corner that
// placement uses is `bottomLeft` plus (0, height). With the defaults that is (0, 4, 0).
Kit_AnnotationText Text(const char* string, const Kit_pnt& bottomLeft = Kit_pnt(),
                        double width = 10, double height = 4)
{
    Kit_AnnotationText text;
    text.GetString() = Kit_string(string);
    text.GetOuterBox().Set(bottomLeft, width, height, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    return text;
}

Kit_AnnotationTextList TextList(std::initializer_list<Kit_AnnotationText> texts)
{
    Kit_AnnotationTextList list;
    for (const Kit_AnnotationText& t : texts) list.AddText(t);
    return list;
}

// The leader runs from `anchor` through the points of `rest`. An empty `rest` leaves a single
// point, which draws nothing. Width and height size the arrowhead, and the default of zero gives a
// line without an arrow.
Kit_SmartPtr<Kit_Leader> Leader(const Kit_pnt& anchor, std::initializer_list<Kit_pnt> rest,
                                double width = 0, double height = 0)
{
    Kit_tab<Kit_pnt> points;
    for (const Kit_pnt& p : rest) points.push_back(p);
    return Kit_Leader::CreateFromPoints(width, height, anchor, 2, points);
}

// The kind alone decides which FDT type an item reports for a symbol, so tests that look only at
// types and ranks leave the texts empty.
Kit_SmartPtr<Kit_Symbol> Symbol(int kind, std::initializer_list<Kit_AnnotationText> texts = {})
{
    Kit_SmartPtr<Kit_Symbol> symbol = Kit_Symbol::Create();
    symbol->GetKind() = kind;
    for (const Kit_AnnotationText& t : texts) symbol->GetTexts().AddText(t);
    return symbol;
}

// The FDT placement of the tests: turned a quarter about Z and moved to
// (100, 0, 0): a local (a, b, c) is the model point (100 - b, a, c).
Kit_transfo Turned()
{
    return Kit_transfo(Kit_vec(0, 1, 0), Kit_vec(-1, 0, 0), Kit_vec(0, 0, 1), Kit_pnt(100, 0, 0),
                       1.0);
}

// Wraps an annotation the way a model delivers it. The name feeds GetName and GetChainName, the id
// appears in log messages, and the geometry ids are the CATIA ids that ConvertToMCEntId looks up.
// Coordinates inside the annotation are local to `placement`, so with the default a local (19, 9,
// 0) is (91, 19, 0) in the model.
Kit_SmartPtr<Kit_Fdt> Fdt(const Kit_SmartPtr<Kit_2dEntity>& annotation, const char* name = "",
                          int id = 0, std::initializer_list<int> geometry = {},
                          const Kit_transfo& placement = Turned())
{
    Kit_SmartPtr<Kit_Fdt> fdt = Kit_Fdt::CreateWithTransfo(placement, annotation);
    Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
    info->SetName(Kit_string(name));
    info->SetId(id);
    fdt->GetRecord()->info = info;
    Kit_tab<int> ids;
    for (int g : geometry) ids.push_back(g);
    fdt->AddGeometryIds(ids);
    return fdt;
}

// One FDT of each kind the items know, by its type code; any other code is
// a symbol of a kind no item takes.
Kit_SmartPtr<Kit_Fdt> FdtOfType(int type, const std::string& name = "")
{
    Kit_SmartPtr<Kit_2dEntity> annotation;
    switch (type) {
        case kFdtDimension:
            annotation = Kit_Dimension::Create(0, TextList({Text("10")}));
            break;
        case kFdtTolerance:
            annotation = Kit_GeometricalTolerance::Create();
            break;
        case kFdtDatumTarget:
            annotation = Kit_DatumTarget::Create();
            break;
        case kFdtRoughness:
            annotation = Kit_Roughness::Create();
            break;
        case kFdtDatumLabel:
            annotation = Symbol(kitSymbolDatumFeature, {Text("A")});
            break;
        case kFdtNote:
            annotation = Symbol(kitSymbolPlain, {Text("NOTE")});
            break;
        default:
            // The group tests pass 0 to get here. The item made from this symbol reports type -1
            // and is unsupported.
            annotation = Symbol(kitSymbolTable);
            break;
    }
    return Fdt(annotation, name.c_str());
}

class FdtItem : public ImportTest {
protected:
    // The log is reset after the base set-up, so messages logged during set-up are not taken for
    // those of the test.
    void SetUp() override
    {
        ImportTest::SetUp();
        cat5_ResetPartLog();
    }
    static std::vector<ent> Leaders() { return HostEntities(ENT_LEADER); }
    // The axis index is appended to `what`, so a failure names the coordinate: 0 for x, 1 for y, 2
    // for z.
    static void ExpectPoint(const double* got, const Kit_pnt& expected, const char* what)
    {
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], expected[c], 1e-9) << what << " " << c;
    }
};

TEST_F(FdtItem, TypesRanksAndWhatStandsAlone)
{
    // Supported types rank from 10 to 60, which is their order in a chain, and unsupported ones
    // rank 100. Datum targets and roughness are supported but not groupable, which is why a group
    // led by one splits into single items. An unsupported item still counts as groupable, so it is
    // pruned from a chain without splitting it.
    const struct {
        Kit_SmartPtr<Kit_2dEntity> annotation;
        int type;
        int rank;
        bool supported;
        bool groupable;
    } cases[] = {
        {Kit_Dimension::Create(1, TextList({})), 907, 10, true, true},
        {Kit_GeometricalTolerance::Create(), 906, 20, true, true},
        {Symbol(kitSymbolDatumFeature), 1009, 30, true, true},
        {Kit_DatumTarget::Create(), 904, 40, true, false},
        {Kit_Roughness::Create(), 909, 50, true, false},
        {Symbol(kitSymbolPlain), 901, 60, true, true},
        {Symbol(kitSymbolFlagNote), 901, 60, true, true},
        {Symbol(kitSymbolDatumTarget), -1, 100, false, true},
        {Symbol(kitSymbolTable), -1, 100, false, true},
        {Kit_SmartPtr<Kit_2dEntity>(), -1, 100, false, true},
    };
    for (const auto& c : cases) {
        CFdt item(Fdt(c.annotation));
        EXPECT_EQ(item.GetType(), c.type) << c.type;
        EXPECT_EQ(item.GetSortRank(), c.rank) << c.type;
        EXPECT_EQ(item.IsSupported(), c.supported) << c.type;
        EXPECT_EQ(item.IsGroupable(), c.groupable) << c.type;
        // An item that was never linked heads its own chain, but only if its type is supported.
        // This keeps a lone unsupported annotation from coming out as a chain.
        EXPECT_EQ(item.IsChainHead(), c.supported) << c.type;
    }
    // The braces are needed: with parentheses this line would declare a function named `none`
    // instead of an item.
    CFdt none{Kit_SmartPtr<Kit_Fdt>()};
    EXPECT_EQ(none.GetType(), -1);
    EXPECT_EQ(none.GetName(), "");
    // With no FDT there are no geometry ids to look for, and a conversion with nothing to do
    // counts as a success.
    EXPECT_TRUE(none.ConvertToMCEntId());
}

// The chains of a group as the types of their members, in item order.
std::vector<std::vector<int>> Chains(std::initializer_list<int> types)
{
    Kit_tab<Kit_SmartPtr<Kit_Entity>> group;
    for (int type : types) group.push_back(Kit_SmartPtr<Kit_Entity>(FdtOfType(type)));
    // The heads come back as raw pointers, so the pool that was filled along with them stays in
    // scope until every chain has been walked.
    CFdtPool pool;
    std::vector<std::vector<int>> chains;
    for (CFdt* head : cat5_GroupFdts(group, pool)) {
        EXPECT_TRUE(head->IsChainHead());
        std::vector<int> chain;
        for (CFdt* m = head; m != nullptr; m = m->GetNext()) {
            chain.push_back(m->GetType());
            if (m->GetNext() != nullptr) {
                // Pruning and sorting relink members, so the backward link is checked at each
                // step. A chain that is right only in the forward direction would still give the
                // expected list of types.
                EXPECT_EQ(m->GetNext()->GetPrevious(), m);
            }
        }
        chains.push_back(chain);
    }
    return chains;
}

TEST_F(FdtItem, GroupsBecomeChainsPrunedAndSorted)
{
    using C = std::vector<std::vector<int>>;
    // Each inner list of `chains` is one chain, read from its head. {901, 1009, 906} has the ranks
    // 60, 30, 20 and so becomes 906, 1009, 901. {906, 907, 906, 907} has the ranks 20, 10, 20, 10,
    // so both dimensions come first. The first row stays apart because a dimension with labels and
    // a note, but no tolerance, forms no chain.
    const struct {
        const char* what;
        std::initializer_list<int> group;
        C chains;
    } cases[] = {
        {"dimension with datum labels and a note",
         {907, 1009, 1009, 901},
         {{907}, {1009}, {1009}, {901}}},
        {"led by a datum target", {904, 906, 1009, 907}, {{904}, {906}, {1009}, {907}}},
        {"led by a roughness", {909, 901}, {{909}, {901}}},
        {"tolerance with label and note, sorted", {901, 1009, 906}, {{906, 1009, 901}}},
        {"equal ranks keep their order", {906, 907, 906, 907}, {{907, 907, 906, 906}}},
        {"unsupported members leave the chain", {0, 906, 0, 1009}, {{906, 1009}}},
        {"datum target inside a tolerance chain", {906, 904, 909}, {{906, 904, 909}}},
        {"only unsupported", {0, 0}, {}},
        {"one item", {901}, {{901}}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Chains(c.group), c.chains) << c.what;
}

TEST_F(FdtItem, GroupsPassOverEntitiesThatAreNoFdt)
{
    // The group holds a null entity, a tolerance that is not wrapped in an FDT, and a real FDT.
    // Only the last may become an item.
    Kit_tab<Kit_SmartPtr<Kit_Entity>> group;
    group.push_back(Kit_SmartPtr<Kit_Entity>());
    group.push_back(Kit_SmartPtr<Kit_Entity>(Kit_GeometricalTolerance::Create()));
    group.push_back(Kit_SmartPtr<Kit_Entity>(FdtOfType(906)));
    CFdtPool pool;
    const std::vector<CFdt*> items = cat5_GroupFdts(group, pool);
    // The pool is checked as well as the result, to show that no item was even made for the two
    // entities passed over.
    EXPECT_EQ(pool.size(), 1u);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->GetType(), 906);
}

TEST_F(FdtItem, ChainLinksStayConsistent)
{
    // One note and two tolerances, with ranks 60, 20 and 20. The tolerances share a rank and
    // differ only in name, so the chain's name tells which of them comes first.
    CFdt a(FdtOfType(901, "a")), b(FdtOfType(906, "b")), c(FdtOfType(906, "c"));
    a.AppendChain(&b);
    b.AppendChain(&c);
    // Already one chain: nothing happens, no loop is made.
    c.AppendChain(&a);
    // Appending an item to itself must change nothing. A self-link would make every walk along
    // GetNext endless.
    a.AppendChain(&a);
    EXPECT_EQ(c.GetChainHead(), &a);
    EXPECT_EQ(c.GetNext(), nullptr);
    // The first tolerance along the chain names it, not the head: the order is a, b, c and `a` is
    // a note.
    EXPECT_EQ(a.GetChainName(), "b");
    // The head has no previous member to swap with, so the call leaves the chain as it is.
    a.SwapWithPrevious();
    EXPECT_EQ(a.GetChainHead(), &a);
    // The order goes from a, b, c to a, c, b. The links of all three members change, and `c` is
    // now the first tolerance, so it gives the chain its name.
    c.SwapWithPrevious();
    EXPECT_EQ(a.GetNext(), &c);
    EXPECT_EQ(c.GetNext(), &b);
    EXPECT_EQ(b.GetPrevious(), &c);
    // The name is asked of `b`, which is neither the head nor the naming member: any member
    // answers for the whole chain.
    EXPECT_EQ(b.GetChainName(), "c");
    // Taking out the middle member joins its neighbours to each other and clears both of its own
    // links.
    c.Unlink();
    EXPECT_EQ(a.GetNext(), &b);
    EXPECT_EQ(b.GetPrevious(), &a);
    EXPECT_EQ(c.GetPrevious(), nullptr);
    EXPECT_EQ(c.GetNext(), nullptr);
    // Sorting can change the head, so callers must go on with the returned pointer. Here the chain
    // a (60), b (20) becomes b, a.
    EXPECT_EQ(a.SortChain(), &b);
    EXPECT_EQ(b.GetNext(), &a);
    b.Unlink();
    // Without a tolerance the head names the chain.
    EXPECT_EQ(a.GetChainName(), "a");
}

TEST_F(FdtItem, TextsOfLabelsTargetsAndRoughness)
{
    CFdt label(Fdt(Symbol(kitSymbolDatumFeature, {Text("A"), Text("B")})));
    EXPECT_EQ(label.GetSymbolTexts(), (std::vector<std::string>{"A", "B"}));

    Kit_SmartPtr<Kit_DatumTarget> target = Kit_DatumTarget::Create();
    target->GetTexts().AddText(Text("A1"));
    CFdt targetItem(Fdt(target));
    EXPECT_EQ(targetItem.GetDatumTargetTexts(), (std::vector<std::string>{"A1"}));
    // Datum target texts have their own accessor and do not show up as symbol texts.
    EXPECT_TRUE(targetItem.GetSymbolTexts().empty());

    Kit_SmartPtr<Kit_Roughness> roughness = Kit_Roughness::Create();
    roughness->SetText1(Text("Ra 1.6"));
    // Texts 2 and 4 stay unset. Texts 1 and 3 are joined with a line break into the first string
    // without an empty line between them, and text 5 goes to the second.
    roughness->SetText3(Text("grind"));
    roughness->SetText5(Text("0.8"));
    CFdt rough(Fdt(roughness));
    std::string first, second;
    EXPECT_TRUE(rough.GetRoughnessTexts(first, second));
    EXPECT_EQ(first, "Ra 1.6\r\ngrind");
    EXPECT_EQ(second, "0.8");
    // The symbol the kit builds from the roughness carries its texts.
    const std::vector<std::string>& texts = rough.GetSymbolTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "grind"), texts.end());
    EXPECT_FALSE(label.GetRoughnessTexts(first, second));
    // A failed call also clears the output string, so the "Ra 1.6" left from the roughness above
    // does not survive.
    EXPECT_EQ(first, "");
}

TEST_F(FdtItem, DimensionLeaderEndNearTheTextPlacesIt)
{
    // Text box 10 x 4 from (20, 5): its top left anchor is (20, 9).
    Kit_SmartPtr<Kit_Dimension> dimension =
        Kit_Dimension::Create(0, TextList({Text("25", Kit_pnt(20, 5, 0))}));
    dimension->AddLeader(Leader(Kit_pnt(0, 0, 0), {Kit_pnt(10, 0, 0), Kit_pnt(19, 9, 0)}, 2, 1),
                         nullptr);
    // This leader ends at (60, 0, 0), about 41 from the text anchor (20, 9, 0). The first one ends
    // 1 away, and its end is the one that places the text.
    dimension->AddLeader(Leader(Kit_pnt(50, 0, 0), {Kit_pnt(60, 0, 0)}, 2, 1), nullptr);
    Kit_tab<Kit_pnt> extension;
    extension.push_back(Kit_pnt(0, 0, 0));
    extension.push_back(Kit_pnt(0, -20, 0));
    dimension->AddPolyline(Leader(Kit_pnt(), {}), extension);
    CFdt item(Fdt(dimension));

    double text[3], attach[3];
    std::int16_t view = 0;
    item.GetPositions(text, attach, &view, true);
    // The end (19, 9, 0), 1 from the anchor, in the model: (100 - 9, 19, 0).
    ExpectPoint(text, Kit_pnt(91, 19, 0), "text");
    ExpectPoint(attach, Kit_pnt(91, 19, 0), "attachment");
    EXPECT_EQ(view, item.GetView());

    // Two arrowed leaders and the extension line, in view coordinates: the
    // view's axes are the FDT's, its origin (0, -100, 0). The extension
    // line's own leader has a single point and draws nothing.
    const std::vector<ent> leaders = Leaders();
    ASSERT_EQ(leaders.size(), 3u);
    EXPECT_EQ(leaders[0].wl.kind, 1);
    EXPECT_EQ(leaders[0].wl.arrow, 1);
    EXPECT_DOUBLE_EQ(leaders[0].wl.arrow_w, 2);
    EXPECT_DOUBLE_EQ(leaders[0].wl.arrow_h, 1);
    ASSERT_EQ(leaders[0].wl.n_pts, 3);
    // The FDT's origin (100, 0, 0), measured along the view's axes (0, 1, 0) and (-1, 0, 0), is
    // (0, -100). A view coordinate is therefore the local one with 100 taken from y: the start (0,
    // 0) becomes (0, -100) and the end (19, 9) becomes (19, -91).
    ExpectPoint(leaders[0].wl.pts[0], Kit_pnt(0, -100, 0), "leader start");
    ExpectPoint(leaders[0].wl.pts[2], Kit_pnt(19, -91, 0), "leader end");
    EXPECT_EQ(leaders[0].wl.view, view);
    EXPECT_EQ(leaders[1].wl.kind, 1);
    // The extension line takes the plain kind without an arrow, while the two leaders given an
    // arrow size of 2 by 1 take kind 1.
    EXPECT_EQ(leaders[2].wl.kind, 0);
    EXPECT_EQ(leaders[2].wl.arrow, 0);
    ASSERT_EQ(leaders[2].wl.n_pts, 2);
    ExpectPoint(leaders[2].wl.pts[1], Kit_pnt(0, -120, 0), "extension end");
    EXPECT_EQ(item.GetLeaderEntities().size(), 3u);
    for (const ent& e : leaders) {
        EXPECT_EQ(e.color, 7);
        EXPECT_EQ(e.level, V5().mbd_level);
    }

    // Asked again: the leaders are not drawn twice.
    item.GetPositions(text, attach, &view, true);
    EXPECT_EQ(Leaders().size(), 3u);
}

TEST_F(FdtItem, DimensionLeadersFarFromTheTextLeaveTheBoxCorner)
{
    Kit_SmartPtr<Kit_Dimension> dimension =
        Kit_Dimension::Create(0, TextList({Text("25", Kit_pnt(20, 5, 0))}));
    dimension->AddLeader(Leader(Kit_pnt(0, 0, 0), {Kit_pnt(200000, 0, 0)}), nullptr);
    CFdt item(Fdt(dimension));
    double text[3], attach[3];
    // The view output is optional, and a null pointer is accepted by callers that need only the
    // points.
    item.GetPositions(text, attach, nullptr, true);
    // Top left (20, 9, 0) in the model.
    ExpectPoint(text, Kit_pnt(91, 20, 0), "text");
    ExpectPoint(attach, Kit_pnt(91, 20, 0), "attachment");

    // Without leaders drawn the corner is taken too, and nothing is drawn.
    CFdt quiet(Fdt(dimension));
    quiet.GetPositions(text, attach, nullptr, false);
    ExpectPoint(text, Kit_pnt(91, 20, 0), "text without leaders");
    EXPECT_TRUE(quiet.GetLeaderEntities().empty());
}

TEST_F(FdtItem, ToleranceLeaderGivesAttachmentAndTextInHostUnits)
{
    Kit_SmartPtr<Kit_GeometricalTolerance> tolerance = Kit_GeometricalTolerance::Create();
    tolerance->AddLeader(Leader(Kit_pnt(0, 0, 0), {Kit_pnt(5, 5, 0), Kit_pnt(5, 10, 0)}));
    // This leader starts at (2, 0, 0), not at the origin, so the attachment expected below shows
    // that the first leader decides it.
    tolerance->AddLeader(Leader(Kit_pnt(2, 0, 0), {Kit_pnt(5, 10, 0)}));
    // Half units: every length of the model is halved, the view origin too.
    cat5_import_state().unit_scale = 0.5;
    CFdt item(Fdt(tolerance));
    double text[3], attach[3];
    item.GetPositions(text, attach, nullptr, true);
    // The local (0, 0, 0) is (100, 0, 0) in the model and is halved to (50, 0, 0). The leader's
    // end (5, 10, 0) is (90, 5, 0) in the model and becomes (45, 2.5, 0).
    ExpectPoint(attach, Kit_pnt(50, 0, 0), "attachment: the leader's first point");
    ExpectPoint(text, Kit_pnt(45, 2.5, 0), "text: its last point");
    const std::vector<ent> leaders = Leaders();
    ASSERT_EQ(leaders.size(), 2u);
    EXPECT_EQ(leaders[0].wl.kind, 0);
    EXPECT_EQ(leaders[0].wl.arrow, 0);
    ASSERT_EQ(leaders[0].wl.n_pts, 3);
    // In the view the local (5, 5) is (5, -95), which is halved to (2.5, -47.5). Scaling the local
    // point alone and then taking off the full 100 would give (2.5, -97.5).
    ExpectPoint(leaders[0].wl.pts[1], Kit_pnt(2.5, -47.5, 0), "through (5, 5)");
    ASSERT_EQ(leaders[1].wl.n_pts, 2);
    ExpectPoint(leaders[1].wl.pts[0], Kit_pnt(1, -50, 0), "second leader");
    ASSERT_EQ(item.GetLeaderEnds().size(), 2u);
    // Leader ends stay in the FDT's local, unscaled coordinates, unlike the host records: the
    // value is still (5, 10, 0) at half units.
    EXPECT_EQ(item.GetLeaderEnds()[0].to, Kit_pnt(5, 10, 0));

    // Positions without leaders draw nothing more.
    item.GetPositions(text, attach, nullptr, false);
    item.GetPositions(text, attach, nullptr, true);
    EXPECT_EQ(Leaders().size(), 2u);
}

TEST_F(FdtItem, LeaderWithoutLineIsAnErrorAndTheOriginStays)
{
    Kit_SmartPtr<Kit_GeometricalTolerance> tolerance = Kit_GeometricalTolerance::Create();
    // A simple leader brings no line, so no leader point can set the positions. Both fall back to
    // the FDT's local origin, which the placement puts at (100, 0, 0).
    tolerance->AddLeader(Kit_Leader::CreateSimple());
    CFdt item(Fdt(tolerance, "Tol.1", 77));
    double text[3], attach[3];
    item.GetPositions(text, attach, nullptr, true);
    ExpectPoint(text, Kit_pnt(100, 0, 0), "text");
    ExpectPoint(attach, Kit_pnt(100, 0, 0), "attachment");
    EXPECT_NE(PartLog().find("Error: Error while processing leader information for FDT 77"),
              std::string::npos)
        << PartLog();
    EXPECT_TRUE(Leaders().empty());
}

TEST_F(FdtItem, NotesAndRoughnessArePlacedByTheirTextBox)
{
    // Top left of a 4 high box from (1, 2): (1, 6, 0), in the model (94, 1, 0).
    CFdt note(Fdt(Symbol(kitSymbolPlain, {Text("DRILL", Kit_pnt(1, 2, 0), 10, 4)})));
    double text[3], attach[3];
    note.GetPositions(text, attach, nullptr, true);
    ExpectPoint(text, Kit_pnt(94, 1, 0), "note text");
    ExpectPoint(attach, Kit_pnt(94, 1, 0), "note attachment");

    Kit_SmartPtr<Kit_Roughness> roughness = Kit_Roughness::Create();
    // This box alone has its top left at (4, 2), which would be (98, 4, 0) in the model. The y of
    // 0 expected below comes from the wider box that also takes in the origin.
    roughness->SetText1(Text("Ra 3.2", Kit_pnt(4, 0, 0), 6, 2));
    CFdt rough(Fdt(roughness));
    rough.GetPositions(text, attach, nullptr, true);
    // The symbol the kit makes of it holds the mode text too, empty at the
    // origin: the box of its texts reaches from (0, 0) to (10, 2).
    ExpectPoint(text, Kit_pnt(98, 0, 0), "roughness text");
}

TEST_F(FdtItem, ShortLeadersDrawNothing)
{
    CFdt item(FdtOfType(906));
    // A line needs at least two points. With fewer, the call returns null, makes no host entity
    // and records no leader end.
    EXPECT_EQ(item.CreateLeaderLine({}), nullptr);
    EXPECT_EQ(item.CreateLeaderLine({Kit_pnt(1, 1, 0)}), nullptr);
    item.CreateSolidLeaderLines(Leader(Kit_pnt(1, 1, 0), {}));
    // A null leader is passed over in the same way as one with a single point.
    item.CreateSolidLeaderLines(Kit_SmartPtr<Kit_Leader>());
    EXPECT_TRUE(Leaders().empty());
    EXPECT_TRUE(item.GetLeaderEnds().empty());
    // Five points: the first four are drawn, the last two of those end it.
    db_list_ent_type* line = item.CreateLeaderLine(
        {Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0), Kit_pnt(2, 0, 0), Kit_pnt(3, 0, 0), Kit_pnt(4, 0, 0)});
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(HostRecord(line).wl.n_pts, 4);
    ASSERT_EQ(item.GetLeaderEnds().size(), 1u);
    // The recorded end is the last segment actually drawn, from the third point to the fourth. The
    // fifth point has no influence on it.
    EXPECT_EQ(item.GetLeaderEnds()[0].from, Kit_pnt(2, 0, 0));
    EXPECT_EQ(item.GetLeaderEnds()[0].to, Kit_pnt(3, 0, 0));
}

TEST_F(FdtItem, AngularLeaderBecomesAnArcLeader)
{
    // A quarter circle of radius 10 about (5, 0, 0) from (15, 0, 0) to (5, 10, 0).
    Kit_SmartPtr<Kit_Leader> arc = Kit_Leader::CreateWithTerminator(
        2, 1, Kit_pnt(15, 0, 0), 10, 2, Kit_pnt(5, 10, 0), Kit_pnt(5, 0, 0), 1);
    CFdt item(FdtOfType(907));
    item.CreateSolidLeaderLines(arc);
    const std::vector<ent> leaders = Leaders();
    ASSERT_EQ(leaders.size(), 1u);
    EXPECT_EQ(leaders[0].wl.kind, 2);
    EXPECT_EQ(leaders[0].wl.arrow, 1);
    // Centres move into the view like any other point: the local (5, 0) becomes (5, -100). The
    // radius is a length and stays 10.
    ExpectPoint(leaders[0].wl.centre, Kit_pnt(5, -100, 0), "centre");
    EXPECT_DOUBLE_EQ(leaders[0].wl.radius, 10);
    // Angles are measured at the centre from the view's x axis. The start (15, 0) lies 10 along x
    // from the centre, so it is at 0, and the end (5, 10) lies 10 along y, so the sweep is a
    // quarter turn.
    EXPECT_NEAR(leaders[0].wl.sa, 0, 1e-9);
    EXPECT_NEAR(leaders[0].wl.sweep, kPi / 2, 1e-9);
}

// An angular leader as a leader record would bring it: the arc's basis
// curve and its placement as the record gives them.
Kit_SmartPtr<Kit_Leader> ArcLeader(int basisKind, int placementKind)
{
    // The records refer to each other by plain address and all live in this function's frame. They
    // must stay in scope until the leader has been created from them at the end.
    St_coords centre;
    St_cartesian_point x, z;
    x.x = 1;
    z.z = 1;
    St_axis2_placement_3d placement3d;
    placement3d.location = &centre;
    placement3d.ref_direction = &x;
    placement3d.axis = &z;
    St_axis2_placement_2d placement2d;
    placement2d.location = &centre;
    placement2d.ref_direction = &x;
    St_kind_select position;
    position.kind = placementKind;
    // The kind tells the reader which record type `item` points to, so the two have to agree: 13
    // goes with the 3D placement, anything else here with the 2D one. The cast gives both branches
    // a common pointer type.
    position.item = placementKind == 13 ? static_cast<void*>(&placement3d) : &placement2d;
    St_conic circle;
    circle.position = &position;
    circle.first = 10;
    St_coords a, b;
    b.x = 1;
    St_line line;
    line.start = &a;
    line.end = &b;
    St_curve_entity basis;
    basis.kind = basisKind;
    // The same pairing for the basis curve: 111 goes with the circle, any other kind here with the
    // line.
    basis.item = basisKind == 111 ? static_cast<void*>(&circle) : &line;
    St_trimmed_curve arc;
    arc.basis_curve = &basis;
    // The trims are angles on the circle. From 0.5 to 1.5 the host arc starts at 0.5 and sweeps
    // 1.0.
    arc.trim1[0].set_parameter(0.5);
    arc.trim2[0].set_parameter(1.5);
    St_kind_select curve;
    curve.kind = kStKindTrimmedCurve;
    curve.item = &arc;
    St_styled_item styled;
    styled.item = &curve;
    St_kind848 element;
    element.kind = 811;
    element.element = &styled;
    St_kind816 record;
    record.record = &element;
    // The leader keeps copies of the records.
    return Kit_Leader::CreateCopy(&record);
}

TEST_F(FdtItem, AngularLeadersNeedAnArcPlacedIn3D)
{
    const struct {
        const char* what;
        int basis;
        int placement;
        const char* error;
    } cases[] = {
        {"arc of a circle", 111, 13, nullptr},
        {"arc of a line", 100, 13, "Unsupported entity for angular leader"},
        {"circle placed in 2D", 111, 12, "Wrong position type"},
    };
    for (const auto& c : cases) {
        // The host database is emptied for each case, since the counts of leaders below would
        // otherwise include the arc of the first one.
        dbinit();
        // The part log is not reset between cases, so its length is kept and only the text added
        // after it is searched.
        const std::size_t logged = PartLog().size();
        Kit_SmartPtr<Kit_Leader> leader = ArcLeader(c.basis, c.placement);
        // All three leaders count as arc leaders, even those over a line or a 2D placement. The
        // errors are therefore raised while drawing, not when the leader's kind is determined.
        ASSERT_EQ(leader->GetKind(), kitLeaderArc) << c.what;
        CFdt item(FdtOfType(907));
        item.CreateSolidLeaderLines(leader);
        const std::string log = PartLog().substr(logged);
        if (c.error == nullptr) {
            ASSERT_EQ(Leaders().size(), 1u) << c.what;
            EXPECT_DOUBLE_EQ(Leaders()[0].wl.sa, 0.5);
            EXPECT_DOUBLE_EQ(Leaders()[0].wl.sweep, 1.0);
            EXPECT_EQ(log.find("Error"), std::string::npos) << log;
        } else {
            EXPECT_TRUE(Leaders().empty()) << c.what;
            EXPECT_NE(log.find(std::string("Error: CFdt::CreateSolidLeaderLines - ") + c.error),
                      std::string::npos)
                << c.what << "\n"
                << log;
        }
    }
}

class FdtReferences : public FdtItem {
protected:
    // A host entity standing for what the import made of a CATIA element.
    static db_list_ent_type* Made(int catia_id, double x)
    {
        const double p[3] = {x, 0, 0};
        db_list_ent_type* h = mc_CreatePoint(p, 1, 1, false);
        // This entry in the id map is what ConvertToMCEntId searches. An id that was never passed
        // to this function is unknown to the items.
        cat5_import_state().id_map->Add(catia_id, h, false);
        return h;
    }
    // Calls with the same `x` give equal references, which is how two halves of one hole are
    // imitated. A different `x` moves the axis and makes it another hole.
    static Cat5FaceReference Hole(double x)
    {
        Cat5FaceReference r;
        r.foot[0] = x;
        r.foot[1] = 2;
        r.foot[2] = 3;
        r.axis_dir[2] = 1;
        r.radius = 4;
        r.valid = 1;
        return r;
    }
};

TEST_F(FdtReferences, KnownIdsGiveTheirEntitiesSortedOnce)
{
    db_list_ent_type* first = Made(501, 1);
    db_list_ent_type* second = Made(502, 2);
    // The ids come in reverse order and with 502 twice, but the entities come out sorted and each
    // of them once.
    CFdt item(Fdt(Kit_GeometricalTolerance::Create(), "T", 1, {502, 501, 502}));
    EXPECT_TRUE(item.ConvertToMCEntId());
    EXPECT_TRUE(item.IsConverted());
    EXPECT_EQ(item.GetEntities(), (std::vector<db_list_ent_type*>{first, second}));
    // Plain points have no face reference, so the conversion succeeds without finding a target
    // circle.
    EXPECT_FALSE(item.TargetFound());
}

TEST_F(FdtReferences, UnknownIdsAreLoggedAndTheFoundOnesKept)
{
    db_list_ent_type* found = Made(501, 1);
    // The unknown id comes first, to show that the search goes on after a failure and still
    // collects 501.
    CFdt item(Fdt(Kit_GeometricalTolerance::Create(), "T", 1, {999, 501}));
    EXPECT_FALSE(item.ConvertToMCEntId());
    EXPECT_FALSE(item.ConversionOk());
    EXPECT_EQ(item.GetEntities(), std::vector<db_list_ent_type*>{found});
    EXPECT_NE(PartLog().find("Error: CFdt::ConvertToMCEntId - catia_id 999 not found []"),
              std::string::npos)
        << PartLog();
    // Once only.
    const std::size_t logged = PartLog().size();
    // The second call returns the remembered result. It neither searches again nor logs the same
    // id twice.
    EXPECT_FALSE(item.ConvertToMCEntId());
    EXPECT_EQ(PartLog().size(), logged);
}

TEST_F(FdtReferences, CylindricalFacesGiveTheirCircleOnce)
{
    V5().color_mbd = 5;
    db_list_ent_type* face = Made(600, 1);
    db_list_ent_type* otherHalf = Made(601, 2);
    cat5_AddFaceReference(face, Hole(10));
    // The other half of the same hole shares the entry.
    cat5_AddFaceReference(otherHalf, Hole(10));
    EXPECT_EQ(cat5_import_state().face_references.EntryCount(), 1u);

    Kit_SmartPtr<Kit_GeometricalTolerance> tolerance = Kit_GeometricalTolerance::Create();
    tolerance->AddLeader(Leader(Kit_pnt(0, 0, 0), {Kit_pnt(5, 10, 0)}));
    CFdt item(Fdt(tolerance, "T", 1, {600}));
    double text[3], attach[3];
    // Nothing has converted the item yet: asking for the positions does it. The circle therefore
    // exists by the time the attachment is chosen.
    item.GetPositions(text, attach, nullptr, true);
    EXPECT_TRUE(item.TargetFound());
    // The centre of the circle takes precedence over the leader's first point, which would give
    // (100, 0, 0). It is already a model point, so the FDT's placement is not applied to it.
    ExpectPoint(attach, Kit_pnt(10, 2, 3), "the circle's centre");
    ExpectPoint(text, Kit_pnt(90, 5, 0), "text from the leader");
    const std::vector<ent> circles = HostEntities(ENT_ARC);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].color, 5);
    EXPECT_EQ(circles[0].level, V5().mbd_level);
    // The referenced face comes first and the circle made for it is added at the end.
    ASSERT_EQ(item.GetEntities().size(), 2u);
    EXPECT_EQ(item.GetEntities()[0], face);

    CFdt again(Fdt(Kit_GeometricalTolerance::Create(), "U", 2, {601}));
    EXPECT_TRUE(again.ConvertToMCEntId());
    EXPECT_EQ(HostEntities(ENT_ARC).size(), 1u);
    // Both items hold the same host entity, not two equal circles. The shared reference entry
    // remembers the circle made for face 600, and face 601 gets it from there.
    EXPECT_EQ(again.GetEntities().back(), item.GetEntities().back());
    ExpectPoint(again.GetTargetPoint(), Kit_pnt(10, 2, 3), "shared centre");

    // Another hole, another circle.
    db_list_ent_type* second = Made(602, 3);
    cat5_AddFaceReference(second, Hole(20));
    CFdt third(Fdt(Kit_GeometricalTolerance::Create(), "V", 3, {602}));
    third.ConvertToMCEntId();
    EXPECT_EQ(HostEntities(ENT_ARC).size(), 2u);
}

TEST_F(FdtReferences, DatumTargetIsAHostPointAtItsAttachment)
{
    Kit_SmartPtr<Kit_DatumTarget> target = Kit_DatumTarget::Create();
    target->AddLeader(Leader(Kit_pnt(3, 4, 0), {Kit_pnt(8, 8, 0)}));
    // No host entity was made for id 501. The conversion still succeeds, because a datum target
    // stands for its own point and not for the geometry it names.
    CFdt item(Fdt(target, "A1", 5, {501}));
    EXPECT_TRUE(item.ConvertToMCEntId());
    ASSERT_EQ(item.GetEntities().size(), 1u);
    const ent point = HostRecord(item.GetEntities()[0]);
    EXPECT_EQ(point.kind, ENT_POINT);
    // (3, 4, 0) in the model.
    ExpectPoint(point.pt.x, Kit_pnt(96, 3, 0), "point");
    // The item's placement asks for the positions again: one leader line.
    double text[3], attach[3];
    item.GetPositions(text, attach, nullptr, true);
    ExpectPoint(attach, Kit_pnt(96, 3, 0), "attachment");
    EXPECT_EQ(Leaders().size(), 1u);
    // The target's own geometry ids are not looked for.
    EXPECT_EQ(PartLog().find("catia_id"), std::string::npos);
}

// The annotations a spec stream of every kind gives, through the engine,
// form their chains: each group's FDTs are items or members of one.
TEST_F(FdtItem, SetsTheEngineBuildsFormChains)
{
    // The builders must be registered before the stream is read, or the reader would not know how
    // to make its annotation objects.
    g5r_register_annotation_builders();
    std::string message;
    G5r_SpecReader* reader =
        rivu_test::ReadAnnotationStream(rivu_test::WriteAnnotationKindsStream(true), message);
    ASSERT_NE(reader, nullptr) << message;
    g5r_FdtEngine engine;
    engine.kind = 2;
    // The engine works on the document the reader has just filled, so its fields are set after the
    // reading and before read_sets. build_all then turns what was read into the annotation set.
    engine.dataDocument = g5r_spec_get_current_document();
    engine.set = reader->GetObject(1);
    ASSERT_EQ(engine.read_sets(), 0);
    Kit_SmartPtr<Kit_FdtAnnotationSet> set;
    engine.build_all(set);
    ASSERT_TRUE(set);
    std::map<int, int> types;
    int fdts = 0;
    // Groups are numbered from 1, so the last one is GetNumGroups() itself.
    for (int g = 1; g <= set->GetNumGroups(); ++g) {
        Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
        set->GetGroupEntities(g, entities);
        CFdtPool pool;
        const std::vector<CFdt*> items = cat5_GroupFdts(entities, pool);
        fdts += static_cast<int>(pool.size());
        int inChains = 0;
        for (CFdt* head : items) {
            for (CFdt* m = head; m != nullptr; m = m->GetNext()) {
                ++inChains;
                ++types[m->GetType()];
            }
        }
        // Every item made for the group has to turn up in a chain exactly once. A smaller count
        // means that pruning or linking lost one, a larger count that a member is in two chains.
        EXPECT_EQ(inChains, static_cast<int>(pool.size())) << "group " << g;
    }
    EXPECT_EQ(fdts, static_cast<int>(std::size(rivu_test::kAnnotationKindsStreamEntries)));
    EXPECT_EQ(types[kFdtDatumTarget], 1);
    EXPECT_EQ(types[kFdtTolerance], 2);
    EXPECT_EQ(types[kFdtRoughness], 2);
    // The spec state and the engine's globals outlive this test, so both are released here for the
    // tests that run after it in the same process.
    g5r_spec_state().reset();
    g5r_fdt_free_globals();
}

}  // namespace
