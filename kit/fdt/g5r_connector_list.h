#pragma once
// A list of connectors and connector parts that holds a use on each: each
// is taken once per id, and the list lets go of its uses when emptied or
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
    // Appends the part with one more use, unless one with its id is there.
    void add_part(const Kit_SmartPtr<Kit_ConnectorPart>& part);
    void release_all();
    // Whether a listed connector has the id of the given one.
    bool has_connector_with_id(const Kit_SmartPtr<Kit_Connector>& connector) const;
    int size() const { return static_cast<int>(m_connectors.size()); }
    // The i-th connector; null outside the list.
    Kit_SmartPtr<Kit_Connector> at(int i) const;

    int part_count() const { return static_cast<int>(m_parts.size()); }
    // The i-th part; null outside the list.
    Kit_SmartPtr<Kit_ConnectorPart> get_part(int i) const;
    // The first part with the file index of the given one, or -1.
    int index_of_part(const Kit_SmartPtr<Kit_ConnectorPart>& part) const;
    Kit_SmartPtr<Kit_ConnectorPart> find_part_by_file_index(int fileIndex) const;

private:
    std::vector<Kit_SmartPtr<Kit_Connector>> m_connectors;
    std::vector<Kit_SmartPtr<Kit_ConnectorPart>> m_parts;
};
