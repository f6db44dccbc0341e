#include "kit/v5_reader/g5r_document_open.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "kit/base/kit_status.h"
#include "kit/model/kit_file_utils.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_reading_session.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_doc_probes.h"
#include "kit/v5/g5r_doc_paths.h"
#include "kit/v5/g5r_file_kind.h"
#include "kit/v5/g5r_release_probe.h"
#include "kit/v5/g5r_tessellation_file.h"
#include "kit/v5/g5r_v5_state.h"
#include "kit/v5_reader/g5r_document_conversion.h"
#include "kit/v5_reader/g5r_read_session.h"

namespace {

constexpr std::int32_t kProduct = 1;
constexpr std::int32_t kMaterial = 10;
constexpr std::int32_t kFirstOtherFormat = 101;
constexpr std::int32_t kNavRep = 12;
constexpr std::int32_t kProductStream = 2;

bool FileExists(const std::string& path) { return kit_file_exists(Kit_string(path.c_str())); }

std::string InputPath()
{
    const std::string* input = g5r_input_path_get();
    return input ? *input : std::string();
}

std::int32_t KindOf(const std::string& path)
{
    const std::string input = InputPath();
    return g5r_file_type_from_name(input.empty() ? path : input);
}

// The context's path is the input path when the chosen kind is not the one
// the name gives, else the path itself.
void g5r_set_document_path_and_type(std::int32_t nameKind, std::int32_t kind,
                                    const std::string& path)
{
    const std::string input = InputPath();
    g5r_doc_set_path(!input.empty() && kind != nameKind ? input : path);
    g5r_doc_detect_file_type();
}

// A tessellated document is read at once: its release first, then its
// scene. Damage is left to the component read, which reads the scene again
// and reports it; a release the reader does not read refuses the document.
int ReadTessellatedDocument(const std::string& path)
{
    const int status = g5r_read_file_release(path);
    if (status != 0 && status != kitErrorVersionNotSupported) return status;
    return g5r_read_tessellated_scene(false);
}

// A document whose identifier is set and differs from the one a link
// expects is another document under the linked name.
bool OtherDocument(const std::string& path, const Kit_UUID& uuid)
{
    const Kit_UUID stored = g5r_doc_get_uuid();
    if (stored.IsNull() || uuid.IsNull() || stored == uuid) return false;
    kit_reading_diagnostics().Report(Kit_Severity::Error, "V5 document", 0, -1,
                                     path +
                                         " is not the document linked: its identifier "
                                         "differs from the link's");
    return true;
}

Kit_SmartPtr<Kit_Preview> DocumentPreview()
{
    if (!g5r_has_preview()) return {};
    std::vector<std::uint8_t> bytes;
    std::int32_t length = 0;
    g5r_read_preview(bytes, length);
    if (length <= 0 || static_cast<std::size_t>(length) > bytes.size()) return {};
    return Kit_Preview::create(bytes.data(), length);
}

// The reader reads a document through its own handle, the one the container
// and the conversion read; the kit's input file would be a second handle on
// the same file that nothing reads. A document that does not open gives the
// kit's input-file status all the same, with the system's reason.
int InputFileUnreadable(const std::string& path, int error)
{
    kit_reading_diagnostics().Report(Kit_Severity::Error, "V5 document", 0, -1,
                                     path + " cannot be opened: " + std::strerror(error));
    return kitErrorInputFile;
}

int Unreadable(const std::string& path, const std::string& why)
{
    kit_reading_diagnostics().Report(Kit_Severity::Error, "V5 document", 0, -1,
                                     path + " cannot be opened: " + why);
    g5r_reader_free_paths();
    return kitErrorOpenFiles;
}

}  // namespace

int g5r_open_product_document(const std::string& path, const Kit_UUID& uuid, std::int32_t kind,
                              std::int32_t& release, Kit_SmartPtr<Kit_Preview>& preview)
{
    release = 0;
    preview.Clear();
    if (kind < 1 || (kind > 9 && kind != kNavRep)) return kitErrorInputFile;
    g5r_reader_free_paths();
    if (g5r_doc_context_create() != 0) {
        g5r_reader_free_paths();
        return -1;
    }
    if (!FileExists(path)) {
        g5r_reader_free_paths();
        return kitErrorFileNotExist;
    }
    // A folder under a document's name opens on some systems but reads
    // nothing: it is no file to read.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return Unreadable(path, "it is a folder");
    if (const int failure = g5r_doc_file_open(path); failure != 0)
        return Unreadable(path, std::strerror(failure));
    if (g5r_container_open(g5r_doc_file(), g5r_kOpenFile) != 0) {
        kit_reading_diagnostics().Report(
            Kit_Severity::Error, "V5 container", 0, -1,
            path + " is not a readable V5 container: " + g5r_container_last_error());
        g5r_reader_free_paths();
        return 1;
    }
    g5r_doc_build_stream_sets(1);
    g5r_check_last_save_version();
    const g5r_CgmReader* reader = g5r_current_cgm_reader();
    release = reader != nullptr ? reader->versionNumber : 0;
    if (release <= 0) {
        int version = 0;
        release = g5r_spec_stream_is_current(kProductStream, version) == 1 ? version : 0;
    }
    preview = DocumentPreview();
    if (OtherDocument(path, uuid)) {
        preview.Clear();
        g5r_reader_free_paths();
        return kitErrorFileNotExist;
    }
    g5r_doc_set_path(path);
    g5r_doc_detect_file_type();
    g5r_doc_file_close();
    return 0;
}

int g5r_begin_document(const std::string& path)
{
    if (g5r_doc_context_create() != 0) return -1;
    if (!FileExists(path)) {
        g5r_doc_free();
        return kitErrorFileNotExist;
    }
    g5r_input_path_create() = g5r_make_document_file_name(path, true);
    return 0;
}

int g5r_convert_material_document(const std::string& path)
{
    g5r_end_document();
    if (const int status = g5r_begin_document(path); status != 0) return status;
    kit_set_current_file_name(Kit_string(path.c_str()));
    if (const int error = g5r_doc_file_open(path); error != 0)
        return InputFileUnreadable(path, error);
    const int status = g5r_convert_document(true);
    return status == 0 || status == kitErrorVersionNotSupported ? status : 1;
}

int g5r_open_document_by_kind(const std::string& path, std::int32_t& kind, std::uint8_t& isProduct)
{
    kit_set_current_file_name(Kit_string(path.c_str()));
    isProduct = 0;
    if (g5r_doc_context_create() != 0) return -1;
    if (!FileExists(path)) {
        kind = g5r_file_type_from_name(path);
        g5r_doc_free();
        return kitErrorFileNotExist;
    }
    g5r_input_path_create() = g5r_make_document_file_name(path, true);
    kind = KindOf(path);
    switch (kind) {
        case 1:
            isProduct = 1;
            return 0;
        case 2:
        case 3:
        case 7:
        case 11:
            return 0;
        case 4:
        case 12:
        case 13:
            return ReadTessellatedDocument(path);
        case 10: {
            std::int32_t release = 0;
            std::int32_t type = kMaterial;
            return g5r_open_linked_document(path, Kit_UUID(), false, type, release);
        }
        default:
            // Analyses, layouts, catalogues and processes are not read here; a
            // name of no kind gives up its context.
            if (kind == 0 || kind >= kFirstOtherFormat) g5r_doc_free();
            return kitErrorInputFile;
    }
}

int g5r_open_linked_document(const std::string& path, const Kit_UUID& uuid, bool productFlag,
                             std::int32_t& fileType, std::int32_t& release)
{
    const std::int32_t saved = fileType;
    const std::int32_t nameKind = g5r_file_type_from_name(path);
    fileType = nameKind;
    g5r_end_document();
    g5r_reader_free_paths();
    kit_set_current_file_name(Kit_string(path.c_str()));
    if (const int status = g5r_begin_document(path); status != 0) return status;
    std::int32_t kind = nameKind;
    if (!productFlag) kind = saved != 0 ? saved : KindOf(path);
    fileType = kind;
    if (kind == kMaterial || kind == 0 || kind >= kFirstOtherFormat) {
        g5r_doc_free();
        return 0;
    }
    if (kind == kProduct) {
        Kit_SmartPtr<Kit_Preview> preview;
        const int status = g5r_open_product_document(path, uuid, kind, release, preview);
        g5r_reader_free_paths();
        if (status != 0) return status;
        // The product's own nodes (annotation sets, parameters, materials)
        // read its document-level data through the conversion, which
        // starts again from the file.
        if (const int begun = g5r_begin_document(path); begun != 0) return begun;
        if (g5r_doc_file_open(path) != 0) return Unreadable(path, "it does not open again");
        return g5r_convert_document(true);
    }
    if (const int error = g5r_doc_file_open(path); error != 0)
        return InputFileUnreadable(path, error);
    g5r_set_document_path_and_type(nameKind, kind, path);
    const int status = g5r_convert_document(false);
    if (status != 0) return status;
    release = g5r_doc_get_release_or_cgm_version();
    return OtherDocument(path, uuid) ? kitErrorFileNotExist : 0;
}
