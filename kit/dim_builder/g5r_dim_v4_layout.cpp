#include "kit/dim_builder/g5r_dim_v4_layout.h"
