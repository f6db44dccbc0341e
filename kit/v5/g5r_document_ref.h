// A document that a V5 document refers to: its stored name and identifier.
#pragma once

#include <string>

#include "kit/v5/g5r_doc_context.h"

struct g5r_DocumentRef {
    std::string name;
    Kit_UUID uuid;
};
