#pragma once
// Readers of feature parameters that the typed feature records share:
// limits, thin parameters, tolerances, axis systems from "DataBloc" values,
// sketch normals and result element lists. Each reads attributes of a spec
// object only; absence is a 0 result and leaves the out values alone.

#include <cstdint>
#include <memory>
#include <vector>

struct g5r_SpecAttribute;
struct g5r_SpecObject;
struct Kit_feat_axis;
struct Kit_feat_axis_system;
struct Kit_feat_limit;
struct Kit_feat_list;
struct Kit_feat_thin;
struct Kit_feat_tolerance;

// 1 with "IntersectSolid", else 3 with "MultiElement", else 0.
int g5r_feature_read_limit_mode(const g5r_SpecObject* object);

// origin = values 6..8, first axis = 0..2, second axis = 3..5 of "DataBloc",
// or of the object that "AbsoluteAxis" links to. 0 for a null record.
int g5r_feature_read_axis_system(const g5r_SpecObject* object, Kit_feat_axis_system* axis);

// out = a x b; 1.
int g5r_cross_product(const double a[3], const double b[3], double out[3]);

// The "Tolerance" of the parameter the named attribute links to: 1 and a
// new record in out, else 0 and out unchanged.
int g5r_feature_read_tolerance(const g5r_SpecObject* object, const char* name,
                               std::unique_ptr<Kit_feat_tolerance>& out);

// "Thin", "NeutralFiber", "ThickThin1", "ThickThin2" into the record.
int g5r_feature_read_thin_params(const g5r_SpecObject* object, Kit_feat_thin& thin);

// Origin (values 6..8) and first direction (values 0..2) of "DataBloc":
// the result of finding it; 0 for a null out.
int g5r_feature_read_databloc_range(const g5r_SpecObject* object, double origin[3],
                                    double direction[3]);

// The normal of the sketch that value 0 of the attribute links to: sign
// times (first axis x second axis) of its "AbsoluteAxis", at its origin.
int g5r_feature_read_sketch_normal(const g5r_SpecAttribute* attribute, Kit_feat_axis& out,
                                   std::int32_t sign);

// "Type" and its "Length" or "OffsetFromSurface" into the limit; always 1.
int g5r_feature_read_limit(const g5r_SpecObject* object, Kit_feat_limit& limit);

// One result list per value of the named attribute: 1, or 0 when the
// attribute is missing or a value names no geometry (the lists read so far
// stay in out).
int g5r_feature_read_element_list(const g5r_SpecObject* object, const char* name,
                                  std::vector<std::unique_ptr<Kit_feat_list>>& out);

// A sketch's placement and the centre line found in it (direction, then
// point; the direction is not normalised).
struct g5r_ProfilePlacement {
    double origin[3] = {0, 0, 0};
    double u[3] = {0, 0, 0};
    double v[3] = {0, 0, 0};
    double line[6] = {0, 0, 0, 0, 0, 0};
};

// Reads the placement from "AbsoluteAxis" and the line from
// "CurrentCenterLine" (its "StartPoint" and "EndPoint", or a "DataBloc" of
// seven reals): 1 when a centre line was found, else 0.
int g5r_feature_read_center_line(const g5r_SpecObject* object, g5r_ProfilePlacement& placement);
