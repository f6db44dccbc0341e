/*
 * Reads the smaller settings of a feature, such as axis systems, limits, thin walls, tolerances
 * and element lists, from the attributes of its spec object. The common pattern is to find an
 * attribute by name, take an entry, follow its link to another object where there is one, and
 * convert the value to a number. Several readers keep what the caller's record already holds when
 * a number is missing, so records should be initialised beforehand. A result of 0 can leave a
 * record partly filled, as the thin reader does.
 */
#include "kit/v5_reader/g5r_feature_params.h"

#include "kit/features/g5r_feature_results.h"
#include "kit/model/kit_feat_element_records.h"
#include "kit/records/st_numerical.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/v5_reader/g5r_feature_read_support.h"

namespace {

double EntryOr(const g5r_SpecAttribute* attribute, int index, double fallback)
{
    double value = fallback;
    g5r_feat_number(g5r_spec_attribute_get_entry(attribute, index), value);
    return value;
}

// Entries first..first+2 of the attribute.
void Triple(const g5r_SpecAttribute* attribute, int first, double out[3])
{
    // The present value of each component is its own fallback, so an entry that yields no number
    // keeps what the caller put there.
    for (int i = 0; i < 3; ++i) out[i] = EntryOr(attribute, first + i, out[i]);
}

// The nine numbers lie as first axis 0 to 2, second axis 3 to 5, origin 6 to 8: a block of 1, 0,
// 0, 0, 1, 0, 5, 6, 7 puts the origin at (5, 6, 7).
void ReadDataBloc(const g5r_SpecAttribute* block, Kit_feat_axis_system& axis)
{
    Triple(block, 6, axis.origin);
    Triple(block, 0, axis.firstAxis);
    Triple(block, 3, axis.secondAxis);
}

}  // namespace

int g5r_feature_read_limit_mode(const g5r_SpecObject* object)
{
    if (g5r_feat_find(object, "IntersectSolid") != nullptr) return 1;
    if (g5r_feat_find(object, "MultiElement") != nullptr) return 3;
    return 0;
}

int g5r_feature_read_axis_system(const g5r_SpecObject* object, Kit_feat_axis_system* axis)
{
    if (axis == nullptr) return 0;
    if (const g5r_SpecAttribute* block = g5r_feat_find(object, "DataBloc")) {
        ReadDataBloc(block, *axis);
        return 1;
    }
    const g5r_SpecAttribute* absolute = g5r_feat_find(object, "AbsoluteAxis");
    if (absolute == nullptr) return 0;
    const g5r_SpecValue* value = g5r_spec_attribute_get_entry(absolute, 0);
    if (value == nullptr) return 0;
    const g5r_SpecObject* linked = g5r_feat_linked(value);
    // An entry that links to nothing counts as success with axis untouched, so the caller's preset
    // values stand. A missing entry, or a linked object without "DataBloc", gives 0 instead; the
    // linked object's own "AbsoluteAxis" is not followed.
    if (linked == nullptr) return 1;
    const g5r_SpecAttribute* block = g5r_feat_find(linked, "DataBloc");
    if (block == nullptr) return 0;
    ReadDataBloc(block, *axis);
    return 1;
}

int g5r_cross_product(const double a[3], const double b[3], double out[3])
{
    st_cross_xyz(a, b, out);
    return 1;
}

int g5r_feature_read_tolerance(const g5r_SpecObject* object, const char* name,
                               std::unique_ptr<Kit_feat_tolerance>& out)
{
    const g5r_SpecObject* parameter =
        g5r_feat_linked(g5r_spec_attribute_get_entry(g5r_feat_find(object, name), 0));
    const g5r_SpecAttribute* tolerance = g5r_feat_find(parameter, "Tolerance");
    if (tolerance == nullptr) return 0;
    auto record = std::make_unique<Kit_feat_tolerance>();
    record->first = EntryOr(tolerance, 0, 0);
    record->second = EntryOr(tolerance, 1, 0);
    out = std::move(record);
    return 1;
}

int g5r_feature_read_thin_params(const g5r_SpecObject* object, Kit_feat_thin& thin)
{
    double flag = 0;
    const bool thinRead = g5r_feat_param(object, "Thin", flag);
    // A flag other than 1 switches thin off and still returns 1; 0 here means that the parameter
    // could not be read.
    if (!thinRead || flag != 1) {
        thin.thin = 0;
        return thinRead ? 1 : 0;
    }
    thin.thin = 1;
    double neutral = 0;
    const bool neutralRead = g5r_feat_param(object, "NeutralFiber", neutral);
    if (neutralRead) thin.neutralFiber = static_cast<std::uint8_t>(neutral);
    double first = 0;
    // With a neutral fibre "ThickThin1" is the whole thickness, split evenly: 3 gives 1.5 on
    // either side, and "ThickThin2" is not read. Otherwise the two are separate thicknesses, and
    // the result hinges on the second alone.
    if (neutralRead && neutral == 1) {
        if (!g5r_feat_param(object, "ThickThin1", first)) return 0;
        thin.firstThickness = first / 2;
        thin.secondThickness = first / 2;
        return 1;
    }
    if (g5r_feat_param(object, "ThickThin1", first)) thin.firstThickness = first;
    double second = 0;
    if (!g5r_feat_param(object, "ThickThin2", second)) return 0;
    thin.secondThickness = second;
    return 1;
}

int g5r_feature_read_databloc_range(const g5r_SpecObject* object, double origin[3],
                                    double direction[3])
{
    if (origin == nullptr || direction == nullptr) return 0;
    const g5r_SpecAttribute* block = g5r_feat_find(object, "DataBloc");
    if (block == nullptr) return 0;
    Triple(block, 6, origin);
    Triple(block, 0, direction);
    return 1;
}

int g5r_feature_read_sketch_normal(const g5r_SpecAttribute* attribute, Kit_feat_axis& out,
                                   std::int32_t sign)
{
    const g5r_SpecObject* sketch = g5r_feat_linked(g5r_spec_attribute_get_entry(attribute, 0));
    const g5r_SpecAttribute* absolute = g5r_feat_find(sketch, "AbsoluteAxis");
    const g5r_SpecObject* axisObject = g5r_feat_linked(g5r_spec_attribute_get_entry(absolute, 0));
    if (axisObject == nullptr) return 0;
    Kit_feat_axis_system axis;
    if (g5r_feature_read_axis_system(axisObject, &axis) != 1) return 0;
    double normal[3];
    // The normal is first axis times second axis: (1, 0, 0) and (0, 1, 0) give (0, 0, 1), which
    // sign -1 turns to (0, 0, -1). It is not normalised, so its length follows from the axes.
    g5r_cross_product(axis.firstAxis, axis.secondAxis, normal);
    for (int i = 0; i < 3; ++i) {
        out.direction[i] = sign * normal[i];
        out.origin[i] = axis.origin[i];
    }
    return 1;
}

int g5r_feature_read_limit(const g5r_SpecObject* object, Kit_feat_limit& limit)
{
    const g5r_SpecValue* typeValue = nullptr;
    int type = 0;
    // The low byte alone counts as the type, so 0x102 reads as 2. Types from 7 up return 1 with
    // limit unchanged. An absent "Type" stays 0, which is stored as 1 and takes its value from
    // "Length".
    if (g5r_spec_get_last_linked_value(object, "Type", typeValue) == 1 && typeValue != nullptr)
        type = typeValue->integer & 0xFF;
    if (type >= 7) return 1;
    double value = 0;
    if (type <= 1) {
        limit.type = 1;
        if (g5r_feat_param(object, "Length", value)) limit.value = value;
        return 1;
    }
    limit.type = type;
    if (type == 4 || type == 5) {
        const g5r_SpecObject* init =
            g5r_feat_linked(g5r_spec_attribute_get_entry(g5r_feat_find(object, "Init"), 0));
        if (init != nullptr) {
            if (!limit.elements) limit.elements = std::make_unique<Kit_feat_list>();
            g5r_FeatEntityList entities;
            g5r_cgm_collect_body_children(init->geometryId, entities);
            // Emptied first so that a second read replaces the elements and does not add to them.
            // Of the collected groups the first alone is moved into the list.
            limit.elements->FreeItems();
            if (!entities.groups.empty()) limit.elements->AddItem(std::move(entities.groups[0]));
        }
    }
    if (g5r_feat_param(object, "OffsetFromSurface", value)) limit.value = value;
    return 1;
}

int g5r_feature_read_element_list(const g5r_SpecObject* object, const char* name,
                                  std::vector<std::unique_ptr<Kit_feat_list>>& out)
{
    const g5r_SpecAttribute* attribute = g5r_feat_find(object, name);
    if (attribute == nullptr) return 0;
    const int count = attribute->ValueCount();
    out.clear();
    for (int i = 0; i < count; ++i) {
        const g5r_SpecObject* linked = g5r_feat_linked(g5r_spec_attribute_get_entry(attribute, i));
        std::int32_t key = linked != nullptr ? linked->geometryId : -1;
        int room = count;
        // An object without geometry of its own may lead to some through "Element"; that detour
        // changes room from count to 1.
        if (key == -1 && linked != nullptr) {
            const g5r_SpecObject* element =
                g5r_feat_linked(g5r_spec_attribute_get_entry(g5r_feat_find(linked, "Element"), 0));
            key = element != nullptr ? element->geometryId : -1;
            room = 1;
        }
        // Ends the read at the first entry without geometry; the lists of the entries before it
        // remain in out.
        if (key == -1) return 0;
        auto list = std::make_unique<Kit_feat_list>();
        g5r_feat_collect(key, *list, room);
        out.push_back(std::move(list));
    }
    return 1;
}

namespace {

// Entries 0 and 1 of the point's "DataBloc"; (0, 0) when missing.
void Point2d(const g5r_SpecObject* point, double out[2])
{
    const g5r_SpecAttribute* block = g5r_feat_find(point, "DataBloc");
    out[0] = EntryOr(block, 0, 0);
    out[1] = EntryOr(block, 1, 0);
}

}  // namespace

int g5r_feature_read_center_line(const g5r_SpecObject* object, g5r_ProfilePlacement& placement)
{
    const g5r_SpecObject* axisObject =
        g5r_feat_linked(g5r_spec_attribute_get_entry(g5r_feat_find(object, "AbsoluteAxis"), 0));
    if (axisObject != nullptr) {
        Kit_feat_axis_system axis;
        // Seeded with the present placement, so that whatever the axis read below leaves alone is
        // copied back unchanged; its result can therefore be ignored.
        for (int i = 0; i < 3; ++i) {
            axis.origin[i] = placement.origin[i];
            axis.firstAxis[i] = placement.u[i];
            axis.secondAxis[i] = placement.v[i];
        }
        g5r_feature_read_axis_system(axisObject, &axis);
        for (int i = 0; i < 3; ++i) {
            placement.origin[i] = axis.origin[i];
            placement.u[i] = axis.firstAxis[i];
            placement.v[i] = axis.secondAxis[i];
        }
    }
    const g5r_SpecObject* line = g5r_feat_linked(
        g5r_spec_attribute_get_entry(g5r_feat_find(object, "CurrentCenterLine"), 0));
    // The placement may already have been updated here, so 0 means no centre line and not an
    // unchanged placement.
    if (line == nullptr) return 0;
    double start[2] = {0, 0};
    double end[2] = {0, 0};
    const g5r_SpecObject* startPoint =
        g5r_feat_linked(g5r_spec_attribute_get_entry(g5r_feat_find(line, "StartPoint"), 0));
    if (startPoint != nullptr) {
        Point2d(startPoint, start);
        Point2d(g5r_feat_linked(g5r_spec_attribute_get_entry(g5r_feat_find(line, "EndPoint"), 0)),
                end);
    } else if (const g5r_SpecAttribute* block = g5r_feat_find(line, "DataBloc")) {
        // Without a start point, the ends come from a block of exactly seven reals: start from
        // entries 1 and 4, end from 2 and 5. Other blocks leave both ends at (0, 0), which gives a
        // zero direction.
        bool reals = block->ValueCount() == 7;
        for (int i = 0; reals && i < 7; ++i) reals = block->values[i].kind == g5r_kValueReal;
        if (reals) {
            start[0] = block->values[1].real;
            start[1] = block->values[4].real;
            end[0] = block->values[2].real;
            end[1] = block->values[5].real;
        }
    }
    // The first three numbers of line are the vector from start to end, the last three the start
    // point, both in space. With origin (10, 0, 0), u (1, 0, 0), v (0, 1, 0), start (1, 2) and end
    // (1, 5), they are (0, 3, 0) and (11, 2, 0). This has to follow the axis update above, whose
    // origin, u and v it uses.
    for (int i = 0; i < 3; ++i) {
        placement.line[i] =
            (end[0] - start[0]) * placement.u[i] + (end[1] - start[1]) * placement.v[i];
        placement.line[3 + i] =
            placement.origin[i] + start[0] * placement.u[i] + start[1] * placement.v[i];
    }
    return 1;
}
