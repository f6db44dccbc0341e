#include "kit/dim_builder/g5r_dim_arc_helpers.h"
