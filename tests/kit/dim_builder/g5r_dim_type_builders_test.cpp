// Dimensions built by type from spec objects made in memory, through the
// entry: the kind, keys, indicators and lines each builder gives, checked
// against the geometry of the spec objects and of the texts the line layout
// placed.

#include "kit/dim_builder/g5r_dim_type_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_leader.h"
#include "kit/annotations/kit_oriented_box.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/dim_builder/g5r_dim_entry.h"
#include "kit/drawings/g5r_dimension_records.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reading_context.h"
#include "kit/text/g5r_text_state.h"
#include "kit/v4data/g5r_v4_directory.h"
#include "kit/v4data/g5r_v4_element.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/kit/dim_builder/dim_entry_support.h"
#include "tests/support/spec_objects_builder.h"
#include "tests/support/v4_streams_writer.h"

using namespace dim_entry_test;
using namespace rivu_test;

namespace {

template <class... Values>
g5r_SpecValue List(Values&&... values)
{
    auto nested = g5r_spec_attribute_new();
    (nested->values.push_back(std::forward<Values>(values)), ...);
    return g5r_SpecValue::Nested(std::move(nested));
}

g5r_SpecValue Ints(const std::vector<std::int32_t>& values)
{
    auto nested = g5r_spec_attribute_new();
    for (const std::int32_t v : values) nested->values.push_back(SpecInt(v));
    return g5r_SpecValue::Nested(std::move(nested));
}

g5r_SpecValue Reals(const std::vector<double>& values)
{
    auto nested = g5r_spec_attribute_new();
    for (const double v : values) nested->values.push_back(SpecReal(v));
    return g5r_SpecValue::Nested(std::move(nested));
}

g5r_SpecValue Empty() { return g5r_SpecValue::Empty(); }

// What a dimension's spec says, as far as these tests vary it.
struct Shape {
    std::int32_t instance = 0;  // "DimInst": the type code less 100
    bool cumulated = false;
    Kit_pnt points[6];  // "DimMath" point0 to point5
    double value = 20.0;
    Kit_pnt annotation;  // "AnnPositionX", "AnnPositionY"
    std::int32_t secondEnd = 0;
    std::int32_t styleInt5 = 0;
    std::int32_t showDual = 0;
    double gap = 1.0;
    double overrun = 2.0;
    // A chamfer's two values (its constraint's "values" items 0 and 2).
    bool chamfer = false;
    // A foreshortened line: its zig-zag angle (degrees) and ratio.
    bool foreshortened = false;
    double zigZagAngle = 0.0;
    double zigZagRatio = 0.0;
};

// A horizontal dimension line at y = 10 over the measured points (0, 0)
// and (20, 0).
Shape Horizontal()
{
    Shape s;
    s.points[0] = Kit_pnt(0, 0, 0);
    s.points[1] = Kit_pnt(20, 0, 0);
    s.points[2] = Kit_pnt(10, 10, 0);
    s.points[3] = Kit_pnt(0, 10, 0);
    s.points[4] = Kit_pnt(20, 10, 0);
    s.annotation = Kit_pnt(10, 15, 0);
    return s;
}

constexpr std::int32_t kLineColour = 0x0A141E00;       // 10, 20, 30
constexpr std::int32_t kExtensionColour = 0x28323C00;  // 40, 50, 60
constexpr std::int32_t kArrow = 14;                    // terminator 1

class TypeBuilders : public testing::Test {
protected:
    void SetUp() override
    {
        Kit_ReadOptions::SetDefaults(&options);
        // Straight to the build by type; the V4 road is tried in its own
        // test.
        options.dimensionSourceMode = 0;
        kept = *Kit_ReadOptions::Current();
        *Kit_ReadOptions::Current() = &options;
        g5r_drw_reset_view_scale();
    }
    void TearDown() override
    {
        g5r_dim_free_record();
        *Kit_ReadOptions::Current() = kept;
    }

    g5r_SpecObject& Dimension(const Shape& s)
    {
        g5r_SpecObject& spec = store.Add();
        g5r_SpecObject& instance = store.Add();
        g5r_SpecObject& lines = store.Add();
        g5r_SpecObject& value = store.Add();
        SetName(lines, "CATDrwDimLinesEarly");
        SetName(value, "CATDrwDimValueEarly");
        AddAttribute(spec, "DimensionEarly", SpecLink(instance));
        g5r_SpecReference element;
        element.objectNumber = elementKey;
        AddAttribute(spec, "JeleV4Elt", g5r_SpecValue::Reference(element));
        AddAttribute(spec, "AnnPositionX", SpecReal(s.annotation.x));
        AddAttribute(spec, "AnnPositionY", SpecReal(s.annotation.y));

        AddAttribute(instance, "DimInst", Ints({s.instance, 3}), Empty(), Empty(), Empty(), Empty(),
                     Empty(), Ints({1, 0, 6}));
        if (s.cumulated) AddAttribute(instance, "DimCumul", SpecInt(0));
        AddAttribute(instance, "DimStyle", Ints({62190, 3, s.secondEnd, 2}), Empty(), Empty(),
                     Empty(), Ints({0, 0, 1, 2}));
        auto links = g5r_spec_attribute_new();
        links->values.push_back(SpecLink(lines));
        links->values.push_back(SpecLink(value));
        if (s.chamfer) {
            g5r_SpecObject& constraint = store.Add();
            SetName(constraint, "ConstraintDRW");
            links->values.push_back(SpecLink(constraint));
            g5r_SpecObject& first = store.Add();
            g5r_SpecObject& second = store.Add();
            SetLiteralValue(first, 0, SpecReal(2.0));
            SetLiteralValue(second, 0, SpecReal(2.0));
            AddAttribute(constraint, "values", SpecLink(first), SpecInt(0), SpecLink(second));
        }
        g5r_spec_object_add_link_attribute(instance, std::move(links));

        AddAttribute(lines, "DimLine", Ints({kArrow, 0, kArrow, 0, kLineColour}), Reals({}),
                     Empty(), Empty(), Ints({0, 0, 0, 0, s.foreshortened ? 1 : 0}));
        if (s.foreshortened)
            AddAttribute(lines, "FShortLine", Empty(), Reals({s.zigZagAngle, 0, s.zigZagRatio}));
        AddAttribute(lines, "ExtensionLine", Ints({kExtensionColour}),
                     Reals({0, 0, 0, s.gap, s.gap, s.overrun, s.overrun}), Empty(), Empty(),
                     Ints({0, 0, 1, 1}));
        std::vector<double> math;
        for (const Kit_pnt& p : s.points) {
            math.push_back(p.x);
            math.push_back(p.y);
        }
        math.push_back(s.value);
        AddAttribute(lines, "DimMath", Empty(), Reals(math));

        AddAttribute(value, "DimValStyle", Ints({0}), Reals({0}), Empty(), Empty(),
                     Ints({0, 0, 0, 0, 0, s.styleInt5, 2, 0, s.showDual}));
        AddAttribute(value, "DimValCompMain", Ints({0}), Reals({0.01, 3.5}),
                     List(SpecText("Arial")), Empty(), Ints({0, 1, 0}));
        return spec;
    }

    Kit_SmartPtr<Kit_Dimension> Build(const Shape& s, int expectedStatus = 0)
    {
        Kit_SmartPtr<Kit_Dimension> d;
        EXPECT_EQ(g5r_drw_build_dimension(&Dimension(s), d).code(), expectedStatus);
        return d;
    }

    static Kit_Val Value(const Kit_Dimension& d, const char* key)
    {
        Kit_Val v;
        EXPECT_EQ(d.GetRecord()->info->GetValue(Kit_string(key), v), 0) << key;
        return v;
    }

    // The nine corners of the dimension's texts.
    struct Corners {
        Kit_pnt at[Kit_OrientedBox::kAnchorCount];
    };
    static Corners CornersOf(Kit_Dimension& d)
    {
        Corners c;
        EXPECT_GT(d.GetTexts().GetNumTexts(), 0);
        d.GetTexts().GetInnerBoxCorners(c.at);
        return c;
    }

    SpecObjectStore store;
    Kit_ReadOptions options{};
    Kit_ReadOptions* kept = nullptr;
    // The key of the V4 element "JeleV4Elt" names (none unless loaded).
    std::int32_t elementKey = 987654;
};

TEST_F(TypeBuilders, GeneralLinearDimension)
{
    Shape s = Horizontal();
    s.styleInt5 = 5;
    s.showDual = 2;
    const Kit_SmartPtr<Kit_Dimension> d = Build(s);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetKind(), 9);
    EXPECT_EQ(d->GetFrameType(), 1);  // frame code 5
    EXPECT_EQ(d->GetCode(), 2);       // dual mode 2

    // The keys of the creation and of the finishing step, and no others.
    Kit_tab<Kit_string> keys;
    d->GetRecord()->info->GetKeys(keys);
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < keys.size(); ++i) names.push_back(keys[i].Utf8());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "KitDimensionFrameOptionsElement", "KitDimensionFrameOptionsGroup",
                         "Kit_Precision", "SemanticTextRefPoint", "SemanticTextVerticalOffSet"}));
    Kit_StatusValue status;
    EXPECT_DOUBLE_EQ(Value(*d, "SemanticTextVerticalOffSet").GetDouble(status), 0.0);
    EXPECT_DOUBLE_EQ(Value(*d, "Kit_Precision").GetDouble(status), 0.01);

    // The reference point: the texts' bottom centre dropped on the line.
    const Corners c = CornersOf(*d);
    const Kit_pnt ref = Value(*d, "SemanticTextRefPoint").GetPnt(status);
    EXPECT_TRUE(Near(ref, Kit_pnt(c.at[7].x, 10, 0), 1e-9));
    const double half = (c.at[8] - c.at[6]).Norm() / 2.0;
    ASSERT_GT(half, 0.0);

    // Each dimension-line leader from its end through the text point and
    // the gap of the text's width; each with its extension line.
    ASSERT_EQ(d->GetNumLeaders(), 2);
    ASSERT_EQ(d->GetNumGeometryRecords(), 2);
    const Kit_pnt text(10, 10, 0);  // middle of the line
    const Kit_pnt gap1 = ref + Kit_pnt(-half, 0, 0);
    const Kit_pnt gap2 = ref + Kit_pnt(half, 0, 0);
    EXPECT_TRUE(NearAll(LeaderPoints(d->GetLeader(0)), {Kit_pnt(0, 10, 0), text, gap1, gap2}));
    EXPECT_TRUE(NearAll(LeaderPoints(d->GetLeader(1)), {Kit_pnt(20, 10, 0), text, gap1, gap2}));
    EXPECT_EQ(TerminatorOf(d->GetLeader(0)), 1);
    EXPECT_TRUE(NearAll(RecordPoints(d->GetGeometryRecord(0)),
                        {Kit_pnt(0, 0, 0), Kit_pnt(0, 1, 0), Kit_pnt(0, 12, 0)}));
    EXPECT_TRUE(NearAll(RecordPoints(d->GetGeometryRecord(1)),
                        {Kit_pnt(20, 0, 0), Kit_pnt(20, 1, 0), Kit_pnt(20, 12, 0)}));

    // Colours: the dimension line's on the leaders, the extension lines' on
    // the records.
    const int line = d->GetLeader(0)->GetInfo()->GetColorId();
    const int extension = d->GetGeometryRecord(0)->header.color_id;
    EXPECT_NE(line, -1);
    EXPECT_NE(extension, -1);
    EXPECT_NE(line, extension);
    EXPECT_EQ(d->GetLeader(1)->GetInfo()->GetColorId(), line);
    EXPECT_EQ(d->GetGeometryRecord(1)->header.color_id, extension);
    EXPECT_EQ(d->GetGeometricSetCount(), 0);  // no frame asked for
}

TEST_F(TypeBuilders, KindsOfTheGeneralFamily)
{
    const std::pair<std::int32_t, int> cases[] = {{2, 10}, {3, 2},  {22, 2}, {7, 6},
                                                  {11, 4}, {6, 0},  {8, 0},  {10, 0},
                                                  {12, 0}, {26, 0}, {0, 9}};
    for (const auto& [instance, kind] : cases) {
        Shape s = Horizontal();
        s.instance = instance;
        const Kit_SmartPtr<Kit_Dimension> d = Build(s);
        ASSERT_TRUE(d) << instance;
        EXPECT_EQ(d->GetKind(), kind) << instance;
        EXPECT_EQ(d->GetNumLeaders(), 2) << instance;
    }
}

TEST_F(TypeBuilders, Type103AndType122LayOutWithTheirCodes)
{
    // The annotation position between the ends but off the middle: the
    // line layout of code 100 puts the text at the middle, that of code
    // 103 leaves it at the position.
    Shape s = Horizontal();
    s.annotation = Kit_pnt(4, 15, 0);
    s.instance = 22;
    Kit_SmartPtr<Kit_Dimension> d = Build(s);
    ASSERT_TRUE(d);
    EXPECT_NEAR(CornersOf(*d).at[4].x, 10.0, 1e-9);
    s.instance = 3;
    d = Build(s);
    ASSERT_TRUE(d);
    EXPECT_NEAR(CornersOf(*d).at[4].x, 4.0, 1e-9);

    // Both ends on one point: the dimension-line layout of code 103 runs
    // the line across (anchor and two points); code 100 runs along it
    // (anchor and three points).
    const std::pair<std::int32_t, std::size_t> ends[] = {{22, 3}, {3, 3}, {0, 4}};
    for (const auto& [instance, count] : ends) {
        s = Horizontal();
        s.points[4] = s.points[3];
        s.instance = instance;
        d = Build(s);
        ASSERT_TRUE(d) << instance;
        ASSERT_EQ(d->GetNumLeaders(), 2) << instance;
        EXPECT_EQ(LeaderPoints(d->GetLeader(0)).size(), count) << instance;
    }
}

TEST_F(TypeBuilders, Type114WithoutItsFirstExtensionLine)
{
    Shape s = Horizontal();
    s.instance = 14;
    s.chamfer = true;
    s.secondEnd = 2;
    Kit_SmartPtr<Kit_Dimension> d = Build(s);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetKind(), 8);
    // Only the second extension line is drawn.
    ASSERT_EQ(d->GetNumGeometryRecords(), 1);
    EXPECT_TRUE(NearAll(RecordPoints(d->GetGeometryRecord(0)),
                        {Kit_pnt(20, 0, 0), Kit_pnt(20, 1, 0), Kit_pnt(20, 12, 0)}));

    s.secondEnd = 0;
    d = Build(s);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetNumGeometryRecords(), 2);
}

TEST_F(TypeBuilders, AngularDimension)
{
    // Rays along X and Y from the origin, the arc of radius 10 between
    // them.
    Shape s;
    s.instance = 4;
    s.points[0] = Kit_pnt(2, 0, 0);
    s.points[1] = Kit_pnt(0, 2, 0);
    s.points[3] = Kit_pnt(10, 0, 0);
    s.points[4] = Kit_pnt(0, 10, 0);
    s.points[5] = Kit_pnt(0, 0, 0);
    s.value = std::numbers::pi / 2;
    s.annotation = Kit_pnt(8, 8, 0);
    const Kit_SmartPtr<Kit_Dimension> d = Build(s);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetKind(), 1);
    ASSERT_EQ(d->GetNumLeaders(), 2);
    const double h = 10 / std::sqrt(2.0);
    for (int i = 0; i < 2; ++i) {
        const auto arc = ArcOf(d->GetLeader(i));
        ASSERT_TRUE(arc) << i;
        EXPECT_TRUE(Near(arc->centre, Kit_pnt(0, 0, 0))) << i;
        EXPECT_NEAR(arc->radius, 10.0, 1e-9) << i;
        EXPECT_TRUE(Near(arc->end, Kit_pnt(h, h, 0), 1e-9)) << i;
    }
    EXPECT_TRUE(Near(d->GetLeader(0)->GetAnchorPoint(), Kit_pnt(0, 10, 0)));
    EXPECT_TRUE(Near(d->GetLeader(1)->GetAnchorPoint(), Kit_pnt(10, 0, 0)));
    // Both extension lines, unshifted.
    ASSERT_EQ(d->GetNumGeometryRecords(), 2);
    EXPECT_TRUE(NearAll(RecordPoints(d->GetGeometryRecord(0)),
                        {Kit_pnt(2, 0, 0), Kit_pnt(3, 0, 0), Kit_pnt(12, 0, 0)}));
}

TEST_F(TypeBuilders, Type109LeaderUnderTheText)
{
    Shape s = Horizontal();
    s.instance = 9;
    const Kit_SmartPtr<Kit_Dimension> d = Build(s);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetKind(), 3);
    ASSERT_EQ(d->GetNumLeaders(), 2);
    // The second leader has no line of its own.
    ASSERT_EQ(d->GetNumGeometryRecords(), 1);
    const Corners c = CornersOf(*d);
    Kit_StatusValue status;
    const Kit_pnt ref = Value(*d, "SemanticTextRefPoint").GetPnt(status);
    EXPECT_TRUE(
        NearAll(RecordPoints(d->GetGeometryRecord(0)),
                {ref, Kit_pnt(0, 10, 0), Kit_pnt(c.at[6].x, 10, 0), Kit_pnt(c.at[8].x, 10, 0)}));
    // Both leaders run from their end to the text point.
    EXPECT_TRUE(NearAll(LeaderPoints(d->GetLeader(0)), {Kit_pnt(0, 10, 0), Kit_pnt(10, 10, 0)}));
    EXPECT_TRUE(NearAll(LeaderPoints(d->GetLeader(1)), {Kit_pnt(20, 10, 0), Kit_pnt(10, 10, 0)}));
}

TEST_F(TypeBuilders, Type105TextAgainstTheLeaderEnd)
{
    // The leader from the annotation position (-10, 0) towards point3;
    // the texts end at point4.
    Shape s;
    s.instance = 5;
    s.points[3] = Kit_pnt(0, 0, 0);
    s.points[4] = Kit_pnt(10, 0, 0);
    s.annotation = Kit_pnt(-10, 0, 0);
    const Kit_SmartPtr<Kit_Dimension> d = Build(s);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetKind(), 5);
    ASSERT_EQ(d->GetNumLeaders(), 1);
    // Without V4 dimension data R and W fall on point4.
    EXPECT_TRUE(NearAll(LeaderPoints(d->GetLeader(0)), {Kit_pnt(10, 0, 0), Kit_pnt(-10, 0, 0),
                                                        Kit_pnt(10, 0, 0), Kit_pnt(10, 0, 0)}));
    EXPECT_TRUE(NearAll(RecordPoints(d->GetGeometryRecord(0)),
                        {Kit_pnt(-10, 0, 0), Kit_pnt(10, 0, 0), Kit_pnt(10, 0, 0)}));
    // The nearer bottom corner of the text box moved onto the
    // perpendicular through R.
    EXPECT_NEAR(CornersOf(*d).at[8].x, 10.0, 1e-9);
}

TEST_F(TypeBuilders, Type105Foreshortened)
{
    // The zig-zag from Z = point5 (4, 3) back to the line from K = point2
    // (0, 0) to A = point4 (10, 0): P = (4, 0), at 45 degrees W = (1, 0);
    // the ratio 0.5 of |A - W| = 9 moves it all by s = (4.5, 0).
    Shape s;
    s.instance = 5;
    s.points[2] = Kit_pnt(0, 0, 0);
    s.points[3] = Kit_pnt(-5, 0, 0);
    s.points[4] = Kit_pnt(10, 0, 0);
    s.points[5] = Kit_pnt(4, 3, 0);
    s.annotation = Kit_pnt(2, 6, 0);
    s.foreshortened = true;
    s.zigZagAngle = 45.0;
    s.zigZagRatio = 0.5;
    const Kit_SmartPtr<Kit_Dimension> d = Build(s);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetKind(), 5);
    ASSERT_EQ(d->GetNumLeaders(), 1);
    const std::vector<Kit_pnt> line = {Kit_pnt(5.5, 0, 0), Kit_pnt(8.5, 3, 0), Kit_pnt(4, 3, 0)};
    std::vector<Kit_pnt> leader = line;
    leader.insert(leader.begin(), Kit_pnt(10, 0, 0));
    EXPECT_TRUE(NearAll(LeaderPoints(d->GetLeader(0)), leader, 1e-9));
    EXPECT_TRUE(NearAll(RecordPoints(d->GetGeometryRecord(0)), line, 1e-9));
    const double moved = CornersOf(*d).at[4].x;

    // Without a ratio the texts stay where the line layout put them.
    s.zigZagRatio = 0.0;
    const Kit_SmartPtr<Kit_Dimension> still = Build(s);
    ASSERT_TRUE(still);
    EXPECT_NEAR(moved - CornersOf(*still).at[4].x, 4.5, 1e-9);

    // A zig-zag angle of 0 has no run along the line: not built.
    s.zigZagAngle = 0.0;
    Build(s, -1);
}

TEST_F(TypeBuilders, CumulatedDimension)
{
    // Origin at (0, 20), this value's end at (5, 20) over the measured
    // point (5, 0).
    Shape s;
    s.instance = 0;
    s.cumulated = true;
    s.points[0] = Kit_pnt(5, 0, 0);
    s.points[1] = Kit_pnt(0, 0, 0);
    s.points[3] = Kit_pnt(5, 20, 0);
    s.points[4] = Kit_pnt(0, 20, 0);
    s.annotation = Kit_pnt(5, 25, 0);
    const Kit_SmartPtr<Kit_Dimension> d = Build(s);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetKind(), 7);
    // The origin symbol: a circle of size 1 at point4 and two diameters.
    ASSERT_EQ(d->GetGeometricSetCount(), 3);
    const St_kind_select* circle = d->GetGeometricSetItem(0);
    ASSERT_EQ(circle->kind, 111);
    EXPECT_DOUBLE_EQ(static_cast<const St_conic*>(circle->item)->first, 1.0);
    EXPECT_EQ(d->GetGeometricSetItem(1)->kind, 100);
    // The text 9.5 past point4 along the extension line, with its nearer
    // middle side on the line through point3.
    const Corners c = CornersOf(*d);
    const Kit_pnt N(5, 29.5, 0);
    EXPECT_NEAR(std::min((c.at[3] - N).Norm(), (c.at[5] - N).Norm()), 0.0, 1e-9);
    // The text point sits on point4, where the second leader would start:
    // no dimension-line leader is kept.
    EXPECT_EQ(d->GetNumLeaders(), 0);
}

TEST_F(TypeBuilders, V4RoadFallsBackWhenTheElementDoesNotDecode)
{
    options.dimensionSourceMode = 2;
    const Kit_SmartPtr<Kit_Dimension> d = Build(Horizontal());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetKind(), 9);
    EXPECT_EQ(d->GetNumLeaders(), 2);
}

TEST_F(TypeBuilders, DualPrecisionWrittenWhenSet)
{
    g5r_SpecObject& spec = Dimension(Horizontal());
    // The value object is the second of the instance's links.
    g5r_SpecObject* instance = g5r_spec_attribute_get_entry(spec.attributes[0].get(), 0)->object;
    g5r_SpecObject* value = nullptr;
    ASSERT_EQ(g5r_spec_find_child_by_name(instance, "CATDrwDimValueEarly", value), 1);
    AddAttribute(*value, "DimValCompDual", Ints({0}), Reals({0.5}));
    Kit_SmartPtr<Kit_Dimension> d;
    ASSERT_EQ(g5r_drw_build_dimension(&spec, d).code(), 0);
    Kit_StatusValue status;
    EXPECT_DOUBLE_EQ(Value(*d, "Kit_DualPrecision").GetDouble(status), 0.5);
}

// Dimensions whose V4 element decodes: a linear element from (0, 0) to
// (40, 0) over (0, -10) and (40, -10), every layout value 1.
class TypeBuildersWithElement : public TypeBuilders {
protected:
    static constexpr std::int32_t kKey = 5151;

    void SetUp() override
    {
        TypeBuilders::SetUp();
        ClearV4();
        elementKey = kKey;
        V4TestDimension d;
        d.options.variant = 1;
        d.arrays.reals.assign(6, 1.0);
        d.arrays.words.assign(33, 1.0F);
        d.arrays.shorts.assign(6, 1);
        d.arrays.bytes.assign(41, 1);
        d.symbolArrayFlag = 1;
        d.geometry.line[2] = 40.0;
        d.geometry.extensions = {{0.0F, 0.0F, 1, 1, 0.0, -10.0, 1, {}},
                                 {0.0F, 0.0F, 2, 1, 40.0, -10.0, 1, {}}};
        V4TestStyleTables styles;
        styles.fonts = {V4TestFont{}};
        MakeV4StreamsCurrent(WriteV4Streams(
            {V4StyleElement(styles, true), V4DimensionElement(kKey, d, true)}, true));
        ASSERT_EQ(g5r_v4_load_directory(), 1);
        g5r_V4Element probe;
        ASSERT_EQ(probe.Read(kKey, true).code(), 0);
    }
    void TearDown() override
    {
        ClearV4();
        TypeBuilders::TearDown();
    }
    static void ClearV4()
    {
        g5r_v5_state().reset();
        kit_reading_context_delete();
    }

    static bool HasKey(const Kit_Dimension& d, const char* key)
    {
        Kit_Val v;
        return d.GetRecord()->info->GetValue(Kit_string(key), v) == 0;
    }
    static bool HasWorkKey(const Kit_Dimension& d)
    {
        Kit_tab<Kit_string> keys;
        d.GetRecord()->info->GetKeys(keys);
        for (std::uint32_t i = 0; i < keys.size(); ++i)
            if (keys[i].Utf8().find("__kitf_") != std::string::npos) return true;
        return false;
    }
};

TEST_F(TypeBuildersWithElement, PresentationFromTheElementThenFinished)
{
    options.dimensionSourceMode = 2;
    const Kit_SmartPtr<Kit_Dimension> d = Build(Horizontal());
    ASSERT_TRUE(d);
    // Laid out from the element, not from the spec object's line at y = 10.
    ASSERT_EQ(d->GetNumLeaders(), 2);
    EXPECT_TRUE(Near(d->GetLeader(0)->GetAnchorPoint(), Kit_pnt(0, 0, 0)));
    EXPECT_TRUE(Near(d->GetLeader(1)->GetAnchorPoint(), Kit_pnt(40, 0, 0)));
    EXPECT_TRUE(HasKey(*d, "Kit_Precision"));
    EXPECT_TRUE(HasKey(*d, "KitDimensionFrameOptionsElement"));
    EXPECT_FALSE(HasWorkKey(*d));
}

TEST_F(TypeBuildersWithElement, MergeLaysTheDimensionOut)
{
    // Any source option but 2 and 0 builds by type and merges the element.
    options.dimensionSourceMode = 1;
    const Kit_SmartPtr<Kit_Dimension> d = Build(Horizontal());
    ASSERT_TRUE(d);
    // The merge laid it out (the element's line, not the spec object's), the
    // text placement took the work keys away, the finishing keys came.
    ASSERT_EQ(d->GetNumLeaders(), 2);
    EXPECT_TRUE(Near(d->GetLeader(0)->GetAnchorPoint(), Kit_pnt(0, 0, 0)));
    EXPECT_TRUE(Near(d->GetLeader(1)->GetAnchorPoint(), Kit_pnt(40, 0, 0)));
    EXPECT_FALSE(HasWorkKey(*d));
    EXPECT_TRUE(HasKey(*d, "Kit_Precision"));
    EXPECT_GT(d->GetTexts().GetNumTexts(), 0);

    // Source option 0: the element only fills the record, and the builder
    // lays the element's line out itself.
    options.dimensionSourceMode = 0;
    const Kit_SmartPtr<Kit_Dimension> byType = Build(Horizontal());
    ASSERT_TRUE(byType);
    EXPECT_EQ(byType->GetKind(), 9);
    ASSERT_EQ(byType->GetNumGeometryRecords(), 2);
    EXPECT_TRUE(Near(RecordPoints(byType->GetGeometryRecord(0)).front(), Kit_pnt(0, -10, 0)));
}

}  // namespace
