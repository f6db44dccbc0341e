/*
 * Carries the V5 reader through the life of a document: opening it, cleaning up after a component
 * and after the document, and keeping the tables shared in between. OpenDocument puts the reader
 * into the reading context, and the free functions here find it again through that context, so
 * other modules need no pointer to it. Connector keys go in through SetEntityKey, get a node id
 * through SetEntityValue and are looked up with FindEntityValue until the component or document
 * ends. The annotation engine points into the link tables, so EndComponentAnnotations has to run
 * before these go.
 */
#include "kit/v5_reader/g5r_catia_v5_reader.h"

#include <exception>

#include "kit/assembly/g5r_piping_run.h"
#include "kit/assembly/g5r_scenes.h"
#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/fdt/g5r_fdt_assembly_connectors.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_reading_context.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_reading_session.h"
#include "kit/product/g5r_node_connector_ids.h"
#include "kit/product/g5r_spec_extensions.h"
#include "kit/properties/g5r_measure_stream.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/v5/g5r_frame_utils.h"
#include "kit/v5_reader/g5r_read_session.h"

namespace {

// Connectors made without a block identifier leave their keys with the
// V5 reader that is reading.
int KeepEntityKey(std::int16_t file, std::int32_t specId)
{
    // With no context, or with a reader of another class in it, the key is dropped and 0 comes
    // back, the same result as for a stored key.
    Kit_ReadingContext* context = kit_reading_context_peek();
    auto* reader = context != nullptr ? dynamic_cast<CatiaV5Reader*>(context->currentReader) : nullptr;
    return reader != nullptr ? reader->Data().SetEntityKey(file, specId) : 0;
}

const bool kEntityKeysKept = [] {
    g5r_set_entity_key_sink(KeepEntityKey);
    return true;
}();

// A product's capture reads the product context again through the V5
// reader that is reading, when one is.
int ReaderProductContext(int flag)
{
    g5r_ReaderData* data = g5r_get_catia_v5_reader();
    return data != nullptr ? data->ReadFdtProductContext(flag) : kitErrorNullPointer;
}

const bool kProductContextRegistered = [] {
    g5r_fdt_register_reader_product_context(ReaderProductContext);
    return true;
}();

}  // namespace

int g5r_ReaderData::SetEntityKey(std::int16_t file, std::int32_t specId)
{
    entityKeys[EntityKey{file, specId}] = 0;
    return 0;
}

Kit_ErrorStatus g5r_ReaderData::SetEntityValue(std::int16_t file, std::int32_t specId,
                                               std::intptr_t value)
{
    const auto found = entityKeys.find(EntityKey{file, specId});
    if (found == entityKeys.end()) return kitErrorNotProcessed;
    found->second = value;
    return kitNoError;
}

std::intptr_t g5r_ReaderData::FindEntityValue(std::int16_t file, std::int32_t specId) const
{
    const auto found = entityKeys.find(EntityKey{file, specId});
    // A registered key that has no node yet also gives 0, so the result does not tell the two
    // cases apart.
    return found != entityKeys.end() ? found->second : 0;
}

int g5r_ReaderData::ReadFdtProductContext(int flag)
{
    if (!rootComponent) return kitErrorNullPointer;
    g5r_fdt_product_context(rootComponent, flag);
    return 0;
}

void g5r_ReaderData::RegisterComponentUuid(const Kit_SmartPtr<Kit_Component>& component)
{
    if (!component || !component->GetInfo()) return;
    const Kit_UUID uuid = component->GetInfo()->GetUuid();
    if (uuid.IsNull()) return;
    std::vector<Kit_SmartPtr<Kit_Component>>& same = componentsByUuid[uuid];
    // Compares by address: two different components with one identifier both stay in the list,
    // while entering the same one twice adds nothing.
    for (const Kit_SmartPtr<Kit_Component>& known : same)
        if (known.get() == component.get()) return;
    same.push_back(component);
}

CatiaV5Reader::CatiaV5Reader() : m_data(new g5r_ReaderData) {}

CatiaV5Reader::~CatiaV5Reader()
{
    // The engine goes first because deleting the data frees the link tables it points into.
    EndComponentAnnotations();
    // Only the reader's own table is taken out of the shared state, which would otherwise keep a
    // pointer to freed memory; a table set by someone else stays.
    if (m_data->colourTable && Kit_GetColorServicesState().sessionTable == m_data->colourTable.get())
        kit_color_table_set_session_table(nullptr);
    delete m_data;
}

void CatiaV5Reader::KeepColourTable()
{
    // A table already in use wins. The reader's own is made once and then reused, so colour ids
    // handed out in earlier documents keep their meaning.
    if (Kit_GetColorServicesState().sessionTable != nullptr) return;
    if (!m_data->colourTable) m_data->colourTable = std::make_unique<Kit_ColorTable>();
    kit_color_table_set_session_table(m_data->colourTable.get());
}

Kit_ErrorStatus CatiaV5Reader::OpenDocument(const Kit_string& path,
                                            Kit_SmartPtr<Kit_MainDoc>& document)
{
    document = Kit_MainDoc::Create();
    Kit_SmartPtr<Kit_Component> root;
    Kit_ReadingContext* context = kit_reading_context_get();
    // Must be set before ReadDocument, since the sinks and g5r_get_catia_v5_reader find the reader
    // through the context.
    context->currentReader = this;
    context->currentDocument = document;
    Kit_ErrorStatus status = kitNoError;
    // An exception from the read goes no further: it becomes a diagnostic and
    // kitErrorOpenInputFile, and the half-built document is dropped.
    try {
        status = ReadDocument(path, document, root);
    } catch (const std::exception& error) {
        kit_reading_diagnostics().Report(Kit_Severity::Error, "V5 document", 0, -1,
                                         std::string("reading stopped: ") + error.what());
        document.Clear();
        return kitErrorOpenInputFile;
    } catch (...) {
        kit_reading_diagnostics().Report(Kit_Severity::Error, "V5 document", 0, -1,
                                         "reading stopped by an unknown exception");
        document.Clear();
        return kitErrorOpenInputFile;
    }
    // A tree counts more than the status: a read that reports an error but gives a root still
    // hands over its document along with that error.
    if (root) {
        document->SetRootComponent(root);
        return status;
    }
    document.Clear();
    // A document that gave no tree is a failure, whatever the read said.
    return status != kitNoError ? status : kitErrorInputFile;
}

int CatiaV5Reader::EndComponentCleanup()
{
    EndComponentAnnotations();
    // The routing model of the component's runs ends with it.
    g5r_piping_release();
    // The trace lists the object types the component's geometry stream loaded.
    if (const g5r_CgmReader* reader = g5r_current_cgm_reader()) {
        g5r_log_entity_statistics(reader->loadCounters);
    }
    g5r_reader_free_paths();
    return 0;
}

Kit_ErrorStatus CatiaV5Reader::EndComponent(const Kit_SmartPtr<Kit_Component>&)
{
    EndComponentCleanup();
    m_name = Kit_string();
    kit_set_current_file_name(Kit_string(""));
    // Keys left here would be found by the next component that uses the same file number and spec
    // id.
    m_data->entityKeys.clear();
    return kitNoError;
}

void CatiaV5Reader::EndDocument()
{
    m_data->uuidMap.clear();
    m_data->componentsByUuid.clear();
    m_data->entityKeys.clear();
    // The annotation engine points into the link tables and the globals.
    EndComponentAnnotations();
    m_data->fdtLinks.clear();
    g5r_reader_end_document_cleanup(m_data->documentKind);
    m_data->rootComponent.Clear();
    m_data->currentScene = -1;
    // Scenes of a product whose read stopped before its end go too.
    g5r_scene_release();
    m_data->isProduct = 0;
    g5r_properties_state().reset();
    g5r_read_session_reset();
}

bool g5r_catia_v5_reader_create()
{
    if (g5r_catia_v5_reader() == nullptr) kit_register_reader(g5r_kV5ReaderSlot, new CatiaV5Reader);
    // Tessellated documents are the kit's format of their own; this reader
    // reads them too.
    if (kit_registered_reader(g5r_kTessellationReaderSlot) == nullptr)
        kit_register_reader(g5r_kTessellationReaderSlot, g5r_catia_v5_reader());
    return true;
}

CatiaV5Reader* g5r_catia_v5_reader()
{
    return dynamic_cast<CatiaV5Reader*>(kit_registered_reader(g5r_kV5ReaderSlot));
}

g5r_ReaderData* g5r_get_catia_v5_reader()
{
    const Kit_ReadingContext* context = kit_reading_context_peek();
    // The same reader object can also sit in the tessellation entry, so its class alone does not
    // prove that a V5 component is being read; the slot does.
    if (context == nullptr || context->currentComponentSlot != g5r_kV5ReaderSlot) return nullptr;
    auto* reader = dynamic_cast<CatiaV5Reader*>(context->currentReader);
    return reader != nullptr ? &reader->Data() : nullptr;
}
