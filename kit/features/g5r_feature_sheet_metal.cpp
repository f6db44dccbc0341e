// Sheet-metal input collector: the folded side (view mode other than 0)
// lists folded results, the flat side (view mode 0) flat ones.
#include "kit/features/g5r_feature_sheet_metal.h"

#include <algorithm>
#include <vector>

#include "kit/catalog/g5r_spec_type_tests.h"
#include "kit/features/g5r_feature_tree.h"
#include "kit/features/g5r_spec_link_targets.h"
#include "kit/features/g5r_spec_params.h"
#include "kit/features/g5r_spec_values.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

void Add(g5r_SpecObject& object, const g5r_SpecObject* child)
{
    if (child != nullptr) g5r_spec_object_add_link(object, child->objectId);
}

void AddSolids(g5r_SpecObject& object, const g5r_SpecObject* from, const char* name)
{
    for (const g5r_SpecObject* linked : g5r_spec_link_targets(from, name)) {
        if (g5r_is_Solid(linked)) Add(object, linked);
    }
}

// The kept ids go into a new list in their former order, which then replaces childIds, so the loop
// does not erase from the list it walks.
void KeepSolids(g5r_SpecObject& object)
{
    std::vector<std::int32_t> kept;
    for (const std::int32_t id : object.childIds) {
        g5r_SpecObject* child = nullptr;
        g5r_spec_get_object(child, id);
        if (g5r_is_Solid(child)) kept.push_back(id);
    }
    object.childIds = std::move(kept);
}

// Just the first owner counts: with owners 7 and 9 and a feature of id 9 the answer is false.
bool Owned(const g5r_SpecObject* object, const g5r_SpecObject& feature)
{
    return object != nullptr && !object->ownerIds.empty() &&
           object->ownerIds.front() == feature.objectId;
}

// 1 when "FlattenedViewOnOff" is 0, 0 when it is not; `fallback` without it.
int FlattenedView(const g5r_SpecObject* object, int fallback)
{
    // The stored value is inverted to fit the view flag: 0 gives 1, the folded side, and 1 gives
    // 0, the flat side.
    const g5r_SpecValue* value =
        g5r_spec_named_value(object, "FlattenedViewOnOff", g5r_kValueInteger);
    if (value == nullptr) return fallback;
    return value->integer == 0 ? 1 : 0;
}

void AddLiteralParameters(g5r_SpecObject& object, const g5r_SpecObject* from, const char* name)
{
    for (const g5r_SpecObject* linked : g5r_spec_link_targets(from, name)) {
        if (g5r_spec_is_literal_parameter(linked, false)) Add(object, linked);
    }
}

// Moves one object from the owner's children to the feature's.
void Move(g5r_SpecObject* owner, g5r_SpecObject& feature, const g5r_SpecObject* object)
{
    // A feature must not become its own child; the test is repeated below because the object may
    // have been replaced by its support.
    if (object == nullptr || object == &feature) return;
    // Among the sub-elements only a FeatureWIREREDGE counts, and the object behind its Support
    // link moves in its place.
    if (g5r_is_GeometricalSubElement(object)) {
        if (!g5r_is_FeatureWIREREDGE(object)) return;
        object = g5r_spec_linked_object(object, "Support");
        if (object == nullptr || object == &feature) return;
    }
    if (owner != nullptr) owner->RemoveLink(object->objectId);
    Add(feature, object);
}

}  // namespace

// Hands profiles over from the feature's owner to the feature. A profile with the list attribute
// is a wrapper whose members move; one without it moves itself, provided it is a sketch.
int g5r_feature_adopt_profiles(g5r_SpecObject* feature, const char* attribute,
                               const char* listAttribute)
{
    if (feature == nullptr) return -1001;
    g5r_SpecObject* owner = g5r_spec_owner_object(feature);
    const std::vector<g5r_SpecObject*> profiles = g5r_spec_link_targets(feature, attribute);
    for (const g5r_SpecObject* profile : profiles) {
        if (g5r_spec_has_attribute(profile, listAttribute)) {
            for (const g5r_SpecObject* member : g5r_spec_link_targets(profile, listAttribute)) {
                // A mechanical tool gives up each listed member, a hybrid body only those whose
                // first owner is this feature; with another type of owner no member moves.
                const bool mayGive = g5r_is_MechanicalTool(owner) ||
                                     (g5r_is_HybridBody(owner) && Owned(member, *feature));
                if (mayGive) Move(owner, *feature, member);
            }
        } else if (g5r_is_PRTSketch(profile)) {
            Move(owner, *feature, profile);
        }
    }
    // The wrapper itself leaves the feature's children once its members have been handled; only
    // the first profile is looked at.
    if (!profiles.empty() && g5r_spec_has_attribute(profiles.front(), listAttribute)) {
        feature->RemoveLink(profiles.front()->objectId);
    }
    return 0;
}

int g5r_feature_collect_sheet_metal(g5r_SpecObject* object)
{
    if (object == nullptr) return -1001;
    g5r_SpecObject& o = *object;
    const int viewMode = g5r_feature_tree_build_state().viewMode;
    const bool folded = viewMode != 0;
    const int viewFlag = folded ? 1 : 0;
    // The tests run in order and the first type that matches decides; an object of none of these
    // types keeps its children and also gets the answer 0.
    if (g5r_is_ShePocket(object)) {
        KeepSolids(o);
        const g5r_SpecObject* limit = g5r_spec_linked_object(object, "EndLimit");
        const g5r_SpecObject* length = g5r_spec_linked_object(limit, "Length");
        if (const g5r_SpecObject* value = g5r_spec_linked_object(length, "Valby")) {
            o.RemoveLink(value->objectId);
        }
        // Adoption has to follow the cut to solids, which would otherwise drop the adopted
        // sketches from the children again.
        if (FlattenedView(object, -1) == viewMode) {
            g5r_feature_adopt_profiles(object, "Profile", "ProfileList");
        }
    } else if (g5r_is_Wall(object)) {
        KeepSolids(o);
        const g5r_SpecObject* sketch = g5r_spec_linked_object(object, "Sketch");
        // Added only for a sketch whose first owner is another object; one owned by the wall or by
        // nobody is not added here.
        if (sketch != nullptr && !Owned(sketch, o) && !sketch->ownerIds.empty()) Add(o, sketch);
        for (const g5r_SpecObject* wall :
             g5r_spec_link_targets(object, folded ? "ResultOUT_ShmFD" : "ResultOUT_ShmFP")) {
            if (folded ? g5r_is_Wall_FD(wall) : g5r_is_Wall_FP(wall)) Add(o, wall);
        }
    } else if (g5r_is_Bend(object)) {
        // Rebuilt from nothing: first the linked reliefs and tables that the bend owns, then the
        // solids found through the results of the current side.
        o.childIds.clear();
        for (const char* name : {"CornerRelieves", "RadiusTable", "BendTable"}) {
            for (const g5r_SpecObject* linked : g5r_spec_link_targets(object, name)) {
                if (Owned(linked, o)) Add(o, linked);
            }
        }
        const char* side = folded ? "ResultOUT_ShmFD" : "ResultOUT_ShmFP";
        for (const g5r_SpecObject* result : g5r_spec_link_targets(object, side))
            AddSolids(o, result, side);
    } else if (g5r_is_CornerRelief(object)) {
        o.childIds.clear();
    } else if (g5r_is_WallOnEdge(object)) {
        // The new children are the members of the tools generated by the components. The path
        // starts at ShmComponentFD in both views, and the members are taken without a type test.
        o.childIds.clear();
        for (const g5r_SpecObject* component : g5r_spec_link_targets(object, "ShmComponentFD")) {
            for (const g5r_SpecObject* tool :
                 g5r_spec_link_targets(component, "ShmGeneratedTool")) {
                for (const g5r_SpecObject* member : g5r_spec_link_targets(tool, "_FtrList"))
                    Add(o, member);
            }
        }
    } else if (g5r_is_Flange(object)) {
        const int flattened = FlattenedView(object, 255);
        const g5r_SpecValue* generator =
            g5r_spec_named_value(g5r_spec_linked_object(object, "Sketch_Profile"),
                                 "SketchGeneratorType", g5r_kValueInteger);
        // Cleared before the profiles are adopted, since clearing afterwards would drop them from
        // the children again.
        o.childIds.clear();
        if (flattened == viewFlag && generator != nullptr && generator->integer == 4) {
            g5r_feature_adopt_profiles(object, "Sketch_Profile", "SketchGeneratorProfile");
        }
        const char* component = folded ? "ShmComponentFD" : "ShmComponentFP";
        const char* side = folded ? "ResultOUT_ShmFD" : "ResultOUT_ShmFP";
        for (const g5r_SpecObject* wall : g5r_spec_link_targets(object, component))
            AddSolids(o, wall, side);
    } else if (g5r_is_SheChamfer(object)) {
        KeepSolids(o);
        for (const g5r_SpecObject* ribbon : g5r_spec_link_targets(object, "RibbonList")) {
            AddLiteralParameters(o, ribbon, "Length1");
            AddLiteralParameters(o, ribbon, "Angle");
        }
    } else if (g5r_is_SheEdgeFillet(object)) {
        o.childIds.clear();
        for (const g5r_SpecObject* ribbon : g5r_spec_link_targets(object, "RibbonList")) {
            AddLiteralParameters(o, ribbon, "Radius");
        }
        if (!folded) {
            AddSolids(o, object, "ResultOUT_ShmFP");
        } else {
            // On the folded side ResultOUT is used where the object has no ResultOUT_ShmFD; the
            // flat side has no such substitute.
            AddSolids(o, object,
                      g5r_spec_has_attribute(object, "ResultOUT_ShmFD") ? "ResultOUT_ShmFD"
                                                                        : "ResultOUT");
        }
    } else if (g5r_is_ManualCornerRelief(object)) {
        KeepSolids(o);
    } else if (g5r_is_Stamp(object)) {
        o.childIds.clear();
        // Without the attribute, 255 matches neither 0 nor 1, so nothing is adopted in either
        // view; a stored 0 gives 1 and adopts on the folded side only.
        if (FlattenedView(object, 255) == viewFlag) {
            g5r_feature_adopt_profiles(object, "Punch", "Sketch");
        }
        const char* side = folded ? "ResultOUT_ShmFD" : "ResultOUT_ShmFP";
        for (const g5r_SpecObject* result : g5r_spec_link_targets(object, side))
            AddSolids(o, result, side);
    }
    return 0;
}
