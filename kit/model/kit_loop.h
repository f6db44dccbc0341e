#pragma once
// Kit_Loop: a boundary of a face, its coedges in order with one orientation
// bit each, or a single vertex.

#include <cstdint>

#include "kit/base/kit_bit_array.h"
#include "kit/model/kit_topology.h"

class Kit_Coedge;
class Kit_Face;
class Kit_Vertex;

class Kit_Loop : public Kit_TopologyClass<Kit_Loop, kitClassLoop> {
public:
    ~Kit_Loop() override;

    int GetSize() const override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    int GetNumChildren() const override { return static_cast<int>(m_coedgeIds.size()); }
    void GetReferences(Kit_tab<Reference>& out) const override;

    // The coedge at index and its orientation bit; 204 beyond the end of a
    // vertex loop, -1005 beyond the end of another loop.
    Kit_ErrorStatus GetCoedge(int index, Kit_SmartPtr<Kit_Coedge>& coedge,
                              std::uint8_t& orientation) const;
    // The coedge records the loop first; 209 when it is not a member.
    Kit_ErrorStatus AddCoedge(const Kit_SmartPtr<Kit_Coedge>& coedge, std::uint8_t orientation);
    const Kit_tab<std::int32_t>& GetCoedgeIds() const { return m_coedgeIds; }
    const Kit_BitArray& GetCoedgeOrientations() const { return m_coedgeOrientations; }

    std::uint8_t GetOrientation() const { return m_orientation; }
    Kit_ErrorStatus SetOrientation(std::uint8_t orientation);
    bool IsVertexLoop() const { return m_vertexLoop == 1; }
    Kit_ErrorStatus GetVertex(Kit_SmartPtr<Kit_Vertex>& vertex) const;
    // Member test (209); the loop becomes a vertex loop.
    Kit_ErrorStatus SetVertex(const Kit_SmartPtr<Kit_Vertex>& vertex);
    std::uint8_t IsOuter() const { return m_outer; }
    Kit_ErrorStatus SetOuter(std::uint8_t outer);
    int GetFaceId() const { return m_faceId; }
    Kit_ErrorStatus SetFaceId(int id);
    // -1001 when the face id names nothing.
    Kit_ErrorStatus GetFace(Kit_SmartPtr<Kit_Face>& face) const;
    int GetStatus() const { return m_status; }
    void SetStatus(int status) { m_status = status; }

private:
    friend class Kit_TopologyClass<Kit_Loop, kitClassLoop>;
    Kit_Loop();
    Kit_TopologicalEntity* CloneInto(Kit_Body* target) const override;

    Kit_tab<std::int32_t> m_coedgeIds{4};
    Kit_BitArray m_coedgeOrientations;
    int m_faceId = 0;
    int m_vertexId = 0;
    int m_status = kitErrTopoUnknown;
    std::uint8_t m_orientation = kKitTopoUnset;
    std::uint8_t m_vertexLoop = kKitTopoUnset;
    std::uint8_t m_outer = kKitTopoUnset;
};
