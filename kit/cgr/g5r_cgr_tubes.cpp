#include "kit/cgr/g5r_cgr_nodes.h"

using Pcatiav5r::Binary::g5r_throw_read_error;

int g5r_cgr_read_node_99(g5r_CgrReader& reader, Pcgrr::Cgr_node*)
{
    g5r_throw_read_error("CGR record 99 at 0x%llx: not read yet",
                         static_cast<unsigned long long>(reader.in.Offset()));
}

int g5r_cgr_read_node_101(g5r_CgrReader& reader, Pcgrr::Cgr_node*)
{
    g5r_throw_read_error("CGR record 101 at 0x%llx: not read yet",
                         static_cast<unsigned long long>(reader.in.Offset()));
}
