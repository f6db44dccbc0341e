// The file behind a host document's path: where a save writes (the target
// of a symbolic link), and the lock that keeps two runs from writing one
// document at once.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace rivu::host {

// The file a document path names: symbolic links followed to their target,
// which need not exist yet. False, with the system's reason, on a loop.
bool ResolveDocumentPath(const std::string& path, std::string* target, std::string* why);

// Whether the open file fd begins with SQLite's 16-byte header, as every
// host document does (read in place; the file's offset is not moved).
bool HasDatabaseHeader(int fd);

// What a save keeps of the document it replaces.
struct ReplacedFile {
    bool exists = false;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

// Whether a save may replace target (the resolved path): a missing file or
// a regular file with no other hard link, since a replaced file would be
// detached from its other names. False with the reason.
bool CheckReplaceable(const std::string& target, ReplacedFile* file, std::string* why);

// Makes a new empty file beside target, named after this save's own pattern
// (the same length whatever the target's name, so any legal name saves),
// with the mode and owner of the file it will replace (a new one: the
// user's usual mode). Files of the same pattern for the same target, left
// by saves that were interrupted, are removed first, and so are those of
// earlier versions (the document's name, a dot and six letters or digits,
// not a word of small letters) that are the user's own SQLite databases and
// not the document; the caller holds the document's lock. The
// open descriptor, or -1 with the reason.
int MakeSaveTemp(const std::string& target, const ReplacedFile& file, std::string* temp,
                 std::string* why);

// An exclusive lock on a document for one run: on the document itself, or,
// while it does not exist, on a hidden lock file beside it (removed at the
// release), so that no file is ever made under the document's name but by a
// save.
class DocumentLock {
public:
    DocumentLock() = default;
    ~DocumentLock() { Release(); }
    DocumentLock(const DocumentLock&) = delete;
    DocumentLock& operator=(const DocumentLock&) = delete;

    // Waits at most `wait` for another holder to let go. False, with the
    // reason, when the lock is held elsewhere all that time or the path is
    // no regular file this process can open.
    bool Take(const std::string& path, std::chrono::milliseconds wait, std::string* why);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::string lock_file_;  // empty when the document itself is locked
};

}  // namespace rivu::host
