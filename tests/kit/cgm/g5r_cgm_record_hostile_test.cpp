// The record road's topology, face, point, derived, swept, ruled, wrapped,
// bent, fin-equation and analytic-surface readers on hostile
// bytes: every data byte of a stream of related objects is changed in turn
// and every reader runs on every object. Nothing may crash, hang or leak
// (the sanitizers watch); results are not compared.
#include <gtest/gtest.h>

#include <vector>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_analytic.h"
#include "kit/cgm/g5r_cgm_record_coedge.h"
#include "kit/cgm/g5r_cgm_record_edges.h"
#include "kit/cgm/g5r_cgm_record_face.h"
#include "kit/cgm/g5r_cgm_record_points.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_record_topology.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/records/st_constructors.h"
#include "tests/kit/cgm/record_test_samples.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_stream_writer.h"
#include "tests/support/test_slice.h"

namespace {

using rivu_test::CgmRecord;
using rivu_test::CgmValues;

// Builds one stream of linked records of many types, then reads it unchanged and again with single
// data bytes altered. Objects() supplies the records, the writer turns them into bytes and gives
// the offset of each record's data, and RunReaders() calls the readers on each key the inventory
// found. The unchanged stream goes first and must read without a problem; after that only survival
// counts, so return codes are dropped. Each altered stream gets a new reader, while the global
// state is reset only at the start and end of the test.
std::vector<std::uint8_t> Data(CgmValues& v) { return v.Take(); }

// The nine values of an identity matrix, then 0, 0, 1; the bent surface 103 takes it for both of
// its frames.
constexpr double kFrame[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1};
constexpr double kUnit[3] = {0, 1, 0};
constexpr double kWave[5] = {0.5, 2, 3, 0.1, 0.2};

// Each record is a type, a key, the keys it refers to and its data bytes. The order of the calls
// on a CgmValues is the byte layout, so a value added or moved shifts what the readers find after
// it.
std::vector<CgmRecord> Objects()
{
    CgmValues list, line, plane, vertex, pairs, pointOnSurface, derived, extrusion, onCurve;
    // One entry of kind 5 with its five values, then the breakpoints 0 and 1 with the targets 0
    // and 2: a parameter of 0.5 on list 61 is 1 on its second child, curve 65.
    list.Tagged(1).Short(5).Doubles({0, 1, 0, 2, 0}).Tagged(2).Doubles({0, 1, 0, 2});
    list.Doubles({0, 1, 0}).Int32(0);
    line.Doubles({0, 0, 1, 1, 0, 5});
    plane.Doubles({10, 0, 0}).Byte(0).Doubles({0, 1, 0, 0, 0, 1, 20, 30, 0, 0, 0, 0});
    vertex.Tagged(0);
    pairs.Tagged(2).Double(1).Int(1).Double(2).Int(1);
    pointOnSurface.Doubles({2, 3});
    derived.Doubles({0, 0}).Int(3).Doubles({0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 0, 0});
    extrusion.Doubles({0, 0, 1, -1, 4, 1, 0, 0, 1}).Int32(1).Int32(1);
    onCurve.Double(0.5).Int(1);
    CgmValues circle, wrapper, offset, cylinder, offsetSurface, revolution, circle3d;
    // Reversed, across the half turn of its circle profile.
    revolution.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 6, 5, 8}).Int32(1).Int32(1);
    revolution.Doubles({1, 1, -1, 0}).Int32(0).Doubles({0});
    circle3d.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 12, 1, 0});
    cylinder.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 3, -5, 5, 4, 1, 0});
    offsetSurface.Doubles({1, 0, 0, 1, 1});
    circle.Doubles({0.5, 0.25}).Int32(2).Int32(1).Doubles({0.1, 0, 0.3, 1, 0});
    wrapper.Int32(0).Doubles({0, 1, 0}).Int32(0);
    offset.Doubles({0, 0}).Int(2).Doubles({1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0});
    CgmValues placement;
    placement.Doubles({0, 0, 0, 0}).Int32(0).Int32(0).Int32(0).Int32(0);
    // Twice the identity matrix, then 10, 0, 0; object 102 applies this placement to the ruled
    // surface 100.
    placement.Doubles({2, 0, 0, 0, 2, 0, 0, 0, 2, 10, 0, 0});
    const std::vector<std::uint8_t> pairData = Data(pairs);
    // The keys form a web: body 92 reaches face 90 through shell 91, the face uses loop 80, and
    // the loop names edge 60 and curve 61. A changed byte low down, say in plane 66, therefore
    // also reaches the readers of what stands on it. Object 99 refers to itself, so following
    // references has to end. Records with empty data get no changes of their own; they are read
    // and lead to others.
    return {
        {521, 80, {61, 60, 61, 60}, {}},
        {511, 60, {61, 62, 63, 71, 72}, {1, 0}},
        {192, 61, {64, 65}, Data(list)},
        {510, 62, {70}, Data(vertex)},
        {510, 63, {70}, Data(vertex)},
        {150, 64, {66}, Data(line)},
        {130, 65, {}, rivu_test::CgmNurbsCurveData()},
        {200, 66, {}, Data(plane)},
        {13, 70, {71}, {}},
        {14, 71, {61, 64}, pairData},
        {14, 72, {64, 61}, pairData},
        {13, 73, {74}, {}},
        {12, 74, {66}, Data(pointOnSurface)},
        {110, 75, {65}, Data(derived)},
        {210, 76, {64}, Data(extrusion)},
        {13, 77, {78}, {}},
        {11, 78, {75}, Data(onCurve)},
        {151, 79, {81}, Data(circle)},
        {231, 81, {}, rivu_test::CgmNurbsSurfaceData()},
        {216, 82, {}, rivu_test::CgmFilletData({0, 1, 3})},
        {193, 83, {79}, Data(wrapper)},
        {110, 84, {83}, Data(offset)},
        {211, 85, {86}, Data(revolution)},
        {101, 86, {}, Data(circle3d)},
        // Faces, shells, a body, a wire, a free vertex; wrapped, offset,
        // placed and analytic surfaces, one wrapping itself.
        {512, 90, {66, 80}, {}},
        {520, 91, {90, 90}, {}},
        {500, 92, {91, 93, 94}, {}},
        {502, 93, {60}, {0, 0, 0, 1, 0}},
        {524, 94, {62}, {}},
        {201, 95, {}, Data(cylinder)},
        {215, 96, {95}, Data(offsetSurface)},
        {244, 97, {96}, {}},
        {251, 98, {64, 97}, {}},
        {247, 99, {99}, {}},
        {243,
         100,
         {},
         rivu_test::CgmRuledSurfaceData({{0, {0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 0, 1}},
                                         {1, {1, 0, 0}, {1, 0, 0}, {1, 2, 1}, {1, 0, 1}}},
                                        1, 3, false)},
        {240,
         101,
         {},
         rivu_test::CgmRuledSurface240Data({{0, {0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 0, 1}},
                                            {1, {1, 0, 0}, {1, 0, 0}, {1, 2, 1}, {1, 0, 1}}},
                                           1, 3)},
        {246, 102, {100}, Data(placement)},
        // A bent plane under a face, so that it is read within a box.
        {245, 103, {66}, rivu_test::CgmBentSurfaceData(0.5, kFrame, kFrame)},
        {512, 104, {103, 80}, {}},
        // A fin's equation, alone and in a face's loop.
        {155, 105, {}, rivu_test::CgmEquationPCurveData(0, 1, 1, kUnit, kWave)},
        {521, 106, {105, 60}, {}},
        {512, 107, {66, 106}, {}},
    };
}

// Offers each key to the readers whatever its type, so a plane is also read as an edge, a body or
// a wire, and a reader has to cope with an object that is not its own.
void RunReaders(g5r_CgmReader& reader)
{
    // The keys are copied first because the readers take the reader by non-const reference; the
    // loop then does not depend on its object list staying as it is.
    std::vector<std::int32_t> keys;
    for (const auto& object : reader.objects) keys.push_back(object->key);
    for (const std::int32_t key : keys) {
        rivu_test::RecordCurve edge;
        g5r_cgm_read_edge(reader, key, edge.reference);
        rivu_test::RecordCurve curve;
        double box[4] = {-1e50, 1e50, -1e50, 1e50};
        g5r_CgmCurveLimits limits;
        // Limits inside span 1, from 0.25 to 0.75, make the curve reader bound what it reads,
        // although the box itself is unlimited.
        limits.start = 0.25;
        limits.end = 0.75;
        limits.startSpan = limits.endSpan = 1;
        g5r_cgm_read_geometry_object(reader, key, curve.reference, box, &limits, nullptr, nullptr,
                                     0);
        St_coords start, end;
        // Each minimum starts above its maximum, so the box is empty until a point widens it.
        double ends[4] = {1e50, -1e50, 1e50, -1e50};
        g5r_cgm_read_surface_curve(reader, key, nullptr, ends, nullptr, &start, &end, 1);
        g5r_cgm_read_point_geometry(reader, key, &start);
        std::vector<g5r_CgmCoedgeItem> items;
        std::int32_t counter = 0;
        // 80 and 61 are the loop and the curve list from Objects(); they stay fixed while each key
        // in turn is tried with them.
        g5r_cgm_add_coedge_item(reader, 80, 1, key, counter, 61, items);
        // A new record for each key, freed whatever the read returned: a failed read may have
        // filled it in part, and what it holds must still be released for the leak check.
        St_surface_entity* surface = st_make<St_surface_entity>();
        double surfaceBox[4] = {-1e50, 1e50, -1e50, 1e50};
        std::int32_t type = 0;
        std::int32_t bases[2] = {};
        g5r_cgm_read_surface(reader, key, surface, surfaceBox, type, bases, 0);
        st_free_surface_entity(surface);
        St_kind262* body = st_new_kind262();
        g5r_cgm_read_body(reader, key, body);
        st_free_kind262(body);
        St_curve_bounded_surface* face = st_new_curve_bounded_surface();
        g5r_cgm_read_face(reader, key, 0, 0, face);
        st_free_curve_bounded_surface(face);
        St_composite_curve* wire = st_new_composite_curve();
        g5r_cgm_read_wire(reader, key, wire);
        st_free_composite_curve(wire);
        St_line* axis = st_new_line();
        std::uint32_t analytic = 0;
        double origin[3] = {};
        g5r_cgm_recognise_analytic_surface(reader, key, analytic, axis, origin);
        st_free_line(axis);
    }
}

TEST(CgmRecordHostileTest, EveryChangedDataByteIsReadSafely)
{
    g5r_cgm_state().reset();
    const std::vector<CgmRecord> records = Objects();
    rivu_test::CgmStreamWriter writer(rivu_test::CgmLayout::R6, "  V5R19-JMA:112007");
    for (const CgmRecord& record : records) writer.Add(record);
    const std::vector<std::uint8_t> bytes = writer.Build();
    {
        std::unique_ptr<g5r_CgmReader> reader = g5r_cgm_create_reader(bytes);
        ASSERT_NE(reader, nullptr);
        ASSERT_EQ(reader->ReadInventory(), 0);
        RunReaders(*reader);
        // The readers have just met many objects of the wrong type and one that wraps itself, and
        // none of that may count as a problem. If the plain stream already failed, the altered
        // ones would exercise little beyond the error paths.
        EXPECT_TRUE(reader->report.problems.empty()) << reader->report.problems.front();
    }
    // Every byte, or a slice of them when CTest runs the test in slices.
    const rivu_test::TestSlice slice = rivu_test::CurrentTestSlice();
    int runs = 0;
    for (std::size_t r = 0; r < records.size(); ++r) {
        // Records were added in this order, so offset r belongs to record r. Only data bytes are
        // altered, not the types, keys or references around them.
        const std::size_t begin = writer.DataOffsets()[r];
        for (std::size_t i = begin; i < begin + records[r].data.size(); ++i) {
            // The slice chooses by position in the stream, so the three values for one byte stay
            // in the same slice.
            if (!slice.Takes(i)) continue;
            // The lowest and highest byte and the old one with its top bit flipped: 0x05 becomes
            // 0x00, 0xff and 0x85. A byte that is already 0 gives one run on the unchanged stream,
            // which does no harm.
            for (const std::uint8_t value :
                 {std::uint8_t{0}, std::uint8_t{0xff}, std::uint8_t(bytes[i] ^ 0x80)}) {
                // A new copy each time keeps the damage to one byte per run.
                std::vector<std::uint8_t> changed = bytes;
                changed[i] = value;
                std::unique_ptr<g5r_CgmReader> reader = g5r_cgm_create_reader(changed);
                // A stream refused this early is a valid outcome, but it is not counted, since no
                // object reader ran on it.
                if (!reader || reader->ReadInventory() != 0) continue;
                RunReaders(*reader);
                ++runs;
            }
        }
    }
    // Guards against a test that passes because nearly every stream was refused. The bound shrinks
    // with the slices: with four of them each needs more than 125 runs.
    EXPECT_GT(runs, static_cast<int>(500 / slice.count));
    // There is no fixture here to do it, so the state left by the last altered stream is cleared
    // for the tests that follow.
    g5r_cgm_state().reset();
}

}  // namespace
