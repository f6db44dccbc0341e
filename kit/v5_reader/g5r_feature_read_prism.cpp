/*
 * Reads pads, pockets, extrudes, shafts, grooves, revolves, stiffeners and multi-pads into the
 * feature's typed record, returning 0 when the feature has no such record. For pads and multi-pads
 * the profile comes first, because the normal of its sketch is used to check the direction read
 * next; the limits follow. A reversal travels in two forms, as the reversed flag on the axis and
 * as a sign of 1 or -1 handed to whatever works out the direction. Several readers fall back on
 * the centre line of a sketch when no direction or axis is linked.
 */
#include "kit/v5_reader/g5r_feature_read_prism.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "kit/features/g5r_feature_results.h"
#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_element_records.h"
#include "kit/model/kit_feat_records.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/v5_reader/g5r_feature_geometry.h"
#include "kit/v5_reader/g5r_feature_params.h"
#include "kit/v5_reader/g5r_feature_read_support.h"

namespace {

// The profile attribute: the "ProfileList" of the profile "Profile" links,
// else the feature's "Sketch" when that links an object; null without
// "Profile".
const g5r_SpecAttribute* ProfileAttribute(const g5r_SpecObject* object)
{
    // A "Profile" that links nothing sends the search on to "Sketch"; one that links a profile
    // without "ProfileList" ends it with no second try.
    if (g5r_feat_find(object, "Profile") == nullptr) return nullptr;
    if (const g5r_SpecObject* profile = g5r_feat_first_link(object, "Profile"))
        return g5r_feat_find(profile, "ProfileList");
    return g5r_feat_first_link(object, "Sketch") != nullptr ? g5r_feat_find(object, "Sketch")
                                                            : nullptr;
}

// The first profile element: the first link of the "ProfileList" of the
// profile "Profile" links.
const g5r_SpecObject* FirstProfileElement(const g5r_SpecObject* object)
{
    // The inner link may be null, so this counts on g5r_feat_first_link accepting a null object.
    return g5r_feat_first_link(g5r_feat_first_link(object, "Profile"), "ProfileList");
}

// The centre line of the element's sketch: sign times its direction, at its
// point; zero when the sketch has none.
void CentreLine(const g5r_SpecObject* element, Kit_feat_axis& axis, double sign)
{
    g5r_ProfilePlacement placement;
    g5r_feature_read_center_line(element, placement);
    // The line holds six numbers, the direction in 0 to 2 and a point in 3 to 5. The sign turns
    // the direction and leaves the point in place.
    for (int i = 0; i < 3; ++i) {
        axis.direction[i] = sign * placement.line[i];
        axis.origin[i] = placement.line[3 + i];
    }
}

// Flags the direction when it disagrees with the sketch's normal: at the
// first component the normal does not leave at zero.
void CheckAgainstNormal(const Kit_feat_axis* normal, Kit_feat_axis& direction)
{
    if (normal == nullptr) return;
    for (int i = 0; i < 3; ++i) {
        // For a normal of (0, 0, 1) the first two components are skipped and z decides: a
        // direction of (0, 0, -1) sets the flag, (0, 0, 1) does not. The flag is not cleared here,
        // so one set earlier by Reversal stays.
        if (std::fabs(normal->direction[i]) <= 1e-8) continue;
        if (direction.direction[i] != normal->direction[i]) direction.reversed = 1;
        return;
    }
}

// "Rev" of the direction object: flag 1, sign -1.
double Reversal(const g5r_SpecObject* object, const char* name, Kit_feat_axis& axis)
{
    std::int32_t value = 0;
    // The low byte decides: 257 is 0x101 and counts as 1, while 2 does not. Without the attribute
    // the sign is 1 and the flag keeps its value.
    if (!g5r_feat_first_int(object, name, value) || (value & 0xFF) != 1) return 1;
    axis.reversed = 1;
    return -1;
}

double FirstReal(const g5r_SpecObject* object, const char* name)
{
    const g5r_SpecValue* value = g5r_spec_attribute_get_entry(g5r_feat_find(object, name), 0);
    // A value of another kind reads as 0 and is not converted.
    return value != nullptr && value->kind == g5r_kValueReal ? value->real : 0;
}

// The direction of a pad's direction target T (not a sketch): explicit
// components, else its geometry, else the placement of its support. False
// when it is not given by components (the direction is then no sketch's).
bool TargetDirection(const g5r_SpecObject* holder, const g5r_SpecObject* target,
                     Kit_feat_axis& axis, const Kit_feat_axis* normal, double sign)
{
    // The presence of "DX" selects this form; a missing "DY" or "DZ" then reads as 0. The
    // components come from the target but the point from the holder. The sign is not applied to
    // them, so a reversal shows in the flag alone.
    if (g5r_feat_find(target, "DX") != nullptr) {
        axis.direction[0] = FirstReal(target, "DX");
        axis.direction[1] = FirstReal(target, "DY");
        axis.direction[2] = FirstReal(target, "DZ");
        axis.origin[0] = FirstReal(holder, "OX");
        axis.origin[1] = FirstReal(holder, "OY");
        axis.origin[2] = FirstReal(holder, "OZ");
        CheckAgainstNormal(normal, axis);
        return true;
    }
    if (target->geometryId != -1) {
        // The check has to follow the reading, since it compares the direction that results.
        g5r_feature_read_direction_geometry(target, axis, sign);
        CheckAgainstNormal(normal, axis);
    } else if (g5r_feat_find(target, "Support") != nullptr) {
        // A direction from the support is not compared with the normal. A target with neither
        // geometry nor "Support" leaves the axis as it was.
        g5r_feature_read_placement_transfo(g5r_feat_first_link(target, "Support"), axis, sign);
    }
    return false;
}

void Limit(const g5r_SpecObject* object, const char* name, Kit_feat_limit& limit)
{
    // The link is handed on even when it is null, so a missing attribute still reaches the limit
    // reader here; LinkedLimit passes nothing on in that case.
    g5r_feature_read_limit(g5r_feat_first_link(object, name), limit);
}

// A domain's limit: read only when value 0 is a link (a null link reads as
// a limit of type 1).
void LinkedLimit(const g5r_SpecObject* object, const char* name, Kit_feat_limit& limit)
{
    const g5r_SpecValue* value = g5r_feat_first_value(object, name);
    if (value != nullptr && value->kind == g5r_kValueObjectLink)
        g5r_feature_read_limit(value->object, limit);
}

// The profile attribute of a multi-pad: "Profile" itself when value 0 links
// an element, else "Sketch" when that links one; none unless value 0 of
// "Profile" is a link.
const g5r_SpecAttribute* MultiProfileAttribute(const g5r_SpecObject* object)
{
    const g5r_SpecValue* first = g5r_feat_first_value(object, "Profile");
    if (first == nullptr || first->kind != g5r_kValueObjectLink) return nullptr;
    // Unlike ProfileAttribute this returns "Profile" itself and not the "ProfileList" of the
    // object it links, so the list reader walks the linked elements directly.
    if (first->object != nullptr) return g5r_feat_find(object, "Profile");
    return g5r_feat_first_link(object, "Sketch") != nullptr ? g5r_feat_find(object, "Sketch")
                                                            : nullptr;
}

// A multi-pad's direction from the direction object D: the sketch D's
// "Direction" links, the sketch of a profile, explicit components, geometry
// or a support's placement; without a target, the centre line.
void MultiDirection(const g5r_SpecObject* object, const g5r_SpecObject* holder,
                    Kit_feat_multi_prism& multi, const Kit_feat_axis* normal)
{
    Kit_feat_axis& axis = *multi.direction;
    const double sign = Reversal(holder, "Rev", axis);
    const g5r_SpecObject* target = g5r_feat_first_link(holder, "Direction");
    // Without a target directionFromProfile keeps the record's value, although the direction now
    // comes from a centre line.
    if (target == nullptr) {
        CentreLine(FirstProfileElement(object), axis, sign);
        return;
    }
    const auto intSign = static_cast<std::int32_t>(sign);
    // The first source that fits ends the chain: the "Direction" attribute read as a sketch, then
    // the target's "ProfileList", then TargetDirection. Explicit components leave
    // directionFromProfile as it was; geometry or a support sets it to 0.
    if (g5r_feature_read_sketch_normal(g5r_feat_find(holder, "Direction"), axis, intSign) == 1) {
        multi.directionFromProfile = 1;
    } else if (const g5r_SpecAttribute* list = g5r_feat_find(target, "ProfileList")) {
        multi.directionFromProfile = 1;
        g5r_feature_read_sketch_normal(list, axis, intSign);
    } else if (!TargetDirection(holder, target, axis, normal, sign)) {
        multi.directionFromProfile = 0;
    }
}

// An extrude's length: a parameter of type 1 whose real, when not 0, is the
// value.
void LengthLimit(const g5r_SpecObject* object, const char* name, Kit_feat_limit& limit)
{
    const g5r_SpecObject* parameter = g5r_feat_first_link(object, name);
    // The empty test protects back() below, which is undefined on an empty container. The length
    // sits in the parameter's last attribute, whereas Angle reads the first one.
    if (parameter == nullptr || parameter->attributes.empty()) return;
    const g5r_SpecValue* value =
        g5r_spec_attribute_get_entry(parameter->attributes.back().get(), 0);
    if (value == nullptr) return;
    // Set before the number is looked at: a length of 25 gives type 1 and value 25, while a length
    // of 0, or a value that is no number, gives type 1 and keeps the old value.
    limit.type = 1;
    double real = 0;
    if (g5r_feat_number(value, real) && real != 0) limit.value = real;
}

// An angle: the real of the first value of the first attribute of the
// parameter the attribute links.
void Angle(const g5r_SpecObject* object, const char* name, double& out)
{
    const g5r_SpecObject* parameter = g5r_feat_first_link(object, name);
    if (parameter == nullptr || parameter->attributes.empty()) return;
    g5r_feat_number(g5r_spec_attribute_get_entry(parameter->attributes.front().get(), 0), out);
}

}  // namespace

void g5r_feature_read_profile_list(const g5r_SpecAttribute* attribute, Kit_feat_list& list,
                                   bool withoutGeometry)
{
    // Freed before the null test, so a null attribute leaves an empty list and a repeated reading
    // replaces the items instead of adding to them.
    list.FreeItems();
    if (attribute == nullptr) return;
    for (const g5r_SpecValue& value : attribute->values) {
        const g5r_SpecObject* element = g5r_feat_linked(&value);
        // Of three linked elements with the second lacking geometry, withoutGeometry false gives
        // two items and true gives three, the middle one empty. Values that link no object are
        // dropped either way.
        if (element == nullptr || (element->geometryId == -1 && !withoutGeometry)) continue;
        g5r_FeatEntityList entities;
        if (element->geometryId != -1) g5r_cgm_collect_body_children(element->geometryId, entities);
        // Takes the first group alone, moved out of the local entities. An element whose geometry
        // yields no group still adds an empty item.
        list.AddItem(entities.groups.empty() ? Kit_feat_list::Item{}
                                             : std::move(entities.groups[0]));
    }
}

int g5r_feat_read_pad_pocket(const g5r_SpecObject* object, Kit_feat& feature)
{
    Kit_feat_prism* prism = feature.DataAs<Kit_feat_prism>();
    if (prism == nullptr) return 0;
    double sign = 1;
    prism->profile->total = 0;
    // The pointer below refers to this local record and is valid during this call only. It stays
    // null without a profile or a sketch normal, and CheckAgainstNormal then does nothing.
    Kit_feat_axis normalRecord;
    const Kit_feat_axis* normal = nullptr;
    if (const g5r_SpecAttribute* profile = ProfileAttribute(object)) {
        g5r_feature_read_profile_list(profile, *prism->profile, false);
        if (g5r_feature_read_sketch_normal(profile, normalRecord, 1) == 1) normal = &normalRecord;
    }
    const char* type = nullptr;
    g5r_spec_object_get_late_type_name(object, type);
    std::int32_t side = 0;
    // A pad gives its side in "Side" and a pocket in "Outer", both stored in prism->side; another
    // type leaves it unchanged. The type name may still be null, hence the test before each
    // strcmp.
    if (type != nullptr && std::strcmp(type, "Pad") == 0 &&
        g5r_feat_first_int(object, "Side", side))
        prism->side = side;
    if (type != nullptr && std::strcmp(type, "Pocket") == 0 &&
        g5r_feat_first_int(object, "Outer", side))
        prism->side = side;
    // Two links in a row: "Direction" of the feature leads to a holder that carries "Rev", and the
    // holder's own "Direction" leads to the target. Without a holder the sign stays 1.
    const g5r_SpecObject* holder = g5r_feat_first_link(object, "Direction");
    if (holder != nullptr) sign = Reversal(holder, "Rev", *prism->direction);
    const g5r_SpecObject* target = g5r_feat_first_link(holder, "Direction");
    if (target != nullptr) {
        if (const g5r_SpecAttribute* list = g5r_feat_find(target, "ProfileList")) {
            prism->directionFromProfile = 1;
            // The sign is exactly 1 or -1, so the cast to an integer loses nothing.
            g5r_feature_read_sketch_normal(list, *prism->direction,
                                           static_cast<std::int32_t>(sign));
        } else {
            if (!TargetDirection(holder, target, *prism->direction, normal, sign))
                prism->directionFromProfile = 0;
        }
    } else {
        CentreLine(FirstProfileElement(object), *prism->direction, sign);
    }
    Limit(object, "EndLimit", *prism->endLimit);
    Limit(object, "StartLimit", *prism->startLimit);
    g5r_feature_read_thin_params(object, *prism->thin);
    return 1;
}

int g5r_feat_read_extrude(const g5r_SpecObject* object, Kit_feat& feature)
{
    Kit_feat_prism* prism = feature.DataAs<Kit_feat_prism>();
    if (prism == nullptr) return 0;
    prism->profile->total = 0;
    const g5r_SpecAttribute* elements = g5r_feat_find(object, "Element1");
    if (g5r_spec_attribute_get_entry(elements, 0) != nullptr)
        g5r_feature_read_profile_list(elements, *prism->profile, false);
    // An extrude fills the same record type as a pad but has no holder object: the reversal is
    // read from the feature itself, under another name and with the same low-byte rule.
    const double sign = Reversal(object, "Orientation", *prism->direction);
    if (g5r_feat_find(object, "Direction") != nullptr) {
        prism->directionFromProfile = 1;
        g5r_feature_read_direction_geometry(g5r_feat_first_link(object, "Direction"),
                                            *prism->direction, sign);
    } else {
        CentreLine(g5r_feat_first_link(object, "Element1"), *prism->direction, sign);
    }
    // The first length belongs to the end limit and the second to the start limit.
    LengthLimit(object, "Length1", *prism->endLimit);
    LengthLimit(object, "Length2", *prism->startLimit);
    return 1;
}

int g5r_feat_read_shaft_groove(const g5r_SpecObject* object, Kit_feat& feature)
{
    Kit_feat_revolution* revolution = feature.DataAs<Kit_feat_revolution>();
    if (revolution == nullptr) return 0;
    g5r_feat_param(object, "EndAngle", revolution->endAngle);
    g5r_feat_param(object, "StartAngle", revolution->startAngle);
    std::int32_t side = 0;
    if (g5r_feat_first_int(object, "Side", side)) revolution->side = side;
    // Elements without geometry are kept as empty items here, where the pad reader drops them.
    if (const g5r_SpecAttribute* profile = ProfileAttribute(object))
        g5r_feature_read_profile_list(profile, *revolution->profile, true);
    Kit_feat_axis& axis = *revolution->axis;
    if (const g5r_SpecObject* holder = g5r_feat_first_link(object, "Axis")) {
        const double sign = Reversal(holder, "Rev", axis);
        if (const g5r_SpecObject* target = g5r_feat_first_link(holder, "Direction")) {
            // A target with geometryId 0 leaves the direction untouched, though Reversal may
            // already have set the flag.
            if (target->geometryId != 0) {
                if (const g5r_SpecAttribute* list = g5r_feat_find(target, "ProfileList"))
                    g5r_feature_read_sketch_normal(list, axis, static_cast<std::int32_t>(sign));
                else
                    g5r_feature_read_direction_geometry(target, axis, sign);
            }
        } else {
            CentreLine(FirstProfileElement(object), axis, sign);
        }
    } else {
        const g5r_SpecObject* element =
            g5r_feat_first_link(g5r_feat_first_link(object, "Profile"), "ProfileList");
        // With no axis holder the centre line is that of the first profile element, or of "Sketch"
        // when "Profile" is missing or has no value. There is no "Rev" to read on this path, so
        // the sign is 1.
        if (g5r_spec_attribute_get_entry(g5r_feat_find(object, "Profile"), 0) == nullptr)
            element = g5r_feat_first_link(object, "Sketch");
        CentreLine(element, axis, 1);
    }
    g5r_feature_read_thin_params(object, *revolution->thin);
    return 1;
}

int g5r_feat_read_revolve(const g5r_SpecObject* object, Kit_feat& feature)
{
    Kit_feat_revolution* revolution = feature.DataAs<Kit_feat_revolution>();
    if (revolution == nullptr) return 0;
    // As with an extrude's lengths, the first angle is the end and the second the start.
    Angle(object, "Angle1", revolution->endAngle);
    Angle(object, "Angle2", revolution->startAngle);
    const g5r_SpecAttribute* elements = g5r_feat_find(object, "Element1");
    if (g5r_spec_attribute_get_entry(elements, 0) != nullptr)
        g5r_feature_read_profile_list(elements, *revolution->profile, true);
    // Runs before "Line" is looked up, so the flag can be set even when no line supplies a
    // direction.
    const double sign = Reversal(object, "Orientation", *revolution->axis);
    if (const g5r_SpecObject* line = g5r_feat_first_link(object, "Line"))
        g5r_feature_read_direction_geometry(line, *revolution->axis, sign);
    return 1;
}

int g5r_feat_read_stiffener(const g5r_SpecObject* object, Kit_feat& feature)
{
    auto* stiffener = feature.DataAs<Kit_feat_stiffener>();
    if (stiffener == nullptr) return 0;
    std::int32_t mode = 0;
    if (!g5r_feat_first_int(object, "StiffenerMode", mode)) mode = 0;
    // A missing mode counts as 0. Values other than 0 and 1 are recorded as 2 and end the reading,
    // so a return of 0 can still have changed the mode.
    stiffener->mode = mode == 0 || mode == 1 ? mode : 2;
    if (stiffener->mode == 2) return 0;
    if (g5r_feat_find(object, "ExtendedProfile") == nullptr) return 0;
    const g5r_SpecAttribute* profile = nullptr;
    if (const g5r_SpecObject* extended = g5r_feat_first_link(object, "ExtendedProfile")) {
        profile = g5r_feat_find(extended, "ProfileList");
    } else if (g5r_feat_first_link(object, "Sketch") != nullptr) {
        profile = g5r_feat_find(object, "Sketch");
    }
    // The attribute may be null here, in which case the call empties the list.
    g5r_feature_read_profile_list(profile, *stiffener->profile, false);
    std::int32_t value = 0;
    if (g5r_feat_first_int(object, "Sym", value)) {
        // Stored before value is reused for "ThicknessDirection" below. Without "Sym" the whole
        // block is skipped, and the thickness is not read.
        stiffener->flags[0] = value != 0 ? 1 : 0;
        double thickness = 0;
        const bool hasThickness = g5r_feat_param(object, "ThicknessValue", thickness);
        if (stiffener->flags[0] == 1) {
            // A thickness of 6 gives 3 and 3 for a symmetric stiffener. Otherwise values[0] is 6,
            // and in mode 1 values[1] is read from "ThicknessTop".
            if (hasThickness) stiffener->values[0] = stiffener->values[1] = thickness * 0.5;
        } else {
            if (hasThickness) stiffener->values[0] = thickness;
            if (mode == 0 && g5r_feat_first_int(object, "ThicknessDirection", value)) {
                stiffener->flags[1] = value == 1 ? 1 : 0;
            } else if (mode == 1) {
                g5r_feat_param(object, "ThicknessTop", stiffener->values[1]);
                stiffener->flags[1] = 0;
            }
        }
    }
    // Outside the "Sym" block, so this flag does not depend on it. A value other than 1 gives 0;
    // without the attribute the flag keeps its value.
    if (g5r_feat_first_int(object, "DepthDirection", value))
        stiffener->flags[2] = value == 1 ? 1 : 0;
    return 1;
}

int g5r_feat_read_profile_limits(const g5r_SpecObject* object, Kit_feat_domain& domain)
{
    const g5r_SpecValue* first = g5r_feat_first_value(object, "Profile");
    if (first != nullptr && first->kind == g5r_kValueObjectLink) {
        const g5r_SpecAttribute* profile = nullptr;
        if (first->object != nullptr) {
            profile = g5r_feat_find(first->object, "ProfileList");
        } else if (g5r_feat_first_link(object, "Sketch") != nullptr) {
            profile = g5r_feat_find(object, "Sketch");
        }
        // The null test matters: the list reader would free the items for a null attribute, while
        // skipping it leaves the domain's profile as it was.
        if (profile != nullptr) g5r_feature_read_profile_list(profile, *domain.profile, false);
    }
    LinkedLimit(object, "EndLimit", *domain.endLimit);
    LinkedLimit(object, "StartLimit", *domain.startLimit);
    return 1;
}

int g5r_feat_read_multi_pad_pocket(const g5r_SpecObject* object, Kit_feat& feature)
{
    auto* multi = feature.DataAs<Kit_feat_multi_prism>();
    if (multi == nullptr) return 0;
    Kit_feat_axis normalRecord;
    const Kit_feat_axis* normal = nullptr;
    if (const g5r_SpecAttribute* profile = MultiProfileAttribute(object)) {
        g5r_feature_read_profile_list(profile, *multi->profile, false);
        if (g5r_feature_read_sketch_normal(profile, normalRecord, 1) == 1) normal = &normalRecord;
    }
    const g5r_SpecValue* direction = g5r_feat_first_value(object, "Direction");
    if (direction != nullptr && direction->kind == g5r_kValueObjectLink)
        MultiDirection(object, direction->object, *multi, normal);
    if (const g5r_SpecAttribute* domains = g5r_feat_find(object, "DomainList")) {
        for (const g5r_SpecValue& value : domains->values) {
            // Values that are no link are skipped, so domain i need not be value i of
            // "DomainList", though the order is kept. The record takes ownership of each domain
            // pushed below.
            if (value.kind != g5r_kValueObjectLink) continue;
            auto domain = std::make_unique<Kit_feat_domain>();
            g5r_feat_read_profile_limits(value.object, *domain);
            multi->domains.push_back(std::move(domain));
        }
    }
    return 1;
}
