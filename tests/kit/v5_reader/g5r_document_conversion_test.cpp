// The conversion routes that read tessellations: a part reads its CGR
// container after its model (its bodies take their colours from it, and a
// container that does not read costs the part nothing but a report); a
// stand-alone tessellated document is read as its scene, and a release the
// reader does not read refuses it with its reason.
#include "kit/v5_reader/g5r_document_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_reader.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_progress.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/properties/g5r_extensions.h"
#include "kit/properties/g5r_materials.h"
#include "kit/v5/g5r_doc_context.h"
#include "tests/kit/v5_reader/v5_session_fixture.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgr_writer.h"
#include "tests/support/corpus.h"
#include "tests/support/extension_stream_writer.h"
#include "tests/support/v5_part_writer.h"

namespace {

using rivu_test::CgmCubeKeys;
using v5_reader_test::Count;

// The tessellation of the cube part: one box whose node is the cube's body
// and whose faces are the cube's faces, each in a colour of its own.
rivu_test::CgrTestScene CubeTessellation()
{
    rivu_test::CgrTestScene scene;
    rivu_test::CgrTestBody body = rivu_test::CgrBoxBody(CgmCubeKeys::body, {0, 0, 0}, {10, 10, 10});
    for (std::size_t f = 0; f < body.faces.size(); ++f) {
        body.faces[f].id = CgmCubeKeys::face + static_cast<std::int32_t>(f);
        const auto red = static_cast<std::uint32_t>(0x10 * (f + 1));
        body.faces[f].rgba = red << 24 | 0x002030FFu;  // 0xRRGGBBAA
    }
    scene.bodies.push_back(body);
    return scene;
}

bool Reported(const std::string& text)
{
    for (const Kit_Diagnostic& report : kit_reading_diagnostics().Kept()) {
        if (report.message.find(text) != std::string::npos) return true;
    }
    return false;
}

// Every node below the element, depth first, each once.
void Walk(const Kit_SmartPtr<Kit_DocElement>& element, std::vector<Kit_DocElement*>& seen)
{
    if (!element || std::find(seen.begin(), seen.end(), element.get()) != seen.end()) return;
    seen.push_back(element.get());
    for (int i = 0; i < element->GetNumChildren(); ++i) Walk(element->GetChild(i), seen);
}

class DocumentConversionTest : public v5_reader_test::V5SessionTest {
protected:
    // The nodes of the document's root component, read; none (and a
    // failure) when the document does not read.
    std::vector<Kit_DocElement*> ReadNodes(const std::string& path)
    {
        Kit_ErrorStatus status = kitNoError;
        const Kit_SmartPtr<Kit_Node> root = ReadRoot(path, status);
        EXPECT_EQ(status, kitNoError);
        EXPECT_TRUE(root);
        std::vector<Kit_DocElement*> nodes;
        Walk(root, nodes);
        return nodes;
    }
};

TEST_F(DocumentConversionTest, APartReadsItsTessellationAndItsBodiesTakeItsColours)
{
    rivu_test::V5PartSpec part = rivu_test::CubePart();
    part.cgr = rivu_test::WriteCgrContainer(CubeTessellation());
    const std::string path = folder.Write("cube.CATPart", rivu_test::WriteV5Part(part));
    Kit_ErrorStatus status = kitNoError;
    Kit_SmartPtr<Kit_Node> root = ReadRoot(path, status);
    ASSERT_EQ(status, kitNoError);
    ASSERT_TRUE(root);
    const g5r_CgrReader* tessellation = g5r_cgr_current();
    ASSERT_NE(tessellation, nullptr);
    EXPECT_FALSE(tessellation->standalone);
    EXPECT_EQ(tessellation->release, 19);
    Kit_SmartPtr<Kit_Node> node = Kit_SmartPtr<Kit_Node>::CheckedCast(root->GetChild(0));
    ASSERT_TRUE(node);
    Kit_SmartPtr<Kit_Body> body = node->GetBody();
    ASSERT_TRUE(body);
    EXPECT_EQ(Count(*body).faces, 6);
    // Each face has the colour its tessellated face carries.
    int faces = 0;
    for (std::uint32_t i = 0; i < body->GetEntities().size(); ++i) {
        const auto& entity = body->GetEntities()[i];
        if (!entity || !entity->IsKindOf(kitClassFace)) continue;
        const Kit_SmartPtr<Kit_Info> info = entity->info();
        ASSERT_TRUE(info);
        const int f = info->GetId() - CgmCubeKeys::face;
        EXPECT_EQ(info->GetColorId(),
                  kit_color_table_get_id(Kit_RGB(0x10 * (f + 1), 0x20, 0x30, 255)))
            << "face " << info->GetId();
        ++faces;
    }
    EXPECT_EQ(faces, 6);
    // The document's end frees the tessellation with its containers.
    End();
    EXPECT_EQ(g5r_cgr_current(), nullptr);
}

// A part's electrical extension properties are read with it, and go with
// the document.
TEST_F(DocumentConversionTest, APartsExtensionPropertiesAreReadWithIt)
{
    rivu_test::V5PartSpec part = rivu_test::CubePart();
    part.containers = {
        {"CATProdCont", rivu_test::WriteExtendedObjectsStream({"Product1", "Elbow.1", "Pipe.1"})},
        {"CATElecBehaviourCont", rivu_test::WriteExtensionStream(rivu_test::ElectricalExtensions(
                                     rivu_test::V5PartIdentity()))}};
    const std::string path = folder.Write("wired.CATPart", rivu_test::WriteV5Part(part));
    Kit_ErrorStatus status = kitNoError;
    Kit_SmartPtr<Kit_Node> root = ReadRoot(path, status);
    ASSERT_EQ(status, kitNoError);
    ASSERT_TRUE(root);
    const g5r_PropertyMap* map = g5r_property_map();
    ASSERT_NE(map, nullptr);
    std::size_t properties = 0;
    for (const auto& [id, list] : *map) properties += list.size();
    EXPECT_EQ(map->size(), 1u);
    EXPECT_EQ(properties, 4u);
    End();
    EXPECT_EQ(g5r_property_map(), nullptr);
}

TEST_F(DocumentConversionTest, ATessellationThatDoesNotReadCostsThePartOnlyAReport)
{
    const rivu_test::CgrTestScene scene = CubeTessellation();
    rivu_test::CgrTestStreams cut = rivu_test::WriteCgrStreams(scene);
    cut.sceneGraph.resize(cut.nodeOffsets[0] + 60);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> cgr;
    } cases[] = {
        {"no container", std::vector<std::uint8_t>(200, 0x41)},
        {"scene graph cut short", rivu_test::WriteCgrContainer(scene, cut)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rivu_test::V5PartSpec part = rivu_test::CubePart();
        part.cgr = c.cgr;
        const std::string path =
            folder.Write(std::string(c.name) + ".CATPart", rivu_test::WriteV5Part(part));
        Kit_ErrorStatus status = kitNoError;
        Kit_SmartPtr<Kit_Node> root = ReadRoot(path, status);
        EXPECT_EQ(status, kitNoError);
        ASSERT_TRUE(root);
        EXPECT_TRUE(Reported("the part's tessellation does not read"));
        EXPECT_EQ(g5r_cgr_current(), nullptr);
        Kit_SmartPtr<Kit_Node> node = Kit_SmartPtr<Kit_Node>::CheckedCast(root->GetChild(0));
        ASSERT_TRUE(node);
        Kit_SmartPtr<Kit_Body> body = node->GetBody();
        ASSERT_TRUE(body);
        EXPECT_EQ(Count(*body).faces, 6);
        End();
        kit_reading_diagnostics().Clear();
    }
}

TEST_F(DocumentConversionTest, ATessellatedDocumentOfAReleaseNotReadIsRefusedWithItsReason)
{
    rivu_test::CgrTestScene box;
    box.bodies.push_back(rivu_test::CgrBoxBody(40, {0, 0, 0}, {1, 1, 1}));
    rivu_test::CgrTestScene later = box;
    later.release = 20;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"r9", rivu_test::WriteRawCgrFile(box, 905), "CGR release 9 is not read"},
        {"r20", rivu_test::WriteCgrContainer(later), "CGR release 20 is not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write(std::string(c.name) + ".cgr", c.bytes);
        EXPECT_EQ(api->OpenDocument(Kit_string(path.c_str()), document),
                  kitErrorVersionNotSupported);
        EXPECT_FALSE(document);
        EXPECT_TRUE(Reported(c.reason));
        api->EndDocument(document);
        kit_reading_diagnostics().Clear();
    }
}

// Whatever throws during a conversion (here a progress display that fails
// while the object table is read) refuses the document with the code of a
// bad input file, and the report carries the exception's own text.
TEST_F(DocumentConversionTest, AnExceptionDuringTheConversionRefusesTheDocumentWithItsText)
{
    const std::string path =
        folder.Write("cube.CATPart", rivu_test::WriteV5Part(rivu_test::CubePart()));
    struct Case {
        const char* name;
        Kit_ProgressCallback progress;
        const char* reported;
    };
    const Case cases[] = {
        {"a standard exception",
         [](std::int32_t*, std::int32_t*) {
             throw std::runtime_error("the progress display has gone");
         },
         "conversion stopped: the progress display has gone"},
        {"any other", [](std::int32_t*, std::int32_t*) { throw 7; },
         "conversion stopped by an exception of no known kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit_set_progress_callback(c.progress);
        Kit_ErrorStatus status = kitNoError;
        EXPECT_FALSE(ReadRoot(path, status));
        kit_set_progress_callback(nullptr);
        EXPECT_EQ(status, kitErrorInputFile);
        EXPECT_TRUE(Reported(c.reported));
        End();
        kit_reading_diagnostics().Clear();
    }
}

// Real documents with a material stream: the conversion of a part fills
// the first material map (which the part's feature-tree nodes ask) with
// what it applies, under the id of the element in the part's spec, that of
// a product the second (which its components ask); ending the document
// releases both.
TEST_F(DocumentConversionTest, ARealDocumentsMaterialsAreReadWithIt)
{
    const struct {
        const char* file;
        const g5r_MaterialMap* (*map)();
        std::map<int, std::string> materials;  // by element
    } cases[] = {
        // Each body its own: "Brass" on PartBody (4), "Lead" on AnotherPartBody.
        {"evereux__pycatia/tests__CF_catia_measurable_part.CATPart", g5r_material_map_get,
         {{4, "Brass"}, {240, "Lead"}}},
        {"4ndries__Design-project-CATIA-Files/Wheel.CATPart", g5r_material_map_get,
         {{4, "DS Yellow"}}},
        {"OmarAskour__CAD-Multifunction-machine/gesamtBohrer.CATProduct", g5r_material_map2_get,
         {}},
    };
    int read = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path;
        for (const std::string& corpus : rivu_test::CorpusDirectories())
            if (std::filesystem::exists(corpus + "/" + c.file)) path = corpus + "/" + c.file;
        if (path.empty()) continue;
        ++read;
        Kit_ErrorStatus status = kitNoError;
        ReadRoot(path, status);
        ASSERT_EQ(status, kitNoError);
        // A product's own data reads with the product under its container.
        Kit_SmartPtr<Kit_Node> node;
        if (component->GetKind() == kitComponentContainer) {
            ASSERT_EQ(api->ReadComponent(component->GetChild(0), node), kitNoError);
        }
        const g5r_MaterialMap* map = c.map();
        ASSERT_NE(map, nullptr);
        std::map<int, std::string> names;
        for (const auto& [element, material] : *map) {
            ASSERT_TRUE(material);
            names[element] = material->name.Utf8();
        }
        EXPECT_EQ(names, c.materials);
        End();
        EXPECT_EQ(g5r_material_map_get(), nullptr);
        EXPECT_EQ(g5r_material_map2_get(), nullptr);
    }
    if (read == 0) GTEST_SKIP() << "no corpus document with a material stream";
}

// The path of a corpus file, empty when no corpus folder holds it.
std::string CorpusFile(const char* file)
{
    for (const std::string& corpus : rivu_test::CorpusDirectories())
        if (std::filesystem::exists(corpus + "/" + file)) return corpus + "/" + file;
    return {};
}

// A real part's materials, read from its material stream, go on the nodes
// of the bodies they are applied to: each body's node holds its own, and no
// other node holds one.
TEST_F(DocumentConversionTest, ARealPartsMaterialsReachTheNodesOfTheirBodies)
{
    const struct {
        const char* file;
        std::map<std::string, std::string> materials;  // by body
    } cases[] = {
        {"evereux__pycatia/tests__CF_catia_measurable_part.CATPart",
         {{"PartBody", "Brass"}, {"AnotherPartBody", "Lead"}}},
        {"4ndries__Design-project-CATIA-Files/Wheel.CATPart", {{"Body.1", "DS Yellow"}}},
    };
    int read = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = CorpusFile(c.file);
        if (path.empty()) continue;
        ++read;
        std::map<std::string, std::string> held;
        for (Kit_DocElement* node : ReadNodes(path)) {
            const Kit_SmartPtr<Kit_Info> info = node->GetInfo();
            if (!info || !info->GetAttachedObject()) continue;
            const Kit_material* material = Kit_material::CheckedCast(info->GetAttachedObject().get());
            ASSERT_NE(material, nullptr) << node->GetName().Utf8();
            EXPECT_TRUE(held.emplace(node->GetName().Utf8(), material->name.Utf8()).second)
                << node->GetName().Utf8() << " twice";
        }
        EXPECT_EQ(held, c.materials);
        End();
    }
    if (read == 0) GTEST_SKIP() << "no corpus part with a material";
}

// Every conversion fills the model header of the document it reads: parts,
// drawings and tessellated documents, real ones where the corpus has them.
// (The reads of a product and of a material library end their document, and
// the header with it, before they return.)
TEST_F(DocumentConversionTest, EveryConversionFillsTheModelHeader)
{
    struct Case {
        std::string name;
        std::string path;
    };
    std::vector<Case> cases = {
        {"cube part", folder.Write("cube.CATPart", rivu_test::WriteV5Part(rivu_test::CubePart()))},
        {"tessellated document",
         folder.Write("cube.cgr", rivu_test::WriteCgrContainer(CubeTessellation()))},
    };
    for (const char* file : {"evereux__pycatia/tests__CF_catia_measurable_part.CATPart",
                             "MariusSurduc__Flansa/Drawing1.CATDrawing"}) {
        const std::string path = CorpusFile(file);
        if (!path.empty()) cases.push_back({file, path});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_ErrorStatus status = kitNoError;
        ReadRoot(c.path, status);
        ASSERT_EQ(status, kitNoError);
        const g5r_ModelHeader* header = g5r_doc_model_header();
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->producerCount, 1);
        EXPECT_EQ(header->producerLines[0], "ZERA CATIA V5 Read converter  ---");
        EXPECT_EQ(header->unit, "MM");
        EXPECT_EQ(header->tolerance, "0.005");
        EXPECT_EQ(header->shortValue, 50);
        End();
        EXPECT_EQ(g5r_doc_model_header(), nullptr);
    }
}

// A real part whose Corresp stream is not there (its container's class
// renamed, so that it is typed as nothing): its feature tree is read when its
// nodes are, and gives the part its name, its bodies' groups and its
// parameters; the tree names no body (the Corresp stream gives the features
// their geometry), so the bodies come as the geometry stream and its show
// stream list them, which is said.
TEST_F(DocumentConversionTest, APartWithoutItsCorrespStreamStillReadsItsFeatureTree)
{
    const std::string path = CorpusFile("evereux__pycatia/tests__CF_catia_measurable_part.CATPart");
    if (path.empty()) GTEST_SKIP() << "the corpus part is not there";
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    const std::string from = "CATMFBRP", to = "CATMFBRX";
    int renamed = 0;
    for (auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
         at != bytes.end(); at = std::search(at, bytes.end(), from.begin(), from.end())) {
        std::copy(to.begin(), to.end(), at);
        ++renamed;
    }
    ASSERT_GT(renamed, 0);
    kit_reading_diagnostics().Clear();
    const std::vector<Kit_DocElement*> nodes = ReadNodes(folder.Write("no-corresp.CATPart", bytes));
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nodes.front()->GetName().Utf8(), "CF_catia_measurable_part");
    std::set<std::string> names;
    int bodies = 0;
    for (Kit_DocElement* node : nodes) {
        names.insert(node->GetName().Utf8());
        const auto* kit = Kit_Node::CheckedCast(node);
        if (kit != nullptr && kit->GetNodeType() == kitNodeBody) ++bodies;
    }
    for (const char* feature : {"PartBody", "AnotherPartBody", "Material"})
        EXPECT_EQ(names.count(feature), 1u) << feature;
    EXPECT_GT(bodies, 0);
    EXPECT_TRUE(Reported("bodies are read as the stream shows them"));
    // They all come: none is said lost.
    for (const Kit_Diagnostic& report : kit_reading_diagnostics().Kept())
        EXPECT_NE(report.severity, Kit_Severity::Error) << report.message;
    End();
    kit_reading_diagnostics().Clear();
}

}  // namespace
