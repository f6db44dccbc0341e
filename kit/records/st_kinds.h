#pragma once
// Kind codes, kind lists and the by-kind operations every family uses to
// reach records of other families.

#include <cstdint>
#include <initializer_list>

#include "kit/records/st_base_records.h"

struct St_KindRange {
    int32_t low;
    int32_t high;
};
using St_KindList = std::initializer_list<St_KindRange>;

bool st_kind_in(int32_t kind, St_KindList list);

// Where a select's kind 30 names a record of another layout.
enum class St_Alias30 { Coords, PointLayout, DirectionLayout };

// A new record of the kind's layout whatever dispatcher lists it; null when
// the layer has no layout for the kind.
void* st_construct_kind(int32_t kind);
// Copy of the kind into an existing destination; false when the kind has no copy.
bool st_copy_kind(int32_t kind, void* dst, const void* src);
// A new record filled by the kind's copy; null for a null source or a kind
// without a constructor or a copy.
void* st_dup_kind(int32_t kind, const void* src);
// Release of the kind; a kind the layer cannot release leaves the record in
// place, returns it and sets known to false.
void* st_release_kind(int32_t kind, void* record, bool* known = nullptr);

// The header of a record of the kind: after the kind word in kind-first
// selects, after the leading data of kind 395; null for the records without
// one (30, 900, 901) and for null.
St_header* st_header_of_kind(int32_t kind, void* record);

// Writes one error line of the releases.
void st_report_release(const char* line);

// A select's item released by its kind. Kinds outside `expected` (0 aside)
// write `line`; their item is still released when the layer knows the kind,
// so an unexpected kind does not leak.
void* st_release_item(int32_t kind, void* item, St_KindList expected, const char* line,
                      St_Alias30 alias = St_Alias30::Coords);
// As st_release_item, but an empty select (kind 0) writes the line too.
void* st_release_element(int32_t kind, void* item, St_KindList expected, const char* line);
// A select's item copied when its kind is in `copyable`; otherwise the
// destination kind becomes 0 and the result is null.
void* st_copy_item(int32_t& dst_kind, int32_t src_kind, const void* item, St_KindList copyable,
                   St_Alias30 alias = St_Alias30::Coords);

// A new record of layout T filled by copy from src; null for null.
template <class T, class Make, class Copy>
T* st_dup_with(const T* src, Make&& make, Copy&& copy)
{
    if (!src) return nullptr;
    T* record = make();
    if (record) copy(record, src);
    return record;
}

// The kind lists the selects check.
namespace st_kinds {
inline constexpr St_KindList kPlacement = {{11, 13}};
inline constexpr St_KindList kAxis2Placement = {{12, 13}};
inline constexpr St_KindList kTransformation = {{21, 22}};
inline constexpr St_KindList kPointSelect = {{30, 35}};
inline constexpr St_KindList kPcurveOrSurface = {{140, 140}, {237, 237}};
inline constexpr St_KindList kSweptSurface = {{211, 212}};
inline constexpr St_KindList kBoundedSurface = {{220, 223}, {230, 235}};
inline constexpr St_KindList kCurveEntity = {{100, 101}, {111, 114}, {119, 127}, {130, 130},
                                             {140, 140}, {150, 151}, {160, 163}, {170, 171},
                                             {180, 181}, {190, 192}};
inline constexpr St_KindList kCurveEntityCopy = {{100, 101}, {111, 114}, {121, 124}, {126, 126},
                                                 {130, 130}, {140, 140}, {150, 151}, {160, 160},
                                                 {162, 163}, {170, 170}, {190, 192}};
inline constexpr St_KindList kSurfaceEntity = {{201, 205}, {210, 214}, {220, 223}, {230, 236},
                                               {240, 240}, {244, 245}, {250, 251}};
inline constexpr St_KindList kSurfaceEntityCopy = {{201, 205}, {211, 213}, {221, 222}, {230, 236},
                                                   {240, 240}, {245, 245}, {250, 251}};
inline constexpr St_KindList kGeometricSet = {
    {30, 35},   {37, 37},   {100, 101}, {111, 114}, {120, 127}, {130, 130}, {140, 140},
    {150, 151}, {160, 163}, {170, 171}, {180, 181}, {190, 192}, {201, 205}, {210, 213},
    {220, 223}, {230, 237}, {240, 240}, {245, 245}, {250, 250}, {260, 262}, {351, 351},
    {395, 395}, {800, 800}, {813, 813}, {816, 816}, {846, 846}, {852, 857}, {864, 864},
    {866, 866}, {869, 870}, {888, 888}, {890, 893}, {901, 901}};
inline constexpr St_KindList kGeometricSetCopy = {
    {30, 30},   {37, 37},   {100, 101}, {111, 114}, {120, 126}, {130, 130}, {140, 140}, {150, 151},
    {160, 160}, {162, 163}, {170, 170}, {190, 192}, {201, 201}, {205, 205}, {211, 213}, {221, 222},
    {230, 237}, {240, 240}, {245, 245}, {250, 250}, {261, 262}, {800, 800}, {813, 813}, {816, 816},
    {846, 846}, {852, 857}, {864, 864}, {866, 866}, {869, 870}, {888, 888}, {890, 893}};
inline constexpr St_KindList kRepresentationItem = {
    {1, 2},     {10, 13},   {30, 35},   {100, 101}, {111, 114}, {120, 127}, {130, 130},
    {140, 140}, {150, 151}, {160, 163}, {170, 171}, {180, 181}, {190, 192}, {201, 205},
    {210, 213}, {220, 223}, {230, 236}, {240, 240}, {250, 250}, {344, 344}, {349, 349},
    {392, 392}, {726, 726}, {811, 811}, {821, 821}, {847, 847}, {864, 864}, {866, 866}};
inline constexpr St_KindList kRepresentationItemCopy = {
    {1, 1},     {11, 11},   {30, 30},   {100, 101}, {111, 114}, {120, 124}, {126, 126},
    {130, 130}, {140, 140}, {160, 160}, {162, 163}, {170, 170}, {190, 192}, {201, 201},
    {212, 212}, {221, 222}, {230, 236}, {240, 240}, {250, 250}, {262, 262}, {811, 811},
    {813, 813}, {847, 847}, {864, 864}, {866, 866}};
}  // namespace st_kinds
