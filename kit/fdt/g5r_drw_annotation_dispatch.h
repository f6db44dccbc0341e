#pragma once
// One entry point that builds an annotation entity from a drawing
// annotation's spec object, by the object's late type name. Builders live
// in the folders above this one and register themselves under the name of
// their row; a row whose builder is not registered yet names the object in
// the trace log as not processed.

#include "kit/annotations/kit_annotation.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

struct g5r_SpecObject;

// A builder: spec object, out entity, optional text source (only the text
// row uses it). The row decides which answers count as success.
using g5r_DrwAnnotationBuilder = int (*)(const g5r_SpecObject* object,
                                         Kit_SmartPtr<Kit_2dEntity>& out,
                                         const g5r_SpecObject* textSource);

// Registers (or, with null, withdraws) the builder of the row whose first
// name is `rowName` ("DrwDimension", "DrwText", "DftBalloon",
// "DrwDatumTarget", "DrwTable", "DrwCoordDimension", "DrwDatumFeature",
// "DrwGDT", "DrwRough", "DrwWelding", "DrwAreaFill", "DrwCenterLine",
// "DrwArrow"). 0, or -1 for an unknown row.
int g5r_drw_register_annotation_builder(const char* rowName, g5r_DrwAnnotationBuilder builder);
// The builder registered for the row, or null.
g5r_DrwAnnotationBuilder g5r_drw_annotation_builder(const char* rowName);
// Withdraws every builder.
void g5r_drw_reset_annotation_builders();

// Whether a builder's answer counts as success for the row (most rows: not
// -1; the balloon and coordinate-dimension rows: exactly 0).
bool g5r_drw_builder_succeeded(const char* rowName, int answer);

// 0 and the entity when a row's builder built one; -1 and an empty entity
// otherwise. A name of no row is silent; a row without a builder writes the
// "not processed" line.
Kit_StatusValue g5r_drw_build_annotation(const g5r_SpecObject* object,
                                         Kit_SmartPtr<Kit_2dEntity>& out,
                                         const g5r_SpecObject* textSource);

// The same for the readers of drawings, details and text lists, which build
// many annotations in one walk: a builder that gives up with an exception
// loses its own annotation only (reported to the reading diagnostics, -1),
// not the walk.
Kit_StatusValue g5r_drw_build_annotation_guarded(const g5r_SpecObject* object,
                                                 Kit_SmartPtr<Kit_2dEntity>& out,
                                                 const g5r_SpecObject* textSource);
