// The insides of the geometry kernel module, linked into the test itself:
// the body store's operations as the rest of the host sees them, and the
// store's refusals.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/host_db.h"
#include "platform/host/host_internals.h"
#include "platform/host/host_kernel.h"
#include "platform/host/occ_faces.h"
#include "platform/host/solid_store.h"

namespace rivu::host::test {
namespace {

class HostKernelEntryTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }
    static void Fresh()
    {
        host_state().reset();
        kernel().clear();
        kernel().attach();
    }
    static const RivuHostKernelTable& kernel() { return *rivu_host_kernel_table(); }

    // A box body of the sizes under a tag of its own.
    static int32_t Box(double x, double y, double z)
    {
        return host_state().in().solids->Add(BRepPrimAPI_MakeBox(x, y, z).Shape());
    }
    static std::string Bytes(int32_t tag)
    {
        char* bytes = nullptr;
        size_t size = 0;
        if (kernel().body_bytes(tag, &bytes, &size) == 0) return "";
        std::string out(bytes, size);
        std::free(bytes);
        return out;
    }
};

// A body read back from its bytes is the body, faces and all.
TEST_F(HostKernelEntryTest, BodiesGoThroughTheirBytes)
{
    const std::string bytes = Bytes(Box(1, 2, 3));
    ASSERT_FALSE(bytes.empty());
    char* why = nullptr;
    EXPECT_EQ(kernel().body_faces(bytes.data(), bytes.size(), &why), 6);
    EXPECT_EQ(why, nullptr);
    ASSERT_EQ(kernel().put_body(40, bytes.data(), bytes.size()), 1);
    const std::string again = Bytes(40);
    EXPECT_EQ(kernel().body_faces(again.data(), again.size(), &why), 6);
    EXPECT_EQ(Bytes(41), "");
}

// Bytes that hold no body are refused whole, as is a cut of good ones.
TEST_F(HostKernelEntryTest, BytesWithoutABodyAreRefused)
{
    const std::string good = Bytes(Box(1, 1, 1));
    const std::string cases[] = {"", "not a body at all", good.substr(0, good.size() / 2)};
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        char* why = nullptr;
        EXPECT_EQ(kernel().body_faces(bytes.data(), bytes.size(), &why), -1);
        EXPECT_NE(why, nullptr);
        std::free(why);
        EXPECT_EQ(kernel().put_body(7, bytes.data(), bytes.size()), 0);
        EXPECT_EQ(host_state().in().solids->Find(7), nullptr);
    }
}

// A moved copy is a new body with the face colours of the first; a tag
// without a body moves nothing.
TEST_F(HostKernelEntryTest, AMovedBodyKeepsItsFaceColours)
{
    const int32_t tag = Box(1, 1, 1);
    const std::vector<int16_t> colours = {-1, 3, -1, -1, 5, -1};
    kernel().set_face_colours(tag, colours.data(), static_cast<int>(colours.size()));
    double m[16] = {1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int32_t moved = 0;
    ASSERT_EQ(kernel().transform_body(tag, m, &moved), 1);
    EXPECT_NE(moved, tag);
    const int16_t* got = nullptr;
    ASSERT_EQ(kernel().face_colours(moved, &got), 6);
    EXPECT_EQ(std::vector<int16_t>(got, got + 6), colours);
    EXPECT_EQ(kernel().transform_body(999, m, &moved), 0);
    kernel().clear();
    EXPECT_EQ(kernel().face_colours(tag, &got), 0);
    EXPECT_EQ(Bytes(tag), "");
}

// A body the host cannot store says why; one that is stored leaves the
// reason alone.
TEST_F(HostKernelEntryTest, ABodyNotStoredSaysWhy)
{
    std::string why = "untouched";
    EXPECT_EQ(StoreBody(Body{TopoDS_Shape(), SOLID_FLAG_SHEET}, 1, 1, &why), nullptr);
    EXPECT_EQ(why, "the body is empty");
    why = "untouched";
    BRepPrimAPI_MakeBox box(1, 2, 3);
    EXPECT_NE(StoreBody(Body{box.Solid(), SOLID_FLAG_CLOSED}, 1, 1, &why), nullptr);
    EXPECT_EQ(why, "untouched");
}

}  // namespace
}  // namespace rivu::host::test
