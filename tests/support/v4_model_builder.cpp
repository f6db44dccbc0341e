/*
 * Fills a v4s::Model piece by piece and passes copies of it to the v4s file writer as a single
 * model or a session. Workspaces come first, then sets inside them, then entities in either,
 * because a container is looked up by id when something is put in it. Entities go through
 * add_entity, which numbers them and records their membership; the helpers for single kinds lay
 * out a block of doubles for it or fill in fields of the stored entity afterwards.
 */
#include "tests/support/v4_model_builder.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

#include "platform/v4plugin/v4s_file.h"

namespace rivu::test {

V4ModelBuilder::V4ModelBuilder(std::string name)
{
    model_.name = std::move(name);
    v4s::Workspace master;
    master.id = next_id();
    master.master = true;
    master.name = "MASTER";
    master_ = master.id;
    model_.workspaces.push_back(std::move(master));
}

// Workspaces, sets and entities draw on this one counter, so an id stands for one thing across all
// three and a container argument can be either a set or a workspace. The increment comes first:
// the master workspace gets 1, and 0 is not handed out.
int V4ModelBuilder::next_id() { return ++last_id_; }

V4ModelBuilder& V4ModelBuilder::unit(double millimetres_per_unit)
{
    model_.unit = millimetres_per_unit;
    return *this;
}

V4ModelBuilder& V4ModelBuilder::tolerances(const std::array<double, 5>& values)
{
    model_.tolerances = values;
    return *this;
}

V4ModelBuilder& V4ModelBuilder::comment(std::string text)
{
    model_.comment = std::move(text);
    return *this;
}

V4ModelBuilder& V4ModelBuilder::layer_visible(int layer, bool visible)
{
    model_.layer_visible[layer] = visible;
    return *this;
}

V4ModelBuilder& V4ModelBuilder::colour(int index, double red, double green, double blue)
{
    model_.colours[index] = v4s::Colour{red, green, blue};
    return *this;
}

int V4ModelBuilder::detail(const std::string& name)
{
    v4s::Workspace w;
    w.id = next_id();
    w.name = name;
    model_.workspaces.push_back(std::move(w));
    return model_.workspaces.back().id;
}

int V4ModelBuilder::set(int workspace, const std::string& name)
{
    v4s::Workspace* w = model_.workspace(workspace);
    if (w == nullptr) throw std::invalid_argument("V4ModelBuilder::set: no such workspace");
    v4s::Set s;
    s.id = next_id();
    s.workspace = workspace;
    s.name = name;
    // The workspace lists the set by id while the model holds the set itself, so both have to be
    // updated together.
    w->sets.push_back(s.id);
    model_.sets.push_back(std::move(s));
    return model_.sets.back().id;
}

int V4ModelBuilder::add_entity(int container, int type, int subtype, std::vector<double> block,
                               const V4Attributes& attributes)
{
    v4s::Entity e;
    e.id = next_id();
    e.type = type;
    e.subtype = subtype;
    // Sets are tried before workspaces. For a workspace alone, e.set keeps its default and just
    // the workspace lists the entity. An unknown container throws before anything is stored,
    // though the id drawn above is used up.
    if (v4s::Set* s = model_.set(container)) {
        e.set = s->id;
        e.workspace = s->workspace;
        s->entities.push_back(e.id);
    } else if (model_.workspace(container) != nullptr) {
        e.workspace = container;
    } else {
        throw std::invalid_argument("V4ModelBuilder::add_entity: no such set or workspace");
    }
    model_.workspace(e.workspace)->entities.push_back(e.id);
    e.show = attributes.show;
    e.colour = attributes.colour;
    e.layer = attributes.layer;
    e.line_style = attributes.line_style;
    e.identifier = attributes.identifier;
    e.block = std::move(block);
    const int id = e.id;
    model_.entities.emplace(id, std::move(e));
    return id;
}

int V4ModelBuilder::point(int container, const V4Point& p, const V4Attributes& attributes)
{
    return add_entity(container, 1, 0, {p[0], p[1], p[2]}, attributes);
}

int V4ModelBuilder::line(int container, const V4Point& a, const V4Point& b,
                         const V4Attributes& attributes)
{
    // The direction keeps the full length of the segment: from (1, 0, 0) to (4, 0, 0) the block is
    // 0, 1, 3, 0, 0, 1, 0, 0.
    return line_block(container, 0, 1, {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, a, attributes);
}

int V4ModelBuilder::line_block(int container, double t0, double t1, const V4Point& direction,
                               const V4Point& origin, const V4Attributes& attributes)
{
    return add_entity(
        container, 2, 0,
        {t0, t1, direction[0], direction[1], direction[2], origin[0], origin[1], origin[2]},
        attributes);
}

int V4ModelBuilder::axis_system(int container, const V4Point& origin, const V4Point& x,
                                const V4Point& y, const V4Point& z, const V4Attributes& attributes)
{
    // The origin is the first argument but goes last in the block, after the three axes, each
    // stored as x, y, z. The axes are stored as given, neither normalised nor checked.
    return add_entity(
        container, 8, 0,
        {x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2], origin[0], origin[1], origin[2]},
        attributes);
}

int V4ModelBuilder::ditto(int container, int detail_workspace, const v4s::Placement& placement,
                          const V4Attributes& attributes)
{
    // The block stays empty, since a ditto is described by its detail id and placement. The detail
    // id is stored without a lookup.
    const int id = add_entity(container, 28, 0, {}, attributes);
    v4s::Entity& e = entity(id);
    e.detail = detail_workspace;
    e.placement = placement;
    return id;
}

int V4ModelBuilder::composite_curve(int container, const std::vector<int>& elements,
                                    const V4Attributes& attributes)
{
    const int id = add_entity(container, 24, 0, {}, attributes);
    entity(id).elements = elements;
    return id;
}

V4ModelBuilder& V4ModelBuilder::text3d(int entity_id, const std::string& text, const V4Point& point,
                                       double height, double angle)
{
    entity(entity_id).texts3d.push_back(v4s::Text3D{text, point, height, angle});
    return *this;
}

v4s::Entity& V4ModelBuilder::entity(int id)
{
    // Throws on an unknown id, so callers can use the reference without a null test.
    v4s::Entity* e = model_.entity(id);
    if (e == nullptr) throw std::invalid_argument("V4ModelBuilder::entity: no such entity");
    return *e;
}

std::string V4ModelBuilder::text() const
{
    v4s::ModelFile file;
    file.models.push_back(model_);
    return v4s::format_model_file(file);
}

bool V4ModelBuilder::write(const std::string& path) const
{
    v4s::ModelFile file;
    file.models.push_back(model_);
    return v4s::write_model_file(path, file);
}

namespace {

v4s::ModelFile SessionOf(const std::vector<const V4ModelBuilder*>& models)
{
    v4s::ModelFile file;
    file.session = true;
    // Each model is copied, so later changes to a builder don't reach the file. The pointers must
    // not be null.
    for (const V4ModelBuilder* m : models) file.models.push_back(m->model());
    return file;
}

}  // namespace

std::string v4_session_text(const std::vector<const V4ModelBuilder*>& models)
{
    return v4s::format_model_file(SessionOf(models));
}

bool write_v4_session(const std::string& path, const std::vector<const V4ModelBuilder*>& models)
{
    return v4s::write_model_file(path, SessionOf(models));
}

double v4_pack_shorts(std::int16_t s0, std::int16_t s1, std::int16_t s2, std::int16_t s3)
{
    const std::int16_t shorts[4] = {s0, s1, s2, s3};
    double value = 0;
    static_assert(sizeof shorts == sizeof value);
    std::memcpy(&value, shorts, sizeof value);
    return value;
}

v4s::Placement v4_placement_z(double degrees, const V4Point& translation)
{
    const double a = degrees * std::numbers::pi / 180.0;
    v4s::Placement p;
    // With the rows applied to a column vector, positive angles turn counter-clockwise: 90 degrees
    // takes (1, 0, 0) to (0, 1, 0), within rounding of cos and sin.
    p.rotation = {{{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}}};
    p.translation = translation;
    return p;
}

}  // namespace rivu::test
