/*
 * Fills the core table with the loaded library's functions, one typed pointer per name. cat4_fn
 * hands the table out through cat4_bound_table, which runs BindCore again when the loader's
 * generation number has changed. A name the library lacks leaves a null member, and complete lets
 * cat4_ReadFile find that out before it makes its first call.
 */
#include "plugin/catia_v4/cat4_plugin.h"

namespace {

// The string and the member have to match: cat4_bind casts to the member's type, so a wrong name
// would compile and then be called with another function's signature. A new member needs a line
// here and one in complete.
void BindCore(Cat4CoreFunctions& t)
{
    cat4_bind(t.ckV4mdl, "ckV4mdl");
    cat4_bind(t.exp_chk_file, "exp_chk_file");
    cat4_bind(t.exp_open_file, "exp_open_file");
    cat4_bind(t.exp_model_list, "exp_model_list");
    cat4_bind(t.exp_cur_model, "exp_cur_model");
    cat4_bind(t.exp_read_model, "exp_read_model");
    cat4_bind(t.exp_free_model, "exp_free_model");
    cat4_bind(t.exp_cln_env, "exp_cln_env");
    cat4_bind(t.rdinimdl, "rdinimdl");
    cat4_bind(t.freemod, "freemod");
    cat4_bind(t.rdmoduni, "rdmoduni");
    cat4_bind(t.rdmodtol, "rdmodtol");
    cat4_bind(t.rdlayvis, "rdlayvis");
    cat4_bind(t.rdnumcom, "rdnumcom");
    cat4_bind(t.rdmodcom, "rdmodcom");
    cat4_bind(t.rdcolrgb, "rdcolrgb");
    cat4_bind(t.rdmstwsp, "rdmstwsp");
    cat4_bind(t.rdwspset, "rdwspset");
    cat4_bind(t.rdsetent, "rdsetent");
    cat4_bind(t.rdwspent, "rdwspent");
    cat4_bind(t.rdccvent, "rdccvent");
    cat4_bind(t.rdentype, "rdentype");
    cat4_bind(t.rdentatt, "rdentatt");
    cat4_bind(t.rdentattr, "rdentattr");
    cat4_bind(t.rdidentf, "rdidentf");
    cat4_bind(t.rdmatlen, "rdmatlen");
    cat4_bind(t.rdmatblk, "rdmatblk");
    cat4_bind(t.rden3Dtx, "rden3Dtx");
    cat4_bind(t.rdditpar, "rdditpar");
    cat4_bind(t.rdmkcurd, "rdmkcurd");
    cat4_bind(t.rdrm3Ddi, "rdrm3Ddi");
    cat4_bind(t.odxfree, "odxfree");
}

}  // namespace

bool Cat4CoreFunctions::complete() const
{
    // The pointers differ in type, so they are cast to one untyped form for the loop. A member
    // left out of this list could be null without the read being refused.
    const void* members[] = {
        reinterpret_cast<const void*>(ckV4mdl),
        reinterpret_cast<const void*>(exp_chk_file),
        reinterpret_cast<const void*>(exp_open_file),
        reinterpret_cast<const void*>(exp_model_list),
        reinterpret_cast<const void*>(exp_cur_model),
        reinterpret_cast<const void*>(exp_read_model),
        reinterpret_cast<const void*>(exp_free_model),
        reinterpret_cast<const void*>(exp_cln_env),
        reinterpret_cast<const void*>(rdinimdl),
        reinterpret_cast<const void*>(freemod),
        reinterpret_cast<const void*>(rdmoduni),
        reinterpret_cast<const void*>(rdmodtol),
        reinterpret_cast<const void*>(rdlayvis),
        reinterpret_cast<const void*>(rdnumcom),
        reinterpret_cast<const void*>(rdmodcom),
        reinterpret_cast<const void*>(rdcolrgb),
        reinterpret_cast<const void*>(rdmstwsp),
        reinterpret_cast<const void*>(rdwspset),
        reinterpret_cast<const void*>(rdsetent),
        reinterpret_cast<const void*>(rdwspent),
        reinterpret_cast<const void*>(rdccvent),
        reinterpret_cast<const void*>(rdentype),
        reinterpret_cast<const void*>(rdentatt),
        reinterpret_cast<const void*>(rdentattr),
        reinterpret_cast<const void*>(rdidentf),
        reinterpret_cast<const void*>(rdmatlen),
        reinterpret_cast<const void*>(rdmatblk),
        reinterpret_cast<const void*>(rden3Dtx),
        reinterpret_cast<const void*>(rdditpar),
        reinterpret_cast<const void*>(rdmkcurd),
        reinterpret_cast<const void*>(rdrm3Ddi),
        reinterpret_cast<const void*>(odxfree),
    };
    for (const void* member : members) {
        if (member == nullptr) return false;
    }
    return true;
}

// The reference stays valid, but the members are replaced at the first call after a load or
// unload, so a pointer copied out of the table must not be kept across one.
const Cat4CoreFunctions& cat4_fn() { return cat4_bound_table(BindCore); }
