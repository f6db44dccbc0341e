// The console as the host program shows the plug-in: every message box on
// one line, so that each message of a run is one line of its output.
#pragma once

#include <string>
#include <utility>

#include "platform/host/host_records.h"
#include "platform/ui/console_ui.h"

class HostConsole : public rivu::ui::ConsoleService {
public:
    explicit HostConsole(rivu::ui::ConsoleOptions options)
        : rivu::ui::ConsoleService(std::move(options))
    {
    }

    int MessageBox(const rivu::ui::MessageBoxRequest& request) override;

    // The host's pick: with no graphics to pick in, the entity's identifier
    // is typed after the prompt. Null when cancelled or when no entity has it.
    db_list_ent_type* PickEntity(const char* prompt);
};

// The text with its line breaks turned into spaces.
std::string OneLine(const std::string& text);
