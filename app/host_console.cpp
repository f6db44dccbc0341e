/*
 * Message texts are flattened before the base console service shows them, and an entity is picked
 * by a typed id, matched against the living entities of the host database.
 */
#include "app/host_console.h"

#include <charconv>
#include <cstdio>

#include "platform/host/host_db.h"
#include "platform/host/host_state.h"

std::string OneLine(const std::string& text)
{
    std::string line;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            // A run of breaks adds one space, and none at the start or after a space: "a\r\n\nb"
            // becomes "a b".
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

db_list_ent_type* HostConsole::PickEntity(const char* prompt)
{
    const std::optional<std::string> typed =
        AskLine(std::string(prompt != nullptr ? prompt : "Select an entity") + " (its id)");
    if (!typed) return nullptr;
    int id = 0;
    const auto [end, error] = std::from_chars(typed->data(), typed->data() + typed->size(), id);
    // The whole answer must be a number that fits an int: "12x" stops at the x, so it ends in the
    // message below.
    if (error == std::errc() && end == typed->data() + typed->size()) {
        db_list_ent_type* pos = host_state().db_start;
        db_list_ent_type* found = nullptr;
        ent e;
        while (get_ent(&pos, &e, &found, SEL_ALIVE, ALL_ENTITY_KINDS)) {
            if (e.persistent_id == id) return found;
        }
    }
    std::fprintf(stderr, "no entity has the id %s\n", typed->c_str());
    return nullptr;
}
