#pragma once
// The geometry kernel module's entry table. The kernel's own code lives in a
// module (kit/occt_kernel) that the kit loads on the first call that needs
// it, so that a program that never asks the kernel anything never loads it.
// Only plain data and opaque kernel objects cross: the kit never sees a
// kernel type, the module never sees a kit object.

#include "kit/occt/kit_iw_data.h"

extern "C" {

// A kernel object the module made (a curve, a parameter-space curve or a
// surface); each one returned is the caller's to release.
struct Kit_IwObject;

// Where the module's words go, as it says them: a refusal, or (quiet) one
// that is only kept, since a try that others follow made it.
using Kit_IwReport = void (*)(const char* text, int quiet);

// Gives the next piece of a join (a new object, or null when it does not
// convert, which has said why).
using Kit_IwPieceSource = Kit_IwObject* (*)(void* context, int index);

// Offered each curve a projection gives, until one is taken (1); the curve
// stays the module's.
using Kit_IwTake = int (*)(void* context, Kit_IwObject* curve);

struct Kit_IwKernelTable {
    int version;  // kKitIwKernelVersion of the module's build
    void (*attach)(Kit_IwReport report);
    void (*retain)(Kit_IwObject* object);
    void (*release)(Kit_IwObject* object);

    // Plain data to kernel objects and back (refusals said).
    Kit_IwObject* (*make_curve)(const Kit_IwCurveData* data);
    Kit_IwObject* (*make_surface)(const Kit_IwSurfaceData* data);
    int (*read_curve)(Kit_IwObject* curve, Kit_IwCurveData* out);
    int (*read_surface)(Kit_IwObject* surface, Kit_IwSurfaceData* out);
    Kit_IwObject* (*make_circle)(const double origin[3], const double xAxis[3],
                                 const double yAxis[3], double radius);
    // The basis moved by the distance along its normal; what names it in a
    // refusal.
    Kit_IwObject* (*make_offset_surface)(Kit_IwObject* basis, double distance, const char* what);
    Kit_IwObject* (*make_extrusion)(Kit_IwObject* curve, const double direction[3]);
    Kit_IwObject* (*curve_to_pcurve)(Kit_IwObject* curve);

    // Operations.
    Kit_IwObject* (*map_pcurve)(Kit_IwObject* surface, Kit_IwObject* pcurve, double tolerance,
                                double* achieved);
    Kit_IwObject* (*map_pcurve_on_offset)(Kit_IwObject* basis, double distance,
                                          Kit_IwObject* pcurve);
    int (*normal_at)(Kit_IwObject* surface, double u, double v, double normal[3]);
    Kit_IwObject* (*offset_curve)(Kit_IwObject* curve, double distance, const double direction[3]);
    int (*segment_curve)(Kit_IwObject* curve, double a, double b);
    int (*segment_surface)(Kit_IwObject* surface, double u0, double u1, double v0, double v1);
    Kit_IwObject* (*join_curves)(int count, Kit_IwPieceSource piece, void* context);
    // The (u, v) curves of the curve on the surface, as 3D curves in the
    // plane z = 0, offered until one is taken: 0, or 1 (said) for none.
    int (*project_curve)(Kit_IwObject* curve, Kit_IwObject* surface, Kit_IwTake take,
                         void* context);
};

// The module's one export.
const Kit_IwKernelTable* rivu_kit_kernel_table(void);
}

// Changes to the table or to the data above change this number.
constexpr int kKitIwKernelVersion = 1;
