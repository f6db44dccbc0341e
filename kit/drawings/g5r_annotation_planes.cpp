#include "kit/drawings/g5r_annotation_planes.h"
