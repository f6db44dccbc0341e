/*
 * Holds a symbol's texts, entity list and owned curve records, and copies, transforms and merges
 * them together. Curve records arrive through AddGeometry, Append or ConvertLeadersToGeometry and
 * stay in one list until SetNumGeometries or the record's destructor releases them. Entries of
 * that list may be null, so code walking it has to allow for that. Leaders belong to the
 * annotation base until they are converted.
 */
#include "kit/annotations/kit_symbol.h"

#include "kit/annotations/kit_annotation_records.h"
#include "kit/base/kit_transfo.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_header.h"
#include "kit/records/st_transform.h"

struct Kit_Symbol::Record {
    std::int32_t kind = kitSymbolPlain;
    Kit_AnnotationTextList texts;
    Kit_IndexedTab entityList;
    Kit_tab<St_curve_entity*> geometry;
    Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;

    Record() = default;
    // The geometry list holds raw owned pointers, so a memberwise copy would make two records free
    // the same curves.
    Record(const Record&) = delete;
    ~Record() { ReleaseFrom(0); }

    void ReleaseFrom(std::uint32_t first)
    {
        for (std::uint32_t i = first; i < geometry.size(); ++i)
            geometry[i] = st_free_curve_entity(geometry[i]);
    }
};

namespace {

// Returns a new record that the caller must own; null stays null, so empty places in a geometry
// list keep their index. Nested curve entities are copied by recursion.
St_curve_entity* copy_of(const St_curve_entity* record)
{
    if (!record) return nullptr;
    St_curve_entity* copy = st_new_curve_entity();
    st_copy_curve_entity(copy, record);
    // A drawn detail's points and curve entities, one level down, are not
    // curve kinds the record copy knows: copied here.
    if (record->kind == 30 && record->item) {
        const auto* point = static_cast<const St_coords*>(record->item);
        copy->kind = 30;
        copy->item = st_new_coords_xyz(point->x, point->y, point->z);
    } else if (record->kind == 120 && record->item) {
        copy->kind = 120;
        copy->item = copy_of(static_cast<const St_curve_entity*>(record->item));
    }
    return copy;
}

}  // namespace

Kit_Symbol::Kit_Symbol() : m_record(std::make_unique<Record>()) {}

Kit_Symbol::Kit_Symbol(const Kit_Symbol& other)
    : Kit_Annotation(other), m_record(std::make_unique<Record>())
{
    m_record->kind = other.m_record->kind;
    m_record->texts = other.m_record->texts;
    m_record->entityList = other.m_record->entityList;
    for (const St_curve_entity* record : other.m_record->geometry)
        m_record->geometry.push_back(copy_of(record));
}

// Defined here, where Record is complete, because the unique_ptr needs the full type to delete it.
Kit_Symbol::~Kit_Symbol() = default;

Kit_SmartPtr<Kit_Symbol> Kit_Symbol::Create() { return Kit_SmartPtr<Kit_Symbol>(new Kit_Symbol); }

Kit_SmartPtr<Kit_Symbol> Kit_Symbol::CreateAt(const Kit_pnt& point, int anchorCode)
{
    Kit_SmartPtr<Kit_Symbol> symbol = Create();
    symbol->SetPositionAndAnchor(point, anchorCode);
    return symbol;
}

Kit_Symbol* Kit_Symbol::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Symbol>(object);
}

bool Kit_Symbol::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Annotation::IsKindOf(classId);
}

Kit_ErrorStatus Kit_Symbol::Transform(const Kit_transfo& transfo)
{
    m_record->entityList.Transform(transfo);
    m_record->texts.ApplyScale(transfo);
    // One placement record serves the whole loop and is freed once after it. If none is returned,
    // the curve records keep their coordinates while the other parts still follow the transform.
    if (St_transformation* placement = kit_ann_transformation_record(transfo)) {
        for (St_curve_entity* record : m_record->geometry) {
            if (!record) continue;
            st_transform_curve_entity(placement, record, kStTransformForward);
            // Points and curve entities of drawn details sit one level down:
            // they follow too.
            if (record->kind == 30)
                st_transform_coords(placement, static_cast<St_coords*>(record->item),
                                    kStTransformForward);
            else if (record->kind == 120)
                st_transform_curve_entity(placement, static_cast<St_curve_entity*>(record->item),
                                          kStTransformForward);
        }
        st_free_transformation(placement);
    }
    TransformFrame(transfo);
    return kitNoError;
}

Kit_Symbol* Kit_Symbol::Clone() const { return new Kit_Symbol(*this); }

// Answers with the error code and leaves the caller's array unwritten, so the points must not be
// read after this call.
int Kit_Symbol::GetAnchorPoints(Kit_pnt*) { return kitErrorNotYetImplemented; }

int Kit_Symbol::SetPosition(const Kit_pnt&, int) { return kitErrorNotYetImplemented; }

int Kit_Symbol::MoveTo(const Kit_pnt& point)
{
    // The shift has to be taken before the new position is stored; afterwards the difference would
    // be zero and the texts would stay behind.
    const Kit_vec v = point - GetPosition();
    SetStoredPosition(point);
    m_record->texts.Translate(v);
    return 0;
}

int Kit_Symbol::SetSymbolHeight(double height)
{
    SetStoredSymbolHeight(height);
    return 0;
}

int Kit_Symbol::SetAngle(double) { return kitErrorNotYetImplemented; }

// Returns a reference into the record, so callers also set the kind through it.
std::int32_t& Kit_Symbol::GetKind() { return m_record->kind; }
Kit_AnnotationTextList& Kit_Symbol::GetTexts() { return m_record->texts; }
const Kit_AnnotationTextList& Kit_Symbol::GetTexts() const { return m_record->texts; }

void Kit_Symbol::SetEntityList(int kind, const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities)
{
    m_record->entityList.kind = kind;
    m_record->entityList.entities = entities;
}

const Kit_IndexedTab& Kit_Symbol::GetEntityList() const { return m_record->entityList; }

int Kit_Symbol::AddGeometry(St_curve_entity* record)
{
    // From here on the record is freed by this symbol. The caller must not free it or add it a
    // second time, as each entry is released on its own.
    m_record->geometry.push_back(record);
    return 0;
}

int Kit_Symbol::SetNumGeometries(int count)
{
    Kit_tab<St_curve_entity*>& geometry = m_record->geometry;
    // Handling zero and negative counts first keeps a negative value from turning into a huge
    // unsigned one in the casts below.
    if (count <= 0) {
        m_record->ReleaseFrom(0);
        geometry.clear(false);
    } else if (static_cast<std::uint32_t>(count) > geometry.size()) {
        geometry.resize(static_cast<std::uint32_t>(count), nullptr);
    } else {
        // Releasing comes before the resize, which would drop the pointers: going from 5 to 2
        // frees entries 2, 3 and 4. An equal count releases nothing.
        m_record->ReleaseFrom(static_cast<std::uint32_t>(count));
        geometry.resize(static_cast<std::uint32_t>(count), nullptr);
    }
    return 0;
}

int Kit_Symbol::GetNumGeometries() const
{
    // This total can exceed the curve record count, and GetGeometry returns null for the indices
    // beyond that count.
    return static_cast<int>(m_record->geometry.size() + m_record->entities.size());
}

St_curve_entity* Kit_Symbol::GetGeometry(int index) const
{
    if (index < 0 || static_cast<std::uint32_t>(index) >= m_record->geometry.size())
        return nullptr;
    return m_record->geometry[static_cast<std::uint32_t>(index)];
}

int Kit_Symbol::Append(const Kit_Symbol& other)
{
    // Everything of the other is read before this symbol changes: the other
    // may be this symbol itself.
    Kit_tab<St_curve_entity*> converted;
    // The other's entity list is not merged as a list; it arrives as new polyline records, which
    // this symbol then owns, placed after the copied curve records.
    other.m_record->entityList.ToPolylineRecords(converted);
    const Kit_AnnotationTextList texts = other.m_record->texts;
    Kit_tab<St_curve_entity*> copies;
    for (const St_curve_entity* record : other.m_record->geometry) copies.push_back(copy_of(record));
    Kit_tab<Kit_SmartPtr<Kit_Leader>> leaders;
    for (int i = 0; i < other.GetNumLeaders(); ++i) leaders.push_back(other.GetLeader(i));

    Kit_AnnotationTextList::Append(m_record->texts, texts);
    m_record->geometry.reserve(m_record->geometry.size() + copies.size() + converted.size());
    for (St_curve_entity* record : copies) m_record->geometry.push_back(record);
    for (St_curve_entity* record : converted) m_record->geometry.push_back(record);
    for (const auto& leader : leaders) AddLeader(leader);
    return 0;
}

int Kit_Symbol::ConvertLeadersToGeometry()
{
    int total = 0;
    // The first pass passes null and only adds up how many records each leader will produce; the
    // second fills them in, so both calls must return the same count.
    for (int i = 0; i < GetNumLeaders(); ++i) total += GetLeader(i)->BuildGeometry(nullptr);
    if (total > 0) {
        Kit_tab<St_curve_entity*>& geometry = m_record->geometry;
        std::uint32_t at = geometry.size();
        // Room is made in one step so the array does not move while leaders write into it. With 3
        // records and leaders giving 2 and 1, the size becomes 6 and writing starts at 3, then 5.
        geometry.resize(at + static_cast<std::uint32_t>(total), nullptr);
        for (int i = 0; i < GetNumLeaders(); ++i)
            at += static_cast<std::uint32_t>(GetLeader(i)->BuildGeometry(&geometry[at]));
    }
    // Runs even when no records were produced, so the symbol has no leaders after this call.
    RemoveLeaders();
    return 0;
}
