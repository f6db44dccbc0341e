/*
 * Keeps the one reading context that session and readers share, creating it on demand and owning
 * it through kit_model_state(). Pointers from the get and peek functions are borrowed and end with
 * kit_reading_context_delete.
 */
#include "kit/model/kit_reading_context.h"

#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"

Kit_ReadingContext::Kit_ReadingContext() = default;
Kit_ReadingContext::~Kit_ReadingContext() = default;

void Kit_ReadingContext::SetCurrentComponent(const Kit_SmartPtr<Kit_Component>& component)
{
    currentComponent = component;
    currentComponentSlot = component ? component->GetReaderSlot() : 0;
}

Kit_SmartPtr<Kit_MainDoc> Kit_ReadingContext::GetMainDoc() const { return currentDocument; }

// The pointer is borrowed; the document must stay referenced elsewhere while it is used.
Kit_MainDoc* Kit_ReadingContext::GetDocumentData() const { return currentDocument.get(); }

Kit_ReadingContext* kit_reading_context_get()
{
    Kit_ModelState& state = kit_model_state();
    if (!state.readingContext) {
        // The factory is consulted only when no context exists, so it must be registered before
        // the first get; a later one takes effect after a delete.
        Kit_ReadingContextFactory factory = state.hooks.readingContextFactory;
        Kit_ReadingContext* context = factory ? factory() : nullptr;
        state.readingContext.reset(context ? context : new Kit_ReadingContext);
    }
    return state.readingContext.get();
}

Kit_ReadingContext* kit_reading_context_peek() { return kit_model_state().readingContext.get(); }

void kit_reading_context_delete() { kit_model_state().readingContext.reset(); }

void kit_set_reading_context_factory(Kit_ReadingContextFactory factory)
{
    kit_model_state().hooks.readingContextFactory = factory;
}

void kit_session_record_clear(Kit_ReadingContext* context)
{
    if (!context) return;
    // Only the two references are released; the slot number, reader pointer and diagnostics keep
    // their values.
    context->currentComponent.Clear();
    context->currentDocument.Clear();
}
