/*
 * Keeps level names and visibility in one map of the host's state. Writing to a level creates its
 * entry; reading an unknown level does not, and answers with an empty name and visible.
 */
#include "platform/host/host_levels.h"

#include <cstdio>
#include <string>

#include "platform/host/host_internals.h"
#include "platform/host/host_state.h"

namespace {

constexpr size_t kMaxLevelName = 255;

}  // namespace

void set_levname(int32_t level, const char* name)
{
    auto& levels = host_state().in().levels;
    std::string text = name ? name : "";
    // Counts bytes, so a multi-byte character at the limit can be cut.
    if (text.size() > kMaxLevelName) text.resize(kMaxLevelName);
    levels[level].name = text;
}

void get_levname(int32_t level, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0) return;
    const auto& levels = host_state().in().levels;
    auto it = levels.find(level);
    // Cuts a long name to size - 1 bytes and always ends it with a zero.
    std::snprintf(buffer, static_cast<size_t>(size), "%s", it == levels.end() ? "" : it->second.name.c_str());
}

void set_level_visible(int32_t level, bool visible)
{
    host_state().in().levels[level].visible = visible;
}

bool get_level_visible(int32_t level)
{
    const auto& levels = host_state().in().levels;
    auto it = levels.find(level);
    return it == levels.end() || it->second.visible;
}

std::map<int32_t, std::string> rivu::host::NamedLevels()
{
    std::map<int32_t, std::string> named;
    // An emptied name leaves its entry, which still holds the visibility, so it is skipped here.
    for (const auto& [level, info] : host_state().in().levels)
        if (!info.name.empty()) named.emplace(level, info.name);
    return named;
}
