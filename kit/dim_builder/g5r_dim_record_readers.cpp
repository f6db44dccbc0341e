#include "kit/dim_builder/g5r_dim_record_readers.h"
