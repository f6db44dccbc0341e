// Meshes of a V5 document into the host database: the triangles through a
// temporary STL file as one host mesh, and the polylines and point sets that
// a tessellated document carries beside them as host curves and points, all
// on the mesh's level and in its colour.
#pragma once

#include <string>

#include "kit/base/kit_smartptr.h"

class Kit_Node;
class Kit_mesh;

// The mesh of a mesh node, placed by the part's placement. What does not
// come in is logged and counted.
void cat5_ImportMesh(const Kit_SmartPtr<Kit_Node>& node);
// The same for a mesh already read (it is placed in place).
void cat5_ImportNodeMesh(const Kit_Node& node, Kit_mesh& mesh);

// A new empty file of this process's own in the temporary folder, named
// "zendrix_tmp_stl_<unique>.stl", for one mesh; empty (errno set) when none
// can be made.
std::string cat5_MakeTempStlFile();
