// The node builder of the feature tree: one node per spec object, its name,
// graphic values, activity and result links, then its children grouped
// under labels.
#include <string>

#include "kit/catalog/g5r_spec_type_tests.h"
#include "kit/features/g5r_feature_display_name.h"
#include "kit/features/g5r_feature_tree.h"
#include "kit/features/g5r_feature_tree_support.h"
#include "kit/features/g5r_spec_link_targets.h"
#include "kit/features/g5r_spec_values.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

g5r_FeatureTreeBuildState& State() { return g5r_feature_tree_build_state(); }

// Gives -1 when nothing is linked; the id tests and the fallbacks in the builder rely on that
// value meaning no object.
int LinkedId(const g5r_SpecObject* object, const char* name)
{
    const g5r_SpecObject* target = g5r_spec_linked_object(object, name);
    return target != nullptr ? target->objectId : -1;
}

const g5r_SpecValue* IntegerOf(const g5r_SpecObject* object, const char* name)
{
    return g5r_spec_named_value(object, name, g5r_kValueInteger);
}

// The single compact byte value of an attribute, or -1.
int SingleCompact(const g5r_SpecAttribute* attribute)
{
    // An attribute with several values gives -1, not its first entry. The mask keeps a real result
    // within 0 to 255, so -1 cannot be confused with a stored byte.
    if (attribute == nullptr || attribute->ValueCount() != 1) return -1;
    const g5r_SpecValue& value = attribute->values[0];
    return value.kind == g5r_kValueBoolean ? value.integer & 0xff : -1;
}

// "Activity" and "Activity2": a link to a parameter whose last attribute's
// byte value minus one, else a single compact byte.
int ReadParameterActivity(const g5r_SpecObject* object, const char* name, bool allowInteger)
{
    g5r_SpecAttribute* attribute = nullptr;
    g5r_spec_find_attribute(object, name, attribute);
    if (attribute == nullptr) return -1;
    const g5r_SpecValue* first = g5r_spec_attribute_get_entry(attribute, 0);
    // The link form is tried first. If the linked object or its last attribute does not fit,
    // control falls through to the plain byte and then, where allowed, the integer.
    if (first != nullptr && first->kind == g5r_kValueObjectLink && first->object != nullptr &&
        first->object->kind == 2) {
        const g5r_SpecAttribute* last = g5r_spec_last_attribute(first->object);
        const g5r_SpecValue* byte = g5r_spec_attribute_get_entry(last, 0);
        if (byte != nullptr &&
            (byte->kind == g5r_kValueBoolean || byte->kind == g5r_kValueCharacter)) {
            // The stored byte is one higher than the activity: 1 gives 0, 2 gives 1, and 0 gives
            // -1, which reads the same as no activity at all.
            return (byte->integer & 0xff) - 1;
        }
    }
    const int compact = SingleCompact(attribute);
    if (compact != -1) return compact;
    // Only "Activity2" is read with allowInteger set; for "Activity" a plain integer counts as
    // absent.
    if (allowInteger && attribute->ValueCount() == 1 && first != nullptr &&
        first->kind == g5r_kValueInteger) {
        return first->integer;
    }
    return -1;
}

g5r_FeatureTree* NewNode(g5r_TreeNode* data) { return new g5r_FeatureTree(data); }

// Pushes the label into the parent at once, so it stands among the children at the place of the
// first child that needed it. It gets a name and show state 0 here, but no spec object id.
g5r_FeatureTree* MakeLabel(g5r_FeatureTree* parent, const char16_t* text)
{
    auto* data = new g5r_TreeNode();
    data->SetName(Kit_string(text));
    data->showState = 0;
    g5r_FeatureTree* label = NewNode(data);
    parent->push(label);
    return label;
}

// Labels of one parent, made at the first child that needs them.
struct Labels {
    g5r_FeatureTree* parent;
    g5r_FeatureTree* geometry = nullptr;
    g5r_FeatureTree* useEdges = nullptr;
    g5r_FeatureTree* constraints = nullptr;
    g5r_FeatureTree* axisSystem = nullptr;
    g5r_FeatureTree* references = nullptr;

    // Takes the member pointer by reference so that the first call stores the new label. A second
    // "Constraints" child then finds it set and joins the same label.
    g5r_FeatureTree* Get(g5r_FeatureTree*& label, const char16_t* text)
    {
        if (label == nullptr) label = MakeLabel(parent, text);
        return label;
    }
};

// Depends on referencePlaneIds, which g5r_feature_tree_build_node fills from "_ReferencePlanes"
// before it descends into the children. An id tested before that is compared with whatever the
// state held earlier.
bool IsReferencePlane(int id)
{
    const int* planes = State().referencePlaneIds;
    return id == planes[0] || id == planes[1] || id == planes[2];
}

// Takes over the child: it is either pushed under the parent or one of its labels, or deleted. The
// caller must not use the pointer afterwards. Outside a sketch a child that matches no group goes
// straight under the parent.
void Attach(Labels& labels, g5r_FeatureTree* child)
{
    g5r_TreeNode& parent = *labels.parent->value;
    g5r_TreeNode& data = *child->value;
    g5r_FeatureTree* target = labels.parent;
    if (parent.IsFeat_PRTSketch()) {
        // A sketch starts from no target, so a child that is neither support, 2D geometry nor
        // constraint is dropped with its subtree.
        target = nullptr;
        const Kit_string wf2d(u"WF2D.feat");
        // This test stands before the general WF2D one, because a type 50 node must stay directly
        // under the sketch and not be sorted into a label.
        if (data.IsFeat_SketchSupport() ||
            (data.GetCatalogName() == wf2d && (data.typeNumber == 50))) {
            target = labels.parent;
        } else if (data.IsFeatOf_WF2D()) {
            const bool useEdge =
                data.IsFeat_ProjectedGeometrySet() || data.IsFeat_IntersectedGeometrySet() ||
                data.IsFeat_R6SilhouetteGeometrySet() || data.IsFeat_OffsetGeometrySet();
            target = useEdge ? labels.Get(labels.useEdges, u"Use-Edges")
                             : labels.Get(labels.geometry, u"Geometry");
        } else if (data.IsFeat_ConstraintDYS()) {
            target = labels.Get(labels.constraints, u"Constraints");
        }
        if (target == nullptr) {
            g5r_feature_tree_delete(child);
            return;
        }
    } else if (parent.IsFeat_MechanicalPart() && data.IsFeat_AxisSystem()) {
        target = labels.Get(labels.axisSystem, u"Axis System");
    } else if (parent.IsFeat_MechanicalPart() && data.IsFeat_Plane() &&
               !IsReferencePlane(data.specObject)) {
        target = labels.Get(labels.references, u"Reference Elements");
    } else if (data.IsFeat_ConstraintPRT() &&
               (parent.IsFeat_MechanicalPart() || parent.IsFeat_MechanicalTool() ||
                parent.IsFeat_GSMTool_Type0() || parent.IsFeat_GSMTool_Type1())) {
        target = labels.Get(labels.constraints, u"Constraints");
    }
    // Overrides the show state that ReadGraphics gave the child. It has to happen here, since only
    // at this point are both the child and its parent known.
    if (data.IsFeat_GSMTool_Type1() && parent.IsFeat_GSMTool_Type1()) data.showState = -1;
    target->push(child);
}

// Starts from show state -1 and overwrites values only where the object has one. The markers for
// no value differ by field: 255 for blanked and thickness, -1 for the others.
void ReadGraphics(g5r_TreeNode& node, const g5r_SpecObject* object)
{
    node.showState = -1;
    const g5r_GraphicProps* graphics = object->graphicProps.get();
    if (graphics == nullptr) return;
    const g5r_SpecValue* type = IntegerOf(object, "_Type");
    // A multi-selection whose "_Type" is 1 keeps show state -1 whatever its graphics say, though
    // its colour and layer are still read below.
    if (!(node.IsFeat_GSMMultiSel() && type != nullptr && type->integer == 1)) {
        if (graphics->blanked != 255) node.showState = graphics->blanked;
        // The first of these three that is not -1 decides and replaces the blanked value; its
        // lowest bit set means 0, clear means 1. With visu[3] = -1 and visu[1] = 4 the show state
        // becomes 1, and visu[4] is not looked at.
        for (const int visu : {graphics->visu[3], graphics->visu[1], graphics->visu[4]}) {
            if (visu == -1) continue;
            node.showState = (visu & 1) != 0 ? 0 : 1;
            break;
        }
    }
    // Red alone tells whether a colour is present; green and blue are then taken as they are.
    if (graphics->red != -1) {
        node.SetColor(Kit_RGB(graphics->red, graphics->green, graphics->blue, 255));
    }
    if (graphics->layer != -1) node.layer = graphics->layer;
    if (!node.IsFeatOf_WF2D()) {
        if (graphics->visu[6] != -1) node.graphicValue1 = graphics->visu[6];
        if (graphics->lineType != -1) node.graphicValue2 = graphics->lineType;
        if (graphics->thickness != 255) node.graphicValue3 = graphics->thickness;
    }
}

// Records build-wide facts in the shared state and leaves the node unchanged. If several axis
// systems have "_Cur" equal to 1, the last one built is kept.
void ReadAxisSystem(const g5r_TreeNode& node, const g5r_SpecObject* object, int id)
{
    g5r_FeatureTreeBuildState& state = State();
    if (g5r_spec_integer_is(object, "_Cur", 1)) {
        state.currentAxisSystemId = id;
        state.currentAxisSystemKey = object->geometryId;
    }
    const g5r_SpecValue* mode = IntegerOf(object, "_Mode");
    g5r_SpecAttribute* elements = nullptr;
    g5r_spec_find_attribute(object, "_Elts", elements);
    // Only the low byte of "_Mode" is compared, so its higher bits do not matter. The element
    // count must be exactly three for the check below to mean that each element is a reference
    // plane.
    if (mode == nullptr || (mode->integer & 0xff) != 142 || elements == nullptr ||
        elements->ValueCount() != 3) {
        return;
    }
    int onPlanes = 0;
    for (const g5r_SpecValue& value : elements->values) {
        // Object id 0 is refused explicitly, so an entry of referencePlaneIds that is 0 cannot
        // produce a match.
        if (value.kind == g5r_kValueObjectLink && value.object != nullptr &&
            IsReferencePlane(value.object->objectId) && value.object->objectId != 0) {
            ++onPlanes;
        }
    }
    const unsigned unsignedId = static_cast<unsigned>(id);
    // Zero means none found yet, and the lowest id wins whatever the build order: 40 followed by
    // 25 leaves 25, and a later 60 changes nothing.
    if (onPlanes == 3 &&
        (state.absoluteAxisSystemId == 0 || state.absoluteAxisSystemId > unsignedId)) {
        state.absoluteAxisSystemId = unsignedId;
    }
    static_cast<void>(node);
}

// Kinds listed here do not take their object's geometry id as geometryTag. ReadGeometryKeys can
// still give them a tag through "UdfShapeOut".
bool KeepsOwnKey(const g5r_TreeNode& node)
{
    return !(node.IsFeat_CornerRelief() || node.IsFeat_DCMMstMasterData_3() ||
             node.IsFeat_DCMMstMasterData_4() || node.IsFeat_DCMMstMasterData_5() ||
             node.IsFeat_DCMMstMasterData_6() ||
             node.IsFeat_Imported3DGeometry() ||
             node.IsFeat_ProjectedGeometrySet() || node.IsFeat_IntersectedGeometrySet() ||
             node.IsFeat_R6SilhouetteGeometrySet() || node.IsFeat_OffsetGeometrySet() ||
             node.IsFeat_2DLine() || node.IsFeat_2DCircle() || node.IsFeat_2DPoint() ||
             node.IsFeat_Imported3DArc() || node.IsFeat_2DFrozenSpline() || node.IsFeat_2DUnspec());
}

void ReadGeometryKeys(g5r_TreeNode& node, const g5r_SpecObject* object)
{
    if (node.IsFeat_Imported3DGeometry()) node.importedTag = object->geometryId;
    if (object->geometryId != -1 && KeepsOwnKey(node)) node.geometryTag = object->geometryId;
    const g5r_SpecObject* output = g5r_spec_linked_object(object, "UdfShapeOut");
    // The output object is only a fallback: a node that already has a geometry tag keeps it.
    if (output == nullptr || node.geometryTag != -1) return;
    // Accepts a list of exactly one value: a link gives the geometry id of its target, an integer
    // gives itself, and the rest gives -1.
    const auto single = [output](const char* name) {
        g5r_SpecAttribute* list = nullptr;
        g5r_spec_find_attribute(output, name, list);
        const g5r_SpecValue* value = g5r_spec_attribute_get_entry(list, 0);
        if (list == nullptr || list->ValueCount() != 1 || value == nullptr) return -1;
        if (value->kind == g5r_kValueObjectLink && value->object != nullptr) {
            return value->object->geometryId;
        }
        return value->kind == g5r_kValueInteger ? value->integer : -1;
    };
    node.geometryTag = single("_FtrList");
    // A key found through "ResultOUT" goes into resultTag, not geometryTag, and is looked for only
    // when "_FtrList" gave nothing.
    if (node.geometryTag == -1) node.resultTag = single("ResultOUT");
}

bool IsResultId(int id, const int ids[3]) { return g5r_id_is_one_of(id, ids[0], ids[1], ids[2]); }

}  // namespace

// Each of the three values is -1 when it cannot be read, which g5r_tree_node_is_inactive tells
// apart from a stored 0. For "NewActivity" a leading integer is enough, even in a longer list,
// while a byte must be the only value.
int g5r_feature_read_activity(const g5r_SpecObject* object, int& activity, int& activity2,
                              int& newActivity)
{
    activity = ReadParameterActivity(object, "Activity", false);
    activity2 = ReadParameterActivity(object, "Activity2", true);
    newActivity = -1;
    g5r_SpecAttribute* attribute = nullptr;
    g5r_spec_find_attribute(object, "NewActivity", attribute);
    const g5r_SpecValue* first = g5r_spec_attribute_get_entry(attribute, 0);
    if (first != nullptr && first->kind == g5r_kValueInteger) {
        newActivity = first->integer;
    } else {
        newActivity = SingleCompact(attribute);
    }
    return 0;
}

// Builds depth first and hands the result back through slot: a full node, a bare reference node,
// or null once the step budget is spent. Null still comes with return value 0, so callers must
// test the slot. A null slot pointer gives -1001.
int g5r_feature_tree_build_node(std::int32_t id, g5r_FeatureTree** slot, const int resultIds[3],
                                int secondOperand, int currentFeature, int depth)
{
    if (slot == nullptr) return -1001;
    g5r_FeatureTreeBuildState& state = State();
    if (state.nodeIndex.empty()) g5r_feature_tree_prepare_index();
    const bool inIndex = id >= 0 && static_cast<std::size_t>(id) < state.nodeIndex.size();
    g5r_FeatureTree* existing = g5r_feature_tree_node_of(id);
    // A container met again, an object already on the build path (a cycle
    // of collected children) or nesting past the bound: a reference node.
    const bool onPath = inIndex && state.onPath[static_cast<std::size_t>(id)] != 0;
    if ((existing != nullptr && existing->value != nullptr && existing->value->IsContainerNode()) ||
        onPath || depth >= g5r_kFeatureTreeMaxDepth) {
        // The reference carries just the id of the object it stands for. nodeIndex is left as it
        // is, so a lookup by id still finds the full node where one exists.
        auto* reference = new g5r_TreeNode();
        reference->referencedContainer = id;
        *slot = NewNode(reference);
        return 0;
    }
    // A tree read whole builds each object about once and looks at each
    // child link about once: many times that ends the build.
    g5r_SpecObject* listed = nullptr;
    g5r_spec_get_object(listed, id);
    // A node costs one step plus one for each child link, so wide nodes use up the budget faster.
    // With 1000 objects the budget is 16 * (1000 + 256) = 20096 steps.
    const std::int64_t steps =
        1 + (listed != nullptr ? static_cast<std::int64_t>(listed->childIds.size()) : 0);
    const std::int64_t budget = 16 * (static_cast<std::int64_t>(state.objectCount) + 256);
    if (state.buildSteps + steps > budget) {
        // The flag limits the warning to one per build, although each later node over budget also
        // ends here.
        if (!state.buildCut) {
            state.buildCut = true;
            kit_reading_diagnostics().Report(
                Kit_Severity::Warning, "feature tree", 0, id,
                "objects named by many parents over and over; the tree stops growing at " +
                    std::to_string(id));
        }
        *slot = nullptr;
        return 0;
    }
    state.buildSteps += steps;
    auto* node = new g5r_TreeNode();
    g5r_FeatureTree* tree = NewNode(node);
    *slot = tree;
    // Registered before the children are built, so that a descendant naming this id can find the
    // node. An object built a second time replaces its earlier entry.
    if (inIndex) state.nodeIndex[static_cast<std::size_t>(id)] = tree;
    if (IsResultId(id, resultIds)) node->resultFlag = 1;
    // Must follow the result test: an id that is both a result and the second operand ends with
    // flag 0.
    if (secondOperand != -1 && secondOperand == id) node->resultFlag = 0;
    if (currentFeature != -1 && currentFeature == id) node->inWorkState = 1;
    node->specObject = id;

    g5r_SpecObject* object = listed;
    // An id without an object still yields a node, with its id and flags but no name, type or
    // children.
    if (object == nullptr) return 0;
    std::string catalogue;
    std::int32_t type = -1;
    if (g5r_spec_object_get_type(object, catalogue, type) == 0 && !catalogue.empty() &&
        type != -1) {
        node->SetCatalogName(Kit_string(catalogue.c_str()));
        node->typeNumber = type;
    }
    if (node->IsFeat_AxisSystem()) ReadAxisSystem(*node, object, id);

    // Only the name may come from another object; graphics, activity and children are still read
    // from the node's own object.
    const g5r_SpecObject* naming = object;
    if (node->IsFeat_GSMTool_Type0()) {
        if (g5r_spec_integer_is(object, "_Type", 1)) node->orderedSet = 1;
        if (const g5r_SpecObject* group = g5r_spec_linked_object(object, "VisGrp")) {
            node->visualGroup = 1;
            naming = group;
        }
    } else if (node->IsFeat_CATSma_Stamp() || node->IsFeat_CATSm_Stamp()) {
        if (const g5r_SpecObject* punch = g5r_spec_linked_object(object, "Stamp_Punch")) {
            naming = punch;
        }
    }
    std::u16string name;
    if (g5r_feature_display_name(naming, name, node, state.language) == 0) {
        node->SetName(Kit_string(name.c_str()));
    }
    ReadGraphics(*node, object);

    // The presence of the attribute decides, not its link. An empty "CurrentFeature" passes -1
    // down and so cuts off the value inherited from the parent.
    const int current = g5r_spec_has_attribute(object, "CurrentFeature")
                            ? LinkedId(object, "CurrentFeature")
                            : currentFeature;
    if (g5r_spec_has_attribute(object, "BodyForExternalReferences")) {
        state.externalReferencesBodyId = LinkedId(object, "BodyForExternalReferences");
    }
    if (g5r_spec_has_attribute(object, "BodyForIsolatedExternalReferences")) {
        state.isolatedExternalReferencesBodyId =
            LinkedId(object, "BodyForIsolatedExternalReferences");
    }
    if (g5r_spec_has_attribute(object, "MainTool")) state.mainToolId = LinkedId(object, "MainTool");
    g5r_SpecAttribute* planes = nullptr;
    g5r_spec_find_attribute(object, "_ReferencePlanes", planes);
    if (planes != nullptr && planes->ValueCount() == 3) {
        for (int k = 0; k < 3; ++k) {
            const g5r_SpecValue& value = planes->values[static_cast<std::size_t>(k)];
            // An entry that is not a link leaves the earlier id in its slot. The ids must be
            // stored before the child loop, because Attach compares planes with them.
            if (value.kind == g5r_kValueObjectLink && value.object != nullptr) {
                state.referencePlaneIds[k] = value.object->objectId;
            }
        }
    }
    g5r_feature_read_activity(object, node->activity, node->secondActivity, node->newActivity);

    int results[3] = {-1, -1, -1};
    g5r_feature_result_out_ids(object, results[0], results[1], results[2]);
    node->resultObject = results[0];
    // "ToolList" takes precedence; "SecondOperand" is read only when it links nothing.
    int second = LinkedId(object, "ToolList");
    if (second == -1) second = LinkedId(object, "SecondOperand");
    const int sketch = LinkedId(object, "Sketch");
    if (g5r_spec_has_attribute(object, "__UpdateError")) state.updateError = 1;
    if (g5r_count_wall_links(*object) > 1) state.severalWalls = 1;
    // Has to run before the child loop, which tests geometryTag when it picks a result.
    ReadGeometryKeys(*node, object);

    const int storage = g5r_count_topo_storage_links(*object);
    // Marks the object only while its children are being built. Meeting it below itself gives a
    // reference node, while meeting it again under a sibling does not count as a cycle. A new exit
    // before the mark is cleared would leave it set.
    if (inIndex) state.onPath[static_cast<std::size_t>(id)] = 1;
    Labels labels{tree};
    int storageSeen = 0;
    const bool isBody = g5r_is_MechanicalTool(object);
    const bool selfIsResult = IsResultId(id, resultIds);
    // A copy: building children may not change the list, but stay safe.
    const std::vector<std::int32_t> children = object->childIds;
    for (const std::int32_t childId : children) {
        g5r_SpecObject* child = nullptr;
        if (g5r_spec_get_object(child, childId) == 0) continue;
        const bool topoStorage = g5r_is_CATSHM_FeatForTopoStorage(child);
        if (storage != 0 && topoStorage) {
            ++storageSeen;
            // Of several storage children one is used, by position. With three, view mode 1 takes
            // the second and mode 0 the third; other modes skip none.
            if (state.viewMode == 1 && storageSeen != storage - 1) continue;
            if (state.viewMode == 0 && storageSeen != storage) continue;
        }
        const bool oneOfResults = g5r_id_is_one_of(childId, results[0], results[1], results[2]);
        // A child counts as a result if it is a storage feature, a solid named by this object's
        // result links or lying under an object that is itself a result, or a shape or wall
        // feature named by those links.
        const bool isResult = (g5r_is_Solid(child) && oneOfResults) || topoStorage ||
                              (g5r_is_Solid(child) && selfIsResult) ||
                              ((g5r_is_MechanicalShapeFeature(child) || g5r_is_Wall_FD(child) ||
                                g5r_is_Wall_FP(child)) &&
                               oneOfResults);
        // Outside a body a result gets no node; its geometry id becomes this node's resultTag, and
        // a later one replaces an earlier one. In an assembly's context the tag is taken only
        // while the node has no geometry tag of its own.
        if (isResult && !isBody) {
            if (child->geometryId != -1 && (node->IsInContext() != 1 || node->geometryTag == -1)) {
                node->resultTag = child->geometryId;
            }
            continue;
        }
        // When the object links one sketch, its other sketch children are left out.
        if (sketch != -1 && g5r_is_PRTSketch(child) && childId != sketch) continue;
        g5r_FeatureTree* built = nullptr;
        // The child receives this object's results, second operand and current feature, which is
        // how it learns its own flags.
        g5r_feature_tree_build_node(childId, &built, results, second, current, depth + 1);
        if (built != nullptr) Attach(labels, built);
    }
    if (inIndex) state.onPath[static_cast<std::size_t>(id)] = 0;
    return 0;
}
