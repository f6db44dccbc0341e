/*
 * Holds the one bridge to the host that the dialogs share, made on first request and then kept
 * until it is replaced or reset.
 */
#include "plugin/ui/host_ui_bridge.h"

namespace {

struct HostUiBridgeState {
    std::shared_ptr<HostUiBridge> bridge;

    void reset() { bridge.reset(); }
};

HostUiBridgeState& State()
{
    static HostUiBridgeState state;
    return state;
}

// Outlives every reset: registered once, when the module loads.
std::shared_ptr<HostUiBridge> (*&Maker())()
{
    static std::shared_ptr<HostUiBridge> (*make)() = nullptr;
    return make;
}

}  // namespace

std::shared_ptr<HostUiBridge> CurrentHostUiBridge()
{
    HostUiBridgeState& state = State();
    // An empty slot, whether never filled, reset or set to null, is filled here, so a bridge
    // installed through SetHostUiBridge takes precedence over the maker's.
    if (!state.bridge) {
        state.bridge = Maker() != nullptr ? Maker()() : std::make_shared<HostUiBridge>();
    }
    return state.bridge;
}

void SetHostUiBridge(std::shared_ptr<HostUiBridge> bridge) { State().bridge = std::move(bridge); }

void ResetHostUiBridge() { State().reset(); }

void RegisterHostUiBridgeMaker(std::shared_ptr<HostUiBridge> (*make)()) { Maker() = make; }
