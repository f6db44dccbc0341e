// The check of a solid built by the solid import: the kernel's findings as
// the host's fault triples (code, entity index, entity index).
#pragma once

#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace rivu::host {

// Fault codes of the host's solid check.
enum : int32_t {
    kFaultInsideOut = 0,
    kFaultCorrupt = 1,
    kFaultMissingGeometry = 2,
    kFaultSelfIntersectingTopology = 3,
    kFaultInconsistent = 6,
    kFaultInvalidGeometry = 7,
    kFaultCheckFailed = 11,
    kFaultMended = 13,
    kFaultWasInsideOut = 14,
    kFaultFaceFace = 15,
    kFaultVertexNotOnCurve = 17,
    kFaultSpCurves = 19,
    kFaultVertexNotOnSurface = 21,
    kFaultEdgeNotOnSurface = 22,
    kFaultLoops = 25,
    kFaultShells = 27,
    kFaultShell = 32,
};

// The faults of one import: each triple once, at most kMax of them.
class SldFaults {
public:
    static constexpr size_t kMax = 4096;
    explicit SldFaults(std::vector<int32_t>* out) : out_(out) { out_->clear(); }
    void Add(int32_t code, int a, int b);
    bool Has(int32_t code) const { return codes_.count(code) != 0; }
    size_t size() const { return out_->size() / 3; }

private:
    std::vector<int32_t>* out_;
    std::set<std::tuple<int32_t, int, int>> seen_;
    std::multiset<int32_t> codes_;
};

// Entity index of each kernel shape the import made (0: none).
class SldShapeIndex {
public:
    void Set(const TopoDS_Shape& s, int index) { map_[s.TShape().get()] = index; }
    int Of(const TopoDS_Shape& s) const;

private:
    std::map<const void*, int> map_;
};

// Runs the kernel's check on a solid; each finding becomes a fault on the
// entities concerned. True when the kernel finds the solid valid.
bool SldCheck(const TopoDS_Shape& solid, const SldShapeIndex& index, SldFaults* faults);

}  // namespace rivu::host
