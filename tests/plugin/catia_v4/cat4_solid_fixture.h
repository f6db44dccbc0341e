// The fixture of the V4 solid tests: the stand-in V4 plug-in loaded and
// bound, a model it serves with its B-rep solids, and the read's run state
// set as the import loop sets it for one workspace walk.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/host/host_app.h"
#include "platform/host/host_db.h"
#include "platform/host/host_solids.h"
#include "platform/host/host_state.h"
#include "plugin/catia_v4/cat4_brep_plugin.h"
#include "plugin/catia_v4/cat4_plugin.h"
#include "plugin/catia_v4/cat4_read.h"
#include "plugin/catia_v4/cat4_solid.h"
#include "plugin/catia_v4/cat4_solid_builder.h"
#include "plugin/catia_v4/cat4_surface_plugin.h"
#include "plugin/catia_v4/cat4_wire_plugin.h"
#include "plugin/shell/v4_plugin_loader.h"
#include "tests/plugin/shell/shell_test_fixture.h"
#include "tests/support/v4_host_dir.h"
#include "tests/support/v4_model_brep.h"

class V4SolidTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        cat4_read_state().reset();
        ASSERT_TRUE(cat_LoadV4Plugin(rivu::test::v4_standin_library())) << V4PluginLoadError();
        ASSERT_TRUE(cat4_fn().complete());
        ASSERT_TRUE(cat4_fn_brep().complete());
        ASSERT_TRUE(cat4_fn_surfaces().complete());
        ASSERT_TRUE(cat4_fn_wire().complete());
        Cat4ReadState& state = cat4_read_state();
        state.settings = &settings;
        state.surfaces = &surfaces;
        state.unit = 1.0;
    }

    void TearDown() override
    {
        cat4_SetSolidBodyObserver(nullptr);
        if (serving_) cat4_fn().freemod();
        serving_ = false;
        cat4_read_state().reset();
        ShellTest::TearDown();
    }

    // The stand-in serves the model (as rdinimdl opens it for a read).
    void Serve(const rivu::test::V4ModelBuilder& model)
    {
        if (serving_) cat4_fn().freemod();
        const std::string path = folder.Path() + "/solids.model";
        ASSERT_TRUE(model.write(path));
        char name[V4P_MODEL_NAME_SIZE] = {};
        ASSERT_GE(cat4_fn().rdinimdl(path.c_str(), name), 0);
        serving_ = true;
    }

    // The unit factor of the walk: the model's unit for a metric host, / 25.4
    // for an inch host.
    static double UseUnit(double model_unit, bool metric_host)
    {
        SetMetric(metric_host);
        const double unit = metric_host ? model_unit : model_unit / 25.4;
        cat4_read_state().unit = unit;
        return unit;
    }

    // Every entity of a kind in the host, in database order.
    static std::vector<ent> Entities(std::int32_t kind)
    {
        std::vector<ent> out;
        db_list_ent_type* pos = host_state().db_start;
        db_list_ent_type* found = nullptr;
        ent e;
        while (get_ent(&pos, &e, &found, SEL_ALIVE, kind)) out.push_back(e);
        return out;
    }

    static std::vector<db_list_ent_type*> Solids()
    {
        std::vector<db_list_ent_type*> out;
        db_list_ent_type* pos = host_state().db_start;
        db_list_ent_type* found = nullptr;
        ent e;
        while (get_ent(&pos, &e, &found, SEL_ALIVE, ENT_SOLID)) out.push_back(found);
        return out;
    }

    // Tables of every body handed to the host, in order.
    void WatchBodies()
    {
        bodies.clear();
        cat4_SetSolidBodyObserver([this](const Cat4SolidTables& t) { bodies.push_back(Copy(t)); });
    }

    // A copy of the tables that stays readable after the import (the arrays
    // the records point to die with the builder).
    struct Body {
        std::vector<std::int32_t> kinds, parents, children, senses;
        std::vector<std::int32_t> types;
        std::vector<std::array<double, 3>> points;  // of POINT records, by entity
        std::vector<sld_geom_struct> geom;          // pointers not valid afterwards
        std::vector<std::vector<double>> knots_u, knots_v;
        std::vector<std::vector<std::int32_t>> mults_u, mults_v;
        std::vector<std::vector<double>> vertices;  // of B-spline records
        int Count(std::int32_t kind) const
        {
            int n = 0;
            for (std::int32_t k : kinds) n += k == kind;
            return n;
        }
        // The children of an entity, with their senses, in relation order.
        std::vector<std::pair<int, int>> Kids(int parent) const
        {
            std::vector<std::pair<int, int>> out;
            for (size_t r = 0; r < parents.size(); ++r)
                if (parents[r] == parent) out.emplace_back(children[r], senses[r]);
            return out;
        }
    };

    static Body Copy(const Cat4SolidTables& t)
    {
        Body b;
        b.kinds = t.kinds;
        b.parents = t.parents;
        b.children = t.children;
        b.senses = t.senses;
        b.geom = t.geom;
        for (const sld_geom_struct& g : t.geom) {
            b.types.push_back(g.type);
            std::array<double, 3> p{0, 0, 0};
            if (g.type == SLD_GEOM_TYPE_POINT) p = {g.point.x[0], g.point.x[1], g.point.x[2]};
            b.points.push_back(p);
            std::vector<double> ku, kv;
            std::vector<std::int32_t> mu, mv;
            std::vector<double> vertex;
            if (g.type == SLD_GEOM_TYPE_BCURVE && g.bcurve.vertex != nullptr)
                vertex.assign(g.bcurve.vertex,
                              g.bcurve.vertex + g.bcurve.n_vertices * g.bcurve.vertex_dim);
            if (g.type == SLD_GEOM_TYPE_BSURF && g.bsurf.vertex != nullptr)
                vertex.assign(g.bsurf.vertex, g.bsurf.vertex + g.bsurf.n_u_vertices *
                                                                   g.bsurf.n_v_vertices *
                                                                   g.bsurf.vertex_dim);
            b.vertices.push_back(vertex);
            if (g.type == SLD_GEOM_TYPE_BCURVE && g.bcurve.knots != nullptr) {
                ku.assign(g.bcurve.knots, g.bcurve.knots + g.bcurve.n_knots);
                mu.assign(g.bcurve.knots_mult, g.bcurve.knots_mult + g.bcurve.n_knots);
            }
            if (g.type == SLD_GEOM_TYPE_BSURF && g.bsurf.u_knots != nullptr &&
                g.bsurf.v_knots != nullptr) {
                ku.assign(g.bsurf.u_knots, g.bsurf.u_knots + g.bsurf.n_u_knots);
                mu.assign(g.bsurf.u_knots_mult, g.bsurf.u_knots_mult + g.bsurf.n_u_knots);
                kv.assign(g.bsurf.v_knots, g.bsurf.v_knots + g.bsurf.n_v_knots);
                mv.assign(g.bsurf.v_knots_mult, g.bsurf.v_knots_mult + g.bsurf.n_v_knots);
            }
            b.knots_u.push_back(ku);
            b.knots_v.push_back(kv);
            b.mults_u.push_back(mu);
            b.mults_v.push_back(mv);
        }
        return b;
    }

    ReadV4Settings settings;
    Cat4SurfaceMap surfaces;
    std::vector<Body> bodies;

private:
    bool serving_ = false;
};
