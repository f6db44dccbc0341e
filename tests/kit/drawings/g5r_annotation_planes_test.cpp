// The annotation planes of a part: the planes that the "TCAMTAPlane"
// objects of the annotation stream (type 86) rest on, kept only when they
// belong to the part's own spec; the part's reader stays current.
#include "kit/drawings/g5r_annotation_planes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/features/g5r_feature_tree_document.h"
#include "kit/features/g5r_relations.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;

// The part's spec is stream 1 (the store's); links name their document by
// the reference's document number: 5 the part, 6 another document.
constexpr std::int32_t kPart = 1;

g5r_SpecValue LinkTo(std::int32_t documentReference, std::int32_t object)
{
    g5r_SpecReference reference;
    reference.documentReference = documentReference;
    reference.objectNumber = object;
    return g5r_SpecValue::Reference(reference);
}

class AnnotationPlanesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_relation_services().documentOf = [](const g5r_SpecReference& r) {
            return r.documentReference == 5 ? kPart : r.documentReference == 6 ? 77 : -1;
        };
    }
    void TearDown() override
    {
        g5r_relation_services().reset();
        g5r_visibility_services().reset();
        g5r_v5_state().reset();
    }

    // A current container whose root holds, when asked, a stream of type 86;
    // that stream's id, or -1.
    std::int32_t Container(bool withAnnotations)
    {
        auto directory = g5r_container_new(0);
        g5r_ContainerStream& root = directory->AddStream("root", {});
        root.InitForType(1, 0, *directory);
        const std::int32_t rootId = root.id;
        std::int32_t id = -1;
        if (withAnnotations) {
            g5r_ContainerStream& stream = directory->AddStream("annotations", {});
            stream.InitForType(86, rootId, *directory);
            id = stream.id;
            directory->FindById(rootId)->AddSubStream(id);
        }
        g5r_container_set_current(std::move(directory));
        return id;
    }

    rivu_test::SpecObjectStore part;
};

g5r_SpecObject& Plane(rivu_test::SpecObjectStore& store)
{
    g5r_SpecObject& plane = store.Add("CATTPSAnnotation.feat", 1);
    rivu_test::SetName(plane, "TCAMTAPlane");
    return plane;
}

TEST_F(AnnotationPlanesTest, PlanesOfThePartInTheirOrder)
{
    const std::int32_t streamId = Container(true);
    rivu_test::SpecObjectStore annotations(32, streamId);
    AddAttribute(Plane(annotations), "TCAMTAPFV5Plane", LinkTo(5, 41));
    // Into another document; with two values; without a link; a plain
    // object link of the annotation stream itself; another object kind.
    AddAttribute(Plane(annotations), "TCAMTAPFV5Plane", LinkTo(6, 42));
    AddAttribute(Plane(annotations), "TCAMTAPFV5Plane", LinkTo(5, 43), LinkTo(5, 44));
    Plane(annotations);
    AddAttribute(Plane(annotations), "TCAMTAPFV5Plane", rivu_test::SpecLink(annotations.Add()));
    g5r_SpecObject& other = annotations.Add("CATTPSAnnotation.feat", 2);
    rivu_test::SetName(other, "TCAMTACapture");
    AddAttribute(other, "TCAMTAPFV5Plane", LinkTo(5, 45));
    // Two annotation planes on one plane: it comes twice.
    AddAttribute(Plane(annotations), "TCAMTAPFV5Plane", LinkTo(5, 46));
    AddAttribute(Plane(annotations), "TCAMTAPFV5Plane", LinkTo(5, 41));

    G5r_SpecReader* const before = g5r_spec_current_reader();
    std::vector<std::int32_t> planes = {7};
    EXPECT_EQ(g5r_annotation_planes_read(planes), 0);
    EXPECT_EQ(planes, (std::vector<std::int32_t>{7, 41, 46, 41}));
    EXPECT_EQ(g5r_spec_current_reader(), before);
    EXPECT_EQ(g5r_spec_get_current_document(), kPart);

    // The visibility step asks through its hook.
    g5r_annotation_planes_register_hooks();
    EXPECT_EQ(g5r_annotation_planes_read(), (std::vector<std::int32_t>{41, 46, 41}));
}

TEST_F(AnnotationPlanesTest, NoAnnotationStream)
{
    struct Case {
        const char* name;
        bool stream;  // a stream of type 86 that holds no spec
    } cases[] = {{"no stream of type 86", false}, {"a stream that does not read", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Container(c.stream);
        G5r_SpecReader* const before = g5r_spec_current_reader();
        std::vector<std::int32_t> planes;
        EXPECT_EQ(g5r_annotation_planes_read(planes), -1001);
        EXPECT_TRUE(planes.empty());
        EXPECT_EQ(g5r_spec_current_reader(), before);
    }
    // Nothing links when no layer says which document a link names.
    const std::int32_t streamId = Container(true);
    rivu_test::SpecObjectStore annotations(8, streamId);
    AddAttribute(Plane(annotations), "TCAMTAPFV5Plane", LinkTo(5, 41));
    g5r_relation_services().reset();
    std::vector<std::int32_t> planes;
    EXPECT_EQ(g5r_annotation_planes_read(planes), 0);
    EXPECT_TRUE(planes.empty());
}

}  // namespace
