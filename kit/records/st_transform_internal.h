#pragma once
// What the placing routines share: the axes of a transformation as a matrix
// and the operator a transformation select holds.

#include <cstdint>

#include "kit/records/st_base_records.h"

struct St_axes {
    double column[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double origin[3] = {0, 0, 0};
};

St_axes st_transform_axes(const St_transformation* t);
// out = R in, or R^T in; in and out may coincide.
void st_axes_rotate(const St_axes& a, const double in[3], double out[3], bool transpose);
// |scale|, 1 when the stored scale is below 1e-8: what lengths are multiplied by.
double st_transform_length_scale(const St_transformation* t);
// A free vector turned by the axes (transposed for the inverse modes).
void st_transform_vector3(const St_transformation* t, double v[3], int32_t mode);

// The three-dimensional operator of a transformation select: the kind-22
// record it holds, or a temporary built from a kind-21 one (z axis (0,0,1)).
class St_select_operator {
public:
    explicit St_select_operator(const St_transformation_select* select);
    ~St_select_operator();
    St_select_operator(const St_select_operator&) = delete;
    St_select_operator& operator=(const St_select_operator&) = delete;
    const St_transformation* get() const { return m_operator; }

private:
    const St_transformation* m_operator = nullptr;
    St_transformation* m_temporary = nullptr;
};

// Sets the select's operator to the identity (axes, origin 0, scale 1).
void st_reset_select_operator(St_transformation_select* select);

// The dispatcher; with by_reference the kinds reached only through curve
// references and set members (113, 114, 180, 181, 190, 240, 245) are taken too.
int st_transform_by_reference(const St_transformation* t, int32_t kind, void* record, int32_t mode,
                              bool by_reference);
