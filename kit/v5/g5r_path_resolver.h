// The one resolver of paths stored inside documents: where a product's
// linked document is looked for. The product stores the path under which
// each document was saved, on its author's machine; the folders were often
// moved or copied since. The candidates, in the order
// tried: the stored path moved along with the folder the product was saved
// in, beside the document being read, beside the opened document, the
// stored path itself (a relative one from the document being read), the
// folder the product was saved in, the stored folder re-rooted on the first
// folder name it shares with the opened document's, then the search folders.
//
// Stored paths are Windows paths: backslashes read as slashes, the drive
// letter is dropped, folder and file names match without regard to case.
// Network and device forms are refused, a path that climbs with ".." is
// trusted for its file name only, and only regular files (no link, device
// or folder) are taken, so a document cannot make the reader open
// arbitrary paths.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct g5r_LinkSearch {
    // The folder the product was saved in, as stored (from its own link);
    // empty when unknown.
    std::string savedFolder;
    // Local folders: of the document being read, and of the opened one.
    std::string documentFolder;
    std::string rootFolder;
    std::vector<std::string> searchFolders;
};

// The candidate local paths of the stored path, in the order tried, without
// repeats; empty for a refused form. Nothing is looked up.
std::vector<std::string> g5r_linked_path_candidates(const std::string& stored,
                                                    const g5r_LinkSearch& where);

// The recorded path re-rooted on the root folder: the longest tail of its
// folders whose first name is also a folder of the root (ignoring case)
// continues from there. Empty when no name is shared.
std::string g5r_reroot_linked_path(const std::string& recorded, const std::string& rootFolder);

// The local regular file at path, its folder and file names matched without
// regard to case; empty when there is none.
std::string g5r_locate_file(const std::string& path);

// Tells whether the document found at a path is the one the link names.
using g5r_LinkAccept = std::function<bool(const std::string& path)>;

struct g5r_LinkSearchResult {
    std::string found;    // the first candidate that exists and is accepted
    std::string refused;  // the first existing candidate accept turned down
};

// Tries the candidates, then the stored file name in each search folder.
g5r_LinkSearchResult g5r_search_linked_document(const std::string& stored,
                                                const g5r_LinkSearch& where,
                                                const g5r_LinkAccept& accept = {});

// The file name part of a stored path: backslashes read as slashes, a drive
// letter dropped; empty for a device or network form, or a name that is no
// plain file name.
std::string g5r_stored_file_name(const std::string& stored);

// The local path of the linked document, looked for from the referencing
// document (as the document being read and the opened one) and in the
// search folders; empty when it is not found.
std::string g5r_resolve_linked_path(const std::string& stored,
                                    const std::string& referencingDocument,
                                    const std::vector<std::string>& searchFolders);

// A stored path as the search takes it: a ".model" path loses the stray
// U+00C2 marks older names carry, and every "\\" becomes "/".
void g5r_normalize_doc_path(std::string& path);

// A tessellated copy cached in a "CATTemp" folder stands for the document
// it was made from: the first reference of the same name whose extension is
// not ".cgr" (with "/" separators); empty when the path is no such copy or
// no reference names its source.
std::string g5r_cattemp_source(const std::string& result,
                               const std::vector<std::string>& references);
