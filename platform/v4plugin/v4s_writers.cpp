// The stand-in's model writers: a model built in memory from the calls,
// saved in the stand-in's own file format (so that a round trip reads it
// back), and a journal line per call (v4s_journal.h).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/v4plugin/v4p_api_write.h"
#include "platform/v4plugin/v4s_file.h"
#include "platform/v4plugin/v4s_journal.h"
#include "platform/v4plugin/v4s_model.h"
#include "platform/v4plugin/v4s_writers.h"

namespace v4s {

namespace {

// Results are negative on failure so that they cannot be taken for an id, which starts at 1.
// Refused means bad arguments or a wrong moment; the other code means that no model has been
// started.
constexpr int kRefused = -1;
constexpr int kNoModel = -2;
// A model name fills one slot of a session's model list.
constexpr std::size_t kMaxModelName = 80;

// The colour table every written model carries, in percent: the sixteen
// colours the host's basic colours are written as, and a spread of others.
struct StandardColour {
    int index;
    double red, green, blue;
};
// Byte levels turned into percent: 128 of 255 is about 50.2, 192 is about 75.3 and 66 is about
// 25.9.
constexpr double kHalf = 100.0 * 128 / 255;
constexpr double kLight = 100.0 * 192 / 255;
constexpr double kBrown = 100.0 * 66 / 255;
constexpr StandardColour kBasicColours[] = {
    {1, 100, 100, 100},
    {2, 100, 0, 0},
    {3, 0, 100, 0},
    {4, 0, 0, 100},
    {5, 100, 100, 0},
    {6, 0, 0, 0},
    {13, kHalf, kHalf, kHalf},
    {16, kLight, kLight, kLight},
    {28, kHalf, 0, 0},
    {43, 0, kHalf, 0},
    {58, 0, 0, kHalf},
    {71, kHalf, kBrown, 0},
    {88, kHalf, 0, kHalf},
    {95, 100, 0, 100},
    {106, 0, kLight, kLight},
    {110, 0, 100, 100},
};
// Indices 0 to 127 are filled. The basic colours above all lie within that range, so they replace
// entries and add none.
constexpr int kColourCount = 128;

// The filler values are remainders by 101, hence whole percentages from 0 to 100, the same on each
// run. Index 10 gives 370, 530 and 710, which leave 67, 25 and 3. The basic colours must go in
// second: index 2 starts as 74, 5, 41 and ends as pure red.
std::map<int, Colour> StandardColours()
{
    std::map<int, Colour> colours;
    for (int i = 0; i < kColourCount; ++i) {
        colours[i] =
            Colour{static_cast<double>((i * 37) % 101), static_cast<double>((i * 53) % 101),
                   static_cast<double>((i * 71) % 101)};
    }
    for (const StandardColour& c : kBasicColours) {
        colours[c.index] = Colour{c.red, c.green, c.blue};
    }
    return colours;
}

bool Finite(const double* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

// Entities, workspaces and sets share one numbering, so all three are searched for the highest id.
// The entities are ordered by id, which makes the last one enough. In a new model the master
// workspace has 1, so a set opened first gets 2 and the next entity 3.
int NextId(const Model& model)
{
    int last = model.entities.empty() ? 0 : model.entities.rbegin()->first;
    for (const Workspace& w : model.workspaces) last = std::max(last, w.id);
    for (const Set& s : model.sets) last = std::max(last, s.id);
    return last + 1;
}

// Only one model can be open: a second start is refused until wrfremod has dropped the first. The
// new model is built in a local and moved into the state at the end, so a refusal changes nothing
// there.
int StartModel(const char* name, double unit, double tolerance)
{
    State& s = state();
    if (s.written) return kRefused;
    const std::size_t length = name != nullptr ? std::strlen(name) : 0;
    if (length == 0 || length > kMaxModelName || !std::isfinite(unit) || unit <= 0 ||
        !std::isfinite(tolerance) || tolerance < 0) {
        return kRefused;
    }
    Model model;
    model.name = name;
    model.unit = unit;
    // A tolerance of 0 means not given and keeps the model's default; wrinimod relies on this.
    if (tolerance > 0) model.tolerances[0] = tolerance;
    model.colours = StandardColours();
    Workspace master;
    master.id = 1;
    master.master = true;
    master.name = "MASTER";
    model.workspaces.push_back(master);
    s.written = std::move(model);
    return 0;
}

// Writes a copy and leaves the model open, so it can be extended and saved again.
bool WriteFile(const std::string& path)
{
    const State& s = state();
    if (!s.written) return false;
    ModelFile file;
    file.models.push_back(*s.written);
    return write_model_file(path, file);
}

}  // namespace

// Points into the shared state, so the pointer must not be kept across wrfremod, which destroys
// the model.
Model* written_model() { return state().written ? &*state().written : nullptr; }

// Common path of the geometry writers: returns the new id, or a negative code. Entities go only
// into the master workspace, which may be named by its id or by 0. The caller has already checked
// the block's contents.
int add_written_entity(int workspace, int type, int subtype, std::vector<double> block)
{
    Model* model = written_model();
    if (model == nullptr) return kNoModel;
    Workspace* master = nullptr;
    for (Workspace& w : model->workspaces) {
        if (w.master) master = &w;
    }
    if (master == nullptr || (workspace != 0 && workspace != master->id)) return kRefused;
    Entity entity;
    entity.id = NextId(*model);
    entity.type = type;
    entity.subtype = subtype;
    entity.workspace = master->id;
    entity.line_style = 1;
    entity.block = std::move(block);
    // The entities written go into the set opened last.
    if (!master->sets.empty()) {
        // wrset appends to this list, so its last entry is the newest set. Before the first wrset
        // the entity keeps its default set.
        entity.set = master->sets.back();
        if (Set* set = model->set(entity.set)) set->entities.push_back(entity.id);
    }
    master->entities.push_back(entity.id);
    // The id is taken out first because the entity is moved from on the next line.
    const int id = entity.id;
    model->entities[id] = std::move(entity);
    return id;
}

// Null stands both for an unknown id and for no model, which is why the attribute setters below
// answer kRefused in either case.
Entity* written_entity(int id)
{
    Model* model = written_model();
    return model != nullptr ? model->entity(id) : nullptr;
}

// Reads entries up to 14 without checks, so the caller must have validated the record. Entries 9
// to 11 are left out, and the block comes to 9 + 1 + 2 + 2 = 14 doubles.
std::vector<double> circle_block(const double* conic)
{
    // The conic block of a circle (v4p_api_wire.h): the plane's frame
    // (matrix by rows: centre, X axis, Y axis as columns), the eccentricity
    // 0, a = b = the radius, and the two angles in degrees.
    std::vector<double> block(conic, conic + 9);
    block.push_back(0.0);
    block.push_back(conic[12]);
    block.push_back(conic[12]);
    block.push_back(conic[13]);
    block.push_back(conic[14]);
    return block;
}

}  // namespace v4s

using v4s::JournalLine;

extern "C" {

int wrinimd2(int mode, const char* name, double unit, double tolerance)
{
    // A new model starts a new journal. The test must come before StartModel, which sets the state
    // it looks at; when a model is already open, the refused call is added to that model's journal
    // instead of erasing it.
    if (!v4s::state().written) v4s::state().journal.clear();
    const int result = v4s::StartModel(name, unit, tolerance);
    return JournalLine("wrinimd2")
        .integer(mode)
        .text(name)
        .real(unit)
        .real(tolerance)
        .result(result);
}

int wrinimod(int mode, const char* name, double unit)
{
    if (!v4s::state().written) v4s::state().journal.clear();
    // The same start as wrinimd2, with no tolerance given.
    const int result = v4s::StartModel(name, unit, 0.0);
    return JournalLine("wrinimod").integer(mode).text(name).real(unit).result(result);
}

int wrset(int16_t* set)
{
    v4s::Model* model = v4s::written_model();
    int result = v4s::kNoModel;
    if (model != nullptr && set != nullptr) {
        v4s::Set created;
        created.id = v4s::NextId(*model);
        // The size is read before the set is added, so the first is SET1.
        created.name = "SET" + std::to_string(model->sets.size() + 1);
        for (v4s::Workspace& w : model->workspaces) {
            if (!w.master) continue;
            created.workspace = w.id;
            // Appending here is what makes the set current: add_written_entity puts later entities
            // into the master's last set. An id too large for the caller's 16 bits is reported as
            // 0, while the model keeps the full one.
            w.sets.push_back(created.id);
        }
        *set = static_cast<int16_t>(created.id <= INT16_MAX ? created.id : 0);
        model->sets.push_back(created);
        result = 0;
    } else if (model != nullptr) {
        result = v4s::kRefused;
    }
    JournalLine line("wrset");
    if (set == nullptr) {
        line.null();
    } else {
        line.integer(*set);
    }
    return line.result(result);
}

int wrmwsp(int* workspace)
{
    const v4s::Model* model = v4s::written_model();
    // Starts from the failure that applies and becomes 0 only when there is both a master and a
    // place to put its id.
    int result = model == nullptr ? v4s::kNoModel : v4s::kRefused;
    const v4s::Workspace* master = model != nullptr ? model->master() : nullptr;
    if (master != nullptr && workspace != nullptr) {
        *workspace = master->id;
        result = 0;
    }
    return JournalLine("wrmwsp").integer(workspace != nullptr ? *workspace : 0).result(result);
}

int wrpt3D(int workspace, const double* point)
{
    int id = v4s::kRefused;
    // Non-finite coordinates are refused before an entity exists, so a failed call uses up no id.
    // The block is the bare x, y and z.
    if (point != nullptr && v4s::Finite(point, 3)) {
        id = v4s::add_written_entity(workspace, 1, 0, std::vector<double>(point, point + 3));
    }
    return JournalLine("wrpt3D").integer(workspace).reals(point, 3).result(id);
}

int wrln3D(int workspace, const double* line)
{
    int id = v4s::kRefused;
    // The record is stored unchanged as the entity's block.
    if (line != nullptr && v4s::Finite(line, V4P_LINE_RECORD_SIZE)) {
        id = v4s::add_written_entity(workspace, 2, 0,
                                     std::vector<double>(line, line + V4P_LINE_RECORD_SIZE));
    }
    return JournalLine("wrln3D").integer(workspace).reals(line, V4P_LINE_RECORD_SIZE).result(id);
}

int wrcon3D(int workspace, int type, const double* conic)
{
    int id = v4s::kRefused;
    // Circles and arcs only; a circle has a radius and runs forwards at
    // most one turn.
    if (type == V4P_TYPE_CIRCLE && conic != nullptr && v4s::Finite(conic, V4P_CONIC_RECORD_SIZE) &&
        conic[12] > 0 && conic[14] > conic[13] && conic[14] - conic[13] <= 360.0 + 1e-9) {
        id = v4s::add_written_entity(workspace, V4P_TYPE_CIRCLE, 0, v4s::circle_block(conic));
    }
    return JournalLine("wrcon3D")
        .integer(workspace)
        .integer(type)
        .reals(conic, V4P_CONIC_RECORD_SIZE)
        .result(id);
}

int wrentcol(int entity, int colour)
{
    v4s::Entity* e = v4s::written_entity(entity);
    int result = v4s::kRefused;
    // The entity is changed only when both the id and the value are good; the call is journalled
    // either way. The setters after this one follow the same pattern with their own ranges.
    if (e != nullptr && colour >= 0 && colour <= 255) {
        e->colour = colour;
        result = 0;
    }
    return JournalLine("wrentcol").integer(entity).integer(colour).result(result);
}

int wrentlay(int entity, int layer)
{
    v4s::Entity* e = v4s::written_entity(entity);
    int result = v4s::kRefused;
    if (e != nullptr && layer >= 0 && layer <= 254) {
        e->layer = layer;
        result = 0;
    }
    return JournalLine("wrentlay").integer(entity).integer(layer).result(result);
}

int wrentlty(int entity, int style)
{
    v4s::Entity* e = v4s::written_entity(entity);
    int result = v4s::kRefused;
    // Styles start at 1, the value a new entity is given.
    if (e != nullptr && style >= 1 && style <= 6) {
        e->line_style = style;
        result = 0;
    }
    return JournalLine("wrentlty").integer(entity).integer(style).result(result);
}

int wrentsho(int entity, int show)
{
    v4s::Entity* e = v4s::written_entity(entity);
    int result = v4s::kRefused;
    if (e != nullptr && (show == 0 || show == 1)) {
        e->show = show;
        result = 0;
    }
    return JournalLine("wrentsho").integer(entity).integer(show).result(result);
}

int wrmodcom(const char* comment)
{
    v4s::Model* model = v4s::written_model();
    int result = model == nullptr ? v4s::kNoModel : v4s::kRefused;
    if (model != nullptr && comment != nullptr) {
        // Replaces an earlier comment, it does not add to it.
        model->comment = comment;
        result = 0;
    }
    return JournalLine("wrmodcom").text(comment).result(result);
}

namespace {

// Both save calls end here. The first result doubles as a test: it is kRefused only when a model
// exists, so the block below is skipped without one. The path is set only after the arguments
// pass, and it then decides whether a journal is written, even if saving the model itself failed.
int SaveModel(const char* function, const char* path_given, bool add_extension, int codepage)
{
    int result = v4s::written_model() == nullptr ? v4s::kNoModel : v4s::kRefused;
    std::string path;
    if (result == v4s::kRefused && path_given != nullptr && *path_given != '\0' &&
        (codepage == 1 || codepage == 2)) {
        path = std::string(path_given) + (add_extension ? ".model" : "");
        result = v4s::WriteFile(path) ? 0 : v4s::kRefused;
    }
    // The line must be recorded before the journal text is fetched, or the file would lack this
    // call.
    JournalLine(function).text(path_given).integer(codepage).result(result);
    // The journal goes beside the file, its own call included.
    if (!path.empty()) {
        // Binary mode keeps the text byte for byte on every platform. A journal that cannot be
        // opened does not alter the result.
        if (std::FILE* out = std::fopen(v4s::journal_path(path).c_str(), "wb")) {
            const std::string text = v4s::journal_text();
            std::fwrite(text.data(), 1, text.size(), out);
            std::fclose(out);
        }
    }
    return result;
}

}  // namespace

// Takes a name without its extension: "part" is saved as "part.model", while wrV4mdl2 uses its
// path as given.
int wrV4mdl(const char* name, int codepage) { return SaveModel("wrV4mdl", name, true, codepage); }

int wrV4mdl2(const char* path, int codepage)
{
    return SaveModel("wrV4mdl2", path, false, codepage);
}

int wrfremod(void)
{
    v4s::State& s = v4s::state();
    // The result is worked out before the reset, which would make it look as if no model had been
    // open. The journal is kept here and cleared by the next start.
    const int result = s.written ? 0 : v4s::kNoModel;
    s.written.reset();
    return JournalLine("wrfremod").result(result);
}

}  // extern "C"
