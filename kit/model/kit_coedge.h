#pragma once
// Kit_Coedge: one use of an edge by a loop, with its orientation along the
// edge's curve and its curve in the face's parameter space.

#include <cstdint>

#include "kit/model/kit_topology.h"

class Kit_Curve;
class Kit_Edge;
class Kit_Face;
class Kit_Loop;

class Kit_Coedge : public Kit_TopologyClass<Kit_Coedge, kitClassCoedge> {
public:
    ~Kit_Coedge() override;

    int GetSize() const override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    int GetNumChildren() const override { return 0; }
    void GetReferences(Kit_tab<Reference>& out) const override;

    std::uint8_t GetOrientation() const { return m_orientation; }
    Kit_ErrorStatus SetOrientation(std::uint8_t orientation);
    int GetEdgeId() const { return m_edgeId; }
    int GetLoopId() const { return m_loopId; }
    Kit_ErrorStatus SetLoopId(int id);

    // -1001 when the edge id names nothing.
    Kit_ErrorStatus GetEdge(Kit_SmartPtr<Kit_Edge>& edge) const;
    // A null edge changes nothing; 209 when the edge is not the one
    // registered under its id; else the edge records this coedge. 0.
    Kit_ErrorStatus SetEdge(const Kit_SmartPtr<Kit_Edge>& edge);
    // 209 when nothing is registered under id.
    Kit_ErrorStatus SetEdgeId(int id);
    Kit_ErrorStatus GetLoop(Kit_SmartPtr<Kit_Loop>& loop) const;
    // -1001 without a loop; else 0 and the loop's face (null allowed).
    Kit_ErrorStatus GetFace(Kit_SmartPtr<Kit_Face>& face) const;
    // The k-th coedge other than this one on the same edge: k = 0 is the
    // mate across a manifold edge. -1001 without an edge, -1003 when there
    // is no k-th other coedge.
    Kit_ErrorStatus GetOtherCoedge(int k, Kit_SmartPtr<Kit_Coedge>& coedge) const;

    Kit_SmartPtr<Kit_Curve> GetPCurve() const;
    // A non-null curve is marked as a parameter-space curve (dimension 2).
    void SetPCurve(const Kit_SmartPtr<Kit_Curve>& curve);

private:
    friend class Kit_TopologyClass<Kit_Coedge, kitClassCoedge>;
    Kit_Coedge();
    Kit_TopologicalEntity* CloneInto(Kit_Body* target) const override;

    Kit_SmartPtr<Kit_Curve> m_pcurve;
    int m_edgeId = 0;
    int m_loopId = 0;
    std::uint8_t m_orientation = kKitTopoUnset;
};
