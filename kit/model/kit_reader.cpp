#include "kit/model/kit_reader.h"

#include "kit/model/kit_api.h"
#include "kit/model/kit_model_state.h"

namespace {

// Slot 10 is only ever filled by a session's own table, never registered.
constexpr int kUnregisteredSlot = 10;

}  // namespace

Kit_Reader::Kit_Reader() = default;
Kit_Reader::~Kit_Reader() = default;

Kit_ErrorStatus Kit_Reader::ReadNodeConnector(const Kit_SmartPtr<Kit_NodeConnector>&,
                                              Kit_tab<Kit_SmartPtr<Kit_Entity>>&)
{
    return kitErrorNotYetImplemented;
}

int Kit_Reader::ReadNodeFeatureType(Kit_Node&) { return -1; }

bool kit_register_reader(int slot, Kit_Reader* reader)
{
    if (slot < 0 || slot >= kKitReaderSlots || slot == kUnregisteredSlot) return false;
    auto& readers = kit_model_state().readers;
    Kit_Reader* replaced = readers[slot];
    readers[slot] = reader;
    // A reader replaced before any session took it over would be lost; one
    // that serves other slots too goes from them with it.
    if (replaced && replaced != reader && !Kit_API::IsStarted()) {
        for (Kit_Reader*& same : readers)
            if (same == replaced) same = nullptr;
        delete replaced;
    }
    return true;
}

Kit_Reader* kit_registered_reader(int slot)
{
    if (slot < 0 || slot >= kKitReaderSlots) return nullptr;
    return kit_model_state().readers[slot];
}

void kit_delete_registered_readers()
{
    auto& readers = kit_model_state().readers;
    for (Kit_Reader*& reader : readers) {
        if (!reader) continue;
        Kit_Reader* doomed = reader;
        for (Kit_Reader*& same : readers)
            if (same == doomed) same = nullptr;
        delete doomed;
    }
}
