#include "app/import_line.h"

#include <cstdio>

namespace {

// A name with a line break or another control character would split or
// garble its result line: it is shown quoted, with C escapes.
std::string ShownName(const std::string& name)
{
    const auto control = [](unsigned char c) { return c < 0x20 || c == 0x7f; };
    bool plain = true;
    for (unsigned char c : name) plain = plain && !control(c);
    if (plain) return name;
    std::string shown = "\"";
    for (unsigned char c : name) {
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '"' || c == '\\') {
            shown += '\\';
            shown += static_cast<char>(c);
        } else if (control(c)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            shown += hex;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown + "\"";
}

}  // namespace

std::string ReplacedText(int entities)
{
    return "; replaced the document's " + std::to_string(entities) +
           (entities == 1 ? " entity" : " entities");
}

ImportLine NotImportedLine(const std::string& path, const std::string& why)
{
    ImportLine line;
    line.text = ShownName(path) + ": not imported: " + (why.empty() ? "unknown reason" : why);
    line.failed = true;
    return line;
}

std::optional<ImportLine> LastImportLine(const PluginLibrary& plugin, const std::string& path,
                                         const DbCensus& made)
{
    auto* outcome = plugin.Entry<int(char*, int)>("cat_GetLastReadResult");
    // Older plug-ins do not count the faces that did not come, or say why.
    auto* faces_lost = plugin.Entry<int()>("cat_GetLastReadFacesNotImported");
    auto* shortfall = plugin.Entry<int(char*, int)>("cat_GetLastReadShortfall");
    auto* handed_over = plugin.Entry<int(char*, int)>("cat_GetLastReadHandedOver");
    if (outcome == nullptr) return std::nullopt;
    const std::string file = ShownName(path);
    char why[512] = {};
    const int read = outcome(why, sizeof why);
    if (read != 1) return NotImportedLine(path, why);
    ImportLine line;
    line.imported = true;
    // What did not come (faces, curves, points or meshes not translated
    // among it) makes the import fail, after what came; what the import
    // logged follows.
    std::string said;
    char missing[1024] = {};
    if (shortfall != nullptr && shortfall(missing, sizeof missing) != 0) {
        said = std::string("; ") + missing;
        line.failed = true;
    } else if (const int lost = faces_lost != nullptr ? faces_lost() : 0; lost > 0) {
        // A plug-in that counts the lost faces without saying why.
        said = "; " + std::to_string(lost) + (lost == 1 ? " face" : " faces") +
               " not imported (see log)";
        line.failed = true;
    }
    // What went to the model-based-definition add-in came, though not into
    // the host's database.
    std::string handed;
    char given[1024] = {};
    if (handed_over != nullptr && handed_over(given, sizeof given) != 0)
        handed = std::string("; ") + given;
    const std::string problems = why[0] != '\0' ? std::string(" (") + why + ")" : "";
    if (made.total == 0 && said.empty() && problems.empty() && handed.empty()) {
        // Nothing came, though nothing was lost: still no success.
        line.text = file + ": nothing imported: the document holds no geometry the import takes";
        line.failed = true;
    } else if (made.total == 0 && handed.empty()) {
        // Nothing came and the readers said why: the document held
        // something, so the import failed.
        line.text = file + ": nothing imported" + said + problems;
        line.failed = true;
    } else {
        line.text = file + ": " + std::to_string(made.total) + " entities: " + KindsText(made) +
                    handed + said + problems;
        line.brought = true;
    }
    return line;
}
