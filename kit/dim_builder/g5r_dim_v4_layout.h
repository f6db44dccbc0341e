#pragma once
// The linear line layout of a V4 dimension element and the layout options
// step every line layout ends with: where the value text goes, which way it
// reads and which point of its box sits there, written as "__kitf_..." work
// keys into the Kit_Info of the dimension being built (the text placement
// reads and removes them later).
//
// Everything lies in the plane of the drawing view: Z = (0, 0, 1); the
// sheet's X axis is the model X axis turned about Z by minus the current
// view angle.

#include <cstdint>

#include "kit/annotations/kit_dimension.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_tab.h"
#include "kit/v4data/g5r_v4_element.h"

// The linear layout (kinds 1 and 2, and kind 6 laid out as linear): the
// cumulated layout's result for a cumulated element, else 0. The first
// argument is not used.
int g5r_dim_layout_linear(int unused, g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot);

// The choice of text-position layout of a linear element; extensionLines
// are the two extension-line polylines. 0, or what the chosen layout
// returns.
int g5r_dim_layout_dispatch(g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot,
                            Kit_tab<Kit_tab<Kit_pnt>>& extensionLines);
// The same for an ASME element, after its end swap.
int g5r_dim_layout_dispatch_asme(g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot,
                                 Kit_tab<Kit_tab<Kit_pnt>>& extensionLines);

// The ASME work keys of the dimension in the slot; 0.
int g5r_dim_set_asme_options(Kit_SmartPtr<Kit_Dimension>& slot);

// Writes the text work keys for a text at P on a line of direction V
// (gives the dimension a Kit_Info first when it has none). With an empty
// slot everything is worked out and nothing written.
void g5r_dim_set_layout_options(const g5r_V4Element& element, const Kit_pnt& P, const Kit_vec& V,
                                Kit_SmartPtr<Kit_Dimension>& slot);

// Multiplies the element's sixteen layout lengths by the factor in place.
g5r_V4Element& g5r_dim_scale_lengths(g5r_V4Element& element, double factor);
// Sub-kind 2 turns the element into kind 3: 1 when it did, else 0.
int g5r_dim_kind_fixup(g5r_V4Element& element);

// The text's offset direction from a line of direction V: mode -1 the side
// of the measured point (kind 1), 0 V x Z, 1 Z x V; Z x V for a cumulated
// element; the zero vector for any other mode.
Kit_vec g5r_dim_offset_direction(const g5r_V4Element& element, const Kit_vec& V, int mode);
// A text direction from a reference (0 sheet X, 1 model X, 2 Q) turned by
// the mode (1 a right angle, 2 along V, 3 across the reference, 4 the
// angle) towards the offset direction of perpMode.
Kit_vec g5r_dim_text_direction(const g5r_V4Element& element, const Kit_vec& V, const Kit_vec& Q,
                               int reference, int mode, double angle, int perpMode);
// Turns an offset direction to point up the sheet (left when it lies along
// the sheet's X axis), unless the text keeps its own orientation.
void g5r_dim_orient_offset_up(const g5r_V4Element& element, Kit_vec& N);
// The text anchor code (3 x row from the bottom + column from the left)
// for a line of direction V, an alignment (1 left, 2 centre, 3 right) and
// a text position kind.
int g5r_dim_text_anchor(const Kit_vec& V, int alignment, int positionKind);
// The anchor code by the quadrant of V; 4 for alignment 2.
int g5r_dim_anchor_from_direction(const Kit_vec& V, int alignment);
// The polar angle of W in the frame (origin, X, Y), in [0, 2 pi).
double g5r_dim_polar_angle(const Kit_pnt& origin, const Kit_vec& X, const Kit_vec& Y,
                           const Kit_pnt& W);
