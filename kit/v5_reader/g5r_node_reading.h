// The data behind the V5 reader's nodes, made when a caller asks a node for
// it: bodies converted from the part's CGM objects and axis systems made
// from bodies of three planar faces.
#pragma once

#include <cstdint>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

class Kit_AxisSystem;
class Kit_Body;

// Converts the CGM body of the key: -1000 when no CGM reader is current or
// the key is not a body; else the conversion's status. What the conversion
// passed over goes to the reading context's diagnostics.
Kit_ErrorStatus g5r_read_node_body(std::int32_t key, Kit_SmartPtr<Kit_Body>& body);

// An axis system from a body whose shells hold three faces each; -33 for a
// shell of another face count (out keeps what was built).
Kit_ErrorStatus g5r_axis_system_from_body(const Kit_Body& body,
                                          Kit_SmartPtr<Kit_AxisSystem>& axisSystem);
