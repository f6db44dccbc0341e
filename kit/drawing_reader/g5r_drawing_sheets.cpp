#include "kit/drawing_reader/g5r_drawing_sheets.h"

#include "kit/base/kit_status.h"

int g5r_drw_read_drawing() { return kitErrorNotYetImplemented; }

int g5r_drw_view_count() { return 0; }
