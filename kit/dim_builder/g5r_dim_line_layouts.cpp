#include "kit/dim_builder/g5r_dim_line_layouts.h"
