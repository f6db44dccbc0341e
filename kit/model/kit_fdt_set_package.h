#pragma once
// The FDT set package: the 3D annotations of a part grouped the way the
// part presents them. A set holds one information record per annotation
// (numbered from 1), the annotation views and the captures.
//
// The annotations, planes and cameras are entities of a higher layer; the
// package holds them through the entity root so that it needs none of their
// headers.

#include <cstdint>

#include "kit/base/kit_entity.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"

namespace Kit_FdtSetPackage {

class Kit_FdtSet;

// What a set knows of one annotation.
class FdtInfos : public Kit_Object {
public:
    static constexpr int kClassId = 957;

    FdtInfos(std::int32_t number, const Kit_SmartPtr<Kit_Entity>& annotation);
    ~FdtInfos() override;
    FdtInfos(const FdtInfos&) = delete;
    FdtInfos& operator=(const FdtInfos&) = delete;

    static FdtInfos* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    // Its index in the set's infos table.
    std::int32_t GetNumber() const { return m_number; }
    const Kit_SmartPtr<Kit_Entity>& GetAnnotation() const { return m_annotation; }
    // Appended when not null; duplicates are kept.
    void AddEntity(const Kit_SmartPtr<Kit_Entity>& entity);
    const Kit_tab<Kit_SmartPtr<Kit_Entity>>& GetEntities() const { return m_entities; }
    const Kit_tab<Kit_SmartPtr<Kit_Object>>& GetFirstTable() const { return m_first; }

private:
    std::int32_t m_number;
    Kit_SmartPtr<Kit_Entity> m_annotation;
    Kit_tab<Kit_SmartPtr<Kit_Object>> m_first;
    Kit_tab<Kit_SmartPtr<Kit_Entity>> m_entities;
};

// A named placement showing a choice of annotations (the set's information
// records of them). It keeps plain pointers to them and to its set: both
// outlive the view's use of them.
class View : public Kit_Object {
public:
    static constexpr int kClassId = 955;

    View(const Kit_string& name, const Kit_transfo& placement, Kit_FdtSet* owner);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    static View* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    // Holds the view's name under "Name".
    const Kit_SmartPtr<Kit_Info>& GetAttributes() const { return m_attributes; }
    Kit_string GetName() const;
    const Kit_transfo& GetPlacement() const { return m_placement; }
    // Ignored when null or already there.
    void AddAnnotation(Kit_Object* annotation);
    const Kit_tab<Kit_Object*>& GetAnnotations() const { return m_annotations; }
    Kit_FdtSet* GetOwner() const { return m_owner; }

private:
    Kit_SmartPtr<Kit_Info> m_attributes;
    Kit_transfo m_placement;
    Kit_tab<Kit_Object*> m_annotations;
    Kit_FdtSet* m_owner;
};

// The two tables that a set and a capture keep alike: views, and captures
// for a set or the reader's second list for a capture.
class ViewTables : public Kit_Object {
public:
    // Appended unless null or the same object is already there.
    void AddView(const Kit_SmartPtr<Kit_Object>& object);
    void AddCapture(const Kit_SmartPtr<Kit_Object>& object);
    const Kit_tab<Kit_SmartPtr<Kit_Object>>& GetViews() const { return m_views; }
    const Kit_tab<Kit_SmartPtr<Kit_Object>>& GetCaptures() const { return m_captures; }

protected:
    Kit_tab<Kit_SmartPtr<Kit_Object>> m_views;
    Kit_tab<Kit_SmartPtr<Kit_Object>> m_captures;
};

// A saved camera state with its plane and views.
class Capture : public ViewTables {
public:
    static constexpr int kClassId = 956;

    Capture(const Kit_SmartPtr<Kit_Entity>& camera, const Kit_SmartPtr<Kit_Entity>& plane);
    ~Capture() override;
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    static Capture* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    // The reader replaces them with the capture's name and blanked status.
    Kit_SmartPtr<Kit_Info>& GetAttributes() { return m_attributes; }
    const Kit_SmartPtr<Kit_Entity>& GetPlane() const { return m_plane; }
    const Kit_SmartPtr<Kit_Entity>& GetCamera() const { return m_camera; }

private:
    Kit_SmartPtr<Kit_Info> m_attributes;
    Kit_SmartPtr<Kit_Entity> m_plane;
    Kit_SmartPtr<Kit_Entity> m_camera;
};

class Kit_FdtSet : public ViewTables {
public:
    static constexpr int kClassId = 954;

    Kit_FdtSet();
    ~Kit_FdtSet() override;
    Kit_FdtSet(const Kit_FdtSet&) = delete;
    Kit_FdtSet& operator=(const Kit_FdtSet&) = delete;

    // The two arguments are not used by the set.
    static Kit_SmartPtr<Kit_FdtSet> Create(int unused1 = 0, int unused2 = 0);
    static Kit_FdtSet* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    // Numbered by the infos count before the call (1 for the first).
    Kit_SmartPtr<FdtInfos> CreateFdtInfos(const Kit_SmartPtr<Kit_Entity>& annotation);
    Kit_SmartPtr<View> CreateView(const Kit_string& name, const Kit_transfo& placement);
    Kit_SmartPtr<Capture> CreateCapture(const Kit_SmartPtr<Kit_Entity>& camera,
                                        const Kit_SmartPtr<Kit_Entity>& plane);

    // Entry 0 is null; entry n holds the infos numbered n.
    const Kit_tab<Kit_SmartPtr<FdtInfos>>& GetInfos() const { return m_infos; }

private:
    Kit_tab<Kit_SmartPtr<FdtInfos>> m_infos;
};

}  // namespace Kit_FdtSetPackage
