#include "kit/drawings/g5r_dimension_records.h"

#include <cmath>

#include "kit/drawings/g5r_drawing_state.h"

g5r_DimensionRecord*& g5r_dim_current_record()
{
    return g5r_drawing_state().currentDimension;
}

int g5r_dim_get_display_settings(int which, double& unitFactor, int& decimals)
{
    unitFactor = 1.0;
    decimals = 2;
    const g5r_DimensionRecord* record = g5r_dim_current_record();
    if (!record || which < 0 || which > 1)
        return 0;
    const double step = std::fabs(record->values[which].precision);
    double scaled = step;
    for (int k = 0; k <= 14; ++k) {
        if (scaled >= 1.0 - 1e-9) {
            decimals = k;
            return 0;
        }
        scaled *= 10.0;
    }
    return 0;
}
