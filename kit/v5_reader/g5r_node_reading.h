// The data behind the V5 reader's nodes, made when a caller asks a node for
// it: bodies converted from the part's CGM objects and axis systems made
// from bodies of three planar faces, meshes read from tessellated objects.
#pragma once

#include <cstdint>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

class Kit_AxisSystem;
class Kit_Body;
class Kit_mesh;

// Converts the CGM body of the key: -1000 when no CGM reader is current or
// the key is not a body; else the conversion's status. What the conversion
// passed over goes to the reading context's diagnostics.
Kit_ErrorStatus g5r_read_node_body(std::int32_t key, Kit_SmartPtr<Kit_Body>& body);

// Reads the tessellated object (400) of the key into a new mesh whose
// entity id is the key; 0 with nothing done while no session is started.
// In a stand-alone tessellated document the key is the record offset of a
// geometric node, whose mesh is built from the CGR data (-1003 for no such
// node, -1001 when it gives no mesh, reported).
// -1003 (mesh unchanged) for another object or without a current CGM
// reader. A mesh some of whose sets did not read keeps the others: the loss
// goes to the reading context's diagnostics and the status is -1001.
Kit_ErrorStatus g5r_read_node_mesh(std::int32_t key, Kit_SmartPtr<Kit_mesh>& mesh);

// An axis system from a body whose shells hold three faces each; -33 for a
// shell of another face count (out keeps what was built).
Kit_ErrorStatus g5r_axis_system_from_body(const Kit_Body& body,
                                          Kit_SmartPtr<Kit_AxisSystem>& axisSystem);
