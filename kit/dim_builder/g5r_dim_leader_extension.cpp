#include "kit/dim_builder/g5r_dim_leader_extension.h"
