#pragma once
// The listing of the routable runs a component's read modelled: each run
// with its display, whether it closes, its section and its segments (the
// nodes they join, where those lie and the bend radius at each), and the
// parts its ends are attached to.

#include <cstdio>

// Prints the runs of the component being read; nothing without any. Called
// before the component ends, which releases them.
void PrintRoutingRuns(int depth, std::FILE* out);
