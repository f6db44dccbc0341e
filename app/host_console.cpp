#include "app/host_console.h"

std::string OneLine(const std::string& text)
{
    std::string line;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            if (!line.empty() && line.back() != ' ') line += ' ';
        } else {
            line += c;
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

int HostConsole::MessageBox(const rivu::ui::MessageBoxRequest& request)
{
    rivu::ui::MessageBoxRequest one_line = request;
    one_line.text = OneLine(request.text);
    return ConsoleService::MessageBox(one_line);
}
