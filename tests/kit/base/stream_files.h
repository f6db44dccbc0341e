#pragma once
// Temporary files for stream tests.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "kit/base/kit_stream.h"

using Bytes = std::vector<std::uint8_t>;

// Runs the writer on a fresh stream with the given flags and returns the bytes.
template <class F>
Bytes WriteStream(F writer, int flags = Kit_Stream::kWrite)
{
    FILE* f = std::tmpfile();
    {
        Kit_Stream stream(f, flags);
        writer(stream);
    }
    std::fflush(f);
    Bytes bytes(static_cast<std::size_t>(std::ftell(f)));
    std::rewind(f);
    std::size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    bytes.resize(n);
    std::fclose(f);
    return bytes;
}

// Runs the reader on a stream over the bytes.
template <class F>
void ReadStream(const Bytes& bytes, F reader, int flags = Kit_Stream::kRead)
{
    FILE* f = std::tmpfile();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    {
        Kit_Stream stream(f, flags);
        reader(stream);
    }
    std::fclose(f);
}
