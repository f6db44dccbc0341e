/*
 * Holds shapes by integer tag, with optional face colours in a second map under the same tags.
 */
#include "platform/host/solid_store.h"

#include <algorithm>
#include <utility>

namespace rivu::host {

int32_t SolidStore::Add(const TopoDS_Shape& shape)
{
    const int32_t tag = next_tag_++;
    bodies_[tag] = shape;
    return tag;
}

void SolidStore::Put(int32_t tag, const TopoDS_Shape& shape)
{
    bodies_[tag] = shape;
    // Keeps Add from reusing this tag: after Put with 7 on a new store, Add returns 8.
    next_tag_ = std::max(next_tag_, tag + 1);
}

const TopoDS_Shape* SolidStore::Find(int32_t tag) const
{
    auto it = bodies_.find(tag);
    return it == bodies_.end() ? nullptr : &it->second;
}

void SolidStore::Clear()
{
    // The tag counter runs on, so Add does not reissue cleared tags.
    bodies_.clear();
    face_colours_.clear();
}

void SolidStore::SetFaceColours(int32_t tag, std::vector<int16_t> colours)
{
    if (colours.empty()) {
        face_colours_.erase(tag);
    } else {
        face_colours_[tag] = std::move(colours);
    }
}

const std::vector<int16_t>& SolidStore::FaceColours(int32_t tag) const
{
    // Static, so the returned reference outlives the call.
    static const std::vector<int16_t> kNone;
    auto it = face_colours_.find(tag);
    return it == face_colours_.end() ? kNone : it->second;
}

}  // namespace rivu::host
