// The byte form of entity records: what documents on disk hold, written
// the same whatever buffer a save encodes into.
#include "platform/host/record_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace rivu::host::test {
namespace {

// Records of every array form: each case keeps its arrays alive in `Case`.
struct Case {
    const char* what;
    ent rec{};
    uint8_t screen = 0;
    // The record points into these arrays rather than owning them. Moving a Case keeps the heap
    // buffers where they are, so the pointers hold; a copied Case would still point into the
    // arrays of the one it was copied from.
    std::vector<double> doubles;
    std::vector<uint8_t> bytes;
    std::vector<float> floats;
};

std::vector<Case> Cases()
{
    // Sized once and never grown. The order must match kSavedBytes, which is compared by index.
    std::vector<Case> out(8);
    for (Case& c : out) {
        // The shared head is filled with telling values, so that a field moved or narrowed shows
        // in the bytes: level -7 is saved as f9ffffff, and the third attribute, 0x10003, as
        // 03000100, which 16 bits could not hold.
        zero_ent(c.rec);
        c.rec.status = 1;
        c.rec.color = 3;
        c.rec.level = -7;
        c.rec.persistent_id = 5;
        c.rec.sel = 0x8001;
        c.rec.attrib = {1, 2, 0x10003, 4};
    }
    out[0].what = "point";
    out[0].rec.kind = ENT_POINT;
    // Set for the point alone: the fifth byte of its saved form is 01, and 00 in the other seven.
    out[0].screen = 1;
    out[0].rec.pt = {{1.5, -2, 1e300}};

    out[1].what = "NURBS curve with its knots and points";
    out[1].rec.kind = ENT_NURBS;
    out[1].rec.nb.n_knots = 4;
    out[1].rec.nb.n_poles = 2;
    out[1].rec.nb.degree = 1;
    out[1].rec.nb.dim = 3;
    out[1].rec.nb.t1 = 1;
    out[1].rec.nb.one = 1;
    // Four knots, then two points of three coordinates: ten doubles, whose count stands in the
    // saved bytes as 0a000000.
    out[1].doubles = {0, 0, 1, 1, 0, 0, 0, 1, 2, -3};
    out[1].rec.nb.data = out[1].doubles.data();

    out[2].what = "NURBS curve whose points are missing";
    // The counts still say four knots and two points while the array is gone. The saved form then
    // has 0 where the case before has its count of ten, and no doubles follow.
    out[2].rec = out[1].rec;
    out[2].rec.nb.data = nullptr;

    out[3].what = "note";
    out[3].rec.kind = ENT_NOTE;
    out[3].rec.note.view = 2;
    out[3].rec.note.fa.height = 3.5;
    // Static, because the record keeps only the pointer and is used after this function returns.
    // It is saved as three bytes, 486900, the closing zero included.
    static char text[] = "Hi";
    out[3].rec.note.text = text;

    out[4].what = "extrusion of a curve";
    out[4].rec.kind = ENT_SURFACE;
    out[4].rec.surf.type = SURF_EXTRUSION;
    out[4].rec.surf.u1 = 1;
    out[4].rec.surf.v1 = 2;
    out[4].rec.surf.extr.vec[2] = 1;
    out[4].rec.surf.extr.curve = reinterpret_cast<db_list_ent_type*>(&out[4]);  // any handle: Pid42

    out[5].what = "ruled surface without its curves";
    out[5].rec.kind = ENT_SURFACE;
    out[5].rec.surf.type = SURF_RULED;
    // Both curve references stay null, and they are saved as zeros, not as the 42 that Pid42
    // gives.
    out[5].rec.surf.ruled.n2 = 2;

    out[6].what = "trimmed surface";
    out[6].rec.kind = ENT_SURFACE;
    out[6].rec.surf.type = SURF_TRIMMED;
    out[6].rec.surf.trim.n_pts = 1;
    out[6].rec.surf.trim.n_bnd = 1;
    out[6].bytes.resize(20);
    // The largest value is 19 * 13 = 247, so nothing wraps and all twenty bytes differ: one
    // dropped or out of place is seen.
    for (size_t i = 0; i < out[6].bytes.size(); ++i) out[6].bytes[i] = static_cast<uint8_t>(i * 13);
    out[6].rec.surf.trim.trim = out[6].bytes.data();

    out[7].what = "mesh";
    out[7].rec.kind = ENT_MESH;
    out[7].rec.mesh.n_triangles = 1;
    // One triangle is three corners of three floats, so the saved count is 9.
    out[7].floats = {0, 0, 0, 1, 0, 0, 0, 1, -0.5f};
    out[7].rec.mesh.vertices = out[7].floats.data();
    return out;
}

// Every reference is entity 42.
int32_t Pid42(const db_list_ent_type*)
{
    // The argument is not looked at, so a handle that leads to no real entity will do. In the
    // extrusion's bytes the reference reads 2a000000.
    return 42;
}

// Written by the encoder that saved the documents already on disk, in the
// order of Cases(): a record must keep this form for them to load.
const char* const kSavedBytes[] = {
        "0100000001010003f9ffffff05000000018000000000010000000200000003000100040000000000"
        "00000000f83f00000000000000c09c7500883ce4377e00000000000000000000000000000000",  // point
        "8000000000010003f9ffffff05000000018000000000010000000200000003000100040000000400"
        "0200010300000000000000000000000000000000f03f000000000000000000000000000000000000"
        "000000000000010a0000000000000000000000000000000000000000000000000000000000000000"
        "0000000000f03f000000000000f03f00000000000000000000000000000000000000000000000000"
        "0000000000f03f000000000000004000000000000008c0",  // NURBS curve with its knots and points
        "8000000000010003f9ffffff05000000018000000000010000000200000003000100040000000400"
        "0200010300000000000000000000000000000000f03f000000000000000000000000000000000000"
        "0000000000000100000000000000000000000000000000",  // NURBS curve whose points are missing
        "1000000000010003f9ffffff05000000018000000000010000000200000003000100040000000000"
        "000000000000000000000000000000000000000000000200000000000000000000000c4000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000300000000000000486900",  // note
        "0001000000010003f9ffffff05000000018000000000010000000200000003000100040000000600"
        "000000000000000000000000000000f03f0000000000000000000000000000004000000000000000"
        "000000000000000000000000000000f03f00000000000000002a0000000000000000000000000000"
        "0000000000",  // extrusion of a curve
        "0001000000010003f9ffffff05000000018000000000010000000200000003000100040000000400"
        "00000000000000000000000000000000000000000000000000000000000000000000000200000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000",  // ruled surface without its curves
        "0001000000010003f9ffffff05000000018000000000010000000200000003000100040000000a00"
        "00000000000000000000000000000000000000000000000000000000000000000000000100000100"
        "0000000000000000000000001400000000000000000d1a2734414e5b6875828f9ca9b6c3d0ddeaf7",  // trimmed surface
        "0000020000010003f9ffffff05000000018000000000010000000200000003000100040000000100"
        "0000000000000000000000000000090000000000000000000000000000000000803f000000000000"
        "0000000000000000803f000000bf",  // mesh
};

std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> out;
    // Two digits make one byte. Writing the bound as i + 1 < size, not i < size - 1, keeps an
    // empty string from wrapping the unsigned size around.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

TEST(RecordCodecTest, RecordsKeepTheFormDocumentsHold)
{
    const std::vector<Case> cases = Cases();
    // The cases and the saved strings are paired by index alone, so a case added without its
    // string must stop the test before the loop reads past the array.
    ASSERT_EQ(cases.size(), std::size(kSavedBytes));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(EncodeRecord(cases[i].rec, cases[i].screen, Pid42), FromHex(kSavedBytes[i]))
            << cases[i].what;
}

// A save encodes records one after another into one buffer: each lands
// after what is there, whatever the sizes before it.
TEST(RecordCodecTest, RecordsAddedAfterWhatTheBufferHolds)
{
    const std::vector<Case> cases = Cases();
    // The buffer starts with two bytes that belong to no record, so an encoder that cleared it or
    // wrote from its start would be caught at the first case.
    std::vector<uint8_t> buffer = {0xee, 0xdd};
    std::vector<uint8_t> expected = buffer;
    for (size_t round = 0; round < 2; ++round) {
        for (size_t i = 0; i < cases.size(); ++i) {
            // In the second round i = 0 gives k = 7, so the mesh is encoded twice running and the
            // cases then come back in reverse.
            const size_t k = round == 0 ? i : cases.size() - 1 - i;  // growing, then shrinking
            EncodeRecord(cases[k].rec, cases[k].screen, Pid42, &buffer);
            const std::vector<uint8_t> one = FromHex(kSavedBytes[k]);
            expected.insert(expected.end(), one.begin(), one.end());
            // The whole buffer is compared, so earlier records must be untouched too. ASSERT stops
            // at the first difference, since every later comparison would carry it along and fail
            // as well.
            ASSERT_EQ(buffer, expected) << cases[k].what;
        }
    }
}

}  // namespace
}  // namespace rivu::host::test
