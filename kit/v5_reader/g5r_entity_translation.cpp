#include "kit/v5_reader/g5r_entity_translation.h"

#include <exception>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_curves.h"
#include "kit/cgm/g5r_cgm_record_points.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/records/st_kind_table.h"

namespace {

constexpr double kUnbounded = 1e50;

bool IsSpaceCurve(std::int32_t type)
{
    return type == 100 || type == 101 || type == 102 || type == 120 || type == 130;
}

bool IsParameterCurve(std::int32_t type)
{
    return (type >= 150 && type <= 154) || type == 160 || type == 170;
}

bool IsSurface(std::int32_t type)
{
    return (type >= 200 && type <= 204) || (type >= 210 && type <= 212) ||
           (type >= 214 && type <= 216) || type == 231 || (type >= 241 && type <= 246) ||
           type == 251;
}

void* Curve(g5r_CgmReader& reader, std::int32_t key, std::int32_t type)
{
    St_curve_entity* curve = st_new_curve_entity();
    double range[2] = {0, 0};
    std::int32_t trailer[2] = {0, 0};
    int status = 1;
    try {
        status = IsSpaceCurve(type) ? g5r_cgm_read_space_curve(reader, key, curve, range)
                                    : g5r_cgm_read_curve(reader, key, curve, range, trailer);
    } catch (...) {
        st_free_entity(g5r_kRecordCurveEntity, curve);
        throw;
    }
    if (status == 0) return curve;
    st_free_entity(g5r_kRecordCurveEntity, curve);
    return nullptr;
}

void* Surface(g5r_CgmReader& reader, std::int32_t key)
{
    St_surface_entity* surface = st_new_surface_entity();
    double box[4] = {-kUnbounded, kUnbounded, -kUnbounded, kUnbounded};
    std::int32_t type = 0;
    std::int32_t knotBases[2] = {0, 0};
    int status = 1;
    try {
        status = g5r_cgm_read_surface(reader, key, surface, box, type, knotBases, 3);
    } catch (...) {
        st_free_entity(g5r_kRecordSurfaceEntity, surface);
        throw;
    }
    if (status == 0) return surface;
    st_free_entity(g5r_kRecordSurfaceEntity, surface);
    return nullptr;
}

// A point object (13): its position as a coordinates record.
void* Point(g5r_CgmReader& reader, std::int32_t key)
{
    St_coords* coords = st_new_coords();
    int status = 1;
    try {
        status = g5r_cgm_read_point_geometry(reader, key, coords);
    } catch (...) {
        st_free_entity(g5r_kRecordCoords, coords);
        throw;
    }
    if (status == 0) return coords;
    st_free_entity(g5r_kRecordCoords, coords);
    return nullptr;
}

}  // namespace

int g5r_translate_entity(std::int32_t key, std::int32_t& kind, void*& record)
{
    kind = 0;
    record = nullptr;
    g5r_CgmReader* reader = g5r_cgm_get_current_reader();
    if (reader == nullptr || reader->FindObject(key) == nullptr) return 1;
    const std::int32_t type = reader->GetObjectType(key);
    try {
        if (IsSpaceCurve(type) || IsParameterCurve(type)) {
            record = Curve(*reader, key, type);
            kind = record != nullptr ? g5r_kRecordCurveEntity : 0;
        } else if (type == 13) {
            record = Point(*reader, key);
            kind = record != nullptr ? g5r_kRecordCoords : 0;
        } else if (IsSurface(type)) {
            record = Surface(*reader, key);
            kind = record != nullptr ? g5r_kRecordSurfaceEntity : 0;
        }
    } catch (const std::exception& error) {
        // The record the decoder had begun is released above.
        kit_reading_diagnostics().Report(Kit_Severity::Warning, "CGM entity", 0, key, error.what());
        kind = 0;
        record = nullptr;
    }
    return 0;
}

void* g5r_translate_entity_again(std::int32_t key, std::int32_t& kind)
{
    // Every call translates: there is no first-load mark to clear.
    void* record = nullptr;
    if (g5r_translate_entity(key, kind, record) != 0) kind = 0;
    return record;
}
