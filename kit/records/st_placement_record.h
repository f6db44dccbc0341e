#pragma once
// The placement of the entity layer written into a transformation record.

#include "kit/base/kit_transfo.h"
#include "kit/records/st_base_records.h"

// Writes the three axes, the origin and the scale of the placement into the
// record; parts the record lacks are made first.
void Kit_transfo_to_placement_record(const Kit_transfo& placement, St_transformation* record);
