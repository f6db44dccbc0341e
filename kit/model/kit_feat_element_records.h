#pragma once
// The typed data records of the feature kinds the import does not read
// (prisms, revolutions, fillets, drafts, transformations ...), their
// sub-records, and the record routines that make and release the shared
// sub-records. Readers fill them for any later consumer; members without a
// reader keep their defaults.

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_transfo.h"
#include "kit/model/kit_feat_records.h"

using Kit_feat_lists = std::vector<std::unique_ptr<Kit_feat_list>>;

struct Kit_feat_thin {
    std::uint8_t thin = 0;
    std::uint8_t neutralFiber = 0;
    double firstThickness = 1.0;
    double secondThickness = 0;
    double further = 0;
};

struct Kit_feat_face_offset {
    std::unique_ptr<Kit_feat_list> faces = std::make_unique<Kit_feat_list>();
    double firstOffset = 0;
    double secondOffset = 0;
};

struct Kit_feat_ribbon_list {
    Kit_feat_lists lists;
    std::int32_t further = 0;
};

struct Kit_feat_vertex_radius {
    double point[3] = {0, 0, 0};
    double radius = 0;
    double further = 0;
    std::int32_t word = 0;
    std::int32_t index = -1;
    std::unique_ptr<Kit_feat_list> support = std::make_unique<Kit_feat_list>();
};

struct Kit_feat_radius_list {
    std::vector<std::unique_ptr<Kit_feat_vertex_radius>> radii;
    std::int32_t mode = 2;
};

struct Kit_feat_ribbon {
    std::int32_t radiusMode = 2;  // 0 constant, 1 variable, 2 unread
    // Mode 0: the radius; mode 1: the radius list.
    std::unique_ptr<double> radius;
    std::unique_ptr<Kit_feat_radius_list> radii;
    std::int32_t third = 2;
    Kit_feat_lists edges;
    Kit_feat_lists keptEdges;
    std::unique_ptr<Kit_feat_list> spine;
    std::int32_t further = 0;
};

struct Kit_feat_setback {
    std::unique_ptr<Kit_feat_list> elements = std::make_unique<Kit_feat_list>();
    double value = 0;
};

struct Kit_feat_prism : Kit_feat_data {
    std::int32_t subKind = 3;  // 0 pad, 1 pocket, 2 extrude
    std::unique_ptr<Kit_feat_list> profile = std::make_unique<Kit_feat_list>();
    std::unique_ptr<Kit_feat_axis> direction = std::make_unique<Kit_feat_axis>();
    std::uint8_t flag = 0;
    std::uint8_t directionFromProfile = 0;
    std::int32_t side = 0;
    std::unique_ptr<Kit_feat_thin> thin = std::make_unique<Kit_feat_thin>();
    std::unique_ptr<Kit_feat_limit> endLimit = std::make_unique<Kit_feat_limit>();
    std::unique_ptr<Kit_feat_limit> startLimit = std::make_unique<Kit_feat_limit>();
    std::vector<std::vector<double>> coordinates;
};

struct Kit_feat_revolution : Kit_feat_data {
    std::int32_t subKind = 2;  // 0 shaft, 1 groove, 2 revolve
    std::unique_ptr<Kit_feat_list> profile = std::make_unique<Kit_feat_list>();
    std::unique_ptr<Kit_feat_axis> axis = std::make_unique<Kit_feat_axis>();
    double endAngle = 0;
    double startAngle = 0;
    std::int32_t side = 0;
    std::unique_ptr<Kit_feat_thin> thin = std::make_unique<Kit_feat_thin>();
};

struct Kit_feat_rib_slot : Kit_feat_data {
    std::int32_t subKind = 2;  // 0 rib, 1 slot
    std::unique_ptr<Kit_feat_thin> thin = std::make_unique<Kit_feat_thin>();
    Kit_feat_lists profiles;
    std::unique_ptr<Kit_feat_list> centreCurve = std::make_unique<Kit_feat_list>();
    std::int32_t flag = 0;
    std::int32_t profileControl = 3;
    std::unique_ptr<Kit_feat_list> controlElement;  // control 2
    std::unique_ptr<Kit_feat_axis> controlAxis;     // control 1
    std::unique_ptr<Kit_feat_axis> direction = std::make_unique<Kit_feat_axis>();
};

struct Kit_feat_shell : Kit_feat_data {
    std::vector<std::unique_ptr<Kit_feat_face_offset>> skinFaces;
    std::vector<std::unique_ptr<Kit_feat_face_offset>> removedFaces;
    double innerOffset = 0;
    double outerOffset = 0;
};

struct Kit_feat_edge_fillet : Kit_feat_data {
    std::int32_t filletType = 2;
    std::vector<std::unique_ptr<Kit_feat_ribbon>> ribbons;
    Kit_feat_lists limitingElements;
    std::vector<std::unique_ptr<Kit_feat_setback>> setbacks;
    std::uint8_t trimRibbonMode = 0;
};

struct Kit_feat_chamfer : Kit_feat_data {
    double angle = 0;
    double firstLength = 0;
    double secondLength = 0;
    std::vector<std::unique_ptr<Kit_feat_ribbon_list>> ribbons;
    std::int32_t propagation = 2;
    std::int32_t mode = 0;
};

struct Kit_feat_split : Kit_feat_data {
    std::unique_ptr<Kit_feat_list> element = std::make_unique<Kit_feat_list>();
    std::int32_t splitType = 0;
};

struct Kit_feat_thick_surface : Kit_feat_data {
    std::unique_ptr<Kit_feat_list> surface = std::make_unique<Kit_feat_list>();
    double topOffset = 0;
    double bottomOffset = 0;
    std::int32_t offsetSense = 0;
};

struct Kit_feat_sew_surface : Kit_feat_data {
    std::unique_ptr<Kit_feat_split> element = std::make_unique<Kit_feat_split>();
    std::int32_t intersectMode = 0;
    std::int32_t simplifyMode = 0;
};

// Close surface (19) and scaling (45).
struct Kit_feat_element : Kit_feat_data {
    std::unique_ptr<Kit_feat_list> element = std::make_unique<Kit_feat_list>();
    double value = 0;
};

struct Kit_feat_draft_neutral {
    std::int32_t propagation = 2;
    Kit_feat_lists elements;
};

// A point of a variable draft: its angle and how it is placed (kind 0 by
// ratio on an edge, 1 on a vertex, 2 and 3 on an intersection, 4 projected,
// 5 a point of its own geometry, 6 not read).
struct Kit_feat_draft_edge_point {
    double point[3] = {0, 0, 0};
    double angle = 0;
    double ratio = 0;
    std::int32_t kind = 6;
    std::int32_t index = -1;
    std::unique_ptr<Kit_feat_list> list = std::make_unique<Kit_feat_list>();
};

// The mode record of a draft: which members are set depends on the mode.
struct Kit_feat_draft_mode {
    std::int32_t multiSelection = 2;
    std::int32_t neutralMode = 2;
    std::unique_ptr<Kit_feat_draft_neutral> neutral = std::make_unique<Kit_feat_draft_neutral>();
    std::unique_ptr<Kit_feat_draft_neutral> secondNeutral;
    std::unique_ptr<Kit_feat_axis> direction;  // the second side's pull direction
    double secondAngle = 0;
    std::vector<std::unique_ptr<Kit_feat_draft_edge_point>> edgePoints;
    // Drafts with parameters: how the parameters are given (from
    // "BothSidesType"; 3 unread), which side drives (from "DrivingMode";
    // 2 unread) and "DraftFittedParameter".
    std::int32_t parameterMode = 3;
    std::int32_t drivingMode = 2;
    double fittedParameter = 0;
};

struct Kit_feat_draft : Kit_feat_data {
    std::int32_t mode = 4;
    std::unique_ptr<Kit_feat_draft_mode> modeRecord;
    std::unique_ptr<Kit_feat_list> parting = std::make_unique<Kit_feat_list>();
    Kit_feat_lists limitingElements;
    std::unique_ptr<Kit_feat_axis> pullingDirection = std::make_unique<Kit_feat_axis>();
    double angle = 0;
    Kit_feat_lists elements;
    // "PartingEqualNeutral": 1 the parting is the neutral element, 2 the
    // same with the parting kept as well.
    std::uint8_t partingFlag = 0;
    std::uint8_t partingEqualsNeutral = 0;
};

// The kind record of a translation or rotation.
struct Kit_feat_transformation_kind {
    std::unique_ptr<Kit_feat_axis> axis;
    double value = 0;  // distance or angle
    Kit_pnt points[3];
    std::unique_ptr<Kit_feat_list> firstElement;
    std::unique_ptr<Kit_feat_list> secondElement;
    Kit_SmartPtr<Kit_transfo> referenceAxis;  // translation by coordinates
};

struct Kit_feat_transformation : Kit_feat_data {
    std::int32_t kind = 3;
    std::int32_t elementsFlag = 0;
    std::unique_ptr<Kit_feat_list> elements;
    std::int32_t elementObjectId = 0;  // the object the element links
    std::unique_ptr<Kit_feat_transformation_kind> kindRecord;
};

struct Kit_feat_remove_face : Kit_feat_data {
    Kit_feat_lists removedFaces;
    Kit_feat_lists keptFaces;
};

struct Kit_feat_stiffener : Kit_feat_data {
    std::unique_ptr<Kit_feat_list> profile = std::make_unique<Kit_feat_list>();
    std::int32_t mode = 2;
    double values[2] = {0, 0};
    std::uint8_t flags[3] = {0, 0, 0};
};

struct Kit_feat_face_fillet : Kit_feat_data {
    double radius = 0;
    std::unique_ptr<Kit_feat_list> firstFace = std::make_unique<Kit_feat_list>();
    std::unique_ptr<Kit_feat_list> secondFace = std::make_unique<Kit_feat_list>();
    std::unique_ptr<Kit_feat_list> limitingElements;
    std::unique_ptr<Kit_feat_list> holdCurve;
    std::unique_ptr<Kit_feat_list> spine;
};

struct Kit_feat_tritangent_fillet : Kit_feat_data {
    std::unique_ptr<Kit_feat_list> firstFace = std::make_unique<Kit_feat_list>();
    std::unique_ptr<Kit_feat_list> secondFace = std::make_unique<Kit_feat_list>();
    std::unique_ptr<Kit_feat_list> removedFace = std::make_unique<Kit_feat_list>();
    std::unique_ptr<Kit_feat_list> limitingElements = std::make_unique<Kit_feat_list>();
};

struct Kit_feat_section {
    std::unique_ptr<Kit_feat_list> curve = std::make_unique<Kit_feat_list>();
    std::unique_ptr<Kit_pnt> point;
    // The entities of the section's "SectionPoint"; null until read.
    std::unique_ptr<Kit_feat_list> pointElements;
};

struct Kit_feat_spine {
    std::int32_t kind = 4;
    Kit_feat_lists lists;
    std::int32_t flag = 1;
};

struct Kit_feat_loft : Kit_feat_data {
    std::int32_t booleanOperation = 2;
    std::vector<std::unique_ptr<Kit_feat_section>> sections;
    Kit_feat_lists guides;
    // One per guide: 3 a sketch, 2 any other wire.
    std::vector<std::int32_t> guideKinds;
    // Section coupling: kind (4 unread) and the coupling points' lists.
    Kit_feat_spine spineRecord;
    std::unique_ptr<Kit_feat_list> spine = std::make_unique<Kit_feat_list>();
    std::uint8_t flags[3] = {1, 1, 1};
    double angleThreshold = 0;
    double deviation = 0;
};

struct Kit_feat_thickness : Kit_feat_data {
    double thickness = 0;
    Kit_feat_lists faces;
    std::vector<std::unique_ptr<Kit_feat_face_offset>> skins;
};

struct Kit_feat_hybrid_shape : Kit_feat_data {
    std::int32_t classification = 0;
    std::unique_ptr<Kit_feat_list> results = std::make_unique<Kit_feat_list>();
};

struct Kit_feat_sheet_metal : Kit_feat_data {
    std::int32_t classification = 0;
    std::int32_t catalogueKind = 5;
    std::unique_ptr<Kit_feat_list> results = std::make_unique<Kit_feat_list>();
};

struct Kit_feat_domain {
    std::unique_ptr<Kit_feat_list> profile = std::make_unique<Kit_feat_list>();
    std::unique_ptr<Kit_feat_limit> endLimit = std::make_unique<Kit_feat_limit>();
    std::unique_ptr<Kit_feat_limit> startLimit = std::make_unique<Kit_feat_limit>();
};

struct Kit_feat_multi_prism : Kit_feat_data {
    std::int32_t subKind = 3;  // 0 multi-pad, 1 multi-pocket
    std::unique_ptr<Kit_feat_list> profile = std::make_unique<Kit_feat_list>();
    std::unique_ptr<Kit_feat_axis> direction = std::make_unique<Kit_feat_axis>();
    std::int32_t directionFromProfile = 1;
    std::vector<std::unique_ptr<Kit_feat_domain>> domains;
};

struct Kit_feat_align : Kit_feat_data {
    std::unique_ptr<Kit_feat_list> removedFaces = std::make_unique<Kit_feat_list>();
    std::unique_ptr<Kit_feat_list> splitPlane = std::make_unique<Kit_feat_list>();
};

struct Kit_feat_symmetry : Kit_feat_data {
    std::unique_ptr<Kit_feat_list> reference = std::make_unique<Kit_feat_list>();
};

struct Kit_feat_user_parameter {
    Kit_string name;
    Kit_string value;  // the text of a text parameter
    std::int32_t words[2] = {0, 0};
    // 0 real, 1 integer, 2 text, 3 geometry key (in integer), 4 length,
    // 5 angle, 6 no value.
    std::int32_t kind = 6;
    std::int32_t integer = -1;
    double real = 0;
};

struct Kit_feat_user_feature : Kit_feat_data {
    Kit_string featureName;  // the user feature's type
    Kit_string second;       // its name
    std::vector<Kit_feat_user_parameter> parameters;
};

struct Kit_feat_run_segment {
    Kit_pnt points[3];
    std::int32_t kind = 0;
    Kit_SmartPtr<Kit_Entity> entity;
};

struct Kit_feat_run : Kit_feat_data {
    std::int32_t first = 0;
    Kit_pnt points[2];
    std::unique_ptr<Kit_tab<Kit_SmartPtr<Kit_Entity>>> firstEntities;
    std::unique_ptr<Kit_tab<Kit_SmartPtr<Kit_Entity>>> secondEntities;
    std::vector<std::unique_ptr<Kit_feat_run_segment>> segments;
    std::int32_t second = 0;
    double values[4] = {-1.0, -1.0, -1.0, -1.0};
    std::int32_t third = 0;
    double last = -1.0;
    Kit_tab<int> further;
};

// The data record a stored type code carries, with its defaults; null for
// a type without one.
std::unique_ptr<Kit_feat_data> kit_feat_new_data(std::int32_t type);

// Record routines for the shared sub-records. Every free routine accepts
// null, releases what the record holds and returns null for the caller to
// store.
Kit_feat_list* st_feat_list_free(Kit_feat_list* list);
Kit_feat_axis* st_feat_direction_new();
Kit_feat_axis_system* st_feat_axis_new();
Kit_feat_axis_system* st_feat_axis_free(Kit_feat_axis_system* axis);
Kit_feat_limit* st_feat_limit_new();
Kit_feat_limit* st_feat_limit_free(Kit_feat_limit* limit);
Kit_feat_tolerance* st_feat_tolerance_new();
Kit_feat_thin* st_feat_thin_new();
Kit_feat_thread* st_feat_thread_data_new();
Kit_feat_thread* st_feat_thread_data_free(Kit_feat_thread* thread);
Kit_feat_thread_feature* st_feat_thread_new();
Kit_feat_ribbon_list* st_feat_ribbon_list_new();
Kit_feat_ribbon_list* st_feat_ribbon_list_free(Kit_feat_ribbon_list* ribbons);
Kit_feat_ribbon* st_feat_fillet_ribbon_new();
Kit_feat_ribbon* st_feat_ribbon_free(Kit_feat_ribbon* ribbon);
double* st_feat_double_new();
Kit_feat_radius_list* st_feat_radius_list_new();
Kit_feat_radius_list* st_feat_radius_list_free(Kit_feat_radius_list* radii);
Kit_feat_setback* st_feat_limiting_element_list_new();
Kit_feat_setback* st_feat_setback_free(Kit_feat_setback* setback);
Kit_feat_vertex_radius* st_feat_vertex_radius_new();
Kit_feat_vertex_radius* st_feat_vertex_radius_free(Kit_feat_vertex_radius* radius);
Kit_feat_face_offset* st_feat_face_list_new();
