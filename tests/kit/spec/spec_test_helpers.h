// Small helpers shared by the spec reader tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/spec/g5r_spec_reader_osmx.h"
#include "kit/spec/g5r_spec_registry.h"

namespace spec_test {

using Bytes = std::vector<std::uint8_t>;

// A reader aimed at bytes without a header (for record-level tests); the
// bytes are kept with it.
struct RawReader {
    Bytes bytes;
    std::unique_ptr<G5r_SpecReader> reader;

    RawReader(Bytes data, int kind, int version, bool little = true, int objectSlots = 0)
        : bytes(std::move(data))
    {
        auto base = std::make_unique<SpecBaseReader>();
        base->Init(bytes);
        base->SetByteOrder(little ? 1 : 0);
        base->kind = kind;
        base->version = static_cast<std::int8_t>(version);
        base->rawVersion = static_cast<std::uint8_t>(version + (kind == 4 ? 11 : 7));
        if (kind == 4) {
            reader = std::make_unique<G5r_SpecReaderOSMX>(std::move(base));
        } else {
            reader = std::make_unique<G5r_SpecReader>(std::move(base));
        }
        (void)objectSlots;
    }
    G5r_SpecReader* operator->() { return reader.get(); }
};

// A whole stream opened as the registry would: header, body, resolution.
struct Opened {
    Bytes bytes;
    std::unique_ptr<G5r_SpecReader> reader;
    int error = 0;
    std::string message;
};

inline Opened Open(Bytes bytes)
{
    Opened opened;
    opened.bytes = std::move(bytes);
    opened.reader = g5r_spec_create_reader(opened.bytes);
    if (!opened.reader) {
        opened.error = -2;
        opened.message = g5r_spec_state().lastError;
        return opened;
    }
    opened.error = g5r_spec_read_body(*opened.reader, opened.message);
    return opened;
}

// The text of a string value, "" for another kind.
inline std::string Text(const g5r_SpecValue& value)
{
    return value.string ? value.string->text : std::string();
}

}  // namespace spec_test

#include "tests/support/spec_stream_writer.h"

namespace spec_test {

// A stream holding one object block (id 1) with the given attribute records
// and Part 2 lines, opened.
inline Opened OneObject(rivu_test::SpecStreamWriter& w, const std::vector<Bytes>& attributes,
                        const std::vector<Bytes>& lines = {})
{
    w.objectCount = 1;
    rivu_test::SpecStreamWriter::Block block;
    block.id = 1;
    block.attributes = attributes;
    const Bytes blockBytes = w.ObjectBlock(block);
    rivu_test::SpecBytes none = w.NewBytes();
    none.Int(0);
    return Open(w.Build({blockBytes}, {w.ObjectLines({}, lines)}, {none.Data()}));
}

}  // namespace spec_test
