/*
 * Reads routable runs into a shared state and rebuilds each as a body of tubes and centre lines or
 * as a run feature made of records. Both builders use one walk, which goes from node to node and
 * hands interior nodes and the last node to callbacks; these use one corner routine that makes the
 * straight piece up to the corner and then the bend. The walk object carries the point reached so
 * far and, for a closed run, the point where the loop must close. A run has to be inventoried
 * before either build.
 */
#include "kit/assembly/g5r_piping_run.h"

#include <algorithm>
#include <string>

#include "kit/assembly/g5r_routable_reader.h"
#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/curves/kit_point.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_element_records.h"
#include "kit/model/kit_feat_records.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

void Report(std::int64_t key, const std::string& message)
{
    kit_reading_diagnostics().Report(Kit_Severity::Warning, "routable runs", 0, key, message);
}

bool SegmentLine(const g5r_PipingWalk& walk, const g5r_RoutableSegment* s, g5r_PipingLine& line)
{
    if (s == nullptr || s->m_firstNode == nullptr || s->m_secondNode == nullptr || !walk.positions)
        return false;
    return walk.positions(s->m_firstNode->m_key, line.start) == 0 &&
           walk.positions(s->m_secondNode->m_key, line.end) == 0;
}

// The corner at n shared by the three forms: the straight piece up to the
// corner (or the remembered first point of a closed run), then the bend
// when the radius asks for one and it can be made.
template <class Straight, class Arc>
void Corner(g5r_PipingWalk& walk, const g5r_RoutableSegment* s, const g5r_RoutableSegment* f,
            const g5r_RoutableNode* n, Straight straight, Arc arc)
{
    g5r_PipingLine in, out;
    g5r_PipingCorner corner;
    // On this return no piece is made and walk.current stays where it was, so the next straight
    // piece starts from there.
    if (n == nullptr || !SegmentLine(walk, s, in) || !SegmentLine(walk, f, out) ||
        g5r_piping_corner_lines(in, out, corner) != 0)
        return;
    const double radius = n->m_turnRadius;
    g5r_PipingBend bend;
    bool bent = false;
    if (radius > 0.0) {
        bent = g5r_piping_find_bend(in, out, corner.bisector, radius, bend) == 0;
        if (!bent)
            Report(n->m_key, "bend of radius " + std::to_string(radius) +
                                 " does not fit the corner of its segments; corner left sharp");
    }
    // With nodes (0,0), (100,0), (100,80) and radius 20 at the middle one, the bend centre is
    // (80,20): the straight piece goes from (0,0) to (80,0), the arc from there to (100,20), and
    // (100,20) becomes the start of the next piece.
    const Kit_pnt reached = bent ? bend.first : corner.corner;
    // In a closed run the start node is itself a corner whose bend is made last, so the first side
    // cannot be drawn yet; its far end is kept and the final piece runs up to it.
    if (walk.firstPiece) {
        walk.firstPoint = reached;
        walk.haveFirst = true;
    } else {
        straight(walk.current, reached);
    }
    if (bent) {
        arc(bend, radius);
        walk.current = bend.second;
    } else {
        walk.current = corner.corner;
    }
}

double TubeRadius(const g5r_RoutableSegment* s)
{
    // Zero stands for a missing section; the tube makers refuse it, so nothing is added.
    return s != nullptr && s->m_section != nullptr ? s->m_section->GetOutsideRadius() : 0.0;
}

// Steps of a walk: a sound run takes each segment once; the cap stops a
// damaged graph that would send the walk back and forth.
std::size_t StepCap(const g5r_Piping& run)
{
    return 2 * std::max(run.m_segments.size(), g5r_routable_state().segments.size()) + 4;
}

Kit_SmartPtr<Kit_Info> RunInfo(const g5r_Piping& run)
{
    Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
    info->SetColorId(kit_color_table_get_id(run.m_colour));
    if (!run.m_name.IsNull()) info->SetName(run.m_name);
    // The run identifier names the run's geometry in the import (its faces
    // take copies of this info), as it names the run feature.
    if (run.m_id >= 0) info->SetId(run.m_id);
    return info;
}

// The walk both builders share. `corner` makes the pieces at an interior
// node, `last` those at the last node; false when a node has no position.
template <class CornerFn, class LastFn>
bool Walk(g5r_Piping& run, g5r_PipingWalk& walk, CornerFn corner, LastFn last,
          std::vector<Kit_pnt>* nodePoints, g5r_RoutableSegment** firstSegment = nullptr)
{
    // The start node must not be null; both builders check this before the walk. Its position goes
    // straight into walk.current, so the first piece of an open run starts there.
    g5r_RoutableNode* start = run.m_startNode;
    if (!walk.positions || walk.positions(start->m_key, walk.current) != 0) {
        Report(start->m_key, "run node without a position; run not built");
        return false;
    }
    if (nodePoints) nodePoints->push_back(walk.current);
    run.ResetWalk(start);
    g5r_RoutableNode* n = nullptr;
    g5r_RoutableSegment* s = nullptr;
    g5r_RoutableSegment* f = nullptr;
    Kit_StatusValue status = run.Step(n, s, f);
    // Taken after the first step only, since s moves on with the walk; the feature builder reads
    // the section from it.
    if (firstSegment) *firstSegment = s;
    const std::size_t cap = StepCap(run);
    for (std::size_t steps = 1;; ++steps) {
        // A failed step ends the walk but counts as built: pieces made so far are kept, and the
        // callback for the last node is not called.
        if (!status.isValid() || n == nullptr || s == nullptr) return true;
        Kit_pnt position;
        if (walk.positions(n->m_key, position) != 0) {
            Report(n->m_key, "run node without a position; run not built");
            return false;
        }
        // An open run ends where no following segment exists, a closed one on returning to the
        // start node. The test precedes the corner call, so the closing node is left to the last
        // callback and is not handled twice.
        if (f == nullptr || n == start) break;
        if (steps > cap) {
            Report(n->m_key, "walk of the run does not end; run not built");
            return false;
        }
        if (nodePoints) nodePoints->push_back(position);
        corner(s, f, n);
        walk.firstPiece = false;
        status = run.Step(n, s, f);
    }
    Kit_pnt position;
    walk.positions(n->m_key, position);
    // The start node of a closed run already heads the list and is not repeated.
    if (nodePoints && n != start) nodePoints->push_back(position);
    last(s, f, n, position);
    return true;
}

int RecordSectionType(const g5r_RoutableSection& section)
{
    switch (section.GetSectionType()) {
        case g5r_kRoutableRound:
            return 1;
        case g5r_kRoutableRect:
            return 2;
        case g5r_kRoutableFlatOval:
            return 3;
        case g5r_kRoutableRadiusCorner:
            return 4;
        case g5r_kRoutableDoubleRidge:
            return 5;
        default:
            return 0;
    }
}

// Looks up a run read earlier and does not read it itself: null when there is no current reader,
// no run object, no registries yet, or no run held under the id. The state keeps ownership of the
// result.
g5r_Piping* InventoriedRun(std::int32_t specId, std::int32_t& runId)
{
    if (g5r_spec_current_reader() == nullptr) return nullptr;
    runId = g5r_piping_run_object(specId);
    g5r_RoutableState& state = g5r_routable_state();
    if (runId == -1 || !state.created) return nullptr;
    return state.runs[runId].get();
}

}  // namespace

bool g5r_piping_tube_condition(const g5r_Piping& run, const g5r_RoutableSegment* s,
                               const g5r_RoutableNode* n)
{
    // Decided node by node, so one run can mix tubes and centre lines: a round segment reaching a
    // node with turn radius 0 gives a centre line. For the last piece of an open run the end
    // node's radius counts in the same way.
    return s != nullptr && n != nullptr && s->m_section != nullptr &&
           s->m_section->GetSectionType() == g5r_kRoutableRound &&
           s->m_section->GetOutsideRadius() > 0.0 && run.m_displayMode == g5r_kPipingTube &&
           n->m_turnRadius > 0.0001;
}

void g5r_piping_tube_corner(g5r_PipingWalk& walk, const g5r_RoutableSegment* s,
                            const g5r_RoutableSegment* f, const g5r_RoutableNode* n, Kit_Body& body)
{
    const double tube = TubeRadius(s);
    Corner(
        walk, s, f, n,
        [&](const Kit_pnt& a, const Kit_pnt& b) { g5r_piping_add_straight_tube(a, b, tube, body); },
        [&](const g5r_PipingBend& bend, double radius) {
            g5r_piping_add_bent_tube(bend.centre, bend.first, bend.second, radius, tube, body);
        });
}

void g5r_piping_wire_corner(g5r_PipingWalk& walk, const g5r_RoutableSegment* s,
                            const g5r_RoutableSegment* f, const g5r_RoutableNode* n, Kit_Body& body)
{
    Corner(
        walk, s, f, n,
        [&](const Kit_pnt& a, const Kit_pnt& b) { g5r_piping_add_straight_wire(a, b, body); },
        [&](const g5r_PipingBend& bend, double radius) {
            g5r_piping_add_arc_wire(bend.centre, bend.first, bend.second, radius, body);
        });
}

void g5r_piping_record_corner(g5r_PipingWalk& walk, const g5r_RoutableSegment* s,
                              const g5r_RoutableSegment* f, const g5r_RoutableNode* n,
                              Kit_feat_run& data)
{
    Corner(
        walk, s, f, n,
        [&](const Kit_pnt& a, const Kit_pnt& b) {
            // A bend that begins where the previous piece ended leaves no straight length between
            // them, and no record is made for it.
            if ((b - a).Norm() > g5r_kPipingLengthTolerance)
                data.segments.push_back(g5r_piping_new_straight_record(a, b));
        },
        [&](const g5r_PipingBend& bend, double) {
            data.segments.push_back(
                g5r_piping_new_arc_record(bend.centre, bend.first, bend.second));
        });
}

void g5r_piping_build_body(g5r_Piping& run, Kit_SmartPtr<Kit_Body>& body,
                           const g5r_PipingPositions& positions)
{
    if (!body) {
        body = Kit_Body::Create();
        if (!body) return;
        // Set before any face is made, because each face copies the body's info. A body passed in
        // keeps its own.
        body->GetRecord()->info = RunInfo(run);
    }
    if (run.m_startNode == nullptr) return;
    g5r_PipingWalk walk;
    walk.run = &run;
    walk.positions = positions;
    walk.firstPiece = run.m_closed != 0;
    Kit_Body& target = *body;
    const bool built = Walk(
        run, walk,
        [&](g5r_RoutableSegment* s, g5r_RoutableSegment* f, g5r_RoutableNode* n) {
            if (g5r_piping_tube_condition(run, s, n))
                g5r_piping_tube_corner(walk, s, f, n, target);
            else
                g5r_piping_wire_corner(walk, s, f, n, target);
        },
        [&](g5r_RoutableSegment* s, g5r_RoutableSegment* f, g5r_RoutableNode* n,
            const Kit_pnt& position) {
            const bool tube = g5r_piping_tube_condition(run, s, n);
            // The last node of a closed run is the start node, so it is a corner too: its bend is
            // made first, which moves walk.current past it, and the piece after that closes the
            // loop at firstPoint. An open run just goes on to the node's position.
            if (run.m_closed != 0) {
                if (tube)
                    g5r_piping_tube_corner(walk, s, f, n, target);
                else
                    g5r_piping_wire_corner(walk, s, f, n, target);
            }
            const Kit_pnt end = run.m_closed != 0 && walk.haveFirst ? walk.firstPoint : position;
            if (tube)
                g5r_piping_add_straight_tube(walk.current, end, TubeRadius(s), target);
            else
                g5r_piping_add_straight_wire(walk.current, end, target);
        },
        nullptr);
    // Pieces already added are given up with the body; the caller's pointer is cleared even when
    // it held a body before the call.
    if (!built) body = nullptr;
}

void g5r_piping_build_feature(g5r_Piping& run, Kit_SmartPtr<Kit_feat>& feature,
                              const g5r_PipingPositions& positions)
{
    feature = Kit_feat::Create();
    if (!feature) return;
    feature->SetFeatureType(kitFeatRun);
    feature->name = run.m_name;
    feature->GetRecord()->info = RunInfo(run);
    auto data = std::make_unique<Kit_feat_run>();
    data->first = 2;
    data->third = run.m_closed;
    // Refers into data, so every write through it must come before data is moved into the feature.
    Kit_feat_run& record = *data;
    if (run.m_startNode == nullptr) {
        feature->SetData(std::move(data));
        return;
    }
    record.last = run.m_startNode->m_turnRadius;
    g5r_PipingWalk walk;
    walk.run = &run;
    walk.positions = positions;
    walk.firstPiece = run.m_closed != 0;
    std::vector<Kit_pnt> nodePoints;
    g5r_RoutableSegment* first = nullptr;
    const auto append = [&](const Kit_pnt& a, const Kit_pnt& b) {
        if ((b - a).Norm() > g5r_kPipingLengthTolerance)
            record.segments.push_back(g5r_piping_new_straight_record(a, b));
    };
    const bool built = Walk(
        run, walk,
        [&](g5r_RoutableSegment* s, g5r_RoutableSegment* f, g5r_RoutableNode* n) {
            g5r_piping_record_corner(walk, s, f, n, record);
        },
        [&](g5r_RoutableSegment* s, g5r_RoutableSegment* f, g5r_RoutableNode* n,
            const Kit_pnt& position) {
            if (run.m_closed != 0) {
                g5r_piping_record_corner(walk, s, f, n, record);
                if (walk.haveFirst) append(walk.current, walk.firstPoint);
            } else {
                append(walk.current, position);
            }
        },
        &nodePoints, &first);
    if (!built) {
        feature = nullptr;
        return;
    }
    if (first != nullptr) {
        const g5r_RoutableSection* section = first->m_section;
        const int type = section != nullptr ? RecordSectionType(*section) : 0;
        if (type == 0) {
            Report(first->m_key, "run segment without a section of a known kind; no run feature");
            feature = nullptr;
            return;
        }
        record.second = type;
        // Round sections store a diameter: an outside radius of 12.5 gives 25. The other kinds use
        // slots 0 and 1 for size and width, and slot 3 for a corner radius.
        if (type == 1) {
            record.values[2] = 2.0 * section->GetOutsideRadius();
        } else {
            const auto* rect = dynamic_cast<const g5r_RoutableRectBaseSection*>(section);
            record.values[0] = section->m_outsideSize;
            if (rect != nullptr) record.values[1] = rect->m_outsideWidth;
            if (const auto* corner = dynamic_cast<const g5r_RoutableRadiusCornerSection*>(section))
                record.values[3] = corner->m_radiusCorner;
        }
    }
    if (!record.segments.empty()) {
        // Both record kinds hold start and end in their first two slots, so this also works when
        // the run begins or ends with a bend.
        record.points[0] = record.segments.front()->points[0];
        record.points[1] = record.segments.back()->points[1];
    }
    // These are the node positions themselves, not the tangent points of the bends.
    if (nodePoints.size() >= 2) {
        record.firstEntities = std::make_unique<Kit_tab<Kit_SmartPtr<Kit_Entity>>>();
        for (const Kit_pnt& p : nodePoints)
            record.firstEntities->push_back(Kit_SmartPtr<Kit_Entity>(Kit_Point::create(p).get()));
    }
    feature->SetData(std::move(data));
}

int g5r_piping_inventory(std::int32_t specId)
{
    if (g5r_spec_current_reader() == nullptr) return -1;
    const std::int32_t runId = g5r_piping_run_object(specId);
    if (runId == -1) return -1;
    g5r_RoutableState& state = g5r_routable_state();
    // A run already held is not read again.
    if (state.created && state.runs[runId] != nullptr) return 0;
    g5r_routable_create_registries();
    state.created = true;
    if (!g5r_piping_open_geometry().isValid()) return -1;
    std::unique_ptr<g5r_Piping> run;
    const Kit_StatusValue status = g5r_piping_read_run(runId, run);
    if (run) state.runs[runId] = std::move(run);
    return status.isValid() ? 0 : -1;
}

Kit_StatusValue g5r_piping_build_run_a(std::int32_t specId, Kit_SmartPtr<Kit_Body>& body)
{
    std::int32_t runId = -1;
    g5r_Piping* run = InventoriedRun(specId, runId);
    // The run must have been inventoried first. A walk that fails leaves body null while the
    // status returned is still good, so callers need to check both.
    if (run == nullptr) return Kit_StatusValue(-1);
    g5r_piping_build_body(*run, body, g5r_routable_node_coordinates);
    return Kit_StatusValue();
}

Kit_StatusValue g5r_piping_build_run_b(std::int32_t specId, Kit_SmartPtr<Kit_feat>& feature)
{
    std::int32_t runId = -1;
    g5r_Piping* run = InventoriedRun(specId, runId);
    if (run == nullptr) return Kit_StatusValue(-1);
    g5r_piping_build_feature(*run, feature, g5r_routable_node_coordinates);
    // The feature is null when its build was refused, and the status is good even then.
    if (feature) feature->featureId = runId;
    return Kit_StatusValue();
}

Kit_StatusValue g5r_piping_release()
{
    // The state owns the runs, so no run pointer taken from it may be used after this.
    g5r_routable_state().reset();
    return Kit_StatusValue();
}
