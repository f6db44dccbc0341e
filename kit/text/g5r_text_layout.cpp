/*
 * Turns rich text into positioned annotation texts in two stages. The constructor parses the
 * string, builds a measured run for each group and breaks the runs into lines at paragraph marks.
 * Layout then finds the block's width and height, derives a start point from the anchor and walks
 * down the lines, moving each run into place. Runs are measured around the origin, so their boxes
 * are no positions until Layout has translated them. Neighbouring sub- and superscripts form a
 * stack that shares one stretch of the line.
 */
#include "kit/text/g5r_text_layout.h"

#include <algorithm>
#include <cmath>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/text/g5r_rich_text.h"
#include "kit/text/g5r_text_measure.h"
#include "kit/text/g5r_text_state.h"

namespace {

constexpr int kSubscript = 16;
constexpr int kSuperscript = 8;
// Sub- and superscripts are drawn at this share of the height.
constexpr double kScriptScale = 0.604;

Kit_vec XOf(double angle)
{
    return Kit_vec(std::cos(angle), std::sin(angle), 0.0);
}

Kit_vec YOf(double angle)
{
    return Kit_vec(-std::sin(angle), std::cos(angle), 0.0);
}

// Half of what the text box has beyond the character height: a box of 10 around characters of 6
// gives 2.
double HalfGap(const g5r_TextRun& run)
{
    return (run.textBox.GetHeight() - run.style.GetCharHeight()) / 2;
}

bool IsParagraphAnchor(int anchorPos)
{
    switch (anchorPos) {
    case 9: case 11: case 12: case 13: case 16: case 19: case 26:
        return true;
    default:
        return false;
    }
}

} // namespace

// Measures the text with its centre on the origin and replaces the whole run with the result. The
// decorations are also stored in the caller's style.
void g5r_TextRun::Build(Kit_TextStyle& runStyle, const Kit_RGB& runColour, int decorations,
                        const Kit_string& runText, int runFrameType,
                        const g5r_TextBlockPlacement& placement, int justificationCode,
                        bool symbol)
{
    runStyle.Attributes() = decorations;
    // Subscript wins when both bits are set, so a run is never both.
    const std::uint8_t sub = (decorations & kSubscript) ? 1 : 0;
    const std::uint8_t super = (!sub && (decorations & kSuperscript)) ? 1 : 0;
    const std::uint8_t fixed = 0;
    const g5r_TextStyleRecord record(runStyle, justificationCode, kScriptScale, kScriptScale,
                                     &fixed);
    Kit_OrientedBox chars;
    Kit_OrientedBox line;
    const Kit_pnt origin(0.0, 0.0, 0.0);
    const int centre = 4;
    g5r_ann_text_extent(runText, record, placement.angle, chars, line, origin, centre, symbol);
    const double height = runStyle.GetCharHeight();
    *this = g5r_TextRun(height, chars, line, runText, runStyle, runFrameType, runColour,
                        placement.angle, sub, super, justificationCode);
}

bool g5r_TextLine::InStack(size_t k) const
{
    // The bounds check lets callers ask about k + 1 at the end of the line and get false.
    return k < runs.size() && (runs[k].subscript || runs[k].superscript);
}

double g5r_TextLine::GetMaxCharHeight() const
{
    double h = 0.0;
    for (const g5r_TextRun& r : runs)
        h = std::max(h, r.style.GetCharHeight());
    return h;
}

double g5r_TextLine::GetMaxHalfGap() const
{
    if (runs.empty())
        return 0.0;
    // Starting from the first run rather than from zero keeps the result right even when all gaps
    // are negative.
    double g = HalfGap(runs[0]);
    for (const g5r_TextRun& r : runs)
        g = std::max(g, HalfGap(r));
    return g;
}

// Tells where run k starts and ends within its stack. Superscripts and subscripts advance
// separately: with a superscript of width 3, a subscript of 7 and a superscript of 2, the last one
// starts at 3 and ends at 5. Returns 0 for a run outside a stack.
int g5r_TextLine::GetStackOffset(size_t k, double& end, double& superBefore,
                                 double& subBefore) const
{
    end = superBefore = subBefore = 0.0;
    if (!InStack(k))
        return 0;
    double s = 0.0;
    double b = 0.0;
    // The test decrements j, so the walk starts at k - 1 and ends cleanly at the line's start
    // although the index is unsigned.
    for (size_t j = k; j-- > 0 && InStack(j);) {
        if (runs[j].superscript)
            s += runs[j].characterBox.GetWidth();
        else
            b += runs[j].characterBox.GetWidth();
    }
    const double own = runs[k].characterBox.GetWidth();
    if (runs[k].superscript) {
        superBefore = s;
        end = s + own;
    } else {
        subBefore = b;
        end = b + own;
    }
    return 1;
}

// Only the last run of a stack reports its width, which is that of the wider row: superscripts of
// 3 and 2 over a subscript of 7 give 7. Earlier runs return 1 with width 0, so callers that sum
// over the line count the stack once.
int g5r_TextLine::GetStackWidth(size_t k, double& width) const
{
    width = 0.0;
    if (!InStack(k))
        return 0;
    if (InStack(k + 1))
        return 1;
    double s = 0.0;
    double b = 0.0;
    for (size_t j = k + 1; j-- > 0 && InStack(j);) {
        if (runs[j].superscript)
            s += runs[j].characterBox.GetWidth();
        else
            b += runs[j].characterBox.GetWidth();
    }
    width = std::max(s, b);
    return 1;
}

double g5r_TextLine::GetWidth() const
{
    double w = 0.0;
    for (size_t k = 0; k < runs.size(); ++k) {
        double stack = 0.0;
        if (GetStackWidth(k, stack))
            w += stack;
        else
            w += runs[k].characterBox.GetWidth();
    }
    return w;
}

// The distance down to this line. Text mode 1 adds the largest character height to the spacing,
// other nonzero modes use the spacing alone, and mode 0 or null options add the tallest text box.
// In that last case a frame counts 1.5 character heights more: spacing 2, box 10 and character
// height 4 give 18.
double g5r_TextLine::GetAdvance(const g5r_TextStyleRecord* options, bool firstLine) const
{
    if (firstLine)
        return 0.0;
    const double spacing = options ? options->lineSpacing : 0.0;
    if (options && options->textMode == 1)
        return spacing + GetMaxCharHeight();
    if (options && options->textMode != 0)
        return spacing;
    if (runs.empty())
        return spacing;
    double tallest = -1e300;
    for (const g5r_TextRun& r : runs) {
        double h = r.textBox.GetHeight();
        if (r.frameType != 0)
            h += 1.5 * r.charHeight;
        tallest = std::max(tallest, h);
    }
    return spacing + tallest;
}

g5r_TextLayout::g5r_TextLayout(const Kit_string& text, const g5r_TextStyleRecord* layoutOptions,
                               const g5r_TextBlockPlacement& placement)
{
    Kit_TextStyle style;
    Kit_RGB colour;
    g5r_TextLine current;
    int previous = 1;
    const std::unique_ptr<g5r_RtfText> parsed = g5r_rtf_parse_text(text.w_str());
    const size_t n = parsed ? parsed->groups.size() : 0;
    for (size_t i = 0; i < n; ++i) {
        const g5r_RtfCursor& group = *parsed->groups[i];
        int justification = 0;
        int decorations = 0;
        parsed->ApplyGroupStyle(group, style, colour, justification, decorations);
        g5r_rtf_adjust_narrow_font(style);
        // A group without a justification takes over the one before it, and the first starts from
        // 1: 0, 3, 0 becomes 1, 3, 3.
        if (justification == 0)
            justification = previous;
        previous = justification;
        // Takes back the view scale that ApplyGroupStyle has just multiplied into the height.
        if (placement.unscaledHeight == 1)
            style.CharHeight() /= g5r_drw_get_view_scale();
        const Kit_string visible = group.GetText();
        int frameType = 0;
        parsed->GetFrameType(static_cast<unsigned>(i), frameType);
        const bool symbol = i == 0 && group.HasSymbolControl();
        g5r_TextRun run;
        run.Build(style, colour, decorations, visible, frameType, placement, justification,
                  symbol);
        const unsigned paragraphs = group.CountParagraphs();
        // An empty last group that carries paragraph marks gets a line of its own, so the line in
        // progress is closed first. If the previous group had already closed it, this adds a line
        // without runs, which is why the line methods and Layout check for empty runs.
        if (visible.len() == 0 && i + 1 == n && i != 0 && paragraphs > 0) {
            lines.push_back(current);
            current.runs.clear();
        }
        current.runs.push_back(run);
        if (paragraphs > 0) {
            lines.push_back(current);
            current.runs.clear();
            // Paragraph marks come from the file: each empty line costs a run,
            // so their number is bounded by the group's own length.
            for (unsigned p = 1; p < paragraphs; ++p) {
                // The first mark has closed the line above, so three marks add two empty lines.
                // Each holds an empty run in the current style, from which its height is taken.
                g5r_TextRun empty;
                empty.Build(style, colour, decorations, Kit_string(""), 0, placement,
                            justification, false);
                g5r_TextLine line;
                line.runs.push_back(empty);
                lines.push_back(line);
            }
        }
    }
    // Keeps a last line that no paragraph mark has closed.
    if (!current.runs.empty())
        lines.push_back(current);
    if (layoutOptions)
        options = std::make_unique<g5r_TextStyleRecord>(*layoutOptions);
}

double g5r_TextLayout::GetMaxLineWidth() const
{
    double w = 0.0;
    for (const g5r_TextLine& line : lines)
        w = std::max(w, line.GetWidth());
    return w;
}

double g5r_TextLayout::GetTotalHeight(const g5r_TextStyleRecord* layoutOptions) const
{
    double h = 0.0;
    // The first line counts in full here, whereas Layout gives it no advance; the start point
    // makes up for the difference.
    for (const g5r_TextLine& line : lines)
        h += line.GetAdvance(layoutOptions, false);
    return h;
}

// The vector from the block's bottom left corner to the anchor. The code's remainder by 3 picks
// left, middle or right and its quotient top, middle or bottom: code 5 lies at the full width and
// half the height. Codes outside 0 to 8 give no offset.
Kit_vec g5r_text_anchor_offset(int anchorCode, double width, double height, double angle)
{
    if (anchorCode < 0 || anchorCode > 8)
        return Kit_vec(0.0, 0.0, 0.0);
    const double along[3] = {0.0, width / 2, width};
    const double up[3] = {height, height / 2, 0.0};
    return XOf(angle) * along[anchorCode % 3] + YOf(angle) * up[anchorCode / 3];
}

// Changes the caller's placement: the position may move by half a gap, and the anchor is always 6
// afterwards. A second call with the same placement therefore starts from different values.
Kit_AnnotationTextList g5r_TextLayout::Layout(g5r_TextBlockPlacement& placement)
{
    Kit_AnnotationTextList result;
    const Kit_vec x = XOf(placement.angle);
    const Kit_vec y = YOf(placement.angle);
    const g5r_TextStyleRecord* o = options.get();

    double width = 0.0;
    bool wrapped = false;
    // The options' character width serves as the wrapping width here. Its sign is ignored, and a
    // size below 0.01 means no wrapping.
    if (o && std::fabs(o->charWidth) >= 0.01) {
        width = std::fabs(o->charWidth);
        WrapLines(width);
        wrapped = true;
    } else {
        width = GetMaxLineWidth();
    }
    if (o && IsParagraphAnchor(o->anchorMode)) {
        const double g = lines.empty() ? 0.0 : lines[0].GetMaxHalfGap();
        const int k = placement.anchor;
        if (k >= 6 && k <= 8)
            placement.position = placement.position - y * g;
        else if (k >= 0 && k <= 2)
            placement.position = placement.position + y * g;
    }
    const double height = GetTotalHeight(o);
    double firstHeight = 0.0;
    if (!lines.empty() && !lines[0].runs.empty())
        firstHeight = lines[0].runs[0].characterBox.GetHeight();
    // Subtracting the anchor offset leads to the bottom left corner; the last term then climbs to
    // the lower edge of the first line's characters.
    const Kit_pnt start = placement.position -
                          g5r_text_anchor_offset(placement.anchor, width, height, placement.angle) +
                          y * (height - firstHeight);

    double down = 0.0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const g5r_TextLine& line = lines[li];
        // The largest half gap is taken off here and put back after the line, so the lines stay
        // one advance apart. In between, each run adds its own half gap: at a total advance of 10,
        // runs with gaps 2 and 1 are placed 10 and 9 down.
        down += line.GetAdvance(o, li == 0) - line.GetMaxHalfGap();
        double shift = 0.0;
        if (!line.runs.empty()) {
            // The first run decides for the whole line. In a width of 100, a line of 60 moves by
            // 40 for code 2 and by 20 for code 3.
            const int j = line.runs[0].justification;
            if (j == 2)
                shift = width - line.GetWidth();
            else if (j == 3)
                shift = (width - line.GetWidth()) / 2;
        }
        double along = 0.0;
        for (size_t k = 0; k < line.runs.size(); ++k) {
            const g5r_TextRun& run = line.runs[k];
            double top = 0;
            double bottom = 0;
            double right = 0;
            double left = 0;
            if (run.frameType != 0) {
                run.frameBox.GetMargins(run.textBox, top, bottom, right, left);
                along += left;
            }
            double end = 0;
            double superBefore = 0;
            double subBefore = 0;
            line.GetStackOffset(k, end, superBefore, subBefore);
            // All runs of a stack see the same position along the line, as it advances only after
            // the last of them; this offset sets them side by side within their row.
            const double t = run.superscript ? superBefore : (run.subscript ? subBefore : 0.0);
            const Kit_pnt point = start + x * (along + shift) - y * down - y * HalfGap(run) +
                                  y * run.style.GetLineSpacing() + x * t;

            Kit_OrientedBox inner = run.textBox;
            inner.ExtendToBox(run.frameBox);
            Kit_AnnotationText text;
            text.Init(run.text, run.characterBox, inner, 6, 2, 0, Kit_SmartPtr<Kit_Info>(),
                      run.style, 0);
            if (run.text.len() > 0)
                text.SetEntityList(run.frame.kind, run.frame.entities);
            // The run's boxes still lie around the origin, so moving by this difference brings the
            // text box's origin onto the point.
            text.Translate(point - run.textBox.GetOrigin());
            text.GetInfo()->SetValue(Kit_string("Justification"), Kit_Val(run.justification));
            // Marks the last run of every line but the final one.
            const bool newLine = k + 1 == line.runs.size() && li + 1 < lines.size();
            text.GetInfo()->SetValue(Kit_string("V5NewLine"), Kit_Val(newLine ? 1 : 0));
            result.AddText(text);

            if (k + 1 < line.runs.size()) {
                double stack = 0.0;
                // Adds 0 inside a stack and the full stack width at its end.
                along += line.GetStackWidth(k, stack) ? stack : run.textBox.GetWidth();
                if (run.frameType != 0)
                    along += right;
            }
        }
        down += line.GetMaxHalfGap();
    }
    result.MinWidth() = wrapped ? width : 0.0;
    // The list takes the colour of the very first run, made opaque, or black when there is none.
    Kit_RGB first(0, 0, 0, 255);
    if (!lines.empty() && !lines[0].runs.empty())
        first = lines[0].runs[0].colour;
    result.GetInfo()->SetColorId(
        kit_color_table_get_id_rgba(first.red(), first.green(), first.blue(), 255));
    placement.anchor = 6;
    return result;
}

Kit_StatusValue g5r_ann_build_text_from_rtf(const Kit_string& text, Kit_AnnotationTextList& list,
                                            g5r_TextBlockPlacement* placement,
                                            const g5r_TextStyleRecord* options)
{
    // Stands in for a null placement; the changes Layout makes to it are then dropped.
    g5r_TextBlockPlacement none;
    g5r_TextBlockPlacement& p = placement ? *placement : none;
    g5r_TextLayout layout(text, options, p);
    list = layout.Layout(p);
    // A text that yields no runs gives an empty list and status -1.
    return Kit_StatusValue(list.GetNumTexts() > 0 ? 0 : -1);
}
