// One closed V5 shell into the host's neutral description of a solid (a
// flat list of topological entities with one geometry record each, and the
// parent-child relations with their senses), handed to the host's solid
// import. Planes, cylinders and cones keep their analytic form; every other
// surface and every edge curve but a straight line goes as a B-spline.
#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/base/kit_smartptr.h"
// Complete for the empty list of voids the shell's translation defaults to.
#include "kit/model/kit_shell.h"
#include "platform/host/host_solids.h"

class Kit_Edge;
class Kit_Face;
class Kit_Loop;
class Kit_Surface;
class Kit_Vertex;

// Missing topology: the shell cannot be described.
class BREPException : public std::exception {
public:
    explicit BREPException(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

class BREPSolid {
public:
    // Results of translateKitShell.
    enum : int { kSolidMade = 0, kSolidFailed = 1, kNonManifold = 2 };

    BREPSolid() = default;
    BREPSolid(const BREPSolid&) = delete;
    BREPSolid& operator=(const BREPSolid&) = delete;

    // 0 when the host built the solid, 1 when it did not (or the shell could
    // not be described), 2 for a non-manifold shell (the host is not called).
    // nb_faults receives the number of faults the host reported. The voids
    // are the inner shells of the shell's volume: each goes with it as a
    // shell of the same solid.
    int translateKitShell(const Kit_SmartPtr<Kit_Shell>& shell, int32_t* nb_faults, int auto_repair,
                          const std::vector<Kit_SmartPtr<Kit_Shell>>& voids = {});
    // The steps of the walk, in the order translateKitShell calls them. The
    // face step turns the orientation byte into the side against the
    // record's normal. The host reads a loop round its face's surface
    // normal, as the kit gives it: direction 0 walks it backwards, for a
    // record whose normal is the other one than the kit's.
    void translateKitFace(const Kit_SmartPtr<Kit_Face>& face, uint8_t* orientation);
    void translateKitLoop(const Kit_SmartPtr<Kit_Loop>& loop, uint8_t direction);
    void translateKitEdge(const Kit_SmartPtr<Kit_Edge>& edge, uint8_t sense);
    void translateKitVertex(const Kit_SmartPtr<Kit_Vertex>& vertex);

    void Reset();
    // An edge used by more than two loops.
    bool IsNonManifold() const;
    // A zeroed working array that lives until the next Reset.
    void* AllocBlock(size_t bytes);
    void RepairRecord(sld_geom_struct* record);

    const std::vector<int32_t>& classes() const { return m_classes; }
    const std::vector<uint8_t>& colours() const { return m_colours; }
    const std::vector<uint8_t>& colour_flags() const { return m_colour_flags; }
    const std::vector<sld_geom_struct>& geometry() const { return m_geometry; }
    const std::vector<int32_t>& parents() const { return m_parents; }
    const std::vector<int32_t>& children() const { return m_children; }
    const std::vector<int32_t>& senses() const { return m_senses; }

private:
    int AddEntity(int32_t entity_class, uint8_t colour, uint8_t flag,
                  const sld_geom_struct& record);
    // The bounded faces of a shell and their loops, under the current shell.
    void TranslateFaces(const Kit_SmartPtr<Kit_Shell>& shell);
    void AddRelation(int parent, int child, int32_t sense);
    // The record's normal is the other one than the kit's.
    void Flip(uint8_t* orientation);
    void SurfaceRecord(const Kit_SmartPtr<Kit_Face>& face, uint8_t* orientation,
                       sld_geom_struct* record);
    void NurbsSurfaceRecord(const Kit_SmartPtr<Kit_Face>& face, uint8_t sense,
                            sld_geom_struct* record);
    template <typename T>
    T* Block(size_t count)
    {
        return static_cast<T*>(AllocBlock(count * sizeof(T)));
    }

    std::vector<int32_t> m_classes;
    std::vector<uint8_t> m_colours;
    std::vector<uint8_t> m_colour_flags;
    std::vector<sld_geom_struct> m_geometry;
    std::vector<int32_t> m_parents;
    std::vector<int32_t> m_children;
    std::vector<int32_t> m_senses;
    std::map<int, int> m_edge_index_by_id;
    std::map<int, int> m_vertex_index_by_id;
    std::map<int, std::pair<int, int>> m_edge_vertex_ids;
    std::vector<std::unique_ptr<double[]>> m_blocks;
    bool m_loops_forward = true;
    Kit_SmartPtr<Kit_Surface> m_face_surface;
    int m_shell_index = 0;
    int m_face_index = 0;
    int m_loop_index = 0;
    int m_edge_index = 0;
    int m_vertex_index = 0;
};
