// Area fills: the fill style of each pattern kind (hatching with further
// hatchings, dotting, colouring, other catalogues), the packed colour, the
// polygon of break elements without curves, and generated section shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_graphics.h"
#include "kit/drawing_reader/g5r_drw_area_fills.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/records/st_draughting_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/spec/g5r_graphic_props.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::AddAttributeValues;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReal;
using rivu_test::SpecReals;

constexpr double kTol = 1e-9;

// Keeps the order of the objects, which fixes the order of hatchings and polygon corners. The
// pointers must not be null, since each is dereferenced.
std::vector<g5r_SpecValue> Links(const std::vector<g5r_SpecObject*>& objects)
{
    std::vector<g5r_SpecValue> links;
    for (g5r_SpecObject* object : objects) links.push_back(SpecLink(*object));
    return links;
}

// Gives the name of an entry's curve style, by which the tests tell pattern kinds apart: "0" for
// hatching, "2" for dotting, "3" for colouring. A missing style or name gives an empty text, so
// the comparison fails instead of crashing. The entry itself must not be null.
std::string Code(const St_kind835* entry)
{
    return entry->curve_style != nullptr && entry->curve_style->name != nullptr
               ? entry->curve_style->name
               : "";
}

// The polylines of a boundary's contours, as (x, y) lists.
std::vector<std::vector<double>> Contours(const St_kind846* fill)
{
    std::vector<std::vector<double>> contours;
    // The cast is unchecked: the fill must hold a boundary of kind 847, as the records built in
    // these tests do.
    const auto* boundary = static_cast<const St_kind847*>(fill->item->item);
    for (int i = 0; i < boundary->count; ++i) {
        std::vector<double> xy;
        const St_curve_entity* curve = boundary->curves[i];
        // A missing curve or one that is not a polyline still adds an empty list, so the result
        // has one list per contour and the indexes stay in step with the boundary.
        if (curve != nullptr && curve->kind == 101) {
            const auto* polyline = static_cast<const St_polyline*>(curve->item);
            for (int j = 0; j < polyline->count; ++j) {
                xy.push_back(polyline->points[j]->x);
                xy.push_back(polyline->points[j]->y);
            }
        }
        contours.push_back(xy);
    }
    return contours;
}

class AreaFills : public testing::Test {
protected:
    // Current view and tallies live in a shared drawing state. Without the reset, the fills
    // counted by one test would show up in the next one's tallies.
    void TearDown() override { g5r_drawing_state().reset(); }

    // Sets both things that identify a pattern: its number in the drafting catalogue and its type
    // name. The tests pair 73 with hatching, 74 with colouring, 75 with dotting and 76 with motif.
    g5r_SpecObject& Pattern(const char* type, std::int32_t number)
    {
        g5r_SpecObject& pattern = store.Add("DraftCatalog.feat", number);
        rivu_test::SetName(pattern, type);
        return pattern;
    }
    // A fill record with an empty boundary and the style of the pattern.
    St_kind846* Styled(const g5r_SpecObject& pattern)
    {
        // The caller must release the record with st_free_kind846. The boundary has to exist
        // before the style is built, because the colour is written to its header as well.
        auto* fill = st_make<St_kind846>();
        fill->item = st_make<St_kind_select>();
        st_init_header(&fill->item->header);
        // Must match the type of the item below, since readers of the record cast the item by this
        // number.
        fill->item->kind = 847;
        fill->item->item = st_make<St_kind847>();
        g5r_drw_build_fill_style(&pattern, fill);
        return fill;
    }
    // Leaves out "Offset" on purpose, so that the hatching test can check the default start.
    g5r_SpecObject& Hatching(double angle, double pitch, int colour)
    {
        g5r_SpecObject& hatching = store.Add();
        rivu_test::SetName(hatching, "Hatching");
        AddAttribute(hatching, "Angle", SpecReal(angle));
        AddAttribute(hatching, "Pitch", SpecReal(pitch));
        AddAttribute(hatching, "Color", SpecInt(colour));
        return hatching;
    }

    rivu_test::SpecObjectStore store{256};
};

// Expects three entries: entry 0 for the pattern itself and one for each of its two hatchings, in
// list order.
TEST_F(AreaFills, HatchingPatternGivesOneEntryPerHatching)
{
    g5r_SpecObject& pattern = Pattern("HatchingPattern", 73);
    AddAttribute(pattern, "Pitch", SpecReal(5));
    // Written although it is 0: a missing offset is not read as 0 but moves the start one further,
    // as the second hatching shows below.
    AddAttribute(pattern, "Offset", SpecReal(0));
    AddAttribute(pattern, "Texture", SpecInt(1));
    AddAttribute(pattern, "Color", SpecInt(255));
    AddAttributeValues(pattern, "Hatching", Links({&Hatching(45, 2, 0), &Hatching(90, 3, 0)}));
    St_kind846* fill = Styled(pattern);
    ASSERT_EQ(g5r_drw_fill_entry_count(fill), 3);
    for (int i = 0; i < 3; ++i) {
        const St_kind835* entry = g5r_drw_fill_entry(fill, i);
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(Code(entry), "0") << i;
    }
    const St_kind835* own = g5r_drw_fill_entry(fill, 0);
    // Without "Angle" the pattern's own entry takes the default.
    EXPECT_NEAR(own->angle, 0.7853975, kTol);
    EXPECT_NEAR(own->spacing->vector->magnitude, 5.0, kTol);
    EXPECT_NEAR(own->first->x, 5.0, kTol);  // pitch + offset 0
    EXPECT_NEAR(own->curve_style->width, 1.0, kTol);
    // Degrees are converted with 3.14159, not a full pi: 45 * 3.14159 / 180 = 0.7853975. The exact
    // quarter of pi is about 0.0000007 larger, well outside the tolerance, so a more precise
    // constant in the reader would fail here.
    EXPECT_NEAR(g5r_drw_fill_entry(fill, 1)->angle, 0.7853975, kTol);  // 45 degrees
    EXPECT_NEAR(g5r_drw_fill_entry(fill, 2)->angle, 90 * 3.14159 / 180, kTol);
    // A hatching without "Offset" starts one beyond its pitch.
    EXPECT_NEAR(g5r_drw_fill_entry(fill, 2)->first->y, 4.0, kTol);
    EXPECT_EQ(g5r_drw_fill_entry(fill, 3), nullptr);
    st_free_kind846(fill);

    // Starts at -1 so that the 0 below must have been written by the call. An object without
    // hatchings has to set the count, not leave it.
    int count = -1;
    g5r_drw_count_hatchings(&store.Add(), count);
    EXPECT_EQ(count, 0);
}

// Reads the packed number from the top: red, green, blue, then a lowest byte that is ignored.
// 0x0052A5FF gives 0, 0x52, 0xA5, and 0x000000FF is black in spite of its set bits.
TEST_F(AreaFills, ColourTakesRedFromTheTopByte)
{
    struct Case {
        std::uint32_t packed;
        int red, green, blue;
    };
    for (const Case c : {Case{0xFF000000u, 255, 0, 0}, Case{0xFF00007Fu, 255, 0, 0},
                         Case{0x0052A5FFu, 0, 0x52, 0xA5}, Case{0x000000FFu, 0, 0, 0}}) {
        g5r_SpecObject& pattern = Pattern("ColoringPattern", 74);
        // The attribute holds a signed number, so 0xFF000000 goes in as -16777216. The reader must
        // get 255 for red from it without the sign spreading into the result.
        AddAttribute(pattern, "Color", SpecInt(static_cast<std::int32_t>(c.packed)));
        St_kind846* fill = Styled(pattern);
        // The expected id comes from the same lookup the records use, so the test does not depend
        // on how ids are numbered.
        const int id = g5r_color_id_from_rgba(c.red, c.green, c.blue, 255);
        EXPECT_EQ(fill->header.color_id, id) << std::hex << c.packed;
        // The colour has to reach three headers: the fill, its boundary and the curve style of
        // entry 0.
        EXPECT_EQ(static_cast<St_kind847*>(fill->item->item)->header.color_id, id);
        const St_kind835* entry = g5r_drw_fill_entry(fill, 0);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->curve_style->header.color_id, id);
        EXPECT_EQ(Code(entry), "3");
        st_free_kind846(fill);
    }
}

// Covers the patterns that have only entry 0: dotting, and a hatching pattern whose catalogue is
// not the drafting one.
TEST_F(AreaFills, DottingOtherNamesAndOtherCataloguesKeepEntryZero)
{
    g5r_SpecObject& dotting = Pattern("DottingPattern", 75);
    AddAttribute(dotting, "Pitch", SpecReal(2));
    St_kind846* fill = Styled(dotting);
    ASSERT_EQ(g5r_drw_fill_entry_count(fill), 1);
    EXPECT_EQ(Code(g5r_drw_fill_entry(fill, 0)), "2");
    EXPECT_NEAR(g5r_drw_fill_entry(fill, 0)->curve_style->width, 0.0, kTol);
    EXPECT_NEAR(g5r_drw_fill_entry(fill, 0)->spacing->vector->magnitude, 2.0, kTol);
    st_free_kind846(fill);

    // A pattern of another catalogue counts no entries, yet writes entry 0:
    // the style has room for it.
    g5r_SpecObject& foreign = store.Add("OtherCatalog.feat", 73);
    rivu_test::SetName(foreign, "HatchingPattern");
    AddAttribute(foreign, "Angle", SpecReal(30));
    // In the drafting catalogue this hatching would give a second entry. Here the count stays at
    // 1, so the catalogue decides and not the name or the list.
    AddAttributeValues(foreign, "Hatching", Links({&Hatching(45, 2, 0)}));
    fill = Styled(foreign);
    ASSERT_EQ(g5r_drw_fill_entry_count(fill), 1);
    EXPECT_NEAR(g5r_drw_fill_entry(fill, 0)->angle, 30 * 3.14159 / 180, kTol);
    st_free_kind846(fill);
}

// Takes one triangle through three routes, the plain record, the dress-up list and the single
// symbol, and then checks that unsuitable patterns are refused.
TEST_F(AreaFills, BreakElementsWithoutCurvesGiveAClosedPolygon)
{
    g5r_SpecObject& pattern = Pattern("ColoringPattern", 74);
    AddAttribute(pattern, "Color", SpecInt(255));
    std::vector<g5r_SpecObject*> breaks;
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {4, 0}, {4, 3}}) {
        g5r_SpecObject& element = store.Add();
        AddAttribute(element, "VecteurX", SpecReal(x));
        AddAttribute(element, "VecteurY", SpecReal(y));
        breaks.push_back(&element);
    }
    g5r_SpecObject& fillObject = store.Add();
    rivu_test::SetName(fillObject, "DrwAreaFill");
    AddAttribute(fillObject, "AreaFillPattern", SpecLink(pattern));
    AddAttributeValues(fillObject, "BreakElemList", Links(breaks));
    // All three break elements belong to one contour, so a single polygon is expected.
    AddAttribute(fillObject, "ListNbContour", SpecInt(3));
    // The return value is dropped, as the call is made for its effect on the object. The second
    // fill below goes without it, and the list then adds no record for that one.
    fillObject.Graphics();

    St_kind_select* record = nullptr;
    ASSERT_EQ(g5r_drw_build_area_fill_record(&fillObject, record, -1), 1);
    ASSERT_EQ(record->kind, 846);
    const std::vector<std::vector<double>> contours =
        Contours(static_cast<St_kind846*>(record->item));
    ASSERT_EQ(contours.size(), 1u);
    // Three corners give four points: the first is repeated at the end to close the polygon.
    EXPECT_EQ(contours[0], (std::vector<double>{0, 0, 4, 0, 4, 3, 0, 0}));
    // The record belongs to the caller. The variable keeps its old address afterwards, so the null
    // check after the motif call shows that the builder cleared it.
    st_free_entity(264, record);

    // Through the dress-up list: counted once.
    g5r_SpecObject& dressUp = store.Add();
    g5r_SpecObject& noGraphics = store.Add();
    AddAttribute(noGraphics, "AreaFillPattern", SpecLink(pattern));
    AddAttributeValues(noGraphics, "BreakElemList", Links(breaks));
    AddAttributeValues(dressUp, "AreaFillList", Links({&fillObject, &noGraphics}));
    // Fills are tallied under the current view, so it must be set before the list is read. It goes
    // back to -1 afterwards.
    g5r_drw_set_current_view(3);
    Kit_SmartPtr<Kit_View> view = Kit_View::Create();
    EXPECT_EQ(g5r_drw_read_area_fills(&dressUp, view, -1).code(), 0);
    g5r_drw_set_current_view(-1);
    EXPECT_EQ(view->GetNumAnnotations(), 1);
    ASSERT_NE(g5r_drw_view_tally(3), nullptr);
    EXPECT_EQ(g5r_drw_view_tally(3)->Count(g5r_DrwElement::Fill), 1);

    // The dispatcher's single fill: a symbol with the contour and the colour.
    Kit_SmartPtr<Kit_Symbol> symbol;
    ASSERT_EQ(g5r_drw_build_area_fill(&fillObject, symbol, -1).code(), 0);
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->GetNumGeometries(), 1);

    // A motif pattern, or no pattern, gives nothing.
    g5r_SpecObject& motif = Pattern("MotifPattern", 76);
    AddAttribute(motif, "Color", SpecInt(255));
    g5r_SpecObject& motifFill = store.Add();
    AddAttribute(motifFill, "AreaFillPattern", SpecLink(motif));
    // These are the corners that worked above, so the refusal can only come from the fill's other
    // attributes, such as its motif pattern.
    AddAttributeValues(motifFill, "BreakElemList", Links(breaks));
    EXPECT_EQ(g5r_drw_build_area_fill_record(&motifFill, record, -1), 0);
    EXPECT_EQ(record, nullptr);
    // The symbol still holds the result of the good fill when it is passed in. A failed build must
    // clear it and not leave the old one behind.
    EXPECT_EQ(g5r_drw_build_area_fill(&store.Add(), symbol, -1).code(), -1);
    EXPECT_FALSE(symbol);
}

// Follows the links from view to view attributes to shape, and from the shape through a mapping
// table to its pattern. Lists that do not fit together must give no fill at all.
TEST_F(AreaFills, GeneratedShapesGiveClosedPolylinesPerContour)
{
    g5r_SpecObject& pattern = Pattern("HatchingPattern", 73);
    AddAttribute(pattern, "Angle", SpecReal(30));
    AddAttributeValues(pattern, "Hatching", {});
    g5r_SpecObject& table = store.Add();
    rivu_test::SetName(table, "PatternMappingTable");
    AddAttribute(table, "Pattern", SpecLink(pattern));

    struct Case {
        // The first number is the number of contours, the rest are points per contour. {2, 3, 4}
        // means contours of 3 and 4 points, so 7 points or 14 coordinates.
        std::vector<int> counts;
        std::size_t coordinates;
        // Coordinates per contour with the closing point included: 3 points give (3 + 1) * 2 = 8,
        // and 4 points give 10.
        std::vector<std::size_t> sizes;  // empty: no record
    };
    const Case cases[] = {
        {{2, 3, 4}, 14, {8, 10}}, {{1, 4}, 8, {10}}, {{2, 3, 4}, 12, {}},  // one point short
        {{3, 3, 4}, 14, {}},                                               // a count missing
        {{1, 0}, 8, {}},
    };
    // Raised before each read, so each case has a view number and a tally of its own, and a fill
    // count of 1 holds for each good case.
    int view = 10;
    for (const Case& c : cases) {
        g5r_SpecObject& shape = store.Add();
        rivu_test::SetName(shape, "CATEarlyGenShape");
        shape.earlyTypeName = g5r_spec_string_new("CATEarlyGenShape", -1);
        auto counts = std::make_unique<g5r_SpecAttribute>();
        for (const int n : c.counts) counts->values.push_back(SpecInt(n));
        auto coords = std::make_unique<g5r_SpecAttribute>();
        // Each coordinate equals its index in the list, so a value in a contour tells which place
        // it was taken from.
        for (std::size_t i = 0; i < c.coordinates; ++i)
            coords->values.push_back(SpecReal(static_cast<double>(i)));
        std::vector<g5r_SpecValue> shapeValues;
        // The order is fixed: the counts come first, then the coordinates, each as a nested list.
        shapeValues.push_back(g5r_SpecValue::Nested(std::move(counts)));
        shapeValues.push_back(g5r_SpecValue::Nested(std::move(coords)));
        AddAttributeValues(shape, "EarlyGenShape", std::move(shapeValues));
        auto link = std::make_unique<g5r_SpecAttribute>();
        link->values.push_back(SpecLink(table));
        g5r_spec_object_add_link_attribute(shape, std::move(link));
        g5r_SpecObject& attrs = store.Add();
        AddAttribute(attrs, "GeneratedGeometry", SpecLink(shape));
        g5r_SpecObject& viewObject = store.Add();
        AddAttribute(viewObject, "HlrViewattr", SpecLink(attrs));

        g5r_drw_set_current_view(++view);
        Kit_SmartPtr<Kit_View> kitView = Kit_View::Create();
        // The result is 1 for the malformed lists too. Their refusal shows only in the missing
        // annotation, which is checked next.
        EXPECT_EQ(g5r_drw_read_generated_view_attrs(&viewObject, kitView), 1);
        g5r_drw_set_current_view(-1);
        const std::string what = std::to_string(c.counts.size()) + " counts, " +
                                 std::to_string(c.coordinates) + " coordinates";
        if (c.sizes.empty()) {
            EXPECT_EQ(kitView->GetNumAnnotations(), 0) << what;
            continue;
        }
        ASSERT_EQ(kitView->GetNumAnnotations(), 1) << what;
        EXPECT_EQ(g5r_drw_view_tally(view)->Count(g5r_DrwElement::Fill), 1);
        const auto* fill = static_cast<const St_kind846*>(kitView->GetAnnotation(0)->item);
        const std::vector<std::vector<double>> contours = Contours(fill);
        ASSERT_EQ(contours.size(), c.sizes.size()) << what;
        std::size_t first = 0;
        for (std::size_t j = 0; j < contours.size(); ++j) {
            EXPECT_EQ(contours[j].size(), c.sizes[j]) << what;
            // Closed on its own first point, which continues the list.
            EXPECT_EQ(contours[j].front(), static_cast<double>(first)) << what;
            EXPECT_EQ(contours[j][contours[j].size() - 2], contours[j].front()) << what;
            // The closing point is a copy and takes nothing from the list, hence the minus 2.
            // After a first contour of 8 coordinates the next one starts at 6.
            first += contours[j].size() - 2;
        }
        EXPECT_NEAR(g5r_drw_fill_entry(fill, 0)->angle, 30 * 3.14159 / 180, kTol);
    }
}

}  // namespace
