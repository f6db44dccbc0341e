// A detail whose definition lies in another document of the container: its
// curves kept in that document's geometry stream are read through a
// geometry reader of that stream, with that document's Corresp numbers on
// its objects; the reader that was current comes back. Without the
// streams the content from spec data comes and the diagnostics say what
// was left out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/annotations/kit_annotation_records.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/features/g5r_spec_wireframe.h"
#include "kit/fdt_builders/g5r_fdt_builders.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v4_services.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/cgm_stream_writer.h"
#include "tests/support/corresp_stream_writer.h"
#include "tests/kit/fdt/fdt_fixture.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using namespace rivu_test;

constexpr std::int32_t kOtherDocument = 2;
constexpr std::int32_t kCurveKey = 100;

bool Diagnosed(const std::string& text)
{
    for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept())
        if (d.message.find(text) != std::string::npos) return true;
    return false;
}

std::unique_ptr<g5r_ContainerStream> Stream(std::int32_t id, const std::string& name,
                                            std::int32_t type, std::vector<std::uint8_t> bytes)
{
    auto stream = std::make_unique<g5r_ContainerStream>();
    stream->id = id;
    stream->name = name;
    stream->streamType = type;
    stream->TakePayload(std::move(bytes));
    return stream;
}

std::vector<std::uint8_t> GeometryStream()
{
    CgmStreamWriter writer(CgmLayout::R6, "  V5R19-JMA:112007");
    writer.Add({500, 1, {}, {}}).Add({512, kCurveKey, {}, {}});
    return writer.Build();
}

// What the geometry stream's translation saw: the key and the reader.
struct Translations {
    std::int32_t key = -1;
    const g5r_CgmReader* reader = nullptr;
};

class DetailInOtherDocument : public testing::Test {
protected:
    void SetUp() override
    {
        kit_reading_diagnostics().Clear();
        m_before = g5r_v5_state().v4Services;
        g5r_V4Services services;
        services.entityOf = [](const Kit_UUID& uuid) { return uuid[0] == kOtherDocument ? 2 : 1; };
        g5r_register_v4_services(services);
        g5r_wireframe_services().translateEntity = [this](std::int32_t key, std::int32_t& kind) {
            m_seen.key = key;
            m_seen.reader = g5r_current_cgm_reader();
            kind = 120;
            return static_cast<void*>(kit_ann_line_select(Kit_pnt(0, 0, 0), Kit_pnt(8, 0, 0)));
        };
    }
    void TearDown() override
    {
        g5r_wireframe_services().reset();
        g5r_cgm_set_current_reader(nullptr);
        g5r_doc_free_stream_sets();
        g5r_container_free_all();
        g5r_register_v4_services(m_before);
        kit_reading_diagnostics().Clear();
    }

    // The container: the main spec stream, the other document's spec
    // stream holding its geometry and Corresp streams when asked.
    void Container(bool withGeometry)
    {
        auto directory = g5r_container_new(0);
        directory->Append(Stream(1, "main", 5, {}));
        std::unique_ptr<g5r_ContainerStream> other = Stream(kOtherDocument, "detail", 72, {});
        if (withGeometry) {
            CorrespStreamWriter corresp(14);
            corresp.part1 = {Part1(1, m_curve->objectId, {}, {kCurveKey})};
            other->AddSubStream(3);
            other->AddSubStream(4);
            directory->Append(std::move(other));
            directory->Append(Stream(3, "CGMGeom", 7, GeometryStream()));
            directory->Append(Stream(4, "CATMFBRP", 14, corresp.Build()));
        } else {
            directory->Append(std::move(other));
        }
        g5r_container_set_current(std::move(directory));
        g5r_doc_free_stream_sets();
        g5r_doc_build_stream_sets(2);
    }
    // An instance in the main document of a definition in the other: a
    // point from spec data and a spline kept in the geometry stream.
    g5r_SpecObject& Instance()
    {
        g5r_SpecObject& point = fdt_test::DrawnPoint(m_other, 1.0, 2.0);
        m_curve = &m_other.Add("WF2D.feat", 7);
        SetName(*m_curve, "Spline");
        g5r_SpecObject& definition = m_other.Add();
        SetName(definition, "DrwDetail");
        AddAttribute(definition, "_FtrList", SpecLink(point), SpecLink(*m_curve));

        g5r_SpecObject& instance = m_main.Add();
        SetName(instance, "DrwDitto");
        g5r_SpecReference reference;
        reference.documentReference = 1;
        reference.objectNumber = definition.objectId;
        reference.uuid = Kit_UUID(kOtherDocument, 0, 0, 0);
        instance.references.push_back(reference);
        return instance;
    }

    int Build(const g5r_SpecObject& instance)
    {
        return g5r_drw_build_detail(&instance, nullptr, symbol, placement, minimum, maximum).code();
    }

    Kit_SmartPtr<Kit_Symbol> symbol;
    Kit_transfo placement;
    Kit_pnt minimum;
    Kit_pnt maximum;
    SpecObjectStore m_main{64};
    SpecObjectStore m_other{64, kOtherDocument};
    g5r_SpecObject* m_curve = nullptr;
    Translations m_seen;

private:
    g5r_V4Services m_before;
};

TEST_F(DetailInOtherDocument, CurvesComeThroughThatDocumentsGeometryStream)
{
    g5r_SpecObject& instance = Instance();
    Container(true);
    const std::vector<std::uint8_t> bytes = GeometryStream();
    std::unique_ptr<g5r_CgmReader> kept = g5r_cgm_create_reader(bytes);
    g5r_cgm_set_current_reader(kept.get());
    g5r_spec_select_reader(1, 0);

    ASSERT_EQ(Build(instance), 0);
    // The spline's number came from that document's Corresp stream, and its
    // geometry from a reader of that document's stream.
    EXPECT_EQ(m_curve->geometryId, kCurveKey);
    EXPECT_EQ(m_seen.key, kCurveKey);
    EXPECT_NE(m_seen.reader, nullptr);
    EXPECT_NE(m_seen.reader, kept.get());
    ASSERT_EQ(symbol->GetNumGeometries(), 2);
    EXPECT_NEAR(minimum.x, 0.0, 1e-9);
    EXPECT_NEAR(maximum.x, 8.0, 1e-9);
    EXPECT_NEAR(maximum.y, 2.0, 1e-9);
    // What was current before is current again.
    EXPECT_EQ(g5r_current_cgm_reader(), kept.get());
    EXPECT_EQ(g5r_spec_get_current_document(), 1);
    EXPECT_TRUE(kit_reading_diagnostics().Empty());
}

TEST_F(DetailInOtherDocument, WithoutItsStreamsTheSpecContentComesAndTheLossIsSaid)
{
    g5r_SpecObject& instance = Instance();
    Container(false);
    g5r_spec_select_reader(1, 0);
    ASSERT_EQ(Build(instance), 0);
    EXPECT_EQ(symbol->GetNumGeometries(), 1);
    EXPECT_EQ(m_seen.key, -1);
    EXPECT_TRUE(Diagnosed("no geometry stream"));
    EXPECT_EQ(g5r_current_cgm_reader(), nullptr);
    EXPECT_EQ(g5r_spec_get_current_document(), 1);
}

}  // namespace
