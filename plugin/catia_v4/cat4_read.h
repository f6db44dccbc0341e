// The V4 model import loop: the files, sessions and models the outside V4
// plug-in opens, the sets and entities of each workspace, the dittos, and
// the run state every V4 writer shares (settings, unit factor, counters,
// used levels, stop flag, the surface map of the workspace walk, the
// CATIA tree of the file).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "plugin/shell/settings.h"
#include "plugin/shell/v4_service.h"

class CCat5ConsTree;
class CCat5TreeItem;
struct db_list_ent_type;

// What the read summary reports; reset at the start of every model.
struct Cat4ReadCounters {
    int points = 0;
    int lines = 0;
    int curves = 0;
    int arcs = 0;
    int conics = 0;
    int param_surfaces = 0;
    int trimmed_surfaces = 0;
    int volumes = 0;
    int skins = 0;
    int poly_surfaces = 0;
    int poly_solids = 0;
    int solids = 0;
    int failed_solids = 0;
    int ditos = 0;
    int unknown = 0;
    int planes = 0;  // counted, never reported
};

// A ditto met in a set, expanded after the sets of its workspace.
struct Cat4DittoRef {
    int entity = 0;
    int set = 0;
    int workspace = 0;
    std::int16_t level = 0;
    std::int16_t colour = 0;  // kept, not used
};

// Host surfaces made for V4 parametric surfaces in one workspace walk, by
// the bit-reversed entity number.
using Cat4SurfaceMap = std::map<std::uint32_t, db_list_ent_type*>;

// Something the model holds that did not arrive in the host, by what it is
// and why: said on the import's line and in the error log.
struct Cat4Loss {
    int count = 0;
    std::map<std::string, int> reasons;
};

constexpr int kCat4LevelCount = 256;
// V4 layer 0 is shown on this host level.
constexpr int kCat4LayerZeroLevel = 255;

struct Cat4ReadState {
    // The readv4 block kept by SetReadSettings; the defaults while none is.
    ReadV4Settings* settings = nullptr;
    Cat4ReadCallbacks callbacks;
    // "cat4err.log" in the per-user data folder.
    std::string error_log;

    double unit = 1.0;       // mm per model unit, / 25.4 for an inch host
    double tolerance = 0.0;  // first model tolerance times the unit factor
    double model_tolerances[5] = {0, 0, 0, 0, 0};
    Cat4ReadCounters counters;
    std::array<bool, kCat4LevelCount> used_levels{};
    bool stop = false;

    Cat4DittoRef ditto;
    bool in_ditto = false;
    int ditto_depth = 0;
    std::vector<Cat4DittoRef>* dittos = nullptr;
    Cat4SurfaceMap* surfaces = nullptr;
    // Axis systems the workspace walk in progress filed.
    std::set<int>* axes_filed = nullptr;

    // The last model comment, lines of 80 characters ended by "\r\n".
    std::string comment;

    std::shared_ptr<CCat5ConsTree> tree;
    std::shared_ptr<CCat5TreeItem> model_item;

    // What the read brought and what it did not, over the whole file.
    int models_read = 0;
    int entities_walked = 0;
    std::map<std::string, Cat4Loss> losses;  // by kind ("face", "line", ...)
    std::string refusal;                     // why the file was refused
    // Steps of the walks of this read, bounded against a walk in circles.
    long walk_steps = 0;
    bool walk_exhausted = false;

    void reset() { *this = Cat4ReadState(); }
};

Cat4ReadState& cat4_read_state();

// The read settings in force: the kept block, or the defaults.
const ReadV4Settings& cat4_Settings();

// The error log: a line appended (made when missing).
void cat4_LogError(const std::string& line);
// Counts one entity of `kind` that did not come, with the reason, and logs it.
void cat4_ReportLoss(const std::string& kind, const std::string& why, int entity);
// What did not come, for the import's line; empty when the file came whole.
std::string cat4_ShortfallText();

// Host level of an entity on V4 layer `layer`: the host's main level when
// `load_in_main_level` is on, 255 for layer 0, else the layer.
int cat4_LevelOfLayer(int layer);
// Host line style of a V4 line style: 4 -> 3, 5 -> 4, 6 -> 5, else 1.
int cat4_HostLineStyle(int v4_style);

// One read: 1 when the file was opened and its models walked, 0 when it
// was refused (the reason in the state's `refusal`).
int cat4_ReadFile(const char* path);
// One model opened in the plug-in: unit factor, levels, its master workspace.
void cat4_ReadModel(const std::string& name, int model_index);
// The sets and entities of one workspace, then its dittos.
void cat4_ReadWorkspace(int workspace);
// The axis systems of one workspace.
void cat4_ImportWorkspaceAxes(int workspace);
// The detail workspace of one ditto, placed by the plug-in.
void cat4_ExpandDitto(const Cat4DittoRef& ditto);
// One entity of a set.
void cat4_ImportEntity(int entity, int set, int workspace);

// The read summary put in front of the error log.
void cat4_WriteReadSummary(const char* path);
