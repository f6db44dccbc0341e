/*
 * Collects what goes wrong or gets left out during an import, as log lines and as counters in one
 * shared state. Messages are formatted, passed to one line writer and go to the part's log while
 * it is open, otherwise to the session log. A part is bracketed by cat5_ResetPartLog, which opens
 * its log, and cat5_WritePartReport, which closes it, puts the report in front of its lines and
 * adds the whole to the session log. The text functions then turn the counters into short
 * summaries without changing them.
 */
#include "plugin/import_v5/cat5_log.h"

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "kit/base/kit_status_names.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "platform/host/host_app.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_mbd_addin.h"
#include "plugin/import_v5/cat5_text.h"
#include "plugin/shell/debug_mode.h"
#include "plugin/shell/import_logs.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"

void Cat5LogState::reset()
{
    // The file has to be closed before the assignment, which overwrites the only pointer to it.
    if (error_log != nullptr) std::fclose(error_log);
    *this = Cat5LogState();
}

// Clears the totals and the problem counters but leaves the part's side alone: an open error log,
// the part's counters, the flagged error and the count of lost lines survive this call.
void Cat5LogState::ForgetProblems()
{
    totals.Reset();
    errors = 0;
    warnings = 0;
    first_problem.clear();
    first_error.clear();
    faces_not_imported = 0;
    faces_not_imported_by_reason.clear();
    not_translated.clear();
    components_not_read = 0;
    first_component_not_read.clear();
    read_errors = 0;
    first_read_error.clear();
    trees_not_read = 0;
    first_tree_not_read.clear();
    instances_not_read = 0;
    first_instance_not_read.clear();
    linked_not_found = 0;
    linked_not_found_names.clear();
    annotation_sets_not_imported = 0;
    annotation_sets_reason.clear();
    reader_reports = 0;
    parts_without_shown_bodies = 0;
    first_part_without_shown_bodies.clear();
}

Cat5LogState& cat5_log_state()
{
    static Cat5LogState state;
    return state;
}

namespace {

std::string Format(const char* format, va_list args)
{
    // Measuring consumes the argument list it is given, so that pass works on a copy and the
    // original remains for the real formatting.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    std::string text(static_cast<std::size_t>(n), '\0');
    // The size passed includes the terminator, which lands on the string's own closing null. With
    // only the plain size, the last character of the message would be cut off.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

// Writes the line once formatted; a '%' in it is never read again.
int WriteLine(const char* prefix, const std::string& text)
{
    // Messages name objects of the document, whose bytes need not be UTF-8.
    const std::string message = cat5_ValidUtf8(text);
    // The counters and first problems are updated before anything is written, so a line that
    // reaches no file still counts as an error or warning.
    Cat5LogState& state = cat5_log_state();
    state.has_entries = true;
    // The prefix text itself decides the severity and is compared exactly, including the trailing
    // space. A caller with a slightly different prefix would write its line but count nothing.
    const bool error = std::strcmp(prefix, "Error: ") == 0;
    const bool warning = std::strcmp(prefix, "Warning: ") == 0;
    state.errors += error ? 1 : 0;
    state.warnings += warning ? 1 : 0;
    // The first problem may be a warning, the first error never is; ProblemsText relies on the two
    // differing when a warning came first.
    if ((error || warning) && state.first_problem.empty()) state.first_problem = message;
    if (error && state.first_error.empty()) state.first_error = message;
    const std::string line = std::string(prefix) + message + "\n";
    if (state.error_log != nullptr) {
        return std::fputs(line.c_str(), state.error_log) < 0 ? 0 : static_cast<int>(line.size());
    }
    // Outside a part: the session log keeps the line.
    const std::string& session = import_log_state().session_log;
    // Opened and closed for each line, so the text is on file before the next step and the log can
    // be copied or removed between lines. With no session path, or a file that does not open, the
    // line is counted as lost and 0 is returned.
    std::FILE* f = session.empty() ? nullptr : std::fopen(session.c_str(), "a");
    if (f == nullptr) {
        ++state.lost_lines;
        return 0;
    }
    const bool ok = std::fputs(line.c_str(), f) >= 0;
    std::fclose(f);
    if (!ok) ++state.lost_lines;
    return ok ? static_cast<int>(line.size()) : 0;
}

std::string FileStem(const std::string& path)
{
    // Both kinds of slash are accepted, and the dot is looked for only after the last one:
    // "/a.b/wheel.v2.CATPart" gives "wheel.v2", and a name without a dot is returned whole.
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The document type the report names: parts and tessellated documents by
// their extension, anything else as a product.
std::string DocumentType(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos) {
        // The comparison ignores case but the table's spelling is returned, so "X.CATPART" is
        // reported as "CATPart".
        for (const char* type : {"CATPart", "cgr", "NavRep", "3DRep"}) {
            if (strcasecmp(path.c_str() + dot + 1, type) == 0) return type;
        }
    }
    return "CATProduct";
}

// The user's log keeps the newest imports first; the oldest go once it
// would grow past this.
constexpr std::size_t kUserLogLimit = std::size_t{1} << 20;

// The attribute lets the compiler check the arguments against the format string, which is the
// second parameter; the values start at the third.
__attribute__((format(printf, 2, 3))) void Appendf(std::string* text, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    *text += Format(format, args);
    va_end(args);
}

std::string TimeText(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char buffer[129] = {};
    // strftime returns 0 when the result does not fit and leaves the buffer unspecified, so that
    // case gives an empty text instead of the buffer.
    if (localtime_r(&now, &local) == nullptr ||
        std::strftime(buffer, sizeof buffer - 1, format, &local) == 0) {
        return std::string();
    }
    return buffer;
}

}  // namespace

// Logs and counts an error without raising the flag that cat5_ErrorLogged reads; cat5_LogErrorf is
// the variant that does.
int cat5_LogError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string message = Format(format, args);
    va_end(args);
    return WriteLine("Error: ", message);
}

int cat5_LogErrorf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string message = Format(format, args);
    va_end(args);
    Cat5LogState& state = cat5_log_state();
    // Only the first message since the flag was last cleared is kept, because later errors usually
    // follow from it. The test must come before the flag is set on the next line, or no message
    // would be kept.
    if (!state.error_logged) state.flagged_error = message;
    state.error_logged = true;
    return WriteLine("Error: ", message);
}

void cat5_LogWarning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string message = Format(format, args);
    va_end(args);
    WriteLine("Warning: ", message);
}

// A line without a prefix counts as neither error nor warning, but it still marks the log as
// having entries, so the part's report includes it.
void cat5_LogPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string message = Format(format, args);
    va_end(args);
    WriteLine("", message);
}

// Drains the reader's reports into the log and returns the first one's text, empty when there was
// none. Without count_read_errors the lines are still logged and counted as errors, but the read
// error and lost tree counters stay as they are; the driver uses this after opening and adds the
// read errors later if the walk does not account for them.
std::string cat5_LogReaderReports(bool count_read_errors)
{
    Cat5LogState& state = cat5_log_state();
    Kit_Diagnostics& reports = kit_reading_diagnostics();
    std::string first_report;
    for (const Kit_Diagnostic& report : reports.Kept()) {
        // The line's own prefix says the severity.
        std::string text = cat5_ValidUtf8(Kit_Diagnostics::Format(report));
        text.erase(0, text.find(": ") + 2);
        ++state.reader_reports;
        if (first_report.empty()) first_report = text;
        // A lost feature tree is a shortfall of its own: the bodies came.
        const bool tree_lost =
            report.severity == Kit_Severity::Error && report.stream == "feature tree";
        if (tree_lost) {
            cat5_LogError("V5 reader - %s", text.c_str());
            // The flag is tested first, so the counter is not incremented at all when it is false;
            // the increment inside the condition also picks out the first lost tree.
            if (count_read_errors && state.trees_not_read++ == 0)
                state.first_tree_not_read = cat5_ValidUtf8(report.message);
        } else if (report.severity == Kit_Severity::Error) {
            cat5_LogError("V5 reader - %s", text.c_str());
            if (count_read_errors && state.read_errors++ == 0) state.first_read_error = text;
        } else {
            cat5_LogWarning("V5 reader - %s", text.c_str());
        }
        // A lost feature tree is why every body came and what the rest of
        // the part's lines follow from: the import's line names it first.
        if (report.stream == "feature tree") state.first_problem = "V5 reader - " + text;
        // Replaces what the line writer stored, so it has to come after the logging call. An
        // earlier, unrelated first error gives way to the lost tree here.
        if (tree_lost) state.first_error = "V5 reader - " + text;
    }
    if (reports.Dropped() > 0) {
        // Dropped reports have no text left, so they enter the count as a number and share a
        // single warning line: 3 kept and 10 dropped add 13 to reader_reports.
        state.reader_reports += static_cast<int>(reports.Dropped());
        cat5_LogWarning("V5 reader - %zu more reports not kept", reports.Dropped());
    }
    if (reports.FacesLeftOut() > 0) {
        // The count feeds the shortfall text, while the warning below feeds the log; the note
        // itself writes no line.
        cat5_NoteFacesNotImported(reports.FacesLeftOut(), "left out by the reader");
        cat5_LogWarning("V5 reader - %d faces left out of their bodies", reports.FacesLeftOut());
    }
    // Left-out instances show up nowhere later (no component stands for
    // them), so they count whichever drain sees them.
    if (reports.InstancesLeftOut() > 0) {
        // Tested before the count is raised, so the name from the earliest drain that had any
        // stays.
        if (state.instances_not_read == 0)
            state.first_instance_not_read = reports.FirstInstanceLeftOut();
        state.instances_not_read += reports.InstancesLeftOut();
    }
    if (reports.LinkedDocumentsMissing() > 0) {
        // Each is in the log already, as its reader's warning.
        for (const std::string& name : reports.LinkedMissingNames()) {
            // The list of names is capped but the count below is not; cat5_ShortfallText makes up
            // the difference with "and N more".
            if (state.linked_not_found_names.size() < Kit_Diagnostics::kLinkedNamesKept)
                state.linked_not_found_names.push_back(name);
        }
        state.linked_not_found += reports.LinkedDocumentsMissing();
    }
    // Emptied at the end so that the next drain does not log and count the same reports again.
    reports.Clear();
    return first_report;
}

void cat5_NoteComponentNotRead(const std::string& name, int status, const std::string& reason)
{
    Cat5LogState& state = cat5_log_state();
    // The status by its name where the kit has one, for whoever reads the log.
    std::string code = cat5_Text(Kit_ErrorStatusToString(status));
    // A name is used only if it begins with "kit", giving "(status N: kitErrorNoReader)"; any
    // other text is dropped and the line reads "(status N)".
    code = code.rfind("kit", 0) == 0 ? ": " + code : std::string();
    cat5_LogError("cat5_ImportComponent - component %s could not be read (status %d%s): %s",
                  name.c_str(), status, code.c_str(), reason.c_str());
    if (state.components_not_read++ == 0) {
        state.first_component_not_read = name + " (" + reason + ")";
    }
}

void cat5_NoteShownBodiesNotImported(const std::string& part, int count, const std::string& bodies)
{
    Cat5LogState& state = cat5_log_state();
    cat5_LogError("cat5_ImportComponent - part %s brought nothing, though its tree shows %d %s: %s",
                  part.c_str(), count, count == 1 ? "body" : "bodies", bodies.c_str());
    if (state.parts_without_shown_bodies++ == 0)
        state.first_part_without_shown_bodies = part + ": " + bodies;
}

// Adds to the total and to the count of that reason together, so the two always agree. Nothing is
// logged here; a caller that wants a line writes it.
void cat5_NoteFacesNotImported(int n, const std::string& reason)
{
    // Returning early also keeps a reason with a zero count out of the map, where it would make a
    // single real reason look like one of several.
    if (n <= 0) return;
    Cat5LogState& state = cat5_log_state();
    state.faces_not_imported += n;
    state.faces_not_imported_by_reason[reason] += n;
}

void cat5_NoteAnnotationSetNotImported(const std::string& name, int annotations,
                                       const std::string& reason)
{
    Cat5LogState& state = cat5_log_state();
    ++state.annotation_sets_not_imported;
    // The latest reason replaces the one before, so with several sets the shortfall text gives the
    // reason of the last.
    state.annotation_sets_reason = reason;
    cat5_LogWarning("V5 import - annotation set %s (%d %s) not imported: %s", name.c_str(),
                    annotations, annotations == 1 ? "annotation" : "annotations", reason.c_str());
}

// Counts the failure twice on purpose: in the part's counters, which the part's report prints, and
// by reason for the shortfall text, which covers the whole import. An empty reason is filed as
// "translation error".
void cat5_NoteNotTranslated(int category, const std::string& reason)
{
    Cat5LogState& state = cat5_log_state();
    state.part.AddFailed(category, 1);
    Cat5LogState::NotTranslated& kind = state.not_translated[category];
    ++kind.count;
    ++kind.by_reason[reason.empty() ? "translation error" : reason];
}

void cat5_NoteSolidNotKept(const std::string& reason)
{
    // Its shell's faces are counted where they go (surfaces, or skipped).
    Cat5LogState::NotTranslated& kind = cat5_log_state().not_translated[CAT5_SOLIDS];
    // Unlike cat5_NoteNotTranslated, this leaves the part's failed count untouched.
    ++kind.count;
    ++kind.by_reason[reason];
}

// Shortens the flagged message to its bare reason. "ImportFace - bad surface: code 7" and
// "ImportFace - bad surface (code 7)" both become "bad surface"; when nothing is left, or nothing
// was flagged, the answer is "translation error".
std::string cat5_FlaggedErrorReason()
{
    std::string reason = cat5_log_state().flagged_error;
    const std::size_t dash = reason.find(" - ");
    if (dash != std::string::npos) reason.erase(0, dash + 3);
    // The leading part up to the dash is already gone, so a colon in it cannot cut the reason. A
    // mark that is missing gives npos, the largest value, so the minimum picks the other one.
    const std::size_t details = std::min(reason.find(':'), reason.find(" ("));
    if (details != std::string::npos) reason.erase(details);
    while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back())))
        reason.pop_back();
    return reason.empty() ? "translation error" : reason;
}

namespace {

// "<reason>" when every face failed alike, else "<reason> (<n>), ..." the
// most frequent first; a few reasons, the rest counted, so the line stays
// short whatever the document holds.
std::string ReasonsText(const std::map<std::string, int>& reasons)
{
    constexpr std::size_t kShown = 4;
    if (reasons.size() == 1) return reasons.begin()->first;
    std::vector<std::pair<std::string, int>> sorted(reasons.begin(), reasons.end());
    // The map delivers the reasons in alphabetical order and a stable sort keeps that order among
    // equal counts, so the same document gives the same text each time.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string text;
    for (std::size_t i = 0; i < sorted.size() && i < kShown; ++i) {
        if (i > 0) text += ", ";
        text += sorted[i].first + " (" + std::to_string(sorted[i].second) + ")";
    }
    // Six reasons give the four most frequent with their counts, then " and 2 other reasons".
    if (sorted.size() > kShown) {
        const std::size_t more = sorted.size() - kShown;
        text += " and " + std::to_string(more) + (more == 1 ? " other reason" : " other reasons");
    }
    return text;
}

}  // namespace

// Joins the shortfalls of the whole import with "; ", those that cost the most, such as components
// not read, ahead of single faces and curves. It is empty when nothing was counted, which a caller
// can take as no known shortfall.
std::string cat5_ShortfallText()
{
    const Cat5LogState& state = cat5_log_state();
    std::string text;
    // One case reads "1 component not read: X", three read "3 components not read, the first: X";
    // a count of zero adds nothing, not even a separator.
    const auto add = [&text](int n, const char* one, const char* many, const std::string& first) {
        if (n <= 0) return;
        if (!text.empty()) text += "; ";
        text += std::to_string(n) + " " + (n == 1 ? one : many) +
                (n == 1 ? ": " : ", the first: ") + first;
    };
    add(state.components_not_read, "component not read", "components not read",
        state.first_component_not_read);
    // A single lost tree is told without a number; from two on, the usual counted form is used.
    if (state.trees_not_read == 1) {
        text += (text.empty() ? "" : "; ") + std::string("feature tree not read: ") +
                state.first_tree_not_read;
    } else {
        add(state.trees_not_read, "feature tree not read", "feature trees not read",
            state.first_tree_not_read);
    }
    add(state.instances_not_read, "instance not read", "instances not read",
        state.first_instance_not_read);
    add(state.parts_without_shown_bodies, "part brought nothing of the bodies its tree shows",
        "parts brought nothing of the bodies their trees show",
        state.first_part_without_shown_bodies);
    if (state.linked_not_found > 0) {
        // Named, a few of them: the user looks for these files.
        constexpr std::size_t kNamed = 5;
        const int n = state.linked_not_found;
        std::string names;
        std::size_t named = 0;
        for (const std::string& name : state.linked_not_found_names) {
            if (named == kNamed) break;
            names += (named++ == 0 ? "" : ", ") + name;
        }
        // The remainder is taken from the full count, not from the stored names: 7 missing
        // documents with 5 named end in " and 2 more".
        if (n > static_cast<int>(named)) names += " and " + std::to_string(n - named) + " more";
        text += (text.empty() ? "" : "; ") + std::to_string(n) +
                (n == 1 ? " linked document not found: " : " linked documents not found: ") + names;
    }
    if (state.faces_not_imported > 0) {
        const int n = state.faces_not_imported;
        text += (text.empty() ? "" : "; ") + std::to_string(n) + (n == 1 ? " face" : " faces") +
                " not translated: " + ReasonsText(state.faces_not_imported_by_reason);
    }
    const struct {
        int category;
        const char* one;
        const char* many;
        const char* what;
    } others[] = {
        {CAT5_CURVES, " curve", " curves", " not translated: "},
        {CAT5_POINTS, " point", " points", " not translated: "},
        {CAT5_MESHES, " mesh", " meshes", " not translated: "},
        {CAT5_SOLIDS, " solid", " solids", " not kept: "},
    };
    for (const auto& kind : others) {
        // Looked up with find because the state is const here, and a category that never failed
        // has no entry.
        const auto found = state.not_translated.find(kind.category);
        if (found == state.not_translated.end() || found->second.count <= 0) continue;
        const int n = found->second.count;
        text += (text.empty() ? "" : "; ") + std::to_string(n) + (n == 1 ? kind.one : kind.many) +
                kind.what + ReasonsText(found->second.by_reason);
    }
    add(state.read_errors, "read error", "read errors", state.first_read_error);
    if (state.annotation_sets_not_imported > 0) {
        const int n = state.annotation_sets_not_imported;
        text += (text.empty() ? "" : "; ") + std::to_string(n) +
                (n == 1 ? " annotation set" : " annotation sets") +
                " not imported: " + state.annotation_sets_reason;
    }
    return text;
}

namespace {

// Gives for example "2 errors and 1 warning in the log, the first: ...", and an empty text when
// neither was counted.
std::string ProblemsText(bool errorFirst)
{
    const Cat5LogState& state = cat5_log_state();
    std::string text;
    const auto add = [&text](int n, const char* one, const char* many) {
        if (n <= 0) return;
        if (!text.empty()) text += " and ";
        text += std::to_string(n) + " " + (n == 1 ? one : many);
    };
    add(state.errors, "error", "errors");
    add(state.warnings, "warning", "warnings");
    if (text.empty()) return text;
    // The error comes first, the line may be cut short; the warning before
    // it often says where the damage lies.
    if (errorFirst && !state.first_error.empty() && state.first_error != state.first_problem)
        return text + " in the log, the first error: " + state.first_error +
               "; the first: " + state.first_problem;
    return text + " in the log, the first: " + state.first_problem;
}

}  // namespace

std::string cat5_ProblemsText() { return ProblemsText(false); }

std::string cat5_ErrorFirstProblemsText() { return ProblemsText(true); }

bool cat5_ErrorLogged() { return cat5_log_state().error_logged; }
// The message goes with the flag, so that cat5_FlaggedErrorReason cannot return the reason of an
// earlier entity. Call it before the step whose errors are to be told apart.
void cat5_ClearErrorLogged()
{
    cat5_log_state().error_logged = false;
    cat5_log_state().flagged_error.clear();
}

void cat5_ResetPartLog()
{
    Cat5LogState& state = cat5_log_state();
    state.part.Reset();
    const std::string& path = import_log_state().error_log;
    // Opening with "w" discards the previous part's log, so it is done only when none is open. If
    // the open fails, the pointer stays null and the part's lines go to the session log.
    if (state.error_log == nullptr && !path.empty())
        state.error_log = std::fopen(path.c_str(), "w");
    state.has_entries = false;
}

void cat5_WritePartReport(const std::string& path, const std::string& release,
                          const Cat5ImportCounters& c)
{
    Cat5LogState& state = cat5_log_state();
    const ImportLogState& files = import_log_state();
    // Closing flushes the part's lines to disk, where they are read back further down. With the
    // pointer cleared, anything logged from here on goes to the session log.
    if (state.error_log != nullptr) {
        std::fputs("\n\n", state.error_log);
        std::fclose(state.error_log);
        state.error_log = nullptr;
    }
    // Without a report file name no report is made, but the part's log has been closed by then.
    if (files.report_file.empty()) return;
    // The report is made in memory and written once: to the part's log,
    // with the part's lines after it, and at the end of the session's log.
    std::string report;
    std::string* f = &report;
    Appendf(f, "-{ ReadV5 }-----------------------------------------------------------\n");
    Appendf(f, "Zendrix version: %s\n", GetVersionString().c_str());
    Appendf(f, "File Name: %s\n", FileStem(path).c_str());
    Appendf(f, "File Path: %s\n", path.c_str());
    Appendf(f, "File Type: CATIA v5 R%s %s\n", release.c_str(), DocumentType(path).c_str());
    Appendf(f, "File Units: millimeters\n");
    Appendf(f, "Rivuduzod Units: %s\n", IsMetric() ? "millimeters" : "inches");
    // In an inch host a converted import has a scale of 1/25.4, about 0.039; a scale still at 1
    // means that the scaling question was answered with no.
    if (!IsMetric() && std::abs(cat5_import_state().unit_scale - 1.0) < 0.00001) {
        Appendf(f, "WARNING: unit conversion disabled (geometry not scaled to Rivuduzod units)\n");
    }
    Appendf(f, "Date: %s\n", TimeText("%A, %B %d, %Y").c_str());
    Appendf(f, "Time: %s\n", TimeText("%X").c_str());
    Appendf(f, "\n");
    const int mode = cat5_Settings().solid_mode;
    const char* mode_name = mode == 0   ? "Exact Solid"
                            : mode == 1 ? "Solids Faces"
                            : mode == 2 ? "Solid Edges Only"
                                        : "???";
    Appendf(f, "Solid Mode: %s\n\n", mode_name);
    // The solid counts appear only in exact solid mode; the other modes go straight on to the
    // sections below.
    if (mode == 0) {
        Appendf(f, "- %s: %d\n", "Total # of solids found during import", c.GetCount(0));
        const struct {
            const char* text;
            int n;
        } solids[] = {
            {"Successfully imported", c.GetImported(0)},
            {"Imported with faults", c.GetSubCount(0, "withFaults")},
            {"Imported as surfaces only", c.GetSubCount(0, "asFaces")},
            {"Stitched from surfaces", c.GetSubCount(0, "stitched")},
            {"Non Manifold solid(s) imported as surfaces", c.GetSubCount(0, "nonManifold")},
            {"Sheet bodies imported as surfaces", c.GetSubCount(0, "sheetBody")},
            {"Not imported", c.GetFailed(0)},
        };
        // The star takes the width 45 from the arguments and the minus pads on the right, so that
        // the numbers line up in one column.
        for (const auto& line : solids) Appendf(f, "  - %-*s %4d\n", 45, line.text, line.n);
    }
    if (cat5_Settings().load_mbd != 0) {
        Appendf(f, "- FDT/GDT import:\n");
        const struct {
            const char* text;
            int category;
        } mbd[] = {{"Tolerance specifications", 7}, {"Dimensions", 8}, {"Datums", 9},
                   {"Datum Targets", 10},           {"Notes", 12},     {"Roughness", 11}};
        for (const auto& line : mbd) {
            Appendf(f, "  - %-*s %4d\n", 30, line.text, c.GetImported(line.category));
        }
    }
    const struct {
        const char* text;
        int category;
    } kinds[] = {{"Faces", 1}, {"Curves", 2}, {"Points", 3}, {"Features", 4}, {"Meshes", 5}};
    for (const auto& line : kinds) {
        // Only a document that has meshes says how they went.
        if (line.category == CAT5_MESHES && c.GetCount(CAT5_MESHES) == 0) continue;
        Appendf(f, "- %-20s   %4d imported, %4d failed\n", line.text, c.GetImported(line.category),
                c.GetFailed(line.category));
    }
    Appendf(f, "\n");
    if (state.has_entries) {
        Appendf(f, "Errors and warnings:\n\n");
        std::string lines;
        // The part's lines have to be in memory before the file is overwritten below, since the
        // report goes back into the very same file.
        if (mc_ReadWholeFile(files.error_log.c_str(), &lines)) report += lines;
    }
    // If the part's log cannot be written, the session log does not get the report either.
    if (mc_OverwriteFile(files.error_log.c_str(), report, 0666) != 0) return;
    mc_AppendToFile(files.session_log.c_str(), report);
}

// With append, the session's text goes in front of what the target holds, within the size limit;
// otherwise the target is replaced by a byte for byte copy. Returns 0 on success in the copying
// case and -1 when a file does not open or a write fails.
int cat5_CopyLog(const std::string& target, bool append)
{
    const std::string& session = import_log_state().session_log;
    if (append) {
        std::string text;
        if (!mc_ReadWholeFile(session.c_str(), &text)) {
            // Nothing logged: the user's log stays as it is.
            return mc_CheckInputFile(target.c_str(), nullptr) ? 0 : -1;
        }
        return mc_PrependToFileWithin(target.c_str(), text, kUserLogLimit, 0600);
    }
    std::FILE* in = std::fopen(session.c_str(), "rb");
    if (in == nullptr) return -1;
    std::FILE* out = std::fopen(target.c_str(), "wb");
    if (out == nullptr) {
        std::fclose(in);
        return -1;
    }
    char buffer[8192];
    bool ok = true;
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        // A failed write does not stop the loop, but the result stays false whatever later blocks
        // do.
        if (std::fwrite(buffer, 1, n, out) != n) ok = false;
    }
    std::fclose(in);
    // Buffered bytes may reach the disk only at the close, so a full disk can show up here first
    // and has to count as a failure.
    if (std::fclose(out) != 0) ok = false;
    return ok ? 0 : -1;
}

int cat5_DeleteTempLogs()
{
    mbd_Unload();
    Cat5LogState& state = cat5_log_state();
    // The part's log may still be open if an import ended before its report; it is closed and its
    // pointer cleared before the file is removed, so that no later line is written through a stale
    // handle.
    if (state.error_log != nullptr) {
        std::fclose(state.error_log);
        state.error_log = nullptr;
    }
    std::remove(import_log_state().error_log.c_str());
    std::remove(import_log_state().session_log.c_str());
    return 0;
}

// Reads the totals of the import, not the current part's counters; they hold until ForgetProblems
// or reset clears them.
int cat5_GetImportCount(int category) { return cat5_log_state().totals.GetCount(category); }
