// Connectors into parts the kit cannot read geometry of (a V4 model used
// as a product part): the connector takes the element its decoded pointing
// names in the part, the number before the blank of its element name.
#pragma once

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

class Kit_Connector;

// Attaches the element the connector's name gives as the connector's
// element id, when the connector has a part and no ids yet and its element
// name begins with a decimal number and a blank. 0 when an id was
// attached; -1 otherwise (connector unchanged).
Kit_StatusValue g5r_product_attach_instance(const Kit_SmartPtr<Kit_Connector>& connector);
