/*
 * Turns the spec object of a dimension into a Kit_Dimension, using a freshly read record that
 * later steps reach through g5r_dim_current_record(). Depending on the source mode it decodes the
 * V4 element the spec refers to or looks up a builder for the type code. Both ways end in
 * g5r_dim_finish, which writes colours, precisions and frame options from that record. One record
 * is owned at a time, so starting another build invalidates references to the previous one.
 */
#include "kit/dim_builder/g5r_dim_entry.h"

#include <memory>

#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_leader.h"
#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/dim_builder/g5r_dim_presentation.h"
#include "kit/dim_builder/g5r_dim_type_builders.h"
#include "kit/drawings/g5r_dimension_records.h"
#include "kit/drawings/g5r_dimension_spec.h"
#include "kit/model/kit_read_options.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/text/g5r_text_state.h"
#include "kit/v4data/g5r_v4_element.h"

namespace {

// The source option that sends a dimension to its V4 element first.
constexpr int kFromV4Element = 2;

// The record of the dimension being built, owned here; the drawing state
// holds the pointer every reader goes through.
struct EntryState {
    std::unique_ptr<g5r_DimensionRecord> record;
};

EntryState& State()
{
    // A function-local static is created on first use, so the state does not depend on the order
    // of static initialisation between files.
    static EntryState state;
    return state;
}

// Takes the pointer by reference so that a missing info is created in its owner and not in a copy
// that would be lost.
Kit_SmartPtr<Kit_Info>& InfoOf(Kit_SmartPtr<Kit_Info>& info)
{
    if (!info) info = Kit_Info::create();
    return info;
}

// A fresh record read from the spec object, made current.
g5r_DimensionRecord& ReadRecord(const g5r_SpecObject* spec)
{
    g5r_DimensionRecord& record = g5r_dim_new_record();
    // A spec without its lines or value object still builds, on defaults.
    g5r_dim_read_spec(record, spec, g5r_drw_get_view_scale());
    return record;
}

}  // namespace

int g5r_dim_source_mode()
{
    const Kit_ReadOptions* options = *Kit_ReadOptions::Current();
    return options != nullptr ? options->dimensionSourceMode : kFromV4Element;
}

g5r_DimensionRecord& g5r_dim_new_record()
{
    g5r_dim_free_record();
    State().record = std::make_unique<g5r_DimensionRecord>();
    g5r_dim_current_record() = State().record.get();
    return *State().record;
}

void g5r_dim_free_record()
{
    std::unique_ptr<g5r_DimensionRecord>& owned = State().record;
    // Cleared before the reset, so that no reader is left with a pointer to a destroyed record. A
    // current pointer to some other record stays as it is.
    if (g5r_dim_current_record() == owned.get()) g5r_dim_current_record() = nullptr;
    owned.reset();
}

Kit_StatusValue g5r_drw_build_dimension(const g5r_SpecObject* spec,
                                        Kit_SmartPtr<Kit_Dimension>& dimension)
{
    dimension.Clear();
    if (g5r_dim_source_mode() != kFromV4Element) return g5r_dim_build_by_type(spec, dimension);

    // This reference lasts until the next g5r_dim_new_record. It must not be used after
    // g5r_dim_build_by_type, which replaces the record.
    const g5r_DimensionRecord& record = ReadRecord(spec);
    g5r_SpecAttribute* attribute = nullptr;
    // Both tests have to pass before entry 0 and its reference are followed below.
    if (g5r_spec_find_attribute(spec, "JeleV4Elt", attribute) != 1 ||
        !g5r_spec_attribute_get_value(attribute, 0, g5r_kValueReference))
        return -1;
    const std::int32_t key = g5r_spec_attribute_get_entry(attribute, 0)->reference->objectNumber;
    g5r_V4Element element;
    // Lengths unscaled: the presentation scales them itself.
    if (element.Read(key, true) != 0) return g5r_dim_build_by_type(spec, dimension);

    Kit_SmartPtr<Kit_Entity> built;
    const Kit_string font = record.mainValue.fontName;
    if (g5r_dim_build_presentation(element, built, font) != 0) return -1;
    // A plain pointer to the entity held by built, so the slot has to take its own reference
    // before built goes out of scope.
    Kit_Dimension* made = Kit_Dimension::CheckedCast(built.get());
    if (made == nullptr) return -1;
    dimension = Kit_SmartPtr<Kit_Dimension>(made);
    g5r_dim_finish(spec, dimension);
    return 0;
}

Kit_StatusValue g5r_dim_build_by_type(const g5r_SpecObject* spec,
                                      Kit_SmartPtr<Kit_Dimension>& dimension)
{
    dimension.Clear();
    // Has to come before the builder and the finishing step, since g5r_dim_finish would otherwise
    // take its values from the previous dimension's record.
    ReadRecord(spec);
    int type = 0;
    if (g5r_dim_read_cumulate(spec, type) != 1) return -1;
    const g5r_DimTypeBuilder builder = g5r_dim_builder_of_type(type);
    if (builder == nullptr) return -1;
    // A builder that reports 0 but leaves the slot empty counts as a failure too.
    if (builder(spec, dimension) != 0 || !dimension) return -1;
    g5r_dim_finish(spec, dimension);
    return 0;
}

void g5r_dim_finish(const g5r_SpecObject* spec, Kit_SmartPtr<Kit_Dimension>& dimension)
{
    if (!dimension) return;
    static const g5r_DimensionRecord kDefaults;
    const g5r_DimensionRecord* current = g5r_dim_current_record();
    // Without a current record the finishing step still runs, on default values.
    const g5r_DimensionRecord& record = current != nullptr ? *current : kDefaults;

    // A reference to the pointer inside the dimension, so the values set below end up in the
    // dimension itself.
    Kit_SmartPtr<Kit_Info>& info = InfoOf(dimension->GetRecord()->info);
    g5r_spec_read_status_attr(spec, info);

    const int lineColour = kit_color_table_get_id(record.lineStyle.color3);
    for (int i = 0; i < dimension->GetNumLeaders(); ++i) {
        const Kit_SmartPtr<Kit_Leader> leader = dimension->GetLeader(i);
        if (leader) InfoOf(leader->GetInfo())->SetColorId(lineColour);
    }
    const int extensionColour = kit_color_table_get_id(record.extLineColor);
    for (int i = 0; i < dimension->GetNumGeometryRecords(); ++i)
        if (St_polyline* polyline = dimension->GetGeometryRecord(i))
            polyline->header.color_id = extensionColour;

    // A main precision of 0 is still written, while a dual precision of 0 leaves its entry out.
    info->SetValue(Kit_string("Kit_Precision"), Kit_Val(record.mainValue.precision));
    if (record.dualValue.precision != 0.0)
        info->SetValue(Kit_string("Kit_DualPrecision"), Kit_Val(record.dualValue.precision));
    info->SetValue(Kit_string("KitDimensionFrameOptionsElement"),
                   Kit_Val(static_cast<int>(record.style.frameElement)));
    info->SetValue(Kit_string("KitDimensionFrameOptionsGroup"),
                   Kit_Val(static_cast<int>(record.style.frameGroup)));
}

// Several codes share a kind: 103 and 122 both give 2, and 106, 108, 110, 112 and 126 give 0. As 0
// is a valid kind, callers must test for -1 to find an unknown code such as 101.
int g5r_dim_kind_of_type(int typeCode)
{
    switch (typeCode) {
        case 100:
            return 9;
        case 102:
            return 10;
        case 103:
        case 122:
            return 2;
        case 107:
            return 6;
        case 111:
            return 4;
        case 106:
        case 108:
        case 110:
        case 112:
        case 126:
            return 0;
        case 104:
            return 1;
        case 105:
            return 5;
        case 109:
            return 3;
        case 114:
            return 8;
        case 200:
            return 7;
        default:
            return -1;
    }
}
