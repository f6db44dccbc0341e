#include "kit/dim_builder/g5r_dim_dual_position.h"
