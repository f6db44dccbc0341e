#include "kit/v5/g5r_release_probe.h"

#include <memory>
#include <optional>
#include <vector>

#include "kit/base/kit_byte_cursor.h"
#include "kit/base/kit_status.h"
#include "kit/model/kit_file_utils.h"
#include "kit/records/st_records_state.h"
#include "kit/v5/g5r_byte_source.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_doc_probes.h"
#include "kit/v5/g5r_file_kind.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_text.h"
#include "kit/v5/g5r_v5_state.h"

namespace {

// How far past its start a summary record reaches.
constexpr std::size_t kSummaryRecordSpan = 1024;
// The largest file a whole-file probe reads.
constexpr std::uint64_t kMaxProbeBytes = std::uint64_t{1} << 31;

int Digit(std::span<const std::uint8_t> data, std::size_t at) { return data[at] - '0'; }

// count characters read as a decimal number, most significant first.
int Digits(std::span<const std::uint8_t> data, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = value * 10 + Digit(data, at + i);
    }
    return value;
}

// The digit count announced by the byte before a "CATIAV5R" mark; 0 when the
// byte announces none.
int AnnouncedDigits(std::uint8_t lengthByte)
{
    switch (lengthByte) {
        case 9:
            return 1;
        case 10:
            return 2;
        case 11:
            return 3;
        default:
            return 0;
    }
}

// The release after "<Version><Release>" at r: 1 to 3 characters before the
// slash that opens "/<Release>"; 0 when they are not there.
int ReleaseAfterVersionTag(std::span<const std::uint8_t> data, std::size_t r)
{
    const std::size_t first = r + 18;
    for (std::size_t i = 0; i < 14 && first + i < data.size(); ++i) {
        if (data[first + i] == '/' && g5r_text_at(data, first + i + 1, "<Release>", true)) {
            return i >= 1 && i <= 3 ? Digits(data, first, i) : 0;
        }
    }
    return 0;
}

// Every mark the probes look for, found in one pass over a file.
enum MarkId : std::size_t {
    kSummaryMark,
    kLastSaveMark,
    kVersionReleaseMark,
    kCatiaMark,
    kCxrMark,
    kCgaMark,
    kV5rMark,
    kContainerMark,
    kDassaultMark,
};
constexpr g5r_MarkScan::Mark kMarks[] = {
    {"CATSummaryInformation", true},
    {"LastSaveVersion", true},
    {"<Version><Release>", true},
    {"CATIAV5R", true},
    {"CXR", false},
    {"CGA-V2R", false},
    {"V5R", false},
    {"V5_CFV2", true},
    {"DASSAULT-SYSTEMES", true},
};

std::int32_t MarkRelease(std::span<const std::uint8_t> data, const g5r_MarkScan& scan)
{
    const std::size_t n = data.size();
    if (const std::size_t j = scan.Find(kCxrMark, 0); j != g5r_kNotFound) {
        return Digit(data, j + 3);
    }
    if (const std::size_t j = scan.Find(kCgaMark, 0); j != g5r_kNotFound) {
        return Digit(data, j + 7);
    }
    if (const std::size_t j = scan.Find(kV5rMark, 0); j != g5r_kNotFound) {
        int value = Digit(data, j + 3);
        if (value == 1 && j + 4 < n) {
            value = Digit(data, j + 4) + 10;
        } else if (value == 2 && j + 4 < n) {
            value = Digit(data, j + 4) + 20;
        }
        return value;
    }
    return 0;
}

// The 32-bit value at an offset the caller has checked lies inside the data.
std::uint32_t LoadAt(std::span<const std::uint8_t> data, std::size_t at, bool littleEndian)
{
    return Kit_ByteCursor(data, littleEndian ? Kit_ByteOrder::Little : Kit_ByteOrder::Big,
                          "release probe")
        .U32At(at, "release number");
}

std::int32_t CombinedRelease(std::uint32_t number)
{
    return (static_cast<std::int32_t>(number) / 100) % 1000;
}

// The "DASSAULT-SYSTEMES" form: four length-prefixed strings from m - 4, two
// bytes, a length byte L and L + 7 bytes, then the combined number.
std::int32_t DassaultRelease(std::span<const std::uint8_t> data, std::size_t m)
{
    if (m < 4) {
        return 0;
    }
    std::size_t at = m - 4;
    for (int i = 0; i < 4; ++i) {
        if (at + 4 > data.size()) {
            return 0;
        }
        const std::uint64_t length = LoadAt(data, at, true);
        if (length > data.size() - at - 4) {
            return 0;
        }
        at += 4 + length;
    }
    at += 2;
    if (at >= data.size()) {
        return 0;
    }
    at += 1 + std::size_t{data[at]} + 7;
    if (at + 4 > data.size()) {
        return 0;
    }
    const int x = data[0] - 85;
    return CombinedRelease(LoadAt(data, at, x == 1 || x == 0));
}

// The whole file, mapped: a probe of a large file does not copy it.
std::optional<g5r_FileView> ViewWhole(std::FILE* file, std::uint64_t size)
{
    if (!file || size == 0 || size > kMaxProbeBytes) {
        return std::nullopt;
    }
    auto view = g5r_FileView::Of(file, kMaxProbeBytes);
    if (!view || view->Bytes().size() != size) {
        return std::nullopt;
    }
    return view;
}

void Close(std::FILE*& file)
{
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
}

// Opens a container with `open`, reads its last-save version (with
// stampToo, else the release stamp of its tessellation) and frees what it
// made. The directory, the document context and the stream sets that were
// there before belong to the document being read: they are put back as they
// were afterwards.
template <typename Open>
std::int32_t ContainerRelease(Open open, int setsKind, bool stampToo = false)
{
    auto& state = g5r_v5_state();
    g5r_DirectoryScope scope;
    std::unique_ptr<g5r_DocContext> savedContext = std::move(state.docContext);
    std::optional<std::vector<g5r_StreamSet>> savedSets = std::move(state.streamSets);
    const g5r_Container* savedSetsDirectory = state.streamSetsDirectory;
    state.streamSets.reset();
    state.streamSetsDirectory = nullptr;
    g5r_doc_context_create();
    std::int32_t release = 0;
    if (open() == 0) {
        g5r_doc_build_stream_sets(setsKind);
        g5r_check_last_save_version();
        release = g5r_doc_get_version_info()->release;
        if (release == 0 && stampToo) {
            std::int32_t byteOrder = 0, servicePack = 0;
            g5r_probe_document_release(0, release, byteOrder, servicePack);
        }
        g5r_container_free_all();
    }
    state.docContext = std::move(savedContext);
    state.streamSets = std::move(savedSets);
    state.streamSetsDirectory = savedSetsDirectory;
    return release;
}

std::int32_t ProbeContainerVersion(std::FILE*& file, int setsKind)
{
    if (!file) {
        return 0;
    }
    std::FILE* probed = file;
    const std::int32_t release =
        ContainerRelease([probed] { return g5r_container_open(probed, g5r_kOpenFile); }, setsKind);
    Close(file);
    return release;
}

// Maps the whole file, gives its bytes and their marks to `probe` and closes
// the file; 0 when it cannot be read (the file then stays open). The pages
// the scan has passed are given back as it goes, so a large file does not
// stay resident.
template <typename Probe>
std::int32_t ProbeWholeFile(std::FILE*& file, std::uint64_t size, Probe probe)
{
    auto view = ViewWhole(file, size);
    if (!view) {
        return 0;
    }
    const g5r_MarkScan scan(view->Bytes(), kMarks,
                            [&view](std::size_t before) { view->Release(before); });
    const std::int32_t release = probe(view->Bytes(), scan);
    Close(file);
    return release;
}

std::int32_t SummaryRelease(std::span<const std::uint8_t> data, const g5r_MarkScan& scan)
{
    const std::size_t n = data.size();
    std::size_t p = scan.Find(kSummaryMark, 0);
    if (p == g5r_kNotFound) {
        p = n > 22 ? n - 22 : 0;
    }
    const std::size_t a = p > 13 ? p - 13 : 0;
    std::size_t pos = a + 13;
    std::size_t skip = 21;
    for (std::size_t q = a; q <= p + 1; ++q) {
        if (g5r_text_at(data, q, "CATPreview", true)) {
            pos = q;
            skip = 10;
            break;
        }
    }
    // The byte 9 before pos tells a summary record from chance text.
    const bool marked = pos >= 9 && pos - 9 < n && data[pos - 9] <= 1;
    const std::size_t start = marked ? pos : n;
    if (start + skip + 1 < n) {
        // The last-save record comes after the first-streamed one in some
        // files: read the release of the last save when it is there.
        std::size_t from = start;
        const std::size_t lastSave = scan.Find(kLastSaveMark, start);
        if (lastSave != g5r_kNotFound && lastSave - start < kSummaryRecordSpan) {
            from = lastSave;
        }
        const std::size_t r = scan.Find(kVersionReleaseMark, from);
        if (r != g5r_kNotFound) {
            if (const int release = ReleaseAfterVersionTag(data, r); release != 0) {
                return release;
            }
        }
        skip = 18;
    }
    if (start + skip + 1 < n) {
        const std::size_t s = scan.Find(kCatiaMark, start);
        if (s != g5r_kNotFound && s >= 1) {
            const int count = AnnouncedDigits(data[s - 1]);
            if (count > 0 && s + 8 + static_cast<std::size_t>(count) <= n) {
                return Digits(data, s + 8, static_cast<std::size_t>(count));
            }
        }
    }
    return MarkRelease(data, scan);
}

}  // namespace

std::int32_t g5r_read_summary_information(std::span<const std::uint8_t> data)
{
    return SummaryRelease(data, g5r_MarkScan(data, kMarks));
}

std::int32_t g5r_probe_summary_release(std::FILE*& file, std::uint64_t size)
{
    return ProbeWholeFile(file, size, SummaryRelease);
}

std::int32_t g5r_probe_document_version(std::FILE*& file, std::uint64_t size)
{
    return ProbeContainerVersion(file, 1);
}

std::int32_t g5r_probe_drawing_version(std::FILE*& file, std::uint64_t size)
{
    return ProbeContainerVersion(file, 2);
}

namespace {

std::int32_t V5Release(std::span<const std::uint8_t> data, const g5r_MarkScan& scan)
{
    if (data.empty()) {
        return 0;
    }
    if (g5r_text_at(data, 0, "V5_CFV2", true) || scan.Find(kContainerMark, 0) != g5r_kNotFound) {
        // A container: its release is in its summary information, and else
        // in the last-save version of the container itself, and else in the
        // stamp of the tessellation it holds.
        std::int32_t release = SummaryRelease(data, scan);
        if (release == 0 && g5r_text_at(data, 0, "V5_CFV", false)) {
            release = ContainerRelease(
                [data] { return g5r_container_open_memory(data, g5r_kOpenFile); }, 2, true);
        }
        return release;
    }
    if (const std::size_t m = scan.Find(kDassaultMark, 0); m != g5r_kNotFound) {
        return DassaultRelease(data, m);
    }
    constexpr std::size_t kNumberAt = 101;
    if (data.size() < kNumberAt + 4) {
        return 0;
    }
    const int x = data[0];
    return CombinedRelease(LoadAt(data, kNumberAt, x == 1 || x == 0));
}

}  // namespace

std::int32_t g5r_read_v5_release(std::span<const std::uint8_t> data)
{
    return V5Release(data, g5r_MarkScan(data, kMarks));
}

std::int32_t g5r_probe_v5_release(std::FILE*& file, std::uint64_t size)
{
    return ProbeWholeFile(file, size, V5Release);
}

std::int32_t g5r_file_release_by_kind(const std::string& path)
{
    const std::int32_t kind = g5r_file_type_from_name(path);
    // A handle of the probe's own: the document being read keeps its file.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::int64_t measured = 0;
    kit_file_size(file, &measured);
    const std::uint64_t size = static_cast<std::uint64_t>(measured);
    if (!file || size == 0) {
        Close(file);
        return 0;
    }
    std::int32_t release = 0;
    switch (kind) {
        case 1:
        case 2:
        case 7:
            release = g5r_probe_summary_release(file, size);
            if (release == 0) {
                Close(file);
                file = std::fopen(path.c_str(), "rb");
                release = g5r_probe_document_version(file, size);
            }
            break;
        case 3:
            release = g5r_probe_drawing_version(file, size);
            break;
        case 4:
        case 12:
        case 13:  // a .3DRep is read as a .cgr is, so its release is probed as one
            release = g5r_probe_v5_release(file, size);
            break;
        case 5:
        case 8:
        case 9:
        case 10:
            release = g5r_probe_summary_release(file, size);
            break;
        default:
            break;
    }
    Close(file);
    return release;
}

int g5r_file_get_release(const std::string& path, std::int32_t& release)
{
    release = 0;
    // A probe run while no session is started brings up the record
    // library's run-time services for its length, and ends them again.
    struct RecordLibrary {
        RecordLibrary() { st_lib_begin(); }
        ~RecordLibrary() { st_lib_end(); }
        RecordLibrary(const RecordLibrary&) = delete;
        RecordLibrary& operator=(const RecordLibrary&) = delete;
    } library;
    release = g5r_file_release_by_kind(path);
    return release >= 7 ? kitNoError : kitErrorVersionNotSupported;
}
