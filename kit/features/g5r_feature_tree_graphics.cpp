// Graphic values a feature inherits from the element that holds it: the
// colour of the nearest coloured ancestor, the point style, line type and
// thickness of sets, the layer of bodies.
#include "kit/features/g5r_feature_tree_passes.h"
#include "kit/features/g5r_spec_values.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

// Three separate recursive walks hand graphic values down the feature tree as arguments, so a node
// is settled before its children are visited. The colour and style walks fill only unset fields; a
// field already set, on the kinds concerned, replaces the inherited value for the subtree below.
// The layer walk instead picks a rule from the node's kind and from the LayerFlag bits, which
// record the kinds of ancestor it lies under. The bits travel by value, so siblings do not affect
// each other.
enum LayerFlag : unsigned {
    kInSketch = 1u,
    kInHybridBody = 2u,
    kInBody = 4u,
    kInSet = 8u,
    kInPart = 16u,
};

bool IsBoolean(const g5r_TreeNode& n)
{
    return n.IsFeat_Add() || n.IsFeat_Remove() || n.IsFeat_Intersect() || n.IsFeat_Assemble() ||
           n.IsFeat_Trim();
}

bool IsSetOrHybridBody(const g5r_TreeNode& n)
{
    return n.IsFeat_GSMTool_Type0() || n.IsFeat_GSMTool_Type1() || n.IsFeat_HybridBody();
}

}  // namespace

int g5r_feature_tree_push_values(g5r_FeatureTree* tree, int red, int green, int blue, int alpha)
{
    if (tree == nullptr) return 0;
    if (g5r_TreeNode* n = tree->value) {
        // Red alone tells whether the node has a colour, -1 meaning unset. With (200, 10, 10)
        // inherited, a node whose red is -1 takes all three components, while one whose red is 0
        // keeps its own colour and hands that down. Alpha is judged separately, so a node can keep
        // its colour and still inherit its alpha.
        if (n->color.red() != -1) {
            red = n->color.red();
            green = n->color.green();
            blue = n->color.blue();
        } else if (red != -1 || green != -1 || blue != -1) {
            n->color[0] = red;
            n->color[1] = green;
            n->color[2] = blue;
        }
        if (n->color.alpha() != -1) {
            alpha = n->color.alpha();
        } else if (alpha != -1) {
            n->color[3] = alpha;
        }
    }
    for (int i = 0; i < tree->GetNumChildren(); ++i) {
        g5r_feature_tree_push_values(tree->GetChild(i), red, green, blue, alpha);
    }
    return 0;
}

int g5r_feature_tree_push_styles(g5r_FeatureTree* tree, int pointStyle, int lineType, int thickness)
{
    if (tree == nullptr || tree->value == nullptr) return -1001;
    g5r_TreeNode& n = *tree->value;
    // A sketch ends the walk: its unset values become 1 rather than the inherited ones, and
    // nothing below it is visited. Unset is 0 for the first two values but -1 for the third.
    if (n.IsFeat_PRTSketch()) {
        if (n.graphicValue1 == 0) n.graphicValue1 = 1;
        if (n.graphicValue2 == 0) n.graphicValue2 = 1;
        if (n.graphicValue3 == -1) n.graphicValue3 = 1;
        return 0;
    }
    const bool set = IsSetOrHybridBody(n);
    // A node of none of the kinds tested here and below keeps its fields and passes the inherited
    // values on unchanged.
    if (n.IsPointKind() == 1 || set) {
        if (n.graphicValue1 != 0) {
            pointStyle = n.graphicValue1;
        } else if (pointStyle != 0) {
            n.graphicValue1 = pointStyle;
        }
    }
    if (n.IsCurveKind() == 1 || n.IsAxisSystemKind() == 1 || n.IsPlaneKind() == 1 || set) {
        if (n.graphicValue2 != 0) {
            lineType = n.graphicValue2;
        } else if (lineType != 0) {
            n.graphicValue2 = lineType;
        }
        if (n.graphicValue3 == -1) {
            if (thickness != -1) n.graphicValue3 = thickness;
        } else {
            thickness = n.graphicValue3;
        }
    }
    for (int i = 0; i < tree->GetNumChildren(); ++i) {
        g5r_FeatureTree* child = tree->GetChild(i);
        if (child != nullptr && child->value != nullptr &&
            g5r_feature_tree_push_styles(child, pointStyle, lineType, thickness) == -1001) {
            return -1001;
        }
    }
    return 0;
}

int g5r_feature_tree_push_layers(g5r_FeatureTree* tree, int layer, unsigned flags)
{
    if (tree == nullptr || tree->value == nullptr) return -1001;
    g5r_TreeNode& n = *tree->value;
    const bool hasObject = n.specObject != -1;
    if ((flags & kInSketch) != 0 && hasObject) {
        if (n.IsFeat_SketchSupport()) {
            flags &= ~kInSketch;
        } else {
            n.layer = layer;
        }
    } else if (IsBoolean(n)) {
        // The single child is read before the walk reaches it, so its layer is the one it had
        // before its own turn, when a nested hybrid body may be set to -2. With two or more
        // children the node's layer is left as it was.
        const int count = tree->GetNumChildren();
        if (count == 1) {
            const g5r_FeatureTree* child = tree->GetChild(0);
            const g5r_TreeNode* data = child != nullptr ? child->value : nullptr;
            if (data != nullptr && data->layer != -1 && data->IsFeat_HybridBody()) {
                n.layer = (flags & kInBody) != 0 ? data->layer : layer;
            } else {
                n.layer = layer;
            }
        } else if (count == 0) {
            g5r_SpecObject* object = nullptr;
            g5r_spec_get_object(object, n.specObject);
            const g5r_SpecObject* tool = g5r_spec_linked_object(object, "ToolList");
            if (tool != nullptr && tool->graphicProps != nullptr)
                n.layer = tool->graphicProps->layer;
        }
    } else if (n.IsFeat_MechanicalTool() && (flags & kInPart) == 0 && !n.IsFeat_MechanicalPart()) {
        if (hasObject) n.layer = layer;
    } else if (n.IsFeat_HybridBody() && (flags & kInHybridBody) != 0) {
        n.layer = -2;
    } else if (n.IsFeat_GSMTool_Type0() && (flags & (kInBody | kInSet)) != 0) {
        n.layer = -2;
    } else if (n.IsFeatOf_Literals_or_CATCompMaterialType()) {
        n.layer = -2;
    } else if (n.IsGeometryKind() == 0 && layer != -1 && hasObject && n.layer < 0) {
        // Any negative layer counts as not set here, so -2 is replaced as well as -1.
        n.layer = layer;
    }
    // The bits change only after the node's own layer is decided, so the tests above see ancestors
    // alone. A node of none of these kinds clears kInPart, which therefore reaches down only
    // through an unbroken run of the listed kinds.
    if (n.IsFeat_PRTSketch()) {
        flags |= kInSketch;
    } else if (n.IsFeat_HybridBody()) {
        flags |= kInHybridBody;
    } else if (n.IsFeat_MechanicalTool()) {
        flags |= kInBody;
    } else if (n.IsFeat_GSMTool_Type0()) {
        flags |= kInSet;
    } else if (n.IsFeat_MechanicalPart()) {
        flags |= kInPart;
    } else {
        flags &= ~kInPart;
    }
    // Layers are not inherited by default. A mechanical tool on layer 5 hands 5 to its children,
    // but a hybrid body outside a sketch hands on -1, which stops the inheritance there.
    int childLayer = -1;
    if (n.IsFeat_MechanicalTool() || IsBoolean(n) || n.IsFeat_MechanicalFormFeature() ||
        n.IsFeat_PRTSketch()) {
        childLayer = n.layer;
    } else if ((flags & kInSketch) != 0) {
        childLayer = layer;
    }
    for (int i = 0; i < tree->GetNumChildren(); ++i) {
        g5r_FeatureTree* child = tree->GetChild(i);
        if (child != nullptr && child->value != nullptr &&
            g5r_feature_tree_push_layers(child, childLayer, flags) == -1001) {
            return -1001;
        }
    }
    return 0;
}
