#pragma once
// What a measure is made of: its key (which document, which measure), the
// result values of its components and which of them it shows, the nodes it
// puts into the document tree, and the geometric parameters of its
// dimensions. Also the process-wide measure tables: the counter, the
// connector list and the measures by sequence number.

#include <cstdint>
#include <map>
#include <memory>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_uuid.h"
#include "kit/fdt/g5r_connector_list.h"
#include "kit/properties/kit_measure.h"

class Kit_Component;
class Kit_Connector;
class Kit_Node;

using g5r_MeasureMap = std::map<int, Kit_SmartPtr<Kit_Measure>>;

struct g5r_MeasureState {
    // Runs on across documents until the tables are made again.
    std::int32_t counter = 0;
    // Both null until a registration pass made them.
    std::unique_ptr<g5r_ConnectorList> connectors;
    std::unique_ptr<g5r_MeasureMap> measures;

    void reset()
    {
        counter = 0;
        connectors.reset();
        measures.reset();
    }
};
g5r_MeasureState& g5r_measure_state();

void g5r_measure_counter_next();
std::int32_t g5r_measure_counter_get();

// The key of one measure of one document: document kind word ("CATProduct"
// for 1, "CATPart" for 2, none otherwise), the measure kind, its number, its
// sequence number and the four integers of the document identifier, each
// followed by one blank.
int g5r_measure_make_key(Kit_UUID identifier, int kind, const Kit_string& name, int number,
                         int sequence, Kit_string& key);
// A connector's key read back (-1 and empty where a token is missing).
struct g5r_MeasureKey {
    int kind = -1;
    Kit_string name;
    Kit_UUID identifier;
    int number = -1;
    int sequence = -1;
};
g5r_MeasureKey g5r_measure_key_of(const Kit_SmartPtr<Kit_Connector>& connector);
// Reads a connector's key back; outputs whose token is missing keep their
// value. -1003 for a null connector.
int g5r_measure_parse_key(const Kit_SmartPtr<Kit_Connector>& connector, int& kind,
                          Kit_string& name, Kit_UUID& identifier, int& number, int& sequence);

// One result value of a measure: the component object's type names, its
// comment and label, and its last magnitude value. 0.
int g5r_measure_read_component(std::int32_t objectId, Kit_string& valueName,
                               Kit_string& earlyTypeName, Kit_string& comment, Kit_string& label,
                               Kit_string& magnitudeName, double& value);
// "label = value" with six decimals and the unit right after. 0.
int g5r_measure_format_value(Kit_string unit, const Kit_string& name, double value,
                             const Kit_string& label, Kit_string& line);
// True when the value is not shown by the measure (its customisation hides
// its group, or it is a maximum distance value); for a shown value the line
// is written, except for an inertia measure's value no group names.
bool g5r_measure_value_is_hidden(const Kit_string& kind, const Kit_tab<std::uint8_t>& customisation,
                                 const Kit_string& valueName, double value,
                                 const Kit_string& label, Kit_string& line);

// A value node under the measure node (nothing without a measure node).
void g5r_measure_add_value_node(const Kit_SmartPtr<Kit_Component>& component,
                                const Kit_string& line, const Kit_string& comment,
                                std::int32_t identifier, const Kit_SmartPtr<Kit_Node>& measureNode);
// The measure node, under the group node.
void g5r_measure_create_node(const Kit_SmartPtr<Kit_Component>& component, const Kit_string& name,
                             const Kit_SmartPtr<Kit_Node>& groupNode, std::int32_t sequence,
                             std::int32_t number, char blanked, Kit_SmartPtr<Kit_Node>& node);

// The geometric parameters of one dimension object; attributes that are
// missing leave their outputs as they were. 0.
int g5r_measure_read_dimension(std::int32_t objectId, Kit_tab<Kit_pnt>& points, Kit_pnt& third,
                               Kit_tab<Kit_pnt>& offsets, Kit_string& name,
                               Kit_string& earlyTypeName, double direction[3], double& value,
                               double& value2, Kit_tab<Kit_pnt>& entityPoints);
