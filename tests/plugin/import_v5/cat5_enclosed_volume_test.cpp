#include "plugin/import_v5/cat5_enclosed_volume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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

}  // namespace
