/*
 * Prints one drawing sheet as indented text: a header line, then for each view its own line, any
 * warning, its element counts, its stored tessellation and its dimensions. The data comes from the
 * sheet and view objects, from keyed values in their Kit_Info, and from a tally looked up by the
 * id of the view's info. The Info helpers report a missing key or a failed conversion as absent,
 * so an optional field such as the scale is left out instead of shown with a made-up value.
 * PrintFrame writes into the middle of the view's line and therefore ends without a newline.
 */
#include "plugin/probe/probe_drawing.h"

#include <cctype>
#include <cmath>
#include <string>

#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_view.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_surface_records.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// An empty string is padded to the width 2 * depth, so depth 3 gives six spaces.
void Indent(std::FILE* out, int depth) { std::fprintf(out, "%*s", 2 * depth, ""); }

// True only when the key exists and its value converts. A missing key leaves value as it was, but
// a failed conversion may have written to it, so callers must test the result first.
bool InfoInt(const Kit_SmartPtr<Kit_Info>& info, const char* key, int& value)
{
    Kit_Val stored;
    Kit_StatusValue status = 0;
    if (!info || info->GetValue(Kit_string(key), stored) != 0) return false;
    value = stored.GetInt(status);
    return status == 0;
}

// Same contract as InfoInt, for a double.
bool InfoDouble(const Kit_SmartPtr<Kit_Info>& info, const char* key, double& value)
{
    Kit_Val stored;
    Kit_StatusValue status = 0;
    if (!info || info->GetValue(Kit_string(key), stored) != 0) return false;
    value = stored.GetDouble(status);
    return status == 0;
}

// Returns an empty string for a missing key, a failed conversion and a value that is itself empty;
// callers cannot tell these apart.
std::string InfoString(const Kit_SmartPtr<Kit_Info>& info, const char* key)
{
    Kit_Val stored;
    Kit_StatusValue status = 0;
    if (!info || info->GetValue(Kit_string(key), stored) != 0) return {};
    const Kit_string text = stored.GetString(status);
    return status == 0 ? text.Utf8() : std::string();
}

// What CATIA calls a view of that projection type.
std::string ViewKind(const Kit_SmartPtr<Kit_Info>& info)
{
    // Indexed by the view type, so the order is fixed: type 1 is "front", type 4 is "top", type 8
    // is "isometric".
    static const char* const kKinds[] = {"background", "front", "left",      "right",    "top",
                                         "bottom",     "rear",  "auxiliary", "isometric"};
    int type = -1;
    std::string kind;
    // A view without a type is still listed, under the plain word "view".
    if (!InfoInt(info, "ViewType", type)) {
        kind = "view";
    } else if (type >= 0 && type <= 8) {
        kind = kKinds[type];
    } else if (type == 13) {
        kind = "main";
    } else {
        // Types outside the table stay visible as numbers: type 10 prints as "type 10".
        kind = "type " + std::to_string(type);
    }
    const std::string operation = InfoString(info, "ViewOperator");
    // The operator follows the projection in lower case: "Detail" on a view of type 1 gives
    // "front, detail".
    if (!operation.empty()) {
        std::string lower = operation;
        // std::tolower is undefined for negative values other than EOF, and bytes of non-ASCII
        // UTF-8 text can be negative as char, hence the cast.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        kind += ", " + lower;
    }
    return kind;
}

// Ties a tally counter to its singular and plural words.
struct Kind {
    g5r_DrwElement element;
    const char* one;
    const char* many;
};

// The order here is the order of the printed list. Dimensions are left to PrintElements, which
// compares two counters for them, and the polylines go to the tessellation line.
constexpr Kind kKinds[] = {
    {g5r_DrwElement::Line, "line", "lines"},
    {g5r_DrwElement::Circle, "circle", "circles"},
    {g5r_DrwElement::Curve, "curve", "curves"},
    {g5r_DrwElement::Point, "point", "points"},
    {g5r_DrwElement::Text, "text", "texts"},
    {g5r_DrwElement::Callout, "callout", "callouts"},
    {g5r_DrwElement::AxisLine, "axis line", "axis lines"},
    {g5r_DrwElement::CentreLine, "centre line", "centre lines"},
    {g5r_DrwElement::Thread, "thread", "threads"},
    {g5r_DrwElement::Fill, "fill", "fills"},
    {g5r_DrwElement::Arrow, "arrow", "arrows"},
    {g5r_DrwElement::Picture, "picture", "pictures"},
};

// Prints two lines even for a null tally: "holds nothing" and "stored tessellation: none".
void PrintElements(const g5r_DrwViewTally* tally, int depth, std::FILE* out)
{
    Indent(out, depth);
    std::string line;
    const auto add = [&line](int n, const char* one, const char* many) {
        // Kinds with no elements are left out, so a line that stays empty means the view holds
        // nothing.
        if (n == 0) return;
        line += (line.empty() ? "" : ", ") + std::to_string(n) + " " + (n == 1 ? one : many);
    };
    if (tally != nullptr) {
        for (const Kind& kind : kKinds) add(tally->Count(kind.element), kind.one, kind.many);
        const int listed = tally->Count(g5r_DrwElement::DimensionListed);
        const int built = tally->Count(g5r_DrwElement::DimensionBuilt);
        add(listed, "dimension", "dimensions");
        // Five listed and three built give "5 dimensions (2 not built)". This must follow the add
        // of the dimensions directly, since the note is appended to the end of the line.
        if (listed > built) line += " (" + std::to_string(listed - built) + " not built)";
    }
    std::fprintf(out, "holds %s\n", line.empty() ? "nothing" : line.c_str());
    Indent(out, depth);
    const int polylines = tally != nullptr ? tally->Count(g5r_DrwElement::GenRepPolyline) : 0;
    // A null tally makes the count 0, and the first test then stops the evaluation before the
    // pointer is used.
    if (polylines == 0 || !tally->hasGenRepBox) {
        std::fprintf(out, "stored tessellation: none\n");
        return;
    }
    std::fprintf(out, "stored tessellation: %d polyline%s, box (%g, %g) - (%g, %g)\n", polylines,
                 polylines == 1 ? "" : "s", tally->genRepMin[0], tally->genRepMin[1],
                 tally->genRepMax[0], tally->genRepMax[1]);
}

// Each dimension the view holds: its kind and its texts as shown, in order.
void PrintDimensions(const Kit_View& view, int depth, std::FILE* out)
{
    for (int i = 0; i < view.GetNumEntities(); ++i) {
        const Kit_SmartPtr<Kit_Entity> entity = view.GetEntity(i);
        const Kit_Dimension* dimension =
            entity ? Kit_Dimension::CheckedCast(entity.get()) : nullptr;
        // The view's entities are of mixed kinds; the checked cast gives null for those that are
        // not dimensions.
        if (dimension == nullptr) continue;
        Indent(out, depth);
        std::fprintf(out, "dimension, kind %d:", dimension->GetKind());
        const Kit_AnnotationTextList& texts = dimension->GetTexts();
        if (texts.GetNumTexts() == 0) std::fprintf(out, " no text");
        for (int t = 0; t < texts.GetNumTexts(); ++t)
            std::fprintf(out, " \"%s\"", texts.GetText(t).GetString().Utf8().c_str());
        std::fprintf(out, "\n");
    }
}

// The framing box of the view: entries 0 and 2 hold its corners.
void PrintFrame(Kit_View& view, std::FILE* out)
{
    const St_plane* low = view.GetFrame(0);
    const St_plane* high = view.GetFrame(2);
    // Each pointer on the way to both corners is tested, and a gap in either chain gives "no
    // frame".
    if (low == nullptr || high == nullptr || low->position == nullptr ||
        high->position == nullptr || low->position->location == nullptr ||
        high->position->location == nullptr) {
        std::fprintf(out, ", no frame");
        return;
    }
    const St_coords& a = *low->position->location;
    const St_coords& b = *high->position->location;
    // Corners this far out in x are taken as an unbounded frame, but only when both are: x values
    // of -2e6 and 2e6 print "not framed", while -2e6 and 300 print as a frame.
    if (std::fabs(a.x) >= 1e6 && std::fabs(b.x) >= 1e6) {
        std::fprintf(out, ", not framed");
        return;
    }
    std::fprintf(out, ", frame (%g, %g) - (%g, %g)", a.x, a.y, b.x, b.y);
}

// What of a sheet's or view's records did not read, as the reader noted it.
void PrintNotRead(const Kit_SmartPtr<Kit_Info>& info, int depth, std::FILE* out)
{
    const std::string lost = InfoString(info, "NotRead");
    if (lost.empty()) return;
    Indent(out, depth);
    std::fprintf(out, "warning: %s\n", lost.c_str());
}

}  // namespace

void PrintDrawingSheet(const Kit_Drawing& sheet, int depth, std::FILE* out)
{
    const Kit_SmartPtr<Kit_Info> info = sheet.info();
    Indent(out, depth);
    std::fprintf(out, "sheet \"%s\"", info ? info->GetName().Utf8().c_str() : "");
    if (info && info->GetBlankedStatus() == 1) std::fprintf(out, " (not the current sheet)");
    // Drops const for the two format getters below; the sheet is only queried through this
    // reference.
    Kit_Drawing& drawing = const_cast<Kit_Drawing&>(sheet);
    const std::string format = InfoString(info, "Format");
    std::fprintf(out, ": format \"%s\" %g x %g mm", format.c_str(), drawing.GetFormatWidth(),
                 drawing.GetFormatHeight());
    const std::string standard = InfoString(info, "Standard");
    if (!standard.empty()) std::fprintf(out, ", standard %s", standard.c_str());
    double scale = 0.0;
    // Without a readable scale the field is omitted, because 0 would look like a real value.
    if (InfoDouble(info, "Scale", scale)) std::fprintf(out, ", scale %g", scale);
    const auto& views = sheet.GetViews();
    const auto& positions = sheet.GetViewPositions();
    std::fprintf(out, ", %u view%s\n", views.size(), views.size() == 1 ? "" : "s");
    PrintNotRead(info, depth + 1, out);
    for (std::uint32_t i = 0; i < views.size(); ++i) {
        // A null view is skipped, yet i still advances, so the positions stay matched to their
        // views. The count in the header includes null views.
        if (!views[i]) continue;
        Kit_View& view = *views[i];
        const Kit_SmartPtr<Kit_Info> viewInfo = view.info();
        Indent(out, depth + 1);
        // The angle is converted from radians: about 1.5708 prints as 90 deg.
        std::fprintf(out, "view \"%s\": %s, scale %g, angle %g deg",
                     viewInfo ? viewInfo->GetName().Utf8().c_str() : "", ViewKind(viewInfo).c_str(),
                     view.GetScale(), view.GetAngle() * 180.0 / kPi);
        // Positions are matched to views by index, and the list may be shorter than the list of
        // views.
        if (i < positions.size())
            std::fprintf(out, ", at (%g, %g)", positions[i].x, positions[i].y);
        PrintFrame(view, out);
        if (viewInfo && viewInfo->GetBlankedStatus() == 1) std::fprintf(out, " (hidden)");
        std::fprintf(out, "\n");
        PrintNotRead(viewInfo, depth + 2, out);
        // The tally is found by the info's id, so a view without info is listed as holding
        // nothing.
        PrintElements(viewInfo ? g5r_drw_view_tally(viewInfo->GetId()) : nullptr, depth + 2, out);
        PrintDimensions(view, depth + 2, out);
    }
}
