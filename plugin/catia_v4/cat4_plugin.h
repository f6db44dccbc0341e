// Typed access to the outside CATIA V4 plug-in's functions.
//
// The loader (plugin/shell/v4_plugin_loader.h) keeps one untyped pointer per
// name; the tables here give them their signatures. Each family has its own
// table and accessor, bound on first use after every load or unload of the
// library, so no two families share a file:
//
//   // cat4_plugin_wire.h
//   struct Cat4WireFunctions {
//       decltype(&::con2cir) con2cir = nullptr;
//   };
//   const Cat4WireFunctions& cat4_fn_wire();
//
//   // cat4_plugin_wire.cpp
//   static void BindWire(Cat4WireFunctions& t) { cat4_bind(t.con2cir, "con2cir"); }
//   const Cat4WireFunctions& cat4_fn_wire() { return cat4_bound_table(BindWire); }
//
// A null member means the library lacks that function (or none is loaded):
// the caller refuses the work, it never calls through null.
#pragma once

#include <string_view>

#include "platform/v4plugin/v4p_api_core.h"
#include "plugin/shell/v4_plugin_loader.h"

struct Cat4CoreFunctions {
    decltype(&::ckV4mdl) ckV4mdl = nullptr;
    decltype(&::exp_chk_file) exp_chk_file = nullptr;
    decltype(&::exp_open_file) exp_open_file = nullptr;
    decltype(&::exp_model_list) exp_model_list = nullptr;
    decltype(&::exp_cur_model) exp_cur_model = nullptr;
    decltype(&::exp_read_model) exp_read_model = nullptr;
    decltype(&::exp_free_model) exp_free_model = nullptr;
    decltype(&::exp_cln_env) exp_cln_env = nullptr;
    decltype(&::rdinimdl) rdinimdl = nullptr;
    decltype(&::freemod) freemod = nullptr;
    decltype(&::rdmoduni) rdmoduni = nullptr;
    decltype(&::rdmodtol) rdmodtol = nullptr;
    decltype(&::rdlayvis) rdlayvis = nullptr;
    decltype(&::rdnumcom) rdnumcom = nullptr;
    decltype(&::rdmodcom) rdmodcom = nullptr;
    decltype(&::rdcolrgb) rdcolrgb = nullptr;
    decltype(&::rdmstwsp) rdmstwsp = nullptr;
    decltype(&::rdwspset) rdwspset = nullptr;
    decltype(&::rdsetent) rdsetent = nullptr;
    decltype(&::rdwspent) rdwspent = nullptr;
    decltype(&::rdccvent) rdccvent = nullptr;
    decltype(&::rdentype) rdentype = nullptr;
    decltype(&::rdentatt) rdentatt = nullptr;
    decltype(&::rdentattr) rdentattr = nullptr;
    decltype(&::rdidentf) rdidentf = nullptr;
    decltype(&::rdmatlen) rdmatlen = nullptr;
    decltype(&::rdmatblk) rdmatblk = nullptr;
    decltype(&::rden3Dtx) rden3Dtx = nullptr;
    decltype(&::rdditpar) rdditpar = nullptr;
    decltype(&::rdmkcurd) rdmkcurd = nullptr;
    decltype(&::rdrm3Ddi) rdrm3Ddi = nullptr;
    decltype(&::odxfree) odxfree = nullptr;

    // True when every member is bound.
    bool complete() const;
};

// The core table of the library loaded now.
const Cat4CoreFunctions& cat4_fn();

// Gives a typed member the loaded library's function of that name (null when
// there is none).
template <class F>
void cat4_bind(F*& slot, std::string_view name)
{
    slot = reinterpret_cast<F*>(V4PluginFunction(name));
}

// One table per family, filled by bind when the library changed since the
// last call (a load, an unload or a rebind of the loader).
template <class Table>
const Table& cat4_bound_table(void (*bind)(Table&))
{
    static Table table;
    static unsigned generation = 0;
    static bool bound = false;
    const unsigned now = V4PluginGeneration();
    if (!bound || generation != now) {
        table = Table();
        bind(table);
        generation = now;
        bound = true;
    }
    return table;
}
