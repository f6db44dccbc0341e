/*
 * Holds the one current service of the process, created on demand, and gives out window numbers.
 */
#include "platform/ui/ui_service.h"

#include <atomic>
#include <mutex>

#include "platform/ui/console_ui.h"

namespace rivu::ui {

namespace {

struct ServiceState {
    std::mutex mutex;
    std::shared_ptr<Service> current;
    std::atomic<WindowId> next_window{1};

    void reset()
    {
        std::lock_guard lock(mutex);
        current.reset();
    }
};

ServiceState& State()
{
    static ServiceState state;
    return state;
}

}  // namespace

Service::~Service() = default;

int DefaultAnswer(unsigned type)
{
    // The mask drops the icon bits: MB_YESNO with MB_ICONQUESTION is 0x24, which leaves 0x4 and
    // gives IDYES.
    switch (type & MB_BUTTON_MASK) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDYES;
        default:
            return IDOK;
    }
}

std::shared_ptr<Service> CurrentService()
{
    ServiceState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.current) state.current = std::make_shared<ConsoleService>();
    // The caller shares ownership, so its service survives a later replacement.
    return state.current;
}

void SetCurrentService(std::shared_ptr<Service> service)
{
    ServiceState& state = State();
    std::lock_guard lock(state.mutex);
    state.current = std::move(service);
}

void ResetCurrentService() { State().reset(); }

// Counting starts at 1, which keeps 0 free for kNoWindow.
WindowId NewWindowId() { return State().next_window.fetch_add(1); }

}  // namespace rivu::ui
