/*
 * Drives the host's solid functions: sewing surfaces into bodies, turning a solid's faces back
 * into trimmed surfaces, and building a solid from topology tables. The stitch takes its surfaces
 * from the selection and not from its arguments, so those tests store faces, mark them with Select
 * and then stitch. The import tests pass parallel arrays made by UnitCube and spoil single entries
 * to see how the tables are refused. Results are read back from the database, and failures from
 * error codes or the host's last error.
 */
#include "platform/host/host_solids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/host/host_eval.h"
#include "tests/platform/host/host_test_util.h"

namespace rivu::host::test {
namespace {

class HostSolidsTest : public ::testing::Test {
protected:
    void SetUp() override { host_state().reset(); }
    void TearDown() override { host_state().reset(); }
};

// The six faces of the cube [0, 10]^3 as bilinear patches.
std::vector<db_list_ent_type*> CubeFaces()
{
    const double s = 10;
    // The corners of a patch go along u first and then v, not around the outline: (0, 0), (1, 0),
    // (0, 1), (1, 1) in parameters. The order of the faces matters as well, since
    // OpenFacesStaySheets removes index 1.
    const double faces[6][4][3] = {
        {{0, 0, 0}, {s, 0, 0}, {0, s, 0}, {s, s, 0}},  {{0, 0, s}, {s, 0, s}, {0, s, s}, {s, s, s}},
        {{0, 0, 0}, {s, 0, 0}, {0, 0, s}, {s, 0, s}},  {{0, s, 0}, {s, s, 0}, {0, s, s}, {s, s, s}},
        {{0, 0, 0}, {0, s, 0}, {0, 0, s}, {0, s, s}},  {{s, 0, 0}, {s, s, 0}, {s, 0, s}, {s, s, s}},
    };
    std::vector<db_list_ent_type*> out;
    for (const auto& f : faces) out.push_back(StorePlanePatch(f));
    return out;
}

void Select(const std::vector<db_list_ent_type*>& ents)
{
    // The bit is set on a copy of the record, so each entity has to be read, changed and written
    // back before a stitch can see it as selected.
    for (db_list_ent_type* p : ents) {
        ent e{};
        get_ent_from_eptr(p, &e);
        sel_bit_turn_on(&e, SEL_SELECTED);
        rewrite_ent(&e, 0);
    }
}

// Stitches the selected surfaces into closed solids or sheets (mode 2),
// within 0.01; the bodies made.
std::vector<db_list_ent_type*> StitchSelected()
{
    sld_stitch_struct rec{};
    rec.tol = 0.01;
    rec.mode = 2;
    int n = 0;
    db_list_ent_type** result = nullptr;
    stitchSurfaces(&rec, nullptr, nullptr, &n, &result);
    // A null result gives an empty vector whatever n holds. The array is the caller's to free; the
    // entity pointers copied out of it remain usable, because the entities belong to the database.
    std::vector<db_list_ent_type*> out(result, result + (result != nullptr ? n : 0));
    std::free(result);
    return out;
}

TEST_F(HostSolidsTest, CubeFacesStitchIntoOneClosedSolid)
{
    Select(CubeFaces());
    sld_stitch_struct rec{};
    rec.tol = 0.01;
    rec.make_solids = 1;
    rec.mode = 2;
    int out_int = -1, n = 0;
    int* arr = nullptr;
    db_list_ent_type** result = nullptr;
    stitchSurfaces(&rec, &out_int, &arr, &n, &result);
    ASSERT_EQ(n, 1);
    ASSERT_NE(result, nullptr);
    ent e{};
    ASSERT_EQ(get_ent_from_eptr(result[0], &e), 0);
    EXPECT_EQ(e.kind, ENT_SOLID);
    EXPECT_EQ(e.sld.flags & SOLID_FLAG_CLOSED, SOLID_FLAG_CLOSED);
    EXPECT_EQ(e.sld.n_faces, 6);
    // The cube has sides of 10, hence 10 * 10 * 10.
    EXPECT_NEAR(e.sld.volume, 1000.0, 1e-3);
    SolidSummary summary;
    ASSERT_TRUE(DescribeSolid(result[0], &summary));
    EXPECT_TRUE(summary.valid) << "the stitched cube fails the kernel's check";
    std::free(arr);
    std::free(result);
    // The faces became the solid's.
    EXPECT_EQ(Walk(SEL_ALIVE, ENT_SURFACE).size(), 0u);

    // And back: the solid's faces as trimmed surfaces.
    int32_t tag = 0;
    ASSERT_EQ(sld_get_tag_from_solid(Walk(SEL_ALIVE, ENT_SOLID)[0], &tag), 0);
    // Returns the number of entities made, here one for each face of the cube.
    EXPECT_EQ(sld_convert_tags_to_mc_ents(1, &tag, 0.0, 0, 1, 0), 6);
    const std::vector<db_list_ent_type*> surfaces = Walk(SEL_ALIVE, ENT_SURFACE);
    EXPECT_EQ(surfaces.size(), 6u);
    // Every boundary point lies on an edge of the cube: two of its
    // coordinates are 0 or 10.
    for (db_list_ent_type* p : surfaces) {
        ent t{};
        ASSERT_EQ(get_ent_from_eptr(p, &t), 0);
        ASSERT_EQ(t.surf.type, SURF_TRIMMED);
        // A closed loop that repeats its first point needs at least four points, even around a
        // triangle.
        ASSERT_GT(t.surf.trim.n_pts, 3);
        for (int i = 0; i < t.surf.trim.n_pts; ++i) {
            double uv[2], xyz[3];
            // The trim data is a byte buffer holding two doubles per point, so point i starts at
            // byte 16 * i and is copied out rather than read through a cast.
            std::memcpy(uv, t.surf.trim.trim + static_cast<size_t>(i) * 16, 16);
            ASSERT_EQ(eval_surf(&t.surf, 0, uv[0], uv[1], xyz, 0, 0), 0);
            int onFaces = 0;
            // Counts the coordinates that lie on a side of the cube: (10, 0, 3.7) gives 2 and a
            // corner gives 3, while a point inside a face would give 1 and fail.
            for (double c : xyz) onFaces += std::fabs(c) < 1e-6 || std::fabs(c - 10) < 1e-6;
            EXPECT_GE(onFaces, 2) << xyz[0] << ", " << xyz[1] << ", " << xyz[2];
        }
    }
}

TEST_F(HostSolidsTest, OpenFacesStaySheets)
{
    std::vector<db_list_ent_type*> faces = CubeFaces();
    // Index 1 is the face at z = 10, and without it the other five cannot enclose a volume. It
    // also leaves the vector, so that Select does not go through the pointer of a deleted entity.
    delete_ent(faces[1], 1, 1, 0, nullptr, 0);
    faces.erase(faces.begin() + 1);
    Select(faces);
    const std::vector<db_list_ent_type*> made = StitchSelected();
    ASSERT_EQ(made.size(), 1u);
    ent e{};
    get_ent_from_eptr(made[0], &e);
    // Compares the whole flag word, so the closed flag must be absent too.
    EXPECT_EQ(e.sld.flags, SOLID_FLAG_SHEET);
}

// Surfaces the sewing cannot take stay surfaces, and the host's last error
// says how many and why; a stitch that makes nothing says so too.
TEST_F(HostSolidsTest, WhatTheStitchLeavesOutIsSaid)
{
    // Four equal corners make a patch without area, and so without a usable boundary.
    const double point[4][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    struct Case {
        const char* name;
        bool withCube;
        int solids;
        const char* error;
    };
    const Case cases[] = {
        {"a collapsed patch beside the cube", true, 1,
         "1 surface left out of the stitch: outer boundary is degenerate"},
        {"a collapsed patch alone", false, 0,
         "1 surface left out of the stitch: outer boundary is degenerate; no surface to stitch"},
        {"the cube alone", true, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the entities and the selection of the case before, which the next stitch would
        // otherwise pick up.
        host_state().reset();
        std::vector<db_list_ent_type*> faces =
            c.withCube ? CubeFaces() : std::vector<db_list_ent_type*>();
        // The expected text also steers the input: a case that expects an error gets the collapsed
        // patch, and the plain cube must leave the last error empty.
        if (c.error[0] != '\0') faces.push_back(StorePlanePatch(point));
        Select(faces);
        EXPECT_EQ(static_cast<int>(StitchSelected().size()), c.solids);
        EXPECT_EQ(host_last_error(), c.error);
    }
}

// Tables of a unit cube: shell, six faces, six loops, twelve edges, eight
// vertices, as a solid import receives them.
struct CubeTables {
    // Two sets of parallel arrays. Entry i of classes and geom describes record i; entry j of
    // parents, children and senses is one relation, whose parent and child are record indices.
    std::vector<int32_t> classes, parents, children, senses;
    std::vector<sld_geom_struct> geom;

    int Add(int32_t cls, const sld_geom_struct& g)
    {
        classes.push_back(cls);
        geom.push_back(g);
        return static_cast<int>(classes.size()) - 1;
    }
    // In UnitCube the sense matters between a loop and an edge: 0 when the loop runs along the
    // edge and 1 when it runs against it. The other relations there pass 2.
    void Rel(int p, int c, int s)
    {
        parents.push_back(p);
        children.push_back(c);
        senses.push_back(s);
    }
};

CubeTables UnitCube()
{
    CubeTables t;
    sld_geom_struct none{};
    // The shell goes in first and so is record 0, the parent given to each face below. The first
    // face is then record 1, which BadTablesAreRefusedWithTheRecord relies on.
    t.Add(SLD_SHELL, none);
    const double v[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    // Faces by corner loops, outward normal, reference direction.
    struct F {
        int c[4];
        double n[3];
        double r[3];
    };
    // Corners run anticlockwise as seen from outside, which agrees with the outward normal.
    // Changing one without the other would turn the face inside out.
    const F faces[6] = {{{0, 3, 2, 1}, {0, 0, -1}, {1, 0, 0}}, {{4, 5, 6, 7}, {0, 0, 1}, {1, 0, 0}},
                        {{0, 1, 5, 4}, {0, -1, 0}, {1, 0, 0}}, {{3, 7, 6, 2}, {0, 1, 0}, {1, 0, 0}},
                        {{0, 4, 7, 3}, {-1, 0, 0}, {0, 1, 0}}, {{1, 2, 6, 5}, {1, 0, 0}, {0, 1, 0}}};
    std::map<std::pair<int, int>, int> edges;
    std::map<int, int> verts;
    for (const F& f : faces) {
        sld_geom_struct g{};
        g.type = SLD_GEOM_TYPE_PLANE;
        std::copy(v[f.c[0]], v[f.c[0]] + 3, g.plane.location);
        std::copy(f.n, f.n + 3, g.plane.axis);
        std::copy(f.r, f.r + 3, g.plane.ref_direction);
        g.plane.sense = 1;
        const int fi = t.Add(SLD_FACE, g);
        t.Rel(0, fi, 2);
        const int li = t.Add(SLD_LOOP, none);
        t.Rel(fi, li, 2);
        for (int k = 0; k < 4; ++k) {
            const int a = f.c[k], b = f.c[(k + 1) % 4];
            // Two faces share each edge and walk it in opposite directions. Putting the lower
            // corner first gives both the same key, so the 24 loop steps make 12 edges.
            const auto key = std::make_pair(std::min(a, b), std::max(a, b));
            auto it = edges.find(key);
            if (it == edges.end()) {
                sld_geom_struct lg{};
                lg.type = SLD_GEOM_TYPE_LINE;
                std::copy(v[key.first], v[key.first] + 3, lg.line.location);
                // The line points from the lower corner to the higher, and the sense given to the
                // loop below is measured against that direction.
                for (int d = 0; d < 3; ++d) lg.line.axis[d] = v[key.second][d] - v[key.first][d];
                const int ei = t.Add(SLD_EDGE, lg);
                for (int end : {key.first, key.second}) {
                    // Three edges meet in each corner, so a vertex is made at its first use and
                    // its index is looked up afterwards, giving 8 in all.
                    if (!verts.count(end)) {
                        sld_geom_struct pg{};
                        pg.type = SLD_GEOM_TYPE_POINT;
                        std::copy(v[end], v[end] + 3, pg.point.x);
                        verts[end] = t.Add(SLD_VERTEX, pg);
                    }
                    t.Rel(ei, verts[end], 2);
                }
                it = edges.emplace(key, ei).first;
            }
            // Face 0 runs 0, 3, 2, 1: the step from 0 to 3 follows its edge and gets 0, while the
            // step from 3 to 2 goes against the edge from 2 to 3 and gets 1.
            t.Rel(li, it->second, a == key.first ? 0 : 1);
        }
    }
    return t;
}

TEST_F(HostSolidsTest, ImportsASolidFromTables)
{
    CubeTables t = UnitCube();
    std::vector<uint8_t> flags(t.classes.size(), 0);
    int32_t unused = 0, code = -1, n_faults = -1;
    int32_t* faults = nullptr;
    const uint8_t made = sld_import_solid(static_cast<int>(t.classes.size()), t.classes.data(), flags.data(),
                                          nullptr, static_cast<int>(t.parents.size()), t.parents.data(),
                                          t.children.data(), t.senses.data(), t.geom.data(), 1, 1,
                                          &unused, &code, &n_faults, &faults);
    ASSERT_NE(made, 0) << "error " << code << " at " << sld_import_error_index();
    const auto solids = Walk(SEL_ALIVE, ENT_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_NEAR(solids[0]->rec.sld.volume, 1.0, 1e-6);
    EXPECT_EQ(solids[0]->rec.level, host_state().main_level);
}

TEST_F(HostSolidsTest, BadTablesAreRefusedWithTheRecord)
{
    CubeTables t = UnitCube();
    // Record 1 is the first face, right after the shell. Its zero axis gives the plane no
    // direction, and the error index must point back at this record.
    t.geom[1].plane.axis[0] = t.geom[1].plane.axis[1] = t.geom[1].plane.axis[2] = 0;  // no normal
    int32_t code = -1, n_faults = 0;
    int32_t* faults = nullptr;
    EXPECT_EQ(sld_import_solid(static_cast<int>(t.classes.size()), t.classes.data(), nullptr, nullptr,
                               static_cast<int>(t.parents.size()), t.parents.data(), t.children.data(),
                               t.senses.data(), t.geom.data(), 0, 1, nullptr, &code, &n_faults, &faults),
              0);
    EXPECT_EQ(code, 14);  // plane geometry
    EXPECT_EQ(sld_import_error_index(), 1);

    CubeTables u = UnitCube();
    // Relation 3 joins the first loop to the first edge if counted from 1, and from 0 it is the
    // first edge's second vertex or later entry; either way the child lies far beyond the 33
    // records of the cube.
    u.children[3] = 100000;  // a relation outside the tables
    EXPECT_EQ(sld_import_solid(static_cast<int>(u.classes.size()), u.classes.data(), nullptr, nullptr,
                               static_cast<int>(u.parents.size()), u.parents.data(), u.children.data(),
                               u.senses.data(), u.geom.data(), 0, 1, nullptr, &code, &n_faults, &faults),
              0);
    EXPECT_EQ(code, 1);
    // Neither refused import may leave a solid behind in the database.
    EXPECT_TRUE(Walk(SEL_ALIVE, ENT_SOLID).empty());
}

}  // namespace
}  // namespace rivu::host::test
