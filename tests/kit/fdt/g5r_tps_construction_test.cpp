// Construction geometry of annotation sets: the entry by kind, display
// names, the represented geometry ids, the five shape builders and the
// thread symbol, and the bodies the annotation set gets.
#include <gtest/gtest.h>

#include <cmath>

#include "fdt_fixture.h"
#include "kit/base/kit_val.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_point.h"
#include "kit/fdt/g5r_tps_construction.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_shell.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "kit/surfaces/kit_plane_surface.h"

namespace {

using namespace fdt_test;

// Fills spec objects with attributes and links, runs them through the construction builder, and
// reads type text, names, colours and geometry back from the resulting bodies. Small helpers write
// the points and unpack a body into its curves or its first surface, and the fixture supplies the
// objects and the build call. Most tests build single objects directly. The two that depend on
// construction numbers first link a set and read the document, because the numbers follow from the
// set's order. Objects lacking the data their kind needs are expected to return -1003.
constexpr double kTolerance = 1e-9;

std::string StringOf(const Kit_Entity& entity, const char* key)
{
    Kit_Val value;
    Kit_StatusValue status = 0;
    const Kit_SmartPtr<Kit_Info>& info = entity.info();
    if (!info || info->GetValue(Kit_string(key), value) != 0) return "<none>";
    return value.GetString(status).Utf8();
}

// A point attribute in metres.
void AddPoint(g5r_SpecObject& object, const char* name, double x, double y, double z)
{
    // Callers pass the coordinates they expect in the body: 10 is stored as 0.01 and must come
    // back as 10. Lengths made by Length() are not divided, so the two helpers must not be mixed
    // up.
    AddAttribute(object, name, SpecReal(x / 1000.0), SpecReal(y / 1000.0), SpecReal(z / 1000.0));
}

// Compares within a tolerance, because dividing by 1000 and scaling back can change the last
// digits.
void ExpectPoint(const Kit_pnt& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, kTolerance);
    EXPECT_NEAR(p.y, y, kTolerance);
    EXPECT_NEAR(p.z, z, kTolerance);
}

// The free curves (or points) of the body's wire shell.
Kit_tab<Kit_SmartPtr<Kit_Entity>> WireEntities(const Kit_SmartPtr<Kit_Entity>& entity)
{
    // Stays empty if the entity is null, is not a body or has no first shell, so callers check the
    // size before they index.
    Kit_tab<Kit_SmartPtr<Kit_Entity>> found;
    Kit_Body* body = Kit_Body::CheckedCast(entity.get());
    Kit_SmartPtr<Kit_Shell> shell;
    if (body != nullptr && body->GetShell(0, shell) == kitNoError && shell)
        shell->GetFaceOuterLoopCurves(0, found);
    return found;
}

// Returns the surface of the first face among the body's entities, or null if the entity is not a
// body or has no face. Some tests use the result just to see whether a face was made.
Kit_SmartPtr<Kit_Surface> FirstSurface(const Kit_SmartPtr<Kit_Entity>& entity)
{
    Kit_Body* body = Kit_Body::CheckedCast(entity.get());
    if (body == nullptr) return {};
    for (const auto& topology : body->GetEntities()) {
        if (!topology) continue;
        if (Kit_Face* face = Kit_Face::CheckedCast(topology.get())) return face->GetSurface();
    }
    return {};
}

// Fixture for building single construction objects. Tests keep the references returned by Add and
// Length while they add more objects, so the store must not move its objects when it grows.
class TpsConstructionTest : public FdtSetTest {
protected:
    // A construction object of that class with a "Name" whose tail is given.
    g5r_SpecObject& Add(const char* late, const std::string& tail = "")
    {
        g5r_SpecObject& object = store.Add();
        rivu_test::SetName(object, late);
        // Display names are read from what follows the first 33 characters, so the filler takes up
        // exactly that length. With an empty tail no "Name" is added at all, and the body's name
        // is then expected to be empty.
        if (!tail.empty()) AddAttribute(object, "Name", SpecText(std::string(33, 'k') + tail));
        return object;
    }
    // A parameter holding a length in its second attribute.
    g5r_SpecObject& Length(double value)
    {
        g5r_SpecObject& parameter = store.Add();
        // This integer goes in first so that the length lands in second place; swapping the two
        // calls would change which value is read.
        AddAttribute(parameter, "Kind", SpecInt(0));
        AddAttribute(parameter, "Value", SpecReal(value));
        return parameter;
    }
    int Build(const g5r_SpecObject& object, Kit_SmartPtr<Kit_Entity>& out)
    {
        return g5r_tps_build_construction_geometry(engine, &object, out);
    }
};

TEST_F(TpsConstructionTest, DisplayNamesComeFromTheNamesTail)
{
    // A null shown means that the stored name must come back whole, with its leading 33
    // characters.
    struct Case {
        std::string name;
        const char* shown;
    };
    const std::string key(33, 'k');
    // The number is made of the digits after the dot. A missing number or a letter there gives 0,
    // "17abc" stops at 17, and of fourteen nines just the first nine are kept.
    const Case cases[] = {
        {key + "ThreadCylinder.2", "Thread Cylinder.2"},
        {key + "CirclePoint", "Circle Center Point.0"},
        {key + "IntersectingPoint", "Intersecting Point.0"},
        {key + "MedianPlane.x", "Center Plane.0"},
        {key + "PassingPlane.17abc", "Passing Plane.17"},
        {key + "ConePoint.3", "Cone Apex.3"},
        {key + "Unknown.4", nullptr},
        // 33 characters or fewer: no tail, the full name stays.
        {"CirclePoint.1", nullptr},
        {key, nullptr},
        // Digits past what an int holds are not read.
        {key + "TorusPlane.99999999999999", "Torus Center Plane.999999999"},
    };
    for (const Case& c : cases) {
        g5r_SpecObject& object = store.Add();
        AddAttribute(object, "Name", SpecText(c.name));
        Kit_string shown;
        // The result is 1 even if the tail is unknown and the name is passed through. It is 0 for
        // a "Name" that is not text and for a null object.
        EXPECT_EQ(g5r_tps_display_name(&object, shown), 1) << c.name;
        EXPECT_EQ(shown.Utf8(), c.shown != nullptr ? c.shown : c.name) << c.name;
    }
    g5r_SpecObject& unnamed = store.Add();
    AddAttribute(unnamed, "Name", SpecInt(3));
    // The old text must be gone after the failed call, so the string does not start out empty.
    Kit_string shown("x");
    EXPECT_EQ(g5r_tps_display_name(&unnamed, shown), 0);
    EXPECT_EQ(shown.Utf8(), "");
    EXPECT_EQ(g5r_tps_display_name(nullptr, shown), 0);
}

TEST_F(TpsConstructionTest, KindsOutsideTheTableAndCurvesGiveNoBody)
{
    // The catcher has to exist before the build call, since the message is written during it.
    const TraceCatcher trace;
    g5r_SpecObject& stranger = Add("TPSCGSurface");
    // Starting with a real entity makes the two failures differ: an unknown kind leaves it in
    // place, while the curve below resets it.
    Kit_SmartPtr<Kit_Entity> out = Kit_Point::create(0, 0, 0);
    EXPECT_EQ(Build(stranger, out), -1000);
    EXPECT_TRUE(out);  // untouched
    EXPECT_NE(trace.Text().find("Error during TPSCGEntity: Not Processed\n"), std::string::npos);

    g5r_SpecObject& curve = Add("TPSCGCurve");
    AddPoint(curve, "Position", 1, 2, 3);
    Link(curve, "RepresentedTTRS", {host}, SpecInt(0));
    // The curve kind is known and this object has a position and a link, yet it yields no body.
    // The output still held the point from above, so the null check proves the reset.
    EXPECT_EQ(Build(curve, out), -1003);
    EXPECT_FALSE(out);
}

TEST_F(TpsConstructionTest, PointTagsNameColourAndHiddenState)
{
    g5r_SpecObject& point = Add("TPSCGPoint", "SpherePoint.4");
    AddPoint(point, "Position", 10, -20, 30);
    point.Graphics().red = 255;
    point.Graphics().green = 0;
    point.Graphics().blue = 0;
    point.Graphics().blanked = 1;
    Kit_SmartPtr<Kit_Entity> out;
    ASSERT_EQ(Build(point, out), 0);
    EXPECT_EQ(StringOf(*out, "ConstructionGeometryType"), "CGPoint");
    EXPECT_EQ(out->info()->GetName().Utf8(), "Sphere Center Point.4");
    // Checks just that red gives some colour id, as 0 is what an object without graphic properties
    // gets.
    EXPECT_GT(out->info()->GetColorId(), 0);
    EXPECT_EQ(out->info()->GetBlankedStatus(), 1);
    // Without "RepresentedTTRS" no link text.
    EXPECT_EQ(StringOf(*out, "AxisLineLinkToGeometry"), "<none>");
    const auto points = WireEntities(out);
    // The size is asserted first because the next lines index the list and use the cast result
    // without a null check.
    ASSERT_EQ(points.size(), 1u);
    Kit_pnt p;
    Kit_SmartPtr<Kit_Point>::CheckedCast(points[0])->GetCoordinates(p);
    ExpectPoint(p, 10, -20, 30);

    // Without graphic properties: colour 0, shown, the name empty.
    g5r_SpecObject& plain = Add("TPSCGPoint");
    AddPoint(plain, "Position", 1, 1, 1);
    ASSERT_EQ(Build(plain, out), 0);
    EXPECT_EQ(out->info()->GetColorId(), 0);
    EXPECT_EQ(out->info()->GetBlankedStatus(), 0);
    EXPECT_EQ(out->info()->GetName().Utf8(), "");

    // The deciding attribute missing or of another kind.
    g5r_SpecObject& empty = Add("TPSCGPoint");
    // Three integers do not count as a point, so the build fails as if the position were missing.
    AddAttribute(empty, "Position", SpecInt(1), SpecInt(2), SpecInt(3));
    EXPECT_EQ(Build(empty, out), -1003);
}

TEST_F(TpsConstructionTest, RepresentedGeometryIdsAreListedInWalkOrder)
{
    // Construction numbers stand for geometry ids here: three objects of the
    // set, reached through a TTRS of three reference elements.
    g5r_SpecObject& a = Add("TPSCGPoint");
    g5r_SpecObject& b = Add("TPSCGPoint");
    g5r_SpecObject& c = Add("TPSCGPoint");
    // Wraps an element in a reference object. The explicit reference return type is needed:
    // without it the lambda would return by value, and the address taken in the Components list
    // would not compile.
    const auto rge = [&](g5r_SpecObject& element) -> g5r_SpecObject& {
        g5r_SpecObject& object = store.Add();
        SetEarly(object, "CATMmrRGE");
        Link(object, "Element", {&element}, SpecInt(0));
        return object;
    };
    g5r_SpecObject& ttrs = store.Add();
    SetEarly(ttrs, "CATMmrTTRS");
    // The order c, a, b differs from the set's order on purpose, so the result shows that ids
    // follow the walk and are not sorted.
    Link(ttrs, "Components", {&rge(c), &rge(a), &rge(b)}, SpecInt(0));
    g5r_SpecObject& empty = store.Add();
    SetEarly(empty, "CATMmrTTRS");

    g5r_SpecObject& line = Add("TPSCGLine");
    AddPoint(line, "EndPoint", 1, 0, 0);
    Link(line, "RepresentedTTRS", {&ttrs}, SpecInt(0));
    g5r_SpecObject& lonely = Add("TPSCGLine");
    AddPoint(lonely, "EndPoint", 1, 0, 0);
    Link(lonely, "RepresentedTTRS", {&empty}, SpecInt(0));
    // Positions in this list give a, b and c the numbers 1, 2 and 3, so the walk c, a, b becomes
    // "3;1;2;". The document must be read before building, or those numbers are not there to be
    // looked up.
    LinkSet({&a, &b, &c, &line, &lonely});
    ASSERT_EQ(engine.read_current_document(), 0);

    Kit_SmartPtr<Kit_Entity> out;
    ASSERT_EQ(Build(line, out), 0);
    EXPECT_EQ(StringOf(*out, "AxisLineLinkToGeometry"), "3;1;2;");
    ASSERT_EQ(Build(lonely, out), 0);
    // The link leads to a TTRS without components, so the attribute is present but empty. An
    // object with no link at all has no such attribute.
    EXPECT_EQ(StringOf(*out, "AxisLineLinkToGeometry"), "");
}

TEST_F(TpsConstructionTest, LineRunsFromTheOriginWithoutAStartPoint)
{
    g5r_SpecObject& line = Add("TPSCGLine");
    AddPoint(line, "EndPoint", 4, 5, 6);
    line.Graphics().red = 0;
    line.Graphics().green = 255;
    line.Graphics().blue = 0;
    Kit_SmartPtr<Kit_Entity> out;
    ASSERT_EQ(Build(line, out), 0);
    EXPECT_EQ(StringOf(*out, "ConstructionGeometryType"), "CGLine");
    const auto curves = WireEntities(out);
    ASSERT_EQ(curves.size(), 1u);
    Kit_SmartPtr<Kit_Curve> curve = Kit_SmartPtr<Kit_Curve>::CheckedCast(curves[0]);
    ASSERT_TRUE(curve);
    // With no "StartPoint" the line begins at (0, 0, 0) instead of failing.
    ExpectPoint(curve->StartPoint(), 0, 0, 0);
    ExpectPoint(curve->EndPoint(), 4, 5, 6);
    ASSERT_TRUE(curve->info());
    // The curve carries the colour itself, with the same id as the body around it.
    EXPECT_EQ(curve->info()->GetColorId(), out->info()->GetColorId());

    g5r_SpecObject& half = Add("TPSCGLine");
    // A start point alone is not enough: the end point decides whether there is a line.
    AddPoint(half, "StartPoint", 4, 5, 6);
    EXPECT_EQ(Build(half, out), -1003);
}

TEST_F(TpsConstructionTest, PlaneCoversTheParallelogramOnItsCorners)
{
    g5r_SpecObject& plane = Add("TPSCGPlane");
    AddPoint(plane, "RightDownPoint", 0, 0, 0);
    AddPoint(plane, "LeftDownPoint", -2, 0, 0);
    AddPoint(plane, "RightUpPoint", 0, 3, 0);
    // This corner lies far off the parallelogram and must not affect the result, which follows
    // from the other three corners.
    AddPoint(plane, "LeftUpPoint", 99, 99, 99);
    Kit_SmartPtr<Kit_Entity> out;
    ASSERT_EQ(Build(plane, out), 0);
    EXPECT_EQ(StringOf(*out, "ConstructionGeometryType"), "CGPlane");
    Kit_SmartPtr<Kit_PlaneSurface> surface =
        Kit_SmartPtr<Kit_PlaneSurface>::CheckedCast(FirstSurface(out));
    ASSERT_TRUE(surface);
    // U is left-down minus right-down, (-2, 0, 0), and V is right-up minus right-down, (0, 3, 0).
    // Their cross product is (0, 0, -6), so the normal points down.
    EXPECT_LT(surface->GetNormal().z, 0.0);
    ExpectPoint(surface->GetOrigin(), 0, 0, 0);
    ExpectPoint(surface->GetUDirection(), -2, 0, 0);
    ExpectPoint(surface->GetVDirection(), 0, 3, 0);
    // The directions keep the full side lengths, so the parameters run from 0 to 1: u = 1, v = 1
    // is the corner (-2, 3, 0).
    double box[4] = {};
    ASSERT_EQ(surface->GetDomain(box), kitNoError);
    EXPECT_DOUBLE_EQ(box[0], 0.0);
    EXPECT_DOUBLE_EQ(box[1], 1.0);
    EXPECT_DOUBLE_EQ(box[2], 0.0);
    EXPECT_DOUBLE_EQ(box[3], 1.0);

    // A large plane whose unscaled normal rounds off square still gets its face.
    g5r_SpecObject& large = Add("TPSCGPlane");
    AddPoint(large, "RightDownPoint", 12345.678, -9876.54, 3333.3);
    AddPoint(large, "LeftDownPoint", -45678.9, 23456.7, -7777.1);
    AddPoint(large, "RightUpPoint", 34567.1, 45678.2, 56789.3);
    AddPoint(large, "LeftUpPoint", 0, 0, 0);
    ASSERT_EQ(Build(large, out), 0);
    EXPECT_TRUE(FirstSurface(out));

    g5r_SpecObject& open = Add("TPSCGPlane");
    AddPoint(open, "RightDownPoint", 0, 0, 0);
    EXPECT_EQ(Build(open, out), -1003);
}

TEST_F(TpsConstructionTest, CircleTakesAnAssociatedPlanesDiameterAndCentre)
{
    g5r_SpecObject& plane = Add("TPSCGPlane");
    // The plane's position and its diameter 8 differ clearly from the circle's own 100s and 50, so
    // the checks show which source was used.
    AddPoint(plane, "Position", 1, 2, 3);
    AddPoint(plane, "LeftDownPoint", 0, 0, 0);
    AddPoint(plane, "RightDownPoint", 5, 0, 0);
    AddPoint(plane, "LeftUpPoint", 0, 0, 7);
    Link(plane, "Diameter", {&Length(8.0)}, SpecInt(0));
    g5r_SpecObject& circle = Add("TPSCGCircle", "CirclePoint.1");
    AddPoint(circle, "Position", 100, 100, 100);
    Link(circle, "Diameter", {&Length(50.0)}, SpecInt(0));
    Link(circle, "AssocPlane", {&plane}, SpecInt(0));
    Kit_SmartPtr<Kit_Entity> out;
    ASSERT_EQ(Build(circle, out), 0);
    EXPECT_EQ(StringOf(*out, "ConstructionGeometryType"), "CGCircle");
    const auto curves = WireEntities(out);
    ASSERT_EQ(curves.size(), 1u);
    Kit_Ellipse* ellipse = Kit_Ellipse::CheckedCast(curves[0].get());
    ASSERT_NE(ellipse, nullptr);
    // Half of the plane's diameter: 8 / 2 = 4. The circle's own value would have given 25.
    EXPECT_DOUBLE_EQ(ellipse->GetMajorRadius(), 4.0);
    ExpectPoint(ellipse->GetCenter(), 1, 2, 3);
    // Right-down minus left-down is (5, 0, 0), and the direction comes out at unit length.
    ExpectPoint(ellipse->GetXDirection(), 1, 0, 0);

    // Without a plane: its own values, the axes from its TTRS.
    g5r_SpecObject& ttrs = store.Add();
    // The coordinates sit in a nested block in second place, after an integer. They are written
    // directly, without the division that AddPoint does.
    AddAttribute(ttrs, "MRGEPoint", SpecInt(0), NestedOf(SpecReal(0), SpecReal(0), SpecReal(0)));
    AddAttribute(ttrs, "LocalAxis", SpecInt(0), NestedOf(SpecReal(0), SpecReal(9), SpecReal(0)));
    g5r_SpecObject& own = Add("TPSCGCircle");
    AddPoint(own, "Position", 7, 8, 9);
    AddPoint(own, "UpPoint", 0, 0, 1);
    Link(own, "Diameter", {&Length(6.0)}, SpecInt(0));
    Link(own, "TTRS", {&ttrs}, SpecInt(0));
    ASSERT_EQ(Build(own, out), 0);
    // The list is a temporary that ends with this statement, so the raw pointer relies on out
    // still holding the curve.
    ellipse = Kit_Ellipse::CheckedCast(WireEntities(out)[0].get());
    ASSERT_NE(ellipse, nullptr);
    EXPECT_DOUBLE_EQ(ellipse->GetMajorRadius(), 3.0);
    ExpectPoint(ellipse->GetCenter(), 7, 8, 9);
    // The direction of LocalAxis (0, 9, 0), at unit length.
    ExpectPoint(ellipse->GetXDirection(), 0, 1, 0);

    // A centre with neither a diameter nor a plane does not make a circle.
    g5r_SpecObject& lost = Add("TPSCGCircle");
    AddPoint(lost, "Position", 7, 8, 9);
    EXPECT_EQ(Build(lost, out), -1003);
}

TEST_F(TpsConstructionTest, CylinderSpansItsAxisAndBothExtensions)
{
    // The height is the axis length plus both extensions, and the origin moves back by the start
    // extension. For 2 and 3 that is 2 + 20 + 3 = 25 and 10 - 2 = 8.
    struct Case {
        double start, end, height, originZ;
    };
    // Start and end points (0,0,10) and (0,0,30), position (5,0,20).
    const Case cases[] = {{0, 0, 20, 10}, {2, 3, 25, 8}};
    for (const Case& c : cases) {
        g5r_SpecObject& cylinder = Add("TPSCGCylinder");
        AddPoint(cylinder, "StartPoint", 0, 0, 10);
        AddPoint(cylinder, "EndPoint", 0, 0, 30);
        AddPoint(cylinder, "Position", 5, 0, 20);
        Link(cylinder, "Diameter", {&Length(4.0)}, SpecInt(0));
        Link(cylinder, "Start", {&Length(c.start)}, SpecInt(0));
        Link(cylinder, "End", {&Length(c.end)}, SpecInt(0));
        Kit_SmartPtr<Kit_Entity> out;
        ASSERT_EQ(Build(cylinder, out), 0);
        EXPECT_EQ(StringOf(*out, "ConstructionGeometryType"), "CGCylinder");
        Kit_SmartPtr<Kit_CylindricalSurface> surface =
            Kit_SmartPtr<Kit_CylindricalSurface>::CheckedCast(FirstSurface(out));
        ASSERT_TRUE(surface);
        EXPECT_DOUBLE_EQ(surface->GetRadius(), 2.0);
        double box[4] = {};
        ASSERT_EQ(surface->GetDomain(box), kitNoError);
        // The first parameter covers a full turn and the second runs up to the height, so no part
        // of the cylinder is cut out.
        EXPECT_NEAR(box[1], 2 * 3.14159265358979323846, 1e-9);
        EXPECT_NEAR(box[3], c.height, kTolerance);
        // Origin P + S - M - start d: (5, 0, 10 - start); u 0 points to P.
        Kit_pnt p;
        ASSERT_EQ(surface->EvaluatePoint(0.0, 0.0, p), kitNoError);
        // The origin's x is 5 and the radius 2 points along x, which gives 7.
        ExpectPoint(p, 7, 0, c.originZ);
    }

    // A position on the axis still gives a face, square to the axis.
    g5r_SpecObject& onAxis = Add("TPSCGCylinder");
    AddPoint(onAxis, "StartPoint", 0, 0, 0);
    AddPoint(onAxis, "EndPoint", 0, 0, 10);
    // This is the midpoint of the axis, so the vector from the midpoint to the position is zero
    // and cannot supply the direction for u = 0.
    AddPoint(onAxis, "Position", 0, 0, 5);
    Link(onAxis, "Diameter", {&Length(2.0)}, SpecInt(0));
    // There is no "End" link here, and the build still succeeds.
    Link(onAxis, "Start", {&Length(0.0)}, SpecInt(0));
    Kit_SmartPtr<Kit_Entity> out;
    ASSERT_EQ(Build(onAxis, out), 0);
    EXPECT_TRUE(FirstSurface(out));

    g5r_SpecObject& noStart = Add("TPSCGCylinder");
    AddPoint(noStart, "StartPoint", 0, 0, 0);
    AddPoint(noStart, "EndPoint", 0, 0, 10);
    EXPECT_EQ(Build(noStart, out), -1003);
}

TEST_F(TpsConstructionTest, ThreadSymbolHasThreeArcsAndTwoLines)
{
    // Profile 0: diameter 10, axes x and z; profile 1: diameter 14, axes y and z.
    const auto profile = [&](double diameter, bool turned) -> g5r_SpecObject& {
        g5r_SpecObject& object = store.Add();
        // The four corners form a unit square standing on the z axis. Its lower side gives the
        // profile's x axis, which is the global x axis, or y when turned.
        const double ux = turned ? 0 : 1, uy = turned ? 1 : 0;
        AddPoint(object, "LeftDownPoint", 0, 0, 0);
        AddPoint(object, "LeftUpPoint", 0, 0, 1);
        AddPoint(object, "RightUpPoint", ux, uy, 1);
        AddPoint(object, "RightDownPoint", ux, uy, 0);
        Link(object, "Diameter", {&Length(diameter)}, SpecInt(0));
        return object;
    };
    g5r_SpecObject& c0 = profile(10, false);
    g5r_SpecObject& c1 = profile(14, true);
    // This third component has neither corners nor a diameter. The radii expected below follow
    // from the two profiles, and the centres match the thread's own points.
    g5r_SpecObject& axisLine = store.Add();
    AddPoint(axisLine, "StartPoint", 0, 0, 0);
    AddPoint(axisLine, "EndPoint", 0, 0, 0);
    AddPoint(axisLine, "Position", 0, 0, -5);
    g5r_SpecObject& part = store.Add();
    Link(part, "Pitch", {&Length(2.0)}, SpecInt(0));

    g5r_SpecObject& thread = Add("TPSCGThread", "ElementsThread.1");
    AddPoint(thread, "StartPoint", 0, 0, 0);
    AddPoint(thread, "EndPoint", 0, 0, 20);
    Link(thread, "PartThread", {&part}, SpecInt(0));
    Link(thread, "Component", {&c0, &c1, &axisLine}, SpecInt(0));
    thread.Graphics().blanked = 1;
    Kit_SmartPtr<Kit_Entity> out;
    ASSERT_EQ(Build(thread, out), 0);
    EXPECT_EQ(StringOf(*out, "ConstructionGeometryType"), "CGThread");
    EXPECT_EQ(out->info()->GetName().Utf8(), "Geometrical Representation of Thread.1");
    const auto curves = WireEntities(out);
    ASSERT_EQ(curves.size(), 5u);
    // Each radius is half of the diameter less the pitch of 2: (10 - 2) / 2 = 4 for the first
    // profile and (14 - 2) / 2 = 6 for the second, which has two arcs.
    const double radii[] = {4.0, 6.0, 6.0};
    // The centres are at the thread's start, at its end and halfway between them.
    const double centreZ[] = {0.0, 20.0, 10.0};
    for (int i = 0; i < 3; ++i) {
        Kit_Ellipse* arc = Kit_Ellipse::CheckedCast(curves[static_cast<std::uint32_t>(i)].get());
        ASSERT_NE(arc, nullptr) << i;
        EXPECT_DOUBLE_EQ(arc->GetMajorRadius(), radii[i]);
        ExpectPoint(arc->GetCenter(), 0, 0, centreZ[i]);
        ASSERT_TRUE(arc->info());
        // The hidden state is set on each arc as well as on the body.
        EXPECT_EQ(arc->info()->GetBlankedStatus(), 1);
    }
    // The lines run at the second profile's radius, along x' = y and y' = z.
    Kit_SmartPtr<Kit_Curve> first = Kit_SmartPtr<Kit_Curve>::CheckedCast(curves[3]);
    Kit_SmartPtr<Kit_Curve> second = Kit_SmartPtr<Kit_Curve>::CheckedCast(curves[4]);
    ASSERT_TRUE(first && second);
    ExpectPoint(first->StartPoint(), 0, 6, 0);
    // The line keeps its distance of 6 along y and runs the thread's whole length, from z = 0 to
    // 20.
    ExpectPoint(first->EndPoint(), 0, 6, 20);
    ExpectPoint(second->StartPoint(), 0, 0, -6);
    EXPECT_EQ(out->info()->GetBlankedStatus(), 1);

    // No "PartThread": pitch 0; a lone profile stands for the missing one;
    // diameter equal to the pitch gives radius 0.
    g5r_SpecObject& bare = Add("TPSCGThread");
    AddPoint(bare, "EndPoint", 0, 0, 20);
    Link(bare, "Component", {&c0}, SpecInt(0));
    ASSERT_EQ(Build(bare, out), 0);
    const auto bareCurves = WireEntities(out);
    ASSERT_EQ(bareCurves.size(), 5u);
    // With pitch 0 the radius is (10 - 0) / 2 = 5. This second arc would use the second profile,
    // so the value also shows that the lone one is used for it.
    EXPECT_DOUBLE_EQ(Kit_Ellipse::CheckedCast(bareCurves[1].get())->GetMajorRadius(), 5.0);
    EXPECT_EQ(Kit_Ellipse::CheckedCast(bareCurves[0].get())->info()->GetBlankedStatus(), 0);

    g5r_SpecObject& flat = Add("TPSCGThread");
    g5r_SpecObject& fine = store.Add();
    Link(fine, "Pitch", {&Length(10.0)}, SpecInt(0));
    Link(flat, "PartThread", {&fine}, SpecInt(0));
    Link(flat, "Component", {&c0}, SpecInt(0));
    ASSERT_EQ(Build(flat, out), 0);
    // (10 - 10) / 2 = 0. An arc of radius 0 is accepted and the build does not fail, even though
    // this thread has no start or end point.
    EXPECT_DOUBLE_EQ(Kit_Ellipse::CheckedCast(WireEntities(out)[0].get())->GetMajorRadius(), 0.0);
}

TEST_F(TpsConstructionTest, SetEntriesAreTheBodiesNumberedByConstructionNumber)
{
    g5r_SpecObject& text = AddAnnotation("CATTPSText", host);
    g5r_SpecObject& point = Add("TPSCGPoint");
    AddPoint(point, "Position", 1, 2, 3);
    // This line has no end point, so its build fails, but it still uses up number 2 in the set.
    g5r_SpecObject& broken = Add("TPSCGLine");
    g5r_SpecObject& line = Add("TPSCGLine");
    AddPoint(line, "EndPoint", 1, 2, 3);
    LinkSet({&text, &point, &broken, &line});
    ASSERT_EQ(engine.read_current_document(), 0);
    Kit_SmartPtr<Kit_FdtAnnotationSet> built;
    ASSERT_EQ(engine.build_all(built), 0);
    // Two of the three construction objects become bodies. The failed one leaves no empty entry,
    // so the line sits at index 1 but keeps id 3. The text annotation is not counted in the
    // numbering.
    ASSERT_EQ(built->GetNumEntities(), 2);
    EXPECT_EQ(built->GetEntity(0)->info()->GetId(), 1);
    EXPECT_EQ(built->GetEntity(1)->info()->GetId(), 3);
    EXPECT_EQ(StringOf(*built->GetEntity(1), "ConstructionGeometryType"), "CGLine");
    // Uses count() because operator[] would insert the missing key. The failed object must have no
    // entry, or a lookup would give a number without a body.
    EXPECT_EQ(engine.constructionNumberMap.count(broken.objectId), 0u);
    EXPECT_EQ(engine.constructionNumberMap[line.objectId], 3);
    // A null set is refused with an error code.
    EXPECT_EQ(engine.build_construction_geometry(Kit_SmartPtr<Kit_FdtAnnotationSet>()), -1003);
}

}  // namespace
