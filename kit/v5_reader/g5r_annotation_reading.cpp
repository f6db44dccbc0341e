// The 3D annotations of a component: the annotation engine reads the
// document's annotation set when the component is read; its set package
// (one FDT node per annotation under "Annotation Sets") goes into the
// component's FDT data, and the "AnnotSet" node builds the set from the
// kept engine when its entity is asked for.
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/fdt/g5r_fdt_links.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_node.h"
#include "kit/properties/g5r_drafting_standards.h"
#include "kit/v5_reader/g5r_annotation_builders.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"

// Creates the engine for a component and keeps its link tables in fdtLinks under the component's
// id, so a second engine for the same component starts from the tables of the first. The caller
// owns the returned engine and must allow for null.
g5r_FdtEngine* CatiaV5Reader::CreateComponentEngine(const Kit_SmartPtr<Kit_Component>& component,
                                                    std::uint8_t isProduct)
{
    g5r_register_annotation_builders();
    g5r_read_drafting_standards();
    const auto kept = m_data->fdtLinks.find(component->GetId());
    // Passed by address: it goes in as the kept tables or null, and may come back pointing at new
    // ones.
    g5r_FdtEngine::FdtNodeConnectorsInfos* links =
        kept != m_data->fdtLinks.end() ? kept->second.get() : nullptr;
    g5r_FdtEngine* engine = g5r_fdt_engine_create(component, isProduct, &links);
    // Tables that come back unchanged are already owned by the map and were resolved when first
    // stored. Resetting the owner with its own pointer would free them while still in use.
    if (links != nullptr && (kept == m_data->fdtLinks.end() || kept->second.get() != links)) {
        // New tables: the geometry they point at is the component's own,
        // read now, so they are resolved at once.
        m_data->fdtLinks[component->GetId()].reset(links);
        g5r_fdt_resolve_links(links, [this](std::int16_t document, std::int32_t specId) {
            m_data->SetEntityKey(document, specId);
        });
        g5r_fdt_read_pointing_path(links, component);
    }
    return engine;
}

// Uses a temporary engine to fill the component's FDT data. The result is 0 once a package has
// been added, and -1001 for a missing component, root, engine or package.
int CatiaV5Reader::ReadComponentAnnotations(const Kit_SmartPtr<Kit_Component>& component,
                                            std::uint8_t isProduct,
                                            const Kit_SmartPtr<Kit_Node>& root)
{
    if (!component || !root) return -1001;
    g5r_FdtEngine* engine = CreateComponentEngine(component, isProduct);
    if (engine == nullptr) return -1001;
    Kit_SmartPtr<Kit_Object> package;
    engine->read_standard(component, root, package,
                          [this](std::int16_t document, std::int32_t specId, std::int32_t node) {
                              m_data->SetEntityValue(document, specId, node);
                          });
    // Deleted before the package is checked, so both outcomes free it. The link tables stay in
    // fdtLinks.
    delete engine;
    if (!package) return -1001;
    component->AddToFdtDataSet(package);
    return 0;
}

// Keeps its engine after returning, because the set is built only when the node is read. One
// engine is held at a time: read the node before the next call here, and finish with
// EndComponentAnnotations.
int CatiaV5Reader::AddAnnotationSetNode(const Kit_SmartPtr<Kit_Component>& component,
                                        std::uint8_t isProduct, const Kit_SmartPtr<Kit_Node>& root)
{
    // Dropped before the argument check, so even a refused call leaves no engine of an earlier
    // component behind.
    delete m_data->fdtEngine;
    m_data->fdtEngine = nullptr;
    if (!component || !root) return -1001;
    m_data->fdtEngine = CreateComponentEngine(component, isProduct);
    if (m_data->fdtEngine == nullptr) return -1001;
    // No annotations is a success without a node.
    if (!m_data->fdtEngine->has_content()) return 0;
    Kit_SmartPtr<Kit_Node> node = component->CreateAnnotationSetNode(Kit_string("AnnotSet"), 1);
    if (!node) return 0;
    int activated = 1;
    int shown = 1;
    g5r_fdt_has_tps_set(activated);
    g5r_fdt_tps_set_state(shown);
    if (node->GetInfo()) {
        node->GetInfo()->SetValue(Kit_string("IsActivated"), Kit_Val(static_cast<char>(activated)));
        // The blanked status is the inverse of shown: shown 0 gives 1, any other value gives 0.
        node->GetInfo()->SetBlankedStatus(shown == 0 ? 1 : 0);
    }
    root->AddChild(node);
    return 0;
}

Kit_ErrorStatus CatiaV5Reader::ReadAnnotationSetNode(Kit_Node& node,
                                                     Kit_SmartPtr<Kit_Object>& entity)
{
    entity.Clear();
    if (m_data->fdtEngine == nullptr) return kitErrorNullPointer;
    Kit_Val measure;
    Kit_StatusValue status = 0;
    // A node marked as a measure is refused, although an engine is present, because its entity is
    // not the annotation set.
    if (node.GetInfo() && node.GetInfo()->GetValue(Kit_string("measure"), measure) == 0 &&
        measure.GetString(status) == Kit_string("Measure") && status == 0)
        return kitErrorNullPointer;
    Kit_SmartPtr<Kit_FdtAnnotationSet> set;
    m_data->fdtEngine->build_all(set);
    entity = set;
    // The result follows from the set itself: an empty pointer after building is reported as an
    // error.
    return entity ? kitNoError : kitErrorNullPointer;
}

// Can be called repeatedly: the pointer is cleared, and deleting null does nothing.
void CatiaV5Reader::EndComponentAnnotations()
{
    delete m_data->fdtEngine;
    m_data->fdtEngine = nullptr;
}
