#include "kit/dim_builder/g5r_dim_entry.h"
