// A builder that gives up with an exception loses its own annotation only:
// the engine reports it and the set's other annotations still build.
#include <gtest/gtest.h>

#include "fdt_fixture.h"
#include "kit/base/kit_exception.h"
#include "kit/model/kit_reading_context.h"
#include "kit/model/kit_reading_context_diagnostics.h"

namespace {

using namespace fdt_test;

int Throws(const g5r_SpecObject*, Kit_SmartPtr<Kit_2dEntity>&, const g5r_SpecObject*)
{
    throw Kit_Exception(Kit_string("SOURCES\\g5r\\g5r_datav4"), 1656,
                        Kit_string("General Exception"));
}

TEST_F(FdtSetTest, AnExceptionOfOneBuilderLeavesOutItsAnnotationOnly)
{
    // Diagnostics are kept in the reading context, so it is dropped first; otherwise entries from
    // an earlier test could break the count of 1.
    kit_reading_context_delete();
    g5r_drw_register_annotation_builder("DrwDatumFeature", Throws);
    g5r_drw_register_annotation_builder("DrwDatumTarget", FakeBuilders::Symbol);
    g5r_SpecObject& datum = AddAnnotation("CATTPSDatum", host, 0.0, "Dat");
    g5r_SpecObject& target = AddAnnotation("CATTPSTarget", host);
    // Both annotations get linked geometry, so neither lacks it and the exception is the only
    // trouble in this test.
    Link(datum, "TTRSBloc", {host}, SpecInt(0));
    Link(target, "TTRSBloc", {host}, SpecInt(0));
    LinkSet({&datum, &target});
    ASSERT_EQ(engine.read_current_document(), 0);
    TraceCatcher trace;
    Kit_SmartPtr<Kit_Fdt> fdt;
    // The exception must not leave read_entity: it becomes the ordinary -1 with an empty wrapper.
    EXPECT_EQ(engine.read_entity(0, fdt), -1);
    EXPECT_FALSE(fdt);
    EXPECT_NE(trace.Text().find("Entity Dat.1 of type CATTPSDatum not processed"),
              std::string::npos)
        << trace.Text();
    const Kit_Diagnostics& diagnostics = kit_reading_diagnostics();
    ASSERT_EQ(diagnostics.Count(), 1u);
    // The diagnostic names the annotation by its object id, not by its entry index 0.
    EXPECT_EQ(diagnostics.Kept()[0].record, datum.objectId);
    EXPECT_NE(diagnostics.Kept()[0].message.find("General Exception"), std::string::npos);

    EXPECT_EQ(engine.read_entity(1, fdt), 0);
    EXPECT_TRUE(fdt && fdt->GetAnnotation());
    // Dropped again so the recorded exception doesn't reach later tests; diagnostics refers into
    // this context and must not be used afterwards.
    kit_reading_context_delete();
}

}  // namespace
