/*
 * Keeps CATIA identifiers and host persistent ids in two mirrored maps, and colour records by
 * index. Handles are turned into ids when stored and looked up afresh when asked for, so no handle
 * is held here.
 */
#include "plugin/import_v5/cat5_entity_maps.h"

#include "plugin/import_v5/cat5_log.h"
#include "plugin/shell/mc_tools.h"

bool CCatiaIdMap::Add(int catia_id, db_list_ent_type* handle, bool keep_existing)
{
    if (handle == nullptr) return false;
    if (keep_existing && m_byCatia.count(catia_id) != 0) return false;
    const int host_id = mc_GetEntityId(handle);
    m_byCatia[catia_id] = host_id;
    m_byHost[host_id] = catia_id;
    return true;
}

bool CCatiaIdMap::Find(int catia_id, db_list_ent_type** handle) const
{
    const auto it = m_byCatia.find(catia_id);
    if (it == m_byCatia.end()) return false;
    *handle = mc_FindEntityById(it->second, false);
    // A mapped identifier still gives false when the host finds no entity for its id.
    return *handle != nullptr;
}

bool CCatiaIdMap::FindId(const db_list_ent_type* handle, int* catia_id) const
{
    if (handle == nullptr) return false;
    const auto it = m_byHost.find(mc_GetEntityId(handle));
    if (it == m_byHost.end()) return false;
    *catia_id = it->second;
    return true;
}

const CatiaColorRecord& CCatiaColorMap::AddColor(const CatiaColorRecord& record)
{
    const auto it = m_colors.find(record.index);
    // Adding an identical record again logs nothing; a differing one is logged and still wins.
    if (it != m_colors.end() &&
        (it->second.host != record.host || it->second.red != record.red ||
         it->second.green != record.green || it->second.blue != record.blue)) {
        cat5_LogError("CCatiaColorMap::AddColor - color mapping incoherency ");
    }
    CatiaColorRecord& stored = m_colors[record.index];
    stored = record;
    return stored;
}
