#pragma once
// Kit_Face: a bounded piece of a surface. Its loops bound it in the
// surface's parameter space; its parameter box is the range it uses there.

#include <cstdint>

#include "kit/model/kit_topology.h"
#include "kit/surfaces/kit_surface.h"

class Kit_Loop;
class Kit_Stream;
class Kit_Vertex;

// A parameter box: umin, umax, vmin, vmax. The default is empty in both
// directions, which counts as unset.
struct Kit_UVBox {
    double umin = 1.0;
    double umax = 0.0;
    double vmin = 1.0;
    double vmax = 0.0;
};

class Kit_Face : public Kit_TopologyClass<Kit_Face, kitClassFace> {
public:
    ~Kit_Face() override;

    int GetSize() const override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    float GetTolerance() const override { return m_tolerance; }
    void SetTolerance(double tolerance) { m_tolerance = static_cast<float>(tolerance); }
    int GetNumChildren() const override { return static_cast<int>(m_loopIds.size()); }
    void GetReferences(Kit_tab<Reference>& out) const override;

    // -1005 beyond the loops, -1001 when the id names nothing.
    Kit_ErrorStatus GetLoop(int index, Kit_SmartPtr<Kit_Loop>& loop) const;
    const Kit_tab<std::int32_t>& GetLoopIds() const { return m_loopIds; }
    const Kit_tab<std::int32_t>& GetShellIds() const { return m_shellIds; }

    // The surface as the face uses it: when the face box is set and differs
    // from the surface's box by more than 1e-8, a copy trimmed to the face
    // box (the shared surface is never changed, so faces sharing it do not
    // see each other's boxes); else the shared surface itself.
    Kit_SmartPtr<Kit_Surface> GetSurface() const;
    // The shared surface as stored, never trimmed.
    const Kit_SmartPtr<Kit_Surface>& GetStoredSurface() const { return m_surface; }
    // Stores the surface; an unset face box adopts a trimmed surface's box.
    void SetSurface(const Kit_SmartPtr<Kit_Surface>& surface);

    Kit_ErrorStatus GetDomain(Kit_UVBox& box) const;
    Kit_ErrorStatus SetDomain(const Kit_UVBox& box);
    // Set in at least one direction (umax > umin or vmax > vmin).
    bool HasDomain() const;

    int GetStatus() const { return m_status; }
    // The face and its body take the status.
    void SetStatus(int status);
    int GetOuterLoopCount() const { return m_outerLoopCount; }

    // Member test (209); an outer loop beyond the first sets 208 (still 0).
    Kit_ErrorStatus AddLoop(const Kit_SmartPtr<Kit_Loop>& loop, std::uint8_t outer);
    Kit_ErrorStatus AddOuterLoop(const Kit_SmartPtr<Kit_Loop>& loop);
    Kit_ErrorStatus AddInnerLoop(const Kit_SmartPtr<Kit_Loop>& loop);
    // A new outer loop holding the vertex.
    Kit_ErrorStatus AddVertexLoop(const Kit_SmartPtr<Kit_Vertex>& vertex);
    // Appends; a face in two or more shells is marked non-manifold (202).
    Kit_ErrorStatus AddShellId(int id);

    // Makes the surface frame unit (after decoding, or after a scaling
    // placement) and rescales the face box and pcurves to match; offset and
    // evenly transformed surfaces are looked through, an unevenly
    // transformed one becomes its NURBS form. The face takes its own copy
    // of the surface when the frame changes. -1002 when a surface that had
    // to be rebuilt could not be; the face is then left as it was.
    Kit_ErrorStatus ResolveSurface();
    // Maps the face box and pcurves from oldBox onto newBox. A direction
    // whose newBox minimum is -1e50 is kept and takes oldBox's bounds in
    // newBox; a direction whose oldBox range is collapsed is kept too.
    Kit_ErrorStatus RemapDomain(const Kit_UVBox& oldBox, Kit_UVBox& newBox);
    // Exchanges U and V of the surface, the face box and every pcurve, and
    // reverses the loops' orientations. Nothing changes, and the status
    // says why, when the surface or a pcurve has no swapped form.
    Kit_ErrorStatus SwapUV();
    // An outer loop of four edges along the sides of the parameter box,
    // with straight parameter-space curves and, where the surface gives
    // corner points, 3D curves on the surface (lines on a plane, the images
    // of the sides elsewhere). An unset box first takes the surface's box;
    // nothing is built when there is none.
    Kit_ErrorStatus BuildBoundaryFromDomain();

private:
    friend class Kit_TopologyClass<Kit_Face, kitClassFace>;
    Kit_Face();
    Kit_TopologicalEntity* CloneInto(Kit_Body* target) const override;

    Kit_tab<std::int32_t> m_loopIds{2};
    Kit_tab<std::int32_t> m_shellIds;
    Kit_UVBox m_box;
    Kit_SmartPtr<Kit_Surface> m_surface;
    float m_tolerance = 1e-8f;
    int m_status = kitErrTopoUnknown;
    std::uint8_t m_outerLoopCount = 0;
};
