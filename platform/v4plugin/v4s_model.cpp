/*
 * Implements the placement arithmetic, the lookups in a model and the process-wide state that the
 * library's functions share. served_entity() finds an entity in the served model, and
 * placed_block() copies its block and moves the copy by the innermost ditto placement, using the
 * transform registered for its type. The stored block stays as it was. The transform registry
 * lives outside State, so it outlasts a reset.
 */
#include "platform/v4plugin/v4s_model.h"

#include <cstdlib>

namespace v4s {

// The comparison is exact: a rotation that is off by one rounding error counts as a real placement
// and is applied.
bool Placement::is_identity() const { return *this == Placement(); }

void Placement::apply_point(double* xyz) const
{
    // All three inputs are saved first, because the loop overwrites xyz while later rows still
    // need the old values.
    const double x = xyz[0], y = xyz[1], z = xyz[2];
    for (int i = 0; i < 3; ++i) {
        xyz[i] = rotation[i][0] * x + rotation[i][1] * y + rotation[i][2] * z + translation[i];
    }
}

void Placement::apply_vector(double* xyz) const
{
    const double x = xyz[0], y = xyz[1], z = xyz[2];
    for (int i = 0; i < 3; ++i) {
        xyz[i] = rotation[i][0] * x + rotation[i][1] * y + rotation[i][2] * z;
    }
}

// Expands R1(R2 p + t2) + t1 into the rotation R1 R2 and the translation R1 t2 + t1. The order
// matters: if this placement turns 90 degrees about z and inner shifts by (1, 0, 0), the result
// shifts by (0, 1, 0).
Placement Placement::then_inner(const Placement& inner) const
{
    Placement out;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) sum += rotation[i][k] * inner.rotation[k][j];
            out.rotation[i][j] = sum;
        }
        double t = translation[i];
        for (int k = 0; k < 3; ++k) t += rotation[i][k] * inner.translation[k];
        out.translation[i] = t;
    }
    return out;
}

void place_points(double* xyz, std::size_t count, const Placement& placement)
{
    for (std::size_t i = 0; i < count; ++i) placement.apply_point(xyz + 3 * i);
}

void place_vectors(double* xyz, std::size_t count, const Placement& placement)
{
    for (std::size_t i = 0; i < count; ++i) placement.apply_vector(xyz + 3 * i);
}

namespace {

// Linear search for the first match. The pointer leads into the vector, so it must not be kept
// across an insertion that may reallocate.
template <class T>
T* FindById(std::vector<T>& items, int id)
{
    for (T& item : items) {
        if (item.id == id) return &item;
    }
    return nullptr;
}

template <class T>
const T* FindById(const std::vector<T>& items, int id)
{
    for (const T& item : items) {
        if (item.id == id) return &item;
    }
    return nullptr;
}

// Registered transforms by type; code, not state: reset() keeps them.
std::map<int, BlockTransform>& Transforms()
{
    // Built on first use, so registrations made by static initialisers in other source files find
    // it ready whatever order they run in.
    static std::map<int, BlockTransform> transforms;
    return transforms;
}

}  // namespace

Workspace* Model::workspace(int id) { return FindById(workspaces, id); }
Set* Model::set(int id) { return FindById(sets, id); }
const Workspace* Model::workspace(int id) const { return FindById(workspaces, id); }
const Set* Model::set(int id) const { return FindById(sets, id); }

Entity* Model::entity(int id)
{
    const auto it = entities.find(id);
    return it == entities.end() ? nullptr : &it->second;
}

const Entity* Model::entity(int id) const
{
    const auto it = entities.find(id);
    return it == entities.end() ? nullptr : &it->second;
}

const Workspace* Model::master() const
{
    for (const Workspace& w : workspaces) {
        if (w.master) return &w;
    }
    return nullptr;
}

std::optional<Kind> Model::kind_of(int id) const
{
    if (entity(id) != nullptr) return Kind::Entity;
    if (set(id) != nullptr) return Kind::Set;
    if (workspace(id) != nullptr) return Kind::Workspace;
    return std::nullopt;
}

void register_block_transform(int type, BlockTransform transform)
{
    Transforms()[type] = transform;
}

BlockTransform block_transform(int type)
{
    const auto it = Transforms().find(type);
    return it == Transforms().end() ? nullptr : it->second;
}

void State::reset() { *this = State(); }

Placement State::current_placement() const { return dittos.empty() ? Placement() : dittos.back(); }

State& state()
{
    static State s;
    return s;
}

const Model* served_model()
{
    const State& s = state();
    return s.model ? &*s.model : nullptr;
}

const Entity* served_entity(int id)
{
    const Model* model = served_model();
    return model != nullptr ? model->entity(id) : nullptr;
}

void* alloc_block(std::size_t bytes)
{
    if (bytes == 0) return nullptr;
    void* block = std::malloc(bytes);
    if (block != nullptr) ++state().live_blocks;
    return block;
}

void placed_block(const Entity& entity, std::vector<double>& out)
{
    out = entity.block;
    const Placement placement = state().current_placement();
    if (placement.is_identity()) return;
    if (const BlockTransform transform = block_transform(entity.type)) transform(out, placement);
}

}  // namespace v4s
