// What the kit could not read reaches the user: the import drains the
// readers' reports into the part's log after each component, counts the
// faces that did not arrive as surfaces, and hands both to the read driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/import_v5/cat5_import_driver.h"
#include "plugin/shell/plugin_startup.h"
#include "plugin/shell/read_drivers.h"
#include "plugin/shell/settings.h"
#include "tests/plugin/import_v5/fake_v5_reader.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_compressed_writer.h"
#include "tests/support/v5_part_writer.h"

namespace {

using rivu_test::CgmCubeKeys;
using rivu_test::CgmRecord;

class ImportReports : public ImportTest {
protected:
    void TearDown() override
    {
        read_driver_state().reset();
        ImportTest::TearDown();
    }
    // The cube part with object key's record data replaced, imported by the
    // read driver into an empty database.
    void ImportCube(std::int32_t key, std::vector<std::uint8_t> data)
    {
        rivu_test::V5PartSpec part = rivu_test::CubePart();
        for (CgmRecord& record : part.objects) {
            if (record.key == key) record.data = data;
        }
        dbinit();
        const std::string path = folder.Write("cube.CATPart", rivu_test::WriteV5Part(part));
        ASSERT_TRUE(cat_DoImport(path.c_str(), 0));
    }
};

TEST_F(ImportReports, WhatTheReaderCouldNotReadIsLoggedAndTheFacesLostAreCounted)
{
    // The shell lists the senses of its first two faces only.
    rivu_test::CgmValues twoSenses;
    twoSenses.Tagged(0).Short(3).Short(1).Short(1);
    struct Case {
        const char* name;
        std::int32_t key;
        std::vector<std::uint8_t> data;
        int surfaces;  // in the host database
        const char* logged;
        const char* shortfall;  // what the import's line says did not come
    };
    const Case cases[] = {
        // The faces come, taken as forward.
        {"face senses cut short", CgmCubeKeys::shell, twoSenses.Take(), 6,
         "Warning: V5 reader - CGM body 124 at 0x0, record 121: unreadable record (type 520): "
         "sense of face 2 (taken as forward): ", ""},
        // The face is left out of its body.
        {"fin cut short",
         CgmCubeKeys::fin,
         {1, 2, 3},
         5,
         "Warning: V5 reader - CGM body 124 at 0x0, record 71: unreadable record (type 150): ",
         "1 face not translated: left out by the reader"},
        // The face stays in its body without a surface.
        {"plane cut short",
         CgmCubeKeys::plane + 2,
         {0, 0},
         5,
         "Warning: cat5_ImportShellFaces - face #2 does not have attached geometry",
         "1 face not translated: no attached geometry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportCube(c.key, c.data);
        ASSERT_EQ(read_driver_state().result, 1) << read_driver_state().reason;
        EXPECT_EQ(static_cast<int>(HostEntities(ENT_SURFACE).size()), c.surfaces);
        EXPECT_EQ(read_driver_state().faces_not_imported, 6 - c.surfaces);
        EXPECT_EQ(cat_GetLastReadFacesNotImported(), 6 - c.surfaces);
        // Faces that did not come make the import partial, with their reason.
        EXPECT_EQ(read_driver_state().shortfall, c.shortfall);
        const std::string log = ReadFile(UserLogPath());
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        // The driver's reason names the log's problems.
        EXPECT_NE(read_driver_state().reason.find(" in the log, the first: "), std::string::npos)
            << read_driver_state().reason;
    }
}

TEST_F(ImportReports, AWholeImportCountsOnlyItsOwnFaces)
{
    ImportCube(CgmCubeKeys::fin, {1, 2, 3});
    EXPECT_EQ(read_driver_state().faces_not_imported, 1);
    // The next import (of the whole cube: no object has that key) starts
    // from nothing.
    ImportCube(CgmCubeKeys::body + 100, {});
    EXPECT_EQ(read_driver_state().faces_not_imported, 0);
    EXPECT_EQ(read_driver_state().reason, "");
    EXPECT_EQ(HostEntities(ENT_SURFACE).size(), 6u);
}

// The debug page's old face road translates each face from its neutral
// record: the cube arrives whole, with the same surfaces as the kit's road.
TEST_F(ImportReports, TheOldFaceRoadImportsTheSameFaces)
{
    ImportCube(CgmCubeKeys::body + 100, {});
    const std::size_t kit_road = HostEntities(ENT_SURFACE).size();
    GetReadV5Settings()->use_old_face_import = 1;
    ImportCube(CgmCubeKeys::body + 100, {});
    GetReadV5Settings()->use_old_face_import = 0;
    EXPECT_EQ(read_driver_state().result, 1);
    EXPECT_EQ(read_driver_state().reason, "");
    EXPECT_EQ(read_driver_state().faces_not_imported, 0);
    EXPECT_EQ(HostEntities(ENT_SURFACE).size(), kit_road);
    EXPECT_EQ(kit_road, 6u);
}

// What stops the import before a face is made still reaches the user: the
// reason is on the import's line (the driver's reason) and in the log.
// A part whose spec stream is there and does not read comes with every body
// and says on its line that its feature tree was lost (a partial import);
// a part written
// without one (its spec container holds no spec data) says nothing.
TEST_F(ImportReports, ASpecStreamThatDoesNotReadIsSaidAndOneThatIsNotThereIsNot)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> spec;
        bool said;
    };
    const Case cases[] = {
        {"no spec data", {}, false},
        // The magic, then a version byte no release writes.
        {"a damaged version", {'O', 'S', 'M', 'X', 0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rivu_test::V5PartSpec part = rivu_test::CubePart();
        part.spec = c.spec;
        dbinit();
        const std::string path = folder.Write("cube.CATPart", rivu_test::WriteV5Part(part));
        ASSERT_TRUE(cat_DoImport(path.c_str(), 0));
        const ReadDriverState& state = read_driver_state();
        ASSERT_EQ(state.result, 1) << state.reason;
        EXPECT_EQ(HostEntities(ENT_SURFACE).size(), 6u);
        const std::string log = ReadFile(UserLogPath());
        if (!c.said) {
            EXPECT_EQ(state.reason, "");
            EXPECT_EQ(log.find("feature tree"), std::string::npos) << log;
            continue;
        }
        const char* const said =
            "V5 reader - feature tree at 0x0: the spec stream does not read (-6): spec stream: "
            "version -12 at 0x0 is not supported; the bodies are read without the feature tree";
        EXPECT_NE(log.find(std::string("Error: ") + said), std::string::npos) << log;
        EXPECT_NE(state.reason.find(std::string("the first: ") + said), std::string::npos)
            << state.reason;
        // The part came without its tree: a partial import, said as such.
        EXPECT_EQ(state.shortfall,
                  "feature tree not read: the spec stream does not read (-6): spec stream: "
                  "version -12 at 0x0 is not supported; the bodies are read without the "
                  "feature tree");
    }
}

TEST_F(ImportReports, WhatStopsAPartOrAComponentIsSaidOnTheLineAndInTheLog)
{
    dbinit();
    folder.Write("missing.CATProduct",
                 rivu_test::WriteV5Product({"gone.CATPart"}, {{0, "Gone.1"}}));
    // A release-4 geometry stream whose second record claims a body longer
    // than the stream: the object count taken first stops there.
    rivu_test::CgmStreamWriter r4(rivu_test::CgmLayout::R4, "CXR4 SP1");
    rivu_test::V5PartSpec old = rivu_test::CubePart();
    for (const CgmRecord& record : old.objects) r4.Add(record);
    old.cgm = r4.Build();
    old.cgm[r4.RecordStarts()[1] + 15] = 0x7F;
    folder.Write("r4.CATPart", rivu_test::WriteV5Part(old));
    struct Case {
        const char* name;
        std::string path;
        int result;
        const char* reason;  // in the driver's reason
        const char* logged;  // in the log; none when empty
    };
    const Case cases[] = {
        {"a file that is not there", folder.Path() + "/nothere.CATPart", 0,
         "the file cannot be opened: No such file or directory", ""},
        {"a product whose part is not there", folder.Path() + "/missing.CATProduct", 1,
         "linked document not found: gone.CATPart",
         "Warning: V5 reader - product structure at 0x0: linked document not found: "
         "gone.CATPart"},
        {"a release-4 part whose object count stops at damage", folder.Path() + "/r4.CATPart", -1,
         "CGM stream at 0x0: object pre-scan stops at 0x",
         "Warning: V5 reader - CGM stream at 0x0: object pre-scan stops at 0x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(cat_DoImport(c.path.c_str(), 0));
        EXPECT_EQ(read_driver_state().result, c.result);
        EXPECT_NE(read_driver_state().reason.find(c.reason), std::string::npos)
            << read_driver_state().reason;
        const std::string log = ReadFile(UserLogPath());
        if (c.logged[0] != '\0') {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        }
    }
    // The missing part is named on the line, once: no component stands
    // for it that could not be read.
    ASSERT_TRUE(cat_DoImport((folder.Path() + "/missing.CATProduct").c_str(), 0));
    EXPECT_EQ(read_driver_state().shortfall, "1 linked document not found: gone.CATPart");
}

// A compressed part of two sheets whose fins leave their ends to their
// surface's box: when the first sheet's box cannot be looked up, the reason
// reaches the part's log and the import's line, and the face that could
// not be bounded is counted as not translated.
TEST_F(ImportReports, ABoxThatCannotBeLookedUpReachesTheLogAndTheLine)
{
    using K = rivu_test::CgmSheetKeys;
    const double box[4] = {0, 4, 0, 3};
    // The second sheet, 2 higher, its keys moved past the first's.
    constexpr std::int32_t kSecond = 100;
    std::vector<CgmRecord> second = rivu_test::CgmCompressedSheetRecords(box, 4);
    for (CgmRecord& record : second) {
        record.key += kSecond;
        for (std::int32_t& child : record.children) child += kSecond;
    }
    struct Case {
        const char* name;
        std::vector<CgmRecord> extra;  // added to the part
        std::int32_t surface;          // the first sheet's bottom fin's surface
        const char* reported;          // a warning in the log; none when empty
    };
    const Case cases[] = {
        {"whole", {}, K::plane, ""},
        {"surface cut short",
         {{200, 99, {}, {0x08}}},
         99,
         "V5 reader - CGM stream at 0x0, record 99: values taken from object 99 not "
         "known: binary reader: read of 2 bytes at 0x1 passes the end of the 1-byte window"},
        {"surface not there",
         {},
         98,
         "V5 reader - CGM stream at 0x0, record 98: values taken from object 98 not "
         "known: not in the object table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rivu_test::V5PartSpec part = rivu_test::CompressedSheetPart(box, 2);
        for (CgmRecord& record : part.objects) {
            if (record.key == K::fin) record.children = {c.surface};
        }
        part.objects.insert(part.objects.end(), c.extra.begin(), c.extra.end());
        part.objects.insert(part.objects.end(), second.begin(), second.end());
        part.shown.push_back(K::body + kSecond);
        dbinit();
        const std::string path = folder.Write("sheet.CATPart", rivu_test::WriteV5Part(part));
        ASSERT_TRUE(cat_DoImport(path.c_str(), 0));
        const ReadDriverState& state = read_driver_state();
        ASSERT_EQ(state.result, 1) << state.reason;
        const bool whole = c.reported[0] == '\0';
        EXPECT_EQ(HostEntities(ENT_SURFACE).size(), whole ? 2u : 1u);
        if (whole) {
            EXPECT_EQ(state.reason, "");
            EXPECT_EQ(state.shortfall, "");
            continue;
        }
        EXPECT_EQ(state.faces_not_imported, 1);
        EXPECT_EQ(state.shortfall, "1 face not translated: left out by the reader");
        const std::string log = ReadFile(UserLogPath());
        EXPECT_NE(log.find(std::string("Warning: ") + c.reported), std::string::npos) << log;
        // The look-up is the first thing that went wrong: the line names it.
        EXPECT_NE(state.reason.find(std::string("the first: ") + c.reported), std::string::npos)
            << state.reason;
    }
}

// A curve or surface the kernel bridge refuses while a part is read: the
// bridge's reason reaches the part's log and the import's line.
TEST_F(ImportReports, AKernelRefusalReachesTheLogAndTheLine)
{
    InstallFakeV5Reader();
    dbinit();
    // A real part, so that its release is known; the fake reader reads it.
    const std::string path =
        folder.Write("kernel.CATPart", rivu_test::WriteV5Part(rivu_test::CubePart()));
    ASSERT_TRUE(cat_DoImport(path.c_str(), 0));
    RemoveFakeV5Reader();
    // Nothing of the part came: it is not imported, with the refusal as why.
    ASSERT_EQ(read_driver_state().result, -1) << read_driver_state().reason;
    EXPECT_TRUE(HostEntities(ENT_SURFACE).empty());
    const char* refusal =
        "kernel at 0x0: B-spline curve of degree 26 with 27 poles not handed to the kernel: "
        "degree 26 outside 1..25";
    EXPECT_NE(ReadFile(UserLogPath()).find(refusal), std::string::npos) << ReadFile(UserLogPath());
    EXPECT_NE(read_driver_state().reason.find(refusal), std::string::npos)
        << read_driver_state().reason;
}

}  // namespace

namespace {

// The container's table of contents starts where its header says.
std::size_t TableOfContents(const std::vector<std::uint8_t>& bytes)
{
    return static_cast<std::size_t>(bytes[8]) << 24 | bytes[9] << 16 | bytes[10] << 8 | bytes[11];
}

}  // namespace

// A damaged document says what of it could not be read: a document that
// does not read is not imported with the reader's cause (never a status
// name); a product one of whose parts does not read comes without it and
// says which, and why.
TEST_F(ImportReports, ADamagedPartOrProductSaysWhatCouldNotBeRead)
{
    const std::vector<std::uint8_t> cube = rivu_test::WriteV5Part(rivu_test::CubePart());
    const std::size_t toc = TableOfContents(cube);
    std::vector<std::uint8_t> cut(cube.begin(), cube.begin() + static_cast<long>(cube.size() / 2));
    std::vector<std::uint8_t> overwritten = cube;
    for (std::size_t at = toc; at < overwritten.size(); ++at) overwritten[at] = 0xA5;
    // The CGM stream's records zeroed from the second on.
    rivu_test::V5PartSpec zeroed_spec = rivu_test::CubePart();
    rivu_test::CgmStreamWriter writer(rivu_test::CgmLayout::R6, "  V5R19-JMA:112007");
    for (const CgmRecord& record : zeroed_spec.objects) writer.Add(record);
    zeroed_spec.cgm = writer.Build();
    std::fill(zeroed_spec.cgm.begin() + static_cast<long>(writer.RecordStarts()[1]),
              zeroed_spec.cgm.end(), 0);
    const std::vector<std::uint8_t> product =
        rivu_test::WriteV5Product({"half.CATPart"}, {{0, "Half.1"}});
    std::vector<std::uint8_t> product_overwritten = product;
    for (std::size_t at = TableOfContents(product); at < product.size(); ++at) {
        product_overwritten[at] = 0xA5;
    }
    folder.Write("half.CATPart", cut);
    folder.Write("toc.CATPart", overwritten);
    folder.Write("zeroed.CATPart", rivu_test::WriteV5Part(zeroed_spec));
    folder.Write("halfpart.CATProduct", product);
    folder.Write("toc.CATProduct", product_overwritten);
    struct Case {
        const char* name;
        const char* file;
        int result;
        const char* reason;     // in the driver's reason when not imported
        const char* shortfall;  // what did not come when imported
    };
    const Case cases[] = {
        {"a part cut in half", "half.CATPart", -1, "V5 container: table of contents segment at 0x",
         ""},
        {"a part whose table of contents is overwritten", "toc.CATPart", -1, "V5 container: ", ""},
        {"a part whose geometry stream is zeroed", "zeroed.CATPart", -1, "CGM stream at 0x0: ", ""},
        {"a product whose part is cut in half", "halfpart.CATProduct", 1, "",
         "1 component not read: half (V5 container at 0x0: the document does not convert: "
         "V5 container: table of contents segment at 0x"},
        {"a product whose table of contents is overwritten", "toc.CATProduct", -1,
         "V5 container: ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dbinit();
        const std::string path = folder.Path() + "/" + c.file;
        ASSERT_TRUE(cat_DoImport(path.c_str(), 0));
        const ReadDriverState& state = read_driver_state();
        EXPECT_EQ(state.result, c.result) << state.reason;
        if (c.result != 1) {
            EXPECT_NE(state.reason.find(c.reason), std::string::npos) << state.reason;
            EXPECT_EQ(state.reason.find("kitError"), std::string::npos) << state.reason;
            continue;
        }
        EXPECT_NE(state.shortfall.find(c.shortfall), std::string::npos) << state.shortfall;
        char what[512] = {};
        EXPECT_EQ(cat_GetLastReadShortfall(what, sizeof what), 1);
        EXPECT_EQ(std::string(what), state.shortfall);
    }
    // A whole part reads whole.
    dbinit();
    const std::string whole = folder.Write("whole.CATPart", cube);
    ASSERT_TRUE(cat_DoImport(whole.c_str(), 0));
    EXPECT_EQ(read_driver_state().result, 1);
    EXPECT_EQ(read_driver_state().shortfall, "");
    EXPECT_EQ(cat_GetLastReadShortfall(nullptr, 0), 0);
}
