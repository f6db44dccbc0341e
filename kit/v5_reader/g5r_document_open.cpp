#include "kit/v5_reader/g5r_document_open.h"

#include <cstring>
#include <string>

#include "kit/base/kit_status.h"
#include "kit/model/kit_file_utils.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_reading_session.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_doc_paths.h"
#include "kit/v5/g5r_file_kind.h"
#include "kit/v5/g5r_tessellation_file.h"
#include "kit/v5/g5r_v5_state.h"
#include "kit/v5_reader/g5r_document_conversion.h"
#include "kit/v5_reader/g5r_read_session.h"

namespace {

constexpr std::int32_t kProduct = 1;
constexpr std::int32_t kMaterial = 10;
constexpr std::int32_t kFirstOtherFormat = 101;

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

}  // namespace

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
    if (const int status = g5r_begin_document(path); status != 0) return status;
    kit_set_current_file_name(Kit_string(path.c_str()));
    if (g5r_doc_file_open(path) != 0) return kitErrorOpenFiles;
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
    if (const int error = g5r_doc_file_open(path); error != 0) {
        kit_reading_diagnostics().Report(Kit_Severity::Error, "V5 document", 0, -1,
                                         path + " cannot be opened: " + std::strerror(error));
        return kitErrorOpenFiles;
    }
    g5r_set_document_path_and_type(nameKind, kind, path);
    const int status = g5r_convert_document(kind == kProduct);
    if (status != 0) return status;
    release = g5r_doc_get_release_or_cgm_version();
    const Kit_UUID stored = g5r_doc_get_uuid();
    if (!stored.IsNull() && !uuid.IsNull() && !(stored == uuid)) {
        // Another document under the linked name: its content is not the one linked.
        kit_reading_diagnostics().Report(Kit_Severity::Error, "V5 document", 0, -1,
                                         path +
                                             " is not the document linked: its identifier "
                                             "differs from the link's");
        return kitErrorFileNotExist;
    }
    return 0;
}
