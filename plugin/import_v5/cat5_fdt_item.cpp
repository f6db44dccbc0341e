#include "plugin/import_v5/cat5_fdt_item.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>

#include "kit/annotations/kit_annotation.h"
#include "kit/annotations/kit_annotation_records.h"
#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_datum_target.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_geometrical_tolerance.h"
#include "kit/annotations/kit_leader.h"
#include "kit/annotations/kit_roughness.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/base/kit_info.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_transform.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "platform/host/host_db.h"
#include "platform/host/host_notes.h"
#include "platform/host/host_state.h"
#include "platform/host/host_views.h"
#include "plugin/import_v5/cat5_attributes.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/import_v5/cat5_record_curves.h"
#include "plugin/import_v5/cat5_shell_import.h"
#include "plugin/shell/mc_tools.h"

namespace {

double Scale() { return cat5_import_state().unit_scale; }

// The FDT's annotation as the kind asked for; empty when it is another.
template <class T>
Kit_SmartPtr<T> AnnotationAs(const Kit_SmartPtr<Kit_Fdt>& fdt)
{
    if (!fdt) return {};
    return Kit_SmartPtr<T>::CheckedCast(fdt->GetAnnotation());
}

struct Attributes {
    unsigned char colour = 0;
    int level = 0;
    bool hidden = false;
};

Attributes CategoryAttributes(int kind)
{
    Attributes a;
    cat5_GetEntAttributes(kind, nullptr, &a.colour, &a.level, &a.hidden);
    return a;
}

// The persistent host id orders the entities the same way on every run.
void SortUnique(std::vector<db_list_ent_type*>& entities)
{
    std::stable_sort(entities.begin(), entities.end(),
                     [](const db_list_ent_type* a, const db_list_ent_type* b) {
                         return mc_GetEntityId(a) < mc_GetEntityId(b);
                     });
    entities.erase(std::unique(entities.begin(), entities.end()), entities.end());
}

// Geometry made for a reference is MBD geometry: its colour, level and
// visibility are those of the category, whatever the element's own were.
void ApplyAttributes(db_list_ent_type* handle, const Attributes& a)
{
    ent e;
    zero_ent(e);
    if (get_ent_from_eptr(handle, &e) != 0) return;
    e.color = a.colour;
    e.level = a.level;
    mc_UpdateEntityVisibility(&e, a.hidden ? 1 : 0);
    rewrite_ent(&e, 0);
}

bool IsTypeIn(int type, std::initializer_list<int> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

std::vector<Kit_pnt> PolylinePoints(const St_polyline* polyline)
{
    std::vector<Kit_pnt> points;
    if (polyline == nullptr || polyline->count <= 0 || polyline->points == nullptr) return points;
    for (int32_t i = 0; i < polyline->count; ++i) {
        points.push_back(kit_ann_polyline_point(polyline, i));
    }
    return points;
}

std::vector<Kit_pnt> LeaderPoints(const Kit_Leader& leader)
{
    Kit_tab<Kit_pnt> table;
    leader.GetPoints(table);
    return std::vector<Kit_pnt>(table.begin(), table.end());
}

// The angle a trim of an arc gives as a parameter; false when it gives none.
bool TrimParameter(const St_trim_value (&trim)[2], double& angle)
{
    for (const St_trim_value& t : trim) {
        if (t.kind == kStTrimParameter) {
            angle = t.value.parameter;
            return true;
        }
    }
    return false;
}

}  // namespace

CFdt::CFdt(const Kit_SmartPtr<Kit_Fdt>& fdt) : m_fdt(fdt) { Init(); }

CFdt::~CFdt() = default;

void CFdt::Init()
{
    m_next = m_previous = nullptr;
    m_type = 0;
    m_sortRank = -1;
    m_converted = m_conversionOk = m_targetFound = m_leadersDone = false;

    St_transformation* record = nullptr;
    if (m_fdt) {
        st_transformation_from_transfo(m_fdt->GetPlacement(), &record);
    }
    if (record == nullptr) record = st_new_identity_transformation();
    record = st_transformation_compose(cat5_import_state().transformation.get(), record);
    m_placement.reset(record);
    if (record == nullptr) return;
    if (record->origin != nullptr) {
        record->origin->x *= Scale();
        record->origin->y *= Scale();
        record->origin->z *= Scale();
    }
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const St_cartesian_point* axes[3] = {record->x_axis, record->y_axis, record->z_axis};
    for (int a = 0; a < 3; ++a) {
        if (axes[a] == nullptr) continue;
        m[a * 3] = axes[a]->x;
        m[a * 3 + 1] = axes[a]->y;
        m[a * 3 + 2] = axes[a]->z;
    }
    bool found = false;
    find_view_m(m, &m_view, 1, &found);
    if (record->origin != nullptr) {
        const double origin[3] = {record->origin->x, record->origin->y, record->origin->z};
        world_to_view(origin, m_view, m_viewOrigin);
    }
}

int CFdt::GetId() const
{
    const Kit_SmartPtr<Kit_Info> info = m_fdt ? m_fdt->info() : Kit_SmartPtr<Kit_Info>();
    return info ? info->GetId() : -1;
}

Kit_SmartPtr<Kit_Annotation> CFdt::GetAnnotation() const
{
    return AnnotationAs<Kit_Annotation>(m_fdt);
}

Kit_SmartPtr<Kit_Dimension> CFdt::GetDimension() const
{
    return AnnotationAs<Kit_Dimension>(m_fdt);
}

Kit_SmartPtr<Kit_GeometricalTolerance> CFdt::GetGeometricalTolerance() const
{
    return AnnotationAs<Kit_GeometricalTolerance>(m_fdt);
}

Kit_SmartPtr<Kit_Symbol> CFdt::GetSymbol() const { return AnnotationAs<Kit_Symbol>(m_fdt); }

Kit_SmartPtr<Kit_DatumTarget> CFdt::GetDatumTarget() const
{
    return AnnotationAs<Kit_DatumTarget>(m_fdt);
}

Kit_SmartPtr<Kit_Roughness> CFdt::GetRoughness() const
{
    return AnnotationAs<Kit_Roughness>(m_fdt);
}

int CFdt::GetType()
{
    if (m_type != 0) return m_type;
    const Kit_SmartPtr<Kit_2dEntity> annotation =
        m_fdt ? m_fdt->GetAnnotation() : Kit_SmartPtr<Kit_2dEntity>();
    if (!annotation) {
        m_type = kFdtUnsupported;
    } else if (Kit_Symbol* symbol = Kit_Symbol::CheckedCast(annotation.get())) {
        const int kind = symbol->GetKind();
        m_type = kind == kitSymbolPlain || kind == kitSymbolFlagNote ? kFdtNote
                 : kind == kitSymbolDatumFeature                     ? kFdtDatumLabel
                                                                     : kFdtUnsupported;
    } else {
        m_type = annotation->GetType();
        // No class answers 0; keep the cache meaningful.
        if (m_type == 0) m_type = kFdtUnsupported;
    }
    return m_type;
}

int CFdt::GetSortRank()
{
    if (m_sortRank >= 0) return m_sortRank;
    switch (GetType()) {
        case kFdtDimension:
            m_sortRank = 10;
            break;
        case kFdtTolerance:
            m_sortRank = 20;
            break;
        case kFdtDatumLabel:
            m_sortRank = 30;
            break;
        case kFdtDatumTarget:
            m_sortRank = 40;
            break;
        case kFdtRoughness:
            m_sortRank = 50;
            break;
        case kFdtNote:
            m_sortRank = 60;
            break;
        default:
            m_sortRank = 100;
            break;
    }
    return m_sortRank;
}

bool CFdt::IsSupported()
{
    return IsTypeIn(GetType(), {kFdtNote, kFdtDatumTarget, kFdtTolerance, kFdtDimension,
                                kFdtRoughness, kFdtDatumLabel});
}

bool CFdt::IsGroupable()
{
    const int type = GetType();
    return type != kFdtDatumTarget && type != kFdtRoughness;
}

CFdt* CFdt::GetChainHead()
{
    CFdt* head = this;
    while (head->m_previous != nullptr) head = head->m_previous;
    return head;
}

void CFdt::AppendChain(CFdt* other)
{
    if (other == nullptr) return;
    CFdt* otherHead = other->GetChainHead();
    if (otherHead == GetChainHead()) return;
    CFdt* tail = this;
    while (tail->m_next != nullptr) tail = tail->m_next;
    tail->m_next = otherHead;
    otherHead->m_previous = tail;
}

void CFdt::Unlink()
{
    if (m_previous != nullptr) m_previous->m_next = m_next;
    if (m_next != nullptr) m_next->m_previous = m_previous;
    m_previous = m_next = nullptr;
}

void CFdt::SwapWithPrevious()
{
    CFdt* previous = m_previous;
    if (previous == nullptr) return;
    CFdt* before = previous->m_previous;
    CFdt* after = m_next;
    if (before != nullptr) before->m_next = this;
    m_previous = before;
    m_next = previous;
    previous->m_previous = this;
    previous->m_next = after;
    if (after != nullptr) after->m_previous = previous;
}

void CFdt::PruneChain()
{
    std::vector<CFdt*> members;
    bool dimension = false;
    for (CFdt* m = this; m != nullptr; m = m->m_next) {
        members.push_back(m);
        dimension = dimension || m->GetType() == kFdtDimension;
    }
    const bool alone = GetType() == kFdtDatumTarget || GetType() == kFdtRoughness;
    for (CFdt* m : members) {
        const int type = m->GetType();
        if (!m->IsSupported() || alone ||
            (dimension && (type == kFdtDatumLabel || type == kFdtNote))) {
            m->Unlink();
        }
    }
}

CFdt* CFdt::SortChain()
{
    std::vector<CFdt*> members;
    for (CFdt* m = GetChainHead(); m != nullptr; m = m->m_next) members.push_back(m);
    if (members.size() < 2) return members.empty() ? this : members.front();
    // What moving each member in front of larger ranks gives, without its
    // quadratic cost on a long group: equal ranks keep their order.
    std::stable_sort(members.begin(), members.end(),
                     [](CFdt* a, CFdt* b) { return a->GetSortRank() < b->GetSortRank(); });
    for (std::size_t i = 0; i < members.size(); ++i) {
        members[i]->m_previous = i > 0 ? members[i - 1] : nullptr;
        members[i]->m_next = i + 1 < members.size() ? members[i + 1] : nullptr;
    }
    return members.front();
}

std::string CFdt::GetChainName()
{
    CFdt* head = GetChainHead();
    for (CFdt* m = head; m != nullptr; m = m->m_next) {
        if (m->GetType() == kFdtTolerance) return m->GetName();
    }
    return head->GetName();
}

const std::string& CFdt::GetName()
{
    if (!m_nameRead) {
        m_nameRead = true;
        const Kit_SmartPtr<Kit_Info> info = m_fdt ? m_fdt->info() : Kit_SmartPtr<Kit_Info>();
        if (info) m_name = info->GetName().Utf8();
    }
    return m_name;
}

bool CFdt::GetRoughnessTexts(std::string& first, std::string& second)
{
    first.clear();
    second.clear();
    const Kit_SmartPtr<Kit_Roughness> roughness = GetRoughness();
    if (!roughness) return false;
    const auto join = [](std::initializer_list<Kit_AnnotationText> texts) {
        std::string joined;
        for (const Kit_AnnotationText& text : texts) {
            if (text.GetString().len() == 0) continue;
            if (!joined.empty()) joined += "\r\n";
            joined += text.GetString().Utf8();
        }
        return joined;
    };
    first = join({roughness->GetText1(), roughness->GetText2(), roughness->GetText3()});
    second = join({roughness->GetText4(), roughness->GetText5(), roughness->GetText6()});
    return true;
}

const Kit_SmartPtr<Kit_Symbol>& CFdt::RoughnessSymbol()
{
    if (!m_roughnessSymbol) {
        const Kit_SmartPtr<Kit_Roughness> roughness = GetRoughness();
        if (roughness) m_roughnessSymbol = Kit_Symbol::CreateFromRoughness(roughness, nullptr);
    }
    return m_roughnessSymbol;
}

std::vector<std::string> CFdt::GetTextStrings(const Kit_AnnotationTextList& texts)
{
    std::vector<std::string> strings;
    for (int i = 0; i < texts.GetNumTexts(); ++i) {
        strings.push_back(texts.GetText(i).GetString().Utf8());
    }
    return strings;
}

const std::vector<std::string>& CFdt::GetSymbolTexts()
{
    if (m_symbolTextsRead) return m_symbolTexts;
    m_symbolTextsRead = true;
    const int type = GetType();
    if (type == kFdtRoughness) {
        if (const Kit_SmartPtr<Kit_Symbol>& symbol = RoughnessSymbol()) {
            m_symbolTexts = GetTextStrings(symbol->GetTexts());
        }
    } else if (type == kFdtDatumLabel || type == kFdtNote) {
        if (const Kit_SmartPtr<Kit_Symbol> symbol = GetSymbol()) {
            m_symbolTexts = GetTextStrings(symbol->GetTexts());
        }
    }
    return m_symbolTexts;
}

const std::vector<std::string>& CFdt::GetDatumTargetTexts()
{
    if (m_targetTextsRead) return m_targetTexts;
    m_targetTextsRead = true;
    if (const Kit_SmartPtr<Kit_DatumTarget> target = GetDatumTarget()) {
        m_targetTexts = GetTextStrings(target->GetTexts());
    }
    return m_targetTexts;
}

void CFdt::ToModel(const Kit_pnt& p, double out[3]) const
{
    double x = p.x * Scale(), y = p.y * Scale(), z = p.z * Scale();
    if (m_placement) st_transform_point(m_placement.get(), &x, &y, &z, kStTransformForward);
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

void CFdt::ToView(const Kit_pnt& p, double out[3]) const
{
    for (int c = 0; c < 3; ++c) out[c] = p[c] * Scale() + m_viewOrigin[c];
}

void CFdt::GetPositions(double text[3], double attach[3], std::int16_t* view, bool leaders)
{
    Kit_pnt position, attachment;
    const int type = GetType();
    Kit_SmartPtr<Kit_Annotation> taken;
    if (IsTypeIn(type, {kFdtDatumTarget, 905, kFdtTolerance, kFdtDatumLabel})) {
        taken = GetAnnotation();
    }
    if (leaders) CreateDimensionLeaderLines();

    Kit_pnt end;
    const bool leaderEnd = GetDimensionLeaderEnd(end);
    if (leaderEnd) {
        position = attachment = end;
    } else if (taken && taken->GetNumLeaders() > 0) {
        const Kit_SmartPtr<Kit_Leader> first = taken->GetLeader(0);
        const std::vector<Kit_pnt> line =
            first ? PolylinePoints(first->GetPolylineRecord()) : std::vector<Kit_pnt>();
        if (!line.empty()) {
            attachment = line.front();
            position = line.back();
        } else {
            cat5_LogError("Error while processing leader information for FDT %d", GetId());
        }
        // Asked for, and drawn once: the item and the datum target's point
        // both ask for the positions of one FDT.
        if (leaders && !m_annotationLeadersDone) {
            m_annotationLeadersDone = true;
            for (int i = 0; i < taken->GetNumLeaders(); ++i) {
                const Kit_SmartPtr<Kit_Leader> leader = taken->GetLeader(i);
                if (!leader) continue;
                CreateLeaderLine(PolylinePoints(leader->GetPolylineRecord()));
                CreateLeaderLine(LeaderPoints(*leader));
            }
        }
    } else if (IsTypeIn(type, {kFdtDatumLabel, kFdtNote, kFdtRoughness, kFdtDimension})) {
        const Kit_AnnotationTextList* texts = nullptr;
        Kit_SmartPtr<Kit_Symbol> symbol;
        Kit_SmartPtr<Kit_Dimension> dimension;
        if (type == kFdtRoughness) {
            symbol = RoughnessSymbol();
        } else if (type == kFdtDimension) {
            dimension = GetDimension();
        } else {
            symbol = GetSymbol();
        }
        if (symbol) texts = &symbol->GetTexts();
        if (dimension) texts = &dimension->GetTexts();
        if (texts != nullptr) {
            Kit_pnt corners[Kit_OrientedBox::kAnchorCount];
            texts->GetOuterBoxCorners(corners);
            position = attachment = corners[0];
        }
    } else if (taken) {
        position = taken->GetPosition();
        Kit_pnt anchors[Kit_OrientedBox::kAnchorCount];
        taken->GetAnchorPoints(anchors);
        attachment = anchors[0];
    }

    ToModel(position, text);
    ToModel(attachment, attach);
    if (type != kFdtDatumTarget) {
        ConvertToMCEntId();
        if (m_targetFound && !leaderEnd) std::copy(m_targetPoint, m_targetPoint + 3, attach);
    }
    if (view != nullptr) *view = m_view;
}

void CFdt::CreateDimensionLeaderLines()
{
    if (m_leadersDone || !IsDimension()) return;
    m_leadersDone = true;
    const Kit_SmartPtr<Kit_Dimension> dimension = GetDimension();
    if (!dimension) return;
    for (int i = 0; i < dimension->GetNumLeaders(); ++i) {
        CreateSolidLeaderLines(dimension->GetLeader(i));
    }
    for (int i = 0; i < dimension->GetNumGeometryRecords(); ++i) {
        CreateGeometryLeaderLine(dimension->GetGeometryRecord(i));
    }
}

db_list_ent_type* CFdt::StoreLeader(ent& e)
{
    const Attributes a = CategoryAttributes(CAT5_ENT_FDT_NOTE);
    db_list_ent_type* out = nullptr;
    bool ok = false;
    store_ent(&e, &out, a.hidden ? STATUS_BLANKED : STATUS_VISIBLE, a.colour, a.level,
              &host_state().main_attrib, &ok);
    if (!ok || out == nullptr) return nullptr;
    m_leaderEntities.push_back(out);
    cat5_RecordEntities({out});
    return out;
}

void CFdt::CreateSolidLeaderLines(const Kit_SmartPtr<Kit_Leader>& leader)
{
    if (!leader) return;
    double width = 0, height = 0;
    Kit_pnt anchor;
    int terminator = 0;
    leader->GetTerminatorInfo(width, height, anchor, terminator);

    leader_desc d{};
    d.kind = leader->GetKind();
    d.arrow = true;
    d.arrow_w = width * Scale();
    d.arrow_h = height * Scale();
    bool draw = false;
    if (d.kind == kitLeaderPolyline) {
        const std::vector<Kit_pnt> points = PolylinePoints(leader->GetPolylineRecord());
        if (points.size() >= 2) {
            const std::size_t n = std::min<std::size_t>(points.size(), 4);
            d.n_pts = static_cast<int>(n);
            for (std::size_t i = 0; i < n; ++i) ToView(points[i], d.pts[i]);
            m_leaderEnds.push_back({points[n - 2], points[n - 1]});
            draw = true;
        }
    } else if (d.kind == kitLeaderArc) {
        const St_trimmed_curve* arc = leader->GetArcRecord();
        const St_conic* circle =
            arc != nullptr && arc->basis_curve != nullptr && arc->basis_curve->kind == 111
                ? static_cast<const St_conic*>(arc->basis_curve->item)
                : nullptr;
        double start = 0, stop = 0;
        if (circle == nullptr || !TrimParameter(arc->trim1, start) ||
            !TrimParameter(arc->trim2, stop)) {
            cat5_LogError("CFdt::CreateSolidLeaderLines - Unsupported entity for angular leader");
        } else if (circle->position == nullptr || circle->position->kind != 13 ||
                   circle->position->item == nullptr) {
            cat5_LogError("CFdt::CreateSolidLeaderLines - Wrong position type");
        } else {
            const auto* placement =
                static_cast<const St_axis2_placement_3d*>(circle->position->item);
            Kit_pnt centre;
            if (placement->location != nullptr) {
                centre.set(placement->location->x, placement->location->y, placement->location->z);
            }
            ToView(centre, d.centre);
            d.radius = circle->first * Scale();
            d.sa = start;
            d.sweep = stop - start;
            draw = true;
        }
    }
    if (draw) {
        ent e;
        make_wl_single(&e, m_view, &d);
        StoreLeader(e);
    }
    CreateLeaderLine(LeaderPoints(*leader));
}

void CFdt::CreateGeometryLeaderLine(const St_polyline* polyline)
{
    CreateLeaderLine(PolylinePoints(polyline));
}

db_list_ent_type* CFdt::CreateLeaderLine(const std::vector<Kit_pnt>& points)
{
    if (points.size() < 2) return nullptr;
    leader_desc d{};
    d.kind = 0;
    d.arrow = false;
    const std::size_t n = std::min<std::size_t>(points.size(), 4);
    d.n_pts = static_cast<int>(n);
    for (std::size_t i = 0; i < n; ++i) ToView(points[i], d.pts[i]);
    m_leaderEnds.push_back({points[n - 2], points[n - 1]});
    ent e;
    make_wl_single(&e, m_view, &d);
    return StoreLeader(e);
}

bool CFdt::GetDimensionLeaderEnd(Kit_pnt& end)
{
    if (!IsDimension() || !m_leadersDone || m_leaderEnds.empty()) return false;
    const Kit_SmartPtr<Kit_Dimension> dimension = GetDimension();
    if (!dimension) return false;
    Kit_pnt anchors[Kit_OrientedBox::kAnchorCount];
    dimension->GetTexts().GetOuterBoxCorners(anchors);
    // Only ends within reach of the text count.
    double best = 100000;
    bool found = false;
    for (const CFdtLeaderEnd& segment : m_leaderEnds) {
        for (const Kit_pnt& anchor : anchors) {
            const double d = (segment.to - anchor).Norm();
            if (d < best) {
                best = d;
                end = segment.to;
                found = true;
            }
        }
    }
    return found;
}

bool CFdt::ConvertToMCEntId()
{
    if (m_converted) return m_conversionOk;
    // Set first: the datum target's positions come back here.
    m_converted = true;
    const Attributes a = CategoryAttributes(CAT5_ENT_FDT_REFERENCE);
    bool ok = true;
    if (GetType() == kFdtDatumTarget) {
        double text[3], attach[3];
        std::int16_t view = 0;
        GetPositions(text, attach, &view, true);
        db_list_ent_type* point =
            mc_CreatePoint(attach, static_cast<char>(a.colour), a.level, a.hidden);
        if (point != nullptr) {
            m_entities.assign(1, point);
            cat5_RecordEntities({point});
        } else {
            ok = false;
        }
        m_conversionOk = ok;
        return ok;
    }

    CCatiaIdMap& map = *cat5_import_state().id_map;
    const int count = m_fdt ? m_fdt->GetNumGeometryIds() : 0;
    for (int i = 0; i < count; ++i) {
        const int id = m_fdt->GetGeometryId(i);
        db_list_ent_type* entity = nullptr;
        if (map.Find(id, &entity) && entity != nullptr) {
            m_entities.push_back(entity);
            continue;
        }
        entity = nullptr;
        std::vector<std::uint32_t> cells;
        if (id > 0) {
            int status = 0;
            try {
                g5r_corresp_get_cell_ids(status, static_cast<std::uint32_t>(id), cells);
            } catch (const std::exception&) {
                // A part without correspondences: the id is all there is.
                status = -1;
            }
            if (status != 0) cells.clear();
        }
        for (std::uint32_t cell : cells) {
            if (cell > static_cast<std::uint32_t>(INT32_MAX)) continue;
            if (map.Find(static_cast<int>(cell), &entity) && entity != nullptr) break;
            entity = nullptr;
        }
        if (entity == nullptr) {
            try {
                entity = cat5_TranslateEntity(id, false);
            } catch (const std::exception&) {
                // A kit fault on one element leaves that reference unfound.
                entity = nullptr;
            }
            if (entity != nullptr) {
                ApplyAttributes(entity, a);
                cat5_RecordEntity(id, entity);
            }
        }
        if (entity == nullptr) {
            std::string list = "[";
            for (std::uint32_t cell : cells) list += std::to_string(cell) + ", ";
            list += "]";
            cat5_LogError("CFdt::ConvertToMCEntId - catia_id %d not found %s", id, list.c_str());
            ok = false;
            continue;
        }
        m_entities.push_back(entity);
    }
    SortUnique(m_entities);

    const std::vector<db_list_ent_type*> found = m_entities;
    for (db_list_ent_type* entity : found) {
        Cat5FaceReference* reference = cat5_FindFaceReference(entity);
        if (reference == nullptr) continue;
        m_targetFound = true;
        cat5_FaceReferenceCentre(*reference, m_targetPoint);
        const bool made = reference->circle == nullptr;
        db_list_ent_type* circle =
            cat5_FaceReferenceCircle(*reference, a.colour, a.level, a.hidden);
        if (circle == nullptr) continue;
        if (made) cat5_RecordEntities({circle});
        m_entities.push_back(circle);
    }
    SortUnique(m_entities);
    m_conversionOk = ok;
    return ok;
}

std::vector<CFdt*> cat5_GroupFdts(const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities, CFdtPool& pool)
{
    std::vector<CFdt*> objects;
    for (const Kit_SmartPtr<Kit_Entity>& entity : entities) {
        Kit_Fdt* fdt = entity ? Kit_Fdt::CheckedCast(entity.get()) : nullptr;
        if (fdt == nullptr) continue;
        pool.push_back(std::make_unique<CFdt>(Kit_SmartPtr<Kit_Fdt>(fdt)));
        objects.push_back(pool.back().get());
    }
    // Each new object is a chain of its own: appending it to the tail is
    // linking it there (a long group stays linear in its length).
    for (std::size_t i = 1; i < objects.size(); ++i) {
        objects[i - 1]->m_next = objects[i];
        objects[i]->m_previous = objects[i - 1];
    }

    std::vector<CFdt*> heads;
    for (CFdt* o : objects) {
        if (o->GetPrevious() == nullptr) heads.push_back(o);
    }
    for (CFdt* head : heads) head->PruneChain();

    heads.clear();
    for (CFdt* o : objects) {
        if (o->GetPrevious() == nullptr) heads.push_back(o);
    }
    for (CFdt* head : heads) head->SortChain();

    std::vector<CFdt*> items;
    for (CFdt* o : objects) {
        if (o->IsChainHead()) items.push_back(o);
    }
    return items;
}
