// A spec stream opened as the registry opens one: header, Parts 1-3, the
// resolution passes. Any outcome but a crash, a hang or unbounded memory is
// fine.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "kit/spec/g5r_spec_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    if (std::unique_ptr<G5r_SpecReader> reader = g5r_spec_create_reader(bytes)) {
        std::string message;
        g5r_spec_read_body(*reader, message);
    }
    g5r_spec_state().reset();
    return 0;
}
