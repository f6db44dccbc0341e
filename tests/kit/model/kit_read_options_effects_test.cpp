// The read options that steer the geometry decoder, the entity translation
// and the record layer, each set in turn: what the reader gives with the
// defaults and with the option changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_object.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_show.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_shell.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_draughting_records.h"
#include "kit/records/st_header.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_surface_records.h"
#include "kit/records/st_transform.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5_reader/g5r_entity_translation.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_stream_writer.h"
#include "tests/support/read_options_scope.h"

namespace {

using rivu_test::CgmCubeKeys;

// The cube of planes on the record road, its stream current.
class CubeDocument {
public:
    CubeDocument()
    {
        g5r_cgm_state().reset();
        stream_ = rivu_test::ReadCgmObjects(rivu_test::CgmCubeRecords(10.0));
        g5r_cgm_set_current_reader(stream_.reader.get());
        g5r_doc_context_create();
    }
    ~CubeDocument()
    {
        g5r_doc_free();
        g5r_cgm_state().reset();
    }
    CubeDocument(const CubeDocument&) = delete;
    CubeDocument& operator=(const CubeDocument&) = delete;

    g5r_CgmReader& Reader() { return *stream_.reader; }

private:
    rivu_test::CgmTestStream stream_;
};

// The kind of what the key translates to: a curve's inner kind, a face's
// basis kind; -1 for nothing.
std::string TranslatedKind(std::int32_t key)
{
    std::int32_t kind = 0;
    void* record = nullptr;
    if (g5r_translate_entity(key, kind, record) != 0 || record == nullptr) return "-1";
    std::int32_t inner = kind;
    if (kind == g5r_kRecordCurveEntity) inner = static_cast<St_select*>(record)->kind;
    if (kind == g5r_kRecordBoundedSurface)
        inner = static_cast<St_curve_bounded_surface*>(record)->basis_surface->kind;
    st_free_entity(kind, record);
    return std::to_string(inner);
}

std::string FaceBasis()
{
    CubeDocument cube;
    return TranslatedKind(CgmCubeKeys::face);
}

std::string EdgeCurve()
{
    CubeDocument cube;
    return TranslatedKind(CgmCubeKeys::edge);
}

// The state a shell is left in once it is marked as referenced.
std::string ShellMarked()
{
    CubeDocument cube;
    g5r_cgm_mark_object_referenced(cube.Reader(), CgmCubeKeys::shell);
    return cube.Reader().GetObjectHidden(CgmCubeKeys::shell) == g5r_kCgmReferenced ? "marked"
                                                                                   : "unmarked";
}

// The orientation the cube's shell gives its first face on the kit road
// (the shell's sense kind is 3, its words 1).
std::string FirstFaceOrientation()
{
    CubeDocument cube;
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmConversionReport report;
    if (g5r_convert_cgm_body(cube.Reader(), CgmCubeKeys::body, *body, report) != kitNoError)
        return "not converted";
    for (std::uint32_t i = 0; i < body->GetEntities().size(); ++i) {
        const auto& entity = body->GetEntities()[i];
        if (!entity || !entity->IsKindOf(Kit_Shell::kClassId)) continue;
        Kit_SmartPtr<Kit_Face> face;
        std::uint8_t orientation = 255;
        if (Kit_SmartPtr<Kit_Shell>::CheckedCast(entity)->GetFace(0, face, orientation, 0) !=
            kitNoError)
            return "no face";
        return std::to_string(orientation);
    }
    return "no shell";
}

// The inventory of a stream whose modeller version (23) no layout knows.
std::string UnknownVersionInventory()
{
    g5r_cgm_state().reset();
    // The reader reads the bytes in place: they outlive it.
    const std::vector<std::uint8_t> bytes = rivu_test::CgmUnknownVersionStream();
    auto reader = g5r_cgm_create_reader(bytes);
    const int status = reader ? reader->ReadInventory() : -1;
    g5r_cgm_state().reset();
    return status == 0 ? "read" : "refused";
}

// z of (1, 2, 3) placed at origin (0, 0, 5) with scale 2.
std::string PlacedZ()
{
    St_transformation* t = st_new_identity_transformation();
    t->origin->z = 5;
    t->scale = 2;
    double x = 1, y = 2, z = 3;
    st_transform_point(t, &x, &y, &z, 0);
    st_free_entity(22, t);
    return std::to_string(static_cast<int>(z));
}

// Which elements of a kind-855 list move when it is placed 10 along x: the
// anchor points of its two elements.
std::string MovedCalloutElements()
{
    St_header_attribute anchors[2];
    St_select elements[2];
    St_select* list[2] = {&elements[0], &elements[1]};
    int dummy = 0;
    for (int i = 0; i < 2; ++i) {
        anchors[i].point[0] = anchors[i].point[1] = anchors[i].point[2] = 0;
        elements[i].header.attribute = &anchors[i];
        elements[i].item = &dummy;
    }
    St_element_list callout;
    callout.count = 2;
    callout.elements = list;
    St_transformation* t = st_new_identity_transformation();
    t->origin->x = 10;
    st_transform_entity(t, 855, &callout, 0);
    st_free_entity(22, t);
    std::string moved;
    for (int i = 0; i < 2; ++i) moved += anchors[i].point[0] == 10 ? "m" : "-";
    return moved;
}

struct Row {
    const char* option;
    std::function<void(Kit_ReadOptions&)> set;
    std::function<std::string()> probe;
    const char* byDefault;
    const char* changed;
};

TEST(ReadOptionEffects, EachOptionChangesWhatItsReaderGives)
{
    const Row rows[] = {
        // Streams of an unknown modeller version read with the newest layout.
        {"cgmOptionalRecords", [](Kit_ReadOptions& o) { o.cgmOptionalRecords = 1; },
         UnknownVersionInventory, "refused", "read"},
        // Objects count as referenced unless marking is asked for.
        {"allObjectsReferenced", [](Kit_ReadOptions& o) { o.allObjectsReferenced = 0; },
         ShellMarked, "unmarked", "marked"},
        // A bounded plane: a patch over its loops (236), the plane kept while
        // square patches are asked for (201), a square patch (232) when the
        // plane is not kept either.
        {"cgmBuildMode", [](Kit_ReadOptions& o) { o.cgmBuildMode = 1; }, FaceBasis, "236", "201"},
        {"cgmBuildCheck",
         [](Kit_ReadOptions& o) {
             o.cgmBuildMode = 1;
             o.cgmBuildCheck = 0;
         },
         FaceBasis, "236", "232"},
        // A kind-3 shell sense read by the general test.
        {"tessellationTest", [](Kit_ReadOptions& o) { o.tessellationTest = 1; },
         FirstFaceOrientation, "1", "0"},
        // Wire edges and faces translated alone in NURBS form.
        {"surfacePostTreatment", [](Kit_ReadOptions& o) { o.surfacePostTreatment = 1; }, EdgeCurve,
         "100", "126"},
        // The third translation term scaled: 2 * 3 + 5, or 2 * 3 + 2 * 5.
        {"pointTransformScaled", [](Kit_ReadOptions& o) { o.pointTransformScaled = 1; }, PlacedZ,
         "11", "16"},
        // A kind-855 callout leaves its first element where it is.
        {"transformSkipChildren", [](Kit_ReadOptions& o) { o.transformSkipChildren = 1; },
         MovedCalloutElements, "mm", "-m"},
    };
    for (const Row& row : rows) {
        {
            rivu_test::ReadOptionsScope options;
            EXPECT_EQ(row.probe(), row.byDefault) << row.option << " by default";
        }
        {
            rivu_test::ReadOptionsScope options;
            row.set(*options);
            EXPECT_EQ(row.probe(), row.changed) << row.option << " changed";
        }
        // Outside a session, without options, a reader takes the defaults.
        EXPECT_EQ(row.probe(), row.byDefault) << row.option << " without options";
    }
}

}  // namespace
