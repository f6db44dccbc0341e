#include "kit/dim_builder/g5r_dim_linear_layouts.h"
