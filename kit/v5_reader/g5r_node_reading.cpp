/*
 * Turns the nodes of the V5 reader's tree into model data when a caller asks for it.
 * ReadNodeEntityStatus and ReadNodeObjectStatus pick a source by node type and attributes, then
 * judge success by whether an object came out, not by the status of the call that made it. Bodies
 * come from the current CGM reader, meshes from that reader or from a stand-alone CGR document,
 * both by the node's data id. The readers rest on shared state: the current CGM and CGR readers,
 * the current object and the current spec reader, so that state must be in place before a node is
 * asked. Losses go to the reading diagnostics.
 */
#include "kit/v5_reader/g5r_node_reading.h"

#include <exception>
#include <string>

#include "kit/annotations/kit_fdt_annotation_set.h"
#include "kit/assembly/g5r_piping_run.h"
#include "kit/base/kit_failure_report.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_mesh.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/cgr/g5r_cgr_queries.h"
#include "kit/drawing_reader/g5r_drawing_sheets.h"
#include "kit/features/g5r_feature_tree.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_axis_system.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_records.h"
#include "kit/model/kit_kinematic.h"
#include "kit/model/kit_mesh.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_node_connector.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_shell.h"
#include "kit/properties/g5r_extensions.h"
#include "kit/properties/g5r_layers.h"
#include "kit/properties/g5r_measure_stream.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "kit/v5_reader/g5r_component_nodes.h"
#include "kit/v5_reader/g5r_document_conversion.h"
#include "kit/v5_reader/g5r_feature_builder.h"
#include "kit/v5_reader/g5r_read_session.h"
#include "kit/v5_reader/g5r_techno_results.h"

namespace {

constexpr Kit_ErrorStatus kAxisSystemFaces = static_cast<Kit_ErrorStatus>(-33);

// Makes a key the current CGM object for one block and puts the previous one back on every way
// out, an exception included. It also holds a failure subject for the same key and the same time.
// Copying is disabled, as a second copy would restore the old key twice.
class CurrentObjectScope {
public:
    explicit CurrentObjectScope(std::int32_t key)
        : saved_(g5r_cgm_get_current_object()), subject_(key)
    {
        g5r_cgm_set_current_object(key);
    }
    ~CurrentObjectScope() { g5r_cgm_set_current_object(saved_); }
    CurrentObjectScope(const CurrentObjectScope&) = delete;
    CurrentObjectScope& operator=(const CurrentObjectScope&) = delete;

private:
    // Must be initialised before the constructor body sets the new key, or the destructor would
    // restore the key it was meant to replace.
    std::int32_t saved_;
    Kit_FailureSubject subject_;
};

// The mesh of a stand-alone tessellated document's node, whose data id is
// the record offset of its node in the scene graph.
Kit_ErrorStatus ReadDocumentMesh(std::int32_t offset, Kit_SmartPtr<Kit_mesh>& mesh)
{
    g5r_CgrReader* reader = g5r_cgr_current();
    // Without a current CGR reader the lookup is skipped, so no reader and no geometric node at
    // this offset end in the same status.
    const Pcgrr::Cgr_node* node = reader ? g5r_cgr_find_geometric_node(offset) : nullptr;
    if (node == nullptr) return kitErrorNullPointer;
    mesh = g5r_cgr_build_node_mesh(*reader, *node);
    if (mesh) return kitNoError;
    // The reason of a damaged node is in the diagnostics already.
    kit_reading_diagnostics().Report(Kit_Severity::Warning, "CGR document", 0, offset,
                                     "node of type " + std::to_string(node->type) +
                                         " gives no mesh");
    return kitErrorUnspecified;
}

// Only the presence of the attribute counts: whatever value it holds, the node is a splice. A node
// without info is none.
bool IsSplice(const Kit_Node& node)
{
    const Kit_SmartPtr<Kit_Info> info = node.GetInfo();
    Kit_Val value;
    return info && info->GetValue(Kit_string("ElecIntSpliceE"), value) == kitNoError;
}

}  // namespace

// The two early returns leave the caller's body as it was. After them the body is already set, so
// a conversion that fails or throws hands back an error status together with whatever was built;
// callers must choose which of the two they trust.
Kit_ErrorStatus g5r_read_node_body(std::int32_t key, Kit_SmartPtr<Kit_Body>& body)
{
    g5r_CgmReader* reader = g5r_current_cgm_reader();
    if (reader == nullptr) return kitTypeNotSupported;
    // A negative type means the reader has no object of this key; any other type but Body means
    // the key names something else. The two get different messages but the same status.
    if (const std::int32_t type = reader->GetObjectType(key); type != g5r_CgmType::Body) {
        // The feature tree named an object that is no body: the node stays empty.
        kit_reading_diagnostics().Report(
            Kit_Severity::Error, "CGM body " + std::to_string(key), 0, key,
            type < 0
                ? std::string("no object of this key")
                : "object of type " + std::to_string(type) + " is not a body: the node has none");
        return kitTypeNotSupported;
    }
    body = Kit_Body::Create();
    if (!body) return kitTypeNotSupported;
    body->GetRecord()->info = Kit_Info::create();
    // The key becomes the body's id, which g5r_axis_system_from_body later compares with the key
    // of the current axis system.
    body->GetRecord()->info->SetId(key);
    g5r_CgmConversionReport report;
    Kit_ErrorStatus status = kitNoError;
    // The colour queries find the body's tessellation by the current object.
    const CurrentObjectScope current(key);
    // An exception becomes a status here, so one damaged body does not end the read of the others.
    try {
        status = g5r_convert_cgm_body(*reader, key, *body, report);
    } catch (const std::exception& error) {
        kit_reading_diagnostics().Report(Kit_Severity::Error, "CGM body " + std::to_string(key), 0,
                                         key, std::string("conversion stopped: ") + error.what());
        status = kitErrorUnspecified;
    }
    // Reached after a caught exception too, so what the report had gathered by then is still told
    // and its left out faces are counted.
    g5r_cgm_report_conversion(key, report);
    // The import says how many of the document's faces did not come.
    kit_reading_diagnostics().AddFacesLeftOut(report.facesLeftOut);
    return status;
}

Kit_ErrorStatus g5r_read_node_mesh(std::int32_t key, Kit_SmartPtr<Kit_mesh>& mesh)
{
    g5r_CgmReader* reader = g5r_current_cgm_reader();
    const bool started = Kit_API::IsStarted();
    const g5r_CgrReader* tessellation = g5r_cgr_current();
    // Tested before the key is used as a CGM key: in a stand-alone document there is no CGM reader
    // and the key is a record offset.
    if (started && reader == nullptr && tessellation != nullptr && tessellation->standalone) {
        return ReadDocumentMesh(key, mesh);
    }
    if (reader == nullptr || reader->GetObjectType(key) != g5r_CgmType::CloudBody) {
        // The wrong kind of object is an error only in a started session. Otherwise the mesh is
        // emptied and the call succeeds.
        if (started) return kitErrorNullPointer;
        mesh.Clear();
        return kitNoError;
    }
    if (!started) return kitNoError;
    mesh = Kit_mesh::Create(kitMeshPositions, 1);
    mesh->GetRecord()->info = Kit_Info::create();
    mesh->GetRecord()->info->SetId(key);
    // Only the damaged result counts as a failure. The mesh stays set in that case, holding the
    // sets that did read, so ReadNodeEntityStatus still delivers it.
    if (g5r_cgm_read_mesh(*reader, *mesh) != g5r_kCgmMeshDamaged) return kitNoError;
    kit_reading_diagnostics().Report(Kit_Severity::Warning, "CGM mesh " + std::to_string(key), 0,
                                     key, "sets that did not read are left out");
    return kitErrorUnspecified;
}

// Face order carries the meaning: the normals of faces 0, 1 and 2 become X, Y and Z, and the
// origin is that of face 0. Planes with normals (1,0,0), (0,1,0) and (0,0,1), the first through
// (5,0,0), give an unrotated system at (5,0,0).
Kit_ErrorStatus g5r_axis_system_from_body(const Kit_Body& body,
                                          Kit_SmartPtr<Kit_AxisSystem>& axisSystem)
{
    axisSystem.Clear();
    Kit_transfo placement;
    for (int i = 0; i < body.GetNumShells(); ++i) {
        Kit_SmartPtr<Kit_Shell> shell;
        if (body.GetShell(i, shell) != kitNoError || !shell) continue;
        // Exactly three faces are needed because the index of each face below selects its axis.
        if (shell->GetNumFaces(1) != 3) return kAxisSystemFaces;
        axisSystem = Kit_AxisSystem::Create();
        for (int j = 0; j < 3; ++j) {
            Kit_SmartPtr<Kit_Face> face;
            std::uint8_t orientation = 0;
            if (shell->GetFace(j, face, orientation, 1) != kitNoError || !face) continue;
            Kit_SmartPtr<Kit_PlaneSurface> plane =
                Kit_SmartPtr<Kit_PlaneSurface>::CheckedCast(face->GetSurface());
            // A face that is not planar is passed over and its direction keeps the value the
            // placement had. For face 0 that holds for the origin as well.
            if (!plane) continue;
            const Kit_vec normal = plane->GetNormal();
            if (j == 0) {
                placement.SetOrigin(plane->GetOrigin());
                placement.SetX(normal);
            } else if (j == 1) {
                placement.SetY(normal);
            } else {
                placement.SetZ(normal);
            }
        }
    }
    // Still null when no shell could be read; the function then succeeds with no axis system, so
    // callers must test the pointer.
    if (axisSystem) {
        const Kit_SmartPtr<Kit_Info> info = body.info();
        if (info && info->GetName().len() > 0) axisSystem->SetName(info->GetName());
        // The one the feature tree marks current, by its geometry key.
        if (info)
            axisSystem->SetFlag(
                info->GetId() == g5r_feature_tree_build_state().currentAxisSystemKey ? 1 : 0);
        axisSystem->SetMatrix(placement);
    }
    return kitNoError;
}

Kit_ErrorStatus CatiaV5Reader::ReadNodeEntityStatus(Kit_Node& node,
                                                    Kit_SmartPtr<Kit_Object>& entity)
{
    // Cleared first, so an object left from an earlier call cannot pass for a result in the test
    // at the end.
    entity.Clear();
    // Splices and piping runs are body nodes too, so both tests must stay ahead of the plain body
    // case, which would take their data id for a CGM key.
    if (node.GetNodeType() == kitNodeBody && IsSplice(node)) {
        // An electrical internal splice: a point body named after the node.
        Kit_SmartPtr<Kit_Node> unused;
        Kit_SmartPtr<Kit_Body> body;
        g5r_read_elec_int_splice(Kit_SmartPtr<Kit_Component>(), 1, true, node.GetName(), unused,
                                 body);
        entity = body;
    } else if (node.GetNodeType() == kitNodeBody &&
               g5r_element_int(node, "PipingRunId", -1) != -1) {
        // A routable run: its tubes and centre lines, built from the run model.
        Kit_SmartPtr<Kit_Body> body;
        g5r_piping_build_run_a(g5r_element_int(node, "PipingRunId", -1), body);
        entity = body;
    } else if (node.GetNodeType() == kitNodeBody) {
        Kit_SmartPtr<Kit_Body> body;
        // The status is dropped: a body whose conversion stopped part way is still delivered, and
        // only a key that gives no body at all leaves the entity null.
        g5r_read_node_body(node.GetDataId(), body);
        entity = body;
    } else if (node.GetNodeType() == kitNodeMesh) {
        Kit_SmartPtr<Kit_mesh> mesh;
        g5r_read_node_mesh(node.GetDataId(), mesh);
        entity = mesh;
    } else if (node.GetNodeType() == kitNodeAnnotationSet && g5r_measure_is_measure_node(node)) {
        // Kept and put back around the measure read, so that later reads find the same spec reader
        // current, whichever one that call selects.
        G5r_SpecReader* current = g5r_spec_state().current;
        Kit_SmartPtr<Kit_FdtAnnotationSet> set;
        g5r_measure_read_product_attrs(node.GetDataId(), Kit_SmartPtr<Kit_Node>(&node), set);
        g5r_spec_state().current = current;
        entity = set;
    } else if (node.GetNodeType() == kitNodeAnnotationSet) {
        return ReadAnnotationSetNode(node, entity);
    } else if (node.GetNodeType() == kitNodeKinematics) {
        // The data id plays no part here: a kinematics node gives the current mechanism data,
        // whichever node asks.
        entity = Kit_Kinematic::GetCurrent();
    } else if (node.GetNodeType() == kitNodeDrawing) {
        Kit_SmartPtr<Kit_Drawing> drawing;
        g5r_drw_read_sheets(node.GetDataId(), drawing);
        entity = drawing;
    }
    return entity ? kitNoError : kitErrorNullPointer;
}

// Gives what a node stands for beside its geometry, such as its feature, axis system or parameter.
// A body node can therefore answer both here and in ReadNodeEntityStatus, with different objects.
Kit_ErrorStatus CatiaV5Reader::ReadNodeObjectStatus(Kit_Node& node,
                                                    Kit_SmartPtr<Kit_Object>& object)
{
    object.Clear();
    if (node.GetNodeType() == kitNodeAxisSystem) {
        Kit_SmartPtr<Kit_Body> body;
        g5r_read_node_body(node.GetDataId(), body);
        Kit_SmartPtr<Kit_AxisSystem> axisSystem;
        if (body) g5r_axis_system_from_body(*body, axisSystem);
        object = axisSystem;
    } else if (node.GetNodeType() == kitNodeLayerInfosSet) {
        // Built from the current layer and filter at the time of the call, not from anything the
        // node stores.
        object = g5r_layer_infos_set_of(g5r_layers_get(), g5r_layers_get_current_layer(),
                                        g5r_layers_get_current_filter());
    } else if (node.GetNodeType() == kitNodeMetaData) {
        return g5r_read_parameter_node(node, object);
    } else if (node.GetNodeType() == kitNodeBody &&
               g5r_element_int(node, "PipingRunId", -1) != -1) {
        Kit_SmartPtr<Kit_feat> feature;
        g5r_piping_build_run_b(g5r_element_int(node, "PipingRunId", -1), feature);
        object = feature;
    } else if (node.GetNodeType() == kitNodeBody || node.GetNodeType() == kitNodeGroup) {
        const int featureId = g5r_element_int(node, "Kit_FeatureID", -1);
        Kit_SmartPtr<Kit_feat> feature;
        // Technological results are looked up by their own function, so the flag must be read
        // before the id is used. An id of -1 means no feature, and the object stays null.
        if (featureId != -1 && g5r_element_int(node, "Kit_TechnoResult", 0) == 1) {
            g5r_techno_result_feature_of_id(featureId, feature);
        } else if (featureId != -1) {
            g5r_feat_get_kit_feature(&featureId, feature);
        }
        object = feature;
    }
    return object ? kitNoError : kitErrorNullPointer;
}

// Tells the type without building the feature. Two answers carry no type: kitFeatNone when the
// node has no feature, and -1 when it has one that must be built with ReadNodeObjectStatus first.
int CatiaV5Reader::ReadNodeFeatureType(Kit_Node& node)
{
    if (node.GetNodeType() != kitNodeBody && node.GetNodeType() != kitNodeGroup)
        return kitFeatNone;
    const int featureId = g5r_element_int(node, "Kit_FeatureID", -1);
    if (featureId == -1) return kitFeatNone;
    // A technological result tells its type only when built.
    if (g5r_element_int(node, "Kit_TechnoResult", 0) == 1) return -1;
    return g5r_feat_kit_feature_type(featureId);
}

// Drops the status, so the caller learns the outcome from the entity alone.
void CatiaV5Reader::ReadNodeEntity(Kit_Node& node, Kit_SmartPtr<Kit_Object>& entity)
{
    ReadNodeEntityStatus(node, entity);
}

void CatiaV5Reader::ReadNodeObject(Kit_Node& node, Kit_SmartPtr<Kit_Object>& object)
{
    ReadNodeObjectStatus(node, object);
}

// Appends to the entities and leaves those already there. The status is kitNoError even when no
// key converts, so a caller that needs to know compares the list's size.
Kit_ErrorStatus CatiaV5Reader::ReadNodeConnector(const Kit_SmartPtr<Kit_NodeConnector>& connector,
                                                 Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities)
{
    // The connector's further entities are bodies of the part's stream, by
    // key; one that does not convert is left out (its reason is reported).
    if (!connector) return kitNoError;
    Kit_tab<int32_t> keys, secondIds;
    Kit_tab<Kit_SmartPtr<Kit_Entity>> held;
    connector->GetAdditionalEntities(keys, secondIds, held);
    for (const int32_t key : keys) {
        Kit_SmartPtr<Kit_Body> body;
        // Both tests are needed: a failed conversion can leave a partly built body set, which
        // ReadNodeEntityStatus would accept but a connector does not.
        if (g5r_read_node_body(key, body) == kitNoError && body)
            entities.push_back(Kit_SmartPtr<Kit_Entity>(body.get()));
    }
    return kitNoError;
}
