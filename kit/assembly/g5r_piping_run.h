// A routable run as geometry: walked from its start node, every node with a
// turn radius rounded by a bend, it becomes a body (tube faces when shown
// as tube with a round section, centre-line curves otherwise) or a run
// feature (type 61) listing its straight and arc pieces with the section's
// dimensions. Also the entries the V5 reader calls for a component that
// stands for a run: the inventory, the two builders and the release.
#pragma once

#include <cstdint>
#include <functional>

#include "kit/assembly/g5r_piping_geometry.h"
#include "kit/assembly/g5r_routable_model.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

class Kit_Body;
class Kit_feat;
struct Kit_feat_run;

// Where a node lies: 0 with the position, nonzero when unknown. The reader
// frame passes g5r_routable_node_coordinates; tests pass their own.
using g5r_PipingPositions = std::function<int(std::uint32_t nodeKey, Kit_pnt& out)>;

// The state of one geometry walk: the current end point of the pieces made
// so far, the first-piece flag of a closed run and the point remembered on
// its first piece (where the closing piece ends).
struct g5r_PipingWalk {
    const g5r_Piping* run = nullptr;
    g5r_PipingPositions positions;
    Kit_pnt current;
    bool firstPiece = false;
    bool haveFirst = false;
    Kit_pnt firstPoint;
};

// The tube condition at node n reached over segment s: a round section of
// positive radius, the run shown as tube, and a turn radius above 0.0001.
bool g5r_piping_tube_condition(const g5r_Piping& run, const g5r_RoutableSegment* s,
                               const g5r_RoutableNode* n);

// The pieces at node n between the incoming segment s and the outgoing
// segment f. A corner whose lines share no point adds nothing. A bend that
// cannot be made (a degenerate corner, a radius beyond what the segments
// allow) is reported and the corner is left sharp.
void g5r_piping_tube_corner(g5r_PipingWalk& walk, const g5r_RoutableSegment* s,
                            const g5r_RoutableSegment* f, const g5r_RoutableNode* n,
                            Kit_Body& body);
void g5r_piping_wire_corner(g5r_PipingWalk& walk, const g5r_RoutableSegment* s,
                            const g5r_RoutableSegment* f, const g5r_RoutableNode* n,
                            Kit_Body& body);
void g5r_piping_record_corner(g5r_PipingWalk& walk, const g5r_RoutableSegment* s,
                              const g5r_RoutableSegment* f, const g5r_RoutableNode* n,
                              Kit_feat_run& data);

// The run's tube and centre-line body, made when the pointer is empty
// (colour and name of the run on it). Null (with a report) when a node on
// the walk has no position. Walks the run state; the walk is bounded by the
// number of modelled segments.
void g5r_piping_build_body(g5r_Piping& run, Kit_SmartPtr<Kit_Body>& body,
                           const g5r_PipingPositions& positions);

// The run feature (type 61). Its run data: first = 2, points = start and
// end of the pieces, segments = the records in walk order, second = section
// type (1 round, 2 rectangular, 3 flat oval, 4 radius corner, 5 double
// ridge), values = {outside height, outside width, diameter, corner
// radius}, third = closed flag, last = the start node's turn radius,
// firstEntities = the node positions as points (when at least two). Null
// for a missing node position or a section of no known type.
void g5r_piping_build_feature(g5r_Piping& run, Kit_SmartPtr<Kit_feat>& feature,
                              const g5r_PipingPositions& positions);

// Reads the run of an arrangement run spec object into the routing state
// (created on the first call of a component). 0 when the run is there; -1
// without a spec reader, for an object that is no run, or when the
// geometry stream does not open.
int g5r_piping_inventory(std::int32_t specId);
// The run's body and feature: invalid (-1, pointer unchanged) without a
// spec reader or when the run was not inventoried; the feature takes the
// run identifier as its id.
Kit_StatusValue g5r_piping_build_run_a(std::int32_t specId, Kit_SmartPtr<Kit_Body>& body);
Kit_StatusValue g5r_piping_build_run_b(std::int32_t specId, Kit_SmartPtr<Kit_feat>& feature);
// Drops all routing data of the component; always valid.
Kit_StatusValue g5r_piping_release();
