// Where the tests find the project's files and the build's outputs. Kept
// out of the compile flags so that every other object compiles the same in
// any clone of the project (and ccache can share it).
#pragma once

#include <string>

// The project's root folder, and the build folder the tests were built in.
const std::string& rivu_source_dir();
const std::string& rivu_binary_dir();
