/*
 * Feeds hand-made summary streams to the last-save check and reads the release, service pack and
 * build date back from the document's version info. The fixture resets the state and creates the
 * context that holds this info; each test then installs a directory with one summary stream as the
 * current container and runs the check. Where several streams are tried in one test, the
 * containers are freed in between while the context lives on, so a result must not carry over from
 * the stream before.
 */
#include <gtest/gtest.h>

#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_release_probe.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/v5_byte_writer.h"
#include "tests/support/v5_document_writer.h"

namespace {

using namespace rivu_test;

class LastSaveVersionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_v5_state().reset();
        g5r_doc_context_create();
    }
    void TearDown() override { g5r_v5_state().reset(); }

    // A directory holding one summary stream with these bytes.
    static void OpenSummary(const std::vector<std::uint8_t>& summary)
    {
        auto directory = g5r_container_new(0);
        // The name is split into two literals because a hex escape takes every hex digit that
        // follows: unsplit, the C and A of CAT would become part of \x03.
        g5r_ContainerStream& stream = directory->AddStream(
            "\x03"
            "CATPropertySets",
            std::vector(summary));
        stream.streamType = BLOCK_CAT_SUMMARY_INFORMATION;
        g5r_container_set_current(std::move(directory));
    }
};

TEST_F(LastSaveVersionTest, ReadsReleaseServicePackAndBuildDateInEitherOrder)
{
    for (bool little : {true, false}) {
        SummarySpec spec;
        spec.release = 28;
        spec.servicePack = 4;
        // The date is month, day and year; what follows the year is dropped, giving 11, 29, 2017.
        spec.buildDate = "11-29-2017.20.00";
        spec.littleEndian = little;
        OpenSummary(WriteSummaryInformation(spec));
        EXPECT_EQ(g5r_check_last_save_version(), 0);
        const g5r_VersionInfo* info = g5r_doc_get_version_info();
        EXPECT_EQ(info->release, 28);
        EXPECT_EQ(info->servicePack, 4);
        EXPECT_EQ(info->buildDate, (std::vector<std::int32_t>{11, 29, 2017}));
        EXPECT_EQ(info->name.size(), 1u);
        g5r_container_free_all();
    }
}

TEST_F(LastSaveVersionTest, TheLastSaveRecordWinsOverTheFirstStreamedOne)
{
    // Both records are present with different releases, so 24 can only come from the last save,
    // not from the first streaming.
    SummarySpec spec;
    spec.release = 24;
    spec.firstStreamedRelease = 19;
    OpenSummary(WriteSummaryInformation(spec));
    EXPECT_EQ(g5r_check_last_save_version(), 0);
    EXPECT_EQ(g5r_doc_get_version_info()->release, 24);
}

TEST_F(LastSaveVersionTest, ALengthWordOfNineTakesOneDigit)
{
    ByteWriter out(true);
    // After the order byte and three filler bytes comes the length word, then the mark, with a
    // single digit before the slash.
    out.U8(1).Filler(3, 0).U32(9).Text("<Version><Release>7/<Release>..");
    OpenSummary(out.Take());
    EXPECT_EQ(g5r_check_last_save_version(), 1);  // no build date
    EXPECT_EQ(g5r_doc_get_version_info()->release, 7);
    EXPECT_EQ(g5r_doc_get_version_info()->servicePack, 0);
    EXPECT_TRUE(g5r_doc_get_version_info()->buildDate.empty());
}

// Damaged digits are refused instead of overflowing or being printed as a
// date no file holds.
TEST_F(LastSaveVersionTest, DamagedDigitsAreRefused)
{
    struct Case {
        const char* text;
        int status;
        std::int32_t release;
        std::vector<std::int32_t> date;
    };
    // The status follows the build date, not the release: a refused release is stored as 0 and
    // still returns 0 when the date is good, while a good release without a usable date returns 1.
    // 2016 is accepted and 99999 is not. Month 13, day 32 and a two-digit year each discard the
    // whole date. A service pack that is no number becomes 0 without harming its neighbours.
    const Case cases[] = {
        {"<Version><Release>9999999999/<Release><BuildDate>11-29-2017", 0, 0, {11, 29, 2017}},
        {"<Version><Release>99999/<Release>", 1, 0, {}},
        {"<Version><Release>2016/<Release>", 1, 2016, {}},
        {"<Version><Release>28/<Release><BuildDate>1~-2:-73399", 1, 28, {}},
        {"<Version><Release>28/<Release><BuildDate>13-01-2017", 1, 28, {}},
        {"<Version><Release>28/<Release><BuildDate>01-32-2017", 1, 28, {}},
        {"<Version><Release>28/<Release><BuildDate>01-31-20", 1, 28, {}},
        {"<Version><Release>28/<Release><ServicePack>x<BuildDate>01-31-2017", 0, 28, {1, 31, 2017}},
    };
    for (const Case& c : cases) {
        ByteWriter out(true);
        out.U8(1).Filler(3, 0).U32(2).Text(c.text).Filler(2, 0);
        OpenSummary(out.Take());
        EXPECT_EQ(g5r_check_last_save_version(), c.status) << c.text;
        EXPECT_EQ(g5r_doc_get_version_info()->release, c.release) << c.text;
        EXPECT_EQ(g5r_doc_get_version_info()->servicePack, 0) << c.text;
        EXPECT_EQ(g5r_doc_get_version_info()->buildDate, c.date) << c.text;
        g5r_container_free_all();
    }
}

TEST_F(LastSaveVersionTest, FallsBackOnTheCatiaMark)
{
    ByteWriter big(false);
    // The length word equals the ten characters of the mark, and the digits after the R give
    // release 22.
    big.U8(0).U32(10).Text("CATIAV5R22").Filler(4, 0);
    OpenSummary(big.Take());
    EXPECT_EQ(g5r_check_last_save_version(), 0);
    EXPECT_EQ(g5r_doc_get_version_info()->release, 22);
    g5r_container_free_all();

    ByteWriter odd(false);
    // Here the length word says 12 for the same ten characters. The mark is still found, so the
    // status is 0, but no release is taken from it, and the 22 read before must not remain.
    odd.U8(0).U32(12).Text("CATIAV5R22").Filler(4, 0);
    OpenSummary(odd.Take());
    EXPECT_EQ(g5r_check_last_save_version(), 0);
    EXPECT_EQ(g5r_doc_get_version_info()->release, 0);
}

TEST_F(LastSaveVersionTest, NoSummaryStreamOrNoMark)
{
    // A directory without a summary stream gives status 1, the same as a summary that holds no
    // mark.
    auto directory = g5r_container_new(0);
    g5r_container_set_current(std::move(directory));
    EXPECT_EQ(g5r_check_last_save_version(), 1);
    g5r_container_free_all();
    OpenSummary(ToBytes("\x01 nothing to see"));
    EXPECT_EQ(g5r_check_last_save_version(), 1);
    EXPECT_EQ(g5r_doc_get_version_info()->release, 0);
    // Marks at the very end never read past it.
    OpenSummary(ToBytes("\x01......<Version><Release>2"));
    // The digit is the stream's last byte, with no closing slash or tag after it; the number ends
    // where the bytes do and is kept as 2.
    g5r_check_last_save_version();
    EXPECT_EQ(g5r_doc_get_version_info()->release, 2);
}

}  // namespace
