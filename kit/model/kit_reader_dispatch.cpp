/*
 * Chooses the reader for a file and hands the reading over to it. The path's extension gives a
 * family number, the family gives a slot, and the session's reader in that slot reads the
 * document. Family 43 depends on the read options and family 0 on which readers the session holds,
 * so these two are handled apart from the plain table lookup.
 */
#include "kit/model/kit_reader_dispatch.h"

#include "kit/base/kit_string.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_format_detect.h"
#include "kit/model/kit_model_state.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reader.h"

namespace {

constexpr int32_t kFamilyAcis = 43;
constexpr int32_t kFamilyParasolid = 0;
constexpr int kAcisSlotSelected = 12;
constexpr int kAcisSlotOther = 16;
constexpr int kParasolidFirstSlot = 10;
constexpr int kParasolidSlot = 5;

struct FamilySlot {
    int32_t family;
    int slot;
};

// Several families may share a slot, as 10, 12 and 19 share slot 0, so the reverse map is a table
// of its own: slot 0 gives back 10 only.
constexpr FamilySlot kFamilySlots[] = {
    {10, 0},  {12, 0},  {19, 0},  {46, 1},  {40, 2},  {36, 3},  {1, 4},   {0, 5},
    {4, 6},   {7, 7},   {47, 8},  {44, 9},  {28, 11}, {34, 13}, {27, 14}, {48, 15},
    {53, 17}, {54, 18}, {56, 19}, {55, 20}, {58, 22}, {57, 23},
};

// Slot -> family, for slots 0 to 23.
constexpr int32_t kSlotFamilies[kKitReaderSlots] = {10, 46, 40, 36, 1,  0,  4,  7,  47, 44, 0,  28,
                                                    43, 34, 27, 48, 43, 53, 54, 56, 55, 57, 58, 57};

int acis_slot()
{
    const Kit_ReadOptions* options = *Kit_ReadOptions::Current();
    // Only the value 1 selects slot 12; missing options or the default of 0 give slot 16.
    return options && options->acisReaderChoice == 1 ? kAcisSlotSelected : kAcisSlotOther;
}

}  // namespace

int kit_reader_slot_from_family(int32_t family)
{
    if (family == kFamilyAcis) return acis_slot();
    for (const FamilySlot& entry : kFamilySlots)
        if (entry.family == family) return entry.slot;
    return kKitNoReaderSlot;
}

int kit_reader_slot_from_format(const Kit_string& path)
{
    // Starts as no format, so a path whose extension sets no family ends at kKitNoReaderSlot.
    int32_t family = kKitFormatNone;
    kit_format_from_extension(path, family);
    return kit_reader_slot_from_family(family);
}

int32_t kit_format_from_component_type(int slot)
{
    if (slot < 0 || slot >= kKitReaderSlots) return kKitFormatNone;
    return kSlotFamilies[slot];
}

Kit_ErrorStatus Kit_API::DispatchToReader(const Kit_string& path,
                                          Kit_SmartPtr<Kit_MainDoc>& document,
                                          Kit_SmartPtr<Kit_Component>& root)
{
    int32_t family = kKitFormatNone;
    kit_format_from_extension(path, family);
    int slot = kKitNoReaderSlot;
    if (family == kFamilyParasolid)
        slot = GetReader(kParasolidFirstSlot) ? kParasolidFirstSlot : kParasolidSlot;
    else if (family != 12 && family != 19)
        slot = kit_reader_slot_from_family(family);
    if (slot == kKitNoReaderSlot) return kitErrorUnspecified;
    Kit_Reader* reader = GetReader(slot);
    // An empty slot returns kitNoError with document and root as they were passed in.
    if (!reader) return kitNoError;
    return reader->ReadDocument(path, document, root);
}
