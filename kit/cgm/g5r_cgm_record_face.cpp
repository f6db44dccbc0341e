#include "kit/cgm/g5r_cgm_record_face.h"

#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_face_loop.h"
#include "kit/cgm/g5r_cgm_geom_pcurves.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_coedge.h"
#include "kit/cgm/g5r_cgm_record_curves.h"
#include "kit/cgm/g5r_cgm_record_edges.h"
#include "kit/cgm/g5r_cgm_record_face_trim.h"
#include "kit/cgm/g5r_cgm_record_params.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/records/st_composite.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_surface_domain.h"

using Pcatiav5r::Binary::g5r_format;

namespace {

bool IsPCurve(std::int32_t type)
{
    return (type >= 150 && type <= 154) || type == 160 || type == 170;
}

// One coedge of a loop: its p-curve and the edge after it (-1 when none).
struct Coedge {
    std::int32_t pcurve = -1;
    std::int32_t edge = -1;
    int item = -1;  // index in the face's coedge items
};

std::vector<Coedge> LoopCoedges(g5r_CgmReader& reader, std::int32_t loop,
                                std::vector<g5r_CgmCoedgeItem>& items, std::int32_t& counter)
{
    std::vector<Coedge> coedges;
    const std::vector<std::int32_t> children = reader.FindObject(loop)->children;
    for (const std::int32_t child : children) {
        const std::int32_t type = reader.GetObjectType(child);
        // A fin's p-curve takes part when its equation is known.
        if (IsPCurve(type) ||
            (type == 155 && g5r_cgm_equation_state(reader, child) == g5r_CgmEquationState::known)) {
            coedges.push_back({child, -1, -1});
        } else if (type == 511 && !coedges.empty() && coedges.back().edge < 0) {
            Coedge& last = coedges.back();
            last.edge = child;
            last.item = static_cast<int>(items.size());
            g5r_cgm_add_coedge_item(reader, loop, static_cast<std::int32_t>(coedges.size() - 1),
                                    child, counter, last.pcurve, items);
            if (static_cast<int>(items.size()) == last.item) last.item = -1;
        }
    }
    return coedges;
}

St_composite_curve_segment** Segments(St_composite_curve_162* boundary)
{
    return boundary->form == kStBoundaryOuter && boundary->boundary ? boundary->boundary->segments
                                                                    : boundary->segments;
}

// The coedge's p-curve bounded to its range; null when it does not read.
St_curve_entity* ReadPCurve(g5r_CgmReader& reader, const Coedge& coedge,
                            const std::vector<g5r_CgmCoedgeItem>& items)
{
    St_curve_entity* curve = st_new_curve_entity();
    double range[2] = {0, 0};
    std::int32_t trailer[2] = {0, 0};
    if (g5r_cgm_read_curve(reader, coedge.pcurve, curve, range, trailer) != 0) {
        st_free_curve_entity(curve);
        return nullptr;
    }
    if (coedge.item >= 0) {
        const g5r_CgmCoedgeItem& item = items[static_cast<std::size_t>(coedge.item)];
        double start = item.start, end = item.end;
        g5r_cgm_build_bounded_curve(curve, start, item.startSpan, true, end, item.endSpan, true,
                                    true);
        g5r_cgm_set_curve_parameter_scale(curve, 1.0);
    }
    return curve;
}

}  // namespace

int g5r_cgm_read_face(g5r_CgmReader& reader, std::int32_t key, std::int32_t index,
                      std::int32_t shell, St_curve_bounded_surface* face)
{
    const g5r_CgmObject* object = reader.LoadObject(key);
    if (!face || !object || object->type != 512 || object->children.empty()) return 1;
    const std::vector<std::int32_t> children = object->children;
    face->header.source_id = key;
    if (shell != 0 && index >= 0)
        face->header.sense = g5r_cgm_read_face_sense(reader, shell, index);
    const auto loops = static_cast<std::int32_t>(children.size() - 1);
    face->count = loops;
    face->boundaries = loops > 0 ? st_new_ptr_array<St_composite_curve_162>(loops) : nullptr;
    std::vector<g5r_CgmCoedgeItem> items;
    std::int32_t counter = 0;
    double box[4] = {1e50, -1e50, 1e50, -1e50};
    // The edges' polylines while the surface is a bent one, for this read.
    const std::int32_t surfaceKey = children.front();
    const auto bentLoops =
        reader.GetObjectType(surfaceKey) == 245 ? g5r_cgm_new_object_list() : nullptr;
    for (std::int32_t w = 0; w < loops; ++w) {
        St_composite_curve_162* boundary = st_new_composite_curve_162();
        face->boundaries[w] = boundary;
        const std::int32_t loop = children[static_cast<std::size_t>(w) + 1];
        if (reader.GetObjectType(loop) != 521) continue;
        g5r_CgmLoopSenses senses;
        g5r_cgm_read_loop_senses(reader, loop, senses);
        boundary->header.sense = senses.orientation == 1 ? 1 : 0;
        const std::vector<Coedge> coedges = LoopCoedges(reader, loop, items, counter);
        const auto count = static_cast<std::int32_t>(coedges.size());
        if (count == 0) continue;
        if (w == 0) {
            boundary->form = kStBoundaryOuter;
            boundary->boundary = st_new_composite_curve_163();
            if (!st_build_pcurve_boundary(count, boundary->boundary)) continue;
        } else if (!st_build_restricted_surface_boundary(count, boundary)) {
            continue;
        }
        St_composite_curve_segment** segments = Segments(boundary);
        for (std::int32_t d = 0; d < count; ++d) {
            const Coedge& coedge = coedges[static_cast<std::size_t>(d)];
            St_curve_entity* pcurve = ReadPCurve(reader, coedge, items);
            if (pcurve) {
                st_curve_bounding_box(pcurve, box);
                if (g5r_cgm_coedge_against_pcurve(senses, d)) st_curve_entity_reverse(pcurve);
            }
            St_curve_entity* curve3d = nullptr;
            if (coedge.edge >= 0) {
                curve3d = st_new_curve_entity();
                if (g5r_cgm_read_edge(reader, coedge.edge, curve3d) != 0) {
                    st_free_curve_entity(curve3d);
                    curve3d = nullptr;
                }
                g5r_cgm_build_face_loop(reader, coedge.edge, surfaceKey, coedge.item, items,
                                        bentLoops.get());
            }
            g5r_cgm_set_boundary_segment(segments[d], pcurve, curve3d, 1);
        }
    }
    face->basis_surface = st_new_surface_entity();
    std::int32_t type = -1;
    std::int32_t bases[2] = {0, 0};
    if (g5r_cgm_read_surface(reader, surfaceKey, face->basis_surface, box, type, bases, 0) != 0)
        return 1;
    // A face whose loops do not fit its surface is kept as read: reported.
    std::string problem;
    if (g5r_cgm_trim_record_face(face, box, type, problem) != 0)
        reader.Problem(g5r_format("face %d: ", key) + problem);
    return 0;
}
