/*
 * Runs the life of the one API session: starting it, giving access to what it owns and ending it
 * with a run time report. The session object is held in the shared model state, where GetInstance
 * and SetWorkDirectory find it. StartAPI creates and publishes it, then runs Init; EndAPI stamps
 * the end time, writes the report and deletes it. Options, colour table, log file and readers
 * belong to the session and are released in its destructor.
 */
#include "kit/model/kit_api.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "kit/base/kit_color_services.h"
#include "kit/model/kit_api_private.h"
#include "kit/model/kit_model_state.h"
#include "kit/model/kit_progress.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reader.h"
#include "kit/model/kit_reading_session.h"
#include "kit/occt/kit_iw_bridge.h"

namespace {

// mkstemp needs the six X at the very end and overwrites them in place, so the text is copied into
// a writable string first and unlink then gets the real name.
constexpr char kProbePrefix[] = "kit_probe_XXXXXX";

void time_of_day(int64_t& seconds, char (&text)[kTimeTextSize])
{
    const std::time_t now = std::time(nullptr);
    seconds = static_cast<int64_t>(now);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
}

// A uniquely named file, created exclusively and removed again, proves the
// folder writable without touching any file of the user's.
bool directory_is_writable(const Kit_string& directory)
{
    std::string probe = directory.c_str();
    // A backslash is an ordinary file name character here, and SetWorkDirectory may have added
    // one: "/tmp/a\" becomes "/tmp/a/" before the probe name is appended.
    for (char& c : probe)
        if (c == '\\') c = '/';
    probe += kProbePrefix;
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor < 0) return false;
    ::close(descriptor);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace

// For 3725 seconds, hours is 1, rest 125, minutes 2 and secs 5, with 3725 in the brackets. Below
// one minute only the seconds are printed.
std::string kit_run_time_duration_line(double seconds)
{
    const int total = static_cast<int>(seconds);
    const int hours = static_cast<int>(seconds / 3600);
    const int rest = static_cast<int>(seconds - 3600.0 * hours);
    const int minutes = rest / 60;
    const int secs = rest - 60 * minutes;
    char line[128];
    if (hours > 0)
        std::snprintf(line, sizeof line, "API started during     : %4dh %2dmn %2dsec (%d sec)\n",
                      hours, minutes, secs, total);
    else if (minutes > 0)
        std::snprintf(line, sizeof line, "API started during         : %2dmn %2dsec (%d sec)\n",
                      minutes, secs, total);
    else
        std::snprintf(line, sizeof line, "API started during         : %2dsec \n", secs);
    return line;
}

Kit_API::Kit_API() : m_private(new Kit_APIPrivate)
{
    m_private->options = std::make_unique<Kit_ReadOptionsHolder>();
    m_private->options->Allocate();
    m_private->colorTable = std::make_unique<Kit_ColorTable>();
    kit_color_table_set_session_table(m_private->colorTable.get());
    // The session takes over these readers: its destructor deletes them. A slot may be null or
    // share its reader with another slot.
    for (int slot = 0; slot < kKitReaderSlots; ++slot)
        m_private->readers[slot] = kit_registered_reader(slot);
}

Kit_API::~Kit_API()
{
    Kit_APIPrivate* d = m_private;
    d->options.reset();
    // The table was registered as a bare pointer, so it is withdrawn before the table is freed.
    kit_color_table_set_session_table(nullptr);
    d->colorTable.reset();
    d->searchDirectories.clear();
    d->searchDirectoryFlags.clear();
    d->workDirectory.clear();
    if (d->sessionLog) std::fclose(d->sessionLog);
    // A reader registered in two slots is deleted once.
    for (int slot = 0; slot < kKitReaderSlots; ++slot) {
        Kit_Reader* reader = d->readers[slot];
        if (!reader) continue;
        // This clears the current slot too. A reader in slots 0 and 2 is deleted at slot 0, and
        // slot 2 is then skipped as null.
        for (Kit_Reader*& same : d->readers)
            if (same == reader) same = nullptr;
        delete reader;
    }
    // Without this the shared state could still point at the readers just deleted.
    kit_model_state().readers.fill(nullptr);
    delete d;
}

Kit_API* Kit_API::StartAPI(const Kit_string& workDirectory, Kit_ErrorStatus& status)
{
    Kit_ModelState& state = kit_model_state();
    // Only one session exists at a time; a further call returns the running one and ignores
    // workDirectory.
    if (state.session) return state.session;
    Kit_API* api = new Kit_API;
    // Published before Init, because SetWorkDirectory finds the session through GetInstance and
    // would otherwise give kitErrorAPINotStarted.
    state.session = api;
    status = api->Init(workDirectory);
    if (status != kitNoError) {
        delete api;
        state.session = nullptr;
        return nullptr;
    }
    return api;
}

Kit_API* Kit_API::GetInstance() { return kit_model_state().session; }

bool Kit_API::IsStarted() { return kit_model_state().session != nullptr; }

Kit_ErrorStatus Kit_API::Init(const Kit_string& workDirectory)
{
    kit_session_reset();
    const Kit_ErrorStatus status = SetWorkDirectory(workDirectory);
    // A folder that fails the probe stops the start before the start time and the callbacks are
    // set; StartAPI then deletes the session.
    if (status != kitNoError) return status;
    time_of_day(m_private->startTime, m_private->startText);
    kit_set_progress_state(-1);
    kit_install_default_callbacks();
    kit_iw_init_context();
    return kitNoError;
}

Kit_ErrorStatus Kit_API::SetWorkDirectory(const Kit_string& directory)
{
    Kit_API* api = GetInstance();
    if (!api || !api->m_private) return kitErrorAPINotStarted;
    Kit_string stored = directory;
    // The stored text ends in a separator so that a file name can be appended directly: an empty
    // one becomes ".//", "/tmp/a" gets a backslash and "/tmp/a/" stays as it is.
    if (stored.len() == 0) {
        stored = ".//";
    } else {
        const char16_t last = stored.at(stored.len() - 1);
        if (last != u'\\' && last != u'/') stored += Kit_string("\\");
    }
    // Stored before the probe, so the new directory stays set even when kitErrorOpenFiles is
    // returned.
    api->m_private->workDirectory = stored;
    return directory_is_writable(stored) ? kitNoError : kitErrorOpenFiles;
}

// Ends the session held in the shared state, whichever pointer is passed, and nulls the caller's
// pointer. The clean-up calls before the session test run even when no session exists.
void Kit_API::EndAPI(Kit_API*& api)
{
    Kit_ModelState& state = kit_model_state();
    kit_session_end_all();
    kit_install_default_callbacks();
    kit_iw_release_globals();
    if (Kit_API* session = state.session) {
        // The report subtracts the start time from this end time, so it is set first; the report
        // comes before the delete, which closes the log.
        time_of_day(session->m_private->endTime, session->m_private->endText);
        session->WriteRunTimeReport();
        delete session;
        state.session = nullptr;
    }
    api = nullptr;
}

Kit_ErrorStatus Kit_API::WriteLog(const char* text)
{
    // A null text counts as success even when no log is open.
    if (!text) return kitNoError;
    if (!m_private->sessionLog) return kitErrorOpenFiles;
    // One line per call: a text that ends its own line gets no second end.
    std::fputs(text, m_private->sessionLog);
    const std::size_t n = std::strlen(text);
    // The length is tested first because an empty text has no last character; it gives a blank
    // line.
    if (n == 0 || text[n - 1] != '\n') std::fputc('\n', m_private->sessionLog);
    return kitNoError;
}

Kit_ErrorStatus Kit_API::WriteRunTimeReport()
{
    const Kit_APIPrivate& d = *m_private;
    char line[64];
    WriteLog("");
    std::snprintf(line, sizeof line, "Start API     : %10s ", d.startText);
    WriteLog(line);
    std::snprintf(line, sizeof line, "End API       : %10s ", d.endText);
    WriteLog(line);
    // The duration text ends in its own newline, so WriteLog adds none.
    return WriteLog(kit_run_time_duration_line(double(d.endTime - d.startTime)).c_str());
}

Kit_ColorTable* Kit_API::GetColorTable()
{
    if (!m_private->colorTable) {
        m_private->colorTable = std::make_unique<Kit_ColorTable>();
        // A table made here has to be registered as well, as in the constructor, or the colour
        // services would not know it.
        kit_color_table_set_session_table(m_private->colorTable.get());
    }
    return m_private->colorTable.get();
}

Kit_ReadOptionsHolder& Kit_API::GetReadOptionsHolder()
{
    if (!m_private->options) {
        m_private->options = std::make_unique<Kit_ReadOptionsHolder>();
        m_private->options->Allocate();
    }
    return *m_private->options;
}

bool Kit_API::OptionsChanged() const
{
    // A missing options holder counts as changed; only a holder that reports its defaults gives
    // false.
    return !(m_private->options && m_private->options->IsDefault());
}

Kit_ErrorStatus Kit_API::GetSearchDirectories(Kit_tab<Kit_string>& directories,
                                              Kit_tab<uint8_t>& flags) const
{
    directories = m_private->searchDirectories;
    flags = m_private->searchDirectoryFlags;
    return kitNoError;
}

const Kit_string& Kit_API::GetWorkDirectory() const { return m_private->workDirectory; }

Kit_Reader* Kit_API::GetCurrentReader() const { return m_private->currentReader; }

Kit_Reader* Kit_API::GetReader(int slot) const
{
    // Valid slots run from 0 to kKitReaderSlots - 1, and a valid slot can still hold null.
    if (slot < 0 || slot >= kKitReaderSlots) return nullptr;
    return m_private->readers[slot];
}
