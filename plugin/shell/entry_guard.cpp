#include "plugin/shell/entry_guard.h"

#include <cstdio>
#include <string>

#include "platform/ui/ui_service.h"

void ReportEntryFailure(const char* entry, const char* what) noexcept
{
    try {
        rivu::ui::MessageBoxRequest request;
        request.caption = "CATIA translator";
        request.text = std::string("Internal error in ") + entry + ": " + what;
        request.type = rivu::ui::MB_ICONERROR;
        rivu::ui::CurrentService()->MessageBox(request);
    } catch (...) {
        // The service itself failed: the standard error stream is all that is left.
        std::fprintf(stderr, "Internal error in %s: %s\n", entry, what);
    }
}
