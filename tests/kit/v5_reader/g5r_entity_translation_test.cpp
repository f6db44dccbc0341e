// Single entities of the current part translated into neutral records:
// curves and surfaces give their records, objects without a record decoder
// give nothing, and keys outside the table give 1.
#include "kit/v5_reader/g5r_entity_translation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/cgm/g5r_cgm_graphics.h"
#include "kit/cgm/g5r_cgm_object_table.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_feat_records.h"
#include "kit/model/kit_mesh.h"
#include "kit/model/kit_model_state.h"
#include "kit/model/kit_read_options.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_kinds.h"
#include "kit/records/st_surface_records.h"
#include "kit/spec/g5r_graphic_props.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5_reader/g5r_feature_geometry.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_mesh_writer.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using rivu_test::CgmCubeKeys;

// Point objects beside the cube, each on a cartesian point (100 + i, 2, 3).
constexpr std::int32_t kPoint = 900;
constexpr std::int32_t kSet = 950;
constexpr std::int32_t kFreeVertex = 960;
// Tessellated objects: vertices and a triangle set; vertices only; no
// children.
constexpr std::int32_t kMesh = 1000;
constexpr std::int32_t kVerticesOnly = 1010;
constexpr std::int32_t kEmptyMesh = 1020;
// Planes through (1, 2, 3) with normals z, x, y on faces 1033..1035; an
// axis-system body over the three, an annotation-plane body over the first.
constexpr std::int32_t kPlanes = 1030;
constexpr std::int32_t kAxes = 1040;
constexpr std::int32_t kAnnotation = 1050;
// A set of a mesh and a point object.
constexpr std::int32_t kMeshSet = 1060;
// A face on a cylinder about the line through (1, 2, 3) along z.
constexpr std::int32_t kCylinderFace = 1071;

void AddReferenceBodies(std::vector<rivu_test::CgmRecord>& records)
{
    const double origin[3] = {1, 2, 3};
    const double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        records.push_back(
            {200, kPlanes + i, {}, rivu_test::CgmPlaneData(origin, axes[i], axes[(i + 1) % 3])});
        records.push_back({512, kPlanes + 3 + i, {kPlanes + i}, {}});
    }
    records.push_back({500, kAxes, {kAxes + 1}, {}});
    records.push_back({520, kAxes + 1, {kPlanes + 3, kPlanes + 4, kPlanes + 5}, {}});
    records.push_back({500, kAnnotation, {kAnnotation + 1}, {}});
    records.push_back({525, kAnnotation + 1, {kPlanes + 3}, {}});
    records.push_back({201,
                       kCylinderFace - 1,
                       {},
                       rivu_test::CgmCylinderData(origin, axes[0], axes[1], 2, 0, 1, 0, 1, 1)});
    records.push_back({512, kCylinderFace, {kCylinderFace - 1}, {}});
}

void AddMeshes(std::vector<rivu_test::CgmRecord>& records)
{
    const std::vector<rivu_test::CgmMeshPoint> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::vector<rivu_test::CgmMeshWriter> writers = {rivu_test::CgmMeshWriter(kMesh),
                                                     rivu_test::CgmMeshWriter(kVerticesOnly),
                                                     rivu_test::CgmMeshWriter(kEmptyMesh)};
    writers[0].Vertices(points).TriangleSet({3, 2, 1}, {{1, 2, 3}});
    writers[1].Vertices(points);
    for (const rivu_test::CgmMeshWriter& writer : writers) {
        for (rivu_test::CgmRecord& record : writer.Records()) records.push_back(std::move(record));
    }
    records.push_back({502, kMeshSet, {kMesh, kPoint}, {}});
}

class EntityTranslationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_cgm_state().reset();
        std::vector<rivu_test::CgmRecord> records = rivu_test::CgmCubeRecords(10.0);
        for (std::int32_t i = 0; i < 3; ++i) {
            const double x = 100.0 + i;
            records.push_back(
                {10, kPoint + 10 + i, {}, rivu_test::CgmValues().Doubles({x, 2, 3}).Take()});
            records.push_back({13, kPoint + i, {kPoint + 10 + i}, {}});
            records.push_back(
                {510, kPoint + 20 + i, {kPoint + i}, rivu_test::CgmValues().Tagged(0).Take()});
        }
        // Sets: two vertices, a line and a face (no record); one holding
        // itself and a point; one of a face.
        records.push_back(
            {502, kSet, {kPoint + 20, kPoint + 21, CgmCubeKeys::line, CgmCubeKeys::face}, {}});
        records.push_back({502, kSet + 1, {kSet + 1, kPoint}, {}});
        records.push_back({502, kSet + 2, {CgmCubeKeys::face}, {}});
        // Free vertices: one on a point at (100, 2, 3), one on a point
        // without geometry.
        records.push_back({524, kFreeVertex, {kPoint + 20}, {}});
        records.push_back({524, kFreeVertex + 1, {CgmCubeKeys::vertex}, {}});
        AddReferenceBodies(records);
        AddMeshes(records);
        stream = rivu_test::ReadCgmObjects(records);
        ASSERT_TRUE(stream.reader);
        stream.reader->FindObject(kAxes)->specRole = 1;
        stream.reader->FindObject(kAnnotation)->specRole = 2;
        g5r_cgm_set_current_reader(stream.reader.get());
        // Spec roles count once the feature-tree data is there.
        g5r_doc_context_create();
        g5r_doc_set_spec_available(true);
    }
    void TearDown() override
    {
        g5r_doc_free();
        g5r_cgm_state().reset();
        g5r_spec_link_state().specLoaded = false;
    }

    rivu_test::CgmTestStream stream;
};

TEST_F(EntityTranslationTest, GivesTheRecordOfEachKindItReads)
{
    struct Case {
        std::int32_t key;
        int status;
        std::int32_t kind;
    };
    const Case cases[] = {
        {CgmCubeKeys::line, 0, g5r_kRecordCurveEntity},     // 3D line
        {CgmCubeKeys::fin, 0, g5r_kRecordCurveEntity},      // line in a parameter plane
        {CgmCubeKeys::plane, 0, g5r_kRecordSurfaceEntity},  // plane
        {CgmCubeKeys::point, 0, 0},                         // a point object without geometry
        {kPoint, 0, g5r_kRecordPoint},                      // a point object at a cartesian point
        {kPoint + 20, 0, g5r_kRecordCoords},                // a vertex at that point
        {CgmCubeKeys::vertex, 0, 0},                        // a vertex of a point without geometry
        {CgmCubeKeys::edge, 0, g5r_kRecordCurveEntity},     // an edge's bounded curve
        {kSet, 0, g5r_kRecordGeometricSet},                 // a set of what translates
        {kSet + 1, 0, g5r_kRecordGeometricSet},             // a set inside itself ends
        {kSet + 2, 0, g5r_kRecordGeometricSet},             // a set of a face
        {CgmCubeKeys::face, 0, g5r_kRecordBoundedSurface},  // a face bounded by its loop
        {CgmCubeKeys::shell, 0, g5r_kRecordGeometricSet},   // topology as named sets
        {CgmCubeKeys::volume, 0, g5r_kRecordGeometricSet},
        {CgmCubeKeys::lump, 0, g5r_kRecordGeometricSet},
        {CgmCubeKeys::body, 0, g5r_kRecordGeometricSet},
        {kFreeVertex, 0, g5r_kRecordPoint},      // a free vertex's point
        {kFreeVertex + 1, 0, 0},                 // its point has no geometry
        {kMesh, 0, g5r_kRecordMesh},             // a tessellated object
        {kVerticesOnly, 0, g5r_kRecordMesh},     // even without triangles
        {kEmptyMesh, 0, 0},                      // but not without children
        {kAxes, 0, g5r_kRecordPlacement},        // an axis-system body
        {kAnnotation, 0, g5r_kRecordPlane},      // an annotation-plane body
        {kMeshSet, 0, g5r_kRecordGeometricSet},  // a set keeps its point
        {99999, 1, 0},                           // not in the table
    };
    for (const Case& c : cases) {
        std::int32_t kind = -1;
        void* record = reinterpret_cast<void*>(1);
        EXPECT_EQ(g5r_translate_entity(c.key, kind, record), c.status) << c.key;
        EXPECT_EQ(kind, c.kind) << c.key;
        EXPECT_EQ(record != nullptr, c.kind != 0) << c.key;
        if (record != nullptr) st_free_entity(kind, record);
    }
}

// Feature readers take points and directions from the geometry of the
// elements a feature links: every call translates afresh and releases.
TEST_F(EntityTranslationTest, FeatureElementsGiveTheirGeometry)
{
    g5r_SpecObject element;
    Kit_tab<Kit_pnt> points;
    for (std::int32_t key = kPoint; key < kPoint + 3; ++key) {
        element.geometryId = key;
        EXPECT_EQ(g5r_feature_collect_vertex_points(&element, points), 1);
    }
    ASSERT_EQ(points.size(), 3u);
    for (std::uint32_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].x, 100.0 + i);
        EXPECT_EQ(points[i].z, 3.0);
    }

    // A line gives a unit direction, twice in a row; a face gives nothing.
    for (int pass = 0; pass < 2; ++pass) {
        element.geometryId = CgmCubeKeys::line;
        Kit_feat_axis axis;
        ASSERT_EQ(g5r_feature_pattern_direction_from_element(&element, axis, 1, 21), 1);
        const Kit_pnt d(axis.direction[0], axis.direction[1], axis.direction[2]);
        EXPECT_NEAR(d.Norm(), 1.0, 1e-12);
    }
    element.geometryId = CgmCubeKeys::face;
    Kit_feat_axis untouched;
    EXPECT_EQ(g5r_feature_pattern_direction_from_element(&element, untouched, 1, 21), 0);
    EXPECT_EQ(g5r_feature_collect_vertex_points(&element, points), 0);
    element.geometryId = -1;
    EXPECT_EQ(g5r_feature_collect_vertex_points(&element, points), 0);
    EXPECT_EQ(points.size(), 3u);
}

TEST_F(EntityTranslationTest, SetsHoldTheirMembersInOrder)
{
    std::int32_t kind = 0;
    void* record = nullptr;
    ASSERT_EQ(g5r_translate_entity(kSet, kind, record), 0);
    ASSERT_EQ(kind, g5r_kRecordGeometricSet);
    const auto* set = static_cast<const St_kind262*>(record);
    ASSERT_EQ(set->count, 4);
    // Vertices go in as points of the direction layout, as a set holds them.
    EXPECT_EQ(set->members[0]->kind, g5r_kRecordPoint);
    EXPECT_EQ(static_cast<const St_direction*>(set->members[0]->item)->x, 100.0);
    EXPECT_EQ(static_cast<const St_direction*>(set->members[1]->item)->x, 101.0);
    EXPECT_EQ(set->members[2]->kind, g5r_kRecordCurveEntity);
    EXPECT_EQ(set->members[3]->kind, g5r_kRecordBoundedSurface);
    st_free_entity(kind, record);

    // A feature element on the set gives the set's points.
    g5r_SpecObject element;
    element.geometryId = kSet;
    Kit_tab<Kit_pnt> points;
    EXPECT_EQ(g5r_feature_collect_vertex_points(&element, points), 1);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].x, 101.0);
}

// Read options steer single translations: once only without translate
// again (the again call still translates, and the mark stays), and wire
// edges and faces in NURBS form when a B-spline conversion is asked.
class EntityTranslationOptionsTest : public EntityTranslationTest {
protected:
    void SetUp() override
    {
        EntityTranslationTest::SetUp();
        Kit_ReadOptions::SetDefaults(&options);
        kit_model_state().optionsOutsideSession = &options;
    }
    void TearDown() override
    {
        kit_model_state().optionsOutsideSession = nullptr;
        EntityTranslationTest::TearDown();
    }
    // Translates the key; the inner kind of a curve or the basis kind of a
    // face, -1 when nothing results.
    std::int32_t InnerKind(std::int32_t key)
    {
        std::int32_t kind = 0;
        void* record = nullptr;
        EXPECT_EQ(g5r_translate_entity(key, kind, record), 0);
        std::int32_t inner = -1;
        if (kind == g5r_kRecordCurveEntity) inner = static_cast<St_select*>(record)->kind;
        if (kind == g5r_kRecordBoundedSurface) {
            inner = static_cast<St_curve_bounded_surface*>(record)->basis_surface->kind;
        }
        if (record != nullptr) st_free_entity(kind, record);
        return inner;
    }

    // The basis kind of every face of the shell, in order.
    static std::vector<std::int32_t> ShellFaceKinds()
    {
        std::int32_t kind = 0;
        void* record = nullptr;
        EXPECT_EQ(g5r_translate_entity(CgmCubeKeys::shell, kind, record), 0);
        std::vector<std::int32_t> kinds;
        if (kind != g5r_kRecordGeometricSet) return kinds;
        const auto* set = static_cast<St_kind262*>(record);
        for (std::int32_t i = 0; i < set->count; ++i) {
            if (set->members[i]->kind != g5r_kRecordBoundedSurface) continue;
            const auto* face = static_cast<St_curve_bounded_surface*>(set->members[i]->item);
            kinds.push_back(face->basis_surface->kind);
        }
        st_free_entity(kind, record);
        return kinds;
    }

    Kit_ReadOptions options{};
};

TEST_F(EntityTranslationOptionsTest, WithoutTranslateAgainAnObjectTranslatesOnce)
{
    options.translateAgain = 0;
    std::int32_t kind = 0;
    void* record = nullptr;
    ASSERT_EQ(g5r_translate_entity(kPoint, kind, record), 0);
    EXPECT_EQ(kind, g5r_kRecordPoint);
    st_free_entity(kind, record);
    EXPECT_EQ(g5r_translate_entity(kPoint, kind, record), 1);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(record, nullptr);
    record = g5r_translate_entity_again(kPoint, kind);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(kind, g5r_kRecordPoint);
    st_free_entity(kind, record);
    EXPECT_EQ(g5r_translate_entity(kPoint, kind, record), 1);
    // With the default every call translates.
    options.translateAgain = 1;
    ASSERT_EQ(g5r_translate_entity(kPoint, kind, record), 0);
    st_free_entity(kind, record);
}

TEST_F(EntityTranslationOptionsTest, BsplineConversionModes)
{
    const std::int32_t plainEdge = InnerKind(CgmCubeKeys::edge);
    const std::int32_t plainFace = InnerKind(CgmCubeKeys::face);
    ASSERT_NE(plainEdge, 126);
    ASSERT_NE(plainEdge, -1);
    ASSERT_NE(plainFace, -1);
    struct Case {
        std::uint8_t mode;
        std::int32_t edge;  // inner kind of the edge's curve, -1 none
        bool faceNurbs;     // the face's basis a NURBS surface
    };
    const Case cases[] = {{0, plainEdge, false}, {1, 126, true}, {2, 126, true}, {3, -1, false}};
    for (const Case& c : cases) {
        options.surfacePostTreatment = c.mode;
        EXPECT_EQ(InnerKind(CgmCubeKeys::edge), c.edge) << int(c.mode);
        const std::int32_t face = InnerKind(CgmCubeKeys::face);
        if (c.faceNurbs) {
            EXPECT_TRUE(face >= 128 && face <= 236) << int(c.mode) << " " << face;
        } else {
            EXPECT_EQ(face, plainFace) << int(c.mode);
        }
    }
    // The shell reader treats each face it keeps the same way.
    options.surfacePostTreatment = 0;
    const std::vector<std::int32_t> plainShell = ShellFaceKinds();
    ASSERT_EQ(plainShell.size(), 6u);
    EXPECT_EQ(plainShell.front(), plainFace);
    options.surfacePostTreatment = 1;
    for (const std::int32_t kind : ShellFaceKinds())
        EXPECT_TRUE(kind >= 128 && kind <= 236) << kind;
}

TEST_F(EntityTranslationTest, MeshesAndReferenceBodies)
{
    std::int32_t kind = 0;
    void* record = nullptr;
    ASSERT_EQ(g5r_translate_entity(kMesh, kind, record), 0);
    ASSERT_EQ(kind, g5r_kRecordMesh);
    auto* mesh = static_cast<Kit_mesh*>(record);
    EXPECT_EQ(mesh->info()->GetId(), kMesh);
    EXPECT_EQ(mesh->GetNumVertices(), 3u);
    ASSERT_EQ(mesh->GetNumFaces(), 1u);
    const int* corners = mesh->GetFace(0)->GetTriangleIndices(0);
    ASSERT_NE(corners, nullptr);
    EXPECT_EQ(corners[0], 2);
    EXPECT_EQ(corners[2], 0);
    st_free_entity(kind, record);

    ASSERT_EQ(g5r_translate_entity(kAxes, kind, record), 0);
    ASSERT_EQ(kind, g5r_kRecordPlacement);
    const auto* placement = static_cast<const St_transformation*>(record);
    EXPECT_EQ(placement->origin->y, 2);
    EXPECT_NEAR(placement->x_axis->z, 1, 1e-12);
    EXPECT_NEAR(placement->y_axis->x, 1, 1e-12);
    EXPECT_NEAR(placement->z_axis->y, 1, 1e-12);
    st_free_entity(kind, record);

    // A mesh is no member of a set: the set holds the point alone.
    ASSERT_EQ(g5r_translate_entity(kMeshSet, kind, record), 0);
    ASSERT_EQ(kind, g5r_kRecordGeometricSet);
    const auto* set = static_cast<const St_kind262*>(record);
    ASSERT_EQ(set->count, 1);
    EXPECT_EQ(set->members[0]->kind, g5r_kRecordPoint);
    st_free_entity(kind, record);

    // Without its role, or before the feature-tree data is there, the
    // axis-system body is read as a body of cells.
    for (const bool available : {false, true}) {
        g5r_doc_set_spec_available(available);
        stream.reader->FindObject(kAxes)->specRole = available ? -1 : 1;
        ASSERT_EQ(g5r_translate_entity(kAxes, kind, record), 0);
        EXPECT_NE(kind, g5r_kRecordPlacement) << available;
        if (record != nullptr) st_free_entity(kind, record);
    }
}

// What the part's scan listed hidden stays hidden in a single translation:
// a set's members take the set's state, a free vertex its own; a set is
// named after its object, cut to 79 characters.
TEST_F(EntityTranslationTest, ListedWiresAndFreeVerticesKeepTheirScanState)
{
    const std::u16string longName(100, u'w');
    stream.reader->FindObject(kSet)->name = longName;
    struct Case {
        const char* what;
        std::vector<g5r_CgmLink> wires, vertices;
        std::int32_t setBlanked, vertexBlanked;
    };
    const Case cases[] = {
        {"not listed: shown", {}, {}, 0, 0},
        {"listed hidden", {{kSet, g5r_kCgmHidden}}, {{kFreeVertex, g5r_kCgmHidden}}, 1, 1},
        {"listed consumed", {{kSet, g5r_kCgmReferenced}}, {{kFreeVertex, g5r_kCgmShown}}, 1, 0},
        {"listed shown", {{kSet + 2, g5r_kCgmHidden}, {kSet, g5r_kCgmShown}}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stream.reader->wires = c.wires;
        stream.reader->freeVertices = c.vertices;
        std::int32_t kind = 0;
        void* record = nullptr;
        ASSERT_EQ(g5r_translate_entity(kSet, kind, record), 0);
        ASSERT_EQ(kind, g5r_kRecordGeometricSet);
        const auto* set = static_cast<const St_kind262*>(record);
        EXPECT_EQ(std::string(set->text), std::string(79, 'w'));
        for (std::int32_t i = 0; i < set->count; ++i) {
            const St_header* header =
                st_header_of_kind(set->members[i]->kind, set->members[i]->item);
            ASSERT_NE(header, nullptr);
            EXPECT_EQ(header->blanked, c.setBlanked) << "member " << i;
        }
        st_free_entity(kind, record);
        ASSERT_EQ(g5r_translate_entity(kFreeVertex, kind, record), 0);
        ASSERT_EQ(kind, g5r_kRecordPoint);
        EXPECT_EQ(static_cast<St_direction*>(record)->header.blanked, c.vertexBlanked);
        st_free_entity(kind, record);
    }
}

// A product reference's geometry: the origin or the axis of the analytic
// surface under the object, named by its key; other modes translate.
TEST_F(EntityTranslationTest, ReferenceEntitiesTakeTheAxisOfTheirSurface)
{
    std::int32_t kind = -1;
    void* record = nullptr;
    ASSERT_EQ(g5r_cgm_convert_reference_entity(kCylinderFace, kind, record, 1), 1);
    ASSERT_EQ(kind, g5r_kRecordPoint);
    const auto* point = static_cast<const St_direction*>(record);
    EXPECT_EQ(point->header.source_id, kCylinderFace);
    EXPECT_DOUBLE_EQ(point->x, 1);
    EXPECT_DOUBLE_EQ(point->y, 2);
    EXPECT_DOUBLE_EQ(point->z, 3);
    st_free_entity(kind, record);

    ASSERT_EQ(g5r_cgm_convert_reference_entity(kCylinderFace, kind, record, 2), 1);
    ASSERT_EQ(kind, g5r_kRecordLine);
    const auto* axis = static_cast<const St_line*>(record);
    ASSERT_NE(axis->start, nullptr);
    EXPECT_DOUBLE_EQ(axis->start->x, 1);
    EXPECT_DOUBLE_EQ(axis->start->y, 2);
    ASSERT_NE(axis->direction, nullptr);
    ASSERT_NE(axis->direction->orientation, nullptr);
    EXPECT_NEAR(std::abs(axis->direction->orientation->z), 1, 1e-12);
    st_free_entity(kind, record);

    struct Case {
        std::int32_t key;
        int mode;
        int result;
        std::int32_t kind;
    };
    const Case cases[] = {
        {kPlanes + 3, 1, 0, 0},  // a plane has no axis
        {kPlanes + 3, 2, 0, 0},
        {99999, 1, 0, 0},                  // not in the table
        {kPoint, 0, 1, g5r_kRecordPoint},  // other modes translate
        {kCylinderFace, 3, 1, g5r_kRecordBoundedSurface},
        {99999, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g5r_cgm_convert_reference_entity(c.key, kind, record, c.mode), c.result)
            << c.key << " " << c.mode;
        EXPECT_EQ(kind, c.kind) << c.key << " " << c.mode;
        if (record != nullptr) st_free_entity(kind, record);
    }
}

// A body translates as the current object, with the file counted as not
// shown while a hidden body translates; the file's state comes back after.
TEST_F(EntityTranslationTest, BodyIsTheCurrentObjectAndTheShowStateComesBack)
{
    for (const bool shown : {true, false}) {
        g5r_doc_set_show_state(shown);
        stream.reader->FindObject(CgmCubeKeys::body)->visibility = g5r_kCgmHidden;
        std::int32_t kind = 0;
        void* record = nullptr;
        ASSERT_EQ(g5r_translate_entity(CgmCubeKeys::body, kind, record), 0);
        if (record != nullptr) st_free_entity(kind, record);
        EXPECT_EQ(g5r_cgm_get_current_object(), CgmCubeKeys::body);
        EXPECT_EQ(g5r_doc_get_show_state(), shown);
    }
}

// A point object and an edge translated alone carry their own key and the
// layer and line values their feature gives them.
TEST_F(EntityTranslationTest, PointsAndEdgesTakeTheirKeyAndFeatureValues)
{
    g5r_spec_link_state().specLoaded = true;
    g5r_GraphicProps props;
    props.red = 200;
    props.green = 10;
    props.blue = 20;
    props.layer = 7;
    g5r_cgm_spec_table().ApplyGraphicProps(kPoint, props);
    g5r_cgm_spec_table().ApplyGraphicProps(CgmCubeKeys::edge, props);
    g5r_cgm_apply_graphic_values(*stream.reader, kPoint, 0, 4, 0, 3);
    g5r_cgm_apply_graphic_values(*stream.reader, CgmCubeKeys::edge, 0, 0, 2, 3);
    struct Case {
        std::int32_t key;
        std::int32_t kind;
        std::int32_t lineType;
    };
    // The point's line type is its style value.
    for (const Case& c : {Case{kPoint, g5r_kRecordPoint, 4},
                          Case{CgmCubeKeys::edge, g5r_kRecordCurveEntity, 2}}) {
        SCOPED_TRACE(c.key);
        std::int32_t kind = 0;
        void* record = nullptr;
        ASSERT_EQ(g5r_translate_entity(c.key, kind, record), 0);
        ASSERT_EQ(kind, c.kind);
        const St_header& header = kind == g5r_kRecordPoint
                                      ? static_cast<St_direction*>(record)->header
                                      : static_cast<St_curve_entity*>(record)->header;
        EXPECT_EQ(header.source_id, c.key);
        EXPECT_EQ(header.layer, 7);
        EXPECT_EQ(header.line_type, c.lineType);
        EXPECT_EQ(header.thickness, 3);
        st_free_entity(kind, record);
    }
    g5r_cgm_spec_table().reset();
}

// A point object's line type is its style value once the feature-tree data
// is read, 1 before.
TEST_F(EntityTranslationTest, PointObjectsTakeTheirStyleAsLineType)
{
    g5r_cgm_apply_graphic_values(*stream.reader, kPoint, 0, 4, 0, -1);
    for (const bool loaded : {false, true}) {
        g5r_spec_link_state().specLoaded = loaded;
        std::int32_t kind = 0;
        void* record = nullptr;
        ASSERT_EQ(g5r_translate_entity(kPoint, kind, record), 0);
        ASSERT_EQ(kind, g5r_kRecordPoint);
        EXPECT_EQ(static_cast<St_direction*>(record)->header.line_type, loaded ? 4 : 1);
        st_free_entity(kind, record);
    }
}

TEST(EntityTranslationNoReaderTest, WithoutACurrentReaderGivesOne)
{
    g5r_cgm_state().reset();
    std::int32_t kind = -1;
    void* record = nullptr;
    EXPECT_EQ(g5r_translate_entity(1, kind, record), 1);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(record, nullptr);
}

}  // namespace
