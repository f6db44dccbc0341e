// Builds model files of the stand-in V4 plug-in (platform/v4plugin) for
// tests: a model with its workspaces, sets, entities, dittos, 3D texts,
// colours, layers, comment, unit and tolerances, or a session file of
// several models. Family helpers (v4_model_<family>.h) add their entity
// kinds on top of add_entity.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/v4plugin/v4s_model.h"

namespace rivu::test {

using V4Point = std::array<double, 3>;

// Attributes of a new entity.
struct V4Attributes {
    int show = 1;
    int colour = 0;
    int layer = 0;
    int line_style = 0;
    std::string identifier;
};

class V4ModelBuilder {
public:
    // A model with its master workspace (master()).
    explicit V4ModelBuilder(std::string name = "MODEL");

    V4ModelBuilder& unit(double millimetres_per_unit);
    V4ModelBuilder& tolerances(const std::array<double, 5>& values);
    V4ModelBuilder& comment(std::string text);
    V4ModelBuilder& layer_visible(int layer, bool visible);
    // Colour of an index, in percent.
    V4ModelBuilder& colour(int index, double red, double green, double blue);

    int master() const { return master_; }
    // A new detail workspace (what dittos show).
    int detail(const std::string& name = "DETAIL");
    // A new set in a workspace.
    int set(int workspace, const std::string& name = "SET");

    // A new entity in a container: a set (the entity also belongs to the
    // set's workspace) or a workspace alone. Returns its id.
    int add_entity(int container, int type, int subtype, std::vector<double> block,
                   const V4Attributes& attributes = {});

    // Entities of the core kinds.
    int point(int container, const V4Point& p, const V4Attributes& attributes = {});
    // A line from a to b: parameters 0 and 1, direction b - a, origin a.
    int line(int container, const V4Point& a, const V4Point& b,
             const V4Attributes& attributes = {});
    // A line in its own terms: parameters t0, t1, direction and origin.
    int line_block(int container, double t0, double t1, const V4Point& direction,
                   const V4Point& origin, const V4Attributes& attributes = {});
    int axis_system(int container, const V4Point& origin, const V4Point& x, const V4Point& y,
                    const V4Point& z, const V4Attributes& attributes = {});
    // A ditto of a detail workspace, placed by placement.
    int ditto(int container, int detail_workspace, const v4s::Placement& placement,
              const V4Attributes& attributes = {});
    // A composite curve of existing entities (its elements), kept in the
    // workspace of the container.
    int composite_curve(int container, const std::vector<int>& elements,
                        const V4Attributes& attributes = {});
    // A 3D text attached to an entity.
    V4ModelBuilder& text3d(int entity, const std::string& text, const V4Point& point,
                           double height = 0, double angle = 0);

    // Direct access for family helpers and for tests that damage a model.
    v4s::Entity& entity(int id);
    const v4s::Model& model() const { return model_; }
    v4s::Model& model() { return model_; }

    // The model as a model file; the file's text.
    std::string text() const;
    // Writes the model file; false when it cannot be written.
    bool write(const std::string& path) const;

private:
    int next_id();

    v4s::Model model_;
    int master_ = 0;
    int last_id_ = 0;
};

// A session (export) file of several models, in order.
std::string v4_session_text(const std::vector<const V4ModelBuilder*>& models);
bool write_v4_session(const std::string& path, const std::vector<const V4ModelBuilder*>& models);

// A double whose bytes hold four 16-bit values, the first at byte 0 (how
// blocks carry their counts: "a short at byte 0, a short at byte 2").
double v4_pack_shorts(std::int16_t s0, std::int16_t s1 = 0, std::int16_t s2 = 0,
                      std::int16_t s3 = 0);

// A placement from a rotation about z (degrees) and a translation.
v4s::Placement v4_placement_z(double degrees, const V4Point& translation);

}  // namespace rivu::test
