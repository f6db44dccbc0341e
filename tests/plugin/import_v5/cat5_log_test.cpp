#include "plugin/import_v5/cat5_log.h"

#include <gtest/gtest.h>

#include "kit/model/kit_reading_context_diagnostics.h"
#include "platform/host/host_app.h"
#include "tests/plugin/import_v5/import_test_fixture.h"

namespace {

using ImportLog = ImportTest;

// The part report from its solid-mode line on (the header holds the date).
std::string ReportTail(const std::string& log)
{
    const std::size_t at = log.find("Solid Mode:");
    return at == std::string::npos ? std::string() : log.substr(at);
}

TEST_F(ImportLog, CountersAddUpAndCountSubCounts)
{
    Cat5ImportCounters c;
    c.AddImported(CAT5_SOLIDS, 3);
    c.AddFailed(CAT5_SOLIDS, 1);
    c.AddSubCount(CAT5_SOLIDS, "stitched", 2);
    EXPECT_EQ(c.GetCount(CAT5_SOLIDS), 6);
    EXPECT_EQ(c.GetSubCount(CAT5_SOLIDS, "asFaces"), 0);
    c.AddImported(13, 5);  // no such category
    c.AddImported(-1, 5);
    EXPECT_EQ(c.GetImported(13), 0);
    Cat5ImportCounters total;
    total.AddTable(c);
    total.AddTable(c);
    EXPECT_EQ(total.GetSubCount(CAT5_SOLIDS, "stitched"), 4);
    EXPECT_EQ(total.GetCount(CAT5_SOLIDS), 12);
    total.Reset();
    EXPECT_EQ(total.GetCount(CAT5_SOLIDS), 0);
}

TEST_F(ImportLog, LinesArePrefixedFormattedOnceAndFlagged)
{
    cat5_ResetPartLog();
    EXPECT_FALSE(cat5_ErrorLogged());
    EXPECT_GT(cat5_LogError("cat5_ImportBody - lump #%d is NULL", 2), 0);
    EXPECT_FALSE(cat5_ErrorLogged());
    cat5_LogErrorf("cat5_Test - body %s", "Body%d.1");
    EXPECT_TRUE(cat5_ErrorLogged());
    cat5_LogWarning("w %d", 7);
    cat5_LogPrintf("plain");
    EXPECT_EQ(PartLog(),
              "Error: cat5_ImportBody - lump #2 is NULL\n"
              "Error: cat5_Test - body Body%d.1\n"
              "Warning: w 7\n"
              "plain\n");
    cat5_ClearErrorLogged();
    EXPECT_FALSE(cat5_ErrorLogged());
}

TEST_F(ImportLog, LinesOutsideAPartGoToTheSessionLog)
{
    // No part is open: the line is kept in the session log, not dropped.
    EXPECT_GT(cat5_LogError("CCatiaColorMap::AddColor - color mapping incoherency "), 0);
    EXPECT_EQ(SessionLog(), "Error: CCatiaColorMap::AddColor - color mapping incoherency \n");
    EXPECT_EQ(cat5_log_state().lost_lines, 0);
    // Without any log path the line is counted as lost.
    import_log_state().session_log.clear();
    EXPECT_EQ(cat5_LogError("x"), 0);
    EXPECT_EQ(cat5_log_state().lost_lines, 1);
}

TEST_F(ImportLog, ReaderReportsBecomeLinesAndTheImportCountsItsProblems)
{
    EXPECT_EQ(cat5_ProblemsText(), "");
    Kit_Diagnostics& reports = kit_reading_diagnostics();
    reports.Clear();
    reports.Report(Kit_Severity::Error, "CGR container", 0, -1, "does not read");
    reports.Report(Kit_Severity::Warning, "CGM body 4", 0x1c, 9, "face left out");
    cat5_LogReaderReports();
    EXPECT_TRUE(reports.Empty());
    EXPECT_EQ(SessionLog(),
              "Error: V5 reader - CGR container at 0x0: does not read\n"
              "Warning: V5 reader - CGM body 4 at 0x1c, record 9: face left out\n");
    EXPECT_EQ(cat5_ProblemsText(), "1 error and 1 warning in the log, the first: V5 reader - "
                                   "CGR container at 0x0: does not read");
    cat5_LogError("a second");
    EXPECT_EQ(cat5_ProblemsText().rfind("2 errors and 1 warning in the log", 0), 0u);
}

// A feature tree the reader lost is what the part's other lines follow
// from: the line names it first though it is logged after them.
TEST_F(ImportLog, ALostFeatureTreeIsTheFirstProblemNamed)
{
    cat5_LogWarning("cat5_ImportShellFaces - face #11 does not have attached geometry");
    Kit_Diagnostics& reports = kit_reading_diagnostics();
    reports.Clear();
    reports.Report(Kit_Severity::Warning, "CGM body 4", 0x1c, 9, "face left out");
    reports.Report(Kit_Severity::Error, "feature tree", 0, -1, "the spec stream does not read");
    cat5_LogReaderReports();
    EXPECT_EQ(cat5_ProblemsText(), "1 error and 2 warnings in the log, the first: V5 reader - "
                                   "feature tree at 0x0: the spec stream does not read");
    // The bodies came without the tree: what did not come is the tree
    // itself, not a read error.
    EXPECT_EQ(cat5_ShortfallText(), "feature tree not read: the spec stream does not read");
    reports.Report(Kit_Severity::Error, "feature tree", 0, -1, "the Corresp stream does not read");
    reports.Report(Kit_Severity::Error, "CGM body 4", 0x1c, 9, "record cut short");
    cat5_LogReaderReports();
    EXPECT_EQ(cat5_ShortfallText(),
              "2 feature trees not read, the first: the spec stream does not read; 1 read "
              "error: CGM body 4 at 0x1c, record 9: record cut short");
    // A tree that reads but names none of the bodies is only a warning.
    cat5_log_state().ForgetProblems();
    reports.Report(Kit_Severity::Warning, "feature tree", 0, -1, "no feature names an object");
    cat5_LogReaderReports();
    EXPECT_EQ(cat5_ShortfallText(), "");
}

// Annotation sets the host does not take are named in the log and counted
// on the import's line with the reason.
TEST_F(ImportLog, AnnotationSetsNotImportedAreNamed)
{
    cat5_NoteAnnotationSetNotImported("ISO_3D", 1,
                                      "the model-based-definition add-in is not loaded");
    EXPECT_EQ(cat5_ShortfallText(),
              "1 annotation set not imported: the model-based-definition add-in is not loaded");
    EXPECT_EQ(cat5_ProblemsText(),
              "1 warning in the log, the first: V5 import - annotation set ISO_3D (1 "
              "annotation) not imported: the model-based-definition add-in is not loaded");
    cat5_NoteAnnotationSetNotImported("ANSI", 0, "the model-based-definition add-in is not loaded");
    EXPECT_EQ(cat5_ShortfallText(),
              "2 annotation sets not imported: the model-based-definition add-in is not loaded");
    cat5_log_state().ForgetProblems();
    EXPECT_EQ(cat5_ShortfallText(), "");
}

// A face whose translation failed counts under the cause that set the error
// flag, without its details, so that faces failing alike count together.
TEST_F(ImportLog, FacesNotTranslatedCountUnderTheirFirstCause)
{
    cat5_ResetPartLog();
    const struct {
        const char* logged;  // the errors of one face, innermost first
        const char* second;
        const char* reason;
    } cases[] = {
        {"cat5_TranslateSurfAsNURBS - Unknown surf type: 131",
         "cat5_TranslateFace - Error creating the base surface (face_id: 7)", "Unknown surf type"},
        {"cat5_TranslateSurfAsNURBS - Unknown surf type: 140",
         "cat5_TranslateFace - Error creating the base surface (face_id: 8)", "Unknown surf type"},
        {"cat5_TranslateFace - put_surf_in_db error (face_id: 9): knots out of order", "",
         "put_surf_in_db error"},
        {"cat5_TranslateFace - Bad linearization end process face (face_id: 3): open loop", "",
         "Bad linearization end process face"},
        {"cat5_TranslateCurve - Unknown curve type: 9\n", "", "Unknown curve type"},
        {"", "", "translation error"},  // nothing flagged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        if (c.logged[0] != '\0') cat5_LogErrorf("%s", c.logged);
        if (c.second[0] != '\0') cat5_LogErrorf("%s", c.second);
        EXPECT_EQ(cat5_FlaggedErrorReason(), c.reason);
        cat5_NoteFacesNotImported(1, cat5_FlaggedErrorReason());
        cat5_ClearErrorLogged();
    }
    cat5_NoteFacesNotImported(0, "nothing");  // no face, no reason
    EXPECT_EQ(cat5_log_state().faces_not_imported, 6);
    // The most frequent cause first; the line names a few and counts the rest.
    EXPECT_EQ(cat5_ShortfallText(),
              "6 faces not translated: Unknown surf type (2), Bad linearization end process "
              "face (1), Unknown curve type (1), put_surf_in_db error (1) and 1 other reason");
    // They follow the instances and come before the read errors.
    cat5_log_state().ForgetProblems();
    Kit_Diagnostics& reports = kit_reading_diagnostics();
    reports.Clear();
    reports.AddFacesLeftOut(3);
    reports.Report(Kit_Severity::Error, "CGM body 4", 0x1c, 9, "record cut short");
    cat5_LogReaderReports();
    EXPECT_EQ(cat5_ShortfallText(),
              "3 faces not translated: left out by the reader; 1 read error: CGM body 4 at "
              "0x1c, record 9: record cut short");
    cat5_log_state().ForgetProblems();
    EXPECT_EQ(cat5_ShortfallText(), "");
}

// Curves, points and meshes that failed count as the faces do: failed in
// the part's counters and, by their reason, on the import's line after the
// faces, each kind with its own count.
TEST_F(ImportLog, CurvesPointsAndMeshesNotTranslatedCountUnderTheirReasons)
{
    cat5_ResetPartLog();
    cat5_log_state().ForgetProblems();
    const struct {
        int category;
        const char* reason;
    } notes[] = {
        {CAT5_MESHES, "no temporary STL file"},
        {CAT5_CURVES, "Unknown curve type"},
        {CAT5_POINTS, "the host made no point"},
        {CAT5_CURVES, "polyline has no length"},
        {CAT5_CURVES, "Unknown curve type"},
        {CAT5_MESHES, ""},  // no reason given
    };
    for (const auto& note : notes) cat5_NoteNotTranslated(note.category, note.reason);
    cat5_NoteFacesNotImported(1, "no attached geometry");
    const struct {
        int category;
        int failed;
    } counted[] = {{CAT5_CURVES, 3}, {CAT5_POINTS, 1}, {CAT5_MESHES, 2}, {CAT5_FACES, 0}};
    for (const auto& c : counted)
        EXPECT_EQ(cat5_log_state().part.GetFailed(c.category), c.failed) << c.category;
    EXPECT_EQ(cat5_ShortfallText(),
              "1 face not translated: no attached geometry; 3 curves not translated: Unknown "
              "curve type (2), polyline has no length (1); 1 point not translated: the host made "
              "no point; 2 meshes not translated: no temporary STL file (1), translation error "
              "(1)");
    cat5_log_state().ForgetProblems();
    EXPECT_EQ(cat5_ShortfallText(), "");
}

// Instances a product left out are reported when the product opens, where
// read errors are not counted yet; they still make the import fall short.
TEST_F(ImportLog, InstancesLeftOutAreAShortfall)
{
    Kit_Diagnostics& reports = kit_reading_diagnostics();
    reports.Clear();
    for (const char* name : {"Stray.1", "Stray.2"}) {
        const std::string why = std::string("instance ") + name + " of /d/top.CATProduct names "
                                "no linked document; left out";
        reports.Report(Kit_Severity::Warning, "product structure", 0, -1, why);
        reports.AddInstanceLeftOut(why);
    }
    cat5_LogReaderReports(false);
    EXPECT_EQ(cat5_ShortfallText(),
              "2 instances not read, the first: instance Stray.1 of /d/top.CATProduct names no "
              "linked document; left out");
    // Drained once: a later drain does not count them again.
    cat5_LogReaderReports();
    EXPECT_EQ(cat5_log_state().instances_not_read, 2);
}

// A product whose linked documents were not found names them on the
// import's line, a few of them and how many more.
TEST_F(ImportLog, LinkedDocumentsNotFoundAreNamed)
{
    Kit_Diagnostics& reports = kit_reading_diagnostics();
    struct Case {
        int documents;
        const char* line;
    };
    const Case cases[] = {
        {1, "1 linked document not found: P1.CATPart"},
        {2, "2 linked documents not found: P1.CATPart, P2.CATPart"},
        {12,
         "12 linked documents not found: P1.CATPart, P2.CATPart, P3.CATPart, P4.CATPart, "
         "P5.CATPart and 7 more"},
    };
    for (const Case& c : cases) {
        cat5_log_state().ForgetProblems();
        reports.Clear();
        for (int i = 1; i <= c.documents; ++i)
            reports.AddLinkedDocumentMissing("P" + std::to_string(i) + ".CATPart");
        cat5_LogReaderReports(false);
        EXPECT_EQ(cat5_ShortfallText(), c.line);
        // Drained once: a later drain does not count them again.
        cat5_LogReaderReports();
        EXPECT_EQ(cat5_log_state().linked_not_found, c.documents);
    }
}

TEST_F(ImportLog, PartReportsWithAndWithoutErrors)
{
    cat5_ResetPartLog();
    Cat5ImportCounters c;
    c.AddImported(CAT5_FACES, 6);
    c.AddFailed(CAT5_CURVES, 1);
    cat5_WritePartReport("/d/bracket.CATPart", "19", c);
    const std::string first = SessionLog();
    EXPECT_NE(first.find("-{ ReadV5 }---"), std::string::npos);
    EXPECT_NE(first.find("File Name: bracket\nFile Path: /d/bracket.CATPart\n"
                         "File Type: CATIA v5 R19 CATPart\nFile Units: millimeters\n"
                         "Rivuduzod Units: millimeters\n"),
              std::string::npos);
    EXPECT_EQ(ReportTail(first),
              "Solid Mode: Solids Faces\n\n"
              "- FDT/GDT import:\n"
              "  - Tolerance specifications          0\n"
              "  - Dimensions                        0\n"
              "  - Datums                            0\n"
              "  - Datum Targets                     0\n"
              "  - Notes                             0\n"
              "  - Roughness                         0\n"
              "- Faces                     6 imported,    0 failed\n"
              "- Curves                    0 imported,    1 failed\n"
              "- Points                    0 imported,    0 failed\n"
              "- Features                  0 imported,    0 failed\n"
              "\n");

    V5().load_mbd = 0;
    V5().solid_mode = SM_SOLID;
    cat5_ResetPartLog();
    cat5_LogWarning("one");
    Cat5ImportCounters s;
    s.AddImported(CAT5_SOLIDS, 3);
    s.AddSubCount(CAT5_SOLIDS, "stitched", 2);
    cat5_WritePartReport("/d/asm.CATProduct", "20", s);
    const std::string both = SessionLog();
    ASSERT_EQ(both.find(first), 0u) << "the first block stays first";
    const std::string second = both.substr(first.size());
    EXPECT_NE(second.find("File Type: CATIA v5 R20 CATProduct"), std::string::npos);
    const std::string tail = ReportTail(second);
    EXPECT_EQ(tail.substr(0, tail.find("- Faces")),
              "Solid Mode: Exact Solid\n\n"
              "- Total # of solids found during import: 5\n"
              "  - Successfully imported                            3\n"
              "  - Imported with faults                             0\n"
              "  - Imported as surfaces only                        0\n"
              "  - Stitched from surfaces                           2\n"
              "  - Non Manifold solid(s) imported as surfaces       0\n"
              "  - Sheet bodies imported as surfaces                0\n"
              "  - Not imported                                     0\n");
    const std::string end = "\nErrors and warnings:\n\nWarning: one\n\n\n";
    ASSERT_GE(second.size(), end.size());
    EXPECT_EQ(second.substr(second.size() - end.size()), end);
}

TEST_F(ImportLog, UnitWarningWhenAnInchHostIsNotScaled)
{
    SetMetric(false);
    cat5_import_state().unit_scale = 1.0;
    cat5_ResetPartLog();
    cat5_WritePartReport("/d/p.CATPart", "19", Cat5ImportCounters());
    EXPECT_NE(SessionLog().find("Rivuduzod Units: inches\nWARNING: unit conversion disabled"),
              std::string::npos);
}

TEST_F(ImportLog, CopyReplacesOrPutsTheNewestFirst)
{
    WriteFile(import_log_state().session_log, "new\n");
    const std::string user = DataDir() + "zendrix5.log";
    WriteFile(user, "old\n");
    EXPECT_EQ(cat5_CopyLog(user, true), 0);
    EXPECT_EQ(ReadFile(user), "new\nold\n");
    EXPECT_EQ(cat5_CopyLog(user, false), 0);
    EXPECT_EQ(ReadFile(user), "new\n");
    EXPECT_EQ(cat5_CopyLog(DataDir() + "no/such/folder.log", false), -1);
    cat5_DeleteTempLogs();
    EXPECT_EQ(cat5_CopyLog(user, false), -1) << "no session log left";
}

// The user's log keeps the newest imports first and stays bounded: the
// oldest reports go whole, and a new report is never cut.
TEST_F(ImportLog, TheUserLogDropsItsOldestReportsPastItsLimit)
{
    const std::string user = DataDir() + "zendrix5.log";
    std::string old;
    for (int i = 0; old.size() < (std::size_t{3} << 20); ++i) {
        old += "-{ ReadV5 }---\nFile Name: part" + std::to_string(i) + "\n" +
               std::string(1000, 'x') + "\n\n";
    }
    WriteFile(user, old);
    const std::string report = "-{ ReadV5 }---\nFile Name: new\n\n";
    WriteFile(import_log_state().session_log, report);
    ASSERT_EQ(cat5_CopyLog(user, true), 0);
    const std::string first = ReadFile(user);
    EXPECT_LE(first.size(), std::size_t{1} << 20);
    EXPECT_GT(first.size(), (std::size_t{1} << 20) - 1100) << "no more dropped than needed";
    ASSERT_EQ(first.find(report), 0u);
    const std::string kept = first.substr(report.size());
    EXPECT_EQ(old.compare(0, kept.size(), kept), 0) << "the newest of the old reports";
    EXPECT_EQ(old.compare(kept.size(), 4, "-{ R"), 0) << "cut between two reports";

    // A second import: still within the limit, the newest first.
    WriteFile(import_log_state().session_log, "-{ ReadV5 }---\nFile Name: newer\n\n");
    ASSERT_EQ(cat5_CopyLog(user, true), 0);
    const std::string second = ReadFile(user);
    EXPECT_LE(second.size(), std::size_t{1} << 20);
    EXPECT_EQ(second.find("-{ ReadV5 }---\nFile Name: newer\n\n" + report), 0u);

    // A session larger than the limit is written whole, alone.
    const std::string huge = "-{ ReadV5 }---\n" + std::string(std::size_t{1} << 21, 'y') + "\n";
    WriteFile(import_log_state().session_log, huge);
    ASSERT_EQ(cat5_CopyLog(user, true), 0);
    EXPECT_EQ(ReadFile(user), huge);
}

}  // namespace
