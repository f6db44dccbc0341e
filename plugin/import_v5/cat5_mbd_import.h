// The annotation sets of a part handed to the model-based-definition add-in:
// each group's annotations become chains (CFdt), each chain one item whose
// host entities are grouped, whose leader lines are drawn in the host, and
// whose texts, values and frames go to the add-in in a fixed order. The
// import's summary counts the items by category.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_tab.h"
#include "plugin/import_v5/cat5_mbd_items.h"

class CFdt;
class Kit_AnnotationTextList;
class Kit_Entity;
class Kit_FdtAnnotationSet;
class Kit_GeometricalTolerance;
class Kit_ReferenceFrame;
class Kit_ToleranceSpecification;
class Kit_ToleranceSpecificationContainer;

// The entry from the node walk: nothing happens unless the add-in's table
// is loaded.
void cat5_ImportAnnotationSet(const Kit_SmartPtr<Kit_FdtAnnotationSet>& set);

class CMBDImport {
public:
    CMBDImport();
    ~CMBDImport();
    CMBDImport(const CMBDImport&) = delete;
    CMBDImport& operator=(const CMBDImport&) = delete;

    void ImportGroup(const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities, const Kit_tab<int>& ids);
    // One CFdt per annotation of the group, linked, pruned and sorted into
    // chains: the group's chain heads, in group order.
    std::vector<CFdt*> CollectFdts(const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities);
    void ImportChain(CFdt& head);

    static int GetItemKind(CFdt& head);
    void InitMBDItem(MbdItem& item, CFdt& head);
    void SetItemPlacement(MbdItem& item, CFdt& head);
    void AddFdtToMBD(MbdItem& item, CFdt& member);
    static void AddDimensionToMBD(MbdItem& item, CFdt& member);
    static void AddGeomTolToMBD(MbdItem& item, const Kit_GeometricalTolerance& tolerance);
    static void AddToleranceFrame(MbdItem& item,
                                  const Kit_ToleranceSpecificationContainer& container);
    static void AddTolSpec(MbdFrame& frame, const Kit_ToleranceSpecification& tolerance);
    static void AddReferenceFrame(MbdControl& control, const Kit_ReferenceFrame& reference);
    static void AddNoteText(MbdItem& item, const Kit_AnnotationTextList& texts);
    void CreateNoteAsDrillNote(CFdt& note);
    static void CountItem(const MbdItem& item);

    // Whether the items and the annotations left out count in the summary
    // of what was handed over.
    bool count_hand_over = true;

private:
    // The group's objects, freed when the group is done.
    std::vector<std::unique_ptr<CFdt>> pool_;
};

// What the import handed to the add-in, for the import's line.
struct MbdHandOver {
    int sets = 0;
    int items = 0;
    // Items by the type of their first annotation; annotations of types the
    // add-in does not take, by their kind's name.
    std::map<int, int> items_by_type;
    std::map<std::string, int> not_taken;

    void reset() { *this = MbdHandOver(); }
};

MbdHandOver& mbd_hand_over();
// "1 annotation set handed to the model-based-definition add-in: 3 items (1
// dimension, 2 notes)", with the annotations it does not take after it;
// empty when no set was handed over.
std::string cat5_HandedOverText();
