// Host documents built with the host's own database functions, for the
// host tests and the seeds of the host fuzz targets. No assertions here:
// each builder says whether the host stored everything, and why not.
#pragma once

#include <string>

// Stores one entity of every kind the host knows (points, curves, notes,
// leaders, data blocks, every surface kind, a mesh), named levels, a named
// view and a group, into the current host database. folder: where the
// mesh's STL file is written. False, with why, when the host refused a part.
bool FillEveryEntityKind(const std::string& folder, std::string* why);

// The number of documents FillHostDocument knows.
inline constexpr int kHostSeedDocuments = 2;

// Replaces the host database by document `which` (0: empty; 1: every
// entity kind).
bool FillHostDocument(int which, const std::string& folder, std::string* why);
