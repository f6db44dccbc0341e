// One object of the current part's geometry stream, by its CGM key, turned
// into a neutral entity record for the plug-in's translation of single
// entities: curves and edges into curve-entity records (kind 120),
// surfaces into surface-entity records (kind 237), point objects into
// points of the direction layout (kind 37), vertices into coordinates (kind
// 30), geometric sets into sets of their children's records (kind 262),
// bodies, lumps, volumes and shells into named sets of their topology (kind
// 262), faces into curve-bounded surfaces (kind 222), free vertices into
// points (kind 37), tessellated objects into meshes (1013, a Kit_mesh), axis
// systems into placements (kind 22) and annotation planes into planes (kind
// 201). Other objects are processed and give nothing.
#pragma once

#include <cstdint>

inline constexpr std::int32_t g5r_kRecordCurveEntity = 120;
inline constexpr std::int32_t g5r_kRecordSurfaceEntity = 237;
inline constexpr std::int32_t g5r_kRecordCoords = 30;
inline constexpr std::int32_t g5r_kRecordPoint = 37;
inline constexpr std::int32_t g5r_kRecordGeometricSet = 262;
inline constexpr std::int32_t g5r_kRecordBoundedSurface = 222;
inline constexpr std::int32_t g5r_kRecordPlacement = 22;
inline constexpr std::int32_t g5r_kRecordPlane = 201;
inline constexpr std::int32_t g5r_kRecordMesh = 1013;

// 0 when the object was processed (record null when nothing was made), 1
// when the key is not in the table or no CGM reader is current. The caller
// owns the record and releases it with st_free_entity(kind, record).
int g5r_translate_entity(std::int32_t key, std::int32_t& kind, void*& record);

// The record of the object with that key translated again, null when the key
// is unknown or nothing was made; kind receives its kind code.
void* g5r_translate_entity_again(std::int32_t key, std::int32_t& kind);

// The geometry a product reference points to. Mode 1: a point record (kind
// 37) at the origin of the analytic surface under the object's first child,
// named by the key (by its Corresp id under the Corresp-identifier option);
// mode 2: that surface's axis line (kind 100). Any other mode translates the
// object. 1 when a record was made, else 0.
inline constexpr std::int32_t g5r_kRecordLine = 100;
int g5r_cgm_convert_reference_entity(std::int32_t key, std::int32_t& kind, void*& record, int mode);
