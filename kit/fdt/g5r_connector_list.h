#pragma once
// A list of connectors that holds a use on each: a connector is taken once
// per spec object id, and the list lets go of its uses when emptied or
// destroyed.

#include <vector>

#include "kit/base/kit_smartptr.h"
#include "kit/model/kit_connector.h"

class g5r_ConnectorList {
public:
    g5r_ConnectorList() = default;
    g5r_ConnectorList(const g5r_ConnectorList&) = delete;
    g5r_ConnectorList& operator=(const g5r_ConnectorList&) = delete;
    ~g5r_ConnectorList();

    // Appends the connector with one more use, unless one with the same id
    // is there already (or the pointer is null).
    void add(const Kit_SmartPtr<Kit_Connector>& connector);
    void release_all();
    // Whether a listed connector has the id of the given one.
    bool has_connector_with_id(const Kit_SmartPtr<Kit_Connector>& connector) const;
    int size() const { return static_cast<int>(m_connectors.size()); }
    // The i-th connector; null outside the list.
    Kit_SmartPtr<Kit_Connector> at(int i) const;

private:
    std::vector<Kit_SmartPtr<Kit_Connector>> m_connectors;
};
