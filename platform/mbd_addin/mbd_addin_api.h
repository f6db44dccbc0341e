// The interface of the outside model-based-definition add-in: the records
// its functions fill and take, and the functions it exports by name. The
// plug-in binds the functions at run time; the stand-in of this folder
// implements them for tests.
//
// Texts are narrow, zero-terminated strings owned by the caller; they stay
// valid until the call they are handed to returns. A null text is a field
// the caller left at the add-in's default.
#pragma once

#include <cstdint>

// An item, target, frame or control of the add-in; 0 is none.
using MbdHandle = std::intptr_t;

// The interface version the plug-in speaks.
constexpr int kMbdInterfaceVersion = 2;

// A target point of an item: its attachment point and the host entity
// (and, for the first target, the host group) it stands for.
struct MbdTargetPtData {
    std::int32_t first;      // 1 for the item's first target
    double x, y, z;          // attachment point, host units (first target only)
    std::int32_t entity_id;  // persistent host id of the entity
    std::int32_t group_id;   // host group of the item's entities
};

// Placement and title of an item.
struct MbdCommonData {
    double x, y, z;    // text position, host units
    const char* text;  // datum label, target label or item name
};

// The free texts of an item.
struct MbdMbdData {
    const char* note;         // roughness second text or upper text
    const char* lines;        // note lines, "\r\n" between them
    const char* extra;        // not set by the plug-in
    const char* datum_label;  // a datum label of an item that is no datum
    const char* roughness;    // roughness first text
};

// A datum of an item (bound, not set by the plug-in).
struct MbdDatumData {
    const char* label;
};

// One dimension value of an item.
struct MbdDimensionData {
    std::int32_t used;  // 1: the entry holds a value
    const char* value;
    const char* upper;
    const char* lower;
    std::int32_t multiplier;  // "4x": 4; 0 when none
};

// One row of a tolerance frame.
struct MbdControlData {
    const char* text;       // value with its modifiers
    const char* datums[3];  // primary, secondary, tertiary datum
};

using MbdGetVersionFn = int (*)();
using MbdCreateFn = MbdHandle (*)(int kind);
using MbdAddFn = MbdHandle (*)(MbdHandle parent);
using MbdInitCommonDataFn = int (*)(MbdCommonData* record);
using MbdInitMbdDataFn = int (*)(MbdMbdData* record);
using MbdInitDatumDataFn = int (*)(MbdDatumData* record);
using MbdInitDimensionDataFn = int (*)(MbdDimensionData* record);
using MbdInitControlDataFn = int (*)(MbdControlData* record);
using MbdInitTargetPtDataFn = int (*)(MbdTargetPtData* record);
using MbdSetCommonDataFn = int (*)(MbdHandle item, const MbdCommonData* record);
using MbdSetMbdDataFn = int (*)(MbdHandle item, const MbdMbdData* record);
using MbdSetDatumDataFn = int (*)(MbdHandle item, const MbdDatumData* record);
using MbdSetDimensionDataFn = int (*)(MbdHandle item, const MbdDimensionData* record);
using MbdSetFrameSymbolFn = int (*)(MbdHandle frame, char symbol);
using MbdSetControlDataFn = int (*)(MbdHandle control, const MbdControlData* record);
using MbdSetTargetPtDataFn = int (*)(MbdHandle target, const MbdTargetPtData* record);
using MbdFinishFn = int (*)(MbdHandle item);
using MbdGetSymbolCharFn = char (*)(int code);
using MbdClearDatabaseFn = int (*)();
using MbdSetCreateTempFn = void (*)(int on);
using MbdGetCreateTempFn = int (*)();

// The exports, in the order the plug-in binds them.
inline constexpr const char* kMbdAddinExports[] = {
    "MBDGetMbdVersion",  "MBDGetMbdMinorVersion", "MBDCreateMbd",        "MBDAddTarget",
    "MBDAddFrame",       "MBDAddControlToFrame",  "MBDInitCommonData",   "MBDInitMbdData",
    "MBDInitDatumData",  "MBDInitDimensionData",  "MBDInitControlData",  "MBDInitTargetPtData",
    "MBDSetCommonData",  "MBDSetMbdData",         "MBDSetDatumData",     "MBDSetDimensionData",
    "MBDSetFrameSymbol", "MBDSetControlData",     "MBDSetTargetPtData",  "MBDFinishMbd",
    "MBDGetSymbolChar",  "MBDClearDatabase",      "MBDSetCreateTempMbd", "MBDGetCreateTempMbd",
};
