// Placements of twelve-value position attributes.
#include "kit/assembly/g5r_product_positions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kit/spec/g5r_spec_object.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::SpecInt;
using rivu_test::SpecReal;
using rivu_test::SpecText;

// Sets the values alone; the conversion is handed the attribute directly, so no name is needed to
// find it.
g5r_SpecAttribute Position(std::vector<g5r_SpecValue> values)
{
    g5r_SpecAttribute attribute;
    attribute.values = std::move(values);
    return attribute;
}

// v is laid out as the X, Y and Z axes and then the origin, three values each, so component c of
// axis a sits at v[3 * a + c].
void ExpectAxes(const Kit_transfo& t, const std::vector<double>& v)
{
    const Kit_vec* axes[] = {&t.GetX(), &t.GetY(), &t.GetZ()};
    for (int a = 0; a < 3; ++a) {
        EXPECT_DOUBLE_EQ(axes[a]->x, v[3 * a]) << "axis " << a;
        EXPECT_DOUBLE_EQ(axes[a]->y, v[3 * a + 1]) << "axis " << a;
        EXPECT_DOUBLE_EQ(axes[a]->z, v[3 * a + 2]) << "axis " << a;
    }
    EXPECT_DOUBLE_EQ(t.GetOrigin().x, v[9]);
    EXPECT_DOUBLE_EQ(t.GetOrigin().y, v[10]);
    EXPECT_DOUBLE_EQ(t.GetOrigin().z, v[11]);
}

TEST(PositionToTransfo, TwelveRealsInOrder)
{
    // A quarter turn about Z, moved to (10, -5, 2.5).
    const std::vector<double> v = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, -5, 2.5};
    const g5r_SpecAttribute position = Position(rivu_test::SpecReals(v));
    const Kit_transfo t = g5r_position_to_transfo(&position);
    ExpectAxes(t, v);
    EXPECT_DOUBLE_EQ(t.GetScale(), 1.0);
    // The point (1, 0, 0) lands on origin + X.
    const Kit_pnt p = Kit_transfo::applyToPoint(t, Kit_pnt(1, 0, 0));
    // Origin (10, -5, 2.5) plus X (0, 1, 0) is (10, -4, 2.5); reading the axes as rows instead
    // would send the point to (10, -6, 2.5).
    EXPECT_DOUBLE_EQ(p.x, 10);
    EXPECT_DOUBLE_EQ(p.y, -4);
}

TEST(PositionToTransfo, OtherCountsGiveTheIdentity)
{
    // 11 and 13 lie on either side of the accepted twelve. Filling with 7.0 makes sure a partly
    // read list would not pass for the identity.
    for (const std::size_t count : {0u, 11u, 13u}) {
        SCOPED_TRACE(count);
        const g5r_SpecAttribute position =
            Position(rivu_test::SpecReals(std::vector<double>(count, 7.0)));
        EXPECT_TRUE(g5r_position_to_transfo(&position).IsIdentity());
    }
    EXPECT_TRUE(g5r_position_to_transfo(nullptr).IsIdentity());
}

TEST(PositionToTransfo, ValuesThatAreNoRealRepeatThePreviousTriple)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A value that is not a finite real takes the value three places earlier, and integers count
    // as not real too. Index 10 thus takes index 7, which is 8; index 0 has nothing before it and
    // becomes 0.
    std::vector<g5r_SpecValue> values;
    values.push_back(SpecInt(3));  // no real in the first triple: 0
    values.push_back(SpecReal(2));
    values.push_back(SpecReal(3));
    values.push_back(SpecReal(4));
    values.push_back(SpecText("5"));  // Y.y takes X.y
    values.push_back(SpecReal(nan));  // Y.z takes X.z
    values.push_back(SpecReal(inf));  // Z.x takes Y.x
    values.push_back(SpecReal(8));
    values.push_back(SpecReal(9));
    values.push_back(SpecReal(10));
    values.push_back(SpecInt(1));  // origin.y takes Z.y
    values.push_back(SpecReal(12));
    const g5r_SpecAttribute position = Position(std::move(values));
    ExpectAxes(g5r_position_to_transfo(&position), {0, 2, 3, 4, 2, 3, 4, 8, 9, 10, 8, 12});
}

}  // namespace
