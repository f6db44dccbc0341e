/*
 * Builds small record trees by hand, hands them to the release functions, and checks what was
 * written as error text and that nothing stays allocated. Selects carry a kind number beside an
 * untyped item pointer, and that number steers the release, so a test must pair the two correctly.
 * Roots go through a type-specific st_free function, st_free_entity or st_release_kind; the last
 * two return null once the record is gone and the record itself while it is kept. ErrorText() and
 * Outstanding() read state that the record functions share, so the order of releases within a test
 * matters.
 */
#include <functional>
#include <string>
#include <vector>

#include "kit/records/st_draughting_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_kinds.h"
#include "kit/records/st_topology_records.h"
#include "record_samples.h"
#include "records_fixture.h"

namespace {

using ReleaseTest = RecordsTest;

// Stores the item pointer as it is, without st_retain, so the select takes over the caller's hold
// and releasing the select releases the item too. Nothing checks that the kind fits the item: the
// caller has to pass the number that belongs to the record. T can be whichever record has kind and
// item fields, which is why St_kind394 works here as well.
template <class T>
T* Holding(int32_t kind, void* item)
{
    T* select = st_make<T>();
    select->kind = kind;
    select->item = item;
    return select;
}

// A select holding an item of a kind it does not expect: the select writes
// its line (spacing and all) and the item is still released.
TEST_F(ReleaseTest, UnexpectedKindsWriteTheirLineAndLeakNothing)
{
    // The closure both builds and releases its records. Nothing is allocated while the table is
    // set up, so the count taken after a case speaks for that case alone.
    struct Case {
        const char* line;
        std::function<void()> release;
    };
    auto point = [] { return st_new_cartesian_point_xyz(1, 2, 3); };
    // The texts are compared byte for byte, so the uneven runs of spaces, the blank before some
    // line ends and the misspelt words are part of the expected result and must not be tidied.
    const std::vector<Case> cases = {
        {"ERREUR liberation non prevue    dans [axis2_placement] \n",
         [&] { st_free_axis2_placement_select(Holding<St_kind_select>(11, SampleRecord(11))); }},
        {"ERREUR liberation non prevue   dans [cartesian_trnasformation_operator] \n",
         [&] {
             st_free_transformation_select(
                 Holding<St_transformation_select>(13, SamplePlacement()));
         }},
        {"ERREUR liberation non prevue   dans [placement]\n",
         [&] {
             st_free_placement_select(
                 Holding<St_placement_select>(22, st_new_identity_transformation()));
         }},
        {"ERREUR liberation non prevue dans [ point ]\n",
         [&] { st_free_point_select(Holding<St_select>(100, SampleRecord(100))); }},
        {"ERREUR liberation non prevue   dans [curve entity]\n",
         [&] { st_free_curve_entity(Holding<St_select>(201, SampleRecord(201))); }},
        {"ERREUR liberation non prevue   dans [pcurve or surface ]\n",
         [&] { st_free_pcurve_or_surface(Holding<St_kind_select>(100, SampleRecord(100))); }},
        {"ERREUR liberation non prevue   dans [sweep surface]\n",
         [&] {
             st_free_swept_surface_select(Holding<St_swept_surface_select>(213, SampleRecord(213)));
         }},
        {"ERREUR liberation non prevue   dans [bounded surface entity] \n",
         [&] { st_free_bounded_surface_select(Holding<St_kind_select>(201, SampleRecord(201))); }},
        {"ERREUR liberation non prevue   dans [surface entity]\n",
         [&] { st_free_surface_entity(Holding<St_kind_select>(100, SampleRecord(100))); }},
        {"ERREUR liberation non prevue   dans [geometric set select entity]\n",
         [&] { st_free_geometric_set_select(Holding<St_kind_select>(1, point())); }},
        {"ERREUR liberation non prevue   dans [representation item entity]\n",
         [&] {
             st_free_representation_item(
                 Holding<St_kind_select>(22, st_new_identity_transformation()));
         }},
        {"ERREUR liberation non prevue dans [edge]\n",
         [&] {
             // The edge gets no kind and no item, which is what brings out the line. Its start
             // vertex and the point below it must still be released for the count to return to
             // zero.
             auto* edge = st_new_topology<St_edge>();
             edge->start = st_new_topology<St_vertex>();
             edge->start->point = st_new_coords();
             st_free_edge(edge);
         }},
        {"ERREUR liberation non prevue dans [loop]\n",
         [&] { st_free_loop_select(Holding<St_select>(300, st_new_topology<St_vertex>())); }},
        {"ERREUR liberation non prevue   dans [defined symbol select]\n",
         [&] { st_free_defined_symbol_select(Holding<St_select>(822, st_construct_kind(822))); }},
        {"ERREUR liberation non prevue   dans [symbol style select]\n",
         [&] { st_free_symbol_style_select(Holding<St_select>(827, st_construct_kind(827))); }},
        {"ERREUR liberation non prevue   dans [character style select]\n",
         [&] { st_free_character_style_select(Holding<St_select>(825, st_construct_kind(825))); }},
        {"ERREUR liberation non prevue   dans [curve style font select]\n",
         [&] { st_free_curve_style_font_select(Holding<St_select>(822, st_construct_kind(822))); }},
        {"ERREUR liberation non prevue   dans [fill style select]\n",
         [&] { st_free_fill_style_select(Holding<St_select>(834, st_construct_kind(834))); }},
        {"ERREUR liberation non prevue   dans [presentation style select]\n",
         [&] {
             st_free_presentation_style_select(Holding<St_select>(835, st_construct_kind(835)));
         }},
        {"ERREUR liberation non prevue   dans [text ou character]\n",
         [&] { st_free_text_or_character(Holding<St_select>(811, st_construct_kind(811))); }},
        {"ERREUR liberation non prevue   dans [draughting callout element]\n",
         [&] {
             st_free_draughting_callout_element(Holding<St_select>(864, st_construct_kind(864)));
         }},
        {"ERREUR liberation non prevue   dans [drawing replica]\n",
         [&] {
             // No kind is set for what is replicated, so that part is reported, while the
             // transformation and the header attribute hang on the replica itself and have to be
             // released all the same.
             auto* replica = st_make<St_drawing_replica>();
             replica->transformation = st_new_identity_transformation();
             replica->header.attribute = st_new_header_attribute();
             st_free_drawing_replica(replica);
         }},
    };
    // The error text is not cleared between cases, so the expected text grows with it: after the
    // second case it holds the first two lines. Comparing the whole text also catches a line
    // written twice or by a nested release.
    std::string expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        c.release();
        expected += c.line;
        EXPECT_EQ(ErrorText(), expected);
        EXPECT_EQ(Outstanding(), 0);
    }
}

TEST_F(ReleaseTest, ExpectedKindsWriteNothing)
{
    // 212 is the accepted counterpart of the 213 that the same function reports in the table
    // above.
    st_free_swept_surface_select(Holding<St_swept_surface_select>(212, SampleRecord(212)));
    // The negative kinds -2 and -1 with a null item stand for selects that hold nothing to
    // release, and they must pass without a line.
    st_free_surface_entity(Holding<St_kind_select>(-2, nullptr));
    st_free_geometric_set_select(Holding<St_kind_select>(-1, nullptr));
    // Kind 30 labels a cartesian point in this select and a direction in the next one; both are
    // accepted quietly.
    st_free_point_select(Holding<St_select>(30, st_new_cartesian_point_xyz(0, 0, 1)));
    st_free_geometric_set_select(Holding<St_kind_select>(30, st_new_direction_xyz(0, 0, 1)));
    // Builds a chain in which an edge of kind 311 holds an oriented edge, which holds an edge of
    // kind 310, which holds an edge curve. Releasing the outermost edge as entity 312 has to
    // follow the inner kinds down to the end.
    auto* edge = st_new_topology<St_edge>();
    edge->kind = 311;
    auto* oriented = st_new_topology<St_oriented_edge>();
    oriented->start = st_new_topology<St_vertex>();
    oriented->edge = st_new_topology<St_edge>();
    oriented->edge->kind = 310;
    oriented->edge->item = st_new_topology<St_edge_curve>();
    edge->item = oriented;
    EXPECT_EQ(st_free_entity(312, edge), nullptr);
    EXPECT_EQ(ErrorText(), "");
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(ReleaseTest, HeldRecordsSurviveUntilTheirLastHolder)
{
    auto* line = static_cast<St_line*>(SampleRecord(100));
    // A count of 1 means one holder besides the first. The first release lowers it to 0 and hands
    // the line back, so reading the header afterwards is valid; the second release finds 0, frees
    // the record and returns null.
    line->header.ref_count = 1;
    EXPECT_EQ(st_free_entity(100, line), line);
    EXPECT_EQ(line->header.ref_count, 0);
    EXPECT_EQ(st_free_entity(100, line), nullptr);

    // A vertex shared by two edges goes with the second.
    St_vertex* shared = st_new_topology<St_vertex>();
    shared->point = st_new_coords();
    auto* first = st_new_topology<St_edge_curve>();
    auto* second = st_new_topology<St_edge_curve>();
    first->start = shared;
    // st_retain returns the same pointer with the count raised by one, so the vertex has two
    // holders. Assigning shared directly would leave the second edge curve pointing at a freed
    // vertex.
    second->end = st_retain(shared);
    st_free_edge_curve(first);
    EXPECT_EQ(shared->header.ref_count, 0);
    // The vertex must keep its content as well as its header while the second edge curve still
    // uses it.
    EXPECT_NE(shared->point, nullptr);
    st_free_edge_curve(second);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(ReleaseTest, CompositeOfAnUnknownListFormIsKept)
{
    auto* composite = st_make<St_composite_curve>();
    // The list form tells the release how to treat the segments. With the unknown value 3 the
    // composite comes back untouched, so the test can correct the form and release the same record
    // again.
    composite->list_form = 3;
    EXPECT_EQ(st_free_entity(160, composite), composite);
    composite->list_form = kStSegmentOwningBlocks;
    composite->count = 1;
    // The array length has to agree with count, since the release walks count entries. The single
    // entry is an owning block, whose 24 allocated bytes must go together with it and the array.
    composite->segments = st_new_ptr_array<void>(1);
    auto* owning = st_make<St_owning_block>();
    owning->block = st_alloc(24);
    composite->segments[0] = owning;
    EXPECT_EQ(st_free_entity(160, composite), nullptr);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(ReleaseTest, FaceReleasesItsWholeTree)
{
    // The tree is put together from the face upwards: solid, closed shell, face, and below the
    // face a face surface, a boundary surface, bounds, a name and an attribute. After the links
    // are set, only the solid is released.
    auto* face = st_new_topology<St_face>();
    auto* surface = st_new_topology<St_face_surface>();
    surface->surface = SampleSurfaceRef();
    surface->count = 1;
    surface->bounds = st_new_ptr_array<St_face_bound>(1);
    surface->bounds[0] = st_new_topology<St_face_bound>();
    auto* loop = st_new_topology<St_edge_loop>();
    loop->count = 1;
    loop->edges = st_new_ptr_array<St_oriented_edge>(1);
    loop->edges[0] = st_new_topology<St_oriented_edge>();
    surface->bounds[0]->bound = Holding<St_select>(321, loop);
    face->kind = 332;
    face->item = surface;
    face->boundary_surface = static_cast<St_curve_bounded_surface*>(SampleRecord(222));
    face->count = 1;
    face->bounds = st_new_ptr_array<St_face_bound>(1);
    // This bound is left without a loop, unlike the one on the face surface, so the release also
    // has to cope with a bound that holds nothing.
    face->bounds[0] = st_new_topology<St_face_bound>();
    st_set_header_name(&face->header, "F_1");
    face->header.attribute = st_new_header_attribute();

    auto* shell = st_new_topology<St_closed_shell>();
    shell->count = 1;
    shell->faces = st_new_ptr_array<St_face>(1);
    shell->faces[0] = face;
    auto* solid = st_new_manifold_solid_brep();
    solid->outer = shell;
    EXPECT_EQ(st_free_entity(391, solid), nullptr);
    EXPECT_EQ(Outstanding(), 0);
    EXPECT_EQ(ErrorText(), "");
}

TEST_F(ReleaseTest, TopologyRecordsTakeConsecutiveIds)
{
    // The counter lives in the shared record state, so the test sets it to make the expected ids
    // known: the vertex takes 41 and the face the next value, 42.
    st_records_state().topology_counter = 41;
    auto* vertex = static_cast<St_vertex*>(st_new_entity(300));
    St_brep_with_voids* brep = st_new_brep_with_voids();
    auto* face = static_cast<St_face*>(st_new_entity(336));
    EXPECT_EQ(vertex->header.source_id, 41);
    EXPECT_EQ(face->header.source_id, 42);
    // The brep is created between the two but directly rather than through st_new_entity. It keeps
    // -1 and uses up no number, otherwise the face would have got 43.
    EXPECT_EQ(brep->header.source_id, -1);
    auto* point = static_cast<St_cartesian_point*>(st_new_entity(1));
    // Going through st_new_entity is not enough to get an id: kind 1 is a geometry record and
    // keeps -1.
    EXPECT_EQ(point->header.source_id, -1);
    st_free_entity(300, vertex);
    st_free_entity(336, face);
    st_free_entity(390, brep);
    st_free_entity(1, point);
    EXPECT_EQ(Outstanding(), 0);
}

// A transformed solid whose reference holds a primitive holder: a boolean of
// a placed primitive and a solid select.
TEST_F(ReleaseTest, SolidCompositionTreeIsReleasedThroughItsSelects)
{
    auto* box = st_make<St_kind872>();
    box->placement = Holding<St_kind_select>(13, SamplePlacement());
    auto* pointPrimitive = st_make<St_kind871>();
    pointPrimitive->point = Holding<St_select>(30, st_new_cartesian_point_xyz(1, 2, 3));
    auto* solid = st_new_solid_select();
    solid->kind = 391;
    solid->item = st_new_manifold_solid_brep();
    // The boolean joins the placed 872 record and the solid select. It then sits inside 878, 394,
    // 393 and a second 394, so the release crosses selects of several types before it reaches the
    // operands.
    auto* boolean = st_make<St_kind879>();
    boolean->operand1 = Holding<St_select>(872, box);
    boolean->operand2 = Holding<St_select>(392, solid);
    auto* holder = st_make<St_kind878>();
    holder->primitive = Holding<St_select>(879, boolean);
    auto* reference = Holding<St_kind394>(878, holder);
    auto* transformed = st_make<St_kind393>();
    transformed->item = reference;
    transformed->transformation = st_new_identity_transformation();
    auto* outer = Holding<St_kind394>(393, transformed);
    auto* extra = st_make<St_kind877>();
    extra->surface = SampleSurfaceRef();
    auto* placed = st_make<St_kind874>();
    placed->placement = static_cast<St_axis1_placement*>(SampleRecord(11));
    // Takes the whole nested tree with it, so none of the records linked under outer may be
    // touched afterwards. The point primitive, extra and placed stand outside that tree and need
    // their own release.
    EXPECT_EQ(st_free_entity(394, outer), nullptr);
    EXPECT_EQ(st_release_kind(871, pointPrimitive), nullptr);
    EXPECT_EQ(st_release_kind(877, extra), nullptr);
    // The record is of type St_kind874 but is released under 875, a number that st_release_kind
    // accepts for it as well.
    EXPECT_EQ(st_release_kind(875, placed), nullptr);
    EXPECT_EQ(Outstanding(), 0);
    EXPECT_EQ(ErrorText(), "");
}

TEST_F(ReleaseTest, DraughtingRecordsWithAnElementReleaseEveryPart)
{
    // 841 with its 868 element and 888 with its pair of set members.
    auto* style = static_cast<St_kind841*>(st_construct_kind(841));
    style->kind = 868;
    style->element = st_construct_kind(868);
    // The style releases its name, so it needs an allocated copy; a pointer to the literal could
    // not be freed.
    style->name = st_copy_text("style");
    EXPECT_EQ(st_free_kind841(style), nullptr);
    St_kind888* k888 = st_new_kind888();
    k888->pair[0] = Holding<St_kind_select>(100, SampleRecord(100));
    // The count says 2 but just the second entry is filled, and one half of the pair is unset too.
    // The release has to pass over null entries, which relies on the array starting out nulled.
    k888->list->count = 2;
    k888->list->elements = st_new_ptr_array<St_select>(2);
    k888->list->elements[1] = Holding<St_select>(811, st_construct_kind(811));
    EXPECT_EQ(st_release_kind(888, k888), nullptr);
    EXPECT_EQ(Outstanding(), 0);
    EXPECT_EQ(ErrorText(), "");
}

}  // namespace
