// The dimension view of a decoded V4 element: the layout fields taken under
// their layout names, the value records, the drafting settings from the
// style tables, and the value fields as tolerances.

#include <gtest/gtest.h>

#include <memory>

#include "kit/annotations/kit_dimension.h"
#include "kit/dim_builder/g5r_dim_presentation.h"
#include "kit/dim_builder/g5r_dim_v4_fields.h"
#include "kit/v4data/g5r_v4_element.h"
#include "kit/v4data/g5r_v4_style_tables.h"

// Builds V4 elements by hand and follows them along two paths: through g5r_dim_v4_fields_of into
// the flat field view, and through g5r_dim_build_presentation into a finished Kit_Dimension. The
// view renames fields, turns flags into 0 or 1 and copies style tables and value fields into lists
// of its own. It also keeps a pointer to its element, so the element has to outlive it. An element
// has to be marked presentable before the second path builds anything; the first path works either
// way and reports the mark as validFlag.
TEST(DimV4Fields, LayoutAndValueDataOfAnElement)
{
    g5r_V4Element e;
    e.presentable = true;
    e.kind = 3;
    e.linePoint1 = Kit_pnt(1, 2, 0);
    e.linePoint2 = Kit_pnt(3, 4, 0);
    e.extPoint2 = Kit_pnt(5, 6, 0);
    e.extVisible2 = true;
    e.symbolType2 = 4;
    // Despite its name this width comes out as an angle: it is expected in terminatorAngle[0], the
    // slot of the first end.
    e.symbolWidth1 = 0.5;
    e.blanking1 = 1.25;
    e.dualValue = true;
    e.dualPlacement = 3;
    auto tables = std::make_shared<g5r_V4StyleTables>();
    tables->fonts.push_back(g5r_V4TextFont{});
    tables->fonts[0].code = "ISO1";
    tables->fonts[0].size = 2.0;
    // The check below compares a ratio and not the sizes themselves: width 1.5 over size 2.0 gives
    // size1 / size2 = 0.75.
    tables->fonts[0].width = 1.5;
    tables->valueFormats.push_back(g5r_V4ValueFormat{});
    tables->valueFormats[0].name = "DEG,1";
    tables->toleranceFormats.push_back(g5r_V4ToleranceFormat{});
    tables->toleranceFormats[0].name = "ISONUM";
    tables->toleranceFormats[0].kind = 2;
    e.styleTables = tables;
    g5r_V4DimValue value;
    value.value = 0.5;
    // The second number of a value record is carried as its precision, so 0.01 reappears in
    // f.values[0].precision.
    value.value2 = 0.01;
    value.height = 3.5;
    e.values = {value};
    g5r_V4ValueField field;
    field.number = -0.1;
    field.valueType = 1;
    // Index 0 is expected as valuePlusOne 1, so the view's number must not be used directly as an
    // index into values.
    field.valueIndex = 0;
    e.valueFields = {field};

    const g5r_DimV4Fields f = g5r_dim_v4_fields_of(e);
    EXPECT_EQ(f.source, &e);
    EXPECT_EQ(f.validFlag, 1);
    EXPECT_EQ(f.dimKind, 3);
    EXPECT_EQ(f.lineEnd1, Kit_pnt(1, 2, 0));
    EXPECT_EQ(f.lineEnd2, Kit_pnt(3, 4, 0));
    EXPECT_EQ(f.attachPoint2, Kit_pnt(5, 6, 0));
    EXPECT_EQ(f.extLine2Shown, 1);
    EXPECT_EQ(f.extLine1Shown, 0);
    EXPECT_EQ(f.terminatorCode[1], 4);
    EXPECT_EQ(f.terminatorAngle[0], 0.5);
    EXPECT_EQ(f.blanking1, 1.25);
    EXPECT_EQ(f.dualShown, 1);
    EXPECT_EQ(f.dualValuePosition, 3);

    ASSERT_EQ(f.values.size(), 1u);
    EXPECT_EQ(f.values[0].value, 0.5);
    EXPECT_EQ(f.values[0].precision, 0.01);
    EXPECT_EQ(f.values[0].height, 3.5);
    ASSERT_TRUE(f.settings);
    ASSERT_EQ(f.settings->styles.size(), 1u);
    EXPECT_EQ(f.settings->styles[0].font, Kit_string("ISO1"));
    EXPECT_EQ(f.settings->styles[0].size1 / f.settings->styles[0].size2, 0.75);
    ASSERT_EQ(f.settings->formats.size(), 1u);
    // An angle is shown in degrees.
    EXPECT_EQ(f.settings->formats[0].unitKind, 2);
    EXPECT_EQ(f.settings->formats[0].unitCode, 4);
    EXPECT_EQ(f.settings->formats[0].name, Kit_string("DEG,1"));
    ASSERT_EQ(f.settings->tolerances.size(), 1u);
    EXPECT_EQ(f.settings->tolerances[0].layoutType, 2);
    ASSERT_EQ(f.tolerances.size(), 1u);
    EXPECT_EQ(f.tolerances[0].deviation, -0.1);
    EXPECT_EQ(f.tolerances[0].valuePlusOne, 1);

    // Without style tables: empty settings, no tolerances.
    g5r_V4Element bare;
    // The field is set here so that the empty tolerance list below does not come merely from
    // having no value fields to convert.
    bare.valueFields = {field};
    const g5r_DimV4Fields g = g5r_dim_v4_fields_of(bare);
    // The settings object exists even when it has nothing in it, so it can be read without a null
    // check.
    ASSERT_TRUE(g.settings);
    EXPECT_TRUE(g.settings->formats.empty());
    EXPECT_TRUE(g.tolerances.empty());
    EXPECT_EQ(g.validFlag, 0);
}

TEST(DimV4Fields, DecodedElementBuiltIntoADimension)
{
    g5r_V4Element e;
    e.kind = 1;
    e.linePoint1 = Kit_pnt(0, 0, 0);
    e.linePoint2 = Kit_pnt(40, 0, 0);
    e.extPoint1 = Kit_pnt(0, -10, 0);
    e.extPoint2 = Kit_pnt(40, -10, 0);
    e.anchorPoint = Kit_pnt(20, 0, 0);
    auto tables = std::make_shared<g5r_V4StyleTables>();
    tables->fonts.push_back(g5r_V4TextFont{});
    tables->valueFormats.push_back(g5r_V4ValueFormat{});
    e.styleTables = tables;
    g5r_V4DimValue value;
    value.value = 40.0;
    value.value2 = 0.01;
    value.height = 3.5;
    e.values = {value};
    Kit_SmartPtr<Kit_Entity> slot;
    // Not presentable: nothing built.
    EXPECT_EQ(g5r_dim_build_presentation(e, slot, Kit_string("")), -1);
    EXPECT_TRUE(slot.IsNull());
    // The mark is the one thing changed between the two calls, so it alone decides between -1 with
    // an empty slot and 0 with a dimension.
    e.presentable = true;
    EXPECT_EQ(g5r_dim_build_presentation(e, slot, Kit_string("")), 0);
    Kit_Dimension* d = Kit_Dimension::CheckedCast(slot.get());
    ASSERT_NE(d, nullptr);
    // Element kind 1 becomes dimension kind 9; the two numberings differ.
    EXPECT_EQ(d->GetKind(), 9);
    ASSERT_EQ(d->GetTexts().GetNumTexts(), 1);
    // With a default value format, 40.0 is written without decimals.
    EXPECT_EQ(d->GetTexts().GetText(0).GetString(), Kit_string("40"));
    EXPECT_EQ(d->GetNumLeaders(), 2);
}
