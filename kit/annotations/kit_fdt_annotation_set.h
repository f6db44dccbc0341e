#pragma once
// Kit_FdtAnnotationSet: the 3D annotations of a part as the part organises
// them: groups of entities numbered from 1 (group 0 is reserved and empty),
// views, captures, the entities in the order they were added, and the
// connectors of the annotations to the geometry (one per connector id).
// It cannot be transformed: Transform answers -1006.

#include <cstdint>
#include <memory>

#include "kit/annotations/kit_fdt_view.h"
#include "kit/base/kit_string.h"

class Kit_FdtAnnotationSet : public Kit_Entity {
public:
    static constexpr int kClassId = 913;

    struct Group {
        Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
        Kit_tab<int> ids;
        // Carried and copied with the group only.
        Kit_tab<int> values;
        Kit_tab<int> secondIds;
    };

    Kit_FdtAnnotationSet();
    // Copies the record (groups and integer tables duplicated, objects
    // shared); the attribute map is not copied.
    Kit_FdtAnnotationSet(const Kit_FdtAnnotationSet& other);
    ~Kit_FdtAnnotationSet() override;

    static Kit_SmartPtr<Kit_FdtAnnotationSet> Create(const Kit_string& name);
    static Kit_FdtAnnotationSet* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& transfo) override;
    Kit_FdtAnnotationSet* Clone() const override;

    const Kit_string& GetName() const;
    int& Value();
    Kit_tab<int>& Ids();

    // The new group's number comes back in index. Returns 0.
    int AddGroup(const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities, int& index);
    // A group of the one entity; -1003 (index 0) for a null entity.
    int AddGroupForEntity(const Kit_SmartPtr<Kit_Entity>& entity, int& index);
    // The number of groups, group 0 not counted.
    int GetNumGroups() const;
    // -1003 for group 0, -1005 past the last group, else 0.
    int GetGroupEntities(int i, Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities) const;
    int GetGroupIds(int i, Kit_tab<int>& ids) const;
    int GetGroupSecondIds(int i, Kit_tab<int>& ids) const;
    // Append to a group's ids or second ids: -1003 for group 0, -1005 past
    // the last group (nothing is added), else 0.
    int AddGroupIds(int i, const Kit_tab<int>& ids);
    int AddGroupIds2(int i, const Kit_tab<int>& ids);

    // -1003 for null, else 0.
    int AddView(const Kit_SmartPtr<Kit_FdtView>& view);
    int AddCapture(const Kit_SmartPtr<Kit_FdtCapture>& capture);
    int GetNumViews() const;
    Kit_SmartPtr<Kit_FdtView> GetView(int i) const;
    int GetNumCaptures() const;
    Kit_SmartPtr<Kit_FdtCapture> GetCapture(int i) const;

    // The entry's index comes back in index. Returns 0.
    int AddEntry(const Kit_SmartPtr<Kit_Entity>& entity, int& index);
    int GetNumEntities() const;
    // Null past the last entry.
    Kit_SmartPtr<Kit_Entity> GetEntity(int i) const;

    // -1003 for null; a connector whose id is already there is not added
    // again. Returns 0 otherwise.
    int AddConnector(const Kit_SmartPtr<Kit_Connector>& connector);
    int GetNumConnectors() const;
    Kit_SmartPtr<Kit_Connector> GetConnector(int i) const;

private:
    // -1003 for group 0, -1005 outside, else 0.
    int CheckGroup(int i) const;

    struct Record;
    std::unique_ptr<Record> m_record;
};
