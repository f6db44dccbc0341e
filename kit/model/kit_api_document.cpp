/*
 * Routes the session's document calls to readers in a slot table. Opening derives the slot from
 * the family that the path's extension gives, while the component calls take it from the component
 * itself. The reading context carries the open document and the current component from one call to
 * the next, and EndDocument deletes it, so components are ended before the document.
 */
#include "kit/model/kit_api.h"

#include "kit/model/kit_api_private.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_format_detect.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_reader.h"
#include "kit/model/kit_reader_dispatch.h"
#include "kit/model/kit_reading_context.h"

// The session's document operations: open a document through the reader of
// its format, read and end components, end the document.

Kit_ErrorStatus Kit_API::OpenDocument(const Kit_string& path, Kit_SmartPtr<Kit_MainDoc>& document)
{
    document.Clear();
    if (!path.FileExists()) return kitErrorFileNotExist;
    int32_t family = kKitFormatNone;
    if (kit_format_from_extension(path, family) == kKitFormatNone) return kitErrorNoFormat;
    Kit_Reader* reader = GetReader(kit_reader_slot_from_family(family));
    if (!reader) return kitErrorNoReader;
    const Kit_ErrorStatus status = reader->OpenDocument(path, document);
    // Runs whatever the status, so after a failed open the context holds the handle the reader
    // left in document.
    kit_reading_context_get()->currentDocument = document;
    return status;
}

Kit_ErrorStatus Kit_API::ReadComponent(const Kit_SmartPtr<Kit_Component>& component,
                                       Kit_SmartPtr<Kit_Node>& root)
{
    root.Clear();
    if (!component) return kitErrorNullPointer;
    const int slot = component->GetReaderSlot();
    if (slot < 0 || slot >= kKitReaderSlots) return kitErrorNoFormat;
    // Assigned before the null test, so an empty slot leaves no current reader instead of the
    // previous component's.
    m_private->currentReader = m_private->readers[slot];
    if (!m_private->currentReader) return kitErrorNoReader;
    // Any other kind succeeds with a null root, yet its reader has already become the current one.
    if (component->GetKind() != kitComponentPrototype) return kitNoError;
    kit_reading_context_get()->SetCurrentComponent(component);
    return m_private->currentReader->ReadComponent(component, root);
}

Kit_ErrorStatus Kit_API::EndComponent(Kit_SmartPtr<Kit_Component>& component)
{
    m_private->currentReader = nullptr;
    if (!component) return kitErrorNullPointer;
    Kit_Reader* reader = GetReader(component->GetReaderSlot());
    // Without a reader this succeeds early, and the component keeps its preview and nodes and the
    // caller keeps the handle.
    if (!reader) return kitNoError;
    m_private->currentReader = reader;
    component->ClearPreview();
    component->ClearNodes();
    const Kit_ErrorStatus status = reader->EndComponent(component);
    // The caller's handle goes even when the reader reports a failure; only the status tells of
    // it.
    component.Clear();
    return status;
}

Kit_ErrorStatus Kit_API::EndDocument(Kit_SmartPtr<Kit_MainDoc>& document)
{
    // Has to precede the delete, because the record is reached through the context.
    kit_session_record_clear(kit_reading_context_peek());
    kit_reading_context_delete();
    // Every reader is told, not just the one that opened the document, since further files may
    // have gone to other readers.
    for (Kit_Reader* reader : m_private->readers)
        if (reader) reader->EndDocument();
    if (document) {
        // Explicit releases empty the document even if another handle still keeps it alive.
        document->ReleaseComponents();
        document->ReleaseNodeConnectors();
        document.Clear();
    }
    return kitNoError;
}
