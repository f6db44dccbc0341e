#include "kit/fdt/g5r_fdt_detail_services.h"

namespace {

g5r_DrwDetailBuilder g_detail = nullptr;
g5r_FdtDittoBuilder g_ditto = nullptr;

}  // namespace

void g5r_drw_register_detail_builder(g5r_DrwDetailBuilder builder) { g_detail = builder; }

g5r_DrwDetailBuilder g5r_drw_detail_builder() { return g_detail; }

void g5r_fdt_register_ditto_builder(g5r_FdtDittoBuilder builder) { g_ditto = builder; }

g5r_FdtDittoBuilder g5r_fdt_ditto_builder() { return g_ditto; }
