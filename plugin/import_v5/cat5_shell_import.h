// A body of a V5 part into host entities: each shell to trimmed surfaces
// (optionally stitched into a host solid) and/or curves along its edges,
// wireframe faces to host curves and points, infinite planes to host
// planes; everything recorded and counted for the part's summary.
#pragma once

#include <string>
#include <vector>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_tab.h"
// Complete for the empty list of voids a shell's import defaults to.
#include "kit/model/kit_shell.h"
#include "platform/host/host_records.h"
#include "plugin/import_v5/cat5_face_reference.h"

class Kit_Body;
class Kit_Entity;
class Kit_Node;
struct St_curve_bounded_surface;

void cat5_ImportBodies(const Kit_SmartPtr<Kit_Node>& node, const std::string& body_name);
void cat5_ImportBody(const Kit_SmartPtr<Kit_Body>& body, int& errors, const std::string& name);
// The voids, inner shells of the shell's volume, go with it into its solid,
// and otherwise where its faces and edges go.
void cat5_ImportShell(const Kit_SmartPtr<Kit_Shell>& shell, const std::string& name,
                      const std::vector<Kit_SmartPtr<Kit_Shell>>& voids = {});
// 0 solid, 1 solid with faults, 2 failed, 3 non-manifold.
void cat5_TranslateShell(const Kit_SmartPtr<Kit_Shell>& shell, int& result, const std::string& name,
                         const std::vector<Kit_SmartPtr<Kit_Shell>>& voids = {});
void cat5_ImportShellFaces(const Kit_SmartPtr<Kit_Shell>& shell, const std::string& name,
                           bool stitch);
void cat5_ImportShellEdges(const Kit_SmartPtr<Kit_Shell>& shell);
void cat5_ImportWireSet(const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities, bool placed);
bool cat5_IsInfinitePlaneBody(const Kit_SmartPtr<Kit_Body>& body);
void cat5_ImportPlaneBody(const Kit_SmartPtr<Kit_Body>& body);
void cat5_GetShellAttributes(const Kit_SmartPtr<Kit_Shell>& shell, unsigned char* colour,
                             int* level, bool* hidden);
unsigned char cat5_DominantFaceColor(const Kit_SmartPtr<Kit_Shell>& shell);
void cat5_SetFaceOrientation(db_list_ent_type* handle, std::uint8_t orientation, int surface_type);
int cat5_ShellId(const Kit_SmartPtr<Kit_Shell>& shell);

// The face reference of a face record whose surface is a surface of
// revolution about a line profile that does not meet the axis (a cylinder
// in record form); false, the record untouched, for any other face.
bool cat5_FillFaceReference(Cat5FaceReference& record, const St_curve_bounded_surface* face);
// Enters the reference of a host surface into the part's tables; the
// stored entry (an equal earlier one when there is one).
Cat5FaceReference& cat5_AddFaceReference(db_list_ent_type* surface,
                                         const Cat5FaceReference& record);
// The reference of a host surface, null when it has none.
Cat5FaceReference* cat5_FindFaceReference(const db_list_ent_type* surface);
// The host circle of the reference (foot point, axis, radius), made on the
// first request and kept; null when the host refuses it.
db_list_ent_type* cat5_FaceReferenceCircle(Cat5FaceReference& record, unsigned char colour,
                                           int level, bool hidden);
void cat5_FaceReferenceCentre(const Cat5FaceReference& record, double centre[3]);
