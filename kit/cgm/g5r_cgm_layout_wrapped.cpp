// Layouts of the surfaces kept over other surfaces, their children: the
// sweep (212), fillet carrier (241), draft (242), chamfer (244) and set of
// surfaces (251). S: CGM short (two bytes, compact in compact streams); B:
// byte; I: CGM int; R: raw 8-byte double.
//
//  212 | nothing (26 of 26 records empty, release 20 and compressed)
//  241 | with five children: S, S, R (reach), S, S, R, S, S (433 of 433
//      |   read exactly, releases 11 to 28, every one of five children);
//      | with eight children (2018Fall, 8 of 8): S, S (9), S, S, R, S, S:
//      |   the first end stores no value
//  242 | S, S, S, 7 R (6 of 6, releases 20 and 21)
//  244 | S, S, B, S, S; from release 20 on I, R, R (the two values look
//      |   like a length and an angle of pi/4) (59 of 59, releases 19 to 28)
//  251 | S, 4 R; compressed records then S, S (6 of 6, all compressed; the
//      |   plain form is not seen)
// The compressed records of 212, 241, 244 and 251 read the same (their
// integers are compact, their doubles plain); no compressed draft is seen,
// so one is refused.
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_version.h"

namespace {

// The fillet carrier's children when its record holds its ends, and when
// it holds only the second end's value.
constexpr std::uint32_t kCarrierChildren = 5;
constexpr std::uint32_t kCarrierChildrenOneValue = 8;

}  // namespace

void g5r_cgm_layout_sweep_surface(g5r_CgmRecordCursor&, g5r_CgmSweepSurface&) {}

void g5r_cgm_layout_draft_surface(g5r_CgmRecordCursor& in, g5r_CgmDraftSurface& out)
{
    g5r_cgm_refuse_unknown_compressed(in, g5r_CgmType::Draft);
    for (std::int16_t& word : out.words) word = in.ReadShort();
    for (double& value : out.values) value = in.ReadDouble();
}

void g5r_cgm_layout_chamfer_surface(g5r_CgmRecordCursor& in, g5r_CgmChamferSurface& out)
{
    out.words[0] = in.ReadShort();
    out.words[1] = in.ReadShort();
    out.flag = in.ReadByte();
    out.words[2] = in.ReadShort();
    out.words[3] = in.ReadShort();
    // Release 19 and older records end here.
    out.valued = in.Context().versionKind >= g5r_kCgmKindWeb;
    if (!out.valued) return;
    out.count = in.ReadInt();
    out.values[0] = in.ReadDouble();
    out.values[1] = in.ReadDouble();
}

void g5r_cgm_layout_fillet_carrier(g5r_CgmRecordCursor& in, std::uint32_t childCount,
                                   g5r_CgmFilletCarrier& out)
{
    out = g5r_CgmFilletCarrier();
    if (childCount == kCarrierChildrenOneValue) {
        // No reach stored: the carrier is taken as before, without one.
        for (int i = 0; i < 4; ++i) out.words[i] = in.ReadShort();
        out.values[1] = in.ReadDouble();
        out.words[4] = in.ReadShort();
        out.words[5] = in.ReadShort();
        return;
    }
    if (childCount != kCarrierChildren) return;
    out.reaches = true;
    for (int end = 0; end < 2; ++end) {
        out.words[2 * end] = in.ReadShort();
        out.words[2 * end + 1] = in.ReadShort();
        out.values[end] = in.ReadDouble();
    }
    out.words[4] = in.ReadShort();
    out.words[5] = in.ReadShort();
    out.reach = out.values[0];
}

void g5r_cgm_layout_surface_set(g5r_CgmRecordCursor& in, g5r_CgmSurfaceSet& out)
{
    out.words[0] = in.ReadShort();
    for (double& value : out.values) value = in.ReadDouble();
    if (!in.Context().IsCompressed()) return;
    out.words[1] = in.ReadShort();
    out.words[2] = in.ReadShort();
}
