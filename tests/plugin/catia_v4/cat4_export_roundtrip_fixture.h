// The fixture of the round trips of the free-form export: a host document
// exported through the stand-in V4 plug-in by the V4 service, and the model
// it saved read back by the V4 import into an empty document, in
// millimetre and inch hosts.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/host/host_app.h"
#include "platform/host/host_db.h"
#include "platform/host/host_eval.h"
#include "platform/host/host_state.h"
#include "plugin/catia_v4/cat4_export.h"
#include "plugin/catia_v4/cat4_exports.h"
#include "plugin/catia_v4/cat4_read.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/v4_plugin_loader.h"
#include "tests/plugin/shell/shell_test_fixture.h"
#include "tests/support/v4_host_dir.h"

class Cat4FreeFormRoundTrip : public ShellTest {
public:
    using Xyz = std::array<double, 3>;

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

    void TearDown() override
    {
        GetCat4ExportsInstance()->SetWriteSettings(nullptr);
        ShellTest::TearDown();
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

    // The records of the document's entities of these kinds, in database
    // order (parts of other entities left out).
    static std::vector<ent> Entities(std::int32_t kinds)
    {
        std::vector<ent> out;
        db_list_ent_type* pos = host_state().db_start;
        db_list_ent_type* found = nullptr;
        ent e;
        zero_ent(e);
        while (get_ent(&pos, &e, &found, SEL_ALIVE, kinds)) out.push_back(e);
        return out;
    }

    static Xyz CurvePoint(const ent& e, double t)
    {
        Xyz p{};
        EXPECT_EQ(eval_curve(&e, t, 0, p.data()), 0);
        return p;
    }

    static Xyz SurfacePoint(const surf_type& s, double u, double v)
    {
        Xyz p{};
        EXPECT_EQ(eval_surf(&s, 0, u, v, p.data(), 0, 0), 0);
        return p;
    }

    static double Distance(const Xyz& a, const Xyz& b)
    {
        return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    }
};
