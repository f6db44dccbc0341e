/*
 * Keeps named groups of entity handles in the shared host state, found by a linear search on the
 * name. A group has to be added before entities can be appended to it. Handles are checked against
 * the entity database both when appended and when listed.
 */
#include "platform/host/host_groups.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/host/host_internals.h"
#include "platform/host/host_state.h"

namespace {

rivu::host::Group* FindGroup(const char* name)
{
    if (name == nullptr) return nullptr;
    for (auto& g : host_state().in().groups) {
        if (std::strncmp(g.rec.name, name, sizeof g.rec.name) == 0) return &g;
    }
    return nullptr;
}

}  // namespace

// Points into the `groups` vector, so writes change the stored record, and a later `Add` may
// reallocate and leave the pointer dangling.
_op_group* TpGrpList::GroupByName(const char* name)
{
    rivu::host::Group* g = FindGroup(name);
    return g ? &g->rec : nullptr;
}

bool TpGrpList::Add(_op_group* rec)
{
    if (rec == nullptr || rec->name[0] == 0) return false;
    // Cuts an unterminated name before the duplicate test, in the caller's record too.
    rec->name[sizeof rec->name - 1] = 0;
    if (FindGroup(rec->name) != nullptr) return false;
    HostInternals& in = host_state().in();
    // Numbered before the copy so both records carry it; a refused group uses up no number.
    rec->number = in.next_group_number++;
    rivu::host::Group g;
    g.rec = *rec;
    in.groups.push_back(std::move(g));
    return true;
}

int TpGrpList::Count() const
{
    return static_cast<int>(host_state().in().groups.size());
}

const _op_group* TpGrpList::At(int index) const
{
    const auto& groups = host_state().in().groups;
    if (index < 0 || static_cast<size_t>(index) >= groups.size()) return nullptr;
    return &groups[static_cast<size_t>(index)].rec;
}

std::vector<db_list_ent_type*> TpGrpList::Members(const char* name) const
{
    std::vector<db_list_ent_type*> out;
    const rivu::host::Group* g = FindGroup(name);
    if (g == nullptr) return out;
    for (db_list_ent_type* p : g->members) {
        // Stale handles are left out of the result but stay in the group.
        if (host_state().in().db.Resolve(p) != nullptr) out.push_back(p);
    }
    return out;
}

TpGrpList* TpGrpMgr::GetMainGrpList()
{
    static_assert(sizeof(TpGrpList) == 1, "the group list keeps no state of its own");
    return &host_state().in().group_list;
}

void InitGroup(_op_group* rec, const char* name, long kind, long a, long b, long c)
{
    std::memset(rec, 0, sizeof *rec);
    // A null name becomes empty, which `Add` refuses.
    std::snprintf(rec->name, sizeof rec->name, "%s", name ? name : "");
    rec->kind = kind;
    rec->flags = a;
}

void list_grp_append_ents(const char* name, int count, db_list_ent_type* const* handles,
                          bool* success)
{
    rivu::host::Group* g = FindGroup(name);
    bool ok = g != nullptr && count >= 0 && (count == 0 || handles != nullptr);
    if (ok) {
        for (int i = 0; i < count; ++i) {
            if (host_state().in().db.Resolve(handles[i]) == nullptr) {
                ok = false;
                // One bad handle fails the call but not the rest: A, stale, A, B appends A and B
                // to an empty group and reports false.
                continue;
            }
            if (std::find(g->members.begin(), g->members.end(), handles[i]) == g->members.end())
                g->members.push_back(handles[i]);
        }
    }
    if (success) *success = ok;
}
