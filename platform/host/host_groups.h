// Host groups: named lists of entities.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/host_records.h"

class TpGrpList {
public:
    // The group of that name, or null.
    _op_group* GroupByName(const char* name);
    // Adds a group; its number is given by the host and written into `rec`.
    // False when the name is empty or taken.
    bool Add(_op_group* rec);
    int Count() const;
    const _op_group* At(int index) const;
    // The entities of a group (those still in the database), in order.
    std::vector<db_list_ent_type*> Members(const char* name) const;
};

class TpGrpMgr {
public:
    static TpGrpList* GetMainGrpList();
};

// Fills a zeroed group record.
void InitGroup(_op_group* rec, const char* name, long kind, long a, long b, long c);
// Appends entities to a named group; entities already in it are not added twice.
void list_grp_append_ents(const char* name, int count, db_list_ent_type* const* handles,
                          bool* success);
