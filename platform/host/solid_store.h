// The bodies of the host's solid entities, by tag.
#pragma once

#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <map>

namespace rivu::host {

class SolidStore {
public:
    int32_t Add(const TopoDS_Shape& shape);
    void Put(int32_t tag, const TopoDS_Shape& shape);
    const TopoDS_Shape* Find(int32_t tag) const;
    void Clear();
    const std::map<int32_t, TopoDS_Shape>& all() const { return bodies_; }

private:
    std::map<int32_t, TopoDS_Shape> bodies_;
    int32_t next_tag_ = 1;
};

}  // namespace rivu::host
