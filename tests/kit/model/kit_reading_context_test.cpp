/*
 * Checks the global reading context: creation on first use, through a factory a reader can
 * replace, and the component and document it tracks while reading. Peek only looks, while get
 * creates the context when there is none.
 */
#include "kit/model/kit_reading_context.h"

#include <gtest/gtest.h>

#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "model_fixture.h"

namespace {

// Stands for a reader's extended context; its type lets dynamic_cast tell which factory made the
// object.
class ReaderOwnContext : public Kit_ReadingContext {
public:
    int extra = 42;
};

Kit_ReadingContext* make_own_context() { return new ReaderOwnContext; }

class ReadingContextTest : public SessionTest {
protected:
    void TearDown() override
    {
        // The factory is global, so null puts the default back; otherwise later tests would
        // receive a ReaderOwnContext.
        kit_set_reading_context_factory(nullptr);
        SessionTest::TearDown();
    }
};

TEST_F(ReadingContextTest, CreatedOnFirstUseThroughTheFactory)
{
    EXPECT_EQ(kit_reading_context_peek(), nullptr);
    EXPECT_NE(dynamic_cast<Kit_ReadingContext*>(kit_reading_context_get()), nullptr);
    // The factory is used only at creation, so the existing context has to go before a new factory
    // can take effect.
    kit_reading_context_delete();
    kit_set_reading_context_factory(make_own_context);
    EXPECT_NE(dynamic_cast<ReaderOwnContext*>(kit_reading_context_get()), nullptr);
    EXPECT_EQ(kit_reading_context_get(), kit_reading_context_peek());
}

TEST_F(ReadingContextTest, CurrentComponentKeepsItsSlot)
{
    const auto doc = Kit_MainDoc::Create();
    const auto part = doc->CreatePrototypeComponent(Kit_string("p"), Kit_string("p"), 14);
    Kit_ReadingContext* context = kit_reading_context_get();
    // Before any component the slot is one no reader has.
    EXPECT_EQ(context->currentComponentSlot, Kit_ReadingContext::kNoComponentSlot);
    EXPECT_EQ(context->GetDocumentData(), nullptr);
    EXPECT_TRUE(context->GetMainDoc().IsNull());
    // Also copies the component's slot, the 14 given at its creation, into currentComponentSlot.
    context->SetCurrentComponent(part);
    context->currentDocument = doc;
    EXPECT_EQ(context->currentComponentSlot, 14);
    EXPECT_EQ(context->GetDocumentData(), doc.get());
    EXPECT_EQ(context->GetMainDoc().get(), doc.get());
    kit_session_record_clear(context);
    EXPECT_TRUE(context->currentComponent.IsNull());
    EXPECT_TRUE(context->currentDocument.IsNull());
    EXPECT_EQ(context->GetDocumentData(), nullptr);
    // Clearing a null context is allowed and does nothing.
    kit_session_record_clear(nullptr);
}

}  // namespace
