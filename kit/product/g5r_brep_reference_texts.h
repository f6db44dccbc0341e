// Reference texts to B-rep cells. Connectors and node connectors name a
// face, edge, vertex, axis or solid of a part by a text: a document number,
// a blank, a cell token, a one-letter code and the rest, separated by dots
// ("12 Face2.S.0.(E,1A,Pad)."), or a bare letter-encoded feature name. The
// resolution answers the CGM object keys of the current part the text names
// and sets the connector's kind code on the way; faces and other located
// elements go through the part's Corresp naming data, vertices and edges are
// found from the faces around them through the CGM topology.
//
// Texts come from files: parsing is bounded by the text, each walk by the
// object table, and a text that cannot be resolved names nothing (nothing
// is reported).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/base/kit_string.h"
#include "kit/product/g5r_brep_name_tree.h"

// Kind codes of a reference (the connector's type word). 0, 3 and 12 are
// not typed yet; the letter rules replace only those.
inline constexpr std::int32_t g5r_kRefFace = 4;
inline constexpr std::int32_t g5r_kRefEdge = 5;
inline constexpr std::int32_t g5r_kRefVertex = 6;
inline constexpr std::int32_t g5r_kRefAxis = 7;
inline constexpr std::int32_t g5r_kRefCellPoint = 8;
inline constexpr std::int32_t g5r_kRefWire = 9;
bool g5r_ref_kind_is_untyped(std::int32_t kind);

// Longer texts name nothing: a real reference is a few hundred characters.
inline constexpr std::size_t g5r_kReferenceTextMaxLength = 1u << 16;
// Face groups read from one text at most; a vertex or edge needs a handful.
inline constexpr std::size_t g5r_kReferenceMaxFaceGroups = 256;

// The cells the text names, kind updated (see the header comment); an empty
// list for an empty, malformed, over-long or unresolvable text.
g5r_IdList g5r_resolve_reference_name(const Kit_string& text, std::int32_t& kind);
g5r_IdList g5r_resolve_reference_name(const std::u16string& text, std::int32_t& kind);

// A bare feature name: the cell (or the object where a one-child descent
// stops) of the first geometry object of the feature whose spec id the
// name's letters encode.
g5r_IdList g5r_resolve_feature_name(const std::u16string& name);

// The text after a reference's letter is a sequence of face groups: four
// dot-ended tokens, then a face location and its dot, until "0." or the end.
// n: the document's default spec id for the locations.
std::vector<g5r_IdList> g5r_resolve_face_groups(std::int32_t n, const std::u16string& text);
// The union of the faces of all groups.
g5r_IdList g5r_resolve_vertex_faces(std::int32_t n, const std::u16string& text);
// The vertices shared by the edges the named faces share pairwise.
g5r_IdList g5r_resolve_vertex_reference(std::int32_t n, const std::u16string& text);
// The edges every group's faces have in common.
g5r_IdList g5r_resolve_edge_reference(std::int32_t n, const std::u16string& text);
// The ids that share a parent object with a cell the groups name, narrowed
// to those that touch a named cell (g5r_cgm_cells_touch) when any does.
g5r_IdList g5r_resolve_neighbour_groups(std::int32_t n, const g5r_IdList& ids,
                                        const std::vector<std::u16string>& groups);

// CGM topology of the current part (nothing without an object table): an
// edge's vertices, a face's edges (through its boundary loop); the objects
// that list an object among their children, in table order; the object a
// walk down single children reaches (a cell stops it); vertex cells as
// their points, kind 6 when one is found (a list with any other id is
// given back unchanged).
g5r_IdList g5r_cgm_sub_cells(std::int32_t cell);
g5r_IdList g5r_cgm_parents_of(std::int32_t object);
g5r_IdList g5r_cgm_descend_to_cell(std::int32_t object);
g5r_IdList g5r_cells_vertices_to_points(const g5r_IdList& ids, std::int32_t& kind);
// The cells one level down a cell's boundary: a face's edges in every one
// of its loops (outer and inner), an edge's vertices; nothing else.
g5r_IdList g5r_cgm_boundary_cells(std::int32_t cell);
// Whether two cells touch: one bounds the other, or both share a boundary
// cell (two faces an edge, two edges a vertex).
bool g5r_cgm_cells_touch(std::int32_t a, std::int32_t b);

// Letter-encoded names: every byte two capital letters, 16 x (first - 'A')
// + (second - 'A'). A generic name holds "EFGCHCFA" and records led by
// "EF", each an element id and its text; the decoded form is the
// parenthesised location "(E,1A,Pad)". Empty for a name without the marker.
std::u16string g5r_parse_brep_name(const std::u16string& name);
// Each dot-ended piece decoded, or kept as it is when it holds no name.
std::u16string g5r_parse_brep_name_path(const std::u16string& text);
// The hexadecimal text of the 32-bit little-endian value of the first
// eight letters, without leading zeros ("0" for zero).
std::u16string g5r_brep_letters_to_hex(const std::u16string& letters);
// The character before a name's trailing digits ("F12" gives 'F'), the
// first of an all-digit name, '0' for an empty one.
char16_t g5r_name_kind_letter(const std::u16string& text);
