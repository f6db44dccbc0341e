// Planar faces: the patch that covers the outer loop, the unbounded planes
// written as huge squares, and what each option keeps.
#include "kit/cgm/g5r_cgm_record_faces.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "kit/cgm/g5r_cgm_record_geometry.h"
#include "kit/records/st_constructors.h"
#include "tests/kit/cgm/record_test_samples.h"

namespace {

using Points = rivu_test::RecordPoints;

// The plane x = 10 with u along y and v along z, and its loops.
struct Face {
    // The trim rewrites this record in place: it starts as a plane (kind 201) and may come back as
    // a spline surface (236 or 232).
    St_surface_entity* surface = st_make<St_surface_entity>();
    std::vector<St_composite_curve*> loops;
    explicit Face(const Points& outer, bool withCurves = true)
    {
        St_plane* plane = st_new_plane();
        // The normal runs along x and u along y, so v = x cross y runs along z.
        plane->position = g5r_cgm_geometry::Placement({10, 0, 0}, {0, 1, 0}, {1, 0, 0});
        surface->kind = 201;
        surface->item = plane;
        loops.push_back(rivu_test::RecordPolygon(outer, 1, withCurves));
    }
    // Frees whatever item the surface holds by then, plane or patch, and the loops, which the face
    // still owns after the trim.
    ~Face()
    {
        st_free_surface_entity(surface);
        for (St_composite_curve* loop : loops) st_free_composite_curve(loop);
    }
    // Null while the item is still a St_plane, since the cast only holds for the two spline kinds.
    const St_bspline_surface* Patch() const
    {
        return surface->kind == 236 || surface->kind == 232
                   ? static_cast<const St_bspline_surface*>(surface->item)
                   : nullptr;
    }
};

// Sides of unequal length, so the margins differ (0.1 in u, 0.2 in v) and a mix-up of the
// directions shows.
const Points kRectangle = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
const Points kHugeSquare = {{-1e6, -1e6}, {1e6, -1e6}, {1e6, 1e6}, {-1e6, 1e6}};
// As long in u as the strip below, but with a fifth corner, so that only the segment count can
// keep it from passing for an unbounded plane.
const Points kWidePentagon = {{0, 0}, {60000, 0}, {60000, 1}, {30000, 2}, {0, 1}};
// Long in u alone: 60000 by 1 is enough to count as a large plane.
const Points kWideStrip = {{0, 0}, {60000, 0}, {60000, 1}, {0, 1}};

TEST(CgmRecordFacesTest, PatchCoversTheOuterLoopWithAOnePercentMargin)
{
    Face face(kRectangle);
    double box[4] = {0, 1, 0, 1};
    g5r_CgmPlanarTrimOptions options;
    // The loop is already in the plane's own parameters. The unit box passed in does not describe
    // it and is overwritten with the patch's range.
    options.mapLoops = false;
    g5r_CgmPlanarTrimResult result;
    EXPECT_EQ(g5r_cgm_build_planar_face_trim(face.surface, face.loops, box, options, result), 0);
    EXPECT_EQ(result.largePlane, 0);
    EXPECT_EQ(result.rebuildable, 1);
    // One percent of each side is added at both ends: 10 gives 0.1, so u runs -0.1..10.1; 20 gives
    // 0.2, so v runs -0.2..20.2.
    EXPECT_NEAR(box[0], -0.1, 1e-12);
    EXPECT_NEAR(box[1], 10.1, 1e-12);
    EXPECT_NEAR(box[2], -0.2, 1e-12);
    EXPECT_NEAR(box[3], 20.2, 1e-12);
    const St_bspline_surface* patch = face.Patch();
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(face.surface->kind, 236);
    // Placed on the plane: (u, v) -> (10, u, v).
    const St_coords* corner = patch->grid[1][1];
    EXPECT_NEAR(corner->x, 10, 1e-12);
    EXPECT_NEAR(corner->y, 10.1, 1e-12);
    EXPECT_NEAR(corner->z, 20.2, 1e-12);

    // Loops given in the face box are mapped to the unit box first.
    Face mapped(kRectangle);
    double faceBox[4] = {0, 10, 0, 20};
    g5r_CgmPlanarTrimOptions mapping;
    // With the options at their defaults, u 0..10 and v 0..20 both become 0..1, so the margin is
    // 0.01 in either direction and the box comes back in mapped parameters.
    ASSERT_EQ(
        g5r_cgm_build_planar_face_trim(mapped.surface, mapped.loops, faceBox, mapping, result), 0);
    EXPECT_NEAR(faceBox[0], -0.01, 1e-12);
    EXPECT_NEAR(faceBox[3], 1.01, 1e-12);
}

TEST(CgmRecordFacesTest, UnboundedPlanesAndWhatEachOptionKeeps)
{
    // The answer is 1 when a large plane was replaced by a patch and 0 when it was kept or the
    // face is bounded; the large flag is set in both large cases.
    struct Case {
        const char* name;
        const Points* outer;
        bool squareBox, keepPlane;
        std::int32_t specVersion;
        int answer;
        std::uint8_t large;
        std::int32_t kind;
    };
    const Case cases[] = {
        {"huge square, plane kept", &kHugeSquare, false, true, 8, 0, 1, 201},
        {"huge square, old document", &kHugeSquare, false, true, 7, 1, 1, 236},
        {"huge square, plane not kept", &kHugeSquare, false, false, 8, 1, 1, 236},
        {"wide strip", &kWideStrip, false, false, 8, 1, 1, 236},
        {"five segments are never unbounded", &kWidePentagon, false, false, 8, 0, 0, 236},
        {"square box, bounded: plane kept", &kRectangle, true, true, 8, 0, 0, 201},
        {"square box, not kept", &kRectangle, true, false, 8, 0, 0, 232},
    };
    for (const Case& c : cases) {
        // A fresh face and box for each case, because the call changes both.
        Face face(*c.outer);
        double box[4] = {0, 1, 0, 1};
        g5r_CgmPlanarTrimOptions options;
        options.mapLoops = false;
        options.squareBox = c.squareBox;
        options.keepPlane = c.keepPlane;
        options.specVersion = c.specVersion;
        g5r_CgmPlanarTrimResult result;
        EXPECT_EQ(g5r_cgm_build_planar_face_trim(face.surface, face.loops, box, options, result),
                  c.answer)
            << c.name;
        EXPECT_EQ(result.largePlane, c.large) << c.name;
        EXPECT_EQ(face.surface->kind, c.kind) << c.name;
    }

    // The square box keeps the plane with the square's extents, at its corner.
    Face face(kRectangle);
    // The loop is 10 by 20, so the square takes the longer side: u grows from 0..10 to 0..20. No
    // margin is added here, unlike for the patch.
    double box[4] = {0, 1, 0, 1};
    g5r_CgmPlanarTrimOptions options;
    options.mapLoops = false;
    options.squareBox = true;
    g5r_CgmPlanarTrimResult result;
    ASSERT_EQ(g5r_cgm_build_planar_face_trim(face.surface, face.loops, box, options, result), 0);
    EXPECT_EQ(box[0], 0);
    EXPECT_EQ(box[1], 20);
    // The cast relies on the default options keeping the plane; a patch would hold another type.
    const auto* plane = static_cast<const St_plane*>(face.surface->item);
    EXPECT_NEAR(plane->first, 20, 1e-12);
    EXPECT_NEAR(plane->second, 20, 1e-12);
    EXPECT_NEAR(plane->position->location->x, 10, 1e-12);
    EXPECT_NEAR(plane->position->location->y, 0, 1e-12);
}

TEST(CgmRecordFacesTest, FacesThatAreNotPlanesOrLackCurves)
{
    // The segments carry no curves. The call still succeeds with 0, and only the rebuildable flag
    // tells the caller that the loop cannot be rebuilt.
    Face face(kRectangle, false);
    double box[4] = {0, 1, 0, 1};
    g5r_CgmPlanarTrimOptions options;
    options.mapLoops = false;
    g5r_CgmPlanarTrimResult result;
    EXPECT_EQ(g5r_cgm_build_planar_face_trim(face.surface, face.loops, box, options, result), 0);
    EXPECT_EQ(result.rebuildable, 0) << "a segment without a curve";

    // A refused face answers -1, distinct from the 1 of a replaced large plane, so callers must
    // not treat every nonzero answer alike.
    St_surface_entity other;
    other.kind = 202;
    EXPECT_EQ(g5r_cgm_build_planar_face_trim(&other, face.loops, box, options, result), -1);
    EXPECT_EQ(g5r_cgm_build_planar_face_trim(face.surface, {}, box, options, result), -1);
}

}  // namespace
