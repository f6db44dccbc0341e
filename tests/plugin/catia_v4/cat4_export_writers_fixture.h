// The fixture of the tests of the V4 export's free-form writers: the
// stand-in V4 plug-in loaded, a model started in it as the export starts
// one, and, at the end, the model saved with its journal and read back.
// Also the records the tests build: patch surfaces, NURBS patches and
// trimmed surfaces over arrays the test keeps, and the decoding of the
// 16-bit counts of V4 records.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/host_db.h"
#include "platform/v4plugin/v4s_file.h"
#include "plugin/catia_v4/cat4_export_curves.h"
#include "plugin/catia_v4/cat4_exports.h"
#include "plugin/catia_v4/cat4_plugin_write.h"
#include "plugin/shell/settings.h"
#include "tests/plugin/shell/shell_test_fixture.h"
#include "tests/support/v4_host_dir.h"
#include "tests/support/v4_journal.h"

class Cat4ExportWriters : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ResetSettings();
        // The writers read the writev4 block the service was handed.
        GetCat4ExportsInstance()->SetWriteSettings(GetWriteV4Settings());
        ASSERT_TRUE(cat_LoadV4Plugin(rivu::test::v4_standin_library())) << V4PluginLoadError();
        const auto& fn = cat4_fn_write();
        ASSERT_NE(fn.wrinimd2, nullptr);
        ASSERT_EQ(fn.wrinimd2(4, "CatWrite", 1.0, 0.0), 0);
        std::int16_t set = 0;
        ASSERT_EQ(fn.wrset(&set), 0);
    }

    void TearDown() override
    {
        if (cat4_fn_write().wrfremod != nullptr && !finished_) cat4_fn_write().wrfremod();
        GetCat4ExportsInstance()->SetWriteSettings(nullptr);
        ShellTest::TearDown();
    }

    static WriteV4Settings& W4() { return *GetWriteV4Settings(); }

    // Saves the model and reads back the journal of every writer call.
    rivu::test::V4Journal Finish()
    {
        finished_ = true;
        const auto& fn = cat4_fn_write();
        const std::string name = AppDir() + "written";
        path_ = name + ".model";
        EXPECT_EQ(fn.wrV4mdl(name.c_str(), 2), 0);
        fn.wrfremod();
        return rivu::test::read_v4_journal(path_);
    }

    // The model saved by Finish.
    v4s::Model Saved() const
    {
        const v4s::ReadResult read = v4s::read_model_file(path_);
        EXPECT_TRUE(read.file) << read.error;
        return read.file && !read.file->models.empty() ? read.file->models[0] : v4s::Model();
    }

    bool finished_ = false;
    std::string path_;
};

// The 16-bit integer k of a record (short 4 sits in double 1).
inline int RecordShort(const std::vector<double>& record, std::size_t k)
{
    std::int16_t value = 0;
    if (2 * k + 2 > record.size() * 8) return -99999;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(record.data()) + 2 * k, 2);
    return value;
}

// One patch of a wrsurf record, decoded.
struct RecordPatch {
    int nu = 0, nv = 0;
    std::vector<double> x, y, z;

    // The point at the local parameters (s, t).
    std::vector<double> At(double s, double t) const
    {
        std::vector<double> p(3, 0.0);
        for (int b = 0; b < nv; ++b)
            for (int a = 0; a < nu; ++a) {
                const double w = std::pow(s, a) * std::pow(t, b);
                p[0] += w * x[b * nu + a];
                p[1] += w * y[b * nu + a];
                p[2] += w * z[b * nu + a];
            }
        return p;
    }
};

// The patches of a surface record, i outer and j inner as written.
inline std::vector<RecordPatch> DecodeSurface(const std::vector<double>& r, int* u, int* v)
{
    *u = RecordShort(r, 0);
    *v = RecordShort(r, 1);
    std::vector<RecordPatch> patches;
    size_t at = 4;
    for (int p = 0; p < *u * *v; ++p) {
        EXPECT_LT(at, r.size());
        if (at >= r.size()) break;
        RecordPatch patch;
        const int length = RecordShort(r, 4 * at);
        patch.nu = RecordShort(r, 4 * at + 1);
        patch.nv = RecordShort(r, 4 * at + 2);
        EXPECT_EQ(length, 3 * patch.nu * patch.nv + 5);
        const size_t n = static_cast<size_t>(patch.nu) * patch.nv;
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(r[at + 1 + i], 0.0);
        patch.x.assign(r.begin() + at + 5, r.begin() + at + 5 + n);
        patch.y.assign(r.begin() + at + 5 + n, r.begin() + at + 5 + 2 * n);
        patch.z.assign(r.begin() + at + 5 + 2 * n, r.begin() + at + 5 + 3 * n);
        patches.push_back(patch);
        at += static_cast<size_t>(length);
    }
    EXPECT_EQ(at, r.size());
    return patches;
}

// A polynomial patch surface over coefficients the test keeps.
struct PatchSurface {
    std::vector<double> coef;
    ent rec{};

    PatchSurface(int nu, int nv, int ku, int kv, std::vector<double> c) : coef(std::move(c))
    {
        zero_ent(rec);
        rec.kind = ENT_SURFACE;
        rec.surf.type = SURF_PATCHES;
        rec.surf.u0 = 0;
        rec.surf.u1 = nu;
        rec.surf.v0 = 0;
        rec.surf.v1 = nv;
        rec.surf.patch.n_u = static_cast<std::uint16_t>(nu);
        rec.surf.patch.n_v = static_cast<std::uint16_t>(nv);
        rec.surf.patch.u_order = static_cast<std::uint8_t>(ku);
        rec.surf.patch.v_order = static_cast<std::uint8_t>(kv);
        rec.surf.patch.dim = 3;
        rec.surf.patch.coef = coef.data();
        rec.surf.patch.one = 1;
    }
};

// A bilinear patch surface of nu x nv unit patches: the plane z = 0 with
// x = sx u, y = sy v, each patch's coefficients its corner, its u and v
// steps and the twist (u v term).
inline PatchSurface FlatPatches(int nu, int nv, double sx, double sy, double twist = 0)
{
    std::vector<double> c;
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i)
            c.insert(c.end(), {sx * i, sy * j, 0, sx, 0, 0, 0, sy, 0, 0, 0, twist});
    return PatchSurface(nu, nv, 2, 2, c);
}

using UVLoop = std::vector<std::pair<double, double>>;

// A trimmed surface record over a trim buffer the test keeps (boundaries
// without their closing repeat).
struct TrimmedSurface {
    std::vector<std::uint8_t> buffer;
    ent rec{};

    TrimmedSurface(const std::vector<UVLoop>& loops, db_list_ent_type* base = nullptr)
    {
        std::size_t points = 0;
        for (const auto& l : loops) points += l.size();
        buffer.assign(points * 16 + loops.size() * 4, 0);
        std::size_t at = 0, first = 0;
        for (std::size_t b = 0; b < loops.size(); ++b) {
            const std::uint16_t entry[2] = {static_cast<std::uint16_t>(first),
                                            static_cast<std::uint16_t>(loops[b].size() - 1)};
            std::memcpy(buffer.data() + points * 16 + b * 4, entry, 4);
            for (const auto& [u, v] : loops[b]) {
                std::memcpy(buffer.data() + at, &u, 8);
                std::memcpy(buffer.data() + at + 8, &v, 8);
                at += 16;
            }
            first += loops[b].size();
        }
        zero_ent(rec);
        rec.kind = ENT_SURFACE;
        rec.surf.type = SURF_TRIMMED;
        rec.surf.flags = SURF_FLAG_STANDARD;
        rec.surf.trim.base = base;
        rec.surf.trim.one = 1;
        rec.surf.trim.n_pts = static_cast<std::uint16_t>(points);
        rec.surf.trim.trim = buffer.data();
        rec.surf.trim.one170 = 1;
        rec.surf.trim.n_bnd = static_cast<std::uint16_t>(loops.size());
    }
};

// Stores a surface record (its arrays copied by the host); null when refused.
inline db_list_ent_type* StoreSurface(const ent& e)
{
    surf_type s = e.surf;
    db_list_ent_type* out = nullptr;
    put_surf_in_db(&s, 5, 2, 0, &out);
    return out;
}
