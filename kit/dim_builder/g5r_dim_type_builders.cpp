#include "kit/dim_builder/g5r_dim_type_builders.h"
