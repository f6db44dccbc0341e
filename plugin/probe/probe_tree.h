// `rivuduzod probe --tree`: each file opened through the kit's session as
// the plug-in opens it, and its document tree printed: one line per
// component and node, indented by depth, then one summary line per file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// 0 when every file was read, 1 otherwise.
int RunProbeTree(const std::vector<std::string>& files, std::FILE* out, std::FILE* err);
