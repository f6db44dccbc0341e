// Layouts of the surfaces placed over their child 0: the offset surface
// (215) and the affinely transformed surface (246). R: raw 8-byte double;
// I: CGM int. No part of the corpus holds either, so only the forms up to
// 2011Fall are read; a compressed record is refused, not guessed.
//
//  215 | distance R, 4 skip R
//  246 | 4 skip R, 4 skip I, X axis 3R, Y axis 3R, Z axis 3R, origin 3R
#include "kit/cgm/g5r_cgm_layouts.h"

namespace {

void RefuseCompressed(const g5r_CgmRecordCursor& in, int type)
{
    if (in.Context().IsCompressed()) {
        Pcatiav5r::Binary::g5r_throw_read_error("no known compressed form of type %d", type);
    }
}

}  // namespace

void g5r_cgm_layout_offset_surface(g5r_CgmRecordCursor& in, g5r_CgmOffsetSurface& out)
{
    RefuseCompressed(in, 215);
    out.distance = in.ReadDouble();
    in.SkipDoubles(4);
}

void g5r_cgm_layout_transformed_surface(g5r_CgmRecordCursor& in, g5r_CgmTransformedSurface& out)
{
    RefuseCompressed(in, 246);
    in.SkipDoubles(4);
    for (int i = 0; i < 4; ++i) in.ReadInt();
    for (g5r_CgmXyz& axis : out.axes) axis = g5r_cgm_layout_xyz(in);
    out.origin = g5r_cgm_layout_xyz(in);
}
