// A product's kinematics streams read through the drivers: the input is
// the spec stream of the mechanisms container, and of the product and
// constraints containers beside it, of a product whose directory is made
// here. The product's mechanisms are read, a sub-product's completed, the
// laws pruned and the law curves looked for, then everything is released.
// Any outcome but a crash, a hang or unbounded memory is fine.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "kit/assembly/g5r_kin_access.h"
#include "kit/assembly/g5r_kin_drivers.h"
#include "kit/assembly/g5r_kin_product_tree.h"
#include "kit/assembly/g5r_product_spec_kinds.h"
#include "kit/model/kit_kinematic.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_stream_types.h"

namespace {

void Reset()
{
    Kit_Kinematic::Release();
    g5r_kin_release();
    g5r_product_spec_state().reset();
    g5r_doc_free_stream_sets();
    g5r_container_free_all();
    g5r_spec_state().reset();
    kit_reading_diagnostics().Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reset();
    const std::span<const std::uint8_t> bytes(data, size);
    auto directory = g5r_container_new(0);
    g5r_ContainerStream& root = directory->AddStream("root", {});
    root.InitForType(1, -1, *directory);
    for (const std::int32_t type : {BLOCK_MECHANISMS_CONT, BLOCK_PROD_CONT, BLOCK_CST_CONT}) {
        g5r_ContainerStream& stream = directory->AddStream("s", {});
        stream.InitForType(type, root.id, *directory);
        stream.SetPayload(bytes);
        directory->At(0)->AddSubStream(stream.id);
    }
    g5r_container_set_current(std::move(directory));
    g5r_doc_build_stream_sets(1);
    g5r_kin_read_product_kinematics(0);
    if (const Kit_SmartPtr<Kit_Kinematic> kinematics = Kit_Kinematic::GetCurrent()) {
        g5r_kin_prune_mechanism_laws(*kinematics);
        g5r_kin_read_mechanisms(1);
        g5r_kin_read_curve_definitions();
    }
    Reset();
    return 0;
}
