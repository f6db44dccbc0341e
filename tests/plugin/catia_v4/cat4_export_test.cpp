// The V4 model export against the stand-in V4 plug-in: a host document of
// points, lines and arcs on several levels, in several colours and line
// styles, exported; the journal of the writers holds the calls the export
// makes, with records checked against hand-worked numbers.
#include "plugin/catia_v4/cat4_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/host/host_app.h"
#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "platform/host/host_views.h"
#include "plugin/catia_v4/cat4_exports.h"
#include "plugin/catia_v4/cat4_plugin_write.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/v4_plugin_loader.h"
#include "tests/plugin/shell/shell_test_fixture.h"
#include "tests/support/host/host_store.h"
#include "tests/support/host/sld_tables.h"
#include "tests/support/v4_host_dir.h"
#include "tests/support/v4_journal.h"

namespace {

using rivu::test::V4Journal;
using rivu::test::V4JournalCall;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;

// Each test stores entities in the host document, exports it with Export(), and checks the journal
// of plug-in calls saved beside the model file. Entities() condenses that journal to one record
// per point, line or arc, in the order they were written, so tests can match records to stored
// entities by index. The export state and the service outlive a test, so SetUp puts both into a
// known condition.
class V4Export : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        StartWithSettingsFile();
        // The plug-in has to be loaded before the exports run. ASSERT ends SetUp here on failure,
        // and the message carries the loader's own error text.
        ASSERT_TRUE(cat_LoadV4Plugin(rivu::test::v4_standin_library())) << V4PluginLoadError();
        // The service's write state as the start-up leaves it.
        GetCat4ExportsInstance()->SetWriteSettings(GetWriteV4Settings());
        // Without a comment reader the export makes no wrmodcom call, which the tests that compare
        // the whole call list count on.
        GetCat4ExportsInstance()->SetWriteCallbacks(nullptr);
        // Millimetres are the starting unit for the tests; the inch test switches over before it
        // stores anything.
        SetMetric(true);
        cat4_export_state().reset();
    }

    void TearDown() override
    {
        // Cleared while the host set up by the base fixture is still there; the base TearDown
        // comes last, mirroring SetUp.
        cat4_export_state().reset();
        ShellTest::TearDown();
    }

    // Stores an entity record with its colour, level and line style.
    static db_list_ent_type* Store(ent e, std::uint8_t colour = 10, int level = 1, int style = 1)
    {
        attributes a{0, 1, static_cast<std::uint32_t>(style), 0};
        db_list_ent_type* out = nullptr;
        bool ok = false;
        store_ent(&e, &out, STATUS_VISIBLE, colour, level, &a, &ok);
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
        // The caller gets whatever pointer the host left, null if it set none.
        EXPECT_TRUE(ok) << host_last_error();
        return out;
    }

    static ent Point(double x, double y, double z)
    {
        ent e;
        // The record is cleared first so that fields the test does not set hold no stray values
        // when it is stored.
        zero_ent(e);
        e.kind = ENT_POINT;
        e.pt = {{x, y, z}};
        return e;
    }

    static ent Line(const std::array<double, 3>& a, const std::array<double, 3>& b)
    {
        ent e;
        zero_ent(e);
        e.kind = ENT_LINE;
        for (int i = 0; i < 3; ++i) {
            e.ln.p1[i] = a[i];
            e.ln.p2[i] = b[i];
        }
        return e;
    }

    // An arc in a view whose rows are the view's X, Y and Z axes.
    static ent Arc(const double rows[9], const std::array<double, 3>& centre, double r, double sa,
                   double sweep)
    {
        ent e;
        zero_ent(e);
        e.kind = ENT_ARC;
        bool found = false;
        // The host finds the view by its axes and puts its number in the record. The centre and
        // angles set below are relative to that view, not to the world.
        find_view_m(rows, &e.arc.view, 1, &found);
        EXPECT_TRUE(found);
        for (int i = 0; i < 3; ++i) e.arc.c[i] = centre[i];
        e.arc.r = r;
        // Both angles are in radians, as the host holds them; the export turns them into degrees.
        // A negative sweep runs clockwise.
        e.arc.sa = sa;
        e.arc.sweep = sweep;
        return e;
    }

    // Exports the document; the journal the stand-in saved beside the file.
    V4Journal Export(const std::string& file = "out.model")
    {
        const std::string path = folder.File(file);
        // The function returns a journal, so a failed write is recorded here and the reading still
        // goes on.
        EXPECT_EQ(cat4_WriteModelFile(path.c_str()), 1);
        // The state keeps the name as handed to the plug-in, without its extension: "out.model" is
        // kept as "out", so the extension is added again to find the journal.
        return rivu::test::read_v4_journal(cat4_export_state().last_name + ".model");
    }

    // The calls that wrote entities, each with its three attribute calls.
    struct Written {
        V4JournalCall writer;
        // The three attributes stay at -1 when their call is absent from the journal, so a
        // forgotten attribute call fails the comparison instead of passing as 0.
        int colour = -1;
        int layer = -1;
        int style = -1;
    };
    static std::vector<Written> Entities(const V4Journal& journal)
    {
        std::vector<Written> written;
        for (std::size_t i = 0; i < journal.calls.size(); ++i) {
            const V4JournalCall& call = journal.calls[i];
            // An attribute call is credited to the last writer pushed, so a writer has to come
            // before it. Only the point, line and arc writers are gathered here; the test of the
            // free-form kinds walks the journal itself.
            if (call.function == "wrentcol") written.back().colour = int(call.integer(1));
            if (call.function == "wrentlay") written.back().layer = int(call.integer(1));
            if (call.function == "wrentlty") written.back().style = int(call.integer(1));
            if (call.function == "wrpt3D" || call.function == "wrln3D" ||
                call.function == "wrcon3D") {
                written.push_back({call});
            }
        }
        return written;
    }

    static void ExpectNear(const std::vector<double>& got, const std::vector<double>& want)
    {
        // Stops this helper before it reads past the end of the shorter list. It does not stop the
        // calling test, which carries on with its next check.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], want[i], 1e-9) << "double " << i;
        }
    }
};

// The rows are the view's X, Y and Z axes in the world. Here they are the world's own, so view and
// world coordinates agree.
constexpr double kTop[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// Looking along +y: X = (1, 0, 0), Y = (0, 0, 1), Z = (0, -1, 0).
constexpr double kFront[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};

TEST_F(V4Export, ADocumentIsWrittenAsOneModelInOrder)
{
    Store(Point(1, 2, 3), 12, 5);
    Store(Line({0, 0, 0}, {3, 4, 0}), 9, 6, 2);
    Store(Arc(kTop, {1, 1, 0}, 2, 0, kPi / 2), 14, 7, 3);
    // Entities come out in the order they were stored, and each writer is followed by colour,
    // layer and line style in that order. The model is started once before them and saved once
    // after them.
    const V4Journal journal = Export();
    ASSERT_TRUE(journal.ok()) << journal.error;
    EXPECT_EQ(journal.functions(),
              (std::vector<std::string>{"wrinimd2", "wrset", "wrpt3D", "wrentcol", "wrentlay",
                                        "wrentlty", "wrln3D", "wrentcol", "wrentlay", "wrentlty",
                                        "wrcon3D", "wrentcol", "wrentlay", "wrentlty", "wrV4mdl"}));
    const V4JournalCall& start = journal.calls[0];
    EXPECT_EQ(start.integer(0), 4);
    EXPECT_EQ(start.text(1), "CatWrite");
    // This argument is the length of the model's unit in millimetres: 1.0 here, 25.4 from an inch
    // host.
    EXPECT_EQ(start.real(2), 1.0);
    EXPECT_EQ(start.real(3), 0.0);
    const V4JournalCall& save = journal.calls.back();
    // The plug-in is given the name without ".model", although Export() was asked for "out.model".
    EXPECT_EQ(save.text(0), folder.File("out"));
    EXPECT_EQ(save.integer(1), 2);  // the default code page
    EXPECT_EQ(save.result, 0);

    const std::vector<Written> written = Entities(journal);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0].writer.integer(0), 0);
    // Exact comparison is possible because a point's coordinates are passed on without arithmetic.
    // Computed records go through ExpectNear instead.
    EXPECT_EQ(written[0].writer.reals(1), (std::vector<double>{1, 2, 3}));
    // Light red, light blue and yellow; a point is written in style 4.
    EXPECT_EQ(written[0].colour, 2);
    EXPECT_EQ(written[0].layer, 5);
    EXPECT_EQ(written[0].style, 4);
    // Length 5 along (0.6, 0.8, 0) from the origin.
    ExpectNear(written[1].writer.reals(1), {0, 5, 0.6, 0.8, 0, 0, 0, 0});
    EXPECT_EQ(written[1].colour, 4);
    EXPECT_EQ(written[1].layer, 6);
    EXPECT_EQ(written[1].style, 2);
    EXPECT_EQ(written[2].writer.integer(1), 20);
    // The 15 doubles are, for x, then y, then z, the centre's coordinate followed by that of the X
    // axis and of the Y axis; then the centre again, the radius, and the start and end angles in
    // degrees. For centre (1, 1, 0) the first nine are 1 1 0, 1 0 1, 0 0 0, then 1 1 0, 2, 0 and
    // 90.
    ExpectNear(written[2].writer.reals(2), {1, 1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 2, 0, 90});
    EXPECT_EQ(written[2].colour, 5);
    EXPECT_EQ(written[2].layer, 7);
    EXPECT_EQ(written[2].style, 4);

    EXPECT_EQ(cat4_export_state().entities_written, 3);
    // The model was freed: the next export starts a model of its own.
    EXPECT_TRUE(Export("again.model").ok());
}

TEST_F(V4Export, AnInchHostWritesAModelInInches)
{
    SetMetric(false);
    Store(Point(1, 2, 3));
    Store(Line({1, 1, 1}, {1, 1, 3}));
    const V4Journal journal = Export();
    ASSERT_TRUE(journal.ok()) << journal.error;
    EXPECT_EQ(journal.calls[0].real(2), 25.4);
    const std::vector<Written> written = Entities(journal);
    ASSERT_EQ(written.size(), 2u);
    // Coordinates as the host holds them: the model's unit is the inch.
    EXPECT_EQ(written[0].writer.reals(1), (std::vector<double>{1, 2, 3}));
    // A line record is the start and end parameter, the unit direction and the start point. From
    // (1, 1, 1) to (1, 1, 3) this gives 0 and 2, then (0, 0, 1), then (1, 1, 1), with the length
    // counted in inches.
    ExpectNear(written[1].writer.reals(1), {0, 2, 0, 0, 1, 1, 1, 1});
}

TEST_F(V4Export, AttributesAreMappedToV4Ones)
{
    struct Case {
        std::uint8_t colour;
        int level;
        int style;
        int v4_colour;
        int v4_layer;
        int v4_style;
    };
    const Case cases[] = {
        {15, 255, 5, 1, 0, 3},     {0, 1, 1, 6, 1, 1},    {1, 254, 3, 58, 254, 4},
        {213, 100, 4, 81, 100, 4}, {255, 2, 9, 13, 2, 1}, {247, 3, 0, 9, 3, 1},
    };
    // Lines are used because a point is written in style 4 whatever its own style. The cases cover
    // host level 255 becoming layer 0 while 254 is kept, and the host styles 0 and 9, which have
    // no V4 counterpart, becoming style 1.
    for (const Case& c : cases) Store(Line({0, 0, 0}, {1, 0, 0}), c.colour, c.level, c.style);
    const std::vector<Written> written = Entities(Export());
    // All cases share one document and one export, so the counts must agree before records are
    // matched to cases by index.
    ASSERT_EQ(written.size(), std::size(cases));
    for (std::size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(written[i].colour, cases[i].v4_colour);
        EXPECT_EQ(written[i].layer, cases[i].v4_layer);
        EXPECT_EQ(written[i].style, cases[i].v4_style);
    }
}

TEST_F(V4Export, TheMapsFollowTheirTables)
{
    const int colours[][2] = {{0, 6},    {7, 16},  {15, 1},   {16, 6},   {41, 64},  {150, 3},
                              {216, 67}, {232, 6}, {245, 21}, {253, 88}, {254, 72}, {255, 13}};
    for (const auto& c : colours) {
        EXPECT_EQ(cat4_MapColor(static_cast<std::uint8_t>(c[0])), c[1]) << c[0];
    }
    // Host styles 1 to 5 have entries of their own, with 3 and 4 both giving 4. Values outside
    // that range, negative ones included, fall back to 1.
    const int styles[][2] = {{1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 3}, {0, 1}, {6, 1}, {-1, 1}};
    for (const auto& s : styles) EXPECT_EQ(cat4_MapLineStyle(s[0]), s[1]) << s[0];
}

// A clockwise arc swaps its ends: start 90 with sweep -90 is written as 0 to 90. The start is
// brought into one turn and the end follows from it, so it may pass 360: start 10 with sweep -20
// begins at -10, which is 350, and ends at 370. A start of 400 becomes 40. A sweep of 0 or of a
// whole turn is written as 0 to 360 and loses its own start angle.
TEST_F(V4Export, ArcsRunForwardsFromStartToEndInDegrees)
{
    struct Case {
        const char* what;
        double sa, sweep;  // degrees
        double start, end;
    };
    const Case cases[] = {
        {"quarter", 30, 60, 30, 90},
        {"clockwise quarter", 90, -90, 0, 90},
        {"across 0", 350, 20, 350, 370},
        {"across 0 clockwise", 10, -20, 350, 370},
        {"sweep 0 is a full circle", 45, 0, 0, 360},
        {"a whole turn", 45, 360, 0, 360},
        {"a whole turn clockwise", 200, -360, 0, 360},
        {"start beyond a turn", 400, 30, 40, 70},
    };
    for (const Case& c : cases) Store(Arc(kTop, {0, 0, 5}, 3, c.sa * kDeg, c.sweep * kDeg));
    const std::vector<Written> written = Entities(Export());
    ASSERT_EQ(written.size(), std::size(cases));
    for (std::size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::vector<double> r = written[i].writer.reals(2);
        // Guards the fixed indexes below: 12 is the radius, 13 the start angle and 14 the end
        // angle.
        ASSERT_EQ(r.size(), 15u);
        EXPECT_NEAR(r[13], cases[i].start, 1e-9);
        EXPECT_NEAR(r[14], cases[i].end, 1e-9);
        EXPECT_EQ(r[12], 3);
    }
}

TEST_F(V4Export, AnArcOfAnotherViewIsWrittenInWorldCoordinates)
{
    // Centre (1, 2, 3) of the front view is (1, -3, 2) in the world; the
    // view's X and Y axes are the world's x and z.
    Store(Arc(kFront, {1, 2, 3}, 4, 0, kPi));
    const std::vector<Written> written = Entities(Export());
    ASSERT_EQ(written.size(), 1u);
    // The centre is 1 * (1, 0, 0) + 2 * (0, 0, 1) + 3 * (0, -1, 0) = (1, -3, 2). Taken by
    // coordinate with the two axes this gives 1 1 0, -3 0 0 and 2 0 1, then the centre again,
    // radius 4, and 0 to 180 degrees.
    ExpectNear(written[0].writer.reals(2), {1, 1, 0, -3, 0, 0, 2, 0, 1, 1, -3, 2, 4, 0, 180});
}

TEST_F(V4Export, ALineOfLengthZeroHasNoDirection)
{
    Store(Line({2, 3, 4}, {2, 3, 4}));
    const std::vector<Written> written = Entities(Export());
    ASSERT_EQ(written.size(), 1u);
    // Dividing by a length of 0 would put NaN in the direction. The record has both parameters and
    // the direction at zero and still keeps the point.
    EXPECT_EQ(written[0].writer.reals(1), (std::vector<double>{0, 0, 0, 0, 0, 2, 3, 4}));
}

TEST_F(V4Export, AnEmptyDocumentStillMakesAModelFile)
{
    const V4Journal journal = Export();
    ASSERT_TRUE(journal.ok()) << journal.error;
    EXPECT_EQ(journal.functions(), (std::vector<std::string>{"wrinimd2", "wrset", "wrV4mdl"}));
    EXPECT_TRUE(std::filesystem::exists(folder.File("out.model")));
    const auto bars = ui->RecordsOf(rivu::ui::RecordKind::ProgressUpdate);
    ASSERT_FALSE(bars.empty());
    // With nothing to export the progress bar still appears, with a range of 0, and has to be
    // closed exactly once.
    EXPECT_EQ(bars.front().progress.lower.range, 0);
    EXPECT_EQ(ui->RecordsOf(rivu::ui::RecordKind::ProgressClose).size(), 1u);
}

TEST_F(V4Export, KindsThatAreNotExportedGetNoCall)
{
    ent nurbs;
    zero_ent(nurbs);
    nurbs.kind = ENT_NURBS;
    // A flat curve: two coordinates per control point.
    double data[] = {0, 0, 1, 1, 0, 0, 1, 1};
    // The data array holds the 4 knots 0, 0, 1, 1 first and then 2 poles of 2 doubles, 8 values in
    // all.
    nurbs.nb.n_knots = 4;
    nurbs.nb.n_poles = 2;
    nurbs.nb.degree = 1;
    nurbs.nb.dim = 2;
    nurbs.nb.t0 = 0;
    nurbs.nb.t1 = 1;
    nurbs.nb.data = data;
    db_list_ent_type* out = nullptr;
    put_nurbs_in_db(&nurbs.nb, 10, 1, nullptr, 0, &out);
    ent note;
    zero_ent(note);
    note.kind = ENT_DATA;
    Store(note);
    // The host may decline to store the flat curve, leaving the pointer null; the direct check is
    // then skipped. If it was stored, it must still have two coordinates, or the call below would
    // be testing another kind of curve.
    if (out != nullptr) {
        ent stored;
        ASSERT_EQ(get_ent_from_eptr(out, &stored), 0);
        EXPECT_EQ(stored.nb.dim, 2);
        EXPECT_EQ(cat4_WriteEntity(stored), kCat4NotExported);
    }
    const V4Journal journal = Export();
    EXPECT_EQ(journal.functions(), (std::vector<std::string>{"wrinimd2", "wrset", "wrV4mdl"}));
    EXPECT_EQ(cat4_export_state().entities_written, 0);
}

// The free-form kinds go to their own writers and get their attributes like
// the others.
TEST_F(V4Export, EveryExportedKindGoesToItsWriter)
{
    // A cubic spline of one segment from (0, 0, 0) to (1, 1, 0).
    double coef[] = {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    spline sp{};
    sp.t0 = 0;
    sp.t1 = 1;
    sp.n_segs = 1;
    sp.order = 4;
    sp.dim = 3;
    db_list_ent_type* out = nullptr;
    ASSERT_TRUE(alloc_spline_data_ptr(&sp, 0));
    // The coefficients can be copied only once the buffer has been allocated: 1 segment * 4
    // coefficients * 3 coordinates = 12 doubles.
    std::copy(coef, coef + 12, sp.coef);
    put_spline_in_db(&sp, 1, 3, 21, 0, 0, &out);
    ASSERT_NE(out, nullptr) << host_last_error();
    // Straight NURBS curves: plain (3 doubles a pole), rational (4), flat (2).
    for (const int dim : {3, 4, 2}) {
        std::vector<double> data = {0, 0, 1, 1};
        for (int pole = 0; pole < 2; ++pole) {
            // In a rational pole the weight comes before the coordinates. The second pole is thus
            // 1, 2, 1, 0 for four doubles, 2, 1, 0 for three and 2, 1 for two.
            if (dim == 4) data.push_back(1.0);
            data.push_back(pole * 2.0);
            data.push_back(1.0);
            if (dim >= 3) data.push_back(0.0);
        }
        nb_type nb{};
        nb.n_knots = 4;
        nb.n_poles = 2;
        nb.degree = 1;
        nb.dim = static_cast<std::uint8_t>(dim);
        nb.t0 = 0;
        nb.t1 = 1;
        nb.one = 1;
        nb.data = data.data();
        out = nullptr;
        // The level is derived from the pole size, giving 25, 26 and 24, so the layers in the
        // journal tell which curves were written.
        put_nurbs_in_db(&nb, 4, 22 + dim, nullptr, 0, &out);
        if (dim >= 3) {
            ASSERT_NE(out, nullptr) << host_last_error();
        }
    }
    const double corners[4][3] = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {2, 3, 0}};
    ASSERT_NE(rivu_test::StorePlanePatch(corners), nullptr);

    const V4Journal journal = Export();
    ASSERT_TRUE(journal.ok()) << journal.error;
    std::vector<std::string> writers;
    std::vector<int> layers;
    // The bound keeps the three calls after the writer inside the journal.
    for (std::size_t i = 0; i + 3 < journal.calls.size(); ++i) {
        const std::string& f = journal.calls[i].function;
        if (f != "wrcrv3D" && f != "wrsurf") continue;
        writers.push_back(f);
        // Each followed by its colour, layer and line style.
        EXPECT_EQ(journal.calls[i + 1].function, "wrentcol");
        // The attribute calls name their entity by the value its writer returned.
        EXPECT_EQ(journal.calls[i + 1].integer(0), journal.calls[i].result);
        EXPECT_EQ(journal.calls[i + 2].function, "wrentlay");
        layers.push_back(static_cast<int>(journal.calls[i + 2].integer(1)));
        EXPECT_EQ(journal.calls[i + 3].function, "wrentlty");
    }
    // The flat curve (level 24) is left out.
    EXPECT_EQ(writers, (std::vector<std::string>{"wrcrv3D", "wrcrv3D", "wrcrv3D", "wrsurf"}));
    EXPECT_EQ(layers, (std::vector<int>{21, 25, 26, 2}));
    EXPECT_EQ(cat4_export_state().entities_written, 4);
}

TEST_F(V4Export, ASolidIsWrittenAsItsFacesWhichLeaveTheDocumentAgain)
{
    for (const bool without_faces : {false, true}) {
        SCOPED_TRACE(without_faces);
        // Empties the document between the two rounds, so the second does not also count the first
        // one's solid.
        dbinit();
        const rivu_test::SldResult made = rivu_test::BoxTables(10).Import(0);
        ASSERT_EQ(made.made, 1);
        db_list_ent_type* pos = host_state().db_start;
        db_list_ent_type* found = nullptr;
        ent e;
        int before = 0;
        while (get_ent(&pos, &e, &found, SEL_ALIVE, kCat4ExportKinds)) {
            ++before;
            if (without_faces && e.kind == ENT_SOLID) {
                e.sld.flags |= SOLID_FLAG_NO_FACES;
                // The loop works on a copy of the record, so the changed flag has to be written
                // back for the export to see it.
                ASSERT_EQ(rewrite_ent(&e, 0), 0);
            }
        }
        ASSERT_EQ(before, 1);
        // Clears the counters so that those read below belong to this export alone.
        cat4_export_state().reset();
        const V4Journal journal = Export();
        ASSERT_TRUE(journal.ok()) << journal.error;
        const Cat4ExportState& state = cat4_export_state();
        // The box's six faces unless it has none to give; the solid itself
        // is not written.
        EXPECT_EQ(state.entities_written, without_faces ? 0 : 6);
        // A solid without faces is left out of the model; one with faces
        // is in it as those.
        EXPECT_EQ(state.entities_skipped, without_faces ? 1 : 0);
        EXPECT_EQ(cat4_ExportShortfallText(state),
                  without_faces ? "1 solid (not written to V4 models)" : "");
        // A face may go to either of two writers, so their calls are added together.
        EXPECT_EQ(journal.of("wrface").size() + journal.of("wrplface").size(),
                  without_faces ? 0u : 6u);
        // Scans again from the start, since the first scan moved the position on. Finding one
        // entity shows that the six faces made for the export are gone and the solid is still
        // there.
        pos = host_state().db_start;
        int after = 0;
        while (get_ent(&pos, &e, &found, SEL_ALIVE, kCat4ExportKinds)) ++after;
        EXPECT_EQ(after, 1);
    }
}

TEST(V4ExportShortfall, WhatWasLeftOutIsSaidByKindAndTheRestAsRefused)
{
    struct Case {
        std::map<int, int> kinds;
        int skipped;
        const char* text;
    };
    const Case cases[] = {
        {{}, 0, ""},
        {{{ENT_NOTE, 1}}, 1, "1 note (not written to V4 models)"},
        {{{ENT_NOTE, 2}, {ENT_MESH, 1}},
         3,
         "2 notes (not written to V4 models), 1 mesh (not written to V4 models)"},
        {{}, 2, "2 refused by the plug-in or not converted"},
        {{{ENT_DATA, 1}, {ENT_SURFACE, 1}},
         4,
         "1 surface (not written to V4 models), 1 entity of other kinds (not written to V4 "
         "models), 2 refused by the plug-in or not converted"},
    };
    for (const Case& c : cases) {
        Cat4ExportState state;
        state.not_exported_kinds = c.kinds;
        // The skipped count includes the entities listed by kind, and the remainder is reported as
        // refused. In the last case 4 were skipped, a data entity and a surface account for 2, and
        // 2 remain.
        state.entities_skipped = c.skipped;
        EXPECT_EQ(cat4_ExportShortfallText(state), c.text) << c.skipped;
    }
    // The text handed to the host program is cut to its buffer.
    cat4_export_state().reset();
    cat4_export_state().not_exported_kinds[ENT_NOTE] = 1;
    cat4_export_state().entities_skipped = 1;
    // Filled with 'x' so that a missing terminator would show. Seven bytes hold the six characters
    // of "1 note" and the closing null.
    char small[7] = {'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    // The return value is the length of the whole text, 33 characters, not of the part that
    // fitted, so a caller can tell that it was cut.
    EXPECT_EQ(cat_GetLastExportShortfall(small, sizeof small), 33);
    EXPECT_STREQ(small, "1 note");
    // This test does not use the fixture, so no TearDown clears the shared state for it.
    cat4_export_state().reset();
}

TEST_F(V4Export, TheNameHandedToThePluginLacksOnlyAModelExtension)
{
    const char* cases[][2] = {
        {"/d/part.model", "/d/part"},         {"/d/part.MODEL", "/d/part"},
        {"/d/part.txt", "/d/part.txt"},       {"/d/part", "/d/part"},
        {"/d.x/part", "/d.x/part"},           {"/d/a.b.model", "/d/a.b"},
        {"C:\\d\\part.Model", "C:\\d\\part"},
    };
    // The extension is matched without regard to case and only at the end of the name. Other
    // extensions stay, and so does a dot in a folder name such as "/d.x/part".
    for (const auto& c : cases) EXPECT_EQ(cat4_ModelFileName(c[0]), c[1]) << c[0];
}

TEST_F(V4Export, TheCommentReaderGivesTheModelComment)
{
    // Static, so that the lambda can use it without a capture, and so that the loop can change
    // what the reader gives between exports.
    static std::string given;
    const Cat4WriteCallbacks callbacks{[](std::string& comment) {
        // The reader must be handed an empty string on each export, so the first round's comment
        // may not linger into the second.
        EXPECT_EQ(comment, "");
        comment = given;
    }};
    GetCat4ExportsInstance()->SetWriteCallbacks(&callbacks);
    Store(Point(0, 0, 0));
    for (const std::string& comment : {std::string(160, 'c'), std::string()}) {
        given = comment;
        const V4Journal journal = Export();
        ASSERT_TRUE(journal.ok()) << journal.error;
        const std::vector<V4JournalCall> comments = journal.of("wrmodcom");
        if (comment.empty()) {
            // No comment is no call.
            EXPECT_TRUE(comments.empty());
        } else {
            ASSERT_EQ(comments.size(), 1u);
            EXPECT_EQ(comments[0].text(0), comment);
            // After the entities, before the file.
            EXPECT_EQ(journal.functions().end()[-2], "wrmodcom");
        }
    }
}

TEST_F(V4Export, AFileThePluginDoesNotWriteIsReportedAsNotWritten)
{
    Store(Point(1, 2, 3));
    // A folder that is not there: the plug-in cannot write the file.
    const std::string path = folder.File("no/such/folder/out.model");
    EXPECT_EQ(cat4_WriteModelFile(path.c_str()), 0);
    EXPECT_FALSE(cat4_export_state().model_written);
    // A failed save leaves a negative result, where the successful one in the first test gives 0.
    EXPECT_LT(cat4_export_state().model_result, 0);
    // The model was freed all the same.
    EXPECT_TRUE(Export().ok());
}

TEST_F(V4Export, TheCodePageComesFromTheWriteSettings)
{
    // Changed after SetUp handed the settings to the service, so the export has to use the value
    // current at the time of writing, 1 instead of the default 2.
    GetWriteV4Settings()->codepage = 1;
    const V4Journal journal = Export();
    ASSERT_TRUE(journal.ok()) << journal.error;
    EXPECT_EQ(journal.calls.back().integer(1), 1);
}

}  // namespace
