// A started kit session whose reading context holds a new document with a
// part component, as while a reader reads that part: for the readers that
// make connectors in the document or store on the component. The session
// ends and the context lets go of both when the object goes.
#pragma once

#include "kit/base/kit_smartptr.h"
#include "tests/support/scratch_folder.h"

class Kit_API;
class Kit_Component;
class Kit_MainDoc;

namespace rivu_test {

class ReadingDocument {
public:
    ReadingDocument();
    ~ReadingDocument();
    ReadingDocument(const ReadingDocument&) = delete;
    ReadingDocument& operator=(const ReadingDocument&) = delete;

    // False when the session did not start (then nothing else is made).
    bool Started() const { return api_ != nullptr; }

    Kit_SmartPtr<Kit_MainDoc> document;
    Kit_SmartPtr<Kit_Component> part;

private:
    ScratchFolder folder_;
    Kit_API* api_ = nullptr;
};

}  // namespace rivu_test
