/*
 * Each reader callback here first logs its name with a file name or id, then answers from the
 * status and answer fields the test has set. OpenDocument calls ReadDocument itself, so one open
 * leaves two entries. ReadComponent builds the nodes whose data ids later show up in the node data
 * entries.
 */
#include "tests/support/test_reader.h"

#include "kit/base/kit_exception.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"

TestReader::TestReader(std::shared_ptr<TestReaderLog> log, int slot)
    : m_log(std::move(log)), m_slot(slot)
{
}

// The log is shared with the test, so this count can still be read once the reader is gone. The
// log must not be null.
TestReader::~TestReader() { ++m_log->destroyed; }

Kit_ErrorStatus TestReader::OpenDocument(const Kit_string& path,
                                         Kit_SmartPtr<Kit_MainDoc>& document)
{
    m_log->calls.push_back(std::string("OpenDocument ") + path.FileName().c_str());
    document = Kit_MainDoc::Create();
    Kit_SmartPtr<Kit_Component> root;
    const Kit_ErrorStatus status = ReadDocument(path, document, root);
    // The root decides, not the status: ReadDocument sets no root when it fails, and the caller
    // then gets a cleared document along with the error.
    if (root)
        document->SetRootComponent(root);
    else
        document.Clear();
    return status;
}

Kit_ErrorStatus TestReader::ReadDocument(const Kit_string& path,
                                         Kit_SmartPtr<Kit_MainDoc>& document,
                                         Kit_SmartPtr<Kit_Component>& root)
{
    m_log->calls.push_back(std::string("ReadDocument ") + path.FileName().c_str());
    // A null document takes this exit too and returns readStatus, even kitNoError, with root
    // untouched.
    if (readStatus != kitNoError || !document) return readStatus;
    root = document->CreatePrototypeComponent(path, path.FileName(), m_slot);
    return kitNoError;
}

Kit_ErrorStatus TestReader::ReadComponent(const Kit_SmartPtr<Kit_Component>& component,
                                          Kit_SmartPtr<Kit_Node>& root)
{
    m_log->calls.push_back("ReadComponent " + std::to_string(component->GetId()));
    // The call is already logged here, so a test sees failed reads as well; root stays as the
    // caller passed it.
    if (componentStatus != kitNoError) return componentStatus;
    root = component->CreateGroupNode(Kit_string("Root"));
    root->AddChild(component->CreateBodyNode(Kit_string("Body"), 11));
    root->AddChild(component->CreateMeshNode(Kit_string("Mesh"), 12));
    root->AddChild(component->CreateMetaDataNode(Kit_string("Data"), 13));
    root->AddChild(component->CreateAxisSystemNode(Kit_string("Axis"), 14));
    return kitNoError;
}

void TestReader::ReadNodeEntity(Kit_Node& node, Kit_SmartPtr<Kit_Object>& entity)
{
    m_log->calls.push_back("ReadNodeEntity " + std::to_string(node.GetDataId()));
    m_log->lastNodeType = node.GetNodeType();
    // Log entry and node type are stored before the throw, so a test can check them after catching
    // the exception.
    if (throwOnNodeData)
        throw Kit_Exception(Kit_string("test_reader.cpp"), 1, Kit_string("node data"));
    entity = entityAnswer;
}

void TestReader::ReadNodeObject(Kit_Node& node, Kit_SmartPtr<Kit_Object>& object)
{
    m_log->calls.push_back("ReadNodeObject " + std::to_string(node.GetDataId()));
    m_log->lastNodeType = node.GetNodeType();
    if (throwOnNodeData)
        throw Kit_Exception(Kit_string("test_reader.cpp"), 1, Kit_string("node data"));
    object = objectAnswer;
}

Kit_ErrorStatus TestReader::EndComponent(const Kit_SmartPtr<Kit_Component>& component)
{
    m_log->calls.push_back("EndComponent " + std::to_string(component->GetId()));
    return endComponentStatus;
}

void TestReader::EndDocument() { m_log->calls.push_back("EndDocument"); }
