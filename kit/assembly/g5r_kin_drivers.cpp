#include "kit/assembly/g5r_kin_drivers.h"

// Stubs until the kinematics readers they drive land: each driver answers
// its failure status.
int g5r_kin_read_product_kinematics(int /*componentIndex*/) { return -1; }

int g5r_kin_read_mechanisms(int /*componentIndex*/) { return -1; }

int g5r_kin_read_definitions() { return -1; }

int g5r_kin_read_curve_definitions() { return 0; }

int g5r_kin_release() { return 0; }
