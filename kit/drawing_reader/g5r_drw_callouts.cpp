/*
 * Builds the detail and section callouts of a view as symbols made of texts, curves and arrow
 * leaders, and adds them to the view. A detail callout merges its text symbols and then takes the
 * curves of its sketches. A section callout reads one profile, derives corner marks and two arrow
 * anchors from its lines, and lets the visibility bits decide which of these are kept. Collected
 * curves belong to the collecting function until it gives them to the symbol or releases them. The
 * view scale is read from shared drawing state when arrows are scaled, so it must be set before
 * the callouts are read.
 */
#include "kit/drawing_reader/g5r_drw_callouts.h"

#include <cmath>
#include <string>
#include <string_view>

#include "kit/annotations/kit_annotation_records.h"
#include "kit/annotations/kit_annotation_text.h"
#include "kit/annotations/kit_leader.h"
#include "kit/base/kit_rgb.h"
#include "kit/cgm/g5r_cgm_graphics.h"
#include "kit/drawing_reader/g5r_drw_arrows.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/drawings/g5r_drw_spec_values.h"
#include "kit/features/g5r_spec_wireframe.h"
#include "kit/records/st_composite.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_curve_resample.h"
#include "kit/records/st_draughting_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_text_literal.h"
#include "kit/spec/g5r_graphic_props.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/text/g5r_drawing_text.h"
#include "kit/text/g5r_text_readers.h"
#include "kit/text/g5r_text_state.h"

using namespace g5r_drw;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDefaultArrowAngle = 0.2617993877991494;  // 15 degrees
constexpr std::int32_t kCalloutTextKind = 11;

// The colour of the callout's display properties, when it has them.
bool ColourOf(const g5r_SpecObject* callout, int& colour)
{
    if (callout == nullptr || callout->graphicProps == nullptr) return false;
    const g5r_GraphicProps& p = *callout->graphicProps;
    // The stored red, green and blue are used with a fixed alpha of 255. On a false return colour
    // is left untouched, so callers must keep the flag and test it.
    colour = g5r_color_id_from_rgb(Kit_RGB(p.red, p.green, p.blue, 255));
    return true;
}

// The curve entity a symbol geometry holds (kind 120), else null.
St_curve_entity* CurveOf(St_curve_entity* geometry)
{
    // Symbol geometry is nested: the outer entity has kind 120 and its item is a second curve
    // entity, which holds the line or trimmed curve. Points fail this test, and callers use that
    // to pass over them.
    if (geometry == nullptr || geometry->kind != 120) return nullptr;
    return static_cast<St_curve_entity*>(geometry->item);
}

// The line a curve is or is trimmed from, else null.
const St_line* LineOf(const St_curve_entity* curve)
{
    if (curve == nullptr || curve->item == nullptr) return nullptr;
    if (curve->kind == 100) return static_cast<const St_line*>(curve->item);
    if (curve->kind != 130) return nullptr;
    const auto* trimmed = static_cast<const St_trimmed_curve*>(curve->item);
    // Looks through one level of trimming only and returns the basis line itself; the trim
    // parameters are not applied to it.
    const St_curve_entity* basis = trimmed->basis_curve;
    if (basis == nullptr || basis->kind != 100 || basis->item == nullptr) return nullptr;
    return static_cast<const St_line*>(basis->item);
}

// The outputs are written only when both end points exist, so callers must check the result before
// using them.
bool Ends(const St_line* line, Kit_pnt& start, Kit_pnt& end)
{
    if (line == nullptr || line->start == nullptr || line->end == nullptr) return false;
    start = Kit_pnt(line->start->x, line->start->y, line->start->z);
    end = Kit_pnt(line->end->x, line->end->y, line->end->z);
    return true;
}

// Line type, thickness (and colour) onto a curve geometry and the records
// it holds.
void Style(St_curve_entity* geometry, int lineType, int thickness, const int* colour)
{
    St_curve_entity* curve = CurveOf(geometry);
    // Both levels of the nested geometry get the same values. A null colour keeps the colours
    // already in the headers.
    for (St_header* header : {geometry != nullptr ? &geometry->header : nullptr,
                              curve != nullptr ? &curve->header : nullptr}) {
        if (header == nullptr) continue;
        header->line_type = lineType;
        header->thickness = thickness;
        if (colour != nullptr) header->color_id = *colour;
    }
    // Comes after the loop, since it passes on the inner header as just changed.
    if (curve != nullptr) st_curve_entity_propagate_header(curve);
}

// One wireframe feature as symbol geometry: curves, and points when asked.
St_curve_entity* Wireframe(const g5r_SpecObject* feature, std::int32_t axis, bool points)
{
    std::int32_t kind = 0;
    // The builder reports through kind what it made. The branches below treat curve entities and
    // points differently, and any other record is released under that same kind.
    void* record = g5r_build_wireframe_from_spec(feature->objectId, axis, kind, 0);
    if (record == nullptr) return nullptr;
    if (kind == 120) {
        auto* curve = static_cast<St_curve_entity*>(record);
        g5r_spec_get_status_display(feature, curve->header);
        // The feature's display must be in the curve's header before it is passed down. The
        // wrapper has a header of its own and is filled separately.
        st_curve_entity_propagate_header(curve);
        St_curve_entity* wrapped = g5r_record_wrap_curve(curve);
        if (wrapped != nullptr) g5r_spec_get_status_display(feature, wrapped->header);
        return wrapped;
    }
    if (kind == 30 && points) {
        St_curve_entity* wrapped = kit_ann_curve_select(30, record);
        if (wrapped != nullptr) g5r_spec_get_status_display(feature, wrapped->header);
        return wrapped;
    }
    // Reached by points that were not asked for and by kinds other than 30 and 120; the record is
    // still owned here and must be released.
    st_free_entity(kind, record);
    return nullptr;
}

// The texts of a "DrwSimpleText" appended to the list.
void SimpleTexts(const g5r_SpecObject* text, Kit_AnnotationTextList& list)
{
    St_kind866* composite = nullptr;
    g5r_ann_read_subtext_list(text, &composite);
    if (composite == nullptr) return;
    for (int i = 0; composite->items != nullptr && i < composite->count; ++i) {
        const St_select* item = composite->items[i];
        if (item == nullptr) continue;
        Kit_AnnotationText annotationText;
        annotationText.InitFromTextLiteral(item);
        // The layer is stored in the text's info, so a text that came without one is given a new
        // one first.
        if (!annotationText.GetInfo()) annotationText.GetInfo() = Kit_Info::create();
        annotationText.GetInfo()->SetLayer(composite->header.layer);
        list.AddText(annotationText);
    }
    st_free_entity(866, composite);
}

// Drawing mode of a section callout: 2 text, arrow and corner of the start
// only; 1 corner marks without the profile; 0 everything.
int DrawingMode(std::int32_t visibility)
{
    // Both low bits are tested first because 3 would also pass the next test. So 3 gives 2, 2
    // gives 1, and 0 and 1 give 0; higher bits, such as the 16 that scales arrows, have no effect
    // here.
    if ((visibility & 3) == 3) return 2;
    if ((visibility & 2) == 2) return 1;
    return 0;
}

// The two anchors of the arrows: the start of the profile's first line and
// the end of its last, the lines chained end to start within 0.001 (a line
// that meets its predecessor backwards is turned). The chain is a composite
// of copies of the lines, one segment per profile curve (empty for a curve
// that is not a line), released afterwards.
void ArrowAnchors(const std::vector<St_curve_entity*>& profile, Kit_pnt& start, Kit_pnt& end)
{
    start = Kit_pnt();
    end = Kit_pnt();
    std::vector<St_composite_curve_segment*> segments;
    for (St_curve_entity* geometry : profile) {
        // Points in the profile get no segment, so they can be neither the first nor the last
        // piece of the chain.
        if (CurveOf(geometry) == nullptr) continue;
        St_composite_curve_segment* segment = st_new_composite_curve_segment();
        if (segment == nullptr) break;
        segments.push_back(segment);
        Kit_pnt a;
        Kit_pnt b;
        // The segment is already in the list, so a curve that is not a line stays as an empty
        // segment and keeps its place in the order.
        if (!Ends(LineOf(CurveOf(geometry)), a, b)) continue;
        const double from[3] = {a.x, a.y, a.z};
        const double to[3] = {b.x, b.y, b.z};
        St_line* line = st_new_line_from_points(from, to);
        St_curve_entity* copy = line != nullptr ? st_new_curve_entity() : nullptr;
        if (copy == nullptr) {
            st_free_entity(100, line);
            continue;
        }
        copy->kind = 100;
        copy->item = line;
        segment->parent = copy;
    }
    auto* composite = st_make<St_composite_curve>();
    if (composite != nullptr && !segments.empty())
        composite->segments = reinterpret_cast<void**>(st_new_ptr_array<St_composite_curve_segment>(
            static_cast<std::int32_t>(segments.size())));
    // Also taken when the profile has no curves. The segments are not attached to the composite
    // yet, so they are released one by one, and both anchors keep their default value.
    if (composite == nullptr || composite->segments == nullptr) {
        for (St_composite_curve_segment* segment : segments)
            st_free_composite_curve_segment(segment);
        st_free_composite_curve(composite);
        return;
    }
    // Tells the composite that its list holds segment records; set before the chaining and the
    // release, which both work on that list.
    composite->list_form = kStSegmentRecords;
    for (St_composite_curve_segment* segment : segments)
        composite->segments[composite->count++] = segment;
    // Chaining may turn lines round, so the end points are read only after it. For lines from (0,
    // 0) to (10, 0) and from (10, 20) to (10, 0), the second is turned and the end anchor becomes
    // (10, 20).
    st_curve_resample(composite, 0.001);
    St_coords point;
    if (const St_curve_entity* first = st_composite_segment_curve(composite, 0)) {
        st_curve_start_point(first, &point);
        start = Kit_pnt(point.x, point.y, 0.0);
    }
    if (const St_curve_entity* last = st_composite_segment_curve(composite, composite->count - 1)) {
        st_curve_end_point(last, &point);
        end = Kit_pnt(point.x, point.y, 0.0);
    }
    // Releases the segments with their copied lines. The profile's own geometry was never linked
    // in and stays valid for the caller.
    st_free_composite_curve(composite);
}

void AddArrow(const g5r_SpecObject* callout, const g5r_SpecObject* arrow, const Kit_pnt& anchor,
              std::int32_t visibility, Kit_Symbol& symbol)
{
    g5r_DrwArrowShape shape;
    g5r_drw_read_arrow_shape(arrow, shape);
    // Bit 16 of the visibility scales head and leader by the view scale; the angle is not
    // affected.
    if ((visibility & 16) != 0) {
        const double scale = g5r_drw_get_view_scale();
        shape.headLength *= scale;
        shape.headWidth *= scale;
        shape.leaderLength *= scale;
    }
    // The offset from tail to tip. The angle is in radians, as the arrow shape reader delivers it.
    const double dx = shape.leaderLength * std::cos(shape.leaderAngle);
    const double dy = shape.leaderLength * std::sin(shape.leaderAngle);
    Kit_pnt tip = anchor;
    Kit_pnt tail(anchor.x - dx, anchor.y - dy, 0.0);
    if (std::fabs(dx) < 1e-6 && std::fabs(dy) < 1e-6)
        tail = Kit_pnt(anchor.x + dx, anchor.y + dy, 0.0);
    // The tip sits on the anchor unless "ArrowsAttachement" is 0 or absent; then the arrow moves
    // along itself until its tail is there. With anchor (100, 50), length 20 and angle 0 it runs
    // from (80, 50) to (100, 50), or after the move from (100, 50) to (120, 50).
    if (IntOrCharOr(callout, "ArrowsAttachement", 0) == 0) {
        tip = Kit_pnt(tip.x + dx, tip.y + dy, 0.0);
        tail = Kit_pnt(tail.x + dx, tail.y + dy, 0.0);
    }
    auto* record = static_cast<St_kind816*>(st_new_entity(816));
    if (record == nullptr) return;
    st_build_annotation_text(record, shape.headWidth, shape.headLength, tip.x, tip.y, 0.0, 0.0, 1,
                             shape.terminator, &tail.x, &tail.y, 0.0);
    // The leader is a copy, so the record is released at once, whether or not the copy succeeded.
    Kit_SmartPtr<Kit_Leader> leader = Kit_Leader::CreateCopy(record);
    st_free_entity(816, record);
    if (!leader) return;
    leader->GetInfo() = Kit_Info::create();
    symbol.AddLeader(leader);
    g5r_spec_read_status_attr(callout, leader->GetInfo());
}

}  // namespace

St_curve_entity* g5r_record_wrap_curve(St_curve_entity* curve)
{
    // Passing null through lets a caller wrap a builder's result directly and test only once.
    if (curve == nullptr) return nullptr;
    return kit_ann_curve_select(120, curve);
}

St_curve_entity* g5r_drw_build_circle_from_databloc(const g5r_SpecObject* circle)
{
    const g5r_SpecAttribute* data = Find(circle, "DataBloc");
    // Seven values are required although only three are read: the centre at indexes 0 and 1 and
    // the radius at index 3.
    if (data == nullptr || data->ValueCount() <= 6) return nullptr;
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
    if (!RealAt(data, 0, x) || !RealAt(data, 1, y) || !RealAt(data, 3, radius)) return nullptr;
    // Values that are infinite or not a number are refused before a curve is made from them.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius)) return nullptr;
    St_curve_entity* curve = kit_ann_circle_xy_select(x, y, radius);
    if (curve == nullptr) return nullptr;
    g5r_spec_get_status_display(circle, curve->header);
    st_curve_entity_propagate_header(curve);
    return curve;
}

int g5r_drw_read_sketch_curves(const g5r_SpecObject* sketch, std::vector<St_curve_entity*>& curves)
{
    const g5r_SpecAttribute* features = Find(sketch, "_FtrList");
    if (features == nullptr) return -1;
    for (int i = 0; i < features->ValueCount(); ++i) {
        const g5r_SpecObject* feature = LinkAt(features, i);
        if (feature == nullptr) continue;
        // Circles are built from their "DataBloc", not through the wireframe builder. One that
        // cannot be built is left out, with no second attempt the other way.
        if (LateType(feature) == "Circle") {
            if (St_curve_entity* wrapped =
                    g5r_record_wrap_curve(g5r_drw_build_circle_from_databloc(feature)))
                curves.push_back(wrapped);
            continue;
        }
        // Points are not asked for here, so a detail callout gets curves only.
        if (St_curve_entity* wrapped = Wireframe(feature, -1, false)) curves.push_back(wrapped);
    }
    return 0;
}

int g5r_drw_read_callout_sketch(const g5r_SpecObject* featureDef,
                                std::vector<St_curve_entity*>& curves)
{
    const g5r_SpecAttribute* sketches = Find(featureDef, "Sketch");
    if (sketches == nullptr) return -1;
    // The result for each sketch is ignored, so one without a feature list adds nothing and does
    // not stop the rest.
    for (int i = 0; i < sketches->ValueCount(); ++i)
        g5r_drw_read_sketch_curves(LinkAt(sketches, i), curves);
    return 0;
}

int g5r_drw_read_callout_featuredef(const g5r_SpecObject* callout,
                                    std::vector<St_curve_entity*>& curves)
{
    const g5r_SpecAttribute* definitions = Find(callout, "FeatureDef");
    if (definitions == nullptr) return -1;
    // Goes through every definition and every sketch under it, unlike the section profile, which
    // follows a single link at each step.
    for (int i = 0; i < definitions->ValueCount(); ++i)
        g5r_drw_read_callout_sketch(LinkAt(definitions, i), curves);
    return 0;
}

int g5r_drw_read_callout_profile(const g5r_SpecObject* callout,
                                 std::vector<St_curve_entity*>& profile)
{
    if (callout == nullptr) return 0;
    const g5r_SpecObject* sketch = LinkOf(LinkOf(callout, "FeatureDef"), "Sketch");
    // A missing sketch or feature list gives an empty profile and still returns 1; 0 is returned
    // only for a null callout.
    const g5r_SpecAttribute* features = Find(sketch, "_FtrList");
    for (int i = 0; features != nullptr && i < features->ValueCount(); ++i) {
        const g5r_SpecObject* feature = LinkAt(features, i);
        if (feature == nullptr) continue;
        if (St_curve_entity* geometry = Wireframe(feature, 0, true)) profile.push_back(geometry);
    }
    return 1;
}

void g5r_drw_read_arrow_shape(const g5r_SpecObject* arrow, g5r_DrwArrowShape& shape)
{
    // Starts from the default shape, so an attribute that is missing or not finite leaves its
    // default in place.
    shape = g5r_DrwArrowShape();
    double value = 0.0;
    if (RealOf(arrow, "ArrowLength", value) && std::isfinite(value)) shape.headLength = value;
    // Stored in degrees (15 by default).
    double angle = kDefaultArrowAngle;
    if (RealOf(arrow, "ArrowAngle", value) && std::isfinite(value)) angle = value * kPi / 180.0;
    // Needs the final length and angle, so it follows both reads. A length of 10 at 30 degrees
    // gives a width of 5; at the default 15 degrees it is about 2.59.
    shape.headWidth = std::sin(angle) * shape.headLength;
    std::int32_t style = 0;
    // Styles other than 14 to 17 keep the default terminator.
    if (IntOrCharOf(arrow, "ArrowStyle", style)) {
        if (style == 14) shape.terminator = 1;
        if (style == 15 || style == 16) shape.terminator = 2;
        if (style == 17) shape.terminator = 3;
    }
    // The leader length is stored in thousandths, so 20000 becomes 20; the head length above is
    // used as stored.
    if (ParameterOf(arrow, "Length", value) && std::isfinite(value))
        shape.leaderLength = value / g5r_kMarkupLengthUnit;
    if (ParameterOf(arrow, "Angle", value) && std::isfinite(value))
        shape.leaderAngle = g5r_drw_markup_angle(value);
}

Kit_StatusValue g5r_drw_build_detail_callout(const g5r_SpecObject* callout,
                                             Kit_SmartPtr<Kit_Symbol>& out)
{
    out.Clear();
    const g5r_SpecAttribute* texts = Find(callout, "Text1");
    if (texts == nullptr || texts->ValueCount() == 0) return -1;
    const int thickness = IntOrCharOr(callout, "ProfileThickness", 0);
    const int lineType = IntOrCharOr(callout, "ProfileLinetype", 0);
    for (int i = 0; i < texts->ValueCount(); ++i) {
        const g5r_SpecObject* text = LinkAt(texts, i);
        if (text == nullptr) continue;
        Kit_SmartPtr<Kit_2dEntity> built;
        // A text that fails to build, or that does not come out as a symbol, is skipped without
        // giving up the callout.
        if (g5r_drw_build_text(text, &built, nullptr).code() != 0 || !built) continue;
        Kit_Symbol* symbol = Kit_Symbol::CheckedCast(built.get());
        if (symbol == nullptr) continue;
        symbol->GetKind() = kCalloutTextKind;
        // The first usable text symbol becomes the callout itself and later ones are merged into
        // it, so the order of "Text1" sets the order of the content.
        if (!out)
            out = Kit_SmartPtr<Kit_Symbol>(symbol);
        else
            out->Append(*symbol);
    }
    // Tested before the curves are gathered, so this return has none to release. A callout without
    // a usable text is not built, even if it has sketches.
    if (!out) return -1;
    std::vector<St_curve_entity*> curves;
    // The result is ignored on purpose of keeping the texts: without "FeatureDef" the list is
    // empty and the callout consists of text alone.
    g5r_drw_read_callout_featuredef(callout, curves);
    int colour = 0;
    const bool coloured = ColourOf(callout, colour);
    for (St_curve_entity* curve : curves) {
        Style(curve, g5r_map_status_code(lineType), thickness, coloured ? &colour : nullptr);
        out->AddGeometry(curve);
    }
    return 0;
}

Kit_StatusValue g5r_drw_build_section_callout(const g5r_SpecObject* callout,
                                              Kit_SmartPtr<Kit_Symbol>& out)
{
    // The symbol is made first and the function returns 0 from here on, so missing texts, profile
    // or arrows only leave it emptier.
    out = Kit_Symbol::Create();
    g5r_spec_read_status_attr(callout, InfoOf(*out));
    // When the attribute is absent the value 1 gives mode 0, so everything is drawn and the arrows
    // are not scaled.
    const std::int32_t visibility = IntOrCharOr(callout, "VisibilityMode", 1);
    const int mode = DrawingMode(visibility);
    const int cornerThickness = IntOrCharOr(callout, "CornerThickness", 0);
    double cornerLength = 0.0;
    if (!RealOf(callout, "CornerLength_double", cornerLength) || !std::isfinite(cornerLength))
        cornerLength = 0.0;
    const int profileThickness = IntOrCharOr(callout, "ProfileThickness", 0);
    const int profileLineType = g5r_map_status_code(IntOrCharOr(callout, "ProfileLinetype", 0));
    int colour = 0;
    const bool coloured = ColourOf(callout, colour);

    // Texts.
    bool simple = false;
    Kit_AnnotationTextList simpleTexts;
    for (const char* name : {"Text1", "Text2"}) {
        // Mode 2 shows the start side only, so the loop ends before the second text.
        if (mode == 2 && std::string(name) == "Text2") break;
        const g5r_SpecObject* text = LinkOf(callout, name);
        if (text == nullptr) continue;
        const std::string_view late = LateType(text);
        // A "DrwText" is built as a symbol and merged at once, while simple texts are gathered in
        // a list and assigned after the loop.
        if (late == "DrwText") {
            Kit_SmartPtr<Kit_2dEntity> built;
            if (g5r_drw_build_text(text, &built, nullptr).code() == 0 && built)
                if (const Kit_Symbol* symbol = Kit_Symbol::CheckedCast(built.get()))
                    out->Append(*symbol);
        } else if (late == "DrwSimpleText") {
            simple = true;
            SimpleTexts(text, simpleTexts);
        }
    }
    if (simple) out->GetTexts() = simpleTexts;

    // Profile and corner marks.
    std::vector<St_curve_entity*> profile;
    g5r_drw_read_callout_profile(callout, profile);
    std::vector<St_curve_entity*> corners;
    for (St_curve_entity* geometry : profile) {
        St_curve_entity* curve = CurveOf(geometry);
        if (curve == nullptr) continue;
        // The profile takes its line type and thickness from the callout but keeps the features'
        // own colour. This comes before the marks, which copy the line type from here.
        Style(geometry, profileLineType, profileThickness, nullptr);
        Kit_pnt start;
        Kit_pnt end;
        const St_line* line = LineOf(curve);
        // Curves that are not lines, and lines without a direction, get no marks but remain in the
        // profile.
        if (!Ends(line, start, end) || line->direction == nullptr ||
            line->direction->orientation == nullptr)
            continue;
        const St_cartesian_point* o = line->direction->orientation;
        const Kit_vec d(o->x, o->y, o->z);
        // Each mark starts at an end of the line and runs inwards. For a line from (0, 0) to (100,
        // 0) with direction (1, 0) and corner length 10 they are (0, 0) to (10, 0) and (100, 0) to
        // (90, 0).
        const Kit_pnt marks[2][2] = {
            {start, Kit_pnt(start.x + cornerLength * d.x, start.y + cornerLength * d.y,
                            start.z + cornerLength * d.z)},
            {end, Kit_pnt(end.x - cornerLength * d.x, end.y - cornerLength * d.y,
                          end.z - cornerLength * d.z)}};
        for (const auto& mark : marks) {
            St_curve_entity* corner = kit_ann_line_select(mark[0], mark[1]);
            if (corner == nullptr) continue;
            // Marks look like their profile line except for the thickness, which is their own, and
            // the colour, which the callout's display properties override when present.
            corner->header.line_type = geometry->header.line_type;
            corner->header.color_id = geometry->header.color_id;
            corner->header.layer = geometry->header.layer;
            corner->header.blanked = geometry->header.blanked;
            corner->header.thickness = cornerThickness;
            if (coloured) corner->header.color_id = colour;
            st_curve_entity_propagate_header(corner);
            corners.push_back(corner);
        }
    }

    Kit_pnt startAnchor;
    Kit_pnt endAnchor;
    // Must run before the next loop, which in modes 1 and 2 releases the geometry that the anchors
    // are computed from.
    ArrowAnchors(profile, startAnchor, endAnchor);

    for (St_curve_entity* geometry : profile) {
        if (mode == 0)
            out->AddGeometry(geometry);
        else
            st_free_curve_entity(geometry);
    }
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // Mode 2 keeps a single mark, the one at the start of the first profile line that has
        // marks; the others are released.
        if (mode != 2 || i == 0)
            out->AddGeometry(corners[i]);
        else
            st_free_curve_entity(corners[i]);
    }

    // Arrows.
    if (const g5r_SpecObject* arrow = LinkOf(callout, "StartArrow"))
        AddArrow(callout, arrow, startAnchor, visibility, *out);
    // The end arrow is left out in mode 2, matching the missing second text.
    if (mode != 2)
        if (const g5r_SpecObject* arrow = LinkOf(callout, "EndArrow"))
            AddArrow(callout, arrow, endAnchor, visibility, *out);
    return 0;
}

Kit_StatusValue g5r_drw_read_callouts(const g5r_SpecObject* viewObject,
                                      const Kit_SmartPtr<Kit_View>& view)
{
    const g5r_SpecAttribute* list = Find(viewObject, "DrwCalloutList");
    // A view object without the list gives -1 even when the view is null; a null view with a list
    // gives 0 and nothing is read.
    if (list == nullptr) return -1;
    if (!view) return 0;
    for (int i = 0; i < list->ValueCount(); ++i) {
        const g5r_SpecObject* callout = LinkAt(list, i);
        if (callout == nullptr) continue;
        const std::string_view late = LateType(callout);
        Kit_SmartPtr<Kit_Symbol> symbol;
        if (late == "DrwDetailCallout") {
            // A detail callout that yields no symbol is passed over, and the remaining callouts
            // are still read.
            if (g5r_drw_build_detail_callout(callout, symbol).code() == -1 || !symbol) continue;
        } else if (late == "DrwSectionCallout") {
            g5r_drw_build_section_callout(callout, symbol);
            if (!symbol) continue;
        } else {
            continue;
        }
        view->AddEntity(Kit_SmartPtr<Kit_Entity>(symbol));
        // Counted after the symbol is added, so skipped and unknown entries do not enter the
        // count.
        g5r_drw_count(g5r_DrwElement::Callout);
    }
    return 0;
}
