/*
 * Builds open sheet bodies of a single face for the import tests. The square and quarter-cylinder
 * builders describe their boundary as a list of coedges in loop order, and BuildTestFace turns
 * that list into a body, numbering it as it goes. Each coedge gets an edge of its own and no
 * vertices are set, so neighbouring edges meet only through the positions of their curves.
 */
#include "tests/plugin/import_v5/kit_faces.h"

#include <cmath>

#include "kit/base/kit_info.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_shell.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "tests/support/body_samples.h"

namespace {

void GiveId(Kit_Entity& entity, int id)
{
    entity.GetRecord()->info = Kit_Info::create();
    entity.GetRecord()->info->SetId(id);
}

}  // namespace

Kit_SmartPtr<Kit_Curve> UVLine(double u0, double v0, double u1, double v1)
{
    return Kit_Line::create(Kit_pnt(u0, v0, 0), Kit_pnt(u1, v1, 0));
}

// The face takes first_id and the edges follow in list order, so a square built from 100 has face
// 100 and edges 101 to 104. The shell, loop and coedges get no id.
TestFace BuildTestFace(const Kit_SmartPtr<Kit_Surface>& surface,
                       const std::vector<TestCoedge>& coedges, int first_id)
{
    TestFace out;
    out.body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Shell> shell = Kit_Shell::Create(out.body);
    out.face = Kit_Face::Create(out.body);
    GiveId(*out.face, first_id++);
    if (surface) out.face->SetSurface(surface);
    Kit_SmartPtr<Kit_Loop> loop = Kit_Loop::Create(out.body);
    for (const TestCoedge& spec : coedges) {
        Kit_SmartPtr<Kit_Edge> edge = Kit_Edge::Create(out.body);
        GiveId(*edge, first_id++);
        edge->SetCurve(spec.curve);
        Kit_SmartPtr<Kit_Coedge> coedge = Kit_Coedge::Create(out.body);
        coedge->SetOrientation(spec.orientation);
        coedge->SetEdge(edge);
        if (spec.pcurve) coedge->SetPCurve(spec.pcurve);
        loop->AddCoedge(coedge, 1);
    }
    out.face->AddOuterLoop(loop);
    shell->AddFace(out.face, 1, kitShellBoundedFaces);
    shell->SetClosed(0);
    out.body->AddOpenShell(shell);
    return out;
}

TestFace BuildSquareFace(double side, int first_id)
{
    const Kit_pnt c[4] = {Kit_pnt(0, 0, 0), Kit_pnt(side, 0, 0), Kit_pnt(side, side, 0),
                          Kit_pnt(0, side, 0)};
    std::vector<TestCoedge> coedges;
    for (int k = 0; k < 4; ++k) {
        const Kit_pnt& a = c[k];
        const Kit_pnt& b = c[(k + 1) % 4];
        // The corner's x and y serve directly as u and v, which needs a plane whose parameters are
        // x and y. At k = 3 the index wraps to corner 0 and closes the loop.
        coedges.push_back({Kit_Line::create(a, b), UVLine(a.x, a.y, b.x, b.y), 1});
    }
    return BuildTestFace(SamplePlane(0, side, 0, side), coedges, first_id);
}

TestFace BuildQuarterCylinderFace(int first_id)
{
    const double q = M_PI / 2;
    Kit_SmartPtr<Kit_CylindricalSurface> cylinder = Kit_CylindricalSurface::Create(
        Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), 10.0, Kit_vec(0, 1, 0));
    const double box[4] = {0, q, 0, 5};
    cylinder->SetTrimUVBox(box);
    Kit_SmartPtr<Kit_Ellipse> bottom =
        Kit_Ellipse::createCircle(Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), 10.0);
    bottom->SetTrimParameters(0, q);
    Kit_SmartPtr<Kit_Ellipse> top =
        Kit_Ellipse::createCircle(Kit_pnt(0, 0, 5), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), 10.0);
    top->SetTrimParameters(0, q);
    // The p-curves run head to tail round the rectangle. The top arc goes from angle 0 to q while
    // the loop returns from q to 0, hence its orientation 0.
    const std::vector<TestCoedge> coedges = {
        {bottom, UVLine(0, 0, q, 0), 1},
        {Kit_Line::create(Kit_pnt(0, 10, 0), Kit_pnt(0, 10, 5)), UVLine(q, 0, q, 5), 1},
        {top, UVLine(q, 5, 0, 5), 0},
        {Kit_Line::create(Kit_pnt(10, 0, 5), Kit_pnt(10, 0, 0)), UVLine(0, 5, 0, 0), 1},
    };
    return BuildTestFace(cylinder, coedges, first_id);
}
