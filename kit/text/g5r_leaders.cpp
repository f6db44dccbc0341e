/*
 * Reads leader objects into records, works out where each one lands on its annotation, and adds
 * the finished leader with its branches. A record's points run from the tip, which carries the
 * terminator, to the end near the annotation, and the attach methods append the landing to that
 * end. The order is fixed: read, attach, choose a default symbol, make the leader, add it, then
 * descend into the nested leaders, which land on their parent's points. Depth and a shared budget
 * bound that descent.
 */
#include "kit/text/g5r_leaders.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "kit/annotations/kit_datum_target.h"
#include "kit/annotations/kit_geometrical_tolerance.h"
#include "kit/annotations/kit_roughness.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/annotations/kit_welding.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_val.h"
#include "kit/drawings/g5r_text_block.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/text/g5r_drawing_text.h"
#include "kit/text/g5r_spec_values.h"
#include "kit/text/g5r_text_state.h"
#include "kit/v5/g5r_doc_context.h"

namespace {

// Below this length a vector has no usable direction and a landing segment is not drawn.
constexpr double kTiny = 1e-8;
// Starting bound of the nearest-point search: a candidate this far away or farther is not picked,
// and the search then keeps number 1.
constexpr double kFar = 1e6;

const g5r_SpecValue* FirstOf(const g5r_SpecObject* object, const char* name, int kind)
{
    return g5r_text_spec_first(object, name, kind);
}

const g5r_SpecValue* LastOf(const g5r_SpecObject* object, const char* name, int kind)
{
    return g5r_text_spec_value(object, name, -1, kind);
}

const g5r_SpecObject* FirstObject(const g5r_SpecObject* object, const char* name)
{
    const g5r_SpecValue* value = FirstOf(object, name, g5r_kValueObjectLink);
    return value ? value->object : nullptr;
}

bool LateTypeIs(const g5r_SpecObject* object, std::string_view type)
{
    // The type name getters report success with 1, unlike the status functions here, where 0 is
    // success.
    const char* late = nullptr;
    return g5r_spec_object_get_late_type_name(object, late) == 1 && late && type == late;
}

// The 32-bit float a "DftGDT" keeps in the upper half of a real.

double Distance(const Kit_pnt& a, const Kit_pnt& b)
{
    const Kit_pnt d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

Kit_vec Unit(const Kit_pnt& v)
{
    const double norm = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A vector too short to normalise comes back unchanged instead of being divided by nearly
    // zero. Callers that multiply the result by a radius then stay practically at the centre.
    if (norm <= kTiny)
        return Kit_vec(v);
    return Kit_vec(v * (1.0 / norm));
}

// 1-based: the given anchor when it numbers one, else the nearest point.
int ChooseIndex(int anchor, const Kit_pnt& end, int count, const Kit_pnt* (*pointAt)(const void*, int),
                const void* table)
{
    // The cast turns a negative anchor into a huge number, so one range test rejects negatives, 0
    // and numbers past the count. Anchor 3 of 8 candidates is used as given; anchor 3 of 2 goes to
    // the search.
    const unsigned given = static_cast<unsigned>(anchor);
    if (given >= 1 && given <= static_cast<unsigned>(count))
        return anchor;
    int best = 1;
    double bound = kFar;
    for (int i = 1; i <= count; ++i) {
        const double d = Distance(*pointAt(table, i - 1), end);
        // The strict comparison keeps the lower number when two candidates are equally near.
        if (d < bound) {
            bound = d;
            best = i;
        }
    }
    return best;
}

// The table arrives as an untyped pointer, so this function must be passed together with a
// g5r_AttachTable, and PlainPoint with a plain table of points. The index is 0-based, although
// ChooseIndex answers 1-based.
const Kit_pnt* CandidatePoint(const void* table, int i)
{
    return &(*static_cast<const g5r_AttachTable*>(table))[static_cast<std::size_t>(i)].point;
}

const Kit_pnt* PlainPoint(const void* table, int i)
{
    return &(*static_cast<const Kit_tab<Kit_pnt>*>(table))[static_cast<std::size_t>(i)];
}

// Where the line through the end point and p crosses the box's outline,
// the crossing nearer to the end point.
Kit_pnt ClipAtBox(const Kit_OrientedBox& box, const Kit_pnt& end, const Kit_pnt& p)
{
    // Both results start out as p, so p itself is the answer if the call leaves them as they are.
    Kit_pnt first = p;
    Kit_pnt second = p;
    box.CheckPoints(end, p, first, second, 0);
    return Distance(first, end) < Distance(second, end) ? first : second;
}

// Terminator measures: a is the slanted edge of the arrow shapes and the size of several others, b
// the size of the remaining ones, and the last two are the cosine and sine of half the arrow's
// opening angle.
struct Standards {
    double a;
    double b;
    double cosHalf;
    double sinHalf;
};

}  // namespace

g5r_LeaderServices& g5r_leader_services()
{
    // The roughness query in this table may be null; AttachRoughness then goes on as if it had
    // answered false.
    static g5r_LeaderServices services;
    return services;
}

g5r_LeaderRecord::g5r_LeaderRecord(const int& annotationKind) : kind(annotationKind) {}

// Leaves the kind, the depth and the budget alone. ReadNestedLeader relies on this, since it sets
// depth and budget before the read that calls Reset. A symbol type of -1 means not given, and
// anchor 0 means none, as anchors count from 1.
void g5r_LeaderRecord::Reset()
{
    points = Kit_tab<Kit_pnt>();
    deltas = Kit_tab<g5r_LeaderDelta>();
    symbol_type = -1;
    angle = 90.0;
    leader_std = true;
    symbol_tail = false;
    anchor_point = 0;
    standard = Kit_string();
    reference_type = Kit_string();
    text_parameters = -1;
    scale_mode = false;
    delta_length = 0.0;
}

// ---- terminators -------------------------------------------------------

Kit_StatusValue g5r_terminator_type_from_symbol(int symbol, int& terminator)
{
    switch (symbol) {
    case 0: terminator = 0; break;
    case 1: terminator = 15; break;
    case 2: terminator = 14; break;
    case 10: terminator = 10; break;
    case 14: terminator = 1; break;
    case 15: terminator = 4; break;
    case 16: terminator = 2; break;
    case 17: terminator = 3; break;
    case 18: terminator = 10; break;
    case 19: terminator = 5; break;
    case 20: terminator = 6; break;
    case 21: terminator = 11; break;
    case 22: terminator = 7; break;
    case 23: terminator = 8; break;
    case 24: terminator = 12; break;
    case 25: terminator = 13; break;
    case 30: terminator = 18; break;
    case 31: terminator = 16; break;
    case 32: terminator = 20; break;
    // An unknown symbol becomes terminator 1 and is not reported as an error. Symbols 10 and 18
    // share terminator 10, so this mapping cannot be undone uniquely.
    default: terminator = 1; break;
    }
    return Kit_StatusValue(0);
}

// Differs from the general mapping in three ways: symbol 10 gives 17, symbol 18 gives 5, and an
// unknown code gives 0 instead of 1. An unset symbol type of -1 therefore ends as terminator 0.
int g5r_terminator_type_from_leader_symbol(const int& symbol)
{
    switch (symbol) {
    case 10: return 17;
    case 18: return 5;
    default: break;
    }
    // These are the codes the switch above handles, less 10 and 18. A code added there must be
    // added here too, or leaders will turn it into 0.
    const unsigned known[] = {0, 1, 2, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32};
    for (const unsigned code : known) {
        if (static_cast<unsigned>(symbol) == code) {
            int terminator = 0;
            g5r_terminator_type_from_symbol(symbol, terminator);
            return terminator;
        }
    }
    return 0;
}

int g5r_symbol_from_terminator_type(const int& terminator)
{
    // Indexed by terminator. Slots 9 and 19 belong to no symbol and hold 0. The way back is not
    // exact for leaders: symbol 18 becomes terminator 5, which returns as symbol 19, while 10 goes
    // to 17 and back to 10.
    constexpr int kSymbols[21] = {0,  14, 16, 17, 15, 19, 20, 22, 23, 0, 18,
                                  21, 24, 25, 2,  1,  31, 10, 30, 0,  32};
    return terminator >= 1 && terminator <= 20 ? kSymbols[terminator] : 0;
}

void g5r_ann_leader_symbol_size(const Kit_string& standard, const int& terminator, double& width,
                                double& height)
{
    // Zeroed first, so a terminator that no case below names, such as 9 or 19, has no size.
    width = 0.0;
    height = 0.0;
    // Fallback measures, with half angles of 9 degrees for American standards and 15 degrees for
    // others. Terminator 1 comes out about 3.175 by 1.006 in the first case and 1.932 by 1.035 in
    // the second.
    Standards s = g5r_standard_is_american(standard)
                      ? Standards{3.2146, 3.2146, 0.9876883405951378, 0.15643446504023087}
                      : Standards{2.0, 2.0, 0.9659258262890683, 0.25881904510252074};
    // Sizes kept by the document win over the fallback. They are looked up by symbol number, hence
    // the conversion back from the terminator, and are taken over only when the lookup returns 0.
    if (const g5r_DrwStyleValues* sizes = g5r_doc_get_dim_symbol_sizes()) {
        double a = -1.0;
        double b = -1.0;
        double theta = -1.0;
        if (sizes->GetByType(g5r_symbol_from_terminator_type(terminator), a, b, theta) == 0) {
            s.a = a;
            s.b = b;
            // The factor is pi / 360: it halves the angle and converts it from degrees to radians,
            // so a theta of 30 gives the cosine of 15 degrees.
            s.cosHalf = std::cos(theta * 0.008726646259971648);
            s.sinHalf = std::sin(theta * 0.008726646259971648);
        }
    }
    switch (terminator) {
    case 1: case 2: case 3: case 4: case 18: case 20:
        width = s.a * s.cosHalf;
        height = 2.0 * s.a * s.sinHalf;
        break;
    case 0: case 5: case 6: case 10: case 11: case 16: case 17:
        width = s.b;
        height = s.b;
        break;
    case 7: case 8: case 14: case 15:
        width = s.a;
        height = s.a;
        break;
    case 12: case 13:
        // The factor is half the square root of 3, the height of an equilateral triangle: a side
        // of 2 gives 1.732 by 2.
        width = s.a * 0.8660254037844386;
        height = s.a;
        break;
    default:
        break;
    }
}

// ---- reading and building one leader -----------------------------------

int g5r_ann_read_leader(g5r_LeaderRecord& record, const g5r_SpecObject* leader,
                        const Kit_transfo* placement)
{
    // Starts from the defaults, so a record can be reused. After a failure it may hold part of the
    // points and should not be used.
    record.Reset();
    g5r_SpecAttribute* xs = nullptr;
    g5r_SpecAttribute* ys = nullptr;
    // The two lists are parallel: each x needs a real y at the same index, or the read fails.
    // Empty lists do succeed and give a record without points, which the attach methods refuse.
    if (!g5r_spec_find_attribute(leader, "XList", xs) || !g5r_spec_find_attribute(leader, "YList", ys))
        return -1001;
    for (int i = 0; i < xs->ValueCount(); ++i) {
        if (!g5r_spec_attribute_get_value(xs, i, g5r_kValueReal) ||
            !g5r_spec_attribute_get_value(ys, i, g5r_kValueReal))
            return -1001;
        Kit_pnt p(g5r_spec_attribute_get_entry(xs, i)->real, g5r_spec_attribute_get_entry(ys, i)->real,
                  0.0);
        // The point is scaled, turned into the placement's axes and then shifted. With an origin
        // of (10, 0), a scale of 2 and unturned axes, (3, 4) becomes (16, 8).
        if (placement)
            p = placement->GetOrigin() +
                (placement->GetX() * p.x + placement->GetY() * p.y + placement->GetZ() * p.z) *
                    placement->GetScale();
        record.points.push_back(p);
    }
    record.standard = g5r_drw_get_standard_parent_name();
    if (const g5r_SpecValue* v = FirstOf(leader, "SymbolType", g5r_kValueInteger))
        record.symbol_type = v->integer;
    if (const g5r_SpecValue* v = FirstOf(leader, "SymbolTypeTail", g5r_kValueInteger))
        record.symbol_tail = v->integer != 0;

    // The associated point takes precedence over the associated orientation. The type name found
    // through it serves ApplyDefaultSymbol when the leader names no symbol of its own.
    const g5r_SpecObject* reference = FirstObject(leader, "PointAssoc");
    if (!reference)
        reference = FirstObject(leader, "OrientAssoc");
    g5r_SpecAttribute* positional = nullptr;
    if (reference && g5r_spec_find_attribute(reference, "PositionnalReference", positional)) {
        if (g5r_spec_attribute_get_value(positional, 0, g5r_kValueObjectLink)) {
            const char* late = nullptr;
            if (g5r_spec_object_get_late_type_name(g5r_spec_attribute_get_entry(positional, 0)->object,
                                                   late) == 1 &&
                late)
                record.reference_type = Kit_string(late);
        } else {
            // When the entry does not read as an object link, the link is resolved instead, and
            // the early type name of its target is stored in place of a late one.
            g5r_SpecObject* target = nullptr;
            g5r_spec_get_linked_object(reference, "PositionnalReference", 0, true, target);
            const char* early = nullptr;
            if (target && g5r_spec_object_get_early_type_name(target, early) == 1 && early)
                record.reference_type = Kit_string(early);
        }
    }

    // Landing lengths, the standard flag and the text parameters are stored on the owner, not on
    // the leader. Without an owner the values from Reset stand: no lengths, flag true, parameters
    // -1.
    std::int32_t ownerId = -1;
    g5r_SpecObject* owner = nullptr;
    if (g5r_spec_object_get_last_ref_id(leader, ownerId) == 0)
        g5r_spec_get_object(owner, ownerId);
    if (owner) {
        g5r_SpecAttribute* lengths = nullptr;
        g5r_SpecAttribute* anchors = nullptr;
        g5r_SpecAttribute* anchored = nullptr;
        const bool hasLengths = g5r_spec_find_attribute(owner, "LeaderDelta", lengths) != 0;
        const bool hasAnchors = g5r_spec_find_attribute(owner, "LeaderDeltaPos", anchors) != 0;
        // Three storage forms are tried in turn: lengths paired with explicit anchor numbers,
        // lengths alone, and "AnchorLeaderDelta". Each ends as anchor and length pairs, with the
        // length multiplied by the view scale.
        if (hasLengths && hasAnchors) {
            for (int i = 0; i < anchors->ValueCount(); ++i) {
                if (g5r_spec_attribute_get_value(anchors, i, g5r_kValueInteger) &&
                    g5r_spec_attribute_get_value(lengths, i, g5r_kValueReal))
                    record.deltas.push_back(
                        {g5r_spec_attribute_get_entry(anchors, i)->integer,
                         g5r_drw_get_view_scale() * g5r_spec_attribute_get_entry(lengths, i)->real});
            }
        } else if (hasLengths) {
            // The position stands for the anchor number, counted from 1 as ChooseIndex does: the
            // length at index 2 belongs to anchor 3. An unreadable entry is skipped without
            // renumbering those after it.
            for (int i = 0; i < lengths->ValueCount(); ++i) {
                if (g5r_spec_attribute_get_value(lengths, i, g5r_kValueReal))
                    record.deltas.push_back(
                        {i + 1,
                         g5r_drw_get_view_scale() * g5r_spec_attribute_get_entry(lengths, i)->real});
            }
        } else if (g5r_spec_find_attribute(owner, "AnchorLeaderDelta", anchored)) {
            const bool packed = LateTypeIs(owner, "DftGDT");
            for (int i = 0; i < anchored->ValueCount(); ++i) {
                if (!g5r_spec_attribute_get_value(anchored, i, g5r_kValueReal))
                    continue;
                double v = g5r_spec_attribute_get_entry(anchored, i)->real;
                // A "DftGDT" stores the length packed inside the real, so it must be unpacked
                // before the view scale is applied.
                if (packed)
                    v = g5r_text_packed_float(v);
                record.deltas.push_back({i + 1, g5r_drw_get_view_scale() * v});
            }
        }
        if (const g5r_SpecValue* v = FirstOf(owner, "LeaderStd", g5r_kValueInteger))
            record.leader_std = v->integer != 0;
        if (const g5r_SpecValue* v = FirstOf(owner, "TextGlobalParameter", g5r_kValueInteger))
            record.text_parameters = v->integer;
    }
    if (const g5r_SpecValue* v = LastOf(leader, "AnchorPoint", g5r_kValueInteger))
        record.anchor_point = v->integer;
    return 0;
}

void g5r_ann_make_leader(const g5r_LeaderRecord& record, Kit_SmartPtr<Kit_Leader>& out)
{
    // Cleared first, so a record without points hands back a null leader and not one left from an
    // earlier call.
    out.Clear();
    if (record.points.size() == 0)
        return;
    const int terminator = g5r_terminator_type_from_leader_symbol(record.symbol_type);
    double width = 0.0;
    double height = 0.0;
    g5r_ann_leader_symbol_size(record.standard, terminator, width, height);
    double ratio = 1.0;
    const auto query = g5r_text_services().annotationViewRatio;
    // Set back to 1 on refusal, because the query may have written to it before returning false.
    if (!query || !query(ratio))
        ratio = 1.0;
    // The factor enlarges just the terminator; the points are passed on as they stand in the
    // record.
    const double factor = ratio * g5r_drw_get_view_scale();
    Kit_tab<Kit_pnt> rest;
    // Starts at 1 because the first point is passed separately as the leader's tip. A record with
    // one point gives an empty rest.
    for (std::uint32_t i = 1; i < record.points.size(); ++i)
        rest.push_back(record.points[i]);
    out = Kit_Leader::Create(width * factor, height * factor, record.points[0], 0, rest);
    out->SetTerminatorType(terminator);
    out->SetFlag(record.symbol_tail ? 1 : 0);
    out->SetLength(record.delta_length);
}

// ---- where leaders meet their annotations ------------------------------

namespace {

// Needs at least one point in the record, which callers check first. The number left in k counts
// from 1 and is the key for SelectDelta; it is not written when there are no candidates.
const g5r_AttachPoint* Choose(const g5r_LeaderRecord& record, const g5r_AttachTable& candidates,
                              int& k)
{
    const int n = static_cast<int>(candidates.size());
    if (n == 0)
        return nullptr;
    k = ChooseIndex(record.anchor_point, record.points[record.points.size() - 1], n,
                    CandidatePoint, &candidates);
    return &candidates[static_cast<std::size_t>(k - 1)];
}

void Land(g5r_LeaderRecord& record, const g5r_AttachPoint& chosen, int k)
{
    record.SelectDelta(k);
    // The offset point goes in before the candidate, so the leader's last stretch runs along the
    // candidate's direction. A candidate at (0, 0) with direction (-1, 0) and length 5 appends
    // (-5, 0) and then (0, 0).
    if (record.delta_length > kTiny)
        record.points.push_back(chosen.point + chosen.direction * record.delta_length);
    record.points.push_back(chosen.point);
}

int Finish(g5r_LeaderRecord& record, Kit_SmartPtr<Kit_Leader>& out, bool defaultSymbol = true)
{
    // Must precede the build, since the symbol type decides the terminator and its size. When it
    // is skipped, an unset type stays -1 and ends as terminator 0.
    if (defaultSymbol)
        record.ApplyDefaultSymbol();
    g5r_ann_make_leader(record, out);
    return 0;
}

Kit_pnt EndPoint(const g5r_LeaderRecord& record)
{
    // Valid only for a record with points. It returns a copy, so the caller may append to the
    // table while still using the result.
    return record.points[record.points.size() - 1];
}

int FrameTypeOf(const Kit_Symbol& symbol)
{
    return symbol.GetEntityList().kind;
}

g5r_TextBlock BlockFor(const g5r_LeaderRecord& record, int frameType, const Kit_OrientedBox& box)
{
    return g5r_TextBlock(frameType, box, static_cast<std::uint8_t>(record.leader_std ? 1 : 0),
                         record.standard);
}

// The chosen candidate with its landing segment, then the leader.
int AttachAtCandidate(g5r_LeaderRecord& record, const g5r_AttachTable& candidates,
                      Kit_SmartPtr<Kit_Leader>& out)
{
    int k = 0;
    const g5r_AttachPoint* chosen = Choose(record, candidates, k);
    if (!chosen)
        return -1001;
    Land(record, *chosen, k);
    return Finish(record, out);
}

}  // namespace

void g5r_LeaderRecord::ApplyDefaultSymbol()
{
    // Any symbol that was read is kept, including 0; only -1 is replaced.
    if (symbol_type != -1)
        return;
    const bool american = g5r_standard_is_american(standard);
    switch (kind) {
    case kAnnotationKindText:
        symbol_type = american ? 17 : 14;
        break;
    case kAnnotationKindDatumTarget:
    case kAnnotationKindCoordDimension:
        symbol_type = american ? 15 : 14;
        break;
    case kAnnotationKindDrawingTolerance:
    case kAnnotationKindTolerance:
    case kAnnotationKindRoughnessSymbol:
    case kAnnotationKindRoughness: {
        // For tolerances and roughness the default depends on what the leader points at. With
        // "DrwDimension" and text parameters of 1 the symbol is 0; with parameters of -1 it is 17
        // for American standards and 14 otherwise. An empty type name gives 10 or 20.
        const std::string t = reference_type.Utf8();
        const bool dimension = t == "DrwDimension" || t == "CATTPSDimension" ||
                               t == "CATTPSNonSemanticDimension" || t == "CATTPSBasicDim";
        if (t.empty())
            symbol_type = american ? 10 : 20;
        else if (dimension && text_parameters > 0)
            symbol_type = 0;
        else
            symbol_type = american ? 17 : 14;
        break;
    }
    case kAnnotationKindBalloon:
        symbol_type = american ? 19 : 20;
        break;
    case kAnnotationKindWelding:
        symbol_type = 17;
        break;
    default:
        break;
    }
}

void g5r_LeaderRecord::SelectDelta(const int& anchor)
{
    // Cleared first, so an anchor without an entry gets no landing segment. If an anchor is listed
    // twice, the first entry counts.
    delta_length = 0.0;
    for (const g5r_LeaderDelta& delta : deltas) {
        if (delta.anchor == anchor) {
            delta_length = delta.length;
            return;
        }
    }
}

int g5r_LeaderRecord::AttachText(const Kit_SmartPtr<Kit_Symbol>& symbol,
                                 Kit_SmartPtr<Kit_Leader>& out)
{
    if (points.size() == 0 || !symbol)
        return -1001;
    const int frameType = FrameTypeOf(*symbol);
    const g5r_TextBlock block = BlockFor(*this, frameType, symbol->GetTexts().GetOuterBox());
    g5r_AttachTable candidates;
    g5r_EntityTable geometry;
    block.Build(2, candidates, geometry, Kit_SmartPtr<Kit_Annotation>(symbol));
    int k = 0;
    const g5r_AttachPoint* chosen = Choose(*this, candidates, k);
    if (!chosen)
        return -1001;
    Land(*this, *chosen, k);
    // For frame type 0 outside the American standards, a leader landing on candidate 1 or 2 runs
    // on to the other of that pair: k = 1 appends candidates[1], k = 2 appends candidates[0].
    // Landing anywhere else adds nothing.
    if (!g5r_standard_is_american(standard) && frameType == 0 && candidates.size() >= 2 &&
        (k == 1 || k == 2))
        points.push_back(candidates[k == 1 ? 1 : 0].point);
    return Finish(*this, out);
}

int g5r_LeaderRecord::AttachDatumTarget(const Kit_SmartPtr<Kit_DatumTarget>& target,
                                        Kit_SmartPtr<Kit_Leader>& out)
{
    if (points.size() == 0 || !target)
        return -1001;
    const Kit_OrientedBox box = target->GetTexts().GetOuterBox();
    // The leader stops on a circle around the middle of the box's lower edge, with the box height
    // as radius. With that middle at (0, 0), a height of 5 and the leader's end at (10, 0), it
    // lands at (5, 0).
    const Kit_pnt middle = box.GetOrigin() + box.GetXAxis() * (box.GetWidth() * 0.5);
    const Kit_vec u = Unit(EndPoint(*this) - middle);
    points.push_back(middle + u * box.GetHeight());
    return Finish(*this, out);
}

int g5r_LeaderRecord::AttachDatum(const Kit_SmartPtr<Kit_Symbol>& symbol,
                                  Kit_SmartPtr<Kit_Leader>& out)
{
    if (points.size() == 0 || !symbol)
        return -1001;
    const Kit_OrientedBox box = symbol->GetTexts().GetOuterBox();
    const g5r_TextBlock block = BlockFor(*this, FrameTypeOf(*symbol), box);
    g5r_AttachTable candidates;
    g5r_EntityTable geometry;
    block.BuildFramedText(2, candidates, geometry);
    int k = 0;
    const g5r_AttachPoint* chosen = Choose(*this, candidates, k);
    if (!chosen)
        return -1001;
    // The chosen candidate is only aimed at; the leader ends where the line towards it meets the
    // box. No landing length is used, and the last argument below keeps the default symbol from
    // being applied.
    points.push_back(ClipAtBox(box, EndPoint(*this), chosen->point));
    return Finish(*this, out, false);
}

int g5r_LeaderRecord::AttachTolerance(const Kit_SmartPtr<Kit_GeometricalTolerance>& tolerance,
                                      Kit_SmartPtr<Kit_Leader>& out)
{
    if (points.size() == 0 || !tolerance)
        return -1001;
    g5r_AttachTable candidates;
    g5r_EntityTable geometry;
    // The box is left at its default because the attach points are derived from the tolerance
    // itself, which is passed along.
    BlockFor(*this, 1, Kit_OrientedBox()).BuildEntityText(2, *tolerance, candidates, geometry);
    return AttachAtCandidate(*this, candidates, out);
}

int g5r_LeaderRecord::AttachBalloon(const Kit_SmartPtr<Kit_Symbol>& symbol,
                                    Kit_SmartPtr<Kit_Leader>& out)
{
    if (points.size() == 0 || !symbol)
        return -1001;
    const Kit_OrientedBox box = symbol->GetTexts().GetOuterBox();
    const g5r_TextBlock block = BlockFor(*this, FrameTypeOf(*symbol), box);
    g5r_AttachTable candidates;
    g5r_EntityTable geometry;
    block.BuildLeaderText(2, candidates, geometry);
    if (candidates.size() == 0)
        return -1001;
    // The first candidate is used as the centre, and the distance to the second as the radius.
    // With the centre at (0, 0), the second at (4, 0) and the leader's end at (0, 10), the landing
    // is (0, 4). With a single candidate the line is cut at the text box instead.
    const Kit_pnt middle = candidates[0].point;
    if (candidates.size() >= 2) {
        const double radius = Distance(candidates[1].point, middle);
        points.push_back(middle + Unit(EndPoint(*this) - middle) * radius);
    } else {
        points.push_back(ClipAtBox(box, EndPoint(*this), middle));
    }
    return Finish(*this, out);
}

int g5r_LeaderRecord::AttachCoordDimension(const Kit_SmartPtr<Kit_Symbol>& symbol,
                                           Kit_SmartPtr<Kit_Leader>& out)
{
    if (points.size() == 0 || !symbol)
        return -1001;
    const Kit_OrientedBox box = symbol->GetTexts().GetOuterBox();
    // Aims at anchor 4 of the text box but stops at the outline, so the line does not run through
    // the text.
    points.push_back(ClipAtBox(box, EndPoint(*this), box.GetAnchorPoint(4)));
    return Finish(*this, out);
}

int g5r_LeaderRecord::AttachWelding(const Kit_SmartPtr<Kit_Welding>& welding,
                                    Kit_SmartPtr<Kit_Leader>& out)
{
    if (points.size() == 0 || !welding)
        return -1001;
    Kit_Val value;
    // The landing point is not computed here but taken from the annotation's info, so it has to be
    // stored there before the leaders are read.
    if (const Kit_SmartPtr<Kit_Info> info = welding->info())
        info->GetValue("_V5AnnotPnt", value);
    Kit_StatusValue status;
    points.push_back(value.GetPnt(status));
    return Finish(*this, out);
}

int g5r_LeaderRecord::AttachRoughness(const Kit_SmartPtr<Kit_Roughness>& roughness,
                                      Kit_SmartPtr<Kit_Leader>& out)
{
    if (points.size() == 0 || !roughness)
        return -1001;
    Kit_OrientedBox frame;
    roughness->GetSymbolBox(frame, 1);
    // Stays false when no query is registered. The answer affects both the attach points and the
    // edge test further down.
    bool anchored = false;
    if (const auto query = g5r_leader_services().roughnessLeaderAnchor)
        query(standard, anchored);
    g5r_AttachTable candidates;
    g5r_EntityTable geometry;
    BlockFor(*this, 0, frame)
        .BuildDimensionText(2, *roughness, static_cast<std::uint8_t>(anchored ? 1 : 0), candidates,
                            geometry);
    if (AttachAtCandidate(*this, candidates, out) != 0)
        return -1001;
    // Applies to the first leader only, as the count is still 0 until the caller adds this one.
    // The leader is given the lower edge of the symbol's box: an origin of (2, 1) and a width of 6
    // along x give (2, 1) to (8, 1).
    if (out && roughness->GetNumLeaders() == 0 &&
        (!g5r_standard_is_american(standard) || anchored)) {
        Kit_tab<Kit_pnt> edge;
        edge.push_back(frame.GetOrigin());
        edge.push_back(frame.GetOrigin() + frame.GetXAxis() * frame.GetWidth());
        out->SetPoints(edge);
    }
    return 0;
}

void g5r_LeaderRecord::AttachToParent(Kit_SmartPtr<Kit_Leader>& out,
                                      const Kit_tab<Kit_pnt>& candidates)
{
    // A branch of a parent without points is left unattached.
    if (points.size() == 0 || candidates.size() == 0)
        return;
    // The candidates are the parent's points, so a branch whose anchor is no valid number joins
    // the parent at the point nearest to its own end.
    const int k = ChooseIndex(anchor_point, EndPoint(*this), static_cast<int>(candidates.size()),
                              PlainPoint, &candidates);
    points.push_back(candidates[static_cast<std::size_t>(k - 1)]);
    Finish(*this, out);
}

namespace {

// The extension line towards the element the leader points at.
void OrientationLine(const g5r_SpecObject* leader, Kit_SmartPtr<Kit_Leader>& built)
{
    if (const g5r_SpecObject* element = FirstObject(leader, "OrientAssoc"))
        g5r_ann_read_frame_points(element, built);
}

}  // namespace

int g5r_LeaderRecord::ReadNestedLeader(const g5r_SpecObject* branch,
                                       Kit_SmartPtr<Kit_Annotation>& annotation,
                                       const Kit_tab<Kit_pnt>& candidates)
{
    // Links between leaders could form a long chain or a loop. The depth limits how far one chain
    // goes, the budget how many branches are read in total.
    if (m_depth >= kMaxDepth || Budget() <= 0)
        return -1003;
    // Spent before the branch is read, so an unreadable branch counts as well.
    --Budget();
    g5r_LeaderRecord nested(kind);
    nested.m_depth = m_depth + 1;
    // Points at the same counter instead of copying it, so siblings and their descendants all draw
    // on one budget.
    nested.m_budget = &Budget();
    if (g5r_ann_read_leader(nested, branch, nullptr) != 0)
        return -1003;
    Kit_SmartPtr<Kit_Leader> built;
    nested.AttachToParent(built, candidates);
    OrientationLine(branch, built);
    // The descent continues only below a branch that produced a leader, as its points are what the
    // next level lands on.
    if (built) {
        annotation->AddLeader(built);
        nested.ReadNestedLeaders(branch, annotation);
    }
    return 0;
}

void g5r_LeaderRecord::ReadNestedLeaders(const g5r_SpecObject* leader,
                                         Kit_SmartPtr<Kit_Annotation>& annotation)
{
    g5r_SpecAttribute* list = nullptr;
    if (!g5r_spec_find_attribute(leader, "LeaderList", list) || list->ValueCount() <= 0)
        return;
    Kit_tab<Kit_pnt> parentPoints;
    // Leaves out the last point, which is where the parent ends at its annotation: four points
    // give three candidates. Writing the test as i + 1 keeps the unsigned arithmetic from wrapping
    // when there are no points.
    for (std::uint32_t i = 0; i + 1 < points.size(); ++i)
        parentPoints.push_back(points[i]);
    for (int i = 0; i < list->ValueCount(); ++i) {
        if (!g5r_spec_attribute_get_value(list, i, g5r_kValueObjectLink))
            continue;
        const g5r_SpecObject* branch = g5r_spec_attribute_get_entry(list, i)->object;
        if (branch)
            ReadNestedLeader(branch, annotation, parentPoints);
    }
}

int g5r_ann_read_leaders(const g5r_SpecObject* leader, const int& kind,
                         const Kit_transfo* placement, Kit_SmartPtr<Kit_Annotation>& annotation)
{
    Kit_SmartPtr<Kit_Leader> built;
    g5r_LeaderRecord record(kind);
    if (g5r_ann_read_leader(record, leader, placement) != 0)
        return -1001;
    // An annotation of another class than its kind gets no attachment.
    switch (kind) {
    case kAnnotationKindText:
        record.AttachText(Kit_SmartPtr<Kit_Symbol>::CheckedCast(annotation), built);
        break;
    case kAnnotationKindDatumTarget:
        record.AttachDatumTarget(Kit_SmartPtr<Kit_DatumTarget>::CheckedCast(annotation), built);
        break;
    // Datum leaders are refused here with a code of their own, before anything is added to the
    // annotation.
    case kAnnotationKindDatum:
        return -1000;
    case kAnnotationKindDrawingTolerance:
    case kAnnotationKindTolerance:
        record.AttachTolerance(Kit_SmartPtr<Kit_GeometricalTolerance>::CheckedCast(annotation),
                               built);
        break;
    case kAnnotationKindBalloon:
        record.AttachBalloon(Kit_SmartPtr<Kit_Symbol>::CheckedCast(annotation), built);
        break;
    case kAnnotationKindCoordDimension:
        record.AttachCoordDimension(Kit_SmartPtr<Kit_Symbol>::CheckedCast(annotation), built);
        break;
    case kAnnotationKindWelding:
        record.AttachWelding(Kit_SmartPtr<Kit_Welding>::CheckedCast(annotation), built);
        break;
    case kAnnotationKindRoughnessSymbol:
    case kAnnotationKindRoughness:
        record.AttachRoughness(Kit_SmartPtr<Kit_Roughness>::CheckedCast(annotation), built);
        break;
    default:
        break;
    }
    OrientationLine(leader, built);
    // The results of the attach calls are not looked at; whether a leader exists decides if one is
    // added. The function thus returns 0 even when nothing was attached.
    if (built && annotation) {
        annotation->AddLeader(built);
        // Has to follow the attachment, because the branches need the record's points with the
        // landing already appended.
        record.ReadNestedLeaders(leader, annotation);
    }
    return 0;
}
