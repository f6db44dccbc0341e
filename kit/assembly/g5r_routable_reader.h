// Fills the routable run model from the current spec reader: runs with
// their display settings, the segments, nodes, connectors and sections they
// link to, and the tables leading a node to the point that places it. An
// object is stored in its registry before its links are read, so mutual
// links of nodes and segments are read once; links are followed through a
// work list, never by recursion, so a long run cannot exhaust the stack.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/assembly/g5r_routable_model.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/curves/kit_point.h"

struct g5r_SpecObject;

// Creates the registries of the routing state that do not exist yet (the
// runs excepted); returns 0.
int g5r_routable_create_registries();

// Reads the runs named by the identifiers into `runs` (only runs shown as
// tube or centre line are kept). Invalid (-1) for an empty table, else valid.
Kit_StatusValue g5r_routable_read_runs(g5r_PipingRuns& runs,
                                       const std::vector<std::int32_t>& runIds);

// Readers of one object; each stores it in its registry (or returns the one
// stored already) and reads its links. A null object gives a null result.
Kit_StatusValue g5r_routable_read_segment(const g5r_SpecObject* object, g5r_RoutableSegment*& out);
Kit_StatusValue g5r_routable_read_node(const g5r_SpecObject* object, g5r_RoutableNode*& out);
Kit_StatusValue g5r_routable_read_connector(const g5r_SpecObject* object,
                                            g5r_RoutableConnector*& out);
// Invalid (-1) with a null section when the object is of no section type.
Kit_StatusValue g5r_routable_read_section(const g5r_SpecObject* object, g5r_RoutableSection*& out);

// Fills the run's ends: each node of its segments that lacks a segment
// (the start node first), with its connector and the product instance that
// owns the connector, in the current spec reader (the one holding the
// run). Called by the run reader once the start node is known.
void g5r_routable_resolve_run_ends(g5r_Piping& run);

// Reads one run. When the component already holds nodes (a run of it was
// read), valid and no run. Otherwise the run, or null when it is missing or
// not shown; the caller owns it.
Kit_StatusValue g5r_piping_read_run(std::int32_t runId, std::unique_ptr<g5r_Piping>& out);

// Opens the document's additional geometry stream (type 70) as the current
// geometry reader and runs its inventory; invalid on failure (with a trace
// line).
Kit_StatusValue g5r_piping_open_geometry();

// The run identifier of an arrangement run's spec object (the first entry
// of its identifier list), or -1.
std::int32_t g5r_piping_run_object(std::int32_t specId);

// The point placing a node (through its connector's geometry tag); null
// when not found.
Kit_SmartPtr<Kit_Point> g5r_routable_node_point(std::uint32_t nodeKey);
// Its coordinates: 0, or -1001 (out unchanged) when not found.
int g5r_routable_node_coordinates(std::uint32_t nodeKey, Kit_pnt& out);
