/*
 * Builds a message box from numbered texts and returns its answer. Empty texts at the start add no
 * line break, as breaks go only after existing text.
 */
#include "plugin/shell/message_boxes.h"

#include "platform/ui/ui_service.h"
#include "plugin/shell/mc_messages.h"

int cat_MessageBoxLines(const char* section, int caption, std::initializer_list<int> lines,
                        unsigned type)
{
    rivu::ui::MessageBoxRequest request;
    request.caption = mc_GetMsg(section, caption);
    for (const int line : lines) {
        if (!request.text.empty()) request.text += "\n";
        request.text += mc_GetMsg(section, line);
    }
    request.type = type;
    return rivu::ui::CurrentService()->MessageBox(request);
}
