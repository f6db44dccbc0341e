/*
 * Brings the mesh of a node into the host as up to three sorts of entities: a host mesh from its
 * triangles, curves from its polylines and points from its point sets. cat5_ImportMesh fetches the
 * mesh and cat5_ImportNodeMesh does the work: it settles the attributes, moves the mesh to its
 * placement, and then stores each sort from the moved vertices. Triangles travel through a
 * temporary STL file, while curves and points are stored directly. Placement and unit scale come
 * from the shared import state, and successes and failures go to the shared counters and log. The
 * mesh passed in is changed on the way, so it should be imported once.
 */
#include "plugin/import_v5/cat5_mesh_import.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_mesh.h"
#include "kit/model/kit_node.h"
#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "platform/host/host_stl.h"
#include "platform/win/win_files.h"
#include "plugin/import_v5/cat5_attributes.h"
#include "plugin/import_v5/cat5_curve_translate.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/import_v5/cat5_text.h"
#include "plugin/shell/settings.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Points closer than this (mm) are one point of a polyline.
constexpr double kSamePoint = 1e-9;
// The host keeps a curve's poles in 16-bit counts: longer polylines go in
// pieces.
constexpr std::size_t kMaxPolylinePoints = 30000;
// "CurveType" of a polyline's attributes: a line, a circle, anything else.
constexpr int kCurveLine = 1;
// Zero is a real type here, which is why StoreCurve starts from -1 when it looks for the
// attribute.
constexpr int kCurveCircle = 0;
// "Type" of a text's anchor point, which is no geometry.
constexpr int kTextAnchor = -1;

Cat5ImportCounters& Part() { return cat5_log_state().part; }

// A missing key or a value of another type leaves out as it was, so a caller may preset a default
// and ignore the result, as StoreCurve does.
bool IntValue(const Kit_Info& info, const char* key, int& out)
{
    Kit_Val value;
    Kit_StatusValue status = 0;
    if (info.GetValue(key, value) != 0 || value.GetType() != Kit_Val::kInt) return false;
    out = value.GetInt(status);
    return status == 0;
}

// An integer value is refused, not converted, and so are infinities and NaN, which would otherwise
// reach the arc geometry.
bool DoubleValue(const Kit_Info& info, const char* key, double& out)
{
    Kit_Val value;
    Kit_StatusValue status = 0;
    if (info.GetValue(key, value) != 0 || value.GetType() != Kit_Val::kDouble) return false;
    out = value.GetDouble(status);
    return status == 0 && std::isfinite(out);
}

// Null when the face has no such entity, when its pointer is empty, or when the object is not a
// Kit_Info. The pointer is borrowed from the face and must not be released by the caller.
const Kit_Info* SubEntityInfo(const Kit_mesh_face& face, int i)
{
    const Kit_SmartPtr<Kit_Object>* entity = face.GetSubEntity(i);
    return entity && *entity ? Kit_Info::CheckedCast(entity->get()) : nullptr;
}

// The mesh's colour is its own, else that of its first coloured face; the
// node says whether it is blanked.
Cat5EntAttributes MeshAttributes(const Kit_Node& node, const Kit_mesh& mesh)
{
    Cat5CatiaAttributes catia;
    const Kit_SmartPtr<Kit_Info> info = mesh.info();
    if (info) {
        catia.color_index = info->GetColorId();
        catia.layer = info->GetLayer();
    }
    // A negative index means no colour yet, so the mesh's own colour skips the loop and the first
    // coloured face ends it. A negative red marks a face without colour.
    for (unsigned f = 0; catia.color_index < 0 && f < mesh.GetNumFaces(); ++f) {
        const Kit_mesh_face* face = mesh.GetFace(f);
        const Kit_RGB colour = face ? face->GetColor() : Kit_RGB();
        if (colour.red() >= 0) catia.color_index = kit_color_table_get_id(colour);
    }
    const Kit_SmartPtr<Kit_Info> nodeInfo = node.GetInfo();
    catia.blanked = nodeInfo ? nodeInfo->GetBlankedStatus() : 0;
    // The layer follows the same rule as the colour: the mesh's own comes first, and the node's
    // fills in when there is none.
    if (catia.layer < 0 && nodeInfo) catia.layer = nodeInfo->GetLayer();
    Cat5EntAttributes attributes;
    cat5_GetEntAttributes(CAT5_ENT_SOLID, &catia, &attributes.colour, &attributes.level,
                          &attributes.hidden);
    return attributes;
}

// Removes the file when the scope ends, whatever happened.
class TempFile {
public:
    explicit TempFile(std::string path) : path_(std::move(path)) {}
    ~TempFile()
    {
        // An empty path means that no file was made, so there is nothing to remove.
        if (!path_.empty()) std::remove(path_.c_str());
    }
    // A copy would remove the same file a second time, perhaps while the other object still needs
    // it.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// False with the short reason when the host made no mesh.
bool StoreTriangles(Kit_mesh& mesh, const Cat5EntAttributes& attributes, int id,
                    std::string* why)
{
    // STL knows nothing but single triangles, so strips and fans have to be broken up before the
    // file is written.
    mesh.ExplodeToTriangles();
    const TempFile file(cat5_MakeTempStlFile());
    if (file.Path().empty()) {
        cat5_LogError("Cat5NodeImporter::OnMesh - no temporary STL file for mesh %d in %s: %s", id,
                      rivu::win::TempFolder().c_str(), std::strerror(errno));
        *why = "no temporary STL file";
        return false;
    }
    if (mesh.WriteSTL(Kit_string(file.Path().c_str())) != 0) {
        cat5_LogError("Cat5NodeImporter::OnMesh - mesh %d could not be written to %s", id,
                      file.Path().c_str());
        *why = "STL file not written";
        return false;
    }
    // The STL holds millimetres; the host may work in inches.
    const double s = cat5_import_state().unit_scale;
    // Scales all three axes alike, without moving anything, as the placement is already in the
    // vertices. With a unit_scale of 1/25.4, an edge of 25.4 mm becomes 1 inch.
    const double matrix[16] = {s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1};
    db_list_ent_type* handle = nullptr;
    // Success is believed only together with a handle, because the entity is read back through it
    // below.
    if (!StoreSTLFileAsSTLMesh(file.Path().c_str(), matrix, &handle) || handle == nullptr) {
        cat5_LogError("Cat5NodeImporter::OnMesh: failed to create mesh: %s",
                      host_last_error().c_str());
        *why = "failed to create mesh";
        return false;
    }
    // The STL call takes no colour, level or status, so the new entity is read back, given them
    // and rewritten. The status is touched only for a hidden mesh; otherwise the host's own stays.
    ent e;
    zero_ent(e);
    get_ent_from_eptr(handle, &e);
    e.color = attributes.colour;
    e.level = attributes.level;
    if (attributes.hidden) e.status = STATUS_BLANKED;
    rewrite_ent(&e, 0);
    cat5_RecordEntity(id, handle);
    return true;
}

// Looks up the vertices and drops those that cannot be read and those that repeat their
// predecessor. The result may hold fewer than two points, which the caller must check.
std::vector<Kit_pnt> PolylinePoints(const Kit_mesh& mesh, const Kit_MeshIndices& indices)
{
    std::vector<Kit_pnt> points;
    for (std::uint32_t k = 0; k < indices.size(); ++k) {
        Kit_pnt p;
        if (mesh.GetVertexPosition(static_cast<unsigned>(indices[k]), p) != 0) continue;
        // Compares with the last point kept, not with the whole list, so a closed polyline keeps
        // its end: A, A, B, A gives A, B, A. StoreArc needs that to recognise a full circle.
        if (!points.empty() && (p - points.back()).Norm() <= kSamePoint) continue;
        points.push_back(p);
    }
    return points;
}

db_list_ent_type* StoreLine(const Kit_pnt& a, const Kit_pnt& b, const Cat5EntAttributes& attributes)
{
    const double pa[3] = {a.x, a.y, a.z};
    const double pb[3] = {b.x, b.y, b.z};
    Cat5CurveContext context;
    cat5_CreateLine(context, pa, pb, attributes.colour, attributes.level,
                    attributes.hidden ? STATUS_BLANKED : STATUS_VISIBLE);
    return context.result;
}

// A degree-1 NURBS curve through the points, by chord length.
db_list_ent_type* StorePolyline(const std::vector<Kit_pnt>& points,
                                const Cat5EntAttributes& attributes)
{
    // Degree 1 needs two knots more than poles, which is why the first and last are doubled. Three
    // points 3 and 4 apart give the knots 0, 0, 3, 7, 7. Neighbouring points must differ, or an
    // inner knot would repeat; PolylinePoints sees to that.
    Cat5NurbsCurveData nurbs;
    nurbs.degree = 1;
    double t = 0;
    nurbs.knots.push_back(0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) t += (points[i] - points[i - 1]).Norm();
        nurbs.knots.push_back(t);
        nurbs.poles.push_back({1.0, points[i].x, points[i].y, points[i].z});
    }
    nurbs.knots.push_back(t);
    Cat5CurveContext context;
    cat5_StoreNurbsCurve(context, nurbs, attributes);
    return context.result;
}

// The circle's arc through the points (the whole circle when they close),
// turning as the points run; null when the points give no plane.
db_list_ent_type* StoreArc(const std::vector<Kit_pnt>& points, const Kit_pnt& centre,
                           double radius, const Cat5EntAttributes& attributes)
{
    // Written as a negation so that a NaN radius is refused too.
    if (points.size() < 2 || !(radius > 0)) return nullptr;
    // The sum of the cross products of successive radius vectors points along the axis about which
    // the points turn, so a clockwise run gives the opposite normal and the sweep can stay
    // positive. Adding them all keeps one short, inexact step from deciding the plane.
    Kit_pnt axis(0, 0, 0);
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        axis = axis + (points[i] - centre).Cross(points[i + 1] - centre);
    Kit_pnt ref = points.front() - centre;
    // Two points opposite each other on the circle cancel out here: they fix no plane. The test
    // also has to come before Normalize, which cannot give a direction to a zero vector.
    if (axis.Norm() <= 1e-12 || ref.Norm() <= 1e-12) return nullptr;
    axis.Normalize();
    ref.Normalize();
    const Kit_pnt end = points.back() - centre;
    // The allowance grows with the radius: 1e-6 up to radius 1, and 0.005 at radius 5000.
    const bool closed = (points.back() - points.front()).Norm() <= 1e-6 * std::max(1.0, radius);
    double sweep = kTwoPi;
    if (!closed) {
        // The signed angle from the first point to the last about the axis, which atan2 gives
        // between -pi and pi. An arc of 270 degrees comes out as -90, and the full turn added
        // below makes it 270 again.
        sweep = std::atan2(axis.Dot(ref.Cross(end)), ref.Dot(end));
        if (sweep <= 0) sweep += kTwoPi;
    }
    const double n[3] = {axis.x, axis.y, axis.z};
    const double r[3] = {ref.x, ref.y, ref.z};
    const double c[3] = {centre.x, centre.y, centre.z};
    ent e;
    zero_ent(e);
    e.kind = ENT_ARC;
    double deviation = 0;
    int16_t view = 1;
    // The angles run from ref, the direction of the first point, so the arc starts at 0 and ends
    // at sweep. A frame that cannot be made, or one that deviates by more than the host's
    // tolerance, is given up, and StoreCurve falls back to the polyline.
    if (!cat5_Circle2ArcFrame(e.arc, n, r, c, radius, 0.0, sweep, &deviation, view, false) ||
        deviation > host_state().tol) {
        return nullptr;
    }
    db_list_ent_type* out = nullptr;
    bool ok = false;
    store_ent(&e, &out, attributes.hidden ? STATUS_BLANKED : STATUS_VISIBLE, attributes.colour,
              attributes.level, &host_state().main_attrib, &ok);
    return ok ? out : nullptr;
}

// One polyline as the curve its attributes name: a line, a circle's arc,
// else the polyline itself (in pieces when it is long).
std::vector<db_list_ent_type*> StoreCurve(const std::vector<Kit_pnt>& points, const Kit_Info* info,
                                          const Cat5EntAttributes& attributes)
{
    // Stays -1 without attributes or without a usable "CurveType", and the points are then stored
    // as a polyline.
    int type = -1;
    if (info) IntValue(*info, "CurveType", type);
    // A line needs its ends alone; points in between are dropped. The caller must pass at least
    // two points.
    if (type == kCurveLine) return {StoreLine(points.front(), points.back(), attributes)};
    if (type == kCurveCircle) {
        double x = 0, y = 0, z = 0, radius = 0;
        // info cannot be null here, because type leaves -1 only when it was read from info. If one
        // of the four values is missing, the polyline is used.
        if (DoubleValue(*info, "CenterX", x) && DoubleValue(*info, "CenterY", y) &&
            DoubleValue(*info, "CenterZ", z) && DoubleValue(*info, "Radius", radius)) {
            // The centre is where the circle's points are: placed with them.
            const Kit_pnt centre =
                Kit_transfo::applyToPoint(cat5_import_state().placement, Kit_pnt(x, y, z));
            // The radius is a bare number that moving the mesh did not change, so it takes the
            // placement's scale here. The absolute value keeps it positive under a negative scale.
            const double scaled = radius * cat5_import_state().placement.GetScale();
            if (db_list_ent_type* arc = StoreArc(points, centre, std::abs(scaled), attributes))
                return {arc};
        }
    }
    std::vector<db_list_ent_type*> pieces;
    // Each step is one point shorter than a piece, so neighbouring pieces share a point and leave
    // no gap. With 30001 points the pieces hold points 0 to 29999 and 29999 to 30000. With exactly
    // 30000 the loop stops after the first, so no piece has a single point.
    for (std::size_t first = 0; first + 1 < points.size(); first += kMaxPolylinePoints - 1) {
        const std::size_t last = std::min(points.size(), first + kMaxPolylinePoints);
        pieces.push_back(StorePolyline({points.begin() + static_cast<std::ptrdiff_t>(first),
                                        points.begin() + static_cast<std::ptrdiff_t>(last)},
                                       attributes));
    }
    return pieces;
}

void ImportPolylines(const Kit_mesh& mesh, const Kit_mesh_face& face,
                     const Cat5EntAttributes& attributes, int meshId)
{
    for (int j = 0; j < face.GetNumPolylines(); ++j) {
        const Kit_MeshIndices* indices = face.GetPolyline(j);
        if (!indices) continue;
        // Sub-entity j describes polyline j, so the two counts must run together. Without it the
        // curve is recorded under the mesh's id and stored as a plain polyline.
        const Kit_Info* info = SubEntityInfo(face, j);
        const int id = info ? info->GetId() : meshId;
        const std::vector<Kit_pnt> points = PolylinePoints(mesh, *indices);
        if (points.size() < 2) {
            cat5_NoteNotTranslated(CAT5_CURVES, "polyline has no length");
            cat5_LogWarning("Cat5NodeImporter::OnMesh - polyline %d of mesh %d has no length, "
                            "left out",
                            id, meshId);
            continue;
        }
        cat5_ClearErrorLogged();
        // A polyline stored in pieces records each of them under the same id and counts each as a
        // curve. A failed piece does not stop the others.
        for (db_list_ent_type* handle : StoreCurve(points, info, attributes)) {
            if (handle != nullptr) {
                cat5_RecordEntity(id, handle);
                Part().AddImported(CAT5_CURVES, 1);
            } else {
                cat5_NoteNotTranslated(CAT5_CURVES, "the host made no curve");
                cat5_LogError("Cat5NodeImporter::OnMesh - polyline %d of mesh %d: %s", id, meshId,
                              host_last_error().empty() ? "the host made no curve"
                                                        : host_last_error().c_str());
            }
        }
        cat5_ClearErrorLogged();
    }
}

void ImportPoints(const Kit_mesh& mesh, const Kit_mesh_face& face,
                  const Cat5EntAttributes& attributes, int meshId)
{
    // The first sub-entity speaks for the whole point set: its id goes to each point, and if it is
    // a text anchor, none of the points is stored.
    const Kit_Info* info = SubEntityInfo(face, 0);
    int type = 0;
    if (info && IntValue(*info, "Type", type) && type == kTextAnchor) return;
    const int id = info ? info->GetId() : meshId;
    const Kit_MeshIndices& indices = face.GetPoints();
    for (std::uint32_t k = 0; k < indices.size(); ++k) {
        Kit_pnt p;
        if (mesh.GetVertexPosition(static_cast<unsigned>(indices[k]), p) != 0) continue;
        const double xyz[3] = {p.x, p.y, p.z};
        if (db_list_ent_type* handle = cat5_StorePointAt(xyz, attributes)) {
            cat5_RecordEntity(id, handle);
            Part().AddImported(CAT5_POINTS, 1);
        } else {
            cat5_NoteNotTranslated(CAT5_POINTS, "the host made no point");
            cat5_LogError("Cat5NodeImporter::OnMesh - point %u of mesh %d: %s", k, meshId,
                          host_last_error().c_str());
        }
    }
}

}  // namespace

std::string cat5_MakeTempStlFile()
{
    // A name of its own, made by the system with the file: no other user can
    // have put a file or a link there first.
    std::string pattern = rivu::win::TempFolder() + "zendrix_tmp_stl_XXXXXX.stl";
    // The 4 is the length of ".stl", which tells mkstemps where the six X end. It writes the name
    // it chose into pattern, so the string returned is the real one. The folder is joined as it
    // stands and must bring its own separator at the end.
    const int fd = ::mkstemps(pattern.data(), 4);
    // An empty name reports the failure, and StoreTriangles reads errno for the reason. On success
    // the file stays behind, empty, and the caller has to remove it.
    if (fd < 0) return {};
    ::close(fd);
    return pattern;
}

void cat5_ImportMesh(const Kit_SmartPtr<Kit_Node>& node)
{
    // Held in a smart pointer of its own, so that the mesh lives until the import below is done.
    Kit_SmartPtr<Kit_mesh> mesh = node->GetMesh();
    if (!mesh) {
        cat5_NoteNotTranslated(CAT5_MESHES, "mesh could not be read");
        cat5_LogError("Cat5NodeImporter::OnMesh - the mesh of %s could not be read",
                      cat5_Text(node->GetName()).c_str());
        return;
    }
    cat5_ImportNodeMesh(*node, *mesh);
}

void cat5_ImportNodeMesh(const Kit_Node& node, Kit_mesh& mesh)
{
    const int id = cat5_EntityId(&mesh);
    const Cat5EntAttributes attributes = MeshAttributes(node, mesh);
    // Must come before anything is stored: triangles, curves and points are all taken from the
    // moved vertices. A circle's centre is not a vertex, so StoreCurve places it separately.
    mesh.Transform(cat5_import_state().placement);
    // A mesh may consist of polylines or points alone; it then makes no host mesh and counts as
    // neither imported nor failed. When the triangles do fail, the faces below are still gone
    // through.
    if (mesh.GetNumTriangles() > 0) {
        std::string why;
        if (StoreTriangles(mesh, attributes, id, &why)) {
            Part().AddImported(CAT5_MESHES, 1);
        } else {
            cat5_NoteNotTranslated(CAT5_MESHES, why);
        }
    }
    const ReadV5Settings& s = cat5_Settings();
    for (unsigned f = 0; f < mesh.GetNumFaces(); ++f) {
        const Kit_mesh_face* face = mesh.GetFace(f);
        if (!face) continue;
        if (s.load_curves != 0) ImportPolylines(mesh, *face, attributes, id);
        if (s.load_points != 0 && face->GetNumPoints() > 0) ImportPoints(mesh, *face, attributes, id);
    }
}
