#pragma once
// Small file and text helpers of the run-time services.

#include <cstdint>
#include <cstdio>

class Kit_string;

// True when the path names an existing file or directory; backslashes count
// as separators.
bool kit_file_exists(const Kit_string& path);

// 0 when both texts are equal ignoring ASCII case, -1 otherwise (texts of
// different lengths differ); a null text equals only a null text.
int kit_str_equal_nocase(const char* a, const char* b);
// The same on the first n characters.
int kit_strn_equal_nocase(const char* a, const char* b, std::size_t n);

// The size of an open file, its position kept: 0, or -1 for a null file or
// one whose size cannot be told, such as a pipe (size 0 then).
int kit_file_size(FILE* file, int64_t* size);

// Closes the file when open and clears the handle.
void kit_close_file(FILE*& file);

// Releases the cached drawing context; this platform caches none.
void kit_release_dc();
