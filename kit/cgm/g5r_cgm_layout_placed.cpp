// Layouts of the surfaces placed over their child 0: the offset surface
// (215) and the affinely transformed surface (246). R: raw 8-byte double;
// I: CGM int. A compressed offset surface is the same five plain doubles
// (R26, R29: 12 records of 40 bytes, distance 4 or -4); a compressed
// transformed surface is refused, not guessed. The four doubles after the
// offset's distance are taken as the box of the basis it covers (what the
// face's box is widened to).
//
//  215 | distance R, u0 R, v0 R, u1 R, v1 R
//  246 | 4 skip R, 4 skip I, X axis 3R, Y axis 3R, Z axis 3R, origin 3R
#include "kit/cgm/g5r_cgm_layouts.h"

void g5r_cgm_layout_offset_surface(g5r_CgmRecordCursor& in, g5r_CgmOffsetSurface& out)
{
    g5r_cgm_refuse_unknown_compressed(in, g5r_CgmType::ProcOffset);
    out.distance = in.ReadDouble();
    out.box[0] = in.ReadDouble();
    out.box[2] = in.ReadDouble();
    out.box[1] = in.ReadDouble();
    out.box[3] = in.ReadDouble();
}

void g5r_cgm_layout_transformed_surface(g5r_CgmRecordCursor& in, g5r_CgmTransformedSurface& out)
{
    g5r_cgm_refuse_unknown_compressed(in, g5r_CgmType::Transformed);
    in.SkipDoubles(4);
    for (int i = 0; i < 4; ++i) in.ReadInt();
    for (g5r_CgmXyz& axis : out.axes) axis = g5r_cgm_layout_xyz(in);
    out.origin = g5r_cgm_layout_xyz(in);
}

bool g5r_cgm_old_transformed_surfaces(const g5r_CgmLayoutContext& context)
{
    return context.versionNumber <= 13;
}
