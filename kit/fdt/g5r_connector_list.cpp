/*
 * Two vectors hold the connectors and the parts, and each AddUse made on entry is matched by one
 * ReleaseUse in release_all, which the destructor also runs. Lookups scan from the front and
 * return the first match.
 */
#include "kit/fdt/g5r_connector_list.h"

g5r_ConnectorList::~g5r_ConnectorList() { release_all(); }

bool g5r_ConnectorList::has_connector_with_id(const Kit_SmartPtr<Kit_Connector>& connector) const
{
    if (!connector) return false;
    for (const auto& held : m_connectors)
        if (held && held->GetId() == connector->GetId()) return true;
    return false;
}

void g5r_ConnectorList::add(const Kit_SmartPtr<Kit_Connector>& connector)
{
    if (!connector || has_connector_with_id(connector)) return;
    connector->AddUse();
    m_connectors.push_back(connector);
}

void g5r_ConnectorList::add_part(const Kit_SmartPtr<Kit_ConnectorPart>& part)
{
    if (!part) return;
    for (const auto& held : m_parts)
        if (held && held->HasSameId(part)) return;
    part->AddUse();
    m_parts.push_back(part);
}

void g5r_ConnectorList::release_all()
{
    // The uses go back before the vectors are cleared, because clearing drops the pointers needed
    // to reach the objects.
    for (auto& connector : m_connectors)
        if (connector) connector->ReleaseUse();
    m_connectors.clear();
    for (auto& part : m_parts)
        if (part) part->ReleaseUse();
    m_parts.clear();
}

Kit_SmartPtr<Kit_ConnectorPart> g5r_ConnectorList::get_part(int i) const
{
    // The range test comes before the cast: a negative index would otherwise turn into a huge
    // std::size_t.
    if (i < 0 || i >= part_count()) return {};
    return m_parts[static_cast<std::size_t>(i)];
}

int g5r_ConnectorList::index_of_part(const Kit_SmartPtr<Kit_ConnectorPart>& part) const
{
    if (!part) return -1;
    // Entries are dereferenced unchecked here because add_part, which fills m_parts, refuses null
    // pointers.
    for (std::size_t i = 0; i < m_parts.size(); ++i)
        if (m_parts[i]->GetFileIndex() == part->GetFileIndex()) return static_cast<int>(i);
    return -1;
}

Kit_SmartPtr<Kit_ConnectorPart> g5r_ConnectorList::find_part_by_file_index(int fileIndex) const
{
    for (const auto& part : m_parts)
        if (part->GetFileIndex() == fileIndex) return part;
    return {};
}

Kit_SmartPtr<Kit_Connector> g5r_ConnectorList::at(int i) const
{
    if (i < 0 || i >= size()) return {};
    return m_connectors[static_cast<std::size_t>(i)];
}
