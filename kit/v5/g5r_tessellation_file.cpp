/*
 * Opens a tessellated document and leaves its release, byte order and service pack in the document
 * context, with its streams as the current directory. The file is tried as a container first. If
 * that fails, it is read whole as a raw file, the release is decoded from its head, and a
 * directory of one stream is built around the bytes. Failures on the way go through one helper
 * that reports the reason and gives -2. A release that is too old is not a failure at the opening
 * stage; g5r_read_file_release turns it into an error.
 */
#include "kit/v5/g5r_tessellation_file.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "kit/base/kit_byte_cursor.h"
#include "kit/base/kit_status.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v5/g5r_byte_source.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_doc_probes.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"

namespace {

// The raw file's head: its byte order, then the release number.
constexpr std::size_t kReleaseAt = 101;
// From release 12 on the scene graph starts after a head of this size.
constexpr std::size_t kSceneGraphAt = 170;
constexpr std::int32_t kFirstOffsetRelease = 12;
constexpr std::uint64_t kMaxRawBytes = INT32_MAX;

// The release goes to both the file info and the version info, so a reader of either sees the same
// number. Container and raw files both pass through here.
void StoreRelease(std::int32_t release, std::int32_t byteOrder, std::int32_t servicePack)
{
    g5r_doc_set_file_release(release, byteOrder, servicePack);
    g5r_doc_set_version_release(release);
    g5r_doc_set_version_service_pack(servicePack);
}

int Refuse(const std::string& reason)
{
    kit_reading_diagnostics().Report(Kit_Severity::Error, "CGR file", 0, -1, reason);
    return -2;
}

int OpenRawFile(std::FILE* file, const std::string& containerError)
{
    std::vector<std::uint8_t> bytes;
    if (!g5r_read_whole_file(file, kMaxRawBytes, bytes))
        return Refuse("the file cannot be read whole");
    // A damaged container is no raw file: its head holds no release.
    static constexpr char kContainerMark[] = "V5_CFV";
    // The size test comes first, so that a file shorter than the mark is never compared past its
    // end.
    if (bytes.size() >= sizeof kContainerMark - 1 &&
        std::equal(kContainerMark, kContainerMark + sizeof kContainerMark - 1, bytes.begin())) {
        return Refuse("a V5 container that does not open: " + containerError);
    }
    // The release number takes bytes 101 to 104, so 105 bytes is the least that can be decoded.
    if (bytes.size() < kReleaseAt + 4) {
        return Refuse("neither a V5 container nor a CGR file: " + std::to_string(bytes.size()) +
                      " bytes, too short for the release number at 0x65");
    }
    // Any byte but 0 at the head means little-endian.
    const std::int32_t byteOrder = bytes[0] != 0 ? 1 : 0;
    const Kit_ByteCursor head(bytes, byteOrder != 0 ? Kit_ByteOrder::Little : Kit_ByteOrder::Big,
                              "CGR file");
    const auto number = static_cast<std::int32_t>(head.U32At(kReleaseAt, "release number"));
    // The last two decimal digits are the service pack and the three before them the release: 1203
    // gives release 12, service pack 3. Higher digits are dropped, so 501203 gives the same.
    const std::int32_t release = (number / 100) % 1000;
    StoreRelease(release, byteOrder, number % 100);
    // The context already holds the release here, but no directory has been made current. A caller
    // must compare the release before using any stream.
    if (release < g5r_kFirstTessellationRelease) return 0;

    auto directory = g5r_container_new(0);
    if (release < kFirstOffsetRelease) {
        directory->AddStream({}, std::move(bytes)).streamType = BLOCK_CGR_CONT;
    } else {
        // A file of exactly 170 bytes passes and gives an empty scene stream.
        if (bytes.size() < kSceneGraphAt)
            return Refuse("a CGR file of " + std::to_string(bytes.size()) +
                          " bytes ends before its scene graph at 0xaa");
        std::vector<std::uint8_t> scene(bytes.begin() + kSceneGraphAt, bytes.end());
        directory->AddStream({}, std::move(scene)).streamType = BLOCK_MAINDATASTREAM_SCENE_GRAPH;
    }
    g5r_container_set_current(std::move(directory));
    return 0;
}

}  // namespace

int g5r_open_tessellation_file(std::FILE* file)
{
    if (file == nullptr) return Refuse("no file to read");
    if (g5r_container_open(file, g5r_kOpenFile) == 0) {
        std::int32_t release = 0, byteOrder = 0, servicePack = 0;
        g5r_probe_document_release(0, release, byteOrder, servicePack);
        StoreRelease(release, byteOrder, servicePack);
        return 0;
    }
    const std::string why = g5r_container_last_error();
    // The container attempt has moved the file position, and the raw read needs the file from byte
    // 0.
    std::rewind(file);
    return OpenRawFile(file, why);
}

int g5r_read_file_release(const std::string& path)
{
    if (g5r_doc_file_open(path) != 0) return Refuse("the file cannot be opened");
    const int status = g5r_open_tessellation_file(g5r_doc_file());
    if (status != 0) return status;
    // This check must precede the stream sets: a raw file below release 10 returned 0 without a
    // directory of its own.
    if (g5r_doc_get_release() < g5r_kFirstTessellationRelease) return kitErrorVersionNotSupported;
    g5r_doc_build_stream_sets(2);
    return 0;
}
