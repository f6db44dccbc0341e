// The logs of the V5 import: the error log of the part being imported, the
// part's report and the session log of the whole import (paths set by
// cat5_InitLogFiles), the error flag that callers read to judge a step, and
// the part and import counters.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "plugin/import_v5/cat5_counters.h"

struct Cat5LogState {
    std::FILE* error_log = nullptr;
    bool has_entries = false;
    bool error_logged = false;
    // Lines that could be written neither to the error log nor, outside a
    // part, to the session log.
    int lost_lines = 0;
    Cat5ImportCounters part;
    Cat5ImportCounters totals;
    // Error and warning lines of the whole import, the first of them, and
    // the first error.
    int errors = 0;
    int warnings = 0;
    std::string first_problem;
    std::string first_error;
    // Faces of the import's documents that did not arrive as host surfaces:
    // left out by the reader, or failed to translate or to trim; and the
    // same faces by the short reason each failed for.
    int faces_not_imported = 0;
    std::map<std::string, int> faces_not_imported_by_reason;
    // Curves, points and meshes that failed to arrive as host entities, and
    // solids the host made that were not kept, by category (CAT5_CURVES,
    // CAT5_POINTS, CAT5_MESHES, CAT5_SOLIDS): how many, and how many by the
    // short reason each failed for.
    struct NotTranslated {
        int count = 0;
        std::map<std::string, int> by_reason;
    };
    std::map<int, NotTranslated> not_translated;
    // The error that set the error flag (the innermost cause of a failed
    // step), until the flag is cleared.
    std::string flagged_error;
    // What of the documents could not be read: the components the reader
    // gave up on and the errors the readers reported, with the first reason
    // of each. An import with any of them did not arrive whole.
    int components_not_read = 0;
    std::string first_component_not_read;
    int read_errors = 0;
    std::string first_read_error;
    // Parts whose feature tree the reader lost (their bodies came without
    // it), and the first reason.
    int trees_not_read = 0;
    std::string first_tree_not_read;
    // Instances of products the reader left out, and the first reason.
    int instances_not_read = 0;
    std::string first_instance_not_read;
    // Linked documents of products that were not found: how many, and the
    // names (with why, when another document stood in their place) of the
    // first ones.
    int linked_not_found = 0;
    std::vector<std::string> linked_not_found_names;
    // Annotation sets of the import's parts that the host did not take, and
    // why (the same reason for all of them).
    int annotation_sets_not_imported = 0;
    std::string annotation_sets_reason;
    // Reports of the readers (errors and warnings) in the whole import.
    int reader_reports = 0;
    // Parts (instances) that brought nothing though their trees show bodies,
    // and the first with those bodies and why they did not come.
    int parts_without_shown_bodies = 0;
    std::string first_part_without_shown_bodies;

    void reset();
    // Forgets the problems counted for the last import (the log stays open).
    void ForgetProblems();
};

Cat5LogState& cat5_log_state();

// "Error: " + message; the number of characters written. Outside a part the
// line goes to the session log so that it is not lost.
int cat5_LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same, and the error flag is set.
int cat5_LogErrorf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void cat5_LogWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void cat5_LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// What the kit's readers reported (and passed over) as lines of the log,
// the faces they left out added to faces_not_imported, and the errors among
// them counted as read errors unless a component's failure accounts for
// them; the reports are emptied. The first report's text (the earliest
// cause), empty when there was none.
std::string cat5_LogReaderReports(bool count_read_errors = true);
// A component the reader could not read, with its status and the reason:
// logged and counted as not read.
void cat5_NoteComponentNotRead(const std::string& name, int status, const std::string& reason);
// A part that brought nothing though its tree shows bodies ("Wall.1 (why)"):
// logged as an error and counted as what did not come.
void cat5_NoteShownBodiesNotImported(const std::string& part, int count, const std::string& bodies);
// Faces that did not arrive as host surfaces, counted under a short reason.
void cat5_NoteFacesNotImported(int n, const std::string& reason);
// An annotation set of a part that the import did not bring in, with the
// number of its annotations and the reason: logged and counted.
void cat5_NoteAnnotationSetNotImported(const std::string& name, int annotations,
                                       const std::string& reason);
// A curve, point or mesh (category CAT5_CURVES, CAT5_POINTS or CAT5_MESHES)
// that failed to arrive: counted failed in the part's counters and, under
// its short reason, as what did not come of the import.
void cat5_NoteNotTranslated(int category, const std::string& reason);
// A solid the host made that is not kept as one (its volume far from what
// its faces enclose), under its short reason: what did not come of the
// import, whatever comes of its faces.
void cat5_NoteSolidNotKept(const std::string& reason);
// The short reason of the error that set the error flag: its message without
// the function that logged it and without the details after it (a face id,
// a type number, the host's words), so that faces failing alike count
// together; "translation error" when no flagged error was logged.
std::string cat5_FlaggedErrorReason();
// What did not come of the import so far: "1 component not read: <name>
// (<reason>)", "feature tree not read: <reason>", "<m> faces not
// translated: <reason> (<k>), ...", the same for curves, points and meshes,
// "<n> solids not kept: <reason>",
// "<n> read errors, the first: <report>", "<n> annotation sets not
// imported: <reason>", "<n> part(s) brought nothing of the bodies its tree
// shows: <part>: <bodies>",
// joined by "; "; empty when the documents were read whole.
std::string cat5_ShortfallText();
// "<n> errors and <m> warnings in the log, the first: <line>" for the
// import so far, empty when there are none.
std::string cat5_ProblemsText();
// The same naming first the first error line, when a warning came before
// it ("..., the first error: <line>; the first: <line>"): what stopped an
// import that brought nothing.
std::string cat5_ErrorFirstProblemsText();
bool cat5_ErrorLogged();
void cat5_ClearErrorLogged();

// Part counters reset, error log opened (emptied) when not open, entries
// flag cleared.
void cat5_ResetPartLog();
// The part's report appended to the session log (the counters are those of
// the part).
void cat5_WritePartReport(const std::string& path, const std::string& release,
                          const Cat5ImportCounters& counters);
// Session log onto target (append: the target's old content after it).
// 0 or -1.
int cat5_CopyLog(const std::string& target, bool append);
// Deletes the error log and the session log. 0.
int cat5_DeleteTempLogs();
// Imported + failed + sub-counts of a category of the import totals.
int cat5_GetImportCount(int category);
