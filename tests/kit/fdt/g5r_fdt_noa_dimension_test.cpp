// Notes with object attributes and dimensions read from sets made in
// memory: text notes built in their block's view, ditto notes dropped while
// no ditto builder is registered (the builders above register it),
// dimensions built at their view's scale with the scale put back.
#include <gtest/gtest.h>

#include "fdt_fixture.h"
#include "kit/fdt/g5r_fdt_detail_services.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/records/st_base_records.h"
#include "kit/base/kit_val.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

using namespace fdt_test;

std::string NoaType(const Kit_SmartPtr<Kit_Fdt>& fdt)
{
    Kit_Val value;
    Kit_StatusValue status = 0;
    if (!fdt || !fdt->info() ||
        fdt->info()->GetValue(Kit_string("CatiaV5NoaType"), value) != 0)
        return "<none>";
    return value.GetString(status).Utf8();
}

// The drawing view scale factor as the text layer would keep it.
struct ScaleHooks {
    static double& Scale()
    {
        static double scale = 1.0;
        return scale;
    }
    static double& SeenByBuilder()
    {
        static double seen = 0.0;
        return seen;
    }
    static double Get() { return Scale(); }
    static int Set(double scale)
    {
        Scale() = scale;
        return 0;
    }
    static int Dimension(const g5r_SpecObject*, Kit_SmartPtr<Kit_2dEntity>& out,
                         const g5r_SpecObject*)
    {
        SeenByBuilder() = Scale();
        out = Kit_Dimension::Create(0, Kit_AnnotationTextList());
        return 0;
    }
    static int Fails(const g5r_SpecObject*, Kit_SmartPtr<Kit_2dEntity>&, const g5r_SpecObject*)
    {
        SeenByBuilder() = Scale();
        return -1;
    }
};

class FdtNoaDimensionTest : public FdtSetTest {
protected:
    void SetUp() override
    {
        FdtSetTest::SetUp();
        ScaleHooks::Scale() = 0.25;
        g5r_fdt_register_view_scale(ScaleHooks::Get, ScaleHooks::Set);
    }
    void TearDown() override
    {
        g5r_fdt_register_view_scale(nullptr, nullptr);
        FdtSetTest::TearDown();
    }
    g5r_SpecObject& Noa(int kind, double offset)
    {
        g5r_SpecObject& noa = AddAnnotation("CATTPSNoa", host, offset);
        AddAttribute(noa, "NoaBloc", NestedOf(SpecInt(kind)));
        return noa;
    }
};

TEST_F(FdtNoaDimensionTest, TextNotesAreBuiltInTheirViewAndDittoNotesAreNot)
{
    TraceCatcher trace;
    g5r_fdt_register_ditto_builder(nullptr);
    g5r_SpecObject& text = Noa(1, 5.0);
    g5r_SpecObject& ditto = Noa(2, 0.0);
    g5r_SpecObject& noBlock = store.Add();
    SetEarly(noBlock, "CATTPSNoa");
    g5r_SpecObject& view = AddView(*host);
    (void)view;
    LinkSet({&text, &ditto});
    ASSERT_EQ(engine.read_current_document(), 0);

    Kit_SmartPtr<Kit_Fdt> fdt;
    ASSERT_EQ(engine.read_noa(&text, fdt), 0);
    ASSERT_TRUE(fdt);
    EXPECT_EQ(NoaType(fdt), "TextNoa");
    EXPECT_TRUE(fdt->GetAnnotation());
    EXPECT_EQ(FakeBuilders::LastBlock(), blocks[0]);
    // The view's origin moved along its normal by the offset.
    Kit_transfo expected;
    g5r_FdtViewRecord* record = nullptr;
    ASSERT_EQ(engine.find_view_of_block(blocks[0], record), 0);
    g5r_fdt_get_entity_transform(*record, expected);
    const Kit_vec z = expected.GetZ();
    EXPECT_NEAR(fdt->GetPlacement().GetOrigin().x, expected.GetOrigin().x + 5.0 * z.x, 1e-9);
    EXPECT_NEAR(fdt->GetPlacement().GetOrigin().y, expected.GetOrigin().y + 5.0 * z.y, 1e-9);
    EXPECT_NEAR(fdt->GetPlacement().GetOrigin().z, expected.GetOrigin().z + 5.0 * z.z, 1e-9);
    EXPECT_EQ(fdt->GetNumGeometryIds(), 0);

    EXPECT_EQ(engine.read_noa(&ditto, fdt), -1);
    EXPECT_FALSE(fdt);
    EXPECT_EQ(engine.read_noa(&noBlock, fdt), -1);
    EXPECT_FALSE(fdt);
    // Through the entity reader a ditto note is named as not processed.
    ASSERT_EQ(engine.read_entity(1, fdt), -1);
    EXPECT_NE(trace.Text().find("of type CATTPSNoa not processed"), std::string::npos);

    // A text builder failure drops the wrapper.
    g5r_drw_register_annotation_builder("DrwText", FakeBuilders::Fails);
    EXPECT_EQ(engine.read_noa(&text, fdt), -1);
    EXPECT_FALSE(fdt);
    EXPECT_EQ(g5r_spec_get_current_document(), engine.dataDocument);
}

TEST_F(FdtNoaDimensionTest, DimensionsAreBuiltAtTheirViewScaleWhichIsPutBack)
{
    TraceCatcher trace;
    g5r_drw_register_annotation_builder("DrwDimension", ScaleHooks::Dimension);
    g5r_SpecObject& dimension = AddAnnotation("CATTPSNonSemanticDimension", host, 2.0);
    g5r_SpecObject& bare = store.Add();
    SetEarly(bare, "CATTPSDimension");
    AddAttribute(bare, "CATIARelease", NestedOf(SpecInt(51900)));
    AddView(*host);
    LinkSet({&dimension});
    ASSERT_EQ(engine.read_current_document(), 0);
    ASSERT_EQ(engine.views.size(), 1u);
    engine.views[0]->scale = 0.5;

    Kit_SmartPtr<Kit_Fdt> fdt;
    ASSERT_EQ(engine.read_dimension(&dimension, fdt), 0);
    ASSERT_TRUE(fdt);
    EXPECT_NE(Kit_Dimension::CheckedCast(fdt->GetAnnotation().get()), nullptr);
    EXPECT_DOUBLE_EQ(ScaleHooks::SeenByBuilder(), 0.5);
    EXPECT_DOUBLE_EQ(ScaleHooks::Scale(), 0.25);
    // The warning names the kind "Dimension" whatever the early type.
    EXPECT_NE(trace.Text().find("of type Dimension hasn't any associated geometry"),
              std::string::npos)
        << trace.Text();

    // Without "AnnotBloc": a wrapper without annotation at the identity.
    ASSERT_EQ(engine.read_dimension(&bare, fdt), 0);
    ASSERT_TRUE(fdt);
    EXPECT_FALSE(fdt->GetAnnotation());
    EXPECT_NEAR(fdt->GetPlacement().GetOrigin().z, 0.0, 1e-12);

    // A failing build drops the wrapper and still puts the scale back.
    g5r_drw_register_annotation_builder("DrwDimension", ScaleHooks::Fails);
    EXPECT_EQ(engine.read_dimension(&dimension, fdt), -1);
    EXPECT_FALSE(fdt);
    EXPECT_DOUBLE_EQ(ScaleHooks::SeenByBuilder(), 0.5);
    EXPECT_DOUBLE_EQ(ScaleHooks::Scale(), 0.25);
    EXPECT_EQ(g5r_spec_get_current_document(), engine.dataDocument);

    // Both go through the entity reader by their type code.
    g5r_drw_register_annotation_builder("DrwDimension", ScaleHooks::Dimension);
    ASSERT_EQ(engine.read_entity(0, fdt), 0);
    EXPECT_TRUE(fdt->GetAnnotation());
}

TEST_F(FdtNoaDimensionTest, WireframeAfterADimensionBlockBecomesItsGeometricSets)
{
    g5r_drw_register_annotation_builder("DrwDimension", ScaleHooks::Dimension);
    const auto point = [&](double x) -> g5r_SpecObject& {
        g5r_SpecObject& object = store.Add();
        rivu_test::SetName(object, "Point");
        AddAttribute(object, "DataBloc", SpecReal(x), SpecReal(2), SpecReal(3));
        return object;
    };
    const auto dimension = [&](const std::vector<g5r_SpecObject*>& parts) -> g5r_SpecObject& {
        g5r_SpecObject& entity = store.Add();
        SetEarly(entity, "CATTPSDimension");
        Link(entity, "AnnotBloc", parts, NestedOf(SpecReal(0)));
        return entity;
    };
    g5r_SpecObject& text = AddAnnotation("CATTPSText", host);
    g5r_SpecObject* block = blocks[0];
    g5r_SpecObject& p1 = point(1);
    g5r_SpecObject& p2 = point(2);
    LinkSet({&text});
    ASSERT_EQ(engine.read_current_document(), 0);

    Kit_SmartPtr<Kit_Fdt> fdt;
    ASSERT_EQ(engine.read_dimension(&dimension({block, &p1, &p2}), fdt), 0);
    const Kit_Dimension* built = Kit_Dimension::CheckedCast(fdt->GetAnnotation().get());
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(built->GetGeometricSetCount(), 2);
    ASSERT_NE(built->GetGeometricSetItem(0), nullptr);
    EXPECT_EQ(built->GetGeometricSetItem(0)->kind, 30);
    const auto* first = static_cast<const St_direction*>(built->GetGeometricSetItem(0)->item);
    ASSERT_NE(first, nullptr);
    // A later set's items go before those held.
    EXPECT_DOUBLE_EQ(first->x, 2.0);
    EXPECT_DOUBLE_EQ(first->y, 2.0);
    // The symbol made from the dimension copies the points.
    EXPECT_TRUE(Kit_Symbol::CreateFromDimension(
        Kit_SmartPtr<Kit_Dimension>::CheckedCast(fdt->GetAnnotation())));

    // Wireframe met before any dimension block is not used.
    ASSERT_EQ(engine.read_dimension(&dimension({&p1, &p2, block}), fdt), 0);
    built = Kit_Dimension::CheckedCast(fdt->GetAnnotation().get());
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetGeometricSetCount(), 0);
}

}  // namespace
