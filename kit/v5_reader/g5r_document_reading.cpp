// The document read of the V5 reader: the component tree of a file (a
// prototype for a part, the container of a product) and the document-level
// data of each component's own file. No nodes are made here.
#include <string>

#include "kit/base/kit_info.h"
#include "kit/base/kit_preview.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_reading_context.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_reading_session.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_doc_paths.h"
#include "kit/v5/g5r_doc_probes.h"
#include "kit/v5/g5r_file_kind.h"
#include "kit/v5/g5r_release_probe.h"
#include "kit/v5/g5r_tessellation_file.h"
#include "kit/v5/g5r_v5_state.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "kit/v5_reader/g5r_document_open.h"
#include "kit/v5_reader/g5r_mass_properties.h"
#include "kit/v5_reader/g5r_read_session.h"

namespace {

// These kind numbers are compared with what g5r_file_type_from_name returns. A product gets its
// own stream sets, and kKindNcgm has its container opened over the whole file. Kinds from 101 up
// are refused by LoadComponentDocument in the same way as kind 0.
constexpr std::int32_t kKindProduct = 1;
constexpr std::int32_t kKindNcgm = 11;
constexpr std::int32_t kFirstOtherFormat = 101;

Kit_string Decimal(std::int32_t value) { return Kit_string(std::to_string(value).c_str()); }

// The release is stored as decimal text. The service pack comes from the version info held by the
// document layer, so that info must already belong to this component's file; a missing info or a
// pack of 0 or less adds no attribute.
void SetReleaseAttributes(Kit_Component& component, std::int32_t release)
{
    component.SetFileRelease(Decimal(release));
    const g5r_VersionInfo* version = g5r_doc_get_version_info();
    if (version != nullptr && version->servicePack > 0 && component.GetInfo())
        component.GetInfo()->SetValue(Kit_string("ServicePack"),
                                      Kit_Val(Decimal(version->servicePack)));
}

void ReadPreview(Kit_Component& component)
{
    // Each early return leaves the component's preview as it was: no preview in the file, a length
    // of zero or less, or bytes that Kit_Preview cannot take. A missing preview is therefore no
    // error for the load.
    if (!g5r_has_preview()) return;
    std::vector<std::uint8_t> bytes;
    std::int32_t length = 0;
    g5r_read_preview(bytes, length);
    if (length <= 0) return;
    Kit_SmartPtr<Kit_Preview> preview = Kit_Preview::create(bytes.data(), length);
    if (!preview) return;
    preview->SetKind(1);
    component.SetPreview(preview);
}

}  // namespace

Kit_ErrorStatus CatiaV5Reader::OpenDocumentFile(const Kit_string& path)
{
    // The name is stored before the open, whatever its outcome, which is why ReadDocument clears
    // it on failure. The open also fills documentKind and isProduct, and the kind selects the
    // branch in ReadDocument.
    m_name = path;
    return static_cast<Kit_ErrorStatus>(
        g5r_open_document_by_kind(path.c_str(), m_data->documentKind, m_data->isProduct));
}

Kit_ErrorStatus CatiaV5Reader::ReadDocument(const Kit_string& path,
                                            Kit_SmartPtr<Kit_MainDoc>& document,
                                            Kit_SmartPtr<Kit_Component>& root)
{
    // Whatever an earlier document left behind is gone before this one.
    g5r_read_session_reset();
    KeepColourTable();
    const Kit_ErrorStatus opened = OpenDocumentFile(path);
    if (opened != kitNoError) {
        g5r_reader_free_paths();
        m_name = Kit_string();
        return opened;
    }
    if (!document) return kitErrorNullPointer;
    // A product hands over to ReadProductDocument. The kinds from 2 to 13 listed below share one
    // path with a single prototype component, and kind 10 builds its tree from a material library.
    // A kind not listed leaves root untouched and still ends with kitNoError.
    switch (m_data->documentKind) {
        case 1:
            return ReadProductDocument(document, root);
        case 2:
        case 3:
        case 4:
        case 7:
        case 11:
        case 12:
        case 13: {
            root = document->CreatePrototypeComponent(m_name, m_name.FileName(), g5r_kV5ReaderSlot);
            if (!root) break;
            // The mark has to be set before LoadComponentDocument, which reads it back. With 0
            // that method does not make this path the current file name.
            root->GetInfo()->SetValue(Kit_string("V5IsRoot"), Kit_Val(0));
            const int status = m_data->LoadComponentDocument(root);
            if (status != 0) return static_cast<Kit_ErrorStatus>(status);
            m_data->RegisterComponentUuid(root);
            break;
        }
        case 10: {
            // The tree is made of the library, so the library is read first.
            if (!g5r_material_library_get()) g5r_convert_material_document(m_name.Utf8());
            const int status = ReadMaterialLibrary(m_name, document, root, Kit_string(""),
                                                   Kit_SmartPtr<Kit_Preview>());
            if (root) {
                root->GetInfo()->SetValue(Kit_string("V5IsRoot"), Kit_Val(0));
                // The result of this load is dropped: what ReadDocument returns here depends on
                // the status of the library read above. The root is loaded even when that status
                // is an error, which is returned just after.
                m_data->LoadComponentDocument(root);
            }
            // No library loaded is a failed read, not an empty document.
            if (status != 0) {
                g5r_reader_free_paths();
                m_name = Kit_string();
                return static_cast<Kit_ErrorStatus>(status);
            }
            break;
        }
        default:
            break;
    }
    g5r_reader_free_paths();
    m_name = Kit_string();
    return kitNoError;
}

// Reads the document-level data of one component's own file: release, service pack, preview and
// mass properties. It opens the file itself, picks the kind from the input path, and takes a short
// way out for tessellated files before the container is opened. Returns 0 or an error code; once
// the document has begun, the paths are freed on each way out.
int g5r_ReaderData::LoadComponentDocument(const Kit_SmartPtr<Kit_Component>& component)
{
    if (!component) return kitErrorNullPointer;
    Kit_Val rootValue;
    Kit_StatusValue valueStatus = 0;
    // A root is recognised only by a char value of 1. A missing attribute, another value type or a
    // 0 makes the component an ordinary one.
    const bool isRoot = component->GetInfo() &&
                        component->GetInfo()->GetValue(Kit_string("V5IsRoot"), rootValue) == 0 &&
                        rootValue.GetType() == Kit_Val(char(0)).GetType() &&
                        rootValue.GetChar(valueStatus) == 1;
    // This is a copy of its own, so it stays valid after the paths are freed and can still be used
    // for the release lookup at the end.
    const std::string path = component->GetFullPathName().c_str();
    if (isRoot) kit_set_current_file_name(component->GetFullPathName());

    g5r_reader_free_paths();
    if (const int begun = g5r_begin_document(path); begun != 0) return begun;
    const std::string* input = g5r_input_path_get();
    const std::int32_t kind = input ? g5r_file_type_from_name(*input) : 0;
    if (kind == 0 || kind >= kFirstOtherFormat) {
        g5r_reader_free_paths();
        return kitErrorFileNotExist;
    }
    if (g5r_is_tessellated_kind(kind)) {
        // A raw CGR file is no container; its release is in its head.
        const int status = g5r_read_file_release(path);
        // An unsupported version still counts as read: the release is stored and the method
        // returns 0. Other errors go back to the caller without touching the attributes.
        const bool read = status == 0 || status == kitErrorVersionNotSupported;
        if (read) SetReleaseAttributes(*component, g5r_doc_get_release());
        g5r_reader_free_paths();
        return read ? 0 : status;
    }
    if (g5r_doc_file_open(path) != 0) {
        g5r_reader_free_paths();
        return kitErrorOpenFiles;
    }
    if (g5r_container_open(g5r_doc_file(),
                           kind == kKindNcgm ? g5r_kOpenWholeFile : g5r_kOpenFile) != 0) {
        kit_reading_diagnostics().Report(
            Kit_Severity::Error, "V5 container", 0, -1,
            "not a readable V5 container: " + g5r_container_last_error());
        g5r_reader_free_paths();
        return kitCatiaV5_3dReadErrorFileInvalid;
    }
    g5r_doc_build_stream_sets(kind == kKindProduct ? 1 : 2);
    g5r_check_last_save_version();
    // The release can be 0 here. In that case no attribute is set yet, and the last step of the
    // method looks the release up by file kind, once the paths have been freed.
    const std::int32_t release = g5r_doc_get_release_or_cgm_version();
    if (release != 0) SetReleaseAttributes(*component, release);
    ReadPreview(*component);
    // The component becomes the current one of the reading context before its mass properties are
    // read, so work in that step that asks the context finds this component and not the one loaded
    // before.
    kit_reading_context_get()->SetCurrentComponent(component);
    g5r_add_mass_property_metadata(component);
    // The conversion that follows opens the document again: the spec stream
    // read for the mass properties is not read a second time.
    g5r_spec_keep_reader(g5r_spec_get_document_stream(0));
    g5r_reader_free_paths();
    if (release == 0) SetReleaseAttributes(*component, g5r_file_release_by_kind(path));
    return 0;
}
