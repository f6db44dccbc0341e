/*
 * Fills, resets and reads out the feature data records and derives hole and pattern positions from
 * them. Most getters copy a stored field through a small helper, while a few hand out pointers to
 * sub-records that the record goes on owning. The computations use fields and sub-records as they
 * stand, so a reader must have filled these first.
 */
#include "kit/model/kit_feat_records.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Returns 0 and writes nothing when out is null, so the getters built on it need no pointer test
// of their own.
template <class T>
int CopyTo(const T& from, T* out)
{
    if (out == nullptr) return 0;
    *out = from;
    return 1;
}

// Copies a table into out; 1.
template <class T>
int Assign(const T& from, T& out)
{
    out = from;
    return 1;
}

}  // namespace

void Kit_feat_list::AddItem(Item item)
{
    // Counted before the move, which leaves item unspecified. An item with pairs of 3 and 2 ids
    // raises total by 5.
    for (const Pair& pair : item) total += static_cast<std::int32_t>(pair.size());
    items.push_back(std::move(item));
}

void Kit_feat_list::FreeItems()
{
    items.clear();
    total = 0;
}

// Puts the limit back to its unread state; the new list also replaces one dropped by FreeList.
void Kit_feat_limit::Init()
{
    type = 8;
    value = 0;
    elements = std::make_unique<Kit_feat_list>();
}

void kit_feat_text_set(Kit_feat_text& out, const std::u16string& text)
{
    // Zeroing all 257 units terminates the text at any length and clears the rest of a longer
    // earlier one.
    out.fill(0);
    const std::size_t n = std::min(text.size(), out.size() - 1);
    for (std::size_t i = 0; i < n; ++i) out[i] = text[i];
}

int Kit_feat_thread::GetDiameter(double* out) const { return CopyTo(diameter, out); }

int Kit_feat_thread::GetPitch(double* out) const { return CopyTo(pitch, out); }

// The pointer leads into this record's own array, so it is valid only while the record lives.
int Kit_feat_thread::GetDescription(const char16_t** out) const
{
    return CopyTo<const char16_t*>(description.data(), out);
}

Kit_feat_data::~Kit_feat_data() = default;

std::int32_t Kit_feat_hole::BottomTypeFrom(std::int32_t value)
{
    return value >= 0 && value <= 2 ? value : 3;
}

void Kit_feat_hole::ComputeCountersinkDiameter()
{
    // counterAngle is the full cone angle in degrees, hence the half. Diameter 10, depth 2 and
    // angle 90 give (5 + 2 * 1) * 2 = 14.
    counterDiameter = (diameter / 2 + counterDepth * std::tan(Radians(counterAngle) / 2)) * 2;
}

void Kit_feat_hole::ComputePosition()
{
    double outer = 0;
    switch (holeType) {
        case 0:
            outer = diameter;
            break;
        case 1:
            // The taper runs over the whole length: diameter 10, length 20 and angle 90 give 10 +
            // 40 * 1 = 50.
            outer = diameter + 2 * length * std::tan(Radians(counterAngle) / 2);
            break;
        // These types take counterDiameter as stored, so a countersink given by depth and angle
        // needs ComputeCountersinkDiameter first.
        case 2:
        case 3:
        case 4:
            outer = counterDiameter;
            break;
        default:
            return;
    }
    // The axis is not normalised here, so the shift equals half the outer diameter only for a unit
    // vector.
    const double* u = axisSystem->firstAxis;
    const double* o = direction->origin;
    const double half = outer / 2;
    position = Kit_pnt(o[0] + half * u[0], o[1] + half * u[1], o[2] + half * u[2]);
}

int Kit_feat_hole::GetThreadType(std::uint8_t* out) const { return CopyTo(threadType, out); }

int Kit_feat_hole::GetThread(Kit_feat_thread** out) const { return CopyTo(thread.get(), out); }

int Kit_feat_hole::GetDiameter(double* out) const { return CopyTo(diameter, out); }

int Kit_feat_hole::GetDiameterMode(std::uint8_t* out) const
{
    // The mode is derived, not stored: 1 exactly when a diameter tolerance exists, which
    // GetToleratedDiameter also requires.
    return CopyTo<std::uint8_t>(diameterTolerance ? 1 : 0, out);
}

int Kit_feat_hole::GetToleratedDiameter(double* value, double* first, double* second) const
{
    // All or nothing: one null pointer or a missing tolerance leaves the three outputs untouched.
    if (value == nullptr || first == nullptr || second == nullptr || !diameterTolerance) return 0;
    *value = diameter;
    *first = diameterTolerance->first;
    *second = diameterTolerance->second;
    return 1;
}

Kit_pnt Kit_feat_pattern_direction::InstancePosition(const Kit_pnt& start, std::int32_t k) const
{
    // Instance 0 is the start itself. With spacing 5, reversed set and k = 3, the step is -15
    // along the direction.
    const double sign = reversed != 0 ? -1.0 : 1.0;
    const double step = sign * spacing * k;
    const double* v = direction->direction;
    return Kit_pnt(start.x + step * v[0], start.y + step * v[1], start.z + step * v[2]);
}

Kit_feat_pattern_kind_data::~Kit_feat_pattern_kind_data() = default;

// Code and record change together, as GetKind reads one and the direction getters the other.
// Earlier kind data is destroyed, along with directions obtained from it.
void Kit_feat_pattern::InitRectangularData()
{
    kind = 0;
    kindData = std::make_unique<Kit_feat_pattern_rect>();
}

void Kit_feat_pattern::InitCircularData()
{
    kind = 1;
    kindData = std::make_unique<Kit_feat_pattern_circ>();
}

int Kit_feat_pattern::GetKind(std::int32_t* out) const { return CopyTo(kind, out); }

Kit_feat_pattern_direction* Kit_feat_pattern::GetFirstDirection() const
{
    // The record's dynamic type decides, not kind; null kindData fails both casts and ends in
    // null.
    if (const auto* rect = dynamic_cast<const Kit_feat_pattern_rect*>(kindData.get()))
        return rect->first.get();
    if (const auto* circ = dynamic_cast<const Kit_feat_pattern_circ*>(kindData.get()))
        return circ->angular.get();
    return nullptr;
}

Kit_feat_pattern_direction* Kit_feat_pattern::GetSecondDirection() const
{
    const auto* rect = dynamic_cast<const Kit_feat_pattern_rect*>(kindData.get());
    return rect != nullptr ? rect->second.get() : nullptr;
}

int Kit_feat_pattern::GetFeatureIds(Kit_tab<int>& out) const { return Assign(featureIds, out); }

int Kit_feat_pattern::GetFeatures(Kit_feat_ptrs& out) const { return Assign(features, out); }

int Kit_feat_user_pattern::GetFeatureIds(Kit_tab<int>& out) const
{
    return Assign(featureIds, out);
}

int Kit_feat_user_pattern::GetFeatures(Kit_feat_ptrs& out) const { return Assign(features, out); }

int Kit_feat_user_pattern::GetPositions(Kit_tab<Kit_pnt>& out) const
{
    return Assign(positions, out);
}

int Kit_feat_mirror::GetFeatures(Kit_feat_ptrs& out) const { return Assign(features, out); }

int Kit_feat_body::GetFeatures(Kit_feat_ptrs& out) const
{
    out = children;
    return 0;
}
