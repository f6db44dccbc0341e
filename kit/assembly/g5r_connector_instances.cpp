#include "kit/assembly/g5r_connector_instances.h"

#include "kit/model/kit_connector.h"

Kit_StatusValue g5r_product_attach_instance(const Kit_SmartPtr<Kit_Connector>&) { return -1; }
