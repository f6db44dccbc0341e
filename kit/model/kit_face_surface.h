#pragma once
// What a face asks of its surface beyond the entity interface (type, size,
// clone, transform): the trim box, a point, the stream record of any surface
// class, and the fix-up that puts a surface into its resolved form. The
// surface classes register these; without them a face carries its surface
// untouched, builds no corner points and refuses to stream a surface.

#include "kit/base/kit_entity.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

class Kit_Face;
class Kit_Stream;

// A parameter box: umin, umax, vmin, vmax.
struct Kit_UVBox {
    double umin = 1.0;
    double umax = 0.0;
    double vmin = 1.0;
    double vmax = 0.0;
};

struct Kit_SurfaceServices {
    // True when the surface holds a trim box of its own.
    bool (*isTrimmed)(Kit_Entity& surface) = nullptr;
    // The trim box, or the domain of an untrimmed surface.
    Kit_ErrorStatus (*getTrimUVBox)(Kit_Entity& surface, Kit_UVBox& box) = nullptr;
    Kit_ErrorStatus (*setTrimUVBox)(Kit_Entity& surface, const Kit_UVBox& box) = nullptr;
    Kit_ErrorStatus (*evaluatePoint)(Kit_Entity& surface, double u, double v,
                                     Kit_pnt& point) = nullptr;
    // Writes or reads a presence byte, the class id and the surface's record.
    Kit_ErrorStatus (*serializeAny)(Kit_Stream& stream,
                                    Kit_SmartPtr<Kit_Entity>& surface) = nullptr;
    // May replace the face's surface by an equivalent readable one.
    void (*resolveSurface)(Kit_Face& face) = nullptr;
};

void Kit_RegisterSurfaceServices(const Kit_SurfaceServices& services);
const Kit_SurfaceServices& Kit_GetSurfaceServices();

// A surface of any class behind its presence byte (see serializeAny).
// Reading replaces the surface; without the services only an absent surface
// is written or read, anything else fails the stream.
void Kit_SerializeSurfaceAny(Kit_Stream& stream, Kit_SmartPtr<Kit_Entity>& surface,
                             const char* field);
