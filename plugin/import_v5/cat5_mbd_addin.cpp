/*
 * Opens an add-in library at run time, binds its functions by name and decides from the host
 * release and the interface version whether an import may use it. One process-wide state holds the
 * table, the path, the debug flag and the last reason; mbd_Init loads its table before an import
 * and mbd_Unload releases it afterwards. The version check and the database clearing open tables
 * of their own and release them before they return. Other code reaches the functions through
 * mbd_LoadedTable, which is null outside that span.
 */
#include "plugin/import_v5/cat5_mbd_addin.h"

#include <dlfcn.h>

#include "platform/host/host_levels.h"
#include "platform/host/host_state.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"

namespace {

struct MbdAddinState {
    MbdAddinFunctionTable table;
    bool loaded = false;
    std::string path;
    bool debug = false;
    int reason = kMbdNotLoaded;

    void reset()
    {
        // The release has to come first: the table has no destructor, so overwriting it would lose
        // the handle without a dlclose.
        table.FreeLibrary();
        *this = MbdAddinState();
    }
};

MbdAddinState& State()
{
    // Built on the first call, so no other static object can meet it before it is constructed.
    static MbdAddinState state;
    return state;
}

template <typename Fn>
void Bind(void* module, Fn& slot, const char* name)
{
    // dlsym gives null for a missing name, which leaves the slot null. The cast checks nothing:
    // the slot's type must match the library's function by agreement.
    slot = reinterpret_cast<Fn>(dlsym(module, name));
}

// The host releases the add-in does not run on.
bool HostTooOld()
{
    // 10.x and 11.9 are refused, 11.10 and 12.0 pass.
    const std::uint8_t major = host_state().current_version[2];
    const std::uint8_t minor = host_state().current_version[3];
    // Releases before 10 are older still: they are refused with the rest.
    return major <= 10 || (major == 11 && minor < 10);
}

}  // namespace

void MbdAddinFunctionTable::Create(const std::string& path)
{
    // Releasing first lets a table be created again without leaking its earlier handle, and leaves
    // all slots null for the early returns below.
    FreeLibrary();
    // Local binding: the add-in's names must not replace the host's own.
    module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW resolves the library's functions at once, so an unresolved one fails the load here
    // and not at some later call.
    if (module == nullptr) return;
    Bind(module, GetMbdVersion, "MBDGetMbdVersion");
    Bind(module, GetMbdMinorVersion, "MBDGetMbdMinorVersion");
    // On another version the module stays open with just the version functions bound, so the
    // caller can tell too old from too new. It still has to call FreeLibrary.
    if (GetMbdVersion == nullptr || GetMbdVersion() != kMbdInterfaceVersion) return;
    Bind(module, CreateMbd, "MBDCreateMbd");
    Bind(module, AddTarget, "MBDAddTarget");
    Bind(module, AddFrame, "MBDAddFrame");
    Bind(module, AddControlToFrame, "MBDAddControlToFrame");
    Bind(module, InitCommonData, "MBDInitCommonData");
    Bind(module, InitMbdData, "MBDInitMbdData");
    Bind(module, InitDatumData, "MBDInitDatumData");
    Bind(module, InitDimensionData, "MBDInitDimensionData");
    Bind(module, InitControlData, "MBDInitControlData");
    Bind(module, InitTargetPtData, "MBDInitTargetPtData");
    Bind(module, SetCommonData, "MBDSetCommonData");
    Bind(module, SetMbdData, "MBDSetMbdData");
    Bind(module, SetDatumData, "MBDSetDatumData");
    Bind(module, SetDimensionData, "MBDSetDimensionData");
    Bind(module, SetFrameSymbol, "MBDSetFrameSymbol");
    Bind(module, SetControlData, "MBDSetControlData");
    Bind(module, SetTargetPtData, "MBDSetTargetPtData");
    Bind(module, FinishMbd, "MBDFinishMbd");
    Bind(module, GetSymbolChar, "MBDGetSymbolChar");
    Bind(module, ClearDatabase, "MBDClearDatabase");
    Bind(module, SetCreateTempMbd, "MBDSetCreateTempMbd");
    Bind(module, GetCreateTempMbd, "MBDGetCreateTempMbd");
}

int MbdAddinFunctionTable::FreeLibrary()
{
    // Copied out because clearing the table also clears module. A second call finds null and
    // returns 0 without another dlclose.
    void* const loaded = module;
    // Addresses into a released library are never kept.
    *this = MbdAddinFunctionTable();
    if (loaded == nullptr) return 0;
    // dlclose reports success as 0; the result is turned round, so 1 means released.
    return dlclose(loaded) == 0 ? 1 : 0;
}

int MbdAddinFunctionTable::BoundCount() const
{
    // Kept by hand: a function pointer added to the table needs a line here as well as a Bind in
    // Create. A library of the wrong version counts 2 at most.
    const void* const slots[] = {
        reinterpret_cast<const void*>(GetMbdVersion),
        reinterpret_cast<const void*>(GetMbdMinorVersion),
        reinterpret_cast<const void*>(CreateMbd),
        reinterpret_cast<const void*>(AddTarget),
        reinterpret_cast<const void*>(AddFrame),
        reinterpret_cast<const void*>(AddControlToFrame),
        reinterpret_cast<const void*>(InitCommonData),
        reinterpret_cast<const void*>(InitMbdData),
        reinterpret_cast<const void*>(InitDatumData),
        reinterpret_cast<const void*>(InitDimensionData),
        reinterpret_cast<const void*>(InitControlData),
        reinterpret_cast<const void*>(InitTargetPtData),
        reinterpret_cast<const void*>(SetCommonData),
        reinterpret_cast<const void*>(SetMbdData),
        reinterpret_cast<const void*>(SetDatumData),
        reinterpret_cast<const void*>(SetDimensionData),
        reinterpret_cast<const void*>(SetFrameSymbol),
        reinterpret_cast<const void*>(SetControlData),
        reinterpret_cast<const void*>(SetTargetPtData),
        reinterpret_cast<const void*>(FinishMbd),
        reinterpret_cast<const void*>(GetSymbolChar),
        reinterpret_cast<const void*>(ClearDatabase),
        reinterpret_cast<const void*>(SetCreateTempMbd),
        reinterpret_cast<const void*>(GetCreateTempMbd),
    };
    int n = 0;
    for (const void* slot : slots) n += slot != nullptr ? 1 : 0;
    return n;
}

const std::string& mbd_GetDllPath()
{
    // The reference points into the process-wide state, so the text is built once and kept until
    // ResetMbdAddin empties it. No separator is added: the application path must end with one.
    std::string& path = State().path;
    if (path.empty()) path = std::string(mc_AppPath()) + "chooks/mbd/MBDImport.so";
    return path;
}

int mbd_CheckAddinVersion()
{
    if (HostTooOld()) return kMbdHostTooOld;
    MbdAddinFunctionTable table;
    table.Create(mbd_GetDllPath());
    int code = kMbdUsable;
    if (table.module == nullptr) {
        code = kMbdNotLoaded;
    } else if (table.GetMbdVersion == nullptr || table.GetMbdVersion() < kMbdInterfaceVersion) {
        code = kMbdVersionTooOld;
    } else if (table.GetMbdVersion() > kMbdInterfaceVersion) {
        code = kMbdVersionTooNew;
    }
    table.FreeLibrary();
    // Applied after the tests, so a forced kMbdUsable does not promise that the library opens or
    // that a function is bound. Callers still test each pointer.
    if (cat5_Settings().force_mbd_import != 0) code = kMbdUsable;
    return code;
}

void mbd_Init()
{
    const ReadV5Settings& settings = cat5_Settings();
    if (settings.load_mbd == 0) return;
    // Done before the loaded test, so the level is named even when the table is already there.
    set_levname(settings.mbd_level, "MBD Geometry");
    MbdAddinState& state = State();
    if (state.loaded) return;
    // Kept for mbd_InitReason. An early return above leaves the reason of the previous attempt in
    // place.
    state.reason = mbd_CheckAddinVersion();
    if (state.reason != kMbdUsable) return;
    state.table.Create(mbd_GetDllPath());
    state.loaded = true;
}

int mbd_InitReason() { return State().reason; }

const char* mbd_ReasonText(int code)
{
    switch (code) {
        case kMbdHostTooOld:
            return "the host is too old for the model-based-definition add-in";
        case kMbdVersionTooOld:
            return "the model-based-definition add-in is older than interface version 2";
        case kMbdVersionTooNew:
            return "the model-based-definition add-in is newer than interface version 2";
        default:
            break;
    }
    // Reached for kMbdNotLoaded, and also for kMbdUsable or an unknown code.
    return "the model-based-definition add-in is not loaded";
}

void mbd_Unload()
{
    MbdAddinState& state = State();
    if (!state.loaded) return;
    // The path, the reason and the debug flag outlive the unload; ResetMbdAddin drops those too.
    state.table.FreeLibrary();
    state.loaded = false;
}

bool mbd_IsAvailable()
{
    // Remembered so that only a table loaded by this call is unloaded again; otherwise a query
    // during an import would take the import's table away.
    const bool was_loaded = State().loaded;
    if (!was_loaded) mbd_Init();
    const bool available = State().loaded && State().table.SetCreateTempMbd != nullptr;
    if (!was_loaded) mbd_Unload();
    return available;
}

int mbd_ClearAddinDatabase()
{
    const int code = mbd_CheckAddinVersion();
    if (code != kMbdUsable) return code;
    MbdAddinFunctionTable table;
    table.Create(mbd_GetDllPath());
    if (table.ClearDatabase != nullptr) table.ClearDatabase();
    return table.FreeLibrary();
}

char mbd_GetSymbolChar(int code)
{
    // Looks at the process-wide table only, so outside an import the answer is 'o' for every code.
    const MbdAddinFunctionTable* table = mbd_LoadedTable();
    if (table == nullptr || table->GetSymbolChar == nullptr) return 'o';
    return table->GetSymbolChar(code);
}

const MbdAddinFunctionTable* mbd_LoadedTable() { return State().loaded ? &State().table : nullptr; }

bool mbd_DebugOn() { return State().debug; }

void mbd_SetDebug(bool on) { State().debug = on; }

MbdTempItemsOff::MbdTempItemsOff()
{
    const MbdAddinFunctionTable* table = mbd_LoadedTable();
    if (table == nullptr) return;
    // Read before the switch is changed, or the value to restore would be lost. Without the getter
    // saved_ stays 0.
    if (table->GetCreateTempMbd != nullptr) saved_ = table->GetCreateTempMbd();
    if (table->SetCreateTempMbd != nullptr) table->SetCreateTempMbd(0);
}

MbdTempItemsOff::~MbdTempItemsOff()
{
    // Asked for again rather than kept from the constructor: the table may have been unloaded
    // meanwhile, and then there is nothing to restore.
    const MbdAddinFunctionTable* table = mbd_LoadedTable();
    if (table != nullptr && table->SetCreateTempMbd != nullptr) table->SetCreateTempMbd(saved_);
}

void ResetMbdAddin() { State().reset(); }
