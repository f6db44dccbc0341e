// Host documents on disk: the whole database (entities, levels and their
// names, views, named views, groups, solid bodies and the data entities that
// carry named byte streams) in one SQLite file.
#pragma once

#include <string>

// A host file opened with `m_fopen_hl`.
struct MFILE {
    std::string path;
    std::string mode;
};

// Opens a file; in a writing mode only its folder is checked, the file is
// written by `save_db` as a whole. Null (and `*error` set) when it cannot be
// opened.
MFILE* m_fopen_hl(const char* path, const char* mode, const char* extra, const char* caller,
                  char* error);
void m_fclose(MFILE* file);

// Saves the database into the file. The document is written beside it under
// a temporary name of its own in one transaction and then renamed over it, so
// an interrupted save never leaves a half-written document; what an earlier
// interrupted save left is removed. A symbolic link is written through to its
// target, the replaced file's mode (and owner, where allowed) is kept, and a
// document with other hard links is refused, not detached. 0 on success;
// `*error` becomes 1 on failure (see `host_last_error`).
int save_db(MFILE* file, int a, char* error, int b, int c);

// The same by path, with the reason of a failure.
bool save_document(const char* path, std::string* why);
// Replaces the database by the document's content. A file that is not a
// host document, or is damaged, is refused with the reason and the database
// is left as it was.
bool load_document(const char* path, std::string* why);
