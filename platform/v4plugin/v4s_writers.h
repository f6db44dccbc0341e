// What the stand-in's writer families share: the model being written
// (wrinimd2 .. wrfremod) and the entities added to it.
#pragma once

#include <vector>

#include "platform/v4plugin/v4s_model.h"

namespace v4s {

// The model being written; null outside wrinimd2 .. wrfremod.
Model* written_model();
// Adds an entity to the model being written: into the master workspace
// (workspace 0 or the master's id) and the set opened last by wrset. Its
// id (greater than 0), or a value below zero when no model is being written
// or the workspace is another one.
int add_written_entity(int workspace, int type, int subtype, std::vector<double> block);
// An entity of the model being written; null when there is none of that id.
Entity* written_entity(int id);

// The block of a circle entity (type 20) from the record of wrcon3D.
std::vector<double> circle_block(const double* conic);

}  // namespace v4s
