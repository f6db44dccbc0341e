/*
 * Turns paths stored in documents into files on the local disk. SplitStored breaks a stored path
 * into drive, folders and file name and refuses forms it does not take; the candidate builder
 * joins those parts with the local folders into an ordered list without touching the disk. The
 * search then passes each candidate to g5r_locate_file, which walks the real folders ignoring
 * case, and stops at the first file that the caller's check accepts. The functions share no state,
 * but a Split may be used only after its valid flag is tested, and its folders only with climbs in
 * mind.
 */
#include "kit/v5/g5r_path_resolver.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// A folder with more entries is not scanned for a match ignoring case: the
// exact name is still tried.
constexpr int kMaxEntriesScanned = 100000;
// Deeper stored paths are refused rather than walked.
constexpr std::size_t kMaxComponents = 256;

std::string Lower(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of UTF-8 names can be where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool SameName(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

bool IsDeviceName(const std::string& name)
{
    // Windows reserves these names with an extension too, so the stem up to the first dot decides:
    // "NUL.CATPart" gives "nul" and is a device, while "my.con" gives "my" and is not.
    const std::string stem = Lower(name.substr(0, name.find('.')));
    for (const char* device :
         {"con", "prn", "aux", "nul", "com1", "com2", "com3", "com4", "lpt1", "lpt2", "lpt3"}) {
        if (stem == device) return true;
    }
    return false;
}

// A path split into its folder names and file name: rooted when it began
// with "/" (after a drive letter, if any). Empty names and "." are dropped.
struct Split {
    bool valid = false;
    bool rooted = false;
    // A ".." was met: only the file name is trusted then, never the folders.
    bool climbs = false;
    std::string drive;  // "e" for "E:", lower case
    std::vector<std::string> folders;
    std::string name;  // empty for a folder path
};

// A drive written after a label and a blank ("Lib E:\\parts\\a.CATPart")
// is that drive: the label goes.
std::string DropDriveLabel(const std::string& path)
{
    const std::size_t colon = path.find(':');
    if (colon == std::string::npos || path.find_first_of("/\\") < colon) return path;
    // Searching backwards from the colon keeps blanks later in the path out of it: "C:\my
    // parts\a.CATPart" has no blank before its colon and stays whole.
    const std::size_t blank = path.rfind(' ', colon);
    return blank == std::string::npos ? path : path.substr(blank + 1);
}

Split SplitStored(std::string path, bool isFolder)
{
    Split out;
    // The label must go first; left in place, its drive colon would not be at index 1 and the
    // colon test below would refuse the path.
    path = DropDriveLabel(path);
    for (char& c : path)
        if (c == '\\') c = '/';
    // Network shares and device paths ("//server/share", "//./COM1", "//?/").
    if (path.rfind("//", 0) == 0 || path.find('\0') != std::string::npos) return out;
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
        // The drive is kept apart so that MovedAlong can compare drives. "E:/parts/a.CATPart"
        // leaves "/parts/a.CATPart", which is rooted, while "E:parts/a.CATPart" leaves a relative
        // path.
        out.drive = Lower(path.substr(0, 1));
        path.erase(0, 2);
    }
    // With the drive gone, a colon can only belong to a form that is no plain path, such as a URL
    // scheme.
    if (path.find(':') != std::string::npos) return out;
    out.rooted = !path.empty() && path[0] == '/';
    // A file name must be a name ("C:\\dir\\.." names no file).
    const std::string last = path.substr(path.find_last_of('/') + 1);
    if (!isFolder && (last.empty() || last == "." || last == "..")) return out;
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= path.size()) {
        // The minimum turns "no more slashes" into the end of the text, so the last part is cut
        // there and the next start, size + 1, ends the loop.
        const std::size_t slash = std::min(path.find('/', at), path.size());
        const std::string part = path.substr(at, slash - at);
        at = slash + 1;
        if (part.empty() || part == ".") continue;
        // The file name counts as a part here, so a file path may have at most 255 folders.
        if (parts.size() >= kMaxComponents) return out;
        if (part == "..") {
            // The folder before ".." stays in the list: "a/../b/c.CATPart" gives folders a and b,
            // which is not where the path leads. The candidate builders therefore test climbs
            // before they use a link's folders.
            out.climbs = true;
            continue;
        }
        parts.push_back(part);
    }
    if (!isFolder) {
        if (parts.empty() || IsDeviceName(parts.back())) return out;
        out.name = parts.back();
        parts.pop_back();
    }
    out.folders = std::move(parts);
    // Set last, so every early return above hands back a refused path, even if its drive or rooted
    // flag is already filled.
    out.valid = true;
    return out;
}

// A link whose extension carries "%" and a number (a.CATPart%1) names the
// document without it.
std::string CutPercent(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    const std::size_t percent = name.rfind('%');
    // A percent sign before the last dot belongs to the name: "50%a.CATPart" stays whole, while
    // "a.CATPart%1" becomes "a.CATPart".
    if (dot == std::string::npos || percent == std::string::npos || percent < dot) return name;
    return name.substr(0, percent);
}

// Builds a rooted path from the first count folders. With an empty name the result ends in "/",
// the form JoinTail takes as a base; no folders at all give "/".
std::string Join(const std::vector<std::string>& folders, std::size_t count,
                 const std::string& name)
{
    std::string text;
    for (std::size_t i = 0; i < count && i < folders.size(); ++i) text += "/" + folders[i];
    return text + "/" + name;
}

// Appends the folders from index from onwards, then the name; when from equals the number of
// folders, the name follows the base directly.
std::string JoinTail(const std::string& base, const std::vector<std::string>& folders,
                     std::size_t from, const std::string& name)
{
    std::string text = base;
    if (text.empty() || text.back() != '/') text += '/';
    for (std::size_t i = from; i < folders.size(); ++i) text += folders[i] + "/";
    return text + name;
}

// The folders of a local folder path (made absolute); not valid when the
// path does not split.
Split LocalFolders(const std::string& folder)
{
    std::error_code error;
    // An empty folder means the current one, as when a document was given by its bare file name.
    const fs::path absolute = fs::absolute(fs::path(folder.empty() ? "." : folder), error);
    if (error) return {};
    // Normalising comes before the split because SplitStored does not resolve "..": "/a/b/../c"
    // becomes folders a and c with climbs unset.
    return SplitStored(absolute.lexically_normal().string(), true);
}

// The stored path moved along with the folder the product was saved in:
// the folders both the saved folder and the document's folder end with
// mark the move, and the link keeps its place below what they share.
std::string MovedAlong(const Split& link, const Split& saved, const std::vector<std::string>& here)
{
    // An unknown saved folder, or a link that is relative or climbs, gives no fixed place to
    // measure the move from, so there is no candidate.
    if (!saved.valid || saved.climbs || saved.folders.empty() || !link.rooted || link.climbs)
        return {};
    if (!saved.drive.empty() && !link.drive.empty() && saved.drive != link.drive) return {};
    // Counts equal folder names from the end. Saved in C:/proj/a/asm and now read from
    // /home/u/a/asm, "asm" and "a" match, so shared is 2, keepSaved is 1 (proj) and keepHere is 2
    // (home, u).
    std::size_t shared = 0;
    while (
        shared < saved.folders.size() && shared < here.size() &&
        SameName(saved.folders[saved.folders.size() - 1 - shared], here[here.size() - 1 - shared]))
        ++shared;
    std::size_t keepSaved = saved.folders.size() - shared;
    std::size_t keepHere = here.size() - shared;
    // The whole of the shorter folder shared: the document's folder stands
    // for the saved one.
    if (shared == std::min(saved.folders.size(), here.size())) {
        keepSaved = saved.folders.size();
        keepHere = here.size();
    }
    // Drops the leading folders the link has in common with the kept part of the saved folder.
    // Continuing the example, C:/proj/a/parts/x.CATPart loses "proj" and becomes
    // /home/u/a/parts/x.CATPart.
    std::size_t common = 0;
    while (common < keepSaved && common < link.folders.size() &&
           SameName(saved.folders[common], link.folders[common]))
        ++common;
    return JoinTail(Join(here, keepHere, ""), link.folders, common, link.name);
}

bool IsRegularFile(const fs::path& path)
{
    std::error_code error;
    // symlink_status looks at the entry itself, so a link to a regular file does not count as one.
    return fs::is_regular_file(fs::symlink_status(path, error));
}

// The entry of folder named name ignoring case (the exact name first).
fs::path MatchIn(const fs::path& folder, const std::string& name, bool wantFolder)
{
    std::error_code error;
    const auto fits = [wantFolder](const fs::path& path) {
        std::error_code e;
        return wantFolder ? fs::is_directory(path, e) : IsRegularFile(path);
    };
    // Trying the exact name first avoids reading the folder, and decides the case where two
    // entries differ only in case.
    if (fits(folder / name)) return folder / name;
    const std::string wanted = Lower(name);
    int scanned = 0;
    // An unreadable folder sets error and ends the loop, so it reads as having no match instead of
    // throwing.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (++scanned > kMaxEntriesScanned) break;
        // The kind is tested along with the name, so a folder called like the wanted file does not
        // end the search.
        if (Lower(it->path().filename().string()) == wanted && fits(it->path())) return it->path();
    }
    return {};
}

}  // namespace

std::string g5r_locate_file(const std::string& path)
{
    const Split split = SplitStored(path, false);
    if (!split.valid || !split.rooted) return {};
    fs::path at("/");
    for (const std::string& folder : split.folders) {
        // Each step continues from the name as spelled on disk, so the returned path opens on a
        // case-sensitive file system even if the stored spelling differs.
        at = MatchIn(at, folder, true);
        if (at.empty()) return {};
    }
    const fs::path found = MatchIn(at, split.name, false);
    return found.empty() ? std::string() : found.string();
}

std::string g5r_reroot_linked_path(const std::string& recorded, const std::string& rootFolder)
{
    const Split link = SplitStored(CutPercent(recorded), false);
    if (!link.valid || link.climbs) return {};
    const Split local = LocalFolders(rootFolder);
    if (!local.valid) return {};
    const std::vector<std::string>& root = local.folders;
    // The outer loop runs over the link's folders from the first, which makes the longest tail
    // win. For C:/old/proj/parts/a.CATPart and root /home/proj/asm, "old" matches nothing and
    // "proj" matches root[1], giving /home/proj/parts/a.CATPart.
    for (std::size_t from = 0; from < link.folders.size(); ++from) {
        for (std::size_t i = 0; i < root.size(); ++i) {
            if (SameName(root[i], link.folders[from]))
                return JoinTail(Join(root, i, ""), link.folders, from, link.name);
        }
    }
    return {};
}

std::vector<std::string> g5r_linked_path_candidates(const std::string& storedPath,
                                                    const g5r_LinkSearch& where)
{
    std::vector<std::string> candidates;
    std::string stored = storedPath;
    g5r_normalize_doc_path(stored);
    const Split link = SplitStored(CutPercent(stored), false);
    if (!link.valid) return candidates;
    // Normalises before comparing, so two spellings of one path are kept once, at the earlier and
    // therefore preferred position.
    const auto add = [&candidates](const std::string& path) {
        if (path.empty()) return;
        const std::string normal = fs::path(path).lexically_normal().string();
        for (const std::string& known : candidates)
            if (known == normal) return;
        candidates.push_back(normal);
    };
    const Split localHere = LocalFolders(where.documentFolder);
    const Split localRoot = LocalFolders(where.rootFolder);
    const std::vector<std::string>& here = localHere.folders;
    // An empty savedFolder splits as valid but without folders and not rooted, so MovedAlong and
    // the saved-folder candidate below both drop out.
    const Split saved = SplitStored(where.savedFolder, true);
    if (localHere.valid) {
        add(MovedAlong(link, saved, here));
        add(Join(here, here.size(), link.name));
    }
    if (localRoot.valid) add(Join(localRoot.folders, localRoot.folders.size(), link.name));
    // The stored path itself; a relative one from the document being read.
    if (link.climbs) return candidates;
    // From here on the link's own folders are used, which is why a climbing link has already
    // returned with the candidates above.
    if (link.rooted)
        add(Join(link.folders, link.folders.size(), link.name));
    else if (localHere.valid)
        add(JoinTail(Join(here, here.size(), ""), link.folders, 0, link.name));
    if (saved.valid && saved.rooted && !saved.climbs)
        add(Join(saved.folders, saved.folders.size(), link.name));
    if (link.rooted) add(g5r_reroot_linked_path(stored, where.rootFolder));
    return candidates;
}

g5r_LinkSearchResult g5r_search_linked_document(const std::string& stored,
                                                const g5r_LinkSearch& where,
                                                const g5r_LinkAccept& accept)
{
    g5r_LinkSearchResult result;
    std::vector<std::string> tried;
    // True when the file at candidate (if any) is taken.
    const auto take = [&](const std::string& candidate) {
        const std::string found = g5r_locate_file(candidate);
        if (found.empty()) return false;
        // Candidates that differ in case can locate the same file; remembering what was found
        // keeps accept from being asked about it twice.
        for (const std::string& known : tried)
            if (known == found) return false;
        tried.push_back(found);
        if (accept && !accept(found)) {
            // Only the first refusal is kept, and it may stand beside a found file when a later
            // candidate is accepted.
            if (result.refused.empty()) result.refused = found;
            return false;
        }
        result.found = found;
        return true;
    };
    for (const std::string& candidate : g5r_linked_path_candidates(stored, where))
        if (take(candidate)) return result;
    std::string normal = stored;
    g5r_normalize_doc_path(normal);
    const Split link = SplitStored(CutPercent(normal), false);
    if (!link.valid) return result;
    // Search folders come last and take the bare file name, so they also serve a link that climbs.
    for (const std::string& folder : where.searchFolders) {
        std::string local = folder;
        for (char& c : local)
            if (c == '\\') c = '/';
        std::error_code error;
        // A relative search folder is taken from the current directory; one that cannot be made
        // absolute is passed over.
        const fs::path candidate = fs::absolute(fs::path(local) / link.name, error);
        if (!error && take(candidate.lexically_normal().string())) return result;
    }
    return result;
}

std::string g5r_stored_file_name(const std::string& stored)
{
    // Unlike the search, this keeps a "%1" suffix, since CutPercent is not applied.
    std::string path = DropDriveLabel(stored);
    for (char& c : path)
        if (c == '\\') c = '/';
    // Network shares and device paths ("//server/share", "//./COM1", "//?/").
    if (path.rfind("//", 0) == 0) return {};
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        path.erase(0, 2);
    if (path.find(':') != std::string::npos || path.find('\0') != std::string::npos) return {};
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.empty() || name == "." || name == ".." || IsDeviceName(name)) return {};
    return name;
}

std::string g5r_resolve_linked_path(const std::string& stored,
                                    const std::string& referencingDocument,
                                    const std::vector<std::string>& searchFolders)
{
    // Both local folders are the referencing document's, so the second candidate beside it is
    // dropped as a repeat. Without an accept function the first existing file is taken.
    g5r_LinkSearch where;
    where.documentFolder = fs::path(referencingDocument).parent_path().string();
    where.rootFolder = where.documentFolder;
    where.searchFolders = searchFolders;
    return g5r_search_linked_document(stored, where).found;
}

void g5r_normalize_doc_path(std::string& path)
{
    // The last dot must lie in the file name: in "v1.model/a" a separator follows it, so the path
    // is not taken as a ".model" one.
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && path.find_first_of("/\\", dot) == std::string::npos &&
        SameName(path.substr(dot), ".model")) {
        // U+00C2 in UTF-8: the stray mark older V4 names carry.
        for (std::size_t at = path.find("\xC3\x82"); at != std::string::npos;
             at = path.find("\xC3\x82", at))
            path.erase(at, 2);
    }
    for (char& c : path)
        if (c == '\\') c = '/';
}

std::string g5r_cattemp_source(const std::string& result, const std::vector<std::string>& references)
{
    std::string path = result;
    for (char& c : path)
        if (c == '\\') c = '/';
    const std::size_t slash = path.find_last_of('/');
    // Without a parent folder there is nothing to compare, and a slash at index 0 would make slash
    // - 1 wrap around.
    if (slash == std::string::npos || slash == 0) return {};
    const std::size_t folderStart = path.find_last_of('/', slash - 1);
    const std::string folder =
        path.substr(folderStart == std::string::npos ? 0 : folderStart + 1,
                    slash - (folderStart == std::string::npos ? 0 : folderStart + 1));
    if (!SameName(folder, "CATTemp")) return {};
    // Accepts both separators because the references are still in their stored form; the extension
    // keeps its dot and is empty when there is none.
    const auto stemOf = [](const std::string& name, std::string& extension) {
        std::string file = name.substr(name.find_last_of("/\\") + 1);
        const std::size_t dot = file.rfind('.');
        extension = dot == std::string::npos ? std::string() : file.substr(dot);
        return dot == std::string::npos ? file : file.substr(0, dot);
    };
    std::string extension;
    const std::string stem = stemOf(path, extension);
    // For /tmp/CATTemp/part.cgr, a reference D:\x\Part.cgr is passed over, so the copy is not
    // traced to another tessellated file, and D:\x\Part.CATPart returns D:/x/Part.CATPart.
    for (const std::string& reference : references) {
        std::string referenceExtension;
        if (SameName(stemOf(reference, referenceExtension), stem) &&
            !SameName(referenceExtension, ".cgr")) {
            std::string source = reference;
            for (char& c : source)
                if (c == '\\') c = '/';
            return source;
        }
    }
    return {};
}
