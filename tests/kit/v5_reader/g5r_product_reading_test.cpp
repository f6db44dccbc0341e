// A product read through the session: its container, its own prototype,
// and an instance per linked document, found beside it or kept as missing;
// a linked part reads into its nodes and bodies like a part of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/fdt/g5r_connector_list.h"
#include "kit/fdt/g5r_fdt_assembly_connectors.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_metadata.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reader.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/product/g5r_product_tree_queries.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "kit/v5_reader/g5r_document_open.h"
#include "kit/v5_reader/g5r_read_session.h"
#include "tests/kit/v5_reader/v5_session_fixture.h"
#include "tests/support/annotation_stream_writer.h"
#include "tests/support/corpus.h"
#include "tests/support/v4_streams_writer.h"
#include "tests/support/v5_part_writer.h"

namespace {

using v5_reader_test::IntAttribute;

Kit_SmartPtr<Kit_Component> Child(const Kit_SmartPtr<Kit_Component>& parent, int index)
{
    return parent->GetChild(index);
}

// The file at that place in a corpus folder (the last folder holding it);
// empty when none does.
std::string CorpusFile(const std::string& relative)
{
    std::string path;
    for (const std::string& corpus : rivu_test::CorpusDirectories()) {
        const std::filesystem::path candidate = std::filesystem::path(corpus) / relative;
        if (std::filesystem::exists(candidate)) path = candidate.string();
    }
    return path;
}

class ProductReadingTest : public v5_reader_test::V5SessionTest {
protected:
    void TearDown() override
    {
        api->EndDocument(document);
        V5SessionTest::TearDown();
    }

    // Reads a corpus product and hands each instance of its top product,
    // with its product object, to visit; false when the corpus lacks it.
    bool VisitCorpusInstances(const char* file,
                              const std::function<void(const Kit_Info&, int)>& visit)
    {
        const std::string path = CorpusFile(file);
        if (path.empty()) return false;
        EXPECT_EQ(api->OpenDocument(Kit_string(path.c_str()), document), kitNoError);
        const Kit_SmartPtr<Kit_Component> product =
            document ? Child(document->GetRootComponent(), 0) : Kit_SmartPtr<Kit_Component>();
        EXPECT_TRUE(product);
        for (int i = 0; product && i < product->GetNumChildren(); ++i) {
            const Kit_SmartPtr<Kit_Component> instance = Child(product, i);
            if (instance && instance->GetInfo())
                visit(*instance->GetInfo(), IntAttribute(*instance, "V5IdSpec"));
        }
        api->EndDocument(document);
        return true;
    }
};

TEST_F(ProductReadingTest, LinksBecomeInstancesFoundOrMissing)
{
    folder.Write("wheel.catpart", rivu_test::WriteV5Part(rivu_test::CubePart()));
    const std::string path = folder.Write(
        "Top.CATProduct",
        rivu_test::WriteV5Product({"C:\\work\\Wheel.CATPart", "\\\\server\\share\\Axle.CATPart",
                                   "C:\\work\\Gone.CATPart"}));
    ASSERT_EQ(api->OpenDocument(Kit_string(path.c_str()), document), kitNoError);
    ASSERT_TRUE(document);
    const Kit_SmartPtr<Kit_Component> container = document->GetRootComponent();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->GetKind(), kitComponentContainer);
    ASSERT_EQ(container->GetNumChildren(), 1);
    const Kit_SmartPtr<Kit_Component> product = Child(container, 0);
    EXPECT_EQ(IntAttribute(*product, "FileType"), 1);
    ASSERT_EQ(product->GetNumChildren(), 3);

    struct Expected {
        const char* name;
        int found;
    };
    const Expected expected[] = {{"Wheel", 1}, {"Axle", 0}, {"Gone", 0}};
    for (int i = 0; i < 3; ++i) {
        const Kit_SmartPtr<Kit_Component> instance = Child(product, i);
        ASSERT_TRUE(instance);
        EXPECT_EQ(instance->GetKind(), kitComponentInstance);
        EXPECT_EQ(instance->GetInstanceName(), Kit_string(expected[i].name));
        EXPECT_EQ(IntAttribute(*instance, "V5LinkFound"), expected[i].found) << expected[i].name;
        const Kit_SmartPtr<Kit_Component> prototype = Child(instance, 0);
        ASSERT_TRUE(prototype);
        EXPECT_EQ(prototype->GetFullPathName().FileExists(), expected[i].found == 1);
        // Nothing outside the product's folder is named for a missing link.
        EXPECT_EQ(prototype->GetFullPathName().c_str(),
                  folder.File(i == 0 ? std::string("wheel.catpart")
                                     : std::string(expected[i].name) + ".CATPart"));
    }

    // The found part reads like a part of its own; a missing one says so.
    Kit_SmartPtr<Kit_Component> wheel = Child(Child(product, 0), 0);
    Kit_SmartPtr<Kit_Node> root;
    ASSERT_EQ(api->ReadComponent(wheel, root), kitNoError);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetNumChildren(), 1);
    Kit_SmartPtr<Kit_Node> body = Kit_SmartPtr<Kit_Node>::CheckedCast(root->GetChild(0));
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->GetBody());
    api->EndComponent(wheel);
    Kit_SmartPtr<Kit_Component> gone = Child(Child(product, 2), 0);
    EXPECT_EQ(api->ReadComponent(gone, root), kitErrorFileNotExist);
    EXPECT_FALSE(root);
    api->EndComponent(gone);
}

TEST_F(ProductReadingTest, StoredInstancesArePlacedAndShareOnePrototype)
{
    folder.Write("Wheel.CATPart", rivu_test::WriteV5Part(rivu_test::CubePart()));
    // Two placed instances of the wheel, one of a missing axle, and one
    // whose document reference the link table does not hold.
    const std::vector<rivu_test::V5ProductInstance> instances{
        {0, "Wheel.1", {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30}},
        {0, "Wheel.2", {0, 1, 0, -1, 0, 0, 0, 0, 1, -40, 0, 5}},
        {1, "Axle.1", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
        {7, "Stray.1", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
    };
    const std::string path = folder.Write(
        "Car.CATProduct", rivu_test::WriteV5Product(
                              {"C:\\work\\Wheel.CATPart", "C:\\work\\Axle.CATPart"}, instances));
    ASSERT_EQ(api->OpenDocument(Kit_string(path.c_str()), document), kitNoError);
    const Kit_SmartPtr<Kit_Component> product = Child(document->GetRootComponent(), 0);
    ASSERT_TRUE(product);
    ASSERT_EQ(product->GetNumChildren(), 3);

    struct Expected {
        const char* name;
        double x, y, z;
        int found;
    };
    const Expected expected[] = {
        {"Wheel.1", 10, 20, 30, 1}, {"Wheel.2", -40, 0, 5, 1}, {"Axle.1", 0, 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        const Kit_SmartPtr<Kit_Component> instance = Child(product, i);
        ASSERT_TRUE(instance);
        EXPECT_EQ(instance->GetInstanceName(), Kit_string(expected[i].name));
        EXPECT_EQ(IntAttribute(*instance, "V5LinkFound"), expected[i].found);
        EXPECT_EQ(IntAttribute(*instance, "V5Placed"), 1);
        EXPECT_EQ(IntAttribute(*instance, "Activation"), 1);
        const Kit_pnt origin = instance->GetTransfo().GetOrigin();
        EXPECT_DOUBLE_EQ(origin.x, expected[i].x);
        EXPECT_DOUBLE_EQ(origin.y, expected[i].y);
        EXPECT_DOUBLE_EQ(origin.z, expected[i].z);
    }
    EXPECT_DOUBLE_EQ(Child(product, 1)->GetTransfo().GetY().x, -1);
    // The product's description: its part number and the fixed rows.
    ASSERT_GE(product->GetNumMetaData(), 7);
    EXPECT_EQ(product->GetMetaData(0)->GetTitle(), Kit_string("Part Number : "));
    EXPECT_EQ(product->GetMetaData(0)->GetValue(), Kit_string("Top"));
    EXPECT_EQ(product->GetMetaData(4)->GetValue(), Kit_string("unknown"));
    // One prototype for the two wheels.
    EXPECT_EQ(Child(Child(product, 0), 0).get(), Child(Child(product, 1), 0).get());
    bool reported = false;
    for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept())
        reported = reported || d.message.find("Stray.1") != std::string::npos;
    EXPECT_TRUE(reported);
    // Counted apart too: the import says the product did not come whole.
    EXPECT_EQ(kit_reading_diagnostics().InstancesLeftOut(), 1);
    EXPECT_NE(kit_reading_diagnostics().FirstInstanceLeftOut().find("Stray.1"), std::string::npos);
}

// An instance whose own name does not read takes the name of what it
// links, which is another object's: said, naming the instance; an instance
// with its name says nothing.
TEST_F(ProductReadingTest, AnInstanceWithoutItsNameSaysWhichNameItTakes)
{
    folder.Write("Wheel.CATPart", rivu_test::WriteV5Part(rivu_test::CubePart()));
    const std::vector<rivu_test::V5ProductInstance> instances{{0, "Wheel.1"}, {0, ""}};
    const std::string path = folder.Write(
        "Car.CATProduct", rivu_test::WriteV5Product({"C:\\work\\Wheel.CATPart"}, instances));
    kit_reading_diagnostics().Clear();
    ASSERT_EQ(api->OpenDocument(Kit_string(path.c_str()), document), kitNoError);
    const Kit_SmartPtr<Kit_Component> product = Child(document->GetRootComponent(), 0);
    ASSERT_TRUE(product);
    ASSERT_EQ(product->GetNumChildren(), 2);
    EXPECT_EQ(Child(product, 0)->GetInstanceName(), Kit_string("Wheel.1"));
    EXPECT_EQ(Child(product, 1)->GetInstanceName(), Kit_string("Wheel"));
    std::vector<std::string> said;
    for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept()) {
        if (d.message.find("instance name") != std::string::npos) said.push_back(d.message);
    }
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("has no instance name that reads: it is named after what it links, "
                          "\"Wheel\""),
              std::string::npos)
        << said[0];
    EXPECT_NE(said[0].find("Car.CATProduct"), std::string::npos) << said[0];
}

TEST_F(ProductReadingTest, ProductLinkingItselfIsCut)
{
    const std::string path =
        folder.Write("Loop.CATProduct", rivu_test::WriteV5Product({"C:\\x\\Loop.CATProduct"}));
    ASSERT_EQ(api->OpenDocument(Kit_string(path.c_str()), document), kitNoError);
    const Kit_SmartPtr<Kit_Component> product = Child(document->GetRootComponent(), 0);
    ASSERT_TRUE(product);
    // A product inside itself is left out, with a report, instead of a
    // tree that holds itself.
    EXPECT_EQ(product->GetNumChildren(), 0);
    bool reported = false;
    for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept())
        reported = reported || d.message.find("links itself") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_EQ(kit_reading_diagnostics().InstancesLeftOut(), 1);
}

// Two products that link each other, with or without stored instances:
// the loop is cut where it closes, once, and said; the rest of the tree
// stays.
TEST_F(ProductReadingTest, ProductsLinkingEachOtherAreCutOnce)
{
    struct Case {
        const char* folder;
        bool placed;
    };
    for (const Case& c : {Case{"links", false}, Case{"placed", true}}) {
        SCOPED_TRACE(c.folder);
        std::filesystem::create_directories(folder.path() / c.folder);
        const auto product = [&c](const std::string& linked) {
            const std::string stored = "C:\\x\\" + linked + ".CATProduct";
            return c.placed ? rivu_test::WriteV5Product({stored}, {{0, linked + ".1"}})
                            : rivu_test::WriteV5Product({stored});
        };
        const std::string dir = std::string(c.folder) + "/";
        folder.Write(dir + "B.CATProduct", product("A"));
        const std::string path = folder.Write(dir + "A.CATProduct", product("B"));
        api->EndDocument(document);
        ASSERT_EQ(api->OpenDocument(Kit_string(path.c_str()), document), kitNoError);
        const Kit_SmartPtr<Kit_Component> a = Child(document->GetRootComponent(), 0);
        ASSERT_TRUE(a);
        ASSERT_EQ(a->GetNumChildren(), 1);
        const Kit_SmartPtr<Kit_Component> b = Child(Child(a, 0), 0);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->GetFullPathName().c_str(), folder.File(dir + "B.CATProduct"));
        EXPECT_EQ(b->GetNumChildren(), 0);
        EXPECT_EQ(kit_reading_diagnostics().InstancesLeftOut(), 1);
        EXPECT_NE(kit_reading_diagnostics().FirstInstanceLeftOut().find("links itself"),
                  std::string::npos);
    }
}

// A sub-product in a file of its own is read like the top product: its own
// link table, its documents looked for from its folder first and checked by
// their identifier (a namesake beside the top product is passed over), its
// instances placed below it.
TEST_F(ProductReadingTest, SubProductInAnotherFileIsReadThroughItsOwnLinks)
{
    std::filesystem::create_directories(folder.path() / "asm" / "sub");
    rivu_test::V5PartSpec other = rivu_test::CubePart();
    other.identity = rivu_test::TestUuid(0x7777, 0x1, 0x2, 0x3);
    folder.Write("asm/Wheel.CATPart", rivu_test::WriteV5Part(other));
    folder.Write("asm/sub/Wheel.CATPart", rivu_test::WriteV5Part(rivu_test::CubePart()));
    const auto linked = rivu_test::V5PartIdentity();
    folder.Write("asm/sub/Sub.CATProduct",
                 rivu_test::WriteV5ProductLinks(
                     "E:\\work\\sub\\Sub.CATProduct", {{"E:\\work\\sub\\Wheel.CATPart", linked}},
                     {{0, "Wheel.1", {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30}},
                      {0, "Wheel.2", {1, 0, 0, 0, 1, 0, 0, 0, 1, -10, 0, 0}}}));
    const std::string path = folder.Write(
        "asm/Top.CATProduct",
        rivu_test::WriteV5ProductLinks("E:\\work\\Top.CATProduct",
                                       {{"E:\\work\\sub\\Sub.CATProduct", std::nullopt}},
                                       {{0, "Sub.1", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 5}}}));
    ASSERT_EQ(api->OpenDocument(Kit_string(path.c_str()), document), kitNoError);
    const Kit_SmartPtr<Kit_Component> top = Child(document->GetRootComponent(), 0);
    ASSERT_TRUE(top);
    ASSERT_EQ(top->GetNumChildren(), 1);
    const Kit_SmartPtr<Kit_Component> subInstance = Child(top, 0);
    EXPECT_EQ(subInstance->GetInstanceName(), Kit_string("Sub.1"));
    EXPECT_EQ(IntAttribute(*subInstance, "V5LinkFound"), 1);
    const Kit_SmartPtr<Kit_Component> sub = Child(subInstance, 0);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->GetFullPathName().c_str(), folder.File("asm/sub/Sub.CATProduct"));
    ASSERT_EQ(sub->GetNumChildren(), 2);
    const double x[] = {10, -10};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Kit_SmartPtr<Kit_Component> wheel = Child(sub, i);
        EXPECT_EQ(IntAttribute(*wheel, "V5LinkFound"), 1);
        EXPECT_DOUBLE_EQ(wheel->GetTransfo().GetOrigin().x, x[i]);
        EXPECT_EQ(Child(wheel, 0)->GetFullPathName().c_str(), folder.File("asm/sub/Wheel.CATPart"));
    }
    EXPECT_EQ(kit_reading_diagnostics().LinkedDocumentsMissing(), 0);
}

// The link table names each document by its identifier too: a namesake
// found where the link points is another document, never read, and said;
// a product saved in another folder finds its documents where they moved.
TEST_F(ProductReadingTest, LinkedDocumentsAreCheckedByTheirIdentifier)
{
    std::filesystem::create_directories(folder.path() / "copy" / "asm" / "parts");
    rivu_test::V5PartSpec other = rivu_test::CubePart();
    other.identity = rivu_test::TestUuid(0x7777, 0x1, 0x2, 0x3);
    folder.Write("copy/asm/Wheel.CATPart", rivu_test::WriteV5Part(other));
    folder.Write("copy/asm/Axle.CATPart", rivu_test::WriteV5Part(rivu_test::CubePart()));
    folder.Write("copy/asm/Hub.CATPart", rivu_test::WriteV5Part(other));
    folder.Write("copy/asm/parts/Nut.CATPart", rivu_test::WriteV5Part(rivu_test::CubePart()));
    const auto linked = rivu_test::V5PartIdentity();
    const std::string path =
        folder.Write("copy/asm/Top.CATProduct",
                     rivu_test::WriteV5ProductLinks("E:\\work\\asm\\Top.CATProduct",
                                                    {{"E:\\work\\asm\\Wheel.CATPart", linked},
                                                     {"E:\\work\\asm\\Axle.CATPart", linked},
                                                     {"E:\\work\\asm\\Hub.CATPart", std::nullopt},
                                                     {"E:\\work\\asm\\parts\\Nut.CATPart", linked}},
                                                    {}));
    ASSERT_EQ(api->OpenDocument(Kit_string(path.c_str()), document), kitNoError);
    const Kit_SmartPtr<Kit_Component> product = Child(document->GetRootComponent(), 0);
    ASSERT_TRUE(product);
    ASSERT_EQ(product->GetNumChildren(), 4);
    struct Expected {
        const char* name;
        int found;
    };
    const Expected expected[] = {{"Wheel", 0}, {"Axle", 1}, {"Hub", 1}, {"Nut", 1}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        const Kit_SmartPtr<Kit_Component> instance = Child(product, i);
        ASSERT_TRUE(instance);
        EXPECT_EQ(IntAttribute(*instance, "V5LinkFound"), expected[i].found);
    }
    EXPECT_EQ(Child(Child(product, 3), 0)->GetFullPathName().c_str(),
              folder.File("copy/asm/parts/Nut.CATPart"));
    // The namesake is said, with why, and counted for the import's line.
    const Kit_Diagnostics& reports = kit_reading_diagnostics();
    ASSERT_EQ(reports.LinkedDocumentsMissing(), 1);
    EXPECT_EQ(reports.LinkedMissingNames()[0],
              "Wheel.CATPart (" + folder.File("copy/asm/Wheel.CATPart") + " is another document)");
    // Read all the same, its component refuses the namesake.
    Kit_SmartPtr<Kit_Component> wheel = Child(Child(product, 0), 0);
    EXPECT_EQ(IntAttribute(*wheel, "V5LinkFound"), 0);
    Kit_SmartPtr<Kit_Node> root;
    EXPECT_NE(api->ReadComponent(wheel, root), kitNoError);
    api->EndComponent(wheel);
}

// What a linked document's identifiers let the reader check, case by case,
// for a product read through its structure and for one listed from its
// link table, parts and a sub-product alike: a document that holds the
// link's identifier is read as it is; one read with no identifier on
// either side carries load status 30000; one that does not hold it is
// another document, unless the read options adopt it (status 30000 too,
// and said).
TEST_F(ProductReadingTest, LinkedDocumentsCarryWhatTheirIdentifiersLetBeChecked)
{
    const auto part = rivu_test::V5PartIdentity();
    const auto product = rivu_test::V5ProductIdentity();
    const auto unknown = rivu_test::TestUuid(0x7777, 0x1, 0x2, 0x3);
    rivu_test::V5PartSpec anonymous = rivu_test::CubePart();
    anonymous.identity = std::array<std::uint8_t, 16>{};
    rivu_test::V5PartSpec other = rivu_test::CubePart();
    other.identity = unknown;
    const std::vector<std::uint8_t> cube = rivu_test::WriteV5Part(rivu_test::CubePart());
    const std::vector<std::uint8_t> sub =
        rivu_test::WriteV5ProductLinks("E:\\work\\Sub.CATProduct", {}, {});
    struct Case {
        const char* file;
        std::vector<std::uint8_t> bytes;
        std::optional<std::array<std::uint8_t, 16>> link;
        int found, status;                // read options as they come
        int adoptedFound, adoptedStatus;  // adopting documents
    };
    const Case cases[] = {
        {"Held.CATPart", cube, part, 1, -99, 1, -99},
        {"NoLinkIdentifier.CATPart", cube, std::nullopt, 1, 30000, 1, 30000},
        // It holds the link's identifier on its part container, and has
        // none of its own.
        {"NoOwnIdentifier.CATPart", rivu_test::WriteV5Part(anonymous),
         rivu_test::TestUuid(0x123456, 0x12c, 0x5eb81c33, 0xc1f), 1, 30000, 1, 30000},
        {"Other.CATPart", rivu_test::WriteV5Part(other), part, 0, -99, 1, 30000},
        {"HeldSub.CATProduct", sub, product, 1, -99, 1, -99},
        {"NoLinkIdentifierSub.CATProduct", sub, std::nullopt, 1, 30000, 1, 30000},
        {"OtherSub.CATProduct", sub, unknown, 0, -99, 1, 30000},
    };
    constexpr int kCases = static_cast<int>(std::size(cases));
    std::vector<rivu_test::V5ProductLink> links;
    std::vector<rivu_test::V5ProductInstance> instances;
    for (const Case& c : cases) {
        folder.Write(c.file, c.bytes);
        links.push_back({std::string("E:\\work\\") + c.file, c.link});
        instances.push_back({static_cast<int>(instances.size()), std::string(c.file) + ".1"});
    }
    for (const bool walked : {true, false}) {
        for (const bool adopt : {false, true}) {
            SCOPED_TRACE(std::string(walked ? "structure" : "link table") +
                         (adopt ? ", adopting" : ""));
            const std::string path =
                folder.Write("Top.CATProduct",
                             rivu_test::WriteV5ProductLinks(
                                 "E:\\work\\Top.CATProduct", links,
                                 walked ? instances : std::vector<rivu_test::V5ProductInstance>{}));
            (*Kit_ReadOptions::Current())->adoptDocumentUuid = adopt ? 1 : 0;
            kit_reading_diagnostics().Clear();
            ASSERT_EQ(api->OpenDocument(Kit_string(path.c_str()), document), kitNoError);
            const Kit_SmartPtr<Kit_Component> top = Child(document->GetRootComponent(), 0);
            ASSERT_TRUE(top);
            ASSERT_EQ(top->GetNumChildren(), kCases);
            for (int i = 0; i < kCases; ++i) {
                const Case& c = cases[i];
                SCOPED_TRACE(c.file);
                const Kit_SmartPtr<Kit_Component> instance = Child(top, i);
                EXPECT_EQ(IntAttribute(*instance, "V5LinkFound"), adopt ? c.adoptedFound : c.found);
                const Kit_SmartPtr<Kit_Component> prototype = Child(instance, 0);
                EXPECT_EQ(IntAttribute(*prototype, "V5FileUuidMismatch"),
                          adopt ? c.adoptedStatus : c.status);
            }
            // Each document taken in another's place is said once.
            int adopted = 0;
            for (const Kit_Diagnostic& report : kit_reading_diagnostics().Kept())
                adopted +=
                    report.message.find("does not hold the link's identifier") != std::string::npos;
            EXPECT_EQ(adopted, adopt ? 2 : 0);
            EXPECT_EQ(kit_reading_diagnostics().LinkedDocumentsMissing(), adopt ? 0 : 2);
            api->EndDocument(document);
            document.Clear();
        }
    }
}

// The annotation sets of a linked sub-product are read while the product is
// (the connector list they start), with the number of its component in the
// whole product, unless the read options leave them unread; the opened
// product's own keys stay its own.
TEST_F(ProductReadingTest, LinkedSubProductsAnnotationSetsAreReadWithTheProduct)
{
    folder.Write(
        "Sub.CATProduct",
        rivu_test::WriteV5Product({"C:\\work\\Bolt.CATPart"}, {{0, "Bolt.1"}},
                                  {{"CATTTRSCont", rivu_test::WriteProductAnnotationStream()}}));
    const std::string path = folder.Write(
        "Top.CATProduct", rivu_test::WriteV5ProductLinks(
                              "E:\\work\\Top.CATProduct",
                              {{"E:\\work\\Sub.CATProduct", std::nullopt}}, {{0, "Sub.1"}}));
    for (const std::uint8_t skip : {0, 1}) {
        SCOPED_TRACE(int(skip));
        (*Kit_ReadOptions::Current())->skipAnnotationSetStatus = skip;
        ASSERT_EQ(api->OpenDocument(Kit_string(path.c_str()), document), kitNoError);
        const g5r_ConnectorList* list = g5r_fdt_connector_list();
        if (skip != 0) {
            EXPECT_EQ(list, nullptr);
        } else {
            EXPECT_NE(list, nullptr);
        }
        EXPECT_EQ(g5r_fdt_globals().fileIndex, -1);
        api->EndDocument(document);
        document.Clear();
    }
}

// A sub-product in a folder of its own links a product saved elsewhere that
// now stands beside it, and what the linked product adds to the read (its
// annotation sets) must come from the file found there. When the opened
// product names its own document (an instance of link 0), the folder it was
// saved in is known and the link is re-rooted on the document being read:
// that must be the sub-product, not the opened product. When it does not,
// the link is found only by the walk's search beside the linking document,
// and the walked node must carry that file, not the link's path.
TEST_F(ProductReadingTest, SubProductsLinksAreFoundFromItsOwnFolder)
{
    std::filesystem::create_directories(folder.path() / "asm" / "mid");
    folder.Write("asm/mid/Sub.CATProduct",
                 rivu_test::WriteV5Product(
                     {"C:\\work\\Bolt.CATPart"}, {{0, "Bolt.1"}},
                     {{"CATTTRSCont", rivu_test::WriteProductAnnotationStream()}}));
    folder.Write("asm/mid/Mid.CATProduct",
                 rivu_test::WriteV5ProductLinks("E:\\work\\mid\\Mid.CATProduct",
                                                {{"D:\\elsewhere\\Sub.CATProduct", std::nullopt}},
                                                {{0, "Sub.1"}}));
    const struct {
        const char* name;
        bool savedFolderKnown;
    } cases[] = {{"saved folder known", true}, {"no saved folder", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<rivu_test::V5ProductInstance> instances{{0, "Mid.1"}};
        if (c.savedFolderKnown) instances.insert(instances.begin(), {-1, "Self.1"});
        const std::string path = folder.Write(
            "asm/Top.CATProduct",
            rivu_test::WriteV5ProductLinks("E:\\work\\Top.CATProduct",
                                           {{"E:\\work\\mid\\Mid.CATProduct", std::nullopt}},
                                           instances));
        (*Kit_ReadOptions::Current())->skipAnnotationSetStatus = 0;
        ASSERT_EQ(api->OpenDocument(Kit_string(path.c_str()), document), kitNoError);
        const Kit_SmartPtr<Kit_Component> top = Child(document->GetRootComponent(), 0);
        ASSERT_TRUE(top);
        ASSERT_EQ(top->GetNumChildren(), 1);
        const Kit_SmartPtr<Kit_Component> mid = Child(Child(top, 0), 0);
        ASSERT_TRUE(mid);
        EXPECT_EQ(mid->GetFullPathName().c_str(), folder.File("asm/mid/Mid.CATProduct"));
        ASSERT_EQ(mid->GetNumChildren(), 1);
        EXPECT_EQ(IntAttribute(*Child(mid, 0), "V5LinkFound"), 1);
        EXPECT_EQ(Child(Child(mid, 0), 0)->GetFullPathName().c_str(),
                  folder.File("asm/mid/Sub.CATProduct"));
        EXPECT_NE(g5r_fdt_connector_list(), nullptr) << "the annotation sets of Sub were not read";
        api->EndDocument(document);
        document.Clear();
    }
}

}  // namespace

namespace {

// A product whose sub-assemblies are kept in its own document, read from the
// walked product tree: each sub-assembly one prototype shared by its
// instances, holding the instances of the parts it links; the parts at the
// top level are placed once each.
TEST_F(ProductReadingTest, ProductsKeptInTheDocumentShareOnePrototype)
{
    const std::string path = CorpusFile("kaansancakdar__Stewart_Platform/CAD/ASSEM3.CATProduct");
    if (path.empty()) GTEST_SKIP() << "no corpus product with products kept in the document";
    ASSERT_EQ(api->OpenDocument(Kit_string(path.c_str()), document), kitNoError);
    const Kit_SmartPtr<Kit_Component> product = Child(document->GetRootComponent(), 0);
    ASSERT_TRUE(product);
    std::map<std::string, int> uses;
    std::map<std::string, std::set<const Kit_Component*>> prototypes;
    std::map<std::string, int> parts;
    for (int i = 0; i < product->GetNumChildren(); ++i) {
        const Kit_SmartPtr<Kit_Component> instance = Child(product, i);
        ASSERT_TRUE(instance);
        const Kit_SmartPtr<Kit_Component> prototype = Child(instance, 0);
        ASSERT_TRUE(prototype);
        const std::string name = prototype->GetName().c_str();
        ++uses[name];
        prototypes[name].insert(prototype.get());
        if (IntAttribute(*instance, "V5InDocument") == 1) {
            for (int k = 0; k < prototype->GetNumChildren(); ++k)
                EXPECT_EQ(IntAttribute(*Child(prototype, k), "V5LinkFound"), 1);
            parts[name] = prototype->GetNumChildren();
        } else {
            EXPECT_EQ(IntAttribute(*instance, "V5LinkFound"), 1) << name;
        }
    }
    const std::map<std::string, int> expectedUses{
        {"Assem0", 6}, {"Assem1", 6}, {"Assem2", 1}, {"BOTTOM", 1}, {"DYNAMIXEL_HN05-N102", 6},
        {"DYNAMIXEL_MX106R", 6}, {"Part1", 1}};
    EXPECT_EQ(uses, expectedUses);
    // A leg of a link and two ball joints, and one of an arm and a ball joint.
    EXPECT_EQ(parts["Assem0"], 3);
    EXPECT_EQ(parts["Assem1"], 2);
    EXPECT_EQ(prototypes["Assem0"].size(), 1u);
    EXPECT_EQ(prototypes["Assem1"].size(), 1u);
}

// A product's welds: each weld whose link names, in the material role, an
// instance of a part becomes an instance, under the product's "Weld Link",
// of a weld holding an instance of that part; a weld of another role
// brings nothing.
TEST_F(ProductReadingTest, WeldsOfAProductBecomeItsWeldLink)
{
    folder.Write("Plate.CATPart", rivu_test::WriteV5Part(rivu_test::CubePart()));
    const std::string path = folder.Write(
        "Frame.CATProduct",
        rivu_test::WriteV5WeldedProduct({"C:\\work\\Plate.CATPart"},
                                        {{0, "Plate.1"}, {0, "Plate.2"}},
                                        {{"Seam.1", "Plate.1", "PrtR#Material.1"},
                                         {"Spot.1", "Plate.2", "PrtR#Joint.1"}}));
    ASSERT_EQ(api->OpenDocument(Kit_string(path.c_str()), document), kitNoError);
    const Kit_SmartPtr<Kit_Component> product = Child(document->GetRootComponent(), 0);
    ASSERT_TRUE(product);
    ASSERT_EQ(product->GetNumChildren(), 3);
    const Kit_SmartPtr<Kit_Component> link = Child(product, 2);
    EXPECT_EQ(link->GetInstanceName(), Kit_string("Weld Link"));
    const Kit_SmartPtr<Kit_Component> container = Child(link, 0);
    ASSERT_TRUE(container);
    // The product's one connection tree: the set of its welds, holding
    // the weld made of the plate.
    ASSERT_EQ(container->GetNumChildren(), 1);
    const Kit_SmartPtr<Kit_Component> set = Child(container, 0);
    EXPECT_STREQ(set->GetInstanceName().c_str(), "Welds");
    ASSERT_TRUE(Child(set, 0));
    ASSERT_EQ(Child(set, 0)->GetNumChildren(), 1);
    const Kit_SmartPtr<Kit_Component> seam = Child(Child(set, 0), 0);
    EXPECT_STREQ(seam->GetInstanceName().c_str(), "Seam.1");
    EXPECT_EQ(seam->GetInfo()->GetBlankedStatus(), 0);
    const Kit_SmartPtr<Kit_Component> weld = Child(seam, 0);
    ASSERT_TRUE(weld);
    ASSERT_EQ(weld->GetNumChildren(), 1);
    const Kit_SmartPtr<Kit_Component> part = Child(weld, 0);
    EXPECT_STREQ(part->GetInstanceName().c_str(), "Seam.1");
    const Kit_SmartPtr<Kit_Component> material = Child(part, 0);
    ASSERT_TRUE(material);
    EXPECT_STREQ(material->GetName().c_str(), "Plate");
}

// The connection trees a real product keeps on its components (here its
// assembly constraints) are what its welds are read from: each component
// holding some gets its weld container built, and since no constraint
// names a part a weld is made of, none reaches the product's tree.
TEST_F(ProductReadingTest, ConnectionTreesOfARealProductAreReadForWelds)
{
    const std::string path = CorpusFile("sirapassorn-junpong__catia/slider_crank.CATProduct");
    if (path.empty()) GTEST_SKIP() << "no corpus product with connection trees";
    ASSERT_EQ(api->OpenDocument(Kit_string(path.c_str()), document), kitNoError);
    const Kit_SmartPtr<Kit_Component> product = Child(document->GetRootComponent(), 0);
    ASSERT_TRUE(product);
    int built = 0;
    for (int i = 0; i < document->GetNumComponents(); ++i) {
        const Kit_SmartPtr<Kit_Component> held = document->GetComponent(i);
        if (held && held->GetFullPathName() == Kit_string("Weld Link")) ++built;
    }
    EXPECT_EQ(built, 2) << "the container of the top product's welds and its instance";
    std::vector<Kit_SmartPtr<Kit_Component>> pending{document->GetRootComponent()};
    int instances = 0;
    while (!pending.empty()) {
        const Kit_SmartPtr<Kit_Component> held = pending.back();
        pending.pop_back();
        EXPECT_NE(held->GetFullPathName(), Kit_string("Weld Link"));
        instances += held->GetKind() == kitComponentInstance ? 1 : 0;
        for (int i = 0; i < held->GetNumChildren(); ++i)
            if (const Kit_SmartPtr<Kit_Component> child = Child(held, i))
                pending.push_back(child);
    }
    EXPECT_EQ(instances, 4);
}

// Instances whose graphic record gives an assembly colour but no show
// state are shown, as the previews the two products store show them
// (the tail's yellow parts, the drill's blue fixing block); none is
// hidden and each keeps its colour.
TEST_F(ProductReadingTest, InstancesColouredWithoutAShowStateAreShown)
{
    struct Case {
        const char* file;
        std::set<int> objects;  // the instances' product objects
    } cases[] = {{"paramvirlobana__CAD_data/config_1__Structures__A-T-E-Tail-A.CATProduct",
                  {13, 16, 19, 22, 203, 231, 252, 267}},
                 {"OmarAskour__CAD-Multifunction-machine/gesamtBohrer.CATProduct",
                  {439, 817, 820, 823, 826}}};
    int read = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::set<int> met;
        const bool there = VisitCorpusInstances(c.file, [&](const Kit_Info& info, int object) {
            if (c.objects.count(object) == 0) return;
            met.insert(object);
            EXPECT_EQ(info.GetBlankedStatus(), 0) << "object " << object;
            EXPECT_NE(info.GetColorId(), -1) << "object " << object;
        });
        if (!there) continue;
        ++read;
        EXPECT_EQ(met, c.objects);
    }
    if (read == 0) GTEST_SKIP() << "no corpus product with such instances";
}

// An instance's assembly colour keeps the opacity its record stores as it
// stands (255 on the white cube the product's preview shows opaque, 170 to
// 172 on the tail's foams); a record that stores none leaves the opacity
// unset, so that the instance does not come in transparent.
TEST_F(ProductReadingTest, InstanceColoursKeepTheOpacityTheirRecordsStore)
{
    struct Case {
        const char* file;
        int object;  // the instance's product object
        Kit_RGB colour;
    } cases[] = {
        {"evereux__pycatia/tests__CF_SubProduct1.CATProduct", 4, Kit_RGB(255, 255, 255, 255)},
        {"paramvirlobana__CAD_data/config_1__Structures__A-T-E-Tail-A.CATProduct", 16,
         Kit_RGB(255, 255, 128, 172)},
        {"paramvirlobana__CAD_data/config_1__Structures__A-T-E-Tail-A.CATProduct", 13,
         Kit_RGB(255, 255, 128, -1)},
        {"OmarAskour__CAD-Multifunction-machine/gesamtBohrer.CATProduct", 439,
         Kit_RGB(0, 0, 255, -1)},
    };
    const auto parts = [](const Kit_RGB& k) {
        return std::vector<int>{k.red(), k.green(), k.blue(), k.alpha()};
    };
    int read = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", object " + std::to_string(c.object));
        std::optional<Kit_RGB> colour;
        const bool there = VisitCorpusInstances(c.file, [&](const Kit_Info& info, int object) {
            int r = 0, g = 0, b = 0, a = 0;
            if (object == c.object && kit_color_get_rgba(info.GetColorId(), r, g, b, a) == 0)
                colour = Kit_RGB(r, g, b, a);
        });
        if (!there) continue;
        ++read;
        ASSERT_TRUE(colour.has_value()) << "no coloured instance of that object";
        EXPECT_EQ(parts(*colour), parts(c.colour));
    }
    if (read == 0) GTEST_SKIP() << "no corpus product with such instances";
}

// Opening a product document for its product-level data, case by case;
// a link expecting another identifier than the document's refuses it.
TEST_F(ProductReadingTest, ProductDocumentOpeningGivesAStatusPerCase)
{
    const std::string product = folder.Write("Top.CATProduct", rivu_test::WriteV5Product({}));
    const std::string text = folder.Write("Text.CATProduct", std::string("no V5 document"));
    std::filesystem::create_directories(folder.File("Folder.CATProduct"));
    Kit_UUID stored;
    {
        std::int32_t release = -1;
        Kit_SmartPtr<Kit_Preview> preview;
        ASSERT_EQ(g5r_open_product_document(product, Kit_UUID(), 1, release, preview), 0);
        stored = g5r_doc_get_uuid();
        ASSERT_FALSE(stored.IsNull()) << "the written product stores no identifier";
        g5r_reader_free_paths();
    }
    Kit_UUID other = stored;
    other[3] ^= 0x55;

    struct Case {
        const char* what;
        std::string path;
        std::int32_t kind;
        Kit_UUID uuid;
        int status;
    } cases[] = {
        {"the product", product, 1, Kit_UUID(), 0},
        {"the linked product", product, 1, stored, 0},
        {"another product under its name", product, 1, other, kitErrorFileNotExist},
        {"missing", folder.File("Gone.CATProduct"), 1, Kit_UUID(), kitErrorFileNotExist},
        {"a folder", folder.File("Folder.CATProduct"), 1, Kit_UUID(), kitErrorOpenFiles},
        {"no V5 container", text, 1, Kit_UUID(), 1},
        {"a material library", product, 10, Kit_UUID(), kitErrorInputFile},
        {"no kind", product, 0, Kit_UUID(), kitErrorInputFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::int32_t release = -1;
        Kit_SmartPtr<Kit_Preview> preview;
        EXPECT_EQ(g5r_open_product_document(c.path, c.uuid, c.kind, release, preview),
                  c.status);
        // A success leaves the document's context for the reading; a
        // failure leaves nothing.
        if (c.status == 0) {
            EXPECT_EQ(g5r_doc_get_file_type(), 1);
            EXPECT_GE(release, 0);
        } else if (c.status != kitErrorInputFile) {
            EXPECT_EQ(g5r_doc_get_file_info(), nullptr);
        }
        g5r_reader_free_paths();
    }
}

// Each component read shows the product properties of its document; a
// product, which shows its description from the product tree, shows them
// once.
TEST_F(ProductReadingTest, ComponentsShowTheirDocumentsProductProperties)
{
    rivu_test::V5PartSpec wheel = rivu_test::CubePart();
    wheel.containers.emplace_back("CATProdCont", rivu_test::ProductSpecStream({}));
    folder.Write("Wheel.CATPart", rivu_test::WriteV5Part(wheel));
    const std::string path = folder.Write(
        "Car.CATProduct",
        rivu_test::WriteV5Product({"C:\\work\\Wheel.CATPart"}, {{0, "Wheel.1"}}));
    ASSERT_EQ(api->OpenDocument(Kit_string(path.c_str()), document), kitNoError);
    const Kit_SmartPtr<Kit_Component> product = Child(document->GetRootComponent(), 0);
    ASSERT_TRUE(product);
    ASSERT_EQ(product->GetNumChildren(), 1);
    const Kit_SmartPtr<Kit_Component> part = Child(Child(product, 0), 0);
    ASSERT_TRUE(part);

    const auto text = [](const Kit_string& value) {
        return std::string(value.c_str() != nullptr ? value.c_str() : "");
    };
    const auto rows = [&text](const Kit_Component& holder) {
        std::map<std::string, std::pair<std::string, std::string>> found;
        std::vector<std::string> titles;
        for (int i = 0; i < holder.GetNumMetaData(); ++i) {
            const Kit_SmartPtr<Kit_MetaData> data = holder.GetMetaData(i);
            titles.push_back(text(data->GetTitle()));
            found[text(data->GetTitle())] = {text(data->GetValueType()), text(data->GetValue())};
        }
        return std::make_pair(found, titles);
    };
    // Read twice, as a prototype is for each of its instances.
    Kit_SmartPtr<Kit_Node> root;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(api->ReadComponent(part, root), kitNoError);
        Kit_SmartPtr<Kit_Component> ended = part;
        api->EndComponent(ended);
    }
    const auto [partRows, partTitles] = rows(*part);
    EXPECT_EQ(std::count(partTitles.begin(), partTitles.end(), "Part Number"), 1);
    struct Row {
        const char* title;
        const char* type;
        const char* value;
    } expected[] = {{"Part Number", "STRING", "Top"}, {"Revision", "NULL", ""},
                    {"Source", "STRING", "unknown"}, {"Description", "NULL", ""}};
    for (const Row& row : expected) {
        SCOPED_TRACE(row.title);
        const auto at = partRows.find(row.title);
        ASSERT_NE(at, partRows.end());
        EXPECT_EQ(at->second.first, row.type);
        EXPECT_EQ(at->second.second, row.value);
    }

    const int before = product->GetNumMetaData();
    ASSERT_GT(before, 0) << "the product shows no description";
    ASSERT_EQ(api->ReadComponent(product, root), kitNoError);
    Kit_SmartPtr<Kit_Component> ended = product;
    api->EndComponent(ended);
    EXPECT_EQ(product->GetNumMetaData(), before);
    const auto [productRows, productTitles] = rows(*product);
    EXPECT_EQ(productRows.count("Part Number"), 0u);
    EXPECT_EQ(std::count(productTitles.begin(), productTitles.end(), "Part Number : "), 1);
}

// The end of a document frees the process-wide colour table; the colour
// ids components keep index the table of the session, or of the reader
// when no session runs, and keep their colours.
TEST(ColourTableTest, ColoursOutliveTheEndOfADocument)
{
    for (const bool session : {true, false}) {
        SCOPED_TRACE(session ? "session's table" : "reader's table");
        Kit_ColorTable sessionTable;
        if (session) kit_color_table_set_session_table(&sessionTable);
        {
            CatiaV5Reader reader;
            reader.KeepColourTable();
            const int red = kit_color_table_get_id_rgba(255, 0, 0, 255);
            EXPECT_EQ(g5r_end_document(), 0);
            const int blue = kit_color_table_get_id_rgba(0, 0, 255, 255);
            EXPECT_NE(blue, red);
            int r = -1, g = -1, b = -1, a = -1;
            ASSERT_EQ(kit_color_table_get_rgb(red, r, g, b, a), 0);
            EXPECT_EQ(std::vector<int>({r, g, b, a}), std::vector<int>({255, 0, 0, 255}));
            EXPECT_EQ(Kit_GetColorServicesState().sessionTable != &sessionTable, !session);
        }
        // The reader's table goes with the reader; a session's stays.
        EXPECT_EQ(Kit_GetColorServicesState().sessionTable, session ? &sessionTable : nullptr);
        kit_color_table_set_session_table(nullptr);
    }
}

}  // namespace
