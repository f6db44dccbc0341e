// Streaming of surfaces of any class: a presence byte, the class id, then
// the surface's own record read over a placeholder of that class.

#include <string>

#include "kit/base/kit_exception.h"
#include "kit/base/kit_stream.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_surface_placeholder.h"

namespace {

// Surfaces built on surfaces (offsets, transformed surfaces, fillet
// supports) nest their records: bytes from a file must not nest them
// without bound.
constexpr int kMaxSurfaceNesting = 64;
thread_local int surfaceNesting = 0;

struct NestingGuard {
    NestingGuard() { ++surfaceNesting; }
    ~NestingGuard() { --surfaceNesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

}  // namespace

Kit_ErrorStatus Kit_Surface::SerializeAny(Kit_Stream& stream, Kit_SmartPtr<Kit_Surface>& surface)
{
    std::uint8_t present = surface ? 1 : 0;
    stream.Serialize1(present);
    if (stream.Failed()) return stream.Status();
    if (present == 0) return kitNoError;
    std::int32_t classId = stream.IsWriting() ? surface->GetType() : 0;
    stream.Serialize4(classId);
    if (stream.Failed()) return stream.Status();
    if (stream.IsWriting()) return surface->Serialize(stream);

    NestingGuard guard;
    if (surfaceNesting > kMaxSurfaceNesting) {
        stream.FailCorrupt("surface nesting", std::to_string(surfaceNesting), "too deep");
        return stream.Status();
    }
    Kit_SmartPtr<Kit_Surface> placeholder = Kit_SurfacePlaceholder(classId);
    if (!placeholder) Kit_ThrowOutOfRange();
    const Kit_ErrorStatus status = placeholder->Serialize(stream);
    if (status != kitNoError) return status;
    surface = placeholder;
    return kitNoError;
}
