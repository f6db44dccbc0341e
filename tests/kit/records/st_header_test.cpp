/*
 * Checks the bookkeeping that records share: the header with the attachments it owns, the
 * reference counts, the bounded names and text copies, and the counted start and stop of the
 * library. The record tests build records through the st_ allocators, act on them, release them
 * and then compare Outstanding() with 0, so a leaked block fails the test that leaked it. The
 * library tests read the counters in st_records_state() and st_memory_state(), which is global
 * state, so every st_lib_begin has its st_lib_end before the test returns.
 */
#include "kit/records/st_header.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "kit/base/kit_color_services.h"
#include "kit/model/kit_api.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/records/st_base_records.h"
#include "records_fixture.h"

namespace {

using HeaderTest = RecordsTest;

// Builds a point whose header owns a text attribute and a list of three doubles. The caller
// releases the point, and the attachments go with it.
St_cartesian_point* PointWithAttachments()
{
    auto* point = st_make<St_cartesian_point>();
    point->header.attribute = st_new_header_attribute();
    point->header.attribute->text = st_copy_text("font;12;");
    point->header.values = st_new_header_values();
    // Copying goes by this kind, so it must agree with the array allocated below; a kind the copy
    // does not know loses its count.
    point->header.values->value_kind = kStValuesDoubles;
    point->header.values->count = 3;
    point->header.values->doubles = st_new_value_array<double>(3);
    // The last entry is the one set, so a copy that stops short of the end is noticed.
    point->header.values->doubles[2] = 7.5;
    return point;
}

TEST_F(HeaderTest, NewHeaderHasTheDefaults)
{
    auto* point = st_make<St_cartesian_point>();
    const St_header& h = point->header;
    EXPECT_EQ(h.line_type, 1);
    EXPECT_EQ(h.source_id, -1);
    EXPECT_EQ(h.second_id, -1);
    EXPECT_EQ(h.ref_count, 0);
    EXPECT_EQ(h.color_id, 0);
    EXPECT_EQ(h.name[0], '\0');
    EXPECT_EQ(h.attribute, nullptr);
    EXPECT_EQ(h.values, nullptr);
    // A new record has a count of 0, so a single release frees it and gives back null.
    EXPECT_EQ(st_release_record(point), nullptr);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(HeaderTest, CopyGivesOwnAttachmentsAndKeepsTheReferenceCount)
{
    St_cartesian_point* src = PointWithAttachments();
    src->header.color_id = 4;
    src->header.second_id = 9;
    st_set_header_name(&src->header, "F_12");
    auto* dst = st_make<St_cartesian_point>();
    // These three holders belong to the destination; the copy must not replace them with the
    // source's count of 0.
    dst->header.ref_count = 3;
    st_copy_header(&dst->header, &src->header);

    EXPECT_EQ(dst->header.ref_count, 3);
    EXPECT_EQ(dst->header.color_id, 4);
    EXPECT_EQ(dst->header.second_id, 9);
    EXPECT_STREQ(dst->header.name, "F_12");
    ASSERT_NE(dst->header.attribute, nullptr);
    // Equal text at different addresses shows a deep copy. With shared pointers the two releases
    // at the end would free the same blocks twice.
    EXPECT_NE(dst->header.attribute, src->header.attribute);
    EXPECT_NE(dst->header.attribute->text, src->header.attribute->text);
    EXPECT_STREQ(dst->header.attribute->text, "font;12;");
    ASSERT_NE(dst->header.values, nullptr);
    EXPECT_EQ(dst->header.values->doubles[2], 7.5);
    EXPECT_NE(dst->header.values->doubles, src->header.values->doubles);

    // Copying again releases what the destination held instead of leaking it.
    st_copy_header(&dst->header, &src->header);
    // With the count at 3 a release would only lower it; at 0 it frees the record.
    dst->header.ref_count = 0;
    st_release_record(dst);
    st_release_record(src);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(HeaderTest, CopyFromASourceWithoutAttachmentsClearsThem)
{
    auto* src = st_make<St_cartesian_point>();
    St_cartesian_point* dst = PointWithAttachments();
    st_copy_header(&dst->header, &src->header);
    // A null attachment in the source is copied as null, not skipped, and the destination's old
    // blocks are freed on the way.
    EXPECT_EQ(dst->header.attribute, nullptr);
    EXPECT_EQ(dst->header.values, nullptr);
    st_release_record(dst);
    st_release_record(src);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(HeaderTest, SelectHeaderCopyLeavesTheValueListAlone)
{
    St_cartesian_point* src = PointWithAttachments();
    auto* dst = st_make<St_cartesian_point>();
    dst->header.values = st_new_header_values();
    // Kept to compare addresses: the select copy must leave this very list in place, still empty,
    // although the source has three doubles to offer. The attribute is copied all the same.
    St_header_values* kept = dst->header.values;
    st_copy_select_header(&dst->header, &src->header);
    EXPECT_EQ(dst->header.values, kept);
    EXPECT_EQ(dst->header.values->count, 0);
    ASSERT_NE(dst->header.attribute, nullptr);
    st_release_record(dst);
    st_release_record(src);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(HeaderTest, ValuesOfAnUnknownKindCopyNoCount)
{
    St_header_values src;
    src.value_kind = 5;
    // The source claims four values of kind 5 but was given no array for them. The copy takes the
    // kind over and leaves the count at 0, so nobody reads entries that do not exist.
    src.count = 4;
    St_header_values* dst = st_new_header_values();
    st_copy_header_values(dst, &src);
    EXPECT_EQ(dst->count, 0);
    EXPECT_EQ(dst->value_kind, 5);
    st_free_header_values(dst);
    EXPECT_EQ(Outstanding(), 0);
}

// Two retains take the count from 0 to 2 and two releases bring it back to 0, each returning the
// point. Only the release that finds 0 frees it and returns null, so n retains need n + 1
// releases. Null passes through both calls.
TEST_F(HeaderTest, RetainAndReleaseCountHolders)
{
    auto* point = st_make<St_cartesian_point>();
    EXPECT_EQ(st_retain(point), point);
    st_retain(point);
    EXPECT_EQ(point->header.ref_count, 2);
    EXPECT_EQ(st_release_record(point), point);
    EXPECT_EQ(st_release_record(point), point);
    EXPECT_EQ(point->header.ref_count, 0);
    EXPECT_EQ(st_release_record(point), nullptr);
    EXPECT_EQ(st_retain<St_cartesian_point>(nullptr), nullptr);
    EXPECT_EQ(st_release_record<St_cartesian_point>(nullptr), nullptr);
    EXPECT_EQ(Outstanding(), 0);

    // Coordinates follow the same scheme through their own functions: after one retain the first
    // release returns the block and the second frees it.
    St_coords* coords = st_new_coords();
    st_retain_coords(coords);
    EXPECT_EQ(st_release_coords(coords), coords);
    EXPECT_EQ(st_release_coords(coords), nullptr);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(HeaderTest, NamesFromFilesAreCutToFit)
{
    St_header header;
    const std::string longName(300, 'n');
    st_set_header_name(&header, longName.c_str());
    EXPECT_EQ(std::strlen(header.name), kStNameSize - 1);
    char small[5];
    // Five bytes hold four characters and the terminator.
    st_set_bounded_text(small, sizeof small, "123456");
    EXPECT_STREQ(small, "1234");
    // Null is written as an empty string, so the earlier text does not stay behind.
    st_set_bounded_text(small, sizeof small, nullptr);
    EXPECT_STREQ(small, "");
}

TEST_F(HeaderTest, TextCopiesAreSizedForTheirUnits)
{
    char* text = st_copy_text("abc");
    EXPECT_STREQ(text, "abc");
    char* text2 = st_copy_text2("abc");
    EXPECT_STREQ(text2, "abc");
    const char16_t wide[] = u"wide text";
    char16_t* copy = st_copy_wide_text(wide);
    EXPECT_EQ(std::u16string(copy), std::u16string(wide));
    // The limit of 5 includes the terminator, so four digits of 123456 remain.
    char* number = st_number_text(123456, 5);
    EXPECT_STREQ(number, "1234");
    EXPECT_EQ(st_copy_text(nullptr), nullptr);
    EXPECT_EQ(st_copy_wide_text(nullptr), nullptr);
    for (void* block : {static_cast<void*>(text), static_cast<void*>(text2),
                        static_cast<void*>(copy), static_cast<void*>(number)})
        st_free(block);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(HeaderTest, NestedLibraryStartsAndStopsOnce)
{
    EXPECT_EQ(st_lib_begin(), 1);
    EXPECT_EQ(st_lib_begin(), 1);
    // The second begin only raises the count, and only the end that matches the first begin stops
    // the services.
    EXPECT_EQ(st_records_state().service_starts, 1);
    EXPECT_NE(kit_iw_get_context(), nullptr);
    EXPECT_NE(Kit_GetColorServicesState().processTable, nullptr);
    st_lib_end();
    EXPECT_EQ(st_records_state().service_stops, 0);
    st_lib_end();
    EXPECT_EQ(st_records_state().service_stops, 1);
    EXPECT_EQ(kit_iw_get_context(), nullptr);
    EXPECT_EQ(Kit_GetColorServicesState().processTable, nullptr);
    EXPECT_EQ(st_records_state().st_lib_refs, 0);
    // An unmatched end does not leave the count below zero.
    st_lib_end();
    EXPECT_EQ(st_records_state().st_lib_refs, 0);
    // This begin counts as a first one again. Had the unmatched end left -1, the count would reach
    // only 0 here.
    EXPECT_EQ(st_lib_begin(), 1);
    EXPECT_EQ(st_records_state().service_starts, 2);
    st_lib_end();
}

TEST_F(HeaderTest, FirstLibraryStartSetsTheCountersOnce)
{
    st_lib_begin();
    EXPECT_GE(st_memory_state().st_alloc_count, 1);
    EXPECT_EQ(st_memory_state().st_free_count, 0);
    st_lib_end();
    // Held across the next start, so that the counter has an allocation to lose if the start were
    // to reset it.
    void* block = st_alloc(8);
    // A later start finds allocations made and leaves the counters going.
    const std::int64_t before = st_memory_state().st_alloc_count;
    st_lib_begin();
    EXPECT_GE(st_memory_state().st_alloc_count, before);
    st_lib_end();
    st_free(block);
}

TEST_F(HeaderTest, StartedSessionKeepsItsServices)
{
    // mkdtemp writes the unique name over the X characters in place, so this string is the
    // directory's path from then on.
    std::string pattern = ::testing::TempDir() + "rivu_records_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    Kit_ErrorStatus status = kitNoError;
    Kit_API* api = Kit_API::StartAPI(Kit_string(pattern.c_str()), status);
    ASSERT_NE(api, nullptr);
    st_lib_begin();
    // The running session already has the services up, so the library starts none and its end has
    // none to stop.
    EXPECT_EQ(st_records_state().service_starts, 0);
    st_lib_end();
    EXPECT_EQ(st_records_state().service_stops, 0);
    // The session's kernel context outlives the library's end.
    EXPECT_NE(kit_iw_get_context(), nullptr);
    EXPECT_EQ(st_records_state().st_lib_refs, 0);
    // The session was started on this directory, so it ends before the directory is removed.
    Kit_API::EndAPI(api);
    std::filesystem::remove_all(pattern);
}

}  // namespace
