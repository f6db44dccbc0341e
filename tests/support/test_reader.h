#pragma once
// A reader of the tests' own, registered in a reader slot in place of a
// format reader. It records every call in a log that outlives it (the
// session deletes its readers), builds a one-part document and a small node
// tree, and answers node data requests with what the test gives it.

#include <memory>
#include <string>
#include <vector>

#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/model/kit_reader.h"

struct TestReaderLog {
    std::vector<std::string> calls;
    int destroyed = 0;
    // The node type seen by the last ReadNodeEntity / ReadNodeObject.
    int lastNodeType = 0;
};

class TestReader : public Kit_Reader {
public:
    // The reader slot that the components it creates name.
    TestReader(std::shared_ptr<TestReaderLog> log, int slot = 0);
    ~TestReader() override;

    Kit_ErrorStatus OpenDocument(const Kit_string& path,
                                 Kit_SmartPtr<Kit_MainDoc>& document) override;
    Kit_ErrorStatus ReadDocument(const Kit_string& path, Kit_SmartPtr<Kit_MainDoc>& document,
                                 Kit_SmartPtr<Kit_Component>& root) override;
    // Root group node 1 with a body node (data id 11), a mesh node (12), a
    // metadata node (13) and an axis-system node (14) as children.
    Kit_ErrorStatus ReadComponent(const Kit_SmartPtr<Kit_Component>& component,
                                  Kit_SmartPtr<Kit_Node>& root) override;
    void ReadNodeEntity(Kit_Node& node, Kit_SmartPtr<Kit_Object>& entity) override;
    void ReadNodeObject(Kit_Node& node, Kit_SmartPtr<Kit_Object>& object) override;
    Kit_ErrorStatus EndComponent(const Kit_SmartPtr<Kit_Component>& component) override;
    int ReservedHook() override { return 0; }
    void EndDocument() override;

    // What the test sets up.
    Kit_ErrorStatus readStatus = kitNoError;
    Kit_ErrorStatus componentStatus = kitNoError;
    Kit_ErrorStatus endComponentStatus = kitNoError;
    Kit_SmartPtr<Kit_Object> entityAnswer;
    Kit_SmartPtr<Kit_Object> objectAnswer;
    bool throwOnNodeData = false;

private:
    std::shared_ptr<TestReaderLog> m_log;
    int m_slot;
};
