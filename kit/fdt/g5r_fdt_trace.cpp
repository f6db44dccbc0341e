/*
 * Builds two diagnostic lines from an entity's name and type and prints them to the kit's trace;
 * the first ends in a newline, the second does not.
 */
#include "kit/fdt/g5r_fdt_trace.h"

#include "kit/model/kit_trace.h"

void g5r_fdt_trace_not_processed(const Kit_string& name, const std::string& type)
{
    const std::string line =
        "Error during FDT Reading: Entity " + name.Utf8() + " of type " + type + " not processed\n";
    kit_trace_print(line.c_str());
}

void g5r_fdt_trace_no_geometry(const Kit_string& name, const char* kind)
{
    const std::string line = "Warning FDT Entity " + name.Utf8() + " of type " + kind +
                             " hasn't any associated geometry...";
    kit_trace_print(line.c_str());
}
