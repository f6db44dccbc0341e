// A spec stream read as routable runs: every object of it is taken as a run
// identifier, the runs read are built as tube and centre-line body and as
// run feature with node positions drawn from the input bytes, then the
// routing data are released. Any outcome but a crash, a hang or unbounded
// memory is fine.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "kit/assembly/g5r_piping_run.h"
#include "kit/assembly/g5r_routable_model.h"
#include "kit/assembly/g5r_routable_reader.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_feat.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_reader.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

constexpr std::int32_t kStreamId = 1;
// Objects taken as runs per input, so that one input stays quick.
constexpr std::int32_t kMaxObjects = 256;

void Reset()
{
    g5r_piping_release();
    g5r_spec_state().reset();
    kit_reading_diagnostics().Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reset();
    const std::span<const std::uint8_t> bytes(data, size);
    g5r_SpecState& state = g5r_spec_state();
    std::unique_ptr<G5r_SpecReader> reader = g5r_spec_create_reader(bytes);
    if (!reader) return 0;
    std::string message;
    g5r_spec_read_body(*reader, message);
    const std::int32_t count = std::min(reader->ObjectCount(), kMaxObjects);
    state.current = reader.get();
    state.registry[kStreamId] = std::move(reader);
    // Positions from the input: small integers, so that corners coincide,
    // segments fold back and have zero length as often as not. Some nodes
    // have none.
    const g5r_PipingPositions positions = [&](std::uint32_t key, Kit_pnt& out) {
        if (size == 0 || key % 7 == 6) return -1001;
        const auto at = [&](std::uint32_t i) { return double(data[(key * 3 + i) % size] % 9); };
        out = Kit_pnt(at(0) * 10, at(1) * 10, at(2) * 10);
        return 0;
    };
    g5r_routable_create_registries();
    for (std::int32_t id = 1; id <= count; ++id) {
        g5r_piping_run_object(id);
        g5r_PipingRuns runs;
        g5r_routable_read_runs(runs, {id});
        for (auto& [runId, run] : runs) {
            if (!run) continue;
            Kit_SmartPtr<Kit_Body> body;
            g5r_piping_build_body(*run, body, positions);
            Kit_SmartPtr<Kit_feat> feature;
            g5r_piping_build_feature(*run, feature, positions);
        }
    }
    Reset();
    return 0;
}
