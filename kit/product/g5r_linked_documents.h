// Finding a product's linked documents on disk: the stored path of each
// linked document is that of its author's machine, so the candidates are
// built from the folder the product was saved in, the folder of the
// document being read and the opened document's, and a recorded folder is
// re-rooted on a folder name it shares with the opened document's.
//
// Stored paths are Windows paths: every candidate is tested through the
// kit's one local look-up (drive letter dropped, names matched without
// regard to case, device and network forms refused), and the local file
// found is what the finders answer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/base/kit_uuid.h"

class V5_Component;

// 1 when a regular file named fileName (ignoring case) is in directory or,
// with recurse, in a folder below it; directory (ending with "/") then
// holds the folder where it was found. 0 otherwise, directory unchanged.
// Folder links are not followed; the walk is bounded in depth and entries.
int g5r_find_file_in_directories(const std::string& fileName, std::string& directory, bool recurse);

// The linked file from searchRoot (the folder the product was saved in, as
// stored), the link path and the folder of the document being read, with
// the opened document's folder (the assembly root path) as last resort.
// 0 when a candidate exists (result: the local file, found true) or when
// searchRoot is empty (result: root path + name; found tells whether it
// exists); 1 when every candidate failed (result: root path + name).
int g5r_asm_search_linked_files(std::string searchRoot, std::string linkPath,
                                std::string documentRootDirectory, std::string& result,
                                bool& found);

// The second chance of the search above: the recorded folder re-rooted on
// the first folder name it shares with the document root directory; else
// the recorded path itself and on the root's drive (tested); else a guess
// beside the root. resolved is left as it was when both the link's folder
// and the recorded folder are empty; exists is written only by the tests.
void g5r_resolve_linked_doc_path(std::string linkText, std::string recordedPath,
                                 std::string& resolved, bool& exists);

// The same without the process-wide root: rootText is the root directory.
void g5r_resolve_linked_doc_path_from(std::string linkText, std::string recordedPath,
                                      std::string rootText, std::string& resolved, bool& exists);

// One search directory and whether its sub-folders are searched too.
struct g5r_SearchDirectory {
    std::string directory;
    bool recurse = false;
};

// The search directories of the running session, else the process-wide
// list (when useGlobal is set).
std::vector<g5r_SearchDirectory> g5r_document_search_directories(bool useGlobal = true);

// Tells whether the document found at a path is the one the link names.
using g5r_DocumentAccept = std::function<bool(const std::string& found)>;

// The file of path looked for, by name, in every search directory in
// order; the last directory that holds an accepted file wins. With strict,
// a file that accept turns down is passed over. Empty when none is found.
std::string g5r_search_document(const std::string& path, bool strict,
                                const std::vector<g5r_SearchDirectory>& directories,
                                const g5r_DocumentAccept& accept = {});

// The component that links a document, once the document found for it is
// read: with no identifier on either side (nothing could be checked), or
// with the document taken though it does not hold the link's identifier
// (adopted: the component takes the document's identifier), its load
// status becomes kitWarningUuidMismatch. A document that holds the link's
// identifier leaves it as it is.
void g5r_match_document_component(V5_Component& component, const Kit_UUID& document, bool adopted);

// The release of the linked document being read (at path) when its
// container told none: a V5 part, product or shape takes what the probe of
// its kind finds, kept in the document context, unless the product being
// read has its product stream current. The release the context holds
// afterwards (0 when none).
std::int32_t g5r_probe_document_file(const std::string& path);
