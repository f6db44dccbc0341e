/*
 * Fills the records of thick surfaces and drafts from the attributes of their spec objects. A
 * draft is read in two stages: first the data common to its modes (angle, pull direction, limiting
 * elements, parting), then one mode reader chosen from "Variation", "Mode", "Mode2" and
 * "BothSidesType". The basic, variable and two-sided readers write through the draft's mode
 * record, which therefore has to be allocated before they run. Readers return 1 on success and 0
 * on failure, and whatever was stored before a failure stays in the record.
 */
#include "kit/v5_reader/g5r_feature_read_surface.h"

#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_element_records.h"
#include "kit/model/kit_feat_records.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/v5_reader/g5r_feature_geometry.h"
#include "kit/v5_reader/g5r_feature_params.h"
#include "kit/v5_reader/g5r_feature_read_fillet.h"
#include "kit/v5_reader/g5r_feature_read_support.h"

int g5r_feat_read_thick_surface(const g5r_SpecObject* object, Kit_feat_thick_surface& thick)
{
    if (g5r_feat_find(object, "Surface") == nullptr) return 0;
    // The attribute must exist, but it may link nothing: the surface list is then left alone and
    // the offsets are still read.
    if (const g5r_SpecObject* surface = g5r_feat_first_link(object, "Surface"))
        g5r_feat_collect(surface->geometryId, *thick.surface, 1);
    g5r_feat_param(object, "TopOffset", thick.topOffset);
    g5r_feat_param(object, "BotOffset", thick.bottomOffset);
    std::int32_t sense = 0;
    // Keeps the low byte, so a stored -1 becomes 255; a sense that does not read gives 0.
    thick.offsetSense = g5r_feat_first_int(object, "IsensOffset", sense) ? (sense & 0xFF) : 0;
    return 1;
}

namespace {

// The pull direction: explicit vector components, else the direction of
// the element "PullDirSpec" links; flag 1 for an "Orientation" of -1.
void PullDirection(const g5r_SpecObject* object, const char* name, Kit_feat_axis& axis)
{
    const g5r_SpecObject* pull = g5r_feat_first_link(object, name);
    if (pull == nullptr) return;
    std::int32_t orientation = 0;
    if (g5r_feat_first_int(pull, "Orientation", orientation) && orientation == -1)
        axis.reversed = 1;
    const char* names[] = {"XVector", "YVector", "ZVector"};
    for (int i = 0; i < 3; ++i) {
        double value = 0;
        // Components are read one by one, and one that does not read keeps what the axis already
        // held. Stored values 0, 0, 1 give the direction (0, 0, 1) with the origin at zero.
        if (g5r_feat_first_number(pull, names[i], value)) {
            axis.origin[i] = 0;
            axis.direction[i] = value;
        }
    }
    // A direction of exactly zero counts as not given, so three stored zeros also lead on to the
    // linked element.
    if (axis.direction[0] != 0 || axis.direction[1] != 0 || axis.direction[2] != 0) return;
    const g5r_SpecObject* element = g5r_feat_first_link(pull, "PullDirSpec");
    if (element != nullptr && element->geometryId != -1)
        g5r_feature_read_direction_geometry(element, axis, 1);
}

// "NeutralPropagation": 0 gives 1, 1 gives 0, others 2.
std::int32_t Propagation(std::int32_t stored) { return stored == 0 ? 1 : stored == 1 ? 0 : 2; }

// The neutral element: "NeutralList", else (basic drafts) the "Face1" of
// its first object, else "Neutral"; the propagation of
// "NeutralPropagation" (0 gives 1, 1 gives 0, others 2).
void Neutral(const g5r_SpecObject* object, Kit_feat_draft_neutral& neutral, bool faceStep)
{
    const bool listed = g5r_feat_find(object, "NeutralList") != nullptr;
    if (listed) g5r_feature_read_element_list(object, "NeutralList", neutral.elements);
    // Evaluated afresh before each fallback, so a later source is tried only while the earlier
    // ones gave nothing. A null first group counts as nothing, just like an empty list.
    const auto none = [&neutral] { return neutral.elements.empty() || !neutral.elements[0]; };
    if (faceStep && listed && none()) {
        const g5r_SpecObject* first = g5r_feat_first_link(object, "NeutralList");
        if (g5r_feat_find(first, "Face1") != nullptr)
            g5r_feature_read_element_list(first, "Face1", neutral.elements);
    }
    if (none() && g5r_feat_find(object, "Neutral") != nullptr)
        g5r_feature_read_element_list(object, "Neutral", neutral.elements);
    // A missing attribute reads as 0 and so gives a propagation of 1.
    neutral.propagation = Propagation(g5r_feat_int_or_zero(object, "NeutralPropagation"));
}

// The points of a variable draft, one per value of the sub-domain's
// "DraftParamList": its angle and its placing; a value linking nothing keeps
// a point not read. False at a point of its own geometry that has none
// (the points before it stay).
bool DraftPoints(const g5r_SpecObject* domain, Kit_feat_draft_mode& mode)
{
    const g5r_SpecAttribute* list = g5r_feat_find(domain, "DraftParamList");
    if (list == nullptr) return true;
    for (const g5r_SpecValue& value : list->values) {
        // The point is added before its link is checked, which keeps points and values at the same
        // index: with three values of which the second links nothing, there are still three points
        // and the middle one stays as constructed.
        mode.edgePoints.push_back(std::make_unique<Kit_feat_draft_edge_point>());
        Kit_feat_draft_edge_point& point = *mode.edgePoints.back();
        const g5r_SpecObject* parameter = g5r_feat_linked(&value);
        if (parameter == nullptr) continue;
        g5r_feat_param(parameter, "Angle", point.angle);
        Kit_feat_vertex_radius placed;
        const bool read =
            g5r_feature_read_vertex_point(g5r_feat_first_link(parameter, "Point"), placed);
        // The placing is copied before the result is tested, so a point that fails is still in the
        // list when the function returns false.
        for (int k = 0; k < 3; ++k) point.point[k] = placed.point[k];
        point.ratio = placed.further;
        point.kind = placed.word;
        point.index = placed.index;
        point.list = std::move(placed.support);
        if (!read) return false;
    }
    return true;
}

// "MultiselMode": 0 reads the faces to draft (unless forced off), 1 is 1,
// anything else 2.
void MultiSelection(const g5r_SpecObject* object, Kit_feat_draft& draft, bool forced)
{
    const std::int32_t multi = g5r_feat_int_or_zero(object, "MultiselMode");
    // A missing "MultiselMode" reads as 0. With forced set, that 0 is stored as 2 and
    // "SupportToDraft" is not read.
    draft.modeRecord->multiSelection = multi == 0 ? (forced ? 2 : 0) : multi == 1 ? 1 : 2;
    if (multi == 0 && !forced)
        g5r_feature_read_element_list(object, "SupportToDraft", draft.elements);
}

// How a draft on both sides gives its parameters ("BothSidesType" 1 gives
// 1 and a driving side from "DrivingMode", 2 gives 0, 3 gives 2, others 3).
void ParameterModes(const g5r_SpecObject* object, std::int32_t bothSides, Kit_feat_draft_mode& mode)
{
    mode.parameterMode = bothSides == 1 ? 1 : bothSides == 2 ? 0 : bothSides == 3 ? 2 : 3;
    std::int32_t driving = 0;
    // The driving side is touched only for type 1 with a readable "DrivingMode": 1 gives 0, 2
    // gives 1, anything else 2.
    if (bothSides == 1 && g5r_feat_first_int(object, "DrivingMode", driving))
        mode.drivingMode = driving == 1 ? 0 : driving == 2 ? 1 : 2;
}

}  // namespace

int g5r_feat_read_draft_basic(const g5r_SpecObject* object, Kit_feat_draft& draft)
{
    Kit_feat_draft_mode& mode = *draft.modeRecord;
    MultiSelection(object, draft, false);
    const std::int32_t basic = g5r_feat_int_or_zero(object, "Mode");
    // Mode 0 gives 0, 3 gives 1 and any other value 2. The neutral is read with the "Face1" step,
    // which the other modes leave out.
    mode.neutralMode = basic == 0 ? 0 : basic == 3 ? 1 : 2;
    Neutral(object, *mode.neutral, true);
    return 1;
}

int g5r_feat_read_variable_draft(const g5r_SpecObject* object, Kit_feat_draft& draft)
{
    Kit_feat_draft_mode& mode = *draft.modeRecord;
    const g5r_SpecObject* domain = g5r_feat_first_link(object, "DraftSubDomainList");
    // Without a linked sub-domain there are no faces or points to read, and the draft still
    // succeeds with its neutral. With one, "InitFaces" must yield elements, or the reader stops
    // before the points and the neutral.
    if (domain != nullptr &&
        g5r_feature_read_element_list(domain, "InitFaces", draft.elements) == 0)
        return 0;
    if (!DraftPoints(domain, mode)) return 0;
    Neutral(object, *mode.neutral, false);
    return 1;
}

int g5r_feat_read_draft_faces(const g5r_SpecObject* object, Kit_feat_draft& draft)
{
    // Here the faces are required: an element list that reads as 0 makes the whole draft fail. The
    // mode record stays as constructed.
    return g5r_feature_read_element_list(object, "SupportToDraft", draft.elements) != 0 ? 1 : 0;
}

int g5r_feat_read_draft_two_sided(const g5r_SpecObject* object, Kit_feat_draft& draft)
{
    Kit_feat_draft_mode& mode = *draft.modeRecord;
    const std::int32_t m1 = g5r_feat_int_or_zero(object, "Mode");
    const std::int32_t m2 = g5r_feat_int_or_zero(object, "Mode2");
    const std::int32_t m3 = g5r_feat_int_or_zero(object, "BothSidesType");
    // A second side exists for Mode 0, Mode2 0 with type 2, or for Mode 1 with Mode2 1. Other
    // combinations that arrive here, such as Mode 1 with Mode2 -1, allocate neither the second
    // neutral nor the second direction.
    const bool secondSide = (m1 == 0 && m2 == 0 && m3 == 2) || (m1 == 1 && m2 == 1);
    if (m1 == 1 && m2 == 1) ParameterModes(object, m3, mode);
    // With Mode 1 and Mode2 -1 or 1 the selection is forced, so a "MultiselMode" of 0 ends up as 2
    // and no faces are read.
    MultiSelection(object, draft, m1 == 1 && (m2 == -1 || m2 == 1));
    Neutral(object, *mode.neutral, false);
    g5r_feat_param(object, "DraftFittedParameter", mode.fittedParameter);
    if (secondSide) {
        // The second side's neutral, under the attributes ending in "2".
        mode.secondNeutral = std::make_unique<Kit_feat_draft_neutral>();
        const bool listed = g5r_feat_find(object, "NeutralList2") != nullptr;
        if (listed)
            g5r_feature_read_element_list(object, "NeutralList2", mode.secondNeutral->elements);
        if (mode.secondNeutral->elements.empty() && g5r_feat_find(object, "Neutral2") != nullptr)
            g5r_feature_read_element_list(object, "Neutral2", mode.secondNeutral->elements);
        mode.secondNeutral->propagation =
            Propagation(g5r_feat_int_or_zero(object, "NeutralPropagation2"));
        g5r_feat_param(object, "Angle2", mode.secondAngle);
        mode.direction = std::make_unique<Kit_feat_axis>();
        PullDirection(object, "PullDir2", *mode.direction);
    }
    return 1;
}

int g5r_feat_read_draft(const g5r_SpecObject* object, Kit_feat& feature)
{
    Kit_feat_draft* draft = feature.DataAs<Kit_feat_draft>();
    // A feature whose data is not a draft is refused before anything is written.
    if (draft == nullptr) return 0;
    g5r_feat_param(object, "Angle", draft->angle);
    PullDirection(object, "PullDir", *draft->pullingDirection);
    g5r_feature_read_element_list(object, "DraftLimitingElementList", draft->limitingElements);
    const g5r_SpecObject* parting = g5r_feat_first_link(object, "Parting");
    if (parting != nullptr && parting->geometryId != -1)
        g5r_feat_collect(parting->geometryId, *draft->parting,
                         g5r_feat_value_count(object, "Parting"));
    const std::int32_t partingEqual = g5r_feat_int_or_zero(object, "PartingEqualNeutral");
    // Both 1 and 2 mean that the parting equals the neutral, and 2 also sets the flag. Other
    // values leave both fields as they were.
    if (partingEqual == 1 || partingEqual == 2) {
        draft->partingEqualsNeutral = 1;
        draft->partingFlag = partingEqual == 2 ? 1 : 0;
    }
    draft->modeRecord = std::make_unique<Kit_feat_draft_mode>();
    // Tested before the modes, so a "Variation" of 1 wins whatever "Mode" and "Mode2" hold. The
    // mode number is stored before its reader runs and stays even when that reader returns 0.
    if (g5r_feat_int_or_zero(object, "Variation") == 1) {
        draft->mode = 1;
        return g5r_feat_read_variable_draft(object, *draft);
    }
    const std::int32_t m1 = g5r_feat_int_or_zero(object, "Mode");
    const std::int32_t m2 = g5r_feat_int_or_zero(object, "Mode2");
    const std::int32_t m3 = g5r_feat_int_or_zero(object, "BothSidesType");
    // With Mode 1, Mode2 decides: 0 reads faces only, anything else goes to the two-sided reader.
    // With Mode 0, type 2 goes there as well. What remains is basic, for example Mode 0 with type
    // 1, or Mode 3.
    if (m1 == 1 && m2 == 0) {
        draft->mode = 2;
        return g5r_feat_read_draft_faces(object, *draft);
    }
    if ((m1 == 1 && m2 != 0) || (m1 == 0 && m3 == 2)) {
        draft->mode = 3;
        return g5r_feat_read_draft_two_sided(object, *draft);
    }
    draft->mode = 0;
    return g5r_feat_read_draft_basic(object, *draft);
}
