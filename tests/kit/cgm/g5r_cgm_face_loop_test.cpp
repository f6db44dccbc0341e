// The polylines of a face's edges kept while a bent surface's face is read:
// an edge's vertex points, found through its fin's coedge item, only while
// the document is shown.
#include "kit/cgm/g5r_cgm_face_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_coedge.h"
#include "kit/cgm/g5r_cgm_record_face.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/records/st_constructors.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using CubeKeys = rivu_test::CgmCubeKeys;

TEST(CgmFaceLoopTest, AnEdgeGivesThePolylineOfItsEnds)
{
    g5r_cgm_state().reset();
    g5r_v5_state().reset();
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(rivu_test::CgmCubeRecords(2.0));
    // Items of the fins of the cube's first three edges, found by their fin.
    std::vector<g5r_CgmCoedgeItem> items(3);
    for (int i = 0; i < 3; ++i) {
        items[static_cast<std::size_t>(i)].pcurve = CubeKeys::fin + i;
        items[static_cast<std::size_t>(i)].edge = CubeKeys::edge + i;
    }
    struct Case {
        const char* what;
        bool shown;
        std::int32_t fin, hint;
        int points;
    };
    const Case cases[] = {
        {"at its hint", true, CubeKeys::fin + 1, 1, 2},
        {"before its hint", true, CubeKeys::fin, 2, 2},
        {"hint out of range", true, CubeKeys::fin + 2, 7, 2},
        {"fin without an item", true, CubeKeys::fin + 5, 0, 0},
        {"not shown", false, CubeKeys::fin + 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g5r_v5_state().reset();
        ASSERT_EQ(g5r_doc_context_create(), 0);
        g5r_doc_set_show_state(c.shown);
        const auto list = g5r_cgm_new_object_list();
        EXPECT_EQ(g5r_cgm_build_face_loop(*stream.reader, c.fin, CubeKeys::plane, c.hint, items,
                                          list.get()),
                  c.points);
        ASSERT_EQ(list->curves.size(), c.points > 0 ? 1u : 0u);
        if (c.points == 0) {
            EXPECT_EQ(list->owner, 0);
            continue;
        }
        EXPECT_EQ(list->owner, CubeKeys::plane);
        const St_curve_entity* curve = list->curves.front();
        ASSERT_EQ(curve->kind, 101);
        const auto* polyline = static_cast<const St_polyline*>(curve->item);
        ASSERT_EQ(polyline->count, 2);
        // The cube's points have no geometry: the ends of the edge's line,
        // two corners of the cube of side 2 one side apart.
        for (int i = 0; i < 2; ++i) {
            const St_coords& p = *polyline->points[i];
            for (const double v : {p.x, p.y, p.z}) {
                EXPECT_TRUE(std::fabs(v) < 1e-12 || std::fabs(v - 2) < 1e-12) << v;
            }
        }
        const St_coords& a = *polyline->points[0];
        const St_coords& b = *polyline->points[1];
        const double apart = std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
        EXPECT_NEAR(apart, 2, 1e-12);
    }
    g5r_v5_state().reset();
    g5r_cgm_state().reset();
}

TEST(CgmFaceLoopTest, AFaceOverABentPlaneReadsWithItsEdges)
{
    // The cube's first face with its plane bent (a unit frame raised by 3,
    // no turn): the face reads with every segment and a NURBS surface, its
    // edges' polylines made and released with the face.
    g5r_cgm_state().reset();
    g5r_v5_state().reset();
    ASSERT_EQ(g5r_doc_context_create(), 0);
    g5r_doc_set_show_state(true);
    constexpr std::int32_t kBent = 200;
    const double frame[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const double raised[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 3};
    std::vector<rivu_test::CgmRecord> records = rivu_test::CgmCubeRecords(2.0);
    for (rivu_test::CgmRecord& r : records) {
        if (r.key == CubeKeys::face) r.children.front() = kBent;
    }
    records.push_back(
        {245, kBent, {CubeKeys::plane}, rivu_test::CgmBentSurfaceData(0, frame, raised)});
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
    St_curve_bounded_surface* face = st_new_curve_bounded_surface();
    ASSERT_EQ(g5r_cgm_read_face(*stream.reader, CubeKeys::face, 0, CubeKeys::shell, face), 0);
    ASSERT_NE(face->basis_surface, nullptr);
    EXPECT_EQ(face->basis_surface->kind, 236);
    ASSERT_EQ(face->count, 1);
    EXPECT_EQ(face->boundaries[0]->boundary->count, 4);
    EXPECT_TRUE(stream.reader->report.problems.empty());
    st_free_curve_bounded_surface(face);
    g5r_v5_state().reset();
    g5r_cgm_state().reset();
}

}  // namespace
