// The record road's topology: a cube body as nested named sets down to its
// faces, whose boundaries hold the fins bounded by their edges and the edge
// curves; children of other types skipped, faces that cannot be read left
// out, wires in their sense, free vertices.
#include "kit/cgm/g5r_cgm_record_topology.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_record_face.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_kind_table.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using K = rivu_test::CgmCubeKeys;

class CgmRecordTopologyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_cgm_state().reset();
        std::vector<rivu_test::CgmRecord> records = rivu_test::CgmCubeRecords(2.0);
        // A body of a shell, a point (skipped) and a lump; a shell whose
        // middle face has no readable surface; wires; free vertices.
        records.push_back({500, 200, {K::shell, K::point, K::lump}, {}});
        records.push_back({512, 201, {K::point, K::loop}, {}});
        records.push_back({520, 202, {K::face, 201, K::face + 2}, {}});
        records.push_back({502, 203, {K::edge, K::edge + 1}, {0, 0, 0, 255, 255}});
        records.push_back({502, 204, {K::edge, K::edge + 1}, {0, 0, 0, 1, 0}});
        records.push_back({502, 205, {K::edge, K::edge + 1}, {0, 0, 0, 0, 229}});
        records.push_back({524, 206, {K::vertex}, {}});
        records.push_back({524, 207, {}, {}});
        // A free vertex whose point lies at (4, 5, 6).
        records.push_back({10, 210, {}, rivu_test::CgmValues().Doubles({4, 5, 6}).Take()});
        records.push_back({13, 211, {210}, {}});
        records.push_back({510, 212, {211}, rivu_test::CgmValues().Tagged(0).Take()});
        records.push_back({524, 213, {212}, {}});
        stream = rivu_test::ReadCgmObjects(records);
    }
    void TearDown() override { g5r_cgm_state().reset(); }

    rivu_test::CgmTestStream stream;
};

struct Set {
    St_kind262* record = st_new_kind262();
    Set() = default;
    Set(const Set&) = delete;
    Set& operator=(const Set&) = delete;
    ~Set() { st_free_kind262(record); }
};

const St_kind262* Member(const St_kind262* set, int i)
{
    EXPECT_EQ(set->members[i]->kind, 262);
    return static_cast<const St_kind262*>(set->members[i]->item);
}

TEST_F(CgmRecordTopologyTest, CubeBodyDownToItsFacesAndEdgeCurves)
{
    Set body;
    ASSERT_EQ(g5r_cgm_read_body(*stream.reader, K::body, body.record), 0);
    EXPECT_STREQ(body.record->text, "Body124");
    EXPECT_EQ(body.record->flag1, 1);
    ASSERT_EQ(body.record->count, 1);
    const St_kind262* lump = Member(body.record, 0);
    EXPECT_STREQ(lump->text, "Lump123");
    ASSERT_EQ(lump->count, 1);
    const St_kind262* volume = Member(lump, 0);
    EXPECT_STREQ(volume->text, "Volume122");
    ASSERT_EQ(volume->count, 1);
    const St_kind262* shell = Member(volume, 0);
    EXPECT_STREQ(shell->text, "Shell121");
    ASSERT_EQ(shell->count, 6);
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        ASSERT_EQ(shell->members[f]->kind, 222);
        const auto* face = static_cast<const St_curve_bounded_surface*>(shell->members[f]->item);
        EXPECT_EQ(face->header.source_id, K::face + f);
        ASSERT_NE(face->basis_surface, nullptr);
        // The plane under each face becomes its bounded patch.
        EXPECT_EQ(face->basis_surface->kind, 236);
        ASSERT_EQ(face->count, 1);
        const St_composite_curve_162* outer = face->boundaries[0];
        ASSERT_EQ(outer->form, kStBoundaryOuter);
        ASSERT_EQ(outer->boundary->count, 4);
        for (int s = 0; s < 4; ++s) {
            const St_composite_curve_segment* segment = outer->boundary->segments[s];
            EXPECT_EQ(segment->flag, 1) << s;
            const auto* curve = static_cast<const St_surface_curve*>(segment->parent->item);
            ASSERT_NE(curve->curve_3d, nullptr) << s;
            // Each edge curve runs between two corners of the cube.
            St_coords ends[2];
            st_curve_start_point(curve->curve_3d, &ends[0]);
            st_curve_end_point(curve->curve_3d, &ends[1]);
            for (const St_coords& p : ends) {
                for (const double c : {p.x, p.y, p.z}) {
                    EXPECT_TRUE(std::fabs(c) < 1e-9 || std::fabs(c - 2) < 1e-9) << c;
                }
            }
        }
    }
}

TEST_F(CgmRecordTopologyTest, OtherChildrenSkippedAndUnreadableFacesLeftOut)
{
    Set body;
    ASSERT_EQ(g5r_cgm_read_body(*stream.reader, 200, body.record), 0);
    ASSERT_EQ(body.record->count, 2);
    EXPECT_STREQ(Member(body.record, 0)->text, "Shell121");
    EXPECT_STREQ(Member(body.record, 1)->text, "Lump123");

    Set shell;
    ASSERT_EQ(g5r_cgm_read_shell(*stream.reader, 202, shell.record), 0);
    ASSERT_EQ(shell.record->count, 2);
    const auto faceId = [&](int i) {
        return static_cast<const St_curve_bounded_surface*>(shell.record->members[i]->item)
            ->header.source_id;
    };
    EXPECT_EQ(faceId(0), K::face);
    EXPECT_EQ(faceId(1), K::face + 2);

    // A set of another type keeps its name only; an absent key answers 1.
    Set lumpAsBody;
    EXPECT_EQ(g5r_cgm_read_body(*stream.reader, K::lump, lumpAsBody.record), 0);
    EXPECT_STREQ(lumpAsBody.record->text, "Body123");
    EXPECT_EQ(lumpAsBody.record->count, 0);
    Set absent;
    EXPECT_EQ(g5r_cgm_read_lump(*stream.reader, 9999, absent.record), 1);
}

TEST_F(CgmRecordTopologyTest, WiresInTheirSense)
{
    struct Case {
        std::int32_t key;
        bool reversed;
    };
    for (const Case& c : {Case{203, true}, Case{204, false}, Case{205, true}}) {
        SCOPED_TRACE(c.key);
        St_composite_curve* wire = st_new_composite_curve();
        ASSERT_EQ(g5r_cgm_read_wire(*stream.reader, c.key, wire), 0);
        ASSERT_EQ(wire->count, 2);
        const std::int32_t first = wire->segment(0)->parent->header.source_id;
        EXPECT_EQ(first, c.reversed ? K::edge + 1 : K::edge);
        st_free_composite_curve(wire);
    }
}

TEST_F(CgmRecordTopologyTest, FreeVerticesTakeTheirVertexKey)
{
    // A readable point gives its position with the vertex's key.
    St_direction* point = st_new_direction();
    EXPECT_EQ(g5r_cgm_read_vertex(*stream.reader, 213, point), 0);
    EXPECT_EQ(point->header.source_id, 212);
    EXPECT_EQ(point->x, 4);
    EXPECT_EQ(point->z, 6);
    // The cube's points carry no geometry: an error, never the origin; so
    // is a free vertex without a vertex, and a key outside the table.
    St_direction* untouched = st_new_direction();
    untouched->x = 5;
    for (const std::int32_t key : {206, 207, 9999}) {
        EXPECT_EQ(g5r_cgm_read_vertex(*stream.reader, key, untouched), 1) << key;
        EXPECT_EQ(untouched->x, 5) << key;
    }
    st_free_entity(37, point);
    st_free_entity(37, untouched);
}

}  // namespace
