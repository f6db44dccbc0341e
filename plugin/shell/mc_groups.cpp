/*
 * Makes host groups and appends entities to them. Creation tries candidate names against the
 * host's main group list until one is free and accepted; appending goes by group name.
 */
#include "plugin/shell/mc_groups.h"

#include <cstdio>

#include "platform/host/host_groups.h"
#include "plugin/shell/mc_tools_state.h"

bool mc_GroupCreate(const std::string& name, long* number, long kind)
{
    TpGrpList* list = TpGrpMgr::GetMainGrpList();
    char candidate[64];
    for (int i = 0; i < 9999; ++i) {
        if (name.empty()) {
            // The shared counter moves on with each try, so a later unnamed group starts after the
            // numbers already tried.
            std::snprintf(candidate, sizeof candidate, "%s%d", "Group", mc_tools_state().group_counter++);
        } else if (i == 0) {
            std::snprintf(candidate, sizeof candidate, "%s", name.c_str());
        } else {
            std::snprintf(candidate, sizeof candidate, "%s.%d", name.c_str(), i);
        }
        if (list->GroupByName(candidate) != nullptr) continue;
        _op_group rec{};
        InitGroup(&rec, candidate, kind, 0, 0, 0);
        // A refused record is treated like a taken name: the next candidate is tried.
        if (!list->Add(&rec)) continue;
        if (number) *number = rec.number;
        return true;
    }
    return false;
}

bool mc_GroupAddEnt(const std::string& name, db_list_ent_type* ent)
{
    return mc_GroupAddEnts(name, 1, &ent);
}

bool mc_GroupAddEnts(const std::string& name, int count, db_list_ent_type* const* ents)
{
    bool ok = false;
    list_grp_append_ents(name.c_str(), count, ents, &ok);
    return ok;
}
