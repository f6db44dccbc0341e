// The data folder and the file utilities of the tool library.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host/host_app.h"
#include "platform/host/host_state.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/mc_tools_state.h"

namespace {

constexpr size_t kBlock = 100000;

// Only a regular file is read: a device or a pipe under a file's name
// could give bytes without end, or none and wait.
bool CanRead(const char* path) { return mc_CheckInputFile(path, nullptr); }

// A new, empty file beside `target` under a name no one else has; the
// name is made and opened exclusively. Empty when it cannot be made.
std::string UniqueTempBeside(const std::string& target, int* fd)
{
    std::string name = target + ".XXXXXX";
    *fd = mkstemp(name.data());
    return *fd < 0 ? std::string() : name;
}

bool AppendFile(FILE* out, FILE* in)
{
    // Not cleared: only the bytes read are looked at, and a short log then
    // touches only the memory it fills.
    const std::unique_ptr<char[]> block(new char[kBlock]);
    size_t n;
    while ((n = std::fread(block.get(), 1, kBlock, in)) > 0) {
        if (std::fwrite(block.get(), 1, n, out) != n) return false;
    }
    return !std::ferror(in);
}

// Keeps the system's reason why path could not be written, for the caller
// that tells the user (a log on a full disk is otherwise silently empty).
void NoteWriteFailure(const std::string& path, int error)
{
    mc_tools_state().write_failure = path + ": " + std::strerror(error);
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Appends to text at most limit bytes read from fd; false on a read error.
bool ReadUpTo(int fd, std::size_t limit, std::string* text)
{
    char block[1 << 16];
    while (text->size() < limit) {
        const std::size_t want = std::min(sizeof block, limit - text->size());
        const ssize_t n = read(fd, block, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        text->append(block, static_cast<std::size_t>(n));
    }
    return true;
}

// result := the files' contents one after the other, through a unique
// temporary file beside result that replaces it at the end.
int WriteJoined(const char* first, const char* second, const char* result)
{
    int fd = -1;
    const std::string temp = UniqueTempBeside(result, &fd);
    if (temp.empty()) {
        NoteWriteFailure(result, errno);
        return -1;
    }
    FILE* out = fdopen(fd, "wb");
    if (out == nullptr) {
        NoteWriteFailure(result, errno);
        close(fd);
        std::remove(temp.c_str());
        return -1;
    }
    // Only what stops the result being written is noted: an input that is
    // not there is the caller's to judge.
    bool ok = true;
    int error = 0;
    for (const char* path : {first, second}) {
        if (path == nullptr || !ok) continue;
        FILE* in = CanRead(path) ? std::fopen(path, "rb") : nullptr;
        ok = in != nullptr && AppendFile(out, in);
        if (!ok && std::ferror(out)) error = errno != 0 ? errno : EIO;
        if (in) std::fclose(in);
    }
    if (std::fclose(out) != 0 && error == 0) error = errno;
    if (error == 0 && ok && std::rename(temp.c_str(), result) != 0) error = errno;
    if (error != 0) NoteWriteFailure(result, error);
    ok = ok && error == 0;
    if (!ok) std::remove(temp.c_str());
    return ok ? 0 : -1;
}

}  // namespace

std::string GetQuilvaneAppDataPath()
{
    McToolsState& st = mc_tools_state();
    if (!st.data_folder.empty()) return st.data_folder;
    std::string folder = GetApp()->GetFolder(3) + "/Quilvane/";
    const std::string settings = folder + "zendrix5.cfg";
    if (CanRead(settings.c_str())) {
        FILE* f = std::fopen(settings.c_str(), "ab");
        if (f == nullptr)
            folder = GetApp()->GetFolder(4) + "/Quilvane/";
        else
            std::fclose(f);
    }
    st.data_folder = folder;
    return folder;
}

bool CreateDirectoryIfDoesNotExist(const std::string& path)
{
    struct stat sb {};
    if (stat(path.c_str(), &sb) == 0) return S_ISDIR(sb.st_mode);
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

bool mc_tools_Init(std::string* why)
{
    McToolsState& st = mc_tools_state();
    std::snprintf(st.appPath, sizeof st.appPath, "%s", host_state().current_dir);
    const std::string folder = GetQuilvaneAppDataPath();
    std::snprintf(st.appDataPath, sizeof st.appDataPath, "%s", folder.c_str());
    // On a fresh account any number of the data folder's parents may be
    // missing (~/.local, ~/.local/share): the whole path is made.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (std::filesystem::is_directory(folder)) return true;
    if (why != nullptr) {
        *why = "the data folder " + folder + " could not be created: " +
               (error ? error.message() : std::string("a file of that name is in the way"));
    }
    return false;
}

const char* mc_AppPath() { return mc_tools_state().appPath; }

const char* mc_AppDataPath() { return mc_tools_state().appDataPath; }

int mc_ConcatenateFiles(const char* first, const char* second, const char* result)
{
    if (first == nullptr || second == nullptr) return -1;
    if (result == nullptr) result = first;
    if (!CanRead(first)) return WriteJoined(second, nullptr, result);
    if (!CanRead(second)) return WriteJoined(first, nullptr, result);
    return WriteJoined(first, second, result);
}

int mc_InsertAtBeginningOfFile(const char* path, const char* text)
{
    if (path == nullptr || text == nullptr) return -1;
    int fd = -1;
    const std::string temp = UniqueTempBeside(path, &fd);
    if (temp.empty()) return -1;
    const size_t n = std::strlen(text);
    const bool written = write(fd, text, n) == static_cast<ssize_t>(n);
    close(fd);
    if (!written || mc_ConcatenateFiles(temp.c_str(), path, nullptr) != 0 ||
        std::rename(temp.c_str(), path) != 0) {
        std::remove(temp.c_str());
        return -1;
    }
    return 0;
}

int mc_AppendToFile(const char* path, const std::string& text)
{
    if (path == nullptr) return -1;
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        NoteWriteFailure(path, errno);
        return -1;
    }
    const int error = WriteAll(fd, text.data(), text.size()) ? 0 : errno;
    if (close(fd) != 0 || error != 0) {
        NoteWriteFailure(path, error != 0 ? error : errno);
        return -1;
    }
    return 0;
}

bool mc_ReadWholeFile(const char* path, std::string* text)
{
    text->clear();
    if (path == nullptr || !CanRead(path)) return false;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool read = ReadUpTo(fd, SIZE_MAX, text);
    close(fd);
    return read;
}

int mc_OverwriteFile(const char* path, const std::string& text, int mode)
{
    if (path == nullptr) return -1;
    // Written over in place: replacing a file by a new one (renamed over it,
    // or emptied and written again) makes the file system write it out at
    // once, a wait of milliseconds on every import for a log.
    const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, mode);
    struct stat sb {};
    if (fd < 0 || fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        const int error = fd < 0 ? errno : S_ISREG(sb.st_mode) ? errno : EINVAL;
        if (fd >= 0) close(fd);
        NoteWriteFailure(path, error);
        return -1;
    }
    const auto size = static_cast<off_t>(text.size());
    // The room taken first, so that a full disk leaves the file as it was.
    int error = 0;
    if (size > sb.st_size) {
        error = posix_fallocate(fd, 0, size);
        if (error == EOPNOTSUPP || error == EINVAL) error = 0;
    }
    if (error == 0) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = pwrite(fd, text.data() + done, text.size() - done,
                                     static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = n < 0 ? errno : EIO;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    if (error == 0 && size < sb.st_size && ftruncate(fd, size) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        NoteWriteFailure(path, error);
        return -1;
    }
    return 0;
}

namespace {

// The length of the start of a file that is kept when it must fit in room
// bytes: up to the last block start ("-{ " at a line start) before room,
// else the last line end, else nothing. fd is read by offset.
bool KeptLength(int fd, off_t size, off_t room, off_t* kept)
{
    if (size <= room) {
        *kept = size;
        return true;
    }
    char block[4096];
    off_t lineEnd = -1;
    // Backwards from room, a block at a time, overlapping by three bytes so
    // that a mark across two blocks is seen.
    for (off_t end = room; end > 0;) {
        const off_t start = end > static_cast<off_t>(sizeof block) ? end - static_cast<off_t>(sizeof block) : 0;
        const ssize_t n = pread(fd, block, static_cast<std::size_t>(end - start), start);
        if (n != end - start) return false;
        const std::string_view text(block, static_cast<std::size_t>(n));
        const std::size_t mark = text.rfind("\n-{ ");
        if (mark != std::string_view::npos) {
            *kept = start + static_cast<off_t>(mark) + 1;
            return true;
        }
        const std::size_t line = text.rfind('\n');
        if (lineEnd < 0 && line != std::string_view::npos) lineEnd = start + static_cast<off_t>(line) + 1;
        end = start == 0 ? 0 : start + 3;
        if (start == 0) break;
    }
    *kept = lineEnd < 0 ? 0 : lineEnd;
    return true;
}

}  // namespace

int mc_PrependToFileWithin(const char* path, const std::string& text, std::size_t limit, int mode)
{
    if (path == nullptr) return -1;
    // Written over in place (see mc_OverwriteFile); the earlier content is
    // moved up by the new text's length, from its end down, through one
    // small block, so a large log costs no memory of its size.
    const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, mode);
    struct stat sb {};
    if (fd < 0 || fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        const int error = fd < 0 ? errno : S_ISREG(sb.st_mode) ? errno : EINVAL;
        if (fd >= 0) close(fd);
        NoteWriteFailure(path, error);
        return -1;
    }
    const auto shift = static_cast<off_t>(text.size());
    const auto room = static_cast<off_t>(limit > text.size() ? limit - text.size() : 0);
    off_t kept = 0;
    int error = KeptLength(fd, sb.st_size, room, &kept) ? 0 : (errno != 0 ? errno : EIO);
    // The room taken first, so that a full disk leaves the file as it was.
    if (error == 0 && shift + kept > sb.st_size) {
        error = posix_fallocate(fd, 0, shift + kept);
        if (error == EOPNOTSUPP || error == EINVAL) error = 0;
    }
    const auto move = [fd](char* buffer, std::size_t count, off_t from, off_t to) {
        return pread(fd, buffer, count, from) == static_cast<ssize_t>(count) &&
               pwrite(fd, buffer, count, to) == static_cast<ssize_t>(count);
    };
    if (error == 0 && kept > 0 && shift > 0) {
        // Each block is read before anything is written over it: the blocks
        // below it are written higher still only later.
        // Not cleared: only the bytes read are looked at.
        constexpr off_t kBlockSize = 1 << 16;
        const std::unique_ptr<char[]> block(new char[kBlockSize]);
        for (off_t end = kept; end > 0 && error == 0;) {
            const off_t start = end > kBlockSize ? end - kBlockSize : 0;
            if (!move(block.get(), static_cast<std::size_t>(end - start), start, start + shift))
                error = errno != 0 ? errno : EIO;
            end = start;
        }
    }
    if (error == 0 && pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
        error = errno != 0 ? errno : EIO;
    if (error == 0 && shift + kept < sb.st_size && ftruncate(fd, shift + kept) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        NoteWriteFailure(path, error);
        return -1;
    }
    return 0;
}

long GetFileLength(const char* path)
{
    struct stat sb {};
    if (path == nullptr || stat(path, &sb) != 0 || !S_ISREG(sb.st_mode)) return 0;
    return static_cast<long>(sb.st_size);
}

bool mc_CheckInputFile(const char* path, std::string* why)
{
    const auto refuse = [why](const std::string& reason) {
        if (why != nullptr) *why = reason;
        return false;
    };
    if (path == nullptr || *path == '\0') return refuse(std::strerror(ENOENT));
    struct stat sb {};
    if (stat(path, &sb) != 0) return refuse(std::strerror(errno));
    if (S_ISDIR(sb.st_mode)) return refuse(std::strerror(EISDIR));
    if (!S_ISREG(sb.st_mode)) return refuse("not a regular file");
    // Non-blocking, in case a pipe took the file's place since the look.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return refuse(std::strerror(errno));
    const bool regular = fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode);
    close(fd);
    return regular ? true : refuse("not a regular file");
}

std::string mc_TakeWriteFailure()
{
    std::string failure;
    failure.swap(mc_tools_state().write_failure);
    return failure;
}
