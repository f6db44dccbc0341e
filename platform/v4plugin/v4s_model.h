// The stand-in V4 plug-in's in-memory models and its process-wide state.
//
// A model holds workspaces (one master, any number of details), sets in
// workspaces and entities in sets (or in a workspace alone). Workspaces,
// sets and entities share one id space per model (ids > 0), so an id names
// one thing and a wrong kind of id is refused. Geometry is kept as the file
// gives it; what the library returns while a ditto is current is moved by
// the ditto placements (see Placement and the block transform registry).
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace v4s {

// A rigid placement (or any affine map): p' = rotation * p + translation.
// Rows of the rotation matrix.
struct Placement {
    std::array<std::array<double, 3>, 3> rotation{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    std::array<double, 3> translation{0, 0, 0};

    static Placement identity() { return Placement(); }
    bool operator==(const Placement&) const = default;
    bool is_identity() const;
    // Moves a point (three doubles in place).
    void apply_point(double* xyz) const;
    // Turns a vector (three doubles in place): no translation.
    void apply_vector(double* xyz) const;
    // The placement that applies inner first, then this one.
    Placement then_inner(const Placement& inner) const;
};

// A 3D text attached to an entity.
struct Text3D {
    std::string text;
    std::array<double, 3> point{0, 0, 0};
    double height = 0;
    double angle = 0;
};

// The things that share a model's id space.
enum class Kind { Workspace, Set, Entity };

struct Entity {
    int id = 0;
    int type = 0;
    int subtype = 0;
    int set = 0;        // 0: in the workspace only
    int workspace = 0;  // the workspace that holds it
    int show = 1;       // 0 hidden
    int colour = 0;     // colour index
    int layer = 0;      // 0 to 254
    int line_style = 0;
    std::string identifier;
    // The matrix block as rdmatblk gives it (before any placement).
    std::vector<double> block;
    // A family's own data, by name.
    std::map<std::string, std::vector<double>> doubles;
    std::map<std::string, std::vector<int>> ints;
    std::map<std::string, std::string> texts;
    // Ditto (type 28): the detail workspace and the placement of the detail
    // in the workspace that holds the ditto.
    int detail = 0;
    Placement placement;
    // Composite curve (type 24): its elements, in order.
    std::vector<int> elements;
    std::vector<Text3D> texts3d;
};

struct Workspace {
    int id = 0;
    bool master = false;
    std::string name;
    std::vector<int> sets;      // in walk order
    std::vector<int> entities;  // every entity of the workspace, in walk order
};

struct Set {
    int id = 0;
    int workspace = 0;
    std::string name;
    std::vector<int> entities;  // in walk order
};

// Colour of an index, in percent.
struct Colour {
    double red = 0;
    double green = 0;
    double blue = 0;
};

struct Model {
    std::string name;
    double unit = 1.0;  // millimetres per model unit
    std::array<double, 5> tolerances{0.001, 0.01, 0.1, 0.001, 0.001};
    std::string comment;
    std::map<int, bool> layer_visible;  // layers not listed are visible
    std::map<int, Colour> colours;      // indexes not listed are refused
    std::vector<Workspace> workspaces;  // file order
    std::vector<Set> sets;              // file order
    std::map<int, Entity> entities;     // by id

    // Lookups by id; null when the id is not of that kind.
    Workspace* workspace(int id);
    Set* set(int id);
    Entity* entity(int id);
    const Workspace* workspace(int id) const;
    const Set* set(int id) const;
    const Entity* entity(int id) const;
    // The master workspace; null when there is none.
    const Workspace* master() const;
    // The kind an id names; nothing when unknown.
    std::optional<Kind> kind_of(int id) const;
};

// What a stand-in file holds: one model file, or a session/export file of
// several models.
struct ModelFile {
    bool session = false;
    std::vector<Model> models;
};

// How the points and vectors of one type's matrix block move under a
// placement (a family registers it for the types it serves). The block is
// the whole block of rdmatblk; the function must check its length.
using BlockTransform = void (*)(std::vector<double>& block, const Placement& placement);

// Registers the transform of a type's blocks (the last one registered wins).
void register_block_transform(int type, BlockTransform transform);
// The registered transform of a type; null when the type's blocks do not move.
BlockTransform block_transform(int type);

// Registers a transform from a static initialiser.
struct BlockTransformRegistration {
    BlockTransformRegistration(int type, BlockTransform transform)
    {
        register_block_transform(type, transform);
    }
};

// Moves every point and vector of a flat array of triples.
void place_points(double* xyz, std::size_t count, const Placement& placement);
void place_vectors(double* xyz, std::size_t count, const Placement& placement);

// The library's process-wide state.
struct State {
    // The open session or export file (exp_open_file .. exp_cln_env).
    std::optional<ModelFile> session;
    // Name chosen by exp_cur_model.
    std::string current_name;
    // The model the rd* functions serve (rdinimdl or exp_read_model).
    std::optional<Model> model;
    // Placements of the current dittos, each composed with the ones around
    // it, innermost last.
    std::vector<Placement> dittos;
    // The model the writers build and the journal of their calls.
    std::optional<Model> written;
    std::vector<std::string> journal;
    // Blocks handed out and not yet released with odxfree.
    std::size_t live_blocks = 0;
    // Where each walk of the served model stood (by list), so that a walk
    // step finds its previous item at once.
    std::map<const void*, std::size_t> walk_positions;

    void reset();
    // The placement of the current ditto (all nested ones composed);
    // identity outside dittos.
    Placement current_placement() const;
};

State& state();

// Helpers of the library's functions (every family's file uses them).

// The model the rd* functions serve; null when none is open.
const Model* served_model();
// An entity of the served model; null when no model is open or the id is
// not an entity's.
const Entity* served_entity(int id);
// A block handed to the caller, who releases it with odxfree; null when
// bytes is 0 or the memory is not there. Counted in State::live_blocks.
void* alloc_block(std::size_t bytes);
// Copies an entity's matrix block into out, moved by the current ditto
// placement through the type's registered transform.
void placed_block(const Entity& entity, std::vector<double>& out);

}  // namespace v4s
