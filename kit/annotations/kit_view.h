#pragma once
// Kit_View and Kit_Drawing: a drawing sheet with its views, as the drawing
// reader fills them. A view holds the entities and annotation records of one
// drawing view, its placement, scale and rotation on the sheet and up to six
// frame entries (planes) describing its framing box; a drawing holds its
// views with their positions and the geometry of the sheet itself.

#include <array>
#include <memory>

#include "kit/base/kit_entity.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"

struct St_kind_select;
struct St_plane;

class Kit_View : public Kit_Entity {
public:
    static constexpr int kClassId = 910;
    static constexpr int kFrameCount = 6;

    Kit_View();
    // Takes scale, angle, placement and the entities (shared); no frame
    // entries, no annotation records, fresh attributes.
    Kit_View(const Kit_View& other);
    ~Kit_View() override;

    static Kit_SmartPtr<Kit_View> Create();
    static Kit_View* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    // The entities and the annotation records; frames, scale, angle and
    // placement stay. 0.
    Kit_ErrorStatus Transform(const Kit_transfo& transfo) override;
    Kit_View* Clone() const override;

    double& GetScale();
    // Radians.
    double& GetAngle();
    Kit_transfo& GetTransfo();

    // Fills frame entry index (0-5) with a point and two directions, making
    // its records when missing. 0, or -1001 for any other index.
    int SetFramePoints(int index, const Kit_pnt& point, const Kit_vec& first,
                       const Kit_vec& second);
    // The entry's plane record (null when empty or out of range).
    const St_plane* GetFrame(int index) const;

    int AddEntity(const Kit_SmartPtr<Kit_Entity>& entity);
    int GetNumEntities() const;
    // The caller keeps the index below GetNumEntities.
    Kit_SmartPtr<Kit_Entity> GetEntity(int index) const;

    // The view takes the record over.
    int AddAnnotation(St_kind_select* record);
    int GetNumAnnotations() const;
    // Null past the count.
    St_kind_select* GetAnnotation(int index) const;

private:
    void ReleaseRecords();

    std::array<St_plane*, kFrameCount> m_frames{};
    double m_angle = 0.0;
    double m_scale = 1.0;
    Kit_transfo m_transfo;
    Kit_tab<Kit_SmartPtr<Kit_Entity>> m_entities;
    Kit_tab<St_kind_select*> m_annotations;
};

class Kit_Drawing : public Kit_Entity {
public:
    static constexpr int kClassId = 911;

    Kit_Drawing();
    // Shares the views and entities, copies the positions and the format.
    Kit_Drawing(const Kit_Drawing& other);
    ~Kit_Drawing() override;

    static Kit_SmartPtr<Kit_Drawing> Create();
    static Kit_Drawing* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    // Its entities, then its views; each view position moves as a point. 0.
    Kit_ErrorStatus Transform(const Kit_transfo& transfo) override;
    Kit_Drawing* Clone() const override;

    int AddView(const Kit_SmartPtr<Kit_View>& view);
    // Called right after AddView: positions run parallel to the views.
    int AddViewPosition(const Kit_pnt& position);
    int AddEntity(const Kit_SmartPtr<Kit_Entity>& entity);
    const Kit_tab<Kit_SmartPtr<Kit_View>>& GetViews() const;
    const Kit_tab<Kit_pnt>& GetViewPositions() const;
    const Kit_tab<Kit_SmartPtr<Kit_Entity>>& GetEntities() const;
    double& GetFormatHeight();
    double& GetFormatWidth();

private:
    Kit_tab<Kit_SmartPtr<Kit_View>> m_views;
    Kit_tab<Kit_pnt> m_positions;
    Kit_tab<Kit_SmartPtr<Kit_Entity>> m_entities;
    double m_formatHeight = 0.0;
    double m_formatWidth = 0.0;
};
