// Neutral curve and point records into host entities (a curve through the
// kit curve of its geometry, so both forms arrive alike), and the
// translation of one element of the document's geometry stream asked for
// by its identifier.
#pragma once

#include <cstdint>

#include "kit/records/st_base_records.h"
#include "kit/records/st_curve_records.h"
#include "platform/host/host_records.h"
#include "plugin/import_v5/cat5_attributes.h"
#include "plugin/import_v5/cat5_curve_translate.h"

// Record kinds the translation knows.
constexpr int32_t kCat5RecordCoords = 30;
constexpr int32_t kCat5RecordPoint = 37;
constexpr int32_t kCat5RecordLine = 100;
constexpr int32_t kCat5RecordCircle = 111;
constexpr int32_t kCat5RecordCurve = 120;
constexpr int32_t kCat5RecordBSpline = 126;
constexpr int32_t kCat5RecordFace = 222;
constexpr int32_t kCat5RecordGeometricSet = 262;

// The colour, layer and blanked status a record's header carries.
Cat5CatiaAttributes cat5_RecordAttributes(const St_header& header);
// The attribute rule over a record's header (the defaults without one).
Cat5EntAttributes cat5_RecordEntAttributes(int kind, const St_header* header);

// A curve record of the given kind (a curve reference, kind 120, by its
// inner record), converted to the kit curve of the same geometry and
// translated as that curve; an unknown or incomplete record is logged.
void cat5_TranslateRecordCurve(Cat5CurveContext& context, int32_t kind, const void* record);

// Point records: coordinates (kind 30) take the point colour and the main
// level; point records (kind 37) their own attributes. Null for a point not
// in 3D space (logged) or when the host refuses.
db_list_ent_type* cat5_TranslatePoint(const St_coords& point);
db_list_ent_type* cat5_TranslatePoint(const St_direction& point);

// The host entity of one element of the current document's geometry
// stream, placed by the part's transformation; null when the element gives
// nothing the host can hold. force_visible imports a blanked element shown.
db_list_ent_type* cat5_TranslateEntity(std::int32_t id, bool force_visible);
// The same for a record in hand (placed already); the record is not released.
db_list_ent_type* cat5_TranslateRecordEntity(std::int32_t kind, void* record, bool force_visible);
