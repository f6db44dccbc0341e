/*
 * Checks the attribute map, which stores tagged values under string keys and offers typed setters
 * and getters for reserved keys such as Kit_Layer. A getter's result depends on whether its key is
 * absent, holds the expected kind or holds another kind. The id and the attached object live
 * beside the entries and follow their own copying rules. Colours are stored as ids and resolved
 * through the shared colour table when asked for.
 */
#include "kit/base/kit_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/base/kit_color_services.h"

namespace {

std::vector<std::string> Keys(const Kit_Info& info)
{
    Kit_tab<Kit_string> keys;
    // The leftover element shows that GetKeys replaces the contents of the list instead of
    // appending to them.
    keys.push_back(Kit_string("stale"));
    EXPECT_EQ(info.GetKeys(keys), 0);
    std::vector<std::string> out;
    for (const Kit_string& k : keys) out.emplace_back(k.c_str());
    return out;
}

// Absent keys do not share one default: layer and colour id give -1, line type gives 1, and
// blanked status and thickness give 0.
TEST(KitInfoTest, DefaultsOfAbsentReservedKeys)
{
    Kit_Info info;
    EXPECT_EQ(info.GetLayer(), -1);
    EXPECT_EQ(info.GetCurveLineType(), 1);
    EXPECT_EQ(info.GetBlankedStatus(), 0);
    EXPECT_EQ(info.GetCurveThickNess(), 0);
    EXPECT_EQ(info.GetColorId(), -1);
    EXPECT_TRUE(info.GetName().IsNull());
    EXPECT_TRUE(info.GetUuid().IsNull());
    EXPECT_TRUE(info.GetColor().IsUnset());
    EXPECT_EQ(info.GetId(), -1);
}

TEST(KitInfoTest, SettersReplaceAndGettersReadBack)
{
    Kit_Info info;
    info.SetLayer(5);
    info.SetLayer(7);
    EXPECT_EQ(info.GetCount(), 1);
    EXPECT_EQ(info.GetLayer(), 7);
    info.SetName(Kit_string("Pad.1"));
    info.SetUuid(Kit_UUID(1, 2, 3, 4));
    info.SetBlankedStatus(1);
    info.SetCurveThickNess(3);
    info.SetCurveLineType(2);
    info.SetFontId(4);
    info.SetPointSymbolType(5);
    info.SetInfiniteGeometryFlag(1);
    EXPECT_EQ(info.GetName(), Kit_string("Pad.1"));
    EXPECT_EQ(info.GetUuid().compare(Kit_UUID(1, 2, 3, 4)), 0);
    EXPECT_EQ(info.GetBlankedStatus(), 1);
    EXPECT_EQ(info.GetCurveThickNess(), 3);
    EXPECT_EQ(info.GetCurveLineType(), 2);
    // Nine different keys have been set; the layer was set twice but counts once.
    EXPECT_EQ(info.GetCount(), 9);
}

// A value of the wrong kind is not converted, and it does not count as absent either. The name is
// empty but not null, and the layer is 0, neither the 2 stored as a double nor the -1 of a missing
// key.
TEST(KitInfoTest, ReservedKeyOfAnotherKindGivesTheTypedDefault)
{
    Kit_Info info;
    info.SetValue(Kit_string("Kit_Name"), Kit_Val(12));
    Kit_string name = info.GetName();
    EXPECT_FALSE(name.IsNull());
    EXPECT_EQ(name.len(), 0);
    info.SetValue(Kit_string("Kit_Layer"), Kit_Val(2.0));
    EXPECT_EQ(info.GetLayer(), 0);
}

TEST(KitInfoTest, GetValueOfAnAbsentKeyLeavesTheOutput)
{
    Kit_Info info;
    Kit_Val out(99);
    EXPECT_EQ(info.GetValue(Kit_string("missing"), out), kitErrorNotFound);
    Kit_StatusValue status;
    EXPECT_EQ(out.GetInt(status), 99);
    info.SetValue(Kit_string("k"), Kit_Val(2.5));
    EXPECT_EQ(info.GetValue(Kit_string("k"), out), kitNoError);
    EXPECT_EQ(out.GetDouble(status), 2.5);
    EXPECT_EQ(info.RemoveValue(Kit_string("k")), 0);
    // Removing an absent key also returns 0, so the result does not tell whether anything was
    // removed.
    EXPECT_EQ(info.RemoveValue(Kit_string("k")), 0);
    EXPECT_EQ(info.GetCount(), 0);
}

TEST(KitInfoTest, KeysComeInUnsignedCodeOrder)
{
    Kit_Info info;
    info.SetValue(Kit_string("b"), Kit_Val(1));
    info.SetValue(Kit_string("a"), Kit_Val(2));
    info.SetName(Kit_string("x"));
    // Order follows the character codes: 'K' is 75, 'a' is 97 and 'b' is 98, so capitals come
    // before small letters.
    EXPECT_EQ(Keys(info), (std::vector<std::string>{"Kit_Name", "a", "b"}));
    info.SetValue(Kit_string(""), Kit_Val(3));
    info.SetValue(Kit_string(u"\u00E9"), Kit_Val(3));
    EXPECT_EQ(Keys(info), (std::vector<std::string>{"", "Kit_Name", "a", "b", "\xC3\xA9"}));
}

TEST(KitInfoTest, SizeEstimate)
{
    Kit_Info info;
    EXPECT_EQ(info.GetSize(), 48);
    info.SetLayer(1);
    info.SetName(Kit_string("n"));
    info.SetColorId(2);
    // The three entries together add 150 to the 48 of an empty map.
    EXPECT_EQ(info.GetSize(), 198);
}

TEST(KitInfoTest, CopiesTakeEntriesAndIdButNotTheAttachedObject)
{
    Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
    info->SetLayer(4);
    info->SetId(17);
    info->SetAttachedObject(Kit_Info::create());
    Kit_SmartPtr<Kit_Info> copy;
    // The copy goes into the argument: the pointer it is called on is the source.
    info.CloneFrom(copy);
    ASSERT_FALSE(copy.IsNull());
    EXPECT_EQ(copy->GetLayer(), 4);
    EXPECT_EQ(copy->GetId(), 17);
    EXPECT_TRUE(copy->GetAttachedObject().IsNull());
    EXPECT_FALSE(info->GetAttachedObject().IsNull());
    copy->SetLayer(8);
    EXPECT_EQ(info->GetLayer(), 4);
    EXPECT_EQ(Kit_Info::create(*info)->GetLayer(), 4);
}

TEST(KitInfoTest, ColorComesFromTheColourTable)
{
    Kit_GetColorServicesState().reset();
    Kit_Info info;
    int id = kit_color_table_get_id_rgba(200, 100, 50, 255);
    info.SetColorId(id);
    EXPECT_TRUE(info.GetColor().IsEqual(Kit_RGB(200, 100, 50, 255)));
    // No colour has this id. The setter accepts it, and the miss only shows when GetColor looks it
    // up and returns the unset colour.
    info.SetColorId(id + 40);
    EXPECT_TRUE(info.GetColor().IsUnset());
    Kit_GetColorServicesState().reset();
}

}  // namespace
