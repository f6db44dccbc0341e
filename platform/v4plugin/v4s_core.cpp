// The core functions of the stand-in V4 plug-in: files and sessions, the
// served model, walks, attributes, colours, identifiers, dittos, the comment,
// matrix blocks, composite curve elements, 3D texts and odxfree.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/v4plugin/v4p_api_core.h"
#include "platform/v4plugin/v4s_file.h"
#include "platform/v4plugin/v4s_model.h"

namespace {

using v4s::Entity;
using v4s::Model;

// Most refusals return this value; ckV4mdl and exp_chk_file answer kNo instead, so a caller of
// those two sees 0 or 1.
constexpr int kFail = -1;
constexpr int kNo = 1;  // a check that refuses the file
// Dittos made current inside one another: a model whose details show one
// another in a ring is refused at this depth rather than followed for ever.
constexpr std::size_t kMaxDittoDepth = 64;

constexpr int kTypeCompositeCurve = 24;
constexpr int kTypeDitto = 28;

// An empty result covers a null path as well as a read that gave no file, so callers must test it
// before looking at the session flag.
std::optional<v4s::ModelFile> ReadFile(const char* path)
{
    if (path == nullptr) return std::nullopt;
    v4s::ReadResult result = v4s::read_model_file(path);
    return std::move(result.file);
}

// Copies a text into a caller's buffer of size bytes, cut to fit, always
// terminated.
void CopyText(const std::string& text, char* buffer, std::size_t size)
{
    // size must be at least 1, because size - 1 is unsigned and would wrap at 0. With size 8 and a
    // text of ten characters, seven are copied and the terminator goes to index 7.
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// The walk step of a list: the item after previous (0: the first); 0 at the
// end. Fails when previous is not in the list.
int NextOf(const std::vector<int>& items, int previous, int* next)
{
    // Since 0 means both "start" and "end", a list can only be walked in full if none of its items
    // is 0.
    if (next == nullptr) return kFail;
    if (previous == 0) {
        *next = items.empty() ? 0 : items.front();
        // Positions are kept per list, keyed by the list's address, so walks over different lists
        // can be interleaved. Two walks over the same list share one position and fall back on the
        // search below.
        v4s::state().walk_positions[&items] = 0;
        return 0;
    }
    // Walks go item by item: the previous item is most often where the last
    // step of this list left off.
    std::size_t& position = v4s::state().walk_positions[&items];
    // The remembered position is only a hint and is checked against previous before use. It also
    // lets a repeated item be passed: in 5, 5, 7 the second step from 5 starts at index 1 and
    // gives 7, where a search would find index 0 again.
    if (position >= items.size() || items[position] != previous) {
        const auto it = std::find(items.begin(), items.end(), previous);
        if (it == items.end()) return kFail;
        position = static_cast<std::size_t>(it - items.begin());
    }
    // In a list 11, 12, 13 with previous 12, position goes from 1 to 2 and 13 is given. After the
    // last item position equals the size, which the check above treats as a miss on the next call.
    ++position;
    *next = position < items.size() ? items[position] : 0;
    return 0;
}

// Model, dittos and walk positions must go together: the positions are keyed by addresses of lists
// inside the model, and a later model could have a list at the same address. The open session is
// left alone.
void ForgetServedModel()
{
    v4s::State& s = v4s::state();
    s.model.reset();
    s.dittos.clear();
    s.walk_positions.clear();
}

// The three kinds of block of this family: how their points and vectors
// move under a ditto's placement.
void MovePoint(std::vector<double>& block, const v4s::Placement& placement)
{
    // A block too short to hold the values is left as it is, here and in the two movers below.
    if (block.size() >= 3) placement.apply_point(block.data());
}

// The block holds a vector at indexes 2 to 4 and a point at 5 to 7, hence the minimum of 8. The
// first two values are not changed.
void MoveLine(std::vector<double>& block, const v4s::Placement& placement)
{
    if (block.size() < 8) return;
    placement.apply_vector(block.data() + 2);
    placement.apply_point(block.data() + 5);
}

// Three vectors fill indexes 0 to 8 and a point fills 9 to 11, hence the minimum of 12.
void MoveAxisSystem(std::vector<double>& block, const v4s::Placement& placement)
{
    if (block.size() < 12) return;
    v4s::place_vectors(block.data(), 3, placement);
    placement.apply_point(block.data() + 9);
}

// These objects exist for their constructors, which run during static initialisation and pass on
// each mover with its number. Nothing refers to them by name afterwards.
const v4s::BlockTransformRegistration kPoint(1, MovePoint);
const v4s::BlockTransformRegistration kLine(2, MoveLine);
const v4s::BlockTransformRegistration kAxisSystem(8, MoveAxisSystem);

}  // namespace

// --- files ---------------------------------------------------------------

extern "C" int ckV4mdl(const char* path)
{
    const auto file = ReadFile(path);
    return (file && !file->session) ? 0 : kNo;
}

// The counterpart of ckV4mdl: a readable file passes one of the two checks, depending on its
// session flag, and an unreadable one passes neither.
extern "C" int exp_chk_file(const char* path)
{
    const auto file = ReadFile(path);
    return (file && file->session) ? 0 : kNo;
}

extern "C" int exp_open_file(const char* path, int* count)
{
    v4s::State& s = v4s::state();
    // The earlier session is dropped before anything is checked, so a failed open leaves no
    // session. A model already being served stays.
    s.session.reset();
    s.current_name.clear();
    if (count == nullptr) return kFail;
    auto file = ReadFile(path);
    if (!file || !file->session) return kFail;
    *count = static_cast<int>(file->models.size());
    // The count is taken before this move, because the local file must not be relied on for its
    // models afterwards.
    s.session = std::move(file);
    return 0;
}

// The buffer must hold one slot of V4P_MODEL_SLOT_SIZE bytes for each model, the number that
// exp_open_file gave. With three models, the names start at 0, 1 and 2 times the slot size.
extern "C" int exp_model_list(char* buffer)
{
    const v4s::State& s = v4s::state();
    if (buffer == nullptr || !s.session) return kFail;
    char* slot = buffer;
    for (const Model& model : s.session->models) {
        // Clearing the whole slot first keeps the bytes after a short name from being left over
        // from the caller's buffer.
        std::memset(slot, 0, V4P_MODEL_SLOT_SIZE);
        CopyText(model.name, slot, V4P_MODEL_SLOT_SIZE);
        slot += V4P_MODEL_SLOT_SIZE;
    }
    return 0;
}

// This only records the choice; exp_read_model does the loading. A name not in the session leaves
// the earlier choice in place.
extern "C" int exp_cur_model(const char* name)
{
    v4s::State& s = v4s::state();
    if (name == nullptr || !s.session) return kFail;
    for (const Model& model : s.session->models) {
        if (model.name == name) {
            s.current_name = name;
            return 0;
        }
    }
    return kFail;
}

// Expects exp_open_file and then exp_cur_model to have succeeded. The model served before is given
// up first, so it is gone even when this call fails.
extern "C" int exp_read_model(void)
{
    v4s::State& s = v4s::state();
    ForgetServedModel();
    if (!s.session) return kFail;
    for (const Model& model : s.session->models) {
        if (model.name == s.current_name) {
            // The model is copied out of the session, so exp_cln_env can close the session while
            // the model is still being read, and the same model can be read again later.
            s.model = model;
            return 0;
        }
    }
    return kFail;
}

extern "C" int exp_free_model(void)
{
    ForgetServedModel();
    return 0;
}

// Ends the session and the choice of name but keeps the served model, which exp_free_model
// releases.
extern "C" int exp_cln_env(void)
{
    v4s::State& s = v4s::state();
    s.session.reset();
    s.current_name.clear();
    return 0;
}

// Serves a plain model file in one call, without a session. A session file is refused and has to
// go through exp_open_file.
extern "C" int rdinimdl(const char* path, char* name)
{
    ForgetServedModel();
    auto file = ReadFile(path);
    if (!file || file->session) return kFail;
    v4s::State& s = v4s::state();
    s.model = std::move(file->models.front());
    // The name is optional; when wanted, its buffer must hold V4P_MODEL_NAME_SIZE bytes, and a
    // longer name is cut.
    if (name != nullptr) CopyText(s.model->name, name, V4P_MODEL_NAME_SIZE);
    return 0;
}

extern "C" int freemod(void)
{
    ForgetServedModel();
    return 0;
}

// --- model ---------------------------------------------------------------

extern "C" int rdmoduni(double* unit)
{
    const Model* model = v4s::served_model();
    if (model == nullptr || unit == nullptr) return kFail;
    *unit = model->unit;
    return 0;
}

extern "C" int rdmodtol(double* t1, double* t2, double* t3, double* t4, double* t5)
{
    const Model* model = v4s::served_model();
    double* out[] = {t1, t2, t3, t4, t5};
    if (model == nullptr) return kFail;
    // All five pointers are checked before the first write, so a refused call changes none of the
    // caller's values.
    for (std::size_t i = 0; i < 5; ++i) {
        if (out[i] == nullptr) return kFail;
    }
    for (std::size_t i = 0; i < 5; ++i) *out[i] = model->tolerances[i];
    return 0;
}

extern "C" int rdlayvis(int layer)
{
    const Model* model = v4s::served_model();
    if (model == nullptr || layer < 0 || layer > 254) return kFail;
    const auto it = model->layer_visible.find(layer);
    // A layer the model does not mention counts as visible. The answer is 1 for visible and 0 for
    // hidden, while -1 means refused, so callers must not test for non-zero alone.
    return (it == model->layer_visible.end() || it->second) ? 1 : 0;
}

extern "C" int rdnumcom(int* length)
{
    const Model* model = v4s::served_model();
    if (model == nullptr || length == nullptr) return kFail;
    *length = static_cast<int>(model->comment.size());
    return 0;
}

extern "C" int rdmodcom(char* buffer)
{
    const Model* model = v4s::served_model();
    if (model == nullptr || buffer == nullptr) return kFail;
    // Copies exactly the length rdnumcom reports and adds no terminator: for a comment of three
    // characters, three bytes are written.
    std::memcpy(buffer, model->comment.data(), model->comment.size());
    return 0;
}

extern "C" int rdcolrgb(int index, double* red, double* green, double* blue)
{
    const Model* model = v4s::served_model();
    if (model == nullptr || red == nullptr || green == nullptr || blue == nullptr) return kFail;
    const auto it = model->colours.find(index);
    // An index without a colour is a failure, not a default, and the three outputs stay untouched.
    if (it == model->colours.end()) return kFail;
    *red = it->second.red;
    *green = it->second.green;
    *blue = it->second.blue;
    return 0;
}

// --- walks ---------------------------------------------------------------

extern "C" int rdmstwsp(int* workspace)
{
    const Model* model = v4s::served_model();
    if (model == nullptr || workspace == nullptr) return kFail;
    const v4s::Workspace* master = model->master();
    if (master == nullptr) return kFail;
    *workspace = master->id;
    return 0;
}

extern "C" int rdwspset(int workspace, int previous, int* set)
{
    const Model* model = v4s::served_model();
    // With no model served the lookup is skipped and w stays null, so one test covers both a
    // missing model and an unknown workspace.
    const v4s::Workspace* w = model != nullptr ? model->workspace(workspace) : nullptr;
    if (w == nullptr) return kFail;
    return NextOf(w->sets, previous, set);
}

extern "C" int rdsetent(int set, int previous, int* entity)
{
    const Model* model = v4s::served_model();
    const v4s::Set* s = model != nullptr ? model->set(set) : nullptr;
    if (s == nullptr) return kFail;
    return NextOf(s->entities, previous, entity);
}

extern "C" int rdwspent(int workspace, int previous, int* entity)
{
    const Model* model = v4s::served_model();
    const v4s::Workspace* w = model != nullptr ? model->workspace(workspace) : nullptr;
    if (w == nullptr) return kFail;
    return NextOf(w->entities, previous, entity);
}

extern "C" int rdccvent(int curve, int previous, int* element)
{
    const Entity* e = v4s::served_entity(curve);
    // Only composite curves are walked here; another type is refused rather than shown as an empty
    // list.
    if (e == nullptr || e->type != kTypeCompositeCurve) return kFail;
    return NextOf(e->elements, previous, element);
}

// --- entities ------------------------------------------------------------

extern "C" int rdentype(int entity, int* type, int* subtype)
{
    const Entity* e = v4s::served_entity(entity);
    if (e == nullptr || type == nullptr || subtype == nullptr) return kFail;
    *type = e->type;
    *subtype = e->subtype;
    return 0;
}

extern "C" int rdentatt(int workspace, int set, int reserved, int entity, int* show, int* unused1,
                        int* colour, int* unused2, int* line_style, int* layer)
{
    const Model* model = v4s::served_model();
    const Entity* e = v4s::served_entity(entity);
    if (e == nullptr) return kFail;
    // The workspace and set the caller reads the entity from: 0 or real ones
    // (elements of a composite curve and faces of a volume are read with the
    // owner's).
    if (workspace != 0 && model->workspace(workspace) == nullptr) return kFail;
    if (set != 0 && model->set(set) == nullptr) return kFail;
    // Each output is optional, so a caller passes null for what it does not want.
    if (show != nullptr) *show = e->show;
    // Despite its name, this output receives the entity's type, while unused2 is always set to 0.
    if (unused1 != nullptr) *unused1 = e->type;
    if (colour != nullptr) *colour = e->colour;
    if (unused2 != nullptr) *unused2 = 0;
    if (line_style != nullptr) *line_style = e->line_style;
    if (layer != nullptr) *layer = e->layer;
    return 0;
}

extern "C" int rdentattr(int entity, int* show, int* colour, int* layer)
{
    const Entity* e = v4s::served_entity(entity);
    if (e == nullptr) return kFail;
    if (show != nullptr) *show = e->show;
    if (colour != nullptr) *colour = e->colour;
    if (layer != nullptr) *layer = e->layer;
    return 0;
}

extern "C" int rdidentf(int entity, int* length, char* name)
{
    const Entity* e = v4s::served_entity(entity);
    if (e == nullptr || length == nullptr) return kFail;
    // The length reported is that of the cut text, so it agrees with what CopyText writes. If the
    // size were 20, an identifier of 25 characters would give 19. Passing a null name asks for the
    // length alone.
    const std::size_t n = std::min<std::size_t>(e->identifier.size(), V4P_IDENTIFIER_SIZE - 1);
    *length = static_cast<int>(n);
    if (name != nullptr) CopyText(e->identifier, name, V4P_IDENTIFIER_SIZE);
    return 0;
}

extern "C" int rdmatlen(int entity, int* count)
{
    const Entity* e = v4s::served_entity(entity);
    if (e == nullptr || count == nullptr) return kFail;
    *count = static_cast<int>(e->block.size());
    return 0;
}

extern "C" int rdmatblk(int entity, double* block)
{
    const Entity* e = v4s::served_entity(entity);
    if (e == nullptr || block == nullptr) return kFail;
    // The placed values go into a separate vector, so the stored block stays unplaced and can be
    // read again under another ditto.
    std::vector<double> placed;
    v4s::placed_block(*e, placed);
    // The caller holds as many doubles as rdmatlen said: never more.
    std::copy_n(placed.begin(), std::min(placed.size(), e->block.size()), block);
    return 0;
}

// On success the caller owns four blocks and gives each back through odxfree. The single texts lie
// inside the first block and must not be freed on their own.
extern "C" int rden3Dtx(int entity, int* count, char*** texts, double** points, double** heights,
                        double** angles)
{
    const Entity* e = v4s::served_entity(entity);
    if (e == nullptr || count == nullptr || texts == nullptr || points == nullptr ||
        heights == nullptr || angles == nullptr) {
        return kFail;
    }
    *count = 0;
    *texts = nullptr;
    *points = nullptr;
    *heights = nullptr;
    *angles = nullptr;
    const std::size_t n = e->texts3d.size();
    // An entity without texts is a success with count 0 and four null pointers, so there is
    // nothing to free.
    if (n == 0) return 0;
    // The texts: n pointers, then the texts they point at, in one block.
    std::size_t bytes = n * sizeof(char*);
    // The extra byte is each text's terminator. For "AB" and "C" with 8-byte pointers the block
    // takes 16 + 3 + 2 = 21 bytes.
    for (const v4s::Text3D& t : e->texts3d) bytes += t.text.size() + 1;
    auto* text_block = static_cast<char**>(v4s::alloc_block(bytes));
    auto* point_block = static_cast<double*>(v4s::alloc_block(3 * n * sizeof(double)));
    auto* height_block = static_cast<double*>(v4s::alloc_block(n * sizeof(double)));
    auto* angle_block = static_cast<double*>(v4s::alloc_block(n * sizeof(double)));
    if (text_block == nullptr || point_block == nullptr || height_block == nullptr ||
        angle_block == nullptr) {
        // Whichever allocations succeeded are given back; odxfree accepts the null ones. The
        // outputs are still null and the count 0 from above.
        odxfree(text_block);
        odxfree(point_block);
        odxfree(height_block);
        odxfree(angle_block);
        return kFail;
    }
    // The characters begin right after the n pointers; chars then moves on past each text and its
    // terminator.
    char* chars = reinterpret_cast<char*>(text_block + n);
    const v4s::Placement placement = v4s::state().current_placement();
    for (std::size_t i = 0; i < n; ++i) {
        const v4s::Text3D& t = e->texts3d[i];
        text_block[i] = chars;
        std::memcpy(chars, t.text.c_str(), t.text.size() + 1);
        chars += t.text.size() + 1;
        std::copy(t.point.begin(), t.point.end(), point_block + 3 * i);
        // Only the point is moved by the current placement; height and angle are handed out as
        // stored.
        placement.apply_point(point_block + 3 * i);
        height_block[i] = t.height;
        angle_block[i] = t.angle;
    }
    *count = static_cast<int>(n);
    *texts = text_block;
    *points = point_block;
    *heights = height_block;
    *angles = angle_block;
    return 0;
}

// --- dittos --------------------------------------------------------------

extern "C" int rdditpar(int workspace, int set, int ditto, int* detail)
{
    const Entity* e = v4s::served_entity(ditto);
    // A ditto whose detail is 0 has nothing to show and is refused, here and in rdmkcurd.
    if (e == nullptr || e->type != kTypeDitto || e->detail == 0 || detail == nullptr) {
        return kFail;
    }
    *detail = e->detail;
    return 0;
}

extern "C" int rdmkcurd(int workspace, int set, int ditto)
{
    const Entity* e = v4s::served_entity(ditto);
    if (e == nullptr || e->type != kTypeDitto || e->detail == 0) return kFail;
    v4s::State& s = v4s::state();
    // The 64th nested ditto is accepted and the 65th refused. A refused call pushes nothing, so it
    // must not be matched by a call to rdrm3Ddi.
    if (s.dittos.size() >= kMaxDittoDepth) return kFail;
    // Each entry is the ditto's placement already combined with the one current before it. For
    // ditto B inside ditto A the stack holds A, then A with B inside, so removing the last entry
    // brings back A without recomputing.
    s.dittos.push_back(s.current_placement().then_inner(e->placement));
    return 0;
}

// Undoes the latest successful rdmkcurd, so the calls must be paired, innermost first. With no
// ditto current it fails.
extern "C" int rdrm3Ddi(void)
{
    v4s::State& s = v4s::state();
    if (s.dittos.empty()) return kFail;
    s.dittos.pop_back();
    return 0;
}

// --- blocks --------------------------------------------------------------

extern "C" int odxfree(void* block)
{
    // Null is accepted as success and not counted, which the clean-up in rden3Dtx relies on.
    if (block == nullptr) return 0;
    std::free(block);
    v4s::State& s = v4s::state();
    // The test keeps the count of live blocks from going below zero.
    if (s.live_blocks > 0) --s.live_blocks;
    return 0;
}
