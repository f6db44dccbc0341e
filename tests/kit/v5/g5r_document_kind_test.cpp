/*
 * Writes whole V5 documents to temporary files and checks which kind number is told for each. With
 * content reading on, the type name stored in the file decides and may yield a path with a
 * corrected extension; with it off, the listed documents decide. Answers taken from content are
 * kept between calls, so the fixture forgets them as well as resetting the v5 state. The probe
 * must also leave no container or document file open behind it.
 */
#include "kit/v5/g5r_document_kind.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/plm_data_writer.h"
#include "tests/support/v5_byte_writer.h"
#include "tests/support/v5_document_writer.h"
#include "tests/support/v5_temp_file.h"

namespace {

using namespace rivu_test;

class DocumentKindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_v5_state().reset();
        g5r_document_kind_forget();
    }
    void TearDown() override
    {
        g5r_v5_state().reset();
        g5r_document_kind_forget();
    }
};

TEST_F(DocumentKindTest, TheStoredTypeNameDecidesAndCorrectsTheExtension)
{
    ScopedTempFile product(WriteV5Document(TypicalProduct()), ".CATPart");
    std::string corrected;
    EXPECT_EQ(g5r_get_document_kind(product.Path(), true, &corrected), 1);
    // The 8 characters cut off are ".CATPart"; the stem of the path stays as it was.
    EXPECT_EQ(corrected, product.Path().substr(0, product.Path().size() - 8) + ".CATProduct");
    EXPECT_EQ(g5r_container_get_current(), nullptr);
    EXPECT_EQ(g5r_v5_state().docFile, nullptr);

    ScopedTempFile part(WriteV5Document(TypicalPart()), ".catpart");
    corrected.clear();
    EXPECT_EQ(g5r_get_document_kind(part.Path(), true, &corrected), 2);
    EXPECT_EQ(corrected, "");  // the same extension ignoring case
}

TEST_F(DocumentKindTest, TypeNamesThatAreNotShortAndAlphanumericAreIgnored)
{
    // One name holds path characters, one a space, one is empty and one is alphanumeric but 36
    // characters long. A stored name ends up in the corrected path, so a refused one must give
    // kind 0 and no path at all.
    for (const char* name :
         {"../../etc/passwd", "CAT Part", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"}) {
        V5DocumentSpec spec = TypicalPart();
        spec.typeName = name;
        ScopedTempFile file(WriteV5Document(spec), ".CATPart");
        std::string corrected;
        EXPECT_EQ(g5r_get_document_kind(file.Path(), true, &corrected), 0) << name;
        EXPECT_EQ(corrected, "");
    }
}

TEST_F(DocumentKindTest, KindsByExtensionAndUnreadableFiles)
{
    // These two kinds come from the extension alone, even though no such file exists. A CATPart
    // has to be opened, so a missing one gives -1.
    EXPECT_EQ(g5r_get_document_kind("/nowhere/model.cgr", true), 4);
    EXPECT_EQ(g5r_get_document_kind("/nowhere/model.3DRep", false), 13);
    EXPECT_EQ(g5r_get_document_kind("/nowhere/model.CATPart", true), -1);
    ScopedTempFile text(ToBytes("not a container"), ".CATPart");
    EXPECT_EQ(g5r_get_document_kind(text.Path(), true), -1);
    EXPECT_EQ(g5r_v5_state().docFile, nullptr);
}

TEST_F(DocumentKindTest, WithoutContentTheFirstListedDocumentDecides)
{
    // The file is named as a part, but the listed Wheel.CATProduct makes it kind 1. The record
    // before it has no name and does not decide.
    V5DocumentSpec spec = TypicalPart();
    spec.plmData = WritePlmStream(
        {{4, 98, 0, "", std::nullopt, {}}, {6, 97, 0, "Wheel.CATProduct", std::nullopt, {}}}, true);
    ScopedTempFile file(WriteV5Document(spec), ".CATPart");
    EXPECT_EQ(g5r_get_document_kind(file.Path(), false), 1);

    spec.plmData = WritePlmStream({{1, 97, 0, "nodot", std::nullopt, {}}}, true);
    ScopedTempFile noDot(WriteV5Document(spec), ".CATPart");
    EXPECT_EQ(g5r_get_document_kind(noDot.Path(), false), 2);  // the path's own

    // With no list at all the answer is -1; the path's own extension stands in only when a listed
    // name has no extension.
    spec.plmData.clear();
    ScopedTempFile none(WriteV5Document(spec), ".CATPart");
    EXPECT_EQ(g5r_get_document_kind(none.Path(), false), -1);
}

// A file's kind told from its content is kept, with the corrected path,
// until the file's size or time changes or the kinds are forgotten.
TEST_F(DocumentKindTest, KindsAreKeptUntilTheFileChanges)
{
    ScopedTempFile file(WriteV5Document(TypicalProduct()), ".CATPart");
    const std::string path = file.Path();
    const std::string product = path.substr(0, path.size() - 8) + ".CATProduct";
    std::string corrected;
    ASSERT_EQ(g5r_get_document_kind(path, true, &corrected), 1);
    EXPECT_EQ(corrected, product);

    // The same size and time: the kind kept answers, corrected path and all.
    const auto written = std::filesystem::last_write_time(path);
    // The size is taken before the file is opened below, since opening with trunc empties it.
    const auto size = std::filesystem::file_size(path);
    {
        // The inner block closes the stream before the old time is put back; a later flush would
        // change the time again. The file now holds no container, so the right kind can only come
        // from what was kept.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << std::string(static_cast<std::size_t>(size), 'x');
    }
    std::filesystem::last_write_time(path, written);
    corrected.clear();
    EXPECT_EQ(g5r_get_document_kind(path, true, &corrected), 1);
    EXPECT_EQ(corrected, product);
    EXPECT_EQ(g5r_container_get_current(), nullptr);

    // A new time: read again (the bytes are no container now).
    std::filesystem::last_write_time(path, written + std::chrono::seconds(2));
    corrected.clear();
    EXPECT_EQ(g5r_get_document_kind(path, true, &corrected), -1);
    EXPECT_EQ(corrected, "");

    // Back to the first time, but forgotten: read again.
    std::filesystem::last_write_time(path, written);
    // Size and time match the first reading again, so without this call the kept kind 1 could
    // still answer.
    g5r_document_kind_forget();
    EXPECT_EQ(g5r_get_document_kind(path, true), -1);
}

}  // namespace
