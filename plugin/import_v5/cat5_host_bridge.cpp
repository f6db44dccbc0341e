// The bridge the dialogs use in the host: the host's own unit switch and
// entity pick, and the last import's identifier map for what was picked.
#include <memory>
#include <string>

#include "platform/host/host_app.h"
#include "plugin/import_v5/cat5_attributes.h"
#include "plugin/ui/host_ui_bridge.h"

namespace {

class HostProgramBridge : public HostUiBridge {
public:
    void SetUnits(bool metric) override { SetMetric(metric); }

    bool PickEntity(const std::string& prompt, const void*& entity) override
    {
        event_rec event{};
        char text[256] = {};
        entity = nullptr;
        // The event values are the host's: an entity pick of any kind.
        if (get_event(prompt.c_str(), &event, 2, 3470, -1, text) != 0) return false;
        entity = event.eptr;
        return entity != nullptr;
    }

    bool EntityImportInfo(const void* entity, std::string& text) override
    {
        text.clear();
        return entity != nullptr &&
               cat5_GetEntityImportInfo(static_cast<const db_list_ent_type*>(entity), &text);
    }
};

const bool kBridgeRegistered = [] {
    RegisterHostUiBridgeMaker([]() -> std::shared_ptr<HostUiBridge> {
        return std::make_shared<HostProgramBridge>();
    });
    return true;
}();

}  // namespace
