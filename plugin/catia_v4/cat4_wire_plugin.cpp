/*
 * Fills a table of typed function pointers for the nine V4 wireframe calls, each looked up by its
 * name, and returns it through cat4_bound_table, which is given BindWire as the filler.
 */
#include "plugin/catia_v4/cat4_wire_plugin.h"

namespace {

void BindWire(Cat4WireFunctions& t)
{
    cat4_bind(t.con2cir, "con2cir");
    cat4_bind(t.con2par, "con2par");
    cat4_bind(t.con2ell, "con2ell");
    cat4_bind(t.con2hyp, "con2hyp");
    cat4_bind(t.utcir2cv, "utcir2cv");
    cat4_bind(t.utpar2cv, "utpar2cv");
    cat4_bind(t.utell2cv, "utell2cv");
    cat4_bind(t.uthyp2cv, "uthyp2cv");
    cat4_bind(t.utcrvstd, "utcrvstd");
}

}  // namespace

bool Cat4WireFunctions::complete() const
{
    // One null pointer is enough for false.
    return con2cir != nullptr && con2par != nullptr && con2ell != nullptr && con2hyp != nullptr &&
           utcir2cv != nullptr && utpar2cv != nullptr && utell2cv != nullptr &&
           uthyp2cv != nullptr && utcrvstd != nullptr;
}

const Cat4WireFunctions& cat4_fn_wire() { return cat4_bound_table(BindWire); }
