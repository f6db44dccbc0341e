/*
 * Checks the table that ties each record kind number to its construct, copy and release functions,
 * and what creating, copying and freeing by kind number then does. The table's dispatch flags are
 * compared with kind lists written out as ranges, and other tests walk the table itself, so a new
 * entry is exercised without further code. Records travel as untyped pointers, so the kind used to
 * make one must also be the kind used to cast, copy or free it. Tests that make records end with
 * no block outstanding, and some also compare the collected error text exactly, spaces and line
 * order included.
 */
#include "kit/records/st_kind_table.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "kit/records/st_constructors.h"
#include "kit/records/st_kinds.h"
#include "record_samples.h"
#include "records_fixture.h"

namespace {

using KindTableTest = RecordsTest;

// Both ends of a range are included, so {10, 14} gives the five kinds 10 to 14. A set also makes
// the order of the ranges and repeated kinds irrelevant.
std::set<int32_t> Expand(std::initializer_list<St_KindRange> ranges)
{
    std::set<int32_t> kinds;
    for (const St_KindRange& r : ranges)
        for (int32_t k = r.low; k <= r.high; ++k) kinds.insert(k);
    return kinds;
}

std::set<int32_t> Listed(uint8_t dispatch)
{
    std::set<int32_t> kinds;
    for (const St_KindEntry& entry : st_kind_table())
        if (entry.dispatch & dispatch) kinds.insert(entry.kind);
    return kinds;
}

TEST_F(KindTableTest, TableIsSortedAndEveryListedKindHasItsOperation)
{
    int32_t previous = -1;
    for (const St_KindEntry& entry : st_kind_table()) {
        // The strict comparison rejects duplicate kinds as well as wrong order, and starting from
        // -1 also rejects a negative first kind.
        EXPECT_LT(previous, entry.kind);
        previous = entry.kind;
        // Checked in one direction only: a flag needs its function, but an entry may hold a
        // function without being listed for it.
        if (entry.dispatch & kStInNew) {
            EXPECT_NE(entry.construct, nullptr) << entry.kind;
        }
        if (entry.dispatch & kStInCopy) {
            EXPECT_NE(entry.copy, nullptr) << entry.kind;
        }
        if (entry.dispatch & kStInFree) {
            EXPECT_NE(entry.release, nullptr) << entry.kind;
        }
    }
}

// The three dispatchers list different kinds on purpose.
TEST_F(KindTableTest, DispatcherKindListsAreTheDocumentedOnes)
{
    // Some of these kinds are missing from the free list below, among them 14, 844 and 910. They
    // can be made by number, but st_free_entity does not list them.
    const std::set<int32_t> newKinds = Expand(
        {{1, 2},     {10, 14},   {22, 22},   {30, 35},   {37, 37},   {100, 101}, {111, 114},
         {120, 127}, {130, 130}, {140, 140}, {150, 151}, {160, 163}, {170, 171}, {180, 181},
         {190, 192}, {201, 205}, {210, 213}, {220, 223}, {230, 237}, {240, 240}, {244, 245},
         {250, 250}, {261, 262}, {264, 264}, {300, 300}, {310, 312}, {320, 322}, {330, 336},
         {340, 345}, {348, 351}, {360, 362}, {726, 726}, {811, 811}, {813, 813}, {816, 816},
         {844, 844}, {851, 851}, {855, 855}, {865, 866}, {869, 870}, {900, 900}, {910, 911}});
    // Of the kinds from 30 to 35 only 30 is copied, and none of the topology kinds from 300 to 362
    // are.
    const std::set<int32_t> copyKinds =
        Expand({{1, 2},     {10, 14},   {22, 22},   {30, 30},   {37, 37},   {100, 101}, {111, 114},
                {120, 127}, {130, 130}, {140, 140}, {150, 151}, {160, 160}, {162, 163}, {170, 170},
                {190, 192}, {201, 205}, {211, 213}, {221, 222}, {230, 237}, {240, 240}, {245, 245},
                {250, 250}, {261, 262}, {264, 264}, {816, 816}});
    // This list also has kinds that st_new_entity does not make, such as 119 and 390 to 395.
    const std::set<int32_t> freeKinds =
        Expand({{1, 2},     {10, 13},   {22, 22},   {30, 35},   {37, 37},   {100, 101}, {111, 114},
                {119, 127}, {130, 130}, {140, 140}, {150, 151}, {160, 163}, {170, 171}, {180, 181},
                {190, 192}, {201, 205}, {210, 213}, {220, 223}, {230, 237}, {240, 240}, {244, 245},
                {250, 250}, {261, 262}, {264, 264}, {300, 300}, {310, 312}, {320, 322}, {330, 336},
                {340, 345}, {348, 351}, {360, 362}, {390, 395}, {726, 726}, {811, 811}, {813, 813},
                {816, 816}, {865, 866}, {869, 870}, {900, 900}, {911, 911}});
    // Comparing whole sets catches both a kind dropped from the table and one added to it, so a
    // change to a flag has to be matched in the lists above.
    EXPECT_EQ(Listed(kStInNew), newKinds);
    EXPECT_EQ(Listed(kStInCopy), copyKinds);
    EXPECT_EQ(Listed(kStInFree), freeKinds);
}

TEST_F(KindTableTest, KindsWithoutAConstructorEntryGiveNull)
{
    // Kinds 119 and 390 to 395 are in the free list and still give null here, so being releasable
    // does not imply being constructible by number. The outstanding count shows that a refused
    // kind allocates nothing.
    for (int32_t kind : {0,   21,  36,  119, 214, 251, 260, 390, 391, 392,  393,
                         394, 395, 800, 846, 852, 864, 888, 901, 999, 1013, -5})
        EXPECT_EQ(st_new_entity(kind), nullptr) << kind;
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(KindTableTest, SharedLayoutsShareTheirConstructor)
{
    for (auto [kind, same] : std::vector<std::pair<int32_t, int32_t>>{
             {122, 121}, {123, 121}, {233, 232}, {234, 232}, {192, 191}, {349, 348}}) {
        // Layout names are compared as text, not as pointers. Each kind in the pairs must be in
        // the table, since the lookup result is used without a check.
        EXPECT_STREQ(st_find_kind(kind)->layout, st_find_kind(same)->layout) << kind;
    }
}

// A few fields per kind set by st_new_entity; everything else starts at zero.
TEST_F(KindTableTest, NewRecordsHaveTheirDefaults)
{
    // The check gets an untyped pointer and casts it itself. The cast has to name the layout that
    // belongs to the kind, or it would read other fields.
    struct Check {
        int32_t kind;
        std::function<void(void*)> check;
    };
    const std::vector<Check> checks = {
        {13, [](void* r) { EXPECT_EQ(static_cast<St_axis2_placement_3d*>(r)->scale, 1.0); }},
        {22, [](void* r) { EXPECT_EQ(static_cast<St_transformation*>(r)->scale, 1.0); }},
        {30, [](void* r) { EXPECT_EQ(static_cast<St_coords*>(r)->dimension, 3); }},
        {37,
         [](void* r) {
             auto* d = static_cast<St_direction*>(r);
             EXPECT_EQ(d->dimension, 3);
             EXPECT_EQ(d->x, 0.0);
         }},
        {100, [](void* r) { EXPECT_EQ(static_cast<St_line*>(r)->last, 1.0); }},
        {111, [](void* r) { EXPECT_EQ(static_cast<St_conic*>(r)->second, 1.0); }},
        {112, [](void* r) { EXPECT_EQ(static_cast<St_conic*>(r)->second, 0.0); }},
        {121,
         [](void* r) {
             auto* c = static_cast<St_bspline_curve*>(r);
             EXPECT_EQ(c->form, 5);
             EXPECT_EQ(c->closed, -1);
             EXPECT_EQ(c->self_intersect, -1);
             // Kind 121 leaves knot_spec at 0 while 124 and 126, which use the same struct, set it
             // to 1. The default therefore depends on the kind and not on the struct.
             EXPECT_EQ(c->knot_spec, 0);
         }},
        {124, [](void* r) { EXPECT_EQ(static_cast<St_bspline_curve*>(r)->knot_spec, 1); }},
        {126, [](void* r) { EXPECT_EQ(static_cast<St_bspline_curve*>(r)->knot_spec, 1); }},
        {127, [](void* r) { EXPECT_EQ(static_cast<St_bspline_curve_select*>(r)->form, 5); }},
        {130,
         [](void* r) {
             auto* t = static_cast<St_trimmed_curve*>(r);
             EXPECT_EQ(t->sense, 1);
             EXPECT_EQ(t->value, -9999);
             EXPECT_EQ(t->master_representation, 2);
             // A new trim has kind 0, so it holds neither a point nor a parameter until one is
             // set.
             EXPECT_EQ(t->trim1[0].kind, 0);
         }},
        {151, [](void* r) { EXPECT_EQ(static_cast<St_polynomial_curve*>(r)->dimension, 3); }},
        {160,
         [](void* r) {
             auto* c = static_cast<St_composite_curve*>(r);
             EXPECT_EQ(c->list_form, 0);
             EXPECT_EQ(c->self_intersect, -1);
             EXPECT_EQ(c->last, -1);
         }},
        {170,
         [](void* r) {
             auto* s = static_cast<St_composite_curve_segment*>(r);
             EXPECT_EQ(s->transition, 1);
             EXPECT_EQ(s->flag, 0);
             EXPECT_EQ(s->same_sense, 1);
         }},
        {181, [](void* r) { EXPECT_EQ(static_cast<St_offset_curve*>(r)->self_intersect, -1); }},
        {213,
         [](void* r) {
             auto* s = static_cast<St_ruled_surface*>(r);
             EXPECT_EQ(s->ranges[1], 1.0);
             EXPECT_EQ(s->ranges[4], 0.0);
             EXPECT_EQ(s->ranges[5], 1.0);
         }},
        {221,
         [](void* r) {
             auto* s = static_cast<St_rectangular_trimmed_surface*>(r);
             EXPECT_EQ(s->u_end, 1.0);
             EXPECT_EQ(s->v_end, 1.0);
             EXPECT_EQ(s->u_sense, 1);
         }},
        {223, [](void* r) { EXPECT_EQ(static_cast<St_surface_patch*>(r)->v_transition, 1); }},
        {230, [](void* r) { EXPECT_EQ(static_cast<St_bspline_surface_select*>(r)->form, 12); }},
        {231, [](void* r) { EXPECT_EQ(static_cast<St_bspline_surface*>(r)->knot_spec, 1); }},
        {232,
         [](void* r) {
             auto* s = static_cast<St_bspline_surface*>(r);
             EXPECT_EQ(s->form, 12);
             EXPECT_EQ(s->u_closed, -1);
             EXPECT_EQ(s->self_intersect, -1);
         }},
        {236,
         [](void* r) {
             auto* s = static_cast<St_bspline_surface*>(r);
             EXPECT_EQ(s->spare1, -1);
             EXPECT_EQ(s->knot_spec, 1);
         }},
        {244, [](void* r) { EXPECT_EQ(static_cast<St_fillet_surface*>(r)->ints[1], -1); }},
        {245, [](void* r) { EXPECT_EQ(static_cast<St_kind245*>(r)->lead, 3); }},
        {264, [](void* r) { EXPECT_EQ(static_cast<St_kind_select*>(r)->kind, 0); }},
        {330, [](void* r) { EXPECT_EQ(static_cast<St_face_bound*>(r)->orientation, 1); }},
        {344,
         [](void* r) {
             auto* s = static_cast<St_closed_shell*>(r);
             EXPECT_EQ(s->tolerance, 1e-8);
             EXPECT_EQ(s->count, 0);
             EXPECT_EQ(s->flag, 1);
         }},
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(c.kind);
        void* record = st_new_entity(c.kind);
        ASSERT_NE(record, nullptr);
        c.check(record);
        // The null result means the record is gone. Each kind checked here is in the free list, so
        // st_free_entity can be used directly.
        EXPECT_EQ(st_free_entity(c.kind, record), nullptr);
    }
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(KindTableTest, EveryNewRecordHasAnInitialisedHeader)
{
    for (const St_KindEntry& entry : st_kind_table()) {
        if (!(entry.dispatch & kStInNew)) continue;
        SCOPED_TRACE(entry.kind);
        // The counter is read before the record is made, because making a topology record takes
        // the current value as its source_id and then advances the counter by one.
        const int32_t next = st_records_state().topology_counter;
        void* record = st_new_entity(entry.kind);
        const St_header* header = st_header_of_kind(entry.kind, record);
        // Records in this range are numbered from the shared counter. The others get a source_id
        // of -1 and must leave the counter where it was.
        const bool topology = entry.kind >= 300 && entry.kind <= 362;
        // These two kinds have no header, so code that walks records by kind has to expect null
        // from st_header_of_kind.
        if (entry.kind == 30 || entry.kind == 900) {
            EXPECT_EQ(header, nullptr);
        } else {
            ASSERT_NE(header, nullptr);
            EXPECT_EQ(header->line_type, 1);
            EXPECT_EQ(header->ref_count, 0);
            EXPECT_EQ(header->second_id, -1);
            EXPECT_EQ(header->source_id, topology ? next : -1);
            EXPECT_EQ(header->attribute, nullptr);
        }
        EXPECT_EQ(st_records_state().topology_counter, topology ? next + 1 : next);
        // st_release_kind does not depend on the free list, which matters because this loop also
        // makes kinds such as 14 and 844 that are not in it.
        st_release_kind(entry.kind, record);
    }
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(KindTableTest, EveryNewRecordIsReleasedByItsKind)
{
    for (const St_KindEntry& entry : st_kind_table()) {
        if (!(entry.dispatch & kStInNew)) continue;
        void* record = st_new_entity(entry.kind);
        ASSERT_NE(record, nullptr) << entry.kind;
        EXPECT_EQ(st_release_kind(entry.kind, record), nullptr) << entry.kind;
    }
    EXPECT_EQ(Outstanding(), 0);
    // Empty edges and draughting selects report their missing element.
    EXPECT_EQ(ErrorText(),
              "ERREUR liberation non prevue dans [edge]\n"
              "ERREUR liberation non prevue   dans [text ou character]\n"
              "ERREUR liberation non prevue   dans [drawing replica]\n");
}

TEST_F(KindTableTest, EveryCopyableKindCopiesDeeply)
{
    for (const St_KindEntry& entry : st_kind_table()) {
        if (!(entry.dispatch & kStInCopy)) continue;
        SCOPED_TRACE(entry.kind);
        // The source is a filled sample and not a fresh record, so the copy has nested blocks to
        // duplicate.
        void* src = SampleRecord(entry.kind);
        ASSERT_NE(src, nullptr);
        void* dst = st_construct_kind(entry.kind);
        EXPECT_EQ(st_copy_entity(entry.kind, dst, src), 0);
        // Releasing the source first shows the copy shares nothing with it.
        EXPECT_EQ(st_release_kind(entry.kind, src), nullptr);
        // If the copy still pointed at a block of the source, that block would be released a
        // second time here.
        EXPECT_EQ(st_release_kind(entry.kind, dst), nullptr);
        // Counting inside the loop ties a leak to the kind named in the trace, where a single
        // count at the end could not tell which kind caused it.
        EXPECT_EQ(Outstanding(), 0);
    }
    EXPECT_EQ(ErrorText(), "");
}

// The named constructors make the same layouts as the dispatcher.
TEST_F(KindTableTest, NamedConstructorsGiveTheDispatcherDefaults)
{
    St_bspline_curve* nurbs = st_new_nurbs_curve();
    EXPECT_EQ(nurbs->knot_spec, 1);
    St_closed_shell* shell = st_new_closed_shell();
    St_face* face = st_new_face();
    // The face is made directly after the shell, so it gets the next counter value. Making another
    // topology record between the two would break this check.
    EXPECT_EQ(face->header.source_id, shell->header.source_id + 1);
    St_kind835* hatching = st_new_rec_angle();
    // The default angle is a quarter of pi, about 0.785, so four times the angle gives pi.
    EXPECT_DOUBLE_EQ(hatching->angle * 4.0, 3.141592653589793);
    St_list* list = st_new_list();
    // The list gets room for four items but holds none, so the release has to free the array
    // itself even when there is nothing in it.
    list->items = st_new_ptr_array<void>(4);
    list->capacity = 4;
    EXPECT_EQ(st_free_list(list), nullptr);
    st_free_entity(126, nurbs);
    st_free_entity(344, shell);
    st_free_entity(336, face);
    // Kind 835 is not in the free list, so it goes through st_release_kind, unlike the three
    // records above.
    st_release_kind(835, hatching);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(KindTableTest, CopyOfAPlacementSelectCopiesNothing)
{
    auto* src = static_cast<St_placement_select*>(st_new_entity(10));
    src->location = st_new_coords_xyz(1, 2, 3);
    auto* dst = static_cast<St_placement_select*>(st_new_entity(10));
    EXPECT_EQ(st_copy_entity(10, dst, src), 0);
    // The copy reports success with 0 and still leaves the location empty, so a caller cannot take
    // the status as proof that a placement select was filled. The loop over copyable kinds does
    // not show this, as it checks just status and release.
    EXPECT_EQ(dst->location, nullptr);
    st_free_entity(10, src);
    st_free_entity(10, dst);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(KindTableTest, CopyOfAKindWithoutACopyLeavesTheDestination)
{
    auto* src = st_new_manifold_solid_brep();
    auto* dst = st_new_manifold_solid_brep();
    // The source needs a shell of its own, otherwise an untouched destination would look the same
    // as a copied one.
    src->outer = st_new_topology<St_closed_shell>();
    // Kind 391 is in the free list but not in the copy list, so the copy is refused with an error
    // code before the destination changes.
    EXPECT_EQ(st_copy_entity(391, dst, src), kitTypeNotSupported);
    EXPECT_EQ(dst->outer, nullptr);
    st_free_entity(391, src);
    st_free_entity(391, dst);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(KindTableTest, SpecialReleaseCodes)
{
    // The address is not a real block. Reading or freeing it would most likely crash, so the test
    // passes only if code 0 ignores the pointer.
    EXPECT_EQ(st_free_entity(0, reinterpret_cast<void*>(0x10)), nullptr);
    // Codes 999 and 998 free a plain block that has no record layout, and the outstanding count at
    // the end confirms that both are gone.
    EXPECT_EQ(st_free_entity(999, st_alloc(12)), nullptr);
    EXPECT_EQ(st_free_entity(998, st_alloc(12)), nullptr);
    St_cartesian_point* point = st_new_cartesian_point_xyz(1, 2, 3);
    point->header.attribute = st_new_header_attribute();
    // Code 1003 takes the header and not the record, and frees just the attribute hanging from it.
    // The point stays valid and is released on its own below.
    EXPECT_EQ(st_free_entity(1003, &point->header), nullptr);
    EXPECT_EQ(point->header.attribute, nullptr);
    st_free_entity(1, point);
    EXPECT_EQ(st_free_entity(22, nullptr), nullptr);
    EXPECT_EQ(Outstanding(), 0);
    EXPECT_EQ(ErrorText(), "");
}

TEST_F(KindTableTest, KindsWithoutAReleaseEntryReportAndDoNotLeak)
{
    // Kind 14 can be made and copied but is missing from the free list. Releasing it is reported,
    // yet the select and the placement inside it are both freed.
    auto* select = st_make<St_kind_select>();
    select->kind = 13;
    select->item = SamplePlacement();
    EXPECT_EQ(st_free_entity(14, select), nullptr);
    St_kind251* k251 = st_make<St_kind251>();
    k251->surface1 = SampleSurfaceRef();
    EXPECT_EQ(st_free_entity(251, k251), nullptr);
    EXPECT_EQ(Outstanding(), 0);
    // A kind the layer has no layout for is reported and left in place.
    void* block = st_alloc(16);
    // Getting the same pointer back means nothing was freed, so the caller still owns the block
    // and frees it as plain memory on the next line.
    EXPECT_EQ(st_free_entity(36, block), block);
    st_free(block);
    EXPECT_EQ(ErrorText(),
              "ERREUR liberation non prevue 14 \n"
              "ERREUR liberation non prevue 251 \n"
              "ERREUR liberation non prevue 36 \n");
}

}  // namespace
