// Process-wide state of the host tool library: the colour cache, the
// entity-id index, the group-name counter, the data folder, the named-stream
// cache and the kept main-window handle.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/host_app.h"
#include "platform/host/host_records.h"

// One chunk of a named byte stream, as the cache lists it.
struct McStreamChunk {
    uint8_t format = 0;
    bool valid = false;
    uint16_t header_size = 0;
    uint32_t length = 0;
    uint16_t index = 0;
    std::string name;
    db_list_ent_type* entity = nullptr;
};

struct McToolsState {
    std::map<std::array<int, 3>, unsigned char> colour_cache;
    std::vector<std::pair<int, db_list_ent_type*>> entity_index;
    int32_t group_counter = 1;
    std::string data_folder;  // empty until first asked
    char appPath[260] = {};
    char appDataPath[260] = {};
    // Chunks of each named stream by chunk index; only the indexes that an
    // entity supplies are present, so a hostile index costs nothing.
    std::map<std::string, std::map<uint16_t, McStreamChunk>> stream_cache;
    // The database revision the cache was built from; 0 before any build.
    uint64_t stream_cache_revision = 0;
    bool main_window_taken = false;
    // Characters of notes drawn as boxes (no stroke shape), for the import's log.
    int note_boxed_chars = 0;
    std::string write_failure;  // the last file the library could not write, and why
    HostWindow* main_window = nullptr;

    // User-interface calls of the library, bound by the plug-in's shell to
    // the message file and the user-interface service. Error box: caption
    // and text numbers of a section of the message file.
    std::function<void(const char* section, int caption, int text1, int text2)> error_box;

    void reset() { *this = McToolsState{}; }
};

McToolsState& mc_tools_state();
