// The rib, slot and loft readers on spec objects built in memory, over a
// small geometry stream so that the lists they collect hold entities:
// profile control, centre curve, profiles and start limit of ribs; the
// Boolean operation, sections, guides, spine, relimitation, coupling and
// smoothing of lofts.
#include "kit/v5_reader/g5r_feature_read_sweep.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_feat_element_records.h"
#include "tests/kit/v5_reader/feature_reader_fixture.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecMagnitude;

using v5_reader_test::kPartDesign;

constexpr const char* kHybridShape = "CATHybridShape.feat";

// Readers under test reach the geometry through the process-wide g5r_cgm_state, not through an
// argument. Each test therefore installs its own stream there before the first Build and clears
// the state again afterwards.
class SweepReaderTest : public v5_reader_test::FeatureReaderTest {
protected:
    // Kept as a member because the state is handed a plain pointer to its reader: the stream has
    // to live through the whole test body, not just SetUp.
    rivu_test::CgmTestStream stream;

    void SetUp() override
    {
        // Clear first, so that nothing an earlier test left in the shared state mixes with the
        // objects read next.
        g5r_cgm_state().reset();
        // Bodies 1, 10 and 20, each a shell of one face; key 30 is no body.
        stream = rivu_test::ReadCgmObjects({
            {500, 1, {2}, {}},
            {520, 2, {3}, {}},
            {512, 3, {}, {}},
            {500, 10, {11}, {}},
            {520, 11, {12}, {}},
            {512, 12, {}, {}},
            {500, 20, {21}, {}},
            {520, 21, {22}, {}},
            {512, 22, {}, {}},
            {512, 30, {}, {}},
        });
        // This has to follow ReadCgmObjects, since the reader it installs belongs to the stream
        // which that call returns.
        g5r_cgm_set_current_reader(stream.reader.get());
    }
    // TearDown runs before the fixture's members are destroyed, so the state is reset while the
    // reader it was given still exists.
    void TearDown() override { g5r_cgm_state().reset(); }

    // An element whose geometry is the key (-1: none), named when asked.
    g5r_SpecObject& Geometry(std::int32_t key, const char* name = nullptr)
    {
        // The tests hold on to the returned reference while they add further objects, so the store
        // has to keep its objects in place as it grows.
        g5r_SpecObject& object = store.Add();
        object.geometryId = key;
        if (name != nullptr) rivu_test::SetName(object, name);
        return object;
    }
    // Gives -1 for a null list and 0 for an empty one, so a comparison tells the two apart and a
    // missing list fails the check instead of being dereferenced.
    static std::int32_t Entities(const Kit_feat_list* list)
    {
        return list != nullptr ? list->total : -1;
    }
};

// Type 43 reads as sub-kind 0. The expected codes are 2 for a support, 1 for a direction whose
// element has geometry, 0 for a direction without it, and 3 when the rib has neither attribute.
TEST_F(SweepReaderTest, RibProfileControl)
{
    // The last two differ in where the chain ends: kDirectionWithout reaches an element whose key
    // is -1, while kDirectionEmpty stops at a holder that has no "Direction" of its own.
    enum Given { kNone, kSupport, kDirectionWithGeometry, kDirectionWithout, kDirectionEmpty };
    const struct {
        const char* name;
        Given given;
        std::int32_t control;
        // Whether controlElement and controlAxis are set. The axis is expected even for a
        // direction that leads to no geometry, so its presence alone does not separate code 1 from
        // code 0.
        bool list, axis;
    } cases[] = {
        {"neither: unread", kNone, 3, false, false},
        {"a support surface", kSupport, 2, true, false},
        {"a pulling direction", kDirectionWithGeometry, 1, false, true},
        {"a direction element without geometry", kDirectionWithout, 0, false, true},
        {"a direction object naming nothing", kDirectionEmpty, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& rib = store.Add(kPartDesign, 43);
        if (c.given == kSupport) {
            AddAttribute(rib, "Support", SpecLink(Geometry(10)));
            // A support wins over a direction.
            AddAttribute(rib, "Direction", SpecLink(store.Add()));
        } else if (c.given != kNone) {
            // A direction takes two steps: the rib's "Direction" links this holder, and the
            // holder's own "Direction" links the element with the geometry key.
            g5r_SpecObject& holder = store.Add();
            if (c.given != kDirectionEmpty)
                AddAttribute(holder, "Direction",
                             SpecLink(Geometry(c.given == kDirectionWithout ? -1 : 30)));
            AddAttribute(rib, "Direction", SpecLink(holder));
        }
        const Kit_SmartPtr<Kit_feat> feature = Build(rib);
        const auto* record = feature->DataAs<Kit_feat_rib_slot>();
        // ASSERT leaves the test at once, which keeps the dereferences below from running on a
        // null record.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->subKind, 0);
        EXPECT_EQ(record->profileControl, c.control);
        // Presence is compared first; the count is read just for the case that expects a list,
        // where body 10 gives one entity.
        EXPECT_EQ(record->controlElement != nullptr, c.list);
        EXPECT_EQ(record->controlAxis != nullptr, c.axis);
        if (c.list) {
            EXPECT_EQ(record->controlElement->total, 1);
        }
    }
}

// Type 44 fills the same record type as the rib, with sub-kind 1. The slot is built alike in each
// round apart from the start limit's type, so a change in flag can come from that type alone.
TEST_F(SweepReaderTest, SlotCentreCurveProfilesAndStartLimit)
{
    const struct {
        int startType;
        // Start type 2 sets the flag; 1 and 4 leave it at 0.
        std::int32_t flag;
    } cases[] = {{2, 1}, {1, 0}, {4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startType);
        g5r_SpecObject& slot = store.Add(kPartDesign, 44);
        g5r_SpecObject& centre = store.Add();
        // The curve is not linked directly: "ExtendedCenterCurve" leads to this object, whose
        // "Item" leads to body 1.
        AddAttribute(centre, "Item", SpecLink(Geometry(1)));
        AddAttribute(slot, "ExtendedCenterCurve", SpecLink(centre));
        g5r_SpecObject& profile = store.Add();
        // Two links in one attribute must give two separate lists, one for body 10 and one for
        // body 20, rather than one list of two entities.
        AddAttribute(profile, "ProfileList", SpecLink(Geometry(10)), SpecLink(Geometry(20)));
        AddAttribute(slot, "ExtendedProfile", SpecLink(profile));
        g5r_SpecObject& limit = store.Add();
        // The limit type is stored as a character value, not as an integer, hence the cast to a
        // byte.
        Param(limit, "Type", rivu_test::SpecChar(static_cast<std::uint8_t>(c.startType)));
        AddAttribute(slot, "StartLimit", SpecLink(limit));
        Param(slot, "Thin", SpecInt(1));
        Param(slot, "NeutralFiber", SpecInt(1));
        Length(slot, "ThickThin1", 4);
        const Kit_SmartPtr<Kit_feat> feature = Build(slot);
        const auto* record = feature->DataAs<Kit_feat_rib_slot>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->subKind, 1);
        EXPECT_EQ(record->flag, c.flag);
        EXPECT_EQ(record->centreCurve->total, 1);
        // The size is asserted because the next line indexes the second profile.
        ASSERT_EQ(record->profiles.size(), 2u);
        EXPECT_EQ(record->profiles[1]->total, 1);
        EXPECT_EQ(record->thin->thin, 1);
        // The expected 2 is half of the 4 written to "ThickThin1", with "NeutralFiber" set to 1.
        EXPECT_EQ(record->thin->firstThickness, 2);
        // This slot has neither "Support" nor "Direction", so it gets the same 3 as the rib with
        // neither.
        EXPECT_EQ(record->profileControl, 3);
    }
}

// Each row sets four independent codes and checks the fields they map to, including absent
// attributes and values outside the known range.
TEST_F(SweepReaderTest, LoftCodes)
{
    const struct {
        // An empty optional leaves the attribute out, which is a different input from writing 0.
        std::optional<std::int32_t> operation, spine, relimitation, coupling;
        // Operation 2 maps to 0 and 3 maps to 1; the other values tried (0, 1, 7) and a missing
        // attribute give 2.
        std::int32_t expectOperation;
        // Calculated is 0 for a missing or zero "CalculatedSpine" and 1 otherwise, even for 5.
        // First and second come from "Relimitation": 1 gives 1 and 1, 2 gives 0 and 0, 3 gives 1
        // and 0, 4 gives 0 and 1; 9 or a missing attribute behaves like 1.
        std::uint8_t calculated, first, second;
        // Couplings 1 to 4 map to one less, 0 to 3; a missing attribute or 9 gives 4.
        std::int32_t couplingKind;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 2, 0, 1, 1, 4},
        {2, 1, 1, 1, 0, 1, 1, 1, 0},
        {3, 0, 2, 2, 1, 0, 0, 0, 1},
        {7, 5, 3, 3, 2, 1, 1, 0, 2},
        {0, 1, 4, 4, 2, 1, 0, 1, 3},
        {1, 1, 9, 9, 2, 1, 1, 1, 4},
    };
    for (const auto& c : cases) {
        // Packs two expected codes into one number for the failure message: the row starting with
        // 3 shows as 1 * 10 + 1 = 11.
        SCOPED_TRACE(c.expectOperation * 10 + c.couplingKind);
        g5r_SpecObject& loft = store.Add(kHybridShape, 59);
        // The condition tests whether the optional holds a value, not the value itself, so the row
        // with operation 0 does write its attribute.
        if (c.operation) AddAttribute(loft, "BooleanOperation", SpecInt(*c.operation));
        if (c.spine) AddAttribute(loft, "CalculatedSpine", SpecInt(*c.spine));
        if (c.relimitation) AddAttribute(loft, "Relimitation", SpecInt(*c.relimitation));
        if (c.coupling) AddAttribute(loft, "SectionCoupling", SpecInt(*c.coupling));
        const Kit_SmartPtr<Kit_feat> feature = Build(loft);
        const auto* record = feature->DataAs<Kit_feat_loft>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->booleanOperation, c.expectOperation);
        EXPECT_EQ(record->flags[0], c.calculated);
        EXPECT_EQ(record->flags[1], c.first);
        EXPECT_EQ(record->flags[2], c.second);
        EXPECT_EQ(record->spineRecord.kind, c.couplingKind);
    }
}

// One loft mixes usable and unusable links in each list, to pin down which entries are dropped and
// which stay as empty lists.
TEST_F(SweepReaderTest, LoftSectionsGuidesSpineAndCoupling)
{
    g5r_SpecObject& loft = store.Add(kHybridShape, 59);
    // A section with a curve and a point, one with a curve of no geometry,
    // and a value that links nothing, which is no section.
    g5r_SpecObject& first = store.Add();
    AddAttribute(first, "SectionCurve", SpecLink(Geometry(1)));
    AddAttribute(first, "SectionPoint", SpecLink(Geometry(10)));
    g5r_SpecObject& second = store.Add();
    AddAttribute(second, "SectionCurve", SpecLink(Geometry(-1)));
    AddAttribute(loft, "Sections", SpecLink(first), SpecLink(second), SpecInt(0));
    // Guides: a sketch, a wire, one without geometry (skipped), an integer.
    AddAttribute(loft, "Guides", SpecLink(Geometry(10, "Sketch")), SpecLink(Geometry(20, "Wire")),
                 SpecLink(Geometry(-1, "Sketch")), SpecInt(3));
    // The spine reuses body 20, which is also the second guide; each must still collect its own
    // list.
    AddAttribute(loft, "Spine", SpecLink(Geometry(20)));
    // Coupling points: a body, a key the geometry lacks, an element without
    // geometry; only the first collects.
    g5r_SpecObject& coupling = store.Add();
    AddAttribute(coupling, "CouplingPoints", SpecLink(Geometry(1)), SpecLink(Geometry(99)),
                 SpecLink(Geometry(-1)));
    AddAttribute(loft, "SectionCouplingPoints", SpecLink(coupling), SpecInt(1));
    // Smoothing: the angle is active, the deviation is not.
    AddAttribute(loft, "GSMSmoothAngleThresholdActivity", SpecInt(1));
    Param(loft, "GSMSmoothAngleThreshold", SpecMagnitude("ANGLE", 0.5));
    AddAttribute(loft, "GSMSmoothDeviationActivity", SpecInt(0));
    Length(loft, "GSMSmoothDeviation", 0.01);

    const Kit_SmartPtr<Kit_feat> feature = Build(loft);
    const auto* record = feature->DataAs<Kit_feat_loft>();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->sections.size(), 2u);
    EXPECT_EQ(record->sections[0]->curve->total, 1);
    EXPECT_EQ(Entities(record->sections[0]->pointElements.get()), 1);
    // A section whose curve has no geometry stays in the record with an empty list, whereas a
    // missing "SectionPoint" leaves the point list null.
    EXPECT_EQ(record->sections[1]->curve->total, 0);
    EXPECT_EQ(record->sections[1]->pointElements, nullptr);
    ASSERT_EQ(record->guides.size(), 2u);
    // "Sketch" gives 3 and "Wire" gives 2. The skipped guide must leave no kind behind either,
    // because kinds and lists are matched by index.
    EXPECT_EQ(record->guideKinds, (std::vector<std::int32_t>{3, 2}));
    EXPECT_EQ(record->guides[1]->total, 1);
    EXPECT_EQ(Entities(record->spine.get()), 1);
    ASSERT_EQ(record->spineRecord.lists.size(), 1u);
    EXPECT_EQ(record->spineRecord.lists[0]->total, 1);
    EXPECT_EQ(record->angleThreshold, 0.5);
    // The 0.01 stored above must not come through, because its activity is 0.
    EXPECT_EQ(record->deviation, 0);
}

}  // namespace
