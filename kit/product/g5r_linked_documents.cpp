/*
 * Turns the path stored in a link into a file on this machine, where folders may have moved since
 * the document was saved. Some functions rebuild candidate paths by comparing the saved folders
 * with the present ones; others look for the bare file name in configured search directories.
 * Paths are first brought to "/" separators, which the splitting and comparing depend on. Results
 * also depend on session state: the assembly root path, the root directory and the current file
 * name must already belong to the document being read. The last functions settle the load status
 * and the release of a document once it is open.
 */
#include "kit/product/g5r_linked_documents.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "kit/base/kit_status.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_reading_session.h"
#include "kit/product/g5r_v5_component.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_doc_paths.h"
#include "kit/v5/g5r_file_kind.h"
#include "kit/v5/g5r_path_resolver.h"
#include "kit/v5/g5r_release_probe.h"

namespace {

namespace fs = std::filesystem;

// A walk below a search directory stops this deep, or after this many
// entries: a search folder may be a whole disk.
constexpr int kMaxWalkDepth = 16;
// One budget covers all levels of a single search; the next search directory starts with a full
// one.
constexpr long kMaxWalkEntries = 200000;

std::string Slashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::string Upper(std::string text)
{
    // The cast is needed because toupper is undefined for negative char values. Folding goes byte
    // by byte, so it does not handle multi-byte letters as units.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A stored path's pieces: the drive keeps its ":", the directory its
// leading and trailing "/", the extension its ".".
struct Pieces {
    std::string drive, directory, name, extension;
};

// Expects "/" separators. "E:/a/b.c.x" gives "E:", "/a/", "b.c" and ".x"; joining the four pieces
// restores the path. A colon after the first "/" does not make a drive.
Pieces SplitPath(const std::string& path)
{
    Pieces out;
    std::size_t at = 0;
    const std::size_t colon = path.find(':');
    if (colon != std::string::npos && colon < path.find('/')) {
        out.drive = path.substr(0, colon + 1);
        at = colon + 1;
    }
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash >= at) {
        out.directory = path.substr(at, slash + 1 - at);
        at = slash + 1;
    }
    const std::string file = path.substr(at);
    const std::size_t dot = file.rfind('.');
    out.name = dot == std::string::npos ? file : file.substr(0, dot);
    out.extension = dot == std::string::npos ? std::string() : file.substr(dot);
    return out;
}

// "xyzE:" keeps "E:".
std::string ShortDrive(const std::string& drive)
{
    if (drive.size() <= 2) return drive;
    const std::size_t colon = drive.find(':');
    if (colon == std::string::npos || colon == 0) return drive;
    return drive.substr(colon - 1, 2);
}

// The local file a candidate names, or empty.
std::string Existing(const std::string& candidate) { return g5r_locate_file(candidate); }

// Expects wanted in upper case and directory with its trailing "/". On success directory becomes
// the folder that holds the file. Entries are taken in the order the system lists them and folders
// are entered as they are met, so a match further down can win over one in the folder itself. A
// folder that cannot be opened counts as empty.
int FindIn(const std::string& wanted, std::string& directory, bool recurse, int depth, long& budget)
{
    std::error_code error;
    for (fs::directory_iterator it(fs::path(directory), error), end; !error && it != end;
         it.increment(error)) {
        // The budget is shared by reference, so once it is below zero every caller up the
        // recursion stops at its next entry too.
        if (--budget < 0) return 0;
        const std::string name = it->path().filename().string();
        std::error_code e;
        // The status is that of a symbolic link itself, so links are neither entered nor matched,
        // and a link to a parent folder cannot make the walk circle.
        const fs::file_status status = fs::symlink_status(it->path(), e);
        if (e) continue;
        if (fs::is_directory(status)) {
            if (!recurse || name == "." || name == ".." || depth >= kMaxWalkDepth) continue;
            std::string below = directory + name + "/";
            if (FindIn(wanted, below, recurse, depth + 1, budget) == 1) {
                directory = below;
                return 1;
            }
        } else if (fs::is_regular_file(status) && Upper(name) == wanted) {
            return 1;
        }
    }
    return 0;
}

}  // namespace

// The caller's directory is replaced only on success, by the folder of the match with its trailing
// "/"; otherwise it keeps its old text.
int g5r_find_file_in_directories(const std::string& fileName, std::string& directory, bool recurse)
{
    if (fileName.empty() || directory.empty()) return 0;
    std::string start = Slashes(directory);
    if (start.back() != '/') start += '/';
    long budget = kMaxWalkEntries;
    if (FindIn(Upper(fileName), start, recurse, 0, budget) != 1) return 0;
    directory = start;
    return 1;
}

// Tries the places a moved document may be, nearest to the linking document first. Names are
// appended without adding a separator, so the directories are expected to end in "/". The return
// value 0 does not by itself mean success: with an empty search root it is 0 either way, and found
// tells.
int g5r_asm_search_linked_files(std::string searchRoot, std::string linkPath,
                                std::string documentRootDirectory, std::string& result, bool& found)
{
    std::string& S = searchRoot;
    std::string& L = linkPath;
    std::string& D = documentRootDirectory;
    S = Slashes(S);
    L = Slashes(L);
    D = Slashes(D);
    const std::string* rootPath = g5r_product_read_state().assemblyRootPath.get();
    const std::string R = rootPath != nullptr ? Slashes(*rootPath) : std::string();
    Pieces link = SplitPath(L);
    // Whatever follows the last "%" in the extension goes, with the sign itself: "a.x%12" becomes
    // "a.x". The link is rebuilt so that later comparisons use the shortened form.
    if (const std::size_t percent = link.extension.rfind('%'); percent != std::string::npos) {
        link.extension.resize(percent);
        L = link.drive + link.directory + link.name + link.extension;
    }
    const std::string file = link.name + link.extension;
    if (S.empty()) {
        result = R + file;
        found = false;
        if (!link.extension.empty()) {
            const std::string local = Existing(result);
            found = !local.empty();
            if (found) result = local;
        }
        return 0;
    }
    // The saved folder moved: the ends S and D share mark where they part.
    std::size_t m = 0;
    // Example: S "C:/old/proj/" and D "E:/new/proj/" share the 6 characters "/proj/" at their
    // ends. P then becomes "E:/new/" and S "C:/old/", the two folders that correspond to each
    // other.
    const std::size_t shorter = std::min(S.size(), D.size());
    while (m < shorter && S[S.size() - 1 - m] == D[D.size() - 1 - m]) ++m;
    std::string P = D;
    if (m < shorter) {
        // The search starts at the character where the ends differ, so the slash found lies inside
        // the shared end and both folders are cut after a whole name. This also keeps the new size
        // of S from going below zero.
        const std::size_t slash = D.find('/', D.size() - (m + 1));
        if (slash != std::string::npos) {
            P = D.substr(0, slash + 1);
            S.resize(S.size() - (D.size() - slash) + 1);
        }
    }
    std::size_t j = 0;
    while (j < std::min(S.size(), L.size()) && S[j] == L[j]) ++j;
    std::string T;
    if (j < L.size()) {
        // Going back to a slash makes T start at a whole name. With S cut to "C:/old/", the link
        // "C:/old/proj/a.x" gives "proj/a.x", and P + T is "E:/new/proj/a.x".
        const std::size_t slash = L.rfind('/', j);
        T = slash == std::string::npos ? L : L.substr(slash + 1);
    }
    const Pieces rootPieces = SplitPath(R);
    const Pieces saved = SplitPath(S);
    // The order is the priority, as the first existing file ends the search. The last two take the
    // drive of the assembly root, for a tree that only changed drives.
    const std::string candidates[] = {
        T.empty() ? std::string() : P + T,
        D + file,
        R + file,
        L,
        S + file,
        rootPieces.drive + L.substr(link.drive.size()),
        rootPieces.drive + saved.directory + file,
    };
    found = false;
    for (const std::string& candidate : candidates) {
        if (candidate.empty() || SplitPath(candidate).extension.empty()) continue;
        const std::string local = Existing(candidate);
        found = !local.empty();
        if (found) {
            result = local;
            return 0;
        }
    }
    // Even a failed search leaves a path to show or store, under the assembly root.
    result = R + file;
    return 1;
}

// Rebuilds a recorded path below the present root by finding a folder name both contain. Several
// results are built without a look at the disk, and then exists may keep the value the caller gave
// it. If neither the link nor the recorded path has a directory, resolved stays untouched as well.
void g5r_resolve_linked_doc_path_from(std::string linkText, std::string recordedPath,
                                      std::string rootText, std::string& resolved, bool& exists)
{
    linkText = Slashes(linkText);
    recordedPath = Slashes(recordedPath);
    rootText = Slashes(rootText);
    // Without the final "/" SplitPath would take the last folder for a file name, and it would be
    // missing from the components.
    if (!rootText.empty() && rootText.back() != '/') rootText += '/';
    const Pieces recorded = SplitPath(recordedPath);
    const Pieces root = SplitPath(rootText);
    std::string Dl = SplitPath(linkText).directory;
    std::string Dr = recorded.directory;
    const std::string G = ShortDrive(recorded.drive);
    const std::string F = ShortDrive(root.drive);
    rootText = F + root.directory;
    const std::string file = recorded.name + recorded.extension;
    if (Dl.empty() && Dr.empty()) return;
    const auto dropFirst = [](std::string& text) {
        const std::size_t slash = text.find('/');
        text = slash == std::string::npos ? std::string() : text.substr(slash + 1);
    };
    // Takes off the leading "/" of an absolute directory: "/old/proj/" becomes "old/proj/". A
    // relative directory loses its first folder.
    dropFirst(Dl);
    dropFirst(Dr);
    // The root's components; the text after its last "/" is the final one.
    std::vector<std::string> components;
    for (std::size_t at = 0;;) {
        const std::size_t slash = rootText.find('/', at);
        if (slash == std::string::npos) break;
        components.push_back(rootText.substr(at, slash - at));
        at = slash + 1;
    }
    // Each pass takes one name off O, so the loop ends.
    for (std::string O = Dr;;) {
        const std::size_t slash = O.find('/');
        if (slash != std::string::npos) {
            const std::string wanted = Upper(O.substr(0, slash));
            // Example: recorded "C:/old/proj/sub/a.x" under root "E:/work/proj/". "old" is no
            // component and is dropped; "proj" is the third, so the result is "E:/work" plus
            // "/proj/sub/a.x". Case is ignored, and the component nearest the drive wins.
            for (std::size_t i = 0; i < components.size(); ++i) {
                if (Upper(components[i]) != wanted) continue;
                std::string before;
                for (std::size_t k = 0; k < i; ++k) before += (k ? "/" : "") + components[k];
                resolved = before + "/" + O + file;
                return;
            }
            O = O.substr(slash + 1);
            continue;
        }
        // No shared name: the recorded path, then on the root's drive.
        for (const std::string& candidate : {G + "/" + Dr + file, F + "/" + Dr + file}) {
            resolved = candidate;
            // Without an extension the disk is not asked, and the fallbacks below decide the
            // result.
            if (recorded.extension.empty()) continue;
            const std::string local = Existing(candidate);
            exists = !local.empty();
            if (exists) {
                resolved = local;
                return;
            }
        }
        break;
    }
    if (Dl.empty()) {
        resolved = rootText + file;
        return;
    }
    // Here the link's directory serves as the old base: with "old/proj/" in the link and
    // "old/proj/sub/" recorded, the rest "sub/" is put below the folder of the current file.
    // Unlike the component search, this comparison heeds case.
    const std::string M = Dl.substr(0, Dl.rfind('/') + 1);
    const std::string Rd = Dr.substr(0, Dr.rfind('/') + 1);
    const std::size_t at = M.empty() ? std::string::npos : Rd.find(M);
    if (at == std::string::npos) {
        resolved = rootText + file;
        return;
    }
    const std::string current = Slashes(kit_current_file_name().Utf8());
    const std::size_t last = current.rfind('/');
    resolved = (last == std::string::npos ? std::string() : current.substr(0, last)) + "/" +
               Rd.substr(at + M.size()) + file;
}

void g5r_resolve_linked_doc_path(std::string linkText, std::string recordedPath,
                                 std::string& resolved, bool& exists)
{
    // The root is the folder that g5r_asm_read_document_tree stores for the document it walks.
    // Without one, the empty root has no components, so no shared name can be found.
    const std::string* root = g5r_root_dir_get();
    g5r_resolve_linked_doc_path_from(std::move(linkText), std::move(recordedPath),
                                     root != nullptr ? *root : std::string(), resolved, exists);
}

std::vector<g5r_SearchDirectory> g5r_document_search_directories(bool useGlobal)
{
    std::vector<g5r_SearchDirectory> out;
    // When an API instance exists its list is final, even if empty; neither the global list nor
    // useGlobal matters then.
    if (const Kit_API* api = Kit_API::GetInstance(); api != nullptr) {
        Kit_tab<Kit_string> directories;
        Kit_tab<uint8_t> flags;
        api->GetSearchDirectories(directories, flags);
        for (std::uint32_t i = 0; i < directories.size(); ++i)
            out.push_back({directories[i].Utf8(), i < flags.size() && flags[i] != 0});
        return out;
    }
    const Kit_SearchDirectoryList* global = kit_global_search_directories();
    if (!useGlobal || global == nullptr) return out;
    for (const Kit_SearchDirectory& entry : *global)
        out.push_back({entry.directory.Utf8(), entry.flag != 0});
    return out;
}

// Only the file name of path is used, not its folders. Each search directory offers at most one
// file, the first its walk meets; if accept turns that one down, no second match there is tried.
std::string g5r_search_document(const std::string& path, bool strict,
                                const std::vector<g5r_SearchDirectory>& directories,
                                const g5r_DocumentAccept& accept)
{
    const std::string file = g5r_stored_file_name(path);
    std::string found;
    if (file.empty()) return found;
    // No early stop: the last directory that holds it wins.
    for (const g5r_SearchDirectory& entry : directories) {
        std::string directory = Slashes(entry.directory);
        if (directory.empty()) continue;
        if (directory.back() != '/') directory += '/';
        if (g5r_find_file_in_directories(file, directory, entry.recurse) != 1) continue;
        std::string full = directory;
        // The name as the folder spells it.
        std::error_code error;
        // The match ignored case, so the folder is read again to return a name that also opens on
        // a file system that distinguishes case.
        for (fs::directory_iterator it(fs::path(directory), error), end; !error && it != end;
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (Upper(name) == Upper(file)) {
                full += name;
                break;
            }
        }
        // Nothing was added, so the file was not seen in the second pass; a bare folder must not
        // be returned as a document.
        if (full == directory) continue;
        if (strict && accept && !accept(full)) continue;
        found = full;
    }
    return found;
}

// With an identifier missing on either side nothing can be compared, so the component gets the
// warning but keeps its own. An adopted document hands over its identifier along with the warning.
// In the remaining case the component is left as it is.
void g5r_match_document_component(V5_Component& component, const Kit_UUID& document, bool adopted)
{
    if (document.IsNull() || component.documentUuid.IsNull()) {
        component.loadStatus = kitWarningUuidMismatch;
    } else if (adopted) {
        component.documentUuid = document;
        component.loadStatus = kitWarningUuidMismatch;
    }
}

std::int32_t g5r_probe_document_file(const std::string& path)
{
    g5r_VersionInfo* version = g5r_doc_get_version_info();
    const std::int32_t release = g5r_doc_get_release_or_cgm_version();
    const std::int32_t kind = g5r_file_type_from_name(path);
    // A release that is already known stands; only 0, for a product, part or shape document, leads
    // to the file being probed.
    if (version == nullptr || release != 0 || (kind != 1 && kind != 2 && kind != 7)) return release;
    // Within a product whose product stream is current, the release of the
    // stream stands.
    const std::string* input = g5r_input_path_get();
    int streamVersion = -1;
    // Release is 0 at this point, so 0 is what the caller gets and the version record stays
    // unchanged.
    if (input != nullptr && g5r_file_type_from_name(*input) == 1 &&
        g5r_spec_stream_is_current(2, streamVersion) != 0)
        return release;
    // Stored in the shared version record, not just returned, so later readers of that record see
    // the probed release.
    version->release = g5r_file_release_by_kind(path);
    return version->release;
}
