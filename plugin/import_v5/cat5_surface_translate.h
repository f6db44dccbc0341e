// The surface of one V5 face into a host base surface of the matching kind,
// then the face into a host trimmed surface over it.
#pragma once

#include "kit/base/kit_smartptr.h"
#include "platform/host/host_records.h"

class Kit_Face;
class Kit_Info;
class Kit_NurbsSurface;
class Kit_RevolutionBase;
class Kit_Surface;

namespace mc {
class CDomain;
}

// The trimmed surface, or null (logged, error flag set). A result builder,
// when given, receives the context once the base surface exists.
db_list_ent_type* cat5_TranslateFace(const Kit_SmartPtr<Kit_Face>& face, mc::CDomain* result);
// The base surface into the builder's handle; failures are logged.
// faceBox: the face's parameter box (umin, umax, vmin, vmax), which bounds
// the NURBS form of a surface the host has no kind for; null when unknown.
void cat5_TranslateSurf(mc::CDomain& builder, const Kit_SmartPtr<Kit_Surface>& surface,
                        const double* faceBox = nullptr);
void cat5_TranslateSurfSOR(mc::CDomain& builder, Kit_RevolutionBase& surface, int class_id,
                           const Kit_SmartPtr<Kit_Info>& info);
void cat5_TranslateSurfBSR(mc::CDomain& builder, Kit_NurbsSurface& surface,
                           const Kit_SmartPtr<Kit_Info>& info);
void cat5_TranslateSurfAsNURBS(mc::CDomain& builder, const Kit_SmartPtr<Kit_Surface>& surface,
                               const double* faceBox = nullptr);
