#pragma once
// Small helpers of the dimension value formatter that the builders by type
// call as well: the separator of a numerical display format, the degree
// suffix of an angular value, and the tolerance format rules.

#include "kit/base/kit_string.h"

class Kit_AnnotationTextList;
class Kit_TextStyle;

// Sets separator to ',' when the format's name contains ','; otherwise
// leaves it.
void g5r_dim_separator_of_format(const Kit_string& formatName, char& separator);

// The degree suffix of an angular dimension's texts. The value texts
// already carry the level symbols of their numerical display format, so
// nothing is appended. Always 0.
int g5r_dim_degree_suffix(const Kit_AnnotationTextList& texts, const Kit_TextStyle& style,
                          const Kit_string& symbolName);

// 1 for the tolerance formats drawn in parentheses ("SGL_NUM2", "ISONUM",
// "MTL_A1N2", "ISOCOMB"), else 0.
int g5r_dim_is_parenthesized_tolerance(const Kit_string& name);

// Sets the three ratios of a tolerance display to 1.0.
void g5r_dim_reset_tolerance_scales(double& heightRatio, double& stackedGapRatio,
                                    double& offsetRatio);
