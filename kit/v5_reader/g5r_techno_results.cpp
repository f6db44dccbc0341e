#include "kit/v5_reader/g5r_techno_results.h"

#include <memory>

#include "kit/catalog/g5r_spec_type_tests.h"
#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_records.h"
#include "kit/spec/g5r_cst_infos.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/v5_reader/g5r_feature_read_support.h"

namespace {

// Value 0 of the attribute when it is a real.
bool Real(const g5r_SpecObject* object, const char* name, double& out)
{
    const g5r_SpecValue* value = g5r_spec_attribute_get_entry(g5r_feat_find(object, name), 0);
    if (value == nullptr || value->kind != g5r_kValueReal) return false;
    out = value->real;
    return true;
}

// Value 0 of the attribute when it is an integer.
bool Integer(const g5r_SpecObject* object, const char* name, std::int32_t& out)
{
    const g5r_SpecValue* value = g5r_spec_attribute_get_entry(g5r_feat_find(object, name), 0);
    if (value == nullptr || value->kind != g5r_kValueInteger) return false;
    out = value->integer;
    return true;
}

// Three reals, all or none.
bool Triple(const g5r_SpecObject* object, const char* a, const char* b, const char* c,
            double out[3])
{
    double v[3];
    if (!Real(object, a, v[0]) || !Real(object, b, v[1]) || !Real(object, c, v[2])) return false;
    for (int i = 0; i < 3; ++i) out[i] = v[i];
    return true;
}

// The result's faces: one group of one run holding every integer value at
// its index (0 for a value of another kind).
void Faces(const g5r_SpecObject* object, Kit_feat_list& list)
{
    list.FreeItems();
    const g5r_SpecAttribute* faces = g5r_feat_find(object, "TechnoResultFaces");
    if (faces == nullptr || faces->values.empty()) return;
    Kit_feat_list::Pair run(faces->values.size(), 0);
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (faces->values[i].kind == g5r_kValueInteger) run[i] = faces->values[i].integer;
    }
    list.AddItem(Kit_feat_list::Item{std::move(run)});
}

}  // namespace

void g5r_techno_result_read_hole(const g5r_SpecObject* object, Kit_feat_hole& hole)
{
    Real(object, "Diameter", hole.diameter);
    Real(object, "Angle", hole.counterAngle);
    Real(object, "BottomLimitLength", hole.length);
    Integer(object, "AnchorType", hole.anchorType);
    double origin[3];
    if (Triple(object, "TechnoResultOx", "TechnoResultOy", "TechnoResultOz", origin)) {
        for (int i = 0; i < 3; ++i)
            hole.direction->origin[i] = hole.axisSystem->origin[i] = origin[i];
    }
    Triple(object, "TechnoResultX1", "TechnoResultX2", "TechnoResultX3",
           hole.axisSystem->firstAxis);
    double axis[3] = {0, 0, 0};
    Triple(object, "TechnoResultZ1", "TechnoResultZ2", "TechnoResultZ3", axis);
    for (int i = 0; i < 3; ++i) hole.direction->direction[i] = axis[i];
    if (Integer(object, "BottomLimitType", hole.bottomType)) {
        Real(object, "BottomLimitLength", hole.startLimit->value);
        if (hole.bottomType == 1) Real(object, "BottomLimitAngle", hole.bottomAngle);
    }
    Real(object, "CounterDepth", hole.counterDepth);
    Real(object, "CounterDiameter", hole.counterDiameter);
    std::int32_t threaded = 0;
    if (Integer(object, "IsThreaded", threaded) && threaded == 1) hole.threadType = 1;
    std::int32_t type = 0;
    if (!Integer(object, "HoleType", type) || type < 0 || type > 4) return;
    hole.holeType = type;
    if (type == 3) hole.ComputeCountersinkDiameter();
    hole.ComputePosition();
}

void g5r_techno_result_read_thread(const g5r_SpecObject* object, Kit_feat_thread_feature& record)
{
    Kit_feat_thread& thread = *record.thread;
    Real(object, "Depth", thread.depth);
    Real(object, "Diameter", thread.diameter);
    Real(object, "Pitch", thread.pitch);
    std::int32_t sense = 0;
    if (Integer(object, "SensThread", sense)) thread.reversedSense = sense == 0 ? 1 : 0;
    Real(object, "SupportDiameter", record.supportDiameter);
    const g5r_SpecValue* text =
        g5r_spec_attribute_get_entry(g5r_feat_find(object, "ThreadDescription"), 0);
    if (text != nullptr && text->kind == g5r_kValueString && text->string)
        kit_feat_text_set(thread.description, text->string->wide);
}

int g5r_techno_result_fill_feature(const g5r_SpecObject* object, Kit_feat& feature)
{
    if (g5r_is_CATTRHole(object)) {
        feature.SetFeatureType(kitFeatHole);
        auto hole = std::make_unique<Kit_feat_hole>();
        g5r_techno_result_read_hole(object, *hole);
        feature.SetData(std::move(hole));
    } else if (g5r_is_CATTRThread(object)) {
        feature.SetFeatureType(kitFeatThread);
        auto thread = std::make_unique<Kit_feat_thread_feature>();
        g5r_techno_result_read_thread(object, *thread);
        feature.SetData(std::move(thread));
    } else {
        return -1;
    }
    Faces(object, feature.OutputResults());
    return 0;
}

void g5r_techno_result_build_feature(Kit_SmartPtr<Kit_feat>& feature, const g5r_SpecObject* object,
                                     int& status)
{
    feature = Kit_feat::Create();
    feature->name = Kit_string(g5r_spec_get_alias_wide(object).c_str());
    if (object != nullptr) feature->featureId = object->objectId;
    status = g5r_techno_result_fill_feature(object, *feature);
}
