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

namespace {

// Logs are written over in place: replacing a file by a new one (renamed
// over it, or emptied and written again) makes the file system write it
// out at once, a wait of milliseconds on every import.
// A regular file opened for that (made with mode when missing), its size
// in *size; -1, the failure noted, otherwise.
int OpenInPlace(const char* path, int mode, off_t* size)
{
    const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, mode);
    struct stat sb {};
    if (fd < 0 || fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        const int error = fd < 0 ? errno : S_ISREG(sb.st_mode) ? errno : EINVAL;
        if (fd >= 0) close(fd);
        NoteWriteFailure(path, error);
        return -1;
    }
    *size = sb.st_size;
    return fd;
}

// The room for size bytes taken before anything is written, so that a
// full disk leaves the file as it was; 0 or the system's error.
int TakeRoom(int fd, off_t size, off_t current)
{
    if (size <= current) return 0;
    const int error = posix_fallocate(fd, 0, size);
    return error == EOPNOTSUPP || error == EINVAL ? 0 : error;
}

// 0 or the system's error.
int WriteAt(int fd, const char* data, std::size_t count, off_t at)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = pwrite(fd, data + done, count - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Cuts the file to size when it was longer and closes it; 0, or -1 with
// the first failure noted.
int EndInPlace(int fd, const char* path, int error, off_t size, off_t current)
{
    if (error == 0 && size < current && ftruncate(fd, size) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return 0;
    NoteWriteFailure(path, error);
    return -1;
}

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
        if (start == 0) break;
        end = start + 3;
    }
    *kept = lineEnd < 0 ? 0 : lineEnd;
    return true;
}

}  // namespace

int mc_OverwriteFile(const char* path, const std::string& text, int mode)
{
    off_t current = 0;
    const int fd = path == nullptr ? -1 : OpenInPlace(path, mode, &current);
    if (fd < 0) return -1;
    const auto size = static_cast<off_t>(text.size());
    int error = TakeRoom(fd, size, current);
    if (error == 0) error = WriteAt(fd, text.data(), text.size(), 0);
    return EndInPlace(fd, path, error, size, current);
}

int mc_PrependToFileWithin(const char* path, const std::string& text, std::size_t limit, int mode)
{
    // The earlier content is moved up by the new text's length, from its
    // end down, through one small block: a large log costs no memory of
    // its size.
    off_t current = 0;
    const int fd = path == nullptr ? -1 : OpenInPlace(path, mode, &current);
    if (fd < 0) return -1;
    const auto shift = static_cast<off_t>(text.size());
    const auto room = static_cast<off_t>(limit > text.size() ? limit - text.size() : 0);
    off_t kept = 0;
    int error = KeptLength(fd, current, room, &kept) ? 0 : (errno != 0 ? errno : EIO);
    if (error == 0) error = TakeRoom(fd, shift + kept, current);
    if (error == 0 && kept > 0 && shift > 0) {
        // Each block is read before anything is written over it: the blocks
        // below it are written higher still only later. Not cleared: only
        // the bytes read are looked at.
        constexpr off_t kBlockSize = 1 << 16;
        const std::unique_ptr<char[]> block(new char[kBlockSize]);
        for (off_t end = kept; end > 0 && error == 0;) {
            const off_t start = end > kBlockSize ? end - kBlockSize : 0;
            const auto count = static_cast<std::size_t>(end - start);
            if (pread(fd, block.get(), count, start) != static_cast<ssize_t>(count))
                error = errno != 0 ? errno : EIO;
            else
                error = WriteAt(fd, block.get(), count, start + shift);
            end = start;
        }
    }
    if (error == 0) error = WriteAt(fd, text.data(), text.size(), 0);
    return EndInPlace(fd, path, error, shift + kept, current);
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
