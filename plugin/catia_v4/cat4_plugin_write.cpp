/*
 * Binds the model writers into a table of their own, refilled on the same terms as the core table,
 * so a library without them can still be used for reading.
 */
#include "plugin/catia_v4/cat4_plugin_write.h"

namespace {

void BindWrite(Cat4WriteFunctions& t)
{
    cat4_bind(t.wrinimd2, "wrinimd2");
    cat4_bind(t.wrinimod, "wrinimod");
    cat4_bind(t.wrset, "wrset");
    cat4_bind(t.wrmwsp, "wrmwsp");
    cat4_bind(t.wrpt3D, "wrpt3D");
    cat4_bind(t.wrln3D, "wrln3D");
    cat4_bind(t.wrcon3D, "wrcon3D");
    cat4_bind(t.wrentcol, "wrentcol");
    cat4_bind(t.wrentlay, "wrentlay");
    cat4_bind(t.wrentlty, "wrentlty");
    cat4_bind(t.wrentsho, "wrentsho");
    cat4_bind(t.wrmodcom, "wrmodcom");
    cat4_bind(t.wrV4mdl, "wrV4mdl");
    cat4_bind(t.wrV4mdl2, "wrV4mdl2");
    cat4_bind(t.wrfremod, "wrfremod");
}

}  // namespace

bool Cat4WriteFunctions::complete() const
{
    // A null function pointer tests false, so one absent writer makes the whole table incomplete.
    return wrinimd2 && wrinimod && wrset && wrmwsp && wrpt3D && wrln3D && wrcon3D && wrentcol &&
           wrentlay && wrentlty && wrentsho && wrmodcom && wrV4mdl && wrV4mdl2 && wrfremod;
}

const Cat4WriteFunctions& cat4_fn_write() { return cat4_bound_table(BindWrite); }
