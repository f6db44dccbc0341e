#pragma once
// The annotation engine's lines in the kit's trace log.

#include <string>

#include "kit/base/kit_string.h"

// "Error during FDT Reading: Entity <name> of type <type> not processed\n".
void g5r_fdt_trace_not_processed(const Kit_string& name, const std::string& type);
// "Warning FDT Entity <name> of type <kind> hasn't any associated geometry..."
void g5r_fdt_trace_no_geometry(const Kit_string& name, const char* kind);
