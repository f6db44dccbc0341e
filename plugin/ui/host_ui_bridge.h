// The few host services the dialogs of this folder need beyond the
// user-interface service: switching the host's units, picking an entity in
// the graphics, and the identifier map's text for an entity. The folder that
// answers them all registers the bridge the plug-in uses in the host; this
// base does nothing and picks nothing.
#pragma once

#include <memory>
#include <string>

class HostUiBridge {
public:
    virtual ~HostUiBridge() = default;
    // The host's units become millimetres (metric) or inches.
    virtual void SetUnits(bool metric) { (void)metric; }
    // Asks the user to pick an entity; false when the pick is cancelled.
    virtual bool PickEntity(const std::string& prompt, const void*& entity)
    {
        (void)prompt;
        entity = nullptr;
        return false;
    }
    // The import's text for the entity; false when the last import did not
    // create it.
    virtual bool EntityImportInfo(const void* entity, std::string& text)
    {
        (void)entity;
        text.clear();
        return false;
    }
};

// The bridge installed, else one from the registered maker, else the base.
std::shared_ptr<HostUiBridge> CurrentHostUiBridge();
void SetHostUiBridge(std::shared_ptr<HostUiBridge> bridge);
// Forgets the installed bridge; the maker stays.
void ResetHostUiBridge();
// The maker of the plug-in's own bridge, registered when the module loads.
void RegisterHostUiBridgeMaker(std::shared_ptr<HostUiBridge> (*make)());
