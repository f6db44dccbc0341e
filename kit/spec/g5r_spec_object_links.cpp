/*
 * Hands a layer down a tree of spec objects and moves objects from one parent's child list to
 * another's. The layer walk follows integer child ids, looking each one up in the registry and
 * skipping those that find no object. The adoption reads its objects from link attributes and
 * edits only the lists of the new parent and the old owner.
 */
#include "kit/spec/g5r_spec_object_links.h"

#include <cstring>
#include <set>
#include <vector>

#include "kit/spec/g5r_spec_registry.h"

void g5r_spec_propagate_layer(g5r_SpecObject* object)
{
    if (object == nullptr || (object->lateTypeName && object->lateTypeName->text == "AxisSystem")) {
        return;
    }
    // An explicit stack in place of recursion, and a visited set, so that
    // neither deep nor cyclic child lists can exhaust the call stack or loop.
    struct Frame {
        g5r_SpecObject* object;
        std::size_t next;
        std::size_t count;  // children present when the walk reached the object
    };
    std::set<std::int32_t> visited = {object->objectId};
    std::vector<Frame> stack = {{object, 0, object->childIds.size()}};
    while (!stack.empty()) {
        // This reference points into the vector, so the push_back at the end of the round may
        // invalidate it; it is fetched anew each time.
        Frame& frame = stack.back();
        if (frame.next >= frame.count || frame.next >= frame.object->childIds.size()) {
            stack.pop_back();
            continue;
        }
        const std::int32_t id = frame.object->childIds[frame.next++];
        g5r_SpecObject* child = nullptr;
        g5r_spec_get_object(child, id);
        // The insert comes last, so only objects that pass the other tests are marked as visited.
        if (child == nullptr || !child->lateTypeName ||
            child->lateTypeName->text.rfind("Feature", 0) == 0 || !visited.insert(id).second) {
            continue;
        }
        g5r_GraphicProps& props = child->Graphics();
        const g5r_GraphicProps* parent = frame.object->graphicProps.get();
        // With a parent on layer 5, a child at -1 becomes 5, while a child at 3 stays there and
        // hands 3 to its own children.
        if (parent != nullptr && parent->layer >= 0 && props.layer < 0) {
            props.layer = parent->layer;
        }
        stack.push_back({child, 0, child->childIds.size()});
    }
}

int g5r_spec_adopt_linked_children(g5r_SpecObject* object, const g5r_SpecAttribute* link,
                                   const char* name)
{
    if (object == nullptr || link == nullptr) {
        return 0;
    }
    g5r_SpecObject* owner = nullptr;
    std::int32_t ownerId = -1;
    if (g5r_spec_object_get_last_ref_id(object, ownerId) == 0) {
        g5r_spec_get_object(owner, ownerId);
    }
    if (g5r_spec_attribute_get_value(link, 0, g5r_kValueObjectLink) != 1) {
        return 1;
    }
    g5r_SpecAttribute* children = nullptr;
    g5r_spec_find_attribute(link->values[0].object, name, children);
    if (children == nullptr) {
        return 1;
    }
    for (int i = 0; i < children->ValueCount(); ++i) {
        if (g5r_spec_attribute_get_value(children, i, g5r_kValueObjectLink) != 1) {
            continue;
        }
        const std::int32_t id = children->values[static_cast<std::size_t>(i)].object->objectId;
        g5r_spec_object_add_link(*object, id);
        if (owner != nullptr) {
            // Without an owner the object is still adopted, just not removed from anywhere.
            owner->RemoveLink(id);
        }
    }
    return 1;
}
