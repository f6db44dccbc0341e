#include "kit/v5_reader/g5r_annotation_builders.h"

#include "kit/fdt/g5r_drw_annotation_dispatch.h"

void g5r_register_annotation_builders()
{
    // The drawing text builder registers here once it is in; until then a
    // 3D text is named in the trace log as not processed.
}
