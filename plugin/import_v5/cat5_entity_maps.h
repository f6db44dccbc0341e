// What the V5 import remembers of the host entities it creates: the CATIA
// identifier each came from, the list of entities made for the current part
// or node, and the host colour each CATIA colour became.
#pragma once

#include <map>
#include <vector>

#include "platform/host/host_records.h"

class CCatiaIdMap {
public:
    // False for a null handle, or when keep_existing is set and the CATIA
    // identifier is mapped already; otherwise both directions are set.
    bool Add(int catia_id, db_list_ent_type* handle, bool keep_existing);
    bool Find(int catia_id, db_list_ent_type** handle) const;
    bool FindId(const db_list_ent_type* handle, int* catia_id) const;
    std::size_t Size() const { return m_byCatia.size(); }

private:
    std::map<int, int> m_byCatia;  // CATIA id -> host persistent id
    std::map<int, int> m_byHost;   // host persistent id -> CATIA id
};

class CEntityInfoCollector {
public:
    void Append(int host_id) { m_ids.push_back(host_id); }
    const std::vector<int>& Ids() const { return m_ids; }
    void Clear() { m_ids.clear(); }

private:
    std::vector<int> m_ids;
};

struct CatiaColorRecord {
    int index = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
    unsigned char host = 0;
};

class CCatiaColorMap {
public:
    // Replaces any stored record of the index; an incoherent replacement is
    // logged.
    const CatiaColorRecord& AddColor(const CatiaColorRecord& record);
    const std::map<int, CatiaColorRecord>& Colors() const { return m_colors; }
    void Clear() { m_colors.clear(); }

private:
    std::map<int, CatiaColorRecord> m_colors;
};
