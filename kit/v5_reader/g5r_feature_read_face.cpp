/*
 * Fills the typed records of features that split, sew, close or offset faces. The readers look up
 * attributes of a spec object by name, follow the links in their values and hand the linked
 * geometry to the collect helpers, which work on element lists inside the record. The sewing
 * reader is built on the split reader and gives up when that one does. Where the record comes from
 * a Kit_feat it may be null, and the answer then differs: 0 for a shell, but 1 for align, remove
 * face and thickness. Nothing is rolled back, so a 0 result can leave a partly filled record.
 */
#include "kit/v5_reader/g5r_feature_read_face.h"

#include <memory>

#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_element_records.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/v5_reader/g5r_feature_read_support.h"

namespace {

// One list per value that links an object with geometry; values naming
// nothing add no list.
void FaceLists(const g5r_SpecObject* object, const char* name, Kit_feat_lists& out)
{
    const g5r_SpecAttribute* attribute = g5r_feat_find(object, name);
    if (attribute == nullptr) return;
    for (const g5r_SpecValue& value : attribute->values) {
        const g5r_SpecObject* face = g5r_feat_linked(&value);
        // Skipped values leave no gap: of three values whose second links an object with
        // geometryId -1, two lists result, so an index in out is not an index in the attribute.
        if (face == nullptr || face->geometryId == -1) continue;
        auto list = std::make_unique<Kit_feat_list>();
        g5r_feat_collect(face->geometryId, *list, 1);
        out.push_back(std::move(list));
    }
}

}  // namespace

int g5r_feat_read_split(const g5r_SpecObject* object, Kit_feat_split& split)
{
    // Only the presence of the attribute decides the result; what the collect call below finds is
    // not checked.
    if (g5r_feat_find(object, "SplitPlane") == nullptr) return 0;
    g5r_feat_collect_first(object, "SplitPlane", *split.element);
    split.splitType = g5r_feat_first_byte(object, "SplitType");
    return 1;
}

int g5r_feat_read_sew_surface(const g5r_SpecObject* object, Kit_feat_sew_surface& sew)
{
    // The split part goes into sew.element first, and when it fails both sewing modes keep their
    // initial values.
    if (g5r_feat_read_split(object, *sew.element) == 0) return 0;
    sew.intersectMode = g5r_feat_int_or_zero(object, "SewingIntersectMode");
    sew.simplifyMode = g5r_feat_int_or_zero(object, "SewingSimplifyMode");
    return 1;
}

int g5r_feat_read_close_surface(const g5r_SpecObject* object, Kit_feat_element& close)
{
    g5r_feat_collect_first(object, "CloseElement", *close.element);
    g5r_feat_first_number(object, "CloseTolerance", close.value);
    return 1;
}

int g5r_feat_read_align(const g5r_SpecObject* object, Kit_feat& feature)
{
    auto* align = feature.DataAs<Kit_feat_align>();
    if (align == nullptr) return 1;
    g5r_feat_collect_first(object, "SplitPlane", *align->splitPlane);
    g5r_feat_collect_first(object, "SewingRemoveFace", *align->removedFaces);
    return 1;
}

int g5r_feat_read_remove_face(const g5r_SpecObject* object, Kit_feat& feature)
{
    auto* remove = feature.DataAs<Kit_feat_remove_face>();
    if (remove == nullptr) return 1;
    FaceLists(object, "RemoveFacesList", remove->removedFaces);
    FaceLists(object, "KeepFacesList", remove->keptFaces);
    return 1;
}

int g5r_feat_read_shell(const g5r_SpecObject* object, Kit_feat& feature)
{
    auto* shell = feature.DataAs<Kit_feat_shell>();
    if (shell == nullptr) return 0;
    // Both offsets have to be read before the face list, because every removed face below gets a
    // copy of them.
    if (!g5r_feat_param(object, "IntOffset", shell->innerOffset)) return 0;
    if (!g5r_feat_param(object, "ExtOffset", shell->outerOffset)) return 0;
    if (const g5r_SpecAttribute* removed = g5r_feat_find(object, "FaceList")) {
        const int room = removed->ValueCount();
        for (const g5r_SpecValue& value : removed->values) {
            auto faces = std::make_unique<Kit_feat_face_offset>();
            faces->firstOffset = shell->innerOffset;
            faces->secondOffset = shell->outerOffset;
            // A value that links nothing still adds its record, with the two offsets and no
            // collected faces, so removedFaces has one entry per value, unlike the lists of
            // FaceLists.
            if (const g5r_SpecObject* face = g5r_feat_linked(&value))
                g5r_feat_collect(face->geometryId, *faces->faces, room);
            shell->removedFaces.push_back(std::move(faces));
        }
    }
    const g5r_SpecAttribute* skins = g5r_feat_find(object, "ShellSkin");
    if (skins == nullptr) return 0;
    const int room = skins->ValueCount();
    for (const g5r_SpecValue& value : skins->values) {
        auto skin = std::make_unique<Kit_feat_face_offset>();
        const g5r_SpecObject* s = g5r_feat_linked(&value);
        if (const g5r_SpecObject* face = g5r_feat_first_link(s, "InitFace"))
            g5r_feat_collect(face->geometryId, *skin->faces, room);
        // A skin does not inherit the shell's offsets: when one of these parameters does not read,
        // the record's initial offset stays.
        g5r_feat_param(s, "IntOffset", skin->firstOffset);
        g5r_feat_param(s, "ExtOffset", skin->secondOffset);
        shell->skinFaces.push_back(std::move(skin));
    }
    return 1;
}

int g5r_feat_read_thickness(const g5r_SpecObject* object, Kit_feat& feature)
{
    auto* thickness = feature.DataAs<Kit_feat_thickness>();
    if (thickness == nullptr) return 1;
    g5r_feat_param(object, "Thickness", thickness->thickness);
    FaceLists(object, "FaceList", thickness->faces);
    // Every skin value gives a skin, its faces and offset when they read.
    if (const g5r_SpecAttribute* skins = g5r_feat_find(object, "ThickSkin")) {
        for (const g5r_SpecValue& value : skins->values) {
            auto skin = std::make_unique<Kit_feat_face_offset>();
            const g5r_SpecObject* s = g5r_feat_linked(&value);
            g5r_feat_collect_first(s, "InitFace", *skin->faces);
            // A thickness skin has a single offset; secondOffset is not written here.
            g5r_feat_param(s, "Offset", skin->firstOffset);
            thickness->skins.push_back(std::move(skin));
        }
    }
    return 1;
}
