/*
 * Runs document reads through one API session and checks the returned statuses, the state left
 * behind and the reader calls made. The fixture supplies the session, a test reader whose statuses
 * can be set and a log of its calls, so a test sees both what the API answered and whether the
 * reader was reached. A read goes from OpenDocument to the root component, then through
 * ReadComponent, EndComponent and EndDocument. The API clears smart pointers passed to it, so a
 * test that looks at an object afterwards keeps a second pointer to it.
 */
#include "kit/model/kit_api.h"

#include <gtest/gtest.h>

#include "kit/base/kit_color_services.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_reading_context.h"
#include "model_fixture.h"

namespace {

using Calls = std::vector<std::string>;

class ApiDocumentTest : public SessionTest {};

TEST_F(ApiDocumentTest, CallOrderOfOneImport)
{
    Kit_SmartPtr<Kit_MainDoc> document;
    ASSERT_EQ(m_api->OpenDocument(V5File(), document), kitNoError);
    ASSERT_TRUE(document);
    EXPECT_EQ(kit_reading_context_get()->currentDocument, document);
    Kit_SmartPtr<Kit_Component> root = document->GetRootComponent();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetId(), 1);

    Kit_SmartPtr<Kit_Node> rootNode;
    ASSERT_EQ(m_api->ReadComponent(root, rootNode), kitNoError);
    ASSERT_TRUE(rootNode);
    EXPECT_EQ(rootNode->GetNumChildren(), 4);
    EXPECT_EQ(kit_reading_context_get()->currentComponent, root);
    EXPECT_EQ(m_api->GetCurrentReader(), m_reader);

    // EndComponent clears the pointer it is given, so it gets a copy and root stays usable for the
    // node count below.
    Kit_SmartPtr<Kit_Component> ended = root;
    ASSERT_EQ(m_api->EndComponent(ended), kitNoError);
    EXPECT_TRUE(ended.IsNull());
    // Counts the one root node that was read, not its four children.
    EXPECT_EQ(root->GetNumNodes(), 1);

    EXPECT_EQ(m_api->EndDocument(document), kitNoError);
    EXPECT_TRUE(document.IsNull());
    EXPECT_EQ(kit_reading_context_peek(), nullptr);
    Kit_API::EndAPI(m_api);
    // The exact comparison comes after EndAPI, so it also shows that ending the session adds no
    // reader call after EndDocument.
    EXPECT_EQ(m_log->calls, (Calls{"OpenDocument part", "ReadDocument part", "ReadComponent 1",
                                   "EndComponent 1", "EndDocument"}));
    EXPECT_EQ(m_log->destroyed, 1);
}

TEST_F(ApiDocumentTest, OpenStatuses)
{
    // The file is looked for before its format: missing.CATPart has an extension that has a reader
    // and still reports a missing file, as does a folder.
    const struct {
        const char* name;
        std::string path;
        Kit_ErrorStatus status;
    } cases[] = {
        {"missing file", m_dir.File("missing.CATPart"), kitErrorFileNotExist},
        {"no format", m_dir.Write("notes.xyz", "plain text"), kitErrorNoFormat},
        {"format without reader", m_dir.Write("part.stp", "ISO-10303-21;"), kitErrorNoReader},
        {"folder", m_dir.path().string(), kitErrorFileNotExist},
    };
    for (const auto& c : cases) {
        // Starts non-null, so the null check below proves that a failed open clears the caller's
        // pointer.
        Kit_SmartPtr<Kit_MainDoc> document = Kit_MainDoc::Create();
        EXPECT_EQ(m_api->OpenDocument(Kit_string(c.path.c_str()), document), c.status) << c.name;
        EXPECT_TRUE(document.IsNull()) << c.name;
    }
    // These failures are all decided before the reader is asked for anything.
    EXPECT_TRUE(m_log->calls.empty());
}

TEST_F(ApiDocumentTest, ReaderStatusIsReturnedUnchanged)
{
    m_reader->readStatus = kitErrorInputFile;
    Kit_SmartPtr<Kit_MainDoc> document;
    EXPECT_EQ(m_api->OpenDocument(V5File(), document), kitErrorInputFile);
    EXPECT_TRUE(document.IsNull());
    // A failed read ends the document but not the session.
    EXPECT_TRUE(Kit_API::IsStarted());
}

TEST_F(ApiDocumentTest, ReadComponentStatuses)
{
    Kit_SmartPtr<Kit_MainDoc> document;
    ASSERT_EQ(m_api->OpenDocument(V5File(), document), kitNoError);
    const Kit_string path("x.CATPart");
    Kit_SmartPtr<Kit_Node> root;
    EXPECT_EQ(m_api->ReadComponent(Kit_SmartPtr<Kit_Component>(), root), kitErrorNullPointer);
    // The third argument selects the format: 30 and -1 are refused as no format at all, while 5 is
    // a format for which no reader is registered.
    EXPECT_EQ(m_api->ReadComponent(document->CreatePrototypeComponent(path, path, 30), root),
              kitErrorNoFormat);
    EXPECT_EQ(m_api->ReadComponent(document->CreatePrototypeComponent(path, path, -1), root),
              kitErrorNoFormat);
    EXPECT_EQ(m_api->ReadComponent(document->CreatePrototypeComponent(path, path, 5), root),
              kitErrorNoReader);
    // Instances and containers have nothing of their own to read, so the call succeeds with a null
    // root and leaves the reader alone.
    const auto instance =
        document->CreateInstanceComponent(document->GetRootComponent(), path, Kit_transfo());
    const auto container = document->CreateContainerComponent(path, path, path, Kit_transfo(), 0);
    // Drops the entries OpenDocument made, so the empty log after the loop speaks for the two
    // components alone.
    m_log->calls.clear();
    for (const auto& component : {instance, container}) {
        // A leftover node from an earlier read must not survive the call, hence the non-null
        // start.
        root = Kit_SmartPtr<Kit_Node>(new Kit_Node(9, path, kitNodeGroup, 0));
        EXPECT_EQ(m_api->ReadComponent(component, root), kitNoError);
        EXPECT_TRUE(root.IsNull());
    }
    EXPECT_TRUE(m_log->calls.empty());
    m_reader->componentStatus = kitErrorUnspecified;
    EXPECT_EQ(m_api->ReadComponent(document->GetRootComponent(), root), kitErrorUnspecified);
    m_api->EndDocument(document);
}

TEST_F(ApiDocumentTest, EndComponentStatuses)
{
    Kit_SmartPtr<Kit_MainDoc> document;
    ASSERT_EQ(m_api->OpenDocument(V5File(), document), kitNoError);
    Kit_SmartPtr<Kit_Component> none;
    EXPECT_EQ(m_api->EndComponent(none), kitErrorNullPointer);
    const Kit_string path("x.CATPart");
    // With no reader for format 5 the call still reports success, but it keeps the caller's
    // pointer, unlike the root below.
    Kit_SmartPtr<Kit_Component> unread = document->CreatePrototypeComponent(path, path, 5);
    EXPECT_EQ(m_api->EndComponent(unread), kitNoError);
    EXPECT_FALSE(unread.IsNull());
    EXPECT_EQ(m_api->GetCurrentReader(), nullptr);

    Kit_SmartPtr<Kit_Component> root = document->GetRootComponent();
    // The reader's failure is passed on, yet the pointer is cleared all the same, so a caller
    // cannot retry with it.
    m_reader->endComponentStatus = kitErrorNotProcessed;
    EXPECT_EQ(m_api->EndComponent(root), kitErrorNotProcessed);
    EXPECT_TRUE(root.IsNull());
    m_api->EndDocument(document);
}

TEST_F(ApiDocumentTest, EndDocumentWithoutDocumentStillEndsTheReaders)
{
    Kit_SmartPtr<Kit_MainDoc> none;
    EXPECT_EQ(m_api->EndDocument(none), kitNoError);
    EXPECT_EQ(m_log->calls, Calls{"EndDocument"});
}

TEST_F(ApiDocumentTest, EndDocumentReleasesTheTree)
{
    Kit_SmartPtr<Kit_MainDoc> document;
    ASSERT_EQ(m_api->OpenDocument(V5File(), document), kitNoError);
    // Keeps the document object alive past EndDocument, which clears the other pointer, so its
    // emptied state can be examined.
    Kit_SmartPtr<Kit_MainDoc> kept = document;
    Kit_SmartPtr<Kit_Component> root = document->GetRootComponent();
    m_api->EndDocument(document);
    // The count stays at 1 although the root itself is gone, so a count above zero does not
    // promise a root after the end.
    EXPECT_EQ(kept->GetNumComponents(), 1);
    EXPECT_TRUE(kept->GetRootComponent().IsNull());
    // The local pointer is the last holder, which shows that the document and the context have let
    // the component go.
    EXPECT_EQ(root->GetRefCount(), 1);
}

TEST_F(ApiDocumentTest, DispatchToReader)
{
    Kit_SmartPtr<Kit_MainDoc> document = Kit_MainDoc::Create();
    Kit_SmartPtr<Kit_Component> root;
    EXPECT_EQ(m_api->DispatchToReader(V5File("sub.CATPart"), document, root), kitNoError);
    ASSERT_TRUE(root);
    // Dispatching goes straight to ReadDocument, without the OpenDocument call that
    // m_api->OpenDocument makes first.
    EXPECT_EQ(m_log->calls, Calls{"ReadDocument sub"});

    m_reader->readStatus = kitErrorVersionNotSupported;
    EXPECT_EQ(m_api->DispatchToReader(V5File("sub.CATPart"), document, root),
              kitErrorVersionNotSupported);
    // The reader is still set to answer kitErrorVersionNotSupported, so the different status here
    // shows that a CATMaterial file never gets to it.
    EXPECT_EQ(m_api->DispatchToReader(V5File("mat.CATMaterial"), document, root),
              kitErrorUnspecified);
    EXPECT_EQ(m_api->DispatchToReader(V5File("sheet.CATDrawing"), document, root),
              kitErrorVersionNotSupported);
    const std::string parasolid = m_dir.Write("body.x_t", "**ABC");
    // Success while the reader is set to fail means that this format, like the step file below, is
    // passed over without a read.
    EXPECT_EQ(m_api->DispatchToReader(Kit_string(parasolid.c_str()), document, root), kitNoError);
    const std::string step = m_dir.Write("part.stp", "ISO");
    EXPECT_EQ(m_api->DispatchToReader(Kit_string(step.c_str()), document, root), kitNoError);
    const std::string text = m_dir.Write("notes.xyz", "text");
    EXPECT_EQ(m_api->DispatchToReader(Kit_string(text.c_str()), document, root),
              kitErrorUnspecified);
    // Three reads in all: sub.CATPart twice and sheet.CATDrawing once.
    EXPECT_EQ(m_log->calls.size(), 3u);
}

TEST_F(ApiDocumentTest, ColourIdsUseTheSessionTable)
{
    // A colour of four -1 values has no table entry; the next call still gets the first id, 1.
    EXPECT_EQ(kit_color_table_get_id_rgba(-1, -1, -1, -1), -1);
    EXPECT_EQ(kit_color_table_get_id_rgba(255, 0, 0, 255), 1);
    EXPECT_EQ(kit_color_table_get_id_rgba(0, 255, 0, 255), 2);
    // A repeated colour gets its earlier id back instead of a third entry.
    EXPECT_EQ(kit_color_table_get_id_rgba(255, 0, 0, 255), 1);
    EXPECT_EQ(kit_color_table_current(), m_api->GetColorTable());
    int r = 0, g = 0, b = 0, a = 0;
    EXPECT_EQ(kit_color_table_get_rgb(2, r, g, b, a), 0);
    EXPECT_EQ(g, 255);
    // These lookups return 0 when found and 1 when not; id 3 is one past the two stored colours.
    EXPECT_EQ(kit_color_table_get_rgb(3, r, g, b, a), 1);
    Kit_API::EndAPI(m_api);
    // Ending the session empties the table, so id 1 is unknown until the next colour takes it,
    // which works even with no session running.
    EXPECT_EQ(kit_color_table_get_rgb(1, r, g, b, a), 1);
    EXPECT_EQ(kit_color_table_get_id_rgba(0, 0, 255, 255), 1);
}

}  // namespace
