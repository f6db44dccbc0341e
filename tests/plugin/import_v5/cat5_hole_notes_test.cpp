/*
 * Checks how hole features become text notes in the host: what the text says, and where patterns
 * and mirrors place the copies. Small helpers build features in memory, AddFeature turns them into
 * records in the collector, and CreateNotes writes those records as notes that are read back from
 * the host. Patterns name their source holes by id, and the collector resolves the ids through the
 * fixture's map while a feature is being added, so a hole has to be in that map first. A second
 * fixture gets its pattern from the spec reader instead, with a plane body supplying the
 * directions.
 */
#include "plugin/import_v5/cat5_hole_notes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_records.h"
#include "kit/v5_reader/g5r_feature_builder.h"
#include "platform/host/host_internals.h"
#include "plugin/import_v5/cat5_curve_translate.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_stream_writer.h"
#include "tests/support/spec_objects_builder.h"

namespace {

// The defaults describe a threaded hole whose text is "M8X1.25 D6.8" in a metric host, so a test
// changes only what it is about. The values first and second count only when tolerated is set, and
// an empty fit means no fit text.
struct HoleSpec {
    int id = 57;
    double diameter = 6.8;
    std::u16string description;
    std::uint8_t thread_type = 1;
    double thread_diameter = 8;
    double pitch = 1.25;
    bool tolerated = false;
    double first = 0, second = 0;
    std::string fit;
    Kit_pnt position{1, 2, 3};
    // Lies 3 below position along z. User patterns move this point, and the note follows at the
    // same offset.
    Kit_pnt axis_point{1, 2, 0};
};

// The feature takes ownership of the hole data through SetData, so the fields are filled in before
// the move; afterwards the local pointer is empty.
Kit_SmartPtr<Kit_feat> Hole(const HoleSpec& spec)
{
    auto hole = std::make_unique<Kit_feat_hole>();
    hole->diameter = spec.diameter;
    kit_feat_text_set(hole->thread->description, spec.description);
    hole->thread->diameter = spec.thread_diameter;
    hole->thread->pitch = spec.pitch;
    hole->threadType = spec.thread_type;
    // Without this flag no tolerance object is allocated here, so the formatter meets the
    // untolerated case as well.
    if (spec.tolerated) {
        hole->diameterTolerance = std::make_unique<Kit_feat_tolerance>();
        hole->diameterTolerance->first = spec.first;
        hole->diameterTolerance->second = spec.second;
    }
    if (!spec.fit.empty()) hole->fitText = std::make_unique<std::string>(spec.fit);
    hole->position = spec.position;
    hole->direction->origin[0] = spec.axis_point.x;
    hole->direction->origin[1] = spec.axis_point.y;
    hole->direction->origin[2] = spec.axis_point.z;
    hole->direction->direction[2] = 1;
    Kit_SmartPtr<Kit_feat> feature = Kit_feat::Create();
    feature->SetFeatureType(3);
    feature->featureId = spec.id;
    feature->SetData(std::move(hole));
    return feature;
}

// Does for patterns and mirrors what Hole does for holes. The caller passes the type that matches
// the data: 20 for a pattern, 23 for a user pattern, 24 for a mirror.
Kit_SmartPtr<Kit_feat> Wrap(int type, std::unique_ptr<Kit_feat_data> data, int id)
{
    Kit_SmartPtr<Kit_feat> feature = Kit_feat::Create();
    feature->SetFeatureType(type);
    feature->featureId = id;
    feature->SetData(std::move(data));
    return feature;
}

// A reversed direction is stored as a flag beside the unchanged vector, so the sign has to be
// applied by the code that expands the pattern.
void Direction(Kit_feat_pattern_direction& d, int count, double spacing, Kit_pnt v, bool reversed)
{
    d.instanceCount = count;
    d.spacing = spacing;
    d.direction->direction[0] = v.x;
    d.direction->direction[1] = v.y;
    d.direction->direction[2] = v.z;
    d.reversed = reversed ? 1 : 0;
}

class HoleNotes : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // Two tests search the part log for a message, so text left by an earlier test must not be
        // there to match.
        cat5_ResetPartLog();
        // The lambda reads the map at the time of each call, so tests can fill it after SetUp. An
        // unknown id gives an empty pointer, which the lost pattern below relies on.
        collector_.SetFeatureLookup([this](int id) {
            const auto found = features_.find(id);
            return found == features_.end() ? Kit_SmartPtr<Kit_feat>() : found->second;
        });
    }

    // The notes in the host: text and position.
    static std::vector<std::pair<std::string, std::vector<double>>> Notes()
    {
        std::vector<std::pair<std::string, std::vector<double>>> out;
        // Keeps the order HostEntities returns; the pattern tests compare by index, so that order
        // matters.
        for (const ent& e : HostEntities(ENT_NOTE)) {
            out.push_back({e.note.text, {e.note.pos[0], e.note.pos[1], e.note.pos[2]}});
        }
        return out;
    }

    Cat5HoleCollector collector_;
    std::map<int, Kit_SmartPtr<Kit_feat>> features_;
};

TEST_F(HoleNotes, TextOfThreadAndDiameter)
{
    struct Case {
        const char* what;
        HoleSpec spec;
        bool inch;
        const char* text;
    };
    // The description replaces the "M8" built from the thread diameter, but the pitch is still
    // appended: "M10" with 1.5 gives "M10X1.5".
    HoleSpec described;
    described.description = u"M10";
    described.pitch = 1.5;
    described.diameter = 8.5;
    HoleSpec plain;
    plain.thread_type = 0;
    plain.diameter = 5;
    HoleSpec tolerated = plain;
    tolerated.tolerated = true;
    tolerated.first = 0.1;
    tolerated.second = -0.05;
    // Still carries the tolerance copied from the case before, yet " D5 H7" is expected: a fit
    // text takes the place of the tolerance values.
    HoleSpec fitted = tolerated;
    fitted.fit = "H7";
    // 25.4 / 25.4 gives D1, while thread diameter 8 and pitch 1.25 appear as they are.
    HoleSpec inch;
    inch.diameter = 25.4;
    const std::vector<Case> cases = {
        {"a thread description", described, false, "M10X1.5 D8.5"},
        {"a metric thread without description", HoleSpec{}, false, "M8X1.25 D6.8"},
        {"no thread: the text begins with a space", plain, false, " D5"},
        {"tolerated: second value first", tolerated, false, " D5 (-0.05 0.1)"},
        {"tolerated with a fit text", fitted, false, " D5 H7"},
        {"inches: the diameter scaled, the pitch not", inch, true, "M8X1.25 D1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kit_feat_hole* hole = nullptr;
        Kit_SmartPtr<Kit_feat> feature = Hole(c.spec);
        ASSERT_EQ(feature->GetHoleData(&hole), 1);
        std::string text;
        double position[3];
        EXPECT_EQ(cat5_FormatHoleText(text, *hole, position, c.inch), 1);
        EXPECT_EQ(text, c.text);
        // Holds for the inch case too: the position comes back unscaled.
        EXPECT_EQ(position[0], 1);
        EXPECT_EQ(position[2], 3);
    }
}

// A 3 x 2 rectangular pattern of one hole: six notes at origin + i step1 +
// j step2 (a reversed second direction runs the other way), none for the
// source hole's own record.
TEST_F(HoleNotes, RectangularPatternExpandsAndSuppressesItsSource)
{
    features_[57] = Hole(HoleSpec{});
    auto pattern = std::make_unique<Kit_feat_pattern>();
    pattern->InitRectangularData();
    // InitRectangularData has to run first, because it provides the rectangular data this cast
    // looks for.
    auto* rect = dynamic_cast<Kit_feat_pattern_rect*>(pattern->kindData.get());
    ASSERT_NE(rect, nullptr);
    Direction(*rect->first, 3, 10, Kit_pnt(1, 0, 0), false);
    Direction(*rect->second, 2, 5, Kit_pnt(0, 1, 0), true);
    pattern->featureIds.push_back(57);
    // The hole's own record is added before the pattern arrives, so the count of 6 rather than 7
    // shows that a record already collected is suppressed.
    collector_.AddFeature(*features_[57], false);
    collector_.AddFeature(*Wrap(20, std::move(pattern), 60), false);
    EXPECT_EQ(collector_.CreateNotes(), 6);
    const auto notes = Notes();
    ASSERT_EQ(notes.size(), 6u);
    std::vector<std::vector<double>> expected;
    // The first direction is the outer loop and the second the inner one. The last note, i = 2 and
    // j = 1, lies at (21, -3, 3).
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j) expected.push_back({1.0 + 10 * i, 2.0 - 5 * j, 3.0});
    }
    for (size_t k = 0; k < notes.size(); ++k) {
        EXPECT_EQ(notes[k].first, "M8X1.25 D6.8");
        EXPECT_EQ(notes[k].second, expected[k]) << k;
    }
}

// The part's reference plane read as a plane (the naming pass marks its
// body): the plane through the origin spanned by x and y.
class PlaneGridHoleNotes : public HoleNotes {
protected:
    // Ties the two halves of the setup together: the body in the stream has this id, and the
    // plane's spec object names it as its geometry.
    static constexpr std::int32_t kPlaneBody = 500;

    void SetUp() override
    {
        HoleNotes::SetUp();
        g5r_cgm_state().reset();
        const double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        stream_ =
            rivu_test::ReadCgmObjects(rivu_test::CgmPlaneBodyRecords(kPlaneBody, origin, x, y));
        // If reading fails, the assertion leaves SetUp before the reader is used, and part_ stays
        // null.
        ASSERT_TRUE(stream_.reader);
        stream_.reader->FindObject(kPlaneBody)->specRole = 2;
        part_ = std::make_unique<rivu_test::CgmCurrentPart>(*stream_.reader);
    }
    void TearDown() override
    {
        // The current part was built on the stream's reader, so it is released while that reader
        // still exists.
        part_.reset();
        HoleNotes::TearDown();
    }

    rivu_test::SpecObjectStore store_{64};
    rivu_test::CgmTestStream stream_;
    std::unique_ptr<rivu_test::CgmCurrentPart> part_;
};

// A 3 x 2 grid of a hole, both directions given by the plane, as the reader
// builds it: the rows run along the plane's first axis and across it, so
// the six notes cover the grid instead of lying on one line.
TEST_F(PlaneGridHoleNotes, RowsOfAPlaneDirectedGridLandOnTwoDirections)
{
    using rivu_test::AddAttribute;
    using rivu_test::SpecLink;
    g5r_SpecObject& hole = store_.Add("PartDesign.feat", 29);
    g5r_SpecObject& plane = store_.Add("CATHybridShape.feat", 40);
    plane.geometryId = kPlaneBody;
    g5r_SpecObject& pattern = store_.Add("PartDesign.feat", 34);
    // Puts the value in a parameter object of its own and links the pattern to it. Sens1 and Sens2
    // below are set directly on the pattern instead.
    const auto param = [this, &pattern](const char* name, g5r_SpecValue value) {
        g5r_SpecObject& parameter = store_.Add();
        rivu_test::SetLiteralValues(parameter, 0, {});
        parameter.attributes.back()->values.push_back(std::move(value));
        AddAttribute(pattern, name, SpecLink(parameter));
    };
    param("Nb1", rivu_test::SpecInt(3));
    param("Step1", rivu_test::SpecMagnitude("LENGTH", 10));
    param("Nb2", rivu_test::SpecInt(2));
    param("Step2", rivu_test::SpecMagnitude("LENGTH", 5));
    AddAttribute(pattern, "Sens1", rivu_test::SpecInt(1));
    AddAttribute(pattern, "Sens2", rivu_test::SpecInt(1));
    // Both links name the same plane, so the directions must differ by slot. If both gave x, the
    // second instance of the inner row would land at (6, 2, 3) instead of (1, 7, 3).
    AddAttribute(pattern, "Line1", SpecLink(plane));
    AddAttribute(pattern, "Line2", SpecLink(plane));
    AddAttribute(pattern, "ListSpec", SpecLink(hole));
    Kit_SmartPtr<Kit_feat> grid;
    g5r_feat_get_kit_feature(&pattern.objectId, grid);
    ASSERT_TRUE(grid);
    HoleSpec spec;
    // The store assigns the object id, and the grid refers to its source by it, so the feature and
    // its map key must both use that id.
    spec.id = hole.objectId;
    features_[hole.objectId] = Hole(spec);
    collector_.AddFeature(*features_[hole.objectId], false);
    collector_.AddFeature(*grid, false);
    ASSERT_EQ(collector_.CreateNotes(), 6);
    std::vector<std::vector<double>> expected;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j) expected.push_back({1.0 + 10 * i, 2.0 + 5 * j, 3.0});
    }
    std::vector<std::vector<double>> positions;
    for (const auto& note : Notes()) positions.push_back(note.second);
    EXPECT_EQ(positions, expected);
}

TEST_F(HoleNotes, UserPatternMirrorAndMissingFeature)
{
    features_[57] = Hole(HoleSpec{});
    auto user = std::make_unique<Kit_feat_user_pattern>();
    user->featureIds.push_back(57);
    user->positions.push_back(Kit_pnt(10, 0, 0));
    user->positions.push_back(Kit_pnt(20, 0, 0));
    user->positions.push_back(Kit_pnt(30, 0, 0));
    // The source hole is not added on its own here, so all four records come from the pattern: one
    // for the source and three for the positions.
    collector_.AddFeature(*Wrap(23, std::move(user), 61), false);
    // The source at its own place, then its axis point moved to each
    // position (the note keeps its offset from the axis point: (0, 0, 3)).
    ASSERT_EQ(collector_.Records().size(), 4u);
    EXPECT_EQ(collector_.Records()[0].position[0], 1);
    EXPECT_EQ(collector_.Records()[3].position[0], 30);
    // The axis point's y was 2, so 0 shows that the listed position replaces the axis point and is
    // not added to it.
    EXPECT_EQ(collector_.Records()[3].position[1], 0);
    EXPECT_EQ(collector_.Records()[3].position[2], 3);

    // A mirror adds its hole once more, at the same place, never suppressed.
    collector_.Clear();
    auto mirror = std::make_unique<Kit_feat_mirror>();
    // A mirror holds the feature itself rather than an id to look up.
    mirror->features.push_back(features_[57]);
    collector_.AddFeature(*features_[57], true);
    collector_.AddFeature(*Wrap(24, std::move(mirror), 62), false);
    EXPECT_EQ(collector_.CreateNotes(), 2);

    // A pattern whose feature cannot be found: one warning, nothing added.
    collector_.Clear();
    auto lost = std::make_unique<Kit_feat_pattern>();
    lost->featureIds.push_back(99);
    collector_.AddFeature(*Wrap(20, std::move(lost), 63), false);
    EXPECT_TRUE(collector_.Records().empty());
    EXPECT_NE(PartLog().find("cat5_TranslateFeaturePattern - not a feature"), std::string::npos);
}

// With features debugged, a note names its context and feature and takes
// the context's code as its colour.
TEST_F(HoleNotes, DebuggedNotesNameTheirContext)
{
    V5().dbg_features = 1;
    features_[57] = Hole(HoleSpec{});
    auto pattern = std::make_unique<Kit_feat_pattern>();
    pattern->InitRectangularData();
    auto* rect = dynamic_cast<Kit_feat_pattern_rect*>(pattern->kindData.get());
    // With one instance each way, the pattern yields a single note, named after source hole 57 and
    // not after pattern 60.
    Direction(*rect->first, 1, 10, Kit_pnt(1, 0, 0), false);
    Direction(*rect->second, 1, 5, Kit_pnt(0, 1, 0), false);
    pattern->featureIds.push_back(57);
    collector_.AddFeature(*Wrap(20, std::move(pattern), 60), false);
    HoleSpec other;
    // A different id keeps this hole clear of the suppression of 57. Added directly, it has no
    // context, hence the empty name before the comma.
    other.id = 58;
    collector_.AddFeature(*Hole(other), false);
    ASSERT_EQ(collector_.CreateNotes(), 2);
    const std::vector<ent> notes = HostEntities(ENT_NOTE);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(std::string(notes[0].note.text), "<PatternDir, 57> M8X1.25 D6.8");
    EXPECT_EQ(notes[0].color, 14);
    EXPECT_EQ(std::string(notes[1].note.text), "<, 58> M8X1.25 D6.8");
    EXPECT_NE(notes[1].color, 14);
}

// A pattern count read from a damaged file cannot fill memory.
TEST_F(HoleNotes, HugePatternCountsAreBounded)
{
    features_[57] = Hole(HoleSpec{});
    auto pattern = std::make_unique<Kit_feat_pattern>();
    pattern->InitRectangularData();
    auto* rect = dynamic_cast<Kit_feat_pattern_rect*>(pattern->kindData.get());
    // Each count still fits a 32-bit int, but their product, 4e18, does not, so a limit has to
    // hold without relying on a 32-bit product.
    Direction(*rect->first, 2000000000, 1, Kit_pnt(1, 0, 0), false);
    Direction(*rect->second, 2000000000, 1, Kit_pnt(0, 1, 0), false);
    pattern->featureIds.push_back(57);
    collector_.AddFeature(*Wrap(20, std::move(pattern), 60), false);
    // The limit applies while records are collected, before CreateNotes is called, and the log
    // must say that the rest was dropped.
    EXPECT_LE(collector_.Records().size(), 100000u);
    EXPECT_NE(PartLog().find("hole notes, the rest left out"), std::string::npos);
}

}  // namespace
