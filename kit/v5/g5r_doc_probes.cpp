/*
 * Reads the preview bytes and the release stamp from streams of the current container directory,
 * and fills a model header with defaults. Streams are found by type or name and loaded through
 * Payload, so a missing stream and an unreadable one end the same way. The document probe tries
 * its candidates in order, stops at the first non-zero release and otherwise asks the document
 * context.
 */
#include "kit/v5/g5r_doc_probes.h"

#include <algorithm>

#include "kit/base/kit_byte_cursor.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"

namespace {

constexpr std::int32_t kPreviewStream = 34;
constexpr std::size_t kPreviewHead = 4;

constexpr const char* kApplicativeContainers = "Applicative containers";

// The payload of a stream, null when it cannot be read.
const std::vector<std::uint8_t>* Payload(g5r_ContainerStream* stream)
{
    return stream ? stream->load() : nullptr;
}

struct Stamp {
    std::int32_t release = 0;
    std::int32_t byteOrder = 0;
    std::int32_t servicePack = 0;
};

// Probes one stream; the stamp becomes the last one read when it was read.
std::int32_t ProbeInto(g5r_ContainerStream* stream, std::int32_t skip, Stamp& last)
{
    Stamp stamp;
    if (g5r_probe_stream_release(stream, stamp.release, stamp.byteOrder, stamp.servicePack, skip) !=
        0) {
        // 0 stands for no release, so a failed probe and a stamp whose release is 0 both send the
        // caller on to the next stream.
        return 0;
    }
    // Kept even when the release is 0, so byte order and service pack can come from a stream whose
    // release was passed over.
    last = stamp;
    return stamp.release;
}

// The applicative containers inside those of the directory's second entry.
g5r_ContainerStream* ApplicativeContainers(const g5r_Container* directory)
{
    if (!directory || directory->Count() <= 1) {
        return nullptr;
    }
    const g5r_ContainerStream* second = directory->At(1);
    const g5r_ContainerStream* outer =
        second ? second->FindSubStream(kApplicativeContainers, directory) : nullptr;
    return outer ? outer->FindSubStream(kApplicativeContainers, directory) : nullptr;
}

}  // namespace

bool g5r_has_preview()
{
    return g5r_container_find_stream(g5r_container_get_current(), kPreviewStream) != nullptr;
}

int g5r_read_preview(std::vector<std::uint8_t>& buffer, std::int32_t& length)
{
    const std::vector<std::uint8_t>* bytes =
        Payload(g5r_container_find_stream(g5r_container_get_current(), kPreviewStream));
    if (!bytes || bytes->empty()) {
        return 0;
    }
    // A stream shorter than its head holds no image.
    const std::size_t skip = std::min(kPreviewHead, bytes->size());
    // A 3-byte stream gives skip 3 and so an empty buffer with length 0; without the min above the
    // start would lie past the end.
    buffer.assign(bytes->begin() + static_cast<std::ptrdiff_t>(skip), bytes->end());
    length = static_cast<std::int32_t>(buffer.size());
    return 0;
}

int g5r_free_preview(std::vector<std::uint8_t>& buffer, std::int32_t& length)
{
    buffer.clear();
    // clear() keeps the capacity; this asks for the memory back.
    buffer.shrink_to_fit();
    length = 0;
    return 0;
}

int g5r_probe_stream_release(g5r_ContainerStream* stream, std::int32_t& release,
                             std::int32_t& byteOrder, std::int32_t& servicePack, std::int32_t skip)
{
    const std::vector<std::uint8_t>* bytes = Payload(stream);
    // A negative skip would become a huge unsigned distance in the cast below.
    if (!bytes || skip < 0) {
        return -1;
    }
    try {
        Kit_ByteCursor cursor(*bytes, Kit_ByteOrder::Little, "release stamp");
        const std::int32_t order = cursor.U8("byte order") == 0 ? 0 : 1;
        // Must come before the stamp is read; the order byte itself is a single byte and reads the
        // same either way.
        cursor.SetOrder(order == 0 ? Kit_ByteOrder::Big : Kit_ByteOrder::Little);
        // The skip counts from after the order byte: with skip 4 the stamp takes bytes 5 to 8 of
        // the payload.
        cursor.Skip(static_cast<std::uint64_t>(skip), "stamp head");
        const std::int32_t stamp = cursor.I32("stamp");
        if (stamp < 0) {
            return -1;
        }
        const std::int32_t version = stamp / 100000;
        // For 2102803 the version is 21, 21028 - 21000 leaves 28, the 200 makes it release 228,
        // and the service pack is 3. The outputs are set only from here on, after the last read
        // that can throw.
        release = stamp / 100 - version * 1000 + (version == 21 ? 200 : 0);
        servicePack = stamp % 100;
        byteOrder = order;
    } catch (const Kit_ReadError&) {
        return -1;
    }
    return 0;
}

void g5r_probe_document_release(int kind, std::int32_t& release, std::int32_t& byteOrder,
                                std::int32_t& servicePack)
{
    const g5r_Container* directory = g5r_container_get_current();
    const auto stream = [directory](std::int32_t type) {
        return g5r_container_find_stream(directory, type);
    };
    Stamp last;
    std::int32_t found = 0;
    if (kind == 0) {
        found = ProbeInto(stream(54), 0, last);
        if (found == 0) found = ProbeInto(stream(35), 4, last);
        if (found == 0) found = ProbeInto(stream(43), 0, last);
        if (found == 0) found = ProbeInto(ApplicativeContainers(directory), 0, last);
    } else if (kind == 2) {
        found = ProbeInto(stream(8), 100, last);
    }
    release = found != 0 ? found : g5r_doc_get_release_or_cgm_version();
    // Not tied to the release above: after a fallback these still hold the last stamp read, or 0
    // for a kind that probes nothing.
    byteOrder = last.byteOrder;
    servicePack = last.servicePack;
}

int g5r_init_model_header(g5r_ModelHeader* header)
{
    if (!header) {
        return 0;
    }
    *header = g5r_ModelHeader();
    // Has to agree with the number of producerLines slots filled below.
    header->producerCount = 1;
    header->producerLines[0] = "ZERA CATIA V5 Read converter  ---";
    header->secondLines.assign(1, std::string());
    header->shortValue = 50;
    header->unit = "MM";
    header->tolerance = "0.005";
    return 0;
}
