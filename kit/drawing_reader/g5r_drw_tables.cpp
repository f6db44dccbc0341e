#include "kit/drawing_reader/g5r_drw_tables.h"
