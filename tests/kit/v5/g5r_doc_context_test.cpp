/*
 * These tests exercise the document context: path parts, release and byte order, file type
 * detection, stream sets and the drafting display slots. The context is created explicitly, and
 * the g5r_doc_ functions then work on that one shared instance; without it the getters return
 * neutral answers. Stream sets additionally need a current directory and are dropped with it.
 * Where a release of 0 sends the code to the CGM layer, a fake set of services supplies the
 * version and counts the calls. The fixture resets the shared state around each test.
 */
#include "kit/v5/g5r_doc_context.h"

#include <gtest/gtest.h>

#include "kit/model/kit_mesh.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"

namespace {

// Stands in for the CGM layer's services, so that the tests see what the
// context asks of it; puts back what was registered before.
class FakeCgmServices {
public:
    // The old services are copied before the fake ones replace them, so the destructor can restore
    // them. The lambdas capture nothing and can reach only static members; as these outlive an
    // instance, they are cleared here for each new fake.
    FakeCgmServices() : saved_(g5r_v5_state().docCgmServices)
    {
        version = 0;
        freed = 0;
        asked = 0;
        g5r_register_doc_cgm_services({[] {
                                           ++asked;
                                           return version;
                                       },
                                       [] { ++freed; }});
    }
    ~FakeCgmServices() { g5r_register_doc_cgm_services(saved_); }
    FakeCgmServices(const FakeCgmServices&) = delete;
    FakeCgmServices& operator=(const FakeCgmServices&) = delete;

    static inline std::int32_t version = 0;
    static inline int freed = 0;
    static inline int asked = 0;  // modeller version queries

private:
    g5r_DocCgmServices saved_;
};

// Hides exactly one layer, so a test can tell a filter that is consulted from one that is ignored.
class HidesLayer : public g5r_LayerVisibility {
public:
    explicit HidesLayer(std::int32_t layer) : layer_(layer) {}
    bool IsLayerVisible(std::int32_t layer) const override { return layer != layer_; }

private:
    std::int32_t layer_;
};

class DocContextTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_v5_state().reset(); }
    void TearDown() override { g5r_v5_state().reset(); }

    static g5r_ContainerStream& Add(g5r_Container& directory, std::int32_t id, std::int32_t type,
                                    std::vector<std::int32_t> subs = {})
    {
        // All entries share one name, so the tests tell them apart by id alone.
        g5r_ContainerStream& entry = directory.AddStream("s", {1});
        entry.id = id;
        entry.streamType = type;
        entry.subStreams = std::move(subs);
        return entry;
    }
};

TEST_F(DocContextTest, GettersGiveEmptyAnswersWithoutADocument)
{
    EXPECT_EQ(g5r_doc_get_file_type(), -1);
    EXPECT_EQ(g5r_doc_get_drive(), "");
    EXPECT_EQ(g5r_doc_get_release(), 0);
    EXPECT_EQ(g5r_doc_get_version_service_pack(), 0);
    EXPECT_EQ(g5r_doc_get_file_info(), nullptr);
    EXPECT_FALSE(g5r_doc_get_show_state());
    EXPECT_EQ(g5r_doc_get_uuid(), Kit_UUID());
    // The reader is put to a known value first, so that the answer expected without a context is
    // definite.
    g5r_reader().SetByteOrder(-1);
    EXPECT_EQ(g5r_doc_get_byte_order(), -1);
    g5r_doc_set_file_type(2);  // no context: nothing to set
    EXPECT_EQ(g5r_get_entity_number_3(), -1);
}

TEST_F(DocContextTest, PathFileAndVersionInfo)
{
    g5r_doc_context_create();
    EXPECT_EQ(g5r_doc_get_file_type(), -1);
    // The extension starts at the last dot, so "Bracket.v2" stays whole as the stem. The directory
    // keeps both its separators and the extension its dot, so drive, directory, stem and extension
    // joined together give the path back.
    g5r_doc_set_path("C:\\work\\parts\\Bracket.v2.CATPart");
    EXPECT_EQ(g5r_doc_get_drive(), "C:");
    EXPECT_EQ(g5r_doc_get_directory(), "\\work\\parts\\");
    EXPECT_EQ(g5r_doc_get_file_stem(), "Bracket.v2");
    EXPECT_EQ(g5r_doc_get_extension(), ".CATPart");
    EXPECT_EQ(g5r_doc_get_file_name(), "Bracket.v2.CATPart");
    EXPECT_EQ(g5r_doc_get_byte_order(), 1);

    g5r_doc_set_version_release(21);
    // The arguments are release, byte order and service pack, so this call also turns the byte
    // order from 1 to 0.
    g5r_doc_set_file_release(0, 0, 3);  // 0: the version-info release
    EXPECT_EQ(g5r_doc_get_release(), 21);
    EXPECT_EQ(g5r_doc_get_byte_order(), 0);
    EXPECT_EQ(g5r_doc_get_service_pack(), 3);
    // With the version-info release at 0 as well, there is no release left to take and the answer
    // stays 0.
    g5r_doc_set_version_release(0);
    g5r_doc_set_file_release(0, 1, 0);
    EXPECT_EQ(g5r_doc_get_release(), 0);

    g5r_ContainerStream main;
    // The context keeps the pointer, not a copy, so the stream must outlive its use there. While
    // its length is still 0 the getter reports -1001 and hands nothing out; setting the length
    // afterwards is enough to make it available.
    g5r_doc_set_main_stream(&main);
    g5r_ContainerStream* got = nullptr;
    EXPECT_EQ(g5r_doc_get_main_stream(got), -1001);
    main.length = 4;
    EXPECT_EQ(g5r_doc_get_main_stream(got), 0);
    EXPECT_EQ(got, &main);

    g5r_doc_free();
    EXPECT_EQ(g5r_doc_get_file_stem(), "");
}

TEST_F(DocContextTest, StreamSetsAreBuiltOncePerDocument)
{
    EXPECT_EQ(g5r_doc_build_stream_sets(1), -1);  // no directory
    // Freeing is allowed when no sets were built.
    g5r_doc_free_stream_sets();
    auto directory = g5r_container_new(0);
    // Set 0 takes the containers of the document itself. Each BLOCK_SPEC_2D_COMPONENT then gets a
    // set of its own: 5 becomes set 1 with its sub-streams 7 and 8, while the missing 42 is passed
    // over, and 6 becomes set 2 with no geometry.
    Add(*directory, 1, BLOCK_NODE, {2, 3, 4, 5, 6, 9});
    Add(*directory, 2, BLOCK_CST_CONT);
    Add(*directory, 3, BLOCK_CGM_CONT);
    Add(*directory, 4, BLOCK_DRW_CONT);
    Add(*directory, 5, BLOCK_SPEC_2D_COMPONENT, {7, 8, 42});
    Add(*directory, 6, BLOCK_SPEC_2D_COMPONENT);
    Add(*directory, 7, BLOCK_CGM_2D_COMPONENT);
    Add(*directory, 8, BLOCK_CORRESP_2D_COMPONENT);
    Add(*directory, 9, BLOCK_DRW_CGM_GEOM_CONT);
    // Ownership goes to the shared state here, so the local pointer must not be used afterwards.
    g5r_container_set_current(std::move(directory));

    EXPECT_EQ(g5r_doc_build_stream_sets(1), 0);
    g5r_StreamSet set;
    ASSERT_EQ(g5r_doc_get_stream_set(0, set), 0);
    EXPECT_EQ(set.spec, 2);
    EXPECT_EQ(set.cgm, 3);
    EXPECT_EQ(set.product, -1);
    ASSERT_EQ(g5r_doc_get_stream_set(1, set), 0);
    EXPECT_EQ(set.spec, 5);
    EXPECT_EQ(set.cgm, 7);
    EXPECT_EQ(set.corresp, 8);
    ASSERT_EQ(g5r_doc_get_stream_set(2, set), 0);
    EXPECT_EQ(set.cgm, -1);
    // A marker value: asking for a set past the last one must fail without touching the caller's
    // struct.
    set.spec = 77;
    EXPECT_EQ(g5r_doc_get_stream_set(3, set), -1);
    EXPECT_EQ(set.spec, 77);

    EXPECT_EQ(g5r_doc_build_stream_sets(3), 0);  // built already: no change
    ASSERT_EQ(g5r_doc_get_stream_set(0, set), 0);
    EXPECT_EQ(set.spec, 2);

    g5r_doc_free_stream_sets();
    // Only after the sets are freed does the new argument count. With 3, set 0 is made of the
    // drawing containers 4 and 9 instead of 2 and 3.
    EXPECT_EQ(g5r_doc_build_stream_sets(3), 0);
    ASSERT_EQ(g5r_doc_get_stream_set(0, set), 0);
    EXPECT_EQ(set.spec, 4);
    EXPECT_EQ(set.cgm, 9);
    EXPECT_EQ(set.corresp, -1);
    EXPECT_EQ(set.ttrs, -1);

    g5r_container_free_all();  // the sets go with their directory
    EXPECT_EQ(g5r_doc_get_stream_set(0, set), -1);
}

TEST_F(DocContextTest, FileTypeFromTheExtensionKeepsDocumentKindsOnly)
{
    const struct {
        const char* path;
        std::int32_t type;
    } cases[] = {
        {"C:\\parts\\part.catpart", 2},  // any case
        {"/a/Assembly.CATPRODUCT", 1},
        {"sheet.CATDrawing", 3},
        {"shape.CATShape", 7},
        {"steel.CATMaterial", 10},
        {"model.NCGM", 11},
        {"scene.NavRep", 12},
        {"scene.3DRep", -1},  // a kind of its own, not read as a document
        {"tools.catalog", -1},
        {"cell.CATProcess", -1},
        {"bracket.stp", -1},  // another format
        {"noextension", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        g5r_doc_context_create();
        // Starting from 5 shows that detection overwrites the old type: a row expecting -1 would
        // fail if an unknown extension merely left the value alone.
        g5r_doc_set_file_type(5);
        // Detection works from the stored path, so the path has to be set before it runs.
        g5r_doc_set_path(c.path);
        g5r_doc_detect_file_type();
        EXPECT_EQ(g5r_doc_get_file_type(), c.type);
    }
}

TEST_F(DocContextTest, ReleaseFallsBackToTheCgmModellerVersion)
{
    FakeCgmServices cgm;
    EXPECT_EQ(g5r_doc_get_release_or_cgm_version(), 0);  // no context: no version info
    g5r_doc_context_create();
    // The version-info release is still 0, so the modeller's 19 is the answer. Once that release
    // is set to 21 further down, it takes precedence over the modeller.
    FakeCgmServices::version = 19;
    EXPECT_EQ(g5r_doc_get_release_or_cgm_version(), 19);
    g5r_doc_set_file_release(0, 1, 0);
    EXPECT_EQ(g5r_doc_get_release(), 19);
    g5r_doc_set_version_release(21);
    EXPECT_EQ(g5r_doc_get_release_or_cgm_version(), 21);

    const struct {
        std::int32_t release;
        bool after;
    } cases[] = {{0, false}, {6, false}, {7, true}, {218, true}};
    for (const auto& c : cases) {
        // The field is written directly because SetRelease would replace 0 with the version-info
        // release, 21, and the row for 0 would then test the wrong number. The boundary lies
        // between 6 and 7, and a release of 0 counts as not after 6.
        g5r_doc_get_file_info()->release = c.release;
        EXPECT_EQ(g5r_doc_is_after_r6(), c.after) << c.release;
    }
}

TEST_F(DocContextTest, NewFileInfoReadsAsALittleEndianFileOfNoRelease)
{
    const g5r_FileInfo fresh;
    g5r_doc_context_create();
    const g5r_FileInfo* context = g5r_doc_get_file_info();
    // A default-constructed object and the one inside a new context must agree, so both go through
    // the same checks.
    for (const g5r_FileInfo* info : {&fresh, context}) {
        EXPECT_FALSE(info->savedShown);
        EXPECT_EQ(info->mainStream, nullptr);
        EXPECT_FALSE(info->shown);
        EXPECT_EQ(info->release, 0);
        EXPECT_EQ(info->byteOrder, 1);
        EXPECT_EQ(info->servicePack, 0);
    }
}

TEST_F(DocContextTest, FileInfoReleaseOfZeroIsTakenFromTheDocument)
{
    FakeCgmServices cgm;
    g5r_doc_context_create();
    FakeCgmServices::version = 19;
    g5r_FileInfo info;
    // Only exactly 0 means "take it from the document"; even a negative release is stored as
    // given.
    for (const std::int32_t release : {21, -3, 1}) {
        info.SetRelease(release);
        EXPECT_EQ(info.release, release);
    }
    EXPECT_EQ(FakeCgmServices::asked, 0);  // a release of its own: nothing asked

    const struct {
        std::int32_t versionRelease;
        std::int32_t modeller;
        // The version-info release wins if it is not 0, as in 24 over 19; otherwise the modeller
        // version is stored, even when that is 0 too.
        std::int32_t stored;
    } cases[] = {{24, 19, 24}, {0, 19, 19}, {0, 0, 0}};
    for (const auto& c : cases) {
        g5r_doc_set_version_release(c.versionRelease);
        FakeCgmServices::version = c.modeller;
        // The marker 77 makes the last row meaningful: 0 must really be stored, not the old
        // release kept.
        info.release = 77;
        info.SetRelease(0);
        EXPECT_EQ(info.release, c.stored) << c.versionRelease << " " << c.modeller;
    }
}

TEST_F(DocContextTest, FileInfoShownFlagChangesNothingElse)
{
    g5r_ContainerStream main;
    g5r_FileInfo info;
    // The fields get values that differ from their defaults, such as byte order 0 instead of 1, so
    // a setter that reset the whole object would be noticed.
    info.savedShown = true;
    info.mainStream = &main;
    info.release = 20;
    info.byteOrder = 0;
    info.servicePack = 4;
    for (const bool shown : {true, false}) {
        info.SetShown(shown);
        EXPECT_EQ(info.shown, shown);
        EXPECT_TRUE(info.savedShown);
        EXPECT_EQ(info.mainStream, &main);
        EXPECT_EQ(info.release, 20);
        EXPECT_EQ(info.byteOrder, 0);
        EXPECT_EQ(info.servicePack, 4);
    }
}

TEST_F(DocContextTest, NullPointerStubLeavesTheEntityAsItWas)
{
    Kit_SmartPtr<Kit_mesh> mesh = Kit_mesh::Create(kitMeshPositions, 1);
    // The raw pointer is remembered to prove that the call, which takes the smart pointer, neither
    // clears nor replaces the object it holds. The call fails even though key and mesh are both
    // valid here.
    Kit_mesh* given = mesh.get();
    const std::int32_t key = 42;
    EXPECT_EQ(g5r_stub_return_null_pointer(&key, mesh, 1), kitErrorNullPointer);
    EXPECT_EQ(mesh.get(), given);
    Kit_SmartPtr<Kit_mesh> none;
    EXPECT_EQ(g5r_stub_return_null_pointer(nullptr, none, 0), -1003);
    EXPECT_FALSE(none);
}

TEST_F(DocContextTest, FreeingTheContextFreesTheCgmReader)
{
    FakeCgmServices cgm;
    g5r_doc_context_create();
    g5r_doc_free();
    // The counter was cleared when the fake was built, after SetUp had done its reset, so that
    // reset cannot add to the one call expected.
    EXPECT_EQ(FakeCgmServices::freed, 1);
    EXPECT_EQ(g5r_doc_get_file_info(), nullptr);
}

TEST_F(DocContextTest, DraftingStandardSlots)
{
    EXPECT_TRUE(g5r_doc_is_entity_visible(3));  // no context
    g5r_doc_context_create();
    EXPECT_TRUE(g5r_doc_is_entity_visible(3));  // no layers and filters: all visible
    EXPECT_EQ(g5r_doc_get_tolerance_display(0), nullptr);
    EXPECT_EQ(g5r_doc_get_dim_symbol_sizes(), nullptr);

    // The filter object is handed over to the context, and from then on its answer decides: layer
    // 3 is hidden, layer 4 is not.
    g5r_doc_set_layer_filters(std::make_unique<HidesLayer>(3));
    EXPECT_FALSE(g5r_doc_is_entity_visible(3));
    EXPECT_TRUE(g5r_doc_is_entity_visible(4));

    // With two elements the valid indexes are 0 and 1.
    g5r_doc_set_tolerance_display_list(std::vector<g5r_TolDisplay>(2));
    EXPECT_NE(g5r_doc_get_tolerance_display(1), nullptr);
    EXPECT_EQ(g5r_doc_get_tolerance_display(2), nullptr);  // index equal to the count
    EXPECT_EQ(g5r_doc_get_tolerance_display(-1), nullptr);

    const g5r_NumericalDisplay display;
    EXPECT_EQ(display.NDUnit, 1);
    EXPECT_EQ(display.NDGlobFact, 1.0);
    EXPECT_EQ(display.NDFinZer, 1);
    std::vector<g5r_NumericalDisplaySet> sets(3);
    g5r_doc_set_numerical_display_list(std::move(sets));
    // The element is reached through the getter because the local vector has been moved from. The
    // context stores its address, so the selection is valid only as long as this list is.
    g5r_doc_set_numerical_display(&(*g5r_doc_get_numerical_display_list())[1]);
    ASSERT_NE(g5r_doc_get_numerical_display(), nullptr);
    // The set in use was one of the list replaced: it is not kept.
    g5r_doc_set_numerical_display_list(std::nullopt);
    EXPECT_EQ(g5r_doc_get_numerical_display(), nullptr);
    // Passing no list gives a null pointer, not a pointer to an empty list.
    EXPECT_EQ(g5r_doc_get_numerical_display_list(), nullptr);
}

}  // namespace
