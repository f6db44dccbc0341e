#pragma once
// Reading a dimension's V5 spec into its record (g5r_dimension_records.h).
// Every attribute, value and entry is optional: what is missing keeps the
// record's default. The attributes keep their data in lists: value 0 and
// value 4 of integers, value 1 of reals, value 2 of strings.

#include <cstdint>

#include "kit/base/kit_rgb.h"

struct g5r_DimColorSet;
struct g5r_DimensionData;
struct g5r_DimensionRecord;
struct g5r_DimChamferFormat;
struct g5r_DimFunnelData;
struct g5r_DimGeometry;
struct g5r_DimShortLineData;
struct g5r_DimTextData;
struct g5r_DimToleranceData;
struct g5r_DimValueData;
struct g5r_DimValueInstance;
struct g5r_DimValueStyle;
struct g5r_SpecAttribute;
struct g5r_SpecObject;

// A packed colour: red in bits 24-31, green 16-23, blue 8-15; alpha unset.
Kit_RGB g5r_rgb_from_packed(std::int32_t packed);

// The whole record from the dimension's spec object: the lines object and
// the value object under "DimensionEarly". 0, or -1001 (nothing read) when
// the link or either object is missing. Lengths read are multiplied by the
// drawing view scale the caller gives.
int g5r_dim_read_spec(g5r_DimensionRecord& record, const g5r_SpecObject* spec, double viewScale);

// The line part from "CATDrwDimLinesEarly" and the value part from
// "CATDrwDimValueEarly"; each reads the attributes it finds. 0.
int g5r_dim_read_lines_spec(g5r_DimensionData& data, const g5r_SpecObject* lines, double viewScale);
int g5r_dim_read_value_spec(g5r_DimTextData& data, const g5r_SpecObject* value);

// One attribute each; 0. A null attribute reads nothing.
int g5r_dim_read_color_set(g5r_DimColorSet& out, const g5r_SpecAttribute* dimLine);
int g5r_dim_read_short_line(g5r_DimShortLineData& out, const g5r_SpecAttribute* shortLine);
// Extension-line lengths are multiplied by the view scale.
int g5r_dim_read_extension_line(g5r_DimensionData& out, const g5r_SpecAttribute* extensionLine,
                                double viewScale);
int g5r_dim_read_geometry(g5r_DimGeometry& out, const g5r_SpecAttribute* dimMath);
int g5r_dim_read_funnel(g5r_DimFunnelData& out, const g5r_SpecAttribute* funnel);
int g5r_dim_read_value_instance(g5r_DimValueInstance& out, const g5r_SpecAttribute* instance);
int g5r_dim_read_value_style(g5r_DimValueStyle& out, const g5r_SpecAttribute* style);
// Side texts are appended: a record is read once.
int g5r_dim_read_value_data(g5r_DimValueData& out, const g5r_SpecAttribute* value);
int g5r_dim_read_tolerance(g5r_DimToleranceData& out, const g5r_SpecAttribute* tolerance);
int g5r_dim_read_chamfer_format(g5r_DimChamferFormat& out, const g5r_SpecAttribute* format);
