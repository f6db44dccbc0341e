// The pad, pocket, extrude, shaft, groove and revolve readers on spec
// objects built in memory: profile lists, sides, directions (explicit,
// reversed, checked against the sketch normal, from the centre line),
// limits and angles.
#include "kit/v5_reader/g5r_feature_read_prism.h"

#include <gtest/gtest.h>

#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_element_records.h"
#include "kit/model/kit_feat_records.h"
#include "kit/v5_reader/g5r_feature_builder.h"
#include "tests/kit/v5_reader/feature_reader_fixture.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecMagnitude;
using rivu_test::SpecObjectStore;
using rivu_test::SpecReal;

using v5_reader_test::kPartDesign;

// The helpers build the chain that the readers follow: a feature links a profile, the profile
// lists sketches, and each sketch links its axis system and, on request, a centre line. All
// sketches share the normal +z, so the sign of a direction's z is enough to tell whether it agrees
// with the profile.
class PrismReaderTest : public v5_reader_test::FeatureReaderTest {
protected:
    // A sketch in the xy plane at height 5 (normal +z), with a centre line
    // from (0, 0) to (0, 4) when asked.
    g5r_SpecObject& Sketch(std::int32_t geometry, bool centreLine = false)
    {
        // The plane is not stored on the sketch but on an object linked as "AbsoluteAxis". Its
        // block holds the first axis x, the second axis y and the origin (0, 0, 5), and x cross y
        // gives the normal +z.
        g5r_SpecObject& axis = store.Add();
        std::vector<g5r_SpecValue> block;
        for (double v : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 5.0}) block.push_back(SpecReal(v));
        rivu_test::AddAttributeValues(axis, "DataBloc", std::move(block));
        g5r_SpecObject& sketch = store.Add();
        // The tests pass -1 for a sketch without geometry; the other numbers only have to be valid
        // ids.
        sketch.geometryId = geometry;
        AddAttribute(sketch, "AbsoluteAxis", SpecLink(axis));
        // When not asked for, the attribute is left out altogether, so the readers meet a missing
        // "CurrentCenterLine" and not an empty link.
        if (centreLine) {
            g5r_SpecObject& line = store.Add();
            std::vector<g5r_SpecValue> ends;
            // The 4 is the y of the end point. The direction taken from this line is end minus
            // start, (0, 4, 0), and it is not scaled to unit length, so tests expect 4 and not 1.
            for (double v : {0.0, 0.0, 0.0, 0.0, 0.0, 4.0, 0.0}) ends.push_back(SpecReal(v));
            rivu_test::AddAttributeValues(line, "DataBloc", std::move(ends));
            AddAttribute(sketch, "CurrentCenterLine", SpecLink(line));
        }
        return sketch;
    }
    // "Profile" linking a profile whose "ProfileList" holds the sketches.
    void Profile(g5r_SpecObject& feature, std::vector<g5r_SpecObject*> sketches)
    {
        g5r_SpecObject& profile = store.Add();
        std::vector<g5r_SpecValue> links;
        // The order of the sketches is kept, which matters to readers that take the centre line
        // from the first one.
        for (g5r_SpecObject* s : sketches) links.push_back(SpecLink(*s));
        rivu_test::AddAttributeValues(profile, "ProfileList", std::move(links));
        AddAttribute(feature, "Profile", SpecLink(profile));
    }
};

// Pad and pocket fill the same prism record and get the same attributes here. What differs is the
// source of the side: the pad takes "Side", giving 1, and the pocket takes "Outer", giving 2.
TEST_F(PrismReaderTest, PadAndPocketProfileSideAndLimits)
{
    const struct {
        const char* name;
        int type;
        std::int32_t side;  // "Side" 1 and "Outer" 2 are both given
    } cases[] = {{"Pad", 32, 1}, {"Pocket", 33, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& pad = store.Add(kPartDesign, c.type);
        rivu_test::SetName(pad, c.name);
        Profile(pad, {&Sketch(5), &Sketch(-1), &Sketch(7)});
        AddAttribute(pad, "Side", SpecInt(1));
        AddAttribute(pad, "Outer", SpecInt(2));
        g5r_SpecObject& limit = store.Add();
        // The spec's number is not the record's: a "Type" of 0 is read as limit type 1, with
        // "Length" as its value.
        Param(limit, "Type", rivu_test::SpecChar(0));
        Param(limit, "Length", SpecMagnitude("LENGTH", 30));
        AddAttribute(pad, "EndLimit", SpecLink(limit));
        const Kit_SmartPtr<Kit_feat> feature = Build(pad);
        const auto* prism = feature->DataAs<Kit_feat_prism>();
        ASSERT_NE(prism, nullptr);
        EXPECT_EQ(prism->profile->Count(), 2);  // the sketch without geometry adds nothing
        EXPECT_EQ(prism->side, c.side);
        EXPECT_EQ(prism->endLimit->type, 1);
        EXPECT_EQ(prism->endLimit->value, 30);
        EXPECT_EQ(prism->startLimit->type, 1);  // no "StartLimit": type 1, value 0
        EXPECT_EQ(prism->startLimit->value, 0);
        // No direction: the sketch's centre line, here none, so zero.
        EXPECT_EQ(prism->direction->direction[2], 0);
    }
    // Without "Profile" no profile is read, even with a "Sketch".
    g5r_SpecObject& bare = store.Add(kPartDesign, 32);
    AddAttribute(bare, "Sketch", SpecLink(Sketch(5)));
    const Kit_SmartPtr<Kit_feat> feature = Build(bare);
    EXPECT_EQ(feature->DataAs<Kit_feat_prism>()->profile->Count(), 0);
}

// The explicit direction is spread over two objects: a holder with the origin and "Rev", and a
// target with the components, which the holder links under its own "Direction".
TEST_F(PrismReaderTest, ExplicitDirectionAgainstTheSketchNormal)
{
    const struct {
        double normalX;  // the sketch's first axis tilts the normal
        double dz;
        int rev;
        std::int32_t flag;
    } cases[] = {{0, -1, 0, 1}, {0, 1, 0, 0}, {0, 1, 1, 1}};
    // The sketch normal is (0, 0, 1). A dz of -1 runs against it, so the flag is 1; a dz of 1
    // agrees, so it is 0; a dz of 1 with "Rev" gives 1 again. In all three rows the vector keeps
    // the sign it was given: `reversed` stands beside the vector and is not already applied to it.
    for (const auto& c : cases) {
        // Labels the rows -10, 10 and 11, so a failure shows which one it came from.
        SCOPED_TRACE(c.dz * 10 + c.rev);
        g5r_SpecObject& pad = store.Add(kPartDesign, 32);
        Profile(pad, {&Sketch(5)});
        g5r_SpecObject& holder = store.Add();
        g5r_SpecObject& target = store.Add();
        AddAttribute(target, "DX", SpecReal(0));
        AddAttribute(target, "DY", SpecReal(0));
        AddAttribute(target, "DZ", SpecReal(c.dz));
        AddAttribute(holder, "Direction", SpecLink(target));
        AddAttribute(holder, "OX", SpecReal(3));
        // Added only when set, so the first two rows also show that a missing "Rev" means not
        // reversed.
        if (c.rev != 0) AddAttribute(holder, "Rev", SpecInt(1));
        AddAttribute(pad, "Direction", SpecLink(holder));
        const Kit_SmartPtr<Kit_feat> feature = Build(pad);
        const auto* prism = feature->DataAs<Kit_feat_prism>();
        EXPECT_EQ(prism->direction->direction[2], c.dz);
        EXPECT_EQ(prism->direction->origin[0], 3);
        EXPECT_EQ(prism->direction->reversed, c.flag);
    }
}

// An extrude has its lengths as parameters of its own and no limit objects. A "Length1" of 0 is
// still a limit of type 1, whereas a missing "Length2" gives type 8. That differs from the pad,
// where a missing "StartLimit" gives type 1 with value 0.
TEST_F(PrismReaderTest, ExtrudeLengths)
{
    const struct {
        double length;
        double expect;
    } cases[] = {{0, 0}, {25, 25}};
    for (const auto& c : cases) {
        g5r_SpecObject& extrude = store.Add("CATHybridShape.feat", 78);
        Param(extrude, "Length1", SpecMagnitude("LENGTH", c.length));
        // The linked object has no components, and the record then says that the direction comes
        // from the profile.
        AddAttribute(extrude, "Direction", SpecLink(store.Add()));
        const Kit_SmartPtr<Kit_feat> feature = Build(extrude);
        const auto* prism = feature->DataAs<Kit_feat_prism>();
        ASSERT_NE(prism, nullptr);
        EXPECT_EQ(prism->endLimit->type, 1);
        EXPECT_EQ(prism->endLimit->value, c.expect);
        EXPECT_EQ(prism->startLimit->type, 8);  // no "Length2"
        EXPECT_EQ(prism->directionFromProfile, 1);
    }
}

// The shaft gets no axis of its own, so the axis must come from the centre line. The angles arrive
// as written, 270 and 15.
TEST_F(PrismReaderTest, ShaftAnglesAndCentreLineAxis)
{
    g5r_SpecObject& shaft = store.Add(kPartDesign, 36);
    Param(shaft, "EndAngle", SpecMagnitude("ANGLE", 270));
    Param(shaft, "StartAngle", SpecMagnitude("ANGLE", 15));
    // Every linked element gets a group, with geometry or without.
    Profile(shaft, {&Sketch(-1, true), &Sketch(9)});
    const Kit_SmartPtr<Kit_feat> feature = Build(shaft);
    const auto* revolution = feature->DataAs<Kit_feat_revolution>();
    ASSERT_NE(revolution, nullptr);
    EXPECT_EQ(revolution->endAngle, 270);
    EXPECT_EQ(revolution->startAngle, 15);
    EXPECT_EQ(revolution->profile->Count(), 2);
    // The centre line of the first sketch, placed at height 5, along y.
    EXPECT_EQ(revolution->axis->direction[1], 4);
    EXPECT_EQ(revolution->axis->origin[2], 5);
}

}  // namespace

namespace {

// Calls the reader directly for the table, so its return value can be checked beside the record,
// and goes through the builder once at the end.
TEST_F(PrismReaderTest, StiffenerModesThicknessesAndProfile)
{
    // The inputs 6 ("ThicknessValue") and 2 ("ThicknessTop") are the same in every row. Symmetric
    // from the top splits the 6 into 3 and 3; one-sided gives 6 and 0; from the side gives 6 and
    // the top value 2. The unknown mode 5 is recorded as mode 2 with a result of 0, and without
    // "ExtendedProfile" the mode stays 0 too.
    const struct {
        const char* name;
        std::int32_t mode;
        std::int32_t sym;
        bool extended;
        int result;
        std::int32_t expectMode;
        double first, second;
        std::uint8_t thicknessDirection;
        int groups;
    } cases[] = {
        {"symmetric halves the thickness", 0, 1, true, 1, 0, 3, 3, 0, 2},
        {"from top, one side", 0, 0, true, 1, 0, 6, 0, 1, 2},
        {"from side: top thickness", 1, 0, true, 1, 1, 6, 2, 0, 2},
        {"unknown mode reads nothing", 5, 1, true, 0, 2, 0, 0, 0, 0},
        {"no extended profile", 0, 1, false, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& stiffener = store.Add(kPartDesign, 41);
        AddAttribute(stiffener, "StiffenerMode", SpecInt(c.mode));
        if (c.extended) {
            // Three sketches, the second without geometry: two groups.
            g5r_SpecObject& profile = store.Add();
            AddAttribute(profile, "ProfileList", SpecLink(Sketch(40)), SpecLink(Sketch(-1)),
                         SpecLink(Sketch(42)));
            AddAttribute(stiffener, "ExtendedProfile", SpecLink(profile));
        }
        AddAttribute(stiffener, "Sym", SpecInt(c.sym));
        Length(stiffener, "ThicknessValue", 6);
        Length(stiffener, "ThicknessTop", 2);
        // Given in every row, but it reaches `flags[1]` only for the one-sided thickness from the
        // top; the symmetric and from-side rows expect 0 there.
        AddAttribute(stiffener, "ThicknessDirection", SpecInt(1));
        AddAttribute(stiffener, "DepthDirection", SpecInt(1));
        // The reader fills a record that must already exist, so the feature is given empty
        // stiffener data before the call.
        const Kit_SmartPtr<Kit_feat> feature = Kit_feat::Create();
        feature->SetData(kit_feat_new_data(kitFeatStiffener));
        EXPECT_EQ(g5r_feat_read_stiffener(&stiffener, *feature), c.result);
        const auto* record = feature->DataAs<Kit_feat_stiffener>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->mode, c.expectMode);
        EXPECT_EQ(record->values[0], c.first);
        EXPECT_EQ(record->values[1], c.second);
        // "Sym" is copied only when the reading succeeds: the unknown-mode row has it at 1 and
        // still expects 0. `flags[2]` matches the return value in every row.
        EXPECT_EQ(record->flags[0], c.result == 1 ? c.sym : 0);
        EXPECT_EQ(record->flags[1], c.thicknessDirection);
        EXPECT_EQ(record->flags[2], c.result);
        EXPECT_EQ(record->profile->Count(), c.groups);
    }
    // Through the builder the stiffener gets its record read.
    g5r_SpecObject& built = store.Add(kPartDesign, 41);
    // A number and not a link: the presence of the attribute is enough for the reading to go on.
    // "StiffenerMode" is missing as well, and the thickness is still halved as in the symmetric
    // row, 4 / 2 = 2.
    AddAttribute(built, "ExtendedProfile", SpecInt(0));
    AddAttribute(built, "Sym", SpecInt(1));
    Length(built, "ThicknessValue", 4);
    const Kit_SmartPtr<Kit_feat> feature = Build(built);
    ASSERT_TRUE(feature);
    ASSERT_NE(feature->DataAs<Kit_feat_stiffener>(), nullptr);
    EXPECT_EQ(feature->DataAs<Kit_feat_stiffener>()->values[1], 2);
}

}  // namespace

namespace {

// A multi pad has a profile of its own and a list of domains, each with its own profile and
// limits. The test checks that the domains keep their order and that gaps in the list do not shift
// them.
TEST_F(PrismReaderTest, MultiPadDomainsInOrder)
{
    g5r_SpecObject& multi = store.Add(kPartDesign, 69);
    // The sketches are linked directly, without a profile object in between. The one without
    // geometry adds nothing, so three links give two groups.
    AddAttribute(multi, "Profile", SpecLink(Sketch(5)), SpecLink(Sketch(-1)), SpecLink(Sketch(6)));
    // A domain over a profile of two sketches, limited by a length at its
    // end; its start limit is no link and stays unread.
    g5r_SpecObject& first = store.Add();
    Profile(first, {&Sketch(7), &Sketch(8)});
    g5r_SpecObject& end = store.Add();
    Param(end, "Type", rivu_test::SpecChar(0));
    Length(end, "Length", 20);
    AddAttribute(first, "EndLimit", SpecLink(end));
    AddAttribute(first, "StartLimit", SpecInt(4));
    // A domain whose profile link is empty takes its own sketch; an empty
    // end link reads as a length of 0.
    g5r_SpecObject& second = store.Add();
    AddAttribute(second, "Profile", g5r_SpecValue::Link(nullptr));
    AddAttribute(second, "Sketch", SpecLink(Sketch(9)));
    AddAttribute(second, "EndLimit", g5r_SpecValue::Link(nullptr));
    // Four values give three domains. The integer links nothing and is skipped without leaving an
    // entry, while the empty object at the end still becomes a domain, one with no groups and no
    // limits.
    AddAttribute(multi, "DomainList", SpecLink(first), SpecInt(2), SpecLink(second),
                 SpecLink(store.Add()));

    const Kit_SmartPtr<Kit_feat> feature = Build(multi);
    const auto* record = feature->DataAs<Kit_feat_multi_prism>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->subKind, 0);
    EXPECT_EQ(record->profile->Count(), 2);
    ASSERT_EQ(record->domains.size(), 3u);
    // Limit type 8 marks a limit that was not read. The second row shows the difference between an
    // empty link and a missing attribute: its end limit is type 1 with value 0, while the third
    // domain, which has no "EndLimit", expects type 8.
    const struct {
        int groups;
        std::int32_t endType;
        double endValue;
        std::int32_t startType;
    } expected[] = {{2, 1, 20, 8}, {1, 1, 0, 8}, {0, 8, 0, 8}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Kit_feat_domain& domain = *record->domains[i];
        EXPECT_EQ(domain.profile->Count(), expected[i].groups);
        EXPECT_EQ(domain.endLimit->type, expected[i].endType);
        EXPECT_EQ(domain.endLimit->value, expected[i].endValue);
        EXPECT_EQ(domain.startLimit->type, expected[i].startType);
    }
}

// The multi pocket fills the same record as the multi pad; `subKind` is 1 here and 0 there.
TEST_F(PrismReaderTest, MultiPocketDirection)
{
    enum Given { kNoLink, kSketch, kComponents, kGeometry, kNoTarget };
    // The flag is set in more than one way. A sketch normal with "Rev" is itself turned to (0, 0,
    // -1) and flagged too. Components (0, 0, -1) are kept as given and flagged because they run
    // against the profile's normal +z. `fromProfile` is 0 only where the direction comes from an
    // element that is no sketch.
    const struct {
        const char* name;
        Given given;
        bool rev;
        double direction[3];
        std::int32_t reversed;
        std::int32_t fromProfile;
    } cases[] = {
        {"a direction that is no link reads nothing", kNoLink, true, {0, 0, 0}, 0, 1},
        {"a sketch gives its normal", kSketch, false, {0, 0, 1}, 0, 1},
        {"reversed sketch normal", kSketch, true, {0, 0, -1}, 1, 1},
        {"components against the profile's normal", kComponents, false, {0, 0, -1}, 1, 1},
        // Its geometry does not translate here: the zero direction then
        // disagrees with the profile's normal.
        {"an element of its own is no sketch's", kGeometry, false, {0, 0, 0}, 1, 0},
        {"no target: the centre line", kNoTarget, false, {0, 4, 0}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& multi = store.Add(kPartDesign, 70);
        if (c.given == kNoTarget) {
            // Only this row needs a centre line, which gives (0, 4, 0). It also reaches the sketch
            // through a "ProfileList", where the other rows link it directly.
            Profile(multi, {&Sketch(5, true)});
        } else {
            AddAttribute(multi, "Profile", SpecLink(Sketch(5)));
        }
        g5r_SpecObject& holder = store.Add();
        // In the first row the holder gets "Rev" but is not linked to the feature, so the flag
        // must stay 0.
        if (c.rev) AddAttribute(holder, "Rev", SpecInt(1));
        if (c.given == kSketch) AddAttribute(holder, "Direction", SpecLink(Sketch(11)));
        if (c.given == kComponents) {
            g5r_SpecObject& target = store.Add();
            AddAttribute(target, "DX", SpecReal(0));
            AddAttribute(target, "DY", SpecReal(0));
            AddAttribute(target, "DZ", SpecReal(-1));
            AddAttribute(holder, "Direction", SpecLink(target));
        }
        if (c.given == kGeometry) AddAttribute(holder, "Direction", Element());
        if (c.given == kNoLink) {
            AddAttribute(multi, "Direction", SpecInt(1));
        } else {
            AddAttribute(multi, "Direction", SpecLink(holder));
        }
        const Kit_SmartPtr<Kit_feat> feature = Build(multi);
        const auto* record = feature->DataAs<Kit_feat_multi_prism>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->subKind, 1);
        // An exact comparison is enough: should turning the normal change a zero into -0.0, the
        // two still compare equal.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(record->direction->direction[k], c.direction[k]);
        EXPECT_EQ(record->direction->reversed, c.reversed);
        EXPECT_EQ(record->directionFromProfile, c.fromProfile);
    }
}

}  // namespace
