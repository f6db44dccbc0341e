/*
 * Covers the document element's child list, plain fields, attribute object, preview and metadata.
 * Null children and null metadata are ignored on adding, and reading past the end of either list
 * gives a null pointer, so callers can test the result instead of the index.
 */
#include "kit/model/kit_doc_element.h"

#include <gtest/gtest.h>

#include "kit/base/kit_preview.h"
#include "kit/model/kit_metadata.h"
#include "tests/kit/base/test_objects.h"

namespace {

Kit_SmartPtr<Kit_DocElement> element(int32_t id, const char* name)
{
    return Kit_SmartPtr<Kit_DocElement>(new Kit_DocElement(id, Kit_string(name)));
}

TEST(DocElementTest, ChildrenRecordTheirParent)
{
    const auto parent = element(4, "parent");
    const auto child = element(9, "child");
    parent->AddChild(child);
    parent->AddChild({});
    EXPECT_EQ(parent->GetNumChildren(), 1);
    EXPECT_EQ(parent->GetChild(0), child);
    EXPECT_TRUE(parent->GetChild(1).IsNull());
    EXPECT_TRUE(parent->GetChild(-1).IsNull());
    // Adding the child is what stores the parent's id, 4, in it. An element that was never added
    // reports 0.
    EXPECT_EQ(child->GetParentId(), 4);
    EXPECT_EQ(parent->GetParentId(), 0);
}

TEST(DocElementTest, Fields)
{
    const auto e = element(3, "name");
    EXPECT_EQ(e->GetId(), 3);
    EXPECT_STREQ(e->GetName().c_str(), "name");
    EXPECT_EQ(e->GetIntValue(), 0);
    e->SetIntValue(-8);
    EXPECT_EQ(e->GetIntValue(), -8);
    // The attribute object exists without being set, and is asserted because the next line
    // dereferences it.
    ASSERT_TRUE(e->GetInfo());
    EXPECT_EQ(e->GetInfo()->GetCount(), 0);
}

TEST(DocElementTest, AttachmentGoesToTheAttributes)
{
    int destroyed = 0;
    const auto e = element(1, "e");
    const Kit_SmartPtr<Kit_Object> material(new CountedObject(&destroyed));
    e->SetInfoAttachment(material);
    // The attachment is set through the element but read back from its attribute object, which
    // must hold the same instance.
    EXPECT_EQ(e->GetInfo()->GetAttachedObject(), material);
}

TEST(DocElementTest, PreviewAndMetaData)
{
    const auto e = element(1, "e");
    const unsigned char bytes[] = {1, 2, 3};
    e->SetPreview(Kit_Preview::create(bytes, 3));
    EXPECT_TRUE(e->GetPreview());
    e->ClearPreview();
    EXPECT_TRUE(e->GetPreview().IsNull());
    e->AddMetaData({});
    // The null entry took no slot, so the real one added below lands at index 0.
    EXPECT_EQ(e->GetNumMetaData(), 0);
    const auto data =
        Kit_MetaData::CreateParameter(Kit_string("REAL"), Kit_string("Mass"), Kit_string("2.5"));
    e->AddMetaData(data);
    EXPECT_EQ(e->GetNumMetaData(), 1);
    EXPECT_EQ(e->GetMetaData(0), data);
    EXPECT_TRUE(e->GetMetaData(1).IsNull());
}

}  // namespace
