#include "platform/host/document_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <thread>

namespace rivu::host {

namespace {

// As many links as the system itself follows before it says ELOOP.
constexpr int kMaxLinks = 40;
// Retries when a save replaced the file between the open and the lock.
constexpr int kMaxReopens = 1000;
constexpr std::chrono::milliseconds kPoll{50};

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Refuse(std::string* why, const std::string& reason)
{
    if (why != nullptr) *why = reason;
    return false;
}

// The temporary files of one document: ".rvdsave-" and a hash of its name,
// then a random part. A hidden name of fixed length, never another file's.
constexpr std::size_t kRandomChars = 6;
constexpr int kMaxTempTries = 100;
// A folder with more entries is not searched for leftovers.
constexpr int kMaxEntriesScanned = 100000;

std::uint32_t NameHash(const std::string& target)
{
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : NameOf(target)) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

std::string TempPrefix(const std::string& target)
{
    char text[32];
    std::snprintf(text, sizeof text, ".rvdsave-%08x-", static_cast<unsigned>(NameHash(target)));
    return text;
}

// The lock file of a document that does not exist yet: hidden, beside it,
// of fixed length. Two missing documents whose names share the hash only
// wait for each other.
std::string LockFileOf(const std::string& target)
{
    char text[32];
    std::snprintf(text, sizeof text, ".rvdlock-%08x", static_cast<unsigned>(NameHash(target)));
    return FolderOf(target) + text;
}

// Why a file that is there cannot be a document.
std::string NotRegularReason(mode_t mode)
{
    if (S_ISDIR(mode)) return std::strerror(EISDIR);
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
    if (S_ISFIFO(mode)) return "it is a pipe, not a regular file";
    if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
    return "not a regular file";
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool InTempAlphabet(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Whether name is the temporary file of a save of an earlier version:
// the document's name, a dot and six characters of mkstemp's alphabet,
// holding an SQLite database, and not the document under another name.
bool IsOldSaveTemp(const std::string& folder, std::string_view name,
                   const std::string& document, const struct stat* held)
{
    if (name.size() != document.size() + 1 + kRandomChars ||
        name.compare(0, document.size(), document) != 0 || name[document.size()] != '.')
        return false;
    // Six small letters read as a word ("doc.rvd.backup"): the user's name,
    // kept, at the cost of the rare leftover mkstemp named so.
    bool word = true;
    for (std::size_t i = document.size() + 1; i < name.size(); ++i) {
        if (!InTempAlphabet(name[i])) return false;
        word = word && name[i] >= 'a' && name[i] <= 'z';
    }
    if (word) return false;
    const std::string path = folder + std::string(name);
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat sb {};
    const bool ours = fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode) && sb.st_uid == geteuid() &&
                      !(held != nullptr && sb.st_dev == held->st_dev && sb.st_ino == held->st_ino) &&
                      HasDatabaseHeader(fd);
    close(fd);
    return ours;
}

// Removes what interrupted saves of target left: files of this save's
// pattern, and those of the earlier pattern that are certainly a save's.
void RemoveLeftovers(const std::string& target, const std::string& prefix)
{
    const std::string folder = FolderOf(target);
    const std::string document = NameOf(target);
    struct stat held {};
    const bool exists = stat(target.c_str(), &held) == 0;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return;
    int scanned = 0;
    for (dirent* entry = readdir(dir); entry != nullptr && ++scanned <= kMaxEntriesScanned;
         entry = readdir(dir)) {
        // Most entries are neither pattern: they cost a comparison, no copy.
        const std::string_view name = entry->d_name;
        if (name.size() == prefix.size() + kRandomChars && name.starts_with(prefix)) {
            const std::string path = folder + std::string(name);
            struct stat sb {};
            if (lstat(path.c_str(), &sb) == 0 && S_ISREG(sb.st_mode)) unlink(path.c_str());
        } else if (IsOldSaveTemp(folder, name, document, exists ? &held : nullptr)) {
            unlink((folder + std::string(name)).c_str());
        }
    }
    closedir(dir);
}

}  // namespace

bool ResolveDocumentPath(const std::string& path, std::string* target, std::string* why)
{
    std::string at = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat sb {};
        if (lstat(at.c_str(), &sb) != 0 || !S_ISLNK(sb.st_mode)) {
            *target = at;
            return true;
        }
        char buffer[PATH_MAX];
        const ssize_t n = readlink(at.c_str(), buffer, sizeof buffer);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer)
            return Refuse(why, std::strerror(n < 0 ? errno : ENAMETOOLONG));
        const std::string link(buffer, static_cast<std::size_t>(n));
        at = link.front() == '/' ? link : FolderOf(at) + link;
    }
    return Refuse(why, std::strerror(ELOOP));
}

bool HasDatabaseHeader(int fd)
{
    static constexpr char kSqliteHeader[] = "SQLite format 3";  // and its NUL: 16 bytes
    char head[sizeof kSqliteHeader] = {};
    return pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) &&
           std::memcmp(head, kSqliteHeader, sizeof head) == 0;
}

bool CheckReplaceable(const std::string& target, ReplacedFile* file, std::string* why)
{
    *file = ReplacedFile();
    struct stat sb {};
    if (stat(target.c_str(), &sb) != 0) {
        if (errno == ENOENT) return true;
        return Refuse(why, std::strerror(errno));
    }
    if (!S_ISREG(sb.st_mode)) return Refuse(why, NotRegularReason(sb.st_mode));
    if (sb.st_nlink > 1) {
        return Refuse(why, "it has " + std::to_string(sb.st_nlink - 1) +
                               (sb.st_nlink == 2 ? " other hard link" : " other hard links") +
                               ", which a save would detach from it (a save replaces the "
                               "file); save into a copy of its own");
    }
    // A save replaces the file through its folder, which the file's own
    // mode does not guard: a document the user made read-only would be
    // replaced all the same, even by its owner. Root writes any file, but
    // one no one may write by its mode is read-only to root too.
    const bool root = geteuid() == 0;
    const int denied =
        root ? ((sb.st_mode & 0222) == 0 ? EACCES : 0)
             : (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 ? errno : 0);
    if (denied == EROFS) return Refuse(why, std::strerror(EROFS));
    if (denied == EACCES) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(sb.st_mode & 07777));
        return Refuse(why, std::string("it is read-only (mode ") + mode +
                               "); make it writable to save into it, or save into another file");
    }
    file->exists = true;
    file->mode = sb.st_mode & 07777;
    file->owner = sb.st_uid;
    file->group = sb.st_gid;
    return true;
}

int MakeSaveTemp(const std::string& target, const ReplacedFile& file, std::string* temp,
                 std::string* why)
{
    const std::string folder = FolderOf(target);
    const std::string prefix = TempPrefix(target);
    RemoveLeftovers(target, prefix);
    static constexpr char kChars[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    for (int attempt = 0; attempt < kMaxTempTries; ++attempt) {
        std::string name = folder + prefix;
        for (std::size_t i = 0; i < kRandomChars; ++i) name += kChars[pick(device)];
        // 0666 under the user's umask, as any new file; a replaced file's own mode after.
        const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            Refuse(why, "cannot create a file beside " + target + ": " + std::strerror(errno));
            return -1;
        }
        if (file.exists) {
            // The owner is kept where the system allows it (root), else the
            // group when the user is in it; otherwise the file becomes the
            // user's, as any file the user writes. The mode is set after, as
            // a change of owner clears the set-id bits.
            if (fchown(fd, file.owner, file.group) != 0 &&
                fchown(fd, static_cast<uid_t>(-1), file.group) != 0) {
                errno = 0;
            }
            if (fchmod(fd, file.mode) != 0) {
                const int error = errno;
                close(fd);
                unlink(name.c_str());
                Refuse(why,
                       "cannot give " + name + " the document's mode: " + std::strerror(error));
                return -1;
            }
        }
        *temp = name;
        return fd;
    }
    Refuse(why, "cannot create a file beside " + target + ": every name tried was taken");
    return -1;
}

namespace {

// Locks fd, waiting until deadline for another holder. False with the reason.
bool LockBefore(int fd, std::chrono::steady_clock::time_point deadline,
                std::chrono::milliseconds wait, std::string* why)
{
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) return Refuse(why, std::strerror(error));
        if (std::chrono::steady_clock::now() >= deadline) {
            return Refuse(why, "it is in use by another run (still locked after " +
                                   std::to_string((wait.count() + 999) / 1000) + " s)");
        }
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

// Whether path names the file fd is open on.
bool NamesFile(const std::string& path, int fd)
{
    struct stat held {};
    struct stat named {};
    return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && SameFile(held, named);
}

}  // namespace

bool DocumentLock::Take(const std::string& path, std::chrono::milliseconds wait, std::string* why)
{
    Release();
    std::string target;
    if (!ResolveDocumentPath(path, &target, why)) return false;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (int attempt = 0; attempt < kMaxReopens; ++attempt) {
        int fd = open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            // The reason is read here, not from a stale errno: the open
            // went through.
            struct stat held {};
            const bool known = fstat(fd, &held) == 0;
            if (!known || !S_ISREG(held.st_mode)) {
                const std::string reason =
                    known ? NotRegularReason(held.st_mode) : std::strerror(errno);
                close(fd);
                return Refuse(why, reason);
            }
            if (!LockBefore(fd, deadline, wait, why)) {
                close(fd);
                return false;
            }
            // A save that finished meanwhile put another file under the name:
            // the lock must be on the file the name holds now.
            if (!NamesFile(target, fd)) {
                close(fd);
                continue;
            }
            fd_ = fd;
            return true;
        }
        if (errno != ENOENT) return Refuse(why, std::strerror(errno));
        // No document yet: its lock file stands for it, so that the document
        // itself is only ever made by a save's rename (a run killed before it
        // leaves no empty file under the name).
        const std::string lock_file = LockFileOf(target);
        // Read-only, and readable by all, so that another user's run into
        // the same shared folder can lock it too.
        fd = open(lock_file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) return Refuse(why, std::strerror(errno));
        if (!LockBefore(fd, deadline, wait, why)) {
            close(fd);
            return false;
        }
        // The holder before removed the lock file when it let go, or saved
        // the document meanwhile: start again from the document.
        struct stat named {};
        if (!NamesFile(lock_file, fd) || stat(target.c_str(), &named) == 0) {
            close(fd);
            continue;
        }
        fd_ = fd;
        lock_file_ = lock_file;
        return true;
    }
    return Refuse(why, "the file kept changing while its lock was taken");
}

void DocumentLock::Release()
{
    if (fd_ < 0) return;
    // The lock file goes while it is still locked, so that a run waiting for
    // it sees that the name left it and starts again.
    if (!lock_file_.empty() && NamesFile(lock_file_, fd_)) unlink(lock_file_.c_str());
    close(fd_);
    fd_ = -1;
    lock_file_.clear();
}

}  // namespace rivu::host
