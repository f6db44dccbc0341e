/*
 * Maps a file name to a format code and a reader family, opening the file where the name alone
 * does not settle them. kit_format_from_extension runs its tests in a fixed order in which a later
 * match overwrites an earlier one, apart from two "#UGC" cases that return at once. The
 * first-line, header and trailing-record probes each open and close the file for themselves, so
 * they share no stream position. The trailing-record check comes last and runs only when nothing
 * else has matched.
 */
#include "kit/model/kit_format_detect.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "kit/base/kit_string.h"
#include "kit/model/kit_compound_probe.h"
#include "kit/model/kit_file_utils.h"

namespace {

constexpr int kFirstLineMax = 99;
// Just enough to hold the four-byte signature at the farther offset: 2562 + 4 = 2566.
constexpr int kUgHeaderSize = 2566;
constexpr int kUgSignatureOffsets[] = {2, 2562};
constexpr int kRecordSize = 80;
constexpr int kHtmlTagLength = 7;
// Bytes between the closing tag and the end of the file; the tag is recognised only with exactly
// this many after it.
constexpr int kHtmlTagEndGap = 2;

// Extensions whose format follows from the name alone.
struct ExtensionRow {
    std::initializer_list<const char*> extensions;
    int32_t format;
    int32_t family;
};

// The whole table is searched without a stop, so an extension entered in two rows would take the
// later one.
const ExtensionRow kPlainRows[] = {
    {{".sldprt"}, 5, 4},
    {{".sldasm"}, 6, 4},
    {{".xas"}, 30, 28},
    {{".xpr"}, 29, 28},
    {{".jt"}, 34, 34},
    {{".model", ".dlv", ".exp", ".session"}, 36, 36},
    {{".ipt"}, 41, 40},
    {{".iam"}, 42, 40},
    {{".xmt_txt", ".xmt_bin", ".x_t", ".x_b", ".p_b"}, 0, 0},
    {{".sat", ".sab"}, 43, 43},
    {{".stp", ".step"}, 44, 44},
    {{".igs", ".iges"}, 47, 47},
    {{".vda"}, 46, 46},
    {{".c3s"}, 53, 53},
    {{".art"}, 54, 54},
    {{".sdt", ".cdt"}, 56, 56},
    {{".kit"}, 58, 58},
    {{".dcm"}, 55, 55},
};

bool is_one_of(const Kit_string& text, std::initializer_list<const char*> candidates)
{
    for (const char* candidate : candidates)
        if (text.CompareNoCase(Kit_string(candidate)) == 0) return true;
    return false;
}

// Sees at most the first 99 characters, and strstr stops at a zero byte, so a marker beyond either
// is not found. A file that cannot be opened gives false.
bool first_line_holds(const Kit_string& path, const char* marker)
{
    FILE* file = path.OpenFile("rb");
    if (!file) return false;
    char line[kFirstLineMax + 1] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    return read && std::strstr(line, marker) != nullptr;
}

// Reads the last count bytes of the file.
bool read_tail(const Kit_string& path, int64_t fileSize, int64_t count, std::vector<char>& out)
{
    FILE* file = path.OpenFile("rb");
    if (!file) return false;
    out.assign(static_cast<std::size_t>(count), 0);
    // count must not exceed fileSize, or the offset turns negative and the seek fails. A short
    // read counts as failure too.
    const bool ok = std::fseek(file, static_cast<long>(fileSize - count), SEEK_SET) == 0 &&
                    std::fread(out.data(), 1, out.size(), file) == out.size();
    std::fclose(file);
    return ok;
}

// Expects 80 readable bytes: four of 0xFF, then 76 '@' characters. A wrong start gives -1, wrong
// padding after a good start -3.
int record_test(const char* record)
{
    for (int i = 0; i < 4; ++i)
        if (static_cast<unsigned char>(record[i]) != 0xFF) return -1;
    for (int i = 4; i < kRecordSize; ++i)
        if (record[i] != '@') return -3;
    return 0;
}

bool ends_with_html_close(const std::vector<char>& tail)
{
    if (tail.size() < std::size_t(kHtmlTagLength + kHtmlTagEndGap)) return false;
    char tag[kHtmlTagLength + 1] = {};
    // For a tail of 100 bytes the tag is taken from indexes 91 to 97, and the last two bytes are
    // ignored.
    std::memcpy(tag, tail.data() + tail.size() - kHtmlTagEndGap - kHtmlTagLength, kHtmlTagLength);
    return kit_str_equal_nocase(tag, "</HTML>") == 0;
}

}  // namespace

bool kit_is_digit(int character) { return character >= '0' && character <= '9'; }

int kit_file_is_v5(const Kit_string& path) { return first_line_holds(path, "V5_CFV") ? 1 : 0; }

int kit_file_is_ugc(const Kit_string& path) { return first_line_holds(path, "#UGC") ? 1 : 0; }

int kit_file_is_ug_part(const Kit_string& path)
{
    if (path.len() == 0) return 0;
    if (path.FileSize() < kUgHeaderSize) return 0;
    FILE* file = path.OpenFile("rb");
    if (!file) return 0;
    std::array<char, kUgHeaderSize + 1> head{};
    const bool read = std::fread(head.data(), 1, kUgHeaderSize, file) == std::size_t(kUgHeaderSize);
    std::fclose(file);
    if (!read) return 0;
    for (int offset : kUgSignatureOffsets) {
        // The fifth byte stays zero and terminates the text for the comparison.
        char signature[5] = {};
        std::memcpy(signature, head.data() + offset, 4);
        if (kit_str_equal_nocase(signature, "UGII") == 0) return 1;
    }
    return Pkit_IsUgPartFile(path);
}

int kit_file_end_record_check(const Kit_string& path, bool strict)
{
    FILE* file = path.OpenFile("rb");
    int64_t size = 0;
    // A file that did not open needs no test of its own: kit_file_size sets size to 0 for a null
    // handle, and the check below returns -1.
    kit_file_size(file, &size);
    if (file) std::fclose(file);
    if (size <= 0) return -1;
    const int64_t rest = size % kRecordSize;
    std::vector<char> tail;
    if (rest != 0) {
        // A file shorter than one record still gets the HTML test, but has no
        // record to test.
        if (!read_tail(path, size, std::min<int64_t>(size, rest + kRecordSize), tail)) return -1;
        if (ends_with_html_close(tail)) return 0;
        if (size < kRecordSize) return -1;
        // The tail starts at the last whole record. For a size of 250, rest is 10 and the last 90
        // bytes are read: the record at 160 to 239, then 10 stray bytes.
        return record_test(tail.data());
    }
    if (!strict) return 0;
    if (!read_tail(path, size, kRecordSize, tail)) return -1;
    return record_test(tail.data());
}

int kit_file_end_record_check_strict(const Kit_string& path)
{
    return kit_file_end_record_check(path, true);
}

int32_t kit_format_from_extension(const Kit_string& path, int32_t& family)
{
    if (path.len() == 0) return kKitFormatNone;
    int32_t format = kKitFormatNone;
    auto found = [&](int32_t f, int32_t fam) {
        format = f;
        family = fam;
    };
    Kit_string extension = path.FileExtension();
    if (is_one_of(extension, {".3dxml"})) {
        found(57, 57);
    } else if (kit_file_is_v5(path)) {
        // Set here for drawings, whose branch assigns only the format; the other branches set both
        // through found.
        family = 10;
        if (is_one_of(extension, {".CATDrawing"}))
            format = 19;
        else if (is_one_of(extension, {".cgr", ".3DRep", ".NavRep"}))
            found(27, 27);
        else if (is_one_of(extension, {".CATMaterial"}))
            found(12, 12);
        else
            found(10, 10);
    }
    // These extensions hold by name, whether or not the first line carried the V5 marker.
    if (is_one_of(extension, {".cgr", ".3DRep", ".NavRep"})) found(27, 27);
    if (is_one_of(extension, {".NCGM"})) found(10, 10);

    // A numbered version (part.prt.3) is taken by the extension before it.
    if (extension.len() > 1 && kit_is_digit(extension.at(1)))
        extension = path.FileName().FileExtension();

    // Two formats share this extension, so the content decides. When neither probe matches, the
    // result so far stands and the later tests still run.
    if (is_one_of(extension, {".prt"})) {
        if (kit_file_is_ug_part(path)) {
            found(1, 1);
        } else if (kit_file_is_ugc(path)) {
            family = 28;
            return 29;
        }
    }
    if (is_one_of(extension, {".par", ".asm", ".psm", ".pwd"})) {
        if (kit_file_is_ugc(path)) {
            family = 28;
            return 30;
        }
        // Without the "#UGC" line these names belong to family 7: .asm as format 9, the other
        // three as 8.
        found(is_one_of(extension, {".asm"}) ? 9 : 8, 7);
    }
    if (is_one_of(extension, {".drw"}) && kit_file_is_ugc(path)) found(29, 28);
    for (const ExtensionRow& row : kPlainRows)
        if (is_one_of(extension, row.extensions)) found(row.format, row.family);
    if (is_one_of(extension, {"._pd", "._db"}) || is_one_of(path.FileName(), {"_pd", "_db"}))
        found(48, 48);
    // The strict form also reads the record of a file whose size is a multiple of 80, which would
    // otherwise pass on its size alone.
    if (format == kKitFormatNone && kit_file_end_record_check_strict(path) == 0) found(36, 36);
    return format;
}
