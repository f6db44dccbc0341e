// The PLM complementary data stream of a document.
#include <cstddef>
#include <cstdint>
#include <map>

#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_plm_complementary_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The stream is given its bytes directly and belongs to no container.
    g5r_ContainerStream stream;
    stream.SetPayload({data, size});
    try {
        // Built inside the try, so a Kit_Exception from the constructor ends the input as quietly
        // as one from read_all.
        Pcatiav5r::Binary::PLMComplementaryData::Reader reader(stream);
        std::map<std::int32_t, g5r_DocumentRef> references;
        reader.read_all(references);
    } catch (const Kit_Exception&) {
    }
    return 0;
}
