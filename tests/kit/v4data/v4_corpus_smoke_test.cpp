// The V4 data of every real document of each corpus folder: its element
// directory, its style tables (block 282) and the drawing elements among
// its elements (those with blocks 160 and 161), each read by its key, with
// what their geometry, value, text and mark blocks give. Prints what it
// found per release, with how many dimension elements have their layout
// decoded (block 161 of the lengths their options imply, the decoder
// family, presentable) and the lengths of those that differ; fails only on
// a crash or a read of a drawing element that throws. Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "kit/model/kit_reading_context_diagnostics.h"

#include "kit/model/kit_reading_context.h"
#include "kit/v4data/g5r_v4_dimension_data.h"
#include "kit/v4data/g5r_v4_directory.h"
#include "kit/v4data/g5r_v4_element.h"
#include "kit/v4data/g5r_v4_layout.h"
#include "kit/v4data/g5r_v4_layout_decoders.h"
#include "kit/v4data/g5r_v4_part.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_release_probe.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/corpus.h"

namespace {

namespace fs = std::filesystem;

// A text with its characters past ASCII as <U+NNNN>, so that symbol codes show.
std::string Shown(const Kit_string& text)
{
    // Printable ASCII from 0x20 to 0x7E passes through as it is. Control characters and 0x7F are
    // escaped like the symbols: a tab comes out as <U+0009>, a diameter sign as <U+2300>. The test
    // runs on 16-bit units, so a character stored as a surrogate pair shows as two codes.
    std::string out;
    for (int i = 0; i < text.len(); ++i) {
        const char16_t c = text.at(i);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            // The longest escape, <U+FFFF>, takes 8 characters and the terminator, so 12 bytes
            // always hold it.
            char hex[12];
            std::snprintf(hex, sizeof hex, "<U+%04X>", static_cast<unsigned>(c));
            out += hex;
        }
    }
    return out;
}

// The geometry of an element, in a few words.
std::string Geometry(const g5r_V4Element& e)
{
    char text[400];
    std::snprintf(text, sizeof text,
                  "line (%.4g %.4g)-(%.4g %.4g) anchor %d (%.4g %.4g); extensions %d: %d (%.4g "
                  "%.4g) %.3g/%.3g, %d (%.4g %.4g) %.3g/%.3g; symbol types %d %d %d, sizes %.3g "
                  "%.3g, mode %d; set %d, mark %d",
                  e.linePoint1.x, e.linePoint1.y, e.linePoint2.x, e.linePoint2.y, e.anchorEnd,
                  e.anchorPoint.x, e.anchorPoint.y, e.extensionCount, e.extVisible1 ? 1 : 0,
                  e.extPoint1.x, e.extPoint1.y, e.blanking1, e.overrun1, e.extVisible2 ? 1 : 0,
                  e.extPoint2.x, e.extPoint2.y, e.blanking2, e.overrun2, e.symbolType1,
                  e.symbolType2, e.symbolType3, e.symbolSize1, e.symbolSize2, e.symbolMode,
                  e.symbolSetCode, e.markValue);
    // The first part is copied out here because the loop below reuses the same buffer for each
    // text line.
    std::string out = text;
    for (const g5r_V4TextLine& line : e.textLines) {
        // snprintf cuts what passes 399 characters, so a very long text loses its tail and the
        // height, width and mode after it, but never overruns the buffer. The string Shown returns
        // lives until the call ends, which keeps its c_str() valid.
        std::snprintf(text, sizeof text, "; text \"%s\" h %.3g w %.3g just %d mode %d font %d",
                      Shown(line.text).c_str(), line.height, line.width, line.justification,
                      line.mode, line.fontIndex);
        out += text;
    }
    return out;
}

// The parameter is the path of one corpus folder, so each folder runs as its own test.
class V4CorpusSmokeTest : public testing::TestWithParam<std::string> {};

// Each document goes through the same steps: clear the shared state, open the container, load the
// V4 directory, walk its entries, print one summary. The counters are local to a document; only
// withV4 runs over the whole folder. Results that differ are printed rather than checked, and the
// two EXPECT_NO_THROW lines hold the only expectations.
TEST_P(V4CorpusSmokeTest, StyleTablesAndDrawingElementsOfEveryDocument)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    int withV4 = 0;
    for (const fs::path& path :
         rivu_test::CorpusFiles(directory, {".catdrawing", ".catpart", ".catproduct"})) {
        // The clearing stands at the head of the loop, not at its end, because the continue
        // statements below leave the body early and would skip it, letting one document's state
        // reach the next.
        g5r_v5_state().reset();
        kit_reading_context_delete();
        // The release only labels the printed line. The probe's result is not looked at, and 0 is
        // printed if it sets nothing.
        std::int32_t release = 0;
        g5r_file_get_release(path.string(), release);
        g5r_doc_context_create();
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) continue;
        const int opened = g5r_container_open(file, g5r_kOpenFile);
        // Closed before the result is checked, so that a document that fails to open does not
        // leave its handle behind. The V4 steps below run with the file already closed.
        std::fclose(file);
        if (opened != 0) continue;
        const g5r_Container* current = g5r_container_get_current();
        // All three streams must be there for a document to count as one with V4 data. One that
        // lacks any of them is passed over without a printed line and is not in withV4.
        const bool streams = g5r_container_find_stream(current, BLOCK_DATA) &&
                             g5r_container_find_stream(current, BLOCK_INDEXE) &&
                             g5r_container_find_stream(current, BLOCK_GES_TOLER);
        if (!streams) continue;
        ++withV4;
        // The directory has to be loaded before its entries are read. The result is printed, not
        // checked, so a failed load shows as its code beside the number of entries.
        const int loaded = g5r_v4_load_directory();
        // A reference into the shared state, not a copy: nothing in the loop over the entries may
        // reload or reset the directory.
        const auto& entries = g5r_v4_state().directory.entries;
        const auto tables = g5r_v4_style_tables();
        std::cout << "R" << release << " " << fs::relative(path, directory).string() << ": load "
                  << loaded << ", " << entries.size() << " elements";
        if (tables)
            std::cout << ", block 282: " << tables->fonts.size() << " fonts, "
                      << tables->valueFormats.size() << " value formats, "
                      << tables->codedStyles.size() << " coded styles, "
                      << tables->toleranceFormats.size() << " tolerance formats";
        else
            std::cout << ", no style tables";
        // Drawing elements: those with blocks 160 and 161.
        Kit_ByteCursor data;
        // elements counts the entries that have both blocks, read those among them whose Read
        // returned 0, so read never exceeds elements.
        int elements = 0;
        int read = 0;
        std::map<int, int> variants;
        int lengthsMatch = 0;
        int presentable = 0;
        std::map<int, int> families;
        // Takes two kinds of entry: elements for which no lengths are implied, and elements whose
        // four array lengths are not the implied ones.
        std::vector<std::string> differing;
        // What the geometry, value, text and mark blocks gave.
        int values = 0;
        int fields = 0;
        int lines = 0;
        int withText = 0;
        std::string samples;
        std::string firstGeometry;
        // The dimension data: read, flagged, a value, the value the value
        // block holds, point A the line's first point, leader points the
        // extension origins, block 166 byte 1 of 2.
        int dimRead = 0;
        int dimFlag = 0;
        int dimValue = 0;
        int dimValueAgrees = 0;
        int dimPointAgrees = 0;
        int dimLeadersAgree = 0;
        int dimMarks2 = 0;
        std::string dimSamples;
        // Without a cursor on the data the counts stay 0 and the summary line is still printed.
        if (g5r_v4_data_cursor(data)) {
            for (const g5r_V4DirectoryEntry& entry : entries) {
                // Only the return value of the two searches matters here, where 1 means found. The
                // position they write is not used, so both share one variable.
                std::uint64_t at = 0;
                try {
                    if (g5r_v4_locate_block(data, entry.offset, g5r_v4_layout::kStandardBlock,
                                            at) != 1 ||
                        g5r_v4_locate_block(data, entry.offset, g5r_v4_layout::kTypedArrayBlock,
                                            at) != 1)
                        continue;
                } catch (const Kit_ReadError&) {
                    // An entry whose blocks cannot be searched is treated as no drawing element:
                    // it enters no count and does not fail the test.
                    continue;
                }
                ++elements;
                g5r_V4Element element;
                bool ok = false;
                // The assignment sits inside the macro so that ok stays false when Read throws.
                // The failure is not fatal, so the loop goes on to the next step. Read reports
                // success as 0, while the dimension read below reports it as 1.
                EXPECT_NO_THROW(ok = element.Read(entry.key, true) == 0);
                // Counted whether or not the read succeeded, as are the families below, so the
                // counts per variant add up to elements.
                ++variants[element.variant];
                g5r_V4DimensionData dim;
                int dimOk = 0;
                // The dimension data is read by the key on its own, independent of element. That
                // is why each comparison with element below asks for ok first.
                EXPECT_NO_THROW(dimOk = g5r_v4_read_dimension_data(entry.key, &dim));
                if (dimOk == 1) {
                    ++dimRead;
                    if (dim.flag) ++dimFlag;
                    if (dim.value != 0.0) ++dimValue;
                    if (dim.marksHead[1] == 2) ++dimMarks2;
                    // The tolerance is relative for values above 1 and absolute below: 250 allows
                    // a difference of 0.0025, 0.5 allows 0.00001. Two zeros agree as well, so this
                    // count is not limited to the elements counted in dimValue.
                    if (ok && !element.values.empty() &&
                        std::abs(element.values[0].value - dim.value) <=
                            1e-5 * std::max(1.0, std::abs(dim.value)))
                        ++dimValueAgrees;
                    if (ok && dim.geometry.pointA == element.linePoint1) ++dimPointAgrees;
                    if (ok && dim.geometry.leader1 == element.extPoint1 &&
                        dim.geometry.leader2 == element.extPoint2)
                        ++dimLeadersAgree;
                    // The limit is tested before the entry is added, so the string can end
                    // somewhat past 80 characters. An entry reads " 12.5/12.5", the dimension
                    // data's value and then the value block's, or just the first if there is no
                    // second.
                    if (dimSamples.size() < 80) {
                        char text[64];
                        std::snprintf(text, sizeof text, " %.4g", dim.value);
                        dimSamples += text;
                        if (ok && !element.values.empty()) {
                            std::snprintf(text, sizeof text, "/%.4g", element.values[0].value);
                            dimSamples += text;
                        }
                    }
                }
                if (element.presentable) ++presentable;
                ++families[element.decoderFamily];
                if (ok) {
                    ++read;
                    values += static_cast<int>(element.values.size());
                    fields += static_cast<int>(element.valueFields.size());
                    lines += static_cast<int>(element.textLines.size());
                    for (const g5r_V4TextLine& line : element.textLines)
                        if (line.charCount > 0) ++withText;
                    // read was raised just above, so 1 marks the first element read successfully
                    // in this document.
                    if (read == 1) firstGeometry = Geometry(element);
                    // A soft limit like the one for dimSamples: an element begun below 400
                    // characters is written out whole. Elements without a value add nothing, not
                    // even their texts.
                    if (samples.size() < 400) {
                        // The main value with its height, then the texts.
                        char text[160];
                        if (!element.values.empty()) {
                            const g5r_V4DimValue& v = element.values[0];
                            std::snprintf(text, sizeof text, " [%.4g h %.3g font %d", v.value,
                                          v.height, v.fontIndex);
                            samples += text;
                            for (const g5r_V4TextLine& line : element.textLines)
                                if (line.charCount > 0) samples += " \"" + Shown(line.text) + "\"";
                            // Only fields of valueType 2 show their text; the others add an empty
                            // string.
                            for (const g5r_V4ValueField& field : element.valueFields)
                                samples +=
                                    field.valueType == 2 ? " '" + Shown(field.text) + "'" : "";
                            samples += "]";
                        }
                    }
                    // Gives the lengths the options imply, or an empty result when there are none
                    // for this element. That case is noted in differing and then left by the
                    // continue below, before implied is dereferenced.
                    const auto implied = g5r_v4_layout_lengths(element);
                    Kit_ByteCursor block;
                    std::int32_t words = 0;
                    if (!implied)
                        differing.push_back("kind " + std::to_string(element.kind) + " variant " +
                                            std::to_string(element.variant) + ": no decoder");
                    // Here 0 means the block was reached, unlike the 1 of g5r_v4_locate_block. An
                    // element whose block is not reached counts neither as matching nor as
                    // differing.
                    if (!implied ||
                        g5r_v4_seek_block(data, entry.offset, g5r_v4_layout::kTypedArrayBlock,
                                          words, block) != 0)
                        continue;
                    // A read error in this part is swallowed, so such an element also lands in
                    // neither lengthsMatch nor differing.
                    try {
                        const g5r_V4LayoutArrays arrays = g5r_V4Element::ReadLayoutArrays(block);
                        // have and want list the arrays in the same order, reals, words, shorts,
                        // bytes, because they are compared and printed index by index.
                        const std::int64_t have[4] = {
                            static_cast<std::int64_t>(arrays.reals.size()),
                            static_cast<std::int64_t>(arrays.words.size()),
                            static_cast<std::int64_t>(arrays.shorts.size()),
                            static_cast<std::int64_t>(arrays.bytes.size())};
                        const std::int64_t want[4] = {implied->reals, implied->words,
                                                      implied->shorts, implied->bytes};
                        if (std::equal(have, have + 4, want)) {
                            ++lengthsMatch;
                        } else {
                            std::string line = "kind " + std::to_string(element.kind) +
                                               " variant " + std::to_string(element.variant) +
                                               " option8 " + std::to_string(element.option8) +
                                               " n " + std::to_string(element.maskBitCount) +
                                               ": lengths (have/implied)";
                            // Each pair is the length found and the length implied, so 12/12 4/6
                            // means that the first array fits and the second is two entries short.
                            for (int i = 0; i < 4; ++i)
                                line +=
                                    " " + std::to_string(have[i]) + "/" + std::to_string(want[i]);
                            differing.push_back(line);
                        }
                    } catch (const Kit_ReadError&) {
                    }
                }
            }
        }
        std::cout << "; " << elements << " elements with blocks 160 and 161, " << read << " read";
        for (const auto& [variant, count] : variants)
            std::cout << " [variant " << variant << ": " << count << "]";
        // The total is every element with both blocks, so those that failed to read or have no
        // implied lengths also hold the matching share down.
        if (elements > 0) {
            std::cout << "; layout: " << lengthsMatch << " of " << elements
                      << " with the implied lengths, " << presentable << " presentable";
            for (const auto& [family, count] : families)
                std::cout << " [family " << family << ": " << count << "]";
        }
        if (elements > 0)
            std::cout << "; dimension data: " << dimRead << " read, " << dimFlag << " flagged, "
                      << dimValue << " with a value (" << dimValueAgrees
                      << " = value block), point A = line " << dimPointAgrees
                      << ", leaders = extensions " << dimLeadersAgree << ", marks byte 1 of 2 "
                      << dimMarks2 << "; values/value block:" << dimSamples;
        if (read > 0)
            std::cout << "; blocks 163-166: " << values << " values, " << fields
                      << " value fields, " << lines << " text lines (" << withText
                      << " with characters); main values:" << samples
                      << "\n    first: " << firstGeometry;
        const Kit_Diagnostics& diagnostics = kit_reading_diagnostics();
        std::cout << "; " << diagnostics.Count() << " reports\n";
        // Bounded by the reports kept, not by Count(), and cut to three a document to keep the
        // output readable.
        for (std::size_t i = 0; i < diagnostics.Kept().size() && i < 3; ++i)
            std::cout << "    " << Kit_Diagnostics::Format(diagnostics.Kept()[i]) << "\n";
        for (std::size_t i = 0; i < differing.size() && i < 5; ++i)
            std::cout << "    layout differs: " << differing[i] << "\n";
    }
    std::cout << withV4 << " documents with V4 streams in " << directory << "\n";
    // Clears what the last document left, so that later tests in the same process start without
    // it.
    g5r_v5_state().reset();
}

// The empty first argument leaves the instantiation without a prefix; the last one names each test
// after its folder.
INSTANTIATE_TEST_SUITE_P(, V4CorpusSmokeTest, testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
