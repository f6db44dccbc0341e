// The component read of the V5 reader: the component's file is opened and
// converted, its "Root" node made, and the part's nodes hung under it from
// the feature tree, or from the list of bodies when there is no tree; a
// tessellated document's nodes are its scene's meshes.
#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "kit/annotations/kit_fdt_annotation_set.h"
#include "kit/assembly/g5r_kin_product_tree.h"
#include "kit/fdt/g5r_fdt_assembly_connectors.h"
#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_val.h"
#include "kit/cgm/g5r_cgm_queries.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/cgr/g5r_cgr_queries.h"
#include "kit/features/g5r_camera.h"
#include "kit/features/g5r_feature_node_services.h"
#include "kit/features/g5r_feature_tree.h"
#include "kit/features/g5r_feature_tree_document.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_metadata.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/properties/g5r_drafting_standards.h"
#include "kit/properties/g5r_layers.h"
#include "kit/properties/g5r_materials.h"
#include "kit/properties/g5r_extensions.h"
#include "kit/properties/g5r_measure_stream.h"
#include "kit/properties/g5r_selection_sets.h"
#include "kit/product/g5r_product_properties.h"
#include "kit/product/g5r_product_tree_queries.h"
#include "kit/spec/g5r_feature_cursor.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v4data/g5r_v4_part.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "kit/v5_reader/g5r_component_nodes.h"
#include "kit/v5_reader/g5r_document_open.h"
#include "kit/v5_reader/g5r_read_session.h"
#include "kit/v5_reader/g5r_techno_results.h"

namespace {

constexpr const char* kPartNumberProperty = "Part Number";

// Each product property of the component's document (part number,
// revision ... and the bill-of-material parameters) as a property of the
// component. A product already shows them: its description rows, from its
// own product object, came with the product tree (an in-document product's
// file is its parent's, whose properties are not its own).
void AddProductProperties(Kit_Component& component)
{
    // A prototype is read again for each of its instances: once is enough.
    for (int i = 0; i < component.GetNumMetaData(); ++i) {
        const Kit_SmartPtr<Kit_MetaData> data = component.GetMetaData(i);
        if (data && (data->GetTitle() == Kit_string(g5r_kPartNumberLabel) ||
                     data->GetTitle() == Kit_string(kPartNumberProperty)))
            return;
    }
    // The properties are read from the main spec reader; the component's
    // reading goes on with the reader it had.
    const g5r_SpecReaderKept kept;
    std::vector<Kit_SmartPtr<Kit_Properties>> properties;
    if (g5r_spec_read_product_properties(properties) != 0) return;
    for (const Kit_SmartPtr<Kit_Properties>& property : properties) {
        const Kit_PropertiesRecord* record = property ? property->GetRecord() : nullptr;
        if (record == nullptr) continue;
        component.AddMetaData(
            Kit_MetaData::CreateProperty(record->type, record->name, record->value));
    }
}

// Deeper than the feature-tree builder ever nests (it keeps deeper
// children as references), so only a damaged tree reaches it.
constexpr int kMaxTreeDepth = 600;

const Kit_string kBlanked("Kit_BlankedStatus");
const Kit_string kInfinite("Kit_InfiniteGeometryFlag");

void SetInt(const Kit_DocElement& element, const Kit_string& key, int value)
{
    if (element.GetInfo()) element.GetInfo()->SetValue(key, Kit_Val(value));
}

// An axis system shows in its feature's colour, line type and thickness.
void SetAxisSystemDisplay(const Kit_DocElement& element, const g5r_TreeNode& feature)
{
    const Kit_SmartPtr<Kit_Info> info = element.GetInfo();
    if (!info) return;
    info->SetColorId(kit_color_table_get_id(feature.color));
    info->SetCurveLineType(feature.graphicValue2);
    info->SetCurveThickNess(feature.graphicValue3);
}

// Keys 2, 36 and 70 are the reference planes and axes of a part.
bool IsReferenceKey(std::int32_t key) { return key == 2 || key == 36 || key == 70; }

// The faces a body's shells hold (body, lump, volume, shell, face), each
// object looked at once.
std::vector<std::int32_t> BodyFaces(const g5r_CgmReader& reader, const g5r_CgmObject& body)
{
    std::vector<std::int32_t> faces;
    std::vector<std::int32_t> open(body.children.begin(), body.children.end());
    std::unordered_set<std::int32_t> seen(open.begin(), open.end());
    while (!open.empty()) {
        const std::int32_t key = open.back();
        open.pop_back();
        const g5r_CgmObject* object = reader.FindObject(key);
        if (object == nullptr) continue;
        if (object->type == g5r_CgmType::Face) {
            faces.push_back(key);
            continue;
        }
        if (object->type != g5r_CgmType::Lump && object->type != g5r_CgmType::Volume &&
            object->type != g5r_CgmType::Shell)
            continue;
        for (std::int32_t child : object->children) {
            if (seen.insert(child).second) open.push_back(child);
        }
    }
    return faces;
}

void CopyInfo(const Kit_DocElement& from, const Kit_DocElement& to)
{
    const Kit_SmartPtr<Kit_Info> source = from.GetInfo();
    const Kit_SmartPtr<Kit_Info> target = to.GetInfo();
    if (!source || !target) return;
    Kit_tab<Kit_string> keys;
    source->GetKeys(keys);
    for (std::uint32_t i = 0; i < keys.size(); ++i) {
        Kit_Val value;
        if (source->GetValue(keys[i], value) == 0) target->SetValue(keys[i], value);
    }
}

// The selection sets (and, of a part, the publications) of the component's
// document, as connectors of the main document, and its electrical
// properties as metadata. The spec reader current
// before stays current for what is read after.
void ReadSetsAndPublications(const Kit_SmartPtr<Kit_Component>& component, bool product)
{
    G5r_SpecReader* current = g5r_spec_state().current;
    // A stream that holds no spec data at all has nothing to leave out.
    const auto refused = [](int status) {
        return status == -1001 && !g5r_spec_state().lastHeldNoSpec;
    };
    if (!product && refused(g5r_read_publications_in(component, 0)))
        kit_reading_diagnostics().Report(Kit_Severity::Warning, "publications", 0, -1,
                                         "the product structure stream does not read: the "
                                         "publications are left out");
    const int sets = product ? g5r_read_selection_sets_all(component)
                             : g5r_read_selection_sets_in(component, 0);
    if (refused(sets))
        kit_reading_diagnostics().Report(Kit_Severity::Warning, "selection sets", 0, -1,
                                         "the selection-set stream does not read: its sets are "
                                         "left out");
    // The electrical properties of the document's own object.
    g5r_property_map_collect(component);
    g5r_spec_state().current = current;
}

}  // namespace

int g5r_element_int(const Kit_DocElement& element, const char* key, int fallback)
{
    Kit_Val value;
    Kit_StatusValue status = 0;
    if (!element.GetInfo() || element.GetInfo()->GetValue(Kit_string(key), value) != 0)
        return fallback;
    const int result = value.GetInt(status);
    return status == 0 ? result : fallback;
}

Kit_ErrorStatus CatiaV5Reader::ReadComponent(const Kit_SmartPtr<Kit_Component>& component,
                                             Kit_SmartPtr<Kit_Node>& root)
{
    root.Clear();
    if (!component) return kitErrorNullPointer;
    const Kit_ErrorStatus begun = BeginComponent(component, root);
    if (begun != kitNoError) return begun;
    const Kit_string asmIdCounter = GetAsmIdCounter(*component);
    switch (g5r_element_int(*component, "FileType", 0)) {
        case 2:
        case 7:
        case 11:
            if (component->GetKind() == kitComponentInstance || component->GetKind() == 3)
                return kitNoError;
            AddLayerInfosNode(component, root);
            if (component->GetNumChildren() == 0) ReadPartNodes(component, root);
            ReadComponentAnnotations(component, 0, root);
            AddAnnotationSetNode(component, 0, root);
            ReadComponentMeasures(component, asmIdCounter, root);
            ReadSetsAndPublications(component, false);
            ResolvePublicationConnectors(component, asmIdCounter);
            ResolveAnnotationConnectors(component, asmIdCounter);
            break;
        case 1:
            if (component->GetKind() == kitComponentContainer) return kitNoError;
            if (component->GetKind() != kitComponentInstance && component->GetKind() != 3) {
                ReadComponentAnnotations(component, 1, root);
                AddAnnotationSetNode(component, 1, root);
                AddKinematicsNode(component, asmIdCounter, root);
                AddPipingRunNode(component, asmIdCounter, root);
                ReadElecIntSplice(component, root);
                AddParameterNodes(component, asmIdCounter, root);
                ReadComponentMeasures(component, asmIdCounter, root);
                ReadSetsAndPublications(component, true);
                ResolveAnnotationConnectors(component, asmIdCounter);
            }
            break;
        case 3:
            if (AddDrawingNodes(component, asmIdCounter, root) != 0) return kitErrorUnspecified;
            break;
        case 4:
        case 12:
        case 13:
            AddTessellationNodes(component, root);
            break;
        default:
            break;
    }
    ResolveComponentConnectors(component);
    ResolveNodeConnectorPaths(component);
    return kitNoError;
}

Kit_ErrorStatus CatiaV5Reader::BeginComponent(const Kit_SmartPtr<Kit_Component>& component,
                                              Kit_SmartPtr<Kit_Node>& root)
{
    const Kit_UUID uuid = component->GetInfo() ? component->GetInfo()->GetUuid() : Kit_UUID();
    if (component->GetKind() != kitComponentInstance && component->GetKind() != 3) {
        const Kit_ReadOptions* options = *Kit_ReadOptions::Current();
        if (options == nullptr) return kitErrorOpenConfigFile;
        if (m_data->rootComponent && options->skipKinematics == 0) {
            // The parts of the kinematics get their places in the product
            // once the component tree exists; what fails is reported there.
            int status = 0;
            g5r_asm_read_product_tree(status, m_data->rootComponent);
        }
        // The product context names the parts the product's annotations
        // reach after the product tree.
        if (options->skipFdt == 0) m_data->ReadFdtProductContext(0);
        m_data->entityKeys.clear();
        const Kit_ErrorStatus opened = OpenComponentFile(component, uuid);
        if (opened != kitNoError) return opened;
        if (component->GetKind() == kitComponentPrototype && m_data->isProduct != 0) {
            RegisterV4EntityUuids(component);
            m_data->ResolveV4Connectors(component, 3);
            m_data->RegisterSpecConnectors(component, 2);
        }
    }
    root = component->CreateGroupNode(Kit_string("Root"));
    if (!root) return kitErrorNullPointer;
    SetInt(*root, Kit_string("IsRoot"), 1);
    AddProductProperties(*component);
    return kitNoError;
}

Kit_ErrorStatus CatiaV5Reader::OpenComponentFile(const Kit_SmartPtr<Kit_Component>& component,
                                                 const Kit_UUID& uuid)
{
    m_name = component->GetFullPathName();
    // A linked document the product reader did not find: a file at its
    // place, if any, is another document.
    if (g5r_element_int(*component, "V5LinkFound", 1) == 0) return kitErrorFileNotExist;
    std::int32_t type = m_data->isProduct ? 0 : m_data->documentKind;
    std::int32_t release = 0;
    const int status =
        g5r_open_linked_document(m_name.c_str(), uuid, m_data->isProduct != 0, type, release);
    SetInt(*component, Kit_string("FileType"), type);
    return static_cast<Kit_ErrorStatus>(status);
}

int CatiaV5Reader::AddLayerInfosNode(const Kit_SmartPtr<Kit_Component>& component,
                                     const Kit_SmartPtr<Kit_Node>& root)
{
    const int type = g5r_element_int(*component, "FileType", 0);
    if (type != 1 && type != 2 && type != 7) return 0;
    // Read once per document; the feature tree's loading may have done it.
    g5r_read_drafting_standards();
    if (g5r_layers_get() == nullptr || !root) return 0;
    Kit_SmartPtr<Kit_Node> node = component->CreateLayerInfosSetNode(Kit_string("LayerInfoSet"), 0);
    if (node) root->AddChild(node);
    return 0;
}

int CatiaV5Reader::ReadComponentMeasures(const Kit_SmartPtr<Kit_Component>& component,
                                         const Kit_string& /*asmIdCounter*/,
                                         const Kit_SmartPtr<Kit_Node>& root)
{
    const int type = g5r_element_int(*component, "FileType", 0);
    const int kind = type == 1 ? 1 : 2;
    const Kit_UUID uuid = component->GetInfo() ? component->GetInfo()->GetUuid() : Kit_UUID();
    const Kit_string path = component->GetFullPathName();
    // The measure stream has a spec reader of its own; the part's stays
    // the current one for what is read after.
    G5r_SpecReader* current = g5r_spec_state().current;
    Kit_SmartPtr<Kit_FdtAnnotationSet> none;
    if (g5r_measure_read_stream(Kit_SmartPtr<Kit_Component>(), path, kind, uuid,
                                g5r_kMeasureRegister, {}, none, Kit_SmartPtr<Kit_Node>()) != 0) {
        kit_reading_diagnostics().Report(Kit_Severity::Warning, "measures", 0, -1,
                                         "the measure stream does not read: its measures are "
                                         "left out");
    }
    g5r_MeasureSelectionMap selection;
    Kit_tab<Kit_SmartPtr<Kit_Node>> elements;
    g5r_measure_read_all(component, selection, elements);
    // A product below the root shows the measures of its parts only.
    Kit_Val isRoot;
    Kit_StatusValue status = 0;
    const bool rootDocument = !component->GetInfo() ||
                       component->GetInfo()->GetValue(Kit_string("V5IsRoot"), isRoot) != 0 ||
                       isRoot.GetChar(status) != 0;
    if (type != 1 || rootDocument)
        g5r_measure_read_stream(component, path, kind, uuid, g5r_kMeasureNodes, selection, none,
                                root);
    g5r_spec_state().current = current;
    return 0;
}

Kit_ErrorStatus CatiaV5Reader::ReadPartNodes(const Kit_SmartPtr<Kit_Component>& component,
                                             const Kit_SmartPtr<Kit_Node>& root)
{
    if (!component) return kitErrorNullPointer;
    g5r_SpecLinkState& link = g5r_spec_link_state();
    // The spec load read the visibility of a part with a Corresp stream; that
    // of a part without one is read now.
    const int visibility = g5r_spec_load_visibility();
    g5r_FeatureTree* tree = g5r_feature_tree_document().tree;
    if (visibility == -1 || tree == nullptr) {
        // The show stream says which bodies show; the part's header then
        // fills the body list the flat nodes come from.
        g5r_feature_tree_show_without_tree();
        g5r_read_part_log_header();
        AddFlatBodyNodes(component, root);
        return kitNoError;
    }
    link.featureTreeRoot = tree;
    link.currentFeatureNode = tree;
    m_groupNodes.clear();
    m_openNodes = {root->GetId()};
    m_geometryNodes = 0;
    ConvertFeatureTree(component, root, 0);
    m_groupNodes.clear();
    m_openNodes.clear();
    // A tree that names none of the bodies would leave the part empty: its
    // bodies are read as the geometry stream shows them, as without a tree.
    if (ReportUnlinkedBodies()) {
        // The tree hid or showed none of them: the show stream says.
        g5r_feature_tree_show_without_tree("the feature tree names no body");
        g5r_read_part_log_header();
        AddFlatBodyNodes(component, root);
    }
    return kitNoError;
}

void CatiaV5Reader::AddFlatBodyNodes(const Kit_SmartPtr<Kit_Component>& component,
                                     const Kit_SmartPtr<Kit_Node>& root)
{
    g5r_CgmReader* reader = g5r_current_cgm_reader();
    if (reader == nullptr) return;
    const bool hiddenToo = Kit_ReadOptions::GetHiddenEntitiesMode() >= 0;
    // Parts of release 7 on have no show stream: their feature tree says
    // what is shown. Without a tree nothing would say it, and every body
    // would be lost; a body nothing hid is taken as shown then.
    const bool unlistedShown = reader->versionNumber >= 7;
    // A feature's result body shares the faces its later features left
    // alone: without the tree, every such state of a body would be taken,
    // the same faces over and over (work growing with features times
    // faces). From the last body back, one that shares a face with a body
    // taken already is an earlier state of it and is left; each face then
    // comes once.
    std::unordered_set<std::int32_t> facesTaken;
    std::vector<const g5r_CgmObject*> taken;
    int earlierStates = 0;
    for (auto it = reader->objects.rbegin(); it != reader->objects.rend(); ++it) {
        const g5r_CgmObject& object = **it;
        if (object.type != g5r_CgmType::Body) continue;
        const bool shown = object.visibility == g5r_kCgmShown ||
                           (unlistedShown && object.visibility == g5r_kCgmNotListed);
        if (!shown && !(hiddenToo && object.visibility == g5r_kCgmHidden)) continue;
        const std::vector<std::int32_t> faces = BodyFaces(*reader, object);
        if (std::any_of(faces.begin(), faces.end(),
                        [&](std::int32_t face) { return facesTaken.count(face) != 0; })) {
            ++earlierStates;
            continue;
        }
        facesTaken.insert(faces.begin(), faces.end());
        taken.push_back(&object);
    }
    if (earlierStates > 0) {
        kit_reading_diagnostics().Report(
            Kit_Severity::Warning, "CGM bodies", 0, -1,
            std::to_string(earlierStates) +
                " bodies sharing faces with a later body are taken for earlier states of it "
                "and left out");
    }
    int unnamed = 0;
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        const auto& object = *it;
        const bool shown = object->visibility == g5r_kCgmShown ||
                           (unlistedShown && object->visibility == g5r_kCgmNotListed);
        // A body the stream leaves unnamed is named as a new body would be,
        // so that the user can tell it in the tree.
        std::u16string text = object->name;
        if (text.empty()) {
            text = u"Body.";
            for (char digit : std::to_string(++unnamed)) text += static_cast<char16_t>(digit);
        }
        const Kit_string name(text.c_str());
        const g5r_CgmLink listed{object->key, object->visibility};
        Kit_SmartPtr<Kit_Node> node = g5r_cgm_listed_body_is_axis_system(listed)
                                          ? component->CreateAxisSystemNode(name, object->key)
                                          : component->CreateBodyNode(name, object->key);
        if (!node) continue;
        if (g5r_cgm_listed_object_spec_role_is_2(object->key) || IsReferenceKey(object->key))
            SetInt(*node, kInfinite, 1);
        SetInt(*node, kBlanked, shown ? 0 : 1);
        root->AddChild(node);
    }
}

bool CatiaV5Reader::ReportUnlinkedBodies() const
{
    const g5r_CgmReader* reader = g5r_current_cgm_reader();
    if (m_geometryNodes > 0 || reader == nullptr) return false;
    const auto bodies =
        std::count_if(reader->objects.begin(), reader->objects.end(),
                      [](const auto& object) { return object->type == g5r_CgmType::Body; });
    if (bodies == 0) return false;
    kit_reading_diagnostics().Report(Kit_Severity::Warning, "feature tree", 0, -1,
                                     "no feature names an object of the geometry stream; its " +
                                         std::to_string(bodies) +
                                         " bodies are read as the stream shows them");
    return true;
}

void CatiaV5Reader::AddTessellationNodes(const Kit_SmartPtr<Kit_Component>& component,
                                         const Kit_SmartPtr<Kit_Node>& root)
{
    const g5r_CgrReader* reader = g5r_cgr_current();
    if (reader == nullptr || !reader->standalone) return;
    // The scene's nodes carry no names: they are numbered as CATIA numbers
    // new features, in the order of the scene.
    int count = 0;
    for (const Pcgrr::Cgr_node* node : g5r_cgr_geometric_nodes()) {
        const std::string name = "Mesh." + std::to_string(++count);
        Kit_SmartPtr<Kit_Node> mesh =
            component->CreateMeshNode(Kit_string(name.c_str()), node->recordOffset);
        if (!mesh) continue;
        SetInt(*mesh, kBlanked, 0);
        root->AddChild(mesh);
    }
    if (count == 0) {
        kit_reading_diagnostics().Report(Kit_Severity::Warning, "CGR document", 0, -1,
                                         "the scene holds no tessellated node");
    }
}

void CatiaV5Reader::ConvertFeatureTree(const Kit_SmartPtr<Kit_Component>& component,
                                       const Kit_SmartPtr<Kit_Node>& parent, int depth)
{
    if (depth > kMaxTreeDepth) {
        kit_reading_diagnostics().Report(Kit_Severity::Warning, "feature tree", 0, -1,
                                         "nesting deeper than the reader follows; the rest "
                                         "of this branch is left out");
        return;
    }
    g5r_SpecLinkState& link = g5r_spec_link_state();
    g5r_CgmReader* reader = g5r_current_cgm_reader();
    const std::int16_t document = static_cast<std::int16_t>(g5r_spec_get_current_document());
    const bool foldIntoParent = g5r_element_int(*parent, "IsRoot", 0) == 1;
    do {
        const g5r_FeatureTree* element = link.currentFeatureNode;
        g5r_TreeNode* tree = element != nullptr ? element->value : nullptr;
        if (tree == nullptr) continue;
        if (tree->referencedContainer != 0) {
            const auto group = m_groupNodes.find(tree->referencedContainer);
            if (group == m_groupNodes.end()) continue;
            if (m_openNodes.count(group->second) != 0) {
                // A container listed below itself: the loop is left out, as
                // walks of the nodes would follow it for ever.
                kit_reading_diagnostics().Report(Kit_Severity::Warning, "feature tree", 0,
                                                 tree->referencedContainer,
                                                 "a container is listed below itself; the "
                                                 "loop is left out");
                continue;
            }
            parent->AddChild(component->GetNode(group->second));
            continue;
        }
        // The node under the spec driver's cursor.
        const Kit_string name = g5r_cur_node_get_name();
        // Geometry imported into a sketch names its object but is not shown.
        const bool imported = tree->IsFeat_Imported3DGeometry();
        const std::int32_t key = imported ? tree->importedTag : g5r_cur_node_get_geometry_key();
        const int blanked = imported ? 2 : g5r_cur_node_get_show_state();
        const int index = g5r_cur_node_get_index();
        const int layer = g5r_cur_node_get_layer();
        Kit_SmartPtr<Kit_Node> node;
        if (g5r_cur_node_is_axis_system() == 1) {
            node = component->CreateAxisSystemNode(name, key);
            if (node) SetAxisSystemDisplay(*node, *tree);
        } else if (Kit_SmartPtr<Kit_Properties> parameter;
                   key == -1 && g5r_cur_node_get_parameter_properties(parameter) == 0 && parameter) {
            // A parameter: its value is read again when the node's object is.
            node = component->CreateMetaDataNode(name, index);
            if (node) g5r_mark_parameter_node(*node);
        } else if (key == -1) {
            node = component->CreateGroupNode(name);
            if (node) m_groupNodes[index] = node->GetId();
        } else if (reader != nullptr && reader->GetObjectType(key) == g5r_CgmType::CloudBody) {
            node = component->CreateMeshNode(name, key);
        } else {
            node = component->CreateBodyNode(name, key);
        }
        if (!node) continue;
        if (key != -1) ++m_geometryNodes;
        SetInt(*node, kBlanked, blanked);
        SetInt(*node, Kit_string("Kit_FeatureID"), index);
        // Its id names an object of the results stream: the part's own stream
        // may hold another object under the same id.
        if (g5r_techno_result_is_node(*tree)) SetInt(*node, Kit_string("Kit_TechnoResult"), 1);
        if (layer >= 0) SetInt(*node, Kit_string("Kit_Layer"), layer);
        if (g5r_cur_node_is_plane() == 1 || g5r_cur_node_is_axis_line() == 1 ||
            g5r_cur_node_is_line() == 1 || tree->IsFeat_2DAxis_HDirection() ||
            tree->IsFeat_2DAxis_VDirection() || tree->IsFeat_SketchSupport()) {
            SetInt(*node, kInfinite, 1);
        }
        if (imported) SetInt(*node, Kit_string("ImportedGeometryID"), tree->importedTag);
        if (const Kit_SmartPtr<Kit_material> material = g5r_cur_node_get_material())
            node->SetInfoAttachment(material);
        node->SetIntValue(document);
        m_data->SetEntityValue(document, index, node->GetId());
        // An axis line names the geometry of the element it is drawn on.
        if (std::int32_t target = -1;
            g5r_cur_node_get_axis_line_element(target) == 0 && target != -1)
            SetInt(*node, Kit_string("AxisLineLinkToGeometry"), target);
        if (g5r_cur_node_to_first_child() == 0) {
            m_openNodes.insert(node->GetId());
            ConvertFeatureTree(component, node, depth + 1);
            m_openNodes.erase(node->GetId());
        }
        if (foldIntoParent) {
            for (int i = 0; i < node->GetNumChildren(); ++i) parent->AddChild(node->GetChild(i));
            parent->SetName(node->GetName());
            CopyInfo(*node, *parent);
            parent->SetInfoAttachment(node->GetInfo() ? node->GetInfo()->GetAttachedObject()
                                                      : Kit_SmartPtr<Kit_Object>());
        } else {
            parent->AddChild(node);
        }
    } while (g5r_cur_node_to_next_sibling() == 0);
    g5r_cur_node_to_parent();
}

int CatiaV5Reader::RegisterV4EntityUuids(const Kit_SmartPtr<Kit_Component>& component)
{
    return g5r_v4_register_entity_uuids(component, m_data->uuidMap);
}
