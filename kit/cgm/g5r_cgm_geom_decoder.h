// The direct road: one CGM object of a part's geometry stream becomes a
// Kit_Body (lumps, volumes, shells, faces, loops, coedges, edges, vertices,
// surfaces, p-curves and 3D curves). Every object's bytes are read with the
// layout readers of g5r_cgm_layouts.h. A face, loop or edge that cannot be
// built is reported with its key and reason and the walk goes on: one bad
// face never loses the rest of the body.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

// The status of a face whose surface does not read: it stays in its shell,
// marked, where any other failing face is left out.
inline constexpr int g5r_kCgmFaceWithoutSurface = 215;

class g5r_CgmCoedgeItem;
class g5r_CgmReader;
class g5r_CgmRecordCursor;
struct g5r_CgmObject;
struct g5r_CgmPointOnSurface;
class Kit_Ellipse;
class Kit_Body;
class Kit_Curve;
class Kit_Point;
class Kit_Surface;
class Kit_Face;
class Kit_Loop;
class Kit_Shell;
class Kit_Edge;
class Kit_Coedge;
class Kit_Vertex;
class Kit_Lump;
class Kit_Volume;
class Kit_Entity;
class Kit_Info;
class Kit_string;

// What went wrong with one object of the conversion.
enum class g5r_CgmFailure {
    missingObject,    // a key the object table does not hold, or a cycle
    unreadable,       // the record ended before its layout did
    unsupportedType,  // no conversion for this CGM type (yet)
    refusedGeometry,  // the values read make no valid kit entity
    noPCurve,         // a fin gave no parameter-space curve
    noEdgeCurve,      // no 3D curve could be made for an edge
    noVertexPoint,    // a vertex whose position is unknown
};
const char* g5r_cgm_failure_name(g5r_CgmFailure kind);

struct g5r_CgmDiagnostic {
    std::int32_t key = 0;  // the object the failure is about
    std::int32_t type = -1;
    g5r_CgmFailure kind = g5r_CgmFailure::unreadable;
    std::string reason;
};

struct g5r_CgmConversionReport {
    int facesDecoded = 0;
    int facesRefused = 0;
    int facesLeftOut = 0;                        // of the refused, those not in the body at all
    std::vector<g5r_CgmDiagnostic> diagnostics;  // bounded, see kMaxDiagnostics
    int diagnosticsDropped = 0;
    static constexpr std::size_t kMaxDiagnostics = 1000;
};

// From a surface's parameters in the stream to the kit surface's: u' = u
// uScale + uOffset, v' likewise (the stream runs elementary surfaces' angles
// along their arcs).
struct g5r_CgmParameterMap {
    double uScale = 1, uOffset = 0, vScale = 1, vOffset = 0;
    // The stream's u and v trade places first (surfaces of revolution keep
    // the profile's parameter in u, the kit's in v).
    bool swap = false;
    bool IsIdentity() const
    {
        return !swap && uScale == 1 && vScale == 1 && uOffset == 0 && vOffset == 0;
    }
    // The p-curve mapped in place (or replaced); false when its kind cannot be.
    bool Apply(Kit_SmartPtr<Kit_Curve>& pcurve) const;
    // A point of the kit surface's parameters back in the stream's.
    void ToStream(double& u, double& v) const;
};

class g5r_CgmGeomDecoder {
public:
    g5r_CgmGeomDecoder(g5r_CgmReader& reader, Kit_Body& body, g5r_CgmConversionReport& report);

    // Dispatch on the object's type; the kit status of the conversion.
    Kit_ErrorStatus Convert(std::int32_t key);

    // Topology (g5r_cgm_geom_topology.cpp).
    void DecodeBody(std::int32_t key);
    void DecodeLump(std::int32_t key, Kit_SmartPtr<Kit_Lump>& lump);
    void DecodeVolume(std::int32_t key, Kit_SmartPtr<Kit_Volume>& volume);
    void DecodeFaceShell(std::int32_t key, const Kit_SmartPtr<Kit_Shell>& shell);
    void DecodeWireShell(std::int32_t key, const Kit_SmartPtr<Kit_Shell>& shell);
    // The point of a free vertex (524): its vertex's point object; empty
    // when it has none or its geometry cannot be read.
    Kit_SmartPtr<Kit_Point> DecodeRecord524(const g5r_CgmObject& object);
    // The position of a point object (13): given, on a curve or on a
    // surface; empty when it cannot be read or evaluated.
    Kit_SmartPtr<Kit_Point> DecodeContainer13(std::int32_t key);
    // One geometry of a point object (g5r_cgm_geom_points.cpp); empty also
    // when its curve is of a kind this road does not decode.
    Kit_SmartPtr<Kit_Point> DecodePointGeometry(std::int32_t key);
    Kit_SmartPtr<Kit_Point> PointOnSurface(const g5r_CgmObject& object,
                                           const g5r_CgmPointOnSurface& uv);
    // The point of a 3D curve at the stream's parameter t.
    Kit_SmartPtr<Kit_Point> PointOnCurve(std::int32_t curveKey, double t);
    // One wireframe face of the shell holding the free edges.
    void AddWireFace(const Kit_SmartPtr<Kit_Shell>& shell,
                     const std::vector<std::int32_t>& edgeKeys);
    // 0 on success; otherwise the face is left out of its shell.
    int DecodeFace(std::int32_t key, const Kit_SmartPtr<Kit_Face>& face);
    // Brings the face's p-curves from the stream's parameters to its surface's.
    void MapFacePCurves(const Kit_SmartPtr<Kit_Face>& face, const g5r_CgmParameterMap& map,
                        std::int32_t key);
    // When the face's surface is swept over an offset curve whose side was
    // computed and its first edge's ends are both off the image of that
    // edge's fin, the surface over the other side replaces it if it brings
    // the image nearer (g5r_cgm_geom_offset_direction.cpp).
    void CheckOffsetSide(std::int32_t surfaceKey, const Kit_SmartPtr<Kit_Face>& face,
                         Kit_SmartPtr<Kit_Surface>& surface);
    // The box (u-min, u-max, v-min, v-max) of the face's p-curves; u-min
    // above u-max when it has none.
    static void PCurveBox(const Kit_SmartPtr<Kit_Face>& face, double box[4]);
    // Whether a degenerate fin's record holds the one equation form known
    // (an unreadable one counts as known: its decode reports it).
    bool KnownEquation(std::int32_t fin);
    // A loop of the face faceKey: each coedge's range comes from the loop's
    // edge list; degenerate fins (155) are made from their edges' points,
    // else from their equation, else bridged from their neighbours.
    bool DecodeLoop(std::int32_t key, const Kit_SmartPtr<Kit_Loop>& loop, bool outerLoop,
                    std::int32_t faceKey);
    // The p-curves of the loop's degenerate fins (items, p-curves, coedges
    // and flags run in coedge order): through their edges' points, else
    // their equation's, else marked to be bridged. False (reported) for a
    // known equation that gives no curve.
    bool MakeDegenerateFins(std::int32_t faceKey, std::vector<g5r_CgmCoedgeItem>& items,
                            std::vector<Kit_SmartPtr<Kit_Curve>>& pcurves,
                            const std::vector<Kit_SmartPtr<Kit_Coedge>>& made,
                            const std::vector<bool>& degenerate, std::vector<bool>& bridged,
                            const std::vector<bool>& ranges);
    // The coedge item of (edge, fin) with the range of the fin between the
    // edge's vertices, from the edge's ends (unset when they give none).
    void AddCoedgeItem(std::int32_t edgeKey, std::int32_t fin,
                       std::vector<g5r_CgmCoedgeItem>& items);
    // The points of the item's edge (its point list, else its curve
    // sampled), kept in the item; false when fewer than two.
    bool EdgePoints(g5r_CgmCoedgeItem& item, std::vector<Kit_pnt>& points);
    // The p-curve of a degenerate fin of face faceKey through its edge's
    // points on the face's surface, decoded over box (the box of the loop's
    // other fins, in the stream's parameters); empty with the reason (no
    // points, points all in one place, a point off the surface).
    Kit_SmartPtr<Kit_Curve> DegenerateFinCurve(std::int32_t faceKey, g5r_CgmCoedgeItem& item,
                                               const double box[4], std::string& why);
    // The polyline of a free edge's point list when its curve is a
    // degenerate fin (155) or a curve on surfaces carried by one; empty
    // otherwise or without a list.
    Kit_SmartPtr<Kit_Curve> WireEdgePolyline(std::int32_t edgeKey, std::int32_t curveKey);
    void BuildEdgeCurves(const Kit_SmartPtr<Kit_Shell>& shell);
    // From R21: every coedge's sense along its edge as placed, from the
    // vertices round its loop (g5r_cgm_geom_loops.cpp).
    void SenseCoedgesByVertices(const Kit_SmartPtr<Kit_Shell>& shell);

    // 1, 0 or 255 (no list).
    std::uint8_t ReadFaceSense(std::int32_t shellKey, std::uint32_t index);

    // Geometry (g5r_cgm_geom_surfaces.cpp, g5r_cgm_geom_curves.cpp). Each
    // returns an empty pointer and reports the reason when it cannot decode.
    // map: how the stream's p-curves on this surface become the kit's.
    Kit_SmartPtr<Kit_Surface> DecodeSurface(std::int32_t key, g5r_CgmParameterMap* map = nullptr);
    // A linear extrusion (210) of its profile (child 0): the profile's
    // parameter is offset + u * scale, v the distance along the direction.
    Kit_SmartPtr<Kit_Surface> DecodeExtrusion(const g5r_CgmObject& object, g5r_CgmRecordCursor& in,
                                              g5r_CgmParameterMap& map, std::string& why);
    // A surface of revolution (211) of its profile (child 0) about its axis:
    // the stream's u is the profile's parameter, v the angle.
    Kit_SmartPtr<Kit_Surface> DecodeRevolution(const g5r_CgmObject& object, g5r_CgmRecordCursor& in,
                                               g5r_CgmParameterMap& map, std::string& why);
    // A ruled surface (240 or 243) between its record's two Hermite curves
    // (g5r_cgm_geom_ruled.cpp): u their parameter, v from w to z.
    Kit_SmartPtr<Kit_Surface> DecodeRuledSurface(std::int32_t type, g5r_CgmRecordCursor& in,
                                                 g5r_CgmParameterMap& map, std::string& why);
    // Surfaces over their child 0 (g5r_cgm_geom_placed.cpp): the offset
    // (215; the basis itself for a distance of 1e-10 or less) and the
    // affinely transformed surface (246). Both take the basis's map.
    Kit_SmartPtr<Kit_Surface> DecodeOffsetSurface(const g5r_CgmObject& object,
                                                  g5r_CgmRecordCursor& in, g5r_CgmParameterMap& map,
                                                  std::string& why);
    Kit_SmartPtr<Kit_Surface> DecodeTransformedSurface(const g5r_CgmObject& object,
                                                       g5r_CgmRecordCursor& in,
                                                       g5r_CgmParameterMap& map, std::string& why);
    Kit_SmartPtr<Kit_Surface> DecodeBasisSurface(const g5r_CgmObject& object,
                                                 g5r_CgmParameterMap& map, std::string& why);
    // A rolling-ball fillet (216) over its record's three Hermite curves
    // (g5r_cgm_geom_fillet.cpp): u the curves' parameter, v across the
    // ball up to its radius, or to limit when that is larger (a fillet
    // carrier's, 1e50 when none).
    Kit_SmartPtr<Kit_Surface> DecodeFilletSurface(g5r_CgmRecordCursor& in, double limit,
                                                  std::string& why);
    // A fillet carrier (241): the fillet child with the carrier's limit
    // when it holds one, else the surface of its first child.
    Kit_SmartPtr<Kit_Surface> DecodeFilletCarrier(const g5r_CgmObject& object,
                                                  g5r_CgmParameterMap* map);
    // A surface bent about an axis (245): its child's NURBS form placed,
    // turned through angle k y and placed again (g5r_cgm_geom_bent.cpp).
    // Only inside a face, whose box it takes as its domain.
    Kit_SmartPtr<Kit_Surface> DecodeBentSurface(const g5r_CgmObject& object,
                                                g5r_CgmRecordCursor& in, g5r_CgmParameterMap& map,
                                                std::string& why);
    // A derived curve (110): its basis (child 0) offset in its plane (modes
    // 1 and 2) or placed by a frame (mode 3), over the range asked for when
    // given (the basis' parameter is the derived curve's).
    Kit_SmartPtr<Kit_Curve> DerivedCurve(const g5r_CgmObject& object, g5r_CgmRecordCursor& in,
                                         const double* range, std::string& why);
    // The profile of a swept surface, over range (the profile's own
    // parameter) when given, else over its own range; scale: its kit
    // parameter per unit of the stream's (a conic's kit parameter is its
    // angle where the stream's runs along the arc; 1 for every other profile).
    Kit_SmartPtr<Kit_Curve> DecodeProfile(const g5r_CgmObject& object, double& scale,
                                          std::string& why, const double* range = nullptr);
    // The surface a reference (212, 214, 239, 241, 242, 244, 247) or a set
    // (251) stands for: its first child's, or the set's last that decodes.
    Kit_SmartPtr<Kit_Surface> DecodeReferencedSurface(const g5r_CgmObject& object,
                                                      g5r_CgmParameterMap* map);
    static constexpr int kMaxSurfaceNesting = 32;
    // References visited for one surface at most: sets whose children are
    // sets again would otherwise multiply the work at every level.
    static constexpr int kMaxSurfaceReferenceVisits = 1024;
    // range: the edge's ends on the curve, when known.
    Kit_SmartPtr<Kit_Curve> DecodePCurve(std::int32_t key, const double* range = nullptr);
    // The parameters of a curve at an edge's two ends, from the edge's
    // point-on-curves children; false when they do not give both.
    bool EdgeRange(std::int32_t edgeKey, std::int32_t curveKey, double range[2]);
    // Whether the edge's two vertices are one (or it lists fewer than two).
    bool ClosedEdge(std::int32_t edgeKey) const;
    // range: the edge's ends on the curve, when known.
    Kit_SmartPtr<Kit_Curve> DecodeSpaceCurve(std::int32_t key, const double* range = nullptr);
    // The space curve of a free edge: its curve child, or the curve its
    // ends' point-on-curves objects name; a curve on surfaces gives way to
    // the space curve among its children. -1 when there is none.
    std::int32_t WireCurveKey(const g5r_CgmObject& edge) const;
    // The 3D curve of an edge: a curve on a surface (191-193), or a space
    // curve (g5r_cgm_geom_wrapped.cpp).
    Kit_SmartPtr<Kit_Curve> DecodeEdgeCurve(std::int32_t key);
    // A curve on surfaces: the curve its carrier child holds, bounded by
    // range (the edge's ends, in its parameter) or else its own range; a
    // p-curve as its image on its surface, over the stream's parameter.
    Kit_SmartPtr<Kit_Curve> DecodeCurveOnSurface(std::int32_t key, const double* range = nullptr);
    // The image of p-curve key (a child of wrapper) over bounds, else its
    // own range.
    Kit_SmartPtr<Kit_Curve> PCurveImage(std::int32_t wrapper, std::int32_t key,
                                        const double* bounds);
    // The 3D image of a p-curve on a surface.
    Kit_SmartPtr<Kit_Curve> MapPCurve(const Kit_SmartPtr<Kit_Surface>& surface,
                                      const Kit_SmartPtr<Kit_Curve>& pcurve);

    // The object's colour, layer, point style and line values, and its
    // key as the identifier (g5r_cgm_geom_attributes.cpp).
    void SetGraphicAttributes(std::int32_t key, Kit_Info& info) const;
    // "IdNaming": the naming number of the object, -1 when it has none.
    static void SetNamingId(std::int32_t key, Kit_Info& info);
    // When the read options ask for it, a point body is identified by its
    // point's Corresp number instead of its key (none: the key stays).
    static void NamePointByCorresp(std::int32_t key, Kit_Info& info);

    // The face being decoded: its key (0 outside a face) and the box of its
    // p-curves in the stream's parameters, as the surface decoders see it.
    struct FaceContext {
        std::int32_t key = 0;
        double box[4] = {1e50, -1e50, 1e50, -1e50};
        // An offset curve of the face's surface computed its side; the
        // second decode of the surface takes the other side.
        bool offsetComputed = false;
        bool flipOffsets = false;
        bool HasBox() const { return box[0] <= box[1] && box[2] <= box[3]; }
    };
    FaceContext faceContext;
    // Set while a face's own surface is decoded (through references too): a
    // NURBS surface there is cut to the face (g5r_cgm_extend_support).
    bool faceSupport = false;
    // The CGM type of the innermost surface the last face decode built.
    std::int32_t surfaceType = -1;

    void Report(std::int32_t key, g5r_CgmFailure kind, std::string reason);
    // The object, or null with a missing-object report.
    const g5r_CgmObject* Object(std::int32_t key, const char* role);
    std::int32_t TypeOf(std::int32_t key) const;

    g5r_CgmReader& reader;
    Kit_Body& body;
    g5r_CgmConversionReport& report;

private:
    void GiveInfo(Kit_Entity& entity, std::int32_t key) const;
    Kit_SmartPtr<Kit_Vertex> VertexOf(std::int32_t key, const Kit_SmartPtr<Kit_Edge>& edge,
                                      const Kit_pnt* position);
    // An edge whose curve is built and whose vertices wait to be placed.
    struct PendingEdge {
        Kit_SmartPtr<Kit_Edge> edge;
        Kit_pnt from, to;                 // the curve's ends
        std::int32_t start = 0, end = 0;  // vertex keys in the stored sense
    };
    // A free edge with its curve; its vertices wait in pending.
    Kit_SmartPtr<Kit_Edge> DecodeWireEdge(std::int32_t key, std::vector<PendingEdge>& pending);
    // The edge (its curve set) waits for its vertices in their stored sense.
    void AddPendingEdge(const Kit_SmartPtr<Kit_Edge>& edge, std::int32_t edgeKey,
                        std::vector<PendingEdge>& pending);
    bool BuildEdge(const Kit_SmartPtr<Kit_Edge>& edge, const Kit_SmartPtr<Kit_Coedge>& coedge,
                   std::int32_t edgeKey, std::vector<PendingEdge>& pending);
    void PlaceVertices(const std::vector<PendingEdge>& pending);
    // Trims a fin the edge gave no parameters for to where its image meets
    // the ends of the edge's curve; false (the fin unchanged) when it does
    // not reach them.
    bool TrimPCurveToEdge(const Kit_SmartPtr<Kit_Coedge>& coedge,
                          const Kit_SmartPtr<Kit_Curve>& edgeCurve);

    std::map<std::int32_t, int> vertices_;  // CGM vertex key -> kit id
    std::map<std::int32_t, int> edges_;     // CGM edge key -> kit id
    std::map<int, std::int32_t> edgeKeys_;  // kit edge id -> CGM edge key
    std::set<int> unranged_;                // coedges whose fin the edge gave no range for
    int depth_ = 0;
    int referenceVisits_ = 0;  // since the outermost reference began
};

// The u range a fillet (216) is skinned over: its stored ends (a, b), each
// replaced by the face's box (u-min, u-max, ...) when more than 0.1 from
// it, then snapped to whole spans of breaks (an end within 0.01 of a break
// takes in the span it lies in: the start goes to the last break below it,
// the end to the first break above it); a range shorter than 0.01 becomes
// all the breaks. faceBox null outside a face.
void g5r_cgm_fillet_u_range(const std::vector<double>& breaks, double a, double b,
                            const double* faceBox, double range[2]);

// The angle of a conic at the stream's parameter t, which runs along the
// conic's arc measure (r for a circle, sqrt(a^2 + b^2) for an ellipse).
double g5r_cgm_conic_angle(const Kit_Ellipse& conic, double t);

// The report's problems into the reading diagnostics ("CGM body <key>",
// each with its object's key and type).
void g5r_cgm_report_conversion(std::int32_t key, const g5r_CgmConversionReport& report);

// Converts the CGM object `key` of the reader's table into body. kitNoError
// when converted; kitErrorNullPointer for an object without children (or
// not in the table); kitErrorNotImplemented (reported) for a type this road
// does not convert. Faces that fail are in the report, not in the body.
Kit_ErrorStatus g5r_convert_cgm_body(g5r_CgmReader& reader, std::int32_t key, Kit_Body& body,
                                     g5r_CgmConversionReport& report);

// Bodies take the name of the feature that made them. The feature tree
// lives above this folder: its reader registers the query (0 and the name,
// another status when the object has none). Without one, or without a
// name, a body keeps its object's own name.
using g5r_CgmBodyNameQuery = int (*)(std::uint32_t key, Kit_string& name);
void g5r_cgm_set_body_name_query(g5r_CgmBodyNameQuery query);
