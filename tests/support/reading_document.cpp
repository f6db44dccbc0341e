/*
 * Starts a kit session on a scratch folder, creates a document with a part and places both in the
 * reading context.
 */
#include "tests/support/reading_document.h"

#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_reading_context.h"

namespace rivu_test {

ReadingDocument::ReadingDocument()
{
    Kit_ErrorStatus status = kitNoError;
    api_ = Kit_API::StartAPI(Kit_string(folder_.Path().c_str()), status);
    if (api_ == nullptr) return;
    document = Kit_MainDoc::Create();
    part = document->CreatePrototypeComponent(Kit_string("p"), Kit_string("p"), 0);
    kit_reading_context_get()->currentDocument = document;
    kit_reading_context_get()->currentComponent = part;
}

ReadingDocument::~ReadingDocument()
{
    // Peek may give null, in which case there is nothing to detach.
    if (Kit_ReadingContext* context = kit_reading_context_peek()) {
        context->currentDocument.Clear();
        context->currentComponent.Clear();
    }
    // The context's references and then these two are dropped before EndAPI, while the session
    // still runs.
    part.Clear();
    document.Clear();
    if (api_ != nullptr) Kit_API::EndAPI(api_);
}

}  // namespace rivu_test
