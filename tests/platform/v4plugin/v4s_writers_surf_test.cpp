// The stand-in's writers of free-form geometry, called directly: the
// entities they add (in the layouts the readers serve back), the journal,
// and the records they refuse, each breaking one count or value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/v4plugin/v4p_api_write.h"
#include "platform/v4plugin/v4p_api_write_surf.h"
#include "platform/v4plugin/v4s_file.h"
#include "platform/v4plugin/v4s_journal.h"
#include "platform/v4plugin/v4s_model.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/v4_journal.h"

namespace {

using rivu::test::parse_v4_journal;
using rivu::test::V4Journal;

// NaN differs even from itself under ==, so it goes only into records that must be refused, not
// into a block compared after a save.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Packs four 16-bit integers into the bytes of one double, the form of the header words in these
// records. memcpy keeps the bits as they are, where a cast would convert the number. With d at 0 a
// little-endian machine sees a subnormal double, finite and different for different inputs, so ==
// on whole blocks still tells headers apart.
double Shorts(int a, int b, int c = 0, int d = 0)
{
    const std::int16_t s[4] = {static_cast<std::int16_t>(a), static_cast<std::int16_t>(b),
                               static_cast<std::int16_t>(c), static_cast<std::int16_t>(d)};
    double out;
    std::memcpy(&out, s, 8);
    return out;
}

// A curve of two segments: a line (m = 2) and a quadratic (m = 3).
std::vector<double> Curve()
{
    // The segment count sits at index 3 and the first segment header at index 4. A length counts
    // its own header: 10 = 4 + 3 * 2 and 13 = 4 + 3 * 3. The second header therefore lands at 4 +
    // 10 = 14, and the damage cases below rely on these indices.
    return {Shorts(1, 2), 0.0, 1.0, Shorts(2, 0),
            // segment 1: length 10, m 2
            Shorts(10, 2), 0, 1, 0, 0, 0, 2, 0, 0, 0,
            // segment 2: length 13, m 3
            Shorts(13, 3), 1, 1, 0, 2, 0, 3, 0, 0, 0.5, 0, 0, 0};
}

// One bilinear patch.
std::vector<double> Surface()
{
    // The patch header at index 4 gives the length 17 = 5 + 3 * 2 * 2, header included, so the
    // last coefficient is at index 20. The 10 at place 1 of the x group is 10u and the 10 at place
    // 2 of the y group is 10v, which makes a flat square of side 10.
    return {Shorts(1, 1), 0, 0, 0, Shorts(17, 2, 2), 0, 0, 0, 0,
            // x, y, z coefficients (u^a v^b at 2 b + a)
            0, 10, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0};
}

// An edge of two segments on patch (1, 1).
std::vector<double> Edge()
{
    // Each segment takes 6 words: a header, the patch pair, and two values each for u and v. Read
    // as constant and slope, the first ends at u = 0.1 + 0.8 = 0.9, v = 0.1, where the second
    // starts. The first patch pair is at index 5, which a refusal case below rewrites.
    return {Shorts(1, 2), 0.0, 1.0,          Shorts(2, 0), Shorts(6, 2), Shorts(1, 1), 0.1, 0.8,
            0.1,          0.0, Shorts(6, 2), Shorts(1, 1), 0.9,          -0.8,         0.1, 0.5};
}

// The model is expected to keep these nine values in this order as the block of the plane.
constexpr double kPlane[9] = {0, 1, 0, 0, 0, 1, 5, 0, 0};

// The writers work on one global state, so every test here begins with a model already open and a
// set made in it, and leaves nothing behind for the next test.
class V4sWritersSurf : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first because wrinimd2 refuses to start a model while another is open. A
        // failed ASSERT here keeps the test body from running on a half-made state.
        v4s::state().reset();
        ASSERT_EQ(wrinimd2(4, "CatWrite", 1.0, 0.0), 0);
        std::int16_t set = 0;
        ASSERT_EQ(wrset(&set), 0);
    }
    void TearDown() override { v4s::state().reset(); }

    // Parses the journal in memory afresh at each call, so the value returned is a snapshot and
    // lacks calls made later.
    static V4Journal Journal() { return parse_v4_journal(v4s::journal_text()); }

    ScratchFolder folder;
};

TEST_F(V4sWritersSurf, EntitiesAreAddedInTheLayoutsTheReadersServe)
{
    const std::vector<double> curve = Curve(), surface = Surface(), edge = Edge();
    const int c = wrcrv3D(0, curve.data());
    const int s = wrsurf(0, surface.data());
    const int p = wrpln(0, kPlane);
    ASSERT_GT(c, 0);
    ASSERT_GT(s, 0);
    ASSERT_GT(p, 0);
    // Supports come before edges and edges before faces, since each call names the earlier
    // entities by id. All three edges share one record: the support is a separate argument, and
    // only that differs for the third.
    const int e1 = wredge(edge.data(), s);
    const int e2 = wredge(edge.data(), s);
    const int e3 = wredge(edge.data(), p);
    ASSERT_GT(e1, 0);
    ASSERT_GT(e2, 0);
    ASSERT_GT(e3, 0);
    // The loop count comes first, then the number of edges in each loop: two loops of one edge
    // each, 1 + 1 = 2 edges in the list.
    const std::int16_t loops[3] = {2, 1, 1};
    const int edges[2] = {e1, e2};
    const int face = wrface(0, s, loops, 2, edges, 0);
    ASSERT_GT(face, 0);
    const std::int16_t one[2] = {1, 1};
    const int plane_face = wrplface(0, p, one, 1, &e3, 0);
    ASSERT_GT(plane_face, 0);
    const std::string name = folder.File("out");
    ASSERT_EQ(wrV4mdl(name.c_str(), 2), 0);

    const v4s::ReadResult read = v4s::read_model_file(name + ".model");
    // The file is dereferenced next, so a failed read has to end the test here, with the reader's
    // message.
    ASSERT_TRUE(read.file) << read.error;
    const v4s::Model& model = read.file->models[0];
    struct Want {
        int id, type;
        std::vector<double> block;
    } wants[] = {
        {c, 3, curve}, {s, 5, surface}, {p, 4, {kPlane, kPlane + 9}}, {e1, 9, edge}, {e3, 9, edge}};
    for (const auto& w : wants) {
        const v4s::Entity* e = model.entity(w.id);
        ASSERT_NE(e, nullptr) << w.id;
        EXPECT_EQ(e->type, w.type);
        EXPECT_EQ(e->block, w.block) << w.type;
    }
    EXPECT_EQ(model.entity(e3)->ints.at("support"), std::vector<int>{p});
    const v4s::Entity* f = model.entity(face);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type, 6);
    EXPECT_EQ(f->ints.at("edges"), (std::vector<int>{e1, e2}));
    EXPECT_EQ(f->ints.at("support"), std::vector<int>{s});
    ASSERT_EQ(f->block.size(), 1u);
    // The three loop numbers share one word, with the unused fourth short at 0.
    EXPECT_EQ(f->block[0], Shorts(2, 1, 1));
    EXPECT_EQ(model.entity(plane_face)->ints.at("support"), std::vector<int>{p});

    const V4Journal journal = Journal();
    ASSERT_TRUE(journal.ok()) << journal.error;
    const auto crv = journal.of("wrcrv3D");
    ASSERT_EQ(crv.size(), 1u);
    // Arguments count from 0, and argument 0 is the leading 0 of the call, so the record is
    // argument 1. An accepted record is journalled whole.
    EXPECT_EQ(crv[0].words(1), curve);
    EXPECT_EQ(crv[0].result, c);
    const auto fc = journal.of("wrface");
    ASSERT_EQ(fc.size(), 1u);
    EXPECT_EQ(fc[0].integer(1), s);
    EXPECT_EQ(fc[0].integers(2), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(fc[0].integer(3), 2);
    EXPECT_EQ(fc[0].integers(4), (std::vector<int>{e1, e2}));
    // wredge has no leading 0 argument: the record is argument 0 and the support argument 1. Index
    // 2 is the third call, the edge on the plane.
    EXPECT_EQ(journal.of("wredge")[2].integer(1), p);
}

TEST_F(V4sWritersSurf, DamagedCurveAndSurfaceRecordsAreRefused)
{
    // Each entry overwrites one word of a good record by its index. For example, r[4] = Shorts(6,
    // 2) claims 6 words where two coefficients per coordinate need 10, and Shorts(16, 2, 2) is one
    // short of the 17 a 2 by 2 patch takes.
    struct Case {
        const char* what;
        bool surface;
        std::function<void(std::vector<double>&)> damage;
    } cases[] = {
        {"no segments", false, [](auto& r) { r[3] = Shorts(0, 0); }},
        {"first segment 0", false, [](auto& r) { r[0] = Shorts(0, 2); }},
        {"last beyond the count", false, [](auto& r) { r[0] = Shorts(1, 3); }},
        {"no coefficients", false, [](auto& r) { r[4] = Shorts(10, 0); }},
        {"segment shorter than its coefficients", false, [](auto& r) { r[4] = Shorts(6, 2); }},
        {"segment running past the bound", false, [](auto& r) { r[14] = Shorts(32767, 3); }},
        {"coefficient no number", false, [](auto& r) { r[16] = kNaN; }},
        {"start no number", false, [](auto& r) { r[1] = kNaN; }},
        {"no patches", true, [](auto& r) { r[0] = Shorts(0, 1); }},
        {"patch without coefficients", true, [](auto& r) { r[4] = Shorts(17, 0, 2); }},
        {"patch shorter than its coefficients", true, [](auto& r) { r[4] = Shorts(16, 2, 2); }},
        {"patch coefficient no number", true, [](auto& r) { r[20] = kNaN; }},
    };
    for (const auto& c : cases) {
        // A new record for each case keeps the damage of one from hiding the check meant for the
        // next.
        std::vector<double> r = c.surface ? Surface() : Curve();
        c.damage(r);
        // A generous tail, so a record read past its counts is caught by the
        // refusal, not by reading outside the array.
        r.resize(r.size() + 64, 0.0);
        // With the tail a curve has 27 + 64 = 91 words and a surface 21 + 64 = 85, still far fewer
        // than the segment length of 32767 in one of the cases.
        const int id = c.surface ? wrsurf(0, r.data()) : wrcrv3D(0, r.data());
        EXPECT_LT(id, 0) << c.what;
    }
    // Refused records are journalled by their header only.
    for (const auto& call : Journal().calls) {
        if (call.function == "wrcrv3D" || call.function == "wrsurf") {
            // Four words reach just up to the first segment or patch header. The loop runs before
            // the null records are sent, so each call it sees had a real record, and a refused
            // one.
            EXPECT_EQ(call.words(1).size(), 4u) << call.function;
        }
    }
    EXPECT_LT(wrcrv3D(0, nullptr), 0);
    EXPECT_LT(wrsurf(0, nullptr), 0);
    const double plane[9] = {0, 1, 0, 0, 0, 1, kNaN, 0, 0};
    EXPECT_LT(wrpln(0, plane), 0);
    // This is the first wrpln call of the test, so entry 0 is the refused one: a refusal is
    // journalled with its negative result.
    EXPECT_TRUE(Journal().of("wrpln")[0].result < 0);
}

TEST_F(V4sWritersSurf, EdgesAndFacesNeedTheirSupportAndEdges)
{
    const std::vector<double> curve = Curve(), surface = Surface(), edge = Edge();
    const int c = wrcrv3D(0, curve.data());
    const int s = wrsurf(0, surface.data());
    const int p = wrpln(0, kPlane);
    // Edges: on a curve, on nothing, with a patch number 0.
    EXPECT_LT(wredge(edge.data(), c), 0);
    EXPECT_LT(wredge(edge.data(), 9999), 0);
    std::vector<double> bad = edge;
    // Index 5 is the patch pair of the first segment. Patch numbers start at 1, so the 0 names no
    // patch.
    bad[5] = Shorts(0, 1);
    EXPECT_LT(wredge(bad.data(), s), 0);
    const int on_s = wredge(edge.data(), s);
    const int on_p = wredge(edge.data(), p);
    ASSERT_GT(on_s, 0);
    ASSERT_GT(on_p, 0);

    const std::int16_t one[2] = {1, 1};
    // Opens with 2 loops, while the calls below pass 1 as the number beside it.
    const std::int16_t says_two[2] = {2, 1};
    const std::int16_t empty_loop[2] = {1, 0};
    struct Case {
        const char* what;
        bool planar;
        int support;
        const std::int16_t* loops;
        int edge;
    } cases[] = {
        {"face on a plane", false, p, one, on_p},
        {"plane face on a surface", true, s, one, on_s},
        {"edge on another support", false, s, one, on_p},
        {"an id that is no edge", false, s, one, c},
        {"loop count disagreeing", false, s, says_two, on_s},
        {"loop without edges", false, s, empty_loop, on_s},
    };
    // Each case goes to the writer its planar flag picks and differs from an acceptable call in
    // one respect.
    for (const auto& k : cases) {
        const int id = k.planar ? wrplface(0, k.support, k.loops, 1, &k.edge, 0)
                                : wrface(0, k.support, k.loops, 1, &k.edge, 0);
        EXPECT_LT(id, 0) << k.what;
    }
    EXPECT_LT(wrface(0, s, nullptr, 1, &on_s, 0), 0);
    // The counterpart to the refusals: the same surface, loop and edge are accepted, so each case
    // above failed for its one wrong value. It also shows that the refused calls left the model
    // usable.
    EXPECT_GT(wrface(0, s, one, 1, &on_s, 0), 0);

    // Without a model nothing is written.
    ASSERT_EQ(wrfremod(), 0);
    EXPECT_LT(wrsurf(0, surface.data()), 0);
    EXPECT_LT(wrpln(0, kPlane), 0);
}

}  // namespace
