// Drawing annotations built by their late type name through one table.
#include <gtest/gtest.h>

#include "fdt_fixture.h"

namespace {

using namespace fdt_test;

// Builders are registered as plain functions and carry no state of their own, so what they receive
// is kept in function-local statics. These outlive a test and are not cleared by the fixture.
struct Recorder {
    static const char*& Row()
    {
        static const char* row = nullptr;
        return row;
    }
    static const g5r_SpecObject*& Source()
    {
        static const g5r_SpecObject* source = nullptr;
        return source;
    }
    // The answer is a template argument, so each value yields its own function to register. The
    // symbol is set even for a failing answer, which lets a test see whether the dispatcher drops
    // it.
    template <int Answer>
    static int Answers(const g5r_SpecObject*, Kit_SmartPtr<Kit_2dEntity>& out,
                       const g5r_SpecObject* textSource)
    {
        Source() = textSource;
        out = Kit_Symbol::Create();
        return Answer;
    }
};

class DrawingDispatchTest : public testing::Test {
protected:
    void SetUp() override { g5r_drw_reset_annotation_builders(); }
    void TearDown() override { g5r_drw_reset_annotation_builders(); }

    Kit_StatusValue Build(const std::string& late, Kit_SmartPtr<Kit_2dEntity>& out,
                          const g5r_SpecObject* source = nullptr)
    {
        g5r_SpecObject& object = store.Add();
        rivu_test::SetName(object, late);
        return g5r_drw_build_annotation(&object, out, source);
    }

    rivu_test::SpecObjectStore store;
};

TEST_F(DrawingDispatchTest, NamesPickTheirRowsAndAnswersCountAsTheRowSays)
{
    // "DrwDimension" matches as a prefix, while "DrwText" needs the exact name, case and trailing
    // space included. The row also decides which answers succeed: -1001 passes for "DrwText" but
    // fails for "DftBalloon", and "DrwCenterLine" wants 1 where 0 fails.
    const struct {
        const char* row;
        g5r_DrwAnnotationBuilder builder;
        const char* late;
        Kit_StatusValue expected;
    } cases[] = {
        {"DrwDimension", Recorder::Answers<0>, "DrwDimensionLinear", 0},
        {"DrwDimension", Recorder::Answers<0>, "DrwDimension", 0},
        {"DrwDimension", Recorder::Answers<0>, "DrwDimSystem", -1},
        {"DrwText", Recorder::Answers<-1001>, "DrwText", 0},
        {"DrwText", Recorder::Answers<0>, "DrwText ", -1},
        {"DrwText", Recorder::Answers<0>, "drwtext", -1},
        {"DrwText", Recorder::Answers<0>, "", -1},
        {"DrwText", Recorder::Answers<-1>, "DrwText", -1},
        {"DftBalloon", Recorder::Answers<-1001>, "DftBalloon", -1},
        {"DftBalloon", Recorder::Answers<0>, "DftBalloon", 0},
        {"DrwCoordDimension", Recorder::Answers<1>, "DrwCoordDimension", -1},
        {"DrwGDT", Recorder::Answers<5>, "DftGDT", 0},
        {"DrwRough", Recorder::Answers<0>, "DftRough", 0},
        {"DrwWelding", Recorder::Answers<0>, "DftWelding", 0},
        {"DrwArrow", Recorder::Answers<0>, "DftArrow", 0},
        {"DrwCenterLine", Recorder::Answers<1>, "DrwCenterLine", 0},
        {"DrwCenterLine", Recorder::Answers<0>, "DrwCenterLine", -1},
    };
    for (const auto& c : cases) {
        // Leaves a single row with a builder, so an earlier case's builder cannot answer for this
        // one.
        g5r_drw_reset_annotation_builders();
        ASSERT_EQ(g5r_drw_register_annotation_builder(c.row, c.builder), 0) << c.row;
        // Starts filled, so a failing case passes only if the output is emptied, even when no
        // builder ran.
        Kit_SmartPtr<Kit_2dEntity> out = Kit_Symbol::Create();
        EXPECT_EQ(Build(c.late, out), c.expected) << c.row << " / " << c.late;
        EXPECT_EQ(static_cast<bool>(out), c.expected == 0) << c.late;
    }
    // Registration goes by row name: "DftGDT" is a late name served by the row "DrwGDT", so it is
    // refused here.
    EXPECT_EQ(g5r_drw_register_annotation_builder("DftGDT", Recorder::Answers<0>), -1);
    EXPECT_EQ(g5r_drw_register_annotation_builder(nullptr, Recorder::Answers<0>), -1);
}

TEST_F(DrawingDispatchTest, OnlyTheTextRowGetsTheTextSource)
{
    g5r_drw_register_annotation_builder("DrwText", Recorder::Answers<0>);
    g5r_drw_register_annotation_builder("DrwTable", Recorder::Answers<0>);
    g5r_SpecObject& source = store.Add();
    Kit_SmartPtr<Kit_2dEntity> out;
    EXPECT_EQ(Build("DrwText", out, &source), 0);
    EXPECT_EQ(Recorder::Source(), &source);
    // Runs after the text build on purpose: the recorder still holds &source, so a null afterwards
    // proves that this builder was called and was handed null.
    EXPECT_EQ(Build("DrwTable", out, &source), 0);
    EXPECT_EQ(Recorder::Source(), nullptr);
}

TEST_F(DrawingDispatchTest, ARowWithoutItsBuilderIsNamedNotProcessed)
{
    TraceCatcher trace;
    Kit_SmartPtr<Kit_2dEntity> out;
    // The reset in SetUp left this known row without a builder, which fails and leaves a trace
    // line; an unknown name fails with the same -1 but silently.
    EXPECT_EQ(Build("DrwDatumFeature", out), -1);
    EXPECT_EQ(Build("SomethingElse", out), -1);
    EXPECT_EQ(g5r_drw_build_annotation(nullptr, out, nullptr), -1);
    const std::string lines = trace.Text();
    EXPECT_NE(lines.find("Entity DrwDatumFeature of type DrwDatumFeature not processed"),
              std::string::npos)
        << lines;
    EXPECT_EQ(lines.find("SomethingElse"), std::string::npos);
}

}  // namespace
