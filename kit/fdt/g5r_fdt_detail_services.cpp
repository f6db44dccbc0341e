/*
 * Holds the two builder callbacks that higher layers install, and the helpers shared by the
 * reading of drawing details: warnings, wire records, a walk budget and 2D placements. A builder
 * is fetched through its getter at the time of use, so registration has to come first; until then
 * the getter gives null. The budget lives in file-level counters, which is how nested scopes draw
 * on one count.
 */
#include "kit/fdt/g5r_fdt_detail_services.h"

#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/fdt/g5r_fdt_spec_access.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_trace.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_header.h"
#include "kit/records/st_kind_table.h"
#include "kit/spec/g5r_spec_object.h"

namespace {

g5r_DrwDetailBuilder g_detail = nullptr;
int g_walkDepth = 0;
int g_walksTaken = 0;
g5r_FdtDittoBuilder g_ditto = nullptr;

}  // namespace

void g5r_drw_register_detail_builder(g5r_DrwDetailBuilder builder) { g_detail = builder; }

g5r_DrwDetailBuilder g5r_drw_detail_builder() { return g_detail; }

void g5r_fdt_register_ditto_builder(g5r_FdtDittoBuilder builder) { g_ditto = builder; }

g5r_FdtDittoBuilder g5r_fdt_ditto_builder() { return g_ditto; }

void g5r_drw_detail_warning(const g5r_SpecObject* detail, const std::string& what)
{
    Kit_string name;
    g5r_FdtEngine::read_alias_attributes(detail, name);
    const std::string line = "Warning detail " + name.Utf8() + ": " + what + "\n";
    kit_trace_print(line.c_str());
    kit_reading_diagnostics().Report(Kit_Severity::Warning, "drawing detail", 0,
                                     detail != nullptr ? detail->objectId : -1, what);
}

// The wire is consumed whatever the outcome, freed here or handed to the returned record, so the
// caller must not free it again.
St_kind_select* g5r_drw_wire_select(std::int32_t kind, void* wire)
{
    auto* select = static_cast<St_kind_select*>(st_new_entity(264));
    if (select == nullptr) {
        st_free_entity(kind, wire);
        return nullptr;
    }
    select->kind = kind;
    if (kind == 30) {
        const auto* coords = static_cast<const St_coords*>(wire);
        auto* point = static_cast<St_direction*>(st_new_entity(37));
        if (point != nullptr) {
            point->x = coords->x;
            point->y = coords->y;
            point->z = coords->z;
        }
        // Null when no point record could be made; the select record is returned all the same.
        select->item = point;
        st_free_entity(kind, wire);
    } else if (kind == 120 || kind == 130) {
        select->item = wire;
    } else {
        st_free_entity(kind, wire);
    }
    return select;
}

g5r_DetailWalkScope::g5r_DetailWalkScope() { ++g_walkDepth; }

g5r_DetailWalkScope::~g5r_DetailWalkScope()
{
    // With one scope inside another, the inner end takes the depth from 2 to 1 and the count
    // stays; the outer end takes it to 0 and clears the count.
    if (--g_walkDepth == 0) g_walksTaken = 0;
}

bool g5r_DetailWalkScope::Take()
{
    if (g_walksTaken >= g5r_kMaxDetailWalks) return false;
    ++g_walksTaken;
    return true;
}

bool g5r_drw_read_2d_position(const g5r_SpecObject* object, Kit_transfo& placement,
                              double& scale)
{
    g5r_SpecAttribute* position = nullptr;
    if (object == nullptr || g5r_spec_find_attribute(object, "2DPosition", position) != 1)
        return false;
    double p[6] = {};
    for (int i = 0; i < 6; ++i) {
        const g5r_SpecValue* value = g5r_fdt_entry(position, i, g5r_kValueReal);
        if (value == nullptr) return false;
        p[i] = value->real;
    }
    Kit_vec x(p[0], p[1], 0.0);
    Kit_vec y(p[2], p[3], 0.0);
    // Measured before X is normalized, as the length would be 1 afterwards. The values (2, 0, 0,
    // 2, 30, 40) give scale 2, axes (1, 0) and (0, 1) and origin (30, 40); the length of Y is not
    // used.
    scale = x.Norm();
    x.Normalize();
    y.Normalize();
    placement = Kit_transfo(x, y, Kit_vec(0.0, 0.0, 1.0), Kit_pnt(p[4], p[5], 0.0), 1.0);
    return true;
}
