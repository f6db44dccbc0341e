#pragma once
// Kit_API: the kit's process-wide reading session. A caller starts it once
// per import, opens one document, reads and ends each component it walks,
// ends the document and then ends the session.

#include <cstdint>
#include <string>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"

class Kit_ColorTable;
class Kit_Component;
class Kit_MainDoc;
class Kit_Node;
class Kit_ReadOptionsHolder;
class Kit_Reader;
struct Kit_APIPrivate;

// Statuses that have no name in the status table.
constexpr Kit_ErrorStatus kitErrorNoReader = static_cast<Kit_ErrorStatus>(-29);
constexpr Kit_ErrorStatus kitErrorNoFormat = static_cast<Kit_ErrorStatus>(-30);

class Kit_API {
public:
    virtual ~Kit_API();
    Kit_API(const Kit_API&) = delete;
    Kit_API& operator=(const Kit_API&) = delete;

    // The session; an existing one is returned as it is (status untouched).
    // Null when the work directory is not writable, status then set.
    static Kit_API* StartAPI(const Kit_string& workDirectory, Kit_ErrorStatus& status);
    static Kit_API* GetInstance();
    static bool IsStarted();
    // Ends the process-wide session and clears the caller's pointer.
    static void EndAPI(Kit_API*& api);
    // Stores the work directory of the started session after proving that a
    // file can be created there; -26 without a session, -2 when not writable.
    static Kit_ErrorStatus SetWorkDirectory(const Kit_string& directory);

    Kit_ErrorStatus OpenDocument(const Kit_string& path, Kit_SmartPtr<Kit_MainDoc>& document);
    Kit_ErrorStatus ReadComponent(const Kit_SmartPtr<Kit_Component>& component,
                                  Kit_SmartPtr<Kit_Node>& root);
    Kit_ErrorStatus EndComponent(Kit_SmartPtr<Kit_Component>& component);
    Kit_ErrorStatus EndDocument(Kit_SmartPtr<Kit_MainDoc>& document);
    // Hands a further file to the reader of its family.
    Kit_ErrorStatus DispatchToReader(const Kit_string& path, Kit_SmartPtr<Kit_MainDoc>& document,
                                     Kit_SmartPtr<Kit_Component>& root);

    // The text literally and a newline; -2 while the session log is closed.
    Kit_ErrorStatus WriteLog(const char* text);
    Kit_ErrorStatus WriteRunTimeReport();

    Kit_ColorTable* GetColorTable();
    Kit_ReadOptionsHolder& GetReadOptionsHolder();
    bool OptionsChanged() const;
    Kit_ErrorStatus GetSearchDirectories(Kit_tab<Kit_string>& directories,
                                         Kit_tab<uint8_t>& flags) const;

    const Kit_string& GetWorkDirectory() const;
    // The reader of the component last read or ended, or null.
    Kit_Reader* GetCurrentReader() const;
    // The reader in a table slot, or null.
    Kit_Reader* GetReader(int slot) const;

private:
    Kit_API();
    Kit_ErrorStatus Init(const Kit_string& workDirectory);

    Kit_APIPrivate* m_private;
};

// The duration line of the run-time report for a session of that many seconds.
std::string kit_run_time_duration_line(double seconds);
