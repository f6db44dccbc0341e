/*
 * Opens the current tessellated document, traces its name and release, and builds its stream sets
 * if the release is supported. An unsupported release still gets its trace lines and model header;
 * only a failed open returns before them.
 */
#include "kit/cgr/g5r_cgr_file.h"

#include <cstdio>
#include <string>

#include "kit/base/kit_status.h"
#include "kit/cgr/g5r_cgr_reader.h"
#include "kit/model/kit_reading_session.h"
#include "kit/model/kit_trace.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_tessellation_file.h"
#include "kit/v5/g5r_v5_state.h"

int g5r_convert_cgr_file()
{
    const std::string name = kit_current_file_name().c_str();
    const int opened = g5r_open_tessellation_file(g5r_doc_file());
    if (opened != 0) return opened;
    const std::int32_t release = g5r_doc_get_release();
    char line[64];
    kit_trace_print(("    Name of File : " + name).c_str());
    // Even the longest 32-bit value gives 36 characters, well within the buffer.
    std::snprintf(line, sizeof line, "    Release of File = \"R%d\"", release);
    kit_trace_print(line);
    int status = 0;
    if (release < g5r_kFirstTessellationRelease) {
        g5r_cgr_status_report(kitErrorVersionNotSupported);
        status = kitErrorVersionNotSupported;
    } else {
        g5r_doc_build_stream_sets(2);
    }
    g5r_init_model_header(g5r_doc_model_header());
    return status;
}
