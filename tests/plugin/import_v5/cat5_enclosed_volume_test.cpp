#include "plugin/import_v5/cat5_enclosed_volume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_volume.h"
#include "tests/plugin/import_v5/kit_solids.h"

namespace {

const double kPi = std::acos(-1.0);

// The shells of the body's first volume, its outer shell first.
std::vector<Kit_SmartPtr<Kit_Shell>> Shells(const Kit_SmartPtr<Kit_Body>& body)
{
    Kit_SmartPtr<Kit_Lump> lump;
    Kit_SmartPtr<Kit_Volume> volume;
    body->GetLump(0, lump);
    lump->GetVolume(0, volume);
    std::vector<Kit_SmartPtr<Kit_Shell>> shells;
    for (int s = 0; s < volume->GetNumChildren(); ++s) {
        Kit_SmartPtr<Kit_Shell> shell;
        volume->GetShell(s, shell);
        shells.push_back(shell);
    }
    return shells;
}

// The cylinder's side bounded by its two circles alone: loops that run
// round the surface and do not close in its parameters.
SolidSpec SeamlessCylinder(double r, double h)
{
    SolidSpec spec = WithPCurves(CylinderSpec(r, h), false);
    spec.faces[0].loops = {{{0, 1}}, {{1, 0}}};
    spec.faces[0].pcurves = {{Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(2 * kPi, 0, 0))},
                             {Kit_Line::create(Kit_pnt(2 * kPi, h, 0), Kit_pnt(0, h, 0))}};
    return spec;
}

// An arc of the circle about z through (r, 0, z) from angle t0 to t1.
Kit_SmartPtr<Kit_Curve> Arc(double r, double z, double t0, double t1)
{
    Kit_SmartPtr<Kit_Curve> arc =
        Kit_Ellipse::createCircle(Kit_pnt(0, 0, z), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), r);
    arc->SetTrimParameters(t0, t1);
    return arc;
}

// The cone of ConeSpec with its side cut along two lines to the apex, at
// the angles 0 and `cut`, into two faces whose loops run clockwise in the
// parameters (the face on their right, as loops of real spheres run): up
// one line, along the apex, down the other, back along the base.
SolidSpec CutCone(double r, double h, double cut)
{
    SolidSpec spec;
    spec.vertices = {Kit_pnt(r, 0, 0), Kit_pnt(r * std::cos(cut), r * std::sin(cut), 0),
                     Kit_pnt(0, 0, h)};
    spec.edges = {
        {Arc(r, 0, 0, cut), 0, 1},
        {Arc(r, 0, cut, 2 * kPi), 1, 0},
        {Kit_Line::create(spec.vertices[0], spec.vertices[2]), 0, 2},
        {Kit_Line::create(spec.vertices[1], spec.vertices[2]), 1, 2},
    };
    const SolidSpec whole = ConeSpec(r, h);
    const double top = std::hypot(r, h);
    const auto line = [](double u0, double v0, double u1, double v1) {
        return Kit_Line::create(Kit_pnt(u0, v0, 0), Kit_pnt(u1, v1, 0));
    };
    SolidSpec::Face first, second;
    first.surface = second.surface = whole.faces[0].surface;
    first.loops = {{{2, 1}, {3, 0}, {0, 0}}};
    first.pcurves = {{line(0, 0, 0, top), line(cut, 0, cut, top), line(0, 0, cut, 0)}};
    second.loops = {{{3, 1}, {2, 0}, {1, 0}}};
    second.pcurves = {
        {line(cut, 0, cut, top), line(2 * kPi, 0, 2 * kPi, top), line(cut, 0, 2 * kPi, 0)}};
    // The base's arcs in its plane's parameters (v runs along -y).
    SolidSpec::Face base = whole.faces[1];
    base.loops = {{{1, 0}, {0, 0}}};
    const auto flat = [&](double t0, double t1) {
        Kit_SmartPtr<Kit_Curve> arc =
            Kit_Ellipse::createCircle(Kit_pnt(0, 0, 0), Kit_vec(0, 0, -1), Kit_vec(1, 0, 0), r);
        arc->SetTrimParameters(t0, t1);
        return arc;
    };
    base.pcurves = {{flat(cut, 2 * kPi), flat(0, cut)}};
    spec.faces = {first, second, base};
    return spec;
}

// The volume the faces enclose, their senses counted: voids take theirs off,
// a shell whose faces point in encloses a negative volume. Round faces are
// taken round the loops their p-curves draw, closed in the parameters or
// running round the surface, with the apex of a cone as a step that stays
// put.
TEST(EnclosedVolume, FacesEncloseTheBodysVolume)
{
    const SolidSpec cavity = Turned(BoxSpec(4, 4, 4, Kit_pnt(3, 3, 3)));
    const struct {
        const char* name;
        SolidSpec spec;
        std::vector<SolidSpec> voids;
        double volume;
    } cases[] = {
        {"box", BoxSpec(10, 20, 30), {}, 6000},
        {"box with a void", BoxSpec(10, 10, 10), {cavity}, 1000 - 64},
        {"box with two voids",
         BoxSpec(10, 10, 10),
         {cavity, Turned(BoxSpec(2, 2, 2, Kit_pnt(0.5, 0.5, 0.5)))},
         1000 - 64 - 8},
        {"faces pointing in", Turned(BoxSpec(10, 10, 10)), {}, -1000},
        {"cylinder", WithPCurves(CylinderSpec(10, 20), false), {}, kPi * 100 * 20},
        {"cylinder bounded by its circles", SeamlessCylinder(10, 20), {}, kPi * 100 * 20},
        {"cone with an apex", WithPCurves(ConeSpec(10, 30), true), {}, kPi * 100 * 30 / 3},
        // Each part's loop closes through the apex, though the nearer copy
        // of the wider part's last line would make it run round the
        // surface (and bound the other part).
        {"cone cut in two through its apex", CutCone(10, 30, 4 * kPi / 3), {}, kPi * 100 * 30 / 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Cat5EnclosedVolume e =
            cat5_EnclosedVolume(Shells(BuildSolidBody(c.spec, true, 500, c.voids)), 0);
        ASSERT_TRUE(e.known) << e.why;
        // The quickest estimate: a full turn in eight nodes on round faces.
        EXPECT_NEAR(e.volume, c.volume, std::abs(c.volume) * 1e-5);
    }
}

// A p-curve the file keeps as a point though its edge runs along the face
// is passed over: the straight step between its neighbours' ends runs
// along the edge (here a side of the box's top face).
TEST(EnclosedVolume, CollapsedPCurveBridgedAlongItsEdge)
{
    SolidSpec box = BoxSpec(10, 10, 10);
    SolidSpec::Face& top = box.faces.back();
    const auto uv = [](double u, double v) { return Kit_pnt(u, v, 0); };
    top.pcurves = {{Kit_Line::create(uv(0, 0), uv(10, 0)), Kit_Line::create(uv(10, 0), uv(10, 10)),
                    Kit_Line::create(uv(0, 10), uv(1e-12, 10)),
                    Kit_Line::create(uv(0, 10), uv(0, 0))}};
    const Kit_SmartPtr<Kit_Body> body = BuildSolidBody(box);
    const Cat5EnclosedVolume e = cat5_EnclosedVolume(Shells(body), 0);
    ASSERT_TRUE(e.known) << e.why;
    EXPECT_NEAR(e.volume, 1000, 1e-6);
}

// A face the estimate cannot take round its loops leaves it unknown, with
// the reason.
TEST(EnclosedVolume, UnknownWithoutTheFacesPCurves)
{
    const Cat5EnclosedVolume e = cat5_EnclosedVolume(Shells(BuildSolidBody(ConeSpec(10, 30))), 0);
    EXPECT_FALSE(e.known);
    EXPECT_EQ(e.why, "a loop without its p-curves");
}

// A solid within 1 % of what its faces enclose agrees; one further off
// differs, however fine the estimate; one that cannot be judged is unknown.
TEST(EnclosedVolume, SolidVolumeHeldAgainstItsFaces)
{
    // The bodies hold the faces.
    const Kit_SmartPtr<Kit_Body> body = BuildSolidBody(WithPCurves(CylinderSpec(10, 20), false));
    const Kit_SmartPtr<Kit_Body> bare = BuildSolidBody(CylinderSpec(10, 20));
    const auto cylinder = Shells(body);
    const double v = kPi * 100 * 20;
    const struct {
        const char* name;
        std::vector<Kit_SmartPtr<Kit_Shell>> shells;
        double solid;
        Cat5VolumeCheck::Verdict verdict;
    } cases[] = {
        {"the same", cylinder, v, Cat5VolumeCheck::kAgrees},
        {"0.9 % more", cylinder, v * 1.009, Cat5VolumeCheck::kAgrees},
        {"14 % more", cylinder, v * 1.14, Cat5VolumeCheck::kDiffers},
        {"turned inside out", cylinder, -v, Cat5VolumeCheck::kDiffers},
        {"136 times", cylinder, v * 136, Cat5VolumeCheck::kDiffers},
        {"no p-curves", Shells(bare), v * 2, Cat5VolumeCheck::kUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Cat5VolumeCheck check = cat5_CheckSolidVolume(c.shells, c.solid);
        EXPECT_EQ(check.verdict, c.verdict) << check.why;
        if (c.verdict != Cat5VolumeCheck::kUnknown) {
            EXPECT_NEAR(check.enclosed, v, v * 1e-5);
        }
    }
}

// CATIA's triangles of the spec's faces (ids from first_id + 1, as
// BuildSolidBody numbers them), each face a fan round its outer loop, the
// corners scaled by `scale` about the origin.
Cat5FaceTriangles TessellationOf(const SolidSpec& spec, int first_id, double scale = 1)
{
    Cat5FaceTriangles out;
    for (size_t f = 0; f < spec.faces.size(); ++f) {
        std::vector<Kit_pnt> corners;
        for (const auto& [edge, orientation] : spec.faces[f].loops[0]) {
            const SolidSpec::Edge& e = spec.edges[static_cast<size_t>(edge)];
            corners.push_back(
                spec.vertices[static_cast<size_t>(orientation != 0 ? e.start : e.end)] * scale);
        }
        auto& triangles = out[first_id + 1 + static_cast<int>(f)];
        for (size_t k = 1; k + 1 < corners.size(); ++k)
            triangles.push_back({corners[0], corners[k], corners[k + 1]});
    }
    return out;
}

// Chords of a coarse tessellation cut inside round faces: an eight-sided
// prism holds a tenth less than its cylinder. The allowance its bends give
// covers that, and not many times more; placed shells take the triangles
// with them, each face's share then the estimate's.
TEST(EnclosedVolume, TessellationVolumeAndItsAllowance)
{
    const double r = 10, h = 20, exact = kPi * r * r * h;
    const int sides = 8;
    Cat5FaceTriangles prism;
    for (int k = 0; k < sides; ++k) {
        const double a = 2 * kPi * k / sides, b = 2 * kPi * (k + 1) / sides;
        const Kit_pnt p(r * std::cos(a), r * std::sin(a), 0),
            q(r * std::cos(b), r * std::sin(b), 0);
        const Kit_pnt up(0, 0, h);
        prism[501].push_back({p, q, q + up});
        prism[501].push_back({p, q + up, p + up});
        prism[502].push_back({Kit_pnt(0, 0, 0), q, p});
        prism[503].push_back({up, p + up, q + up});
    }
    // The bodies hold the faces.
    const Kit_SmartPtr<Kit_Body> round = BuildSolidBody(WithPCurves(CylinderSpec(r, h), false));
    const auto cylinder = Shells(round);
    const Cat5TessellatedVolume t =
        cat5_TessellatedVolume(cylinder, prism, Kit_transfo(), Kit_pnt(0, 0, h / 2));
    ASSERT_TRUE(t.known) << t.why;
    const double shortfall = exact - t.volume;
    EXPECT_NEAR(shortfall / exact, 1 - std::sin(2 * kPi / sides) * sides / (2 * kPi), 1e-9);
    EXPECT_GT(t.allowance, shortfall);
    EXPECT_LT(t.allowance, 2 * shortfall);
    // Flat faces bend nowhere.
    const SolidSpec box = BoxSpec(10, 10, 10);
    const Kit_SmartPtr<Kit_Body> flat = BuildSolidBody(box);
    EXPECT_EQ(cat5_TessellatedVolume(Shells(flat), TessellationOf(box, 500), Kit_transfo(),
                                     Kit_pnt(5, 5, 5))
                  .allowance,
              0);
    // Placed: turned a quarter about z and moved.
    Kit_transfo placement(Kit_vec(0, 1, 0), Kit_vec(-1, 0, 0), Kit_vec(0, 0, 1), Kit_pnt(100, 0, 0),
                          1);
    Kit_SmartPtr<Kit_Body> placed(BuildSolidBody(box)->Clone());
    placed->Transform(placement);
    const auto shells = Shells(placed);
    const Cat5EnclosedVolume e = cat5_EnclosedVolume(shells, 0);
    ASSERT_TRUE(e.known) << e.why;
    const Cat5TessellatedVolume moved =
        cat5_TessellatedVolume(shells, TessellationOf(box, 500), placement, e.centre);
    ASSERT_TRUE(moved.known) << moved.why;
    EXPECT_NEAR(moved.volume, 1000, 1e-9);
    ASSERT_EQ(moved.faces.size(), e.faces.size());
    for (size_t f = 0; f < e.faces.size(); ++f) {
        EXPECT_EQ(moved.faces[f].id, e.faces[f].id);
        EXPECT_NEAR(moved.faces[f].volume, e.faces[f].volume, 1e-9) << e.faces[f].id;
    }
    // A face without triangles leaves it unknown.
    Cat5FaceTriangles missing = TessellationOf(box, 500);
    missing.erase(503);
    const Cat5TessellatedVolume none =
        cat5_TessellatedVolume(Shells(flat), missing, Kit_transfo(), e.centre);
    EXPECT_FALSE(none.known);
    EXPECT_EQ(none.why, "face id=503 has no triangles");
}

// A solid is refused only when both opinions contradict it: the estimate of
// what its faces enclose and CATIA's tessellation of them. Where the two
// disagree it is kept with a warning; where the tessellation cannot settle
// it, or the estimate cannot be taken, it is kept (said in the log). The
// tessellation is read only when the estimate differs.
TEST(EnclosedVolume, SolidJudgedByBothOpinions)
{
    const SolidSpec box = BoxSpec(10, 10, 10);
    const Kit_SmartPtr<Kit_Body> body = BuildSolidBody(box, true, 500);
    const Kit_SmartPtr<Kit_Body> bare = BuildSolidBody(CylinderSpec(10, 20), true, 500);
    const double grown = std::cbrt(1.37);
    const struct {
        const char* name;
        const Kit_SmartPtr<Kit_Body>& body;
        double solid;
        Cat5FaceTriangles tessellation;
        bool read;  // the tessellation was asked for
        Cat5VolumeJudgement::Outcome outcome;
        const char* said;
    } cases[] = {
        {"the estimate agrees", body, 1000, {}, false, Cat5VolumeJudgement::kKept, ""},
        {"the tessellation agrees", body, 1370, TessellationOf(box, 500, grown), true,
         Cat5VolumeJudgement::kKeptWarned,
         "kept: its volume 1370 mm3 is the 1370 mm3 CATIA's tessellation encloses (within 68.5 "
         "mm3), though 1.37 times the 1000 mm3 its faces were estimated to enclose (the estimate "
         "is furthest off on face id="},
        {"both contradict", body, 1370, TessellationOf(box, 500), true,
         Cat5VolumeJudgement::kRefused,
         "its volume 1370 mm3 is 1.37 times the 1000 mm3 its faces enclose and 1.37 times the "
         "1000 mm3 CATIA's tessellation encloses"},
        {"inside out", body, -1000, TessellationOf(box, 500), true, Cat5VolumeJudgement::kRefused,
         "its volume -1000 mm3 is -1 times the 1000 mm3 its faces enclose and -1 times"},
        {"no tessellation",
         body,
         1370,
         {},
         true,
         Cat5VolumeJudgement::kKeptWarned,
         "kept: its volume 1370 mm3 is 1.37 times the 1000 mm3 its faces were estimated to "
         "enclose, and CATIA's tessellation cannot settle it (face id=501 has no triangles)"},
        {"no estimate",
         bare,
         1370,
         {},
         false,
         Cat5VolumeJudgement::kKept,
         "not checked: a loop without its p-curves"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool read = false;
        const Cat5VolumeJudgement judged = cat5_JudgeSolidVolume(
            Shells(c.body), c.solid,
            [&] {
                read = true;
                return c.tessellation;
            },
            Kit_transfo());
        EXPECT_EQ(judged.outcome, c.outcome) << judged.text;
        EXPECT_EQ(judged.text.rfind(c.said, 0), 0u) << judged.text;
        EXPECT_EQ(read, c.read);
    }
}

}  // namespace
