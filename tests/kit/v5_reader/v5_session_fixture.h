// What the V5 reader's tests share: a session with the V5 reader in its
// table and a folder for the documents they write, and the counts of a
// body's topology.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "kit/model/kit_api.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_reader.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "tests/support/scratch_folder.h"

namespace v5_reader_test {

// An attribute of an element, -99 when it has none.
inline int IntAttribute(const Kit_DocElement& element, const char* key)
{
    return g5r_element_int(element, key, -99);
}

struct BodyCounts {
    int faces = 0, edges = 0, vertices = 0;
};

inline BodyCounts Count(const Kit_Body& body)
{
    BodyCounts counts;
    for (std::uint32_t i = 0; i < body.GetEntities().size(); ++i) {
        const auto& entity = body.GetEntities()[i];
        if (!entity) continue;
        counts.faces += entity->IsKindOf(kitClassFace) ? 1 : 0;
        counts.edges += entity->IsKindOf(kitClassEdge) ? 1 : 0;
        counts.vertices += entity->IsKindOf(kitClassVertex) ? 1 : 0;
    }
    return counts;
}

class V5SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g5r_catia_v5_reader_create());
        Kit_ErrorStatus status = kitNoError;
        api = Kit_API::StartAPI(Kit_string((folder.Path() + "/").c_str()), status);
        ASSERT_NE(api, nullptr) << status;
    }
    void TearDown() override
    {
        Kit_API::EndAPI(api);
        kit_delete_registered_readers();
    }

    // Opens the document and reads its root component; the root node of
    // that component, or null.
    Kit_SmartPtr<Kit_Node> ReadRoot(const std::string& path, Kit_ErrorStatus& status)
    {
        status = api->OpenDocument(Kit_string(path.c_str()), document);
        if (status != kitNoError || !document) return {};
        component = document->GetRootComponent();
        Kit_SmartPtr<Kit_Node> root;
        status = api->ReadComponent(component, root);
        return root;
    }
    void End()
    {
        if (component) api->EndComponent(component);
        api->EndDocument(document);
    }

    ScratchFolder folder;
    Kit_API* api = nullptr;
    Kit_SmartPtr<Kit_MainDoc> document;
    Kit_SmartPtr<Kit_Component> component;
};

}  // namespace v5_reader_test
