// Leaders whose terminators come from V4 arrows, and the arrow leaders of
// drawings.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "kit/annotations/kit_datum_target.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/drawings/g5r_text_block.h"
#include "kit/fdt/g5r_annotation_records.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/text/g5r_leaders.h"
#include "kit/text/g5r_spec_values.h"
#include "kit/v5/g5r_container.h"

namespace {

// Starting bound of the nearest-arrow search. The comparison is strict, so an arrow this far from
// the tip or farther is not picked and the leader counts as having no arrow.
constexpr double kNoArrow = 1e7;
// Starting bound of the attachment search in ReadArrow. When every attachment lies at this
// distance or beyond, the first one is used.
constexpr double kFar = 1e6;
constexpr std::int32_t kDrawingStream = 9;

double Distance(const Kit_pnt& a, const Kit_pnt& b)
{
    const Kit_pnt d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Name under which the symbol size is looked up. A datum goes by the ansi flag alone and ignores
// the standard number; the other kinds go by the number, and any number but 4 or 5 falls back to
// ISO.
const char* V4StandardName(const g5r_V4Annotation& arrows, int kind)
{
    if (kind == kAnnotationKindDatum)
        return arrows.ansi ? "ANSI" : "ISO";
    switch (arrows.standard) {
    case 4: return "JIS";
    case 5: return "ASME";
    default: return "ISO";
    }
}

// Every leader of the annotation takes the terminator of the V4 arrow
// nearest its tip.
void TypeByArrows(const g5r_LeaderRecord& record, const g5r_V4Annotation& arrows, int kind,
                  Kit_Annotation& annotation)
{
    const Kit_string standard(V4StandardName(arrows, kind));
    // The count from the file is held to the points and codes there are.
    std::int32_t count = arrows.arrowCount;
    // After both clamps each index below count exists in the points and in the codes. A negative
    // count simply makes the search loop run zero times.
    if (count > static_cast<std::int32_t>(arrows.arrowPoints.size()))
        count = static_cast<std::int32_t>(arrows.arrowPoints.size());
    if (count > static_cast<std::int32_t>(arrows.arrowCodes.size()))
        count = static_cast<std::int32_t>(arrows.arrowCodes.size());
    const int leaders = annotation.GetNumLeaders();
    for (int j = 0; j < leaders; ++j) {
        const Kit_SmartPtr<Kit_Leader> leader = annotation.GetLeader(j);
        if (!leader)
            continue;
        double width = 0.0;
        double height = 0.0;
        Kit_pnt tip;
        int type = 0;
        // Only the tip matters here: width and height are looked up again for the new terminator
        // before they are written back.
        leader->GetTerminatorInfo(width, height, tip, type);
        double best = kNoArrow;
        int nearest = 0;
        // Arrows are counted from 1 so that nearest == 0 can mean that none was found. Of two
        // arrows at the same distance the earlier one wins.
        for (std::int32_t a = 1; a <= count; ++a) {
            const double d = Distance(tip, arrows.arrowPoints[static_cast<std::size_t>(a - 1)]);
            if (d < best) {
                best = d;
                nearest = a;
            }
        }
        if (nearest > 0) {
            const int terminator =
                g5r_terminator_type_from_v4_arrow(arrows.arrowCodes[static_cast<std::size_t>(nearest - 1)]);
            leader->SetTerminatorType(terminator);
            g5r_ann_leader_symbol_size(standard, terminator, width, height);
            leader->SetTerminatorSize(width, height);
        } else if (record.symbol_type == -1) {
            // With no arrow in range, a record whose symbol type is -1 gets terminator 13; under
            // any other symbol type the leader keeps the terminator and size it had.
            leader->SetTerminatorType(13);
        }
    }
}

// Common path of the three public V4 readers. The kind selects the attach method and the cast of
// the annotation, and later the standard used for symbol sizes. Only an unreadable leader record
// gives -1001.
int ReadV4Leaders(int kind, const g5r_SpecObject* object, const Kit_transfo* placement,
                  const g5r_V4Annotation& arrows, Kit_SmartPtr<Kit_Annotation>& annotation)
{
    // Stays null when the attach method builds no leader; the annotation's existing leaders are
    // still typed in that case.
    Kit_SmartPtr<Kit_Leader> built;
    g5r_LeaderRecord record(kind);
    if (g5r_ann_read_leader(record, object, placement) != 0)
        return -1001;
    switch (kind) {
    case kAnnotationKindDatum:
        record.AttachDatum(Kit_SmartPtr<Kit_Symbol>::CheckedCast(annotation), built);
        break;
    case kAnnotationKindDatumTarget:
        record.AttachDatumTarget(Kit_SmartPtr<Kit_DatumTarget>::CheckedCast(annotation), built);
        break;
    default:
        record.AttachCoordDimension(Kit_SmartPtr<Kit_Symbol>::CheckedCast(annotation), built);
        break;
    }
    if (const g5r_SpecValue* element =
            g5r_text_spec_first(object, "OrientAssoc", g5r_kValueObjectLink))
        g5r_ann_read_frame_points(element->object, built);
    // A null annotation counts as success with nothing to do, and must be caught here because it
    // is dereferenced below.
    if (!annotation)
        return 0;
    if (built) {
        annotation->AddLeader(built);
        record.ReadNestedLeaders(object, annotation);
    }
    // Has to come last: it walks the annotation's leaders, so the built leader and the nested ones
    // must already be added to get their terminators. Leaders the annotation held beforehand are
    // typed too.
    TypeByArrows(record, arrows, kind, *annotation);
    return 0;
}

// The owner of an arrow: in the drawing's own spec, the object the arrow's
// last reference names; the current spec stays current.
const g5r_SpecObject* ArrowOwner(const g5r_SpecObject* arrow)
{
    const g5r_ContainerStream* stream =
        g5r_container_find_stream(g5r_container_get_current(), kDrawingStream);
    if (!stream)
        return nullptr;
    // The reference is read before the reader is switched, so a failure up to here leaves the
    // current spec untouched.
    std::int32_t ownerId = -1;
    if (g5r_spec_object_get_last_ref_id(arrow, ownerId) != 0)
        return nullptr;
    const std::int32_t current = g5r_spec_get_current_document();
    if (g5r_spec_select_reader(stream->id, 0) != 0)
        return nullptr;
    // Stays null when the lookup yields nothing, which callers take as an arrow without an owner.
    g5r_SpecObject* owner = nullptr;
    g5r_spec_get_object(owner, ownerId);
    // The caller goes on reading the arrow from the spec that was current, so the selection is put
    // back before returning.
    g5r_spec_select_reader(current, 0);
    return owner;
}


// Arrow depth of branches; links may lead back to an arrow.
constexpr int kMaxArrowDepth = 32;
// Budget of branches for one whole tree, shared by all levels. The depth limit alone would not do:
// arrows with two links each could reach 2^32 calls at 32 levels.
constexpr int kMaxArrowLeaders = 4096;

// Builds one leader from the arrow's tip to the nearest attachment, adds it, then calls itself for
// the branches. The result is -1 without coordinate lists, points or attachments. A branch's
// status is ignored, so one bad branch does not stop its siblings.
Kit_StatusValue ReadArrow(const g5r_SpecObject* arrow, Kit_SmartPtr<Kit_Annotation>& annotation,
                          const Kit_tab<Kit_pnt>& attachments, int depth, int& budget)
{
    g5r_SpecAttribute* xs = nullptr;
    g5r_SpecAttribute* ys = nullptr;
    if (!g5r_spec_find_attribute(arrow, "XList", xs) || !g5r_spec_find_attribute(arrow, "YList", ys))
        return Kit_StatusValue(-1);
    // The count comes from XList alone, so pointAt checks both lists at each index.
    const int n = xs->ValueCount();
    auto pointAt = [&](int i, Kit_pnt& p) {
        if (!g5r_spec_attribute_get_value(xs, i, g5r_kValueReal) ||
            !g5r_spec_attribute_get_value(ys, i, g5r_kValueReal))
            return false;
        p = Kit_pnt(g5r_spec_attribute_get_entry(xs, i)->real,
                    g5r_spec_attribute_get_entry(ys, i)->real, 0.0);
        return true;
    };
    Kit_pnt tip(0.0, 0.0, 0.0);
    Kit_pnt end = tip;
    Kit_tab<Kit_pnt> points;
    // An arrow without stored points draws nothing.
    if (n < 1)
        return Kit_StatusValue(-1);
    {
        if (!pointAt(0, tip))
            return Kit_StatusValue(-1);
        end = tip;
        // Point 0 is the tip and is passed to the leader separately; the rest are stored from the
        // far end inwards. With n = 4 the order is 3, 2, 1 and end finishes on point 1. With n = 1
        // nothing is stored and end stays at the tip.
        for (int i = n - 1; i >= 1; --i) {
            if (!pointAt(i, end))
                return Kit_StatusValue(-1);
            points.push_back(end);
        }
    }
    if (attachments.size() == 0)
        return Kit_StatusValue(-1);
    std::size_t chosen = 0;
    double bound = kFar;
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        const double d = Distance(attachments[i], end);
        if (d < bound) {
            bound = d;
            chosen = i;
        }
    }
    // The attachment must be the last point before the delta step, which shifts the last entry and
    // appends the attachment again.
    points.push_back(attachments[chosen]);
    double delta = 0.0;
    // The status is not needed: delta is zeroed on entry and stays 0 when no segment is added.
    g5r_ann_arrow_delta_segment(arrow, points, delta);

    int terminator = 0;
    if (const g5r_SpecValue* v = g5r_text_spec_first(arrow, "SymbolType", g5r_kValueInteger))
        g5r_terminator_type_from_symbol(v->integer, terminator);
    const g5r_SpecValue* tail = g5r_text_spec_first(arrow, "SymbolTypeTail", g5r_kValueInteger);
    Kit_SmartPtr<Kit_Leader> leader = Kit_Leader::Create(1.0, 1.0, tip, terminator, points);
    leader->SetFlag(tail && tail->integer != 0 ? 1 : 0);
    if (delta > 0.0)
        leader->SetLength(delta);
    if (const g5r_SpecValue* element =
            g5r_text_spec_first(arrow, "OrientAssoc", g5r_kValueObjectLink))
        g5r_ann_read_frame_points(element->object, leader);
    // Without an annotation the leader is dropped, but the branches are still walked.
    if (annotation)
        annotation->AddLeader(leader);

    g5r_SpecAttribute* branches = nullptr;
    if (depth < kMaxArrowDepth && g5r_spec_find_attribute(arrow, "LeaderList", branches)) {
        // A branch gets this arrow's end as its only attachment, so it joins the parent there
        // however far away it is.
        Kit_tab<Kit_pnt> parentEnd;
        parentEnd.push_back(end);
        for (int i = 0; i < branches->ValueCount() && budget > 0; ++i) {
            if (!g5r_spec_attribute_get_value(branches, i, g5r_kValueObjectLink))
                continue;
            // Charged before the call, so branches that fail count as well and a cycle of links
            // still runs out.
            --budget;
            ReadArrow(g5r_spec_attribute_get_entry(branches, i)->object, annotation, parentEnd,
                      depth + 1, budget);
        }
    }
    return Kit_StatusValue(0);
}

}  // namespace

int g5r_terminator_type_from_v4_arrow(const int& code)
{
    // Indexed directly by the code, so entry 0 is never read. Code 5 gives 9 and code 6 gives 5;
    // codes outside 1 to 14 give 0.
    constexpr int kTerminators[15] = {0, 1, 2, 3, 4, 9, 5, 6, 10, 11, 12, 13, 14, 15, 20};
    return code >= 1 && code <= 14 ? kTerminators[code] : 0;
}

int g5r_ann_read_datum_leaders(const g5r_SpecObject* leader, const Kit_transfo* placement,
                               const g5r_V4Annotation& arrows,
                               Kit_SmartPtr<Kit_Annotation>& annotation)
{
    return ReadV4Leaders(kAnnotationKindDatum, leader, placement, arrows, annotation);
}

int g5r_ann_read_datum_target_leaders(const g5r_SpecObject* leader, const Kit_transfo* placement,
                                      const g5r_V4Annotation& arrows,
                                      Kit_SmartPtr<Kit_Annotation>& annotation)
{
    return ReadV4Leaders(kAnnotationKindDatumTarget, leader, placement, arrows, annotation);
}

int g5r_ann_read_coord_dim_leaders(const g5r_SpecObject* leader, const Kit_transfo* placement,
                                   const g5r_V4Annotation& arrows,
                                   Kit_SmartPtr<Kit_Annotation>& annotation)
{
    return ReadV4Leaders(kAnnotationKindCoordDimension, leader, placement, arrows, annotation);
}

Kit_StatusValue g5r_ann_read_arrow_leaders(const g5r_SpecObject* arrow,
                                           Kit_SmartPtr<Kit_Annotation>& annotation,
                                           const Kit_tab<Kit_pnt>& attachments)
{
    // Each call starts with a full budget; the top arrow itself is not charged to it.
    int budget = kMaxArrowLeaders;
    return ReadArrow(arrow, annotation, attachments, 0, budget);
}

Kit_StatusValue g5r_ann_arrow_delta_segment(const g5r_SpecObject* arrow, Kit_tab<Kit_pnt>& points,
                                            double& delta)
{
    delta = 0.0;
    if (!arrow)
        return Kit_StatusValue(-1);
    // A missing owner is no error: the length is then 0, the points stay as they are and delta is
    // 0.
    return g5r_ann_arrow_owner_delta_segment(arrow, ArrowOwner(arrow), points, delta);
}

// Puts a horizontal or vertical segment of the owner's length in front of the attachment, which
// must be the last point.
Kit_StatusValue g5r_ann_arrow_owner_delta_segment(const g5r_SpecObject* arrow,
                                                  const g5r_SpecObject* owner,
                                                  Kit_tab<Kit_pnt>& points, double& delta)
{
    delta = 0.0;
    if (!arrow)
        return Kit_StatusValue(-1);
    double length = 0.0;
    if (owner) {
        g5r_SpecAttribute* lengths = nullptr;
        // LeaderDelta takes precedence by being there at all: if it exists but holds no real, the
        // length stays 0 and AnchorLeaderDelta is not tried.
        if (g5r_spec_find_attribute(owner, "LeaderDelta", lengths)) {
            if (const g5r_SpecValue* v = g5r_text_spec_value(owner, "LeaderDelta", -1, g5r_kValueReal))
                length = v->real;
        } else if (const g5r_SpecValue* v =
                       g5r_text_spec_value(owner, "AnchorLeaderDelta", -1, g5r_kValueReal)) {
            const char* late = nullptr;
            // Only owners of this late type store the length packed; the null test must precede
            // the comparison, which reads the name.
            const bool packed = g5r_spec_object_get_late_type_name(owner, late) == 1 && late &&
                                std::string_view(late) == "DftGDT";
            length = packed ? g5r_text_packed_float(v->real) : v->real;
        }
    }
    const g5r_SpecValue* side = g5r_text_spec_value(arrow, "AnchorPoint", -1, g5r_kValueInteger);
    const int anchor = side ? side->integer : 0;
    // With last point A, length 5 and anchor 19, the last point becomes A + (5, 0) and A is
    // appended after it. An anchor not listed leaves a zero offset, so A then stands twice.
    if (length > 0.0 && points.size() > 0) {
        const Kit_pnt attach = points[points.size() - 1];
        Kit_pnt offset(0.0, 0.0, 0.0);
        switch (anchor) {
        case 1: case 2: case 5: offset.x = -length; break;
        case 19: case 20: case 23: offset.x = length; break;
        case 3: case 6: case 11: case 14: case 22: offset.y = -length; break;
        case 4: case 8: case 12: case 16: case 24: offset.y = length; break;
        default: break;
        }
        points[points.size() - 1] = attach + offset;
        points.push_back(attach);
        delta = length;
    } else if (points.size() == 0) {
        // With no points there is nothing to shift, and the caller only learns the length.
        delta = length;
    }
    return Kit_StatusValue(0);
}
