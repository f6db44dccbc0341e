#include "kit/dim_builder/g5r_dim_text_frame.h"
