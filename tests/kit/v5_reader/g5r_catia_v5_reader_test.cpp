// The V5 reader as the session drives it: one reader per process, the
// guard of the document read, documents written by the test writers read
// into a component tree with its nodes and bodies, and failures that give
// a status and no document.
#include "kit/v5_reader/g5r_catia_v5_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "kit/base/kit_exception.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/curves/kit_curve.h"
#include "kit/fdt/g5r_connector_list.h"
#include "kit/fdt/g5r_fdt_assembly_connectors.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_connector.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_file_utils.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_model_state.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_reader.h"
#include "kit/model/kit_reading_context.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/properties/g5r_measure_stream.h"
#include "kit/properties/g5r_measure_values.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "tests/kit/v5_reader/v5_session_fixture.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/measure_stream_writer.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/v5_part_writer.h"

namespace {

using rivu_test::CgmCubeKeys;
using v5_reader_test::BodyCounts;
using v5_reader_test::Count;
using v5_reader_test::IntAttribute;

using V5ReaderTest = v5_reader_test::V5SessionTest;

TEST(CatiaV5ReaderCreateTest, CreatingTwiceGivesOneReader)
{
    ASSERT_TRUE(g5r_catia_v5_reader_create());
    CatiaV5Reader* first = g5r_catia_v5_reader();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(g5r_catia_v5_reader_create());
    EXPECT_EQ(g5r_catia_v5_reader(), first);
    EXPECT_EQ(kit_registered_reader(g5r_kV5ReaderSlot), first);
    // The same reader reads tessellated documents.
    EXPECT_EQ(kit_registered_reader(g5r_kTessellationReaderSlot), first);
    kit_delete_registered_readers();
    EXPECT_EQ(g5r_catia_v5_reader(), nullptr);
}

// Other readers reach the V5 reader's data only while it reads a V5
// component: not before any component, not for another reader's.
TEST(CatiaV5ReaderCreateTest, ItsDataIsReachedWhileItReadsAV5Component)
{
    ASSERT_TRUE(g5r_catia_v5_reader_create());
    CatiaV5Reader* reader = g5r_catia_v5_reader();
    kit_reading_context_delete();
    EXPECT_EQ(g5r_get_catia_v5_reader(), nullptr);  // no context
    Kit_ReadingContext* context = kit_reading_context_get();
    context->currentReader = reader;
    EXPECT_EQ(g5r_get_catia_v5_reader(), nullptr);  // no component yet
    context->currentComponentSlot = g5r_kV5ReaderSlot;
    EXPECT_EQ(g5r_get_catia_v5_reader(), &reader->Data());
    context->currentComponentSlot = g5r_kTessellationReaderSlot;
    EXPECT_EQ(g5r_get_catia_v5_reader(), nullptr);
    context->currentComponentSlot = g5r_kV5ReaderSlot;
    context->currentReader = nullptr;
    EXPECT_EQ(g5r_get_catia_v5_reader(), nullptr);
    kit_reading_context_delete();
    kit_delete_registered_readers();
}

TEST(CatiaV5ReaderDataTest, EntityKeysTakeValuesOnlyOnceRegistered)
{
    g5r_ReaderData data;
    EXPECT_EQ(data.SetEntityValue(1, 7, 42), kitErrorNotProcessed);
    EXPECT_EQ(data.FindEntityValue(1, 7), 0);
    EXPECT_EQ(data.SetEntityKey(1, 7), 0);
    EXPECT_EQ(data.SetEntityValue(1, 7, 42), kitNoError);
    EXPECT_EQ(data.FindEntityValue(1, 7), 42);
    // Registering again resets the value; other files keep their own keys.
    data.SetEntityKey(1, 7);
    EXPECT_EQ(data.FindEntityValue(1, 7), 0);
    EXPECT_EQ(data.SetEntityValue(2, 7, 5), kitErrorNotProcessed);
    // Spec ids order as unsigned numbers: a negative id is a key of its own.
    data.SetEntityKey(1, -1);
    EXPECT_EQ(data.SetEntityValue(1, -1, 9), kitNoError);
    EXPECT_EQ(data.FindEntityValue(1, -1), 9);
    EXPECT_EQ(data.FindEntityValue(1, 7), 0);
}

// The product context, asked of the reader (as a product's capture does):
// the parts of the annotations' connector list take the names and places
// of the product's components, only while the reader reads a V5 component
// and only once it knows the product's top component.
TEST_F(V5ReaderTest, ProductContextNamesThePartsOfTheProductBeingRead)
{
    CatiaV5Reader* reader = g5r_catia_v5_reader();
    ASSERT_NE(reader, nullptr);
    document = Kit_MainDoc::Create();
    const Kit_SmartPtr<Kit_Component> top = document->CreatePrototypeComponent(
        Kit_string("Top.CATProduct"), Kit_string("Top"), g5r_kV5ReaderSlot);
    const Kit_SmartPtr<Kit_Component> leaf = document->CreatePrototypeComponent(
        Kit_string("/parts/Bolt.CATPart"), Kit_string("Bolt"), g5r_kV5ReaderSlot);
    Kit_transfo placement;
    placement.SetOrigin(10, 0, 0);
    const Kit_SmartPtr<Kit_Component> instance =
        document->CreateInstanceComponent(leaf, Kit_string("Bolt.1"), placement);
    top->AddChild(Kit_SmartPtr<Kit_DocElement>(instance));
    top->GetInfo()->SetValue(Kit_string("FileType"), Kit_Val(1));
    top->GetInfo()->SetValue(Kit_string("V5IsRoot"), Kit_Val(static_cast<char>(1)));
    instance->GetInfo()->SetValue(Kit_string("V5PartNumber"), Kit_Val(Kit_string("BOLT-M8")));
    g5r_fdt_globals().connectorList = new g5r_ConnectorList;
    const Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
    part->SetFileIndex(1);
    g5r_fdt_globals().connectorList->add_part(part);

    g5r_ReaderData& data = reader->Data();
    data.rootComponent.Clear();
    Kit_ReadingContext* context = kit_reading_context_get();
    context->currentReader = reader;
    context->SetCurrentComponent(top);
    EXPECT_EQ(data.ReadFdtProductContext(1), kitErrorNullPointer) << "no top component yet";
    EXPECT_EQ(g5r_fdt_reader_product_context(1), kitErrorNullPointer);
    EXPECT_EQ(part->GetInstanceName().Utf8(), "");

    data.rootComponent = top;
    context->currentComponentSlot = g5r_kTessellationReaderSlot;
    EXPECT_EQ(g5r_fdt_reader_product_context(1), kitErrorNullPointer) << "no V5 component read";
    EXPECT_EQ(part->GetInstanceName().Utf8(), "");

    context->SetCurrentComponent(top);
    EXPECT_EQ(g5r_fdt_reader_product_context(1), 0);
    EXPECT_EQ(part->GetName().Utf8(), "BOLT-M8");
    EXPECT_EQ(part->GetInstanceName().Utf8(), "Bolt.1");
    EXPECT_DOUBLE_EQ(part->GetPosition().GetOrigin().x, 10.0);
    // A second read with flag 0 leaves a renamed part as it is; flag 1 reads again.
    part->SetName(Kit_string("changed"));
    EXPECT_EQ(data.ReadFdtProductContext(0), 0);
    EXPECT_EQ(part->GetName().Utf8(), "changed");
    EXPECT_EQ(g5r_fdt_reader_product_context(1), 0);
    EXPECT_EQ(part->GetName().Utf8(), "BOLT-M8");

    data.rootComponent.Clear();
    g5r_fdt_globals().reset();
    kit_reading_context_delete();
}

// A reader whose document read throws, as a damaged stream's reader does.
class ThrowingReader : public CatiaV5Reader {
public:
    Kit_ErrorStatus ReadDocument(const Kit_string&, Kit_SmartPtr<Kit_MainDoc>& document,
                                 Kit_SmartPtr<Kit_Component>& root) override
    {
        root = document->CreatePrototypeComponent(Kit_string("a.CATPart"), Kit_string("a"), 0);
        throw Kit_Exception(Kit_string(__FILE__), __LINE__, Kit_string("Out Of Range"));
    }
};

// The measures of a document are registered by a part or the root product
// only: a product below the root, whose measures would match every
// component read after it, registers none and shows none.
TEST_F(V5ReaderTest, OnlyAPartOrTheRootProductRegistersItsMeasures)
{
    rivu_test::V5PartSpec spec = rivu_test::CubePart();
    spec.measures = rivu_test::WriteMeasureStream();
    const std::string path =
        folder.Write("measured.CATPart", rivu_test::WriteV5Part(spec));
    Kit_ErrorStatus status = kitNoError;
    ASSERT_TRUE(ReadRoot(path, status)) << status;
    ASSERT_TRUE(g5r_measure_state().connectors);
    EXPECT_EQ(g5r_measure_state().connectors->size(), 3) << "the part registers its measures";
    CatiaV5Reader* reader = g5r_catia_v5_reader();
    ASSERT_NE(reader, nullptr);
    for (const char isRoot : {char{0}, char{1}}) {
        SCOPED_TRACE(isRoot != 0 ? "root product" : "product below the root");
        g5r_measure_free();
        g5r_measure_state().reset();
        const Kit_SmartPtr<Kit_Component> product = document->CreatePrototypeComponent(
            Kit_string(path.c_str()), Kit_string("Sub"), g5r_kV5ReaderSlot);
        product->GetInfo()->SetValue(Kit_string("FileType"), Kit_Val(1));
        product->GetInfo()->SetValue(Kit_string("V5IsRoot"), Kit_Val(isRoot));
        const Kit_SmartPtr<Kit_Node> top = product->CreateGroupNode(Kit_string("top"));
        EXPECT_EQ(reader->ReadComponentMeasures(product, Kit_string(), top), 0);
        const auto& connectors = g5r_measure_state().connectors;
        EXPECT_EQ(connectors ? connectors->size() : 0, isRoot != 0 ? 3 : 0);
        EXPECT_EQ(top->GetNumChildren(), isRoot != 0 ? 1 : 0) << "the \"measure\" group";
    }
    End();
}

TEST_F(V5ReaderTest, ExceptionInsideTheReadGivesMinus22AndNoDocument)
{
    ThrowingReader reader;
    Kit_SmartPtr<Kit_MainDoc> out;
    EXPECT_EQ(reader.OpenDocument(Kit_string("a.CATPart"), out), kitErrorOpenInputFile);
    EXPECT_FALSE(out);
    // The reason is not lost, and the end of the document still succeeds.
    ASSERT_FALSE(kit_reading_diagnostics().Kept().empty());
    EXPECT_NE(kit_reading_diagnostics().Kept().back().message.find("Out Of Range"),
              std::string::npos);
    reader.EndDocument();
    EXPECT_EQ(reader.Data().documentKind, 0);
}

TEST_F(V5ReaderTest, PartGivesRootNodeHoldingItsShownBody)
{
    const std::string path =
        folder.Write("cube.CATPart", rivu_test::WriteV5Part(rivu_test::CubePart()));
    Kit_ErrorStatus status = kitNoError;
    Kit_SmartPtr<Kit_Node> root = ReadRoot(path, status);
    ASSERT_EQ(status, kitNoError);
    ASSERT_TRUE(root);
    EXPECT_EQ(component->GetKind(), kitComponentPrototype);
    EXPECT_EQ(component->GetReaderSlot(), g5r_kV5ReaderSlot);
    EXPECT_EQ(component->GetFileRelease(), Kit_string("21"));
    EXPECT_EQ(IntAttribute(*component, "FileType"), 2);
    EXPECT_EQ(IntAttribute(*component, "V5IsRoot"), 0);

    EXPECT_EQ(root->GetName(), Kit_string("Root"));
    EXPECT_EQ(IntAttribute(*root, "IsRoot"), 1);
    ASSERT_EQ(root->GetNumChildren(), 1);
    Kit_SmartPtr<Kit_Node> node = Kit_SmartPtr<Kit_Node>::CheckedCast(root->GetChild(0));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetNodeType(), kitNodeBody);
    EXPECT_EQ(node->GetDataId(), CgmCubeKeys::body);
    EXPECT_EQ(IntAttribute(*node, "Kit_BlankedStatus"), 0);
    Kit_SmartPtr<Kit_Body> body = node->GetBody();
    ASSERT_TRUE(body);
    const BodyCounts counts = Count(*body);
    EXPECT_EQ(counts.faces, 6);
    EXPECT_EQ(counts.edges, 12);
    EXPECT_EQ(counts.vertices, 8);
    End();
}

// Ending a component writes the object types its geometry stream loaded to
// the trace (outside a session, where the trace file takes the lines).
TEST(CatiaV5ReaderTraceTest, EndingAComponentTracesTheLoadedObjectTypes)
{
    ScratchFolder folder;
    g5r_CgmReader geometry;
    geometry.loadCounters[512] = 6;
    g5r_cgm_set_current_reader(&geometry);
    const std::string trace = folder.Path() + "/trace.txt";
    kit_model_state().traceFile = std::fopen(trace.c_str(), "w");
    ASSERT_NE(kit_model_state().traceFile, nullptr);
    CatiaV5Reader reader;
    EXPECT_EQ(reader.EndComponent(Kit_SmartPtr<Kit_Component>()), kitNoError);
    g5r_cgm_set_current_reader(nullptr);
    kit_close_file(kit_model_state().traceFile);
    std::ifstream in(trace);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("LIST OF V5 ENTITIES :"), std::string::npos);
    EXPECT_NE(text.str().find("    6 entitie(s)"), std::string::npos) << text.str();
}

// Whether the point lies on the curve, by 256 chords of it.
bool OnCurve(const Kit_SmartPtr<Kit_Curve>& curve, const Kit_pnt& p, double tolerance)
{
    double t0 = 0, t1 = 0;
    curve->GetDomain(t0, t1);
    for (int i = 0; i <= 256; ++i) {
        Kit_pnt q;
        curve->EvaluatePoint(t0 + (t1 - t0) * i / 256, q);
        if ((q - p).Norm() < tolerance) return true;
    }
    return false;
}

// The bundled sample: a cylinder of radius 10 and height 20, read as the
// plug-in reads it, with each fin's p-curve lying on its edge.
TEST_F(V5ReaderTest, SamplePartReadsAsItsCylinder)
{
    const std::string path =
        folder.Write("sample.CATPart", rivu_test::WriteV5Part(rivu_test::SamplePart()));
    Kit_ErrorStatus status = kitNoError;
    Kit_SmartPtr<Kit_Node> root = ReadRoot(path, status);
    ASSERT_EQ(status, kitNoError);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetNumChildren(), 1);
    Kit_SmartPtr<Kit_Body> body = Kit_SmartPtr<Kit_Node>::CheckedCast(root->GetChild(0))->GetBody();
    ASSERT_TRUE(body);
    const BodyCounts counts = Count(*body);
    EXPECT_EQ(counts.faces, 3);
    EXPECT_EQ(counts.edges, 3);
    EXPECT_EQ(counts.vertices, 2);
    int planes = 0, cylinders = 0, coedges = 0;
    for (std::uint32_t i = 0; i < body->GetEntities().size(); ++i) {
        const auto& entity = body->GetEntities()[i];
        if (entity && entity->IsKindOf(kitClassFace)) {
            const Kit_SmartPtr<Kit_Surface> surface =
                Kit_SmartPtr<Kit_Face>::CheckedCast(entity)->GetSurface();
            ASSERT_TRUE(surface);
            planes += surface->GetType() == Kit_PlaneSurface::kClassId ? 1 : 0;
            cylinders += surface->GetType() == Kit_CylindricalSurface::kClassId ? 1 : 0;
        }
        if (!entity || !entity->IsKindOf(Kit_Coedge::kClassId)) continue;
        const Kit_SmartPtr<Kit_Coedge> coedge = Kit_SmartPtr<Kit_Coedge>::CheckedCast(entity);
        Kit_SmartPtr<Kit_Face> face;
        Kit_SmartPtr<Kit_Edge> edge;
        ASSERT_EQ(coedge->GetFace(face), kitNoError);
        ASSERT_EQ(coedge->GetEdge(edge), kitNoError);
        const Kit_SmartPtr<Kit_Curve> pcurve = coedge->GetPCurve();
        const Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve(false);
        ASSERT_TRUE(pcurve && curve && face->GetSurface());
        double t0 = 0, t1 = 0;
        pcurve->GetDomain(t0, t1);
        for (int k = 0; k <= 4; ++k) {
            Kit_pnt uv, p;
            ASSERT_EQ(pcurve->EvaluatePoint(t0 + (t1 - t0) * k / 4, uv), kitNoError);
            ASSERT_EQ(face->GetSurface()->EvaluatePoint(uv.x, uv.y, p), kitNoError);
            EXPECT_TRUE(OnCurve(curve, p, 0.3)) << "coedge " << coedges << " at " << k;
        }
        ++coedges;
    }
    EXPECT_EQ(planes, 2);
    EXPECT_EQ(cylinders, 1);
    EXPECT_EQ(coedges, 6);
    End();
}

TEST_F(V5ReaderTest, SecondDocumentReadsAsTheFirst)
{
    const std::string good =
        folder.Write("cube.CATPart", rivu_test::WriteV5Part(rivu_test::CubePart(5.0)));
    std::vector<std::uint8_t> damaged = rivu_test::WriteV5Part(rivu_test::CubePart());
    damaged.resize(damaged.size() / 2);
    const std::string broken = folder.Write("broken.CATPart", damaged);
    for (const std::string& path : {good, broken, good}) {
        SCOPED_TRACE(path);
        Kit_ErrorStatus status = kitNoError;
        Kit_SmartPtr<Kit_Node> root = ReadRoot(path, status);
        if (path == good) {
            ASSERT_EQ(status, kitNoError);
            ASSERT_TRUE(root);
            ASSERT_EQ(root->GetNumChildren(), 1);
            Kit_SmartPtr<Kit_Node> node = Kit_SmartPtr<Kit_Node>::CheckedCast(root->GetChild(0));
            ASSERT_TRUE(node);
            Kit_SmartPtr<Kit_Body> body = node->GetBody();
            ASSERT_TRUE(body);
            EXPECT_EQ(Count(*body).faces, 6);
        } else {
            EXPECT_NE(status, kitNoError);
        }
        End();
    }
}

struct FailureCase {
    const char* name;
    const char* file;
    bool withShowStream;
    bool truncate;
    Kit_ErrorStatus openStatus;  // of Kit_API::OpenDocument
    bool documentKept;
    Kit_ErrorStatus componentStatus;  // of Kit_API::ReadComponent, when kept
    const char* typeName = "CATPart";
};

class V5ReaderFailureTest : public V5ReaderTest,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(V5ReaderFailureTest, GivesItsStatus)
{
    const FailureCase& c = GetParam();
    rivu_test::V5PartSpec spec = rivu_test::CubePart();
    spec.withShowStream = c.withShowStream;
    spec.typeName = c.typeName;
    std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(spec);
    if (c.truncate) bytes.resize(64);
    const std::string path = folder.Write(c.file, bytes);
    const Kit_ErrorStatus status = api->OpenDocument(Kit_string(path.c_str()), document);
    EXPECT_EQ(status, c.openStatus);
    ASSERT_EQ(static_cast<bool>(document), c.documentKept);
    if (document) {
        component = document->GetRootComponent();
        Kit_SmartPtr<Kit_Node> root;
        EXPECT_EQ(api->ReadComponent(component, root), c.componentStatus);
    }
    End();
}

INSTANTIATE_TEST_SUITE_P(Cases, V5ReaderFailureTest,
                         ::testing::Values(
                             // A kind this reader does not read is an error, not an empty success.
                             FailureCase{"Analysis", "a.CATAnalysis", true, false,
                                         kitErrorInputFile, false, kitNoError, "CATAnalysis"},
                             // A part without the visibility container is of no supported release.
                             FailureCase{"NoVisibility", "a.CATPart", false, false, kitNoError,
                                         true, kitErrorVersionNotSupported},
                             // A V5 header and nothing behind it: the document keeps its root, the
                             // component cannot be converted.
                             // A damaged container, not a cancel.
                             FailureCase{"Truncated", "a.CATPart", true, true,
                                         kitCatiaV5_3dReadErrorFileInvalid, true,
                                         static_cast<Kit_ErrorStatus>(2001)}),
                         [](const ::testing::TestParamInfo<FailureCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
