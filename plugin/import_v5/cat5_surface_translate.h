// The surface of one V5 face into a host base surface of the matching kind,
// then the face into a host trimmed surface over it. The kit's faces come
// here; face records have forms of their own (cat5_record_surfaces.h) that
// share the storing below.
#pragma once

#include <array>
#include <vector>

#include "kit/base/kit_smartptr.h"
#include "platform/host/host_records.h"
#include "plugin/import_v5/cat5_curve_translate.h"

class Kit_Curve;
class Kit_Face;
class Kit_Info;
class Kit_LinearExtrusionSurface;
class Kit_NurbsSurface;
class Kit_RevolutionBase;
class Kit_Surface;

namespace mc {
class CDomain;
}

// A NURBS surface in document units: knots with every multiplicity written
// out, poles (w, x, y, z) v outer and u inner; a surface that is not
// rational is stored with (x, y, z) only, its weights left out.
struct Cat5NurbsSurfaceData {
    bool rational = true;
    int u_degree = 0;
    int v_degree = 0;
    int u_count = 0;
    int v_count = 0;
    std::vector<double> u_knots;
    std::vector<double> v_knots;
    std::vector<std::array<double, 4>> poles;
};

// The host NURBS base surface into the builder's handle; its domain,
// unless set, runs from the first to the last knot. caller heads the
// messages.
void cat5_StoreNurbsSurface(mc::CDomain& builder, const Cat5NurbsSurfaceData& nurbs,
                            const Cat5EntAttributes& attributes,
                            const char* caller = "cat5_TranslateSurfBSR");
// The trimmed surface over the builder's base once its loops are sampled;
// the base goes when trimming failed or the host refused. id_text follows
// the messages (empty, or the face's identifier).
db_list_ent_type* cat5_StoreTrimmedSurface(mc::CDomain& builder, bool reversed,
                                           const Cat5EntAttributes& attributes,
                                           const char* id_text);
void cat5_DeleteEntity(db_list_ent_type* handle);
// A zeroed surface record of the kind over the domain, flagged as every
// surface the import makes.
surf_type cat5_NewSurface(uint8_t kind, double u0, double u1, double v0, double v1);

// The trimmed surface, or null (logged, error flag set). A result builder,
// when given, receives the context once the base surface exists.
db_list_ent_type* cat5_TranslateFace(const Kit_SmartPtr<Kit_Face>& face, mc::CDomain* result);
// The base surface into the builder's handle; failures are logged. The
// quadrics become host surfaces of revolution, NURBS surfaces host NURBS
// surfaces, and every other surface its NURBS form. faceBox: the face's
// parameter box (umin, umax, vmin, vmax), which bounds the NURBS form of an
// unbounded surface; null when unknown.
void cat5_TranslateSurf(mc::CDomain& builder, const Kit_SmartPtr<Kit_Surface>& surface,
                        const double* faceBox = nullptr);
void cat5_TranslateSurfSOR(mc::CDomain& builder, Kit_RevolutionBase& surface, int class_id,
                           const Kit_SmartPtr<Kit_Info>& info);
void cat5_TranslateSurfBSR(mc::CDomain& builder, Kit_NurbsSurface& surface,
                           const Kit_SmartPtr<Kit_Info>& info);
// The swept curve as a host curve moved along the extrusion vector; u over
// the curve's domain, v as the kit surface's (an untrimmed one takes the
// face's box, else [0, 1]). Only for profiles whose host curve keeps their
// parameters (NURBS curves, bounded lines, circles); the others take the
// surface's NURBS form.
void cat5_TranslateSurfExtrusion(mc::CDomain& builder, Kit_LinearExtrusionSurface& surface,
                                 const Kit_SmartPtr<Kit_Info>& info,
                                 const double* faceBox = nullptr);
// A line or a circle stands in the host on [0, 1]: the parameters of a
// face over it then run over the curve's domain scaled to that range.
bool cat5_HostCurveOnUnitRange(const Kit_SmartPtr<Kit_Curve>& curve);

// True when the host curve of the profile runs over the kit curve's
// parameters (a NURBS curve) or over them scaled to [0, 1] (a bounded line,
// a circle): the face's parameters then hold on a host extrusion of it.
bool cat5_HostKeepsProfileParameters(const Kit_SmartPtr<Kit_Curve>& profile);
// The host offset surface at the distance from the base surface the
// builder holds (which it then owns); its handle into the builder's.
void cat5_StoreOffsetSurface(mc::CDomain& builder, double distance,
                             const Cat5EntAttributes& attributes);
void cat5_TranslateSurfAsNURBS(mc::CDomain& builder, const Kit_SmartPtr<Kit_Surface>& surface,
                               const double* faceBox = nullptr);
