// The fixture of the V4 surface tests: the stand-in V4 plug-in loaded and
// bound, a model it serves, and the read's run state set as the import loop
// sets it for one workspace walk (unit factor, settings, surface map).
#pragma once

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host/host_app.h"
#include "platform/host/host_db.h"
#include "platform/host/host_eval.h"
#include "platform/host/host_state.h"
#include "plugin/catia_v4/cat4_plugin.h"
#include "plugin/catia_v4/cat4_read.h"
#include "plugin/catia_v4/cat4_surface_plugin.h"
#include "plugin/catia_v4/cat4_surfaces.h"
#include "plugin/shell/mc_axis_planes.h"
#include "plugin/shell/v4_plugin_loader.h"
#include "tests/plugin/shell/shell_test_fixture.h"
#include "tests/support/v4_host_dir.h"
#include "tests/support/v4_model_builder.h"
#include "tests/support/v4_model_surfaces.h"

class V4SurfaceTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        cat4_read_state().reset();
        axis_plane_state().reset();
        ASSERT_TRUE(cat_LoadV4Plugin(rivu::test::v4_standin_library())) << V4PluginLoadError();
        ASSERT_TRUE(cat4_fn().complete());
        ASSERT_TRUE(cat4_fn_surfaces().complete());
        Cat4ReadState& state = cat4_read_state();
        state.settings = &settings;
        state.surfaces = &surfaces;
        state.unit = 1.0;
    }

    void TearDown() override
    {
        if (serving_) cat4_fn().freemod();
        serving_ = false;
        cat4_read_state().reset();
        axis_plane_state().reset();
        ShellTest::TearDown();
    }

    // The stand-in serves the model (as rdinimdl opens it for a read).
    void Serve(const rivu::test::V4ModelBuilder& model)
    {
        if (serving_) cat4_fn().freemod();
        const std::string path = folder.Path() + "/surfaces.model";
        ASSERT_TRUE(model.write(path));
        char name[V4P_MODEL_NAME_SIZE] = {};
        ASSERT_GE(cat4_fn().rdinimdl(path.c_str(), name), 0);
        serving_ = true;
    }

    // The unit factor of the walk: model unit for a metric host, / 25.4 for
    // an inch host.
    static void UseUnit(double model_unit, bool metric_host)
    {
        SetMetric(metric_host);
        cat4_read_state().unit = metric_host ? model_unit : model_unit / 25.4;
    }

    // Every top-level surface of the host, in database order.
    static std::vector<ent> Surfaces()
    {
        std::vector<ent> out;
        db_list_ent_type* pos = host_state().db_start;
        db_list_ent_type* found = nullptr;
        ent e;
        while (get_ent(&pos, &e, &found, 1, ENT_SURFACE)) out.push_back(e);
        return out;
    }

    static ent Record(const db_list_ent_type* handle)
    {
        ent e;
        zero_ent(e);
        get_ent_from_eptr(handle, &e);
        return e;
    }

    // The point of a host surface at (u, v).
    static std::array<double, 3> SurfacePoint(const surf_type& s, double u, double v)
    {
        double out[9] = {};
        EXPECT_EQ(eval_surf(&s, 0, u, v, out, 0, 0), 0);
        return {out[0], out[1], out[2]};
    }

    static double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b)
    {
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                         (a[2] - b[2]) * (a[2] - b[2]));
    }

    // The points of a trimmed surface's trim buffer.
    static std::vector<Cat4UV> TrimPoints(const surf_type& s)
    {
        std::vector<Cat4UV> out;
        for (int k = 0; k < s.trim.n_pts; ++k) {
            Cat4UV p;
            std::memcpy(&p.u, s.trim.trim + k * 16, 8);
            std::memcpy(&p.v, s.trim.trim + k * 16 + 8, 8);
            out.push_back(p);
        }
        return out;
    }

    // Per boundary (first point, point count minus 2) of a trim buffer.
    static std::vector<std::pair<int, int>> TrimLoops(const surf_type& s)
    {
        std::vector<std::pair<int, int>> out;
        const std::uint8_t* at = s.trim.trim + static_cast<std::size_t>(s.trim.n_pts) * 16;
        for (int k = 0; k < s.trim.n_bnd; ++k) {
            std::uint16_t a = 0, b = 0;
            std::memcpy(&a, at + k * 4, 2);
            std::memcpy(&b, at + k * 4 + 2, 2);
            out.emplace_back(a, b);
        }
        return out;
    }

    ReadV4Settings settings;
    Cat4SurfaceMap surfaces;

private:
    bool serving_ = false;
};
