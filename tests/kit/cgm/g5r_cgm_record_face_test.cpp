// The record road's face senses: the sense of a face in its shell by the
// shell's kind and word, coedges turned against their p-curves by their two
// loop words, and a cube face whose loop says so, trimmed.
#include "kit/cgm/g5r_cgm_record_face.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_nurbs_cleanup.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_stream_writer.h"
#include "tests/support/cgm_topology_writer.h"

namespace {

using rivu_test::CgmValues;

struct SenseCase {
    const char* name;
    std::int16_t kind;
    std::vector<std::uint16_t> words;  // one per face of the shell
    std::int32_t index;
    bool singleFaceShells;
    std::int32_t sense;
};

TEST(CgmRecordFaceTest, FaceSenseInItsShell)
{
    const SenseCase cases[] = {
        {"kind 1, word 1", 1, {1, 2}, 0, false, 0},
        {"kind 1, word 2", 1, {1, 2}, 1, false, 1},
        {"kind 1, word -1", 1, {0xffff, 1}, 0, false, 1},
        {"kind -1, word 1", -1, {2, 1}, 1, false, 0},
        {"kind 3 of two faces", 3, {1, 2}, 0, false, 0},
        {"kind 3 of two faces, word 2", 3, {1, 2}, 1, false, 1},
        {"kind 3 of one face gives none", 3, {1}, 0, false, -1},
        {"kind 3 of one face with the option", 3, {1}, 0, true, 0},
        {"kind 3 of one face with the option, word 2", 3, {2}, 0, true, 1},
        {"no index", 1, {1, 1}, -1, false, -1},
    };
    for (const SenseCase& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        CgmValues shell;
        shell.Tagged(0).Short(static_cast<std::uint16_t>(c.kind));
        std::vector<std::int32_t> faces;
        for (std::size_t i = 0; i < c.words.size(); ++i) {
            shell.Short(c.words[i]);
            faces.push_back(10 + static_cast<std::int32_t>(i));
        }
        std::vector<rivu_test::CgmRecord> records = {{520, 1, faces, shell.Take()}};
        for (const std::int32_t face : faces) records.push_back({512, face, {}, {}});
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
        EXPECT_EQ(g5r_cgm_read_face_sense(*stream.reader, 1, c.index, c.singleFaceShells), c.sense);
        EXPECT_TRUE(stream.reader->report.problems.empty());
    }
    // A list cut short, or of a kind not known, is reported and gives no
    // sense.
    CgmValues cut, unknownKind;
    cut.Tagged(0).Short(1).Short(1);
    unknownKind.Tagged(0).Short(2).Short(1).Short(1);
    for (CgmValues* data : {&cut, &unknownKind}) {
        g5r_cgm_state().reset();
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(
            {{520, 1, {10, 11}, data->Take()}, {512, 10, {}, {}}, {512, 11, {}, {}}});
        EXPECT_EQ(g5r_cgm_read_face_sense(*stream.reader, 1, 1), -1);
        ASSERT_EQ(stream.reader->report.problems.size(), 1u);
        EXPECT_NE(stream.reader->report.problems[0].find("shell 1"), std::string::npos);
    }
    g5r_cgm_state().reset();
}

// R20 writes the shell's kind as a compact integer (05 is 1, 0d is 3) and
// the per-face words as 16 bits; read as a 16-bit kind every sense was lost.
TEST(CgmRecordFaceTest, FaceSensesOfR20Shells)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> shell;  // the measured bytes, three faces
        std::vector<std::int32_t> senses;
    };
    const Case cases[] = {
        {"kind 1", {0x86, 0x05, 0x01, 0x00, 0xff, 0xff, 0x01, 0x00, 0x03}, {0, 1, 0}},
        {"kind 3", {0x86, 0x0d, 0xff, 0xff, 0x01, 0x00, 0xff, 0xff, 0x03}, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        rivu_test::CgmStreamWriter writer(rivu_test::CgmLayout::R20, "www.3ds.com/2009Fall");
        writer.Flags(0x000b).Add({520, 1, {10, 11, 12}, c.shell});
        for (std::int32_t face = 10; face < 13; ++face) writer.Add({512, face, {}, {}});
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmStream(writer);
        for (std::int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(g5r_cgm_read_face_sense(*stream.reader, 1, i), c.senses[i]) << "face " << i;
        }
        EXPECT_TRUE(stream.reader->report.problems.empty());
    }
    g5r_cgm_state().reset();
}

TEST(CgmRecordFaceTest, CoedgeAgainstItsPCurveUnlessBothWordsAgree)
{
    struct Case {
        std::int16_t coedge, loop;
        bool against;
    };
    const Case cases[] = {
        {1, 1, false}, {-1, -1, false}, {1, -1, true}, {-1, 1, true}, {0, 1, true}};
    for (const Case& c : cases) {
        g5r_CgmLoopSenses senses;
        senses.entries.push_back({1, c.coedge, c.loop});
        EXPECT_EQ(g5r_cgm_coedge_against_pcurve(senses, 0), c.against) << c.coedge << " " << c.loop;
    }
    // A coedge the loop lists no entry for runs with its p-curve.
    EXPECT_FALSE(g5r_cgm_coedge_against_pcurve(g5r_CgmLoopSenses{}, 0));
    EXPECT_FALSE(g5r_cgm_coedge_against_pcurve(g5r_CgmLoopSenses{}, -1));
}

// From R21 a shell's bit of 1 is the list's word 1 (the face against its
// surface's normal, sense 0) and a bit of 0 is sense 1; a coedge runs
// against its p-curve when its third loop bit (along its edge) is clear.
TEST(CgmRecordFaceTest, SensesFromTheBitStringsOfR21)
{
    struct ShellCase {
        const char* name;
        int kind;
        std::vector<bool> bits;
        std::int32_t index;
        std::int32_t sense;
    };
    const ShellCase shells[] = {
        {"kind 1, bit 1", 1, {true, false, true}, 0, 0},
        {"kind 1, bit 0", 1, {true, false, true}, 1, 1},
        {"kind 1, third face", 1, {true, false, true}, 2, 0},
        {"kind 3 of two faces, bit 1", 3, {true, false}, 0, 0},
        {"kind 3 of one face gives none", 3, {true}, 0, -1},
    };
    for (const ShellCase& c : shells) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        std::vector<std::int32_t> faces;
        for (std::size_t i = 0; i < c.bits.size(); ++i)
            faces.push_back(10 + static_cast<std::int32_t>(i));
        std::vector<rivu_test::CgmRecord> records = {
            {520, 1, faces, rivu_test::CgmShellBitsData(c.kind, c.bits)}};
        for (const std::int32_t face : faces) records.push_back({512, face, {}, {}});
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects2011(records);
        EXPECT_EQ(g5r_cgm_read_face_sense(*stream.reader, 1, c.index), c.sense);
        EXPECT_TRUE(stream.reader->report.problems.empty());
    }
    // A loop of three coedges, the second against its edge; the same bits
    // under a loop of two coedges are reported and reverse nothing; a loop
    // without data reverses nothing, unreported.
    const std::vector<std::uint8_t> bits =
        rivu_test::CgmLoopBitsData(true, {{true, true, true}, {true, true, false}, {}});
    const std::vector<std::vector<std::int32_t>> children = {{20, 30, 21, 31, 22, 32},
                                                             {20, 30, 21, 31}};
    for (std::size_t l = 0; l < children.size(); ++l) {
        g5r_cgm_state().reset();
        std::vector<rivu_test::CgmRecord> records = {{521, 1, children[l], bits},
                                                     {521, 2, {20, 30}, {}}};
        for (std::int32_t k = 0; k < 3; ++k) {
            records.push_back({150, 20 + k, {}, {}});
            records.push_back({511, 30 + k, {}, {}});
        }
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects2011(records);
        g5r_CgmLoopSenses senses;
        const bool read = g5r_cgm_read_loop_senses(*stream.reader, 1, senses);
        EXPECT_EQ(read, l == 0);
        EXPECT_EQ(stream.reader->report.problems.empty(), l == 0);
        EXPECT_FALSE(g5r_cgm_coedge_against_pcurve(senses, 0));
        EXPECT_EQ(g5r_cgm_coedge_against_pcurve(senses, 1), l == 0);
        EXPECT_FALSE(g5r_cgm_coedge_against_pcurve(senses, 2));
        g5r_CgmLoopSenses none;
        EXPECT_FALSE(g5r_cgm_read_loop_senses(*stream.reader, 2, none));
        EXPECT_TRUE(none.entries.empty());
    }
    // From R21 the second bit is not part of the rule.
    g5r_CgmLoopSenses senses;
    senses.bits = true;
    senses.entries = {{1, -1, 1}, {1, 1, -1}, {-1, -1, -1}};
    EXPECT_FALSE(g5r_cgm_coedge_against_pcurve(senses, 0));
    EXPECT_TRUE(g5r_cgm_coedge_against_pcurve(senses, 1));
    EXPECT_TRUE(g5r_cgm_coedge_against_pcurve(senses, 2));
    g5r_cgm_state().reset();
}

// The unit cube's bottom face: corners 0, 2, 3, 1; its loop says the coedges
// from corner 3 to 1 and from 1 to 0 run against their p-curves. Once
// trimmed, the plane is a patch over the loop, the loop runs on from
// segment to segment counter-clockwise, and every p-curve, put on the
// patch, runs between the ends of its own edge's curve.
TEST(CgmRecordFaceTest, CubeFaceTakesItsSenseAndKeepsEachPCurveWithItsEdge)
{
    using K = rivu_test::CgmCubeKeys;
    g5r_cgm_state().reset();
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(rivu_test::CgmCubeRecords(1.0));
    St_curve_bounded_surface* face = st_new_curve_bounded_surface();
    ASSERT_EQ(g5r_cgm_read_face(*stream.reader, K::face, 0, K::shell, face), 0);
    EXPECT_TRUE(stream.reader->report.problems.empty());
    // A shell of kind 3 over six faces, each with the word 1.
    EXPECT_EQ(face->header.sense, 0);
    ASSERT_EQ(face->count, 1);
    EXPECT_EQ(face->boundaries[0]->header.sense, 1);
    ASSERT_NE(face->basis_surface, nullptr);
    EXPECT_EQ(face->basis_surface->kind, 236);
    const St_composite_curve_163* outer = face->boundaries[0]->boundary;
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->count, 4);
    const double starts[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(outer->segments[s]->flag, 1);
        const auto* curve = static_cast<const St_surface_curve*>(outer->segments[s]->parent->item);
        const auto* pcurve = static_cast<const St_pcurve*>(curve->geometry[0]->item);
        St_curve_entity* view = st_make<St_curve_entity>();
        view->kind = pcurve->reference->items[0]->kind;
        view->item = pcurve->reference->items[0]->item;
        St_coords start, end;
        st_curve_start_point(view, &start);
        st_curve_end_point(view, &end);
        view->item = nullptr;
        view->kind = 0;
        st_free_curve_entity(view);
        EXPECT_NEAR(start.x, starts[s][0], 1e-9);
        EXPECT_NEAR(start.y, starts[s][1], 1e-9);
        ASSERT_NE(curve->curve_3d, nullptr);
        St_coords a, b, p, q;
        st_curve_start_point(curve->curve_3d, &a);
        st_curve_end_point(curve->curve_3d, &b);
        ASSERT_TRUE(st_surface_eval_ok(face->basis_surface, start.x, start.y, &p));
        ASSERT_TRUE(st_surface_eval_ok(face->basis_surface, end.x, end.y, &q));
        const auto near = [](const St_coords& x, const St_coords& y) {
            return std::hypot(x.x - y.x, x.y - y.y, x.z - y.z) < 1e-6;
        };
        EXPECT_TRUE((near(p, a) && near(q, b)) || (near(p, b) && near(q, a)));
    }
    st_free_curve_bounded_surface(face);
    // Read alone the face keeps the default sense.
    face = st_new_curve_bounded_surface();
    ASSERT_EQ(g5r_cgm_read_face(*stream.reader, K::face + 1, -1, 0, face), 0);
    EXPECT_EQ(face->header.sense, 0);
    st_free_curve_bounded_surface(face);
    g5r_cgm_state().reset();
}

}  // namespace
