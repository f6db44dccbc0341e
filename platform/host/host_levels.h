// Host levels: names and visibility.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// Names a level (at most 255 characters are kept; an empty name removes it).
void set_levname(int32_t level, const char* name);
// Copies the level's name (empty when it has none) into a buffer of `size`.
void get_levname(int32_t level, char* buffer, int size = 259);
void set_level_visible(int32_t level, bool visible);
bool get_level_visible(int32_t level);

namespace rivu::host {
// Every level that has a name, by number.
std::map<int32_t, std::string> NamedLevels();
}  // namespace rivu::host
