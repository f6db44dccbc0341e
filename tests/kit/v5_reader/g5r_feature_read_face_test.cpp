// The split, sew, close, align, remove-face, shell and thickness readers
// on spec objects built in memory, through the feature builder.
#include "kit/v5_reader/g5r_feature_read_face.h"

#include <gtest/gtest.h>

#include "kit/model/kit_feat_element_records.h"
#include "tests/kit/v5_reader/feature_reader_fixture.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReal;
using v5_reader_test::kPartDesign;

// Builds small spec objects in the store, runs the face-related readers on them and checks the kit
// records they fill. Tests go through Build when the finished feature is of interest, and call a
// reader directly when its 0 or 1 result or a half-filled record matters. References to stored
// objects are held while further objects are added, so the store must keep them valid as it grows.
// An attribute left out is as much an input as one set, since the readers differ in whether a
// missing one stops them or leaves a default.
class FaceReaderTest : public v5_reader_test::FeatureReaderTest {
protected:
    // A link to an object that names no geometry.
    g5r_SpecValue NoGeometry() { return SpecLink(store.Add()); }
    // A skin object of a shell or a thickness: its initial face and offsets.
    g5r_SpecObject& Skin(std::initializer_list<std::pair<const char*, double>> offsets)
    {
        g5r_SpecObject& skin = store.Add();
        AddAttribute(skin, "InitFace", Element());
        // An offset not named in the list gets no attribute at all, which lets a test tell a
        // missing offset from one stored as zero.
        for (const auto& [name, value] : offsets) Length(skin, name, value);
        return skin;
    }
};

TEST_F(FaceReaderTest, ShellOffsetsRemovedFacesAndSkins)
{
    // The number 39 makes the builder pick the shell reader, as the type code check below
    // confirms.
    g5r_SpecObject& shell = store.Add(kPartDesign, 39);
    Length(shell, "IntOffset", 2);
    Length(shell, "ExtOffset", 0.5);
    // Every removed value gives a face list carrying the shell's offsets.
    AddAttribute(shell, "FaceList", Element(), SpecInt(7), NoGeometry());
    // The two skins differ on purpose: the first overrides both shell offsets with 4 and 1, the
    // second names just the outside one.
    AddAttribute(shell, "ShellSkin", SpecLink(Skin({{"IntOffset", 4}, {"ExtOffset", 1}})),
                 SpecLink(Skin({{"ExtOffset", 3}})));
    const Kit_SmartPtr<Kit_feat> feature = Build(shell);
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->TypeCode(), kitFeatShell);
    const auto* record = feature->DataAs<Kit_feat_shell>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->innerOffset, 2);
    EXPECT_EQ(record->outerOffset, 0.5);
    // Three values went into "FaceList", two of them without geometry, and all three count. The
    // remove-face and thickness readers drop such values instead. The assertion also guards the
    // loop against passing on an empty list.
    ASSERT_EQ(record->removedFaces.size(), 3u);
    for (const auto& faces : record->removedFaces) {
        EXPECT_EQ(faces->firstOffset, 2);
        EXPECT_EQ(faces->secondOffset, 0.5);
    }
    ASSERT_EQ(record->skinFaces.size(), 2u);
    EXPECT_EQ(record->skinFaces[0]->firstOffset, 4);
    EXPECT_EQ(record->skinFaces[0]->secondOffset, 1);
    // A skin without "IntOffset" keeps 0, not the shell's value.
    EXPECT_EQ(record->skinFaces[1]->firstOffset, 0);
    EXPECT_EQ(record->skinFaces[1]->secondOffset, 3);
}

TEST_F(FaceReaderTest, ShellFailuresKeepWhatWasRead)
{
    // No "ExtOffset": 0, the inside offset read, no faces.
    g5r_SpecObject& noOuter = store.Add(kPartDesign, 39);
    // With the inside offset present and the outside one absent, the checks below fix the reading
    // order: inside offset, outside offset, then faces.
    Length(noOuter, "IntOffset", 2);
    AddAttribute(noOuter, "FaceList", Element());
    const Kit_SmartPtr<Kit_feat> feature = Kit_feat::Create();
    // The reader fills a record that is already attached, so a direct call needs SetData first.
    // Build is not used here because it would hide the result.
    feature->SetData(kit_feat_new_data(kitFeatShell));
    EXPECT_EQ(g5r_feat_read_shell(&noOuter, *feature), 0);
    const auto* record = feature->DataAs<Kit_feat_shell>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->innerOffset, 2);
    // The object does have a "FaceList", so an empty list shows that reading stopped at the
    // missing offset.
    EXPECT_TRUE(record->removedFaces.empty());
    // No "ShellSkin": 0, offsets and removed faces kept.
    g5r_SpecObject& noSkin = store.Add(kPartDesign, 39);
    Length(noSkin, "IntOffset", 1);
    Length(noSkin, "ExtOffset", 1);
    AddAttribute(noSkin, "FaceList", Element());
    const Kit_SmartPtr<Kit_feat> second = Kit_feat::Create();
    second->SetData(kit_feat_new_data(kitFeatShell));
    EXPECT_EQ(g5r_feat_read_shell(&noSkin, *second), 0);
    EXPECT_EQ(second->DataAs<Kit_feat_shell>()->removedFaces.size(), 1u);
    // A feature of another record is left alone.
    const Kit_SmartPtr<Kit_feat> other = Kit_feat::Create();
    other->SetData(kit_feat_new_data(kitFeatSplit));
    EXPECT_EQ(g5r_feat_read_shell(&noSkin, *other), 0);
}

TEST_F(FaceReaderTest, SplitAndSewSurface)
{
    const struct {
        const char* name;
        bool plane;
        int expect;
        std::int32_t splitType, intersect;
    } cases[] = {
        {"split plane read", true, 1, 1, 3},
        {"no split plane: nothing read", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& sew = store.Add(kPartDesign, 56);
        // Type and intersect mode are set in both cases. Zeros in the second case therefore show
        // that a missing plane ends the read before them.
        if (c.plane) AddAttribute(sew, "SplitPlane", Element());
        // 0x101 is 257 and its low byte is 1, so a reader storing the whole value would give 257
        // where 1 is expected.
        AddAttribute(sew, "SplitType", SpecInt(0x101));  // the low byte only
        AddAttribute(sew, "SewingIntersectMode", SpecInt(3));
        Kit_feat_sew_surface record;
        EXPECT_EQ(g5r_feat_read_sew_surface(&sew, record), c.expect);
        // The element is dereferenced in the failing case too, so the record must have one even
        // when nothing was read.
        EXPECT_EQ(record.element->splitType, c.splitType);
        EXPECT_EQ(record.intersectMode, c.intersect);
        EXPECT_EQ(record.simplifyMode, 0);
    }
    g5r_SpecObject& split = store.Add(kPartDesign, 40);
    AddAttribute(split, "SplitPlane", Element());
    AddAttribute(split, "SplitType", SpecInt(1));
    const Kit_SmartPtr<Kit_feat> feature = Build(split);
    ASSERT_TRUE(feature);
    ASSERT_NE(feature->DataAs<Kit_feat_split>(), nullptr);
    EXPECT_EQ(feature->DataAs<Kit_feat_split>()->splitType, 1);
}

TEST_F(FaceReaderTest, CloseSurfaceTolerance)
{
    g5r_SpecObject& close = store.Add(kPartDesign, 57);
    AddAttribute(close, "CloseElement", Element());
    // The closing tolerance lands in the general element record's value field; it passes through
    // unscaled, so an exact comparison with 0.001 holds.
    AddAttribute(close, "CloseTolerance", SpecReal(0.001));
    const Kit_SmartPtr<Kit_feat> feature = Build(close);
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->TypeCode(), kitFeatCloseSurface);
    ASSERT_NE(feature->DataAs<Kit_feat_element>(), nullptr);
    EXPECT_EQ(feature->DataAs<Kit_feat_element>()->value, 0.001);
}

TEST_F(FaceReaderTest, RemoveFaceAndThicknessListOnlyFacesWithGeometry)
{
    g5r_SpecObject& remove = store.Add(kPartDesign, 75);
    // Of these four values two name geometry. The bare link and the integer are skipped without
    // ending the read, since the element after them is still counted.
    AddAttribute(remove, "RemoveFacesList", Element(), NoGeometry(), SpecInt(3), Element());
    AddAttribute(remove, "KeepFacesList", NoGeometry(), Element());
    const Kit_SmartPtr<Kit_feat> removed = Build(remove);
    ASSERT_TRUE(removed);
    const auto* faces = removed->DataAs<Kit_feat_remove_face>();
    ASSERT_NE(faces, nullptr);
    EXPECT_EQ(faces->removedFaces.size(), 2u);
    EXPECT_EQ(faces->keptFaces.size(), 1u);

    g5r_SpecObject& thick = store.Add(kPartDesign, 45);
    Length(thick, "Thickness", 1.25);
    AddAttribute(thick, "FaceList", NoGeometry(), Element());
    // Every skin value gives a skin, even one linking nothing.
    AddAttribute(thick, "ThickSkin", SpecLink(Skin({{"Offset", 0.75}})), SpecInt(0));
    const Kit_SmartPtr<Kit_feat> thickened = Build(thick);
    ASSERT_TRUE(thickened);
    const auto* record = thickened->DataAs<Kit_feat_thickness>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->thickness, 1.25);
    EXPECT_EQ(record->faces.size(), 1u);
    ASSERT_EQ(record->skins.size(), 2u);
    // A thickness skin has a single "Offset", which goes into the same field that holds a shell
    // skin's inside offset.
    EXPECT_EQ(record->skins[0]->firstOffset, 0.75);
    EXPECT_EQ(record->skins[1]->firstOffset, 0);
}

}  // namespace
