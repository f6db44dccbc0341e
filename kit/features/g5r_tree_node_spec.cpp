// The questions a node answers from its spec object.
#include "kit/features/g5r_spec_values.h"
#include "kit/features/g5r_tree_node.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

const g5r_SpecObject* SpecObjectOf(int id)
{
    g5r_SpecObject* object = nullptr;
    g5r_spec_get_object(object, id);
    return object;
}

}  // namespace

int g5r_TreeNode::LoftGeometryKind() const
{
    const g5r_SpecObject* object = SpecObjectOf(specObject);
    // Both integers must be present, whatever their values, to give 0. A missing spec object or a
    // single missing integer gives 1.
    const bool plain = object != nullptr &&
                       g5r_spec_named_value(object, "SectionCoupling", g5r_kValueInteger) &&
                       g5r_spec_named_value(object, "BooleanOperation", g5r_kValueInteger);
    return plain ? 0 : 1;
}

int g5r_TreeNode::IsInContext()
{
    if (inContext != -1) return inContext;
    // Stored before the lookup, so a missing spec object is remembered as 0 and not looked up
    // again.
    inContext = 0;
    const g5r_SpecObject* object = SpecObjectOf(specObject);
    if (object == nullptr) return 0;
    const g5r_SpecObject* typeObject = g5r_spec_linked_object(object, "TypeObject");
    // "Context" is asked of the object and of its type object and must be 1; the other three are
    // asked of the object alone and must be 4.
    if (g5r_spec_integer_is(object, "Context", 1) ||
        g5r_spec_integer_is(typeObject, "Context", 1) ||
        g5r_spec_integer_is(object, "OffsetContext", 4) ||
        g5r_spec_integer_is(object, "DraftContext", 4) ||
        g5r_spec_integer_is(object, "CloseContext", 4)) {
        inContext = 1;
    }
    return inContext;
}
