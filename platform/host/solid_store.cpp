#include "platform/host/solid_store.h"

#include <algorithm>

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
    next_tag_ = std::max(next_tag_, tag + 1);
}

const TopoDS_Shape* SolidStore::Find(int32_t tag) const
{
    auto it = bodies_.find(tag);
    return it == bodies_.end() ? nullptr : &it->second;
}

void SolidStore::Clear()
{
    bodies_.clear();
}

}  // namespace rivu::host
