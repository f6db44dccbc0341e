// The fixture of the V4 read tests: the shell's scratch installation with
// the stand-in V4 plug-in loaded, the working V4 service given the readv4
// block, and helpers that write a stand-in model, read it and list what the
// host database received.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/host/host_app.h"
#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "platform/host/host_views.h"
#include "plugin/catia_v4/cat4_exports.h"
#include "plugin/catia_v4/cat4_read.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/v4_plugin_loader.h"
#include "tests/plugin/shell/shell_test_fixture.h"
#include "tests/support/v4_host_dir.h"
#include "tests/support/v4_model_builder.h"

class Cat4ReadTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        cat4_read_state().reset();
        ASSERT_TRUE(mc_tools_Init());
        ASSERT_TRUE(cat_LoadV4Plugin(rivu::test::v4_standin_library())) << V4PluginLoadError();
        service().SetReadSettings(GetReadV4Settings());
    }

    void TearDown() override
    {
        cat4_read_state().reset();
        ShellTest::TearDown();
    }

    static CCat4Exports& service() { return *GetCat4ExportsInstance(); }
    static ReadV4Settings& settings() { return *GetReadV4Settings(); }

    // Writes the model, reads it through the service as the read driver
    // does (without its log steps) and returns Read's result.
    int Read(const rivu::test::V4ModelBuilder& model, const Cat4ReadCallbacks& callbacks = {})
    {
        path = folder.File("model.model");
        EXPECT_TRUE(model.write(path));
        return ReadPath(path, callbacks);
    }

    int ReadPath(const std::string& file, const Cat4ReadCallbacks& callbacks = {})
    {
        service().BeginRead();
        service().SetReadCallbacks(&callbacks);
        return service().Read(file.c_str());
    }

    // The top-level entities of the host database of the kinds in mask (the
    // data entities that keep the CATIA tree left out).
    static std::vector<ent> Entities(std::int32_t mask = ALL_ENTITY_KINDS & ~ENT_DATA)
    {
        std::vector<ent> found;
        CEntityCursor cursor(SEL_ALIVE, mask);
        ent e;
        while (cursor.Next(&e)) {
            // Curves that draw a note's text belong to the note.
            if (e.kind == ENT_SPLINE && (e.sp.flag & SPLINE_FLAG_NOTE_TEXT) != 0) continue;
            found.push_back(e);
        }
        return found;
    }

    static const Cat4ReadCounters& counters() { return cat4_read_state().counters; }

    // A point of an arc in world coordinates at angle sa + f sweep.
    static std::array<double, 3> ArcPoint(const arc_type& arc, double f)
    {
        const double a = arc.sa + f * arc.sweep;
        const double v[3] = {arc.c[0] + arc.r * std::cos(a), arc.c[1] + arc.r * std::sin(a),
                             arc.c[2]};
        std::array<double, 3> w{};
        view_to_world(v, arc.view, w.data());
        return w;
    }

    // The point of a host spline at a host parameter.
    static std::array<double, 3> SplinePoint(const spline& sp, double t)
    {
        int s = static_cast<int>(std::floor(t));
        if (s >= sp.n_segs) s = sp.n_segs - 1;
        if (s < 0) s = 0;
        const double u = t - s;
        std::array<double, 3> p{0, 0, 0};
        double power = 1;
        for (int i = 0; i < sp.order; ++i) {
            for (int c = 0; c < 3; ++c) {
                p[static_cast<std::size_t>(c)] +=
                    power * sp.coef[(static_cast<std::size_t>(s) * sp.order + i) * sp.dim + c];
            }
            power *= u;
        }
        return p;
    }

    std::string path;
};

inline void ExpectPoint(const double* got, const std::array<double, 3>& want, double tol = 1e-9)
{
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[static_cast<std::size_t>(k)], tol) << k;
}
