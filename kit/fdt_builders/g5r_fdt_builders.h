#pragma once
// The annotation builders of datums, datum targets, geometrical tolerances
// and roughness symbols: each turns the presentation object of a drawing
// class into an annotation entity. The 3D annotation reader and the drawing
// dispatcher reach them through the rows they register.

#include <cstdint>

#include "kit/annotations/kit_annotation_text.h"
#include "kit/annotations/kit_datum_target.h"
#include "kit/annotations/kit_geometrical_tolerance.h"
#include "kit/annotations/kit_oriented_box.h"
#include "kit/annotations/kit_roughness.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/annotations/kit_text_style.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"

struct g5r_SpecObject;
struct g5r_SpecAttribute;
struct g5r_TextStyleRecord;
struct g5r_TextBlockPlacement;

// Registers every builder of this folder with the drawing dispatcher.
void g5r_fdt_register_builders();

// "DrwDatumFeature": a framed datum label. -1 without "JeleV4Elt" or
// "TextStyle", or when the style or the text block cannot be read.
Kit_StatusValue g5r_fdt_build_datum(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Symbol>& out);

// "DrwDatumTarget": the split circle with its upper and lower texts. -1
// without "TextStyle" or when the style or the text block cannot be read.
Kit_StatusValue g5r_fdt_build_datum_target(const g5r_SpecObject* object,
                                           Kit_SmartPtr<Kit_DatumTarget>& out);

// A geometrical tolerance by its class: "DrwGDT" rows or "DftGDT"
// compartment strings; -1 for any other class or a null object.
Kit_StatusValue g5r_fdt_gdt_class_name(const g5r_SpecObject* object,
                                       Kit_SmartPtr<Kit_GeometricalTolerance>& out);
Kit_StatusValue g5r_fdt_build_drw_gdt(const g5r_SpecObject* object,
                                      Kit_SmartPtr<Kit_GeometricalTolerance>& out);
Kit_StatusValue g5r_fdt_build_dft_gdt(const g5r_SpecObject* object,
                                      Kit_SmartPtr<Kit_GeometricalTolerance>& out);

// One "DrwGDT" row: 0, or -1003 when an attribute it needs is missing or
// its value text cannot be built.
int g5r_fdt_build_gdt_row(const g5r_SpecObject* row, const g5r_TextStyleRecord& style,
                          const g5r_TextBlockPlacement& placement, int& code,
                          Kit_SmartPtr<Kit_ToleranceSpecification>& out);
int g5r_fdt_build_gdt_value_text(const g5r_SpecObject* value, const g5r_TextStyleRecord& style,
                                 const g5r_TextBlockPlacement& placement, Kit_AnnotationText& out);
// Always 0; the block stays empty when the reference gives no label.
int g5r_fdt_build_gdt_reference_block(const g5r_SpecObject* reference,
                                      const g5r_TextStyleRecord& style,
                                      const g5r_TextBlockPlacement& placement,
                                      Kit_SmartPtr<Kit_ReferenceBlock>& out);
// Keeps a characteristic code 0-14; any other becomes 0 with status -1.
void g5r_fdt_check_gdt_characteristic(int& status, int code, int& out);
// The code point a characteristic is drawn with (0 for none).
int g5r_fdt_gdt_symbol_code(int code);

// One "DftGDT" row from its compartment strings: 0, or -1001 when the row
// builds no tolerance.
int g5r_fdt_build_gdt_string_row(int row, const g5r_TextBlockPlacement& placement,
                                 const g5r_SpecAttribute* strings,
                                 const g5r_SpecAttribute* boxNumbers, const Kit_TextStyle& frame,
                                 int force, Kit_SmartPtr<Kit_ToleranceSpecification>& out);
// The symbol box and the cell (coming in as the box of the group's rows) of
// a characteristic, sized by the symbol font of the standard.
void g5r_fdt_build_gdt_symbol_cell(double height, int code, const Kit_string& standard,
                                   Kit_OrientedBox& symbol, Kit_OrientedBox& cell);
// The text above (upper) or under the frame; -1003 without a container.
int g5r_fdt_build_gdt_side_text(const g5r_SpecObject* object, bool upper,
                                const g5r_TextBlockPlacement& placement,
                                Kit_GeometricalTolerance& result);
// The empty-compartment string for a frame style (at most 99 characters:
// a longer font name is cut).
Kit_string g5r_fdt_empty_compartment(const Kit_TextStyle& frame);

// One text of a roughness symbol with its two measured boxes.
struct g5r_StyledTextEntry {
    Kit_string text;
    Kit_OrientedBox first;
    Kit_OrientedBox second;
    Kit_TextStyle style;
};
using g5r_StyledTextTable = Kit_tab<g5r_StyledTextEntry>;

// The nine roughness slots; each constant holds its slot number.
inline constexpr int g5r_kRoughModeSlot = 0;
inline constexpr int g5r_kRoughText6Slot = 1;
inline constexpr int g5r_kRoughText5Slot = 2;
inline constexpr int g5r_kRoughText4Slot = 3;
inline constexpr int g5r_kRoughText3Slot = 4;
inline constexpr int g5r_kRoughText2Slot = 5;
inline constexpr int g5r_kRoughText1Slot = 6;
inline constexpr int g5r_kRoughTypeSlot = 7;
inline constexpr int g5r_kRoughContactSlot = 8;
inline constexpr int g5r_kRoughSlotCount = 9;

// "DftRough" or "DrwRough"; -1 for any other class or a null object.
Kit_StatusValue g5r_fdt_build_roughness(const g5r_SpecObject* object,
                                        Kit_SmartPtr<Kit_Roughness>& out);
Kit_StatusValue g5r_fdt_build_dft_rough(const g5r_SpecObject* object,
                                        Kit_SmartPtr<Kit_Roughness>& out);
Kit_StatusValue g5r_fdt_build_drw_rough(const g5r_SpecObject* object,
                                        Kit_SmartPtr<Kit_Roughness>& out);
// Each sets its output to 0 first; -1001 when the attribute is missing or
// its first value is not an integer.
int g5r_fdt_read_rough_contact_area(const g5r_SpecObject* object, int& type);
int g5r_fdt_read_rough_type(const g5r_SpecObject* object, int& mode);
int g5r_fdt_read_rough_mode(const g5r_SpecObject* object, char16_t& symbol);

// Places the nine entries around the sign and makes the roughness. The
// axis-anchored flag 0 makes anchors 1, 4 and 7 refer to the sign's axis.
// Always 0.
int g5r_fdt_layout_roughness(const g5r_SpecObject* object, g5r_StyledTextTable& entries, int mode,
                             int type, const g5r_TextBlockPlacement& placement, int axisAnchored,
                             Kit_SmartPtr<Kit_Roughness>& out);

// A placed drawing detail ("DrwDetail" instance): its content as one
// symbol, the instance's placement (unit axes, scale 1) and the content's
// extent. 0 when the content has texts or geometry, else -1. A definition
// in another document of the container is walked with that document's
// geometry stream current (the current one comes back after); what cannot
// be read or is cut from a nested walk goes to the diagnostics.
Kit_StatusValue g5r_drw_build_detail(const g5r_SpecObject* instance, const void* unused,
                                     Kit_SmartPtr<Kit_Symbol>& out, Kit_transfo& placement,
                                     Kit_pnt& minimum, Kit_pnt& maximum);
// A ditto note's detail placed by its annotation block (see
// g5r_fdt_detail_services.h); registered as the engine's ditto builder.
struct g5r_DittoNote;
int g5r_fdt_build_ditto(const g5r_DittoNote& note, Kit_SmartPtr<Kit_Symbol>& out,
                        Kit_transfo& placement);
// One definition's members into a symbol, scaled by the transform's scale
// and placed by the definition's own position. 0 (also for an object that
// is no definition, with the symbol left empty), or -1003 without members.
// A definition met again inside itself is not walked again (its nested
// walk gives -1, and the diagnostics say so).
int g5r_drw_build_detail_geometry(const g5r_SpecObject* definition,
                                  const g5r_SpecObject* instance, const Kit_transfo& transform,
                                  Kit_SmartPtr<Kit_Symbol>& out);

// "AnchorPosition": 0 and its integer; -1001 (and 1) when it is missing or
// not an integer.
int g5r_ann_read_anchor_position(const g5r_SpecObject* object, int& position);
// The box anchor code of an anchor position's last digit, and its bucket
// (30 above 30, 20 above 20, 10 above 10, else 0).
int g5r_anchor_from_position(int position, int& bucket);
