// The edge fillet reader on spec objects built in memory: constant ribbons
// with their own radii, variable ribbons with their radius points, trim
// mode and fillet type.
#include "kit/v5_reader/g5r_feature_read_fillet.h"

#include <gtest/gtest.h>

#include "kit/model/kit_feat_element_records.h"
#include "tests/kit/v5_reader/feature_reader_fixture.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReal;

// Checks the edge, face and tritangent fillet readers on objects assembled attribute by attribute.
// For edge fillets, Fillet links the ribbons to a fillet object, and Record attaches an empty
// record, runs the reader and hands back both result and record. That pairing matters because a
// failed read can leave part of the record filled, and the tests state how much. The face and
// tritangent readers share one table, which shows where each of them stops.
class FilletReaderTest : public v5_reader_test::FeatureReaderTest {
protected:
    g5r_SpecValue Edge() { return Element(); }
    g5r_SpecObject& Fillet(int trim, const std::vector<g5r_SpecObject*>& ribbons)
    {
        g5r_SpecObject& fillet = store.Add(v5_reader_test::kPartDesign, 10);
        // A negative trim leaves the attribute out, since 0 is itself a valid mode.
        if (trim >= 0) AddAttribute(fillet, "TrimRibbonMode", SpecInt(trim));
        std::vector<g5r_SpecValue> links;
        // Link order is kept, and it matters: a ribbon without a radius falls back on the first
        // ribbon's.
        for (g5r_SpecObject* r : ribbons) links.push_back(SpecLink(*r));
        rivu_test::AddAttributeValues(fillet, "RibbonList", std::move(links));
        return fillet;
    }
    // The returned reference points into the feature's own data, so it is valid while the feature
    // lives and until SetData is called on it again.
    static Kit_feat_edge_fillet& Record(Kit_feat& feature, g5r_SpecObject& object, int& result)
    {
        feature.SetData(std::make_unique<Kit_feat_edge_fillet>());
        result = g5r_feat_read_edge_fillet(&object, feature);
        return *feature.DataAs<Kit_feat_edge_fillet>();
    }
};

TEST_F(FilletReaderTest, ConstantRibbonsKeepTheirOwnRadius)
{
    std::vector<g5r_SpecObject*> ribbons;
    // The value -1 stands for a ribbon without "Radius"; it is never written to the object.
    for (double radius : {2.0, 5.0, -1.0}) {
        g5r_SpecObject& ribbon = store.Add();
        // The later ribbons carry no "FilletType" and the read still succeeds, so the first
        // ribbon's type serves for the whole fillet.
        if (ribbons.empty()) AddAttribute(ribbon, "FilletType", SpecInt(0));
        if (radius > 0) Length(ribbon, "Radius", radius);
        AddAttribute(ribbon, "ObjectList", Edge(), Edge());
        ribbons.push_back(&ribbon);
    }
    AddAttribute(*ribbons[1], "Propagation", SpecInt(1));
    Kit_SmartPtr<Kit_feat> feature = Kit_feat::Create();
    int result = -1;
    Kit_feat_edge_fillet& fillet = Record(*feature, Fillet(1, ribbons), result);
    EXPECT_EQ(result, 1);
    // The spec object's type number is 10 while the kit's code for the same feature is 9; the two
    // numberings must not be mixed.
    EXPECT_EQ(feature->TypeCode(), 9);
    EXPECT_EQ(fillet.filletType, 0);
    EXPECT_EQ(fillet.trimRibbonMode, 1);
    ASSERT_EQ(fillet.ribbons.size(), 3u);
    // The third has no radius of its own: the first's.
    EXPECT_EQ(*fillet.ribbons[0]->radius, 2);
    // Each ribbon holds its radius through a pointer, so a reader that left it unset would crash
    // the test here and not just fail a check.
    EXPECT_EQ(*fillet.ribbons[1]->radius, 5);
    EXPECT_EQ(*fillet.ribbons[2]->radius, 2);
    EXPECT_EQ(fillet.ribbons[0]->third, 0);  // no "Propagation": 0, not 2
    EXPECT_EQ(fillet.ribbons[1]->third, 1);
    EXPECT_EQ(fillet.ribbons[0]->edges.size(), 2u);
}

TEST_F(FilletReaderTest, TypeTrimAndMissingEdges)
{
    // A filletType of 2 is what remains when the read gives up early. In the first row the ribbon
    // does name type 0, yet 2 is expected, so the trim mode is checked before the type is stored.
    // In the last row type 0 is stored and the ribbon added before its edge fails.
    const struct {
        const char* name;
        int trim;  // -1: no "TrimRibbonMode"
        int type;
        bool edgeWithoutGeometry;
        int result;
        std::int32_t filletType;
        std::size_t ribbons;
    } cases[] = {
        {"no trim mode", -1, 0, false, 0, 2, 0},
        {"fillet type 3", 0, 3, false, 0, 2, 0},
        {"an edge without geometry", 0, 0, true, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& ribbon = store.Add();
        AddAttribute(ribbon, "FilletType", SpecInt(c.type));
        if (c.edgeWithoutGeometry) {
            AddAttribute(ribbon, "ObjectList", SpecLink(store.Add()));
        } else {
            AddAttribute(ribbon, "ObjectList", Edge());
        }
        Kit_SmartPtr<Kit_feat> feature = Kit_feat::Create();
        int result = -1;
        Kit_feat_edge_fillet& fillet = Record(*feature, Fillet(c.trim, {&ribbon}), result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(fillet.filletType, c.filletType);
        // A failed read can leave a ribbon behind, so success has to be judged by the result and
        // not by the number of ribbons.
        EXPECT_EQ(fillet.ribbons.size(), c.ribbons);
    }
}

TEST_F(FilletReaderTest, VariableRibbonRadiusPoints)
{
    g5r_SpecObject& ribbon = store.Add();
    AddAttribute(ribbon, "FilletType", SpecInt(1));
    AddAttribute(ribbon, "ObjectList", Edge());
    // A "Variation" of 5 is translated, not copied: the radius list's mode is expected to be 2.
    AddAttribute(ribbon, "Variation", SpecInt(5));
    // A point by a ratio along its edge, one on a vertex, one on a solid.
    g5r_SpecObject& onEdge = store.Add();
    // The ratio ends up in the field named further and the 10 in the first coordinate; the
    // coordinates not given stay 0.
    AddAttribute(onEdge, "Ratio", SpecReal(0.25));
    AddAttribute(onEdge, "XptOnEdge", SpecReal(10));
    g5r_SpecObject& vertex = store.Add();
    vertex.geometryId = 77;
    // Type 7 with geometry of its own makes a vertex point: word 1, with the geometry id 77 as its
    // index.
    AddAttribute(vertex, "Type", SpecInt(7));
    g5r_SpecObject& solid = store.Add();
    solid.geometryId = 78;
    AddAttribute(solid, "Type", SpecInt(5));
    // Type 5 together with this flag gives word 2, the point on a solid.
    AddAttribute(solid, "IntersectSolid", SpecInt(1));
    std::vector<g5r_SpecValue> points;
    double radius = 1;
    for (g5r_SpecObject* at : {&onEdge, &vertex, &solid}) {
        g5r_SpecObject& point = store.Add();
        // The increment comes after use, so the points get radii 1, 2 and 3 in list order, and the
        // solid's point must read back 3.
        Length(point, "Radius", radius++);
        AddAttribute(point, "Vertex", SpecLink(*at));
        points.push_back(SpecLink(point));
    }
    rivu_test::AddAttributeValues(ribbon, "FilletRadiusList", std::move(points));
    Kit_SmartPtr<Kit_feat> feature = Kit_feat::Create();
    int result = -1;
    Kit_feat_edge_fillet& fillet = Record(*feature, Fillet(0, {&ribbon}), result);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(fillet.ribbons.size(), 1u);
    // A variable ribbon keeps its radii in this list, where a constant one uses the single radius
    // pointer.
    const Kit_feat_radius_list& radii = *fillet.ribbons[0]->radii;
    EXPECT_EQ(radii.mode, 2);
    ASSERT_EQ(radii.radii.size(), 3u);
    EXPECT_EQ(radii.radii[0]->word, 0);
    EXPECT_EQ(radii.radii[0]->further, 0.25);
    EXPECT_EQ(radii.radii[0]->point[0], 10);
    EXPECT_EQ(radii.radii[0]->point[1], 0);
    EXPECT_EQ(radii.radii[1]->word, 1);
    EXPECT_EQ(radii.radii[1]->index, 77);
    EXPECT_EQ(radii.radii[2]->word, 2);
    EXPECT_EQ(radii.radii[2]->radius, 3);

    // A point of its own geometry needs geometry.
    g5r_SpecObject& bare = store.Add();
    g5r_SpecObject& point = store.Add();
    AddAttribute(point, "Vertex", SpecLink(bare));
    AddAttribute(ribbon, "FilletRadiusList", SpecLink(point));
    // AddAttribute appends, so the new list is last and the old one just before it. Erasing the
    // old one leaves a single "FilletRadiusList" for the lookup by name to find.
    ribbon.attributes.erase(ribbon.attributes.end() - 2);  // the list above goes
    Kit_SmartPtr<Kit_feat> failing = Kit_feat::Create();
    // The result still holds 1 from the first read; Record overwrites it, so the 0 checked next
    // comes from this run.
    Record(*failing, Fillet(0, {&ribbon}), result);
    EXPECT_EQ(result, 0);
}

}  // namespace

namespace {

TEST_F(FilletReaderTest, FaceAndTritangentFilletsStopAtTheFirstMissingFace)
{
    // Which face reference names nothing: -1 none, else its index in
    // "Face1", "Face2", "RemoveFace".
    const struct {
        const char* name;
        int missing;
        int faceResult, tritangentResult;
    } cases[] = {
        {"all faces", -1, 1, 1},
        {"no first face", 0, 0, 0},
        {"second face without geometry", 1, 0, 0},
        {"no removed face: only the tritangent fails", 2, 1, 0},
    };
    const char* faces[] = {"Face1", "Face2", "RemoveFace"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both objects receive the same attributes, so any difference in outcome comes from the
        // readers. The face fillet succeeds without "RemoveFace"; the tritangent one does not.
        g5r_SpecObject* objects[2] = {&store.Add(v5_reader_test::kPartDesign, 20),
                                      &store.Add(v5_reader_test::kPartDesign, 21)};
        for (g5r_SpecObject* object : objects) {
            for (int i = 0; i < 3; ++i) {
                if (i == c.missing) {
                    // The second face is present but links an object without geometry, while the
                    // other two are left out altogether. Both ways of missing a face must stop the
                    // read.
                    if (i == 1) AddAttribute(*object, faces[i], SpecLink(store.Add()));
                    continue;
                }
                AddAttribute(*object, faces[i], Edge());
            }
            // The limiting element through the linked object's "Element".
            g5r_SpecObject& limit = store.Add();
            AddAttribute(limit, "Element", Edge());
            AddAttribute(*object, "FilletLimitingElementList", SpecLink(limit));
            // The radius is added after the faces but read before them: readers look attributes up
            // by name, so their order in the object does not matter.
            Length(*object, "Radius", 4);
            AddAttribute(*object, "Spine", Edge());
        }
        const Kit_SmartPtr<Kit_feat> face = Kit_feat::Create();
        face->SetData(kit_feat_new_data(kitFeatFaceFillet));
        EXPECT_EQ(g5r_feat_read_face_fillet(objects[0], *face), c.faceResult);
        const auto* faceRecord = face->DataAs<Kit_feat_face_fillet>();
        ASSERT_NE(faceRecord, nullptr);
        EXPECT_EQ(faceRecord->radius, 4);  // read before the faces
        // Limiting elements and spine are read after the faces, so a null pointer here goes with a
        // result of 0.
        EXPECT_EQ(faceRecord->limitingElements != nullptr, c.faceResult == 1);
        EXPECT_EQ(faceRecord->spine != nullptr, c.faceResult == 1);
        EXPECT_EQ(faceRecord->holdCurve, nullptr);  // none named

        // Build returns a feature with its record even in the rows where the tritangent read
        // fails.
        const Kit_SmartPtr<Kit_feat> tritangent = Build(*objects[1]);
        ASSERT_TRUE(tritangent);
        EXPECT_EQ(tritangent->TypeCode(), kitFeatTritangentFillet);
        const auto* tri = tritangent->DataAs<Kit_feat_tritangent_fillet>();
        ASSERT_NE(tri, nullptr);
        // This is a second read into the feature Build has already filled, done to get at the
        // result code.
        EXPECT_EQ(g5r_feat_read_tritangent_fillet(objects[1], *tritangent), c.tritangentResult);
    }
}

}  // namespace
