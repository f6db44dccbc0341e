// Host groups of the tool library.
#pragma once

#include <string>

#include "platform/host/host_records.h"

// Creates a group under the name, or "A.1", "A.2", ... when the name is
// taken, or "Group<n>" for an empty name. False when no name is free.
bool mc_GroupCreate(const std::string& name, long* number, long kind);
bool mc_GroupAddEnt(const std::string& name, db_list_ent_type* ent);
bool mc_GroupAddEnts(const std::string& name, int count, db_list_ent_type* const* ents);
