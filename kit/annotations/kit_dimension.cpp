/*
 * Keeps the parts of a dimension together and settles who owns each of them. Leaders are held by
 * smart pointer, while the polylines and the geometric set are plain records that the dimension
 * owns from the moment an add method accepts them until the destructor frees them. A copy
 * therefore duplicates those records, and Transform moves them in place along with the texts and
 * leaders. The record getters hand out pointers that stay owned here, whereas SplitPolylineRecord
 * builds new records for its caller.
 */
#include "kit/annotations/kit_dimension.h"

#include "kit/annotations/kit_annotation_records.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/st_memory.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_transform.h"

Kit_Dimension::Kit_Dimension(int kind, const Kit_AnnotationTextList& texts)
    : m_kind(kind), m_texts(texts) {
    GetRecord()->info = Kit_Info::create();
}

Kit_SmartPtr<Kit_Dimension> Kit_Dimension::Create(int kind, const Kit_AnnotationTextList& texts) {
    return Kit_SmartPtr<Kit_Dimension>(new Kit_Dimension(kind, texts));
}

Kit_Dimension::Kit_Dimension(const Kit_Dimension& other)
    : Kit_2dEntity(other),
      m_kind(other.m_kind),
      m_texts(other.m_texts),
      m_frameType(other.m_frameType),
      m_code(other.m_code),
      m_flags(other.m_flags),
      m_leaders(other.m_leaders) {
    // A copy starts with its own empty attributes and entity list.
    GetRecord()->info = Kit_Info::create();
    // Each polyline is duplicated because both destructors free what they hold. A null slot stays
    // a null slot, so an index means the same polyline in the copy as in the source.
    for (const St_polyline* polyline : other.m_polylines) {
        St_polyline* copy = nullptr;
        if (polyline != nullptr) {
            copy = st_make<St_polyline>();
            st_copy_polyline(copy, polyline);
        }
        m_polylines.push_back(copy);
    }
    if (other.m_geometricSet != nullptr) {
        m_geometricSet = st_new_kind262();
        st_copy_kind262(m_geometricSet, other.m_geometricSet);
    }
}

Kit_Dimension::~Kit_Dimension() {
    for (St_polyline* polyline : m_polylines) st_free_polyline(polyline);
    st_free_kind262(m_geometricSet);
}

Kit_Dimension* Kit_Dimension::CheckedCast(Kit_Object* object) {
    return Kit_CheckedCastTo<Kit_Dimension>(object);
}

bool Kit_Dimension::IsKindOf(const int& classId) const {
    return classId == kClassId || Kit_2dEntity::IsKindOf(classId);
}

Kit_Entity* Kit_Dimension::Clone() const { return new Kit_Dimension(*this); }

int Kit_Dimension::AppendText(const Kit_AnnotationText& text) {
    m_texts.AddText(text);
    return 0;
}

void Kit_Dimension::SetFlag(unsigned char flag) {
    if (flag != 0) m_flags |= 1;
}

// The polyline changes owner only when 0 comes back; after a null leader nothing is stored and the
// caller still holds the record. A leader without a polyline adds no slot to m_polylines, so the
// two tables need not run in step: add one leader without a record and then one with, and leader 1
// is drawn by polyline 0.
int Kit_Dimension::AddLeader(const Kit_SmartPtr<Kit_Leader>& leader, St_polyline* polyline) {
    if (leader.IsNull()) return kitErrorUnspecified;
    m_leaders.push_back(leader);
    if (polyline != nullptr) m_polylines.push_back(polyline);
    return 0;
}

int Kit_Dimension::SetLeader(int i, const Kit_SmartPtr<Kit_Leader>& leader)
{
    if (leader.IsNull() || i < 0 || static_cast<std::uint32_t>(i) >= m_leaders.size())
        return kitErrorUnspecified;
    m_leaders[static_cast<std::uint32_t>(i)] = leader;
    return 0;
}

int Kit_Dimension::AddPolyline(const Kit_SmartPtr<Kit_Leader>& leader, const Kit_tab<Kit_pnt>& points) {
    St_polyline* polyline = nullptr;
    // Taking the address of points[0] needs at least one point, so an empty table leaves the
    // pointer null and the leader is added alone.
    if (points.size() > 0)
        polyline = kit_ann_new_polyline(&points[0], static_cast<int32_t>(points.size()));
    const int status = AddLeader(leader, polyline);
    // Not taken over: a null leader leaves the record with us.
    if (status != 0) st_free_polyline(polyline);
    return status;
}

int Kit_Dimension::AddGeometricSet(St_kind262* set) {
    if (set == nullptr) return 0;
    if (m_geometricSet == nullptr) {
        m_geometricSet = set;
        return 0;
    }
    // An empty newcomer is not taken over.
    if (set->count <= 0) return 0;
    // The newcomer's array is grown to hold both sets, its own items first. With 2 new items and 3
    // held ones the total is 5, and held items 0 to 2 land in slots 2 to 4. A negative held count
    // adds nothing to the total.
    const std::size_t total = static_cast<std::size_t>(set->count) +
                              static_cast<std::size_t>(std::max(m_geometricSet->count, 0));
    set->members = static_cast<St_kind_select**>(st_realloc(set->members, total * sizeof(St_kind_select*)));
    for (int32_t i = 0; i < m_geometricSet->count; ++i)
        set->members[set->count + i] = m_geometricSet->members[i];
    // Written only after the loop, which uses the old count as the offset of the first free slot.
    set->count = static_cast<int32_t>(total);
    // The items now belong to the new set, so the old one is emptied before it is freed; otherwise
    // its release could take them along.
    m_geometricSet->count = 0;
    st_free_kind262(m_geometricSet);
    m_geometricSet = set;
    return 0;
}

int Kit_Dimension::GetGeometricSetCount() const {
    return m_geometricSet == nullptr ? 0 : m_geometricSet->count;
}

St_kind_select* Kit_Dimension::GetGeometricSetItem(int i) const {
    if (m_geometricSet == nullptr || i < 0 || i >= m_geometricSet->count) return nullptr;
    return m_geometricSet->members[i];
}

void Kit_Dimension::SetEntityList(int kind, const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities) {
    m_entityList.kind = kind;
    m_entityList.entities = entities;
}

void Kit_Dimension::GetEntityList(Kit_IndexedTab& list) const {
    list.kind = m_entityList.kind;
    list.entities = m_entityList.entities;
}

Kit_ErrorStatus Kit_Dimension::Transform(const Kit_transfo& transfo) {
    m_texts.ApplyScale(transfo);
    for (std::uint32_t i = 0; i < m_leaders.size(); ++i)
        if (!m_leaders[i].IsNull()) m_leaders[i]->Transform(transfo);
    // The St_ records are moved through a transformation record built from the same transfo. It is
    // temporary and is freed once the polylines and the set have both used it.
    St_transformation* record = kit_ann_transformation_record(transfo);
    if (record != nullptr) {
        for (St_polyline* polyline : m_polylines)
            if (polyline != nullptr) st_transform_polyline(record, polyline, 0);
        if (m_geometricSet != nullptr) st_transform_kind262(record, m_geometricSet, 0);
        st_free_transformation(record);
    }
    return kitNoError;
}

// Pieces are appended to what the vector already holds. A source with fewer than two points adds
// none and still returns 0.
int Kit_Dimension::SplitPolylineRecord(int index, std::vector<St_polyline*>& pieces) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_polylines.size()) return kitErrorUnspecified;
    const St_polyline* source = m_polylines[static_cast<std::size_t>(index)];
    if (source == nullptr) return kitErrorUnspecified;
    const int n = source->count;
    std::vector<Kit_pnt> points;
    for (int i = 0; i < n; ++i) points.push_back(kit_ann_polyline_point(source, i));
    // For points A B B C D the first pass stops at the repeat and yields A B. The index then
    // stands on the second B, so the next pass yields B C D. Every pass moves the index forward at
    // least once, which ends the loop.
    int i = 0;
    while (i < n - 1) {
        std::vector<Kit_pnt> piece;
        while (i < n - 1 && points[i] != points[i + 1]) {
            piece.push_back(points[i]);
            ++i;
        }
        piece.push_back(points[i]);
        ++i;
        // Three equal points in a row leave a run of one point, which makes no line.
        if (piece.size() < 2) continue;
        St_polyline* record = kit_ann_new_polyline(piece.data(), static_cast<int32_t>(piece.size()));
        record->header.color_id = source->header.color_id;
        pieces.push_back(record);
    }
    return 0;
}
