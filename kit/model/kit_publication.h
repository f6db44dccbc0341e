/*
 * Declares two cloneable objects that hide their data behind a Record defined in the source file.
 * Create returns a new object already held by a smart pointer, while Clone returns a plain pointer
 * to a new object that the caller must take over.
 */
#pragma once
// Publications (an entity published under a name) and named selection sets.

#include <memory>

#include "kit/base/kit_entity.h"
#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"

class Kit_Publication : public Kit_Object {
public:
    // IsKindOf compares against this id, so it must differ from that of other classes.
    static constexpr int kClassId = 10019;

    Kit_Publication();
    ~Kit_Publication() override;
    // Assignment is deleted and the copy constructor private, which leaves Clone as the way for
    // outside code to duplicate an object.
    Kit_Publication& operator=(const Kit_Publication&) = delete;

    static Kit_SmartPtr<Kit_Publication> Create();
    static Kit_Publication* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    // Same name, same entity.
    virtual Kit_Publication* Clone() const;

    void SetName(const Kit_string& name);
    Kit_string GetName() const;
    Kit_ErrorStatus SetEntity(const Kit_SmartPtr<Kit_Entity>& entity);
    Kit_SmartPtr<Kit_Entity> GetEntity() const;

private:
    Kit_Publication(const Kit_Publication& other);

    // Only declared here, so the constructors and the destructor must be defined where Record is
    // complete.
    struct Record;
    std::unique_ptr<Record> m_record;
};

class Kit_SelectionSet : public Kit_Object {
public:
    static constexpr int kClassId = 10018;

    Kit_SelectionSet();
    ~Kit_SelectionSet() override;
    Kit_SelectionSet& operator=(const Kit_SelectionSet&) = delete;

    static Kit_SmartPtr<Kit_SelectionSet> Create();
    static Kit_SelectionSet* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    // Same name and a copy of the element table (the same entities).
    virtual Kit_SelectionSet* Clone() const;

    void SetName(const Kit_string& name);
    Kit_string GetName() const;
    // -1003 for a null entity; duplicates are kept.
    Kit_ErrorStatus AddElement(const Kit_SmartPtr<Kit_Entity>& entity);
    // Overwrites out with a copy of the table; later additions to the set do not show in it.
    void GetElements(Kit_tab<Kit_SmartPtr<Kit_Entity>>& out) const;

private:
    Kit_SelectionSet(const Kit_SelectionSet& other);

    struct Record;
    std::unique_ptr<Record> m_record;
};
