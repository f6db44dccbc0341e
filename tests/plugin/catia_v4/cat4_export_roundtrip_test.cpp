// A host document exported through the stand-in V4 plug-in and the model it
// saved read back through the V4 import: every point, line and arc comes
// back where it was, on its level, in its colour, with the line style the
// two style tables give, in millimetre and inch hosts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/host/host_app.h"
#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "platform/host/host_views.h"
#include "plugin/catia_v4/cat4_export.h"
#include "plugin/catia_v4/cat4_exports.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/v4_plugin_loader.h"
#include "tests/plugin/shell/shell_test_fixture.h"
#include "tests/support/v4_host_dir.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
using Xyz = std::array<double, 3>;

struct Shape {
    int kind = 0;
    std::uint8_t colour = 0;
    int level = 0;
    int style = 0;
    // Points of the entity in world coordinates: the point; the two ends
    // of a line; the centre and the points at its start, middle and end of
    // an arc (the centre alone of a full circle).
    std::vector<Xyz> points;
    double radius = 0;
};

Xyz ArcPoint(const arc_type& a, double angle)
{
    const double p[3] = {a.c[0] + a.r * std::cos(angle), a.c[1] + a.r * std::sin(angle), a.c[2]};
    Xyz w{};
    view_to_world(p, a.view, w.data());
    return w;
}

// What the host holds, in database order, in world coordinates.
std::vector<Shape> Shapes()
{
    std::vector<Shape> shapes;
    db_list_ent_type* pos = host_state().db_start;
    db_list_ent_type* found = nullptr;
    ent e;
    zero_ent(e);
    // The CATIA tree the import stores is a data entity: not a shape.
    while (get_ent(&pos, &e, &found, SEL_ALIVE, ENT_POINT | ENT_LINE | ENT_ARC)) {
        Shape s;
        s.kind = e.kind;
        s.colour = e.color;
        s.level = e.level;
        s.style = static_cast<int>(e.attrib.style & 0xFFFF);
        if (e.kind == ENT_POINT) {
            s.points = {{e.pt.x[0], e.pt.x[1], e.pt.x[2]}};
        } else if (e.kind == ENT_LINE) {
            s.points = {{e.ln.p1[0], e.ln.p1[1], e.ln.p1[2]}, {e.ln.p2[0], e.ln.p2[1], e.ln.p2[2]}};
        } else if (e.kind == ENT_ARC) {
            Xyz centre{};
            view_to_world(e.arc.c, e.arc.view, centre.data());
            s.points = {centre};
            // A full circle has no start of its own to compare.
            if (std::fabs(std::fabs(e.arc.sweep) - 2 * kPi) > 1e-9) {
                s.points.push_back(ArcPoint(e.arc, e.arc.sa));
                s.points.push_back(ArcPoint(e.arc, e.arc.sa + e.arc.sweep / 2));
                s.points.push_back(ArcPoint(e.arc, e.arc.sa + e.arc.sweep));
            }
            s.radius = e.arc.r;
        }
        shapes.push_back(s);
    }
    return shapes;
}

double Distance(const Xyz& a, const Xyz& b, double scale)
{
    return std::hypot(a[0] - b[0] * scale, a[1] - b[1] * scale, a[2] - b[2] * scale);
}

class V4ExportRoundTrip : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        StartWithSettingsFile();
        ASSERT_TRUE(cat_LoadV4Plugin(rivu::test::v4_standin_library())) << V4PluginLoadError();
        CCat4Exports* service = GetCat4ExportsInstance();
        service->SetReadSettings(GetReadV4Settings());
        service->SetWriteSettings(GetWriteV4Settings());
        service->SetWriteCallbacks(nullptr);
        SetMetric(true);
    }

    static void Store(ent e, std::uint8_t colour, int level, int style)
    {
        attributes a{0, 1, static_cast<std::uint32_t>(style), 0};
        db_list_ent_type* out = nullptr;
        bool ok = false;
        store_ent(&e, &out, STATUS_VISIBLE, colour, level, &a, &ok);
        ASSERT_TRUE(ok) << host_last_error();
    }

    // A document of points, lines, arcs and full circles.
    static void FillDocument()
    {
        ent e;
        zero_ent(e);
        e.kind = ENT_POINT;
        e.pt = {{1, 2, 3}};
        Store(e, 12, 5, 1);
        e.pt = {{-4, 0.5, 0}};
        Store(e, 9, 255, 1);
        zero_ent(e);
        e.kind = ENT_LINE;
        e.ln = {{0, 0, 0}, {3, 4, 0}};
        Store(e, 14, 6, 1);
        e.ln = {{1, 1, 1}, {1, 1, 7}};
        Store(e, 2, 7, 3);
        e.ln = {{-1, 2, -3}, {4, 5, 6}};
        Store(e, 7, 8, 2);
        const double top[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const double front[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
        struct ArcCase {
            const double* rows;
            Xyz centre;
            double r, sa, sweep;
            std::uint8_t colour;
            int level;
            int style;
        };
        const ArcCase arcs[] = {
            {top, {1, 1, 0}, 2, 0, kPi / 2, 13, 9, 1},
            {top, {0, 0, 5}, 3, 350 * kPi / 180, 20 * kPi / 180, 3, 10, 5},
            {top, {0, 0, 5}, 3, 10 * kPi / 180, -20 * kPi / 180, 4, 11, 1},
            {front, {1, 2, 3}, 4, 0, kPi, 5, 12, 1},
            {top, {2, 2, 2}, 1.5, 0, 2 * kPi, 6, 13, 1},
            {front, {-2, 1, 0}, 2.5, 1, -2 * kPi, 11, 14, 1},
        };
        for (const ArcCase& c : arcs) {
            zero_ent(e);
            e.kind = ENT_ARC;
            bool found = false;
            find_view_m(c.rows, &e.arc.view, 1, &found);
            ASSERT_TRUE(found);
            for (int i = 0; i < 3; ++i) e.arc.c[i] = c.centre[i];
            e.arc.r = c.r;
            e.arc.sa = c.sa;
            e.arc.sweep = c.sweep;
            Store(e, c.colour, c.level, c.style);
        }
    }

    void Export(const std::string& path)
    {
        ASSERT_EQ(GetCat4ExportsInstance()->Write(path.c_str()), 1);
        ASSERT_TRUE(cat4_export_state().model_written);
    }

    void Import(const std::string& path)
    {
        dbinit();
        CCat4Exports* service = GetCat4ExportsInstance();
        service->BeginRead();
        const Cat4ReadCallbacks none;
        service->SetReadCallbacks(&none);
        ASSERT_EQ(service->Read(path.c_str()), 1) << GetV4ReadOutcome().refusal;
    }

    // What came back against what went out, lengths times scale.
    static void ExpectSame(const std::vector<Shape>& out, const std::vector<Shape>& in,
                           double scale)
    {
        ASSERT_EQ(in.size(), out.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            SCOPED_TRACE(i);
            const Shape& o = out[i];
            const Shape& b = in[i];
            EXPECT_EQ(b.kind, o.kind);
            EXPECT_EQ(b.level, o.level);
            EXPECT_EQ(b.colour, o.colour);
            // Host style -> V4 style -> host style: 1 -> 1 -> 1, 2 -> 2 -> 1,
            // 3 -> 4 -> 3, 5 -> 3 -> 1.
            if (o.kind != ENT_POINT) {
                EXPECT_EQ(b.style, o.style == 3 ? 3 : 1);
            }
            ASSERT_EQ(b.points.size(), o.points.size());
            std::vector<Xyz> back = b.points;
            // A V4 arc runs forwards about its plane's normal: a clockwise
            // arc comes back from its end to its start.
            if (back.size() == 4 && Distance(back[1], o.points[1], scale) > 1e-9) {
                std::swap(back[1], back[3]);
            }
            for (std::size_t p = 0; p < o.points.size(); ++p) {
                for (int k = 0; k < 3; ++k) {
                    EXPECT_NEAR(back[p][k], o.points[p][k] * scale, 1e-9) << p << "," << k;
                }
            }
            EXPECT_NEAR(b.radius, o.radius * scale, 1e-9);
        }
    }
};

TEST_F(V4ExportRoundTrip, EveryEntityComesBackAsItWent)
{
    struct Case {
        bool metric_out;
        bool metric_in;
        double scale;
    };
    // A model written by an inch host is in inches: a millimetre host reads
    // it 25.4 times larger, an inch host as it was.
    const Case cases[] = {
        {true, true, 1}, {false, false, 1}, {false, true, 25.4}, {true, false, 1 / 25.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.metric_out) + " to " + std::to_string(c.metric_in));
        dbinit();
        SetMetric(c.metric_out);
        FillDocument();
        const std::vector<Shape> out = Shapes();
        ASSERT_EQ(out.size(), 11u);
        const std::string path = folder.File("round.model");
        Export(path);
        SetMetric(c.metric_in);
        Import(path);
        ExpectSame(out, Shapes(), c.scale);
    }
}

}  // namespace
