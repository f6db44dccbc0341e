#pragma once
// Neutral surfaces of each streamed class, read over by their Serialize.

#include "kit/base/kit_smartptr.h"
#include "kit/surfaces/kit_surface.h"

// Null for a class id that has no streamed form.
Kit_SmartPtr<Kit_Surface> Kit_SurfacePlaceholder(int classId);
