#pragma once
// Kit_Shell: a set of faces. Bounded faces have surfaces and an orientation
// bit each; wireframe faces carry free points or free curves in their loops.

#include <cstdint>

#include "kit/base/kit_bit_array.h"
#include "kit/model/kit_topology.h"

class Kit_Curve;
class Kit_Face;
class Kit_Point;
class Kit_Volume;

// Which faces a shell getter walks.
enum Kit_ShellFaceSelector : int {
    kitShellAllFaces = 0,
    kitShellBoundedFaces = 1,
    kitShellWireframeFaces = 2,
};

class Kit_Shell : public Kit_TopologyClass<Kit_Shell, kitClassShell> {
public:
    ~Kit_Shell() override;

    int GetSize() const override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    int GetNumChildren() const override { return static_cast<int>(m_faceIds.size()); }
    void GetReferences(Kit_tab<Reference>& out) const override;

    std::uint8_t IsClosed() const { return m_closed; }
    // An open shell (0) makes its body a sheet body.
    Kit_ErrorStatus SetClosed(std::uint8_t closed);
    std::uint8_t IsOuter() const { return m_outer; }
    Kit_ErrorStatus SetOuter(std::uint8_t outer);
    int GetStatus() const { return m_status; }
    void SetStatus(int status) { m_status = status; }
    int GetVolumeId() const { return m_volumeId; }
    Kit_ErrorStatus SetVolumeId(int id);
    // Member test (209).
    Kit_ErrorStatus SetVolume(const Kit_Volume* volume);
    Kit_ErrorStatus SetVolume(const Kit_SmartPtr<Kit_Volume>& volume);

    // Selector 0: bounded plus wireframe; 2: wireframe; others: bounded.
    int GetNumFaces(int selector) const;
    // Selector 0 walks the bounded faces, then the wireframe faces; the
    // orientation of a wireframe face is 255. -1005 beyond the list or for
    // a selector other than 0, 1, 2; -1001 when the id names nothing.
    Kit_ErrorStatus GetFace(int index, Kit_SmartPtr<Kit_Face>& face, std::uint8_t& orientation,
                            int selector) const;
    bool HasWireframeFaces() const { return m_wireframeFaceIds.size() != 0; }
    int GetNumWireframeFaces() const { return static_cast<int>(m_wireframeFaceIds.size()); }
    // The free points or trimmed free curves of a wireframe face; -1005
    // beyond the wireframe faces.
    Kit_ErrorStatus GetFaceOuterLoopCurves(int index, Kit_tab<Kit_SmartPtr<Kit_Entity>>& out) const;
    const Kit_tab<std::int32_t>& GetFaceIds() const { return m_faceIds; }
    const Kit_tab<std::int32_t>& GetWireframeFaceIds() const { return m_wireframeFaceIds; }
    const Kit_BitArray& GetFaceOrientations() const { return m_faceOrientations; }

    // Member test (209); selector 1 adds a bounded face with its bit, any
    // other a wireframe face. The face records the shell.
    Kit_ErrorStatus AddFace(const Kit_SmartPtr<Kit_Face>& face, std::uint8_t orientation,
                            int selector);
    // One wireframe face holding one vertex loop per point.
    Kit_ErrorStatus AddWireframePoints(const Kit_tab<Kit_SmartPtr<Kit_Point>>& points);
    // One wireframe face whose outer loop holds one coedge and edge per curve.
    Kit_ErrorStatus AddWireframeCurves(const Kit_tab<Kit_SmartPtr<Kit_Curve>>& curves);

private:
    friend class Kit_TopologyClass<Kit_Shell, kitClassShell>;
    Kit_Shell();
    Kit_TopologicalEntity* CloneInto(Kit_Body* target) const override;

    Kit_tab<std::int32_t> m_faceIds{10};
    Kit_tab<std::int32_t> m_wireframeFaceIds;
    Kit_BitArray m_faceOrientations;
    int m_volumeId = 0;
    int m_status = kitErrTopoUnknown;
    std::uint8_t m_closed = kKitTopoUnset;
    std::uint8_t m_outer = kKitTopoUnset;
};
