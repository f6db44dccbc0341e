/*
 * Checks what the surface base class does by itself, through a minimal plane whose NURBS form can
 * be switched off. Trimming, the NURBS cache, normals and the control net box are tried on it, and
 * null and unknown records are read from a stream. Normals go through a kernel registered for the
 * whole process, so that test runs in a fixture that saves and restores it.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "kit/base/kit_exception.h"
#include "kit/base/kit_stream.h"
#include "kit/surfaces/kit_surface_kernel.h"
#include "tests/kit/surfaces/surface_test_util.h"

namespace {

using namespace surface_test;

// A surface with only the base's derivatives and an optional NURBS form:
// the plane z = 0 over [0, 2] x [-1, 1].
class BareSurface : public Kit_Surface {
public:
    explicit BareSurface(bool hasNurbs) : m_hasNurbs(hasNurbs) {}
    int GetType() const override { return kitClassPlaneSurface; }
    Kit_ErrorStatus Transform(const Kit_transfo&) override { return kitNoError; }
    // Copying goes through the base class, which clones the cached NURBS form as well.
    BareSurface* Clone() const override { return new BareSurface(*this); }
    Kit_ErrorStatus EvaluatePoint(const double& u, const double& v, Kit_pnt& p) override
    {
        p = Kit_pnt(u, v, 0);
        return kitNoError;
    }
    Kit_SmartPtr<Kit_NurbsSurface> ToNurbs(const double*) override
    {
        if (!m_hasNurbs) return nullptr;
        // Built on first use and kept until the base drops it on trimming. The box argument is
        // ignored.
        if (!CachedNurbs()) {
            CachedNurbs() = Bilinear({0, -1, 0}, {0, 1, 0}, {2, -1, 0}, {2, 1, 0});
            // Gives the patch the domain of the plane, so that both yield the same point at the
            // same (u, v).
            CachedNurbs()->Reparametrize(0, 2, -1, 1);
        }
        return CachedNurbs();
    }
    Kit_ErrorStatus GetDomain(double box[4]) override
    {
        box[0] = 0;
        box[1] = 2;
        box[2] = -1;
        box[3] = 1;
        return kitNoError;
    }

private:
    // When false, ToNurbs returns null, and the base functions that need that form answer
    // kitTypeNotSupported.
    bool m_hasNurbs;
};

// Saves and restores the registered kernel around a test.
class SurfaceKernel : public ::testing::Test {
protected:
    void SetUp() override { m_saved = Kit_SurfaceKernel(); }
    void TearDown() override { Kit_SurfaceKernel() = m_saved; }
    Kit_SurfaceKernelState m_saved;
};

TEST(Surface, TrimBoxSnapsOntoTheDomain)
{
    BareSurface s(true);
    EXPECT_FALSE(s.IsTrimmed());
    double box[4];
    s.GetTrimUVBox(box);
    EXPECT_EQ(box[1], 2.0);
    EXPECT_EQ(box[2], -1.0);

    struct Case {
        double offset;
        bool snapped;
    };
    // An offset of 1e-11 snaps to the domain edge and 1e-9 does not. The v start lies just outside
    // the domain, so beyond the tolerance it is kept as given, not clamped.
    for (const Case& c : {Case{1e-11, true}, Case{1e-9, false}}) {
        const double trim[4] = {0 + c.offset, 1.5, -1 - c.offset, 1};
        s.SetTrimUVBox(trim);
        EXPECT_TRUE(s.IsTrimmed());
        s.GetTrimUVBox(box);
        EXPECT_EQ(box[0], c.snapped ? 0.0 : trim[0]) << c.offset;
        EXPECT_EQ(box[2], c.snapped ? -1.0 : trim[2]) << c.offset;
        EXPECT_EQ(box[1], 1.5);
    }
}

TEST(Surface, TrimmingDropsTheCachedNurbs)
{
    BareSurface s(true);
    auto first = s.ToNurbs(nullptr);
    EXPECT_EQ(s.ToNurbs(nullptr).get(), first.get());
    const double trim[4] = {0.5, 1, 0, 1};
    s.SetTrimUVBox(trim);
    // Holding first keeps the old patch alive, so a new one cannot reuse its address and the
    // pointer comparison is reliable.
    EXPECT_NE(s.ToNurbs(nullptr).get(), first.get());
    // A copy carries a clone of the cache, not the cache itself.
    BareSurface copy(s);
    EXPECT_NE(copy.ToNurbs(nullptr).get(), s.ToNurbs(nullptr).get());
    EXPECT_TRUE(copy.IsTrimmed());
}

TEST(Surface, BaseDerivativesAreNotImplemented)
{
    BareSurface s(false);
    Kit_vec table[4] = {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}};
    EXPECT_EQ(s.EvaluateDerivatives(0.5, 0.5, 1, 1, 1, table, 2), kitErrorNotYetImplemented);
    // The failed call must leave the table untouched, hence the 5s.
    EXPECT_EQ(table[0], Kit_vec(5, 5, 5));
    EXPECT_EQ(s.NotAvailable(1.0), kitErrorNotAvailable);
    EXPECT_FALSE(s.IsUClosed());
}

TEST_F(SurfaceKernel, NormalThroughTheKernel)
{
    BareSurface none(false);
    Kit_vec n(0, 0, 0);
    EXPECT_EQ(none.EvaluateNormal(0.5, 0.5, n), kitTypeNotSupported);

    BareSurface s(true);
    // After a reset the state can still compute normals.
    Kit_SurfaceKernel().reset();
    ASSERT_EQ(s.EvaluateNormal(0.5, 0.5, n), kitNoError);
    // Only the direction is checked, since either sign is a valid normal.
    EXPECT_NEAR(std::fabs(n.z), 1.0, 1e-12);

    Kit_SurfaceKernelServices refusing;
    // Returning false means that no normal was found; the surface reports that as
    // kitErrorCannotCompute and does not write the output.
    refusing.surfaceNormalAt = [](Kit_NurbsSurface&, double, double, Kit_vec&) { return false; };
    Kit_RegisterSurfaceKernel(refusing);
    Kit_vec untouched(0, 0, 0);
    EXPECT_EQ(s.EvaluateNormal(0.5, 0.5, untouched), kitErrorCannotCompute);
    EXPECT_EQ(untouched, Kit_vec(0, 0, 0));
}

TEST(Surface, ControlNetBox)
{
    BareSurface s(true);
    Kit_pnt lo, hi;
    ASSERT_EQ(s.ControlNetBox(lo, hi), kitNoError);
    EXPECT_EQ(lo, Kit_pnt(0, -1, 0));
    EXPECT_EQ(hi, Kit_pnt(2, 1, 0));
    BareSurface none(false);
    EXPECT_EQ(none.ControlNetBox(lo, hi), kitTypeNotSupported);
    // The corners are overwritten even on failure, so a box from an earlier call does not survive.
    EXPECT_EQ(lo.x, 1e50);
}

TEST(SurfaceStream, NullAndUnknownClasses)
{
    FILE* file = std::tmpfile();
    Kit_Stream writer(file, Kit_Stream::kWrite);
    Kit_SmartPtr<Kit_Surface> none;
    ASSERT_EQ(Kit_Surface::SerializeAny(writer, none), kitNoError);
    // A null surface takes a single byte, the flag that says nothing follows.
    EXPECT_EQ(std::ftell(file), 1);
    // The flag 1 announces a surface, and the id follows with its low byte first: 0x39 + 0x05 *
    // 256 = 57 + 1280 = 1337.
    const unsigned char unknown[] = {1, 0x39, 0x05, 0, 0};  // class id 1337
    std::fwrite(unknown, 1, sizeof unknown, file);
    std::rewind(file);
    Kit_Stream reader(file, Kit_Stream::kRead);
    Kit_SmartPtr<Kit_Surface> kept(Wavy(false));
    // The null record is read first. It succeeds without clearing the surface already held, so
    // callers should start from an empty pointer to tell the two apart.
    ASSERT_EQ(Kit_Surface::SerializeAny(reader, kept), kitNoError);
    EXPECT_TRUE(kept);
    Kit_SmartPtr<Kit_Surface> out;
    // An unknown class id throws instead of returning a status, and the target stays empty.
    EXPECT_THROW(Kit_Surface::SerializeAny(reader, out), Kit_Exception);
    EXPECT_FALSE(out);
    std::fclose(file);
}

}  // namespace
