// What the targets reading the kit's entity stream share: the input is a mode
// byte, whose bit 0 asks for byte-reversed fields, then the stream's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "kit/base/kit_stream.h"

// Reads the input's stream with read(stream, mode byte); returns 0.
inline int FuzzReadKitStream(const std::uint8_t* data, std::size_t size,
                             const std::function<void(Kit_Stream&, std::uint8_t)>& read)
{
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    FILE* file = bytes.empty() ? std::tmpfile() : fmemopen(bytes.data(), bytes.size(), "rb");
    if (file == nullptr) return 0;
    {
        Kit_Stream stream(file, (mode & 1) != 0 ? Kit_Stream::kReverseBytes : Kit_Stream::kRead);
        read(stream, mode);
    }
    std::fclose(file);
    return 0;
}

// A seed: the mode byte, then what write puts in a stream of the byte order
// bit 0 of the mode asks for.
inline std::vector<std::uint8_t> FuzzKitStreamSeed(std::uint8_t mode,
                                                   const std::function<void(Kit_Stream&)>& write)
{
    std::vector<std::uint8_t> bytes{mode};
    FILE* file = std::tmpfile();
    if (file == nullptr) return bytes;
    {
        Kit_Stream stream(file,
                          Kit_Stream::kWrite | ((mode & 1) != 0 ? Kit_Stream::kReverseBytes : 0));
        write(stream);
    }
    std::fflush(file);
    const long end = std::ftell(file);
    std::rewind(file);
    bytes.resize(1 + static_cast<std::size_t>(end > 0 ? end : 0));
    bytes.resize(1 + std::fread(bytes.data() + 1, 1, bytes.size() - 1, file));
    std::fclose(file);
    return bytes;
}
