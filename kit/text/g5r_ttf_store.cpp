#include "kit/text/g5r_text_measure.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "kit/annotations/kit_ftfont.h"
#include "kit/model/kit_reading_context_diagnostics.h"

namespace {

namespace fs = std::filesystem;

// The faces the measuring code asks for by file name, each with the
// installed fonts that stand in for it when the folder lacks the file
// itself: the first of a metric-compatible family, then a common one.
struct StandIns {
    const char* file;
    const char* fonts[2];
};

constexpr StandIns kStandIns[] = {
    {"Monos.ttf", {"LiberationMono-Regular.ttf", "DejaVuSansMono.ttf"}},
    {"Swiss.ttf", {"LiberationSans-Regular.ttf", "DejaVuSans.ttf"}},
    {"SwiOuB.ttf", {"LiberationSans-Bold.ttf", "DejaVuSans-Bold.ttf"}},
    {"SwissCL.ttf", {"LiberationSansNarrow-Regular.ttf", "DejaVuSansCondensed.ttf"}},
    {"Dutch.ttf", {"LiberationSerif-Regular.ttf", "DejaVuSerif.ttf"}},
};

// A font folder is the user's, not a document's, but it may be a whole
// disk: the walk stops this deep and after this many entries, and no font
// file larger than this is held in memory.
constexpr int kMaxDepth = 8;
constexpr int kMaxEntries = 100000;
constexpr std::uintmax_t kMaxFontBytes = 64u << 20;

struct StoreFile {
    std::vector<unsigned char> bytes;
    std::string origin;  // the font file it was read from; empty when added
};

struct Store {
    std::string folder;
    std::map<std::string, StoreFile> files;
    // File names already looked for in the folder, found or not.
    std::set<std::string> looked;
    // Font files of the folder by their lower-case names; made on the first
    // look.
    bool indexed = false;
    std::map<std::string, std::string> index;
    std::set<std::string> warned;

    // What was learnt of the folder: looked for and listed anew next time.
    void ForgetFolder()
    {
        looked.clear();
        indexed = false;
        index.clear();
        warned.clear();
    }

    void Forget()
    {
        files.clear();
        ForgetFolder();
    }
};

Store& TheStore()
{
    static Store store;
    return store;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void Index(Store& store)
{
    store.indexed = true;
    if (store.folder.empty()) return;
    std::error_code error;
    if (!fs::is_directory(store.folder, error)) {
        g5r_ttf_store_warn("the font folder " + store.folder +
                           " is not a folder: TrueType texts are measured with a stroke font");
        return;
    }
    fs::recursive_directory_iterator it(store.folder,
                                        fs::directory_options::skip_permission_denied, error);
    int entries = 0;
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (++entries > kMaxEntries) break;
        if (it.depth() >= kMaxDepth) it.disable_recursion_pending();
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        const std::string path = it->path().string();
        const std::string name = Lower(it->path().filename().string());
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ttf") != 0) continue;
        // The walk's order is the file system's: the first path in sorting
        // order wins, so that one folder always gives the same font.
        const auto found = store.index.find(name);
        if (found == store.index.end() || path < found->second) store.index[name] = path;
    }
}

// The whole file, or nothing (with a warning) when it cannot be read.
std::vector<unsigned char> ReadFont(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error || size == 0 || size > kMaxFontBytes) {
        g5r_ttf_store_warn("the font file " + path + " is not read: " +
                           (error ? error.message()
                                  : size == 0 ? std::string("it is empty")
                                              : std::string("it is larger than 64 MB")));
        return {};
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        g5r_ttf_store_warn("the font file " + path + " cannot be read");
        return {};
    }
    return bytes;
}

// Fills the store's file of that name from the folder: the file itself,
// else its stand-ins.
void LoadFromFolder(Store& store, const std::string& file)
{
    if (!store.indexed) Index(store);
    if (store.folder.empty()) return;
    std::vector<std::string> names{file};
    for (const StandIns& entry : kStandIns) {
        if (file == entry.file) names.insert(names.end(), std::begin(entry.fonts), std::end(entry.fonts));
    }
    for (const std::string& name : names) {
        const auto found = store.index.find(Lower(name));
        if (found == store.index.end()) continue;
        std::vector<unsigned char> bytes = ReadFont(found->second);
        if (bytes.empty()) continue;
        store.files[file] = StoreFile{std::move(bytes), found->second};
        return;
    }
    g5r_ttf_store_warn("no font file in " + store.folder + " stands for " + file);
}

}  // namespace

void g5r_ttf_set_font_folder(const std::string& folder)
{
    Store& store = TheStore();
    if (folder == store.folder) return;
    // What came from the old folder goes; files added by hand stay.
    for (auto it = store.files.begin(); it != store.files.end();)
        it = it->second.origin.empty() ? std::next(it) : store.files.erase(it);
    store.folder = folder;
    // The face in use may be of the old folder's fonts.
    delete *Kit_ftfont_current();
    *Kit_ftfont_current() = nullptr;
    store.ForgetFolder();
}

unsigned char* g5r_ttf_store_find(const char* fileName, int& length)
{
    length = 0;
    if (!fileName || !*fileName)
        return nullptr;
    Store& store = TheStore();
    if (!store.files.count(fileName) && store.looked.insert(fileName).second)
        LoadFromFolder(store, fileName);
    const auto it = store.files.find(fileName);
    if (it == store.files.end() || it->second.bytes.empty())
        return nullptr;
    const std::vector<unsigned char>& bytes = it->second.bytes;
    auto* copy = new unsigned char[bytes.size()];
    std::memcpy(copy, bytes.data(), bytes.size());
    length = static_cast<int>(bytes.size());
    return copy;
}

std::string g5r_ttf_store_origin(const char* fileName)
{
    const Store& store = TheStore();
    const auto it = fileName ? store.files.find(fileName) : store.files.end();
    if (it == store.files.end()) return {};
    return it->second.origin.empty() ? std::string(fileName) : it->second.origin;
}

void g5r_ttf_store_add(const char* fileName, std::vector<unsigned char> bytes)
{
    if (fileName)
        TheStore().files[fileName] = StoreFile{std::move(bytes), {}};
}

void g5r_ttf_store_clear()
{
    TheStore().Forget();
}

void g5r_ttf_store_warn(const std::string& message)
{
    if (TheStore().warned.insert(message).second)
        kit_reading_diagnostics().Report(Kit_Severity::Warning, "fonts", 0, -1, message);
}
