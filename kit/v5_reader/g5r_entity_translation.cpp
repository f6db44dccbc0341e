#include "kit/v5_reader/g5r_entity_translation.h"

#include <cstdio>
#include <exception>
#include <vector>

#include "kit/base/kit_failure_report.h"
#include "kit/base/kit_info.h"
#include "kit/cgm/g5r_cgm_graphics.h"
#include "kit/cgm/g5r_cgm_mesh.h"
#include "kit/cgm/g5r_cgm_queries.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_curves.h"
#include "kit/cgm/g5r_cgm_record_edges.h"
#include "kit/cgm/g5r_cgm_record_face.h"
#include "kit/cgm/g5r_cgm_record_points.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_record_topology.h"
#include "kit/cgm/g5r_cgm_reference.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/model/kit_mesh.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_kinds.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_surface_records.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/v5/g5r_doc_context.h"

namespace {

constexpr double kUnbounded = 1e50;

bool IsSpaceCurve(std::int32_t type)
{
    return type == g5r_CgmType::Line || type == g5r_CgmType::Circle ||
           type == g5r_CgmType::Ellipse || type == g5r_CgmType::Hermite ||
           type == g5r_CgmType::Nurbs;
}

bool IsParameterCurve(std::int32_t type)
{
    return g5r_cgm_is_pcurve(type) && type != g5r_CgmType::EquationPCurve;
}

bool IsSurface(std::int32_t type)
{
    return (type >= g5r_CgmType::Plane && type <= g5r_CgmType::Torus) ||
           (type >= g5r_CgmType::Extrusion && type <= g5r_CgmType::Sweep) ||
           (type >= g5r_CgmType::Offset && type <= g5r_CgmType::GenericFillet) ||
           type == g5r_CgmType::NurbsSurface ||
           (type >= g5r_CgmType::Fillet && type <= g5r_CgmType::Transformed) ||
           type == g5r_CgmType::SurfaceSet;
}

void* Curve(g5r_CgmReader& reader, std::int32_t key, std::int32_t type)
{
    St_curve_entity* curve = st_new_curve_entity();
    double range[2] = {0, 0};
    std::int32_t trailer[2] = {0, 0};
    int status = 1;
    try {
        status = IsSpaceCurve(type) ? g5r_cgm_read_space_curve(reader, key, curve, range)
                                    : g5r_cgm_read_curve(reader, key, curve, range, trailer);
    } catch (...) {
        st_free_entity(g5r_kRecordCurveEntity, curve);
        throw;
    }
    if (status == 0) return curve;
    st_free_entity(g5r_kRecordCurveEntity, curve);
    return nullptr;
}

void* Surface(g5r_CgmReader& reader, std::int32_t key)
{
    St_surface_entity* surface = st_new_surface_entity();
    double box[4] = {-kUnbounded, kUnbounded, -kUnbounded, kUnbounded};
    std::int32_t type = 0;
    std::int32_t knotBases[2] = {0, 0};
    int status = 1;
    try {
        status = g5r_cgm_read_surface(reader, key, surface, box, type, knotBases, 3);
    } catch (...) {
        st_free_entity(g5r_kRecordSurfaceEntity, surface);
        throw;
    }
    if (status == 0) return surface;
    st_free_entity(g5r_kRecordSurfaceEntity, surface);
    return nullptr;
}

// The position of a point object (13) into coordinates; false when it has
// none.
bool PointPosition(g5r_CgmReader& reader, std::int32_t key, St_coords& coords)
{
    return g5r_cgm_read_point_geometry(reader, key, &coords) == 0;
}

// A point object (13): a point record of the direction layout (kind 37).
// Its line type is the object's style value (1 when it has none); shown
// when hidden entities are taken.
void* Point(g5r_CgmReader& reader, std::int32_t key)
{
    // Its identity and graphic values with its position.
    St_direction* point = st_new_direction();
    if (g5r_cgm_read_point_object(reader, key, point) != 0) {
        st_free_entity(g5r_kRecordPoint, point);
        return nullptr;
    }
    std::int32_t style = 1;
    g5r_cgm_get_object_style_value(reader, key, style);
    point->header.line_type = style;
    if (Kit_ReadOptions::GetHiddenEntitiesMode() == 0) point->header.blanked = 0;
    return point;
}

// A vertex (510): the coordinates of its point.
void* Vertex(g5r_CgmReader& reader, std::int32_t key)
{
    St_coords coords;
    if (reader.GetChildCount(key) < 1 || !PointPosition(reader, reader.GetChild(key, 0), coords))
        return nullptr;
    return st_new_coords_xyz(coords.x, coords.y, coords.z);
}

// An edge (511): its curve on a surface, bounded by its vertices; an edge
// whose curves are 3D curves only gives the first of them.
void* Edge(g5r_CgmReader& reader, std::int32_t key)
{
    St_curve_entity* curve = st_new_curve_entity();
    int status = 1;
    try {
        status = g5r_cgm_read_edge(reader, key, curve);
    } catch (...) {
        st_free_entity(g5r_kRecordCurveEntity, curve);
        throw;
    }
    if (status == 0) return curve;
    st_free_entity(g5r_kRecordCurveEntity, curve);
    for (std::int32_t i = 0; i < reader.GetChildCount(key); ++i) {
        const std::int32_t child = reader.GetChild(key, i);
        const std::int32_t type = reader.GetObjectType(child);
        if (IsSpaceCurve(type)) return Curve(reader, child, type);
    }
    return nullptr;
}

}  // namespace

namespace {

// Sets inside sets are followed this deep at most.
constexpr int kMaxSetDepth = 16;
// Objects one translation visits at most: sets that hold the same sets
// many times over would otherwise multiply the work at every level.
constexpr std::int32_t kMaxVisits = 1 << 20;

struct Walk {
    int depth = 0;
    std::int32_t visits = 0;
};

void Translate(g5r_CgmReader& reader, std::int32_t key, std::int32_t& kind, void*& record,
               Walk& walk);

// A geometric set (502): each child that translates, wrapped in a select
// whose kind word is the child's kind (a coordinates record goes in as a
// point of the direction layout, the one a set's select holds); nothing
// when no child translates.
// Whether the part's scan listed the key with a state other than shown (a
// key it did not list counts as shown).
std::int32_t ListedBlanked(const std::vector<g5r_CgmLink>& list, std::int32_t key)
{
    for (const g5r_CgmLink& link : list)
        if (link.key == key) return link.state != g5r_kCgmShown ? 1 : 0;
    return 0;
}

void* GeometricSet(g5r_CgmReader& reader, std::int32_t key, Walk& walk)
{
    if (walk.depth >= kMaxSetDepth) return nullptr;
    const std::int32_t blanked = ListedBlanked(reader.wires, key);
    const std::int32_t count = reader.GetChildCount(key);
    std::vector<St_kind_select*> members;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t child = reader.GetChild(key, i);
        if (child <= 0) continue;
        std::int32_t childKind = 0;
        void* childRecord = nullptr;
        ++walk.depth;
        Translate(reader, child, childKind, childRecord, walk);
        --walk.depth;
        if (childRecord == nullptr) continue;
        // A set holds records of the record layer only: a mesh or a
        // placement cannot be a member.
        if (childKind == g5r_kRecordMesh || childKind == g5r_kRecordPlacement) {
            st_free_entity(childKind, childRecord);
            continue;
        }
        if (childKind == g5r_kRecordCoords) {
            const auto* coords = static_cast<St_coords*>(childRecord);
            void* point = st_new_direction_xyz(coords->x, coords->y, coords->z);
            st_free_entity(childKind, childRecord);
            childRecord = point;
            childKind = g5r_kRecordPoint;
        }
        if (St_header* header = st_header_of_kind(childKind, childRecord))
            header->blanked = blanked;
        auto* select = st_make<St_kind_select>();
        select->kind = childKind;
        select->item = childRecord;
        members.push_back(select);
    }
    if (members.empty()) return nullptr;
    St_kind262* set = st_new_kind262();
    // The set is named after its object (79 characters at most).
    if (const g5r_CgmObject* object = reader.FindObject(key); object && !object->name.empty()) {
        const Kit_string name(object->name.substr(0, 79).c_str());
        std::snprintf(set->text, sizeof set->text, "%s", name.c_str());
    }
    set->count = static_cast<std::int32_t>(members.size());
    set->members = st_new_ptr_array<St_kind_select>(set->count);
    for (std::int32_t i = 0; i < set->count; ++i)
        set->members[i] = members[static_cast<std::size_t>(i)];
    return set;
}

// Bodies (500), lumps (525), volumes (513) and shells (520): named sets of
// their topology; nothing when the reader refuses the object.
void* Topology(g5r_CgmReader& reader, std::int32_t key, std::int32_t type)
{
    St_kind262* set = st_new_kind262();
    int result = 1;
    if (type == g5r_CgmType::Body) result = g5r_cgm_read_body(reader, key, set);
    if (type == g5r_CgmType::Lump) result = g5r_cgm_read_lump(reader, key, set);
    if (type == g5r_CgmType::Volume) result = g5r_cgm_read_volume(reader, key, set);
    if (type == g5r_CgmType::Shell) result = g5r_cgm_read_shell(reader, key, set);
    if (result == 0) return set;
    st_free_entity(g5r_kRecordGeometricSet, set);
    return nullptr;
}

// A tessellated object (400): a mesh (vertex positions only) whose entity id
// is the key; nothing when the object has no children. A mesh some of whose
// sets did not read keeps the others, and the loss is reported.
void* Mesh(g5r_CgmReader& reader, std::int32_t key)
{
    auto* mesh = new Kit_mesh(kitMeshPositions, 1);
    mesh->GetRecord()->info = Kit_Info::create();
    mesh->GetRecord()->info->SetId(key);
    const int status = g5r_cgm_read_mesh(reader, *mesh);
    if (status == g5r_kCgmMeshNoChildren) {
        delete mesh;
        return nullptr;
    }
    if (status != g5r_kCgmMeshRead) {
        kit_reading_diagnostics().Report(Kit_Severity::Warning, "CGM mesh", 0, key,
                                         "sets that did not read are left out");
    }
    return mesh;
}

// A body (500) by its spec role: an axis system gives its placement, an
// annotation plane its plane, any other body the named set of its topology.
// While a body translates, the file counts as not shown when the body is
// not shown; the body is the current object.
class BodyShowScope {
public:
    explicit BodyShowScope(const g5r_CgmObject* object) : shown_(g5r_doc_get_show_state())
    {
        if (object != nullptr && object->visibility != g5r_kCgmShown) g5r_doc_set_show_state(false);
    }
    ~BodyShowScope() { g5r_doc_set_show_state(shown_); }
    BodyShowScope(const BodyShowScope&) = delete;
    BodyShowScope& operator=(const BodyShowScope&) = delete;

private:
    bool shown_;
};

void* Body(g5r_CgmReader& reader, std::int32_t key, std::int32_t& kind)
{
    const g5r_CgmObject* object = reader.FindObject(key);
    const BodyShowScope scope(object);
    g5r_cgm_set_current_object(key);
    const Kit_FailureSubject subject(key);
    void* record = nullptr;
    kind = 0;
    if (g5r_cgm_is_axis_system_object(key)) {
        record = g5r_cgm_convert_axis_system(reader, key);
        if (record != nullptr) kind = g5r_kRecordPlacement;
    } else if (g5r_cgm_object_spec_role_is_2(key)) {
        record = g5r_cgm_convert_role2_body(reader, key);
        if (record != nullptr) kind = g5r_kRecordPlane;
    } else {
        record = Topology(reader, key, g5r_cgm_code(g5r_CgmType::Body));
        if (record != nullptr) kind = g5r_kRecordGeometricSet;
    }
    return record;
}

// A face (512) alone: its surface bounded by its loops.
void* Face(g5r_CgmReader& reader, std::int32_t key)
{
    St_curve_bounded_surface* face = st_new_curve_bounded_surface();
    if (g5r_cgm_read_face(reader, key, -1, 0, face) == 0) return face;
    st_free_entity(g5r_kRecordBoundedSurface, face);
    return nullptr;
}

// A free vertex (524): the point of its vertex, when that point reads.
void* FreeVertex(g5r_CgmReader& reader, std::int32_t key)
{
    St_direction* point = st_new_direction();
    if (g5r_cgm_read_vertex(reader, key, point) == 0) {
        point->header.blanked = ListedBlanked(reader.freeVertices, key);
        return point;
    }
    st_free_entity(g5r_kRecordPoint, point);
    return nullptr;
}

const Kit_ReadOptions* Options() { return *Kit_ReadOptions::Current(); }

int BsplineMode()
{
    const Kit_ReadOptions* options = Options();
    return options != nullptr ? options->surfacePostTreatment : 0;
}

// A wire edge as the options ask: shown when hidden entities are taken, and
// its curve as a NURBS curve in a new reference when a conversion is asked;
// null (the edge released) for a mode the options do not know.
void* EdgeAsOptions(void* decoded)
{
    auto* curve = static_cast<St_curve_entity*>(decoded);
    if (curve == nullptr) return nullptr;
    if (Kit_ReadOptions::GetHiddenEntitiesMode() == 0) curve->header.blanked = 0;
    const int mode = BsplineMode();
    if (mode == 0) return curve;
    St_bspline_curve* nurbs = nullptr;
    if (mode == 1) {
        std::int32_t status = -1;
        nurbs = st_curve_to_bspline(curve, &status);
        // The reference's own NURBS record gains the new reference as a holder.
        if (status == 1) st_retain(nurbs);
    } else if (mode == 2) {
        std::int32_t spans = -1;
        nurbs = st_curve_to_bspline_ex(curve, &spans, 1.0);
    }
    St_curve_entity* converted = nullptr;
    if (nurbs != nullptr) {
        converted = st_new_curve_entity();
        st_copy_select_header(&converted->header, &curve->header);
        converted->kind = 126;
        converted->item = nurbs;
    }
    st_free_entity(g5r_kRecordCurveEntity, curve);
    return converted;
}

// A face as the options ask: shown when hidden entities are taken; its basis
// and boundaries in NURBS form when a conversion is asked.
void* FaceAsOptions(void* decoded)
{
    auto* face = static_cast<St_curve_bounded_surface*>(decoded);
    if (face == nullptr) return nullptr;
    if (Kit_ReadOptions::GetHiddenEntitiesMode() == 0) face->header.blanked = 0;
    g5r_cgm_post_treat_face(face);
    return face;
}

void Translate(g5r_CgmReader& reader, std::int32_t key, std::int32_t& kind, void*& record,
               Walk& walk)
{
    kind = 0;
    record = nullptr;
    if (++walk.visits > kMaxVisits) return;
    const std::int32_t type = reader.GetObjectType(key);
    try {
        if (IsSpaceCurve(type) || IsParameterCurve(type)) {
            record = Curve(reader, key, type);
            kind = record != nullptr ? g5r_kRecordCurveEntity : 0;
        } else if (type == g5r_CgmType::MacroPoint) {
            record = Point(reader, key);
            kind = record != nullptr ? g5r_kRecordPoint : 0;
        } else if (type == g5r_CgmType::Vertex) {
            record = Vertex(reader, key);
            kind = record != nullptr ? g5r_kRecordCoords : 0;
        } else if (type == g5r_CgmType::Edge) {
            record = EdgeAsOptions(Edge(reader, key));
            kind = record != nullptr ? g5r_kRecordCurveEntity : 0;
        } else if (type == g5r_CgmType::Wire) {
            record = GeometricSet(reader, key, walk);
            kind = record != nullptr ? g5r_kRecordGeometricSet : 0;
        } else if (IsSurface(type)) {
            record = Surface(reader, key);
            kind = record != nullptr ? g5r_kRecordSurfaceEntity : 0;
        } else if (type == g5r_CgmType::Body) {
            record = Body(reader, key, kind);
        } else if (type == g5r_CgmType::CloudBody) {
            record = Mesh(reader, key);
            kind = record != nullptr ? g5r_kRecordMesh : 0;
        } else if (type == g5r_CgmType::Volume || type == g5r_CgmType::Shell ||
                   type == g5r_CgmType::Lump) {
            record = Topology(reader, key, type);
            kind = record != nullptr ? g5r_kRecordGeometricSet : 0;
        } else if (type == g5r_CgmType::Face) {
            record = FaceAsOptions(Face(reader, key));
            kind = record != nullptr ? g5r_kRecordBoundedSurface : 0;
        } else if (type == g5r_CgmType::VertexInVolume) {
            record = FreeVertex(reader, key);
            kind = record != nullptr ? g5r_kRecordPoint : 0;
        }
    } catch (const std::exception& error) {
        // The record the decoder had begun is released above.
        kit_reading_diagnostics().Report(Kit_Severity::Warning, "CGM entity", 0, key, error.what());
        kind = 0;
        record = nullptr;
    }
}

}  // namespace

namespace {

// Translates the key's object; again: whatever its first-load mark says.
int TranslateKey(std::int32_t key, std::int32_t& kind, void*& record, bool again)
{
    kind = 0;
    record = nullptr;
    g5r_CgmReader* reader = g5r_current_cgm_reader();
    const g5r_CgmObject* object = reader != nullptr ? reader->FindObject(key) : nullptr;
    if (object == nullptr) return 1;
    // Without the translate-again option an object is translated once.
    const Kit_ReadOptions* options = Options();
    if (!again && options != nullptr && options->translateAgain != 1 && object->loadCounter != 0) {
        return 1;
    }
    reader->LoadObject(key);  // sets the first-load mark
    Walk walk;
    Translate(*reader, key, kind, record, walk);
    return 0;
}

}  // namespace

int g5r_translate_entity(std::int32_t key, std::int32_t& kind, void*& record)
{
    return TranslateKey(key, kind, record, false);
}

void* g5r_translate_entity_again(std::int32_t key, std::int32_t& kind)
{
    void* record = nullptr;
    if (TranslateKey(key, kind, record, true) != 0) kind = 0;
    return record;
}

int g5r_cgm_convert_reference_entity(std::int32_t key, std::int32_t& kind, void*& record, int mode)
{
    kind = 0;
    record = nullptr;
    if (mode != 1 && mode != 2) return g5r_translate_entity(key, kind, record) == 1 ? 0 : 1;
    g5r_CgmReader* reader = g5r_current_cgm_reader();
    if (reader == nullptr || reader->FindObject(key) == nullptr) return 0;
    double origin[3] = {0.0, 0.0, 0.0};
    St_line* axis = nullptr;
    try {
        axis = g5r_cgm_reference_axis(*reader, key, origin);
    } catch (const std::exception& error) {
        kit_reading_diagnostics().Report(Kit_Severity::Warning, "CGM reference", 0, key,
                                         error.what());
    }
    if (axis == nullptr) return 0;
    if (mode == 2) {
        kind = g5r_kRecordLine;
        record = axis;
        return 1;
    }
    st_free_entity(g5r_kRecordLine, axis);
    St_direction* point = st_new_direction_xyz(origin[0], origin[1], origin[2]);
    point->header.source_id = key;
    if (reader->GetObjectType(key) == g5r_CgmType::MacroPoint) {
        std::int32_t style = 1;
        g5r_cgm_get_object_style_value(*reader, key, style);
        point->header.line_type = style;
    }
    const Kit_ReadOptions* options = Options();
    std::uint32_t number = 0;
    if (options != nullptr && options->correspIdentifier != 0 &&
        g5r_corresp_query(static_cast<std::uint32_t>(key), number) == 0) {
        point->header.source_id = static_cast<std::int32_t>(number);
    }
    // The caller releases it as what it is: a point of the direction layout.
    kind = g5r_kRecordPoint;
    record = point;
    return 1;
}
