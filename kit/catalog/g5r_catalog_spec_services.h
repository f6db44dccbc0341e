// The dictionary's services to the spec reader below it: catalogue slots of
// document references (of the spec reader and of the container's link
// table) and type names of late types. Whoever starts a read
// registers them before the document references are made; the spec state's
// reset() keeps them.
#pragma once

void g5r_catalog_register_spec_services();
