/*
 * Creates feature data records from a type code, and makes or releases the smaller records they
 * are built from. kit_feat_new_data returns an owning pointer that Kit_feat::SetData can take. The
 * st_feat routines work with raw pointers instead: the caller owns what a new routine returns,
 * until it passes it to the matching free routine or to a smart pointer.
 */
#include "kit/model/kit_feat_element_records.h"

namespace {

// T must be complete here so that its destructor runs and releases its owned members. Storing the
// result, as in p = st_feat_limit_free(p), leaves no dangling pointer.
template <class T>
T* Free(T* record)
{
    delete record;
    return nullptr;
}

// The record is later deleted through the base type, which requires a virtual destructor in
// Kit_feat_data.
template <class T>
std::unique_ptr<Kit_feat_data> Make()
{
    return std::make_unique<T>();
}

}  // namespace

std::unique_ptr<Kit_feat_data> kit_feat_new_data(std::int32_t type)
{
    // Kit_feat::DataAs finds a record by its real type, so a case that makes another struct would
    // turn those lookups into null. The type code isn't passed on to the record.
    switch (type) {
        case kitFeatHole:
            return Make<Kit_feat_hole>();
        case kitFeatThread:
            return Make<Kit_feat_thread_feature>();
        case kitFeatShell:
            return Make<Kit_feat_shell>();
        case kitFeatEdgeFillet:
            return Make<Kit_feat_edge_fillet>();
        // Pad, pocket and extrude share this code; subKind starts at 3, which is none of them,
        // until a reader sets it.
        case kitFeatPrism:
            return Make<Kit_feat_prism>();
        case kitFeatRevolution:
            return Make<Kit_feat_revolution>();
        case kitFeatRibSlot:
            return Make<Kit_feat_rib_slot>();
        case kitFeatChamfer:
            return Make<Kit_feat_chamfer>();
        case kitFeatSplit:
            return Make<Kit_feat_split>();
        case kitFeatThickSurface:
            return Make<Kit_feat_thick_surface>();
        // This record comes with a nested split record already allocated.
        case kitFeatSewSurface:
            return Make<Kit_feat_sew_surface>();
        // Both types get the same struct, so only the feature's type code tells them apart.
        case kitFeatCloseSurface:
        case kitFeatScaling:
            return Make<Kit_feat_element>();
        case kitFeatPattern:
            return Make<Kit_feat_pattern>();
        case kitFeatUserPattern:
            return Make<Kit_feat_user_pattern>();
        case kitFeatMirror:
            return Make<Kit_feat_mirror>();
        case kitFeatBoolean:
            return Make<Kit_feat_boolean>();
        // The draft's modeRecord starts null, so a reader must allocate it before filling it.
        case kitFeatDraft:
            return Make<Kit_feat_draft>();
        // One struct serves both; its kindRecord and elements start null.
        case kitFeatTranslate:
        case kitFeatRotate:
            return Make<Kit_feat_transformation>();
        case kitFeatRemoveFace:
            return Make<Kit_feat_remove_face>();
        case kitFeatStiffener:
            return Make<Kit_feat_stiffener>();
        case kitFeatFaceFillet:
            return Make<Kit_feat_face_fillet>();
        case kitFeatTritangentFillet:
            return Make<Kit_feat_tritangent_fillet>();
        case kitFeatLoft:
            return Make<Kit_feat_loft>();
        case kitFeatThickness:
            return Make<Kit_feat_thickness>();
        case kitFeatHybridShape:
            return Make<Kit_feat_hybrid_shape>();
        case kitFeatBody:
            return Make<Kit_feat_body>();
        case kitFeatSheetMetal:
            return Make<Kit_feat_sheet_metal>();
        case kitFeatMultiPrism:
            return Make<Kit_feat_multi_prism>();
        case kitFeatAlign:
            return Make<Kit_feat_align>();
        case kitFeatSymmetry:
            return Make<Kit_feat_symmetry>();
        case kitFeatUserFeature:
            return Make<Kit_feat_user_feature>();
        case kitFeatRun:
            return Make<Kit_feat_run>();
        // Callers must expect null here, for codes without a record.
        default:
            return nullptr;
    }
}

Kit_feat_list* st_feat_list_free(Kit_feat_list* list) { return Free(list); }

Kit_feat_axis* st_feat_direction_new() { return new Kit_feat_axis(); }

Kit_feat_axis_system* st_feat_axis_new()
{
    // The third axis is allocated here so that callers can fill it straight away.
    auto* axis = new Kit_feat_axis_system();
    axis->thirdAxis = std::make_unique<Kit_feat_axis>();
    return axis;
}

Kit_feat_axis_system* st_feat_axis_free(Kit_feat_axis_system* axis) { return Free(axis); }

Kit_feat_limit* st_feat_limit_new() { return new Kit_feat_limit(); }

Kit_feat_limit* st_feat_limit_free(Kit_feat_limit* limit) { return Free(limit); }

Kit_feat_tolerance* st_feat_tolerance_new() { return new Kit_feat_tolerance(); }

Kit_feat_thin* st_feat_thin_new() { return new Kit_feat_thin(); }

Kit_feat_thread* st_feat_thread_data_new() { return new Kit_feat_thread(); }

Kit_feat_thread* st_feat_thread_data_free(Kit_feat_thread* thread) { return Free(thread); }

// Makes the data record of a whole thread feature, unlike st_feat_thread_data_new, which makes the
// Kit_feat_thread sub-record.
Kit_feat_thread_feature* st_feat_thread_new() { return new Kit_feat_thread_feature(); }

Kit_feat_ribbon_list* st_feat_ribbon_list_new() { return new Kit_feat_ribbon_list(); }

Kit_feat_ribbon_list* st_feat_ribbon_list_free(Kit_feat_ribbon_list* ribbons)
{
    return Free(ribbons);
}

// Starts with radiusMode 2 and both radius and radii null. Mode 0 goes with radius and mode 1 with
// radii, so the mode and its pointer must be set together.
Kit_feat_ribbon* st_feat_fillet_ribbon_new() { return new Kit_feat_ribbon(); }

// Also releases the radius, the radius list with its vertex radii, the edge lists and the spine.
Kit_feat_ribbon* st_feat_ribbon_free(Kit_feat_ribbon* ribbon) { return Free(ribbon); }

// A single zeroed value, fit for Kit_feat_ribbon::radius, which releases it with plain delete.
double* st_feat_double_new() { return new double(0); }

Kit_feat_radius_list* st_feat_radius_list_new() { return new Kit_feat_radius_list(); }

Kit_feat_radius_list* st_feat_radius_list_free(Kit_feat_radius_list* radii) { return Free(radii); }

// Despite the name this makes one setback record, with its element list allocated;
// st_feat_setback_free is its counterpart.
Kit_feat_setback* st_feat_limiting_element_list_new() { return new Kit_feat_setback(); }

Kit_feat_setback* st_feat_setback_free(Kit_feat_setback* setback) { return Free(setback); }

// The index starts at -1 and the support list is allocated but separate for each record.
Kit_feat_vertex_radius* st_feat_vertex_radius_new() { return new Kit_feat_vertex_radius(); }

Kit_feat_vertex_radius* st_feat_vertex_radius_free(Kit_feat_vertex_radius* radius)
{
    return Free(radius);
}

// Makes one face offset record with its face list allocated and both offsets 0, ready for a
// shell's or thickness's tables, which then own it.
Kit_feat_face_offset* st_feat_face_list_new() { return new Kit_feat_face_offset(); }
