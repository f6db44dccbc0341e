#include "kit/drawings/g5r_dimension_spec.h"
