/*
 * Turns plain descriptions of solids into kit bodies. A SolidSpec holds vertices, edges and faces
 * that refer to each other by index; BoxSpec, CylinderSpec and ConeSpec fill one in, and Turned
 * and WithPCurves return altered copies. BuildSolidBody then has BuildShell create the topology
 * for the outer shell and for each void, with one id counter running through them. Faces that name
 * the same edge index share one kit edge, which is what joins them into a shell.
 */
#include "tests/plugin/import_v5/kit_solids.h"

#include <array>
#include <cmath>
#include <map>

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_info.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_vertex.h"
#include "kit/model/kit_volume.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "kit/surfaces/kit_plane_surface.h"

namespace {

void GiveId(Kit_Entity& entity, int id)
{
    entity.GetRecord()->info = Kit_Info::create();
    entity.GetRecord()->info->SetId(id);
}

// The points must differ, since a zero difference has no direction to normalize.
Kit_vec Between(const Kit_pnt& a, const Kit_pnt& b)
{
    Kit_vec d(b.x - a.x, b.y - a.y, b.z - a.z);
    d.Normalize();
    return d;
}

Kit_vec Cross(const Kit_vec& a, const Kit_vec& b)
{
    return Kit_vec(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The v direction flips along with the normal, so u cross v still gives the normal: for -1, (1, 0,
// 0) x (0, -1, 0) = (0, 0, -1).
Kit_SmartPtr<Kit_Surface> Disc(double z, double normal)
{
    return Kit_PlaneSurface::Create(Kit_pnt(0, 0, z), Kit_vec(0, 0, normal), Kit_vec(1, 0, 0),
                                    Kit_vec(0, normal, 0));
}

}  // namespace

namespace {

// One shell of the body: its id first, then its faces' and edges'.
Kit_SmartPtr<Kit_Shell> BuildShell(const Kit_SmartPtr<Kit_Body>& body, const SolidSpec& spec,
                                   bool closed, int& id)
{
    std::vector<Kit_SmartPtr<Kit_Vertex>> vertices;
    for (const Kit_pnt& p : spec.vertices) {
        vertices.push_back(Kit_Vertex::Create(body));
        vertices.back()->SetPosition(p);
    }
    Kit_SmartPtr<Kit_Shell> shell = Kit_Shell::Create(body);
    GiveId(*shell, id++);
    std::vector<Kit_SmartPtr<Kit_Face>> faces;
    // Faces are created here only to take their ids ahead of the edges; their surfaces and loops
    // are filled in further down, once the edges exist. A box numbered from 500 has shell 500,
    // faces 501 to 506 and edges 507 to 518.
    for (size_t f = 0; f < spec.faces.size(); ++f) {
        faces.push_back(Kit_Face::Create(body));
        GiveId(*faces.back(), id++);
    }
    // One kit edge is made per entry, in order, so the indices in the loops select from this list
    // directly. A circle closed on itself has the same start and end vertex.
    std::vector<Kit_SmartPtr<Kit_Edge>> edges;
    for (const SolidSpec::Edge& e : spec.edges) {
        edges.push_back(Kit_Edge::Create(body));
        GiveId(*edges.back(), id++);
        edges.back()->SetStartVertex(vertices[static_cast<size_t>(e.start)]);
        edges.back()->SetEndVertex(vertices[static_cast<size_t>(e.end)]);
        edges.back()->SetCurve(e.curve);
    }
    for (size_t f = 0; f < spec.faces.size(); ++f) {
        const SolidSpec::Face& face = spec.faces[f];
        faces[f]->SetSurface(face.surface);
        for (size_t l = 0; l < face.loops.size(); ++l) {
            Kit_SmartPtr<Kit_Loop> loop = Kit_Loop::Create(body);
            for (const auto& [e, orientation] : face.loops[l]) {
                Kit_SmartPtr<Kit_Coedge> coedge = Kit_Coedge::Create(body);
                coedge->SetOrientation(orientation);
                coedge->SetEdge(edges[static_cast<size_t>(e)]);
                // Straight edges of planes carry their parameter-space
                // lines, which the import of faces as surfaces trims by.
                Kit_PlaneSurface* plane = Kit_PlaneSurface::CheckedCast(face.surface.get());
                const SolidSpec::Edge& edge = spec.edges[static_cast<size_t>(e)];
                if (!face.pcurves.empty()) {
                    // The loop's child count is the position of the coedge about to be added, so
                    // this must come before AddCoedge. Given p-curves need an entry for each
                    // coedge of each loop, in loop order.
                    coedge->SetPCurve(face.pcurves[l][static_cast<size_t>(loop->GetNumChildren())]);
                } else if (plane != nullptr && edge.curve->GetType() == kitClassLine) {
                    // Projects a point onto the plane's axes, measured from its origin. On the
                    // bottom of a 2 x 3 box at the origin, u runs along y and v along x, so corner
                    // (2, 3, 0) becomes (3, 2).
                    auto uv = [&](const Kit_pnt& p) {
                        const Kit_pnt o = plane->GetOrigin();
                        const Kit_vec d(p.x - o.x, p.y - o.y, p.z - o.z),
                            u = plane->GetUDirection(), v = plane->GetVDirection();
                        return Kit_pnt(d.x * u.x + d.y * u.y + d.z * u.z,
                                       d.x * v.x + d.y * v.y + d.z * v.z, 0);
                    };
                    // The line follows the edge from start to end vertex, whatever the coedge's
                    // orientation. It is taken from the vertex positions, so these must agree with
                    // the ends of the edge's curve.
                    coedge->SetPCurve(
                        Kit_Line::create(uv(spec.vertices[static_cast<size_t>(edge.start)]),
                                         uv(spec.vertices[static_cast<size_t>(edge.end)])));
                }
                loop->AddCoedge(coedge, 1);
            }
            // The first loop listed is the outer boundary, and later ones are holes.
            if (l == 0) {
                faces[f]->AddOuterLoop(loop);
            } else {
                faces[f]->AddInnerLoop(loop);
            }
        }
        shell->AddFace(faces[f], face.orientation, kitShellBoundedFaces);
    }
    shell->SetClosed(closed ? 1 : 0);
    return shell;
}

}  // namespace

Kit_SmartPtr<Kit_Body> BuildSolidBody(const SolidSpec& spec, bool closed, int first_id,
                                      const std::vector<SolidSpec>& voids)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    int id = first_id;
    Kit_SmartPtr<Kit_Lump> lump = Kit_Lump::Create(body);
    Kit_SmartPtr<Kit_Volume> volume = Kit_Volume::Create(body);
    volume->AddOuterShell(BuildShell(body, spec, closed, id));
    // The counter is passed by reference, so a void after a box numbered from 500 starts at 519.
    // Face orientations are used as given: a void's spec must already be turned. The closed flag
    // affects the outer shell alone.
    for (const SolidSpec& inner : voids) volume->AddInnerShell(BuildShell(body, inner, true, id));
    lump->AddVolume(volume);
    body->AddLump(lump);
    body->SetKind(kitBodyKindSolid);
    return body;
}

// The sizes must be positive: a zero leaves an edge without direction, and a single negative one
// turns the face normals inward.
SolidSpec BoxSpec(double a, double b, double c, const Kit_pnt& origin)
{
    // Corners by bits (x, y, z); faces counter-clockwise seen from outside.
    constexpr std::array<std::array<int, 4>, 6> kFaces = {{
        {0, 2, 3, 1},
        {0, 1, 5, 4},
        {1, 3, 7, 5},
        {3, 2, 6, 7},
        {2, 0, 4, 6},
        {4, 5, 7, 6},
    }};
    SolidSpec spec;
    for (int i = 0; i < 8; ++i) {
        // Bit 0 of the index selects x, bit 1 y and bit 2 z, so corner 5 lies at (a, 0, c) from
        // the origin.
        spec.vertices.emplace_back(origin.x + (i & 1) * a, origin.y + ((i >> 1) & 1) * b,
                                   origin.z + ((i >> 2) & 1) * c);
    }
    // Maps a corner pair, smaller index first, to its edge, so the second face to reach a pair
    // reuses the edge the first one made. The 24 sides of the six faces thus give 12 edges.
    std::map<std::pair<int, int>, int> edge_of;
    for (const auto& corners : kFaces) {
        SolidSpec::Face face;
        const Kit_pnt& o = spec.vertices[static_cast<size_t>(corners[0])];
        const Kit_vec u = Between(o, spec.vertices[static_cast<size_t>(corners[1])]);
        const Kit_vec v = Between(o, spec.vertices[static_cast<size_t>(corners[3])]);
        // With corners counter-clockwise from outside, u cross v points outward. For the first
        // face u is +y and v is +x, which gives -z.
        face.surface = Kit_PlaneSurface::Create(o, Cross(u, v), u, v);
        // Bounded as the face, as the faces of a real part are.
        const Kit_pnt& far = spec.vertices[static_cast<size_t>(corners[2])];
        const Kit_vec d(far.x - o.x, far.y - o.y, far.z - o.z);
        const double box[4] = {0, d.x * u.x + d.y * u.y + d.z * u.z, 0,
                               d.x * v.x + d.y * v.y + d.z * v.z};
        face.surface->SetTrimUVBox(box);
        SolidSpec::Loop loop;
        for (int k = 0; k < 4; ++k) {
            const int p = corners[static_cast<size_t>(k)],
                      q = corners[static_cast<size_t>((k + 1) % 4)];
            const std::pair<int, int> key(std::min(p, q), std::max(p, q));
            auto found = edge_of.find(key);
            if (found == edge_of.end()) {
                spec.edges.push_back(
                    {Kit_Line::create(spec.vertices[static_cast<size_t>(key.first)],
                                      spec.vertices[static_cast<size_t>(key.second)]),
                     key.first, key.second});
                found = edge_of.emplace(key, static_cast<int>(spec.edges.size()) - 1).first;
            }
            // Edges run from the lower corner to the higher. The first face goes from 1 to 0 and
            // gets orientation 0, the second from 0 to 1 and gets 1, so the two use their shared
            // edge in opposite directions.
            loop.emplace_back(found->second, p < q ? 1 : 0);
        }
        face.loops.push_back(loop);
        spec.faces.push_back(face);
    }
    return spec;
}

// Flips just the flag; surfaces, loops and p-curves stay as they were.
SolidSpec Turned(SolidSpec spec)
{
    for (SolidSpec::Face& face : spec.faces) face.orientation = face.orientation != 0 ? 0 : 1;
    return spec;
}

SolidSpec CylinderSpec(double r, double h)
{
    SolidSpec spec;
    spec.vertices = {Kit_pnt(r, 0, 0), Kit_pnt(r, 0, h)};
    const Kit_vec z(0, 0, 1), x(1, 0, 0);
    spec.edges = {
        {Kit_Ellipse::createCircle(Kit_pnt(0, 0, 0), z, x, r), 0, 0},
        {Kit_Ellipse::createCircle(Kit_pnt(0, 0, h), z, x, r), 1, 1},
        {Kit_Line::create(spec.vertices[0], spec.vertices[1]), 0, 1},
    };
    SolidSpec::Face side;
    side.surface = Kit_CylindricalSurface::Create(Kit_pnt(0, 0, 0), z, x, r, Kit_vec(0, 1, 0));
    const double box[4] = {0, 2 * M_PI, 0, h};
    side.surface->SetTrimUVBox(box);
    // Round the base, up the seam, back round the top, down the seam. The seam, edge 2, appears
    // twice with opposite orientations, and the discs below use the circles the opposite way from
    // the side.
    side.loops = {{{0, 1}, {2, 1}, {1, 0}, {2, 0}}};
    SolidSpec::Face bottom{Disc(0, -1), 1, {{{0, 0}}}};
    SolidSpec::Face top{Disc(h, 1), 1, {{{1, 1}}}};
    spec.faces = {side, bottom, top};
    return spec;
}

SolidSpec ConeSpec(double r, double h)
{
    SolidSpec spec;
    spec.vertices = {Kit_pnt(r, 0, 0), Kit_pnt(0, 0, h)};
    const Kit_vec z(0, 0, 1), x(1, 0, 0);
    spec.edges = {
        {Kit_Ellipse::createCircle(Kit_pnt(0, 0, 0), z, x, r), 0, 0},
        {Kit_Line::create(spec.vertices[0], spec.vertices[1]), 0, 1},
    };
    SolidSpec::Face side;
    // The radius shrinks along the axis: a negative half angle.
    side.surface =
        Kit_ConicalSurface::Create(Kit_pnt(0, 0, 0), z, x, r, -std::atan(r / h), Kit_vec(0, 1, 0));
    // v runs along the swept line, from the base to the apex.
    const double box[4] = {0, 2 * M_PI, 0, std::hypot(r, h)};
    // For r = 3 and h = 4 the slant length is 5, so v ends at 5 and not at the height 4.
    side.surface->SetTrimUVBox(box);
    // The apex is a single point with no edge of its own, so the loop goes up the seam and
    // straight back down.
    side.loops = {{{0, 1}, {1, 1}, {1, 0}}};
    SolidSpec::Face bottom{Disc(0, -1), 1, {{{0, 0}}}};
    spec.faces = {side, bottom};
    return spec;
}

// Relies on the layout CylinderSpec and ConeSpec produce: side first, then bottom, then top, with
// vertex 0 on the base circle and vertex 1 at the top of the seam. The cone flag must match the
// spec, as a cone has no third face.
SolidSpec WithPCurves(SolidSpec spec, bool cone)
{
    const double r = std::hypot(spec.vertices[0].x, spec.vertices[0].y);
    const double top = cone ? std::hypot(r, spec.vertices[1].z) : spec.vertices[1].z;
    const Kit_vec x(1, 0, 0);
    const auto uv = [](double u, double v) { return Kit_pnt(u, v, 0); };
    // The side: the base circle, up the seam, (the top circle back,) down.
    std::vector<Kit_SmartPtr<Kit_Curve>> side = {
        Kit_Line::create(uv(0, 0), uv(2 * M_PI, 0)),
        Kit_Line::create(uv(2 * M_PI, 0), uv(2 * M_PI, top))};
    if (!cone) side.push_back(Kit_Line::create(uv(2 * M_PI, top), uv(0, top)));
    // The seam has two p-curves, up at u = 2 pi and down at u = 0. On the cone the jump between
    // them at v = top has no curve, because every u there is the apex.
    side.push_back(Kit_Line::create(uv(0, top), uv(0, 0)));
    spec.faces[0].pcurves = {side};
    // A disc's circle in its plane's parameters, about the normal its
    // parameters make.
    spec.faces[1].pcurves = {
        {Kit_Ellipse::createCircle(Kit_pnt(0, 0, 0), Kit_vec(0, 0, -1), x, r)}};
    if (!cone)
        spec.faces[2].pcurves = {
            {Kit_Ellipse::createCircle(Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), x, r)}};
    return spec;
}
