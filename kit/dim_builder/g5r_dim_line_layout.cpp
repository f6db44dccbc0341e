// The line layout of a dimension built by type, and the V4/V5 merge of a
// dimension migrated from a V4 drafting element.

#include "kit/dim_builder/g5r_dim_line_layout.h"

#include <cmath>
#include <cstdint>

#include "kit/base/kit_entity.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/dim_builder/g5r_dim_kind_layouts.h"
#include "kit/dim_builder/g5r_dim_text_frame.h"
#include "kit/dim_builder/g5r_dim_v4_element_view.h"
#include "kit/dim_builder/g5r_dim_v4_layout.h"
#include "kit/drawings/g5r_dimension_records.h"
#include "kit/model/kit_read_options.h"
#include "kit/records/st_numerical.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/text/g5r_dim_value_text.h"
#include "kit/text/g5r_text_state.h"
#include "kit/v4data/g5r_v4_dimension_data.h"
#include "kit/v4data/g5r_v4_element.h"

namespace {

constexpr double kSamePoint = 1e-8;
// The text box's display mode that hides it.
constexpr std::int32_t kBlankedTextBox = 4;
constexpr double kCharSpacing = 0.2;

// Falls back to a default-built record when none is current, so callers can read style values
// without a test. The fallback is static because a reference to it is returned.
const g5r_DimensionRecord& CurrentRecord()
{
    static const g5r_DimensionRecord defaults;
    const g5r_DimensionRecord* current = g5r_dim_current_record();
    return current ? *current : defaults;
}

// Null when there is no current holder, but also when the holder itself is empty, so each caller
// tests the result.
const Kit_ReadOptions* Options()
{
    Kit_ReadOptions** current = Kit_ReadOptions::Current();
    return current ? *current : nullptr;
}

// The merge runs unless the options say 0 (2 by default).
bool MergeRequested()
{
    const Kit_ReadOptions* options = Options();
    return !options || options->dimensionSourceMode != 0;
}

bool PresentationRequested()
{
    // Unlike the merge, a presentation has to be asked for: without options the answer is no.
    const Kit_ReadOptions* options = Options();
    return options && options->buildDimensionPresentation == 1;
}

Kit_vec Unit(const Kit_pnt& v)
{
    Kit_vec u(v);
    u.Normalize();  // a vector of 1e-8 or less stays as it is
    return u;
}

// The V4 element key of "JeleV4Elt", when value 0 is a V4 element link.
bool V4ElementKey(const g5r_SpecObject* spec, std::int32_t& key)
{
    g5r_SpecAttribute* jele = nullptr;
    // The value's type is checked before its entry is read, because the reference is followed
    // without a further test.
    if (g5r_spec_find_attribute(spec, "JeleV4Elt", jele) != 1 ||
        g5r_spec_attribute_get_value(jele, 0, g5r_kValueReference) != 1)
        return false;
    key = g5r_spec_attribute_get_entry(jele, 0)->reference->objectNumber;
    return true;
}

// Only the low byte is kept, so 257 becomes 1. A missing attribute or a value that is not an
// integer gives 0.
std::uint8_t ScaleMode(const g5r_SpecObject* spec)
{
    g5r_SpecAttribute* mode = nullptr;
    if (g5r_spec_find_attribute(spec, "ScaleMode", mode) != 1 ||
        g5r_spec_attribute_get_value(mode, 0, g5r_kValueInteger) != 1)
        return 0;
    return static_cast<std::uint8_t>(g5r_spec_attribute_get_entry(mode, 0)->integer & 0xFF);
}

bool TextBoxBlanked(const g5r_SpecObject* spec)
{
    g5r_SpecAttribute* mode = nullptr;
    return g5r_spec_find_attribute(spec, "DisplayModeTextBox", mode) == 1 &&
           g5r_spec_attribute_get_value(mode, 0, g5r_kValueInteger) == 1 &&
           g5r_spec_attribute_get_entry(mode, 0)->integer == kBlankedTextBox;
}

// The codes whose builders stand on a V4 element when there is one.
bool TakesV4Element(int code)
{
    switch (code) {
        case 100:
        case 103:
        case 104:
        case 105:
        case 109:
        case 114:
        case 200:
            return true;
        default:
            return false;
    }
}

// Fills the record from the element as read. The blanking, overrun and text offset lengths are
// multiplied by the scale here, while the points are copied unscaled; an element that was already
// scaled would have these lengths scaled twice.
void FillFromElement(g5r_V4Element& element, g5r_AnnotTextRecord& record, double scale)
{
    g5r_DimV4ConstView e(element);
    const g5r_DimensionRecord& current = CurrentRecord();
    if (!element.values.empty()) record.value = element.values.front().value;
    record.textPoint = e.textPoint;
    record.textOffset = current.value2 * scale;
    record.valueStyleCode = current.style.styleInt5;
    record.showDual = current.style.showDual;
    record.point0 = e.attachPoint1;
    record.point1 = e.attachPoint2;
    record.point3 = e.lineEnd1;
    record.point4 = e.lineEnd2;
    record.showExtLine1 = current.showExtLine1;
    record.showExtLine2 = current.showExtLine2;
    // Has to follow the copying of the style's flags, since it overrides them: an extension line
    // whose attachment point coincides with its end of the dimension line has no length to show.
    if ((record.point3 - record.point0).Norm() < kSamePoint) record.showExtLine1 = 0;
    if ((record.point4 - record.point1).Norm() < kSamePoint) record.showExtLine2 = 0;
    record.extLineLength3 = e.blanking1 * scale;
    record.extLineLength4 = e.blanking2 * scale;
    record.extLineLength5 = e.overrun1 * scale;
    record.extLineLength6 = e.overrun2 * scale;
    record.textSideToggle = 0;
    // Moves the text point along the dimension line: from (10, 5), with line ends (0, 0) and (20,
    // 0) and a leader length of 4, it becomes (14, 5).
    record.annotationPosition = e.textPoint + Unit(e.lineEnd2 - e.lineEnd1) * e.leaderLength;
    record.shortLineShown = (e.textOffLine || e.twoSegmentLeader) ? 1 : 0;
    record.lineInt0 = current.lineStyle.lineInt0;
    record.lineInt2 = current.lineStyle.lineInt2;
}

}  // namespace

// Works on the element in place, scaling it before the kind is examined, so a caller that still
// needs the unscaled element has to pass a copy. Returns -1 for an element not marked valid or a
// kind without a layout, otherwise the result of the layout.
int g5r_dim_merge_v4_layout(g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot)
{
    if (!g5r_DimV4ConstView(element).validFlag) return -1;
    g5r_dim_scale_lengths(element, g5r_drw_get_view_scale());
    g5r_dim_kind_fixup(element);
    int result = -1;
    // The kind is read after the fixup, so that a kind changed there selects the matching layout.
    switch (g5r_DimV4ConstView(element).dimKind) {
        case 1:
        case 2:
            result = g5r_dim_layout_linear(0, element, slot);
            break;
        case 3:
            result = g5r_dim_layout_angular(0, element, slot);
            break;
        case 4:
            result = g5r_dim_layout_radius(0, element, slot);
            break;
        case 5:
            result = g5r_dim_layout_diameter(0, element, slot);
            break;
        case 6:
            result = g5r_dim_layout_chamfer_entry(0, element, slot);
            break;
        default:
            return -1;
    }
    // The mark depends on a dimension being in the slot, not on the layout's result, and it needs
    // an attribute set to be created first when the dimension has none.
    if (slot) {
        Kit_SmartPtr<Kit_Info> info = slot->info();
        if (!info) {
            info = Kit_Info::create();
            slot->GetRecord()->info = info;
        }
        info->SetValue("__kitf_active_mergeV4V5", Kit_Val(1));
    }
    return result;
}

// Returns -1 when no V4 element can be read, 2 when the merge has laid out the dimension in the
// slot, and 1 when the record was filled instead. After 2 the record holds nothing from the
// element, only the scale mode.
int g5r_dim_fill_from_v4(const g5r_SpecObject* spec, g5r_AnnotTextRecord& record, int code,
                         Kit_SmartPtr<Kit_Dimension>& slot)
{
    // Clearing comes first; done later it would wipe the scale mode, which is kept even when the
    // function returns -1.
    record.Clear();
    record.scaleMode = ScaleMode(spec);
    std::int32_t key = 0;
    if (!V4ElementKey(spec, key)) return -1;
    g5r_V4Element element;
    if (element.Read(key, true).code() != 0) return -1;
    if (MergeRequested()) {
        // The merge scales and fixes up its own copy: when it lays nothing
        // out, the record is filled from the element as read, its lengths
        // scaled once as on the road without a merge.
        g5r_V4Element merged = element;
        if (g5r_dim_merge_v4_layout(merged, slot) == 0) return 2;
    }

    const double scale = g5r_drw_get_view_scale();
    FillFromElement(element, record, scale);

    g5r_V4DimensionData data;
    // The dimension data is optional: when it cannot be read, the record keeps its values from the
    // element and the text side is left as it is.
    if (g5r_v4_read_dimension_data(key, &data) == 1) {
        record.hasV4Data = 1;
        record.v4Value = data.value;
        record.v4TextOffset = 15.0 * scale;
    }
    if (record.hasV4Data == 1) g5r_dim_text_side_from_v4(data, record, code, 2);
    return 1;
}

// Lays out the text of a dimension in order: the record is filled, the value text made, the line
// direction taken, and then the texts are built and measured. Returns -1 when the frame request or
// the value text fails; by then the texts' attributes and the record have already been changed.
int g5r_dim_line_layout(const g5r_SpecObject* spec, int code, Kit_AnnotationTextList& texts,
                        g5r_AnnotTextRecord& record, Kit_TextStyle& textStyle, Kit_pnt& textOrigin,
                        Kit_pnt& textRefPoint, Kit_vec& textDirection, double& textWidth,
                        g5r_DimFrameRequest& frameRequest,
                        Kit_SmartPtr<Kit_Dimension>& mergedDimension)
{
    const bool blanked = TextBoxBlanked(spec);
    if (!texts.GetInfo()) texts.GetInfo() = Kit_Info::create();
    texts.GetInfo()->SetBlankedStatus(blanked ? 1 : 0);

    // Only result 1 means that the record was filled from the element. Codes without a V4 element,
    // a failed read and a completed merge all go on to g5r_dim_read_v4_data, which is given the
    // record next.
    if (!TakesV4Element(code) || g5r_dim_fill_from_v4(spec, record, code, mergedDimension) != 1)
        g5r_dim_read_v4_data(spec, record, code);

    if (g5r_dim_reset_frame_request(spec, frameRequest).code() != 0) return -1;
    Kit_string valueText;
    if (!g5r_dim_value_text(spec, valueText, code, &record)) return -1;

    Kit_pnt line;
    g5r_dim_line_direction(line, record, code);
    Kit_vec d = Unit(line);
    // The output keeps the line's own direction, and only the copy d is turned for reading. For a
    // line along (-1, 0), textDirection stays (-1, 0) while d becomes (1, 0), which puts the
    // normal n at (0, 1), above the line.
    textDirection = d;
    // The text reads left to right, and upwards on a vertical line.
    if (d.Dot(Kit_vec(1, 0, 0)) < 0.0) d = -d;
    // A line straight down has no x part, so the test above does not turn it. Here (0, -1) becomes
    // (0, 1), and n is then (-1, 0), placing the text to the left of the line.
    if (d.y == -1.0) d.y = 1.0;
    const Kit_vec z(0, 0, 1);
    const Kit_vec n = z.Cross(d);

    g5r_dim_text_position(record, textRefPoint, code, -1.0);
    textOrigin = textRefPoint + n * record.textOffset;

    double angle = 0.0;
    // Coinciding line points leave a zero direction, which has no angle; the text then stays
    // horizontal.
    if (d.SquareNorm() > 0.0) {
        const double x[3] = {1.0, 0.0, 0.0};
        const double v[3] = {d.x, d.y, d.z};
        const double axis[3] = {0.0, 0.0, 1.0};
        angle = st_vector_signed_angle(x, v, axis);
    }

    const double scale = g5r_drw_get_view_scale();
    textStyle.CharSpacing() = kCharSpacing;
    textStyle.CharHeight() = CurrentRecord().mainValue.charHeight * scale;
    textWidth = 0.0;

    double along = 0.0;
    // Hidden texts are still built when a presentation is requested. Otherwise the width and the
    // distance along the line stay 0, and for codes other than 104 the reference point falls on
    // point4.
    if (!blanked || PresentationRequested()) {
        g5r_dim_build_value_texts(spec, valueText, textOrigin, textStyle, angle, texts);
        // The font is taken from textStyle after the build, so that each text ends up with the
        // same one.
        for (int i = 0; i < texts.GetNumTexts(); ++i)
            texts.GetText(i).GetStyle().GetFont() = textStyle.GetFont();
        Kit_pnt corners[Kit_OrientedBox::kAnchorCount];
        texts.GetInnerBoxCorners(corners);
        textWidth = (corners[8] - corners[6]).Norm();
        // The signed distance from point4 along the line: with point4 at (20, 0), direction (1, 0)
        // and the corner at (12, 3) it is -8, so the reference point becomes (12, 0). It uses
        // textDirection, not the turned d, to agree with the line below.
        along = (corners[7] - record.point4).Dot(textDirection);
    }
    // The foot of the box's bottom centre on the dimension line.
    if (code != 104) textRefPoint = record.point4 + textDirection * along;
    return 0;
}
