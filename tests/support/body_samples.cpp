/*
 * Assembles small topological bodies by hand through the kit's factories. Each body builder
 * creates the body first, hands it to the Create call of the topological objects, and links them
 * with Set and Add calls before returning it. The box derives its edges from a table of corner
 * numbers and keeps them in a map, so that neighbouring faces meet in one edge object. The
 * container that receives the shell decides between sheet, solid and wire body.
 */
#include "tests/support/body_samples.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "kit/curves/kit_line.h"
#include "kit/curves/kit_point.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_vertex.h"
#include "kit/model/kit_volume.h"
#include "kit/surfaces/kit_plane_surface.h"

namespace {

// Corners by bits: x = bit 0, y = bit 1, z = bit 2. Faces counter-clockwise
// seen from outside; the top face comes last.
constexpr std::array<std::array<int, 4>, 6> kBoxFaces = {{
    {0, 2, 3, 1},  // bottom, z = 0
    {0, 1, 5, 4},  // y = 0
    {1, 3, 7, 5},  // x = 1
    {3, 2, 6, 7},  // y = 1
    {2, 0, 4, 6},  // x = 0
    {4, 5, 7, 6},  // top, z = 1
}};

}  // namespace

Kit_SmartPtr<Kit_Surface> SamplePlane(double umin, double umax, double vmin, double vmax)
{
    Kit_SmartPtr<Kit_PlaneSurface> plane = Kit_PlaneSurface::Create(
        Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), Kit_vec(0, 1, 0));
    // The box is ordered by parameter, both u bounds and then both v bounds, not as two corner
    // points.
    const double box[4] = {umin, umax, vmin, vmax};
    plane->SetTrimUVBox(box);
    return plane;
}

// An open box stops before the last table row, the top. The top's four edges still exist, because
// the side faces create them, but each then has one coedge instead of two.
Kit_SmartPtr<Kit_Body> BuildSampleBox(bool open, const SampleSurfaceMaker& surface)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    std::array<Kit_SmartPtr<Kit_Vertex>, 8> vertices;
    for (int i = 0; i < 8; ++i) {
        vertices[i] = Kit_Vertex::Create(body);
        // The bits of i are the coordinates: corner 6 is binary 110 and lies at (0, 1, 1).
        vertices[i]->SetPosition(Kit_pnt(i & 1, (i >> 1) & 1, (i >> 2) & 1));
    }
    std::map<std::pair<int, int>, Kit_SmartPtr<Kit_Edge>> edges;
    Kit_SmartPtr<Kit_Shell> shell = Kit_Shell::Create(body);
    const int faceCount = open ? 5 : 6;
    for (int f = 0; f < faceCount; ++f) {
        Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(body);
        if (surface) face->SetSurface(surface());
        Kit_SmartPtr<Kit_Loop> loop = Kit_Loop::Create(body);
        for (int k = 0; k < 4; ++k) {
            const int a = kBoxFaces[f][k], b = kBoxFaces[f][(k + 1) % 4];
            // Smaller corner first, so both directions of travel find the same entry: the bottom
            // face goes from 2 to 3, the y = 1 face from 3 to 2, and both look up (2, 3).
            const std::pair<int, int> key(std::min(a, b), std::max(a, b));
            // A new key yields a null pointer, and the reference makes the assignment below fill
            // the map's own entry for the second face to find.
            Kit_SmartPtr<Kit_Edge>& edge = edges[key];
            if (!edge) {
                edge = Kit_Edge::Create(body);
                edge->SetStartVertex(vertices[key.first]);
                edge->SetEndVertex(vertices[key.second]);
                edge->SetCurve(Kit_Line::create(vertices[key.first]->GetPosition(),
                                                vertices[key.second]->GetPosition()));
            }
            Kit_SmartPtr<Kit_Coedge> coedge = Kit_Coedge::Create(body);
            // Edges run from the lower to the higher corner number, so 1 means the loop follows
            // its edge. The two faces of an edge get opposite values.
            coedge->SetOrientation(a < b ? 1 : 0);
            coedge->SetEdge(edge);
            loop->AddCoedge(coedge, 1);
        }
        face->AddOuterLoop(loop);
        shell->AddFace(face, 1, kitShellBoundedFaces);
    }
    if (open) {
        shell->SetClosed(0);
        body->AddOpenShell(shell);
    } else {
        Kit_SmartPtr<Kit_Lump> lump = Kit_Lump::Create(body);
        Kit_SmartPtr<Kit_Volume> volume = Kit_Volume::Create(body);
        volume->AddOuterShell(shell);
        lump->AddVolume(volume);
        body->AddLump(lump);
        body->SetKind(kitBodyKindSolid);
    }
    return body;
}

// The Create calls follow the numbering given in the header, lump first and end vertex last; keep
// that sequence when editing.
Kit_SmartPtr<Kit_Body> BuildSampleChain()
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Lump> lump = Kit_Lump::Create(body);
    Kit_SmartPtr<Kit_Volume> volume = Kit_Volume::Create(body);
    Kit_SmartPtr<Kit_Shell> shell = Kit_Shell::Create(body);
    Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(body);
    Kit_SmartPtr<Kit_Loop> loop = Kit_Loop::Create(body);
    Kit_SmartPtr<Kit_Coedge> coedge = Kit_Coedge::Create(body);
    Kit_SmartPtr<Kit_Edge> edge = Kit_Edge::Create(body);
    edge->SetStartVertex(Kit_Vertex::Create(body));
    edge->SetEndVertex(Kit_Vertex::Create(body));
    coedge->SetEdge(edge);
    loop->AddCoedge(coedge, 1);
    face->AddOuterLoop(loop);
    shell->AddFace(face, 1, kitShellBoundedFaces);
    volume->AddOuterShell(shell);
    lump->AddVolume(volume);
    body->AddLump(lump);
    body->SetKind(kitBodyKindSolid);
    return body;
}

Kit_SmartPtr<Kit_Body> BuildSampleWireframe()
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Shell> shell = Kit_Shell::Create(body);
    body->AddWireShell(shell);
    Kit_tab<Kit_SmartPtr<Kit_Curve>> curves;
    for (int i = 0; i < 3; ++i) {
        curves.push_back(Kit_Line::create(Kit_pnt(i, 0, 0), Kit_pnt(i, 1, 0)));
    }
    shell->AddWireframeCurves(curves);
    Kit_tab<Kit_SmartPtr<Kit_Point>> points;
    points.push_back(Kit_Point::create(1, 2, 3));
    points.push_back(Kit_Point::create(4, 5, 6));
    shell->AddWireframePoints(points);
    return body;
}
