#pragma once
// Kit_Dimension: a measured dimension of a drawing or a 3D annotation: its
// texts, its dimension and extension lines (leaders) with their drawn
// polylines, a geometric set of further geometry and an entity list. It has
// no anchor or frame of its own.

#include <vector>

#include "kit/annotations/kit_annotation.h"
#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_indexed_tab.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_surface_records.h"

class Kit_Dimension : public Kit_2dEntity {
public:
    static constexpr int kClassId = 907;

    static Kit_SmartPtr<Kit_Dimension> Create(int kind, const Kit_AnnotationTextList& texts);
    Kit_Dimension(const Kit_Dimension& other);
    Kit_Dimension& operator=(const Kit_Dimension&) = delete;
    ~Kit_Dimension() override;

    static Kit_Dimension* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& transfo) override;
    Kit_Entity* Clone() const override;

    int GetKind() const { return m_kind; }
    Kit_AnnotationTextList& GetTexts() { return m_texts; }
    const Kit_AnnotationTextList& GetTexts() const { return m_texts; }
    // 0 no frame, 1-4 the frame shapes around the value.
    int& GetFrameType() { return m_frameType; }
    int& GetCode() { return m_code; }
    unsigned char GetFlags() const { return m_flags; }
    int AppendText(const Kit_AnnotationText& text);
    // A non-zero byte sets bit 0; nothing clears it.
    void SetFlag(unsigned char flag);

    // -1001 for a null leader; the record, when given, is taken over.
    int AddLeader(const Kit_SmartPtr<Kit_Leader>& leader, St_polyline* polyline);
    // The leader with a polyline through the points (none for no points).
    int AddPolyline(const Kit_SmartPtr<Kit_Leader>& leader, const Kit_tab<Kit_pnt>& points);
    // Puts the leader in slot i in place of the one there (its drawn
    // polylines stay). -1001 for an index out of range or a null leader.
    int SetLeader(int i, const Kit_SmartPtr<Kit_Leader>& leader);
    int GetNumLeaders() const { return static_cast<int>(m_leaders.size()); }
    Kit_SmartPtr<Kit_Leader> GetLeader(int i) const { return m_leaders[static_cast<std::size_t>(i)]; }
    int GetNumGeometryRecords() const { return static_cast<int>(m_polylines.size()); }
    St_polyline* GetGeometryRecord(int i) const { return m_polylines[static_cast<std::size_t>(i)]; }

    // Takes the set over, or joins its items before those already held.
    int AddGeometricSet(St_kind262* set);
    int GetGeometricSetCount() const;
    St_kind_select* GetGeometricSetItem(int i) const;

    void SetEntityList(int kind, const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities);
    void GetEntityList(Kit_IndexedTab& list) const;

    // The pieces of polyline i between repeated points (a repeated point
    // breaks the line); new records the caller owns. -1001 for a bad index.
    int SplitPolylineRecord(int index, std::vector<St_polyline*>& pieces) const;

private:
    Kit_Dimension(int kind, const Kit_AnnotationTextList& texts);

    int m_kind = 0;
    Kit_AnnotationTextList m_texts;
    int m_frameType = 0;
    int m_code = 0;
    unsigned char m_flags = 0;
    Kit_tab<Kit_SmartPtr<Kit_Leader>> m_leaders;
    std::vector<St_polyline*> m_polylines;
    St_kind262* m_geometricSet = nullptr;
    Kit_IndexedTab m_entityList;
};
