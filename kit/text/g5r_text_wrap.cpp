// Wrapping the lines of a layout at a width: a line that is too wide is cut
// at a word break of its overflowing run, or failing that at any character,
// and the rest goes on a new line that is wrapped in its turn.
#include "kit/text/g5r_text_layout.h"
#include "kit/text/g5r_text_measure.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace {

// A prefix may overflow the width by this share: measuring noise.
constexpr double kOverflowAllowance = 1.0008;

// Cuts one wrapping makes at most; the rest of the text stays on its line.
constexpr std::size_t kMaxWrapCuts = 4096;

// The character-box width of a text in the run's style at full size.
double PrefixWidth(const g5r_TextRun& run, const Kit_string& text, double angle,
                   Kit_OrientedBox* textBox = nullptr, Kit_OrientedBox* charBox = nullptr)
{
    const std::uint8_t fixed = 0;
    const g5r_TextStyleRecord record(run.style, 1, 1.0, 1.0, &fixed);
    Kit_OrientedBox chars;
    Kit_OrientedBox line;
    const Kit_pnt origin(0.0, 0.0, 0.0);
    const int centre = 4;
    g5r_ann_text_extent(text, record, angle, chars, line, origin, centre, false);
    if (textBox)
        *textBox = line;
    if (charBox)
        *charBox = chars;
    return chars.GetWidth();
}

bool IsBlank(char16_t c)
{
    return c == u' ';
}

} // namespace

double g5r_TextLine::GetRunEnd(size_t k, const double& x) const
{
    return x + runs[k].characterBox.GetWidth();
}

int g5r_TextRun::SplitAt(const int& k, g5r_TextRun& left, g5r_TextRun& right) const
{
    if (k <= 0)
        return 0;
    // left_excl gives nothing at the end of the text: a cut there keeps it all.
    Kit_string leftText = k < text.len() ? text.left_excl(k) : text;
    g5r_string_trim_right(leftText);
    Kit_string rightText = k < text.len() ? text.right(k) : Kit_string("");
    g5r_string_trim_left(rightText);
    auto make = [&](const Kit_string& part, g5r_TextRun& out) {
        Kit_OrientedBox chars;
        Kit_OrientedBox line;
        PrefixWidth(*this, part, angle, &line, &chars);
        out = g5r_TextRun(charHeight, chars, line, part, style, frameType, colour, angle,
                          subscript, superscript, justification);
    };
    make(leftText.IsNull() ? Kit_string("") : leftText, left);
    make(rightText.IsNull() ? Kit_string("") : rightText, right);
    return 1;
}

int g5r_TextRun::SplitToFit(double width, const double& x0, const int& mode, g5r_TextRun& left,
                            g5r_TextRun& right) const
{
    const int n = text.len();
    // The places a cut may take, in order: word breaks, or every character.
    std::vector<int> cuts;
    for (int i = 1; i <= n; ++i) {
        if (mode == 0 && i < n) {
            const char16_t before = text.at(i - 1);
            const bool inWord = !IsBlank(before) && before != u'-';
            const bool blankNext = IsBlank(text.at(i));
            if (inWord != blankNext)
                continue;
        }
        cuts.push_back(i);
    }
    const auto fits = [&](std::size_t c) {
        const Kit_string prefix = cuts[c] == n ? text : text.left_excl(cuts[c]);
        return !(x0 + PrefixWidth(*this, prefix, 0.0) > width * kOverflowAllowance);
    };
    // A prefix is never narrower than a shorter one: the first cut that does
    // not fit is found by doubling, then halving, so a long run is measured
    // a few dozen times, not once per character.
    std::size_t good = 0;  // cuts before this one fit
    std::size_t bad = cuts.size();
    for (std::size_t probe = 0; probe < cuts.size(); probe = 2 * probe + 1) {
        if (!fits(probe)) {
            bad = probe;
            break;
        }
        good = probe + 1;
    }
    while (good < bad) {
        const std::size_t middle = good + (bad - good) / 2;
        if (fits(middle))
            good = middle + 1;
        else
            bad = middle;
    }
    if (good == cuts.size())
        return 0;
    return SplitAt(good == 0 ? 0 : cuts[good - 1], left, right);
}

int g5r_TextLine::SplitAtWidth(const double& width, g5r_TextLine& left, g5r_TextLine& right) const
{
    double x = 0.0;
    for (size_t k = 0; k < runs.size(); ++k) {
        const double end = GetRunEnd(k, x);
        if (end > width) {
            g5r_TextRun l;
            g5r_TextRun r;
            const int words = 0;
            const int characters = 1;
            if (runs[k].SplitToFit(width, x, words, l, r) ||
                runs[k].SplitToFit(width, x, characters, l, r)) {
                left.runs.assign(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(k));
                left.runs.push_back(l);
                if (r.text.len() > 0)
                    right.runs.push_back(r);
                right.runs.insert(right.runs.end(),
                                  runs.begin() + static_cast<std::ptrdiff_t>(k + 1), runs.end());
                return 1;
            }
        }
        x = end;
    }
    return 0;
}

void g5r_TextLayout::InsertLine(const g5r_TextLine& line, const size_t& index)
{
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(std::min(index, lines.size())), line);
}

int g5r_TextLayout::WrapLines(const double& width)
{
    // A line cut in two goes on with its rest; the lines a text may be cut
    // into are bounded, so a huge word in a narrow frame cannot run away.
    std::vector<g5r_TextLine> wrapped;
    wrapped.reserve(lines.size());
    std::size_t cuts = 0;
    for (g5r_TextLine& line : lines) {
        g5r_TextLine current = line;
        while (cuts < kMaxWrapCuts && current.GetWidth() > width) {
            g5r_TextLine left;
            g5r_TextLine right;
            if (!current.SplitAtWidth(width, left, right))
                break;
            ++cuts;
            wrapped.push_back(left);
            current = right;
        }
        wrapped.push_back(current);
    }
    lines = std::move(wrapped);
    return 0;
}
