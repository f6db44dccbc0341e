/*
 * Places the value texts on a dimension and fits its lines to them, driven by work keys held in
 * the dimension's info map. The texts are first anchored as one box, then shifted by the sum of
 * several moves, and only then appended to the dimension. After that the leaders are extended, the
 * frame flag is set and the lines are clipped, each step using a text box measured anew with its
 * own choice of texts. The work keys are removed last because the earlier steps read them. The
 * other functions read those keys or measure and combine text boxes.
 */
#include "kit/dim_builder/g5r_dim_text_placement.h"

#include <algorithm>
#include <cmath>

#include "kit/annotations/kit_text_type.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/dim_builder/g5r_dim_dual_position.h"
#include "kit/dim_builder/g5r_dim_leader_extension.h"
#include "kit/dim_builder/g5r_dim_text_clip.h"
#include "kit/dim_builder/g5r_dim_text_offsets.h"
#include "kit/drawings/g5r_dim_geometry.h"

namespace {

const Kit_vec kZ(0.0, 0.0, 1.0);

Kit_Info* info_of(const Kit_Dimension& dimension) { return dimension.GetRecord()->info.get(); }

bool read_value(const Kit_Dimension& dimension, const char* key, Kit_Val& value)
{
    const Kit_Info* info = info_of(dimension);
    return info != nullptr && info->GetValue(Kit_string(key), value) == kitNoError;
}

// Mode 0 takes the main value's own parts, mode 2 adds the left and right added texts, and mode 1
// takes every type.
bool taken(int type, int mode)
{
    switch (type) {
        case kit_text_type_prefix:
        case kit_text_type_value:
        case kit_text_type_tolerance:
        case kit_text_type_suffix:
            return true;
        case kit_text_type_text_add_left:
        case kit_text_type_text_add_right:
            return mode == 1 || mode == 2;
        default:
            return mode == 1;
    }
}

// Where the anchor code puts the box's origin, as fractions of its width
// and height.
void anchor_fractions(int code, double& a, double& b)
{
    // An unknown code falls back to 0, the box origin itself. Code 5 is column 2, row 1, so a = 1
    // and b = 0.5: the middle of the side a full width away. This numbering is not that of
    // points[9], where index 6 is the first corner and 0 lies a height above it.
    if (code < 0 || code > 8) code = 0;
    const int column = code % 3;
    const int row = code / 3;
    a = 0.5 * column;
    b = 0.5 * row;
}

Kit_transfo translation(const Kit_vec& v)
{
    return Kit_transfo(Kit_vec(1.0, 0.0, 0.0), Kit_vec(0.0, 1.0, 0.0), kZ, v, 1.0);
}

bool finite(const Kit_pnt& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A vector differs from zero beyond the point tolerance.
bool is_zero(const Kit_vec& v) { return v == Kit_pnt(); }

}  // namespace

bool g5r_dim_has_key(const Kit_Dimension& dimension, const char* key)
{
    Kit_Val value;
    return read_value(dimension, key, value);
}

// A missing key reads as 0, just like a stored 0; callers to whom the difference matters ask
// g5r_dim_has_key first. The double, point and direction readers behave alike.
int g5r_dim_key_int(const Kit_Dimension& dimension, const char* key)
{
    Kit_Val value;
    Kit_StatusValue status;
    return read_value(dimension, key, value) ? value.GetInt(status) : 0;
}

double g5r_dim_key_double(const Kit_Dimension& dimension, const char* key)
{
    Kit_Val value;
    Kit_StatusValue status;
    const double d = read_value(dimension, key, value) ? value.GetDouble(status) : 0.0;
    // Infinite or undefined numbers become 0 here, so they cannot spread into the placement
    // arithmetic.
    return std::isfinite(d) ? d : 0.0;
}

Kit_pnt g5r_dim_key_point(const Kit_Dimension& dimension, const char* key)
{
    Kit_Val value;
    Kit_StatusValue status;
    const Kit_pnt p = read_value(dimension, key, value) ? value.GetPnt(status) : Kit_pnt();
    return finite(p) ? p : Kit_pnt();
}

Kit_vec g5r_dim_key_direction(const Kit_Dimension& dimension, const char* key)
{
    Kit_Val value;
    Kit_StatusValue status;
    const Kit_vec v = read_value(dimension, key, value) ? value.GetVec(status) : Kit_vec();
    return finite(v) ? v : Kit_vec();
}

void g5r_dim_strip_work_keys(Kit_Dimension& dimension)
{
    Kit_SmartPtr<Kit_Info>& slot = dimension.GetRecord()->info;
    if (slot.IsNull()) return;
    // A fresh map, so that whoever else shares the old one keeps it whole;
    // it keeps the map's source identifier and attached object.
    Kit_SmartPtr<Kit_Info> kept = Kit_Info::create(*slot);
    kept->SetAttachedObject(slot->GetAttachedObject());
    Kit_tab<Kit_string> keys;
    slot->GetKeys(keys);
    const Kit_string mark(g5r_dim_work_key_mark);
    // The mark may stand anywhere in the key, not only at its start. The keys were listed from the
    // old map, so removing from the copy does not disturb the loop.
    for (const Kit_string& key : keys)
        if (key.find(mark) != -1) kept->RemoveValue(key);
    slot = kept;
}

int g5r_dim_main_value_text_count(const Kit_AnnotationTextList& texts)
{
    const int n = texts.GetNumTexts();
    int values = 0;
    int second = n;
    for (int i = 0; i < n; ++i) {
        if (texts.GetText(i).GetTextType() != kit_text_type_value) continue;
        if (++values == 2) second = i;
    }
    // Only exactly two values are treated as a main and a second one. Value, tolerance, value,
    // tolerance gives 2; a single value, or three of them, gives the whole list.
    return values == 2 ? second : n;
}

// Fills the points as a grid: 6, 7, 8 along the first side, 3, 4, 5 through the middle and 0, 1, 2
// along the opposite side, with 4 the centre. Returns 0 and leaves points untouched when no text
// qualifies, so callers must hand in points with defined values.
int g5r_dim_texts_reference_points(const Kit_AnnotationTextList& texts, Kit_pnt points[9], int mode,
                                   bool allTexts, bool innerBoxes)
{
    const int n = allTexts ? texts.GetNumTexts() : g5r_dim_main_value_text_count(texts);
    Kit_tab<Kit_tab<Kit_pnt>> boxes;
    for (int i = 0; i < n; ++i) {
        const Kit_AnnotationText& text = texts.GetText(i);
        if (!taken(text.GetTextType(), mode)) continue;
        Kit_pnt corners[Kit_OrientedBox::kAnchorCount];
        if (innerBoxes)
            text.GetInnerBoxCorners(corners);
        else
            text.GetOuterBoxCorners(corners);
        Kit_tab<Kit_pnt> box;
        // Origin corner, width corner, height corner: g5r_dim_union_text_boxes expects the three
        // in this order.
        box.push_back(corners[6]);
        box.push_back(corners[8]);
        box.push_back(corners[0]);
        boxes.push_back(box);
    }
    if (boxes.size() == 0) return 0;
    Kit_tab<Kit_pnt> u;
    g5r_dim_union_text_boxes(u, boxes);
    const Kit_pnt p0 = u[0];
    const Kit_vec a = u[1] - p0;
    const Kit_vec b = u[2] - p0;
    points[6] = p0;
    points[7] = p0 + a / 2.0;
    points[8] = p0 + a;
    points[0] = p0 + b;
    points[1] = p0 + a / 2.0 + b;
    points[2] = p0 + a + b;
    points[3] = p0 + b / 2.0;
    points[4] = p0 + a / 2.0 + b / 2.0;
    points[5] = p0 + a + b / 2.0;
    return 1;
}

// Gives the smallest box, aligned with the first usable one, around all boxes, as origin, width
// and height corners. Boxes (0,0) to (10,4) and (12,1) to (18,3) give (0,0), (18,0), (0,4). The
// result is empty when no box has three corners.
Kit_tab<Kit_pnt>& g5r_dim_union_text_boxes(Kit_tab<Kit_pnt>& out,
                                           const Kit_tab<Kit_tab<Kit_pnt>>& boxes)
{
    out.clear();
    // The frame of the first box that has its three corners.
    const Kit_tab<Kit_pnt>* first = nullptr;
    for (const Kit_tab<Kit_pnt>& box : boxes)
        if (box.size() >= 3) {
            first = &box;
            break;
        }
    if (first == nullptr) return out;
    Kit_vec x = (*first)[1] - (*first)[0];
    x.z = 0.0;
    // A box without width still gives a frame: along its height turned
    // clockwise, else the world X axis.
    if (!x.Normalize()) {
        Kit_vec y = (*first)[2] - (*first)[0];
        y.z = 0.0;
        x = y.Cross(kZ);
        if (!x.Normalize()) x = Kit_vec(1.0, 0.0, 0.0);
    }
    const Kit_transfo f(x, kZ.Cross(x), kZ, (*first)[0], 1.0);
    Kit_transfo fInverse = f;
    fInverse.invert();
    double minX = 99999999.9, minY = 99999999.9;
    double maxX = -99999999.9, maxY = -99999999.9;
    for (const Kit_tab<Kit_pnt>& box : boxes) {
        if (box.size() < 3) continue;
        const Kit_pnt o = Kit_transfo::applyToPoint(fInverse, box[0]);
        // The corner opposite box[0]. Measuring just these two corners presumes that the boxes run
        // parallel to the first one.
        const Kit_pnt far = Kit_transfo::applyToPoint(fInverse, box[1] + box[2] - box[0]);
        minX = std::min(minX, o.x);
        minY = std::min(minY, o.y);
        maxX = std::max(maxX, far.x);
        maxY = std::max(maxY, far.y);
    }
    out.push_back(Kit_transfo::applyToPoint(f, Kit_pnt(minX, minY, 0.0)));
    out.push_back(Kit_transfo::applyToPoint(f, Kit_pnt(maxX, minY, 0.0)));
    out.push_back(Kit_transfo::applyToPoint(f, Kit_pnt(minX, maxY, 0.0)));
    return out;
}

// The extent is in the units of the given placement, so an unnormalised frame yields fractions of
// its axis. An axis outside 0 to 2 leaves min greater than max.
void g5r_dim_box_extent_along(const Kit_pnt points[9], const Kit_transfo& placement, int axis,
                              double& min, double& max)
{
    min = 99999999999.9;
    max = -99999999999.9;
    if (axis < 0 || axis > 2) return;
    for (int k = 0; k < 9; ++k) {
        const double c = Kit_transfo::applyToPoint(placement, points[k])[axis];
        min = std::min(min, c);
        max = std::max(max, c);
    }
}

double g5r_dim_get_frame_value(const Kit_Dimension& dimension, const Kit_pnt points[9])
{
    if (!g5r_dim_has_key(dimension, g5r_dim_key_frame)) return -1.0;
    const double value = g5r_dim_key_double(dimension, g5r_dim_key_frame);
    // A stored 0 asks for a size derived from the text: half the box height, so 3.5 for a height
    // of 7. Other values pass through, and a negative one means no frame, as does a missing key.
    if (value == 0.0) return (points[0] - points[6]).Norm() / 2.0;
    return value;
}

void g5r_dim_apply_frame_flag(Kit_Dimension& dimension, const Kit_pnt points[9])
{
    // A value that is not a number counts as a frame.
    if (!(g5r_dim_get_frame_value(dimension, points) < 0.0)) dimension.GetFrameType() = 1;
}

// Changes the given dimension in place and returns the same pointer. Nothing happens without the
// merge key, without texts to place, or when the dimension already has texts, so a second call
// does not place them twice.
Kit_SmartPtr<Kit_Dimension> g5r_dim_place_texts(const Kit_SmartPtr<Kit_Dimension>& dimension,
                                                Kit_AnnotationTextList& texts)
{
    if (dimension.IsNull()) return dimension;
    Kit_Dimension& dim = *dimension;
    if (!g5r_dim_has_key(dim, g5r_dim_key_merge)) return dimension;
    if (dim.GetTexts().GetNumTexts() != 0 || texts.GetNumTexts() == 0) return dimension;

    Kit_pnt anchor = g5r_dim_key_point(dim, g5r_dim_key_center);
    const Kit_vec xDir = g5r_dim_key_direction(dim, g5r_dim_key_xdir);
    const int code = g5r_dim_key_int(dim, g5r_dim_key_fpos);
    const double verticalOffset = g5r_dim_key_double(dim, g5r_dim_key_vertical_offset);
    const int dualPosition = g5r_dim_key_int(dim, g5r_dim_key_dual_position);

    // Taken before the texts are anchored and kept aside; it joins the other moves further down.
    const Kit_vec dual = g5r_dim_dual_value_offset(texts, verticalOffset, dualPosition);

    // Anchor the main value's box on the anchor point.
    Kit_pnt points[9];
    g5r_dim_texts_reference_points(texts, points, 0, false, false);
    Kit_pnt origin;
    Kit_vec bx, by;
    double width = 0.0, height = 0.0;
    Kit_transfo boxInverse;
    g5r_dim_box_frame(points, origin, bx, by, true, &width, &height, nullptr, &boxInverse);
    double a = 0.0, b = 0.0;
    anchor_fractions(code, a, b);
    const Kit_transfo offset = translation(Kit_vec(-a * width, -b * height, 0.0));
    const Kit_transfo anchorFrame(xDir, kZ.Cross(xDir), kZ, anchor, 1.0);
    // Read from the right: into box coordinates, back by the anchor fractions, then onto the
    // anchor along xDir. A box of 20 by 6 with code 5 is shifted by (-20, -3), which puts the
    // middle of its far side on the anchor.
    texts.ApplyScale(anchorFrame * offset * boxInverse);

    // The moves are measured on the anchored texts and summed before any is applied, so none of
    // them sees the effect of another.
    Kit_vec move;
    move += g5r_dim_linear_text_if_too_small(dim, texts);
    move += g5r_dim_asme_radius_offset(dim, texts);
    // Excludes the linear move, since that needs a polyline as leader 0 and this an arc. It may
    // carry the anchor along the arc, and the dual offset below then starts from the new position.
    const Kit_transfo around = g5r_dim_angular_text_if_too_small(dim, texts, anchor);
    // Texts already carried round the arc get no offset from the leader as well.
    if (around.IsEqual(Kit_transfo())) move += g5r_dim_normal_text_offset(dim, anchor, texts);
    if (!is_zero(dual)) move += g5r_dim_dual_offset_to_world(dim, anchor, texts, dual);
    if (g5r_dim_has_key(dim, g5r_dim_key_cumulate_xdir))
        move += g5r_dim_cumulate_replace_offset(dim, texts);
    if (!is_zero(move) || !around.IsEqual(Kit_transfo()))
        texts.ApplyScale(around * translation(move));

    // Appended only after the last move, so the dimension receives the texts in their final
    // position.
    for (int i = 0; i < texts.GetNumTexts(); ++i) dim.AppendText(texts.GetText(i));

    // Cleared before each measurement because a call that finds no matching text would otherwise
    // leave the previous box in place.
    std::fill(points, points + 9, Kit_pnt());
    // The leaders are extended against the outer box of all texts, and this comes before clipping
    // so that the lengthened lines are cut too.
    g5r_dim_texts_reference_points(texts, points, 1, true, false);
    g5r_dim_extend_leader(dim, points);
    g5r_dim_extend_angular_leader(dim, points);

    std::fill(points, points + 9, Kit_pnt());
    // The frame size depends on the height of the main value alone, without added texts or a
    // second value.
    g5r_dim_texts_reference_points(texts, points, 0, false, false);
    g5r_dim_apply_frame_flag(dim, points);

    std::fill(points, points + 9, Kit_pnt());
    // Clipping uses the inner boxes and includes the left and right added texts. The clipping step
    // may grow these points, so they should not be reused after it.
    g5r_dim_texts_reference_points(texts, points, 2, false, true);
    g5r_dim_clip_lines(dim, points);

    g5r_dim_strip_work_keys(dim);
    return dimension;
}
