// The binding of the outside model-based-definition add-in: the library is
// looked for in the host's chooks/mbd folder and bound by name; it is used
// only on a host that is new enough and when it speaks interface version 2.
// Every caller tests a function's address before calling it: a function the
// library lacks stays null and its call is skipped.
#pragma once

#include <string>

#include "platform/mbd_addin/mbd_addin_api.h"

struct MbdAddinFunctionTable {
    void* module = nullptr;
    MbdGetVersionFn GetMbdVersion = nullptr;
    MbdGetVersionFn GetMbdMinorVersion = nullptr;
    MbdCreateFn CreateMbd = nullptr;
    MbdAddFn AddTarget = nullptr;
    MbdAddFn AddFrame = nullptr;
    MbdAddFn AddControlToFrame = nullptr;
    MbdInitCommonDataFn InitCommonData = nullptr;
    MbdInitMbdDataFn InitMbdData = nullptr;
    MbdInitDatumDataFn InitDatumData = nullptr;
    MbdInitDimensionDataFn InitDimensionData = nullptr;
    MbdInitControlDataFn InitControlData = nullptr;
    MbdInitTargetPtDataFn InitTargetPtData = nullptr;
    MbdSetCommonDataFn SetCommonData = nullptr;
    MbdSetMbdDataFn SetMbdData = nullptr;
    MbdSetDatumDataFn SetDatumData = nullptr;
    MbdSetDimensionDataFn SetDimensionData = nullptr;
    MbdSetFrameSymbolFn SetFrameSymbol = nullptr;
    MbdSetControlDataFn SetControlData = nullptr;
    MbdSetTargetPtDataFn SetTargetPtData = nullptr;
    MbdFinishFn FinishMbd = nullptr;
    MbdGetSymbolCharFn GetSymbolChar = nullptr;
    MbdClearDatabaseFn ClearDatabase = nullptr;
    MbdSetCreateTempFn SetCreateTempMbd = nullptr;
    MbdGetCreateTempFn GetCreateTempMbd = nullptr;

    // Clears the table and loads the library; the table stays empty when it
    // does not load. The version functions are bound always, the others only
    // when the library speaks interface version 2.
    void Create(const std::string& path);
    // Releases the library once and forgets every address; non-zero when a
    // loaded library was released.
    int FreeLibrary();
    // How many of the 24 addresses are bound.
    int BoundCount() const;
};

// Reasons the add-in is not used (mbd_CheckAddinVersion).
enum MbdAddinReason : int {
    kMbdUsable = 0,
    kMbdNotLoaded = 1,
    kMbdHostTooOld = 2,
    kMbdVersionTooOld = 3,  // below 2, or no version function
    kMbdVersionTooNew = 4,
};

// Where the add-in is looked for: the host's folder followed by
// "chooks/mbd/MBDImport.so", fixed on first use.
const std::string& mbd_GetDllPath();
// The reason code; a host too old answers without touching the library,
// otherwise a copy of the library is loaded for the test and released. With
// force_mbd_import on, every code but kMbdHostTooOld becomes kMbdUsable.
int mbd_CheckAddinVersion();
// Before an import: with load_mbd on, names the MBD level and, when no table
// is loaded and the add-in is usable, loads the process-wide table.
void mbd_Init();
// The reason code the last mbd_Init found (kMbdNotLoaded before any).
int mbd_InitReason();
// Why annotation sets are not imported, for the code.
const char* mbd_ReasonText(int code);
// After an import: releases the process-wide table when one is loaded.
void mbd_Unload();
// Whether a loaded table has the temporary-item switch; the loaded state is
// the same after the call as before it.
bool mbd_IsAvailable();
// Empties the add-in's database through a copy of the library of its own:
// the release's result (non-zero on success), or the reason code when the
// add-in is not usable.
int mbd_ClearAddinDatabase();
// The add-in's font character of a symbol code; 'o' without the function.
char mbd_GetSymbolChar(int code);

// The process-wide table, null when none is loaded (an empty table that
// mbd_Init loaded under force_mbd_import counts as loaded).
const MbdAddinFunctionTable* mbd_LoadedTable();

// The MBD debug flag: a copy of dbg_mbd taken at every annotation set.
bool mbd_DebugOn();
void mbd_SetDebug(bool on);

// Turns the add-in's temporary items off for the life of the object (one
// annotation set) and puts the add-in's own value back at its end.
class MbdTempItemsOff {
public:
    MbdTempItemsOff();
    ~MbdTempItemsOff();
    MbdTempItemsOff(const MbdTempItemsOff&) = delete;
    MbdTempItemsOff& operator=(const MbdTempItemsOff&) = delete;

private:
    int saved_ = 0;
};

// Forgets the table (releasing the library), the path and the debug flag.
void ResetMbdAddin();
