// The bodies of the host's solid entities, by tag.
#pragma once

#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <map>
#include <vector>

namespace rivu::host {

class SolidStore {
public:
    int32_t Add(const TopoDS_Shape& shape);
    void Put(int32_t tag, const TopoDS_Shape& shape);
    const TopoDS_Shape* Find(int32_t tag) const;
    void Clear();
    const std::map<int32_t, TopoDS_Shape>& all() const { return bodies_; }

    // Colours of a body's faces in the order its faces are walked: a face's
    // own colour, or -1 where it takes the solid's. Empty: all the solid's.
    void SetFaceColours(int32_t tag, std::vector<int16_t> colours);
    const std::vector<int16_t>& FaceColours(int32_t tag) const;
    const std::map<int32_t, std::vector<int16_t>>& all_face_colours() const { return face_colours_; }

private:
    std::map<int32_t, TopoDS_Shape> bodies_;
    std::map<int32_t, std::vector<int16_t>> face_colours_;
    int32_t next_tag_ = 1;
};

}  // namespace rivu::host
