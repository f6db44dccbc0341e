// STL meshes in the host database.
#pragma once

#include <string>

#include "platform/host/host_records.h"

// Loads a binary (or text) STL file as one mesh entity, its points moved by
// a 4 x 4 matrix (row major, translation in the last column), in the host's
// current colour and level. False (with `host_last_error`) when the file is
// missing, not STL or damaged.
bool StoreSTLFileAsSTLMesh(const char* path, const double matrix[16], db_list_ent_type** out);
