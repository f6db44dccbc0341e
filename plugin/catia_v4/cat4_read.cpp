/*
 * Reads a CATIA V4 model or session through the plug-in and hands each entity to the importer for
 * its type. cat4_ReadFile resets the shared state and opens the file; cat4_ReadModel then settles
 * unit, tolerances and level visibility before it walks the master workspace. cat4_ReadWorkspace
 * goes through sets and entities and sets dittos aside, and expanding one walks its detail with
 * the same function. All steps share one Cat4ReadState, so a nested walk has to put back what it
 * replaces. Losses are gathered there on the way and end up in the log and the shortfall text.
 */
#include "plugin/catia_v4/cat4_read.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/host/host_app.h"
#include "platform/host/host_state.h"
#include "plugin/catia_v4/cat4_plugin.h"
#include "plugin/catia_v4/cat4_solid.h"
#include "plugin/catia_v4/cat4_surfaces.h"
#include "plugin/catia_v4/cat4_wire.h"
#include "plugin/catia_v4/cat4_wire_plugin.h"
#include "plugin/shell/cat5_cons_tree.h"
#include "plugin/shell/catia_tree_page.h"
#include "plugin/shell/mc_axis_planes.h"
#include "plugin/shell/mc_messages.h"
#include "plugin/shell/mc_tools.h"

namespace {

constexpr double kInch = 25.4;
// A unit factor this close to 1 (or to 25.4) is taken as such.
constexpr double kUnitSlack = 1e-5;
// Model names of a session: slots of 81 bytes, at most 80 characters.
constexpr std::size_t kNameSlot = V4P_MODEL_SLOT_SIZE;
// Most models of one session file, and the longest comment taken.
constexpr int kMaxModels = 10000;
constexpr int kMaxComment = 1 << 20;
// Dittos nest no deeper than this: a detail that places itself would
// otherwise never end.
constexpr int kMaxDittoDepth = 32;
// Most sets and entities one read walks, over all its workspaces: a walk
// that keeps going past this runs in a circle.
constexpr long kMaxWalkSteps = 50000000;

// One more step of a walk; false (said once) when the read has walked too far.
bool Step()
{
    // The count is reset once per file, so all models of a session share the limit. Once it is
    // passed, later calls answer false at once, which also ends the outer loops and keeps the loss
    // from being reported again.
    Cat4ReadState& state = cat4_read_state();
    if (state.walk_exhausted) return false;
    if (++state.walk_steps <= kMaxWalkSteps) return true;
    state.walk_exhausted = true;
    cat4_ReportLoss("model", "the walk of its sets and entities did not end", 0);
    return false;
}

bool Truthy(std::int32_t flag) { return flag != 0; }

// The plural of a kind of lost thing.
std::string Plural(const std::string& kind)
{
    // A kind that is not listed just gets an "s", as "ditto" gives "dittos"; a new kind with
    // another plural needs a row here.
    static const std::pair<const char*, const char*> irregular[] = {
        {"entity", "entities"},
        {"entity of unknown type", "entities of unknown type"},
        {"polyhedron", "polyhedra"},
        {"3D text", "3D texts"},
    };
    for (const auto& [one, many] : irregular) {
        if (kind == one) return many;
    }
    return kind + "s";
}

void MarkLevel(int level)
{
    // The level is used as an index, and it may be the host's main level instead of a checked V4
    // layer, so values out of range are dropped.
    if (level >= 0 && level < kCat4LevelCount) {
        cat4_read_state().used_levels[static_cast<std::size_t>(level)] = true;
    }
}

// The comment as shown: "\r\n" after every 80th character.
std::string CommentLines(const std::string& text)
{
    // A text of 170 characters gets two breaks, after characters 80 and 160: 174 characters in a
    // reserve of 176. A text of exactly 80 ends with a break.
    std::string lines;
    lines.reserve(text.size() + 2 * (text.size() / 80) + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        lines += text[i];
        if ((i + 1) % 80 == 0) lines += "\r\n";
    }
    return lines;
}

void ReadComment()
{
    Cat4ReadState& state = cat4_read_state();
    int n = 0;
    // A count that cannot be read is treated like an empty comment: both show the text of message
    // 10123, cut to 80 characters.
    if (cat4_fn().rdnumcom(&n) < 0) n = 0;
    if (n <= 0) {
        state.comment = mc_GetMsg("readv4", 10123).substr(0, 80);
        return;
    }
    if (n > kMaxComment) {
        cat4_LogError("model comment of " + std::to_string(n) + " characters: the first " +
                      std::to_string(kMaxComment) + " are shown");
        n = kMaxComment;
    }
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    if (cat4_fn().rdmodcom(text.data()) < 0) {
        cat4_LogError("the model comment could not be read");
        text.clear();
    }
    // Keeps what stands before the first NUL, so a text shorter than its count brings no zeros
    // into the comment.
    text.resize(std::char_traits<char>::length(text.c_str()));
    state.comment = CommentLines(text);
}

}  // namespace

Cat4ReadState& cat4_read_state()
{
    static Cat4ReadState state;
    return state;
}

const ReadV4Settings& cat4_Settings()
{
    static const ReadV4Settings defaults;
    // Callers need no null test, as a default block stands in when none was set. A kept block is
    // used in place, not copied, so it has to outlive the read.
    const ReadV4Settings* kept = cat4_read_state().settings;
    return kept != nullptr ? *kept : defaults;
}

void cat4_LogError(const std::string& line)
{
    const std::string& path = cat4_read_state().error_log;
    // Without a path, logging is switched off and nothing fails.
    if (path.empty()) return;
    mc_AppendToFile(path.c_str(), line + "\n");
}

void cat4_ReportLoss(const std::string& kind, const std::string& why, int entity)
{
    // Reasons are told apart by their exact text, so one cause has to be worded alike everywhere
    // to be summed. Entity 0 means there is no number to show: entity 12 logs "ditto 12: not
    // imported: ...", entity 0 logs "ditto: not imported: ...".
    Cat4Loss& loss = cat4_read_state().losses[kind];
    ++loss.count;
    ++loss.reasons[why];
    cat4_LogError(kind + (entity > 0 ? " " + std::to_string(entity) : std::string()) +
                  ": not imported: " + why);
}

// Builds one clause per kind, joined by "; ", with the commonest reasons first. Fifteen dittos
// lost for five reasons, counted 5, 4, 3, 2 and 1, give "15 dittos not imported: " with the first
// four reasons and their counts, then " and 1 other reason".
std::string cat4_ShortfallText()
{
    constexpr std::size_t kShownReasons = 4;
    std::string text;
    for (const auto& [kind, loss] : cat4_read_state().losses) {
        if (loss.count <= 0) continue;
        if (!text.empty()) text += "; ";
        text += std::to_string(loss.count) + " " + (loss.count == 1 ? kind : Plural(kind)) +
                " not imported: ";
        // A sole reason goes without its count, which would only repeat the number in front, since
        // cat4_ReportLoss raises both together.
        if (loss.reasons.size() == 1) {
            text += loss.reasons.begin()->first;
            continue;
        }
        std::vector<std::pair<std::string, int>> sorted(loss.reasons.begin(), loss.reasons.end());
        // The sort is stable, so reasons with equal counts keep the order they had.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        for (std::size_t i = 0; i < sorted.size() && i < kShownReasons; ++i) {
            text += (i > 0 ? ", " : "") + sorted[i].first + " (" +
                    std::to_string(sorted[i].second) + ")";
        }
        if (sorted.size() > kShownReasons) {
            const std::size_t more = sorted.size() - kShownReasons;
            text +=
                " and " + std::to_string(more) + (more == 1 ? " other reason" : " other reasons");
        }
    }
    return text;
}

// With the main-level setting off, layer 12 stays level 12, while 0, -1 and 300 all give
// kCat4LayerZeroLevel.
int cat4_LevelOfLayer(int layer)
{
    if (Truthy(cat4_Settings().load_in_main_level)) return host_state().main_level;
    // V4 layers run from 0 to 254; anything else is shown with layer 0.
    return layer <= 0 || layer >= kCat4LayerZeroLevel ? kCat4LayerZeroLevel : layer;
}

int cat4_HostLineStyle(int v4_style)
{
    // Styles 4, 5 and 6 each move down by one; any other number, known or not, becomes host style
    // 1.
    switch (v4_style) {
        case 4:
            return 3;
        case 5:
            return 4;
        case 6:
            return 5;
        default:
            return 1;
    }
}

// Returns 0 only for a refusal, with its text in state.refusal. Lost entities, or even whole
// models of a session, still give 1 and are told through the losses.
int cat4_ReadFile(const char* path)
{
    Cat4ReadState& state = cat4_read_state();
    const ReadV4Settings& settings = cat4_Settings();
    state.losses.clear();
    state.refusal.clear();
    state.models_read = 0;
    state.entities_walked = 0;
    state.walk_steps = 0;
    state.walk_exhausted = false;
    mc_AxisClear();
    mc_PlaneClear();
    state.tree = std::make_shared<CCat5ConsTree>(CCat5ConsTree::kV4);
    state.tree->root = std::make_shared<CCat5TreeItem>();
    state.tree->root->name = "Root";
    state.model_item.reset();

    const auto refuse = [&state](const std::string& why) {
        state.refusal = why;
        return 0;
    };
    // A plug-in without its reading functions is not called at all.
    if (!cat4_fn().complete() || !cat4_fn_wire().complete()) {
        return refuse("the CATIA V4 plug-in lacks its reading functions");
    }
    bool several_models = false;
    // An answer of 0 means a session with a list of models; any other answer has the file tried as
    // a single model.
    if (cat4_fn().exp_chk_file(path) != 0) {
        if (cat4_fn().ckV4mdl(path) != 0) return refuse("not a CATIA V4 model or session");
        char name[V4P_MODEL_NAME_SIZE] = {};
        if (cat4_fn().rdinimdl(path, name) < 0) return refuse("the model could not be opened");
        // The name was written by the plug-in, so its end is forced before it is used as a string.
        name[sizeof name - 1] = '\0';
        cat4_ReadModel(name, 0);
        cat4_fn().freemod();
    } else {
        int count = 0;
        if (cat4_fn().exp_open_file(path, &count) != 0) {
            return refuse("the session could not be opened");
        }
        // The count comes from the file and sizes the buffer below, so it is bounded first: 10000
        // slots of 81 bytes are 810000 bytes, plus one. From here on the session is open, and each
        // way out has to call exp_cln_env.
        if (count < 0 || count > kMaxModels) {
            cat4_fn().exp_cln_env();
            return refuse("the session lists " + std::to_string(count) + " models");
        }
        std::vector<char> buffer(static_cast<std::size_t>(count) * kNameSlot + 1, '\0');
        if (count > 0 && cat4_fn().exp_model_list(buffer.data()) != 0) {
            cat4_fn().exp_cln_env();
            return refuse("the session's model list could not be read");
        }
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            // Slot 0 starts at byte 0, slot 1 at byte 81. Reading at most 80 characters keeps a
            // name that fills its slot from running into the next.
            const char* slot = buffer.data() + static_cast<std::size_t>(i) * kNameSlot;
            names.emplace_back(slot, strnlen(slot, kNameSlot - 1));
        }
        if (state.callbacks.SelectModels != nullptr) {
            bool cancelled = false;
            state.callbacks.SelectModels(names, &cancelled);
            // Cancelling only empties the list: no model is read, but the session is still closed,
            // the tree is saved and the result is 1.
            if (cancelled) names.clear();
        }
        // Each model's comment overwrites the one before, so with several models the comment is
        // not shown at the end.
        several_models = names.size() > 1;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // One unreadable model is reported as a loss and the rest go on. exp_free_model runs
            // on this path as well as after a good read.
            if (cat4_fn().exp_cur_model(names[i].c_str()) < 0 || cat4_fn().exp_read_model() < 0) {
                cat4_ReportLoss("model", names[i] + " could not be read", 0);
                cat4_fn().exp_free_model();
                continue;
            }
            cat4_ReadModel(names[i], static_cast<int>(i));
            cat4_fn().exp_free_model();
        }
        cat4_fn().exp_cln_env();
    }

    state.tree->SaveToFile();
    cat_FillCatiaTreePage(std::make_shared<const std::string>(state.tree->WriteXml()));
    if (Truthy(settings.show_comments) && !several_models &&
        state.callbacks.ShowComment != nullptr) {
        state.callbacks.ShowComment(state.comment);
    }
    if (Truthy(settings.disp_levels_with_ents)) {
        // This waits until all models are read, because cat4_ReadModel sets level visibility from
        // the V4 layers and could hide a level again that an earlier model had filled.
        for (int level = 1; level < kCat4LevelCount; ++level) {
            if (state.used_levels[static_cast<std::size_t>(level)]) mc_SetLevelVisible(level, 1);
        }
    }
    if (Truthy(settings.load_planes)) mc_PlaneCreateAll(settings.plane_size);
    if (Truthy(settings.load_axis)) {
        if (state.callbacks.AskAxes != nullptr) {
            // The callback gets pointers it can write through. The answers land in the caller's
            // block if there is one, otherwise in a local copy, so the shared defaults stay
            // unchanged.
            ReadV4Settings* block = state.settings;
            ReadV4Settings local = settings;
            ReadV4Settings& target = block != nullptr ? *block : local;
            state.callbacks.AskAxes(&target.axis_level, &target.color_axis, &target.axis_size);
        } else {
            mc_CreateAllAxis(settings.axis_level, settings.color_axis, settings.axis_size, true);
        }
    }
    // Comes last, so that lines logged during the steps above are already in the log when the
    // summary is put in front of them.
    cat4_WriteReadSummary(path);
    return 1;
}

// Expects the model to be current in the plug-in: cat4_ReadFile opens it before this call and
// frees it afterwards.
void cat4_ReadModel(const std::string& name, int model_index)
{
    Cat4ReadState& state = cat4_read_state();
    const ReadV4Settings& settings = cat4_Settings();
    ++state.models_read;
    if (state.tree != nullptr && state.tree->root != nullptr) {
        state.model_item = std::make_shared<CCat5TreeItem>();
        state.model_item->name = name;
        state.tree->root->children.push_back(state.model_item);
    }
    state.counters = Cat4ReadCounters();
    for (double& t : state.model_tolerances) t = 0;
    state.in_ditto = false;

    double unit = 1.0;
    // Zero, negative, infinite and NaN units are all turned away here, since the unit becomes a
    // factor and would collapse, mirror or spoil what it scales.
    if (cat4_fn().rdmoduni(&unit) < 0 || !std::isfinite(unit) || !(unit > 0)) {
        cat4_LogError("model " + name + ": its unit could not be read; millimetres taken");
        unit = 1.0;
    }
    // The unit is in millimetres. In a metric host an inch model gives 25.4 and a millimetre model
    // 1; in an inch host they give 25.4 / 25.4 = 1 and 1 / 25.4, about 0.03937.
    double factor = IsMetric() ? unit : unit / kInch;
    // A factor of 1 needs no question. The second argument is true when the factor is 25.4, as for
    // an inch model in a metric host. Without a callback the factor applies unasked, and a "no"
    // sets it to 1, which leaves the numbers as they are.
    if (std::fabs(factor - 1) > kUnitSlack && state.callbacks.AskScaling != nullptr) {
        bool scale = true;
        state.callbacks.AskScaling(&scale, std::fabs(factor - kInch) < kUnitSlack, model_index);
        if (!scale) factor = 1;
    }
    state.unit = factor;
    double* t = state.model_tolerances;
    if (cat4_fn().rdmodtol(&t[0], &t[1], &t[2], &t[3], &t[4]) < 0) {
        // The failed call may have filled some of the values, so all five go back to zero.
        for (int i = 0; i < 5; ++i) t[i] = 0;
    }
    // The tolerances follow the model's scaling: 0.001 with a factor of 25.4 becomes 0.0254.
    for (int i = 0; i < 5; ++i) t[i] = std::isfinite(t[i]) ? t[i] * factor : 0;
    state.tolerance = t[0];

    // V4 layer 0 is shown on host level 255.
    for (int level = 1; level < kCat4LevelCount; ++level) {
        const int layer = level == kCat4LayerZeroLevel ? 0 : level;
        const int visible = cat4_fn().rdlayvis(layer);
        // A negative answer means the layer's state could not be read, and the host level is left
        // as it was.
        if (visible >= 0) mc_SetLevelVisible(level, visible != 0 ? 1 : 0);
    }
    int workspace = 0;
    if (cat4_fn().rdmstwsp(&workspace) < 0) {
        cat4_ReportLoss("model", name + ": its master workspace could not be read", 0);
    } else {
        cat4_ReadWorkspace(workspace);
    }
    if (Truthy(settings.show_comments)) ReadComment();
}

// Walks one workspace: axes first, then the entities set by set, then the dittos found among them.
// The list, the map and the axis set live in this call's frame and the state merely points at
// them, so the pointers must be cleared before returning.
void cat4_ReadWorkspace(int workspace)
{
    Cat4ReadState& state = cat4_read_state();
    std::vector<Cat4DittoRef> dittos;
    Cat4SurfaceMap surfaces;
    std::set<int> axes;
    state.dittos = &dittos;
    state.surfaces = &surfaces;
    state.axes_filed = &axes;
    // Has to run before the entity walk: it fills axes_filed, by which cat4_ImportEntity knows the
    // axes that are already done.
    cat4_ImportWorkspaceAxes(workspace);
    bool stopped = false;
    int set = 0;
    // The plug-in lists by successor: 0 asks for the first set, and each number found asks for the
    // one after it. A set that follows itself is caught below at once, while a longer circle runs
    // until Step refuses.
    for (int previous = 0; !stopped && Step(); previous = set) {
        if (cat4_fn().rdwspset(workspace, previous, &set) < 0 || set <= 0) break;
        if (set == previous) {
            cat4_ReportLoss("set", "the set list of a workspace runs in a circle", set);
            break;
        }
        int entity = 0;
        for (int before = 0; Step(); before = entity) {
            if (cat4_fn().rdsetent(set, before, &entity) < 0 || entity <= 0) break;
            if (entity == before) {
                cat4_ReportLoss("set", "its entity list runs in a circle", set);
                break;
            }
            ++state.entities_walked;
            cat4_ImportEntity(entity, set, workspace);
            // Tested after the import, so a stop lets the entity in hand finish and then leaves
            // both loops.
            if (state.stop) {
                stopped = true;
                break;
            }
        }
    }
    if (!stopped && !state.stop) {
        // Copies: a ditto's walk replaces the current list.
        const std::vector<Cat4DittoRef> collected = dittos;
        // Expansion waits until the workspace's own entities are in, and goes from the last ditto
        // found to the first.
        for (auto it = collected.rbegin(); it != collected.rend(); ++it) cat4_ExpandDitto(*it);
    }
    state.dittos = nullptr;
    state.surfaces = nullptr;
    state.axes_filed = nullptr;
}

// Goes through the workspace's entities without regard to sets and picks out type 8. Failures stay
// unreported here: a skipped entity is not put in axes_filed, so the walk by sets can still import
// it or report it.
void cat4_ImportWorkspaceAxes(int workspace)
{
    int entity = 0;
    for (int previous = 0; Step(); previous = entity) {
        if (cat4_fn().rdwspent(workspace, previous, &entity) < 0 || entity <= 0) break;
        if (entity == previous) break;
        int type = 0, subtype = 0;
        if (cat4_fn().rdentype(entity, &type, &subtype) < 0 || type != 8) continue;
        int show = 1, colour_index = 0, layer = 0;
        if (cat4_fn().rdentattr(entity, &show, &colour_index, &layer) < 0) continue;
        const int level = cat4_LevelOfLayer(layer);
        const std::uint8_t colour = cat4_EntityColor(entity, colour_index, type, subtype);
        cat4_ImportAxis(entity, colour, level, show);
        if (cat4_read_state().axes_filed != nullptr) cat4_read_state().axes_filed->insert(entity);
    }
}

void cat4_ExpandDitto(const Cat4DittoRef& ditto)
{
    Cat4ReadState& state = cat4_read_state();
    int type = 0, subtype = 0;
    if (cat4_fn().rdentype(ditto.entity, &type, &subtype) < 0 || type != 28) return;
    // Dittos of the master workspace start at depth 0, so 32 levels are expanded and a ditto on
    // the next is reported. Depth alone would not bound the work, since a detail placing itself
    // twice doubles the walks per level; the limit in Step covers that.
    if (state.ditto_depth >= kMaxDittoDepth) {
        cat4_ReportLoss("ditto",
                        "dittos nest deeper than " + std::to_string(kMaxDittoDepth) + " levels",
                        ditto.entity);
        return;
    }
    // The nested walk replaces these values and leaves its three pointers null, so the outer ones
    // are kept here and put back whichever branch is taken.
    const Cat4DittoRef kept_ditto = state.ditto;
    const bool kept_inside = state.in_ditto;
    std::vector<Cat4DittoRef>* kept_list = state.dittos;
    Cat4SurfaceMap* kept_map = state.surfaces;
    std::set<int>* kept_axes = state.axes_filed;
    // Must be set before the walk, because cat4_ImportEntity takes the level of everything inside
    // from it.
    state.ditto = ditto;
    state.in_ditto = true;
    ++state.ditto_depth;
    int detail = 0;
    if (cat4_fn().rdditpar(ditto.workspace, ditto.set, ditto.entity, &detail) < 0) {
        cat4_ReportLoss("ditto", "its detail could not be read", ditto.entity);
    } else if (cat4_fn().rdmkcurd(ditto.workspace, ditto.set, ditto.entity) < 0) {
        cat4_ReportLoss("ditto", "its placement could not be read", ditto.entity);
    } else {
        // A placement that rdmkcurd has made current must be taken off again after the walk, or it
        // would still apply to what is read next. The failing branches have none to remove.
        cat4_ReadWorkspace(detail);
        cat4_fn().rdrm3Ddi();
    }
    --state.ditto_depth;
    state.ditto = kept_ditto;
    state.in_ditto = kept_inside;
    state.dittos = kept_list;
    state.surfaces = kept_map;
    state.axes_filed = kept_axes;
}

// Takes one entity from its type and attributes to its importer, then adds the labels, the level
// mark and the tree item that depend on the outcome.
void cat4_ImportEntity(int entity, int set, int workspace)
{
    Cat4ReadState& state = cat4_read_state();
    const ReadV4Settings& settings = cat4_Settings();
    int type = 0, subtype = 0;
    if (cat4_fn().rdentype(entity, &type, &subtype) < 0) {
        cat4_ReportLoss("entity", "its type could not be read", entity);
        return;
    }
    int show = 0, a = 0, colour_index = 0, b = 0, style = 0, layer = 0;
    if (cat4_fn().rdentatt(workspace, set, 0, entity, &show, &a, &colour_index, &b, &style,
                           &layer) < 0) {
        cat4_ReportLoss("entity", "its attributes could not be read", entity);
        return;
    }
    // Inside a ditto the entity's own layer is ignored: a ditto on layer 12 puts an entity of
    // layer 40 on level 12. A nested ditto is stored with this level too, so the outermost one
    // decides for the whole nest.
    int level = state.in_ditto ? state.ditto.level : cat4_LevelOfLayer(layer);
    const std::uint8_t colour = cat4_EntityColor(entity, colour_index, type, subtype);
    // Hidden entities leave before the counters, so the summary does not include them. A hidden
    // ditto is never stored, which leaves out its whole detail.
    if (!Truthy(settings.load_hidden_ents) && show == 0) return;
    const int line_style = cat4_HostLineStyle(style);
    Cat4ReadCounters& counters = state.counters;
    // For gated kinds this says that the kind is switched on, not that its importer succeeded; for
    // exact solids it is the importer's answer. Labels and the level mark depend on it.
    bool written = false;
    db_list_ent_type* made = nullptr;
    // Counted before the gate: a kind switched off still counts.
    const auto gate = [&written](int& counter, std::int32_t on) {
        ++counter;
        written = on != 0;
        return written;
    };
    // Shared by polyhedral surfaces (type 16) and polyhedral solids (type 17, subtype 1), which
    // differ here only in their counter.
    const auto polyhedron = [&](int& counter) {
        if (!gate(counter, settings.load_polyhedrals)) return;
        if (Truthy(settings.conv_polyhedral_to_lines)) {
            cat4_ImportPolyhedralEdges(entity, colour, level, show);
        } else {
            cat4_ImportPolyhedralFaces(entity, colour, level, show);
        }
    };
    switch (type) {
        case 1:
            if (gate(counters.points, settings.load_points)) {
                cat4_ImportPoint(entity, colour, level, show);
            }
            break;
        case 2:
            if (gate(counters.lines, settings.load_curves)) {
                cat4_ImportLine(entity, colour, line_style, level, show);
            }
            break;
        case 3:
            if (gate(counters.curves, settings.load_curves)) {
                cat4_ImportCurve(entity, colour, line_style, level, show);
            }
            break;
        case 4:
            if (gate(counters.planes, settings.load_planes)) {
                cat4_ImportPlane(entity, colour, level, show);
            }
            break;
        case 5:
            if (gate(counters.param_surfaces, settings.load_faces)) {
                made = cat4_ImportPatchSurface(entity, colour, level, 0, show);
            }
            break;
        case 6:
            if (gate(counters.trimmed_surfaces, settings.load_faces)) {
                made = cat4_ImportFace(entity, colour, level, show, 0);
            }
            break;
        case 7:
            if (gate(counters.volumes, settings.load_faces)) {
                cat4_ImportVolumeFaces(entity, colour, level, workspace, set, show);
            }
            break;
        case 8:
            // The workspace's own walk filed it already: a second filing
            // would make a second axis system of the same entity.
            if (state.axes_filed == nullptr || state.axes_filed->count(entity) == 0) {
                cat4_ImportAxis(entity, colour, level, show);
            }
            break;
        case 13:
            if (gate(counters.skins, settings.load_faces)) {
                cat4_ImportVolumeFaces(entity, colour, level, workspace, set, show);
            }
            break;
        case 16:
            polyhedron(counters.poly_surfaces);
            break;
        case 17:
            // Type 17 covers two kinds: subtype 1 is polyhedral, subtype 2 an exact solid. Any
            // other subtype is counted and reported as unknown.
            if (subtype == 1) {
                polyhedron(counters.poly_solids);
            } else if (subtype == 2) {
                ++counters.solids;
                if (Truthy(settings.load_solids)) {
                    written = cat4_ImportSolid(entity, colour, level, show, state.unit,
                                               state.tolerance, settings);
                }
            } else {
                ++counters.unknown;
                cat4_ReportLoss("entity of unknown type",
                                "type 17 subtype " + std::to_string(subtype), entity);
            }
            break;
        case 20:
            if (gate(counters.arcs, settings.load_curves)) {
                cat4_ImportCircle(entity, colour, line_style, level, show);
            }
            break;
        case 21:
        case 22:
        case 23:
            if (gate(counters.conics, settings.load_curves)) {
                cat4_ImportConic(entity, colour, level, show);
            }
            break;
        case 24:
            cat4_ImportCompositeCurve(entity, colour, set, workspace, show);
            break;
        case 28:
            ++counters.ditos;
            // The ditto is only noted here, with the level and colour worked out above;
            // cat4_ReadWorkspace expands it after the walk.
            if (state.dittos != nullptr) {
                Cat4DittoRef ditto;
                ditto.entity = entity;
                ditto.set = set;
                ditto.workspace = workspace;
                ditto.level = static_cast<std::int16_t>(level);
                ditto.colour = colour;
                state.dittos->push_back(ditto);
            }
            break;
        case 46:
            if (gate(counters.curves, settings.load_curves)) {
                cat4_ImportNurbsCurve(entity, colour, line_style, level, show);
            }
            break;
        case 47:
            if (gate(counters.param_surfaces, settings.load_faces)) {
                cat4_ImportNurbsSurface(entity, colour, level, show);
            }
            break;
        case 9:
        case 80:
        case 81:
        case 82:
        case 83:
        case 84:
        case 86:
        case 87:
        case 88:
        case 89:
        case 90:
        case 91:
        case 99:
        case 100:
        case 102:
            // These types are passed over without a count or a loss, unlike the unknown ones
            // below.
            break;
        default:
            ++counters.unknown;
            cat4_ReportLoss("entity of unknown type", "type " + std::to_string(type), entity);
            break;
    }
    if (Truthy(settings.load_labels) && written) cat4_ImportLabels(entity, colour, level, show);
    if (written) MarkLevel(level);
    // Only these two types bring back the host entity they made, which the tree item needs for its
    // id. A surface without a readable identifier gets no item.
    if ((type == 5 || type == 6) && made != nullptr && state.model_item != nullptr) {
        char name[V4P_IDENTIFIER_SIZE] = {};
        int length = 0;
        if (cat4_fn().rdidentf(entity, &length, name) >= 0 && length > 0) {
            name[sizeof name - 1] = '\0';
            auto item = std::make_shared<CCat5TreeItem>();
            item->name = name;
            item->geometry_ids.push_back(mc_GetEntityId(made));
            state.model_item->children.push_back(std::move(item));
        }
    }
}

// Writes the summary to a side file, joins the log to it and renames the result over the log, so
// the summary stands above the lines logged during the read.
void cat4_WriteReadSummary(const char* path)
{
    const Cat4ReadState& state = cat4_read_state();
    if (state.error_log.empty()) return;
    const std::string summary = state.error_log + "_file_info";
    // The summary file is ours alone: a leftover of an earlier read goes.
    std::FILE* file = std::fopen(summary.c_str(), "w");
    if (file == nullptr) return;
    const Cat4ReadCounters& c = state.counters;
    std::fprintf(file, "-{ ReadV4 }-----------------------------------------------------------\n");
    std::fprintf(file, "File: %s\n\n", path);
    std::fprintf(file, "Solid Mode: ");
    // A mode outside 0 to 2 leaves the rest of this line blank.
    switch (cat4_Settings().solid_mode) {
        case 0:
            std::fprintf(file, "Import Exact Solid");
            break;
        case 1:
            std::fprintf(file, "Import Solids Faces");
            break;
        case 2:
            std::fprintf(file, "Import Solid Edges Only");
            break;
        default:
            break;
    }
    std::fprintf(file, "\nScaling factor: %lf\n\n", state.unit);
    std::fprintf(file, "- Solids               %4d imported, %4d failed\n", c.solids,
                 c.failed_solids);
    std::fprintf(file, "- Volumes              %4d\n", c.volumes);
    std::fprintf(file, "- Skins                %4d\n", c.skins);
    std::fprintf(file, "- Trimmed surfaces     %4d\n", c.trimmed_surfaces);
    std::fprintf(file, "- Parametric surfaces  %4d\n", c.param_surfaces);
    std::fprintf(file, "- Lines                %4d\n", c.lines);
    std::fprintf(file, "- Arcs                 %4d\n", c.arcs);
    std::fprintf(file, "- Conics               %4d\n", c.conics);
    std::fprintf(file, "- Curves               %4d\n", c.curves);
    std::fprintf(file, "- Points               %4d\n", c.points);
    std::fprintf(file, "- Polyhedral solids    %4d\n", c.poly_solids);
    std::fprintf(file, "- Polyhedral surfaces  %4d\n", c.poly_surfaces);
    std::fprintf(file, "- Ditos                %4d\n", c.ditos);
    std::fprintf(file, "- Unknown              %4d\n", c.unknown);
    std::fprintf(file, "\n\n");
    std::fprintf(file, "Errors and warnings:\n\n");
    // The error flag has to be read before fclose ends the stream. fclose is tested as well,
    // because buffered text may fail to reach the disk only then; in either case the side file
    // goes and the log keeps its lines.
    const bool written = std::ferror(file) == 0;
    if (std::fclose(file) != 0 || !written) {
        std::remove(summary.c_str());
        return;
    }
    mc_AppendToFile(state.error_log.c_str(), "\n");
    if (mc_ConcatenateFiles(summary.c_str(), state.error_log.c_str(), nullptr) != 0 ||
        std::rename(summary.c_str(), state.error_log.c_str()) != 0) {
        // If joining or renaming fails, the log stays under its own name without the summary.
        std::remove(summary.c_str());
    }
}
