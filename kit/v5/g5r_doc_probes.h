// Facts about the open document read beside its geometry: the preview image
// (stream 34), the modeller release stamp at the head of a stream, and the
// model header a conversion fills for the neutral output.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class g5r_ContainerStream;

// Whether the current directory has a preview stream.
bool g5r_has_preview();
// The preview image: the stream's bytes after its 4-byte head, and their
// count. The outputs are left as they are when there is no preview stream
// or it is empty or unreadable. 0.
int g5r_read_preview(std::vector<std::uint8_t>& buffer, std::int32_t& length);
// Empties the buffer and sets the length to 0. 0.
int g5r_free_preview(std::vector<std::uint8_t>& buffer, std::int32_t& length);

// The release stamp at the head of a stream: its byte-order byte (0
// big-endian), skip bytes, then version * 100000 + release * 100 + service
// pack; a version of 21 adds 200 to the release. 0 with the outputs set
// (byte order 1 little-endian, 0 big-endian), or -1 with the outputs left as
// they are for a null, unreadable or short stream or a negative stamp.
int g5r_probe_stream_release(g5r_ContainerStream* stream, std::int32_t& release,
                             std::int32_t& byteOrder, std::int32_t& servicePack, std::int32_t skip);
// The release of the current document by kind: 0 probes the streams 54, 35,
// 43 and the applicative containers of the second entry in turn; 2 probes
// stream 8. When none gives a release, g5r_doc_get_release_or_cgm_version.
// The byte order and service pack are those of the last stamp read (0 when
// none was).
void g5r_probe_document_release(int kind, std::int32_t& release, std::int32_t& byteOrder,
                                std::int32_t& servicePack);

// The header of a neutral output model.
struct g5r_ModelHeader {
    static constexpr int kLineSlots = 10;
    std::int32_t producerCount = 0;
    std::array<std::string, kLineSlots> producerLines;
    std::string modelName;
    std::vector<std::string> secondLines;
    std::array<std::string, 2> extraTexts;
    std::uint8_t flag = 0;
    std::int16_t shortValue = 0;
    std::string unit;
    std::string tolerance;
};

// Fills the header with the converter's producer line and defaults; the
// model name starts empty. Nothing for a null header. 0.
int g5r_init_model_header(g5r_ModelHeader* header);
