// Host levels: names and visibility.
#pragma once

#include <cstdint>

// Names a level (at most 255 characters are kept; an empty name removes it).
void set_levname(int32_t level, const char* name);
// Copies the level's name (empty when it has none) into a buffer of `size`.
void get_levname(int32_t level, char* buffer, int size = 259);
void set_level_visible(int32_t level, bool visible);
bool get_level_visible(int32_t level);
