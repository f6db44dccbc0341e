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

void g5r_ConnectorList::release_all()
{
    for (auto& connector : m_connectors)
        if (connector) connector->ReleaseUse();
    m_connectors.clear();
}

Kit_SmartPtr<Kit_Connector> g5r_ConnectorList::at(int i) const
{
    if (i < 0 || i >= size()) return {};
    return m_connectors[static_cast<std::size_t>(i)];
}
