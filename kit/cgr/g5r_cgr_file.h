// The conversion of a stand-alone tessellated document (.cgr, .NavRep,
// .3DRep) that the conversion dispatch has opened: its release recorded, its
// trace lines printed and its streams made ready for the CGR reader. No node
// is read here.
#pragma once

// 0; -2 when the file cannot be read (reported); -27, with the status
// report in the trace, for a release below 10.
int g5r_convert_cgr_file();
