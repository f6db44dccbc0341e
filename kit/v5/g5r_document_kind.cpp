#include "kit/v5/g5r_document_kind.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <memory>

#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_file_kind.h"
#include "kit/v5/g5r_plm_complementary_data.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_text.h"
#include "kit/v5/g5r_v5_state.h"

namespace {

// A type name becomes part of a file name: only short alphanumeric names.
constexpr std::size_t kMaxTypeNameSize = 32;

bool IsTypeName(const std::string& text)
{
    if (text.empty() || text.size() > kMaxTypeNameSize) {
        return false;
    }
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// The type name after "CATUnicodeString" in a storage-property stream: the
// byte before the mark is its length b; b + 8 bytes from that byte lie a
// one-byte length n and the n characters.
std::string TypeNameIn(g5r_ContainerStream& stream)
{
    const std::vector<std::uint8_t>* payload = stream.load();
    if (!payload) {
        return {};
    }
    Pcatiav5r::Binary::BaseReader reader;
    reader.Init(*payload);
    const std::string_view mark = "CATUnicodeString";
    std::int32_t at = -1;
    if (reader.FindPattern(0, {reinterpret_cast<const std::uint8_t*>(mark.data()), mark.size()},
                           at) != 0 ||
        at < 1) {
        return {};
    }
    const std::size_t lengthByte = static_cast<std::size_t>(at) - 1;
    const std::size_t nameAt = lengthByte + (*payload)[lengthByte] + 8;
    if (nameAt >= payload->size()) {
        return {};
    }
    const std::size_t size = (*payload)[nameAt];
    if (size > payload->size() - nameAt - 1) {
        return {};
    }
    std::string name(payload->begin() + static_cast<std::ptrdiff_t>(nameAt + 1),
                     payload->begin() + static_cast<std::ptrdiff_t>(nameAt + 1 + size));
    return IsTypeName(name) ? name : std::string();
}

std::string ExtensionOf(const std::string& path)
{
    const auto slash = path.find_last_of("/\\");
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    return path.substr(dot);
}

// The kind of the first document the PLM data stream lists; -1 when the
// references cannot be read from it.
std::int32_t KindFromReferences(const std::string& path)
{
    const g5r_Container* directory = g5r_container_get_current();
    if (g5r_container_find_stream(directory, BLOCK_CAT_DOCUMENT_PROPERTY)) {
        // The document-property stream is read by the product-structure
        // reader, which is not part of the container code.
        return -1;
    }
    g5r_ContainerStream* plm = g5r_container_find_stream(directory, BLOCK_PLM_COMPLEMENTARY_DATA);
    if (!plm) {
        return -1;
    }
    std::map<std::int32_t, g5r_DocumentRef> references;
    try {
        Pcatiav5r::Binary::PLMComplementaryData::Reader reader(*plm);
        // A damaged record is reported; the references before it still count.
        reader.read_all(references, kit_reading_diagnostics());
    } catch (const Kit_Exception&) {
        return -1;
    }
    for (const auto& [number, reference] : references) {
        if (!reference.name.empty()) {
            const bool hasDot = reference.name.find('.') != std::string::npos;
            return g5r_file_type_from_name(hasDot ? reference.name : path);
        }
    }
    return 0;
}

// The kind of a file told from its content, kept per path: one read opens
// the same file several times (its kind, its document data, its
// conversion), and each time the container's whole directory was read
// again. A file changed on disk since (size or time) is told again.
struct KnownKind {
    std::uintmax_t size = 0;
    std::int64_t written = 0;
    std::int32_t kind = 0;
    std::string corrected;
};

constexpr std::size_t kMaxKnownKinds = 256;

std::map<std::string, KnownKind>& KnownKinds()
{
    static std::map<std::string, KnownKind> known;
    return known;
}

// The file's size and time of last change, from one look at it.
bool FileStamp(const std::string& path, std::uintmax_t& size, std::int64_t& written)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return false;
    size = static_cast<std::uintmax_t>(status.st_size);
    written = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return true;
}

std::int32_t KindFromContent(const std::string& path, std::string& corrected)
{
    // A file of its own: the document being read keeps its handle, and the
    // directory current before is current again afterwards.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               std::fclose);
    g5r_DirectoryScope scope;
    if (!file || g5r_container_open(file.get(), g5r_kOpenFile) != 0) {
        return -1;
    }
    const std::string type = g5r_stored_document_type();
    if (type.empty()) return 0;
    if (!g5r_equal_nocase(ExtensionOf(path), "." + type)) {
        const std::string extension = ExtensionOf(path);
        corrected = path.substr(0, path.size() - extension.size()) + "." + type;
    }
    return g5r_file_type_from_name("." + type);
}

}  // namespace

void g5r_document_kind_forget()
{
    KnownKinds().clear();
}

std::string g5r_stored_document_type()
{
    const g5r_Container* directory = g5r_container_get_current();
    if (!directory) {
        return {};
    }
    for (int i = 0; i < directory->Count(); ++i) {
        g5r_ContainerStream* stream = directory->At(i);
        if (!stream || stream->streamType != BLOCK_CAT_STORAGE_PROPERTY) {
            continue;
        }
        const g5r_ContainerStream* parent = g5r_container_find_parent_stream(directory, stream);
        if (parent && parent->streamType == BLOCK_CATIA1) {
            return TypeNameIn(*stream);
        }
    }
    return {};
}

std::int32_t g5r_get_document_kind(const std::string& path, bool fromContent,
                                   std::string* correctedPath)
{
    const std::int32_t byName = g5r_file_type_from_name(path);
    if (byName == 4 || byName == 11 || byName == 13) {
        return byName;
    }
    if (fromContent) {
        std::uintmax_t size = 0;
        std::int64_t written = 0;
        const bool stamped = FileStamp(path, size, written);
        auto& known = KnownKinds();
        if (stamped) {
            const auto found = known.find(path);
            if (found != known.end() && found->second.size == size &&
                found->second.written == written) {
                if (correctedPath && !found->second.corrected.empty())
                    *correctedPath = found->second.corrected;
                return found->second.kind;
            }
        }
        KnownKind told;
        told.kind = KindFromContent(path, told.corrected);
        if (correctedPath && !told.corrected.empty()) *correctedPath = told.corrected;
        if (stamped) {
            if (known.size() >= kMaxKnownKinds) known.clear();
            told.size = size;
            told.written = written;
            known[path] = std::move(told);
            return known[path].kind;
        }
        return told.kind;
    }
    // A file of its own: the document being read keeps its handle, and the
    // directory current before is current again afterwards.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               std::fclose);
    g5r_DirectoryScope scope;
    if (!file || g5r_container_open(file.get(), g5r_kOpenFile) != 0) {
        return -1;
    }
    return KindFromReferences(path);
}
