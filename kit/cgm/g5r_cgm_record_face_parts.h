// The pieces of a record-road face read that are not the walk over its
// loops: the face's identity and graphic values, the points of an edge, the
// p-curves of fins (155) made from their edge's points, the clean-up of a
// p-curve read from the stream, and the second read of a surface whose
// frame offset may have taken the wrong side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/records/st_curve_records.h"
#include "kit/records/st_surface_records.h"

class g5r_CgmReader;
class g5r_CgmCoedgeItem;

// Colour (a colour-table id), layer, line type and thickness of the CGM
// object into the header; values the object does not give stay as they
// are. The object's colour is looked up only for the current reader's
// objects.
void g5r_cgm_read_graphic_props(g5r_CgmReader& reader, std::int32_t key, St_header& header);

// A face's identity: its key, or its Corresp number under the Corresp-names
// option when the Corresp data knows it; the name "F_<index>" under the
// face-naming option (index >= 0); its graphic values.
void g5r_cgm_set_face_header(g5r_CgmReader& reader, std::int32_t key, std::int32_t index,
                             St_header& header);

// The points of a coedge's edge into its item, when it has none yet: the
// object's point list, else the edge's 3D curve as read (curve3d, may be
// null) sampled. True when the item has points.
bool g5r_cgm_fill_edge_points(g5r_CgmReader& reader, g5r_CgmCoedgeItem& item,
                              const St_curve_entity* curve3d);

// The polyline (kind 101) of the item's points into curve (what it held is
// released); a copy goes to the item as its 3D curve. 0; 1 when the item
// has no point (its 3D curve is cleared).
int g5r_cgm_edge_points_to_polyline(St_curve_entity* curve, g5r_CgmCoedgeItem& item);

// The box of a fin (155) on a cone: four doubles (u min, u max, v min,
// v max) at the start of its data. False, box untouched, for a record too
// short (reported on the reader).
bool g5r_cgm_read_param_box(g5r_CgmReader& reader, std::int32_t key, double box[4]);

// A trimmed p-curve over a NURBS curve becomes the NURBS curve between its
// trims (kept trimmed when the cut fails or the trims run against the
// basis); the NURBS curve then loses end spans shorter than 0.00001.
void g5r_cgm_clean_pcurve(St_curve_entity* curve);

// The p-curve of a fin (155) made from its item's points on the face's
// surface (read with the CGM type surfaceType): the segment's curve to
// store (kind 126, or 100 for a line), its edge's key in the second header
// id; null when no p-curve results (why says so). The surface kinds taken
// are the plane (201) and trimmed surfaces (221).
St_curve_entity* g5r_cgm_pcurve_from_edge_points(const g5r_CgmCoedgeItem& item,
                                                 const St_surface_entity* surface,
                                                 std::int32_t surfaceType, std::string& why);

// The p-curve of a fin whose points a revolution (212) or NURBS basis
// mapped into mapped (its segments may be turned and shifted): a new
// curve, or null for none. Two pieces are joined into one NURBS curve (on
// a NURBS basis only when the map's self-intersect word is 0), except on a
// revolution where one of them is a sliver (two knots whose ends differ in
// magnitude by 0.1 or less): the other stands. On a revolution, a piece
// starting more than 0.01 before vStart (u and v run exchanged there) goes
// a turn on in u before the join.
St_curve_entity* g5r_cgm_join_mapped_pcurve(St_composite_curve* mapped, bool revolution,
                                            double vStart);

// Whether the start of the p-curve's image on the surface lies within 0.1
// (per coordinate) of the first or the last point; distance receives the
// shorter distance to them (1e300 when the image has no start).
bool g5r_cgm_pcurve_starts_at(const St_surface_entity* surface, const St_curve_entity* pcurve,
                              const double faceBox[4], std::int32_t surfaceType,
                              const std::vector<St_coords*>& points, double& distance);
