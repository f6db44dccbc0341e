#include "plugin/import_v5/cat5_log.h"

#include <strings.h>
#include <cmath>
#include <cstdarg>
#include <ctime>

#include "platform/host/host_app.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/shell/debug_mode.h"
#include "plugin/shell/import_logs.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"

void Cat5LogState::reset()
{
    if (error_log != nullptr) std::fclose(error_log);
    *this = Cat5LogState();
}

Cat5LogState& cat5_log_state()
{
    static Cat5LogState state;
    return state;
}

namespace {

std::string Format(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    std::string text(static_cast<std::size_t>(n), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

// Writes the line once formatted; a '%' in it is never read again.
int WriteLine(const char* prefix, const std::string& message)
{
    Cat5LogState& state = cat5_log_state();
    state.has_entries = true;
    const std::string line = std::string(prefix) + message + "\n";
    if (state.error_log != nullptr) {
        return std::fputs(line.c_str(), state.error_log) < 0 ? 0 : static_cast<int>(line.size());
    }
    // Outside a part: the session log keeps the line.
    const std::string& session = import_log_state().session_log;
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
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool IsCatPartPath(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    return dot != std::string::npos && strcasecmp(path.c_str() + dot, ".CATPart") == 0;
}

std::string TimeText(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char buffer[129] = {};
    if (localtime_r(&now, &local) == nullptr ||
        std::strftime(buffer, sizeof buffer - 1, format, &local) == 0) {
        return std::string();
    }
    return buffer;
}

}  // namespace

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
    cat5_log_state().error_logged = true;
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

void cat5_LogPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string message = Format(format, args);
    va_end(args);
    WriteLine("", message);
}

bool cat5_ErrorLogged() { return cat5_log_state().error_logged; }
void cat5_ClearErrorLogged() { cat5_log_state().error_logged = false; }

void cat5_ResetPartLog()
{
    Cat5LogState& state = cat5_log_state();
    state.part.Reset();
    const std::string& path = import_log_state().error_log;
    if (state.error_log == nullptr && !path.empty())
        state.error_log = std::fopen(path.c_str(), "w");
    state.has_entries = false;
}

void cat5_WritePartReport(const std::string& path, const std::string& release,
                          const Cat5ImportCounters& c)
{
    Cat5LogState& state = cat5_log_state();
    const ImportLogState& files = import_log_state();
    if (state.error_log != nullptr) {
        std::fputs("\n\n", state.error_log);
        std::fclose(state.error_log);
        state.error_log = nullptr;
    }
    if (files.report_file.empty()) return;
    std::FILE* f = std::fopen(files.report_file.c_str(), "wt");
    if (f == nullptr) return;
    std::fprintf(f, "-{ ReadV5 }-----------------------------------------------------------\n");
    std::fprintf(f, "Zendrix version: %s\n", GetVersionString().c_str());
    std::fprintf(f, "File Name: %s\n", FileStem(path).c_str());
    std::fprintf(f, "File Path: %s\n", path.c_str());
    std::fprintf(f, "File Type: CATIA v5 R%s %s\n", release.c_str(),
                 IsCatPartPath(path) ? "CATPart" : "CATProduct");
    std::fprintf(f, "File Units: millimeters\n");
    std::fprintf(f, "Rivuduzod Units: %s\n", IsMetric() ? "millimeters" : "inches");
    if (!IsMetric() && std::abs(cat5_import_state().unit_scale - 1.0) < 0.00001) {
        std::fprintf(
            f, "WARNING: unit conversion disabled (geometry not scaled to Rivuduzod units)\n");
    }
    std::fprintf(f, "Date: %s\n", TimeText("%A, %B %d, %Y").c_str());
    std::fprintf(f, "Time: %s\n", TimeText("%X").c_str());
    std::fprintf(f, "\n");
    const int mode = cat5_Settings().solid_mode;
    const char* mode_name = mode == 0   ? "Exact Solid"
                            : mode == 1 ? "Solids Faces"
                            : mode == 2 ? "Solid Edges Only"
                                        : "???";
    std::fprintf(f, "Solid Mode: %s\n\n", mode_name);
    if (mode == 0) {
        std::fprintf(f, "- %s: %d\n", "Total # of solids found during import", c.GetCount(0));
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
        for (const auto& line : solids) std::fprintf(f, "  - %-*s %4d\n", 45, line.text, line.n);
    }
    if (cat5_Settings().load_mbd != 0) {
        std::fprintf(f, "- FDT/GDT import:\n");
        const struct {
            const char* text;
            int category;
        } mbd[] = {{"Tolerance specifications", 7}, {"Dimensions", 8}, {"Datums", 9},
                   {"Datum Targets", 10},           {"Notes", 12},     {"Roughness", 11}};
        for (const auto& line : mbd) {
            std::fprintf(f, "  - %-*s %4d\n", 30, line.text, c.GetImported(line.category));
        }
    }
    const struct {
        const char* text;
        int category;
    } kinds[] = {{"Faces", 1}, {"Curves", 2}, {"Points", 3}, {"Features", 4}};
    for (const auto& line : kinds) {
        std::fprintf(f, "- %-20s   %4d imported, %4d failed\n", line.text,
                     c.GetImported(line.category), c.GetFailed(line.category));
    }
    std::fprintf(f, "\n");
    if (state.has_entries) std::fprintf(f, "Errors and warnings:\n\n");
    std::fclose(f);
    if (state.has_entries) {
        mc_ConcatenateFiles(files.report_file.c_str(), files.error_log.c_str(), nullptr);
    }
    std::rename(files.report_file.c_str(), files.error_log.c_str());
    mc_ConcatenateFiles(files.session_log.c_str(), files.error_log.c_str(), nullptr);
}

int cat5_CopyLog(const std::string& target, bool append)
{
    const std::string& session = import_log_state().session_log;
    if (append) {
        return mc_ConcatenateFiles(session.c_str(), target.c_str(), target.c_str()) == 0 ? 0 : -1;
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
        if (std::fwrite(buffer, 1, n, out) != n) ok = false;
    }
    std::fclose(in);
    if (std::fclose(out) != 0) ok = false;
    return ok ? 0 : -1;
}

int cat5_DeleteTempLogs()
{
    Cat5LogState& state = cat5_log_state();
    if (state.error_log != nullptr) {
        std::fclose(state.error_log);
        state.error_log = nullptr;
    }
    std::remove(import_log_state().error_log.c_str());
    std::remove(import_log_state().session_log.c_str());
    return 0;
}

int cat5_GetImportCount(int category) { return cat5_log_state().totals.GetCount(category); }
