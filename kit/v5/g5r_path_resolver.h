// The one resolver of paths stored inside documents. A stored path is a
// Windows path written on another machine; only its file name is trusted.
// The file is looked for next to the referencing document, then in the
// search folders, as a regular file (no link, device or folder), with a
// case-insensitive match of its name. Device and network forms are refused,
// so a document cannot make the reader open arbitrary paths.
#pragma once

#include <string>
#include <vector>

// The file name part of a stored path: backslashes read as slashes, a drive
// letter dropped; empty for a device or network form, or a name that is no
// plain file name.
std::string g5r_stored_file_name(const std::string& stored);

// The local path of the linked document, empty when it is not found.
std::string g5r_resolve_linked_path(const std::string& stored,
                                    const std::string& referencingDocument,
                                    const std::vector<std::string>& searchFolders);
