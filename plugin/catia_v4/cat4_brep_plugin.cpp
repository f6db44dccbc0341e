/*
 * Builds and checks the table of pointers to the plug-in's B-rep functions. cat4_fn_brep hands
 * BindBrep to cat4_bound_table and returns the table that comes back; BindBrep pairs each member
 * with its name string, and complete tells a caller whether any pointer is still null. The members
 * in the header, the names in BindBrep and the array in complete must stay in step, so a new
 * function has to be added in all three places.
 */
#include "plugin/catia_v4/cat4_brep_plugin.h"

namespace {

// The compiler checks the member on each line but not the string, so a misspelt name still builds.
void BindBrep(Cat4BrepFunctions& t)
{
    cat4_bind(t.rd_brp_init, "rd_brp_init");
    cat4_bind(t.rd_brp_end, "rd_brp_end");
    cat4_bind(t.rd_brp_bodies_num, "rd_brp_bodies_num");
    cat4_bind(t.rd_brp_current_body, "rd_brp_current_body");
    cat4_bind(t.rd_brp_fsrf_num, "rd_brp_fsrf_num");
    cat4_bind(t.rd_brp_fsrf_surf, "rd_brp_fsrf_surf");
    cat4_bind(t.rd_brp_fsrf_adrs, "rd_brp_fsrf_adrs");
    cat4_bind(t.rd_brp_fsrf_loop, "rd_brp_fsrf_loop");
    cat4_bind(t.rd_brp_fsrf_dir, "rd_brp_fsrf_dir");
    cat4_bind(t.rd_brp_loop_coedge, "rd_brp_loop_coedge");
    cat4_bind(t.rd_brp_coedge_pair, "rd_brp_coedge_pair");
    cat4_bind(t.rd_brp_coedge_dir, "rd_brp_coedge_dir");
    cat4_bind(t.rd_brp_coedge_loop, "rd_brp_coedge_loop");
    cat4_bind(t.rd_brp_coedge_crv, "rd_brp_coedge_crv");
    cat4_bind(t.rd_brp_curve_adrs, "rd_brp_curve_adrs");
    cat4_bind(t.rd_brp_coedge_adrs, "rd_brp_coedge_adrs");
    cat4_bind(t.rdsolfcl, "rdsolfcl");
    cat4_bind(t.utcon2bs, "utcon2bs");
}

}  // namespace

bool Cat4BrepFunctions::complete() const
{
    // The casts bring pointers of different signatures to one type, so a single loop can test
    // them. A member missing from this array could be null and the table would still count as
    // complete.
    const void* members[] = {
        reinterpret_cast<const void*>(rd_brp_init),
        reinterpret_cast<const void*>(rd_brp_end),
        reinterpret_cast<const void*>(rd_brp_bodies_num),
        reinterpret_cast<const void*>(rd_brp_current_body),
        reinterpret_cast<const void*>(rd_brp_fsrf_num),
        reinterpret_cast<const void*>(rd_brp_fsrf_surf),
        reinterpret_cast<const void*>(rd_brp_fsrf_adrs),
        reinterpret_cast<const void*>(rd_brp_fsrf_loop),
        reinterpret_cast<const void*>(rd_brp_fsrf_dir),
        reinterpret_cast<const void*>(rd_brp_loop_coedge),
        reinterpret_cast<const void*>(rd_brp_coedge_pair),
        reinterpret_cast<const void*>(rd_brp_coedge_dir),
        reinterpret_cast<const void*>(rd_brp_coedge_loop),
        reinterpret_cast<const void*>(rd_brp_coedge_crv),
        reinterpret_cast<const void*>(rd_brp_curve_adrs),
        reinterpret_cast<const void*>(rd_brp_coedge_adrs),
        reinterpret_cast<const void*>(rdsolfcl),
        reinterpret_cast<const void*>(utcon2bs),
    };
    for (const void* member : members)
        if (member == nullptr) return false;
    return true;
}

const Cat4BrepFunctions& cat4_fn_brep() { return cat4_bound_table(BindBrep); }
