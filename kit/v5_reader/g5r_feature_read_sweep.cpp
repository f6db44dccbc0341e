/*
 * Fills the records of ribs, slots and lofts from the named attributes of a spec object. Both
 * public readers first ask the feature for its typed record and give up with 0 when it holds
 * another one; from there on a missing attribute does not change the result of 1. Links are
 * followed to an object, whose geometry id is then collected as entities into a Kit_feat_list. The
 * helpers write straight into the record they are given and share no other state, so the record is
 * their only output.
 */
#include "kit/v5_reader/g5r_feature_read_sweep.h"

#include <cstring>
#include <memory>

#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_element_records.h"
#include "kit/model/kit_feat_records.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/v5_reader/g5r_feature_geometry.h"
#include "kit/v5_reader/g5r_feature_params.h"
#include "kit/v5_reader/g5r_feature_read_support.h"

namespace {

// The element a value links when it has geometry, else null.
const g5r_SpecObject* ElementOf(const g5r_SpecValue& value)
{
    const g5r_SpecObject* element = g5r_feat_linked(&value);
    return element != nullptr && element->geometryId != -1 ? element : nullptr;
}

// How the profile is held while swept: a support surface (control 2, its
// entities), else a pulling direction (control 1, its axis; 0 when the
// direction gives none).
void ProfileControl(const g5r_SpecObject* object, Kit_feat_rib_slot& rib)
{
    // The support is looked for first and ends the function, so a profile that has both a support
    // and a direction is held by the surface and its direction is not read.
    if (const g5r_SpecValue* support = g5r_feat_first_value(object, "Support")) {
        rib.profileControl = 2;
        // The list is made before the link is followed: control 2 then comes with a list even if
        // the support links no object, and that list is empty.
        rib.controlElement = std::make_unique<Kit_feat_list>();
        if (const g5r_SpecObject* surface = g5r_feat_linked(support))
            g5r_feat_collect(surface->geometryId, *rib.controlElement,
                             g5r_feat_value_count(object, "Support"));
        return;
    }
    const g5r_SpecValue* direction = g5r_feat_first_value(object, "Direction");
    if (direction == nullptr) return;
    // Control 1 is set before the axis is known, and both failing paths below put it back to 0.
    // The axis record stays allocated in that case, so profileControl tells whether there is an
    // axis, not the pointer.
    rib.profileControl = 1;
    rib.controlAxis = std::make_unique<Kit_feat_axis>();
    // The direction is nested: the linked object has a "Direction" attribute of its own. If that
    // has an entry, the entry's element must give the axis; only without an entry is the normal of
    // a sketch tried.
    const g5r_SpecAttribute* inner = g5r_feat_find(g5r_feat_linked(direction), "Direction");
    if (const g5r_SpecValue* target = g5r_spec_attribute_get_entry(inner, 0)) {
        const g5r_SpecObject* element = ElementOf(*target);
        if (element != nullptr) {
            g5r_feature_read_direction_geometry(element, *rib.controlAxis, 1);
        } else {
            rib.profileControl = 0;
        }
    } else if (g5r_feature_read_sketch_normal(inner, *rib.controlAxis, 1) == 0) {
        rib.profileControl = 0;
    }
}

// Adds one section per linked holder, in stored order. A holder with neither curve nor point still
// adds a section, with nothing collected in its curve list and no point list made for it.
void Sections(const g5r_SpecObject* object, Kit_feat_loft& loft)
{
    const g5r_SpecAttribute* sections = g5r_feat_find(object, "Sections");
    if (sections == nullptr) return;
    for (const g5r_SpecValue& value : sections->values) {
        // A value that links no section object holds no section.
        const g5r_SpecObject* holder = g5r_feat_linked(&value);
        if (holder == nullptr) continue;
        auto section = std::make_unique<Kit_feat_section>();
        if (const g5r_SpecObject* curve = g5r_feat_first_element(holder, "SectionCurve"))
            g5r_feat_collect(curve->geometryId, *section->curve, 1);
        if (const g5r_SpecObject* point = g5r_feat_first_element(holder, "SectionPoint")) {
            section->pointElements = std::make_unique<Kit_feat_list>();
            g5r_feat_collect(point->geometryId, *section->pointElements, 1);
        }
        loft.sections.push_back(std::move(section));
    }
}

// Guides with geometry only; a sketch guide is kind 3, any other wire 2.
void Guides(const g5r_SpecObject* object, Kit_feat_loft& loft)
{
    const g5r_SpecAttribute* guides = g5r_feat_find(object, "Guides");
    if (guides == nullptr) return;
    for (const g5r_SpecValue& value : guides->values) {
        const g5r_SpecObject* guide = ElementOf(value);
        if (guide == nullptr) continue;
        auto elements = std::make_unique<Kit_feat_list>();
        g5r_feat_collect(guide->geometryId, *elements, 1);
        const char* type = nullptr;
        g5r_spec_object_get_late_type_name(guide, type);
        // guides and guideKinds are parallel, so both grow in the same pass, after the skip above.
        // A guide without a type name counts as a plain wire, kind 2.
        loft.guides.push_back(std::move(elements));
        loft.guideKinds.push_back(type != nullptr && std::strcmp(type, "Sketch") == 0 ? 3 : 2);
    }
}

// Section coupling: the mode, and one list per coupling point whose
// geometry collects.
void Coupling(const g5r_SpecObject* object, Kit_feat_spine& coupling)
{
    const std::int32_t mode = g5r_feat_int_or_zero(object, "SectionCoupling");
    // Stored modes 1 to 4 become kinds 0 to 3, so mode 3 gives kind 2. A missing mode reads as 0
    // and, like any other number outside the range, leaves the kind as it was.
    if (mode >= 1 && mode <= 4) coupling.kind = mode - 1;
    const g5r_SpecAttribute* sets = g5r_feat_find(object, "SectionCouplingPoints");
    if (sets == nullptr) return;
    // The points of all sets go into one flat sequence of lists; which set a point came from is
    // not kept. A point that collects nothing adds no list, so there can be fewer lists than
    // stored points.
    for (const g5r_SpecValue& set : sets->values) {
        const g5r_SpecAttribute* points = g5r_feat_find(g5r_feat_linked(&set), "CouplingPoints");
        if (points == nullptr) continue;
        for (const g5r_SpecValue& value : points->values) {
            const g5r_SpecObject* point = ElementOf(value);
            auto list = std::make_unique<Kit_feat_list>();
            if (point != nullptr && g5r_feat_collect(point->geometryId, *list, 1))
                coupling.lists.push_back(std::move(list));
        }
    }
}

// A smoothing value, read only while its activity is set.
void Smoothing(const g5r_SpecObject* object, const char* activity, const char* name, double& out)
{
    if (g5r_feat_int_or_zero(object, activity) != 0) g5r_feat_param(object, name, out);
}

}  // namespace

int g5r_feat_read_rib_slot(const g5r_SpecObject* object, Kit_feat& feature)
{
    auto* rib = feature.DataAs<Kit_feat_rib_slot>();
    if (rib == nullptr) return 0;
    g5r_feature_read_thin_params(object, *rib->thin);
    const g5r_SpecObject* centre = g5r_feat_first_link(object, "ExtendedCenterCurve");
    // The geometry id is that of the first "Item", but the number of "Item" values is passed along
    // with it. "Support" above is collected the same way.
    if (const g5r_SpecObject* curve = g5r_feat_first_element(centre, "Item"))
        g5r_feat_collect(curve->geometryId, *rib->centreCurve,
                         g5r_feat_value_count(centre, "Item"));
    g5r_feature_read_element_list(g5r_feat_first_link(object, "ExtendedProfile"), "ProfileList",
                                  rib->profiles);
    ProfileControl(object, *rib);
    // The limit's type is read as a real, and 2 compares exactly as a double. The flag is only
    // ever raised here: without a limit or with another type it keeps its value.
    double type = 0;
    if (g5r_feat_param(g5r_feat_first_link(object, "StartLimit"), "Type", type) && type == 2)
        rib->flag = 1;
    return 1;
}

int g5r_feat_read_loft(const g5r_SpecObject* object, Kit_feat& feature)
{
    auto* loft = feature.DataAs<Kit_feat_loft>();
    if (loft == nullptr) return 0;
    const std::int32_t operation = g5r_feat_int_or_zero(object, "BooleanOperation");
    // 2 becomes 0 and 3 becomes 1; everything else becomes 2, including a missing attribute, which
    // reads as 0.
    loft->booleanOperation = operation == 2 ? 0 : operation == 3 ? 1 : 2;
    Sections(object, *loft);
    Guides(object, *loft);
    loft->flags[0] = g5r_feat_int_or_zero(object, "CalculatedSpine") != 0 ? 1 : 0;
    if (const g5r_SpecObject* spine = g5r_feat_first_element(object, "Spine")) {
        loft->spine = std::make_unique<Kit_feat_list>();
        g5r_feat_collect(spine->geometryId, *loft->spine, 1);
    }
    // Both flags are written together or not at all: a missing or out-of-range value leaves them
    // as they were.
    std::int32_t relimitation = 0;
    if (g5r_feat_first_int(object, "Relimitation", relimitation) && relimitation >= 1 &&
        relimitation <= 4) {
        // 1 both relimited, 2 neither, 3 the first only, 4 the second only.
        loft->flags[1] = relimitation == 1 || relimitation == 3 ? 1 : 0;
        loft->flags[2] = relimitation == 1 || relimitation == 4 ? 1 : 0;
    }
    // Coupling fills the loft's spineRecord, which is separate from the spine list collected
    // above.
    Coupling(object, loft->spineRecord);
    Smoothing(object, "GSMSmoothAngleThresholdActivity", "GSMSmoothAngleThreshold",
              loft->angleThreshold);
    Smoothing(object, "GSMSmoothDeviationActivity", "GSMSmoothDeviation", loft->deviation);
    return 1;
}
