// A host note's text reaches the host as curves: drawn in the kit's stroke
// fonts, stored as straight-segment splines in the note's view, the note's
// box fitted to them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kit/base/kit_string.h"
#include "kit/text/g5r_stroke_fonts.h"
#include "kit/text/g5r_stroke_glyphs.h"
#include "platform/host/host_db.h"
#include "platform/host/host_notes.h"
#include "platform/host/host_state.h"
#include "platform/host/host_views.h"
#include "plugin/shell/mc_note_strokes.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/mc_tools_state.h"

namespace {

constexpr double kEps = 1e-9;

struct Box3 {
    double lo[3] = {1e300, 1e300, 1e300};
    double hi[3] = {-1e300, -1e300, -1e300};
    int curves = 0;

    void Add(const double* p)
    {
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    }
    double Size(int i) const { return hi[i] - lo[i]; }
};

// Every point of the spline curves in the database from the given
// position in database order on; in a view's coordinates when one is given.
Box3 CurvesFrom(int first, int16_t view = 0)
{
    Box3 box;
    db_list_ent_type* pos = host_state().db_start;
    db_list_ent_type* found = nullptr;
    ent e;
    int at = 0;
    while (get_ent(&pos, &e, &found, SEL_ALIVE, ALL_ENTITY_KINDS)) {
        if (at++ < first || e.kind != ENT_SPLINE) continue;
        EXPECT_EQ(e.sp.order, 2);
        EXPECT_EQ(e.sp.flag, SPLINE_FLAG_NOTE_TEXT);
        ++box.curves;
        for (int s = 0; s < e.sp.n_segs; ++s) {
            const double* c = e.sp.coef + 6 * s;
            double ends[2][3] = {{c[0], c[1], c[2]}, {c[0] + c[3], c[1] + c[4], c[2] + c[5]}};
            for (double* q : ends) {
                double v[3] = {q[0], q[1], q[2]};
                if (view > 0) world_to_view(q, view, v);
                box.Add(v);
            }
        }
    }
    return box;
}

int EntityCount()
{
    return CurvesFrom(0).curves + [] {
        int n = 0;
        db_list_ent_type* pos = host_state().db_start;
        db_list_ent_type* found = nullptr;
        ent e;
        while (get_ent(&pos, &e, &found, SEL_ALIVE, ALL_ENTITY_KINDS))
            if (e.kind != ENT_SPLINE) ++n;
        return n;
    }();
}

// A note of the text in the font at the position of a view, its text
// drawn into the host; the number of curves stored.
int DrawNote(const std::string& text, int font, double height, double angle, int justification,
             const double pos[3], int16_t view, note_type* out = nullptr)
{
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back(0);
    note_type note{};
    note.text = copy.data();
    InitNoteFA(&note.fa);
    note.fa.font = static_cast<int16_t>(font);
    note.fa.height = height;
    note.fa.angle = angle;
    note.fa.justification = static_cast<int16_t>(justification);
    calc_note(&note, view, pos);
    const McNoteStrokes strokes = mc_DrawNoteText(note);
    const note_strokes s = strokes.View();
    fit_note_box(&note, &s);
    if (out) {
        *out = note;
        out->text = nullptr;
    }
    return store_note_strokes(&note, &s, 3, 7, 0);
}

std::string Utf8(int codePoint)
{
    const char16_t units[2] = {static_cast<char16_t>(codePoint), 0};
    return Kit_string(units).Utf8();
}

class NoteStrokes : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_state().reset();
        mc_tools_state().reset();
        const double z[3] = {0, 0, 1};
        bool found = false;
        find_view_k(z, &top, 1, &found);
    }
    void TearDown() override
    {
        host_state().reset();
        mc_tools_state().reset();
    }
    int16_t top = 1;
};

const char* const kLatinFonts[] = {"GOTH", "ROM1", "ROM2", "ROM3", "SSS3"};

int FontNumber(const char* name)
{
    for (int i = 0; i < g5r_stroke_font_count; ++i)
        if (std::strcmp(g5r_stroke_font_table[i].name, name) == 0) return i + 1;
    ADD_FAILURE() << name;
    return 1;
}

}  // namespace

// For each Latin font: every glyph as a note of its own lands in the host
// as curves exactly the size of its box in the tables; then a line of every
// glyph, whose curves span from the first glyph's ink to the last one's.
TEST_F(NoteStrokes, EveryGlyphOfEachLatinFontBecomesHostCurvesOfItsTableSize)
{
    for (const char* name : kLatinFonts) {
        SCOPED_TRACE(name);
        const int number = FontNumber(name);
        EXPECT_STREQ(mc_NoteFontName(number), name);
        const g5r_StrokeFontDesc& font = g5r_stroke_font_table[number - 1];
        const double height = 4.0;
        const double unit = height / font.CellHeight();
        const double pos[3] = {100.0, 50.0, 0.0};
        std::string line;
        std::vector<int> drawn;
        for (int r = 0; r < font.glyphs->runCount; ++r) {
            for (int cp = font.glyphs->runs[r].first; cp <= font.glyphs->runs[r].last; ++cp) {
                SCOPED_TRACE(testing::Message() << "U+" << std::hex << cp);
                int h = 0, w = 0;
                font.Lookup(cp, h, w);
                const int before = EntityCount();
                const int stored = DrawNote(Utf8(cp), number, height, 0.0, 0, pos, top);
                const Box3 box = CurvesFrom(before);
                EXPECT_EQ(stored, box.curves);
                line += Utf8(cp);
                if (cp == 0x20) {
                    EXPECT_EQ(stored, 0);
                    continue;
                }
                drawn.push_back(cp);
                ASSERT_GT(stored, 0);
                EXPECT_NEAR(box.Size(0), w * unit, kEps);
                EXPECT_NEAR(box.Size(1), h * unit, kEps);
                EXPECT_NEAR(box.Size(2), 0.0, kEps);
                EXPECT_NEAR((box.lo[0] + box.hi[0]) / 2, pos[0] + font.DefaultWidth() * unit / 2, kEps);
            }
        }
        const int before = EntityCount();
        note_type note{};
        DrawNote(line, number, height, 0.0, 0, pos, top, &note);
        const Box3 box = CurvesFrom(before);
        int h = 0, wFirst = 0, wLast = 0;
        font.Lookup(drawn.front(), h, wFirst);
        font.Lookup(drawn.back(), h, wLast);
        const double pitch = font.DefaultWidth() * unit;
        const double firstAt = line[0] == ' ' ? pitch : 0.0;
        const int chars = static_cast<int>(Kit_string(line.c_str()).len());
        EXPECT_NEAR(box.lo[0], pos[0] + firstAt + (pitch - wFirst * unit) / 2, kEps);
        EXPECT_NEAR(box.hi[0], pos[0] + chars * pitch - (pitch - wLast * unit) / 2, kEps);
        // The note's box is the drawn text's.
        EXPECT_NEAR(note.box[0], box.lo[0], kEps);
        EXPECT_NEAR(note.box[1], box.lo[1], kEps);
        EXPECT_NEAR(note.box[2], box.hi[0], kEps);
        EXPECT_NEAR(note.box[3], box.hi[1], kEps);
    }
}

// Turned by the note's angle and justified on its end, in a side view: the
// curves lie in the view's plane and end at the note's position.
TEST_F(NoteStrokes, RotatedRightJustifiedNoteInASideView)
{
    const double y[3] = {0, -1, 0};
    int16_t front = 0;
    bool found = false;
    find_view_k(y, &front, 1, &found);
    ASSERT_NE(front, top);
    const double pos[3] = {20.0, 10.0, 5.0};
    const double angle = std::acos(-1.0) / 2;  // reads up the view
    const int before = EntityCount();
    ASSERT_GT(DrawNote("LINE", FontNumber("ROM1"), 3.0, angle, 2, pos, front), 0);
    const Box3 box = CurvesFrom(before, front);
    const g5r_StrokeFontDesc& font = g5r_stroke_font_table[FontNumber("ROM1") - 1];
    int h = 0, wE = 0, wL = 0, hL = 0;
    font.Lookup('E', h, wE);
    font.Lookup('L', hL, wL);
    const double unit = 3.0 / font.CellHeight();
    const double pitch = font.DefaultWidth() * unit;
    // In the view's plane, at the note's depth.
    EXPECT_NEAR(box.lo[2], pos[2], kEps);
    EXPECT_NEAR(box.hi[2], pos[2], kEps);
    // Ending at the position: the last glyph's ink half its spare pitch short.
    EXPECT_NEAR(box.hi[1], pos[1] - (pitch - wE * unit) / 2, kEps);
    EXPECT_NEAR(box.lo[1], pos[1] - 4 * pitch + (pitch - wL * unit) / 2, kEps);
    // Capitals stand on the baseline, which runs through the position; the
    // letters' tops lie towards minus X.
    EXPECT_NEAR(box.hi[0], pos[0], kEps);
    EXPECT_NEAR(box.lo[0], pos[0] - hL * unit, kEps);
    // Its world points lie in the view: the same as the view's depth.
    const Box3 world = CurvesFrom(before);
    double w[3];
    view_to_world(pos, front, w);
    EXPECT_NEAR(world.lo[1], w[1], kEps);
    EXPECT_NEAR(world.hi[1], w[1], kEps);
}

// A code point no font covers shows a box, counted for the import's log;
// broken stroke descriptions are refused.
TEST_F(NoteStrokes, UncoveredCharactersAndBadStrokes)
{
    const double pos[3] = {0, 0, 0};
    ASSERT_EQ(mc_CreateNote("A\xee\x80\x80" "B", pos, top, 3, 2, 1, 2.0), 0);
    EXPECT_EQ(mc_tools_state().note_boxed_chars, 1);
    const Box3 box = CurvesFrom(0);
    EXPECT_GE(box.curves, 3);
    // The note stored with its text and its box around the curves.
    db_list_ent_type* p = host_state().db_start;
    db_list_ent_type* found = nullptr;
    ent e;
    bool note = false;
    while (get_ent(&p, &e, &found, SEL_ALIVE, ENT_NOTE)) {
        note = true;
        EXPECT_STREQ(e.note.text, "A\xee\x80\x80" "B");
        EXPECT_NEAR(e.note.box[0], box.lo[0], kEps);
        EXPECT_NEAR(e.note.box[2], box.hi[0], kEps);
        EXPECT_EQ(e.level, 2);
    }
    EXPECT_TRUE(note);

    note_type n{};
    n.view = top;
    const int counts[2] = {2, -1};
    const double pts[6] = {0, 0, 0, 1, 1, 0};
    const note_strokes negative{2, counts, pts};
    EXPECT_EQ(store_note_strokes(&n, &negative, 1, 1, 0), -1);
    const note_strokes missing{1, counts, nullptr};
    EXPECT_EQ(store_note_strokes(&n, &missing, 1, 1, 0), -1);
    const int one[1] = {1};
    const note_strokes single{1, one, pts};
    EXPECT_EQ(store_note_strokes(&n, &single, 1, 1, 0), 0);
    n.box[0] = 7;
    fit_note_box(&n, &missing);
    EXPECT_EQ(n.box[0], 7);
}
