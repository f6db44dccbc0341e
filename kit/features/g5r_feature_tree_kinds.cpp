// Kind resolution: the kind answers that depend on a feature's inputs
// (transformations, intersections, projections, extractions) are taken from
// the inputs' nodes. Resolution through inputs is depth-bounded so that a
// cycle of inputs in a damaged file ends.
#include <vector>

#include "kit/catalog/g5r_spec_type_tests.h"
#include "kit/features/g5r_feature_tree.h"
#include "kit/features/g5r_feature_tree_passes.h"
#include "kit/features/g5r_spec_link_targets.h"
#include "kit/features/g5r_spec_values.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

// Settles whether a feature-tree node is a plane, line, axis line, axis system, curve, point or
// geometry, caching each answer in the node as 1, 0 or, while open, -1. The tree walk goes from
// parent to child and runs the four resolvers on a node; an open answer is taken from the nodes of
// its inputs, which are resolved on demand by the same functions. All that recursion shares one
// depth counter, so the bound holds whichever resolver calls. An input without a node counts as 0,
// except in the geometry step, which tests its spec object or builds a temporary subtree for it.
constexpr int kMaxInputDepth = 64;
int g_inputDepth = 0;

// Counts a level of resolution through inputs for the life of the object.
struct DepthGuard {
    bool ok;
    // ok is worked out before the increment, so counts 0 to 63 pass and a 65th nested guard is
    // refused. The count rises even on refusal because the destructor always takes one off.
    DepthGuard() : ok(g_inputDepth < kMaxInputDepth) { ++g_inputDepth; }
    ~DepthGuard() { --g_inputDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

g5r_SpecObject* ObjectOf(const g5r_TreeNode* node)
{
    g5r_SpecObject* object = nullptr;
    if (node != nullptr) g5r_spec_get_object(object, node->specObject);
    return object;
}

// Goes through the node index by object id, so the answer changes while a TemporaryNode is alive.
// Null covers both an object without a tree element and an element without a value.
g5r_TreeNode* NodeOf(const g5r_SpecObject* object)
{
    if (object == nullptr) return nullptr;
    g5r_FeatureTree* tree = g5r_feature_tree_node_of(object->objectId);
    return tree != nullptr ? tree->value : nullptr;
}

const char* FirstPresent(const g5r_SpecObject* object, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (g5r_spec_has_attribute(object, name)) return name;
    }
    return nullptr;
}

// One answer of an input: 1 stays 1, -1 is resolved first, others give 0.
int InputAnswer(g5r_TreeNode* input, int& (*cache)(g5r_TreeNode&), int (*resolve)(g5r_TreeNode*))
{
    int answer = cache(*input);
    if (answer == -1) {
        DepthGuard guard;
        if (guard.ok) resolve(input);
        // The cache is read again because the resolver reports through the node, not through its
        // return value. If the depth bound refused the call, the field is still -1 and the answer
        // becomes 0.
        answer = cache(*input);
    }
    return answer == 1 ? 1 : 0;
}

int& PlaneCache(g5r_TreeNode& n) { return n.planeKind; }
int& LineCache(g5r_TreeNode& n) { return n.lineKind; }
int& AxisLineCache(g5r_TreeNode& n) { return n.axisLineKind; }
int& AxisSystemCache(g5r_TreeNode& n) { return n.axisSystemKind; }

int ResolveInputChain(g5r_TreeNode* node, int& (*cache)(g5r_TreeNode&),
                      int (*resolve)(g5r_TreeNode*))
{
    if (node == nullptr) return -1001;
    const g5r_SpecObject* object = ObjectOf(node);
    if (object == nullptr) return -1001;
    cache(*node);
    // A settled answer ends the chain here. The node's field stays -1 while its inputs are
    // followed, so a cycle of open nodes runs on until DepthGuard refuses, and then each level
    // writes 0 on the way back.
    if (cache(*node) == 0 || cache(*node) == 1) return 0;
    const char* name = FirstPresent(object, {"ToTransfor", "InverseElem", "ToCut"});
    if (name == nullptr) return 0;
    for (const g5r_SpecObject* input : g5r_spec_link_targets(object, name)) {
        // Each input overwrites the answer of the one before, so with several inputs the last one
        // decides. An attribute without targets leaves the field at -1.
        g5r_TreeNode* inputNode = NodeOf(input);
        cache(*node) = inputNode == nullptr ? 0 : InputAnswer(inputNode, cache, resolve);
    }
    return 0;
}

// An input the tree shows nowhere (an element only another feature uses)
// gets, for the time of the question, the subtree the tree would build for
// it, so that its answers come from its kind and its own inputs as for any
// node; the subtree goes with this object and the node index is given back
// as it was (a child the subtree shares with the tree keeps its own node).
// Building it leaves the update-error and several-walls flags as they were:
// a feature the tree does not show does not change how the whole tree is
// shown.
class TemporaryNode {
public:
    explicit TemporaryNode(const g5r_SpecObject* input)
    {
        if (input == nullptr || NodeOf(input) != nullptr) return;
        DepthGuard guard;
        if (!guard.ok) return;
        g5r_FeatureTreeBuildState& state = g5r_feature_tree_build_state();
        // The whole index is copied before the build, since building enters the new nodes in it,
        // possibly over entries of children the real tree also holds.
        m_index = state.nodeIndex;
        const std::uint8_t updateError = state.updateError;
        const std::uint8_t severalWalls = state.severalWalls;
        const int none[3] = {-1, -1, -1};
        g5r_feature_tree_build_node(input->objectId, &m_tree, none, -1, -1, g_inputDepth);
        state.updateError = updateError;
        state.severalWalls = severalWalls;
        // Set whatever the build returned, so that a partly built subtree is deleted and the index
        // restored as well.
        m_built = true;
    }
    ~TemporaryNode()
    {
        if (!m_built) return;
        // The deletion clears index entries, so it has to come before the saved index is put back;
        // the other way round it could wipe the entry of a child that the real tree shares.
        g5r_feature_tree_delete(m_tree);
        g5r_feature_tree_build_state().nodeIndex = std::move(m_index);
    }
    TemporaryNode(const TemporaryNode&) = delete;
    TemporaryNode& operator=(const TemporaryNode&) = delete;

private:
    g5r_FeatureTree* m_tree = nullptr;
    std::vector<g5r_FeatureTree*> m_index;
    bool m_built = false;
};

// The three answers of an intersection input without node.
void SubElementKinds(const g5r_SpecObject* input, int& curve, int& point, int& geometry)
{
    if (g5r_is_FeatureRSUR(input)) {
        curve = 0, point = 0, geometry = 1;
    } else if (g5r_is_FeatureREdgeKind(input) || g5r_is_GSMLine(input)) {
        curve = 1, point = 0, geometry = 1;
    } else if (g5r_is_FeatureFVertexKind(input)) {
        curve = 0, point = 1, geometry = 1;
    } else {
        curve = point = geometry = -1;
    }
}

void InputKinds(const g5r_SpecObject* input, int bodyKind, int& curve, int& point, int& geometry)
{
    g5r_TreeNode* node = NodeOf(input);
    if (node == nullptr) {
        SubElementKinds(input, curve, point, geometry);
        return;
    }
    // One open answer of the three is enough to resolve the input. The answers are asked again
    // afterwards and can still be -1 when the depth bound was reached.
    if (node->IsCurveKind() == -1 || node->IsPointKind() == -1 || node->IsGeometryKind() == -1) {
        DepthGuard guard;
        if (guard.ok) g5r_feature_resolve_geometry_kinds(node, bodyKind);
    }
    curve = node->IsCurveKind();
    point = node->IsPointKind();
    geometry = node->IsGeometryKind();
}

void ResolveIntersection(g5r_TreeNode& n, const g5r_SpecObject* object, int bodyKind)
{
    const g5r_SpecObject* first = g5r_spec_linked_object(object, "ToIntersect1");
    const g5r_SpecObject* second = g5r_spec_linked_object(object, "ToIntersect2");
    if (first == nullptr || second == nullptr) return;
    int curve1 = -1, point1 = -1, geometry1 = -1;
    InputKinds(first, bodyKind, curve1, point1, geometry1);
    int curve2 = -1, point2 = -1, geometry2 = -1;
    InputKinds(second, bodyKind, curve2, point2, geometry2);
    // Both links lead to the same object, so the intersection takes over that input's answers as
    // they are, -1 included.
    if (first == second) {
        n.curveKind = curve1, n.pointKind = point1, n.geometryKind = geometry1;
        return;
    }
    const g5r_TreeNode* node1 = NodeOf(first);
    const g5r_TreeNode* node2 = NodeOf(second);
    n.geometryKind = 1;
    // A curve met with anything gives a point. Two planes give a curve that is also an axis line,
    // and the remaining pairs, such as two surfaces, give a plain curve.
    if (curve1 == 1 || curve2 == 1) {
        n.curveKind = 0, n.pointKind = 1;
    } else if (node1 != nullptr && node2 != nullptr && node1->planeKind == 1 &&
               node2->planeKind == 1) {
        n.curveKind = 1, n.pointKind = 0, n.axisLineKind = 1;
    } else {
        n.curveKind = 1, n.pointKind = 0;
    }
}

// Element sort of a multiple extraction: 0 surfaces, 1 edges, 2 vertices,
// 3 mixed, -1 none.
int ExtractionSort(const g5r_SpecObject* object)
{
    int sort = -1;
    for (const g5r_SpecObject* constraint :
         g5r_spec_link_targets(object, "ListOfMultiExtractConstraints")) {
        for (const g5r_SpecObject* element :
             g5r_spec_link_targets(constraint, "MultiExtractConstraint")) {
            int s = -1;
            if (g5r_is_FeatureRSUR(element)) s = 0;
            if (g5r_is_FeatureREdgeKind(element)) s = 1;
            if (g5r_is_FeatureFVertexKind(element)) s = 2;
            if (s == -1) continue;
            // The first sort found is kept while later elements agree: edges 1, 1 stay 1, whereas
            // 1 then 2 gives 3. Once mixed it stays 3, because s never equals 3.
            sort = sort == -1 || sort == s ? s : 3;
        }
    }
    return sort;
}

const char* InputAttribute(const g5r_TreeNode& n, const g5r_SpecObject* object)
{
    if (n.IsFeat_GSMTrim()) {
        const char* last = nullptr;
        for (const char* name : {"Trimmed", "Element1", "Element2"}) {
            // A trim prefers the first name that really links to something. If none does, the last
            // name merely present is returned, and the caller's loop over its targets then runs
            // zero times.
            if (!g5r_spec_link_targets(object, name).empty()) return name;
            if (g5r_spec_has_attribute(object, name)) last = name;
        }
        if (last != nullptr) return last;
    }
    struct Candidate {
        const char* name;
        bool applies;
    };
    // The order is the priority: a feature carrying both ResultIN and ToCut is judged by ResultIN.
    // Names tied to a kind test are passed over for other kinds even when the attribute is
    // present.
    const Candidate candidates[] = {
        {"ResultIN", true},
        {"UdfOutputs", true},
        {"ToTransfor", true},
        {"ToProject", n.IsFeat_GSMProject()},
        {"InverseElem", true},
        {"ExtractElem", true},
        {"ShapeFeatureIn", true},
        {"MultiElement", true},
        {"BodyToHeal", true},
        {"InputGeoms", n.IsFeat_2DOutputProfile()},
        {"Elements", n.IsFeat_GSMAssemble()},
        {"Support", n.IsFeat_GSMExtrapol()},
        {"OutputGeometry", n.IsFeat_2DOutput()},
        {"ToCut", true},
    };
    for (const Candidate& c : candidates) {
        if (c.applies && g5r_spec_has_attribute(object, c.name)) return c.name;
    }
    return nullptr;
}

}  // namespace

int g5r_feature_resolve_plane_line(g5r_TreeNode* node)
{
    if (node == nullptr) return -1001;
    const g5r_SpecObject* object = ObjectOf(node);
    if (object == nullptr) return -1001;
    g5r_TreeNode& n = *node;
    // The results are dropped on purpose: the calls come first so that the fields read below can
    // hold the node's own answers.
    n.IsPlaneKind();
    n.IsLineKind();
    if (n.IsFeat_GSMLine() && n.lineKind == -1) {
        const g5r_SpecValue* infinite = g5r_spec_named_value(
            g5r_spec_linked_object(object, "TypeObject"), "Infinite", g5r_kValueInteger);
        // Infinite values 1 to 3 make the feature a line, so 2 gives 1, while 0 or a missing value
        // gives 0. Either way the answer is settled and inputs are not consulted.
        n.lineKind = infinite != nullptr && infinite->integer >= 1 && infinite->integer <= 3;
    }
    // A plane cannot be a line, nor a line a plane, so a positive answer closes the other
    // question.
    if (n.planeKind == 1 && n.lineKind == -1) n.lineKind = 0;
    if (n.lineKind == 1 && n.planeKind == -1) n.planeKind = 0;
    if (n.planeKind != -1 || n.lineKind != -1) return 0;
    const char* name = FirstPresent(object, {"ToTransfor", "Offset", "InverseElem", "UdfOutputs"});
    // Zero is written before any input is followed, which also breaks cycles: if A leads to B and
    // B back to A, B finds A already at 0 and does not resolve it again.
    n.planeKind = 0;
    n.lineKind = 0;
    if (name == nullptr) return 0;
    for (const g5r_SpecObject* input : g5r_spec_link_targets(object, name)) {
        g5r_TreeNode* inputNode = NodeOf(input);
        if (inputNode == nullptr) {
            n.planeKind = n.lineKind = 0;
            continue;
        }
        n.planeKind = InputAnswer(inputNode, PlaneCache, g5r_feature_resolve_plane_line);
        n.lineKind = InputAnswer(inputNode, LineCache, g5r_feature_resolve_plane_line);
    }
    return 0;
}

int g5r_feature_resolve_axis_line(g5r_TreeNode* node)
{
    if (node != nullptr) node->IsAxisLineKind();
    return ResolveInputChain(node, AxisLineCache, g5r_feature_resolve_axis_line);
}

int g5r_feature_resolve_axis_system(g5r_TreeNode* node)
{
    if (node != nullptr) node->IsAxisSystemKind();
    return ResolveInputChain(node, AxisSystemCache, g5r_feature_resolve_axis_system);
}

int g5r_feature_resolve_geometry_kinds(g5r_TreeNode* node, int bodyKind)
{
    if (node == nullptr) return -1001;
    const g5r_SpecObject* object = ObjectOf(node);
    if (object == nullptr) return -1001;
    g5r_TreeNode& n = *node;
    // These three are the answers on entry. The input loop further down tests them, not the
    // fields, so an input can replace a value that one of the kind branches has set in between.
    const int geometry = n.IsGeometryKind();
    const int curve = n.IsCurveKind();
    const int point = n.IsPointKind();
    if (geometry != -1 && curve != -1 && point != -1) return 0;
    if (bodyKind == 1 || bodyKind == 2) n.geometryKind = 1;
    if (n.IsFeat_GSMIntersect()) {
        ResolveIntersection(n, object, bodyKind);
        return 0;
    }
    if (n.IsFeat_GSMExtremum()) n.geometryKind = 1;
    if (n.IsFeat_GSMExtremumPolar()) n.geometryKind = 1, n.pointKind = 1, n.curveKind = 0;
    if (n.IsFeat_GSMMultiExtract()) {
        const int sort = ExtractionSort(object);
        n.geometryKind = 1;
        // Only a pure sort counts: surfaces, a mixture or no elements at all give neither a curve
        // nor a point.
        n.curveKind = sort == 1;
        n.pointKind = sort == 2;
    }
    if (n.IsFeatOf_TPSGeometry()) {
        n.geometryKind = 1;
        n.pointKind = 0;
        if (const g5r_SpecValue* type =
                g5r_spec_named_value(object, "GeomType", g5r_kValueInteger)) {
            const int t = type->integer;
            n.curveKind = t == 7 || t == 10 || t == 18 || t == 19 || t == 25 || t == 26;
        }
    }
    if (const char* name = InputAttribute(n, object)) {
        for (const g5r_SpecObject* input : g5r_spec_link_targets(object, name)) {
            // Must be declared before the node lookup, which then finds the temporary node, and
            // lives until the end of this iteration. When the depth bound refuses it, the lookup
            // gives null and the spec object itself is tested.
            const TemporaryNode temporary(input);
            g5r_TreeNode* inputNode = NodeOf(input);
            int inCurve = -1, inPoint = -1, inGeometry = -1;
            if (inputNode != nullptr) {
                InputKinds(input, bodyKind, inCurve, inPoint, inGeometry);
            } else {
                inGeometry = g5r_is_GeometricalSubElement(input);
                inCurve = g5r_is_FeatureREdgeKind(input);
                inPoint = g5r_is_GSMPointOrZeroDim(input) || g5r_is_FeatureFVertexKind(input);
            }
            // Anything but 1 becomes 0, so an input left open at -1 still settles the answer. With
            // several inputs the last one decides.
            if (geometry == -1) n.geometryKind = inGeometry == 1;
            if (curve == -1) n.curveKind = inCurve == 1;
            if (point == -1) n.pointKind = inPoint == 1;
        }
    }
    // Comes after the input loop because it overrides what the inputs said about geometry.
    if (g5r_spec_has_attribute(object, "ToTransfor") &&
        g5r_spec_integer_is(object, "FeatureType", 0)) {
        n.geometryKind = 1;
    }
    return 0;
}

int g5r_feature_tree_resolve_kinds(g5r_FeatureTree* tree, int bodyKind)
{
    if (tree == nullptr || tree->value == nullptr) return -1001;
    g5r_TreeNode* n = tree->value;
    if (n->IsContainerNode()) {
        int kind = 0;
        n->GetBodyKind(&kind);
        // A container with a body kind of 0 does not reset the value, so its children keep the
        // kind of the nearest ancestor that has one.
        if (kind != 0) bodyKind = kind;
    }
    if (n->specObject != -1) {
        // The plane answer comes first because intersections read planeKind. The geometry step may
        // set axisLineKind to 1 for two planes, which the axis-line step then finds settled.
        // Return values are ignored, so a node whose spec object is not found does not stop the
        // walk.
        g5r_feature_resolve_plane_line(n);
        g5r_feature_resolve_geometry_kinds(n, bodyKind);
        g5r_feature_resolve_axis_line(n);
        g5r_feature_resolve_axis_system(n);
    }
    for (int i = 0; i < tree->GetNumChildren(); ++i) {
        g5r_FeatureTree* child = tree->GetChild(i);
        if (child != nullptr && child->value != nullptr)
            g5r_feature_tree_resolve_kinds(child, bodyKind);
    }
    return 0;
}
