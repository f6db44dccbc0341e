// Kernel curves and surfaces for the geometry records of the solid import.
#pragma once

#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>

#include <cstdint>

#include "platform/host/host_solids.h"

namespace rivu::host {

// Error codes of the solid import (the host's table of import errors).
enum : int32_t {
    kSldErrMemory = 0,
    kSldErrTopology = 1,
    kSldErrPoint = 2,
    kSldErrBcurve = 3,
    kSldErrCircle = 4,
    kSldErrEllipse = 5,
    kSldErrLine = 7,
    kSldErrBsurf = 9,
    kSldErrCone = 10,
    kSldErrCyl = 11,
    kSldErrPlane = 14,
    kSldErrSphere = 15,
    kSldErrTorus = 18,
    kSldErrUnknown = 19,
    kSldErrVertices = 20,
    kSldErrEdges = 21,
    kSldErrFaces = 22,
    kSldErrRepairEdges = 23,
    kSldErrRepairFaces = 24,
};

// Thrown by the import's steps: the error code and the record concerned.
struct SldFailure {
    int32_t code;
    int index;
};

// Largest B-spline degree and pole count a record may ask for.
constexpr int kSldMaxDegree = 25;
constexpr int64_t kSldMaxPoles = 1 << 20;

// The point of a POINT record; throws SldFailure (point error) when the
// record is no point or not finite.
gp_Pnt SldPoint(const sld_geom_struct& g, int index);
// The curve of an edge record (LINE, CIRCLE, ELLIPSE, BCURVE); throws
// SldFailure with the record type's error code.
Handle(Geom_Curve) SldCurve(const sld_geom_struct& g, int index);
// The surface of a face record and whether the face's normal is the
// surface's (`sense`); throws SldFailure likewise.
Handle(Geom_Surface) SldSurface(const sld_geom_struct& g, int index, bool* sense);

}  // namespace rivu::host
