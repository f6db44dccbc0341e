// Absorption: in a body or an ordered set a feature consumes the element it
// transforms, trims or heals, which then stops being a result of its own;
// and the current-feature states of a body's features.
#include <cstring>
#include <vector>

#include "kit/catalog/g5r_spec_type_tests.h"
#include "kit/features/g5r_feature_tree_passes.h"
#include "kit/features/g5r_spec_values.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

// Null covers an id outside the index as well as an empty slot, so callers can pass an unset id of
// -1 and test only the result.
g5r_TreeNode* NodeOfId(int id)
{
    g5r_FeatureTree* tree = g5r_feature_tree_node_of(id);
    return tree != nullptr ? tree->value : nullptr;
}

// The fallback stands when no integer value is found under the name, so callers choose what an
// unwritten option means: "FeatureType" falls back to 0, "FeatureKeep" to -1.
int IntegerOr(const g5r_SpecObject* object, const char* name, int fallback)
{
    const g5r_SpecValue* value = g5r_spec_named_value(object, name, g5r_kValueInteger);
    return value != nullptr ? value->integer : fallback;
}

bool InHybridShape(const g5r_SpecObject* object)
{
    return g5r_is_feature_of_CATHybridShape(object);
}

// F consumes X.
void Consume(g5r_TreeNode& feature, g5r_TreeNode& input)
{
    // The link is written whichever node loses its result flag, because the current-feature pass
    // follows it later. A feature with several inputs ends up linked to the last one consumed.
    feature.relatedFeature = input.specObject;
    // The input's work state decides which of the two stays a result. Normally the input gives
    // way. If the input is the current feature (1), it stays shown and the feature becomes 2,
    // which a further consumer then inherits: with A at 1, B consuming A and C consuming B, both B
    // and C end at 2 with their flags cleared. This needs B to be handled before C.
    switch (input.inWorkState) {
        case 1:
            feature.resultFlag = 0;
            feature.inWorkState = 2;
            break;
        case 0:
        case 2:
            feature.resultFlag = 0;
            feature.inWorkState = input.inWorkState;
            break;
        default:
            input.resultFlag = 0;
            break;
    }
}

void TakeShow(g5r_TreeNode& feature, const g5r_TreeNode& input)
{
    // A show state of -1 means the input has none to hand on, so the feature keeps its own.
    if (input.showState != -1) feature.showState = input.showState;
}

// Whether the named attribute lists consumed inputs of this feature.
bool ConsumesThrough(const char* name, g5r_TreeNode& n, int bodyKind)
{
    // An attribute counts by its name together with the feature's kind, since the same name is a
    // mere reference on other kinds. The three names tested first count for every kind.
    const auto is = [name](const char* text) { return std::strcmp(name, text) == 0; };
    if (is("ResultIN") || is("UdfShapeIn") || is("ShapeFeatureIn")) return true;
    if (is("ToTransfor")) {
        // GSMAffinity also uses "ToTransfor" but is left out here: AbsorbByKind handles it with a
        // test on the parent's body kind instead of the set comparison.
        return (n.IsFeat_GSMAxisToAxis() || n.IsFeat_GSMTranslate() || n.IsFeat_GSMScaling() ||
                n.IsFeat_GSMRotate() || n.IsFeat_GSMSymmetry()) &&
               n.IsGeometryKind() == 0;
    }
    if (is("Elements")) return n.IsFeat_GSMAssemble();
    // A solid closed from a surface of its body takes that surface in.
    if (is("CloseElement")) return n.IsFeat_CloseSurface();
    if (is("Support")) return n.IsFeat_BIWHole();
    if (is("BaseSurface")) return n.IsFeat_BIWBead() || n.IsFeat_GSOSeatDiabolo();
    if (is("MultiElement")) return n.IsFeat_GSMNear();
    if (is("BodyToHeal")) return n.IsFeat_GSMHealing();
    if (is("CurveToSmooth")) return n.IsFeat_GSMCurveSmooth();
    if (is("ToCut")) {
        // Cutting consumes its input here only for geometry kind 1 and outside bodies of kind 4. A
        // split or trim of another geometry kind does not take in its "ToCut".
        return (n.IsFeat_GSMSplit() || n.IsFeat_GSMTrim()) && n.IsGeometryKind() == 1 &&
               bodyKind != 4;
    }
    return false;
}

void AbsorbAttribute(g5r_FeatureTree* tree, const g5r_SpecAttribute& attribute, int featureType,
                     int featureKeep)
{
    g5r_TreeNode& n = *tree->value;
    const char* name = attribute.name != nullptr ? attribute.name->text.c_str() : "";
    const bool isToCut = std::strcmp(name, "ToCut") == 0;
    const bool isResultIn = std::strcmp(name, "ResultIN") == 0;
    int collected = -1;
    int counted = 0;
    // Inputs are consumed only within the same reference set, so an element borrowed from another
    // set stays a result there.
    const int ownSet = g5r_feature_tree_reference_set(tree);
    for (const g5r_SpecValue& value : attribute.values) {
        if (value.kind != g5r_kValueObjectLink || value.object == nullptr) continue;
        const g5r_SpecObject* input = value.object;
        g5r_FeatureTree* inputTree = g5r_feature_tree_node_of(input->objectId);
        if (g5r_is_GeometricalSubElement(input) || inputTree == nullptr ||
            inputTree->value == nullptr || inputTree->value == &n) {
            continue;
        }
        g5r_TreeNode& x = *inputTree->value;
        // The index counts inputs before the filters below. If the first input of an assembly lies
        // in another set, the second has index 1: it is consumed, but its show state is not taken.
        const int index = counted++;
        if (isToCut && x.IsGeometryKind() != 1 && n.IsGeometryKind() == 1) continue;
        // Feature types 0 and 2 consume through each attribute that reaches this point; other
        // types consume through "ResultIN" alone.
        if (featureType != 0 && !(isResultIn || featureType == 2)) continue;
        // A "FeatureKeep" of 1 keeps the inputs as results of their own, even those of the same
        // set.
        if (featureKeep == 1 || g5r_feature_tree_reference_set(inputTree) != ownSet) continue;
        Consume(n, x);
        const bool pastFirst = (n.IsFeat_GSMAssemble() || n.IsFeat_GSMHealing()) && index > 0;
        // A collected 0 or -1 gives way to the next input's state, while another value sticks:
        // inputs showing 0, 1 and 2 give 1. Assemblies and healings look at index 0 only.
        if (!pastFirst && (collected == -1 || collected == 0)) collected = x.showState;
    }
    // Written after the loop, so that the feature's own show state survives when no consumed input
    // supplied one.
    if (collected != -1) n.showState = collected;
}

void AbsorbElements(g5r_FeatureTree* tree, const g5r_SpecAttribute& attribute, int featureType)
{
    g5r_TreeNode& n = *tree->value;
    bool first = true;
    const int ownSet = g5r_feature_tree_reference_set(tree);
    for (const g5r_SpecValue& value : attribute.values) {
        if (value.kind != g5r_kValueObjectLink || value.object == nullptr) continue;
        const g5r_SpecObject* element = value.object;
        // The list may hold wrapper objects that have the real element behind a link. The
        // catalogue test drops a wrapper that leads to nothing usable before the element's id is
        // read below.
        if (g5r_is_GSMTrimElement(element)) {
            element = g5r_spec_linked_object(element, "Elements");
            if (!InHybridShape(element)) continue;
        } else if (g5r_is_GSMInverseLocal(element)) {
            element = g5r_spec_linked_object(element, "InverseElem");
            if (!InHybridShape(element)) continue;
        }
        g5r_FeatureTree* inputTree = g5r_feature_tree_node_of(element->objectId);
        if (inputTree == nullptr || inputTree->value == nullptr || inputTree->value == &n) continue;
        if ((featureType == 0 || featureType == 2) &&
            g5r_feature_tree_reference_set(inputTree) == ownSet) {
            Consume(n, *inputTree->value);
            // Only the first element that has a node can pass on its show state. If that element
            // lies in another set, later ones are still consumed but do not replace the feature's
            // state.
            if (first) n.showState = inputTree->value->showState;
        }
        first = false;
    }
}

bool IsBoolean(const g5r_TreeNode& n)
{
    return n.IsFeat_Add() || n.IsFeat_Remove() || n.IsFeat_Intersect() || n.IsFeat_Assemble() ||
           n.IsFeat_Trim();
}

// A boolean of an ordered set takes its tools in as it takes its "ResultIN":
// the set shows only the boolean's result. The tool stays the set's member
// (it is not moved under the boolean), so only its result flag says so; a
// tool that is the current feature stays shown, the boolean after it being
// not built yet.
void AbsorbTools(g5r_FeatureTree* tree, const g5r_SpecAttribute& attribute, int featureKeep)
{
    if (featureKeep == 1) return;
    // The boolean itself is left unchanged: its related feature and show state come from its
    // "ResultIN", and following a tool here would overwrite that link.
    const g5r_TreeNode& n = *tree->value;
    const int ownSet = g5r_feature_tree_reference_set(tree);
    for (const g5r_SpecValue& value : attribute.values) {
        if (value.kind != g5r_kValueObjectLink || value.object == nullptr) continue;
        g5r_FeatureTree* toolTree = g5r_feature_tree_node_of(value.object->objectId);
        if (toolTree == nullptr || toolTree->value == nullptr || toolTree->value == &n) continue;
        g5r_TreeNode& tool = *toolTree->value;
        // Only tools with the unset work state -1 are cleared; containers among the tools keep
        // their flag.
        if (tool.IsContainerNode() || tool.inWorkState != -1) continue;
        if (g5r_feature_tree_reference_set(toolTree) != ownSet) continue;
        tool.resultFlag = 0;
    }
}

// The node of a linked object that is in the CATHybridShape catalogue.
g5r_TreeNode* HybridShapeNode(const g5r_SpecObject* object, const char* name, int& id)
{
    const g5r_SpecObject* target = g5r_spec_linked_object(object, name);
    // The id is -1 unless the target belongs to the catalogue. It can be set while the returned
    // node is null, which lets callers record the relation to an object that the tree does not
    // show.
    id = -1;
    if (!InHybridShape(target)) return nullptr;
    id = target->objectId;
    return NodeOfId(id);
}

int SetOf(g5r_TreeNode* node)
{
    g5r_FeatureTree* tree = node != nullptr ? g5r_feature_tree_node_of(node->specObject) : nullptr;
    // A missing node gives -2 rather than the -1 of a node without a set, so it does not match a
    // feature that has no set itself.
    return tree != nullptr ? g5r_feature_tree_reference_set(tree) : -2;
}

// The consumption rules of single feature kinds (after the attribute walk).
void AbsorbByKind(g5r_FeatureTree* tree, const g5r_SpecObject* object, int featureType)
{
    g5r_TreeNode& n = *tree->value;
    const int ownSet = g5r_feature_tree_reference_set(tree);
    // True means that there was another node to consume, not that this node lost its result flag.
    // The lambda does not compare sets, so branches that need that test make it first. After true
    // the node may be dereferenced.
    const auto consume = [&n](g5r_TreeNode* x) {
        if (x != nullptr && x != &n) Consume(n, *x);
        return x != nullptr && x != &n;
    };
    int id = -1;
    if (n.IsFeat_BIWRidge() && featureType == 0) {
        if (g5r_spec_integer_is(object, "BaseTrimOption", 1)) {
            const g5r_SpecObject* base = g5r_spec_linked_object(object, "BaseSurface");
            // The base is recorded even if it has no node; consuming and taking the show state
            // need one.
            n.relatedFeature = base != nullptr ? base->objectId : -1;
            g5r_TreeNode* x = base != nullptr ? NodeOfId(base->objectId) : nullptr;
            if (consume(x)) TakeShow(n, *x);
        }
    } else if (n.IsFeat_GSOSeatDiabolo() && n.secondActivity != 0) {
        // "BaseSurface" was already consumed in the attribute walk. The seat surface is taken in
        // as well and replaces it as the related feature, but the show state is left alone.
        g5r_TreeNode* x = HybridShapeNode(object, "SeatSurface", id);
        if (id != -1) n.relatedFeature = id;
        consume(x);
    } else if (n.IsFeat_GSMCorner()) {
        // Trim 1 takes in both elements, 2 only "Element1" and 3 only "Element2". With 1 the show
        // state comes from "Element1" and the related feature ends as "Element2"; with 3 both come
        // from "Element2".
        const int trim = IntegerOr(object, "Trim", 0);
        int noted = -1;
        bool notedSet = false;
        if (trim == 1 || trim == 2) {
            g5r_TreeNode* x = HybridShapeNode(object, "Element1", id);
            if (id != -1) n.relatedFeature = id;
            // "Element1" has to share the corner's set; the set test comes before the consuming
            // call because that call already changes both nodes.
            if (x != nullptr && SetOf(x) == ownSet && consume(x)) {
                noted = x->showState;
                notedSet = true;
            }
        }
        if (trim != 2) {
            g5r_TreeNode* x = HybridShapeNode(object, "Element2", id);
            if (id != -1) n.relatedFeature = id;
            if (consume(x) && trim == 3 && !notedSet) noted = x->showState;
        }
        if (noted != -1) n.showState = noted;
    } else if ((n.IsFeat_GSMOffset() || n.IsFeat_GSMAffinity()) && n.IsGeometryKind() == 0) {
        const g5r_SpecObject* element =
            g5r_spec_linked_object(object, n.IsFeat_GSMOffset() ? "Offset" : "ToTransfor");
        g5r_FeatureTree* x =
            element != nullptr ? g5r_feature_tree_node_of(element->objectId) : nullptr;
        // The deciding test is the body kind of the input's parent, not a shared set: an input
        // directly under a parent of kind 1 stays a result, as does one without a parent.
        const g5r_FeatureTree* parent = x != nullptr ? x->GetParent() : nullptr;
        int kind = 0;
        if (parent != nullptr && parent->value != nullptr) parent->value->GetBodyKind(&kind);
        if (parent != nullptr && parent->value != nullptr && kind != 1 && consume(x->value)) {
            TakeShow(n, *x->value);
        }
    } else if (n.IsFeat_GSMBlend()) {
        bool first = true;
        for (const char* name : {"StartLimit", "EndLimit"}) {
            const g5r_SpecObject* limit = g5r_spec_linked_object(object, name);
            g5r_TreeNode* x = HybridShapeNode(limit, "Support", id);
            const g5r_SpecObject* curve = g5r_spec_linked_object(limit, "Curve");
            const g5r_SpecObject* curveSupport = g5r_is_FeatureBORDERREDGE(curve)
                                                     ? g5r_spec_linked_object(curve, "Support")
                                                     : nullptr;
            // A limit whose curve is a border edge of the support itself does not consume that
            // support. With support 40 and an edge whose own "Support" is 40 the limit is skipped;
            // with an edge on 41, or another sort of curve, 40 is consumed.
            if (id != -1 && (curveSupport == nullptr || curveSupport->objectId != id)) {
                n.relatedFeature = id;
                if (consume(x) && first && x->showState != -1) n.showState = x->showState;
            }
            // Cleared even when the start limit consumed nothing, so the end limit never supplies
            // the show state.
            first = false;
        }
    } else if (n.IsFeat_GSMFillet() && featureType != 1) {
        const g5r_SpecObject* type = g5r_spec_linked_object(object, "TypeObject");
        // The options sit on the linked type object. Both -1 fallbacks match none of the cases
        // below, so a fillet without these values consumes nothing here.
        const int hold = IntegerOr(type, "SupportsHoldTrim", -1);
        const int relimit = IntegerOr(type, "RibbonRelimitation", -1);
        int noted = -1;
        const bool relimited = relimit == 0 || relimit == 2;
        const auto element = [type](const char* name) {
            const g5r_SpecObject* target = g5r_spec_linked_object(type, name);
            return target != nullptr ? NodeOfId(target->objectId) : nullptr;
        };
        g5r_TreeNode* first = element("Element1");
        if (hold == 1 && relimited && first != nullptr && SetOf(first) == ownSet &&
            consume(first)) {
            noted = first->showState;
        }
        g5r_TreeNode* second = element("Element2");
        // The order of the conditions matters: the second element is consumed before the last two
        // tests, which only decide on the show state. With hold 3 and relimitation 0 it is
        // consumed but its show state is not taken; with hold 3 and relimitation 2 it is.
        if ((hold == 1 || hold == 3) && relimited && second != nullptr && SetOf(second) == ownSet &&
            consume(second) && relimit == 2 && hold == 3) {
            noted = second->showState;
        }
        if (noted != -1) n.showState = noted;
    } else if (n.IsFeat_GSMExtrapol()) {
        const g5r_SpecObject* support = g5r_spec_linked_object(object, "Support");
        g5r_TreeNode* x = support != nullptr ? NodeOfId(support->objectId) : nullptr;
        if (x != nullptr && (featureType == 0 || featureType == 2) && SetOf(x) == ownSet &&
            consume(x)) {
            TakeShow(n, *x);
        }
    }
}

}  // namespace

// Climbs through multi-selections, tools and splits to the outermost one, so features in nested
// tools share a set. Feature 30 in tool 20 in tool 10 under part 2 gives 10, not 2. A feature
// directly under another kind of parent gives that parent's id. Running out of parents gives -1.
int g5r_feature_tree_reference_set(g5r_FeatureTree* tree)
{
    bool moved = false;
    g5r_FeatureTree* node = tree;
    while (node != nullptr && node->value != nullptr) {
        g5r_FeatureTree* parent = node->GetParent();
        if (parent == nullptr || parent->value == nullptr) return -1;
        const g5r_TreeNode& p = *parent->value;
        if (p.IsFeat_GSMMultiSel() || p.IsFeat_GSMTool_Type0() || p.IsFeat_GSMTool_Type1() ||
            p.IsFeat_GSMSplit()) {
            node = parent;
            moved = true;
            continue;
        }
        // After climbing, the node is the last one passed through and is itself the set. A
        // multi-selection is only a grouping, so its parent's id is returned instead:
        // multi-selection 20 in body 5 gives 5.
        if (moved && !node->value->IsFeat_GSMMultiSel()) return node->value->specObject;
        return p.specObject;
    }
    return -1;
}

// Works from the top down with siblings in list order, which lets work states set by Consume pass
// along a chain of features. The body kind is handed down by value, so a nested body does not
// affect its siblings. A failure below ends the whole pass.
int g5r_feature_tree_absorb(g5r_FeatureTree* tree, int bodyKind)
{
    if (tree == nullptr || tree->value == nullptr) return -1001;
    g5r_TreeNode& n = *tree->value;
    g5r_SpecObject* object = nullptr;
    // A node with id -1 has no spec object: it consumes nothing and only passes the body kind on.
    // An id that yields no object is an error.
    if (n.specObject != -1) {
        g5r_spec_get_object(object, n.specObject);
        if (object == nullptr) return -1001;
    }
    // The build starts with kind 0, so these rules apply only below a container that has set one
    // of the three kinds.
    if (object != nullptr && (bodyKind == 2 || bodyKind == 3 || bodyKind == 4)) {
        const int featureType = IntegerOr(object, "FeatureType", 0);
        const int featureKeep = IntegerOr(object, "FeatureKeep", -1);
        for (const auto& attribute : object->attributes) {
            if (attribute == nullptr || attribute->name == nullptr) continue;
            const char* name = attribute->name->text.c_str();
            if (ConsumesThrough(name, n, bodyKind)) {
                AbsorbAttribute(tree, *attribute, featureType, featureKeep);
            } else if (std::strcmp(name, "ToolList") == 0 && bodyKind == 2 && IsBoolean(n)) {
                AbsorbTools(tree, *attribute, featureKeep);
            } else if ((std::strcmp(name, "Trimmed") == 0 && n.IsFeat_GSMTrim()) ||
                       (std::strcmp(name, "InverseElem") == 0 && n.IsFeat_GSMInverse())) {
                AbsorbElements(tree, *attribute, featureType);
            }
        }
        // Runs last because the related feature and show state it sets must replace those left by
        // the attribute walk.
        AbsorbByKind(tree, object, featureType);
    }
    // A 2D output takes in its geometry whatever the body kind, so this stands outside the test
    // above.
    if (object != nullptr && n.IsFeat_2DOutput()) {
        if (const g5r_SpecObject* output = g5r_spec_linked_object(object, "OutputGeometry")) {
            n.relatedFeature = output->objectId;
            if (g5r_TreeNode* x = NodeOfId(output->objectId); x != nullptr && x != &n) {
                Consume(n, *x);
                TakeShow(n, *x);
            }
        }
    }
    // Done after the node's own rules, which go by the enclosing body; the new kind is for the
    // children. A multi-selection passes on the kind of the body around it.
    if (n.IsContainerNode() && !n.IsFeat_GSMMultiSel()) n.GetBodyKind(&bodyKind);
    for (int i = 0; i < tree->GetNumChildren(); ++i) {
        g5r_FeatureTree* child = tree->GetChild(i);
        // Empty children are passed over here, as the call would answer -1001 for them and stop
        // the pass.
        if (child != nullptr && child->value != nullptr &&
            g5r_feature_tree_absorb(child, bodyKind) == -1001) {
            return -1001;
        }
    }
    return 0;
}

// Needs the related features that absorption recorded. States of earlier siblings are read while
// later ones are visited, and holding the current feature is reported upwards once a node's
// children are done.
int g5r_feature_tree_mark_current(g5r_FeatureTree* tree, std::uint8_t& holdsCurrent,
                                  std::uint8_t ordered)
{
    holdsCurrent = 0;
    if (tree == nullptr) return -1001;
    g5r_TreeNode* n = tree->value;
    if (n == nullptr) return 0;
    g5r_TreeNode* q = n->relatedFeature != -1 ? NodeOfId(n->relatedFeature) : nullptr;
    // A node related to itself would otherwise overwrite its own state at the end.
    if (q == n) q = nullptr;
    // A feature built on an input that holds the current feature (3), or on one that already comes
    // after it (2), comes after it too. The input has to be visited first for this to carry along
    // a chain.
    if (q != nullptr && (q->inWorkState == 3 || q->inWorkState == 2)) n->inWorkState = 2;
    if (n->IsFeat_GSMTool_Type1() && ordered != 0) n->inWorkState = 2;
    std::uint8_t localOrdered = 0;
    for (int i = 0; i < tree->GetNumChildren(); ++i) {
        g5r_FeatureTree* child = tree->GetChild(i);
        if (child == nullptr || child->value == nullptr) continue;
        std::uint8_t childHolds = 0;
        g5r_feature_tree_mark_current(child, childHolds, localOrdered);
        // Only a node with an unset state becomes a holder. One already marked 2 stays so and
        // reports nothing upwards, though its children are still visited.
        if (childHolds == 0 || n->inWorkState != -1) continue;
        if (child->value->IsGeometryKind() != 1) {
            n->inWorkState = 3;
            // Later tools of this type under the same parent come after the current feature. If
            // tool 10 holds tools 11 and 12 and the current feature is in 11, then 11 and 10
            // become 3 and 12 becomes 2.
            if (n->IsFeat_GSMTool_Type1()) localOrdered = 1;
        } else {
            g5r_SpecObject* childObject = nullptr;
            g5r_spec_get_object(childObject, child->value->specObject);
            // A child of geometry kind 1 may hang under a node that merely refers to it, so it
            // marks this node as holder only if the node is its first owner.
            if (childObject != nullptr && !childObject->ownerIds.empty() &&
                childObject->ownerIds.front() == n->specObject) {
                n->inWorkState = 3;
            }
        }
    }
    if (n->inWorkState == 1) {
        holdsCurrent = 1;
        // The input of the current feature gets 0 and that of a holder gets 4, which sets the two
        // cases apart. Writing this after the children matters, since only then is it settled
        // whether this node is a holder.
        if (q != nullptr) q->inWorkState = 0;
    } else if (n->inWorkState == 3) {
        holdsCurrent = 1;
        if (q != nullptr) q->inWorkState = 4;
    }
    return 0;
}
