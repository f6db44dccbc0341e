#pragma once
// The records a Kit_feat carries: the shared sub-records (result lists,
// directions, limits, tolerances, thread data) and the typed data records of
// the feature kinds that the import reads (hole, thread, patterns, mirror)
// or that structure the tree (Boolean operation, body). The records of the
// other kinds are in kit_feat_element_records.h.
//
// Ownership is plain C++: a record owns its sub-records through unique_ptr
// and its arrays through vectors, so releasing a record half filled by a
// reader releases exactly what it holds.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/model/kit_feat.h"

// Feature type codes stored in a Kit_feat.
enum Kit_feat_type_code : std::int32_t {
    kitFeatNone = 0,
    kitFeatHole = 3,
    kitFeatThread = 5,
    kitFeatShell = 8,
    kitFeatEdgeFillet = 9,
    kitFeatPrism = 10,
    kitFeatRevolution = 11,
    kitFeatRibSlot = 12,
    kitFeatChamfer = 15,
    kitFeatSplit = 16,
    kitFeatThickSurface = 17,
    kitFeatSewSurface = 18,
    kitFeatCloseSurface = 19,
    kitFeatPattern = 20,
    kitFeatUserPattern = 23,
    kitFeatMirror = 24,
    kitFeatBoolean = 27,
    kitFeatDraft = 34,
    kitFeatTranslate = 35,
    kitFeatRotate = 36,
    kitFeatRemoveFace = 37,
    kitFeatStiffener = 38,
    kitFeatFaceFillet = 39,
    kitFeatTritangentFillet = 40,
    kitFeatLoft = 43,
    kitFeatThickness = 44,
    kitFeatScaling = 45,
    kitFeatHybridShape = 47,
    kitFeatBody = 48,
    kitFeatSolid = 51,
    kitFeatSheetMetal = 52,
    kitFeatMultiPrism = 55,
    kitFeatAlign = 56,
    kitFeatSymmetry = 57,
    kitFeatUserFeature = 58,
    kitFeatTRHole = 59,
    kitFeatTRThread = 60,
    kitFeatRun = 61,
};

// A result reference list: items of pairs, each pair a block of B-rep ids.
struct Kit_feat_list {
    using Pair = std::vector<std::int32_t>;
    using Item = std::vector<Pair>;
    std::vector<Item> items;
    // Sum over all items of their id counts.
    std::int32_t total = 0;

    std::int32_t Count() const { return static_cast<std::int32_t>(items.size()); }
    // Appends an item and adds its ids to the total.
    void AddItem(Item item);
    // Drops the items; the header stays.
    void FreeItems();
};

struct Kit_feat_axis {
    double direction[3] = {0, 0, 0};
    double origin[3] = {0, 0, 0};
    std::int32_t reversed = 0;
};

struct Kit_feat_axis_system {
    double origin[3] = {0, 0, 0};
    double firstAxis[3] = {0, 0, 0};
    double secondAxis[3] = {0, 0, 0};
    std::unique_ptr<Kit_feat_axis> thirdAxis;
};

struct Kit_feat_limit {
    std::int32_t type = 8;  // 8: not read
    double value = 0;
    std::unique_ptr<Kit_feat_list> elements = std::make_unique<Kit_feat_list>();

    void Init();
    void FreeList() { elements.reset(); }
};

struct Kit_feat_tolerance {
    double first = 0;
    double second = 0;
};

// A 256-character wide text with its terminator.
using Kit_feat_text = std::array<char16_t, 257>;
// Copies up to 256 code units and terminates.
void kit_feat_text_set(Kit_feat_text& out, const std::u16string& text);

struct Kit_feat_thread {
    Kit_feat_text standard{};
    Kit_feat_text description{};
    double pitch = 0;
    double depth = 0;
    double diameter = 0;
    std::unique_ptr<Kit_feat_tolerance> pitchTolerance;
    std::unique_ptr<Kit_feat_tolerance> depthTolerance;
    std::unique_ptr<Kit_feat_tolerance> diameterTolerance;
    std::uint8_t reversedSense = 0;
    std::uint8_t custom = 1;
    std::uint8_t noDirection = 0;

    int GetDiameter(double* out) const;
    int GetPitch(double* out) const;
    int GetDescription(const char16_t** out) const;
};

// Base of the typed data records; a feature releases its record through it.
struct Kit_feat_data {
    virtual ~Kit_feat_data();
};

struct Kit_feat_spare {
    std::int32_t word = -1;
    double values[3] = {0, 0, 0};
};

struct Kit_feat_hole : Kit_feat_data {
    double bottomAngle = 0;
    double length = 0;
    double diameter = 0;
    std::unique_ptr<Kit_feat_tolerance> bottomAngleTolerance;
    std::unique_ptr<Kit_feat_tolerance> lengthTolerance;
    std::unique_ptr<Kit_feat_tolerance> diameterTolerance;
    std::unique_ptr<Kit_feat_axis> direction = std::make_unique<Kit_feat_axis>();
    std::unique_ptr<Kit_feat_limit> startLimit = std::make_unique<Kit_feat_limit>();
    std::int32_t bottomType = 3;
    std::int32_t holeType = 6;  // 6: unset
    double counterAngle = 0;
    double counterDepth = 0;
    double counterDiameter = 0;
    std::int32_t reserved = 0;
    std::unique_ptr<Kit_feat_tolerance> counterAngleTolerance;
    std::unique_ptr<Kit_feat_tolerance> counterDepthTolerance;
    std::unique_ptr<Kit_feat_tolerance> counterDiameterTolerance;
    std::int32_t anchorType = 2;
    std::uint8_t threadType = 0;
    std::unique_ptr<Kit_feat_thread> thread = std::make_unique<Kit_feat_thread>();
    std::unique_ptr<Kit_feat_list> geometry = std::make_unique<Kit_feat_list>();
    std::unique_ptr<Kit_feat_list> generatingElements = std::make_unique<Kit_feat_list>();
    std::unique_ptr<Kit_feat_list> thirdList = std::make_unique<Kit_feat_list>();
    std::unique_ptr<Kit_feat_list> directionElements = std::make_unique<Kit_feat_list>();
    std::unique_ptr<Kit_feat_axis_system> axisSystem = std::make_unique<Kit_feat_axis_system>();
    Kit_pnt position;
    std::unique_ptr<std::string> fitText;
    Kit_feat_spare spares[4];

    // "BottomType" 0, 1, 2 kept, anything else 3.
    static std::int32_t BottomTypeFrom(std::int32_t value);
    // For a countersunk hole given by depth and angle: the outer diameter.
    void ComputeCountersinkDiameter();
    // The note anchor: the direction's origin moved along the axis system's
    // first axis by half the outer diameter; unchanged while the type is
    // unset.
    void ComputePosition();

    int GetThreadType(std::uint8_t* out) const;
    int GetThread(Kit_feat_thread** out) const;
    int GetDiameter(double* out) const;
    int GetDiameterMode(std::uint8_t* out) const;
    int GetToleratedDiameter(double* diameter, double* first, double* second) const;
};

struct Kit_feat_thread_feature : Kit_feat_data {
    std::unique_ptr<Kit_feat_list> limitFaces = std::make_unique<Kit_feat_list>();
    std::unique_ptr<Kit_feat_list> supportFaces = std::make_unique<Kit_feat_list>();
    double supportDiameter = 0;
    std::unique_ptr<Kit_feat_tolerance> supportDiameterTolerance;
    double supportDepth = 0;
    std::unique_ptr<Kit_feat_tolerance> supportDepthTolerance;
    std::int32_t directionFlag = 0;
    std::unique_ptr<Kit_feat_thread> thread = std::make_unique<Kit_feat_thread>();
};

struct Kit_feat_pattern_direction {
    std::int32_t instanceCount = 0;
    double spacing = 0;
    std::int32_t further = 0;
    std::unique_ptr<Kit_feat_axis> direction = std::make_unique<Kit_feat_axis>();
    std::int32_t reversed = 0;

    // Where instance k of n lies from the start point.
    Kit_pnt InstancePosition(const Kit_pnt& start, std::int32_t k) const;
};

// Kind data of a pattern; the kind selects rectangular or circular.
struct Kit_feat_pattern_kind_data {
    virtual ~Kit_feat_pattern_kind_data();
};

struct Kit_feat_pattern_rect : Kit_feat_pattern_kind_data {
    std::unique_ptr<Kit_feat_pattern_direction> first =
        std::make_unique<Kit_feat_pattern_direction>();
    std::unique_ptr<Kit_feat_pattern_direction> second =
        std::make_unique<Kit_feat_pattern_direction>();
};

struct Kit_feat_pattern_circ : Kit_feat_pattern_kind_data {
    std::unique_ptr<Kit_feat_pattern_direction> angular =
        std::make_unique<Kit_feat_pattern_direction>();
    std::int32_t radialCount = 0;  // "RadialNumber"
    double radialStep = 0;         // "RadialStep"
    double further = 0;
    std::uint8_t flag = 0;
};

using Kit_feat_ptrs = Kit_tab<Kit_SmartPtr<Kit_feat>>;

struct Kit_feat_pattern : Kit_feat_data {
    std::int32_t kind = 3;       // 0 rectangular, 1 circular, 3 unset
    std::int32_t itemsMode = 3;  // 3: no items
    std::vector<std::unique_ptr<Kit_feat_list>> itemResults;
    Kit_tab<int> featureIds;
    std::int32_t designIntent = 0;
    // "Nu" and "Nv", or "AngularPosition" and "RadialPosition".
    std::int32_t firstPosition = 0;
    std::int32_t secondPosition = 0;
    double angle = 0;
    std::int32_t simpleGeometry = 0;
    std::unique_ptr<Kit_feat_pattern_kind_data> kindData;
    std::int32_t featuresGiven = 0;
    Kit_feat_ptrs features;
    // "Posj": rows times columns, and one flag per instance (1: present).
    std::int32_t instanceCount = 0;
    std::vector<std::uint8_t> keptInstances;
    std::vector<Kit_SmartPtr<Kit_Object>> objects;

    void InitRectangularData();
    void InitCircularData();

    int GetKind(std::int32_t* out) const;
    Kit_feat_pattern_kind_data* GetPatternData() const { return kindData.get(); }
    // The first direction of either kind; null for an unset kind.
    Kit_feat_pattern_direction* GetFirstDirection() const;
    Kit_feat_pattern_direction* GetSecondDirection() const;
    int GetFeatureIds(Kit_tab<int>& out) const;
    int GetFeatures(Kit_feat_ptrs& out) const;
};

struct Kit_feat_user_pattern : Kit_feat_data {
    std::unique_ptr<Kit_feat_list> itemResults = std::make_unique<Kit_feat_list>();
    std::int32_t designIntent = 0;
    std::unique_ptr<Kit_feat_list> anchorResults = std::make_unique<Kit_feat_list>();
    std::unique_ptr<Kit_feat_axis_system> axisSystem = std::make_unique<Kit_feat_axis_system>();
    Kit_tab<Kit_pnt> positions;
    std::int32_t featuresGiven = 0;
    Kit_feat_ptrs features;
    Kit_tab<int> featureIds;

    int GetFeatureIds(Kit_tab<int>& out) const;
    int GetFeatures(Kit_feat_ptrs& out) const;
    int GetPositions(Kit_tab<Kit_pnt>& out) const;
};

struct Kit_feat_mirror : Kit_feat_data {
    std::int32_t leading = 1;
    std::int32_t itemsMode = 3;
    // One per mirrored element with a result, parallel to elementIds.
    std::vector<std::unique_ptr<Kit_feat_list>> elementResults;
    std::unique_ptr<Kit_feat_list> symmetryPlane = std::make_unique<Kit_feat_list>();
    std::vector<std::int32_t> elementIds;
    Kit_feat_ptrs features;
    std::int32_t featuresGiven = 0;

    int GetFeatures(Kit_feat_ptrs& out) const;
};

enum Kit_feat_boolean_op : std::int32_t {
    kitFeatAdd = 0,
    kitFeatRemove = 1,
    kitFeatIntersect = 2,
    kitFeatAssemble = 3,
    kitFeatTrim = 4,
    kitFeatBooleanUnset = 6,
};

struct Kit_feat_boolean : Kit_feat_data {
    std::int32_t operation = kitFeatBooleanUnset;
    Kit_SmartPtr<Kit_feat> operand;
    // The body feature listing this operation; not owned.
    Kit_feat* owner = nullptr;
    std::int32_t further = 1;
};

struct Kit_feat_body : Kit_feat_data {
    std::int32_t subKind = 2;  // 0 body, 1 geometrical set, 2 unset
    std::int32_t flag = 1;
    Kit_feat_ptrs children;

    int GetFeatures(Kit_feat_ptrs& out) const;
};
