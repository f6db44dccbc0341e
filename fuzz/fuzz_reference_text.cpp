// A reference text, a Corresp stream and a small object table: the text
// resolved in every starting kind over the stream's naming records and the
// table's topology (which may loop, share children or name absent keys).
// The text is also read as a connector pointing path and as the letters of
// its geometry and document-root forms, and the pointing's decoded tail is
// resolved in its turn.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/base/kit_string.h"
#include "kit/product/g5r_brep_reference_decoders.h"
#include "kit/product/g5r_brep_reference_texts.h"
#include "kit/product/g5r_node_connector_ids.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "tests/kit/spec/fake_cgm_table.h"

namespace {

std::size_t Length(const std::uint8_t* data, std::size_t size, std::size_t& at)
{
    if (size - at < 2) return 0;
    const std::size_t length = std::min<std::size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
    at += 2;
    return length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = 0;
    const std::size_t textLength = Length(data, size, at);
    const std::u16string text(data + at, data + at + textLength);
    at += textLength;
    const std::size_t correspLength = Length(data, size, at);
    auto reader = std::make_unique<g5r_CorrespReader>();
    try {
        reader->ReadFromBytes({data + at, correspLength}, 1);
    } catch (const Kit_Exception&) {
        reader = std::make_unique<g5r_CorrespReader>();
    }
    at += correspLength;
    reader->LinkParents();
    static constexpr std::int32_t kTypes[] = {510, 511, 512, 521, 13, 500, 520, 0};
    // Objects keyed 0 to 255, each a type and up to three children.
    spec_test::FakeCgmTable table;
    while (size - at >= 3) {
        const std::int32_t key = data[at];
        const std::int32_t type = kTypes[data[at + 1] & 7];
        const std::size_t children = std::min<std::size_t>(data[at + 2] & 3, size - at - 3);
        std::vector<std::int32_t> keys(data + at + 3, data + at + 3 + children);
        table.Add(key, type, std::move(keys));
        at += 3 + children;
    }
    g5r_spec_link_state().corresp = std::move(reader);
    g5r_cgm_table_set(&table);
    for (const std::int32_t kind : {0, 3, 4, 7, 12}) {
        std::int32_t k = kind;
        g5r_resolve_reference_name(text, k);
    }
    g5r_decode_geometry_reference(text);
    g5r_decode_docroot_reference(text);
    g5r_brep_decode_letter_int(text, 1);
    g5r_brep_decode_letter_int(text, 4);
    // A text cut at its first zero unit, as a Kit_string holds it.
    const std::u16string path(text.c_str());
    std::int32_t kind = 0;
    g5r_resolve_reference_name(g5r_parse_connector_path(Kit_string(path.c_str())), kind);
    g5r_cgm_table_set(nullptr);
    g5r_spec_link_state().corresp.reset();
    return 0;
}
