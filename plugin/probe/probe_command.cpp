/*
 * Parses the probe arguments, turns folders into sorted lists of V5 files, then hands the whole
 * list to RunProbeTree or goes through it one file at a time with ProbeFile. ProbeFile opens a
 * document in the kit's shared state (current document, context, container, diagnostics sink), and
 * KindText, LastSaveText and PrintStreams read that state, so they belong between the opening of
 * the container and its release. Results go to out and errors to err. An unreadable file does not
 * stop the run; it only turns the exit code to 1.
 */
#include "plugin/probe/probe_command.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/probe/probe_tree.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_document_kind.h"
#include "kit/v5/g5r_file_kind.h"
#include "kit/v5/g5r_release_probe.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"

namespace {

namespace fs = std::filesystem;

void PrintUsage(std::FILE* out)
{
    std::fprintf(out,
                 "usage: rivuduzod probe [--streams | --tree] <file or folder>...\n"
                 "  Prints the kind, release and last-save version of each V5 file (every V5\n"
                 "  file under a folder), one line per file; --streams adds its streams.\n"
                 "  --tree reads each file as the plug-in does and prints its document tree,\n"
                 "  then one line per file with its bodies, faces and edges.\n");
}

// Stream names may hold control characters and Latin-1 letters.
std::string Printable(std::string_view name)
{
    // Bytes are taken as unsigned char in the loop: as a signed char, 0xe9 would be negative and
    // pass for a control character.
    std::string text;
    for (unsigned char c : name) {
        // Control characters are escaped so that a name cannot break the table's lines: a line
        // feed prints as \x0a.
        if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            text += escaped;
        } else if (c >= 0x80) {
            // A Latin-1 byte equals its code point and takes two bytes in UTF-8: 0xe9 gives 0xc0 |
            // 3 = 0xc3, then 0x80 | 0x29 = 0xa9.
            text += static_cast<char>(0xc0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

// The V5 files under a folder, in name order; subfolders are searched too,
// symbolic links to folders are not followed.
std::vector<std::string> FilesUnder(const fs::path& folder, std::FILE* err)
{
    std::vector<std::string> files;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                        error);
    // The error is tested first, so a failed start or step ends the walk without an exception, and
    // the files found so far are still returned.
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Kept apart from the walk's own error: an entry whose type cannot be determined is
        // skipped and the walk goes on.
        std::error_code kindError;
        if (it->is_regular_file(kindError) &&
            g5r_FileTypeFromV5Extension(it->path().filename().string()) != 0) {
            files.push_back(it->path().string());
        }
    }
    if (error) {
        std::fprintf(err, "%s: error: %s\n", folder.string().c_str(), error.message().c_str());
    }
    // The order in which a directory is iterated is unspecified; sorting by full path makes the
    // listing repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// The type stored in the open document decides the kind. The extension serves only when nothing is
// stored, and the text then says so.
std::string KindText(const std::string& path)
{
    const std::string stored = g5r_stored_document_type();
    const std::int32_t byName = g5r_FileTypeFromV5Extension(path);
    if (stored.empty()) {
        return byName != 0 ? g5r_v5_kind_name(byName) + " (by extension)" : "unknown kind";
    }
    // The lookup takes a name with an extension, so a dot is put before the bare stored type.
    const std::int32_t kind = g5r_file_type_from_name("." + stored);
    std::string text = stored;
    // A note is added when the file's name claims another V5 kind than the stored one; a name with
    // no V5 extension (0) claims nothing and gets no note.
    if (byName != kind && byName != 0) {
        text += " (named " + g5r_v5_kind_name(byName) + ")";
    }
    return text;
}

// Works from the path alone, which lets ProbeFile call it before the document is opened.
std::string ReleaseText(const std::string& path)
{
    std::int32_t release = 0;
    const int status = g5r_file_get_release(path, release);
    // The release keeps its initial 0 when none was found. This is tested before the status,
    // because a nonzero status can still come with a usable release, which is then marked as old.
    if (release == 0) {
        return "release unknown";
    }
    std::string text = "release R" + std::to_string(release);
    if (status != 0) {
        text += " (older than R7)";
    }
    return text;
}

std::string LastSaveText()
{
    g5r_check_last_save_version();
    const g5r_VersionInfo* info = g5r_doc_get_version_info();
    // No version info and a release of 0 both count as unknown.
    if (!info || info->release == 0) {
        return "last save unknown";
    }
    char text[96];
    // Release 28 with service pack 3 gives "last saved V5R28SP3".
    std::snprintf(text, sizeof text, "last saved V5R%dSP%d", info->release, info->servicePack);
    std::string result = text;
    // The date is added only when exactly three numbers are there, since all three are indexed; a
    // 7 in one of the first two places prints as 07.
    if (info->buildDate.size() == 3) {
        std::snprintf(text, sizeof text, " (%02d-%02d-%04d)", info->buildDate[0],
                      info->buildDate[1], info->buildDate[2]);
        result += text;
    }
    return result;
}

// Lists the current container, so it must run before ProbeFile frees it.
void PrintStreams(std::FILE* out)
{
    const g5r_Container* directory = g5r_container_get_current();
    std::fprintf(out, "  %6s %6s %5s %-32s %10s  %s\n", "id", "parent", "type", "type name",
                 "bytes", "name");
    for (int i = 0; i < directory->Count(); ++i) {
        const g5r_ContainerStream* stream = directory->At(i);
        // The directory can have empty slots, so there may be fewer rows than Count().
        if (!stream) {
            continue;
        }
        std::string typeName = g5r_stream_type_name(stream->streamType);
        // A type without a name still fills its column, which keeps the number of fields in a row
        // constant.
        if (typeName.empty()) {
            typeName = "-";
        }
        std::fprintf(out, "  %6d %6d %5d %-32s %10d  %s\n", stream->id, stream->parentId,
                     stream->streamType, typeName.c_str(), stream->length,
                     Printable(stream->name).c_str());
    }
}

// What the readers reported while probing a file, a few lines of it,
// indented under the file's line; the sink is emptied for the next file.
void PrintDiagnostics(std::FILE* to)
{
    constexpr std::size_t kShown = 4;
    Kit_Diagnostics& diagnostics = kit_reading_diagnostics();
    const auto& kept = diagnostics.Kept();
    // Bounded by what the sink kept as well as by kShown. With ten reports counted and at least
    // four kept, four lines are printed, then "... and 6 more".
    for (std::size_t i = 0; i < kept.size() && i < kShown; ++i) {
        std::fprintf(to, "    %s\n", Kit_Diagnostics::Format(kept[i]).c_str());
    }
    if (diagnostics.Count() > kShown) {
        std::fprintf(to, "    ... and %zu more\n", diagnostics.Count() - kShown);
    }
    diagnostics.Clear();
}

// One file: one line, and its streams when asked; false when unreadable.
bool ProbeFile(const std::string& path, bool streams, std::FILE* out, std::FILE* err)
{
    // Emptied before the release is read, so that whatever gets printed below belongs to this
    // file.
    kit_reading_diagnostics().Clear();
    const std::string release = ReleaseText(path);
    // The returned error is used as an errno value, 0 meaning success.
    if (const int error = g5r_doc_file_open(path); error != 0) {
        std::fprintf(err, "%s: error: cannot open the file: %s\n", path.c_str(),
                     std::strerror(error));
        // The open error has already been printed, so reports gathered up to here are dropped and
        // do not show under the next file.
        kit_reading_diagnostics().Clear();
        return false;
    }
    g5r_doc_context_create();
    const int status = g5r_container_open(g5r_doc_file(), g5r_kOpenFile);
    bool readable = status == 0;
    // The kind, last save and stream count are gathered while the container is open and printed as
    // one line; the streams and diagnostics then follow indented beneath it.
    if (readable) {
        const std::string kind = KindText(path);
        const std::string lastSave = LastSaveText();
        const int count = g5r_container_stream_count();
        std::fprintf(out, "%s: %s, %s, %s, %d streams\n", path.c_str(), kind.c_str(),
                     release.c_str(), lastSave.c_str(), count);
        if (streams) {
            PrintStreams(out);
        }
        PrintDiagnostics(out);
        g5r_container_free_all();
    } else {
        std::fprintf(err, "%s: error: %s (status %d)\n", path.c_str(),
                     g5r_container_last_error().c_str(), status);
        PrintDiagnostics(err);
    }
    // Reached whether or not the container opened, so the next file does not start with this one's
    // state.
    g5r_v5_state().reset();
    return readable;
}

}  // namespace

int RunProbeCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err)
{
    bool streams = false;
    bool tree = false;
    std::vector<std::string> targets;
    bool ended = false;  // after "--", every argument is a file or folder
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Tested before the options, so that after "--" even a file named "--tree" is a target.
        if (ended) {
            targets.emplace_back(argument);
        } else if (argument == "--") {
            ended = true;
        } else if (argument == "--streams") {
            streams = true;
        } else if (argument == "--tree") {
            tree = true;
        } else if (argument == "--help" || argument == "-h") {
            PrintUsage(out);
            return 0;
        } else if (argument.starts_with("--")) {
            std::fprintf(err, "rivuduzod probe: unknown option '%s'\n", argv[i]);
            PrintUsage(err);
            return 2;
        } else {
            // Apart from "-h", a single dash does not mark an option: "-x" is taken as a file
            // name, while "--x" is a usage error.
            targets.emplace_back(argument);
        }
    }
    if (targets.empty()) {
        PrintUsage(err);
        return 2;
    }
    // Every file named, and every V5 file under each folder named.
    bool allRead = true;
    std::vector<std::string> files;
    for (const std::string& target : targets) {
        std::error_code error;
        // Symbolic links are followed and errors do not throw. A path that does not exist fails
        // the exists() test below and joins the files, where opening it reports the error.
        const fs::file_status kind = fs::status(target, error);
        if (fs::exists(kind) && !fs::is_directory(kind) && !fs::is_regular_file(kind)) {
            // A pipe or a device would be waited on, or read without end.
            std::fprintf(err, "%s: error: cannot open the file: not a regular file\n",
                         target.c_str());
            allRead = false;
            continue;
        }
        if (!fs::is_directory(kind)) {
            // A file named directly is not filtered by its extension, unlike the files found in a
            // folder.
            files.push_back(target);
            continue;
        }
        const std::vector<std::string> found = FilesUnder(target, err);
        // A folder that yields nothing counts as a failure, so the exit code becomes 1.
        if (found.empty()) {
            std::fprintf(err, "%s: no V5 file in this folder\n", target.c_str());
            allRead = false;
        }
        // Duplicates stay: a file named on its own and also found in a named folder is listed
        // twice.
        files.insert(files.end(), found.begin(), found.end());
    }
    // With --tree the streams option has no effect. A target refused above still gives 1, even if
    // each tree was read.
    if (tree) return RunProbeTree(files, out, err) == 0 && allRead ? 0 : 1;
    // ProbeFile stands on the left of && so that it runs for each file; with the operands swapped,
    // the first failure would skip the rest.
    for (const std::string& file : files) allRead = ProbeFile(file, streams, out, err) && allRead;
    return allRead ? 0 : 1;
}
