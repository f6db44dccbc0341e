#pragma once
// The reading context that a session shares with its readers: the document
// being read and the component being read with its reader slot. The V5
// reader extends it with its own tables and registers a factory, so that the
// session fills and clears the context without knowing the reader.

#include <cstdint>

#include "kit/base/kit_smartptr.h"
#include "kit/model/kit_model_state.h"
#include "kit/model/kit_reading_context_diagnostics.h"

class Kit_Component;
class Kit_MainDoc;
class Kit_Reader;

class Kit_ReadingContext {
public:
    Kit_ReadingContext();
    virtual ~Kit_ReadingContext();
    Kit_ReadingContext(const Kit_ReadingContext&) = delete;
    Kit_ReadingContext& operator=(const Kit_ReadingContext&) = delete;

    // Stores the component and its reader slot.
    virtual void SetCurrentComponent(const Kit_SmartPtr<Kit_Component>& component);

    // A copy of the document being read (null when none).
    Kit_SmartPtr<Kit_MainDoc> GetMainDoc() const;
    // The document's data (its component table and node connectors) through
    // which readers find connectors; null when no document is being read.
    Kit_MainDoc* GetDocumentData() const;

    Kit_Reader* currentReader = nullptr;
    Kit_SmartPtr<Kit_Component> currentComponent;
    // The reader slot of the component being read; before any component, a
    // slot no reader has, so that nothing takes the context for its own.
    static constexpr int32_t kNoComponentSlot = 25;
    int32_t currentComponentSlot = kNoComponentSlot;
    Kit_SmartPtr<Kit_MainDoc> currentDocument;
    // What the readers found wrong and passed over while reading.
    Kit_Diagnostics diagnostics;
};

// The process-wide context, created on first use through the registered
// factory (a plain context without one).
Kit_ReadingContext* kit_reading_context_get();
// Null when none was created since the last delete.
Kit_ReadingContext* kit_reading_context_peek();
void kit_reading_context_delete();
void kit_set_reading_context_factory(Kit_ReadingContextFactory factory);

// Releases the context's current component and current document.
void kit_session_record_clear(Kit_ReadingContext* context);
