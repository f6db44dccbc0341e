/*
 * Holds what a session keeps between calls. The options and the colour table are freed with the
 * struct, while the readers and the log are raw pointers that its destruction does not release.
 */
#pragma once
// The session's private data, shared by the files that implement Kit_API.

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "kit/base/kit_color_table.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/model/kit_model_state.h"
#include "kit/model/kit_read_options.h"

class Kit_Reader;

constexpr int kTimeTextSize = 9;

struct Kit_APIPrivate {
    std::unique_ptr<Kit_ReadOptionsHolder> options;
    std::unique_ptr<Kit_ColorTable> colorTable;
    Kit_tab<Kit_string> searchDirectories;
    Kit_tab<uint8_t> searchDirectoryFlags;
    Kit_string workDirectory;
    int64_t startTime = 0;
    int64_t endTime = 0;
    char startText[kTimeTextSize] = {};
    char endText[kTimeTextSize] = {};
    // Borrowed from readers; null until a component is read or ended.
    Kit_Reader* currentReader = nullptr;
    FILE* sessionLog = nullptr;
    // Indexed by reader slot; a null entry means that slot has no reader.
    std::array<Kit_Reader*, kKitReaderSlots> readers{};
};
