#pragma once
// The measures of a document: the measure objects of its spec stream of
// type 84, numbered in stream order, read in three passes: registration
// (a sequence number and the selection connectors of each measure),
// attachment (the measure nodes and value nodes of a component) and reading
// on demand (one measure as an annotation set with its display).

#include <cstdint>
#include <map>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_uuid.h"

class Kit_Component;
class Kit_Connector;
class Kit_FdtAnnotationSet;
class Kit_Node;

enum g5r_MeasureReadMode : int {
    g5r_kMeasureRegister = 1,
    g5r_kMeasureNodes = 2,
    g5r_kMeasureRead = 3,
};

// Measure number -> measure sequence number.
using g5r_MeasureSelectionMap = std::map<int, int>;

// Spec streams before this version keep no measures the reader knows.
inline constexpr std::int32_t g5r_kFirstMeasureVersion = 12;

// 1 when the measure stream's spec reader cannot be made current, else 0.
int g5r_measure_read_stream(const Kit_SmartPtr<Kit_Component>& component,
                            const Kit_string& documentPath, int documentKind,
                            const Kit_UUID& documentId, int readMode,
                            const g5r_MeasureSelectionMap& selection,
                            Kit_SmartPtr<Kit_FdtAnnotationSet>& result,
                            const Kit_SmartPtr<Kit_Node>& parentNode);
// The registered measures of the component's document: the selection map,
// the measure table and the measured element nodes. -1003 when none.
int g5r_measure_read_all(const Kit_SmartPtr<Kit_Component>& component,
                         g5r_MeasureSelectionMap& selection,
                         Kit_tab<Kit_SmartPtr<Kit_Node>>& elements);
int g5r_measure_match_connectors(const Kit_string& documentPath, const Kit_UUID& documentId,
                                 g5r_MeasureSelectionMap& selection,
                                 Kit_tab<Kit_SmartPtr<Kit_Connector>>& connectors);
// One measure for its node. -1003 (and a null result) for a node whose
// measure number is negative.
int g5r_measure_read_product_attrs(std::int32_t sequence, const Kit_SmartPtr<Kit_Node>& node,
                                   Kit_SmartPtr<Kit_FdtAnnotationSet>& result);
// True for a node that stands for a measure.
bool g5r_measure_is_measure_node(const Kit_Node& node);
void g5r_measure_tables_init();
void g5r_measure_free();

// One measure object (the stream reader's call).
int g5r_measure_read_object(const Kit_SmartPtr<Kit_Component>& component,
                            const Kit_string& documentPath, const Kit_UUID& documentId,
                            int documentKind, const Kit_string& measureKind, std::int32_t objectId,
                            int number, int readMode, int sequence,
                            const Kit_SmartPtr<Kit_Node>& groupNode,
                            Kit_SmartPtr<Kit_FdtAnnotationSet>& result);
// The two texts that describe a measure's selections.
int g5r_measure_selection_texts(int sequence, Kit_tab<Kit_string>& elementKinds,
                                const Kit_string& productName2, const Kit_string& product,
                                int documentKind, const Kit_tab<Kit_string>& firstNames,
                                const Kit_tab<Kit_string>& secondNames, Kit_string& text1,
                                Kit_string& text2);
