// Between host records and the geometry kernel: host surfaces as faces,
// faces sewn into bodies, bodies stored as solid entities, and the faces of
// a body as host surfaces.
#pragma once

#include <Standard_Failure.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/host_records.h"

namespace rivu::host {

// A face of the kernel for a host surface entity (its trim loops, or its
// parameter rectangle when untrimmed). False with the reason on failure.
bool SurfaceToFace(const ent& surface, double tol, TopoDS_Face* face, std::string* why);

struct Body {
    TopoDS_Shape shape;
    uint8_t flags = 0;  // SOLID_FLAG_*
};

// Sews faces within `tol`; closed shells become solids when `make_solids`,
// every other shell or lone face a sheet body.
std::vector<Body> SewBodies(const std::vector<TopoDS_Shape>& faces, double tol, bool make_solids);

// Turns a closed shell into a solid whose faces point outwards.
TopoDS_Shape ShellToSolid(const TopoDS_Shape& shell);
bool IsClosedShape(const TopoDS_Shape& shape);

// "<exception type>: <its message>" of a kernel failure.
std::string KernelFailureText(const Standard_Failure& failure);

// Stores a body as a solid entity; null when it is empty, the kernel refuses
// its volume or the database refuses the entity, `why` then saying which.
db_list_ent_type* StoreBody(const Body& body, uint8_t color, int32_t level,
                            std::string* why = nullptr);

// Adds the faces of a body as trimmed surfaces; returns how many.
int StoreFacesAsSurfaces(const TopoDS_Shape& body, uint8_t color, int32_t level);

}  // namespace rivu::host
