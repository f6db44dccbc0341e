/*
 * Covers the sink that collects what goes wrong during reading: its cap, its text format, its
 * lifetime within the reading context, and the failures that lower layers send to it. The context
 * is global and created on demand, so tests that use it delete it at the start, to begin with an
 * empty sink, and at the end, to leave nothing behind.
 */
#include "kit/model/kit_reading_context_diagnostics.h"

#include <gtest/gtest.h>

#include <iterator>

#include "kit/base/kit_failure_report.h"
#include "kit/model/kit_reading_context.h"

namespace {

TEST(DiagnosticsTest, KeepsReportsUpToItsCapAndCountsTheRest)
{
    // With a cap of 3, ten reports leave records 0 to 2 kept and 7 dropped; Count adds the two and
    // gives 10.
    Kit_Diagnostics diagnostics(3);
    for (int i = 0; i < 10; ++i) {
        diagnostics.Report(Kit_Severity::Warning, "V4 index stream", 0x28u * i, i,
                           "record " + std::to_string(i));
    }
    ASSERT_EQ(diagnostics.Kept().size(), 3u);
    EXPECT_EQ(diagnostics.Kept()[2].message, "record 2");  // the first ones are kept
    EXPECT_EQ(diagnostics.Dropped(), 7u);
    EXPECT_EQ(diagnostics.Count(), 10u);
    diagnostics.Clear();
    EXPECT_TRUE(diagnostics.Empty());
    EXPECT_EQ(diagnostics.Dropped(), 0u);
}

TEST(DiagnosticsTest, FormatNamesSeverityStreamOffsetAndRecord)
{
    struct Case {
        Kit_Diagnostic diagnostic;
        const char* text;
    };
    // Offsets are written in hexadecimal, so 16 becomes 0x10. Record -1 means no record and its
    // part is left out, while record 0 is a real one and is printed.
    const Case cases[] = {
        {{Kit_Severity::Error, "PLM data stream", 0x1a2c, 7, "group count too large"},
         "error: PLM data stream at 0x1a2c, record 7: group count too large"},
        {{Kit_Severity::Warning, "V5 container", 0, -1, "no entries"},
         "warning: V5 container at 0x0: no entries"},
        {{Kit_Severity::Note, "s", 16, 0, "m"}, "note: s at 0x10, record 0: m"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Kit_Diagnostics::Format(c.diagnostic), c.text);
    }
}

TEST(DiagnosticsTest, TheReadingContextHoldsTheSinkUntilItIsDeleted)
{
    kit_reading_context_delete();
    kit_reading_diagnostics().Report(Kit_Severity::Error, "s", 1, 2, "m");
    // Reading through the context shows that kit_reading_diagnostics returns the context's own
    // sink and not a separate one.
    EXPECT_EQ(kit_reading_context_get()->diagnostics.Count(), 1u);
    kit_reading_context_delete();
    // This call creates a new context, hence the empty sink and the second delete below.
    EXPECT_TRUE(kit_reading_diagnostics().Empty());
    kit_reading_context_delete();
}

// What the layers below the context report (the kernel bridge) lands in its
// sink, and the faces readers left out are counted there until cleared.
TEST(DiagnosticsTest, FailuresFromBelowAndFacesLeftOutReachTheSink)
{
    kit_reading_context_delete();
    // The caller gives only a stream and a message; the entry arrives as a warning at offset 0
    // with no record.
    kit_report_failure("kernel", "B-spline curve refused by the kernel: Standard_Failure: why");
    kit_reading_diagnostics().AddFacesLeftOut(2);
    kit_reading_diagnostics().AddFacesLeftOut(-5);  // never lowers the count
    const Kit_Diagnostics& sink = kit_reading_diagnostics();
    // Faces left out are only counted, so the single kept entry is the kernel failure.
    ASSERT_EQ(sink.Kept().size(), 1u);
    EXPECT_EQ(
        Kit_Diagnostics::Format(sink.Kept()[0]),
        "warning: kernel at 0x0: B-spline curve refused by the kernel: Standard_Failure: why");
    EXPECT_EQ(sink.FacesLeftOut(), 2);
    kit_reading_diagnostics().Clear();
    EXPECT_EQ(kit_reading_diagnostics().FacesLeftOut(), 0);
    kit_reading_context_delete();
}

// A failure reported below the reading context names the object being
// turned into geometry when one is named: the innermost, and none again
// once every subject is gone.
TEST(DiagnosticsTest, FailuresFromBelowNameTheObjectTheyAreAbout)
{
    kit_reading_context_delete();
    kit_report_failure("kernel", "outside");
    {
        // The subject lasts as long as this object, so the braces matter: when the inner 57 is
        // destroyed, 124 applies again, and after the outer block there is none.
        const Kit_FailureSubject body(124);
        kit_report_failure("kernel", "in the body");
        {
            const Kit_FailureSubject surface(57);
            kit_report_failure("kernel", "in its surface");
        }
        kit_report_failure("kernel", "in the body again");
    }
    kit_report_failure("conversion", "outside again");
    const struct {
        const char* message;
        std::int64_t record;
    } expected[] = {{"outside", -1},
                    {"in the body", 124},
                    {"in its surface", 57},
                    {"in the body again", 124},
                    {"outside again", -1}};
    const auto& kept = kit_reading_diagnostics().Kept();
    // Must stop the test on a mismatch, because the loop runs over the kept entries and would
    // index past the end of the expected ones.
    ASSERT_EQ(kept.size(), std::size(expected));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].message, expected[i].message);
        EXPECT_EQ(kept[i].record, expected[i].record) << expected[i].message;
    }
    EXPECT_EQ(Kit_Diagnostics::Format(kept[2]),
              "warning: kernel at 0x0, record 57: in its surface");
    kit_reading_context_delete();
}

}  // namespace
