// Layouts of the surfaces kept over other surfaces, their children: the
// sweep (212), draft (242) and chamfer (244) surfaces, the fillet carrier
// (241) and the set of surfaces (251). S: CGM short; R: raw 8-byte double.
//
//  212, 242, 244 | nothing the readers use: the record is passed over
//  241           | with five children: S, S, reach R; else nothing used
//  251           | S, 4 R (not used), then the children carry the set
#include "kit/cgm/g5r_cgm_layouts.h"

namespace {

void PassOver(g5r_CgmRecordCursor& in, g5r_CgmSurfaceWrapper& out)
{
    out.length = in.Remaining();
    in.Skip(out.length);
}

}  // namespace

void g5r_cgm_layout_sweep_surface(g5r_CgmRecordCursor& in, g5r_CgmSurfaceWrapper& out)
{
    PassOver(in, out);
}

void g5r_cgm_layout_draft_surface(g5r_CgmRecordCursor& in, g5r_CgmSurfaceWrapper& out)
{
    PassOver(in, out);
}

void g5r_cgm_layout_chamfer_surface(g5r_CgmRecordCursor& in, g5r_CgmSurfaceWrapper& out)
{
    PassOver(in, out);
}

void g5r_cgm_layout_fillet_carrier(g5r_CgmRecordCursor& in, std::uint32_t childCount,
                                   g5r_CgmFilletCarrier& out)
{
    g5r_cgm_refuse_unknown_compressed(in, g5r_CgmType::Fillet);
    out = g5r_CgmFilletCarrier();
    if (childCount != 5) return;
    out.reaches = true;
    out.words[0] = in.ReadShort();
    out.words[1] = in.ReadShort();
    out.reach = in.ReadDouble();
}

void g5r_cgm_layout_surface_set(g5r_CgmRecordCursor& in, g5r_CgmSurfaceSet& out)
{
    g5r_cgm_refuse_unknown_compressed(in, g5r_CgmType::SurfaceSet);
    out.word = in.ReadShort();
    for (double& value : out.values) value = in.ReadDouble();
}
