#include "kit/dim_builder/g5r_dim_text_placement.h"
